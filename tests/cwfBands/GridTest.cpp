// The banded grid on a form on the offscreen host, over an in-memory dataset:
// construction defaults, the settings and their failures, the mapping onto the
// base grid, the horizontal offset and scroll bar, the current column on
// expand/collapse, and form files (a complex banded layout round-trips byte
// for byte).
#include "cwfBands/cwfGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "GridOnForm.h"
#include "vcl/grids/Grids.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Menus.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;
using vcl::detail::MeasureText;

namespace {

// Counts the layouts and repaints the grid asks for.
class CountingGrid : public TCrossweft {
public:
    explicit CountingGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    using TCrossweft::ColumnMoved;
    int Layouts = 0, Invalidates = 0;
    void Invalidate() override {
        ++Invalidates;
        TCrossweft::Invalidate();
    }
    void HScroll(int Code, int Pos = 0) {
        TMessage m;
        m.Msg = WM_HSCROLL;
        m.WParam = static_cast<WPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(Pos)) << 16) | Code);
        WMHScroll(m);
    }

protected:
    void SetColumnAttributes() override {
        ++Layouts;
        TCrossweft::SetColumnAttributes();
    }
};

class GridTest : public ::testing::Test, public cwftest::GridOnForm<CountingGrid> {
protected:
    void SetUp() override {
        MakeForm(Classes::ControlsAndBands, 10, 10, 700, 400, 900, 600);
        form->SetName("BandForm");
        MakeData({"ID", "Name", "City", "Zip", "Phone", "Mail"}, 10);
        data->SetName("People");
        MakeGrid(data, 4, 4, 600, 300);
        source->SetName("PeopleSource");
        grid->SetName("Bands");
        Show();
    }
    void TearDown() override { Destroy(); }
    void Open(int Rows = 20) { GridOnForm::Open(Rows, NumberThenInitials()); }
    TcwfColumn* Add(const char* Field, int Width, int Band = 0, int Size = 1, const char* Parent = nullptr) {
        return AddColumn(Field, Width, Band, Size, Parent);
    }
    TcwfColumn* Col(int colIndex) { return grid->GetAltColumn(colIndex); }
    // Sets the grid's width so that its client area is ClientWidth pixels wide.
    void SetClientWidth(int ClientWidth) {
        grid->SetBounds(grid->GetLeft(), grid->GetTop(), ClientWidth + grid->GetWidth() - grid->GetClientWidth(),
                        grid->GetHeight());
        host->ProcessMessages();
    }
};

// ---- construction and settings ----

TEST(GridDefaults, AFreshGrid) {
    ResetWindowSystem();
    TCrossweft g(nullptr);
    EXPECT_EQ(g.GetBandCount(), 1);
    EXPECT_EQ(g.GetBandHeights(0), 17);
    EXPECT_EQ(g.GetDefaultBandHeight(), 17);
    EXPECT_EQ(g.GetBandWidth(), 100);
    EXPECT_EQ(g.GetHeaderTopBars(0), 0);
    EXPECT_FALSE(g.GetTitleHints(5));
    EXPECT_EQ(g.GetPushedIndex(), -1);
    EXPECT_EQ(g.GetTitleHeight(), 20);
    EXPECT_EQ(g.GetBottomBarHeight(), 2);
    EXPECT_EQ(g.GetAltOptions(), (TcwfOptions{cwfBandLines, cwfDiscreteBandHeight}));
    EXPECT_EQ(g.GetOptions(), cwfDefaultOptions);
    // The base holds them without its own lines and always with the indicator.
    EXPECT_EQ(g.TCustomDBGrid::GetOptions(), (cwfDefaultOptions - TDBGridOptions{dgColLines, dgRowLines}));
    EXPECT_EQ(g.GetScrollBars(), ssNone);
    // Made by the banded grid's CreateColumns (the base's constructor makes none).
    EXPECT_EQ(g.GetColumns()->GetItemClass(), TcwfColumn::StaticClass());
    g.SetOptions(TDBGridOptions{dgTitles});
    EXPECT_TRUE(g.TCustomDBGrid::GetOptions().Contains(dgIndicator));
    EXPECT_EQ(g.GetOptions(), TDBGridOptions{dgTitles});
    g.SetPushedIndex(3);   // without cwfTitlePush
    EXPECT_EQ(g.GetPushedIndex(), -1);
    g.SetAltOptions(g.GetAltOptions() + cwfTitlePush);
    g.SetPushedIndex(3);
    EXPECT_EQ(g.GetPushedIndex(), 3);
}

TEST(GridDefaults, TheSharedBitmapLivesWithTheGrids) {
    ResetWindowSystem();
    const int before = TCustomCrossweft::GetSharedBitmapUsers();
    auto* a = new TCrossweft(nullptr);
    TBitmap* shared = TCustomCrossweft::GetSharedBitmap();
    ASSERT_NE(shared, nullptr);
    {
        TCrossweft b(nullptr);
        EXPECT_EQ(TCustomCrossweft::GetSharedBitmapUsers(), before + 2);
        EXPECT_EQ(TCustomCrossweft::GetSharedBitmap(), shared);
    }
    EXPECT_EQ(TCustomCrossweft::GetSharedBitmapUsers(), before + 1);
    delete a;
    EXPECT_EQ(TCustomCrossweft::GetSharedBitmapUsers(), before);
    if (before == 0) {
        EXPECT_EQ(TCustomCrossweft::GetSharedBitmap(), nullptr);
    }
}

TEST(GridDefaults, BandHeightsKeepTheirDistanceFromTheDefault) {
    ResetWindowSystem();
    TCrossweft g(nullptr);
    g.SetBandCount(3);
    g.SetBandHeights(1, 40);
    EXPECT_EQ(g.GetBandHeights(0), 17);
    EXPECT_EQ(g.GetBandHeights(1), 40);
    EXPECT_EQ(g.GetBandHeights(2), 17);
    g.SetDefaultBandHeight(20);
    EXPECT_EQ(g.GetBandHeights(0), 20);
    EXPECT_EQ(g.GetBandHeights(1), 43);
    g.SetBandCount(4);
    EXPECT_EQ(g.GetBandHeights(3), 20);
    g.SetDefaultBandHeight(-3);   // ignored
    EXPECT_EQ(g.GetDefaultBandHeight(), 20);
    g.SetBandWidth(-1);
    EXPECT_EQ(g.GetBandWidth(), 100);
}

TEST(GridDefaults, SettersRefuseIndexesOutOfRangeAndStoreNothing) {
    ResetWindowSystem();
    TCrossweft g(nullptr);
    g.SetBandCount(2);
    ASSERT_EQ(g.GetBandCount(), 2);
    try {
        g.SetBandHeights(2, 30);
        FAIL() << "no exception";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), SIndexOutOfRange);
    }
    EXPECT_EQ(g.GetBandHeights(0), g.GetDefaultBandHeight());   // the array made just before stays
    g.SetHeaderTopBars(0, 0);   // nil and 0: nothing is allocated
    EXPECT_THROW(g.SetHeaderTopBars(2, 1), EInvalidGridOperation);
    EXPECT_THROW(g.SetHeaderBottomBars(7, 1), EInvalidGridOperation);
    g.SetHeaderTopBars(1, 2);
    EXPECT_EQ(g.GetHeaderTopBars(1), 2);
    EXPECT_THROW(g.SetTitleHints(0, false), EInvalidGridOperation);   // no columns
    EXPECT_THROW(g.SetTitleHints(0, true), EInvalidGridOperation);
    EXPECT_THROW(g.SetTitleHints(-1, true), EInvalidGridOperation);
    EXPECT_FALSE(g.GetTitleHints(-1));
    g.GetColumns()->Add();
    g.SetTitleHints(0, true);
    EXPECT_TRUE(g.GetTitleHints(0));
    // Past 255 bands the heights array cannot grow: nothing changes.
    const int bandsBefore = g.GetBandCount();
    try {
        g.SetBandCount(300);
        FAIL() << "no exception";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), SGridTooLarge);
    }
    EXPECT_EQ(g.GetBandCount(), bandsBefore);
}

TEST_F(GridTest, AltOptionsLayOutAndRepaintByTheirMasks) {
    Add("ID", 64);
    struct Case {
        TcwfOption Option;
        bool Layout, Repaint;
    };
    for (Case tc : {Case{cwfBandResize, true, true}, Case{cwfTitlePush, false, false},
                    Case{cwfExpandedBottomBar, true, false}, Case{cwfStripedRows, false, true},
                    Case{cwfBandLines, true, false}, Case{cwfCellHint, false, false}}) {
        const int layouts = grid->Layouts, repaints = grid->Invalidates;
        grid->SetAltOptions(grid->GetAltOptions() ^ TcwfOptions{tc.Option});
        EXPECT_EQ(grid->Layouts > layouts, tc.Layout) << static_cast<int>(tc.Option);
        EXPECT_EQ(grid->Invalidates > repaints, tc.Repaint) << static_cast<int>(tc.Option);
    }
}

TEST_F(GridTest, AltColorsAssignAndRepaint) {
    TcwfColors other(nullptr);
    other.SetColor(cwfcStripe1, clAqua);
    const int repaints = grid->Invalidates;
    grid->SetAltColors(&other);
    EXPECT_EQ(grid->GetAltColors()->GetColor(cwfcStripe1), clAqua);
    EXPECT_GT(grid->Invalidates, repaints);
}

// ---- the layout through the real grid ----

TEST_F(GridTest, LayoutMapsOntoTheBaseGrid) {
    Open();
    Add("ID", 64);
    Add("Name", 64);
    Add("City", 64, 1);
    EXPECT_EQ(grid->GetBandCount(), 2);
    EXPECT_EQ(grid->GetBandWidth(), 130);
    EXPECT_EQ(Col(1)->GetLayoutLeft(), 65);
    EXPECT_EQ(grid->GetColCount(), 4);
    EXPECT_EQ(grid->GetColWidths(1), 1);
    EXPECT_EQ(grid->GetLeftFixedWidth(), 12);   // indicator 11 + a line
    EXPECT_EQ(grid->GetColWidths(0), 130 + 12 - 3);
    EXPECT_EQ(grid->CheckBands(), "");
    // Every data row is as high as all bands together (band lines on).
    EXPECT_EQ(grid->GetDefaultRowHeight(), grid->GetBandHeights(0) + grid->GetBandHeights(1));
    // One header band per band: titles, no bars.
    EXPECT_EQ(grid->GetRowHeights(0), 2 * grid->GetTitleHeight());
}

TEST_F(GridTest, ClientWidthClipsTheFirstBaseColumn) {
    Add("ID", 66);
    Add("Name", 66);
    Add("City", 65);
    SetClientWidth(150);
    ASSERT_EQ(grid->GetClientWidth(), 150);
    grid->LayoutChanged();   // what the next paint does after a resize
    EXPECT_EQ(grid->GetBandWidth(), 200);
    EXPECT_EQ(grid->GetLeftFixedWidth(), 12);
    EXPECT_EQ(grid->GetColWidths(0), 147);
    EXPECT_EQ(grid->GetColWidths(3), 1);
}

TEST_F(GridTest, RecordHeightWithoutBandLines) {
    Add("ID", 64);
    Add("Name", 64, 1);
    grid->SetAltOptions(grid->GetAltOptions() - cwfBandLines);
    grid->SetBandHeights(0, 17);
    grid->SetBandHeights(1, 34);
    EXPECT_EQ(grid->GetDefaultRowHeight(), 17 + 34 + 1);   // + the row line
}

TEST_F(GridTest, HeaderBarsOfAnExpandedParent) {
    grid->SetAltOptions(grid->GetAltOptions() + cwfExpandedBottomBar);
    Add("ID", 64);
    Add("Name", 64, 0, 1, "ID");
    Add("City", 64, 1, 1, "ID");
    EXPECT_EQ(Col(0)->GetShowState(), 1);
    EXPECT_EQ(grid->GetHeaderTopBars(0), 1);
    EXPECT_EQ(grid->GetHeaderBottomBars(1), 1);
    EXPECT_GT(grid->GetBarHeight(), 0);
    EXPECT_EQ(grid->GetRowHeights(0), 2 * grid->GetTitleHeight() + grid->GetBarHeight() + 2);
    EXPECT_EQ(grid->CheckBands(), "");
}

std::string RoundTrip(const std::string& Text);

// A parent whose hidden children reach past the showing columns asks for a
// header bar in a band the header does not have. The bar is not counted; the
// layout (and every later one) completes, and the grid stays whole.
TEST_F(GridTest, ABarBeyondTheBandsIsNotCountedAndTheGridStaysWhole) {
    struct Case {
        const char* Name;
        bool BottomBar;
        int ParentBand;   // Band of Name (the parent)
        int ChildBand;    // Band of City, the hidden child
    };
    const Case cases[] = {
        {"the only child of a parent in band 1 hidden", false, 1, 0},
        {"the only child hidden, bottom bars on", true, 0, 3},
        {"a shown and a hidden child, bottom bars on", true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->GetColumns()->Clear();
        grid->SetAltOptions(c.BottomBar ? grid->GetAltOptions() + cwfExpandedBottomBar
                                        : grid->GetAltOptions() - cwfExpandedBottomBar);
        Add("ID", 64);
        Add("Name", 64, c.ParentBand);
        if (c.ChildBand == 1) Add("Zip", 40, 0, 1, "Name");   // the shown child
        TcwfColumn* city = Add("City", 64, c.ChildBand, 1, "Name");
        EXPECT_NO_THROW(city->SetVisible(false));
        EXPECT_EQ(Col(1)->GetShowState(), 1);
        EXPECT_EQ(grid->GetBandCount(), 1);
        EXPECT_EQ(grid->CheckBands(), "");
        // Later layouts work: the titles have their height, a new column lays out.
        EXPECT_GT(grid->GetTitleHeight(), 0);
        Add("Mail", 50, 1);
        EXPECT_EQ(grid->GetBandCount(), 2);
        EXPECT_EQ(Col(grid->GetColumns()->GetCount() - 1)->GetShowState(), 0);
        EXPECT_EQ(grid->CheckBands(), "");
        // And it saves and reads back as it was.
        const std::string first = WriteComponentToText(grid);
        std::unique_ptr<TComponent> back;
        ASSERT_NO_THROW(back.reset(ReadComponentFromText(first)));
        auto* g = dynamic_cast<TCrossweft*>(back.get());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetBandCount(), 2);
        EXPECT_EQ(g->GetAltColumn(1)->GetShowState(), 1);
        EXPECT_EQ(g->CheckBands(), "");
        const std::string second = WriteComponentToText(g);
        EXPECT_EQ(RoundTrip(second), second);
    }
}

// The form file of a layout that failed to read: a hidden child in band 1 of a
// parent whose only shown child is in band 0, with bottom bars.
TEST_F(GridTest, ALayoutWithABarBeyondTheBandsReadsBack) {
    const char* const text = R"(object Bands: TCrossweft
  AltOptions = [cwfBandLines, cwfDiscreteBandHeight, cwfExpandedBottomBar]
  Columns = <
    item
      FieldName = 'P'
    end
    item
      FieldName = 'A'
      ParentName = 'P'
    end
    item
      FieldName = 'B'
      Visible = False
      ParentName = 'P'
      Band = 1
    end>
end
)";
    std::unique_ptr<TComponent> root;
    ASSERT_NO_THROW(root.reset(ReadComponentFromText(text)));
    auto* g = dynamic_cast<TCrossweft*>(root.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetBandCount(), 1);
    EXPECT_EQ(g->GetHeaderTopBars(0), 1);
    EXPECT_EQ(g->GetHeaderBottomBars(0), 0);   // P ends in band 1, which the header has not
    EXPECT_EQ(g->CheckBands(), "");
    const std::string saved = WriteComponentToText(g);
    EXPECT_EQ(RoundTrip(saved), saved);
}

TEST_F(GridTest, ExpandAndCollapseKeepTheCurrentColumnDisplayed) {
    Open();
    Add("ID", 64);
    Add("Name", 64);
    Add("City", 64, 1, 1, "Name");
    Add("Zip", 64, 0, 1, "Name");
    Col(1)->SetExpanded(false);
    grid->SetSelectedIndex(1);
    ASSERT_EQ(grid->GetSelectedIndex(), 1);
    Col(1)->SetExpanded(true);
    EXPECT_EQ(grid->GetSelectedIndex(), 3);   // Zip: band 0, the top-left child
    grid->SetSelectedIndex(2);
    Col(1)->SetExpanded(false);
    EXPECT_EQ(grid->GetSelectedIndex(), 1);
}

TEST_F(GridTest, LinkActivePicksTheHeadOfTheBandOrder) {
    Add("ID", 64, 1);
    Add("Name", 64, 0);
    Open();
    EXPECT_EQ(grid->GetCol(), 2);   // Name, in band 0, heads the band order
}

TEST_F(GridTest, ColumnMovedOnlyReports) {
    Add("ID", 64);
    Add("Name", 64);
    std::vector<std::pair<int, int>> moves;
    grid->SetOnColumnMoved([&](TObject*, int From, int To) { moves.emplace_back(From, To); });
    // A move reported by the base does not re-order the columns.
    grid->ColumnMoved(1, 2);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(1, 2));
    EXPECT_EQ(Col(0)->GetFieldName(), "ID");
}

TEST_F(GridTest, ReorderSortsSiblingsByOffsetThenBand) {
    Add("ID", 64);
    Add("Name", 64);
    Add("City", 64);
    // City dropped in front of ID in band 1, Name keeps its place.
    Col(2)->SetBand(1);
    Col(2)->SetOffset(-10);
    Col(0)->SetOffset(0);
    Col(1)->SetOffset(65);
    grid->ReorderAltColumns(nullptr);
    EXPECT_EQ(Col(0)->GetFieldName(), "ID");     // offset 0, band 0 before -10 (as 0) in band 1
    EXPECT_EQ(Col(1)->GetFieldName(), "City");
    EXPECT_EQ(Col(2)->GetFieldName(), "Name");
    EXPECT_EQ(grid->CheckBands(), "");
}

TEST_F(GridTest, TabStopsFollowShowingEditableColumns) {
    Open();
    Add("ID", 64);
    Add("Name", 64)->SetReadOnly(true);
    Add("City", 64)->SetVisible(false);
    Add("Nothing", 64);   // no field, no template
    grid->LayoutChanged();
    EXPECT_TRUE(grid->GetTabStops(1));
    EXPECT_FALSE(grid->GetTabStops(2));
    EXPECT_FALSE(grid->GetTabStops(3));
    EXPECT_FALSE(grid->GetTabStops(4));
}

TEST_F(GridTest, RemovedTemplatesAndImagesAreForgotten) {
    auto* tmpl = new TcwfTemplateBase(form);
    auto* images = new TImageList(form);
    Add("ID", 64)->SetTemplate(tmpl);
    Add("Name", 64)->SetTemplate(tmpl);
    grid->SetImages(images);
    tmpl->Free();
    images->Free();
    EXPECT_EQ(Col(0)->GetTemplate(), nullptr);
    EXPECT_EQ(Col(1)->GetTemplate(), nullptr);
    EXPECT_EQ(grid->GetImages(), nullptr);
}

// ---- horizontal offset and scroll bar ----

TEST_F(GridTest, ANewWindowGetsTheBandScrollBarAtOnce) {
    Open();
    for (const char* f : {"ID", "Name", "City"}) Add(f, 80);
    grid->SetBorderStyle(bsNone);   // a new window, with no layout after it
    ASSERT_TRUE(grid->HandleAllocated());
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(grid->GetHandle(), SB_HORZ, si));
    EXPECT_EQ(si.nMax, grid->GetBandWidth() - 1);
    // The page is the band area's visible width, at most the whole range.
    EXPECT_EQ(static_cast<int>(si.nPage),
              std::min(grid->GetClientWidth() - grid->GetLeftFixedWidth(), grid->GetBandWidth()));
}

TEST_F(GridTest, ScrollingMovesTheBandAreaWithinItsRange) {
    Open();
    for (const char* f : {"ID", "Name", "City", "Zip", "Phone", "Mail"}) Add(f, 150);
    SetClientWidth(400);
    const int pagePx = grid->GetClientWidth() - grid->GetLeftFixedWidth();
    ASSERT_GT(grid->GetBandWidth(), pagePx);
    grid->SetFocus();
    grid->HScroll(SB_LINEDOWN);
    const int zeroPx = MeasureText(nullptr, grid->GetCanvas()->GetFont(), "0").cx;
    ASSERT_GT(zeroPx, 0);
    EXPECT_EQ(grid->GetHorzOffset(), -zeroPx);
    grid->HScroll(SB_BOTTOM);
    EXPECT_EQ(grid->GetHorzOffset(), pagePx - grid->GetBandWidth());
    grid->HScroll(SB_PAGEDOWN);   // clamped
    EXPECT_EQ(grid->GetHorzOffset(), pagePx - grid->GetBandWidth());
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(grid->GetHandle(), SB_HORZ, si);
    EXPECT_EQ(si.nMax, grid->GetBandWidth() - 1);
    EXPECT_EQ(static_cast<int>(si.nPage), pagePx);
    EXPECT_EQ(si.nPos, -grid->GetHorzOffset());
    grid->HScroll(SB_THUMBTRACK, 100);
    EXPECT_EQ(grid->GetHorzOffset(), -100);
    grid->HScroll(SB_TOP);
    EXPECT_EQ(grid->GetHorzOffset(), 0);
    grid->HScroll(SB_LINEUP);
    EXPECT_EQ(grid->GetHorzOffset(), 0);
    // Widening the window at the minimum pulls the band area back to the edge.
    grid->HScroll(SB_BOTTOM);
    SetClientWidth(600);
    EXPECT_EQ(grid->GetHorzOffset(), (600 - grid->GetLeftFixedWidth()) - grid->GetBandWidth());
    SetClientWidth(880);
    EXPECT_EQ(grid->GetHorzOffset(), std::min(0, 880 - grid->GetLeftFixedWidth() - grid->GetBandWidth()));
}

// Regression: a WM_HSCROLL thumb position holds 16 bits, so dragging the
// thumb of a band area wider than 32767 pixels jumped back to the start.
TEST_F(GridTest, DraggingTheThumbOfAVeryWideBandArea) {
    Open();
    for (int i = 0; i < 400; ++i) Add("Name", 120);
    SetClientWidth(500);
    const int pagePx = grid->GetClientWidth() - grid->GetLeftFixedWidth();
    ASSERT_GT(grid->GetBandWidth() - pagePx, 40000);
    grid->SetFocus();
    host->ProcessMessages();
    // Press on the thumb (at the bar's left end, after the arrow) and drag it
    // to the right end.
    const int barY = grid->GetClientHeight() + GetSystemMetrics(SM_CYHSCROLL) / 2;
    const TPoint thumb = grid->ClientToScreen(Point(GetSystemMetrics(SM_CXHSCROLL) + 2, barY));
    const TPoint end = grid->ClientToScreen(Point(grid->GetClientWidth() + 40, barY));
    host->MouseDown(thumb.X, thumb.Y);
    host->MouseMove((thumb.X + end.X) / 2, end.Y);
    const int halfway = grid->GetHorzOffset();
    EXPECT_LT(halfway, -32767 / 2);
    host->MouseMove(end.X, end.Y);
    EXPECT_EQ(grid->GetHorzOffset(), pagePx - grid->GetBandWidth());
    host->MouseUp(end.X, end.Y);
    EXPECT_EQ(grid->GetHorzOffset(), pagePx - grid->GetBandWidth());
}

// The banded layout runs on layout changes only: painting, horizontal
// scrolling and moving through the records lay nothing out.
TEST_F(GridTest, PaintingAndScrollingDoNotLayOut) {
    for (const char* f : {"ID", "Name", "City", "Zip", "Phone", "Mail"}) Add(f, 150, f[0] == 'C' ? 1 : 0);
    Open(60);
    host->ProcessMessages();
    const int layouts = grid->Layouts;
    grid->SetFocus();
    for (int i = 0; i < 3; ++i) {
        grid->Invalidate();
        host->ProcessMessages();
        grid->HScroll(SB_LINEDOWN);
        host->ProcessMessages();
        data->MoveBy(25);
        host->ProcessMessages();
    }
    EXPECT_LT(grid->GetHorzOffset(), 0);
    EXPECT_EQ(grid->Layouts, layouts);
    // A layout change does lay out.
    Col(2)->SetBand(0);
    EXPECT_EQ(grid->Layouts, layouts + 1);
}

TEST_F(GridTest, ANarrowBandAreaNeverScrolls) {
    Add("ID", 64);
    grid->SetFocus();
    for (int code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBPOSITION}) {
        grid->HScroll(code, 50);
        EXPECT_EQ(grid->GetHorzOffset(), 0) << code;
    }
}

TEST_F(GridTest, OffsetRequestsWhileHiddenAreDropped) {
    for (const char* f : {"ID", "Name", "City", "Zip", "Phone", "Mail"}) Add(f, 150);
    grid->SetVisible(false);
    host->ProcessMessages();
    grid->SetHorzOffset(-50);
    EXPECT_EQ(grid->GetHorzOffset(), 0);
}

std::string RoundTrip(const std::string& Text);

// The title hints array holds 255 columns; title drawing flags every title it
// draws, so a wider grid paints without failing and its later titles read no hint.
TEST_F(GridTest, TitleHintsPastTheArraysLimitAreNotHeld) {
    for (int i = 0; i < 300; ++i) {
        TcwfColumn* c = Add("Name", 12);
        c->GetTitle()->SetCaption("a caption far wider than its column");
    }
    Open();
    host->ProcessMessages();
    EXPECT_TRUE(grid->GetTitleHints(0));      // drawn cut off
    grid->HScroll(SB_BOTTOM);                  // the last titles come into view
    ASSERT_LT(grid->GetHorzOffset(), -255 * 13);
    EXPECT_NO_THROW(host->ProcessMessages());
    grid->SetTitleHints(280, true);
    EXPECT_FALSE(grid->GetTitleHints(280));
    grid->SetTitleHints(254, false);
    EXPECT_FALSE(grid->GetTitleHints(254));
    grid->SetTitleHints(254, true);
    EXPECT_TRUE(grid->GetTitleHints(254));
    EXPECT_THROW(grid->SetTitleHints(300, true), EInvalidGridOperation);
}

// ---- bands past 255 ----

// Re-parenting does not re-test Size against the absolute bands, so a child's
// layout band wraps (byte arithmetic). The layout and its checker agree on
// such layouts, also in debug builds (which check after every layout), with
// or without titles, header bars and band heights (whose arrays hold bands
// 0 .. 254 only), and such a grid saves and reads back as it was.
TEST_F(GridTest, WrappedBandsLayOutAndCheckSound) {
    struct Case {
        const char* Name;
        int ParentBand, ChildBand, ChildSize;
        int LayoutBand, BandCount;
        int OtherBand;   // of a top-level column after the parent
    };
    const Case cases[] = {
        {"the child's first band wraps", 100, 200, 1, 44, 45, 0},
        {"a wrapped child over a top-level column", 100, 200, 1, 44, 45, 44},
        {"the child starts at 255 and wraps at its end", 250, 5, 3, 255, 258, 0},
        {"the child's span crosses 255", 250, 3, 10, 253, 263, 0},
    };
    enum Header { NoTitles, TitlesAndBars, BandHeights };
    Open();
    const TcwfOptions defaults = grid->GetAltOptions();
    for (Header header : {NoTitles, TitlesAndBars, BandHeights})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + ", header " + std::to_string(header));
            grid->GetColumns()->Clear();
            grid->SetOptions(header == NoTitles ? grid->GetOptions() - dgTitles : grid->GetOptions() + dgTitles);
            grid->SetAltOptions(header == TitlesAndBars ? defaults + cwfExpandedBottomBar
                                : header == BandHeights ? defaults + cwfBandResize
                                                        : defaults);
            if (header == BandHeights) grid->SetBandHeights(0, 30);
            TcwfColumn* parent = Add("Name", 64, c.ParentBand);
            TcwfColumn* child = Add("City", 50, c.ChildBand, c.ChildSize);
            Add("Zip", 40, c.OtherBand);
            ASSERT_NO_THROW(child->SetParentColumn(parent));
            ASSERT_EQ(child->GetParentColumn(), parent);
            EXPECT_EQ(child->GetLayoutBand(), c.LayoutBand);
            EXPECT_EQ(grid->GetBandCount(), c.BandCount);
            EXPECT_EQ(grid->CheckBands(), "");
            if (header == BandHeights) {
                EXPECT_EQ(grid->GetBandHeights(0), 30);
            }
            // Such a grid paints (every band, also those past 255) ...
            grid->Invalidate();
            EXPECT_NO_THROW(host->ProcessMessages());
            // ... and saves and reads back as it was (the grid read alone has
            // no form to find the source on).
            grid->SetDataSource(nullptr);
            const std::string saved = WriteComponentToText(grid);
            grid->SetDataSource(source);
            std::unique_ptr<TComponent> back;
            ASSERT_NO_THROW(back.reset(ReadComponentFromText(saved))) << saved;
            auto* g = dynamic_cast<TCrossweft*>(back.get());
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->GetBandCount(), c.BandCount);
            EXPECT_EQ(g->GetAltColumn(1)->GetLayoutBand(), c.LayoutBand);
            EXPECT_EQ(g->GetBandHeights(0), grid->GetBandHeights(0));
            const std::string second = WriteComponentToText(g);
            EXPECT_EQ(RoundTrip(second), second);
        }
}

// ---- a descendant's own column class ----

// A column class of its own, made by the most-derived CreateColumns.
class TNoteColumn : public TcwfColumn {
    VCL_DECLARE_CLASS(TNoteColumn, TcwfColumn)
public:
    explicit TNoteColumn(TCollection* Collection) : TcwfColumn(Collection) {}
    const String& GetNote() const { return FNote; }
    void SetNote(const String& Value) { FNote = Value; }

private:
    String FNote;
};
VCL_CLASS_INFO(TNoteColumn) { P.String("Note", &TNoteColumn::GetNote, &TNoteColumn::SetNote); }

class TNoteGrid : public TCrossweft {
    VCL_DECLARE_CLASS(TNoteGrid, TCrossweft)
public:
    explicit TNoteGrid(TComponent* AOwner) : TCrossweft(AOwner) {}

protected:
    TDBGridColumns* CreateColumns() override { return new TDBGridColumns(this, TNoteColumn::StaticClass()); }
};
VCL_CLASS_INFO(TNoteGrid) {}

// Regression: the banded grid's constructor laid out, which made the columns
// through its own CreateColumns before a descendant's could run.
TEST_F(GridTest, ADescendantsCreateColumnsMakesTheColumns) {
    auto* g = new TNoteGrid(form);
    g->SetName("Notes");
    g->SetParent(form);   // lays out
    host->ProcessMessages();
    EXPECT_EQ(g->GetColumns()->GetItemClass(), TNoteColumn::StaticClass());
    EXPECT_NE(dynamic_cast<TNoteColumn*>(g->GetColumns()->Add()), nullptr);
    // The defaults the constructor sets hold without its layouts.
    TNoteGrid fresh(nullptr);
    EXPECT_EQ(fresh.GetColumns()->GetItemClass(), TNoteColumn::StaticClass());
    EXPECT_EQ(fresh.GetBandCount(), 1);
    EXPECT_EQ(fresh.GetBandWidth(), 100);
    EXPECT_EQ(fresh.GetDefaultBandHeight(), 17);
    EXPECT_EQ(fresh.GetTitleHeight(), 20);
    // ... and so does the mapping the constructor's layouts made, before any
    // further layout.
    EXPECT_EQ(fresh.GetLeftFixedWidth(), 12);   // indicator and its column line
    EXPECT_EQ(fresh.GetColWidths(0), 112);      // band width + left fixed area, no columns
    // And through a form file.
    RegisterClass<TNoteGrid>();
    const char* text = "object Notes: TNoteGrid\n  Columns = <\n    item\n      FieldName = 'Name'\n"
                       "      Note = 'first'\n    end\n    item\n      FieldName = 'City'\n      Band = 1\n"
                       "      Note = 'second'\n    end>\nend\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text));
    auto* loaded = dynamic_cast<TNoteGrid*>(root.get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetColumns()->GetCount(), 2);
    auto* second = dynamic_cast<TNoteColumn*>(loaded->GetAltColumn(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetNote(), "second");
    EXPECT_EQ(second->GetLayoutBand(), 1);   // laid out after loading
    EXPECT_EQ(loaded->GetBandCount(), 2);
    const std::string first = WriteComponentToText(loaded);
    EXPECT_NE(first.find("Note = 'second'"), std::string::npos) << first;
    EXPECT_EQ(RoundTrip(first), first);
}

// ---- published properties ----

TEST(GridPublished, TheDocumentedListInItsOrder) {
    const std::vector<std::string> expected = {
        "Left", "Top", "Width", "Height", "Cursor", "Hint", "AltColors", "AltOptions", "Images", "Options", "Align",
        "Anchors", "BiDiMode", "BorderStyle", "Color", "Columns", "Constraints", "Ctl3D", "DataSource",
        "DefaultDrawing", "DragCursor", "DragKind", "DragMode", "Enabled", "FixedColor", "Font", "ImeMode", "ImeName",
        "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ReadOnly",
        "ShowHint", "TabOrder", "TabStop", "TitleFont", "Visible", "OnCellClick", "OnColEnter", "OnColExit",
        "OnColumnMoved", "OnDrawDataCell", "OnDrawColumnCell", "OnDblClick", "OnDragDrop", "OnDragOver",
        "OnEditButtonClick", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
        "OnStartDock", "OnStartDrag", "OnTitleClick"};
    std::vector<std::string> published;
    for (const TPropInfo* p : TCrossweft::StaticClass()->Properties()) published.push_back(p->Name);
    // Name and Tag come from TComponent, ahead of the control's own.
    published.erase(std::remove_if(published.begin(), published.end(),
                                   [](const std::string& N) { return N == "Name" || N == "Tag"; }),
                    published.end());
    EXPECT_EQ(published, expected);
}

TEST_F(GridTest, BorderStyleChoosesTheWindowsEdge) {
    struct Case {
        TBorderStyle Style;
        bool Ctl3D;
        DWORD Style_, ExStyle;
    };
    const Case cases[] = {{bsSingle, true, 0, WS_EX_CLIENTEDGE}, {bsSingle, false, WS_BORDER, 0}, {bsNone, true, 0, 0}};
    for (const Case& c : cases) {
        grid->SetCtl3D(c.Ctl3D);
        grid->SetBorderStyle(c.Style);
        grid->RecreateWnd();
        host->ProcessMessages();
        const HWND h = grid->GetHandle();
        EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & WS_BORDER, c.Style_) << c.Style << c.Ctl3D;
        EXPECT_EQ(GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, c.ExStyle) << c.Style << c.Ctl3D;
    }
    // The client area grows by the edge it loses.
    grid->SetCtl3D(true);
    grid->SetBorderStyle(bsSingle);
    host->ProcessMessages();
    const int edged = grid->GetClientWidth();
    grid->SetBorderStyle(bsNone);
    host->ProcessMessages();
    EXPECT_EQ(grid->GetClientWidth(), edged + 4);
}

TEST_F(GridTest, DragPropertiesAndThePopupMenuGoThroughTheFormFile) {
    auto* menu = new TPopupMenu(form);
    menu->SetName("GridMenu");
    grid->SetPopupMenu(menu);
    grid->SetDragMode(dmAutomatic);
    grid->SetDragKind(dkDock);
    grid->SetDragCursor(crHandPoint);
    grid->SetBorderStyle(bsNone);
    RegisterDBClasses();
    const std::string text = WriteComponentToText(form);
    EXPECT_NE(text.find("    BorderStyle = bsNone\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    DragCursor = crHandPoint\n    DragKind = dkDock\n    DragMode = dmAutomatic\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    PopupMenu = GridMenu\n"), std::string::npos) << text;
    std::unique_ptr<TComponent> root(ReadComponentFromText(text));
    auto* g = dynamic_cast<TCrossweft*>(root->FindComponent("Bands"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetPopupMenu(), root->FindComponent("GridMenu"));
    EXPECT_EQ(g->GetDragKind(), dkDock);
    EXPECT_EQ(g->GetBorderStyle(), bsNone);
    // (The form read back is not shown, so only its Visible differs.)
    const std::string second = WriteComponentToText(root.get());
    std::unique_ptr<TComponent> again(ReadComponentFromText(second));
    EXPECT_EQ(WriteComponentToText(again.get()), second);
}

TEST_F(GridTest, AnAutomaticDragStartsFromTheGridInsteadOfACellPress) {
    Add("ID", 64);
    Add("Name", 64);
    Open();
    auto* target = new TEdit(form);
    target->SetParent(form);
    target->SetBounds(620, 10, 60, 21);
    host->ProcessMessages();
    std::vector<std::string> log;
    target->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool&) {});
    target->SetOnDragDrop(
        [&](TObject*, TObject* Source, int, int) { log.push_back(Source == grid ? "drop grid" : "drop ?"); });
    grid->SetOnEndDrag(
        [&](TObject*, TObject* Target, int, int) { log.push_back(Target == target ? "end edit" : "end ?"); });
    grid->SetDragMode(dmAutomatic);
    const int colBefore = grid->GetCol();
    const TRect cell = grid->CellAltRect(2, 1);
    const TPoint press = grid->ClientToScreen(Point(cell.Left + 5, cell.Top + 5));
    host->MouseDown(press.X, press.Y);
    EXPECT_TRUE(grid->Dragging());
    EXPECT_EQ(grid->GetCol(), colBefore);   // the press did not reach the grid's cell handling
    const TPoint drop = target->ClientToScreen(Point(10, 5));
    host->MouseMove(drop.X, drop.Y);
    host->MouseUp(drop.X, drop.Y);
    EXPECT_EQ(log, (std::vector<std::string>{"drop grid", "end edit"}));
    EXPECT_FALSE(grid->Dragging());
}

TEST_F(GridTest, ARightClickPopsUpTheGridsMenu) {
    Add("ID", 64);
    Open();
    auto* menu = new TPopupMenu(form);
    int popups = 0;
    menu->SetOnPopup([&](TObject*) { ++popups; });
    grid->SetPopupMenu(menu);
    const TPoint p = grid->ClientToScreen(Point(30, 40));
    host->MouseDown(p.X, p.Y, mbRight);
    host->MouseUp(p.X, p.Y, mbRight);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->GetPopupComponent(), grid);
    EXPECT_EQ(menu->GetPopupPoint(), p);
}

// ---- form files ----

const char* const BandedForm = R"(object Bands: TCrossweft
  Left = 4
  Top = 4
  Width = 600
  Height = 300
  AltColors.Stripe1 = clYellow
  AltColors.RowLine = clRed
  AltOptions = [cwfBandLines, cwfBandResize, cwfDiscreteBandHeight, cwfExpandedBottomBar, cwfStripedRows]
  Options = [dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgTabs]
  Columns = <
    item
      FieldName = 'ID'
      Width = 40
    end
    item
      FieldName = 'Person'
      Title.Caption = 'Person'
      Width = 100
    end
    item
      FieldName = 'Name'
      Width = 90
      ParentName = 'Person'
    end
    item
      FieldName = 'Mail'
      Width = 120
      ParentName = 'Person'
      Band = 1
      Size = 2
    end
    item
      Expanded = False
      FieldName = 'Address'
      Width = 80
      ParentName = 'Person'
      Band = 1
    end
    item
      FieldName = 'City'
      Width = 70
      ParentName = 'Address'
    end
    item
      FieldName = 'Phone'
      Visible = False
      Width = 55
    end
    item
      FieldName = 'Zip'
      Width = 50
      Band = 2
    end>
end
)";

std::string RoundTrip(const std::string& Text) {
    std::unique_ptr<TComponent> root(ReadComponentFromText(Text));
    return WriteComponentToText(root.get());
}

TEST_F(GridTest, ABandedLayoutLoadsAndLaysOut) {
    std::unique_ptr<TComponent> root(ReadComponentFromText(BandedForm));
    auto* g = dynamic_cast<TCrossweft*>(root.get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetColumns()->GetCount(), 8);
    TcwfColumn* person = g->GetAltColumn(1);
    TcwfColumn* address = g->GetAltColumn(4);
    EXPECT_EQ(g->GetAltColumn(2)->GetParentColumn(), person);
    EXPECT_EQ(g->GetAltColumn(5)->GetParentColumn(), address);
    EXPECT_EQ(g->GetAltColumn(3)->GetBand(), 1);
    EXPECT_EQ(g->GetAltColumn(3)->GetSize(), 2);
    EXPECT_FALSE(address->GetExpanded());
    EXPECT_FALSE(g->GetAltColumn(6)->GetVisible());
    EXPECT_EQ(g->GetAltColors()->GetColor(cwfcStripe1), clYellow);
    EXPECT_TRUE(g->GetAltOptions().Contains(cwfBandResize));
    EXPECT_FALSE(g->GetOptions().Contains(dgRowLines));
    // Laid out after loading: Person is a bar over Name, Mail and the collapsed Address.
    EXPECT_EQ(person->GetShowState(), 1);
    EXPECT_EQ(address->GetShowState(), 0);
    EXPECT_EQ(g->GetAltColumn(5)->GetShowState(), -1);
    EXPECT_EQ(person->GetLayoutSize(), 3);
    EXPECT_EQ(g->GetBandCount(), 3);
    EXPECT_EQ(g->CheckBands(), "");
}

TEST_F(GridTest, ABandedLayoutRoundTripsByteForByte) {
    std::string first = RoundTrip(BandedForm);
    // Band heights set by hand are part of it.
    {
        std::unique_ptr<TComponent> root(ReadComponentFromText(first));
        auto* g = dynamic_cast<TCrossweft*>(root.get());
        ASSERT_NE(g, nullptr);
        g->SetBandHeights(1, g->GetBandHeights(1) + 13);
        g->SetBandHeights(2, 3 * g->GetDefaultBandHeight());
        first = WriteComponentToText(root.get());
    }
    EXPECT_NE(first.find("BandCount = 3"), std::string::npos) << first;
    EXPECT_NE(first.find("BandHeights = ("), std::string::npos) << first;
    EXPECT_NE(first.find("Band = 1"), std::string::npos);
    const std::string second = RoundTrip(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second, RoundTrip(second));
}

TEST_F(GridTest, ALayoutBuiltInCodeRoundTripsByteForByte) {
    grid->SetAltOptions(grid->GetAltOptions() + cwfBandResize + cwfExpandIcon);
    grid->GetAltColors()->SetColor(cwfcHeaderBlank, clTeal);
    Add("ID", 40);
    Add("Name", 90)->SetImageIndex(0, 2);
    Add("City", 70, 0, 1, "Name");
    Add("Zip", 50, 1, 2, "Name");
    TcwfColumn* phone = Add("Phone", 60, 0, 1, "Zip");
    phone->SetImageIndex(1, 4);
    Add("Mail", 64, 3);
    static_cast<TcwfColumn*>(grid->GetColumns()->Add())->SetVisible(false);   // width never set
    Col(3)->SetExpanded(false);   // Zip collapses over Phone
    grid->SetBandHeights(1, 40);
    grid->SetBandHeights(3, 9);
    ASSERT_EQ(grid->CheckBands(), "");
    // The grid on the form has a tab order; read back as a parentless root it
    // has none. Everything else comes back byte for byte.
    auto withoutTabOrder = [](std::string Text) {
        const size_t at = Text.find("  TabOrder = ");
        if (at != std::string::npos) Text.erase(at, Text.find('\n', at) + 1 - at);
        return Text;
    };
    const std::string first = WriteComponentToText(grid);
    const std::string second = RoundTrip(first);
    EXPECT_EQ(withoutTabOrder(first), withoutTabOrder(second));
    EXPECT_EQ(second, RoundTrip(second));
    // And it lays out the same.
    std::unique_ptr<TComponent> root(ReadComponentFromText(first));
    auto* g = dynamic_cast<TCrossweft*>(root.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetBandCount(), grid->GetBandCount());
    EXPECT_EQ(g->GetBandWidth(), grid->GetBandWidth());
    for (int colIndex = 0; colIndex < grid->GetColumns()->GetCount(); ++colIndex) {
        EXPECT_EQ(g->GetAltColumn(colIndex)->GetShowState(), Col(colIndex)->GetShowState()) << colIndex;
        if (Col(colIndex)->GetShowState() < 0) continue;   // not laid out: no position to compare
        EXPECT_EQ(g->GetAltColumn(colIndex)->GetLayoutLeft(), Col(colIndex)->GetLayoutLeft()) << colIndex;
        EXPECT_EQ(g->GetAltColumn(colIndex)->GetLayoutBand(), Col(colIndex)->GetLayoutBand()) << colIndex;
    }
    for (int band = 0; band < grid->GetBandCount(); ++band)
        EXPECT_EQ(g->GetBandHeights(static_cast<uint8_t>(band)), grid->GetBandHeights(static_cast<uint8_t>(band)));
}

// A column hidden only because its parent is hidden comes back as it was:
// visible in its own right, with its width, and showing once the parent shows.
// A file that stored the child hidden as well still reads it hidden.
TEST_F(GridTest, AChildHiddenByItsParentRoundTripsVisibleInItsOwnRight) {
    Add("P", 64);
    Add("A", 70, 0, 1, "P");
    Col(0)->SetVisible(false);
    const std::string saved = WriteComponentToText(grid);
    struct Case {
        const char* Name;
        std::string Text;
        bool ChildOwnFlag;
    };
    std::string old = saved;
    const size_t at = old.find("      ParentName = 'P'");
    ASSERT_NE(at, std::string::npos) << saved;
    old.insert(at, "      Visible = False\n");
    for (const Case& c : {Case{"as saved now", saved, true}, Case{"written through the getter", old, false}}) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TComponent> root(ReadComponentFromText(c.Text));
        auto* g = dynamic_cast<TCrossweft*>(root.get());
        ASSERT_NE(g, nullptr);
        TcwfColumn* child = g->GetAltColumn(1);
        EXPECT_FALSE(child->GetVisible());
        EXPECT_EQ(child->TColumn::GetVisible(), c.ChildOwnFlag);
        EXPECT_EQ(child->GetWidth(), c.ChildOwnFlag ? 70 : -1);
        g->GetAltColumn(0)->SetVisible(true);
        EXPECT_EQ(child->GetShowing(), c.ChildOwnFlag);
        EXPECT_EQ(g->CheckBands(), "");
    }
}

TEST_F(GridTest, BandCountAndHeightsCompareWithAnAncestor) {
    grid->SetAltOptions(grid->GetAltOptions() + cwfBandResize);
    Add("ID", 64);
    Add("Name", 64, 1);
    grid->SetBandHeights(1, 33);
    TCrossweft ancestor(nullptr);
    ancestor.SetName("Bands");
    ancestor.SetAltOptions(grid->GetAltOptions());
    ancestor.GetColumns()->Assign(grid->GetColumns());
    ancestor.LayoutChanged();
    ancestor.SetDefaultBandHeight(grid->GetDefaultBandHeight());
    ASSERT_EQ(ancestor.GetBandCount(), 2);
    std::string text = WriteComponentToText(grid, &ancestor);
    EXPECT_EQ(text.find("BandCount"), std::string::npos) << text;   // the same as the ancestor's
    EXPECT_NE(text.find("BandHeights"), std::string::npos) << text; // the ancestor has none
    ancestor.SetBandHeights(1, 33);
    ancestor.SetBandHeights(0, grid->GetBandHeights(0));
    text = WriteComponentToText(grid, &ancestor);
    EXPECT_EQ(text.find("BandHeights"), std::string::npos) << text;
    // Without an ancestor BandCount is written whenever it is not 1.
    EXPECT_NE(WriteComponentToText(grid).find("BandCount = 2"), std::string::npos);
}

TEST_F(GridTest, LoadedBandHeightsSurviveTheFirstLayout) {
    std::string text = RoundTrip(BandedForm);
    const size_t at = text.rfind("end");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "  BandHeights = (\n    30\n    41\n    52)\n");
    std::unique_ptr<TComponent> root(ReadComponentFromText(text));
    auto* g = dynamic_cast<TCrossweft*>(root.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetBandHeights(0), 30);
    EXPECT_EQ(g->GetBandHeights(1), 41);
    EXPECT_EQ(g->GetBandHeights(2), 52);
    // Later font changes move them as usual.
    const int before = g->GetBandHeights(1);
    g->SetDefaultBandHeight(g->GetDefaultBandHeight() + 2);
    EXPECT_EQ(g->GetBandHeights(1), before + 2);
}

// Bad counts in a form file give a clear error with the line; nothing is read half.
TEST_F(GridTest, BandCountsAFormFileCannotHoldAreRefused) {
    struct Case {
        const char* Count;
        bool WithHeights;   // 300 bands: the heights array cannot hold them
    };
    for (const Case& c : {Case{"-1", false}, Case{"65536", false}, Case{"300", true}}) {
        const char* count = c.Count;
        const std::string text = std::string("object Bands: TCrossweft\n  AltOptions = [cwfBandLines, cwfBandResize]\n"
                                             "  BandCount = ") +
                                 count + (c.WithHeights ? "\n  BandHeights = (\n    20)\nend\n" : "\nend\n");
        try {
            std::unique_ptr<TComponent> root(ReadComponentFromText(text));
            ADD_FAILURE() << count << " was read";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("Line "), std::string::npos) << e.what();
        }
    }
}

TEST_F(GridTest, BandHeightsAreNotStreamedWithoutBandResize) {
    Add("ID", 64);
    Add("Name", 64, 1);
    grid->SetBandHeights(1, 50);
    // (Forms do not write their child controls yet: the grid is written as the root.)
    const std::string text = WriteComponentToText(grid);
    EXPECT_EQ(text.find("BandHeights"), std::string::npos);
    EXPECT_NE(text.find("BandCount = 2"), std::string::npos);
}

} // namespace
