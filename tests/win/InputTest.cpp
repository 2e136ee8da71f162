// Input through the offscreen host: the receiving window and its coordinates,
// modifier state, double clicks, capture, focus, activation, cursors, and
// what happens when windows vanish while holding focus or capture.
#include "WinTestSupport.h"

namespace vcl::test {
namespace {

class Input : public WinTest {
protected:
    // A bordered form at (100, 100) with two children side by side.
    void SetUp() override {
        form = &TopLevel(100, 100, 300, 200, WS_POPUP | WS_BORDER);
        left = &Child(form->Handle, 10, 10, 100, 100, 0, WS_EX_CLIENTEDGE);
        right = &Child(form->Handle, 150, 10, 100, 100);
        host.ProcessMessages();
        for (TTestWindow* w : {form, left, right}) w->Clear();
    }

public:
    TTestWindow* form = nullptr;
    TTestWindow* left = nullptr;
    TTestWindow* right = nullptr;
};

TEST_F(Input, MouseReachesTheWindowUnderThePointInClientCoordinates) {
    struct Case {
        TPoint screen;
        TTestWindow* Input::*window;
        UINT message;
        LPARAM lParam;
    } cases[] = {
        {{113, 113}, &Input::left, WM_LBUTTONDOWN, MAKELPARAM(0, 0)},       // left's client edge is 2
        {{111, 111}, &Input::left, WM_NCLBUTTONDOWN, MAKELPARAM(111, 111)}, // on the edge: non-client, screen point
        {{251, 111}, &Input::right, WM_LBUTTONDOWN, MAKELPARAM(0, 0)},
        {{350, 250}, &Input::right, 0, 0},                                  // below right: the form
        {{350, 250}, &Input::form, WM_LBUTTONDOWN, MAKELPARAM(249, 149)},
        {{100, 100}, &Input::form, WM_NCLBUTTONDOWN, MAKELPARAM(100, 100)}, // the form's border
    };
    for (const Case& c : cases) {
        for (TTestWindow* w : {form, left, right}) w->Clear();
        host.MouseDown(c.screen.X, c.screen.Y);
        host.MouseUp(c.screen.X, c.screen.Y);
        host.Advance(1000);   // no double clicks between cases
        TTestWindow* w = this->*c.window;
        if (c.message == 0) {
            EXPECT_EQ(w->Count(WM_LBUTTONDOWN) + w->Count(WM_NCLBUTTONDOWN), 0);
            continue;
        }
        const TMessage* m = w->Last(c.message);
        ASSERT_NE(m, nullptr) << c.screen.X << "," << c.screen.Y;
        EXPECT_EQ(m->LParam, c.lParam) << c.screen.X << "," << c.screen.Y;
        if (c.message == WM_NCLBUTTONDOWN) {
            EXPECT_EQ(m->WParam, WPARAM(HTBORDER));
        }
    }
}

TEST_F(Input, ModifierStateReachesMouseAndKeyMessages) {
    host.MouseDown(170, 130, mbLeft, {ssShift, ssCtrl});
    const TMessage* down = left->Last(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->WParam, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    host.MouseUp(170, 130, mbLeft, {ssShift, ssCtrl});
    EXPECT_EQ(left->Last(WM_LBUTTONUP)->WParam, MK_SHIFT | MK_CONTROL);
    host.ReleaseModifiers();

    SetFocus(left->Handle);
    SHORT shiftDuringKey = 0;
    left->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_KEYDOWN && m.WParam == VK_DOWN) shiftDuringKey = GetKeyState(VK_SHIFT);
        return false;
    };
    host.PressKey(VK_DOWN, {ssShift});
    EXPECT_LT(shiftDuringKey, 0) << "GetKeyState has the high bit while Shift is down";
    host.ReleaseModifiers();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    left->Clear();
    host.PressKey(VK_DOWN, {ssAlt});
    EXPECT_EQ(left->Count(WM_SYSKEYDOWN), 2) << "Alt and Down, both as system keys";
    EXPECT_NE(left->Last(WM_SYSKEYDOWN)->LParam & KF_ALTDOWN_BIT, 0);
    EXPECT_EQ(left->Last(WM_SYSKEYDOWN)->WParam, WPARAM(VK_DOWN));
}

TEST_F(Input, KeysAndCharactersGoToTheFocus) {
    SetFocus(right->Handle);
    host.PressKey(VK_RETURN);
    host.Type("a\xC3\xA9");
    EXPECT_EQ(right->Sequence({WM_KEYDOWN, WM_KEYUP, WM_CHAR}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_CHAR, WM_CHAR}));
    std::vector<WPARAM> chars;
    for (const TMessage& m : right->Log)
        if (m.Msg == WM_CHAR) chars.push_back(m.WParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{13, 'a', 0xE9}));
    EXPECT_EQ(left->Count(WM_KEYDOWN) + left->Count(WM_CHAR), 0);
    // Ctrl+C gives the control character 3.
    right->Clear();
    host.PressKey('C', {ssCtrl});
    host.ReleaseModifiers();
    ASSERT_NE(right->Last(WM_CHAR), nullptr);
    EXPECT_EQ(right->Last(WM_CHAR)->WParam, 3u);
}

TEST_F(Input, DoubleClicksByTimeAndDistance) {
    struct Case {
        uint32_t gapMs;
        int dx, dy;
        bool doubleClick;
    } cases[] = {
        {100, 0, 0, true}, {500, 0, 0, true}, {501, 0, 0, false},
        {100, 2, 2, true}, {100, 3, 0, false}, {100, 0, -3, false},
    };
    for (const Case& c : cases) {
        left->Clear();
        host.Click(150, 150);
        host.Advance(c.gapMs);
        host.Click(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(left->Count(WM_LBUTTONDBLCLK), c.doubleClick ? 1 : 0) << c.gapMs << " " << c.dx << " " << c.dy;
        EXPECT_EQ(left->Count(WM_LBUTTONDOWN), c.doubleClick ? 1 : 2);
        host.Advance(1000);
    }
    // A third quick click is a new press, not a second double click.
    left->Clear();
    host.Click(150, 150);
    host.Click(150, 150);
    host.Click(150, 150);
    EXPECT_EQ(left->Sequence({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
    // Without CS_DBLCLKS there are only presses.
    host.Advance(1000);
    SetClassStyle(left->Handle, 0);
    left->Clear();
    host.DoubleClick(150, 150);
    EXPECT_EQ(left->Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(left->Count(WM_LBUTTONDBLCLK), 0);
}

TEST_F(Input, CaptureRoutesTheMouseAnywhere) {
    left->OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN) SetCapture(left->Handle);
        if (m.Msg == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    host.MouseDown(150, 150);
    EXPECT_EQ(GetCapture(), left->Handle);
    EXPECT_EQ(host.GetCaptureGrab(), left->Handle);
    host.MouseMove(50, 20);                     // outside every window
    ASSERT_NE(left->Last(WM_MOUSEMOVE), nullptr);
    EXPECT_EQ(left->Last(WM_MOUSEMOVE)->LParam, MAKELPARAM(50 - 113, 20 - 113));
    host.MouseMove(260, 120);                   // over right: still left's
    EXPECT_EQ(right->Count(WM_MOUSEMOVE), 0);
    EXPECT_EQ(right->Count(WM_SETCURSOR), 0) << "no cursor negotiation while captured";
    host.MouseUp(260, 120);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(left->Last(WM_CAPTURECHANGED)->LParam, 0);
    host.MouseMove(260, 120);
    EXPECT_EQ(right->Count(WM_MOUSEMOVE), 1);
    // Taking the capture from another window tells the loser who took it.
    SetCapture(left->Handle);
    SetCapture(right->Handle);
    EXPECT_EQ(left->Last(WM_CAPTURECHANGED)->LParam, LPARAM(right->Handle));
    ReleaseCapture();
}

TEST_F(Input, FocusMessagesCarryTheOtherWindow) {
    EXPECT_EQ(SetFocus(left->Handle), form->Handle) << "activating the form focused it first";
    EXPECT_EQ(GetActiveWindow(), form->Handle);
    EXPECT_EQ(SetFocus(right->Handle), left->Handle);
    EXPECT_EQ(left->Last(WM_KILLFOCUS)->WParam, WPARAM(right->Handle));
    EXPECT_EQ(right->Last(WM_SETFOCUS)->WParam, WPARAM(left->Handle));
    EXPECT_EQ(GetFocus(), right->Handle);
    // Disabled and hidden windows cannot take it.
    EnableWindow(left->Handle, false);
    EXPECT_EQ(SetFocus(left->Handle), HWND(0));
    EXPECT_EQ(GetFocus(), right->Handle);
    EnableWindow(left->Handle, true);
    ShowWindow(left->Handle, SW_HIDE);
    EXPECT_EQ(SetFocus(left->Handle), HWND(0));
}

TEST_F(Input, ClickActivatesAndDefaultHandlingFocuses) {
    TTestWindow& other = TopLevel(500, 100, 100, 100, WS_POPUP | WS_BORDER);
    SetFocus(left->Handle);
    host.Click(550, 150);
    EXPECT_EQ(GetActiveWindow(), other.Handle);
    EXPECT_EQ(GetFocus(), other.Handle);
    EXPECT_EQ(GetTopWindow(0), other.Handle);
    EXPECT_EQ(left->Last(WM_KILLFOCUS)->WParam, WPARAM(other.Handle));
    EXPECT_EQ(form->Last(WM_ACTIVATE)->WParamLo(), WA_INACTIVE);
    // A window answering MA_NOACTIVATE keeps the activation where it is.
    form->OnMessage = [](TMessage& m) {
        if (m.Msg != WM_MOUSEACTIVATE) return false;
        m.Result = MA_NOACTIVATE;
        return true;
    };
    host.Click(350, 250);
    EXPECT_EQ(GetActiveWindow(), other.Handle);
    EXPECT_EQ(form->Count(WM_LBUTTONDOWN), 1);
}

TEST_F(Input, DestroyingTheFocusOrCaptureWindowReleasesThem) {
    SetFocus(left->Handle);
    SetCapture(left->Handle);
    const HWND h = left->Handle;
    DestroyWindow(h);
    EXPECT_EQ(GetFocus(), HWND(0));
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(host.GetCaptureGrab(), HWND(0));
    EXPECT_EQ(left->Last(WM_KILLFOCUS)->WParam, 0u);
    EXPECT_NE(left->Last(WM_CAPTURECHANGED), nullptr);
    // Input that was aimed at it goes elsewhere or nowhere.
    host.Click(150, 150);
    EXPECT_EQ(form->Count(WM_LBUTTONDOWN), 1);
    host.PressKey('A');
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(Input, DisablingOrHidingTheCaptureWindowCancelsItsMode) {
    SetFocus(right->Handle);
    SetCapture(right->Handle);
    EnableWindow(right->Handle, false);
    EXPECT_EQ(right->Count(WM_CANCELMODE), 1);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(GetFocus(), HWND(0));
    EnableWindow(right->Handle, true);
    // A procedure that swallows WM_CANCELMODE still loses the capture.
    right->OnMessage = [](TMessage& m) { return m.Msg == WM_CANCELMODE; };
    SetCapture(right->Handle);
    ShowWindow(right->Handle, SW_HIDE);
    EXPECT_EQ(GetCapture(), HWND(0));
    // Mouse input over a disabled window is not delivered; a press beeps.
    EnableWindow(left->Handle, false);
    const int beeps = host.BeepCount();
    host.Click(150, 150);
    EXPECT_EQ(left->Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(form->Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(host.BeepCount(), beeps + 1);
}

TEST_F(Input, TransparentHitTestPassesToTheWindowBelow) {
    TTestWindow& glass = Child(form->Handle, 0, 0, 300, 200);   // covers left and right, on top
    glass.OnMessage = [](TMessage& m) {
        if (m.Msg != WM_NCHITTEST) return false;
        m.Result = HTTRANSPARENT;
        return true;
    };
    host.Click(170, 130);
    EXPECT_EQ(glass.Count(WM_LBUTTONDOWN), 0);
    EXPECT_EQ(left->Count(WM_LBUTTONDOWN), 1);
}

TEST_F(Input, SetCursorNegotiationAndTheShownCursor) {
    // The grid's pattern: on HTCLIENT set a cursor and do not pass the message on.
    left->OnMessage = [&](TMessage& m) {
        if (m.Msg != WM_SETCURSOR || m.LParamLo() != HTCLIENT) return false;
        SetCursor(CursorFromShape(crVSplit));
        m.Result = 1;
        return true;
    };
    host.MouseMove(150, 150);
    ASSERT_NE(left->Last(WM_SETCURSOR), nullptr);
    EXPECT_EQ(left->Last(WM_SETCURSOR)->WParam, WPARAM(left->Handle));
    EXPECT_EQ(left->Last(WM_SETCURSOR)->LParamHi(), WM_MOUSEMOVE);
    EXPECT_EQ(host.GetShownCursor(), crVSplit);
    // On the client edge the hit is not HTCLIENT: the default arrow.
    host.MouseMove(111, 111);
    EXPECT_EQ(left->Last(WM_SETCURSOR)->LParamLo(), WORD(HTBORDER));
    EXPECT_EQ(host.GetShownCursor(), crArrow);
    // A parent that answers TRUE decides for its children.
    form->OnMessage = [](TMessage& m) {
        if (m.Msg != WM_SETCURSOR) return false;
        SetCursor(CursorFromShape(crSizeAll));
        m.Result = 1;
        return true;
    };
    host.MouseMove(260, 120);
    EXPECT_EQ(host.GetShownCursor(), crSizeAll);
    // Every shape has its own handle and maps back.
    for (TCursor c : {crArrow, crCross, crIBeam, crSizeNS, crSizeWE, crHSplit, crVSplit, crSizeAll, crDrag,
                      crNoDrop, crHourGlass, crHandPoint, crNo, crSQLWait, crMultiDrag})
        EXPECT_EQ(ShapeFromCursor(CursorFromShape(c)), c) << c;
    EXPECT_EQ(ShapeFromCursor(LoadCursor(0, IDC_ARROW)), crArrow);
    EXPECT_EQ(ShapeFromCursor(CursorFromShape(crDefault)), crArrow);
}

TEST_F(Input, WheelGoesToTheFocusAndUpToItsParent) {
    SetFocus(left->Handle);
    host.Wheel(260, 120, -WHEEL_DELTA);
    const TMessage* m = form->Last(WM_MOUSEWHEEL);
    ASSERT_NE(m, nullptr) << "DefWindowProc hands the wheel to the parent";
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(m->WParam), -WHEEL_DELTA);
    EXPECT_EQ(left->Count(WM_MOUSEWHEEL), 1);
    EXPECT_EQ(right->Count(WM_MOUSEWHEEL), 0);
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

// Caption and thick frame: drags move and size a top-level window, the close
// button closes it; the window's procedure sees only non-client presses.
TEST_F(WinTest, CaptionMovesFrameSizesCloseButtonCloses) {
    TTestWindow& form = TopLevel(100, 100, 300, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    host.ProcessMessages();
    struct Case {
        TPoint press;
        TPoint drag;
        TRect after;   // screen rectangle
    } cases[] = {
        {{200, 110}, {30, 40}, Rect(130, 140, 430, 340)},    // caption: move
        {{429, 240}, {50, 0}, Rect(130, 140, 480, 340)},     // right edge: wider
        {{300, 339}, {0, -400}, Rect(130, 140, 480, 140 + GetSystemMetrics(SM_CYMIN))},  // bottom: not below the minimum
        {{130, 140}, {-10, -10}, Rect(120, 130, 480, 140 + GetSystemMetrics(SM_CYMIN))}, // top-left corner
    };
    for (const Case& c : cases) {
        host.MouseDown(c.press.X, c.press.Y);
        host.MouseMove(c.press.X + c.drag.X / 2, c.press.Y + c.drag.Y / 2);
        host.MouseMove(c.press.X + c.drag.X, c.press.Y + c.drag.Y);
        host.MouseUp(c.press.X + c.drag.X, c.press.Y + c.drag.Y);
        TRect r;
        GetWindowRect(form.Handle, r);
        EXPECT_EQ(r, c.after) << c.press.X << "," << c.press.Y;
        EXPECT_EQ(GetCapture(), HWND(0));
        host.Advance(1000);
    }
    EXPECT_EQ(form.Count(WM_LBUTTONDOWN) + form.Count(WM_MOUSEMOVE), 0);
    // Pressing the close button and leaving it does nothing; a click closes.
    TRect r;
    GetWindowRect(form.Handle, r);
    const TPoint close{r.Right - 4 - 2 - 8, r.Top + 4 + 9};
    EXPECT_EQ(SendMessage(form.Handle, WM_NCHITTEST, 0, MAKELPARAM(close.X, close.Y)), HTCLOSE);
    host.MouseDown(close.X, close.Y);
    host.MouseUp(close.X - 100, close.Y);
    EXPECT_TRUE(IsWindow(form.Handle));
    const HWND h = form.Handle;
    host.Advance(1000);
    host.Click(close.X, close.Y);
    EXPECT_EQ(form.Count(WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(WinTest, RightClickAsksForAContextMenuThroughTheParents) {
    TTestWindow& form = TopLevel(100, 100, 300, 200);
    TTestWindow& child = Child(form.Handle, 10, 10, 100, 50);
    host.Click(120, 120, mbRight);
    ASSERT_NE(form.Last(WM_CONTEXTMENU), nullptr);
    EXPECT_EQ(form.Last(WM_CONTEXTMENU)->WParam, WPARAM(child.Handle));
    EXPECT_EQ(form.Last(WM_CONTEXTMENU)->LParam, MAKELPARAM(120, 120));
    // Alt+F4 closes the top-level window.
    SetFocus(child.Handle);
    const HWND h = form.Handle;
    host.PressKey(VK_F4, {ssAlt});
    EXPECT_FALSE(IsWindow(h));
    host.ReleaseModifiers();
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(WinTest, ReparentingUnderAHiddenWindowGivesUpFocusAndCapture) {
    TTestWindow& form = TopLevel(0, 0, 300, 200);
    TTestWindow& hidden = Child(form.Handle, 0, 0, 100, 100);
    ShowWindow(hidden.Handle, SW_HIDE);
    TTestWindow& edit = Child(form.Handle, 150, 0, 100, 20);
    SetFocus(edit.Handle);
    SetCapture(edit.Handle);
    SetParent(edit.Handle, hidden.Handle);
    EXPECT_EQ(GetFocus(), HWND(0));
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(edit.Count(WM_CANCELMODE), 1);
    // Into a visible, enabled parent both are kept.
    SetParent(edit.Handle, form.Handle);
    SetFocus(edit.Handle);
    TTestWindow& other = Child(form.Handle, 0, 120, 100, 20);
    SetParent(edit.Handle, other.Handle);
    EXPECT_EQ(GetFocus(), edit.Handle);
}

} // namespace
} // namespace vcl::test
