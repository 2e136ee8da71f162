// Pixel rules of fills, blits, lines and rectangles; clipping, origins and SaveDC nesting.
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vcl {
namespace {

constexpr uint32_t W = 0xFFFFFF, K = 0x000000;

class GdiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface.SetSize(40, 30);
        surface.Fill(surface.BoundsRect(), W);
        dc = CreateSurfaceDC(&surface);
    }
    void TearDown() override { DeleteDC(dc); }
    // Rows of the area as strings: '#' black, '.' white, '?' anything else.
    std::string Art(TRect r) const {
        std::string s;
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x) {
                uint32_t p = surface.Pixel(x, y);
                s += p == K ? '#' : p == W ? '.' : '?';
            }
            s += '\n';
        }
        return s;
    }
    int CountPixels(uint32_t px) const {
        int n = 0;
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x) n += surface.Pixel(x, y) == px;
        return n;
    }
    TSurface surface;
    HDC dc = nullptr;
};

TEST_F(GdiFixture, FillRectHoldsLeftTopNotRightBottom) {
    HBRUSH b = CreateSolidBrush(0);
    FillRect(dc, Rect(1, 1, 4, 3), b);
    DeleteObject(b);
    EXPECT_EQ(Art(Rect(0, 0, 5, 4)),
              ".....\n"
              ".###.\n"
              ".###.\n"
              ".....\n");
}

TEST_F(GdiFixture, FillRectIgnoresRop2AndColorsConvert) {
    SetROP2(dc, R2_XORPEN);
    HBRUSH b = CreateSolidBrush(RGB(0x11, 0x22, 0x33));
    FillRect(dc, Rect(0, 0, 2, 2), b);
    DeleteObject(b);
    EXPECT_EQ(surface.Pixel(0, 0), 0x112233u);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x11, 0x22, 0x33));
}

TEST_F(GdiFixture, LinesLeaveOutTheirEndPoint) {
    SelectObject(dc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 5, 1);           // (1..4, 1)
    LineTo(dc, 5, 4);           // (5, 1..3)
    TPoint diag[] = {{0, 5}, {3, 8}};
    Polyline(dc, diag, 2);      // (0,5) (1,6) (2,7)
    EXPECT_EQ(Art(Rect(0, 0, 7, 9)),
              ".......\n"
              ".#####.\n"
              ".....#.\n"
              ".....#.\n"
              ".......\n"
              "#......\n"
              ".#.....\n"
              "..#....\n"
              ".......\n");
    TPoint p;
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p, Point(5, 4));
}

TEST_F(GdiFixture, XorPenAndDottedPenDrawnTwiceRestore) {
    surface.Fill(Rect(0, 0, 40, 15), 0x336699);
    TSurface before = surface;
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0x12, 0x34, 0x56));
    HPEN old = SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    for (int pass = 0; pass < 2; ++pass) {
        MoveToEx(dc, 0, 10, nullptr);
        LineTo(dc, 39, 10);
        TPoint pts[] = {{2, 2}, {30, 20}, {5, 25}};
        Polyline(dc, pts, 3);
        if (pass == 0) { EXPECT_FALSE(surface == before); }
    }
    EXPECT_TRUE(surface == before);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST_F(GdiFixture, DottedPenPatternAndBackgroundMode) {
    HPEN pen = CreatePen(PS_DOT, 1, 0);
    SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 14, 0);
    EXPECT_EQ(Art(Rect(0, 0, 15, 1)), "###...###...##.\n");
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 6, 1);
    EXPECT_EQ(surface.Pixel(3, 1), 0xFF0000u);   // the gaps take the background colour
    EXPECT_EQ(surface.Pixel(2, 1), K);
    SelectObject(dc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
}

TEST_F(GdiFixture, NotPenInvertsAndNullPenDrawsNothing) {
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 0);
    EXPECT_EQ(Art(Rect(0, 0, 4, 1)), "###.\n");
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    MoveToEx(dc, 0, 2, nullptr);
    LineTo(dc, 3, 2);
    EXPECT_EQ(Art(Rect(0, 2, 4, 3)), "....\n");
}

TEST_F(GdiFixture, RectangleOutlineInteriorAndNullPen) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 0, 0, 5, 4);
    EXPECT_EQ(Art(Rect(0, 0, 6, 5)),
              "#####.\n"
              "#???#.\n"
              "#???#.\n"
              "#####.\n"
              "......\n");
    SelectObject(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)));
    Rectangle(dc, 10, 0, 14, 3);   // fills (10, 0, 13, 2)
    EXPECT_EQ(surface.Pixel(12, 1), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(13, 1), W);
    EXPECT_EQ(surface.Pixel(12, 2), W);
    SelectObject(dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(red);
}

TEST_F(GdiFixture, EllipseAndPolygonStayInsideTheirBounds) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Ellipse(dc, 2, 2, 12, 8);
    EXPECT_EQ(surface.Pixel(7, 5), 0xFF0000u);   // interior
    EXPECT_EQ(surface.Pixel(2, 5), K);           // outline at the left extreme
    EXPECT_EQ(surface.Pixel(2, 2), W);           // corners stay outside
    EXPECT_EQ(surface.Pixel(11, 7), W);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(surface.Pixel(x, 8), W) << x;   // bottom excluded
    TPoint tri[] = {{20, 2}, {30, 2}, {20, 12}};
    Polygon(dc, tri, 3);
    EXPECT_EQ(surface.Pixel(22, 4), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(20, 2), K);
    EXPECT_EQ(surface.Pixel(29, 11), W);
    SelectObject(dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(red);
}

TEST_F(GdiFixture, FrameRectAndPatBltRops) {
    HBRUSH b = CreateSolidBrush(0);
    FrameRect(dc, Rect(0, 0, 4, 3), b);
    EXPECT_EQ(Art(Rect(0, 0, 4, 3)), "####\n#..#\n####\n");
    PatBlt(dc, 0, 5, 3, 1, BLACKNESS);
    PatBlt(dc, 1, 5, 1, 1, WHITENESS);
    PatBlt(dc, 0, 6, 2, 1, DSTINVERT);
    SelectObject(dc, b);
    PatBlt(dc, 2, 6, 2, 1, PATCOPY);
    EXPECT_EQ(Art(Rect(0, 5, 4, 7)), "#.#.\n####\n");
    SelectObject(dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DeleteObject(b);
}

TEST_F(GdiFixture, BitBltRasterOperationsTable) {
    TSurface src(1, 1);
    HDC sdc = CreateSurfaceDC(&src);
    struct Case { DWORD rop; uint32_t s, d, expect; };
    const Case cases[] = {
        {SRCCOPY, 0x123456, 0xABCDEF, 0x123456},
        {SRCINVERT, 0xC0C0C0, 0x0F0F0F, 0xCFCFCF},
        {SRCAND, 0xF0F0F0, 0x3C3C3C, 0x303030},
        {SRCPAINT, 0xF00000, 0x0000F0, 0xF000F0},
        {NOTSRCCOPY, 0x00FF00, 0x123456, 0xFF00FF},
        {DSTINVERT, 0x000000, 0x00FF00, 0xFF00FF},
    };
    for (const Case& c : cases) {
        src.SetPixel(0, 0, c.s);
        surface.SetPixel(0, 0, c.d);
        BitBlt(dc, 0, 0, 1, 1, sdc, 0, 0, c.rop);
        EXPECT_EQ(surface.Pixel(0, 0), c.expect) << std::hex << c.rop;
    }
    DeleteDC(sdc);
}

TEST_F(GdiFixture, SrcInvertTwiceRestoresAndOverlappingBlitWorks) {
    for (int x = 0; x < 40; ++x) surface.SetPixel(x, 3, uint32_t(x * 0x030507));
    TSurface before = surface;
    TSurface silver(10, 10);
    silver.Fill(silver.BoundsRect(), 0xC0C0C0);
    HDC sdc = CreateSurfaceDC(&silver);
    BitBlt(dc, 2, 1, 10, 10, sdc, 0, 0, SRCINVERT);
    EXPECT_FALSE(surface == before);
    BitBlt(dc, 2, 1, 10, 10, sdc, 0, 0, SRCINVERT);
    EXPECT_TRUE(surface == before);
    DeleteDC(sdc);
    // Same surface, overlapping: move row 3 right by 2.
    BitBlt(dc, 2, 3, 30, 1, dc, 0, 3, SRCCOPY);
    for (int x = 2; x < 32; ++x) EXPECT_EQ(surface.Pixel(x, 3), before.Pixel(x - 2, 3)) << x;
}

TEST_F(GdiFixture, StretchBltScalesNearestNeighbour) {
    TSurface src(2, 1);
    src.SetPixel(0, 0, K);
    src.SetPixel(1, 0, 0xFF0000);
    HDC sdc = CreateSurfaceDC(&src);
    StretchBlt(dc, 0, 0, 4, 2, sdc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(Art(Rect(0, 0, 5, 2)), "##??.\n##??.\n");
    StretchBlt(dc, 0, 4, 2, 1, sdc, 1, 0, -2, 1, SRCCOPY);   // mirrored
    EXPECT_EQ(surface.Pixel(0, 4), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(1, 4), K);
    DeleteDC(sdc);
}

TEST_F(GdiFixture, ClippingNestsWithSaveDCAndRestoreDC) {
    HBRUSH b = CreateSolidBrush(0);
    int s1 = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 10, 10), SIMPLEREGION);
    int s2 = SaveDC(dc);
    EXPECT_EQ(ExcludeClipRect(dc, 2, 2, 4, 4), COMPLEXREGION);
    EXPECT_FALSE(RectVisible(dc, Rect(2, 2, 4, 4)));
    EXPECT_TRUE(RectVisible(dc, Rect(3, 3, 5, 5)));
    EXPECT_FALSE(RectVisible(dc, Rect(10, 0, 12, 5)));
    FillRect(dc, Rect(0, 0, 40, 30), b);
    EXPECT_EQ(CountPixels(K), 100 - 4);
    EXPECT_EQ(s2, 2);
    EXPECT_TRUE(RestoreDC(dc, -1));   // back to the 10 x 10 clip
    TRect box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, Rect(0, 0, 10, 10));
    EXPECT_TRUE(RectVisible(dc, Rect(2, 2, 4, 4)));
    EXPECT_TRUE(RestoreDC(dc, s1));
    EXPECT_FALSE(RestoreDC(dc, s1));  // already popped
    GetClipBox(dc, &box);
    EXPECT_EQ(box, Rect(0, 0, 40, 30));
    DeleteObject(b);
}

TEST_F(GdiFixture, ViewportOriginAndDeviceOriginShiftDrawing) {
    // A child at (10, 5) of the surface, 8 x 6, half covered by a sibling.
    TRegion visible(Rect(0, 0, 8, 6));
    visible.Subtract(Rect(4, 0, 8, 6));
    HDC child = CreateSurfaceDC(&surface, Point(10, 5), &visible);
    HBRUSH b = CreateSolidBrush(0);
    FillRect(child, Rect(0, 0, 100, 100), b);
    EXPECT_EQ(CountPixels(K), 4 * 6);
    EXPECT_EQ(surface.Pixel(10, 5), K);
    EXPECT_EQ(surface.Pixel(14, 5), W);
    SetViewportOrgEx(child, 2, 1, nullptr);
    EXPECT_EQ(GetPixel(child, 0, 0), 0u);
    TRect box;
    GetClipBox(child, &box);
    EXPECT_EQ(box, Rect(-2, -1, 2, 5));      // logical coordinates
    HRGN r = CreateRectRgn(0, 0, 1, 1);      // device coordinates
    SelectClipRgn(child, r);
    DeleteObject(r);
    GetClipBox(child, &box);
    EXPECT_EQ(box, Rect(-2, -1, -1, 0));
    DeleteObject(b);
    DeleteDC(child);
}

TEST_F(GdiFixture, DeletingASelectedObjectKeepsItAliveUntilDeselected) {
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, b);
    EXPECT_TRUE(DeleteObject(b));
    PatBlt(dc, 0, 0, 1, 1, PATCOPY);            // still usable through the DC
    EXPECT_EQ(surface.Pixel(0, 0), 0x0000FFu);
    SelectObject(dc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));   // frees it (ASan checks)
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));               // stock: kept
}

TEST_F(GdiFixture, MemoryDCDrawsIntoSelectedBitmap) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, 3, 2);
    HBITMAP old = SelectObject(mem, bmp);
    EXPECT_NE(old, nullptr);
    PatBlt(mem, 0, 0, 3, 2, WHITENESS);
    BitBlt(dc, 5, 5, 3, 2, mem, 0, 0, NOTSRCCOPY);
    EXPECT_EQ(surface.Pixel(7, 6), K);
    EXPECT_EQ(GetBitmapSurface(bmp)->Pixel(2, 1), W);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

TEST_F(GdiFixture, HatchBrushFollowsBackgroundMode) {
    HBRUSH h = CreateHatchBrush(HS_HORIZONTAL, 0);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, Rect(0, 0, 8, 8), h);
    EXPECT_EQ(CountPixels(K), 8);                 // one row of eight
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    FillRect(dc, Rect(0, 0, 8, 8), h);
    EXPECT_EQ(surface.Pixel(0, 0), 0xFF0000u);
    DeleteObject(h);
}

TEST_F(GdiFixture, RecorderKeepsLogicalCoordinatesAndState) {
    TGdiRecorder rec;
    SetDCRecorder(dc, &rec);
    SetDCLabel(dc, "window");
    SetViewportOrgEx(dc, 0, 20, nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    SelectObject(dc, pen);
    TPoint line[] = {{12, -1}, {76, -1}};
    Polyline(dc, line, 2);
    HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, Rect(12, 0, 76, 19), b);
    SaveDC(dc);
    IntersectClipRect(dc, 1, 2, 3, 4);
    RestoreDC(dc, -1);
    ASSERT_EQ(rec.Count(), 5u);
    auto polys = rec.Find("Polyline");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0].Points, (std::vector<TPoint>{{12, -1}, {76, -1}}));
    EXPECT_EQ(polys[0].PenColor, RGB(1, 2, 3));
    EXPECT_EQ(polys[0].Origin, Point(0, 20));
    EXPECT_EQ(polys[0].Target, "window");
    auto fills = rec.Find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Rect, Rect(12, 0, 76, 19));
    EXPECT_EQ(fills[0].BrushColor, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(rec.Paints().size(), 2u);
    EXPECT_NE(rec.Dump().find("FillRect@window (12,0,76,19)"), std::string::npos);
    SelectObject(dc, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
}

TEST_F(GdiFixture, HugeCoordinatesCostOnlyTheVisiblePixels) {
    // Each call below would walk billions of pixels if it did not cut to the visible area.
    const int big = 1 << 29;   // so that widths (2^30) still fit an int
    MoveToEx(dc, -big, 5, nullptr);
    LineTo(dc, big, 5);                       // horizontal
    EXPECT_EQ(surface.Pixel(0, 5), K);
    EXPECT_EQ(surface.Pixel(39, 5), K);
    MoveToEx(dc, 7, -big, nullptr);
    LineTo(dc, 7, big);                       // vertical
    EXPECT_EQ(surface.Pixel(7, 29), K);
    TPoint diag[] = {{-big, -big}, {big, big}};
    Polyline(dc, diag, 2);                    // diagonal through (0, 0) .. (29, 29)
    EXPECT_EQ(surface.Pixel(20, 20), K);
    HPEN wide = CreatePen(PS_SOLID, 100000, 0);
    HPEN old = SelectObject(dc, wide);
    MoveToEx(dc, -50000, 60000, nullptr);
    LineTo(dc, 60000, -50000);
    SelectObject(dc, old);
    DeleteObject(wide);
    TPoint tri[] = {{-big, -big}, {big, 0}, {-big, big}};
    Polygon(dc, tri, 3);
    DrawFocusRect(dc, Rect(-big, -big, big, big));
    TRect huge = Rect(-big, -big, big, big);
    DrawFrameControl(dc, huge, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    DrawFrameControl(dc, huge, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    DrawFrameControl(dc, huge, DFC_CAPTION, DFCS_CAPTIONHELP);
    Rectangle(dc, -big, -big, big, big);
    SUCCEED();
}

TEST(SurfaceTest, ScrollMovesPixelsInsideTheArea) {
    TSurface s(4, 4);
    for (int y = 0; y < 4; ++y) s.Fill(Rect(0, y, 4, y + 1), uint32_t(y + 1));
    s.Scroll(Rect(0, 1, 4, 4), 0, -1);   // rows 2,3 move to 1,2; row 3 keeps its pixels
    EXPECT_EQ(s.Pixel(0, 0), 1u);
    EXPECT_EQ(s.Pixel(0, 1), 3u);
    EXPECT_EQ(s.Pixel(0, 2), 4u);
    EXPECT_EQ(s.Pixel(0, 3), 4u);
    s.Scroll(Rect(0, 0, 4, 4), 2, 0);
    EXPECT_EQ(s.Pixel(2, 1), 3u);
    EXPECT_EQ(s.Pixel(3, 0), 1u);
}

// A pattern brush tiles from the brush origin, through a clip with a hole,
// and a solid one-pixel line leaves out its end point in both directions and
// stops at the same hole: the fast paths for both must paint what the
// pixel-by-pixel rules say.
TEST_F(GdiFixture, PatternFillsAndSolidLinesFollowTheClip) {
    HBITMAP pattern = CreateSurfaceBitmap(3, 2);
    TSurface* p = GetBitmapSurface(pattern);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) p->SetPixel(x, y, uint32_t(0x010000 * (y + 1) + x + 1));
    HBRUSH brush = CreatePatternBrush(pattern);
    ExcludeClipRect(dc, 10, 5, 14, 8);   // the hole
    SetBrushOrgEx(dc, 1, 4, nullptr);
    FillRect(dc, Rect(7, 3, 20, 10), brush);
    bool tiled = true;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inFill = x >= 7 && x < 20 && y >= 3 && y < 10;
            const bool inHole = x >= 10 && x < 14 && y >= 5 && y < 8;
            const uint32_t want = inFill && !inHole ? p->Pixel(((x - 1) % 3 + 3) % 3, ((y - 4) % 2 + 2) % 2) : W;
            tiled = tiled && surface.Pixel(x, y) == want;
        }
    EXPECT_TRUE(tiled);
    DeleteObject(brush);
    DeleteObject(pattern);

    surface.Fill(surface.BoundsRect(), W);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    struct Line {
        TPoint From, To;
    };
    const Line lines[] = {
        {{6, 6}, {18, 6}},    // rightwards through the hole (x 10..13, y 5..7)
        {{17, 7}, {5, 7}},    // leftwards through it
        {{8, 6}, {8, 18}},    // downwards beside it
        {{12, 17}, {12, 2}},  // upwards into it
    };
    for (const Line& l : lines) {
        MoveToEx(dc, l.From.X, l.From.Y, nullptr);
        LineTo(dc, l.To.X, l.To.Y);
    }
    auto row = [&](int y) {
        std::string out;
        for (int x = 6; x < 18; ++x) out += surface.Pixel(x, y) == K ? '#' : '.';
        return out;
    };
    auto column = [&](int x) {
        std::string out;
        for (int y = 6; y < 18; ++y) out += surface.Pixel(x, y) == K ? '#' : '.';
        return out;
    };
    EXPECT_EQ(row(6), "####....####");
    EXPECT_EQ(row(7), "####....####");
    EXPECT_EQ(column(8), "############");
    EXPECT_EQ(column(12), "..##########");
    for (const Line& l : lines) EXPECT_EQ(surface.Pixel(l.To.X, l.To.Y), W);   // end points left out
    EXPECT_EQ(surface.Pixel(12, 3), K);   // above the hole
    SelectObject(dc, old);
    DeleteObject(pen);
}

// What Scroll must leave, pixel by pixel: inside the area, a pixel whose source
// (|dx|, |dy| away) lies inside the area takes the source's old value; every
// other pixel keeps its own.
TSurface ScrolledByPixels(const TSurface& Before, TRect Area, int Dx, int Dy) {
    TSurface after = Before;
    IntersectRect(Area, Area, Before.BoundsRect());
    for (int y = Area.Top; y < Area.Bottom; ++y)
        for (int x = Area.Left; x < Area.Right; ++x)
            if (Area.Contains({x - Dx, y - Dy})) after.SetPixel(x, y, Before.Pixel(x - Dx, y - Dy));
    return after;
}

TSurface Numbered(int W, int H) {
    TSurface s(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) s.SetPixel(x, y, uint32_t(y * 1000 + x + 1));
    return s;
}

// Scrolls over whole rows move row places; the pieces outside the area, the
// uncovered rows and later reads (Data, copies, resizes, further scrolls) must
// still see exactly what a pixel copy leaves.
TEST(SurfaceTest, ScrollLeavesWhatAPixelCopyLeaves) {
    struct Case {
        TRect Area;
        int Dx, Dy;
    };
    const Case cases[] = {
        {Rect(0, 2, 40, 12), 0, -1},    // whole rows, up by one
        {Rect(0, 2, 40, 12), 0, 1},     // down by one
        {Rect(0, 0, 40, 12), 0, -6},    // half the area
        {Rect(0, 0, 40, 12), 0, 7},     // more than half: no row places move
        {Rect(2, 1, 38, 11), 0, -3},    // border pieces left and right stay
        {Rect(0, 3, 35, 12), 0, 2},     // a piece on the right only
        {Rect(10, 0, 30, 12), 0, -2},   // half the row outside: pixels move
        {Rect(-5, -4, 60, 8), 0, -1},   // area larger than the surface
        {Rect(0, 0, 40, 12), 3, -1},    // diagonal
        {Rect(0, 0, 40, 12), -4, 0},    // horizontal
        {Rect(0, 5, 40, 6), 0, -1},     // one row: nothing moves into it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area (" << c.Area.Left << ", " << c.Area.Top << ", " << c.Area.Right
                                        << ", " << c.Area.Bottom << ") by (" << c.Dx << ", " << c.Dy << ")");
        TSurface s = Numbered(40, 12);
        const TSurface expected = ScrolledByPixels(s, c.Area, c.Dx, c.Dy);
        s.Scroll(c.Area, c.Dx, c.Dy);
        EXPECT_TRUE(s == expected);
        // A second scroll of a reordered surface, then every reader.
        const TSurface twice = ScrolledByPixels(expected, Rect(0, 1, 40, 11), 0, -2);
        s.Scroll(Rect(0, 1, 40, 11), 0, -2);
        EXPECT_TRUE(s == twice);
        // Presented as a host does, rows in screen order, storage untouched; a
        // window narrower than the surface gets its left part.
        std::vector<uint32_t> shown(size_t(36) * 12, 0xDEADBEEF);
        s.CopyRowsTo(shown.data(), 36, 36, 20);
        bool shownInOrder = true;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 36; ++x) shownInOrder = shownInOrder && (shown[size_t(y * 36 + x)] & 0xFFFFFF) == twice.Pixel(x, y);
        EXPECT_TRUE(shownInOrder);
        const TSurface copy = s;
        EXPECT_TRUE(copy == twice);
        const uint32_t* data = s.Data();
        bool rowsInOrder = true;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x)
                rowsInOrder = rowsInOrder && (data[y * s.Stride() + x] & 0xFFFFFF) == twice.Pixel(x, y);
        EXPECT_TRUE(rowsInOrder);
        // Reordered again after a further scroll (into the spare storage this time).
        const TSurface thrice = ScrolledByPixels(twice, Rect(0, 0, 40, 12), 0, 3);
        s.Scroll(Rect(0, 0, 40, 12), 0, 3);
        data = s.Data();
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x)
                rowsInOrder = rowsInOrder && (data[y * s.Stride() + x] & 0xFFFFFF) == thrice.Pixel(x, y);
        EXPECT_TRUE(rowsInOrder);
        TSurface resized = copy;
        resized.SetSize(30, 14);
        EXPECT_EQ(resized.Pixel(29, 11), twice.Pixel(29, 11));
        EXPECT_EQ(resized.Pixel(5, 13), 0u);
    }
}

TEST(SurfaceTest, HugeSizesAreRefusedBeforeAllocating) {
    TSurface s;
    EXPECT_THROW(s.SetSize(100000, 10), EOutOfResources);
    EXPECT_THROW(s.SetSize(30000, 30000), EOutOfResources);
    EXPECT_THROW(s.SetSize(-1, 3), EOutOfResources);
    EXPECT_EQ(s.Width(), 0);
}

} // namespace
} // namespace vcl
