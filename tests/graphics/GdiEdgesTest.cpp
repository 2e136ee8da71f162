// DrawEdge colours and corners, frame controls, and DrawFocusRect's XOR.
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

class EdgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        surface.SetSize(40, 40);
        surface.Fill(surface.BoundsRect(), kBlank);
        dc = CreateSurfaceDC(&surface);
    }
    void TearDown() override { DeleteDC(dc); }
    static uint32_t Sys(int i) { return ColorToPixel(SysColor(i)); }
    static constexpr uint32_t kBlank = 0x123456;
    TSurface surface;
    HDC dc = nullptr;
};

TEST_F(EdgeFixture, RaisedEdgeColoursAndCorners) {
    TRect r = Rect(2, 2, 10, 8);
    DrawEdge(dc, r, EDGE_RAISED, BF_RECT);
    EXPECT_EQ(surface.Pixel(2, 2), Sys(COLOR_3DLIGHT));       // outer top-left
    EXPECT_EQ(surface.Pixel(3, 3), Sys(COLOR_BTNHIGHLIGHT));  // inner top-left
    EXPECT_EQ(surface.Pixel(9, 7), Sys(COLOR_3DDKSHADOW));    // outer bottom-right
    EXPECT_EQ(surface.Pixel(8, 6), Sys(COLOR_BTNSHADOW));     // inner bottom-right
    EXPECT_EQ(surface.Pixel(9, 2), Sys(COLOR_3DDKSHADOW));    // top-right corner: right side
    EXPECT_EQ(surface.Pixel(2, 7), Sys(COLOR_3DDKSHADOW));    // bottom-left corner: bottom side
    EXPECT_EQ(surface.Pixel(5, 5), kBlank);                  // no BF_MIDDLE: interior untouched
    EXPECT_EQ(surface.Pixel(10, 5), kBlank);                 // right edge excluded
    EXPECT_EQ(r, Rect(2, 2, 10, 8));                          // no BF_ADJUST
}

TEST_F(EdgeFixture, EdgeKindsFlatMonoMiddleAndAdjust) {
    struct Case { UINT edge, flags; uint32_t outerTL, innerTL, outerBR, innerBR; };
    const Case cases[] = {
        {EDGE_SUNKEN, BF_RECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_3DDKSHADOW), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DLIGHT)},
        {EDGE_ETCHED, BF_RECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW)},
        {EDGE_RAISED, BF_RECT | BF_FLAT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNFACE), Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNFACE)},
        {EDGE_RAISED, BF_RECT | BF_MONO, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOW), Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOW)},
        {EDGE_RAISED, BF_RECT | BF_SOFT, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), Sys(COLOR_BTNSHADOW)},
    };
    for (const Case& c : cases) {
        surface.Fill(surface.BoundsRect(), kBlank);
        TRect r = Rect(0, 0, 10, 10);
        DrawEdge(dc, r, c.edge, c.flags | BF_MIDDLE | BF_ADJUST);
        EXPECT_EQ(surface.Pixel(0, 4), c.outerTL) << std::hex << c.flags;
        EXPECT_EQ(surface.Pixel(1, 4), c.innerTL) << std::hex << c.flags;
        EXPECT_EQ(surface.Pixel(9, 4), c.outerBR) << std::hex << c.flags;
        EXPECT_EQ(surface.Pixel(8, 4), c.innerBR) << std::hex << c.flags;
        EXPECT_EQ(surface.Pixel(5, 5), Sys((c.flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
        EXPECT_EQ(r, Rect(2, 2, 8, 8));
    }
}

TEST_F(EdgeFixture, SingleSidesAndEmptyRectangles) {
    // The band notch: a bottom edge, then a top edge on an empty rectangle right below.
    TRect band = Rect(5, 0, 11, 10);
    DrawEdge(dc, band, BDR_RAISEDINNER, BF_BOTTOM);
    TRect empty = Rect(5, 10, 11, 10);
    DrawEdge(dc, empty, BDR_RAISEDINNER, BF_TOP);
    for (int x = 5; x < 11; ++x) {
        EXPECT_EQ(surface.Pixel(x, 9), Sys(COLOR_BTNSHADOW)) << x;
        EXPECT_EQ(surface.Pixel(x, 10), Sys(COLOR_BTNHIGHLIGHT)) << x;
    }
    EXPECT_EQ(surface.Pixel(5, 8), kBlank);
    EXPECT_EQ(surface.Pixel(11, 9), kBlank);
    EXPECT_EQ(surface.Pixel(5, 11), kBlank);
}

TEST_F(EdgeFixture, FocusRectIsDottedAndErasedBySecondCall) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) surface.SetPixel(x, y, uint32_t((x * 7 + y * 13) * 0x010101));
    TSurface before = surface;
    TRect r = Rect(3, 4, 20, 15);
    DrawFocusRect(dc, r);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (surface.Pixel(x, y) != before.Pixel(x, y)) {
                ++changed;
                bool border = (x == r.Left || x == r.Right - 1 || y == r.Top || y == r.Bottom - 1) &&
                              PtInRect(r, Point(x, y));
                EXPECT_TRUE(border) << x << "," << y;
                EXPECT_EQ(surface.Pixel(x, y), ~before.Pixel(x, y) & 0xFFFFFF);
            }
    int perimeter = 2 * r.Width() + 2 * (r.Height() - 2);
    EXPECT_EQ(changed, (perimeter + 1) / 2);   // every other pixel, corners once
    DrawFocusRect(dc, r);
    EXPECT_TRUE(surface == before);
    // A one-pixel-high rectangle: each pixel once, so a second call still erases.
    DrawFocusRect(dc, Rect(0, 30, 9, 31));
    DrawFocusRect(dc, Rect(0, 30, 9, 31));
    EXPECT_TRUE(surface == before);
}

TEST_F(EdgeFixture, CheckBoxStates) {
    auto paint = [&](UINT state) {
        surface.Fill(surface.BoundsRect(), kBlank);
        TRect r = Rect(0, 0, 13, 13);
        DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONCHECK | state);
        return surface;
    };
    TSurface unchecked = paint(0);
    EXPECT_EQ(unchecked.Pixel(0, 0), Sys(COLOR_BTNSHADOW));      // sunken outer
    EXPECT_EQ(unchecked.Pixel(1, 1), Sys(COLOR_3DDKSHADOW));     // sunken inner
    EXPECT_EQ(unchecked.Pixel(6, 6), Sys(COLOR_WINDOW));
    TSurface checked = paint(DFCS_CHECKED);
    EXPECT_EQ(checked.Pixel(6, 8), Sys(COLOR_WINDOWTEXT));       // the tick's centre stroke
    int ink = 0;
    for (int y = 2; y < 11; ++y)
        for (int x = 2; x < 11; ++x) ink += checked.Pixel(x, y) == Sys(COLOR_WINDOWTEXT);
    EXPECT_EQ(ink, 1 + 2 + 4 + 5 + 5 + 3 + 1);   // the 7 x 7 mark's pixels
    TSurface inactive = paint(DFCS_INACTIVE);
    EXPECT_EQ(inactive.Pixel(6, 6), Sys(COLOR_BTNFACE));         // greyed interior
    TSurface flat = paint(DFCS_FLAT | DFCS_CHECKED);
    EXPECT_EQ(flat.Pixel(0, 0), Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(flat.Pixel(1, 1), Sys(COLOR_WINDOW));              // one-pixel flat frame
    EXPECT_EQ(flat.Pixel(12, 12), Sys(COLOR_BTNSHADOW));
    // A larger rectangle centres a 13-pixel box.
    surface.Fill(surface.BoundsRect(), kBlank);
    TRect big = Rect(0, 0, 21, 17);
    DrawFrameControl(dc, big, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(surface.Pixel(3, 1), kBlank);
    EXPECT_EQ(surface.Pixel(4, 2), Sys(COLOR_BTNSHADOW));
}

TEST_F(EdgeFixture, ComboArrowButtonPushedAndInactive) {
    auto paint = [&](UINT state) {
        surface.Fill(surface.BoundsRect(), kBlank);
        TRect r = Rect(0, 0, 17, 17);
        DrawFrameControl(dc, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
        return surface;
    };
    TSurface normal = paint(0);
    EXPECT_EQ(normal.Pixel(0, 0), Sys(COLOR_BTNHIGHLIGHT));   // soft raised button
    EXPECT_EQ(normal.Pixel(16, 16), Sys(COLOR_3DDKSHADOW));
    // The classic 7 x 4 arrow, centred.
    int arrow = 0;
    TRect box{100, 100, -1, -1};
    for (int y = 2; y < 15; ++y)          // inside the two-pixel button frame
        for (int x = 2; x < 15; ++x)
            if (normal.Pixel(x, y) == Sys(COLOR_BTNTEXT)) {
                ++arrow;
                box.Left = std::min(box.Left, x); box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1); box.Bottom = std::max(box.Bottom, y + 1);
            }
    EXPECT_EQ(arrow, 7 + 5 + 3 + 1);
    EXPECT_EQ(box.Width(), 7);
    EXPECT_EQ(box.Height(), 4);
    TSurface pushed = paint(DFCS_PUSHED | DFCS_FLAT);
    EXPECT_EQ(pushed.Pixel(0, 0), Sys(COLOR_BTNSHADOW));      // flat frame
    EXPECT_EQ(pushed.Pixel(box.Left + 1, box.Top + 1), Sys(COLOR_BTNTEXT));   // arrow moved by 1
    EXPECT_NE(pushed.Pixel(box.Left, box.Top), Sys(COLOR_BTNTEXT));
    TSurface inactive = paint(DFCS_INACTIVE);
    EXPECT_EQ(inactive.Pixel(box.Left + 3, box.Top + 3), Sys(COLOR_BTNSHADOW));  // greyed tip
}

TEST_F(EdgeFixture, ScrollArrowsPointTheirWay) {
    struct Case { UINT kind; TPoint tip; };
    // In a 17 x 17 box the arrow's 4 rows are centred on (8, 8): rows/columns 6..9.
    const Case cases[] = {
        {DFCS_SCROLLUP, {8, 6}}, {DFCS_SCROLLDOWN, {8, 9}}, {DFCS_SCROLLLEFT, {6, 8}}, {DFCS_SCROLLRIGHT, {9, 8}},
    };
    for (const Case& c : cases) {
        surface.Fill(surface.BoundsRect(), kBlank);
        TRect r = Rect(0, 0, 17, 17);
        DrawFrameControl(dc, r, DFC_SCROLL, c.kind);
        EXPECT_EQ(surface.Pixel(c.tip.X, c.tip.Y), Sys(COLOR_BTNTEXT)) << c.kind;
        // Beside the tip there is no ink (the tip row/column is one pixel).
        bool vertical = c.kind <= DFCS_SCROLLDOWN;
        TPoint side = vertical ? Point(c.tip.X + 1, c.tip.Y) : Point(c.tip.X, c.tip.Y + 1);
        EXPECT_NE(surface.Pixel(side.X, side.Y), Sys(COLOR_BTNTEXT)) << c.kind;
    }
}

TEST_F(EdgeFixture, EdgesFollowThePaletteAndAreRecorded) {
    TGdiRecorder rec;
    SetDCRecorder(dc, &rec);
    SetSysColor(COLOR_BTNHIGHLIGHT, RGB(1, 2, 3));
    TRect r = Rect(0, 0, 5, 5);
    DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
    EXPECT_EQ(surface.Pixel(0, 0), 0x010203u);
    ResetSysColors();
    TRect b = Rect(1, 2, 14, 15);
    DrawFrameControl(dc, b, DFC_BUTTON, DFCS_CHECKED | DFCS_FLAT);
    ASSERT_EQ(rec.Count(), 2u);
    EXPECT_EQ(rec.Calls()[0].Name, "DrawEdge");
    EXPECT_EQ(rec.Calls()[0].Flags2, UINT(BDR_RAISEDINNER));
    EXPECT_EQ(rec.Calls()[0].Flags, UINT(BF_RECT));
    EXPECT_EQ(rec.Calls()[1].Name, "DrawFrameControl");
    EXPECT_EQ(rec.Calls()[1].Rect, b);
    EXPECT_EQ(rec.Calls()[1].Flags, UINT(DFCS_CHECKED | DFCS_FLAT));
    EXPECT_EQ(rec.Calls()[1].Flags2, UINT(DFC_BUTTON));
}

} // namespace
} // namespace vcl
