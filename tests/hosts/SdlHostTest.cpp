// The SDL host under a private Xvfb server: the windows it shows match the
// offscreen rendering pixel for pixel, and SDL events become the right input.
// Skips, saying why, when Xvfb or SDL video is not available.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/support/PrivateXServer.h"
#include "tests/support/XScreen.h"
#include "tests/support/SystemLibraryAllocations.h"
#include "vcl/hosts/SdlHost.h"
#include "vcl/win/win.h"

#ifdef CW_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace vcl {
namespace {

constexpr int kScreenW = 640, kScreenH = 480;

// A window painted in one colour (DefWindowProc erases with it).
HWND Make(DWORD style, DWORD exStyle, int x, int y, int w, int h, HWND parent, TColor color, TWndMethod proc = {}) {
    TCreateWindowParams p;
    p.Style = style | WS_VISIBLE;
    p.ExStyle = exStyle;
    p.ClassStyle = CS_DBLCLKS;
    p.X = x, p.Y = y, p.Width = w, p.Height = h;
    p.WndParent = parent;
    p.Background = color;
    p.WndProc = std::move(proc);
    return CreateWindowEx(p);
}

TEST(SdlHost, ShowsWhatTheOffscreenRenderingShowsAndTurnsEventsIntoInput) {
    cwtest::PrivateXServer x(kScreenW, kScreenH);
    if (!x.Problem.empty()) GTEST_SKIP() << "SdlHost test skipped: " << x.Problem;
    String why;
    // What the child's procedure uses outlives the host, which destroys the windows.
    std::vector<TMessage> childLog;
    HWND child = 0;
    SHORT shiftInKey = 0;
    std::unique_ptr<TSdlHost> hostOwner;
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        if (!TSdlHost::VideoAvailable(&why)) GTEST_SKIP() << "SdlHost test skipped: SDL video unavailable: " << why;
        try {
            hostOwner = std::make_unique<TSdlHost>();
        } catch (const Exception& e) {
            GTEST_SKIP() << "SdlHost test skipped: " << e.Message;
        }
    }
    auto stopHost = std::shared_ptr<void>(nullptr, [&](void*) {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        hostOwner.reset();
    });
    TSdlHost& host = *hostOwner;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenW);
    HWND form = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 40, 30, 360, 240, 0, clBtnFace);
    SetWindowText(form, "Crossweft under SDL");
    child = Make(WS_CHILD | WS_HSCROLL, WS_EX_CLIENTEDGE, 10, 10, 300, 150, form, clWindow, [&](TMessage& m) {
        if (m.Msg == WM_NCCREATE) child = reinterpret_cast<const TCreateStruct*>(m.LParam)->Handle;
        childLog.push_back(m);
        if (m.Msg == WM_KEYDOWN && m.WParam == 'A') shiftInKey = GetKeyState(VK_SHIFT);
        m.Result = DefWindowProc(child, m.Msg, m.WParam, m.LParam);
    });
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 999, si.nPage = 290, si.nPos = 300;
    SetScrollInfo(child, SB_HORZ, si, true);
    HWND drop = Make(WS_POPUP | WS_BORDER, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 250, 200, 120, 80, form, clInfoBk);
    SetActiveWindow(form);
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;   // the first SDL windows load input-method modules
        host.ProcessEvents();
    }
    ASSERT_NE(host.WindowOf(form), nullptr);
    ASSERT_NE(host.WindowOf(drop), nullptr);

    // The offscreen rendering of the same windows over Xvfb's black root.
    TSurface expected(kScreenW, kScreenH);
    expected.Fill(expected.BoundsRect(), 0);
    ComposeScreen(expected);
    expected.SavePng(std::string(CW_BUILD_DIR) + "/sdl-expected.png");

#ifdef CW_HAVE_X11
    TSurface shot;
    const int mismatches = cwtest::WaitForScreen(x.Name, expected, [&] { host.ProcessEvents(); }, shot);
    ASSERT_NE(mismatches, -1) << "the X server could not be read";
    shot.SavePng(std::string(CW_BUILD_DIR) + "/sdl-screenshot.png");
    EXPECT_EQ(mismatches, 0) << "see sdl-screenshot.png and sdl-expected.png in the build folder";
#else
    GTEST_LOG_(INFO) << "Xlib not found at build time: screenshot comparison skipped";
#endif

#ifdef CW_HAVE_X11
    // A real pointer move in the X server arrives as WM_MOUSEMOVE at the
    // child's client point.
    {
        Display* d = XOpenDisplay(x.Name.c_str());
        ASSERT_NE(d, nullptr);
        TPoint target{0, 0};
        ClientToScreen(child, target);
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, target.X + 20, target.Y + 9);
        XFlush(d);
        const TMessage* move = nullptr;
        childLog.clear();
        for (int attempt = 0; attempt < 100 && !move; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            host.ProcessEvents();
            for (const TMessage& m : childLog)
                if (m.Msg == WM_MOUSEMOVE) move = &m;
        }
        XCloseDisplay(d);
        ASSERT_NE(move, nullptr) << "no WM_MOUSEMOVE from the X server";
        EXPECT_EQ(move->LParam, MAKELPARAM(20, 9));
    }
#endif

    // SDL events become input: a click in the child's client area...
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(host.WindowOf(form));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 4 + 10 + 2 + 5;          // frame, child offset, client edge, 5 in
    e.button.y = 4 + 19 + 10 + 2 + 7;     // frame, caption, child offset, client edge, 7 in
    childLog.clear();
    host.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    host.HandleEvent(e);
    host.ProcessEvents();
    const TMessage* down = nullptr;
    for (const TMessage& m : childLog)
        if (m.Msg == WM_LBUTTONDOWN) down = &m;
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->LParam, MAKELPARAM(5, 7));
    // ... keys with their modifier state, and text as WM_CHAR.
    SetFocus(child);
    childLog.clear();
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LSHIFT;
    host.HandleEvent(k);
    k.key.keysym.sym = SDLK_a;
    host.HandleEvent(k);
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "A", sizeof t.text.text);
    host.HandleEvent(t);
    host.ProcessEvents();
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const TMessage& m : childLog)
        if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR) keys.push_back({m.Msg, m.WParam});
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}}));
    EXPECT_LT(shiftInKey, 0);
    // Wheel notches, parts of notches from a high-resolution wheel, and a
    // flipped wheel, in WHEEL_DELTA units to the focus.
    childLog.clear();
    for (float y : {1.0f, 0.5f, -0.25f}) {
        SDL_Event w{};
        w.type = SDL_MOUSEWHEEL;
        w.wheel.y = int(y);
        w.wheel.preciseY = y;
        host.HandleEvent(w);
    }
    SDL_Event flipped{};
    flipped.type = SDL_MOUSEWHEEL;
    flipped.wheel.y = 2;
    flipped.wheel.preciseY = 2.0f;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    host.HandleEvent(flipped);
    host.ProcessEvents();
    std::vector<int> deltas;
    for (const TMessage& m : childLog)
        if (m.Msg == WM_MOUSEWHEEL) deltas.push_back(GET_WHEEL_DELTA_WPARAM(m.WParam));
    EXPECT_EQ(deltas, (std::vector<int>{120, 60, -30, -240}));
    // The close button of the SDL window asks the window to close.
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    c.window.windowID = SDL_GetWindowID(host.WindowOf(form));
    host.HandleEvent(c);
    host.ProcessEvents();
    EXPECT_FALSE(IsWindow(form));
    EXPECT_EQ(host.WindowOf(drop), nullptr) << "owned windows went with their owner";
    // The loop ends with WM_QUIT's exit code.
    Make(WS_POPUP, 0, 0, 0, 50, 50, 0, clWhite);
    PostQuitMessage(7);
    EXPECT_EQ(host.Run(), 7);
}

TEST(SdlHost, KeyCodesMapToVirtualKeys) {
    struct Case {
        int sdl;
        WORD vk;
    } cases[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},         {SDLK_0, '0'},           {SDLK_RETURN, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_TAB, VK_TAB},  {SDLK_INSERT, VK_INSERT}, {SDLK_KP_PLUS, VK_ADD},
        {SDLK_KP_MINUS, VK_SUBTRACT}, {SDLK_F12, VK_F12}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_LCTRL, VK_LCONTROL},
        {SDLK_RALT, VK_RMENU},  {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SdlKeyToVirtualKey(c.sdl), c.vk) << c.sdl;
}

} // namespace
} // namespace vcl
