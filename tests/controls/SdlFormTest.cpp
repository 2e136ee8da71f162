// The test form in real SDL windows under a private Xvfb server: the form, its
// controls and a drop-down calendar appear as SDL windows, SDL input events drive
// them, and what the X server shows is the offscreen rendering.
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

#include "vcl/controls/Buttons.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/XScreen.h"
#include "tests/support/SystemLibraryAllocations.h"
#include "vcl/hosts/SdlHost.h"

// After the class library's headers: Xlib's macros (KeyPress, None, ...) would
// clash with their names.
#ifdef CW_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace vcl::test {
namespace {

constexpr int kScreenW = 800, kScreenH = 600;

// An SDL mouse click at a control's client point (SDL coordinates are the
// top-level window's, frame included).
void SdlClick(TSdlHost& host, TWinControl* form, TControl* c, int X, int Y) {
    TPoint screen = c->ClientToScreen(Point(X, Y));
    TRect wr;
    GetWindowRect(form->GetHandle(), wr);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(host.WindowOf(form->GetHandle()));
    e.motion.x = screen.X - wr.Left;
    e.motion.y = screen.Y - wr.Top;
    host.HandleEvent(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(host.WindowOf(form->GetHandle()));
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = screen.X - wr.Left;
    e.button.y = screen.Y - wr.Top;
    host.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    host.HandleEvent(e);
    host.ProcessEvents();
}

TEST(SdlForm, TheTestFormRunsInRealSdlWindows) {
    cwtest::PrivateXServer x(kScreenW, kScreenH);
    if (!x.Problem.empty()) GTEST_SKIP() << "SDL form test skipped: " << x.Problem;
    String why;
    std::unique_ptr<TSdlHost> hostOwner;
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        if (!TSdlHost::VideoAvailable(&why)) GTEST_SKIP() << "SDL form test skipped: SDL video unavailable: " << why;
        try {
            hostOwner = std::make_unique<TSdlHost>();
        } catch (const Exception& e) {
            GTEST_SKIP() << "SDL form test skipped: " << e.Message;
        }
    }
    TForm* form = nullptr;
    auto stop = std::shared_ptr<void>(nullptr, [&](void*) {
        if (form) form->Free();
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        hostOwner.reset();
    });
    TSdlHost& host = *hostOwner;

    form = new TForm(nullptr);
    form->SetCaption("Crossweft controls (SDL)");
    form->SetBounds(40, 30, 520, 300);
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption("&Name:");
    label->SetLeft(12);
    label->SetTop(16);
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(70, 12, 160, 21);
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBounds(70, 42, 160, 100);
    list->GetItems()->SetCommaText("Apple,Apricot,Banana,Blueberry,Cherry,Date,Elderberry,Fig");
    auto* ok = new TSpeedButton(form);
    ok->SetParent(form);
    ok->SetBounds(70, 152, 75, 23);
    ok->SetCaption("OK");
    int clicks = 0;
    ok->SetOnClick([&](TObject*) { ++clicks; });
    auto* cal = new TMonthCalendar(form);
    cal->SetParent(form);
    cal->SetLeft(250);
    cal->SetTop(12);
    cal->SetFirstDayOfWeek(dowSunday);
    cal->SetToday(EncodeDate(2026, 12, 24));
    cal->SetDate(EncodeDate(2026, 12, 24));
    cal->SetAutoSize(true);
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;   // the first SDL windows load input-method modules
        form->Show();
        host.ProcessEvents();
    }
    ASSERT_NE(host.WindowOf(form->GetHandle()), nullptr);
    int sx = 0, sy = 0;
    SDL_GetWindowPosition(host.WindowOf(form->GetHandle()), &sx, &sy);
    int sw = 0, shh = 0;
    SDL_GetWindowSize(host.WindowOf(form->GetHandle()), &sw, &shh);
    EXPECT_EQ(sw, 520);
    EXPECT_EQ(shh, 300);

    // SDL input drives the controls: typing into the edit, a list click, a button click.
    ASSERT_TRUE(edit->Focused());
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, "Hi SDL", sizeof t.text.text);
    host.HandleEvent(t);
    host.ProcessEvents();
    EXPECT_EQ(edit->GetText(), "Hi SDL");
    SdlClick(host, form, list, 20, 2 * list->GetItemHeight() + 2);
    EXPECT_EQ(list->GetItemIndex(), 2);
    EXPECT_TRUE(list->Focused());
    SdlClick(host, form, ok, 10, 10);
    EXPECT_EQ(clicks, 1);
    host.ProcessEvents();

    TSurface expected(kScreenW, kScreenH);
    expected.Fill(expected.BoundsRect(), 0);
    ComposeScreen(expected);
    expected.SavePng(std::string(CW_BUILD_DIR) + "/screenshots/controls/sdl-form-expected.png");
#ifdef CW_HAVE_X11
    TSurface shot;
    const int mismatches = cwtest::WaitForScreen(x.Name, expected, [&] { host.ProcessEvents(); }, shot);
    ASSERT_NE(mismatches, -1) << "the X server could not be read";
    shot.SavePng(std::string(CW_BUILD_DIR) + "/screenshots/controls/sdl-form.png");
    EXPECT_EQ(mismatches, 0) << "see sdl-form.png and sdl-form-expected.png under screenshots/controls";
#else
    GTEST_LOG_(INFO) << "Xlib not found at build time: the X screen read-back is skipped";
#endif
}

} // namespace
} // namespace vcl::test
