// Host.h: what connects the window system to the outside world.
//
// A host presents the top-level windows' surfaces, shows the cursor, beeps,
// keeps the clipboard, knows the screen size and the time, and feeds input in
// through the Queue* functions below. Message boxes are windows like any other
// (the controls layer's dialogs). Exactly one
// host is installed at a time (SetHost); without one a built-in null host
// answers (a 1024 x 768 screen that shows nothing, an in-memory clipboard).
//
//   THost .................. the interface (OffscreenHost, SdlHost in vcl/hosts)
//   SetHost / GetHost ...... installing
//   Queue* ................. input from the host (screen coordinates)
//   Presentation queries ... the visible top-level windows and their surfaces
#pragma once

#include <functional>
#include <vector>

#include "vcl/graphics/Region.h"
#include "vcl/graphics/Surface.h"
#include "vcl/graphics/Types.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/win/Messages.h"

namespace vcl {

class THost {
public:
    virtual ~THost() = default;

    // Screen size in pixels (SM_CXSCREEN / SM_CYSCREEN).
    virtual TSize GetScreenSize() const = 0;

    // A top-level window appeared, disappeared, moved, was resized, restacked
    // or destroyed (hWnd may no longer exist when this arrives).
    virtual void TopLevelChanged(HWND hWnd) { (void)hWnd; }
    // Pixels of a top-level window's surface changed; Rect in window
    // coordinates (0, 0 = the window's top-left corner, non-client included).
    virtual void SurfaceChanged(HWND hWnd, const TRect& Rect) { (void)hWnd; (void)Rect; }
    // The cursor shape to show (crNone hides it).
    virtual void CursorChanged(TCursor Shape) { (void)Shape; }
    // The mouse capture started (hWnd) or ended (0): a host grabs the pointer so
    // drags outside its windows still report.
    virtual void CaptureChanged(HWND hWnd) { (void)hWnd; }
    virtual void Beep(UINT Type) { (void)Type; }
    virtual String GetClipboardText() = 0;
    virtual void SetClipboardText(const String& Text) = 0;
    // GetMessage (or a modal loop) found nothing to do: wait until input arrives
    // (queueing it) and return true, or return false when none will come
    // (a headless host with nothing left to play).
    virtual bool WaitForInput() { return false; }
};

// Installs a host (not owned; nullptr restores the null host). The host must
// outlive its installation.
void SetHost(THost* Host);
THost* GetHost();   // never null

// ---------------------------------------------------------------------------
// Input, in screen coordinates. Each call queues one input event; the window
// it reaches (capture, the window under the point, the focus) is decided when
// the event is taken from the queue, as is the key state it changes.
// ---------------------------------------------------------------------------

void QueueMouseMove(TPoint ScreenPos);
void QueueMouseButton(TPoint ScreenPos, TMouseButton Button, bool Down);
void QueueMouseWheel(TPoint ScreenPos, int Delta);   // Delta in WHEEL_DELTA units (120 per notch)
// A key went down or up (VK_* code; VK_LSHIFT etc. are folded into VK_SHIFT,
// VK_CONTROL, VK_MENU for GetKeyState as well as kept themselves).
void QueueKey(WORD VirtualKey, bool Down);
// A character typed (text input): WM_CHAR with the code point.
void QueueChar(Char Character);

// ---------------------------------------------------------------------------
// The message pump hosts run after feeding input or advancing time. The default
// is ProcessPendingMessages; the application layer installs its own loop step
// (hint timing, idle handling) here. Returns false once WM_QUIT was seen.
// ---------------------------------------------------------------------------

using TMessagePump = std::function<bool()>;
void SetMessagePump(TMessagePump Pump);   // empty restores the default
bool RunMessagePump();

// ---------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------

// Visible top-level windows, bottom first (the order to compose them in).
std::vector<HWND> GetVisibleTopLevelWindows();
// A top-level window's pixels (window size, non-client included); nullptr for
// anything else. Valid until the window is resized or destroyed.
const TSurface* GetWindowSurface(HWND hWnd);
// Draws the visible top-level windows into Screen, bottom first, over what it
// holds (the desktop background is the caller's).
void ComposeScreen(TSurface& Screen);

} // namespace vcl
