// OffscreenHost: the headless host every test runs on.
//
// A desktop image in memory composed from the visible top-level windows in
// z-order, a virtual clock that only moves when told to (Advance fires the
// timers that fall due on the way, each at its own time), scripted input with
// modifier state, an in-memory clipboard, the cursor shape last shown, a beep
// counter, and input kept for modal loops (answers to dialogs).
//
// Usage:
//   TOffscreenHost host(800, 600);          // installed until destroyed
//   HWND form = CreateWindowEx(...);
//   host.MouseDown(120, 40);                // screen coordinates; messages are pumped
//   host.MouseUp(120, 40);
//   host.KeyDown(VK_DOWN, {ssShift});       // Shift goes down first (a real key message)
//   host.Advance(600);                      // ten WM_TIMERs of a 60 ms timer
//   host.SavePng("form.png");
//
// Every input call and Advance runs the message pump (RunMessagePump) before
// returning, unless AutoPump is false; exceptions from window procedures
// come out of these calls.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Surface.h"
#include "vcl/rtl/DateTime.h"
#include "vcl/rtl/Events.h"
#include "vcl/win/Host.h"

namespace vcl {

class TOffscreenHost : public THost {
public:
    // Installs the host and its clock (GetTickCount starts at StartTick).
    explicit TOffscreenHost(int Width = 1024, int Height = 768, uint32_t StartTick = 1000);
    // Uninstalls; windows that still exist are destroyed first, so their
    // procedures (and what they capture) must still be alive then.
    ~TOffscreenHost() override;
    TOffscreenHost(const TOffscreenHost&) = delete;
    TOffscreenHost& operator=(const TOffscreenHost&) = delete;

    // --- Screen -------------------------------------------------------------
    TSize GetScreenSize() const override { return screen_; }
    void SetScreenSize(int Width, int Height);
    TColor DesktopColor = clBackground;
    // The desktop now: DesktopColor under the visible top-level windows.
    TSurface Screenshot() const;
    uint32_t Pixel(int X, int Y) const;    // 0x00RRGGBB of the composed desktop
    void SavePng(const std::string& Path) const;

    // --- Clock --------------------------------------------------------------
    uint32_t Now() const { return now_; }
    // Moves the clock forward Ms milliseconds, stopping at every timer due on
    // the way and pumping messages there.
    void Advance(uint32_t Ms);
    // Makes Now/Date read a virtual wall clock: At now, moving with Advance.
    // Until it is called they read the system's local time.
    void SetWallClock(TDateTime At);

    // --- Input (screen coordinates) -----------------------------------------
    // Shift, Ctrl and Alt in Shift are pressed or released first (as key
    // messages) so the modifier state matches; mouse-button members are ignored.
    void MouseMove(int X, int Y, TShiftState Shift = {});
    void MouseDown(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseUp(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void Click(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});     // move, down, up
    void DoubleClick(int X, int Y, TShiftState Shift = {});                             // two clicks
    void Wheel(int X, int Y, int Delta, TShiftState Shift = {});
    void KeyDown(WORD Key, TShiftState Shift = {});
    void KeyUp(WORD Key, TShiftState Shift = {});
    void PressKey(WORD Key, TShiftState Shift = {});   // down and up
    void Char(vcl::Char Character);
    void Type(const String& Text);                      // one WM_CHAR per code point
    // Releases Shift, Ctrl and Alt if they are down.
    void ReleaseModifiers();
    bool AutoPump = true;
    // Runs the message pump now; false once WM_QUIT was seen.
    bool ProcessMessages();

    // --- What the windows asked of the host ---------------------------------
    TCursor GetShownCursor() const { return cursor_; }
    int BeepCount() const { return beeps_; }
    String GetClipboardText() override { return clipboard_; }
    void SetClipboardText(const String& Text) override { clipboard_ = Text; }
    // --- Input for modal loops --------------------------------------------
    // A dialog runs its own message loop inside the call that opened it; when
    // that loop has nothing to do it asks the host (WaitForInput), which then
    //   1. sends the front of MessageBoxAnswers (IDYES, IDCANCEL, ...) to the
    //      active window as WM_COMMAND, as pressing that button does;
    //   2. else runs the front of ModalInput (a step that clicks or presses keys);
    //   3. else asks InputSource (the viewer's script plays its next line; false:
    //      the script is over);
    //   4. else says no input will come: the dialog takes its safe answer.
    std::deque<int> MessageBoxAnswers;
    std::deque<std::function<void()>> ModalInput;
    std::function<bool()> InputSource;
    bool WaitForInput() override;
    HWND GetCaptureGrab() const { return grab_; }

    void CursorChanged(TCursor Shape) override { cursor_ = Shape; }
    void CaptureChanged(HWND hWnd) override { grab_ = hWnd; }
    void Beep(UINT Type) override;

private:
    void Pump();
    void SyncModifiers(TShiftState Shift);
    TSize screen_;
    uint32_t now_;
    TCursor cursor_ = crArrow;
    int beeps_ = 0;
    String clipboard_;
    HWND grab_ = 0;
};

} // namespace vcl
