// The column model: hierarchy and predicates, subtree moves, Band/Size limits,
// keeping the current column on expand/collapse, defaults, Assign, and the
// form-file properties.
#include "cwfBands/cwfColumn.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BandsTestHost.h"
#include "vcl/grids/Grids.h"
#include "vcl/classes/Filer.h"

using namespace cwftest;

namespace {

std::map<std::string, std::vector<TFormValue>> Written(TcwfColumn* Column);

struct ColumnFixture : ::testing::Test {
    TestBandGrid Grid;
    // Columns named by the letters of Names, each 64 wide.
    void Make(const std::string& Names) {
        for (char ch : Names) Grid.Add(std::string(1, ch));
    }
    TcwfColumn* C(char Name) { return Grid.ByName(std::string(1, Name)); }
    // "B:A C:B" = B under A, C under B (applied in the order given).
    void Parents(const std::string& Links) {
        for (size_t i = 0; i + 2 < Links.size() + 1; i += 4) C(Links[i])->SetParentColumn(C(Links[i + 2]));
    }
};

TEST_F(ColumnFixture, PredicatesFollowTheHierarchy) {
    Make("ABCD");
    Parents("B:A C:A");
    EXPECT_EQ(C('B')->GetParentColumn(), C('A'));
    EXPECT_EQ(C('B')->GetParentName(), "A");
    EXPECT_EQ(C('A')->Depth(), 0);
    EXPECT_EQ(C('B')->Depth(), 1);
    EXPECT_TRUE(C('A')->GetExpandable());
    EXPECT_TRUE(C('A')->GetExpanded());
    EXPECT_TRUE(C('A')->GetExpandedVisible());
    EXPECT_FALSE(C('A')->GetShowing());
    EXPECT_TRUE(C('B')->GetShowing());
    // A childless column never reads expanded, whatever its own flag.
    EXPECT_FALSE(C('D')->GetExpandable());
    EXPECT_FALSE(C('D')->GetExpanded());
    EXPECT_TRUE(C('D')->GetShowing());
    // Collapsed: the parent shows as an ordinary column, its children not at all.
    C('A')->SetExpanded(false);
    EXPECT_TRUE(C('A')->GetShowing());
    EXPECT_FALSE(C('B')->GetShowing());
    EXPECT_FALSE(C('B')->GetExpandedVisible());
    // Hiding a parent hides its whole subtree.
    C('A')->SetExpanded(true);
    C('A')->SetVisible(false);
    EXPECT_FALSE(C('B')->GetVisible());
    EXPECT_FALSE(C('C')->GetShowing());
    EXPECT_TRUE(C('D')->GetVisible());
}

TEST_F(ColumnFixture, ParentLinkCountsOnlyWhilePrecedingTheChild) {
    Make("ABC");
    Parents("B:A");
    // Moving the parent behind the child (with the base's plain move) breaks the link.
    C('A')->TColumn::SetIndex(2);
    EXPECT_EQ(Grid.Order(), "B C A");
    EXPECT_EQ(C('B')->GetParentColumn(), nullptr);
    EXPECT_EQ(C('B')->GetParentName(), "");
    EXPECT_FALSE(C('A')->GetExpandable());
    // A removed parent leaves no link behind.
    Grid.Columns.Delete(2);
    EXPECT_EQ(C('B')->GetParentColumn(), nullptr);
    EXPECT_EQ(C('B')->GetRawParent(), nullptr);
}

// A column made after its parent was deleted (possibly at the same address)
// does not adopt the orphans, and they are saved without a parent.
TEST_F(ColumnFixture, ADeletedParentLeavesNoLinkANewColumnCouldAdopt) {
    Make("PX");
    Parents("X:P");
    Grid.Columns.Delete(0);
    EXPECT_EQ(C('X')->GetRawParent(), nullptr);
    TcwfColumn* n0 = Grid.Add("N0");
    n0->SetIndex(0);
    EXPECT_EQ(Grid.Order(), "N0 X");
    EXPECT_EQ(C('X')->GetParentColumn(), nullptr);
    EXPECT_FALSE(n0->GetExpandable());
    EXPECT_EQ(Written(C('X')).count("ParentName"), 0u);
}

struct ParentCase {
    const char* Setup;     // parent links applied first
    char Column;
    char NewParent;        // '-' = nil
    const char* Order;     // expected collection order
    const char* ParentOf;  // expected parent of Column ("" = none)
};

class SetParentColumnCases : public ColumnFixture, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(SetParentColumnCases, MovesTheSubtree) {
    const ParentCase& tc = GetParam();
    Make("ABCDE");
    Parents(tc.Setup);
    TcwfColumn* col = C(tc.Column);
    col->SetParentColumn(tc.NewParent == '-' ? nullptr : C(tc.NewParent));
    EXPECT_EQ(Grid.Order(), tc.Order);
    EXPECT_EQ(col->GetParentName(), tc.ParentOf);
    EXPECT_TRUE(Grid.Columns.GetUpdateCount() == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetParentColumnCases,
    ::testing::Values(
        // Already behind the new parent: the index does not change.
        ParentCase{"B:A", 'C', 'A', "A B C D E", "A"},
        // In front of the new parent: to just behind its last direct child.
        ParentCase{"", 'A', 'E', "B C D E A", "E"},
        ParentCase{"D:C", 'A', 'C', "B C D A E", "C"},
        // ... with its own subtree.
        ParentCase{"B:A", 'A', 'E', "C D E A B", "E"},
        // To no parent: behind the run of parented columns that follows it.
        ParentCase{"B:A C:A", 'B', '-', "A C D B E", ""},
        ParentCase{"B:A C:A D:A E:A", 'B', '-', "A C D E B", ""},
        // Refused: itself, a descendant (a cycle), the current parent.
        ParentCase{"", 'A', 'A', "A B C D E", ""},
        ParentCase{"B:A C:B", 'A', 'C', "A B C D E", ""},
        ParentCase{"B:A", 'B', 'A', "A B C D E", "A"}));

TEST_F(ColumnFixture, SetParentNameFindsTheFirstMatchIgnoringCase) {
    Make("ABCB");
    Grid.Col(3)->SetFieldName("b");
    C('C')->SetParentName("b");   // the first column named B wins
    EXPECT_EQ(C('C')->GetParentColumn(), Grid.Col(1));
    C('C')->SetParentName("nothing");   // no match: unchanged
    EXPECT_EQ(C('C')->GetParentColumn(), Grid.Col(1));
    C('C')->SetParentName("");
    EXPECT_EQ(C('C')->GetParentColumn(), nullptr);
}

struct IndexCase {
    char Column;
    int Index;
    const char* Order;
};

class SetIndexCases : public ColumnFixture, public ::testing::WithParamInterface<IndexCase> {};

// A(B(C) D) E F: the subtree moves as one block in unchanged order.
TEST_P(SetIndexCases, MovesTheSubtreeAsOneBlock) {
    const IndexCase& tc = GetParam();
    Make("ABCDEF");
    Parents("B:A C:B D:A");
    C(tc.Column)->SetIndex(tc.Index);
    EXPECT_EQ(Grid.Order(), tc.Order);
    EXPECT_TRUE(Grid.LayoutSound());
}

INSTANTIATE_TEST_SUITE_P(Table, SetIndexCases,
                         ::testing::Values(IndexCase{'A', 4, "E A B C D F"},   // behind the item at 4
                                           IndexCase{'A', 5, "E F A B C D"},   // to the end
                                           IndexCase{'F', 0, "F A B C D E"},
                                           IndexCase{'B', 0, "B C A D E F"},   // to the front
                                           IndexCase{'D', 1, "A D B C E F"},
                                           // Inside its own subtree: nothing moves.
                                           IndexCase{'A', 1, "A B C D E F"}, IndexCase{'A', 2, "A B C D E F"},
                                           IndexCase{'A', 3, "A B C D E F"}));

TEST_F(ColumnFixture, SetIndexKeepsTheBlockWhenChildrenAreNotContiguous) {
    Make("AXBYDZ");
    Parents("B:A D:A");
    C('A')->SetIndex(3);   // behind Y, which lies between A's children
    EXPECT_EQ(Grid.Order(), "X Y A B D Z");
    EXPECT_EQ(C('D')->GetParentColumn(), C('A'));
}

TEST_F(ColumnFixture, SetIndexOutOfRangeRaisesAndMovesNothing) {
    Make("ABC");
    Parents("B:A");
    EXPECT_THROW(C('A')->SetIndex(7), EListError);
    EXPECT_EQ(Grid.Order(), "A B C");
    EXPECT_EQ(Grid.Columns.GetUpdateCount(), 0);
}

struct BandCase {
    int ParentBand;   // -1 = the column is top level
    int Band, Size;
    const char* Outcome;   // "ok", "raises", "ignored"
};

class BandSizeCases : public ColumnFixture, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandSizeCases, KeepTheAbsoluteLastBandWithin255) {
    const BandCase& tc = GetParam();
    Make("PC");
    TcwfColumn* col = C('C');
    if (tc.ParentBand >= 0) {
        col->SetParentColumn(C('P'));
        C('P')->SetBand(static_cast<uint8_t>(tc.ParentBand));
    }
    const std::string outcome = tc.Outcome;
    auto apply = [&] {
        col->SetBand(static_cast<uint8_t>(tc.Band));
        col->SetSize(static_cast<uint16_t>(tc.Size));
    };
    if (outcome == "raises") {
        try {
            apply();
            FAIL() << "no exception";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), "Parented size out of range");
        }
    } else {
        EXPECT_NO_THROW(apply());
    }
    if (outcome == "ok") {
        EXPECT_EQ(col->GetBand(), tc.Band);
        EXPECT_EQ(col->GetSize(), tc.Size);
    }
    if (outcome == "ignored") {
        EXPECT_EQ(col->GetBand(), tc.Band);
        EXPECT_EQ(col->GetSize(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BandSizeCases,
                         ::testing::Values(BandCase{60, 200, 1, "raises"},   // 260 > 255: Band unchanged
                                           BandCase{60, 195, 1, "ok"},       // 255
                                           BandCase{-1, 200, 56, "ok"},      // last band 255
                                           BandCase{-1, 200, 57, "ignored"}, // silently ignored
                                           BandCase{10, 200, 46, "ok"},      // 10 + 200 + 45 = 255
                                           BandCase{10, 200, 47, "raises"}));

TEST_F(ColumnFixture, RaisingSetterLeavesTheColumnUnchanged) {
    Make("PC");
    C('C')->SetParentColumn(C('P'));
    C('P')->SetBand(60);
    C('C')->SetBand(10);
    EXPECT_THROW(C('C')->SetBand(200), EInvalidGridOperation);
    EXPECT_EQ(C('C')->GetBand(), 10);
    EXPECT_THROW(C('C')->SetSize(190), EInvalidGridOperation);
    EXPECT_EQ(C('C')->GetSize(), 1);
}

TEST_F(ColumnFixture, ChangeLayoutAsksOnlyWithAHandleAndNotWhileLoading) {
    Make("A");
    const int before = Grid.Layouts;
    Grid.Handle = false;
    C('A')->SetBand(1);
    EXPECT_EQ(Grid.Layouts, before);
    Grid.Handle = true;
    Grid.Loading = true;
    C('A')->SetSize(2);
    EXPECT_EQ(Grid.Layouts, before);
    Grid.Loading = false;
    C('A')->SetBand(2);
    EXPECT_EQ(Grid.Layouts, before + 1);
    C('A')->SetBand(2);   // unchanged: nothing
    EXPECT_EQ(Grid.Layouts, before + 1);
}

TEST_F(ColumnFixture, ExpandingTheCurrentColumnMovesToItsTopLeftChild) {
    // G(H I) with H in band 1, I in band 0: the top-left child is I.
    Make("AGHI");
    Parents("H:G I:G");
    C('H')->SetBand(1);
    C('G')->SetExpanded(false);
    Grid.Selected = 1;   // G, showing as a collapsed column
    C('G')->SetExpanded(true);
    EXPECT_EQ(Grid.Selected, 3);
    // Collapsing while a descendant is current makes the parent current.
    Grid.Selected = 2;
    C('G')->SetExpanded(false);
    EXPECT_EQ(Grid.Selected, 1);
    // A current column that still shows stays current.
    Grid.Selected = 0;
    C('G')->SetExpanded(true);
    EXPECT_EQ(Grid.Selected, 0);
}

TEST_F(ColumnFixture, CollapsingAnOuterParentSelectsTheOuterMostCollapsed) {
    Make("ABCD");
    Parents("B:A C:B D:A");
    Grid.Selected = 2;   // C, under B under A
    C('A')->SetExpanded(false);
    EXPECT_EQ(Grid.Selected, 0);
}

TEST_F(ColumnFixture, SetExpandedRelaysOutEvenWhenTheBaseFlagAgrees) {
    Make("AB");
    Parents("B:A");
    C('A')->SetExpanded(false);
    C('A')->RestoreDefaults();   // own flag back to true, the base's stays false
    ASSERT_TRUE(C('A')->GetExpanded());
    const int before = Grid.Layouts;
    C('A')->SetExpanded(false);
    EXPECT_GT(Grid.Layouts, before);
    EXPECT_EQ(C('B')->GetShowState(), -1);
}

TEST_F(ColumnFixture, SettersInvalidateOrRepaintOnlyOnChange) {
    Make("A");
    TcwfTemplateBase tmpl(nullptr);
    Grid.Invalidates = Grid.Repaints = 0;
    C('A')->SetImageIndex(0, 3);
    C('A')->SetImageIndex(0, 3);
    C('A')->SetImageIndex(1, 4);
    C('A')->SetSortMark(smMarkDescending);
    EXPECT_EQ(Grid.Invalidates, 3);
    EXPECT_EQ(C('A')->GetImageIndex(), 3);
    EXPECT_EQ(C('A')->GetImageIndexExpanded(), 4);
    C('A')->SetTemplate(&tmpl);
    C('A')->SetTemplate(&tmpl);
    EXPECT_EQ(Grid.Repaints, 1);
    C('A')->SetTemplate(nullptr);
}

TEST_F(ColumnFixture, RestoreAltDefaultsPutsTheOffsetBehindThePrecedingSiblings) {
    Grid.Add("A", 30);
    Grid.Add("B", 40);
    Grid.Add("X", 50)->SetParentColumn(Grid.ByName("A"));   // already behind A: stays
    Grid.Add("C", 20)->SetVisible(false);
    TcwfColumn* d = Grid.Add("D", 10);
    EXPECT_EQ(Grid.Order(), "A B X C D");
    d->SetBand(3);
    d->SetSize(2);
    d->SetImageIndex(0, 5);
    d->SetSortMark(smMarkAscending);
    d->RestoreDefaults();
    // A, B and the hidden C (the base gives -1 for it): 30 + 40 - 1.
    EXPECT_EQ(d->GetOffset(), 69);
    EXPECT_EQ(d->GetBand(), 0);
    EXPECT_EQ(d->GetSize(), 1);
    EXPECT_EQ(d->GetImageIndex(), -1);
    EXPECT_EQ(d->GetSortMark(), smNone);
    Grid.ByName("X")->RestoreAltDefaults();
    EXPECT_EQ(Grid.ByName("X")->GetOffset(), 0);   // its only sibling is itself
}

TEST_F(ColumnFixture, AssignTakesOverOnlyWhatDiffersFromTheDefaults) {
    Make("PQST");
    TcwfColumn* src = C('S');
    TcwfColumn* dst = C('T');
    src->SetParentColumn(C('P'));
    src->SetImageIndex(1, 2);
    dst->SetBand(4);
    dst->SetSize(3);
    dst->SetImageIndex(0, 9);
    dst->Assign(src);   // Band 0, Size 1, ImageIndex -1 in the source
    EXPECT_EQ(dst->GetBand(), 4);
    EXPECT_EQ(dst->GetSize(), 3);
    EXPECT_EQ(dst->GetImageIndex(), 9);
    EXPECT_EQ(dst->GetImageIndexExpanded(), 2);
    EXPECT_EQ(dst->GetFieldName(), "S");
    EXPECT_EQ(dst->GetParentName(), "P");
    // A source with Band, Size, hidden and collapsed is copied.
    TcwfColumn* r = Grid.Add("R");
    src->SetParentColumn(nullptr);
    src->SetBand(2);
    src->SetSize(2);
    src->SetVisible(false);
    r->Assign(src);
    EXPECT_EQ(r->GetBand(), 2);
    EXPECT_EQ(r->GetSize(), 2);
    EXPECT_FALSE(r->GetVisible());
    EXPECT_EQ(Grid.Columns.GetUpdateCount(), 0);
    // A source hidden only through its parent is copied with its own flag, as
    // form files store it: the copy shows again with that parent.
    TcwfColumn* u = Grid.Add("U");
    src->SetVisible(true);
    src->SetParentColumn(C('P'));
    C('P')->SetVisible(false);
    ASSERT_FALSE(src->GetVisible());
    u->Assign(src);
    EXPECT_TRUE(u->GetOwnVisible());
    C('P')->SetVisible(true);
    EXPECT_TRUE(u->GetVisible());
}

// The two titles of a column keep their own set values: setting, restoring
// or copying one leaves the other's defaults alone.
TEST_F(ColumnFixture, TheTwoTitlesKeepTheirOwnAssignedValues) {
    Make("AB");
    TcwfColumn* a = C('A');
    TColumnTitle* title = a->GetTitle();
    TColumnTitle* expanded = a->GetTitleExpanded();
    expanded->SetCaption("Group");
    expanded->SetColor(clRed);
    EXPECT_EQ(expanded->GetCaption(), "Group");
    EXPECT_TRUE(expanded->IsCaptionStored());
    EXPECT_EQ(title->GetCaption(), "A");   // still the default
    EXPECT_FALSE(title->IsCaptionStored());
    EXPECT_FALSE(title->IsColorStored());
    EXPECT_EQ(title->GetColor(), title->DefaultColor());
    // The column reports its own values and its Title's, not TitleExpanded's.
    EXPECT_FALSE(a->GetAssignedValues().Contains(cvTitleCaption));

    title->SetCaption("Name");
    expanded->RestoreDefaults();
    EXPECT_EQ(title->GetCaption(), "Name");
    EXPECT_TRUE(title->IsCaptionStored());
    EXPECT_EQ(expanded->GetCaption(), "A");
    EXPECT_TRUE(a->GetAssignedValues().Contains(cvTitleCaption));

    // Assign copies each title from its counterpart.
    expanded->SetCaption("Group");
    TcwfColumn* b = C('B');
    b->Assign(a);
    EXPECT_EQ(b->GetTitle()->GetCaption(), "Name");
    EXPECT_EQ(b->GetTitleExpanded()->GetCaption(), "Group");
    title->RestoreDefaults();
    b->Assign(a);
    EXPECT_FALSE(b->GetTitle()->IsCaptionStored());
    EXPECT_EQ(b->GetTitle()->GetCaption(), "A");
    EXPECT_EQ(b->GetTitleExpanded()->GetCaption(), "Group");
}

TEST_F(ColumnFixture, AssignFromANonColumnRaisesAndClosesTheBracket) {
    Make("A");
    TcwfTemplateBase other(nullptr);
    EXPECT_THROW(C('A')->Assign(&other), EConvertError);
    EXPECT_EQ(Grid.Columns.GetUpdateCount(), 0);
}

// ---- form-file properties ----

std::map<std::string, std::vector<TFormValue>> Written(TcwfColumn* Column) {
    TWriter writer;
    std::map<std::string, std::vector<TFormValue>> out;
    for (const TFormProperty& p : writer.WriteProperties(Column, nullptr)) out[p.Name].push_back(p.Value);
    return out;
}

TEST_F(ColumnFixture, BandAndSizeAreWrittenOnlyWhenNotDefault) {
    Make("AB");
    C('B')->SetBand(2);
    C('B')->SetSize(3);
    auto a = Written(C('A'));
    auto b = Written(C('B'));
    EXPECT_EQ(a.count("Band"), 0u);
    EXPECT_EQ(a.count("Size"), 0u);
    ASSERT_EQ(b.count("Band"), 1u);
    EXPECT_EQ(b["Band"][0].Integer, 2);
    EXPECT_EQ(b["Size"][0].Integer, 3);
}

TEST_F(ColumnFixture, BandAndSizeCompareWithAnAncestorColumn) {
    Make("AB");
    C('A')->SetBand(2);
    C('A')->SetSize(3);
    C('B')->SetBand(2);
    TWriter writer;
    std::map<std::string, int64_t> written;
    for (const TFormProperty& p : writer.WriteProperties(C('B'), C('A'))) written[p.Name] = p.Value.Integer;
    EXPECT_EQ(written.count("Band"), 0u);   // same as the ancestor's
    ASSERT_EQ(written.count("Size"), 1u);   // 1 against the ancestor's 3
    EXPECT_EQ(written["Size"], 1);
    C('B')->SetBand(0);
    written.clear();
    for (const TFormProperty& p : writer.WriteProperties(C('B'), C('A'))) written[p.Name] = p.Value.Integer;
    ASSERT_EQ(written.count("Band"), 1u);
    EXPECT_EQ(written["Band"], 0);
}

// Expanded is streamed as its getter reads; Visible as the column's own flag.
TEST_F(ColumnFixture, ExpandedIsStreamedAsItReadsVisibleAsTheOwnFlag) {
    Make("PCD");
    Parents("C:P");
    C('D')->SetExpanded(true);   // childless: streamed as collapsed
    auto d = Written(C('D'));
    ASSERT_EQ(d.count("Expanded"), 1u);
    EXPECT_EQ(d["Expanded"][0].Text, "False");
    C('P')->SetVisible(false);
    EXPECT_FALSE(C('C')->GetVisible());
    auto c = Written(C('C'));
    EXPECT_EQ(c.count("Visible"), 0u);   // hidden only through P
    EXPECT_EQ(c["ParentName"][0].Text, "P");
    auto p = Written(C('P'));
    ASSERT_EQ(p.count("Visible"), 1u);
    EXPECT_EQ(p["Visible"][0].Text, "False");
}

TEST_F(ColumnFixture, WidthIsWrittenAgainOnlyForColumnsThatDoNotShow) {
    Make("PCDE");
    Parents("C:P");
    C('D')->SetWidth(33);
    C('D')->SetVisible(false);
    C('E')->SetWidth(44);
    // D: hidden; the published Width reads -1, the extra entry the real width.
    auto d = Written(C('D'));
    ASSERT_EQ(d["Width"].size(), 2u);
    EXPECT_EQ(d["Width"][0].Integer, -1);
    EXPECT_EQ(d["Width"][1].Integer, 33);
    EXPECT_FALSE(C('D')->TColumn::GetVisible());   // the base flag is back
    // P: an expanded parent; E: showing (one Width only).
    EXPECT_EQ(Written(C('P'))["Width"].size(), 2u);
    EXPECT_EQ(Written(C('E'))["Width"].size(), 1u);
    // C: below a collapsed parent.
    C('P')->SetExpanded(false);
    EXPECT_EQ(Written(C('C'))["Width"].size(), 2u);
    // A hidden column whose width was never set writes none: the default
    // follows after loading, and the next save is the same.
    auto* fresh = static_cast<TcwfColumn*>(Grid.Columns.Add());
    fresh->SetFieldName("F");
    fresh->SetVisible(false);
    EXPECT_EQ(Written(fresh).count("Width"), 0u);
}

} // namespace
