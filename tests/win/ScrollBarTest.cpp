// Scroll bars: showing, hiding and disabling by SetScrollInfo, the parts'
// geometry, and the SB_* codes that presses and drags send.
#include "WinTestSupport.h"

namespace vcl::test {
namespace {

// A bordered 300 x 120 window at (100, 100) whose horizontal bar spans
// window x 1..299 (screen 101..399) and y 103..119 (screen 203..219).
class ScrollBar : public WinTest {
protected:
    void SetUp() override {
        w = &TopLevel(100, 100, 300, 120, WS_POPUP | WS_BORDER);
        w->OnMessage = [this](TMessage& m) {
            if (m.Msg == WM_HSCROLL || m.Msg == WM_VSCROLL) {
                codes.push_back(m.WParamLo());
                positions.push_back(SHORT(m.WParamHi()));
            }
            return false;
        };
        host.ProcessMessages();
    }
    void SetRange(int nMin, int nMax, UINT page, int pos, UINT extra = SIF_DISABLENOSCROLL, int bar = SB_HORZ) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
        si.nMin = nMin, si.nMax = nMax, si.nPage = page, si.nPos = pos;
        SetScrollInfo(w->Handle, bar, si, true);
    }
    TPoint ScreenOf(TPoint windowPt) const { return {windowPt.X + 100, windowPt.Y + 100}; }
    TPoint Centre(const TRect& r) const { return ScreenOf({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}); }
    void Clear() {
        codes.clear();
        positions.clear();
    }
    TTestWindow* w = nullptr;
    std::vector<WORD> codes;
    std::vector<int> positions;
};

TEST_F(ScrollBar, ShownWhenNeededDisabledOrHiddenOtherwise) {
    TRect client;
    w->Clear();
    SetRange(0, 999, 298, 0, 0);
    EXPECT_TRUE(GetWindowLong(w->Handle, GWL_STYLE) & WS_HSCROLL);
    GetClientRect(w->Handle, client);
    EXPECT_EQ(client.Height(), 118 - 16);
    ASSERT_NE(w->Last(WM_SIZE), nullptr) << "the client area shrank";
    EXPECT_EQ(w->Last(WM_SIZE)->LParam, MAKELPARAM(298, 102));
    TScrollBarParts p = GetScrollBarParts(w->Handle, SB_HORZ);
    EXPECT_TRUE(p.Visible);
    EXPECT_TRUE(p.Enabled);
    EXPECT_EQ(p.Bar, Rect(1, 103, 299, 119));
    EXPECT_EQ(p.ArrowLow, Rect(1, 103, 17, 119));
    EXPECT_EQ(p.ArrowHigh, Rect(283, 103, 299, 119));
    EXPECT_EQ(p.Thumb.Left, 17);
    EXPECT_EQ(p.Thumb.Width(), 266 * 298 / 1000);
    // Everything fits: hidden without SIF_DISABLENOSCROLL, shown disabled with it.
    SetRange(0, 100, 298, 0, 0);
    EXPECT_FALSE(GetWindowLong(w->Handle, GWL_STYLE) & WS_HSCROLL);
    GetClientRect(w->Handle, client);
    EXPECT_EQ(client.Height(), 118);
    SetRange(0, 100, 298, 0, SIF_DISABLENOSCROLL);
    p = GetScrollBarParts(w->Handle, SB_HORZ);
    EXPECT_TRUE(p.Visible);
    EXPECT_FALSE(p.Enabled);
    EXPECT_TRUE(p.Thumb.IsEmpty());
    // The disabled look: greyed arrows, no thumb.
    host.ProcessMessages();
    SetRange(0, 999, 298, 0);
    host.ProcessMessages();
    const uint32_t enabledArrow = host.Pixel(100 + 7, 100 + 111);
    SetRange(0, 100, 298, 0);
    host.ProcessMessages();
    EXPECT_EQ(enabledArrow, ColorToPixel(clBlack)) << "the enabled arrow glyph is black";
    EXPECT_NE(host.Pixel(100 + 7, 100 + 111), ColorToPixel(clBlack)) << "a disabled arrow is greyed";
    // Clicks on a disabled bar send nothing.
    Clear();
    host.Click(108, 211);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ScrollBar, PositionAndPageAreClamped) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0, si.nMax = 99, si.nPage = 500, si.nPos = 50;
    EXPECT_EQ(SetScrollInfo(w->Handle, SB_HORZ, si, false), 0);
    SCROLLINFO got;
    got.fMask = SIF_ALL;
    GetScrollInfo(w->Handle, SB_HORZ, got);
    EXPECT_EQ(got.nPage, 100u);
    si.nPage = 10, si.nPos = 1000;
    EXPECT_EQ(SetScrollInfo(w->Handle, SB_HORZ, si, false), 90);
    si.fMask = SIF_POS;
    si.nPos = -5;
    EXPECT_EQ(SetScrollInfo(w->Handle, SB_HORZ, si, false), 0);
    EXPECT_EQ(SetScrollPos(w->Handle, SB_HORZ, 40, false), 0);
    EXPECT_EQ(GetScrollPos(w->Handle, SB_HORZ), 40);
}

TEST_F(ScrollBar, PressesSendLineAndPageCodesAndRepeat) {
    SetRange(0, 999, 298, 300);
    const TScrollBarParts p = GetScrollBarParts(w->Handle, SB_HORZ);
    struct Case {
        TPoint at;
        WORD code;
    } cases[] = {
        {Centre(p.ArrowLow), SB_LINELEFT},
        {Centre(p.ArrowHigh), SB_LINERIGHT},
        {ScreenOf({p.Track.Left + 2, 110}), SB_PAGELEFT},
        {ScreenOf({p.Track.Right - 2, 110}), SB_PAGERIGHT},
    };
    for (const Case& c : cases) {
        Clear();
        host.MouseDown(c.at.X, c.at.Y);
        EXPECT_EQ(GetCapture(), w->Handle);
        host.MouseUp(c.at.X, c.at.Y);
        EXPECT_EQ(codes, (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.at.X;
        EXPECT_EQ(GetCapture(), HWND(0));
        EXPECT_EQ(w->Count(WM_LBUTTONDOWN) + w->Count(WM_LBUTTONUP), 0) << "the bar's clicks are non-client";
        host.Advance(1000);
    }
    // Held down: first repeat after 400 ms, then every 50 ms.
    Clear();
    TPoint a = Centre(p.ArrowHigh);
    host.MouseDown(a.X, a.Y);
    host.Advance(399);
    EXPECT_EQ(codes.size(), 1u);
    host.Advance(1 + 50 * 4);
    EXPECT_EQ(codes.size(), 1u + 1 + 4);
    // Leaving the arrow pauses the repeat; coming back resumes it.
    host.MouseMove(a.X, a.Y - 40);
    host.Advance(200);
    EXPECT_EQ(codes.size(), 6u);
    host.MouseMove(a.X, a.Y);
    host.Advance(100);
    EXPECT_EQ(codes.size(), 8u);
    host.MouseUp(a.X, a.Y);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (size_t i = 0; i + 1 < codes.size(); ++i) EXPECT_EQ(codes[i], SB_LINERIGHT);
    host.Advance(1000);
    EXPECT_EQ(codes.size(), 9u) << "no repeats after the release";
}

TEST_F(ScrollBar, PageRepeatStopsWhenTheThumbReachesTheMouse) {
    // A window that scrolls as told, like the grid.
    w->OnMessage = [this](TMessage& m) {
        if (m.Msg != WM_HSCROLL) return false;
        codes.push_back(m.WParamLo());
        int pos = GetScrollPos(w->Handle, SB_HORZ);
        if (m.WParamLo() == SB_PAGERIGHT) SetScrollPos(w->Handle, SB_HORZ, pos + 100, true);
        return true;
    };
    SetRange(0, 999, 100, 0);
    const TScrollBarParts p = GetScrollBarParts(w->Handle, SB_HORZ);
    TPoint at = ScreenOf({p.Track.Left + 120, 110});
    host.MouseDown(at.X, at.Y);
    host.Advance(2000);
    host.MouseUp(at.X, at.Y);
    // Each page moves the thumb about 24 pixels; it covers the mouse after 4-5 pages.
    const int pages = int(std::count(codes.begin(), codes.end(), SB_PAGERIGHT));
    EXPECT_GE(pages, 4);
    EXPECT_LE(pages, 5);
    const TScrollBarParts after = GetScrollBarParts(w->Handle, SB_HORZ);
    EXPECT_LE(after.Thumb.Left, p.Track.Left + 120 + 1);
}

TEST_F(ScrollBar, DraggingTheThumbTracksPositions) {
    SetRange(0, 999, 298, 0);
    const TScrollBarParts p = GetScrollBarParts(w->Handle, SB_HORZ);
    const int usable = p.Track.Width() - p.Thumb.Width();   // pixels of thumb travel
    TPoint grab = Centre(p.Thumb);
    Clear();
    host.MouseDown(grab.X, grab.Y);
    EXPECT_TRUE(codes.empty()) << "pressing the thumb sends nothing yet";
    host.MouseMove(grab.X + usable / 2, grab.Y);
    host.MouseMove(grab.X + usable * 2, grab.Y + 30);   // beyond the end: clamped
    host.MouseMove(grab.X + usable * 2, grab.Y + 30);   // no change: no message
    host.MouseUp(grab.X + usable * 2, grab.Y + 30);
    const int maxPos = 999 - 297;
    ASSERT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_NEAR(positions[0], maxPos / 2, 3);
    EXPECT_EQ(positions[1], maxPos);
    EXPECT_EQ(positions[2], maxPos);
    // The window did not set the position: the thumb springs back.
    EXPECT_EQ(GetScrollPos(w->Handle, SB_HORZ), 0);
    EXPECT_EQ(GetScrollBarParts(w->Handle, SB_HORZ).Thumb, p.Thumb);
    // While dragging, SIF_TRACKPOS reports the thumb.
    host.MouseDown(grab.X, grab.Y);
    host.MouseMove(grab.X + 10, grab.Y);
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    GetScrollInfo(w->Handle, SB_HORZ, si);
    EXPECT_EQ(si.nTrackPos, positions.back());
    EXPECT_GT(si.nTrackPos, 0);
    // WM_CANCELMODE ends the drag.
    Clear();
    SendMessage(w->Handle, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(codes, (std::vector<WORD>{SB_ENDSCROLL}));
    EXPECT_EQ(GetCapture(), HWND(0));
    host.MouseMove(grab.X + 50, grab.Y);
    EXPECT_EQ(codes.size(), 1u);
    host.MouseUp(grab.X + 50, grab.Y);
}

TEST_F(ScrollBar, VerticalBarToo) {
    SetRange(0, 99, 10, 0, SIF_DISABLENOSCROLL, SB_VERT);
    const TScrollBarParts p = GetScrollBarParts(w->Handle, SB_VERT);
    EXPECT_EQ(p.Bar, Rect(283, 1, 299, 119));
    TRect client;
    GetClientRect(w->Handle, client);
    EXPECT_EQ(client.Width(), 298 - 16);
    Clear();
    TPoint down = Centre(p.ArrowHigh);
    host.Click(down.X, down.Y);
    EXPECT_EQ(w->Count(WM_VSCROLL), 2);
    EXPECT_EQ(codes, (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    // With WS_EX_LEFTSCROLLBAR the bar moves to the left and the client right.
    SetWindowLong(w->Handle, GWL_EXSTYLE, WS_EX_LEFTSCROLLBAR);
    EXPECT_EQ(GetScrollBarParts(w->Handle, SB_VERT).Bar, Rect(1, 1, 17, 119));
    TPoint origin{0, 0};
    ClientToScreen(w->Handle, origin);
    EXPECT_EQ(origin, (TPoint{117, 101}));
    SetWindowLong(w->Handle, GWL_EXSTYLE, 0);
    // Hit testing names the bars.
    EXPECT_EQ(SendMessage(w->Handle, WM_NCHITTEST, 0, MAKELPARAM(down.X, down.Y)), HTVSCROLL);
    EXPECT_EQ(SendMessage(w->Handle, WM_NCHITTEST, 0, MAKELPARAM(150, 150)), HTCLIENT);
    EXPECT_EQ(SendMessage(w->Handle, WM_NCHITTEST, 0, MAKELPARAM(100, 150)), HTBORDER);
    EXPECT_EQ(SendMessage(w->Handle, WM_NCHITTEST, 0, MAKELPARAM(99, 150)), HTNOWHERE);
}

TEST_F(ScrollBar, DestroyedWhileTracking) {
    SetRange(0, 999, 298, 300);
    const TScrollBarParts p = GetScrollBarParts(w->Handle, SB_HORZ);
    TPoint a = Centre(p.ArrowLow);
    host.MouseDown(a.X, a.Y);
    DestroyWindow(w->Handle);
    EXPECT_EQ(GetCapture(), HWND(0));
    host.Advance(1000);
    host.MouseUp(a.X, a.Y);
    EXPECT_EQ(CheckWindowTree(), "");
}

} // namespace
} // namespace vcl::test
