// Geometry of the banded grid on a form on the offscreen host, over an
// in-memory dataset: title, data, cell and header rectangles against
// hand-computed layouts (one band, several bands, scrolled, nested expanded
// parents with top and bottom bars), the hit tests and their misses, the
// sizing zones a pixel either side of each edge, the cursor and design hit
// test, and the arrow and Tab steps along the band order.
#include "cwfBands/cwfGrid.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GridOnForm.h"
#include "vcl/grids/Grids.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace vcl {
inline void PrintTo(const TRect& R, std::ostream* os) {
    *os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
} // namespace vcl

namespace {

// Opens the grid's protected state for the tests.
class GeoGrid : public TCrossweft {
public:
    explicit GeoGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    void HScroll(int Code, int Pos = 0) {
        TMessage m;
        m.Msg = WM_HSCROLL;
        m.WParam = static_cast<WPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(Pos)) << 16) | Code);
        WMHScroll(m);
    }
    void SetHitPoint(TPoint P) { FHitTest = P; }
    void SetAltState(TcwfGridState S) { FAltGridState = S; }
};

class GeometryTest : public ::testing::Test, public cwftest::GridOnForm<GeoGrid> {
protected:
    void SetUp() override {
        MakeForm(Classes::Bands, 10, 10, 700, 400, 900, 600);
        MakeData({"A", "B", "C", "D", "E", "F"}, 10);
        MakeGrid(data, 4, 4, 600, 300);
        Show();
    }
    void TearDown() override { Destroy(); }
    void Open(int Rows = 20) { GridOnForm::Open(Rows, Number); }
    // Width is the layout width: the declared width plus the column line.
    TcwfColumn* Add(const char* Field, int Width, int Band = 0, int Size = 1, const char* Parent = nullptr) {
        return AddColumn(Field, Width - 1, Band, Size, Parent);
    }
    TcwfColumn* Col(int colIndex) { return grid->GetAltColumn(colIndex); }
};

struct RectCase {
    int Col;
    TRect Title, Data;
};

// ---- rectangles ----

TEST_F(GeometryTest, OneBandTitlesDataCellsAndHeader) {
    Open();
    Add("A", 64);
    Add("B", 50);
    ASSERT_EQ(grid->GetLeftFixedWidth(), 12);
    const int T = grid->GetTitleHeight(), H = grid->GetBandHeights(0), R = grid->GetDefaultRowHeight();
    ASSERT_EQ(grid->GetRowHeights(0), T);
    const RectCase cases[] = {
        {0, {0, 0, 12, T}, {0, 0, 12, H}},
        {1, {12, 0, 76, T}, {12, 0, 76, H}},
        {2, {76, 0, 126, T}, {76, 0, 126, H}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.Col);
        EXPECT_EQ(grid->ColToTitleAltRect(c.Col), c.Title);
        EXPECT_EQ(grid->ColToDataAltRect(c.Col), c.Data);
        EXPECT_EQ(grid->CellAltRect(c.Col, 0), c.Title);
        TRect row2 = c.Data;   // grid row 2: the second record
        row2.Top += T + R;
        row2.Bottom += T + R;
        EXPECT_EQ(grid->CellAltRect(c.Col, 2), row2);
    }
    EXPECT_EQ(grid->CalcTitleAltRect(Col(0)), (TRect{12, 0, 76, T}));
    EXPECT_EQ(grid->CalcTitleAltRect(nullptr), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(grid->HeaderRect(0, 1), (TRect{12, 0, 126, T}));
    EXPECT_EQ(grid->HeaderRect(0, 0), (TRect{12, 0, 126, 0}));
}

TEST_F(GeometryTest, IndexesOutOfRangeRaise) {
    Open(3);
    Add("A", 64);
    Add("B", 64, 1);
    const int cols = grid->GetColCount(), rows = grid->GetRowCount();
    for (int bad : {-1, cols}) {
        EXPECT_THROW(grid->ColToTitleAltRect(bad), EInvalidGridOperation);
        EXPECT_THROW(grid->ColToDataAltRect(bad), EInvalidGridOperation);
        EXPECT_THROW(grid->CellAltRect(bad, 0), EInvalidGridOperation);
    }
    EXPECT_THROW(grid->CellAltRect(1, -1), EInvalidGridOperation);
    EXPECT_THROW(grid->CellAltRect(1, rows), EInvalidGridOperation);
    EXPECT_NO_THROW(grid->CellAltRect(cols - 1, rows - 1));
    EXPECT_THROW(grid->HeaderRect(-1, 1), EInvalidGridOperation);
    EXPECT_THROW(grid->HeaderRect(0, -1), EInvalidGridOperation);
    EXPECT_THROW(grid->HeaderRect(1, 2), EInvalidGridOperation);
    EXPECT_NO_THROW(grid->HeaderRect(0, 2));
}

TEST_F(GeometryTest, MultiBandTitlesAndDataRects) {
    Open();
    Add("A", 64, 0, 2);   // spans both bands
    Add("B", 60, 0);
    Add("C", 40, 1);
    grid->SetBandHeights(1, 30);
    const int T = grid->GetTitleHeight(), H0 = grid->GetBandHeights(0);
    ASSERT_EQ(grid->GetBandCount(), 2);
    ASSERT_EQ(grid->GetRowHeights(0), 2 * T);
    const RectCase cases[] = {
        {0, {0, 0, 12, 2 * T}, {0, 0, 12, H0 + 30}},
        {1, {12, 0, 76, 2 * T}, {12, 0, 76, H0 + 30}},
        {2, {76, 0, 136, T}, {76, 0, 136, H0}},
        {3, {76, T, 116, 2 * T}, {76, H0, 116, H0 + 30}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.Col);
        EXPECT_EQ(grid->ColToTitleAltRect(c.Col), c.Title);
        EXPECT_EQ(grid->ColToDataAltRect(c.Col), c.Data);
    }
    const int R = grid->GetDefaultRowHeight();
    EXPECT_EQ(grid->CellAltRect(3, 1), (TRect{76, 2 * T + H0, 116, 2 * T + H0 + 30}));
    EXPECT_EQ(grid->CellAltRect(3, 3), (TRect{76, 2 * T + 2 * R + H0, 116, 2 * T + 2 * R + H0 + 30}));
    EXPECT_EQ(grid->HeaderRect(1, 1), (TRect{12, T, 136, 2 * T}));
    EXPECT_EQ(grid->HeaderRect(0, 2), (TRect{12, 0, 136, 2 * T}));
}

TEST_F(GeometryTest, WithoutTitlesRowZeroIsData) {
    Open();
    Add("A", 64);
    grid->SetOptions(grid->GetOptions() - dgTitles);
    ASSERT_EQ(grid->GetFixedRows(), 0);
    const int H = grid->GetBandHeights(0);
    EXPECT_EQ(grid->CellAltRect(1, 0), (TRect{12, 0, 76, H}));
    EXPECT_EQ(grid->CalcTitleAltRect(Col(0)), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(grid->HeaderRect(0, 1), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(grid->MouseCoord(20, 2).X, 1);
    EXPECT_EQ(grid->MouseCoord(20, 2).Y, 0);
}

TEST_F(GeometryTest, ScrollingMovesColumnsButNotTheFixedArea) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E", "F"}) Add(f, 150);
    grid->SetFocus();
    grid->HScroll(SB_THUMBTRACK, 30);
    ASSERT_EQ(grid->GetHorzOffset(), -30);
    const int T = grid->GetTitleHeight(), H = grid->GetBandHeights(0);
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const int left = 12 - 30 + 150 * (i - 1);
        EXPECT_EQ(grid->ColToTitleAltRect(i), (TRect{left, 0, left + 150, T}));
        EXPECT_EQ(grid->ColToDataAltRect(i), (TRect{left, 0, left + 150, H}));
    }
    EXPECT_EQ(grid->ColToTitleAltRect(0), (TRect{0, 0, 12, T}));
    EXPECT_EQ(grid->HeaderRect(0, 1), (TRect{12, 0, 12 - 30 + 900, T}));
    // Column A now starts 18 pixels left of the band area: a point there is A's.
    int baseX = 0, col = 0;
    TRect r;
    EXPECT_TRUE(grid->HitTestTitleRect(13, 2, baseX, col, r));
    EXPECT_EQ(col, 1);
    EXPECT_TRUE(grid->HitTestTitleRect(12 - 30 + 150, 2, baseX, col, r));
    EXPECT_EQ(col, 2);
}

// P (level 2) holds Q (level 1) and C; Q holds A (band 0) and B (band 1).
TEST_F(GeometryTest, NestedExpandedParentsWithTopAndBottomBars) {
    Open();
    grid->SetAltOptions(grid->GetAltOptions() + cwfExpandedBottomBar);
    auto* p = Add("E", 10);               // P
    auto* q = Add("F", 10, 0, 1, "E");    // Q
    Add("A", 64, 0, 1, "F");
    Add("B", 64, 1, 1, "F");
    Add("C", 50, 0, 1, "E");
    ASSERT_EQ(p->GetShowState(), 2);
    ASSERT_EQ(q->GetShowState(), 1);
    ASSERT_EQ(grid->GetHeaderTopBars(0), 2);
    ASSERT_EQ(grid->GetHeaderTopBars(1), 0);
    ASSERT_EQ(grid->GetHeaderBottomBars(0), 0);
    ASSERT_EQ(grid->GetHeaderBottomBars(1), 2);
    const int T = grid->GetTitleHeight(), B = grid->GetBarHeight();
    ASSERT_GT(B, 0);
    ASSERT_EQ(grid->GetRowHeights(0), 2 * B + 2 * T + 4);
    struct Case {
        int Index;
        TRect Title;
    } cases[] = {
        {0, {12, 0, 126, 2 * B + 2 * T + 4}},       // P: from the header top, 2 bottom bars lower
        {1, {12, B, 76, 2 * B + 2 * T + 2}},        // Q: one bar lower, 1 bottom bar
        {2, {12, 2 * B, 76, 2 * B + T}},            // A: below both bars
        {3, {12, 2 * B + T, 76, 2 * B + 2 * T}},    // B: above band 1's bottom bars
        {4, {76, 2 * B, 126, 2 * B + T}},           // C
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        EXPECT_EQ(grid->CalcTitleAltRect(Col(c.Index)), c.Title);
        EXPECT_EQ(grid->ColToTitleAltRect(c.Index + 1), c.Title);
    }
    EXPECT_EQ(grid->HeaderRect(0, 1), (TRect{12, 0, 126, 2 * B + T}));
    EXPECT_EQ(grid->HeaderRect(1, 1), (TRect{12, 2 * B + T, 126, 2 * B + 2 * T + 4}));

    // Expand buttons at the right end of each bar; the first column in
    // collection order wins.
    struct Btn {
        int X, Y;
        TcwfColumn* Want;
    } btns[] = {
        {125, 0, p}, {113, B - 1, p}, {112, 0, nullptr}, {125, B, nullptr},   // P's bar: 113 .. 125
        {75, B, q}, {63, 2 * B - 1, q}, {62, B, nullptr}, {75, 2 * B, nullptr},   // Q's bar: 63 .. 75
        {75, 2 * B + 1, nullptr},   // A's title: A has no children
    };
    for (const Btn& b : btns) {
        SCOPED_TRACE(std::to_string(b.X) + "," + std::to_string(b.Y));
        TcwfColumn* got = reinterpret_cast<TcwfColumn*>(1);
        EXPECT_EQ(grid->PtInExpandButton(b.X, b.Y, got), b.Want != nullptr);
        EXPECT_EQ(got, b.Want);
    }
    grid->SetAltOptions(grid->GetAltOptions() + cwfExpandIcon);
    TcwfColumn* got = nullptr;
    EXPECT_TRUE(grid->PtInExpandButton(13, B, got));
    EXPECT_EQ(got, q);
    EXPECT_TRUE(grid->PtInExpandButton(24, 0, got));
    EXPECT_EQ(got, p);
    EXPECT_FALSE(grid->PtInExpandButton(25, 0, got));

    // The title hit test never reports a parent: its bar hits nothing.
    int baseX = 0, col = 77;
    TRect r{1, 2, 3, 4};
    EXPECT_FALSE(grid->HitTestTitleRect(30, 1, baseX, col, r));
    EXPECT_EQ(baseX, INT_MAX);
    EXPECT_EQ(col, 77);
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_TRUE(grid->HitTestTitleRect(30, 2 * B + T, baseX, col, r));   // B, the second title column
    EXPECT_EQ(col, 4);
    EXPECT_EQ(baseX, grid->GetColWidths(0) + 1);
    EXPECT_EQ(r, cases[3].Title);

    // Without bottom bars every parent ends where its children's titles end.
    grid->SetAltOptions(grid->GetAltOptions() - cwfExpandedBottomBar);
    ASSERT_EQ(grid->GetHeaderBottomBars(1), 0);
    EXPECT_EQ(grid->CalcTitleAltRect(p), (TRect{12, 0, 126, 2 * B + 2 * T}));
    EXPECT_EQ(grid->CalcTitleAltRect(q), (TRect{12, B, 76, 2 * B + 2 * T}));
    EXPECT_EQ(grid->CalcTitleAltRect(Col(3)), (TRect{12, 2 * B + T, 76, 2 * B + 2 * T}));
}

TEST_F(GeometryTest, ExpandButtonOfACollapsedParentAndInactiveLink) {
    Add("E", 10);
    Add("A", 64, 0, 1, "E");
    Col(0)->SetExpanded(false);
    TcwfColumn* got = nullptr;
    EXPECT_FALSE(grid->PtInExpandButton(70, 2, got));   // no active link
    Open();
    Col(0)->SetWidth(63);
    ASSERT_EQ(Col(0)->GetShowState(), 0);
    const int T = grid->GetTitleHeight();
    ASSERT_EQ(grid->CalcTitleAltRect(Col(0)), (TRect{12, 0, 76, T}));
    EXPECT_TRUE(grid->PtInExpandButton(63, T - 1, got));   // button (63, 0, 76, T)
    EXPECT_EQ(got, Col(0));
    EXPECT_FALSE(grid->PtInExpandButton(62, 0, got));
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(grid->PtInExpandButton(70, T, got));   // below the header
    grid->SetAltOptions(grid->GetAltOptions() + cwfExpandIcon);
    EXPECT_TRUE(grid->PtInExpandButton(13, 0, got));    // (12, 0, 25, T)
    EXPECT_TRUE(grid->PtInExpandButton(24, 0, got));
    EXPECT_FALSE(grid->PtInExpandButton(25, 0, got));
    EXPECT_FALSE(grid->PtInExpandButton(12, 0, got));   // the band area starts after 12
}

TEST_F(GeometryTest, InplaceEditorRectAndButtonHeight) {
    Open();
    Add("A", 64);
    Add("B", 64, 1, 1);
    const int T = grid->GetTitleHeight(), H0 = grid->GetBandHeights(0);
    grid->SetSelectedIndex(1);   // B, in band 1
    ASSERT_EQ(grid->GetRow(), 1);
    TRect r;
    int button = -1;
    grid->InplaceEditAltRect(r, button);
    EXPECT_EQ(r, (TRect{12, 2 * T + H0, 75, 2 * T + H0 + grid->GetBandHeights(1) - 1}));
    EXPECT_EQ(button, r.Bottom - r.Top);   // one band of the default height: a full-height button
    grid->SetBandHeights(1, grid->GetDefaultBandHeight() + 10);
    grid->InplaceEditAltRect(r, button);
    EXPECT_EQ(r.Bottom - r.Top, grid->GetDefaultBandHeight() + 9);
    EXPECT_EQ(button, GetSystemMetrics(SM_CYVSCROLL));
    grid->SetSelectedIndex(0);
    Col(0)->SetSize(2);   // A spans both bands: a scroll-arrow button
    grid->InplaceEditAltRect(r, button);
    EXPECT_EQ(r, (TRect{12, 2 * T, 75, 2 * T + grid->GetDefaultRowHeight() - 1}));
    EXPECT_EQ(button, GetSystemMetrics(SM_CYVSCROLL));
}

// ---- hit tests ----

TEST_F(GeometryTest, HitTestsOfTitlesAndDataGiveTheBaseX) {
    Open();
    Add("A", 64);
    Add("B", 64);
    Add("C", 64)->SetVisible(false);
    Add("D", 64);
    const int T = grid->GetTitleHeight(), R = grid->GetDefaultRowHeight(), W0 = grid->GetColWidths(0);
    EXPECT_EQ(grid->ColToTitleAltRect(3), (TRect{0, 0, 0, 0}));   // C is hidden
    struct Case {
        int X, Y;
        bool Title, Hit;
        int ACol, BaseX;
    } cases[] = {
        {12, 0, true, true, 1, W0},
        {75, T - 1, true, true, 1, W0},
        {76, 0, true, true, 2, W0 + 1},
        {140, 0, true, true, 4, W0 + 2},   // D is the third title column
        {204, 0, true, false, 0, INT_MAX},
        {11, 0, true, false, 0, INT_MAX},
        {140, T, false, true, 4, W0 + 2},          // first record
        {140, T + 3 * R + 2, false, true, 4, W0 + 2},
        {140, T - 1, false, false, 0, INT_MAX},    // above the data area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        int baseX = 0, col = -5;
        TRect r{9, 9, 9, 9};
        EXPECT_EQ(grid->HitTestAltRect(c.X, c.Y, c.Title, baseX, col, r), c.Hit);
        EXPECT_EQ(baseX, c.BaseX);
        if (c.Hit) {
            EXPECT_EQ(col, c.ACol);
            EXPECT_EQ(r, c.Title ? grid->ColToTitleAltRect(c.ACol) : grid->ColToDataAltRect(c.ACol));
        } else {
            EXPECT_EQ(col, -5);
            EXPECT_EQ(r, (TRect{9, 9, 9, 9}));
        }
        if (!c.Title) {
            int bx = 0;
            EXPECT_EQ(grid->HitTestDataRect(c.X, c.Y, bx), c.Hit);
            EXPECT_EQ(bx, c.BaseX);
        }
    }
}

TEST_F(GeometryTest, MouseCoordTakesTheColumnFromTheBandedRects) {
    Open();
    Add("A", 64, 0, 2);
    Add("B", 64, 0);
    Add("C", 64, 1);
    const int T = grid->GetTitleHeight(), H0 = grid->GetBandHeights(0), R = grid->GetDefaultRowHeight();
    struct Case {
        int X, Y, Col, Row;
    } cases[] = {
        {5, 5, 0, 0},
        {20, 5, 1, 0},
        {100, T + 1, 3, 0},
        {100, 2 * T + 1, 2, 1},
        {100, 2 * T + H0, 3, 1},
        {100, 2 * T + R + H0 + 1, 3, 2},
        {20, 2 * T + R, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        const TGridCoord g = grid->MouseCoord(c.X, c.Y);
        EXPECT_EQ(g.X, c.Col);
        EXPECT_EQ(g.Y, c.Row);
    }
    EXPECT_LT(grid->MouseCoord(-3, -3).Y, 0);
}

TEST_F(GeometryTest, HeaderBandsExactAndNearestBoundary) {
    Open();
    Add("A", 64);
    Add("B", 64, 1);
    const int T = grid->GetTitleHeight();
    ASSERT_EQ(grid->GetBandCount(), 2);
    struct Case {
        int Y;
        bool Hit;
        int Band;
    } exact[] = {{0, true, 0}, {T - 1, true, 0}, {T, true, 1}, {2 * T - 1, true, 1}, {2 * T, false, 2}, {900, false, 2}};
    for (const Case& c : exact) {
        SCOPED_TRACE(c.Y);
        int band = -7;
        EXPECT_EQ(grid->HitTestHeaderBand(c.Y, band), c.Hit);
        EXPECT_EQ(band, c.Band);
    }
    int band = -7;
    EXPECT_FALSE(grid->HitTestHeaderBand(-1, band));
    EXPECT_FALSE(grid->HitTestHeaderSize(-1, band));
    EXPECT_EQ(band, -7);
    // Nearest: boundaries at 0, T, 2T, 3T ... (title rows beyond the bands).
    const int half = T / 2;
    std::vector<Case> nearest = {
        {0, true, 1}, {T - 1, true, 1}, {T + 1, true, 1}, {2 * T - 1, true, 2},
        {5 * T + 1, true, 5},      // beyond BandCount
        {300 * T, false, 256},     // past the walk
    };
    if (T % 2 == 0) {
        nearest.push_back({T + half, true, 2});       // half-way: the boundary below
        nearest.push_back({T + half - 1, true, 1});
    } else {
        nearest.push_back({T + half, true, 1});
        nearest.push_back({T + half + 1, true, 2});
    }
    for (const Case& c : nearest) {
        SCOPED_TRACE(c.Y);
        int b = -7;
        EXPECT_EQ(grid->HitTestHeaderSize(c.Y, b), c.Hit);
        EXPECT_EQ(b, c.Band);
    }
}

// ---- sizing zones ----

TEST_F(GeometryTest, AltSizingZoneOnATitlesBottomEdge) {
    Open();
    Add("A", 64);
    Add("B", 64, 1);
    const int T = grid->GetTitleHeight();
    ASSERT_EQ(grid->CalcTitleAltRect(Col(0)), (TRect{12, 0, 76, T}));
    // A's zone: (15, T - 4, 73, T + 3).
    struct Case {
        int X, Y;
        int Index;
    } cases[] = {
        {15, T - 4, 0}, {14, T - 4, -1}, {72, T - 4, 0}, {73, T - 4, -1}, {15, T - 5, -1},
        {40, T + 2, 0}, {40, T + 3, -1},
        {40, 2 * T - 4, 1}, {40, 2 * T - 1, 1},   // B's bottom edge ends the header
    };
    grid->SetAltOptions(grid->GetAltOptions() + cwfColumnAltResize);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        TcwfGridState s = cwfsColMoving;
        int index = 9;
        TRect r{1, 1, 1, 1};
        TPoint ofs{5, 5};
        grid->CalcAltSizingState(c.X, c.Y, s, index, r, ofs);
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(s, c.Index >= 0 ? cwfsColSizing : cwfsNormal);
        if (c.Index >= 0) {
            EXPECT_EQ(r, grid->CalcTitleAltRect(Col(c.Index)));
            EXPECT_EQ(ofs.Y, r.Bottom - c.Y);
            EXPECT_EQ(ofs.X, 0);
        } else {
            EXPECT_EQ(r, (TRect{1, 1, 1, 1}));
            EXPECT_EQ(ofs.X, 5);
        }
    }
    // Off without the option.
    grid->SetAltOptions(grid->GetAltOptions() - cwfColumnAltResize);
    TcwfGridState s;
    int index;
    TRect r;
    TPoint ofs;
    grid->CalcAltSizingState(15, T - 4, s, index, r, ofs);
    EXPECT_EQ(s, cwfsNormal);
    EXPECT_EQ(index, -1);
}

TEST_F(GeometryTest, ColumnWidthZoneAtATitlesRightEdge) {
    Open();
    Add("A", 64);
    Add("B", 64);
    const int T = grid->GetTitleHeight();
    // A's zone: (72, 3, 79, T - 3), sizing position 75.
    struct Case {
        int X, Y, Index;
    } cases[] = {
        {72, 3, 1}, {71, 3, -1}, {78, 3, 1}, {79, 3, -1}, {74, 2, -1}, {74, T - 4, 1}, {74, T - 3, -1},
        {136, 5, 2},   // B's right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        TGridDrawInfo d;
        grid->CalcDrawInfo(d);
        TGridState s = gsSelecting;
        int index = 9, pos = -1, ofs = -1;
        grid->CalcSizingState(c.X, c.Y, s, index, pos, ofs, d);
        EXPECT_EQ(index, c.Index);
        EXPECT_EQ(s, c.Index >= 0 ? gsColSizing : gsNormal);
        if (c.Index == 1) {
            EXPECT_EQ(pos, 75);
            EXPECT_EQ(ofs, 75 - c.X);
        }
    }
}

TEST_F(GeometryTest, BandHeightZoneOnlyInTheCurrentRecord) {
    Open();
    Add("A", 64);
    Add("B", 64, 1);
    grid->SetAltOptions(grid->GetAltOptions() + cwfBandResize);
    TGridDrawInfo d;
    grid->CalcDrawInfo(d);
    const int V = d.Vert.FixedBoundary, H0 = grid->GetBandHeights(0), H1 = grid->GetBandHeights(1);
    const int R = grid->GetDefaultRowHeight(), L = grid->GetLeftFixedWidth();
    ASSERT_GT(L, 12);   // the band-sizing strip widens the fixed area
    // Row-relative y = Y - V - 3; band b's zone is [bottom - 7, bottom) over x 0 .. L - 1.
    auto run = [&](int X, int Y, int& pos) {
        TGridState s = gsNormal;
        int index = 9, ofs = 0;
        pos = -1;
        grid->CalcSizingState(X, Y, s, index, pos, ofs, d);
        if (s == gsRowSizing) {
            EXPECT_EQ(ofs, pos - Y);
        }
        return s == gsRowSizing ? index : -1;
    };
    int pos = 0;
    struct Case {
        int X, Y, Band;
    } cases[] = {
        {0, V + 3 + H0 - 7, 0}, {0, V + 3 + H0 - 8, -1}, {L - 1, V + 3 + H0 - 1, 0}, {L, V + 3 + H0 - 1, -1},
        {5, V + 3 + H0 + H1 - 7, 1}, {5, V + 3 + H0 + H1 - 1, 1},
        {5, V + 3 + R + H0 - 1, -1},   // the same zone in the next record's row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
        EXPECT_EQ(run(c.X, c.Y, pos), c.Band);
        if (c.Band >= 0) {
            EXPECT_EQ(pos, V + (c.Band == 0 ? H0 : H0 + H1) - 1);
        }
    }
    data->Next();
    host->ProcessMessages();
    ASSERT_EQ(grid->GetDataLink()->GetActiveRecord(), 1);
    EXPECT_EQ(run(5, V + 3 + H0 - 1, pos), -1);
    EXPECT_EQ(run(5, V + 3 + R + H0 - 1, pos), 0);
    EXPECT_EQ(pos, R + V + H0 - 1);
    grid->SetAltOptions(grid->GetAltOptions() - cwfBandResize);
    EXPECT_EQ(run(5, V + 3 + R + H0 - 1, pos), -1);
}

// ---- cursor and designer ----

TEST_F(GeometryTest, CursorOverTheAltSizingZoneAndWhileMoving) {
    Open();
    Add("A", 64);
    grid->SetAltOptions(grid->GetAltOptions() + cwfColumnAltResize);
    const int T = grid->GetTitleHeight();
    auto setCursor = [&](TPoint p) {
        ::vcl::SetCursor(CursorFromShape(crArrow));
        grid->SetHitPoint(p);
        TMessage m;
        m.Msg = WM_SETCURSOR;
        m.LParam = HTCLIENT;
        grid->WMSetCursor(m);
        return ShapeFromCursor(::vcl::GetCursor());
    };
    EXPECT_EQ(setCursor({40, T - 2}), crVSplit);
    EXPECT_NE(setCursor({40, T - 6}), crVSplit);
    EXPECT_EQ(setCursor({74, 5}), crHSplit);   // the base grid's column-width cursor
    grid->SetAltState(cwfsColMoving);
    EXPECT_EQ(setCursor({40, 5}), crSizeAll);
    grid->SetAltState(cwfsNormal);
}

TEST_F(GeometryTest, DesignHitTestTakesButtonsTitlesAndSizingZones) {
    Open();
    Add("E", 64);
    Add("A", 64, 0, 1, "E");
    Add("B", 64);
    Col(0)->SetExpanded(false);
    grid->SetAltOptions(grid->GetAltOptions() + cwfColumnAltResize);
    const int T = grid->GetTitleHeight();
    auto hit = [&](int X, int Y) {
        TMessage m;
        m.Msg = CM_DESIGNHITTEST;
        m.LParam = static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(Y)) << 16) | static_cast<uint16_t>(X));
        grid->CMDesignHitTest(m);
        return m.Result;
    };
    EXPECT_EQ(hit(70, 2), 1);       // P's expand button
    EXPECT_EQ(hit(100, 5), -1);     // B's title
    EXPECT_EQ(hit(74, 5), 1);       // P's column-width zone
    EXPECT_EQ(hit(5, 5), 0);        // the left fixed area
    EXPECT_EQ(hit(100, T + 5), 0);  // a data cell
}

TEST_F(GeometryTest, DesignHitTestLeavesDefaultColumnsToTheDesigner) {
    Open();   // no user columns: the grid shows its default ones
    ASSERT_EQ(grid->GetColumns()->GetState(), csDefault);
    ASSERT_GT(grid->GetColCount(), 1);
    const TRect r = grid->ColToTitleAltRect(1);
    TMessage m;
    m.Msg = CM_DESIGNHITTEST;
    const int x = r.Right - 2, y = 5;   // in the first column's width zone
    m.LParam = static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
    TGridDrawInfo d;
    grid->CalcDrawInfo(d);
    TGridState s = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    grid->CalcSizingState(x, y, s, index, pos, ofs, d);
    ASSERT_EQ(s, gsColSizing);
    grid->CMDesignHitTest(m);
    EXPECT_EQ(m.Result, 0);
}

// ---- keyboard steps ----

TEST_F(GeometryTest, ArrowStepsFollowTheBandOrderAndSkipHidden) {
    Open();
    Add("E", 64);
    Add("A", 64, 0, 1, "E");
    Add("D", 64, 0, 1, "E")->SetVisible(false);
    Add("B", 64, 1, 1, "E");
    Add("C", 64);
    // Band order: A D B C (E, expanded, is spliced out; D, hidden, stays).
    ASSERT_EQ(Col(2)->GetShowState(), -1);
    ASSERT_EQ(Col(1)->GetLayoutNext(), Col(2));
    ASSERT_EQ(Col(2)->GetLayoutNext(), Col(3));
    ASSERT_EQ(Col(3)->GetLayoutNext(), Col(4));
    struct Case {
        int From;
        WORD Key;
        TShiftState Shift;
        int To;   // column index
    } cases[] = {
        {1, VK_RIGHT, {}, 3},  {3, VK_LEFT, {}, 1},  {1, VK_LEFT, {}, 1}, {4, VK_RIGHT, {}, 4},
        {1, VK_END, {}, 4},    {4, VK_HOME, {}, 1},  {3, VK_RIGHT, {ssCtrl}, 4}, {4, VK_LEFT, {ssCtrl}, 1},
        {3, VK_RIGHT, {}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " key " + std::to_string(c.Key));
        grid->SetSelectedIndex(c.From);
        ASSERT_EQ(grid->GetSelectedIndex(), c.From);
        EXPECT_EQ(grid->ArrowTargetColumn(c.Key, c.Shift), c.To + 1);
        EXPECT_EQ(grid->GetPendingCol(), c.To + 1);
    }
    // A hidden head and tail are skipped too.
    Col(1)->SetVisible(false);
    grid->SetSelectedIndex(3);
    EXPECT_EQ(grid->ArrowTargetColumn(VK_HOME, {}), 4);   // B
}

TEST_F(GeometryTest, TabStepsWrapAndAdjustTheBaseTab) {
    Open();
    Add("A", 64, 0);
    Add("B", 64, 1);
    Add("C", 64, 0);
    Add("D", 64, 0)->SetVisible(false);
    // Band order A C D B; D is hidden and has no tab stop.
    ASSERT_EQ(Col(0)->GetLayoutNext(), Col(2));
    ASSERT_EQ(Col(2)->GetLayoutNext(), Col(3));
    ASSERT_EQ(Col(3)->GetLayoutNext(), Col(1));
    // Stops: grid columns with a tab stop (default A, B, C).
    auto tab = [&](int From, bool Back, TShiftState& Shift, bool& Restore, std::vector<int> Stops = {1, 2, 3}) {
        grid->SetSelectedIndex(From);
        for (int i = 0; i < grid->GetColCount(); ++i) grid->SetTabStops(i, false);
        for (int i : Stops) grid->SetTabStops(i, true);
        Shift = Back ? TShiftState{ssShift} : TShiftState{};
        return grid->TabTargetColumn(Shift, Restore);
    };
    TShiftState shift;
    bool restore = true;
    // A -> C: grid columns after A's have tab stops: the base's Tab goes on.
    ASSERT_TRUE(tab(0, false, shift, restore));
    EXPECT_EQ(grid->GetPendingCol(), 3);
    EXPECT_FALSE(restore);
    EXPECT_FALSE(shift.Contains(ssShift));
    // C -> B: B is grid column 2, before C: no tab stop after C, so the base
    // gets Shift to stay in the record.
    ASSERT_TRUE(tab(2, false, shift, restore));
    EXPECT_EQ(grid->GetPendingCol(), 2);
    EXPECT_TRUE(shift.Contains(ssShift));
    // B -> wraps to A: the stops after B are cleared so the base leaves the record.
    ASSERT_TRUE(tab(1, false, shift, restore));
    EXPECT_EQ(grid->GetPendingCol(), 1);
    EXPECT_TRUE(restore);
    EXPECT_FALSE(grid->GetTabStops(3));
    EXPECT_TRUE(grid->GetTabStops(2));
    // Backward from A wraps to B; stops before A's grid column are cleared.
    ASSERT_TRUE(tab(0, true, shift, restore));
    EXPECT_EQ(grid->GetPendingCol(), 2);
    EXPECT_TRUE(restore);
    EXPECT_FALSE(grid->GetTabStops(0));
    // Backward B -> (D skipped) -> C: A, before B in the grid, has a stop:
    // the base's Shift+Tab goes on.
    ASSERT_TRUE(tab(1, true, shift, restore));
    EXPECT_EQ(grid->GetPendingCol(), 3);
    EXPECT_FALSE(restore);
    EXPECT_TRUE(shift.Contains(ssShift));
    // Without a stop before B, Shift is dropped so the base stays in the record.
    ASSERT_TRUE(tab(1, true, shift, restore, {2, 3}));
    EXPECT_EQ(grid->GetPendingCol(), 3);
    EXPECT_FALSE(shift.Contains(ssShift));
    // No other column has a tab stop: no target.
    grid->SetSelectedIndex(0);
    for (int i = 0; i < grid->GetColCount(); ++i) grid->SetTabStops(i, i == 1);
    shift = {};
    EXPECT_FALSE(grid->TabTargetColumn(shift, restore));
}

} // namespace
