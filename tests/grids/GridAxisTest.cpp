// The axis engine: spans, hit tests, sizing zones and scroll limits on one
// column axis with a hidden cell and a cut-off last cell, and a row axis.
#include "vcl/grids/GridAxis.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Columns: fixed 0 (11 px), 1 and 2 (64 px), 3 hidden, 4 (64 px); lines of 1 px;
// a client 150 px wide cuts column 4.
struct ColsFixture : ::testing::Test {
    TGridAxis Cols;
    void SetUp() override {
        Cols.SetDefaultExtent(64);
        Cols.SetCount(5);
        Cols.SetFixedCount(1);
        Cols.SetExtent(0, 11);
        Cols.SetExtent(3, 0);
    }
    TGridAxisDrawInfo Info(int First, int Width = 150) { return CalcAxisDrawInfo(Cols, First, 1, Width); }
};

TEST_F(ColsFixture, DrawInfoBoundaries) {
    TGridAxisDrawInfo i = Info(1);
    EXPECT_EQ(i.FixedBoundary, 12);
    EXPECT_EQ(i.GridBoundary, 150);       // column 4 is cut at the client edge
    EXPECT_EQ(i.LastFullVisibleCell, 2);
    EXPECT_EQ(i.FullVisBoundary, 142);
    EXPECT_EQ(i.FixedCellCount, 1);
    EXPECT_EQ(i.FirstGridCell, 1);
    EXPECT_EQ(i.GridCellCount, 5);

    // Everything fits in a wide client: the boundary is the end of the last cell.
    TGridAxisDrawInfo w = Info(1, 400);
    EXPECT_EQ(w.GridBoundary, 207);
    EXPECT_EQ(w.LastFullVisibleCell, 4);

    // A line that falls just off the edge still leaves the cell full.
    TGridAxisDrawInfo e = Info(1, 141);
    EXPECT_EQ(e.LastFullVisibleCell, 2);
    EXPECT_EQ(e.GridBoundary, 141);
}

TEST_F(ColsFixture, CellSpans) {
    struct Case { int First, Cell; bool Shown; int Start, End; };
    const Case cases[] = {
        {1, 0, true, 0, 11},    {1, 1, true, 12, 76},   {1, 2, true, 77, 141},
        {1, 3, false, 0, 0},    // hidden
        {1, 4, true, 142, 206}, // cut, but shown from its start
        {2, 1, false, 0, 0},    // scrolled off
        {2, 2, true, 12, 76},   {2, 4, true, 77, 141},
        {1, 5, false, 0, 0},    {1, -1, false, 0, 0},   // out of range
    };
    for (const Case& c : cases) {
        int s = -7, e = -7;
        bool shown = AxisCellSpan(Info(c.First), c.Cell, s, e);
        EXPECT_EQ(shown, c.Shown) << "first " << c.First << " cell " << c.Cell;
        EXPECT_EQ(s, c.Start) << "first " << c.First << " cell " << c.Cell;
        EXPECT_EQ(e, c.End) << "first " << c.First << " cell " << c.Cell;
    }
}

TEST_F(ColsFixture, CellAtPixel) {
    struct Case { int First, Pos, Cell; };
    const Case cases[] = {
        {1, -1, -1}, {1, 0, 0}, {1, 11, 0},   // the line belongs to the cell before it
        {1, 12, 1},  {1, 76, 1}, {1, 77, 2}, {1, 141, 2}, {1, 142, 4}, {1, 149, 4},
        {1, 150, -1},                           // past the grid boundary
        {2, 12, 2},  {2, 77, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisCellAt(Info(c.First), c.Pos), c.Cell) << "first " << c.First << " pos " << c.Pos;
}

TEST_F(ColsFixture, SizingZones) {
    struct Case { int Pos, Cell, SizingPos; };
    const Case cases[] = {
        {7, -1, 0}, {8, 0, 11}, {14, 0, 11}, {15, -1, 0},
        {73, 1, 76}, {79, 1, 76}, {80, -1, 0}, {140, 2, 141},
    };
    for (const Case& c : cases) {
        int sp = 0;
        EXPECT_EQ(AxisSizingBoundaryAt(Info(1), c.Pos, 0, 5, sp), c.Cell) << "pos " << c.Pos;
        if (c.Cell >= 0) { EXPECT_EQ(sp, c.SizingPos) << "pos " << c.Pos; }
    }
    int sp = 0;
    EXPECT_EQ(AxisSizingBoundaryAt(Info(1), 10, 1, 5, sp), -1);   // fixed cell not in the range
}

TEST_F(ColsFixture, ScrollLimits) {
    EXPECT_EQ(AxisMaxFirst(Cols, 1, 150), 2);
    EXPECT_EQ(AxisMaxFirst(Cols, 1, 400), 1);     // all fit: nothing to scroll
    EXPECT_EQ(AxisFirstForLast(Cols, 1, 150, 4), 2);
    EXPECT_EQ(AxisFirstForLast(Cols, 1, 150, 2), 1);
    EXPECT_EQ(AxisFirstForLast(Cols, 1, 40, 4), 4);  // wider than the area: shown from its start
}

TEST(GridAxis, ExtentsFollowCountAndDefault) {
    TGridAxis a;
    a.SetDefaultExtent(20);
    a.SetCount(3);
    EXPECT_FALSE(a.HasExtents());
    a.SetExtent(1, 20);            // equal to the default: nothing stored
    EXPECT_FALSE(a.HasExtents());
    a.SetExtent(1, 35);
    a.SetCount(5);
    EXPECT_EQ(a.GetExtent(1), 35);
    EXPECT_EQ(a.GetExtent(4), 20);
    a.SetCount(1);
    a.SetCount(3);
    EXPECT_EQ(a.GetExtent(1), 20); // a removed cell does not come back with its old extent
    a.SetDefaultExtent(17);
    EXPECT_EQ(a.GetExtent(0), 17);
}

TEST(GridAxis, RowsAndCellRects) {
    TGridAxis cols, rows;
    cols.SetDefaultExtent(64); cols.SetCount(3); cols.SetFixedCount(1); cols.SetExtent(0, 11);
    rows.SetDefaultExtent(18); rows.SetCount(4); rows.SetFixedCount(1);
    TGridDrawInfo d = CalcDrawInfoXY(cols, 1, 1, rows, 1, 1, 300, 60);
    EXPECT_EQ(d.Vert.FixedBoundary, 19);
    EXPECT_EQ(d.Vert.LastFullVisibleCell, 2);
    EXPECT_EQ(d.Vert.GridBoundary, 60);
    EXPECT_EQ(GridCellRect(d, 1, 2), Rect(12, 38, 76, 56));
    EXPECT_EQ(GridCellRect(d, 0, 0), Rect(0, 0, 11, 18));
    EXPECT_EQ(GridCellRect(d, 3, 0), TRect{});
    EXPECT_EQ(GridCellAt(d, 12, 19), (TGridCoord{1, 1}));
    EXPECT_EQ(GridCellAt(d, 299, 59), (TGridCoord{-1, 3}));

    // No scrolling rows at all: nothing is fully visible after the fixed row.
    rows.SetCount(1);
    TGridDrawInfo f = CalcDrawInfoXY(cols, 1, 1, rows, 1, 1, 300, 60);
    EXPECT_EQ(f.Vert.LastFullVisibleCell, 0);
    EXPECT_EQ(f.Vert.GridBoundary, 19);
}

TEST(GridAxisOverflow, SumsOfHugeExtentsSaturateInsteadOfWrapping) {
    // Two fixed cells of two billion pixels: their sum does not fit an int.
    TGridAxis axis;
    axis.SetDefaultExtent(2000000000);
    axis.SetCount(4);
    axis.SetFixedCount(2);
    const TGridAxisDrawInfo info = CalcAxisDrawInfo(axis, 2, 1, 500);
    EXPECT_EQ(info.FixedBoundary, INT32_MAX);
    EXPECT_LE(info.GridBoundary, 500);
    int start = 0, end = 0;
    ASSERT_TRUE(AxisCellSpan(info, 1, start, end));
    EXPECT_EQ(start, 2000000001);
    EXPECT_EQ(end, INT32_MAX);
    EXPECT_EQ(AxisCellAt(info, 100), 0);
    EXPECT_EQ(AxisCellAt(info, 2100000000), 1);
    EXPECT_EQ(AxisMaxFirst(axis, 1, 500), 3);
}

} // namespace
