// Form files of random banded layouts: every layout built through the public
// API (hierarchy, bands, sizes, widths, hidden and collapsed columns, band
// heights, header bars, moved subtrees) saves, reads back to the same layout
// and saves again byte for byte. The layouts come from a fixed seed each, so a
// failure names the seed that reproduces it.
#include "cwfBands/cwfGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "GridOnForm.h"
#include "vcl/classes/Filer.h"

using namespace vcl;
using namespace cwf;

namespace {

class RoundTripTest : public ::testing::Test, public cwftest::GridOnForm<TCrossweft> {
protected:
    void SetUp() override {
        MakeForm(Classes::Bands, 10, 10, 700, 400, 900, 600);
        form->SetName("BandForm");
        MakeData({"ID"}, 10);
        MakeGrid(data, 4, 4, 600, 300);
        grid->SetName("Bands");
        Show();
    }
    void TearDown() override { Destroy(); }
    // A grid of its own for each layout: band heights set under cwfBandResize
    // stay with a grid (unsaved once the option is off) and would carry over.
    void FreshGrid() {
        delete grid;
        grid = new TCrossweft(form);
        grid->SetName("Bands");
        grid->SetParent(form);
        grid->SetBounds(4, 4, 600, 300);
        host->ProcessMessages();
    }
};

// A reproducible draw: mt19937's output is fixed by the standard, the
// library's distributions are not.
class Draw {
public:
    explicit Draw(uint32_t Seed) : engine_(Seed) {}
    int Below(int N) { return static_cast<int>(engine_() % static_cast<uint32_t>(N)); }
    bool OneIn(int N) { return Below(N) == 0; }

private:
    std::mt19937 engine_;
};

// Builds a random layout on Grid (whose columns are empty).
void BuildLayout(TCrossweft* Grid, uint32_t Seed) {
    Draw d(Seed);
    TcwfOptions options = cwfDefaultAltOptions;
    if (d.OneIn(2)) options += cwfExpandedBottomBar;
    if (d.OneIn(2)) options += cwfBandResize;
    if (d.OneIn(3)) options -= cwfBandLines;
    Grid->SetAltOptions(options);
    if (d.OneIn(4)) Grid->SetOptions(Grid->GetOptions() - dgColLines);
    if (d.OneIn(4)) Grid->SetOptions(Grid->GetOptions() + dgRowLines);
    const int count = 1 + d.Below(9);
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        auto* c = static_cast<TcwfColumn*>(Grid->GetColumns()->Add());
        const String name = "F" + IntToStr(colIndex);
        c->SetFieldName(name);
        if (!d.OneIn(4)) c->SetWidth(d.Below(121));   // else the default width
        // Now and then far down: under a parent set afterwards (which does not
        // re-test the bands) the column's first band may pass 255 and wrap.
        c->SetBand(static_cast<uint8_t>(d.OneIn(12) ? 120 + d.Below(136) : d.Below(4)));
        c->SetSize(static_cast<uint16_t>(1 + d.Below(3)));
        if (colIndex > 0 && !d.OneIn(3)) c->SetParentName("F" + IntToStr(d.Below(colIndex)));
        if (d.OneIn(3)) c->GetTitle()->SetCaption("Title of " + name);
        if (d.OneIn(4)) c->GetTitleExpanded()->SetCaption("Group " + name);
    }
    // Hidden and collapsed columns, and subtrees moved, once the hierarchy is there.
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        TcwfColumn* c = Grid->GetAltColumn(colIndex);
        if (d.OneIn(4)) c->SetVisible(false);
        if (d.OneIn(4)) c->SetExpanded(false);
    }
    for (int moves = d.Below(3); moves > 0; --moves)
        Grid->GetAltColumn(d.Below(count))->SetIndex(d.Below(count));
    // A parent whose only child is hidden, in a band below the shown columns:
    // its bar asks for a band the header does not have.
    if (d.OneIn(3)) {
        auto* p = static_cast<TcwfColumn*>(Grid->GetColumns()->Add());
        p->SetFieldName("Lone");
        p->SetBand(static_cast<uint8_t>(std::min(255, Grid->GetBandCount() + d.Below(2))));
        auto* child = static_cast<TcwfColumn*>(Grid->GetColumns()->Add());
        child->SetFieldName("LoneChild");
        child->SetParentName("Lone");
        child->SetVisible(false);
    }
    // (Heights set by hand need every band in the array: at most 255.)
    if (options.Contains(cwfBandResize) && Grid->GetBandCount() <= 255)
        for (int band = 0; band < Grid->GetBandCount(); ++band)
            if (d.OneIn(2)) Grid->SetBandHeights(static_cast<uint8_t>(band), 5 + d.Below(40));
}

// The form file of the grid without its TabOrder (a grid read back as a
// parentless root has none).
std::string WithoutTabOrder(std::string Text) {
    const size_t at = Text.find("  TabOrder = ");
    if (at != std::string::npos) Text.erase(at, Text.find('\n', at) + 1 - at);
    return Text;
}

// The layout and header measures of A and B agree; "" or the first difference.
std::string LayoutDifference(TCustomCrossweft* A, TCustomCrossweft* B) {
    auto differs = [](const char* What, int Index, int a, int b) {
        return std::string(What) + (Index >= 0 ? " " + std::to_string(Index) : "") + ": " + std::to_string(a) +
               " vs " + std::to_string(b);
    };
    if (A->GetBandCount() != B->GetBandCount()) return differs("BandCount", -1, A->GetBandCount(), B->GetBandCount());
    if (A->GetBandWidth() != B->GetBandWidth()) return differs("BandWidth", -1, A->GetBandWidth(), B->GetBandWidth());
    if (A->GetColumns()->GetCount() != B->GetColumns()->GetCount())
        return differs("columns", -1, A->GetColumns()->GetCount(), B->GetColumns()->GetCount());
    if (A->GetTitleHeight() != B->GetTitleHeight()) return differs("title height", -1, A->GetTitleHeight(), B->GetTitleHeight());
    if (A->GetBarHeight() != B->GetBarHeight()) return differs("bar height", -1, A->GetBarHeight(), B->GetBarHeight());
    for (int band = 0; band < A->GetBandCount(); ++band) {
        const auto b = static_cast<uint8_t>(band);
        if (A->GetBandHeights(b) != B->GetBandHeights(b)) return differs("band height", band, A->GetBandHeights(b), B->GetBandHeights(b));
        if (A->GetHeaderTopBars(b) != B->GetHeaderTopBars(b)) return differs("top bars", band, A->GetHeaderTopBars(b), B->GetHeaderTopBars(b));
        if (A->GetHeaderBottomBars(b) != B->GetHeaderBottomBars(b))
            return differs("bottom bars", band, A->GetHeaderBottomBars(b), B->GetHeaderBottomBars(b));
    }
    for (int colIndex = 0; colIndex < A->GetColumns()->GetCount(); ++colIndex) {
        TcwfColumn* a = A->GetAltColumn(colIndex);
        TcwfColumn* b = B->GetAltColumn(colIndex);
        if (a->GetShowState() != b->GetShowState()) return differs("show state of column", colIndex, a->GetShowState(), b->GetShowState());
        if (a->GetVisible() != b->GetVisible()) return differs("Visible of column", colIndex, a->GetVisible(), b->GetVisible());
        if (a->GetOwnVisible() != b->GetOwnVisible()) return differs("own Visible of column", colIndex, a->GetOwnVisible(), b->GetOwnVisible());
        if (a->GetExpanded() != b->GetExpanded()) return differs("Expanded of column", colIndex, a->GetExpanded(), b->GetExpanded());
        if (a->GetBand() != b->GetBand()) return differs("Band of column", colIndex, a->GetBand(), b->GetBand());
        if (a->GetSize() != b->GetSize()) return differs("Size of column", colIndex, a->GetSize(), b->GetSize());
        if (a->GetWidth() != b->GetWidth()) return differs("Width of column", colIndex, a->GetWidth(), b->GetWidth());
        const int parentA = a->GetParentColumn() ? a->GetParentColumn()->GetIndex() : -1;
        const int parentB = b->GetParentColumn() ? b->GetParentColumn()->GetIndex() : -1;
        if (parentA != parentB) return differs("parent of column", colIndex, parentA, parentB);
        if (a->GetShowState() < 0) continue;   // not laid out: no position to compare
        if (a->GetLayoutLeft() != b->GetLayoutLeft()) return differs("layout left of column", colIndex, a->GetLayoutLeft(), b->GetLayoutLeft());
        if (a->GetLayoutWidth() != b->GetLayoutWidth()) return differs("layout width of column", colIndex, a->GetLayoutWidth(), b->GetLayoutWidth());
        if (a->GetLayoutBand() != b->GetLayoutBand()) return differs("layout band of column", colIndex, a->GetLayoutBand(), b->GetLayoutBand());
        if (a->GetLayoutSize() != b->GetLayoutSize()) return differs("layout size of column", colIndex, a->GetLayoutSize(), b->GetLayoutSize());
    }
    return std::string();
}

TCrossweft* AsGrid(const std::unique_ptr<TComponent>& Root) { return dynamic_cast<TCrossweft*>(Root.get()); }

TEST_F(RoundTripTest, RandomLayoutsReadBackTheSameAndSaveAgainByteForByte) {
    bool barBeyondTheBands = false;   // the generator reached that kind of layout
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FreshGrid();
        ASSERT_NO_THROW(BuildLayout(grid, seed));
        ASSERT_EQ(grid->CheckBands(), "");
        for (int colIndex = 0; colIndex < grid->GetColumns()->GetCount(); ++colIndex) {
            TcwfColumn* c = grid->GetAltColumn(colIndex);
            if (c->GetShowState() > 0 && c->GetLayoutBand() >= grid->GetBandCount()) barBeyondTheBands = true;
        }
        const std::string first = WriteComponentToText(grid);
        std::unique_ptr<TComponent> back;
        ASSERT_NO_THROW(back.reset(ReadComponentFromText(first))) << first;
        ASSERT_NE(AsGrid(back), nullptr);
        EXPECT_EQ(AsGrid(back)->CheckBands(), "") << first;
        EXPECT_EQ(LayoutDifference(grid, AsGrid(back)), "") << first;
        const std::string second = WriteComponentToText(back.get());
        EXPECT_EQ(second, WithoutTabOrder(first));
        std::unique_ptr<TComponent> again;
        ASSERT_NO_THROW(again.reset(ReadComponentFromText(second))) << second;
        EXPECT_EQ(LayoutDifference(AsGrid(back), AsGrid(again)), "") << second;
        EXPECT_EQ(WriteComponentToText(again.get()), second);
        if (HasFailure()) break;   // one seed's report is enough to reproduce it
    }
    EXPECT_TRUE(barBeyondTheBands);
}

} // namespace
