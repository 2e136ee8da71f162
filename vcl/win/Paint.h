// Paint.h: painting windows and their scroll bars.
//
//   Invalidation ..... InvalidateRect, InvalidateRgn, ValidateRect, GetUpdateRect
//   WM_PAINT ......... BeginPaint / EndPaint, UpdateWindow, RedrawWindow
//   Contexts ......... GetDC / GetWindowDC / ReleaseDC (GetDC(0): the screen context)
//   Scrolling ........ ScrollWindowEx, ScrollWindow
//   Scroll bars ...... GetScrollInfo, SetScrollInfo, GetScrollPos, SetScrollPos,
//                      SetScrollRange, ShowScrollBar, EnableScrollBar
//
// Every top-level window has its own pixel surface (window size); a child paints
// into its top-level window's surface, clipped to its visible region: its client
// area inside every ancestor's client area, minus the visible siblings above it
// and minus its own visible children (windows always clip siblings and children).
// Hiding a top-level window therefore never damages what lies beneath it, which
// is what CS_SAVEBITS asks for.
#pragma once

#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/graphics/Region.h"
#include "vcl/win/Messages.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Invalidation and WM_PAINT
// ---------------------------------------------------------------------------

struct PAINTSTRUCT {
    HDC hdc = nullptr;      // valid until EndPaint
    bool fErase = false;    // true when WM_ERASEBKGND was not handled (Result 0)
    TRect rcPaint;          // bounds of the update region, client coordinates
};

// Adds Rect (client coordinates; nullptr: the whole client area) to the update
// region; a visible window then gets WM_PAINT when the queue is empty.
// bErase: WM_ERASEBKGND is sent by the next BeginPaint. hWnd 0: every window.
bool InvalidateRect(HWND hWnd, const TRect* Rect, bool bErase);
bool InvalidateRgn(HWND hWnd, HRGN hRgn, bool bErase);
bool ValidateRect(HWND hWnd, const TRect* Rect);
// Bounds of the update region (client coordinates); false when it is empty.
bool GetUpdateRect(HWND hWnd, TRect* Rect, bool bErase);
// Copies the update region into hRgn; returns the region type.
int GetUpdateRgn(HWND hWnd, HRGN hRgn, bool bErase);

// Prepares painting: draws the frame when it is due (WM_NCPAINT), sends
// WM_ERASEBKGND when asked for, empties the update region and returns a device
// context on the client area whose clip is that region (within the visible
// region). Call EndPaint with the same PAINTSTRUCT.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT& Paint);
bool EndPaint(HWND hWnd, const PAINTSTRUCT& Paint);
// Sends WM_PAINT at once when the window (not its children) has an update region.
bool UpdateWindow(HWND hWnd);
// RDW_INVALIDATE / RDW_VALIDATE / RDW_ERASE / RDW_FRAME / RDW_UPDATENOW /
// RDW_ALLCHILDREN on a rectangle or region (both nullptr: the client area).
bool RedrawWindow(HWND hWnd, const TRect* Rect, HRGN hRgn, UINT Flags);

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

// A context on the window's client area (origin at the client's top-left,
// clipped to the visible region); hWnd 0 gives a screen context good for
// measuring text (drawing on it shows nothing). Release with ReleaseDC.
HDC GetDC(HWND hWnd);
// As GetDC, over the whole window, frame included.
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
// Every context made for hWnd from now on (BeginPaint, GetDC, the frame's)
// records its calls into Recorder (not owned; nullptr stops), labelled
// "window" or "frame", so tests can check coordinates the window drew at.
void SetWindowRecorder(HWND hWnd, TGdiRecorder* Recorder);

// ---------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------

// Moves the pixels of prcScroll (client coordinates; nullptr: the client area)
// by (dx, dy), changing only pixels inside prcClip (nullptr: no limit besides
// the client area). Pixels whose source lies outside the scrolled area or is
// not visible are exposed: they go into hrgnUpdate / prcUpdate (either may be
// nullptr) and, with SW_INVALIDATE, into the update region (SW_ERASE: erase
// too). The part of the update region inside the area moves along.
// SW_SCROLLCHILDREN moves the children lying in the area as well.
// Returns the exposed region's type (NULLREGION, SIMPLEREGION, COMPLEXREGION),
// ERROR_REGION for a window that does not exist.
int ScrollWindowEx(HWND hWnd, int dx, int dy, const TRect* prcScroll, const TRect* prcClip,
                   HRGN hrgnUpdate, TRect* prcUpdate, UINT flags);
bool ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect);

// ---------------------------------------------------------------------------
// Scroll bars of a window (SB_HORZ, SB_VERT)
// ---------------------------------------------------------------------------
//
// A bar is part of the frame (WS_HSCROLL / WS_VSCROLL). SetScrollInfo shows the
// bar when the range exceeds the page and hides it otherwise, unless
// SIF_DISABLENOSCROLL asks for a disabled bar instead; showing or hiding it
// changes the client area (WM_SIZE). Pressing an arrow sends SB_LINEUP /
// SB_LINEDOWN, the track SB_PAGEUP / SB_PAGEDOWN (both repeating while held:
// first after 400 ms, then every 50 ms), dragging the thumb SB_THUMBTRACK with
// the 16-bit position on every move and SB_THUMBPOSITION at the release; every
// tracking ends with SB_ENDSCROLL. The window sets the new position itself.

// Fills the fields fMask asks for (SIF_RANGE, SIF_PAGE, SIF_POS, SIF_TRACKPOS).
bool GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO& Info);
// Applies the fields in fMask, clamps nPage and nPos, shows, hides or disables
// the bar, and redraws it when bRedraw. Returns the new position.
int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO& Info, bool bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
int SetScrollPos(HWND hWnd, int nBar, int nPos, bool bRedraw);   // returns the old position
bool SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, bool bRedraw);
bool GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
bool ShowScrollBar(HWND hWnd, int wBar, bool bShow);              // SB_HORZ, SB_VERT, SB_BOTH
bool EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);     // ESB_ENABLE_BOTH / ESB_DISABLE_BOTH

// The parts of a bar, window coordinates (for drawing tests and hit tests).
struct TScrollBarParts {
    bool Visible = false;
    bool Enabled = false;     // scrollable and not disabled: arrows active, thumb shown
    TRect Bar;                // the whole bar
    TRect ArrowLow, ArrowHigh;  // left/up and right/down arrows
    TRect Track;              // between the arrows
    TRect Thumb;              // empty when there is no thumb
};
TScrollBarParts GetScrollBarParts(HWND hWnd, int nBar);

} // namespace vcl
