// SdlHost: real windows through SDL2.
//
// Every visible top-level window is one borderless SDL window at its screen
// position and size, showing the window's surface (the frame and caption are
// drawn by the window system, so the screen matches the offscreen rendering);
// topmost and tool windows (drop-downs, hints) are popup windows that stay on
// top and out of the task bar. SDL events become the window system's input:
// mouse motion, buttons and wheel at screen positions, keys as VK_* codes
// (which also keep GetKeyState's modifier state), text input as WM_CHAR, the
// close button as WM_CLOSE, SDL_QUIT as WM_QUIT. Cursors, mouse capture and the
// clipboard go through SDL as well; message boxes are the window system's own
// windows, shown like any other.
//
// Usage:
//   TSdlHost host;                 // raises Exception when SDL has no video
//   HWND form = CreateWindowEx(...);
//   ShowWindow(form, SW_SHOW);
//   return host.Run();             // until WM_QUIT or no window is left
#pragma once

#include <map>
#include <set>
#include <vector>

#include "vcl/rtl/SysUtils.h"
#include "vcl/win/Host.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace vcl {

class TSdlHost : public THost {
public:
    // Initialises SDL's video subsystem and installs the host; raises
    // Exception saying why when there is no display a window would be seen on
    // (SDL's own error, or its fall-back to the offscreen or dummy driver).
    TSdlHost();
    // Destroys the remaining windows, uninstalls, shuts SDL's video down.
    ~TSdlHost() override;
    TSdlHost(const TSdlHost&) = delete;
    TSdlHost& operator=(const TSdlHost&) = delete;

    // True when SDL video can start here on a visible display (else Why says
    // what failed).
    static bool VideoAvailable(String* Why = nullptr);

    TSize GetScreenSize() const override;
    // The display's pixels per inch as SDL reports it (96 when it cannot tell);
    // the program decides whether to take it (SetScreenPixelsPerInch).
    int DisplayPixelsPerInch() const;
    void TopLevelChanged(HWND hWnd) override;
    void SurfaceChanged(HWND hWnd, const TRect& Rect) override;
    void CursorChanged(TCursor Shape) override;
    void CaptureChanged(HWND hWnd) override;
    void Beep(UINT Type) override;
    String GetClipboardText() override;
    void SetClipboardText(const String& Text) override;
    bool WaitForInput() override;

    // Moves pending SDL events into the queue, runs the message pump and
    // shows the result. False once WM_QUIT was seen.
    bool ProcessEvents();
    // ProcessEvents, waiting for events or the next timer in between, until
    // WM_QUIT (its exit code is returned) or until no visible window is left (0).
    int Run();
    // Brings the SDL windows in line with the visible top-level windows:
    // creates, moves, resizes, restacks, hides and destroys, then uploads the
    // pixels of what changed.
    void Present();

    // The SDL window showing hWnd (nullptr when it is not shown).
    SDL_Window* WindowOf(HWND hWnd) const;
    int BeepCount() const { return beeps_; }

    // Turns one SDL event into input (exposed for tests that push events).
    void HandleEvent(const SDL_Event& Event);

private:
    struct Shown {
        SDL_Window* window = nullptr;
        TRect placed;         // screen rectangle it was given
        bool visible = false;
        bool dirty = true;    // pixels to upload
    };
    HWND HwndOfWindowId(uint32_t id) const;
    void SyncModifiers();
    TPoint ToScreen(uint32_t windowId, int x, int y) const;

    std::map<HWND, Shown> shown_;
    std::vector<HWND> stack_;       // the order last presented, bottom first
    std::map<int, SDL_Cursor*> cursors_;
    TPoint lastMouse_;
    int beeps_ = 0;
};

// The VK_* code of an SDL key code (SDL_Keycode); 0 for keys without one.
WORD SdlKeyToVirtualKey(int SdlKey);

} // namespace vcl
