// Form.cpp: TCustomForm (top-level window, ActiveControl, Enter/Exit bookkeeping,
// Tab between controls) and TScreen.
//
// Focus, as a form keeps it:
//   SetFocus on a control -> FocusControl: ActiveControl := it, window focus -> it
//   WM_SETFOCUS of a control -> SetFocusedControl: CM_EXIT up from the old focused
//       control to the common parent, CM_ENTER down to the new one
//   WM_ACTIVATE (the form became active) -> the ActiveControl (or the first tab stop)
//       gets the window focus
//   a control inside is hidden, disabled, unparented or destroyed -> DefocusControl:
//       ActiveControl/FocusedControl are dropped and the window focus goes to the form
#include "vcl/controls/Forms.h"

#include <algorithm>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

const TEnumInfo TPositionInfo{"TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                            "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                            "poOwnerFormCenter"}};

namespace {
bool Inside(const TControl* C, const TControl* Ancestor) {
    for (const TControl* p = C; p; p = p->GetParent())
        if (p == Ancestor) return true;
    return false;
}
// A form disabled for a modal one may have been freed meanwhile.
bool FormAlive(const TCustomForm* Form) {
    for (int i = 0; Screen && i < Screen->GetFormCount(); ++i)
        if (Screen->GetForms(i) == Form) return true;
    return false;
}
}  // namespace

// ---------------------------------------------------------------------------
// TCustomForm
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCustomForm) {}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FVisible = false;
    FParentFont = false;
    FParentColor = false;
    FParentShowHint = false;
    FParentCtl3D = false;
    FParentBiDiMode = false;
    FColor = clBtnFace;
    FLeft = 100;
    FTop = 100;
    FWidth = 320;
    FHeight = 240;
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    if (Screen) Screen->AddForm(this);
    if (Application && !Application->GetMainForm()) Application->SetMainForm(this);
}

TCustomForm::~TCustomForm() {
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->GetMainForm() == this) Application->SetMainForm(nullptr);
}

void TCustomForm::BeforeDestruction() {
    FActiveControl = nullptr;
    FFocusedControl = nullptr;
    TWinControl::BeforeDestruction();
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->GetMainForm() == this) Application->SetMainForm(nullptr);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style &= ~(WS_CHILD | WS_TABSTOP);
    Params.Style |= WS_CLIPCHILDREN;
    Params.WndParent = 0;
    switch (FBorderStyle) {
    case bsNone:
        Params.Style |= WS_POPUP;
        break;
    case bsSingle:
        Params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        break;
    case bsSizeable:
        Params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
        break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    case bsToolWindow:
        Params.Style |= WS_CAPTION | WS_SYSMENU;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        Params.Style |= WS_CAPTION | WS_THICKFRAME | WS_SYSMENU;
        Params.ExStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter) {
        Params.X = (GetSystemMetrics(SM_CXSCREEN) - FWidth) / 2;
        Params.Y = (GetSystemMetrics(SM_CYSCREEN) - FHeight) / 2;
    }
    AddBiDiModeExStyle(Params.ExStyle);
}

void TCustomForm::CreateWnd() {
    TWinControl::CreateWnd();
    if (FOnCreate && !GetComponentState().Contains(csLoading)) {
        // OnCreate belongs to construction; a window recreated later does not repeat it.
    }
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    const int screen = GetScreenPixelsPerInch();
    if (FScaled && FPixelsPerInch != screen) {
        ChangeScale(screen, FPixelsPerInch);
        FPixelsPerInch = screen;
    }
    if (FOnCreate) FOnCreate(this);
    if (FVisibleWhenLoaded) {
        FVisibleWhenLoaded = false;
        SetVisible(true);
    }
}

void TCustomForm::ChangeScale(int M, int D) {
    const int left = GetLeft(), top = GetTop();   // a form keeps its place on the screen
    TWinControl::ChangeScale(M, D);
    SetBounds(left, top, GetWidth(), GetHeight());
}

void TCustomForm::SetVisibleFromFile(bool Value) {
    if (GetComponentState().Contains(csLoading)) FVisibleWhenLoaded = Value;
    else SetVisible(Value);
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (int i = 0; i < GetComponentCount(); ++i) {
        TComponent* c = GetComponents(i);
        if (!c->HasParent() || c->GetParentComponent() == nullptr)
            if (!dynamic_cast<TControl*>(c)) Proc(c);
    }
    TWinControl::GetChildren(Proc, Root);
}

bool TCustomForm::Showing() const { return TWinControl::Showing(); }

void TCustomForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) {
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        if (GetActiveWindow() != FHandle) SetActiveWindow(FHandle);
    }
}

void TCustomForm::Close() {
    TCloseAction action = caHide;
    if (FOnClose) FOnClose(this, action);
    if (FModal) {   // a modal form's close is its Cancel; ShowModal hides it
        if (action != caNone && FModalResult == mrNone) FModalResult = mrCancel;
        return;
    }
    switch (action) {
    case caNone: return;
    case caHide: case caMinimize: Hide(); break;
    case caFree: Release(); break;
    }
    if (Application && Application->GetMainForm() == this) Application->Terminate();
}

TModalResult TCustomForm::ShowModal() {
    if (FModal || GetVisible()) throw EInvalidOperation("Cannot make a visible window modal");
    // Every other form is disabled while this one runs, as a desktop modal
    // dialog does; the ones that were enabled are enabled again on every way out.
    const HWND previous = GetActiveWindow();
    std::vector<TCustomForm*> disabled;
    if (Screen)
        for (int i = 0; i < Screen->GetFormCount(); ++i) {
            TCustomForm* f = Screen->GetForms(i);
            if (f != this && f->HandleAllocated() && IsWindowEnabled(f->GetHandle())) {
                EnableWindow(f->GetHandle(), false);
                disabled.push_back(f);
            }
        }
    FModal = true;
    FModalResult = mrNone;
    auto restore = ScopeExit([&] {
        FModal = false;
        for (TCustomForm* f : disabled)
            if (FormAlive(f) && f->HandleAllocated()) EnableWindow(f->GetHandle(), true);
        Hide();
        if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
    });
    Show();
    while (FModalResult == mrNone) {
        if (Application) Application->ProcessMessages();
        else ProcessPendingMessages();
        if (FModalResult != mrNone) break;
        if ((Application && Application->GetTerminated()) || !IsWindowVisible(GetHandle()) || !WaitMessage())
            FModalResult = ModalInputEnded();
    }
    return FModalResult;
}

TModalResult TCustomForm::ModalInputEnded() { return mrCancel; }

void TCustomForm::Release() {
    if (HandleAllocated()) PostMessage(FHandle, CM_RELEASE, 0, 0);
}

void TCustomForm::CMVisibleChanged(TMessage& Message) {
    TWinControl::CMVisibleChanged(Message);
    if (FVisible) {
        if (FOnShow) FOnShow(this);
    } else if (FOnHide) {
        FOnHide(this);
    }
}

void TCustomForm::CMShowingChanged(TMessage&) {
    if (!HandleAllocated()) return;
    if (FShowing) SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    else SetWindowPos(FHandle, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_CLOSE: WMClose(Message); return;
    case CM_RELEASE: Free(); return;
    default: TWinControl::Dispatch(Message); return;
    }
}

void TCustomForm::WMActivate(TMessage& Message) {
    bool active = LOWORD(Message.WParam) != WA_INACTIVE;
    if (active == FActive) return;
    FActive = active;
    if (active) Activate();
    else Deactivate();
}

void TCustomForm::Activate() {
    // A designed form keeps the ActiveControl its file gives: the designer
    // takes the keys itself.
    if (GetComponentState().Contains(csDesigning)) {
        if (FHandle && GetFocus() != FHandle) ::vcl::SetFocus(FHandle);
        if (FOnActivate) FOnActivate(this);
        return;
    }
    if (!FActiveControl || !FActiveControl->CanFocus()) {
        FActiveControl = nullptr;
        if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FActiveControl = first;
    }
    SetWindowFocus();
    if (FOnActivate) FOnActivate(this);
}

void TCustomForm::Deactivate() {
    if (Application) Application->CancelHint();
    if (FOnDeactivate) FOnDeactivate(this);
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::SetWindowFocus() {
    if (!HandleAllocated() || !IsWindowVisible(FHandle)) return;
    HWND target = FActiveControl && FActiveControl->CanFocus() ? FActiveControl->GetHandle() : FHandle;
    if (GetFocus() != target) ::vcl::SetFocus(target);
}

void TCustomForm::WMSetFocus(TMessage& Message) {
    // The form window itself got the focus: hand it on to the active control.
    SetFocusedControl(this);
    if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated() &&
        !GetComponentState().Contains(csDestroying)) {
        ::vcl::SetFocus(FActiveControl->GetHandle());
        return;
    }
    DefaultHandler(Message);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    // A form being read is not shown yet: its ActiveControl cannot take the
    // focus then, and is only remembered.
    const bool loading = GetComponentState().Contains(csLoading);
    if (Control && (!Inside(Control, this) || (!loading && !Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (FActive && !loading) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    if (!Control) return;
    if (!Control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (HandleAllocated() && IsWindowVisible(FHandle)) {
        HWND h = Control->GetHandle();
        if (GetFocus() != h) ::vcl::SetFocus(h);
    }
}

void TCustomForm::DefocusControl(TControl* Control) {
    if (!Control) return;
    if (FActiveControl && Inside(FActiveControl, Control)) FActiveControl = nullptr;
    bool hadFocus = FFocusedControl && Inside(FFocusedControl, Control);
    if (hadFocus) FFocusedControl = nullptr;
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (w && w->HandleAllocated() && w->ContainsFocus()) {
        if (HandleAllocated() && IsWindowVisible(FHandle) && !GetComponentState().Contains(csDestroying))
            ::vcl::SetFocus(FHandle);
        else
            ::vcl::SetFocus(0);
    }
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (GetComponentState().Contains(csDestroying)) return false;
    if (Control == FFocusedControl) return true;
    TWinControl* prev = FFocusedControl;
    FFocusedControl = Control;
    if (Control != this) FActiveControl = Control;
    // The nearest control that holds both the old and the new one.
    TControl* common = Control;
    while (common && prev && !Inside(prev, common)) common = common->GetParent();
    if (!prev) common = this;
    for (TWinControl* c = prev; c && c != common; c = c->GetParent()) {
        c->Perform(CM_EXIT, 0, 0);
        if (FFocusedControl != Control) return false;   // an exit handler moved the focus
    }
    std::vector<TWinControl*> enter;
    for (TWinControl* c = Control; c && c != common; c = c->GetParent()) enter.push_back(c);
    for (auto it = enter.rbegin(); it != enter.rend(); ++it) {
        (*it)->Perform(CM_ENTER, 0, 0);
        if (FFocusedControl != Control) return false;
    }
    return true;
}

void TCustomForm::SendCancelMode(TControl* Sender) {
    if (FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TCustomForm::CMDialogKey(TMessage& Message) {
    WORD key = LOWORD(Message.WParam);
    TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
        SelectNext(FActiveControl, !shift.Contains(ssShift), true);
        Message.Result = 1;
        return;
    }
    TWinControl::CMDialogKey(Message);
}

// ---------------------------------------------------------------------------
// TScreen
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TScreen) {}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner), FHintFont(std::make_unique<TFont>()) {
    FHintFont->SetColor(clInfoText);
}

TScreen::~TScreen() = default;

int TScreen::GetWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::GetHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value != crDefault) ::vcl::SetCursor(CursorFromShape(Value));
}

TCustomForm* TScreen::GetActiveForm() const {
    HWND active = GetActiveWindow();
    for (TCustomForm* f : FForms)
        if (f->HandleAllocated() && f->GetHandle() == active) return f;
    return nullptr;
}

TWinControl* TScreen::GetActiveControl() const {
    TCustomForm* f = GetActiveForm();
    return f ? f->GetActiveControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* Form) {
    if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

}  // namespace vcl
