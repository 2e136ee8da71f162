// The buffered record window on its own, over records in memory: every move
// keeps the window full, ordered and around the current record, and reports
// the shift the links scroll by.
#include <gtest/gtest.h>

#include <random>

#include "vcl/db/MemRecordSource.h"
#include "vcl/db/RecordWindow.h"

using namespace vcl;

namespace {

class RecordWindow : public ::testing::Test {
protected:
    void Fill(int Rows) {
        Source.Reset(1);
        for (int i = 1; i <= Rows; ++i) Source.Append({Variant(i)});
        Window.Attach(&Source, 1);
    }
    // Record number (its value) of buffer Index.
    int64_t At(int Index) { return Window.Buffer(Index).Data[0].AsInteger(); }
    int64_t Current() { return At(Window.Current()); }
    TMemRecordSource Source;
    TRecordWindow Window;
};

TEST_F(RecordWindow, RandomWalkKeepsTheInvariants) {
    // Sizes around the capacity: fewer records than buffers, equal, more.
    for (int rows : {0, 1, 4, 5, 6, 37}) {
        Fill(rows);
        Window.SetCapacity(5);
        Window.First();
        std::mt19937 rng(rows);
        int64_t expected = rows ? 1 : 0;   // the model: current record number
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("rows " + std::to_string(rows) + " step " + std::to_string(step));
            const int kind = static_cast<int>(rng() % 10);
            int64_t firstBefore = Window.Count() ? At(0) : 0;
            int shift = 0;
            if (kind == 0) { shift = Window.First(); expected = rows ? 1 : 0; }
            else if (kind == 1) { shift = Window.Last(); expected = rows; }
            else if (kind == 2) { shift = Window.SetCapacity(1 + static_cast<int>(rng() % 8)); }
            else {
                int d = static_cast<int>(rng() % 23) - 11;
                int moved = 0;
                shift = Window.MoveBy(d, moved);
                int64_t target = std::clamp<int64_t>(expected + d, rows ? 1 : 0, rows);
                EXPECT_EQ(moved, target - expected);
                expected = target;
                if (d > 0) { EXPECT_EQ(Window.Eof(), moved < d); }
                if (d < 0) { EXPECT_EQ(Window.Bof(), moved > d); }
            }
            ASSERT_EQ(Window.CheckWindow(), "");
            EXPECT_EQ(Window.Count(), std::min(Window.Capacity(), rows));
            if (rows == 0) continue;
            EXPECT_EQ(Current(), expected);
            EXPECT_EQ(Window.RecNo(), expected);
            for (int i = 1; i < Window.Count(); ++i) EXPECT_EQ(At(i), At(i - 1) + 1);
            if (shift != TRecordWindow::kRebuilt) { EXPECT_EQ(At(0) - firstBefore, shift); }
        }
    }
}

TEST_F(RecordWindow, SmallMovesFetchOnlyTheEnteringRows) {
    Fill(100);
    Window.SetCapacity(10);
    Window.First();
    int moved;
    EXPECT_EQ(Window.MoveBy(9, moved), 0);
    EXPECT_EQ(Window.MoveBy(1, moved), 1);
    EXPECT_EQ(At(0), 2);
    EXPECT_EQ(Window.MoveBy(3, moved), 3);
    EXPECT_EQ(Window.MoveBy(50, moved), 50);
    EXPECT_EQ(Current(), 64);
    EXPECT_EQ(Window.MoveBy(-9, moved), 0);
    EXPECT_EQ(Window.MoveBy(-1, moved), -1);
}

TEST_F(RecordWindow, RebuildPlacesTheRecordWhereAsked) {
    Fill(30);
    Window.SetCapacity(6);
    std::vector<TRecordRow> rows;
    Source.FetchForward("", 14, 1, rows);   // record 15
    ASSERT_TRUE(Window.Rebuild(rows[0].Bookmark, 4));
    EXPECT_EQ(Window.Current(), 4);
    EXPECT_EQ(At(0), 11);
    Source.FetchForward("", 1, 1, rows);    // record 2: not enough before
    ASSERT_TRUE(Window.Rebuild(rows[0].Bookmark, 4));
    EXPECT_EQ(Window.Current(), 1);
    EXPECT_EQ(At(0), 1);
    Source.FetchForward("", 28, 1, rows);   // record 29: not enough after
    ASSERT_TRUE(Window.Rebuild(rows[0].Bookmark, 0));
    EXPECT_EQ(At(0), 25);
    EXPECT_EQ(Window.Current(), 4);
    EXPECT_FALSE(Window.Rebuild("nonsense", 0));
    EXPECT_EQ(Window.CheckWindow(), "");
}

TEST_F(RecordWindow, InsertNewKeepsTheWindowWithinCapacity) {
    Fill(10);
    Window.SetCapacity(4);
    Window.First();
    EXPECT_EQ(Window.InsertNew(2), 0);
    EXPECT_EQ(Window.Count(), 4);
    EXPECT_EQ(Window.Current(), 2);
    EXPECT_TRUE(Window.Buffer(2).Bookmark.empty());
    EXPECT_EQ(Window.CheckWindow(), "");
    Window.Last();
    EXPECT_EQ(Window.InsertNew(4), 1);   // appended: the first row leaves
    EXPECT_EQ(Window.Current(), 3);
    EXPECT_EQ(At(0), 8);
}

TEST(RecordWindowLinks, LinkFirstKeepsTheCurrentRecordInView) {
    struct Case { int First, BufferCount, WindowCount, Current, Expected; };
    const Case cases[] = {
        {0, 5, 5, 0, 0}, {0, 5, 5, 4, 0},       // same size as the window
        {-1, 5, 5, 4, 0},                       // after a one-record shift
        {0, 1, 10, 7, 7},                       // a one-row link follows the record
        {7, 1, 10, 6, 6},
        {0, 3, 10, 5, 3}, {4, 3, 10, 5, 4},     // smallest change
        {8, 3, 10, 9, 7},                       // no empty rows at the end
        {5, 10, 10, 9, 0},
        {0, 5, 0, -1, 0},                       // empty
        {3, 5, 3, 2, 0},                        // fewer records than rows
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRecordWindow::LinkFirst(c.First, c.BufferCount, c.WindowCount, c.Current), c.Expected)
            << c.First << " " << c.BufferCount << " " << c.WindowCount << " " << c.Current;
}

} // namespace
