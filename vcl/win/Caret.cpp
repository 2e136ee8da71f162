// Caret.cpp: the system caret — one inverted block owned by one window,
// blinking on the host clock.
//
// States: none -> (CreateCaret) hidden -> (ShowCaret until hideCount is 0)
// shown, blinking: drawn <-> not drawn every blinkTime ms. Every change of
// position, size, visibility or owner first erases the block (inverting it
// again), so the owner's pixels are never left inverted. BeginPaint and
// ScrollWindowEx suspend it (CaretSuspend) and EndPaint / the scroll's end
// resume it, which also restarts the blink with the block drawn.
#include "vcl/win/Windows.h"

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace {

void Invert() {
    CaretState& c = Sys().caret;
    Window* w = Find(c.owner);
    if (!w) return;
    HDC dc = CreateWindowDC(w, true, nullptr, false);
    PatBlt(dc, c.pos.X, c.pos.Y, c.width, c.height, DSTINVERT);
    ReleaseWindowDC(dc);
}

void Erase() {
    CaretState& c = Sys().caret;
    if (c.drawn) {
        Invert();
        c.drawn = false;
    }
}

void Blink();

void RestartBlink(bool drawNow) {
    CaretState& c = Sys().caret;
    KillSystemTimer(c.blinkTimer);
    c.blinkTimer = 0;
    if (!c.owner || c.hideCount > 0) return;
    if (drawNow && !c.drawn) {
        Invert();
        c.drawn = true;
    }
    c.blinkTimer = SetSystemTimer(c.owner, c.blinkTime, Blink);
}

void Blink() {
    CaretState& c = Sys().caret;
    if (!c.owner || c.hideCount > 0) return;
    Invert();
    c.drawn = !c.drawn;
}

} // namespace

namespace win {

void CaretSuspend(HWND h) {
    if (Sys().caret.owner == h) Erase();
}

void CaretResume(HWND h) {
    if (Sys().caret.owner == h) RestartBlink(true);
}

void OnCaretOwnerDestroyed(HWND h) {
    CaretState& c = Sys().caret;
    if (c.owner != h) return;
    KillSystemTimer(c.blinkTimer);
    UINT blink = c.blinkTime;
    c = {};
    c.blinkTime = blink;
}

} // namespace win

bool CreateCaret(HWND hWnd, void* Bitmap, int Width, int Height) {
    (void)Bitmap;
    if (!Find(hWnd)) return false;
    DestroyCaret();
    CaretState& c = Sys().caret;
    c.owner = hWnd;
    c.width = Width > 0 ? Width : GetSystemMetrics(SM_CXBORDER);
    c.height = Height > 0 ? Height : GetSystemMetrics(SM_CYBORDER);
    c.pos = {};
    c.hideCount = 1;
    c.drawn = false;
    return true;
}

bool DestroyCaret() {
    CaretState& c = Sys().caret;
    if (!c.owner) return false;
    Erase();
    OnCaretOwnerDestroyed(c.owner);
    return true;
}

bool ShowCaret(HWND hWnd) {
    CaretState& c = Sys().caret;
    if (!c.owner || (hWnd && hWnd != c.owner) || c.hideCount == 0) return false;
    if (--c.hideCount == 0) RestartBlink(true);
    return true;
}

bool HideCaret(HWND hWnd) {
    CaretState& c = Sys().caret;
    if (!c.owner || (hWnd && hWnd != c.owner)) return false;
    if (c.hideCount++ == 0) {
        Erase();
        RestartBlink(false);
    }
    return true;
}

bool SetCaretPos(int X, int Y) {
    CaretState& c = Sys().caret;
    if (!c.owner) return false;
    if (c.pos == TPoint{X, Y}) return true;
    Erase();
    c.pos = {X, Y};
    RestartBlink(true);
    return true;
}

bool GetCaretPos(TPoint& Point) {
    Point = Sys().caret.pos;
    return Sys().caret.owner != 0;
}

UINT GetCaretBlinkTime() { return Sys().caret.blinkTime; }

bool SetCaretBlinkTime(UINT uMSeconds) {
    Sys().caret.blinkTime = uMSeconds ? uMSeconds : 530;
    return true;
}

HWND GetCaretOwner() { return Sys().caret.owner; }
bool IsCaretDrawn() { return Sys().caret.drawn; }

// ---------------------------------------------------------------------------
// Mouse tracking
// ---------------------------------------------------------------------------

bool TrackMouseEvent(TRACKMOUSEEVENT& Event) {
    WindowSystem& s = Sys();
    if (Event.dwFlags & TME_HOVER) return false;
    if (!(Event.dwFlags & TME_LEAVE)) return true;
    if (Event.dwFlags & TME_CANCEL) {
        if (s.trackLeave == Event.hwndTrack) s.trackLeave = 0;
        return true;
    }
    if (!Find(Event.hwndTrack)) return false;
    s.trackLeave = Event.hwndTrack;
    return true;
}

} // namespace vcl
