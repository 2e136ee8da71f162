// Painting: update regions and WM_PAINT, clipping between windows, device
// contexts, ScrollWindowEx, and the composed desktop.
#include "WinTestSupport.h"

namespace vcl::test {
namespace {

uint32_t Px(TColor c) { return ColorToPixel(c); }

class Paint : public WinTest {
protected:
    void SetUp() override {
        form = &TopLevel(100, 100, 300, 200, WS_POPUP, 0, 0, clWhite);
        host.ProcessMessages();
        form->Clear();
    }
    TTestWindow* form = nullptr;
};

TEST_F(Paint, PaintIsClippedToTheUpdateRegion) {
    form->Color = clRed;
    TRect r = Rect(10, 20, 30, 40);
    InvalidateRect(form->Handle, &r, false);
    host.ProcessMessages();
    ASSERT_EQ(form->Count(WM_PAINT), 1);
    EXPECT_EQ(form->PaintRects.back(), r);
    // The handler filled the whole client area; only the update region changed.
    EXPECT_EQ(host.Pixel(110, 120), Px(clRed));
    EXPECT_EQ(host.Pixel(129, 139), Px(clRed));
    EXPECT_EQ(host.Pixel(130, 120), Px(clWhite));
    EXPECT_EQ(host.Pixel(109, 120), Px(clWhite));
    // Two rectangles make one paint; the update region is empty afterwards.
    form->Clear();
    TRect a = Rect(0, 0, 5, 5), b = Rect(50, 50, 60, 60);
    InvalidateRect(form->Handle, &a, false);
    InvalidateRect(form->Handle, &b, false);
    host.ProcessMessages();
    EXPECT_EQ(form->Count(WM_PAINT), 1);
    EXPECT_EQ(form->PaintRects.back(), Rect(0, 0, 60, 60));
    EXPECT_EQ(host.Pixel(130, 130), Px(clWhite)) << "between the two rectangles nothing was painted";
    EXPECT_FALSE(GetUpdateRect(form->Handle, nullptr, false));
}

TEST_F(Paint, EraseBackgroundOnlyWhenAsked) {
    TCreateWindowParams p;
    p.Style = WS_CHILD | WS_VISIBLE;
    p.X = 10, p.Y = 10, p.Width = 50, p.Height = 50;
    p.WndParent = form->Handle;
    p.Background = clBlue;
    TTestWindow& c = Make(p);
    c.OnMessage = [&](TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        BeginPaint(c.Handle, ps);   // paints nothing itself
        EndPaint(c.Handle, ps);
        return true;
    };
    host.ProcessMessages();
    EXPECT_EQ(host.Pixel(120, 120), Px(clBlue));
    c.Clear();
    InvalidateRect(c.Handle, nullptr, false);
    host.ProcessMessages();
    EXPECT_EQ(c.Count(WM_ERASEBKGND), 0);
    InvalidateRect(c.Handle, nullptr, true);
    host.ProcessMessages();
    EXPECT_EQ(c.Count(WM_ERASEBKGND), 1);
}

TEST_F(Paint, SiblingsAndChildrenClipEachOther) {
    TTestWindow& below = Child(form->Handle, 10, 10, 100, 100, 0, 0, clGreen);
    TTestWindow& above = Child(form->Handle, 50, 50, 100, 100, 0, 0, clBlue);
    host.ProcessMessages();
    // Repainting the parent and the lower sibling leaves the upper sibling intact.
    InvalidateRect(form->Handle, nullptr, true);
    InvalidateRect(below.Handle, nullptr, true);
    host.ProcessMessages();
    EXPECT_EQ(host.Pixel(170, 170), Px(clBlue));    // overlap: above wins
    EXPECT_EQ(host.Pixel(120, 120), Px(clGreen));
    EXPECT_EQ(host.Pixel(280, 280), Px(clWhite));
    // Moving the upper one away exposes the lower one and the parent there.
    below.Clear();
    form->Clear();
    SetWindowPos(above.Handle, 0, 180, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    host.ProcessMessages();
    EXPECT_EQ(below.Count(WM_PAINT), 1);
    EXPECT_EQ(form->Count(WM_PAINT), 1);
    EXPECT_EQ(host.Pixel(230, 230), Px(clWhite));
    EXPECT_EQ(host.Pixel(170, 170), Px(clGreen));
    EXPECT_EQ(host.Pixel(285, 115), Px(clBlue));
    // SWP_NOREDRAW: nothing is repainted, the old pixels stay.
    below.Clear();
    above.Clear();
    form->Clear();
    SetWindowPos(above.Handle, 0, 0, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    host.ProcessMessages();
    EXPECT_EQ(form->Count(WM_PAINT) + above.Count(WM_PAINT) + below.Count(WM_PAINT), 0);
    EXPECT_EQ(host.Pixel(285, 115), Px(clBlue));
}

TEST_F(Paint, ScrollWindowExMovesPixelsAndInvalidatesTheExposedStrip) {
    // A pattern of vertical stripes, 10 pixels each, in a 300 x 200 client.
    const TColor stripes[] = {clRed, clGreen, clBlue, clYellow, clAqua, clFuchsia};
    form->OnMessage = [&](TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(form->Handle, ps);
        form->PaintRects.push_back(ps.rcPaint);
        for (int x = 0; x < 300; x += 10) {
            HBRUSH b = CreateSolidBrush(ColorToRGB(stripes[(x / 10) % 6]));
            FillRect(dc, Rect(x, 0, x + 10, 200), b);
            DeleteObject(b);
        }
        EndPaint(form->Handle, ps);
        return true;
    };
    InvalidateRect(form->Handle, nullptr, false);
    host.ProcessMessages();
    ASSERT_EQ(host.Pixel(100 + 25, 150), Px(clBlue));

    // Scroll the area right of a 12-pixel fixed column left by 30, as a grid does.
    form->PaintRects.clear();
    form->OnMessage = [&](TMessage& m) {
        if (m.Msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(form->Handle, ps);
        form->PaintRects.push_back(ps.rcPaint);
        HBRUSH b = CreateSolidBrush(ColorToRGB(clBlack));
        FillRect(dc, Rect(0, 0, 300, 200), b);
        DeleteObject(b);
        EndPaint(form->Handle, ps);
        return true;
    };
    TRect area = Rect(12, 0, 300, 200);
    TRect exposed;
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ScrollWindowEx(form->Handle, -30, 0, &area, &area, rgn, &exposed, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(exposed, Rect(270, 0, 300, 200));
    EXPECT_EQ(GetRegion(rgn)->Bounds(), exposed);
    DeleteObject(rgn);
    // Pixels moved: client x 20 shows what was at x 50 (stripe 5, fuchsia),
    // the fixed column left of x 12 kept its red and green.
    EXPECT_EQ(host.Pixel(100 + 20, 150), Px(clFuchsia));
    EXPECT_EQ(host.Pixel(100 + 12, 150), Px(clAqua)) << "x 12 shows x 42 (index 4)";
    EXPECT_EQ(host.Pixel(100 + 5, 150), Px(clRed));
    EXPECT_EQ(host.Pixel(100 + 11, 150), Px(clGreen));
    // The strip is repainted (black here), nothing else.
    host.ProcessMessages();
    ASSERT_EQ(form->PaintRects.size(), 1u);
    EXPECT_EQ(form->PaintRects[0], exposed);
    EXPECT_EQ(host.Pixel(100 + 270, 150), Px(clBlack));
    EXPECT_EQ(host.Pixel(100 + 269, 150), Px(stripes[(299 / 10) % 6]));

    // Without SW_INVALIDATE the strip is reported but not invalidated.
    form->PaintRects.clear();
    ScrollWindowEx(form->Handle, 10, 0, &area, &area, nullptr, &exposed, 0);
    EXPECT_EQ(exposed, Rect(12, 0, 22, 200));
    host.ProcessMessages();
    EXPECT_TRUE(form->PaintRects.empty());
}

TEST_F(Paint, ScrollingMovesAPendingUpdateRegion) {
    form->OnMessage = [](TMessage& m) { return m.Msg == WM_PAINT && false; };
    TRect pending = Rect(100, 10, 110, 20);
    InvalidateRect(form->Handle, &pending, false);
    ScrollWindowEx(form->Handle, -20, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(form->Handle, rgn, false);
    TRegion expected(Rect(80, 10, 90, 20));
    expected.Union(Rect(280, 0, 300, 200));
    EXPECT_EQ(*GetRegion(rgn), expected);
    DeleteObject(rgn);
}

TEST_F(Paint, ScrollingUnderAnOverlappingSiblingExposesWhatWasHidden) {
    TTestWindow& grid = Child(form->Handle, 0, 0, 200, 100, 0, 0, clGreen);
    Child(form->Handle, 50, 0, 20, 100, 0, 0, clBlue);   // a sibling above the grid
    host.ProcessMessages();
    grid.Clear();
    TRect exposed;
    ScrollWindowEx(grid.Handle, -40, 0, nullptr, nullptr, nullptr, &exposed, SW_INVALIDATE);
    // Pixels from under the sibling (50..70) would land on 10..30: they are exposed instead.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(grid.Handle, rgn, false);
    EXPECT_TRUE(GetRegion(rgn)->ContainsRect(Rect(10, 0, 30, 100)));
    EXPECT_TRUE(GetRegion(rgn)->ContainsRect(Rect(160, 0, 200, 100)));
    EXPECT_FALSE(GetRegion(rgn)->IntersectsRect(Rect(0, 0, 10, 100)));
    DeleteObject(rgn);
}

TEST_F(Paint, UpdateWindowPaintsAtOnce) {
    InvalidateRect(form->Handle, nullptr, false);
    EXPECT_EQ(form->Count(WM_PAINT), 0);
    UpdateWindow(form->Handle);
    EXPECT_EQ(form->Count(WM_PAINT), 1);
    UpdateWindow(form->Handle);   // nothing left to paint
    EXPECT_EQ(form->Count(WM_PAINT), 1);
}

TEST_F(Paint, DeviceContexts) {
    // GetDC(0) measures text without any window.
    HDC screen = GetDC(0);
    ASSERT_NE(screen, nullptr);
    TSize size;
    EXPECT_TRUE(GetTextExtentPoint32(screen, "Wg", &size));
    EXPECT_GT(size.cx, 0);
    EXPECT_GT(size.cy, 0);
    EXPECT_EQ(ReleaseDC(0, screen), 1);
    EXPECT_EQ(ReleaseDC(0, screen), 0) << "released twice";
    // GetDC on a child draws only on its visible part.
    TTestWindow& c = Child(form->Handle, 10, 10, 50, 50);
    TTestWindow& cover = Child(form->Handle, 30, 10, 50, 50, 0, 0, clBlue);
    host.ProcessMessages();
    HDC dc = GetDC(c.Handle);
    HBRUSH b = CreateSolidBrush(ColorToRGB(clRed));
    FillRect(dc, Rect(0, 0, 50, 50), b);
    DeleteObject(b);
    ReleaseDC(c.Handle, dc);
    EXPECT_EQ(host.Pixel(115, 115), Px(clRed));
    EXPECT_EQ(host.Pixel(135, 115), Px(clBlue));
    (void)cover;
}

TEST_F(Paint, FrameIsDrawnByTheSystem) {
    TTestWindow& w = TopLevel(400, 300, 100, 60, WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, 0, clWhite);
    host.ProcessMessages();
    EXPECT_EQ(host.Pixel(400, 300), Px(clWindowFrame));   // the 1-pixel border
    EXPECT_EQ(host.Pixel(401, 301), Px(clBtnShadow));     // sunken edge, outer top-left
    EXPECT_EQ(host.Pixel(402, 302), Px(cl3DDkShadow));    // inner top-left
    EXPECT_EQ(host.Pixel(403, 303), Px(clWhite));         // the client
    EXPECT_EQ(host.Pixel(498, 358), Px(clBtnHighlight));  // outer bottom-right
    EXPECT_EQ(host.Pixel(497, 357), Px(cl3DLight));       // inner bottom-right
    (void)w;
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

// A classic-looking desktop written to the build folder to look at: a form
// with a caption, a grid-like child with a client edge and both scroll bars,
// and a drop-down above it. The checks pin the parts that must be there.
TEST_F(WinTest, DesktopScreenshot) {
    TTestWindow& form = TopLevel(40, 30, 360, 240, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0,
                                 clBtnFace);
    SetWindowText(form.Handle, "Crossweft");
    TTestWindow& grid = Child(form.Handle, 8, 8, 300, 160, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, clWindow);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = 999, si.nPage = 280, si.nPos = 200;
    SetScrollInfo(grid.Handle, SB_HORZ, si, true);
    si.nMax = 99, si.nPage = 10, si.nPos = 0;
    SetScrollInfo(grid.Handle, SB_VERT, si, true);
    TTestWindow& drop = TopLevel(230, 180, 120, 90, WS_POPUP | WS_BORDER, WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
                                 form.Handle, clInfoBk);
    SetActiveWindow(form.Handle);
    host.ProcessMessages();
    (void)drop;
    EXPECT_EQ(host.Pixel(300, 40), ColorToPixel(clActiveCaption));
    EXPECT_EQ(host.Pixel(240, 260), ColorToPixel(clInfoBk));
    TPoint g{0, 0};
    ClientToScreen(grid.Handle, g);
    EXPECT_EQ(host.Pixel(g.X + 5, g.Y + 5), ColorToPixel(clWindow));
    host.SavePng(std::string(CW_BUILD_DIR) + "/win-desktop.png");
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(WinTest, RecordedPaintCallsAreInClientCoordinates) {
    TTestWindow& form = TopLevel(50, 50, 200, 100, WS_POPUP | WS_BORDER);
    TTestWindow& grid = Child(form.Handle, 10, 10, 100, 50, 0, WS_EX_CLIENTEDGE);
    host.ProcessMessages();
    TGdiRecorder rec;
    SetWindowRecorder(grid.Handle, &rec);
    TRect r = Rect(3, 4, 20, 30);
    InvalidateRect(grid.Handle, &r, false);
    host.ProcessMessages();
    std::vector<TGdiCall> fills = rec.Find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Rect, Rect(0, 0, 96, 46)) << "the handler fills its whole client area";
    EXPECT_EQ(fills[0].Target, "window");
    SetWindowRecorder(grid.Handle, nullptr);
    InvalidateRect(grid.Handle, nullptr, false);
    host.ProcessMessages();
    EXPECT_EQ(rec.Find("FillRect").size(), 1u);
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(WinTest, AContextOutlivingItsWindowStaysHarmless) {
    TTestWindow& form = TopLevel(0, 0, 100, 100);
    TTestWindow& child = Child(form.Handle, 10, 10, 50, 50);
    HDC dc = GetDC(child.Handle);
    HDC frameDc = GetWindowDC(form.Handle);
    DestroyWindow(form.Handle);
    HBRUSH b = CreateSolidBrush(ColorToRGB(clRed));
    FillRect(dc, Rect(0, 0, 50, 50), b);        // draws into the orphaned pixels
    FillRect(frameDc, Rect(0, 0, 100, 100), b);
    DeleteObject(b);
    EXPECT_EQ(ReleaseDC(0, dc), 1);
    EXPECT_EQ(ReleaseDC(0, frameDc), 1);
    // Resizing a top-level window while a context is out: the old one keeps its pixels.
    TTestWindow& w = TopLevel(0, 0, 100, 100);
    HDC old = GetDC(w.Handle);
    SetWindowPos(w.Handle, 0, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
    PatBlt(old, 0, 0, 300, 300, BLACKNESS);
    ReleaseDC(w.Handle, old);
    host.ProcessMessages();
    EXPECT_EQ(host.Pixel(250, 250), ColorToPixel(clWhite));
}

} // namespace
} // namespace vcl::test
