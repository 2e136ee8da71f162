// Windows.h: the window system's public functions, under their platform names.
//
//   Creating and destroying ..... CreateWindowEx, DestroyWindow, DefWindowProc
//   The window tree ............. GetParent, SetParent, GetAncestor, GetWindow, IsChild
//   Attributes .................. Get/SetWindowLong (styles), Get/SetWindowText
//   Placement and visibility .... SetWindowPos, MoveWindow, ShowWindow, EnableWindow
//   Coordinates ................. GetWindowRect, GetClientRect, ClientToScreen, ...
//   Messages and the queue ...... SendMessage, PostMessage, PeekMessage, GetMessage
//   Focus, activation, capture .. SetFocus, SetActiveWindow, SetCapture
//   Timers ...................... SetTimer, KillTimer
//   Keyboard .................... GetKeyState
//   Caret, mouse tracking ....... CreateCaret, SetCaretPos, TrackMouseEvent
//   Cursors ..................... SetCursor, LoadCursor, CursorFromShape
//   Painting .................... (Paint.h) BeginPaint, InvalidateRect, ScrollWindowEx, GetDC
//   Scroll bars ................. (Paint.h) GetScrollInfo, SetScrollInfo
//   System ...................... GetSystemMetrics, GetTickCount, Beep, clipboard
//
// Conventions:
// - Every function accepts any HWND: a handle that names no window (0, destroyed,
//   never issued) is ignored and the function returns 0 / false / an empty value.
// - A window's rectangle is in its parent's client coordinates; a top-level
//   window's (no parent) in screen coordinates. Client coordinates start at the
//   client area's top-left corner. Rectangles exclude right and bottom.
// - Everything runs on the one thread that owns the windows.
#pragma once

#include <functional>
#include <vector>

#include "vcl/graphics/Types.h"
#include "vcl/rtl/Clock.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/win/Messages.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Creating and destroying
// ---------------------------------------------------------------------------

// A window procedure: receives every message sent or dispatched to the window
// and sets Message.Result. To get the default handling it calls DefWindowProc.
using TWndMethod = std::function<void(TMessage& Message)>;

// What CreateWindowEx needs: the class library's TCreateParams in one record.
struct TCreateWindowParams {
    String Caption;
    DWORD Style = 0;             // WS_*
    DWORD ExStyle = 0;           // WS_EX_*
    DWORD ClassStyle = 0;        // CS_* (CS_DBLCLKS enables double-click messages)
    int X = 0, Y = 0;            // in the parent's client coordinates (screen when top-level)
    int Width = 0, Height = 0;   // window size including the non-client area
    // WS_CHILD: the parent window. Otherwise the owner: the new window is top-level
    // and stays above its owner in z-order.
    HWND WndParent = 0;
    // The window procedure; empty means DefWindowProc only.
    TWndMethod WndProc;
    // Colour DefWindowProc's WM_ERASEBKGND fills with; a TColor (system colours
    // allowed), or clNone (0x1FFFFFFF) for no erasing.
    uint32_t Background = 0x1FFFFFFF;
    HCURSOR Cursor = 0;          // class cursor for HTCLIENT; 0 = the arrow
    int Id = 0;                  // GWL_ID (control identifier)
    void* Param = nullptr;       // handed back in TCreateStruct::Param
};

// Carried by WM_NCCREATE and WM_CREATE (LParam points to it). Handle is the new
// window's handle: the first message a procedure sees tells it who it is.
struct TCreateStruct {
    HWND Handle = 0;
    HWND Parent = 0;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    const String* Caption = nullptr;
    void* Param = nullptr;
};

// Creates a window: sends WM_NCCREATE (Result 0 cancels), WM_CREATE (Result -1
// cancels), WM_SIZE and WM_MOVE, then shows it when WS_VISIBLE is in the style.
// Returns 0 when cancelled or when WS_CHILD is given without a live parent.
// A top-level size whose surface cannot be allocated raises EOutOfResources
// (so does SetWindowPos); an exception from the procedure during creation
// destroys the half-made window and propagates.
HWND CreateWindowEx(const TCreateWindowParams& Params);
// Destroys the window, its children and the windows it owns: owned windows
// first, then WM_DESTROY (parent before children) and WM_NCDESTROY (children
// before parent). Focus, capture, activation, timers and queued messages of the
// destroyed windows are released; the handles become invalid.
bool DestroyWindow(HWND hWnd);
bool IsWindow(HWND hWnd);
// The default handling of every message (non-client hit testing and painting,
// scroll bar tracking, WM_SETCURSOR, WM_ERASEBKGND, WM_PAINT validation, text,
// WM_CANCELMODE releasing the capture, WM_ACTIVATE taking the focus, wheel
// forwarding to the parent, WM_CLOSE destroying, ...).
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Replaces the window procedure (subclassing); returns the previous one.
TWndMethod SetWindowProc(HWND hWnd, TWndMethod Proc);

// ---------------------------------------------------------------------------
// The window tree
// ---------------------------------------------------------------------------

// A child's parent; a top-level WS_POPUP window's owner; otherwise 0.
HWND GetParent(HWND hWnd);
// The desktop is not a window here: 0, which GetDC and the coordinate
// functions read as the screen.
HWND GetDesktopWindow();
// Makes hWnd a child of hWndNewParent's client area, or a top-level window when
// hWndNewParent is 0 (its rectangle is then in screen coordinates, it gets its
// own surface, and its owner is kept). Its rectangle keeps its numbers.
// Returns the previous parent; 0 and nothing changed when the new parent is
// hWnd itself or one of its descendants.
HWND SetParent(HWND hWnd, HWND hWndNewParent);
HWND GetAncestor(HWND hWnd, UINT gaFlags);  // GA_PARENT, GA_ROOT, GA_ROOTOWNER
HWND GetWindow(HWND hWnd, UINT uCmd);       // GW_* (z-order, owner, first child)
HWND GetTopWindow(HWND hWnd);               // topmost child; hWnd 0: topmost top-level window
bool IsChild(HWND hWndParent, HWND hWnd);   // hWnd is a descendant of hWndParent

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------

// GWL_STYLE, GWL_EXSTYLE, GWL_ID, GWL_USERDATA. Changing a style that affects the
// frame (border, edges, scroll bars, caption) recomputes the client area, sends
// WM_SIZE when it changed and redraws the frame; WS_VISIBLE and WS_DISABLED are
// better changed through ShowWindow / EnableWindow, which also send messages.
LPARAM GetWindowLong(HWND hWnd, int nIndex);
LPARAM SetWindowLong(HWND hWnd, int nIndex, LPARAM dwNewLong);  // returns the old value
DWORD GetClassStyle(HWND hWnd);
void SetClassStyle(HWND hWnd, DWORD Style);
String GetWindowText(HWND hWnd);
bool SetWindowText(HWND hWnd, const String& Text);  // sends WM_SETTEXT

// ---------------------------------------------------------------------------
// Placement and visibility
// ---------------------------------------------------------------------------

// Moves, sizes, reorders, shows or hides a window (SWP_* flags). X, Y in the
// parent's client coordinates (screen for top-level). hWndInsertAfter is a
// sibling, HWND_TOP, HWND_BOTTOM, HWND_TOPMOST or HWND_NOTOPMOST. Sends
// WM_WINDOWPOSCHANGING (which may edit the WINDOWPOS), WM_WINDOWPOSCHANGED,
// then WM_MOVE / WM_SIZE when they changed and WM_SHOWWINDOW on show/hide.
// Without SWP_NOACTIVATE, showing or raising a top-level window activates it.
// Without SWP_NOREDRAW, what the change uncovered and the window itself (when
// it moved, resized or appeared) are invalidated.
bool SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
bool MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, bool bRepaint);
bool BringWindowToTop(HWND hWnd);
// SW_HIDE, SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWNORMAL, SW_RESTORE.
// Returns whether the window was visible before.
bool ShowWindow(HWND hWnd, int nCmdShow);
// WS_VISIBLE on the window and on every ancestor.
bool IsWindowVisible(HWND hWnd);
// Enables or disables mouse and keyboard input; sends WM_ENABLE. Disabling a
// window that has the focus (or holds a descendant that has it) removes the
// focus; disabling the capture window sends it WM_CANCELMODE.
// Returns whether the window was disabled before.
bool EnableWindow(HWND hWnd, bool bEnable);
// No WS_DISABLED on the window (ancestors are not consulted, as on the platform).
bool IsWindowEnabled(HWND hWnd);
// WS_MINIMIZE / WS_MAXIMIZE in the style (windows are never minimised or
// maximised by the system itself).
bool IsIconic(HWND hWnd);
bool IsZoomed(HWND hWnd);

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

bool GetWindowRect(HWND hWnd, TRect& Rect);   // screen coordinates, non-client included
bool GetClientRect(HWND hWnd, TRect& Rect);   // (0, 0, client width, client height)
// The window's rectangle in its parent's client coordinates (screen for top-level).
TRect GetWindowBounds(HWND hWnd);
bool ClientToScreen(HWND hWnd, TPoint& Point);
bool ScreenToClient(HWND hWnd, TPoint& Point);
// Converts cPoints points from hWndFrom's to hWndTo's client coordinates
// (0 = screen).
void MapWindowPoints(HWND hWndFrom, HWND hWndTo, TPoint* Points, int cPoints);
// The deepest visible window at a screen point (children of visible windows
// included, disabled ones too); 0 over the desktop.
HWND WindowFromPoint(TPoint Point);
// The visible child of hWndParent at a point of its client area, hWndParent
// itself when no child is there, 0 outside it.
HWND ChildWindowFromPoint(HWND hWndParent, TPoint Point);

// ---------------------------------------------------------------------------
// Messages and the queue
// ---------------------------------------------------------------------------

// Calls the window procedure at once and returns its Result (0 for a window
// that does not exist). Exceptions from the procedure propagate to the caller.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hWnd, TMessage& Message);   // also sets Message.Result
// Queues a message. hWnd 0 queues a thread message (dispatched to nobody).
// False when hWnd names no window.
bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with the exit code; GetMessage then returns false.
void PostQuitMessage(int nExitCode);
// Takes the next message in the filter (hWnd 0: any window; else hWnd and its
// descendants) whose number lies in wMsgFilterMin..wMsgFilterMax (both 0: any).
// Order: posted and input messages first, then WM_PAINT for a window with an
// update region, then WM_TIMER for a due timer. PM_REMOVE takes it out of the
// queue (and applies an input message's key state). False when none.
bool PeekMessage(MSG& Msg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Like PeekMessage with PM_REMOVE, but when nothing is there it asks the host
// to wait for input (the offscreen host has nothing to wait for and returns
// false with Msg.message = WM_NULL). False for WM_QUIT.
bool GetMessage(MSG& Msg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// For WM_KEYDOWN / WM_SYSKEYDOWN of keys that produce a control character
// (Enter 13, Escape 27, Backspace 8, Tab 9, Ctrl+letter 1..26) posts WM_CHAR /
// WM_SYSCHAR. Printable characters come from the host's text input as WM_CHAR.
bool TranslateMessage(const MSG& Msg);
// Delivers a queued message to its window procedure; returns its Result.
// If the procedure throws, the window system is made consistent before the
// exception continues: an unfinished BeginPaint is ended, scroll bar tracking
// stops and the capture is released.
LRESULT DispatchMessage(const MSG& Msg);
// Peeks, translates and dispatches until the queue (including paints and due
// timers) is empty. Returns false when WM_QUIT was taken (it is posted again).
bool ProcessPendingMessages();
// The time and the cursor position of the message last taken from the queue.
DWORD GetMessageTime();
TPoint GetMessagePos();
// True when a queued input message or WM_QUIT waits.
bool HasPendingInput();
// Asks the host to wait until input arrives; false when none will come.
bool WaitMessage();

// ---------------------------------------------------------------------------
// Focus, activation, capture
// ---------------------------------------------------------------------------

// Gives the keyboard focus to hWnd (0: nobody). Sends WM_KILLFOCUS to the old
// focus (WParam = hWnd) and WM_SETFOCUS to hWnd (WParam = the old focus); first
// activates hWnd's top-level window when it is not active. Returns the old
// focus; 0 and nothing changes when hWnd is not a window, is disabled or hidden
// (itself or an ancestor).
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE to both);
// DefWindowProc's WM_ACTIVATE then focuses it when the focus is not inside it.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
// The same as SetActiveWindow / GetActiveWindow: one application owns the screen.
bool SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
// Routes every mouse message to hWnd until ReleaseCapture; the previous
// capture window gets WM_CAPTURECHANGED (LParam = hWnd). Returns it.
HWND SetCapture(HWND hWnd);
bool ReleaseCapture();
HWND GetCapture();

// ---------------------------------------------------------------------------
// Timers (on the host clock, GetTickCount)
// ---------------------------------------------------------------------------

// Starts or restarts timer nIDEvent of hWnd: WM_TIMER (WParam = nIDEvent) is
// queued every uElapse milliseconds (at least 1), at most one pending at a
// time. Returns nIDEvent, or 0 when hWnd names no window.
uintptr_t SetTimer(HWND hWnd, uintptr_t nIDEvent, UINT uElapse);
bool KillTimer(HWND hWnd, uintptr_t uIDEvent);
// The tick count when the next timer is due, false when no timer runs.
bool NextTimerDue(uint32_t& Tick);

// ---------------------------------------------------------------------------
// Keyboard
// ---------------------------------------------------------------------------

// High bit set (the value negative) while the key is down, as of the input
// message last taken from the queue; low bit: toggled (Caps Lock, Num Lock).
// VK_SHIFT, VK_CONTROL, VK_MENU reflect either side's key.
SHORT GetKeyState(int nVirtKey);
// The state as the host reports it now, without waiting for the queue.
SHORT GetAsyncKeyState(int vKey);
// Sets a key's state directly (hosts and tests; the queue sets it from input).
void SetKeyState(int nVirtKey, bool Down);
// The mouse-message modifier flags (MK_*) from the current key state.
WPARAM KeyStateToMK();

// ---------------------------------------------------------------------------
// The caret (one for the whole system, owned by one window)
// ---------------------------------------------------------------------------

// Creates a Width x Height caret (pixels; 0 means the border width) in hWnd,
// replacing any other; it starts hidden (ShowCaret shows it). The caret is an
// inverted block that blinks every GetCaretBlinkTime() ms on the host clock;
// BeginPaint/EndPaint and ScrollWindowEx take it away and put it back.
// Bitmap is accepted for the platform's spelling and ignored.
bool CreateCaret(HWND hWnd, void* Bitmap, int Width, int Height);
bool DestroyCaret();
// Show and hide nest: a caret hidden twice needs two ShowCaret calls.
bool ShowCaret(HWND hWnd);
bool HideCaret(HWND hWnd);
bool SetCaretPos(int X, int Y);   // client coordinates of the owner
bool GetCaretPos(TPoint& Point);
UINT GetCaretBlinkTime();
bool SetCaretBlinkTime(UINT uMSeconds);
// The owner and whether the block is drawn right now (for tests).
HWND GetCaretOwner();
bool IsCaretDrawn();

// ---------------------------------------------------------------------------
// Mouse tracking
// ---------------------------------------------------------------------------

inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = 0;
    DWORD dwHoverTime = 0;
};
// TME_LEAVE: WM_MOUSELEAVE is posted once when the mouse next leaves the
// window's client area (to another window, the frame, or the desktop).
// TME_CANCEL with TME_LEAVE stops that. TME_HOVER is not supported (false).
bool TrackMouseEvent(TRACKMOUSEEVENT& Event);

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------

// Shows hCursor (0 hides the cursor); returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// A stock cursor: hInstance 0 and an IDC_* identifier; 0 for an unknown one.
HCURSOR LoadCursor(uintptr_t hInstance, uintptr_t lpCursorName);
// The cursor of one of the class library's shapes (crArrow, crVSplit, crHSplit,
// crSizeAll, ...); crDefault gives the arrow, crNone gives 0.
HCURSOR CursorFromShape(TCursor Shape);
// The shape a cursor handle shows (crNone for 0, crArrow for unknown handles).
TCursor ShapeFromCursor(HCURSOR hCursor);
// The cursor's screen position (the last mouse input).
bool GetCursorPos(TPoint& Point);
// Moves the cursor: queues a mouse move to the point, as the host's would be.
bool SetCursorPos(int X, int Y);

// ---------------------------------------------------------------------------
// System
// ---------------------------------------------------------------------------

// SM_* values (screen size from the host; 0 for an unknown index).
int GetSystemMetrics(int nIndex);
UINT GetDoubleClickTime();            // milliseconds
bool SetDoubleClickTime(UINT uInterval);
void Beep();                          // the system beep, through the host
bool MessageBeep(UINT uType);
// A modal message box; returns IDOK, IDYES, ... The controls layer installs
// its dialog (SetMessageBoxProc); without one the text goes to standard error
// and the answer is MessageBoxSafeAnswer's.
int MessageBox(HWND hWnd, const String& Text, const String& Caption, UINT uType);
using TMessageBoxProc = int (*)(HWND hWnd, const String& Text, const String& Caption, UINT uType);
void SetMessageBoxProc(TMessageBoxProc Proc);   // nullptr restores the default
// The answers a box of uType offers (IDOK, IDYES, ...), in the order shown.
std::vector<int> MessageBoxButtons(UINT uType);
// The answer Escape gives: Cancel, else No, else OK, else the first button.
int MessageBoxEscapeAnswer(UINT uType);
// The answer when nobody can answer: the button MB_DEFBUTTON2..4 names, else
// the Escape answer, so a question never gets a silent Yes.
int MessageBoxSafeAnswer(UINT uType);
String GetClipboardText();
void SetClipboardText(const String& Text);

// ---------------------------------------------------------------------------
// Checking
// ---------------------------------------------------------------------------

// Verifies the window tree (parent/child links, z-order lists, owners, focus,
// capture and active window naming live windows). Returns an empty string when
// it holds, else the first broken rule. Debug builds assert it after changes.
String CheckWindowTree();
// Destroys every window, empties the queue, stops timers and resets focus,
// capture, key state and cursor (test fixtures call it between cases).
void ResetWindowSystem();

} // namespace vcl
