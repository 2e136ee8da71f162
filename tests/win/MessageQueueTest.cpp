// The queue: posting, peeking with filters, WM_QUIT, timers on the host's
// virtual clock, and exceptions thrown from window procedures.
#include "WinTestSupport.h"

#include <stdexcept>

namespace vcl::test {
namespace {

using Queue = WinTest;

TEST_F(Queue, PeekWithFiltersAndRemoval) {
    TTestWindow& a = TopLevel(0, 0, 10, 10);
    TTestWindow& b = TopLevel(0, 0, 10, 10);
    host.ProcessMessages();
    PostMessage(a.Handle, WM_USER + 1, 1, 0);
    PostMessage(b.Handle, WM_CHAR, 'x', 0);
    PostMessage(a.Handle, WM_CHAR, 'y', 0);
    MSG m;
    // Without PM_REMOVE the message stays.
    ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    // A window and a message range pick one out of the middle.
    ASSERT_TRUE(PeekMessage(m, a.Handle, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM('y'));
    EXPECT_FALSE(PeekMessage(m, a.Handle, WM_CHAR, WM_CHAR, PM_REMOVE));
    // The rest in order.
    ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b.Handle);
    EXPECT_EQ(DispatchMessage(m), 0);
    EXPECT_EQ(b.Last(WM_CHAR)->WParam, WPARAM('x'));
    EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Queue, QuitIsTakenWhateverTheFilterAndCanBePostedAgain) {
    TTestWindow& a = TopLevel(0, 0, 10, 10);
    host.ProcessMessages();
    PostMessage(a.Handle, WM_CHAR, 13, 0);
    PostQuitMessage(3);
    MSG m;
    // Removing a pending WM_CHAR the way the in-place editor does.
    ASSERT_TRUE(PeekMessage(m, a.Handle, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    ASSERT_TRUE(PeekMessage(m, a.Handle, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    PostQuitMessage(int(m.wParam));
    EXPECT_FALSE(GetMessage(m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
}

TEST_F(Queue, TranslatedCharacterComesBeforeLaterInput) {
    TTestWindow& a = TopLevel(0, 0, 10, 10);
    SetFocus(a.Handle);
    host.AutoPump = false;
    host.KeyDown(VK_RETURN);
    host.KeyUp(VK_RETURN);
    host.ProcessMessages();
    EXPECT_EQ(a.Sequence({WM_KEYDOWN, WM_CHAR, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(Queue, TimersFireOnTheVirtualClock) {
    TTestWindow& a = TopLevel(0, 0, 10, 10);
    std::vector<uint32_t> fired;
    a.OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_TIMER && m.WParam == 2) fired.push_back(GetTickCount());
        return false;
    };
    const uint32_t start = host.Now();
    EXPECT_EQ(GetTickCount(), start);
    EXPECT_EQ(SetTimer(a.Handle, 2, 60), 2u);
    host.Advance(59);
    EXPECT_TRUE(fired.empty());
    host.Advance(541);
    ASSERT_EQ(fired.size(), 10u);
    for (size_t i = 0; i < fired.size(); ++i) EXPECT_EQ(fired[i], start + 60 * (i + 1));
    // Restarting moves the next tick; killing stops it.
    SetTimer(a.Handle, 2, 100);
    host.Advance(99);
    EXPECT_EQ(fired.size(), 10u);
    host.Advance(1);
    EXPECT_EQ(fired.size(), 11u);
    EXPECT_TRUE(KillTimer(a.Handle, 2));
    EXPECT_FALSE(KillTimer(a.Handle, 2));
    host.Advance(1000);
    EXPECT_EQ(fired.size(), 11u);
}

TEST_F(Queue, TimerOfADestroyedWindowNeverFires) {
    TTestWindow& a = TopLevel(0, 0, 10, 10);
    TTestWindow& b = TopLevel(0, 0, 10, 10);
    SetTimer(a.Handle, 1, 10);
    SetTimer(b.Handle, 1, 10);
    host.AutoPump = false;
    host.Advance(10);   // due, not yet delivered
    DestroyWindow(a.Handle);
    host.ProcessMessages();
    host.Advance(100);
    host.ProcessMessages();
    EXPECT_EQ(a.Count(WM_TIMER), 0);
    EXPECT_GE(b.Count(WM_TIMER), 2);
    uint32_t due;
    EXPECT_TRUE(NextTimerDue(due));
    KillTimer(b.Handle, 1);
    EXPECT_FALSE(NextTimerDue(due));
}

TEST_F(Queue, ExceptionFromAHandlerLeavesTheSystemConsistent) {
    TTestWindow& form = TopLevel(0, 0, 200, 200);
    TTestWindow& c = Child(form.Handle, 10, 10, 50, 50);
    host.ProcessMessages();
    c.OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN) {
            SetCapture(c.Handle);
            throw std::runtime_error("press failed");
        }
        if (m.Msg == WM_PAINT) {
            PAINTSTRUCT ps;
            BeginPaint(c.Handle, ps);   // never ended
            throw std::runtime_error("paint failed");
        }
        return false;
    };
    SetFocus(c.Handle);
    EXPECT_THROW(host.MouseDown(20, 20), std::runtime_error);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(GetFocus(), c.Handle);
    EXPECT_EQ(CheckWindowTree(), "");
    InvalidateRect(c.Handle, nullptr, false);
    EXPECT_THROW(host.ProcessMessages(), std::runtime_error);
    // The unfinished paint was closed: the loop runs on.
    c.OnMessage = {};
    host.MouseUp(20, 20);
    host.ProcessMessages();
    EXPECT_EQ(c.Count(WM_LBUTTONUP), 1);
    EXPECT_NE(c.Last(WM_CAPTURECHANGED), nullptr);
    // Thrown from SendMessage: straight to the caller.
    c.OnMessage = [](TMessage& m) {
        if (m.Msg == WM_USER) throw std::runtime_error("send");
        return false;
    };
    EXPECT_THROW(SendMessage(c.Handle, WM_USER, 0, 0), std::runtime_error);
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(Queue, WindowThatNeverValidatesDoesNotHangTheLoop) {
    TTestWindow& a = TopLevel(0, 0, 20, 20);
    a.OnMessage = [](TMessage& m) { return m.Msg == WM_PAINT; };   // no BeginPaint
    InvalidateRect(a.Handle, nullptr, true);
    host.ProcessMessages();
    EXPECT_EQ(a.Count(WM_PAINT), 1);
    TRect r;
    EXPECT_FALSE(GetUpdateRect(a.Handle, &r, false));
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(Queue, ThrowingDuringCreationOrDestructionLeavesNoHalfWindow) {
    TTestWindow& form = TopLevel(0, 0, 200, 200);
    TCreateWindowParams p;
    p.Style = WS_CHILD | WS_VISIBLE;
    p.WndParent = form.Handle;
    p.Width = p.Height = 20;
    p.WndProc = [](TMessage& m) {
        if (m.Msg == WM_CREATE) throw std::runtime_error("create");
        m.Result = 1;
    };
    EXPECT_THROW(CreateWindowEx(p), std::runtime_error);
    EXPECT_EQ(GetWindow(form.Handle, GW_CHILD), HWND(0));
    // A child throwing from WM_DESTROY: the whole tree still goes.
    TTestWindow& a = Child(form.Handle, 0, 0, 50, 50);
    TTestWindow& b = Child(a.Handle, 0, 0, 10, 10);
    a.OnMessage = [](TMessage& m) {
        if (m.Msg == WM_DESTROY) throw std::runtime_error("destroy");
        return false;
    };
    const HWND hForm = form.Handle, hA = a.Handle, hB = b.Handle;
    EXPECT_THROW(DestroyWindow(hForm), std::runtime_error);
    for (HWND h : {hForm, hA, hB}) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(b.Count(WM_NCDESTROY), 1);
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(Queue, ThrowingFromAScrollRepeatStopsTheTracking) {
    TTestWindow& w = TopLevel(0, 0, 300, 100, WS_POPUP);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    si.nMax = 999, si.nPage = 100;
    SetScrollInfo(w.Handle, SB_HORZ, si, true);
    int lines = 0;
    w.OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_HSCROLL && m.WParamLo() == SB_LINEDOWN && ++lines == 2) throw std::runtime_error("scroll");
        return false;
    };
    const TScrollBarParts parts = GetScrollBarParts(w.Handle, SB_HORZ);
    host.MouseDown(parts.ArrowHigh.Left + 5, parts.ArrowHigh.Top + 5);
    EXPECT_EQ(GetCapture(), w.Handle);
    EXPECT_THROW(host.Advance(500), std::runtime_error);   // the first repeat throws
    EXPECT_EQ(GetCapture(), HWND(0));
    host.Advance(500);
    EXPECT_EQ(lines, 2) << "no repeats after the failure";
    host.MouseUp(parts.ArrowHigh.Left + 5, parts.ArrowHigh.Top + 5);
    host.MouseMove(10, 10);
    EXPECT_EQ(CheckWindowTree(), "");
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(Queue, WaitingMouseMovesCollapseIntoTheNewest) {
    TTestWindow& a = TopLevel(0, 0, 200, 200);
    host.ProcessMessages();
    a.Clear();
    host.AutoPump = false;
    host.MouseMove(10, 10);
    host.MouseMove(20, 20);
    host.MouseDown(20, 20);
    host.MouseMove(30, 30);
    host.MouseMove(40, 40);
    host.ProcessMessages();
    std::vector<LPARAM> moves;
    for (const TMessage& m : a.Log)
        if (m.Msg == WM_MOUSEMOVE) moves.push_back(m.LParam);
    EXPECT_EQ(moves, (std::vector<LPARAM>{MAKELPARAM(20, 20), MAKELPARAM(40, 40)})) << "a press keeps its place";
    EXPECT_EQ(a.Count(WM_LBUTTONDOWN), 1);
}

} // namespace
} // namespace vcl::test
