// Application.cpp: TApplication (message loop, MessageBox, hints) and THintWindow.
// The hint state machine is described at the top of Forms.h.
//
//   TControl::WndProc (WM_MOUSEMOVE) -> HintMouseMessage -> StartHintTimer
//   application window WM_TIMER:
//     kHintPauseTimer -> ActivateHint -> CM_HINTSHOW -> THintWindow::ActivateHint
//     kHintHideTimer  -> HideHint
//     kHintWatchTimer -> HideHint when the cursor left the hint's rectangle
//   button/key presses, hidden/disabled/destroyed controls -> CancelHint
#include "vcl/controls/Forms.h"

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Dialogs.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

TScreen* Screen = new TScreen(nullptr);
TApplication* Application = new TApplication(nullptr);

namespace {
// Form files can name these controls from the start (the registry is a function-local
// static of the classes layer, so it exists by now).
const bool kControlsRegistered = (RegisterControlsClasses(), true);
// Message boxes of the window system are this layer's dialogs.
int DialogMessageBox(HWND, const String& Text, const String& Caption, UINT Flags) {
    return MessageBoxDialog(Text, Caption, Flags);
}
const bool kMessageBoxInstalled = (SetMessageBoxProc(&DialogMessageBox), true);
}  // namespace

String GetShortHint(const String& Hint) {
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

namespace {
bool Inside(const TControl* C, const TControl* Ancestor) {
    for (const TControl* p = C; p; p = p->GetParent())
        if (p == Ancestor) return true;
    return false;
}
}  // namespace

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TApplication) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    if (FHandle && IsWindow(FHandle)) {
        SetWindowProc(FHandle, nullptr);
        DestroyWindow(FHandle);
    }
}

void TApplication::EnsureHandle() {
    if (FHandle && IsWindow(FHandle)) return;
    TCreateWindowParams p;
    p.Caption = "Application";
    p.Style = WS_POPUP;   // never shown: it only receives the hint timers
    p.WndProc = [this](TMessage& M) { AppWndProc(M); };
    FHandle = CreateWindowEx(p);
}

void TApplication::AppWndProc(TMessage& Message) {
    // The handle is needed before CreateWindowEx returns (WM_NCCREATE must succeed).
    if (Message.Msg == WM_NCCREATE && Message.LParam)
        FHandle = reinterpret_cast<const TCreateStruct*>(Message.LParam)->Handle;
    if (Message.Msg == WM_TIMER) {
        switch (Message.WParam) {
        case kHintPauseTimer: {
            StopHintTimer();
            TPoint p;
            GetCursorPos(p);
            ActivateHint(p);
            return;
        }
        case kHintHideTimer:
            HideHint();
            return;
        case kHintWatchTimer: {
            TPoint p;
            GetCursorPos(p);
            if (!FHintRectValid || !PtInRect(FHintCursorRect, p)) {
                HideHint();
                FHintWasActive = true;
            }
            return;
        }
        default:
            break;
        }
    }
    if (Message.Msg == WM_NCDESTROY) FHandle = 0;
    Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::ProcessMessages() {
    MSG m;
    while (PeekMessage(m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            FTerminated = true;
            return;
        }
        TranslateMessage(m);
        DispatchMessage(m);
    }
}

bool TApplication::HandleMessage() {
    MSG m;
    if (!GetMessage(m, 0, 0, 0)) {
        if (m.message == WM_QUIT) FTerminated = true;
        return false;
    }
    TranslateMessage(m);
    DispatchMessage(m);
    return true;
}

void TApplication::Run() {
    while (!FTerminated) {
        if (!HandleMessage()) break;
        if (FMainForm && !FMainForm->GetVisible()) break;
    }
}

void TApplication::Terminate() {
    FTerminated = true;
    PostQuitMessage(0);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
    return MessageBoxDialog(Text, Caption, Flags);
}

void TApplication::HandleException(TObject* Sender, const std::exception& E) {
    if (FOnException) FOnException(Sender, E);
    else ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
    String text = E.what();
    if (!text.empty() && text.back() != '.') text += '.';
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

// ---------------------------------------------------------------------------
// Hints
// ---------------------------------------------------------------------------

void TApplication::SetShowHint(bool Value) {
    if (Value == FShowHint) return;
    FShowHint = Value;
    if (!Value) CancelHint();
}

THintWindow* TApplication::GetHintWindow(TClass WindowClass) {
    if (!WindowClass || !WindowClass->InheritsFrom(THintWindow::StaticClass()) || !WindowClass->IsComponentFactory())
        WindowClass = FHintWindow ? FHintWindowClass : THintWindow::StaticClass();
    if (FHintWindow && FHintWindowClass != WindowClass) {
        THintWindow* old = FHintWindow;
        FHintWindow = nullptr;
        old->Free();
    }
    if (!FHintWindow) {
        FHintWindow = dynamic_cast<THintWindow*>(WindowClass->CreateComponent(this));
        FHintWindowClass = WindowClass;
    }
    return FHintWindow;
}

bool TApplication::IsHintShown() const { return FHintActive && FHintWindow && FHintWindow->IsHintShown(); }

bool TApplication::ControlShowsHints(TControl* Control) const {
    return FShowHint && Control && Control->GetShowHint() &&
           !Control->GetComponentState().Contains(csDesigning);
}

void TApplication::StartHintTimer(int Interval) {
    EnsureHandle();
    FHintPending = true;
    SetTimer(FHandle, kHintPauseTimer, static_cast<UINT>(std::max(Interval, 1)));
}

void TApplication::StopHintTimer() {
    FHintPending = false;
    if (FHandle) KillTimer(FHandle, kHintPauseTimer);
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
    TPoint screen = Control->ClientToScreen(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
    if (Control != FMouseControl) {
        TControl* old = FMouseControl;
        FMouseControl = Control;
        if (old) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
        Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
    }
    // The nearest control, from the one under the mouse upwards, that shows hints.
    TControl* hc = Control;
    while (hc && !hc->GetShowHint()) hc = hc->GetParent();
    if (!hc || !ControlShowsHints(hc)) {
        CancelHint();
        return;
    }
    bool outside = !FHintRectValid || !PtInRect(FHintCursorRect, screen);
    auto restart = [&](int pause) {
        HideHint();
        FHintControl = hc;
        FHintRectValid = false;
        StartHintTimer(pause);
    };
    if (hc != FHintControl) {
        restart(FHintActive || FHintWasActive ? FHintShortPause : FHintPause);
    } else if (FHintActive) {
        if (outside) restart(FHintShortPause);
    } else if (!FHintPending && outside) {
        restart(FHintWasActive ? FHintShortPause : FHintPause);
    }
}

void TApplication::ActivateHint(TPoint CursorPos) {
    TControl* c = FHintControl;
    if (!c || !c->Showing() || !ControlShowsHints(c)) return;
    // The mouse must still be over the control the pause ran for.
    TControl* under = FindDragTarget(CursorPos, true);
    bool over = false;
    for (TControl* p = under; p; p = p->GetParent()) over = over || p == c;
    if (!over) {
        FHintControl = nullptr;
        return;
    }
    THintInfo info;
    info.HintControl = c;
    info.HintWindowClass = THintWindow::StaticClass();
    info.HintPos = Point(CursorPos.X, CursorPos.Y + 20);   // below the arrow cursor
    // Hints wrap at a part of the screen's width, as the platform's do.
    info.HintMaxWidth = (Screen ? Screen->GetWidth() : 1024) / HintWidthFraction;
    info.HintColor = FHintColor;
    info.CursorRect = c->GetClientRect();
    info.CursorPos = c->ScreenToClient(CursorPos);
    info.HideTimeout = FHintHidePause;
    info.HintStr = GetShortHint(c->GetHint());
    bool canShow = true;
    if (FOnShowHint) FOnShowHint(info.HintStr, canShow, info);
    LRESULT refused = canShow ? c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) : 1;
    if (FHintControl != c) return;   // the control went away while answering
    TPoint tl = c->ClientToScreen(info.CursorRect.TopLeft());
    TPoint br = c->ClientToScreen(info.CursorRect.BottomRight());
    FHintCursorRect = Rect(tl, br);
    FHintRectValid = true;
    FHintWasActive = false;
    if (refused != 0 || info.HintStr.empty()) return;

    THintWindow* hw = GetHintWindow(info.HintWindowClass);
    hw->SetColor(info.HintColor);
    TRect r = hw->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    int sw = Screen ? Screen->GetWidth() : 1024, sh = Screen ? Screen->GetHeight() : 768;
    if (r.Right > sw) OffsetRect(r, sw - r.Right, 0);
    if (r.Left < 0) OffsetRect(r, -r.Left, 0);
    if (r.Bottom > sh) OffsetRect(r, 0, CursorPos.Y - r.Height() - 2 - r.Top);
    if (r.Top < 0) OffsetRect(r, 0, -r.Top);
    hw->ActivateHint(r, info.HintStr);
    FHintActive = true;
    FCurrentHint = info.HintStr;
    EnsureHandle();
    if (info.HideTimeout > 0) SetTimer(FHandle, kHintHideTimer, static_cast<UINT>(info.HideTimeout));
    SetTimer(FHandle, kHintWatchTimer, kHintWatchInterval);
}

void TApplication::HideHint() {
    bool was = FHintActive;
    FHintActive = false;
    FCurrentHint.clear();
    if (FHandle) {
        KillTimer(FHandle, kHintHideTimer);
        KillTimer(FHandle, kHintWatchTimer);
    }
    if (FHintWindow) FHintWindow->ReleaseHandle();
    if (was) FHintWasActive = true;
}

void TApplication::CancelHint() {
    HideHint();
    StopHintTimer();
    FHintControl = nullptr;
    FHintRectValid = false;
    FHintWasActive = false;
}

void TApplication::MouseLeftWindow(TWinControl* Window) {
    if (!FMouseControl) return;
    // The control under the mouse was this window or a graphic control on it.
    bool mine = FMouseControl == Window ||
                (FMouseControl->GetParent() == Window && !dynamic_cast<TWinControl*>(FMouseControl));
    if (mine) {
        TControl* old = FMouseControl;
        FMouseControl = nullptr;
        old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    }
}

void TApplication::ControlHidden(TControl* Control) {
    if (FHintControl && Inside(FHintControl, Control)) CancelHint();
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (FHintControl && Inside(FHintControl, Control)) CancelHint();
    if (FMouseControl && Inside(FMouseControl, Control)) FMouseControl = nullptr;
    if (Control == FHintWindow) FHintWindow = nullptr;
    if (Control == FMainForm) FMainForm = nullptr;
}

// ---------------------------------------------------------------------------
// THintWindow
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(THintWindow) {}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FColor = clInfoBk;
    FParentFont = false;
    FParentColor = false;
    FVisible = false;
    if (Screen) FFont->Assign(Screen->GetHintFont());
    FControlStyle += csOpaque;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = 0;
}

String THintWindow::ShownText(const String& AHint) {
    size_t at = 0;
    for (int chars = 0; at < AHint.size(); ++chars) {
        if (chars == MaxHintChars) return AHint.substr(0, at) + "\xE2\x80\xA6";   // …
        at += static_cast<size_t>(std::max(1, Utf8SequenceLength(static_cast<unsigned char>(AHint[at]))));
    }
    return AHint;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
    HDC dc = GetDC(0);
    auto release = ScopeExit([&] { ReleaseDC(0, dc); });
    detail::FontScope font(dc, FFont.get());
    const int screenW = Screen ? Screen->GetWidth() : 1024, screenH = Screen ? Screen->GetHeight() : 768;
    TRect r = Rect(0, 0, std::clamp(MaxWidth, 7, screenW) - 6, 0);
    // DT_EDITCONTROL breaks a word longer than the line, so nothing is wider.
    DrawText(dc, ShownText(AHint), r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    // One-pixel border on each side, two pixels of margin left/right, one above/below.
    r.Right = std::min(r.Right + 6, screenW);
    r.Bottom = std::min(r.Bottom + 4, screenH);
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const String& AHint) {
    SetText(ShownText(AHint));
    HandleNeeded();
    ++FUpdatingBounds;
    {
        auto restore = ScopeExit([this] { --FUpdatingBounds; });
        FLeft = Rect.Left; FTop = Rect.Top; FWidth = Rect.Width(); FHeight = Rect.Height();
    }
    SetWindowPos(FHandle, HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ReleaseHandle() {
    if (HandleAllocated() && IsWindowVisible(FHandle))
        SetWindowPos(FHandle, 0, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

bool THintWindow::IsHintShown() const { return HandleAllocated() && IsWindowVisible(FHandle); }

void THintWindow::Paint() {
    HDC dc = FCanvas->GetHandle();
    TRect r = GetClientRect();
    detail::FillSolid(dc, r, FColor);
    r.Left += 2;
    r.Top += 1;
    r.Right -= 2;
    detail::FontScope font(dc, FFont.get());
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, GetText(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL);
}

void THintWindow::WMNCHitTest(TMessage& Message) { Message.Result = HTTRANSPARENT; }

}  // namespace vcl
