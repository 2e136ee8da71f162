// TCustomGrid on its own, on the offscreen host: geometry, scrolling into
// view, keys, range selection, a row-height drag, the update lock, and the
// errors of its indexed properties.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/controls/Forms.h"
#include "vcl/grids/Grids.h"
#include "vcl/hosts/OffscreenHost.h"

using namespace vcl;

namespace {

class TestGrid : public TCustomGrid {
public:
    using TCustomGrid::TCustomGrid;
    int ColWidthChanges = 0, RowHeightChanges = 0, TopLeftChanges = 0;
    std::set<int> RowsDrawn;
protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
        RowsDrawn.insert(ARow);
        TCustomGrid::DrawCell(ACol, ARow, ARect, AState);
    }
    void ColWidthsChanged() override { ++ColWidthChanges; TCustomGrid::ColWidthsChanged(); }
    void RowHeightsChanged() override { ++RowHeightChanges; TCustomGrid::RowHeightsChanged(); }
    void TopLeftChanged() override { ++TopLeftChanges; TCustomGrid::TopLeftChanged(); }
};

struct GridFixture : ::testing::Test {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TestGrid* grid = nullptr;
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 600);
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 400, 300);
        grid = new TestGrid(form);
        grid->SetParent(form);
        grid->SetScrollBars(ssNone);
        grid->SetBounds(0, 0, 300, 200);
        grid->SetColCount(10);
        grid->SetRowCount(50);
        grid->SetDefaultColWidth(64);
        grid->SetDefaultRowHeight(20);
        form->Show();
        grid->SetFocus();
        host->ProcessMessages();
    }
    void TearDown() override {
        delete form;
        host.reset();
    }
    TPoint At(int X, int Y) const { return grid->ClientToScreen(Point(X, Y)); }
};

TEST_F(GridFixture, GeometryFollowsExtentsAndScrolling) {
    int w = grid->GetClientWidth(), h = grid->GetClientHeight();
    // Pitches of 65 and 21 pixels (one line after each cell).
    EXPECT_EQ(grid->CellRect(1, 1), Rect(65, 21, 129, 41));
    EXPECT_EQ(grid->MouseCoord(65, 21), (TGridCoord{1, 1}));
    EXPECT_EQ(grid->MouseCoord(64, 20), (TGridCoord{0, 0}));   // the lines belong to the cells before them
    EXPECT_EQ(grid->GetVisibleRowCount(), (h - 21 + 1) / 21);
    EXPECT_EQ(grid->GetVisibleColCount(), (w - 65 + 1) / 65);
    grid->SetTopRow(10);
    EXPECT_EQ(grid->GetTopRow(), 10);
    EXPECT_EQ(grid->CellRect(1, 5), TRect{});                  // scrolled off
    EXPECT_EQ(grid->CellRect(1, 10), Rect(65, 21, 129, 41));
    grid->SetTopRow(1000);                                      // clamped: the last row ends on screen
    EXPECT_EQ(grid->GetTopRow(), 50 - grid->GetVisibleRowCount());
    grid->SetColWidths(1, 0);                                   // hidden: the next column takes its place
    grid->SetLeftCol(1);
    EXPECT_EQ(grid->CellRect(2, 0).Left, 65);
    EXPECT_EQ(grid->CheckGrid(), "");
}

TEST_F(GridFixture, ScrollingOneRowMovesPixelsAndPaintsOnlyWhatIsNew) {
    // Rows that end exactly at the client edge: no row is cut.
    grid->SetClientHeight(21 * 8);
    host->ProcessMessages();
    ASSERT_EQ(grid->GetVisibleRowCount(), 7);
    grid->RowsDrawn.clear();
    grid->SetTopRow(2);
    host->ProcessMessages();
    // The fixed row stays, the rows move up by one pitch, the new last row is painted.
    EXPECT_EQ(grid->RowsDrawn, (std::set<int>{8}));
    EXPECT_EQ(grid->CellRect(3, 2), Rect(65 * 3, 21, 65 * 3 + 64, 41));
}

TEST_F(GridFixture, KeysMoveTheCurrentCellAndScrollItIntoView) {
    struct Step { WORD Key; TShiftState Shift; int Col, Row; };
    int page = grid->GetVisibleRowCount();
    const Step steps[] = {
        {VK_RIGHT, {}, 2, 1}, {VK_DOWN, {}, 2, 2}, {VK_END, {}, 9, 2}, {VK_HOME, {}, 1, 2},
        {VK_NEXT, {}, 1, 2 + page}, {VK_END, {ssCtrl}, 9, 49}, {VK_HOME, {ssCtrl}, 1, 1}, {VK_UP, {}, 1, 1},
    };
    for (const Step& s : steps) {
        host->PressKey(s.Key, s.Shift);
        EXPECT_EQ(grid->GetCol(), s.Col) << "key " << s.Key;
        EXPECT_EQ(grid->GetRow(), s.Row) << "key " << s.Key;
        // The current cell is always wholly on screen.
        TRect r = grid->CellRect(grid->GetCol(), grid->GetRow());
        EXPECT_FALSE(r.IsEmpty()) << "key " << s.Key;
        EXPECT_LE(r.Bottom, grid->GetClientHeight()) << "key " << s.Key;
        EXPECT_LE(r.Right, grid->GetClientWidth()) << "key " << s.Key;
    }
    EXPECT_GT(grid->TopLeftChanges, 0);
}

TEST_F(GridFixture, TabSkipsColumnsWithoutTabStop) {
    grid->SetOptions(grid->GetOptions() + goTabs);
    grid->SetTabStops(2, false);
    host->PressKey(VK_TAB);
    EXPECT_EQ(grid->GetCol(), 3);
    grid->SetCol(9);
    host->PressKey(VK_TAB);          // the last column: on to the next row
    EXPECT_EQ(grid->GetCol(), 1);
    EXPECT_EQ(grid->GetRow(), 2);
    host->PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(grid->GetCol(), 9);
    EXPECT_EQ(grid->GetRow(), 1);
}

TEST_F(GridFixture, RangeSelectionWithShiftAndTheMouse) {
    host->PressKey(VK_DOWN, {ssShift});
    host->PressKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 2, 2}));
    host->PressKey(VK_DOWN);         // without Shift the selection collapses
    EXPECT_EQ(grid->GetSelection(), (TGridRect{2, 3, 2, 3}));
    TRect a = grid->CellRect(1, 1), b = grid->CellRect(3, 4);
    TPoint pa = At(a.Left + 5, a.Top + 5), pb = At(b.Left + 5, b.Top + 5);
    host->MouseDown(pa.X, pa.Y);
    host->MouseMove(pb.X, pb.Y);
    host->MouseUp(pb.X, pb.Y);
    EXPECT_EQ(grid->GetSelection(), (TGridRect{1, 1, 3, 4}));
    EXPECT_EQ(grid->GetGridState(), gsNormal);
}

TEST_F(GridFixture, DraggingARowBoundaryInTheFixedColumnSetsItsHeight) {
    grid->SetOptions(grid->GetOptions() + goRowSizing);
    TRect r = grid->CellRect(0, 2);
    TPoint down = At(r.Left + 10, r.Bottom), up = At(r.Left + 10, r.Bottom + 15);
    host->MouseDown(down.X, down.Y);
    EXPECT_EQ(grid->GetGridState(), gsRowSizing);
    host->MouseMove(up.X, up.Y);
    host->MouseUp(up.X, up.Y);
    EXPECT_EQ(grid->GetRowHeights(2), 35);
    EXPECT_EQ(grid->GetRowHeights(3), 20);
    EXPECT_GE(grid->RowHeightChanges, 1);
    // Without goRowSizing the same press selects nothing and sizes nothing.
    grid->SetOptions(grid->GetOptions() - goRowSizing);
    host->MouseDown(down.X, down.Y);
    EXPECT_EQ(grid->GetGridState(), gsNormal);
    host->MouseUp(down.X, down.Y);
}

TEST_F(GridFixture, UpdateLockReportsExtentChangesOnceAtTheEnd) {
    grid->ColWidthChanges = 0;
    grid->BeginUpdate();
    grid->BeginUpdate();
    for (int i = 1; i < 5; ++i) grid->SetColWidths(i, 30 + i);
    EXPECT_EQ(grid->GetUpdateLock(), 2);
    grid->EndUpdate();
    EXPECT_EQ(grid->ColWidthChanges, 0);
    grid->EndUpdate();
    EXPECT_EQ(grid->ColWidthChanges, 1);
    EXPECT_EQ(grid->GetColWidths(4), 34);
    grid->SetColWidths(4, 34);       // unchanged: no report
    EXPECT_EQ(grid->ColWidthChanges, 1);
}

TEST_F(GridFixture, BadIndexesRaiseAndChangeNothing) {
    EXPECT_THROW(grid->SetColWidths(10, 5), EInvalidGridOperation);
    EXPECT_THROW(grid->GetRowHeights(-1), EInvalidGridOperation);
    EXPECT_THROW(grid->SetTabStops(99, false), EInvalidGridOperation);
    EXPECT_THROW(grid->SetFixedCols(10), EInvalidGridOperation);
    EXPECT_EQ(grid->GetFixedCols(), 1);
    // Fewer rows than the current one: the current cell moves onto the last row.
    grid->SetRow(40);
    grid->SetRowCount(10);
    EXPECT_EQ(grid->GetRow(), 9);
    EXPECT_EQ(grid->CheckGrid(), "");
}

} // namespace
