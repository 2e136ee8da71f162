// The banded layout: packing, band order, show states, header bars, the sort
// order of a mouse move, and the checker on random hierarchies.
#include "cwfBands/cwfLayout.h"

#include <gtest/gtest.h>

#include <random>

#include "BandsTestHost.h"

using namespace cwftest;

namespace {

struct LayoutFixture : ::testing::Test {
    TestBandGrid Grid;
    TcwfColumn* Add(const char* Name, int Band = 0, int Size = 1, int Width = 64, const char* Parent = nullptr) {
        TcwfColumn* c = Grid.Add(Name, Width);
        c->SetBand(static_cast<uint8_t>(Band));
        c->SetSize(static_cast<uint16_t>(Size));
        if (Parent) c->SetParentColumn(Grid.ByName(Parent));
        return c;
    }
    TcwfColumn* C(const char* Name) { return Grid.ByName(Name); }
};

TEST_F(LayoutFixture, ThreeTopLevelColumnsOverTwoBands) {
    Add("A");
    Add("B");
    Add("C", 1);
    Grid.Relayout();
    EXPECT_EQ(C("A")->GetLayoutLeft(), 0);
    EXPECT_EQ(C("B")->GetLayoutLeft(), 65);
    EXPECT_EQ(C("C")->GetLayoutLeft(), 0);
    EXPECT_EQ(C("C")->GetLayoutBand(), 1);
    EXPECT_EQ(C("A")->GetLayoutWidth(), 65);   // width + grid line
    EXPECT_EQ(Grid.Result.BandWidth, 130);
    EXPECT_EQ(Grid.Result.BandCount, 2);
    EXPECT_EQ(Grid.BandOrder(), "A B C");
    EXPECT_TRUE(Grid.LayoutSound());
}

TEST_F(LayoutFixture, ColumnLinesOffGiveTheBareWidth) {
    Add("A");
    Add("B");
    Grid.Params.ColLines = false;
    Grid.Relayout();
    EXPECT_EQ(C("B")->GetLayoutLeft(), 64);
    EXPECT_EQ(Grid.Result.BandWidth, 128);
}

TEST_F(LayoutFixture, ATallColumnPushesTheNextBandsColumnRight) {
    Add("A", 0, 2);
    Add("B", 1);
    Grid.Relayout();
    EXPECT_EQ(C("B")->GetLayoutLeft(), 65);
    EXPECT_EQ(C("A")->GetLayoutSize(), 2);
    EXPECT_EQ(Grid.Result.BandCount, 2);
    EXPECT_TRUE(Grid.LayoutSound());
}

TEST_F(LayoutFixture, AnExpandedParentCoversItsChildren) {
    Add("X");
    Add("P", 0, 1, 50);
    Add("C1", 0, 1, 40, "P");
    Add("C2", 1, 1, 90, "P");
    Add("Y");
    Grid.Relayout();
    TcwfColumn* p = C("P");
    EXPECT_EQ(p->GetShowState(), 1);
    EXPECT_EQ(p->GetLayoutSize(), 2);
    EXPECT_EQ(p->GetLayoutWidth(), 91);   // the wider child
    EXPECT_EQ(p->GetLayoutLeft(), 65);
    EXPECT_EQ(C("C1")->GetLayoutLeft(), 65);
    EXPECT_EQ(C("C2")->GetLayoutBand(), 1);
    EXPECT_EQ(C("Y")->GetLayoutLeft(), 65 + 91);
    // The parent is not in the band order; its children follow its predecessor.
    EXPECT_EQ(p->GetLayoutNext(), nullptr);
    EXPECT_EQ(p->GetLayoutPrev(), nullptr);
    EXPECT_EQ(Grid.BandOrder(), "X C1 C2 Y");
    EXPECT_TRUE(Grid.LayoutSound());
}

TEST_F(LayoutFixture, NestedParentsGetShowStatesAndHeaderBars) {
    Add("O");
    Add("I", 0, 1, 64, "O");
    Add("L1", 0, 1, 64, "I");
    Add("L2", 1, 1, 64, "I");
    Add("L3", 2, 1, 64, "O");
    Grid.Relayout();
    EXPECT_EQ(C("O")->GetShowState(), 2);
    EXPECT_EQ(C("I")->GetShowState(), 1);
    EXPECT_EQ(C("O")->GetLayoutSize(), 3);
    EXPECT_EQ(Grid.BandOrder(), "L1 L2 L3");
    // Both start in band 0: two top bars there; only the outer one ends in band 2.
    auto bars = TcwfLayoutEngine::HeaderBars(&Grid.Columns, true);
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].Band, 0);
    EXPECT_EQ(bars[0].Level, 1);
    EXPECT_EQ(bars[2].Band, 0);
    EXPECT_EQ(bars[2].Level, 2);
    EXPECT_TRUE(bars[1].Bottom);
    EXPECT_EQ(bars[1].Band, 2);
    EXPECT_EQ(bars[3].Band, 1);   // the inner parent ends in band 1
    EXPECT_EQ(bars[3].Level, 1);
    EXPECT_EQ(TcwfLayoutEngine::HeaderBars(&Grid.Columns, false).size(), 2u);
    EXPECT_TRUE(Grid.LayoutSound());
}

TEST_F(LayoutFixture, ParentsEndingTogetherGiveTwoBottomBars) {
    Add("O");
    Add("I", 0, 1, 64, "O");
    Add("L1", 0, 2, 64, "I");
    Add("L2", 1, 1, 64, "O");
    Grid.Relayout();
    auto bars = TcwfLayoutEngine::HeaderBars(&Grid.Columns, true);
    // I ends in band 1, as its parent O does.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[3].Band, 1);
    EXPECT_EQ(bars[3].Level, 2);
}

// With or without the grid line (the base gives -1 for a hidden column), a
// hidden column takes no room and never pulls the next one over its neighbour.
TEST_F(LayoutFixture, AHiddenChildKeepsItsPlaceButTakesNoRoom) {
    Add("P");
    Add("A", 0, 1, 64, "P");
    Add("H", 0, 1, 64, "P")->SetVisible(false);
    Add("B", 0, 1, 64, "P");
    for (bool colLines : {true, false}) {
        SCOPED_TRACE(colLines);
        Grid.Params.ColLines = colLines;
        Grid.Relayout();
        EXPECT_EQ(C("H")->GetShowState(), -1);
        EXPECT_EQ(C("H")->GetLayoutWidth(), 0);
        EXPECT_EQ(C("B")->GetLayoutLeft(), colLines ? 65 : 64);
        EXPECT_EQ(Grid.BandOrder(), "A H B");   // hidden columns stay in the chain
        EXPECT_TRUE(Grid.LayoutSound());
    }
}

TEST_F(LayoutFixture, NoShowingColumnGivesAnEmptyBandArea) {
    Add("A")->SetVisible(false);
    Grid.Relayout();
    EXPECT_EQ(Grid.Result.BandWidth, 0);
    EXPECT_EQ(Grid.Result.BandCount, 1);
    TestBandGrid empty;
    empty.Relayout();
    EXPECT_EQ(empty.Result.BandWidth, 0);
    EXPECT_EQ(empty.Result.BandCount, 1);
}

TEST_F(LayoutFixture, OffsetsAreRepackedAtEveryLayout) {
    Add("A");
    Add("B");
    C("B")->SetOffset(500);   // a gap closes
    C("A")->SetOffset(-30);   // and an overlap opens
    Grid.Relayout();
    EXPECT_EQ(C("A")->GetLayoutLeft(), 0);
    EXPECT_EQ(C("B")->GetLayoutLeft(), 65);
}

TEST_F(LayoutFixture, CollapsedParentShowsAsAColumnAndChildrenKeepTheirOffsets) {
    Add("P");
    Add("A", 0, 1, 64, "P");
    Add("B", 0, 1, 64, "P");
    Grid.Relayout();
    C("P")->SetExpanded(false);
    EXPECT_EQ(C("P")->GetShowState(), 0);
    EXPECT_EQ(C("P")->GetLayoutWidth(), 65);
    EXPECT_EQ(C("B")->GetShowState(), -1);
    EXPECT_EQ(C("B")->GetOffset(), 65);   // not laid out: the last offset stays
    EXPECT_EQ(Grid.BandOrder(), "P");
    EXPECT_TRUE(Grid.LayoutSound());
}

TEST_F(LayoutFixture, ColumnsWithSizeZeroDoNotBreakThePacking) {
    Add("A");
    Add("Z", 3, 1)->SetSize(0);
    Grid.Relayout();
    EXPECT_EQ(C("Z")->GetLayoutSize(), 0);
    EXPECT_EQ(Grid.Result.BandCount, 3);
}

struct PositionCase {
    int OffsetA, BandA, OffsetB, BandB, Expected;
};

class CompareAltPositionCases : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CompareAltPositionCases, LeftToRightThenTopToBottom) {
    const PositionCase& tc = GetParam();
    TcwfColumn a(nullptr), b(nullptr);
    a.SetOffset(tc.OffsetA);
    a.SetBand(static_cast<uint8_t>(tc.BandA));
    b.SetOffset(tc.OffsetB);
    b.SetBand(static_cast<uint8_t>(tc.BandB));
    EXPECT_EQ(TcwfLayoutEngine::CompareAltPosition(&a, &b), tc.Expected);
    EXPECT_EQ(TcwfLayoutEngine::CompareAltPosition(&b, &a), -tc.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CompareAltPositionCases,
                         ::testing::Values(PositionCase{10, 0, 20, 0, -1}, PositionCase{20, 0, 10, 1, 1},
                                           PositionCase{10, 0, 10, 1, -1}, PositionCase{10, 2, 10, 2, 0},
                                           // Negative offset counts as 0 against a column in a band above.
                                           PositionCase{-5, 1, 0, 0, 1}, PositionCase{-5, 0, 0, 1, -1},
                                           PositionCase{-5, 0, 0, 0, -1}));

// Random hierarchies, bands, sizes, widths, hidden and collapsed columns: the
// checker finds the mapping sound after every layout.
TEST(LayoutRandom, MappingStaysSound) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 60; ++round) {
        TestBandGrid grid;
        const int count = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i) {
            TcwfColumn* c = grid.Add("F" + std::to_string(i), static_cast<int>(rng() % 120));
            c->SetBand(static_cast<uint8_t>(rng() % 4));
            c->SetSize(static_cast<uint16_t>(1 + rng() % 3));
            if (i > 0 && rng() % 2) c->SetParentColumn(grid.Col(static_cast<int>(rng() % static_cast<unsigned>(i))));
            if (rng() % 8 == 0) c->SetVisible(false);
        }
        for (int i = 0; i < grid.Columns.GetCount(); ++i)
            if (rng() % 5 == 0) grid.Col(i)->SetExpanded(false);
        grid.Relayout();
        ASSERT_TRUE(grid.LayoutSound()) << "round " << round;
        // A subtree move keeps it sound too.
        grid.Col(static_cast<int>(rng() % static_cast<unsigned>(grid.Columns.GetCount())))
            ->SetIndex(static_cast<int>(rng() % static_cast<unsigned>(grid.Columns.GetCount())));
        grid.Relayout();
        ASSERT_TRUE(grid.LayoutSound()) << "round " << round << " after a move";
    }
}

} // namespace
