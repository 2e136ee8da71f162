// Cell and title hints of the banded grid through the application's hint
// machinery on the virtual clock, the template hooks (CanEditShow, GetHint,
// CreateEditor without an installed editor) and Notification.
#include "cwfBands/cwfGrid.h"

#include <gtest/gtest.h>

#include <string>

#include "GridOnForm.h"
#include "vcl/controls/Forms.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace {

class HintGrid : public TCrossweft {
public:
    explicit HintGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    void SetAltState(TcwfGridState S) { FAltGridState = S; }
    void SetGridState(TGridState S) { FGridState = S; }
};

// A template of the grid layer's kind with a hint of its own.
class THintTemplate : public TcwfTemplateBase {
public:
    explicit THintTemplate(TComponent* AOwner) : TcwfTemplateBase(AOwner) {}
    String GetHint(TColumn*) override { return Hint; }
    bool CanEditShow(TColumn*) override { return AllowEdit; }
    String Hint;
    bool AllowEdit = true;
};

constexpr const char* kBarCaption =
    "The expanded parent's title, which is far too long for the bar over its two children";
constexpr const char* kLong = "a text much too long for the narrow cell it is in";

class HintsTest : public ::testing::Test, public cwftest::GridOnForm<HintGrid> {
public:
    // Columns: A (narrow), B (wide), W (two bands high, narrow), and the
    // parent P over A and B when a test makes it.
    void SetUp() override {
        MakeForm(Classes::Bands, 10, 10, 700, 400, 900, 600);
        Application->CancelHint();
        Application->SetHintPause(500);
        Application->SetHintHidePause(5000);
        MakeData({"A", "B", "W"}, 80);
        Load({{"fits", kLong, "two short lines"}, {kLong, "short", kLong}});
        MakeGrid(data, 4, 4, 640, 300);
        grid->SetHint("grid hint");
        grid->SetShowHint(true);
        grid->SetAltOptions(grid->GetAltOptions() + cwfCellHint);
        a = Add("A", 60);
        b = Add("B", 300);
        w = Add("W", 90);
        w->SetSize(2);
        grid->SetDataSource(source);
        Show();
    }
    void TearDown() override {
        Application->CancelHint();
        Destroy();
    }
    TcwfColumn* Add(const char* Field, int Width) { return AddColumn(Field, Width); }
    int GridCol(TcwfColumn* C) { return C->GetIndex() + 1; }
    // Rests the mouse at (X, Y) of the grid's client area past the hint pause;
    // the hint shown then, or "" for none.
    String HintAt(int X, int Y) {
        Application->CancelHint();
        host->MouseMove(890, 590);   // off the form first: every call is a new arrival
        TPoint p = grid->ClientToScreen(Point(X, Y));
        host->MouseMove(p.X, p.Y);
        host->Advance(600);
        return Application->IsHintShown() ? Application->GetCurrentHint() : String();
    }
    String CellHint(TcwfColumn* C, int Row) {
        TRect r = grid->CellAltRect(GridCol(C), Row);
        return HintAt(r.Left + 4, r.Top + 4);
    }

    TcwfColumn *a = nullptr, *b = nullptr, *w = nullptr;
};

TEST_F(HintsTest, ADataCellHintsItsFullTextOnlyWhenItDoesNotFit) {
    struct Case {
        const char* Name;
        TcwfColumn* HintsTest::*Column;
        int Row;
        String Hint;
    };
    const Case cases[] = {
        {"fits", &HintsTest::a, 1, ""},
        {"cut off", &HintsTest::a, 2, kLong},
        {"wide enough", &HintsTest::b, 1, ""},
        {"two bands, wraps within", &HintsTest::w, 1, ""},
        {"two bands, needs more lines", &HintsTest::w, 2, kLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CellHint(this->*c.Column, c.Row), c.Hint);
    }
    // Without the field's text the column of B, second record, fits as well.
    EXPECT_EQ(CellHint(b, 2), "");
}

TEST_F(HintsTest, TheTextIsMeasuredInTheColumnsFont) {
    ASSERT_EQ(CellHint(a, 1), "");
    a->GetFont()->SetSize(30);   // "fits" no longer does
    host->ProcessMessages();
    EXPECT_EQ(CellHint(a, 1), "fits");
}

TEST_F(HintsTest, TheHintStaysOnlyWhileTheMouseIsInItsCell) {
    ASSERT_EQ(CellHint(a, 2), kLong);
    const TRect r = grid->CellAltRect(GridCol(a), 2);
    TPoint inside = grid->ClientToScreen(Point(r.Right - 3, r.Bottom - 3));
    host->MouseMove(inside.X, inside.Y);
    EXPECT_TRUE(Application->IsHintShown());
    TPoint next = grid->ClientToScreen(Point(r.Right + 3, r.Top + 3));   // column B
    host->MouseMove(next.X, next.Y);
    EXPECT_FALSE(Application->IsHintShown());
}

TEST_F(HintsTest, WithoutCellHintsTheGridShowsItsOwnHint) {
    grid->SetAltOptions(grid->GetAltOptions() - cwfCellHint);
    EXPECT_EQ(CellHint(a, 2), "grid hint");
    EXPECT_EQ(CellHint(a, 1), "grid hint");
}

TEST_F(HintsTest, TheLeftFixedAreaShowsNoHint) {
    const TRect r = grid->CellAltRect(GridCol(a), 2);
    EXPECT_EQ(HintAt(2, r.Top + 3), "");
}

TEST_F(HintsTest, NoCellHintWhileAColumnIsSizedOrMovedOrInDesignMode) {
    struct Case {
        const char* Name;
        TcwfGridState Alt;
        TGridState Base;
        bool Designing;
    };
    const Case cases[] = {
        {"moving", cwfsColMoving, gsNormal, false},
        {"sizing the band span", cwfsColSizing, gsNormal, false},
        {"base grid sizing", cwfsNormal, gsColSizing, false},
        {"design mode", cwfsNormal, gsNormal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetAltState(c.Alt);
        grid->SetGridState(c.Base);
        grid->SetDesigning(c.Designing, false);
        const TRect r = grid->CellAltRect(GridCol(a), 2);
        THintInfo info;
        info.HintControl = grid;
        info.CursorPos = Point(r.Left + 4, r.Top + 4);
        info.HintStr = "grid hint";
        const LRESULT result = grid->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        // Only the control's own hint handling: the cell's text is not offered.
        EXPECT_EQ(result, 0);
        EXPECT_EQ(info.HintStr, "grid hint");
        grid->SetAltState(cwfsNormal);
        grid->SetGridState(gsNormal);
        grid->SetDesigning(false, false);
    }
    EXPECT_EQ(CellHint(a, 2), kLong);
}

TEST_F(HintsTest, NoCellHintWhileATitleIsDraggedWithTheMouse) {
    grid->SetAltOptions(grid->GetAltOptions() + cwfColumnAltResize);
    const TRect title = grid->CellAltRect(GridCol(b), 0);
    const TPoint press = grid->ClientToScreen(Point(title.Left + 20, title.Top + 4));
    host->MouseMove(press.X, press.Y);
    host->MouseDown(press.X, press.Y);
    // Dragged over A's cut-off cell of the second record.
    const TRect cell = grid->CellAltRect(GridCol(a), 2);
    const TPoint over = grid->ClientToScreen(Point(cell.Left + 4, cell.Top + 4));
    host->MouseMove(over.X, over.Y, {ssLeft});
    ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
    host->Advance(600);
    EXPECT_NE(Application->GetCurrentHint(), kLong);   // at most the grid's own hint
    host->PressKey(VK_ESCAPE);
    host->MouseUp(over.X, over.Y);
    ASSERT_EQ(grid->GetAltGridState(), cwfsNormal);
    EXPECT_EQ(CellHint(a, 2), kLong);
}

TEST_F(HintsTest, ATitleHintsItsCaptionWhenTheTitleWasCutOff) {
    a->GetTitle()->SetCaption("A caption far wider than its column");
    host->ProcessMessages();
    ASSERT_TRUE(grid->GetTitleHints(a->GetIndex()));
    ASSERT_FALSE(grid->GetTitleHints(b->GetIndex()));
    const TRect ta = grid->CellAltRect(GridCol(a), 0), tb = grid->CellAltRect(GridCol(b), 0);
    EXPECT_EQ(HintAt(ta.Left + 3, ta.Top + 3), "A caption far wider than its column");
    EXPECT_EQ(HintAt(tb.Left + 3, tb.Top + 3), "");
}

TEST_F(HintsTest, AnExpandedParentsBarHintsItsExpandedTitleOverTheBarOnly) {
    TcwfColumn* p = Add("P", 60);
    p->GetTitleExpanded()->SetCaption(kBarCaption);
    p->GetTitle()->SetCaption("P");
    a->SetParentName("P");
    b->SetParentName("P");
    p->SetExpanded(true);
    host->ProcessMessages();
    ASSERT_GT(p->GetShowState(), 0);
    ASSERT_TRUE(grid->GetTitleHints(p->GetIndex()));
    const TRect bar = grid->ColToTitleAltRect(GridCol(p));
    EXPECT_EQ(HintAt(bar.Left + 10, bar.Top + 2), kBarCaption);
    // Below the bar, still in the parent's title cell: the hint goes.
    TPoint below = grid->ClientToScreen(Point(bar.Left + 10, bar.Top + grid->GetBarHeight() + 1));
    host->MouseMove(below.X, below.Y);
    EXPECT_FALSE(Application->IsHintShown());
}

// Over a collapsed parent the hint is the parent's own: the child collapsed
// away keeps its old rectangle there, but is not displayed.
TEST_F(HintsTest, ACollapsedParentHintsItsOwnTextNotItsHiddenChilds) {
    b->SetParentColumn(a);
    a->SetExpanded(false);
    host->ProcessMessages();
    ASSERT_EQ(a->GetShowState(), 0);
    ASSERT_EQ(b->GetShowState(), -1);
    const struct {
        int Row;
        String Hint;
    } cases[] = {{1, ""}, {2, kLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        const TRect r = grid->CellAltRect(GridCol(a), c.Row);
        EXPECT_EQ(grid->MouseCoord(r.Left + 4, r.Top + 4).X, GridCol(a));
        EXPECT_EQ(CellHint(a, c.Row), c.Hint);
    }
}

TEST_F(HintsTest, ATemplatesHintIsShownWhenCutOffAndAnEmptyOneFallsBackToTheText) {
    auto* t = new THintTemplate(form);
    a->SetTemplate(t);
    t->Hint = "template hint far longer than the narrow column";
    EXPECT_EQ(CellHint(a, 1), t->Hint);
    t->Hint = "ok";
    EXPECT_EQ(CellHint(a, 1), "");   // it fits
    t->Hint = "";
    EXPECT_EQ(CellHint(a, 1), "");   // "fits" fits
    EXPECT_EQ(CellHint(a, 2), kLong);
}

// ---------------------------------------------------------------------------
// Template hooks and Notification
// ---------------------------------------------------------------------------

TEST_F(HintsTest, ATemplateMayKeepTheEditorHidden) {
    auto* t = new THintTemplate(form);
    a->SetTemplate(t);
    t->AllowEdit = false;
    grid->SetFocus();
    grid->SetSelectedIndex(a->GetIndex());
    host->PressKey(VK_F2);
    TInplaceEdit* e = grid->GetInplaceEditor();
    EXPECT_TRUE(e == nullptr || !e->GetVisible());
    t->AllowEdit = true;
    host->PressKey(VK_F2);
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(grid->GetInplaceEditor()->GetVisible());
}

TEST_F(HintsTest, WithoutAnInstalledEditorTheGridUsesTheBaseEditor) {
    // This program does not link the template layer.
    ASSERT_EQ(GetCrossweftEditorFactory(), nullptr);
    grid->SetFocus();
    host->PressKey(VK_F2);
    TInplaceEdit* e = grid->GetInplaceEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->ClassType(), TInplaceEdit::StaticClass());
    EXPECT_EQ(e->GetOwner(), grid);
}

TEST_F(HintsTest, AnInstalledFactoryMakesEveryEditor) {
    static int made = 0;
    made = 0;
    TcwfEditorFactory previous = SetCrossweftEditorFactory([](TCustomCrossweft* Grid) -> TInplaceEdit* {
        ++made;
        return new TInplaceEdit(Grid);
    });
    grid->SetFocus();
    host->PressKey(VK_F2);
    SetCrossweftEditorFactory(previous);
    EXPECT_EQ(made, 1);
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
}

TEST_F(HintsTest, RemovingATemplateOrTheImagesClearsEveryReference) {
    auto* t = new THintTemplate(form);
    auto* kept = new THintTemplate(form);
    a->SetTemplate(t);
    w->SetTemplate(t);
    b->SetTemplate(kept);
    auto* images = new TImageList(form);
    grid->SetImages(images);
    t->Free();
    EXPECT_EQ(a->GetTemplate(), nullptr);
    EXPECT_EQ(w->GetTemplate(), nullptr);
    EXPECT_EQ(b->GetTemplate(), kept);
    images->Free();
    EXPECT_EQ(grid->GetImages(), nullptr);
    // An image list of another owner is watched as well.
    auto* foreign = new TImageList(nullptr);
    grid->SetImages(foreign);
    delete foreign;
    EXPECT_EQ(grid->GetImages(), nullptr);
    host->ProcessMessages();   // painting after the removals is sound
}

} // namespace
