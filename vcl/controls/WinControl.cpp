// WinControl.cpp: TWinControl (window life, message routing, focus, keys, tab
// order, alignment), TCustomControl, TGraphicControl and TControlCanvas.
//
// Window life (states of FHandle):
//   no window --HandleNeeded/UpdateShowing--> CreateHandle -> CreateWnd -> CreateParams
//             -> CreateWindowHandle (CreateWindowEx; FHandle is known from WM_NCCREATE on)
//   window    --DestroyHandle (children first) -> DestroyWnd -> DestroyWindowHandle--> no window
//   window    --destroyed by the system (an owner or parent window went)--> WM_NCDESTROY
//             clears FHandle, so HandleAllocated() never names a dead window.
//
// Calls in from outside: the window system -> MainWndProc; TControl::SetParent ->
// InsertControl / RemoveControl; forms -> SetFocus / SelectNext.
#include "vcl/controls/Controls.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

std::unordered_map<HWND, TWinControl*>& HandleMap();

bool IsMouseMessage(UINT Msg) {
    return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK;
}

// The chain of controls from C up to its root.
bool IsInside(const TControl* C, const TControl* Ancestor) {
    for (const TControl* p = C; p; p = p->GetParent())
        if (p == Ancestor) return true;
    return false;
}

}  // namespace

namespace detail {

void LeaveFocusAndCapture(TControl* Control) {
    ForgetCaptureControl(Control);
    auto* win = dynamic_cast<TWinControl*>(Control);
    if (win && win->HandleAllocated()) {
        HWND h = win->GetHandle();
        HWND cap = GetCapture();
        if (cap && (cap == h || IsChild(h, cap))) ReleaseCapture();
    }
    if (Application) Application->ControlHidden(Control);
    if (TCustomForm* form = GetParentForm(Control); form && form != Control) form->DefocusControl(Control);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TWinControl: construction
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TWinControl) {}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FControlStyle += csAcceptsControls;
}

TWinControl::~TWinControl() {
    // Plain delete: the window must not call back into the half-destroyed object.
    if (HandleAllocated()) {
        for (TWinControl* c : FWinControls)
            if (c->HandleAllocated()) SetWindowProc(c->FHandle, nullptr);
        SetWindowProc(FHandle, nullptr);
        HandleMap().erase(FHandle);
        DestroyWindow(FHandle);
        FHandle = 0;
    }
    // Taken off the parent here, while this is still a windowed control:
    // TControl's destructor would look for it among the graphic children and
    // leave the parent holding a freed child.
    if (FParent) FParent->RemoveControl(this);
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
        RemoveControl(c);
        c->Free();
    }
}

void TWinControl::BeforeDestruction() {
    detail::LeaveFocusAndCapture(this);
    if (FHandle) DestroyHandle();
    // Children go with their parent, as the class library's programmers expect.
    while (!FControls.empty() || !FWinControls.empty()) {
        TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
        RemoveControl(c);
        c->Free();
    }
    TControl::BeforeDestruction();
}

// ---------------------------------------------------------------------------
// Children
// ---------------------------------------------------------------------------

TControl* TWinControl::GetControls(int Index) const {
    int nGraphic = static_cast<int>(FControls.size());
    if (Index < 0 || Index >= GetControlCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    if (Index < nGraphic) return FControls[Index];
    return FWinControls[Index - nGraphic];
}

void TWinControl::InsertControl(TControl* AControl) {
    if (!AControl || AControl->FParent == this) return;
    AControl->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(AControl);
    }
    AControl->FAnchorParentSize = {GetClientWidth(), GetClientHeight()};
    if (!AControl->GetComponentState().Contains(csLoading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    }
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->UpdateControlState();
    else AControl->Invalidate();
    if (AControl->FAlign != alNone) AlignControls(AControl);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    if (!AControl || AControl->FParent != this) return;
    detail::LeaveFocusAndCapture(AControl);
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        if (w->FHandle) w->DestroyHandle();
        w->FShowing = false;
        FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    } else {
        AControl->InvalidateControl(AControl->FVisible, false);
        FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    }
    AControl->FParent = nullptr;
    if (AControl->FAlign != alNone) AlignControls(nullptr);
}

bool TWinControl::ContainsControl(const TControl* Control) const {
    return Control && IsInside(Control, this);
}

void TWinControl::ReorderChild(TControl* Child, bool ToFront) {
    if (auto* w = dynamic_cast<TWinControl*>(Child)) {
        auto it = std::find(FWinControls.begin(), FWinControls.end(), w);
        if (it == FWinControls.end()) return;
        FWinControls.erase(it);
        if (ToFront) FWinControls.push_back(w);
        else FWinControls.insert(FWinControls.begin(), w);
        if (w->HandleAllocated())
            SetWindowPos(w->FHandle, ToFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    auto it = std::find(FControls.begin(), FControls.end(), Child);
    if (it == FControls.end()) return;
    FControls.erase(it);
    if (ToFront) FControls.push_back(Child);
    else FControls.insert(FControls.begin(), Child);
    Child->Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) const {
    auto hit = [&](TControl* c) {
        if (!c->FVisible || (!AllowDisabled && !c->GetEnabled())) return false;
        if (!PtInRect(c->GetBoundsRect(), Pos)) return false;
        TPoint local{Pos.X - c->FLeft, Pos.Y - c->FTop};
        return c->Perform(CM_HITTEST, 0, MAKELPARAM(local.X, local.Y)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    std::vector<TControl*> all(FControls.begin(), FControls.end());
    all.insert(all.end(), FWinControls.begin(), FWinControls.end());
    for (TControl* c : all) {
        c->WndProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m;
    m.Msg = Msg;
    Broadcast(m);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControls(i);
        if (c->GetOwner() == Root) Proc(c);
    }
}

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0 && --FAlignLevel == 0) AlignControls(nullptr);
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (HandleAllocated()) return;
    if (FParent) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value) {
    if (FParent || Value == FParentWindow) return;
    if (FHandle) DestroyHandle();
    FParentWindow = Value;
    UpdateControlState();
}

void TWinControl::CreateHandle() {
    if (HandleAllocated()) return;
    FHandle = 0;
    CreateWnd();
    // Keep the windows of siblings in the control list's z-order.
    if (FParent && FHandle && ::vcl::GetParent(FHandle) == FParent->FHandle) {
        auto& sib = FParent->FWinControls;
        auto it = std::find(sib.begin(), sib.end(), this);
        HWND above = HWND_TOP;
        for (auto j = it + 1; it != sib.end() && j != sib.end(); ++j)
            if ((*j)->HandleAllocated() && ::vcl::GetParent((*j)->FHandle) == FParent->FHandle) {
                above = (*j)->FHandle;
                break;
            }
        if (above != HWND_TOP)
            SetWindowPos(FHandle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams{};
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle.Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
    if (!GetEnabled()) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->GetHandle() : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.hCursor = LoadCursor(0, IDC_ARROW);
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && params.WndParent == 0)
        throw EInvalidOperation(Format("Control '%s' has no parent window", {GetName()}));
    CreateWindowHandle(params);
    if (!FHandle) throw EOutOfResources(Format("Error creating window for '%s'", {GetName()}));
    UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    TCreateWindowParams cw;
    cw.Caption = Params.Caption;
    cw.Style = Params.Style;
    cw.ExStyle = Params.ExStyle;
    cw.ClassStyle = Params.WindowClass.style;
    cw.X = Params.X;
    cw.Y = Params.Y;
    cw.Width = Params.Width;
    cw.Height = Params.Height;
    cw.WndParent = Params.WndParent;
    cw.WndProc = [this](TMessage& M) { MainWndProc(M); };
    cw.Background = clNone;   // WM_ERASEBKGND is handled here, in Color
    cw.Cursor = Params.WindowClass.hCursor;
    cw.Param = Params.Param;
    HWND h = CreateWindowEx(cw);
    FHandle = h;
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

void TWinControl::DestroyWindowHandle() {
    FControlState += csDestroyingHandle;
    auto restore = ScopeExit([this] { FControlState -= csDestroyingHandle; });
    HWND h = FHandle;
    if (h) DestroyWindow(h);
    FHandle = 0;
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TWinControl* c : FWinControls) c->DestroyHandle();
    if (IsWindow(FHandle)) DestroyWnd();
    FHandle = 0;
    FShowing = false;
}

void TWinControl::RecreateWnd() {
    if (!HandleAllocated() || FRecreating) return;
    ++FRecreating;
    auto restore = ScopeExit([this] { --FRecreating; });
    bool hadFocus = ContainsFocus();
    DestroyHandle();
    UpdateControlState();
    if (!HandleAllocated() && (FParent == nullptr || FParent->HandleAllocated())) HandleNeeded();
    if (hadFocus && CanFocus()) SetFocus();
}

void TWinControl::AddBiDiModeExStyle(DWORD& ExStyle) const {
    if (UseRightToLeftReading()) ExStyle |= WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar()) ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (UseRightToLeftAlignment()) ExStyle |= WS_EX_RIGHT;
}

bool TWinControl::Showing() const {
    return HandleAllocated() && IsWindowVisible(FHandle);
}

TRect TWinControl::GetClientRect() const {
    TRect r;
    if (HandleAllocated() && ::vcl::GetClientRect(FHandle, r)) return r;
    return TControl::GetClientRect();
}

TPoint TWinControl::GetClientOrigin() const {
    if (HandleAllocated()) {
        TPoint p{0, 0};
        ::vcl::ClientToScreen(FHandle, p);
        return p;
    }
    return TControl::GetClientOrigin();
}

void TWinControl::UpdateControlState() {
    // Only a control whose parents all show (or a top-level one) decides its showing.
    for (TWinControl* p = FParent; p; p = p->FParent)
        if (!p->FShowing) return;
    UpdateShowing();
}

void TWinControl::UpdateShowing() {
    bool parentShows = FParent ? FParent->FShowing
                               : (FParentWindow != 0 || dynamic_cast<TCustomForm*>(this) != nullptr);
    bool show = FVisible && parentShows;
    if (show) {
        if (!HandleAllocated()) CreateHandle();
        if (!HandleAllocated()) return;
        std::vector<TWinControl*> kids = FWinControls;
        if (FShowing != show) {
            FShowing = show;
            for (TWinControl* c : kids) c->UpdateShowing();
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } else {
            for (TWinControl* c : kids) c->UpdateShowing();
        }
    } else if (FShowing) {
        FShowing = false;
        if (HandleAllocated()) Perform(CM_SHOWINGCHANGED, 0, 0);
        std::vector<TWinControl*> kids = FWinControls;
        for (TWinControl* c : kids) c->UpdateShowing();
    }
}

void TWinControl::UpdateBounds() {
    if (!HandleAllocated()) return;
    TRect r = GetWindowBounds(FHandle);
    if (r.Left == FLeft && r.Top == FTop && r.Width() == FWidth && r.Height() == FHeight) return;
    bool resized = r.Width() != FWidth || r.Height() != FHeight;
    ++FUpdatingBounds;
    auto restore = ScopeExit([this] { --FUpdatingBounds; });
    FLeft = r.Left;
    FTop = r.Top;
    FWidth = r.Width();
    FHeight = r.Height();
    if (resized) {
        Resize();
        AlignControls(nullptr);
    }
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ConstrainedResize(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft; FTop = ATop; FWidth = AWidth; FHeight = AHeight;
    if (FParent && FUpdatingBounds == 0 && FParent->FAlignLevel == 0)
        FAnchorParentSize = {FParent->GetClientWidth(), FParent->GetClientHeight()};
    if (HandleAllocated() && FUpdatingBounds == 0) {
        ++FUpdatingBounds;
        auto restore = ScopeExit([this] { --FUpdatingBounds; });
        SetWindowPos(FHandle, 0, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (resized) {
        Resize();
        AlignControls(nullptr);
    }
    if (FParent && FAlign != alNone) FParent->AlignControls(this);
}

void TWinControl::AlignControls(TControl*) {
    if (FAlignLevel > 0 || GetComponentState().Contains(csLoading)) return;
    ++FAlignLevel;
    auto restore = ScopeExit([this] { --FAlignLevel; });
    TRect r = GetClientRect();
    int cw = r.Right, ch = r.Bottom;
    std::vector<TControl*> all(FControls.begin(), FControls.end());
    all.insert(all.end(), FWinControls.begin(), FWinControls.end());
    // Aligned children, in the classic order: top, bottom, left, right, client.
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : all) {
            if (c->FAlign != a || !c->FVisible) continue;
            switch (a) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->FHeight);
                r.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->FHeight, r.Width(), c->FHeight);
                r.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->FWidth, r.Height());
                r.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(r.Right - c->FWidth, r.Top, c->FWidth, r.Height());
                r.Right -= c->FWidth;
                break;
            case alClient:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            default:
                break;
            }
        }
    }
    // Anchored children keep their distance to the edges they are anchored to.
    for (TControl* c : all) {
        if (c->FAlign != alNone) continue;
        TSize base = c->FAnchorParentSize;
        c->FAnchorParentSize = {cw, ch};
        if (base.cx < 0 || base.cy < 0) continue;
        int dx = cw - base.cx, dy = ch - base.cy;
        if (dx == 0 && dy == 0) continue;
        int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
        if (c->FAnchors.Contains(akRight)) {
            if (c->FAnchors.Contains(akLeft)) w += dx;
            else l += dx;
        } else if (!c->FAnchors.Contains(akLeft)) {
            l += dx / 2;
        }
        if (c->FAnchors.Contains(akBottom)) {
            if (c->FAnchors.Contains(akTop)) h += dy;
            else t += dy;
        } else if (!c->FAnchors.Contains(akTop)) {
            t += dy / 2;
        }
        c->SetBounds(l, t, w, h);
        c->FAnchorParentSize = {cw, ch};
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TWinControl::Invalidate() {
    if (HandleAllocated()) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
    if (HandleAllocated()) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintWindow(HDC DC) { (void)DC; }

void TWinControl::PaintControls(HDC DC, TControl* First) {
    auto it = FControls.begin();
    if (First) {
        it = std::find(FControls.begin(), FControls.end(), First);
        if (it == FControls.end()) it = FControls.begin();
    }
    for (; it != FControls.end(); ++it) {
        TControl* c = *it;
        if (!c->FVisible) continue;
        TRect r = c->GetBoundsRect();
        if (!RectVisible(DC, r)) continue;
        int saved = SaveDC(DC);
        auto restore = ScopeExit([&] { RestoreDC(DC, saved); });
        OffsetViewportOrgEx(DC, c->FLeft, c->FTop, nullptr);
        IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::PaintHandler(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (dc) {
        PaintWindow(dc);
        PaintControls(dc, nullptr);
        return;
    }
    PAINTSTRUCT ps;
    dc = BeginPaint(FHandle, ps);
    if (!dc) return;
    auto end = ScopeExit([&] { EndPaint(FHandle, ps); });
    PaintWindow(dc);
    PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& Message) { PaintHandler(Message); }

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    if (!FControlStyle.Contains(csOpaque)) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        detail::FillSolid(dc, GetClientRect(), FColor);
    }
    Message.Result = 1;
}

// ---------------------------------------------------------------------------
// Message routing
// ---------------------------------------------------------------------------

void TWinControl::MainWndProc(TMessage& Message) {
    if (Message.Msg == WM_NCCREATE && FHandle == 0 && Message.LParam) {
        FHandle = reinterpret_cast<const TCreateStruct*>(Message.LParam)->Handle;
        HandleMap()[FHandle] = this;
    }
    if (Message.Msg == WM_NCDESTROY) HandleMap().erase(FHandle);
    WndProc(Message);
}

void TWinControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN) {
        if (Application) Application->CancelHint();
        bool handled = false;
        DoDialogKeyPreview(Message, handled);
        if (handled) return;
    } else if (Message.Msg == WM_MOUSELEAVE) {
        if (Application) Application->MouseLeftWindow(this);
    } else if (IsMouseMessage(Message.Msg)) {
        if (Message.Msg == WM_MOUSEMOVE && HandleAllocated()) {
            // Ask for WM_MOUSELEAVE, so leaving for the desktop ends CM_MOUSEENTER's state.
            TRACKMOUSEEVENT tme;
            tme.dwFlags = TME_LEAVE;
            tme.hwndTrack = FHandle;
            TrackMouseEvent(tme);
        }
        bool handled = false;
        RouteMouseToGraphicChild(Message, handled);
        if (handled) return;
    }
    TControl::WndProc(Message);
}

void TWinControl::DoDialogKeyPreview(TMessage& Message, bool& Handled) {
    if (GetComponentState().Contains(csDesigning)) return;
    WORD key = LOWORD(Message.WParam);
    if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) {
        Handled = true;
        return;
    }
    LRESULT mask = 0;
    switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN: case VK_EXECUTE: case VK_ESCAPE: case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
    }
    if (mask == 0) return;
    if (Perform(CM_WANTSPECIALKEY, key, 0) != 0) return;
    if ((Perform(WM_GETDLGCODE, 0, 0) & mask) != 0) return;
    TCustomForm* form = GetParentForm(this);
    if (!form || form->Perform(CM_DIALOGKEY, key, Message.LParam) == 0) return;
    Handled = true;
    // The key was used for the dialog: its translated character must not reach
    // the control that had the focus.
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
        MSG pending;
        PeekMessage(pending, FHandle, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
}

void TWinControl::RouteMouseToGraphicChild(TMessage& Message, bool& Handled) {
    TControl* target = GetCaptureControl();
    if (target && target->FParent != this) return;
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    if (!target) {
        if (GetCapture() == FHandle && detail::RawCaptureControl() == nullptr &&
            Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_RBUTTONDOWN && Message.Msg != WM_MBUTTONDOWN &&
            Message.Msg != WM_LBUTTONDBLCLK && Message.Msg != WM_RBUTTONDBLCLK && Message.Msg != WM_MBUTTONDBLCLK)
            return;   // this window itself holds the capture
        target = ControlAtPos(p, false);
        if (!target) return;
    }
    TMessage m = Message;
    if ((m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK) &&
        !target->FControlStyle.Contains(csDoubleClicks))
        m.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    m.LParam = MAKELPARAM(p.X - target->FLeft, p.Y - target->FTop);
    target->WndProc(m);
    Message.Result = m.Result;
    Handled = true;
}

void TWinControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); break;
    case WM_SYSKEYUP: WMSysKeyUp(Message); break;
    case WM_SYSCHAR: WMSysChar(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_MOVE: WMMove(Message); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); break;
    case WM_COMMAND: WMCommand(Message); break;
    case WM_NOTIFY: WMNotify(Message); break;
    case WM_TIMER: WMTimer(Message); break;
    case WM_HSCROLL: WMHScroll(Message); break;
    case WM_VSCROLL: WMVScroll(Message); break;
    case WM_GETDLGCODE: WMGetDlgCode(Message); break;
    case WM_NCHITTEST: WMNCHitTest(Message); break;
    case WM_NCDESTROY: WMNCDestroy(Message); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case CN_COMMAND: CNCommand(Message); break;
    case CN_NOTIFY: CNNotify(Message); break;
    case CN_KEYDOWN: CNKeyDown(Message); break;
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case CM_CHILDKEY: CMChildKey(Message); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); break;
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message) {
    if (Message.Msg >= CM_BASE) {
        TControl::DefaultHandler(Message);
        return;
    }
    if (!HandleAllocated()) {
        TControl::DefaultHandler(Message);
        return;
    }
    if (Message.Msg == WM_SETTEXT) {
        const char* s = reinterpret_cast<const char*>(Message.LParam);
        String text = s ? s : "";
        bool changed = text != FText;
        FText = text;
        Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
        if (changed) Perform(CM_TEXTCHANGED, 0, 0);
        return;
    }
    if (Message.Msg == WM_GETTEXT || Message.Msg == WM_GETTEXTLENGTH) {
        TControl::DefaultHandler(Message);
        return;
    }
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

String TWinControl::GetTextValue() const { return FText; }

void TWinControl::SetTextValue(const String& Value) {
    FText = Value;
    if (HandleAllocated()) DefWindowProc(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

bool TWinControl::ReflectNotification(TMessage& Message) {
    HWND child = 0;
    if (Message.Msg == WM_COMMAND) child = static_cast<HWND>(Message.LParam);
    else if (Message.Msg == WM_NOTIFY && Message.LParam) child = *reinterpret_cast<const HWND*>(Message.LParam);
    TWinControl* c = FindControl(child);
    if (!c || c == this) return false;
    Message.Result = c->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
    return true;
}

void TWinControl::WMCommand(TMessage& Message) {
    if (!ReflectNotification(Message)) DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message) {
    if (!ReflectNotification(Message)) DefaultHandler(Message);
}

void TWinControl::CNCommand(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNNotify(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::CNKeyDown(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMTimer(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMHScroll(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMVScroll(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMGetDlgCode(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMNCHitTest(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMCaptureChanged(TMessage& Message) {
    // The window lost the capture: a graphic child dragging inside it lost it too.
    if (TControl* c = detail::RawCaptureControl(); c && c->FParent == this && static_cast<HWND>(Message.LParam) != FHandle) {
        SetCaptureControl(nullptr);
        c->Perform(WM_CANCELMODE, 0, 0);
    }
    DefaultHandler(Message);
}
void TWinControl::WMMouseWheel(TMessage& Message) {
    TShiftState shift;
    const WORD keys = LOWORD(Message.WParam);
    if (keys & MK_SHIFT) shift += ssShift;
    if (keys & MK_CONTROL) shift += ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift += ssAlt;
    const TPoint pos = Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (DoMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(Message.WParam), pos)) Message.Result = 1;
    else DefaultHandler(Message);   // on to the parent
}

bool TWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    // A high-resolution wheel sends parts of a notch; they add up to notches.
    // A reversal starts afresh, so a turn back is never eaten by the rest.
    if ((WheelDelta < 0) != (FWheelAccumulator < 0)) FWheelAccumulator = 0;
    FWheelAccumulator += WheelDelta;
    if (std::abs(FWheelAccumulator) < WHEEL_DELTA) return FWheelTaken;
    FWheelTaken = false;
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
        FWheelTaken = (down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || FWheelTaken;
    }
    return FWheelTaken;
}

bool TWinControl::DoMouseWheelDown(TShiftState, TPoint) { return false; }
bool TWinControl::DoMouseWheelUp(TShiftState, TPoint) { return false; }

void TWinControl::WMNCDestroy(TMessage& Message) {
    DefaultHandler(Message);
    FHandle = 0;
    FShowing = false;
}

void TWinControl::WMSize(TMessage& Message) {
    DefaultHandler(Message);
    UpdateBounds();
    AlignControls(nullptr);
}

void TWinControl::WMMove(TMessage& Message) {
    DefaultHandler(Message);
    UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
    DefaultHandler(Message);
    UpdateBounds();
}

void TWinControl::WMSetCursor(TMessage& Message) {
    if (static_cast<HWND>(Message.WParam) == FHandle && static_cast<SHORT>(LOWORD(Message.LParam)) == HTCLIENT) {
        TCursor cursor = Screen ? Screen->GetCursor() : crDefault;
        if (cursor == crDefault) {
            TPoint p;
            GetCursorPos(p);
            if (TControl* c = ControlAtPos(ScreenToClient(p), false)) cursor = c->FCursor;
            if (cursor == crDefault) cursor = FCursor;
        }
        if (cursor != crDefault) {
            ::vcl::SetCursor(CursorFromShape(cursor));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

// ---------------------------------------------------------------------------
// Focus
// ---------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
    const TControl* c = this;
    const TControl* root = this;
    for (; c; c = c->FParent) {
        if (!c->FVisible || !c->GetEnabled()) return false;
        root = c;
    }
    if (dynamic_cast<const TCustomForm*>(root)) return true;
    auto* w = static_cast<const TWinControl*>(dynamic_cast<const TWinControl*>(root));
    return w && (w->FParentWindow != 0 || w->HandleAllocated());
}

bool TWinControl::Focused() const {
    return HandleAllocated() && GetFocus() == FHandle;
}

bool TWinControl::ContainsFocus() const {
    HWND f = GetFocus();
    return HandleAllocated() && f != 0 && (f == FHandle || IsChild(FHandle, f));
}

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (form == this) {
        if (HandleAllocated() && IsWindowVisible(FHandle)) ::vcl::SetFocus(FHandle);
        return;
    }
    if (CanFocus()) ::vcl::SetFocus(GetHandle());
}

void TWinControl::WMSetFocus(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && !form->SetFocusedControl(this)) return;
    DefaultHandler(Message);
}

void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }
void TWinControl::DoEnter() {
    if (FOnEnter) FOnEnter(this);
}
void TWinControl::DoExit() {
    if (FOnExit) FOnExit(this);
}

void TWinControl::SetTabStop(bool Value) {
    if (Value == FTabStop) return;
    FTabStop = Value;
    if (HandleAllocated()) {
        LPARAM s = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, Value ? (s | WS_TABSTOP) : (s & ~LPARAM(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

int TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void TWinControl::SetTabOrder(int Value) {
    // While a form is read its siblings are still arriving: an order taken now
    // would be shifted by each later one. The parent's Loaded applies it.
    if (GetComponentState().Contains(csLoading)) {
        FLoadedTabOrder = Value;
        return;
    }
    if (!FParent) return;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    l.erase(it);
    Value = std::clamp(Value, 0, static_cast<int>(l.size()));
    l.insert(l.begin() + Value, this);
}

void TWinControl::ChangeScale(int M, int D) {
    if (M == D || M <= 0 || D <= 0) return;
    DisableAlign();
    for (int i = 0; i < GetControlCount(); ++i) GetControls(i)->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    EnableAlign();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Children read with a TabOrder take that place in the tab list; the others
    // fill the places left, in the order they had.
    const int count = static_cast<int>(FTabList.size());
    std::vector<TWinControl*> placed(FTabList.size(), nullptr), rest;
    for (TWinControl* w : FTabList) {
        const int order = std::min(w->FLoadedTabOrder, count - 1);
        w->FLoadedTabOrder = -1;
        if (order >= 0 && !placed[static_cast<size_t>(order)]) placed[static_cast<size_t>(order)] = w;
        else rest.push_back(w);
    }
    auto next = rest.begin();
    for (TWinControl*& w : placed)
        if (!w) w = *next++;
    FTabList = std::move(placed);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    for (int step = 1; step <= n; ++step) {
        int i = GoForward ? (start + step) % n : (start - step + n) % n;
        TWinControl* c = list[i];
        if (c == CurControl) continue;
        if (CheckTabStop && !c->FTabStop) continue;
        if (CheckParent && c->FParent != this) continue;
        if (c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, false)) c->SetFocus();
}

void TWinControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    if (!Value) detail::LeaveFocusAndCapture(this);
    FEnabled = Value;
    if (HandleAllocated()) EnableWindow(FHandle, Value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(Char& Key) {
    if (FOnKeyPress) FOnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyDown(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    WORD key = LOWORD(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyUp(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    WORD key = LOWORD(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->GetKeyPreview() && form->DoKeyPress(Message)) return true;
    if (FControlStyle.Contains(csNoStdEvents)) return false;
    Char ch = static_cast<Char>(Message.WParam);
    KeyPress(ch);
    Message.WParam = ch;
    return ch == 0;
}

void TWinControl::WMKeyDown(TMessage& Message) {
    if (!DoKeyDown(Message)) DefaultHandler(Message);
}
void TWinControl::WMSysKeyDown(TMessage& Message) {
    if (!DoKeyDown(Message)) DefaultHandler(Message);
}
void TWinControl::WMKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}
void TWinControl::WMSysKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message)) DefaultHandler(Message);
}
void TWinControl::WMChar(TMessage& Message) {
    if (!DoKeyPress(Message)) DefaultHandler(Message);
}
void TWinControl::WMSysChar(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMDialogKey(TMessage& Message) { Broadcast(Message); }
void TWinControl::CMDialogChar(TMessage& Message) { Broadcast(Message); }

void TWinControl::CMChildKey(TMessage& Message) {
    if (FParent) Message.Result = FParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam);
}

void TWinControl::CMWantSpecialKey(TMessage& Message) { Message.Result = 0; }

// ---------------------------------------------------------------------------
// State changes
// ---------------------------------------------------------------------------

void TWinControl::CMShowingChanged(TMessage&) {
    if (!HandleAllocated()) return;
    SetWindowPos(FHandle, 0, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage& Message) {
    if (!FVisible) detail::LeaveFocusAndCapture(this);
    UpdateControlState();
    TControl::CMVisibleChanged(Message);
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
    if (HandleAllocated()) EnableWindow(FHandle, GetEnabled());
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMFontChanged(TMessage& Message) {
    TControl::CMFontChanged(Message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    TControl::CMColorChanged(Message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMTextChanged(TMessage& Message) {
    TControl::CMTextChanged(Message);
}

// ---------------------------------------------------------------------------
// Looking controls up
// ---------------------------------------------------------------------------

namespace {
// Every TWinControl with a live window: registered at WM_NCCREATE, removed at WM_NCDESTROY.
std::unordered_map<HWND, TWinControl*>& HandleMap() {
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}
}  // namespace

TWinControl* FindControl(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& m = HandleMap();
    auto it = m.find(hWnd);
    if (it == m.end()) return nullptr;
    if (!IsWindow(hWnd)) {
        m.erase(it);
        return nullptr;
    }
    return it->second;
}

TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled) {
    TWinControl* w = FindControl(WindowFromPoint(ScreenPos));
    if (!w) return nullptr;
    TPoint local = w->ScreenToClient(ScreenPos);
    if (TControl* c = w->ControlAtPos(local, AllowDisabled)) return c;
    return w;
}

// ---------------------------------------------------------------------------
// TControlCanvas
// ---------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeHandle() {
    if (FDeviceContext) {
        // HandleAllocated first: GetHandle on a canvas without a DC would create one.
        if (HandleAllocated() && GetHandle() == FDeviceContext) SetHandle(nullptr);
        ReleaseDC(FWindowHandle, FDeviceContext);
        FDeviceContext = nullptr;
        FWindowHandle = 0;
    }
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    FreeHandle();
    TControl* c = FControl;
    TWinControl* w = dynamic_cast<TWinControl*>(c);
    if (w) {
        FWindowHandle = w->GetHandle();
        FDeviceContext = GetDC(FWindowHandle);
    } else if (c->GetParent()) {
        FWindowHandle = c->GetParent()->GetHandle();
        FDeviceContext = GetDC(FWindowHandle);
        if (FDeviceContext) {
            OffsetViewportOrgEx(FDeviceContext, c->GetLeft(), c->GetTop(), nullptr);
            IntersectClipRect(FDeviceContext, 0, 0, c->GetWidth(), c->GetHeight());
        }
    }
    if (FDeviceContext) SetHandle(FDeviceContext);
}

// ---------------------------------------------------------------------------
// TCustomControl
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCustomControl) {}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->Lock();
    FCanvas->SetHandle(DC);
    auto restore = ScopeExit([this] {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
    });
    Paint();
}

void TCustomControl::WMPaint(TMessage& Message) {
    FControlState += csCustomPaint;
    auto restore = ScopeExit([this] { FControlState -= csCustomPaint; });
    TWinControl::WMPaint(Message);
}

// ---------------------------------------------------------------------------
// TGraphicControl
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TGraphicControl) {}

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Paint() {}

void TGraphicControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        WMPaint(Message);
        return;
    }
    TControl::Dispatch(Message);
}

void TGraphicControl::WMPaint(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!dc) return;
    FCanvas->Lock();
    FCanvas->SetHandle(dc);
    auto restore = ScopeExit([this] {
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
    });
    Paint();
}

}  // namespace vcl
