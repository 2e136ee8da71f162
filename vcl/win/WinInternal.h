// WinInternal.h: the window system's private state, shared by its files.
//
//   WindowTree.cpp ..... create/destroy, parent/owner links, z-order, styles,
//                        SetWindowPos/ShowWindow/EnableWindow, coordinates, checker
//   MessageQueue.cpp ... Send/Post/Peek/Get/Dispatch, WM_QUIT, timers, paint synthesis
//   Input.cpp .......... input events -> messages: hit testing, capture, focus,
//                        activation, double clicks, key state, cursors
//   Paint.cpp .......... surfaces, update regions, BeginPaint/EndPaint, GetDC,
//                        ScrollWindowEx, visible regions, exposure
//   NonClient.cpp ...... frame metrics, hit testing, frame painting, scroll bars
//                        (state, drawing, tracking)
//   DefWindowProc.cpp .. the default message handling
//   System.cpp ......... host installation, metrics, beeps, clipboard, composition
//
// Not part of the public interface: include only from vcl/win/*.cpp.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/Region.h"
#include "vcl/graphics/Surface.h"
#include "vcl/win/Host.h"
#include "vcl/win/Paint.h"
#include "vcl/win/Windows.h"

namespace vcl::win {

// Internal SetWindowPos flags (WM_WINDOWPOSCHANGED tells DefWindowProc whether
// WM_SIZE / WM_MOVE are due).
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// One scroll bar's information. Invariant (SetScrollInfo keeps it):
// nMin <= nMax, 0 <= nPage <= nMax - nMin + 1, nMin <= nPos <= MaxPos().
struct ScrollBarState {
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;        // thumb position while dragged, else nPos
    bool disableNoScroll = false;  // shown disabled instead of hidden when not scrollable
    bool arrowsDisabled = false;   // EnableScrollBar(ESB_DISABLE_BOTH)
    int MaxPos() const { return nMax - std::max(int(nPage) - 1, 0); }
    bool Scrollable() const { return MaxPos() > nMin; }
};

struct Window {
    HWND handle = 0;
    HWND parent = 0;                 // 0: top-level (rect in screen coordinates)
    HWND owner = 0;                  // top-level windows only; stays above its owner
    std::vector<HWND> children;      // z-order, children[0] is the topmost

    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD classStyle = 0;
    LPARAM id = 0;
    LPARAM userData = 0;
    TColor background = clNone;
    HCURSOR cursor = 0;
    String text;
    TWndMethod proc;

    TRect rect;                      // parent client coordinates (screen when top-level)

    // Painting. update: client coordinates, kept inside the client rectangle.
    TRegion update;
    bool updateErase = false;        // WM_ERASEBKGND due at the next BeginPaint
    bool ncDirty = false;            // the frame must be drawn again
    int beginPaintCount = 0;         // incremented by BeginPaint (dispatch checks it)
    std::shared_ptr<TSurface> surface;  // top-level windows only, window size

    ScrollBarState bars[2];          // [SB_HORZ], [SB_VERT]

    bool destroying = false;         // WM_DESTROY sent; no new messages but WM_NCDESTROY
    bool noRedraw = false;
    TGdiRecorder* recorder = nullptr; // SetWindowRecorder: DCs made for it record           // WM_SETREDRAW(FALSE): no WM_PAINT for it or its children
    bool IsTopLevel() const { return parent == 0; }
    bool Visible() const { return (style & WS_VISIBLE) != 0; }
    bool Enabled() const { return (style & WS_DISABLED) == 0; }
};
using WindowPtr = std::shared_ptr<Window>;

// Non-client insets of a window, pixels from each side of the window rectangle
// to the client area; the scroll bars are inside the edges.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Timer {
    HWND hwnd = 0;
    uintptr_t id = 0;
    uint32_t elapse = 0;    // ms
    uint32_t due = 0;       // tick count
    std::function<void()> systemProc;   // system timer (scroll repeat): runs instead of WM_TIMER
};

// One queue entry. Posted messages carry their MSG; input events are turned
// into messages when they are taken (the capture and focus of that moment decide).
struct QueueItem {
    enum Kind { Posted, MouseMove, MouseButton, MouseWheel, Key, Character } kind = Posted;
    MSG msg;                  // Posted
    TPoint pt;                // mouse events: screen position
    TMouseButton button = mbLeft;
    bool down = false;        // MouseButton, Key
    int delta = 0;            // MouseWheel
    WORD vk = 0;              // Key
    Char ch = 0;              // Character
    DWORD time = 0;
    bool IsInput() const { return kind != Posted; }
};

// Scroll bar tracking (a press on an arrow, the track or the thumb). While it
// runs the window holds the capture and mouse input goes here, not to it.
struct ScrollTrack {
    HWND hwnd = 0;
    int bar = SB_HORZ;
    enum Part { None, ArrowLow, ArrowHigh, PageLow, PageHigh, Thumb } part = None;
    bool pressed = false;     // the mouse is over the part that was pressed
    int thumbGrabOffset = 0;  // mouse position minus thumb start along the bar, at the press
    int thumbStartPos = 0;    // nPos at the press
    TPoint lastMouse;         // window coordinates
    uintptr_t repeatTimer = 0;
};

// Moving or sizing a top-level window by its caption or thick frame, or a
// press on the caption's close button. The window holds the capture meanwhile.
struct FrameTrack {
    HWND hwnd = 0;
    LRESULT hit = HTNOWHERE;  // HTCAPTION, HTLEFT ... HTBOTTOMRIGHT, HTCLOSE
    TPoint start;             // screen position of the press
    TRect startRect;          // the window's rectangle then (screen)
};

struct CaretState {
    HWND owner = 0;
    int width = 0, height = 0;
    TPoint pos;               // owner's client coordinates
    int hideCount = 1;        // shown when 0
    bool drawn = false;       // the block is inverted on the surface now
    uintptr_t blinkTimer = 0;
    UINT blinkTime = 530;
};

struct DcRecord {
    std::shared_ptr<TSurface> surface;   // keeps the pixels alive while the DC is out
    HWND hwnd = 0;
    HWND root = 0;
    bool paintDc = false;
    TRect damage;                        // root coordinates: what the DC could change
};

struct WindowSystem {
    std::unordered_map<HWND, WindowPtr> windows;
    std::vector<HWND> topLevels;         // z-order, [0] is the topmost
    HWND nextHandle = 0x10000;           // never reused

    std::deque<QueueItem> queue;
    bool quitPosted = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;
    TPoint lastMessagePos;

    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    ScrollTrack track;
    FrameTrack frame;
    CaretState caret;
    HWND trackLeave = 0;                 // TrackMouseEvent(TME_LEAVE) window

    std::vector<Timer> timers;
    uintptr_t nextSystemTimer = 0xFFFF0000u;

    uint8_t keyState[256] = {};          // bit 7 down, bit 0 toggled
    TPoint cursorPos;
    HCURSOR cursor = 0;
    TCursor shownShape = crArrow;

    // Double-click detection: the last button press that could start one.
    struct LastClick {
        HWND hwnd = 0;
        UINT message = 0;     // WM_LBUTTONDOWN, ... or the NC variant
        TPoint pt;            // screen
        DWORD time = 0;
        bool valid = false;
    } lastClick;
    UINT doubleClickTime = 500;

    std::unordered_map<HDC, DcRecord> dcs;
    THost* host = nullptr;
};

WindowSystem& Sys();
THost& Host();

// Lookups (nullptr for a handle that names no live window).
Window* Find(HWND h);
WindowPtr FindShared(HWND h);

// Tree helpers.
Window* RootOf(Window* w);                 // the top-level ancestor (w itself when top-level)
bool IsDescendantOrSelf(HWND ancestor, HWND h);
bool IsVisibleChain(const Window* w);      // WS_VISIBLE on w and every ancestor
bool IsEnabledChain(const Window* w);      // no WS_DISABLED on w and every ancestor
std::vector<HWND>& SiblingList(Window* w); // the z-order list w is in
void NotifyTopLevelChanged(Window* w);
// Replaces the style; when the frame changed, tells the window its new client
// size (WM_WINDOWPOSCHANGED -> WM_SIZE) and redraws it.
void ChangeStyle(Window* w, DWORD newStyle);
void CheckInDebug();

// Geometry (NonClient.cpp).
Insets FrameInsets(const Window* w);       // border and edges only
Insets NonClientInsets(const Window* w);   // frame + scroll bars
TRect ClientRectInWindow(const Window* w); // client area in window coordinates
TPoint WindowOriginInRoot(const Window* w);   // window top-left in the root surface
TPoint ClientOriginInRoot(const Window* w);
TPoint WindowOriginOnScreen(const Window* w);
TPoint ClientOriginOnScreen(const Window* w);
bool HasBar(const Window* w, int bar);
LRESULT NonClientHitTest(Window* w, TPoint screenPt);
void DrawNonClient(Window* w);             // frame, caption, scroll bars (into the surface)
void DrawScrollBar(Window* w, int bar);
// Scroll bar tracking (NonClient.cpp).
bool StartScrollTracking(Window* w, LRESULT hit, TPoint screenPt);
void ScrollTrackMouse(TPoint screenPt, bool buttonUp);
void StopScrollTracking(bool notify);
bool StartFrameTracking(Window* w, LRESULT hit, TPoint screenPt);
void FrameTrackMouse(TPoint screenPt, bool buttonUp);
void StopFrameTracking();

// Painting (Paint.cpp).
TRegion VisibleClientRegion(const Window* w);   // root-surface coordinates
TRegion VisibleWindowRegion(const Window* w);   // root-surface coordinates, frame included
void InvalidateClient(Window* w, const TRegion& clientRgn, bool erase);
void InvalidateWhole(Window* w, bool withChildren);
void ExposeRootArea(Window* root, const TRegion& rootRgn, HWND exceptSubtree);
void EnsureSurface(Window* top);
HDC CreateWindowDC(Window* w, bool client, const TRegion* clip, bool paintDc);
void ReleaseWindowDC(HDC dc);
void SurfaceDamaged(Window* w, const TRect& rectInRoot);
// The next visible window with an update region (or, unless clientOnly, a
// frame to draw), parents before children, top-level windows in z-order.
Window* NextWindowNeedingPaint(HWND filter, bool clientOnly);
void ForceValidate(Window* w);

// Messages (MessageQueue.cpp).
LRESULT Send(Window* w, UINT msg, WPARAM wp, LPARAM lp);
void PostInput(QueueItem item);
uintptr_t SetSystemTimer(HWND h, uint32_t elapse, std::function<void()> proc);
void KillSystemTimer(uintptr_t id);
void RemoveWindowFromQueue(HWND h);
void RemoveTimersOf(HWND h);
void RecoverAfterException();

// Input (Input.cpp).
bool ResolveInput(const QueueItem& item, MSG& out, bool remove, bool& consumed);
void ReleaseCaptureSilently();
void ApplyCursor(HCURSOR c);
void OnWindowHiddenOrDisabled(Window* w, bool disabling);
void OnWindowDestroyed(Window* w);

// Caret (Caret.cpp): taken away while its owner paints or scrolls.
void CaretSuspend(HWND h);    // erases the block if h owns it
void CaretResume(HWND h);     // draws it again when it is shown
void OnCaretOwnerDestroyed(HWND h);

// Default handling pieces (DefWindowProc.cpp).
void DefWindowProcMsg(Window* w, TMessage& m);

} // namespace vcl::win
