// Input.cpp: input events become messages; focus, activation, capture, key
// state and cursors.
//
//   Queue* (host) -> PostInput ...... events wait in the queue (MessageQueue.cpp)
//   ResolveInput (PeekMessage) ...... decides the receiver when the event is taken:
//     keys, characters ............. the focus window (else the active window)
//     mouse ........................ scroll bar tracking, else the capture window
//                                    (client messages, HTCLIENT), else the window
//                                    under the point: WM_NCHITTEST (HTTRANSPARENT
//                                    looks further down), WM_SETCURSOR,
//                                    WM_MOUSEACTIVATE on a press, double-click
//                                    detection (CS_DBLCLKS, time and distance)
//     wheel ........................ the focus window (DefWindowProc hands it up)
//   SetFocus / SetActiveWindow / SetCapture / ReleaseCapture
//   OnWindowHiddenOrDisabled / OnWindowDestroyed: give up focus and capture
#include "vcl/win/Windows.h"

#include <cstdlib>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace {

bool KeyDown(int vk) { return (Sys().keyState[vk & 0xFF] & 0x80) != 0; }

// Records a key's state; either side's Shift/Ctrl/Alt sets the generic key.
void ApplyKey(WORD vk, bool down) {
    uint8_t* ks = Sys().keyState;
    if (vk == VK_SHIFT) vk = VK_LSHIFT;
    else if (vk == VK_CONTROL) vk = VK_LCONTROL;
    else if (vk == VK_MENU) vk = VK_LMENU;
    uint8_t& k = ks[vk & 0xFF];
    if (down && !(k & 0x80) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) k ^= 0x01;
    k = uint8_t(down ? (k | 0x80) : (k & ~0x80));
    auto fold = [&](WORD generic, WORD l, WORD r) {
        bool any = (ks[l] & 0x80) || (ks[r] & 0x80);
        ks[generic] = uint8_t(any ? (ks[generic] | 0x80) : (ks[generic] & ~0x80));
    };
    fold(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    fold(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    fold(VK_MENU, VK_LMENU, VK_RMENU);
}

// The generic code a key message carries.
WORD MessageKey(WORD vk) {
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

bool IsAltKey(WORD vk) { return vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU; }

bool Activatable(const Window* w) {
    return w && w->IsTopLevel() && !(w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOACTIVATE);
}

// The deepest visible window containing the point, skipping the windows in
// `skip` (and what they contain); 0 over the desktop.
HWND FindAt(TPoint pt, const std::vector<HWND>& skip) {
    auto skipped = [&](HWND h) { return std::find(skip.begin(), skip.end(), h) != skip.end(); };
    std::function<HWND(Window*)> descend = [&](Window* w) -> HWND {
        TPoint co = ClientOriginOnScreen(w);
        TRect client = ClientRectInWindow(w);
        if (Bounds(co.X, co.Y, client.Width(), client.Height()).Contains(pt)) {
            for (HWND c : w->children) {
                Window* cw = Find(c);
                if (!cw->Visible() || skipped(c)) continue;
                TPoint o = WindowOriginOnScreen(cw);
                if (!Bounds(o.X, o.Y, cw->rect.Width(), cw->rect.Height()).Contains(pt)) continue;
                return descend(cw);
            }
        }
        return w->handle;
    };
    for (HWND t : Sys().topLevels) {
        Window* w = Find(t);
        if (!w->Visible() || skipped(t) || !w->rect.Contains(pt)) continue;
        return descend(w);
    }
    return 0;
}

// Hit testing with WM_NCHITTEST; HTTRANSPARENT passes the point to what lies
// below. Disabled windows are not asked and answer HTERROR.
HWND HitTestAt(TPoint pt, LRESULT& hit) {
    std::vector<HWND> skip;
    for (int tries = 0; tries < 32; ++tries) {
        HWND h = FindAt(pt, skip);
        if (!h) return 0;
        Window* w = Find(h);
        if (!IsEnabledChain(w)) {
            hit = HTERROR;
            return h;
        }
        LRESULT r = Send(w, WM_NCHITTEST, 0, MAKELPARAM(pt.X, pt.Y));
        if (!Find(h)) {
            skip.push_back(h);
            continue;
        }
        if (r == HTTRANSPARENT) {
            skip.push_back(h);
            continue;
        }
        hit = r;
        return h;
    }
    return 0;
}

UINT ButtonMessage(TMouseButton b, bool down) {
    switch (b) {
    case mbLeft: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case mbRight: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

WORD ButtonKey(TMouseButton b) {
    return b == mbLeft ? VK_LBUTTON : b == mbRight ? VK_RBUTTON : VK_MBUTTON;
}

constexpr UINT kClientToNonClient = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

bool ResolveMouse(const QueueItem& item, MSG& out, bool remove, bool& consumed) {
    WindowSystem& s = Sys();
    if (remove) {
        s.cursorPos = item.pt;
        if (item.kind == QueueItem::MouseButton) ApplyKey(ButtonKey(item.button), item.down);
    }
    if (s.track.hwnd || s.frame.hwnd) {
        if (remove) {
            consumed = true;
            const bool up = item.kind == QueueItem::MouseButton && item.button == mbLeft && !item.down;
            if (item.kind == QueueItem::MouseMove || up) {
                if (s.track.hwnd) ScrollTrackMouse(item.pt, up);
                else FrameTrackMouse(item.pt, up);
            }
        }
        return false;
    }

    if (item.kind == QueueItem::MouseWheel) {
        HWND target = s.focus ? s.focus : s.active;
        if (!target) target = FindAt(item.pt, {});
        if (!target) {
            consumed = remove;
            return false;
        }
        out = {target, WM_MOUSEWHEEL, MAKEWPARAM(int(KeyStateToMK()), item.delta), MAKELPARAM(item.pt.X, item.pt.Y),
               item.time, item.pt};
        return true;
    }

    HWND target = 0;
    LRESULT hit = HTCLIENT;
    if (s.capture) {
        target = s.capture;
    } else {
        target = HitTestAt(item.pt, hit);
    }
    if (remove && s.trackLeave && !s.capture && (target != s.trackLeave || hit != HTCLIENT)) {
        PostMessage(s.trackLeave, WM_MOUSELEAVE, 0, 0);
        s.trackLeave = 0;
    }
    if (!target) {
        if (remove) {
            consumed = true;
            ApplyCursor(CursorFromShape(crArrow));
        }
        return false;
    }
    UINT message = item.kind == QueueItem::MouseMove ? WM_MOUSEMOVE : ButtonMessage(item.button, item.down);
    const bool client = hit == HTCLIENT;
    if (!client) message -= kClientToNonClient;

    if (hit == HTERROR) {
        // A disabled window takes no mouse input; a press on it beeps.
        if (remove) {
            consumed = true;
            if (item.kind == QueueItem::MouseButton && item.down) MessageBeep(0);
            ApplyCursor(CursorFromShape(crArrow));
        }
        return false;
    }

    auto build = [&](UINT msg) {
        Window* w = Find(target);
        if (client) {
            TPoint o = ClientOriginOnScreen(w);
            out = {target, msg, KeyStateToMK(), MAKELPARAM(item.pt.X - o.X, item.pt.Y - o.Y), item.time, item.pt};
        } else {
            out = {target, msg, WPARAM(hit), MAKELPARAM(item.pt.X, item.pt.Y), item.time, item.pt};
        }
    };
    if (!remove) {
        build(message);
        return true;
    }

    if (!s.capture) {
        Send(Find(target), WM_SETCURSOR, target, MAKELPARAM(int(hit), int(message)));
        if (!Find(target)) {
            consumed = true;
            return false;
        }
    }
    if (item.kind == QueueItem::MouseButton && item.down) {
        Window* root = RootOf(Find(target));
        if (Activatable(root) && root->handle != s.active) {
            LRESULT r = Send(Find(target), WM_MOUSEACTIVATE, root->handle, MAKELPARAM(int(hit), int(message)));
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) SetActiveWindow(root->handle);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT || !Find(target)) {
                consumed = true;
                s.lastClick.valid = false;
                return false;
            }
        }
        Window* w = Find(target);
        auto& last = s.lastClick;
        const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        if ((w->classStyle & CS_DBLCLKS) && last.valid && last.hwnd == target && last.message == message &&
            item.time - last.time <= s.doubleClickTime && std::abs(item.pt.X - last.pt.X) <= cx &&
            std::abs(item.pt.Y - last.pt.Y) <= cy) {
            message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;   // DOWN -> DBLCLK, for every button and NC too
            last.valid = false;                             // a third press starts again
        } else {
            last = {target, message, item.pt, item.time, true};
        }
    }
    build(message);
    return true;
}

} // namespace

namespace win {

bool ResolveInput(const QueueItem& item, MSG& out, bool remove, bool& consumed) {
    WindowSystem& s = Sys();
    consumed = false;
    switch (item.kind) {
    case QueueItem::Key: {
        const bool prevDown = KeyDown(item.vk);
        if (remove) ApplyKey(item.vk, item.down);
        // After ApplyKey the state already holds this event; a dry run predicts it.
        const bool alt = (!remove && IsAltKey(item.vk)) ? item.down : KeyDown(VK_MENU);
        const bool ctrl = KeyDown(VK_CONTROL);
        HWND target = s.focus ? s.focus : s.active;
        if (!target) {
            consumed = remove;
            return false;
        }
        const bool sys = (alt && !ctrl) || item.vk == VK_F10 || (IsAltKey(item.vk) && !ctrl) || !s.focus;
        UINT msg = item.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        LPARAM data = 1;
        if (alt) data |= KF_ALTDOWN_BIT;
        if (prevDown) data |= LPARAM(1) << 30;
        if (!item.down) data |= (LPARAM(1) << 30) | LPARAM(int32_t(0x80000000u));
        out = {target, msg, MessageKey(item.vk), data, item.time, s.cursorPos};
        return true;
    }
    case QueueItem::Character: {
        HWND target = s.focus ? s.focus : s.active;
        if (!target) {
            consumed = remove;
            return false;
        }
        const bool sys = KeyDown(VK_MENU) && !KeyDown(VK_CONTROL);
        out = {target, sys ? WM_SYSCHAR : WM_CHAR, WPARAM(item.ch), 1, item.time, s.cursorPos};
        return true;
    }
    default:
        return ResolveMouse(item, out, remove, consumed);
    }
}

void ReleaseCaptureSilently() {
    WindowSystem& s = Sys();
    HWND old = s.capture;
    if (!old) return;
    s.capture = 0;
    PostMessage(old, WM_CAPTURECHANGED, 0, 0);
    Host().CaptureChanged(0);
}

void ApplyCursor(HCURSOR c) {
    WindowSystem& s = Sys();
    TCursor shape = ShapeFromCursor(c);
    if (shape == s.shownShape) return;
    s.shownShape = shape;
    Host().CursorChanged(shape);
}

void OnWindowHiddenOrDisabled(Window* w, bool disabling) {
    WindowSystem& s = Sys();
    const HWND h = w->handle;
    (void)disabling;
    if (s.focus && IsDescendantOrSelf(h, s.focus)) {
        HWND old = s.focus;
        s.focus = 0;
        Send(Find(old), WM_KILLFOCUS, 0, 0);
    }
    if (s.track.hwnd && IsDescendantOrSelf(h, s.track.hwnd)) StopScrollTracking(true);
    if (s.capture && IsDescendantOrSelf(h, s.capture)) {
        Send(Find(s.capture), WM_CANCELMODE, 0, 0);
        // The capture window may not pass WM_CANCELMODE on; it loses the capture anyway.
        if (s.capture && IsDescendantOrSelf(h, s.capture)) ReleaseCapture();
    }
}

void OnWindowDestroyed(Window* w) {
    WindowSystem& s = Sys();
    const HWND h = w->handle;
    if (s.track.hwnd && IsDescendantOrSelf(h, s.track.hwnd)) StopScrollTracking(false);
    if (s.frame.hwnd && IsDescendantOrSelf(h, s.frame.hwnd)) s.frame = {};
    if (s.capture && IsDescendantOrSelf(h, s.capture)) ReleaseCapture();
    if (s.focus && IsDescendantOrSelf(h, s.focus)) {
        HWND old = s.focus;
        s.focus = 0;
        Send(Find(old), WM_KILLFOCUS, 0, 0);
    }
    if (s.lastClick.valid && IsDescendantOrSelf(h, s.lastClick.hwnd)) s.lastClick.valid = false;
    if (s.active && IsDescendantOrSelf(h, s.active)) {
        HWND old = s.active;
        s.active = 0;
        Send(Find(old), WM_ACTIVATE, WA_INACTIVE, 0);
        Window* o = Find(w->owner);
        if (o && !o->destroying && IsVisibleChain(o)) SetActiveWindow(o->handle);
    }
}

} // namespace win

// ---------------------------------------------------------------------------
// Focus, activation, capture
// ---------------------------------------------------------------------------

HWND SetFocus(HWND hWnd) {
    WindowSystem& s = Sys();
    if (hWnd == 0) {
        HWND old = s.focus;
        if (!old) return 0;
        s.focus = 0;
        Send(Find(old), WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = Find(hWnd);
    if (!w || w->destroying || !IsEnabledChain(w) || !IsVisibleChain(w)) return 0;
    if (s.focus == hWnd) return hWnd;
    Window* root = RootOf(w);
    if (Activatable(root) && s.active != root->handle) {
        SetActiveWindow(root->handle);
        if (!(w = Find(hWnd))) return 0;
    }
    HWND old = s.focus;
    if (old == hWnd) return old;
    s.focus = hWnd;
    if (old) Send(Find(old), WM_KILLFOCUS, hWnd, 0);
    if (s.focus == hWnd) Send(Find(hWnd), WM_SETFOCUS, old, 0);
    CheckInDebug();
    return old;
}

HWND GetFocus() { return Sys().focus; }

HWND SetActiveWindow(HWND hWnd) {
    WindowSystem& s = Sys();
    Window* w = Find(hWnd);
    if (hWnd && !w) return 0;
    if (w) {
        w = RootOf(w);
        hWnd = w->handle;
    }
    HWND old = s.active;
    if (old == hWnd) return old;
    s.active = hWnd;
    if (Window* ow = Find(old)) {
        Send(ow, WM_NCACTIVATE, 0, 0);
        Send(Find(old), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), LPARAM(hWnd));
        if (hWnd == 0 && s.focus && IsDescendantOrSelf(old, s.focus)) SetFocus(0);
    }
    if ((w = Find(hWnd)) && s.active == hWnd) {
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Send(Find(hWnd), WM_NCACTIVATE, 1, 0);
        Send(Find(hWnd), WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), LPARAM(old));
    }
    return old;
}

HWND GetActiveWindow() { return Sys().active; }

bool SetForegroundWindow(HWND hWnd) {
    if (!Find(hWnd)) return false;
    SetActiveWindow(hWnd);
    return true;
}

HWND GetForegroundWindow() { return Sys().active; }

HWND SetCapture(HWND hWnd) {
    WindowSystem& s = Sys();
    Window* w = Find(hWnd);
    if (!w) return 0;
    HWND old = s.capture;
    if (old == hWnd) return old;
    if (s.track.hwnd && s.track.hwnd != hWnd) StopScrollTracking(true);
    if (s.frame.hwnd && s.frame.hwnd != hWnd) StopFrameTracking();
    s.capture = hWnd;
    if (old) Send(Find(old), WM_CAPTURECHANGED, 0, LPARAM(hWnd));
    Host().CaptureChanged(s.capture);
    return old;
}

bool ReleaseCapture() {
    WindowSystem& s = Sys();
    HWND old = s.capture;
    if (!old) return true;
    s.capture = 0;
    if (s.track.hwnd == old) StopScrollTracking(true);
    if (s.frame.hwnd == old) s.frame = {};
    Send(Find(old), WM_CAPTURECHANGED, 0, 0);
    Host().CaptureChanged(0);
    return true;
}

HWND GetCapture() { return Sys().capture; }

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

SHORT GetKeyState(int nVirtKey) {
    uint8_t k = Sys().keyState[nVirtKey & 0xFF];
    return SHORT(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }

void SetKeyState(int nVirtKey, bool Down) { ApplyKey(WORD(nVirtKey & 0xFF), Down); }

WPARAM KeyStateToMK() {
    WPARAM mk = 0;
    if (KeyDown(VK_LBUTTON)) mk |= MK_LBUTTON;
    if (KeyDown(VK_RBUTTON)) mk |= MK_RBUTTON;
    if (KeyDown(VK_MBUTTON)) mk |= MK_MBUTTON;
    if (KeyDown(VK_SHIFT)) mk |= MK_SHIFT;
    if (KeyDown(VK_CONTROL)) mk |= MK_CONTROL;
    return mk;
}

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------

namespace {

// Shapes without a stock IDC_* cursor get handles of their own.
constexpr uintptr_t kShapeCursorBase = 0x10000;

struct ShapeCursor {
    TCursor shape;
    uintptr_t idc;
};
constexpr ShapeCursor kShapeCursors[] = {
    {crArrow, IDC_ARROW},       {crCross, IDC_CROSS},       {crIBeam, IDC_IBEAM},
    {crSizeNESW, IDC_SIZENESW}, {crSizeNS, IDC_SIZENS},     {crSizeNWSE, IDC_SIZENWSE},
    {crSizeWE, IDC_SIZEWE},     {crUpArrow, IDC_UPARROW},   {crHourGlass, IDC_WAIT},
    {crNo, IDC_NO},             {crAppStart, IDC_APPSTARTING}, {crHelp, IDC_HELP},
    {crHandPoint, IDC_HAND},    {crSizeAll, IDC_SIZEALL},
};

} // namespace

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR old = Sys().cursor;
    Sys().cursor = hCursor;
    ApplyCursor(hCursor);
    return old;
}

HCURSOR GetCursor() { return Sys().cursor; }

HCURSOR LoadCursor(uintptr_t hInstance, uintptr_t lpCursorName) {
    if (hInstance != 0) return 0;
    if (lpCursorName == IDC_SIZE) return IDC_SIZEALL;
    for (const ShapeCursor& c : kShapeCursors)
        if (c.idc == lpCursorName) return c.idc;
    return 0;
}

HCURSOR CursorFromShape(TCursor Shape) {
    if (Shape == crNone) return 0;
    if (Shape == crDefault) Shape = crArrow;
    for (const ShapeCursor& c : kShapeCursors)
        if (c.shape == Shape) return c.idc;
    if (Shape < 0 && Shape >= crSizeAll) return kShapeCursorBase + uintptr_t(-Shape);
    return IDC_ARROW;
}

TCursor ShapeFromCursor(HCURSOR hCursor) {
    if (hCursor == 0) return crNone;
    if (hCursor == IDC_SIZE) return crSizeAll;
    for (const ShapeCursor& c : kShapeCursors)
        if (c.idc == hCursor) return c.shape;
    if (hCursor > kShapeCursorBase && hCursor <= kShapeCursorBase + uintptr_t(-crSizeAll))
        return TCursor(-int(hCursor - kShapeCursorBase));
    return crArrow;
}

bool GetCursorPos(TPoint& Point) {
    Point = Sys().cursorPos;
    return true;
}

bool SetCursorPos(int X, int Y) {
    QueueMouseMove({X, Y});
    return true;
}

// ---------------------------------------------------------------------------
// Input from the host
// ---------------------------------------------------------------------------

void QueueMouseMove(TPoint ScreenPos) {
    QueueItem i;
    i.kind = QueueItem::MouseMove;
    i.pt = ScreenPos;
    PostInput(i);
}

void QueueMouseButton(TPoint ScreenPos, TMouseButton Button, bool Down) {
    QueueItem i;
    i.kind = QueueItem::MouseButton;
    i.pt = ScreenPos;
    i.button = Button;
    i.down = Down;
    PostInput(i);
}

void QueueMouseWheel(TPoint ScreenPos, int Delta) {
    QueueItem i;
    i.kind = QueueItem::MouseWheel;
    i.pt = ScreenPos;
    i.delta = Delta;
    PostInput(i);
}

void QueueKey(WORD VirtualKey, bool Down) {
    QueueItem i;
    i.kind = QueueItem::Key;
    i.vk = VirtualKey;
    i.down = Down;
    PostInput(i);
}

void QueueChar(Char Character) {
    QueueItem i;
    i.kind = QueueItem::Character;
    i.ch = Character;
    PostInput(i);
}

} // namespace vcl
