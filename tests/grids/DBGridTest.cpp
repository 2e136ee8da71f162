// A TDBGrid driven through the offscreen host: layout from the fonts and the
// data link, browsing with keys and the scroll bar, clicks with their events,
// a width drag, editing, appending and cancelling, the indicator marks, and a
// screenshot.
#include "DBGridFixture.h"

#include <map>

#include "vcl/graphics/Graphics.h"

using namespace vcl;

namespace gridtest {

namespace {
int TextHeight(TFont* Font) {
    HDC dc = GetDC(0);
    TCanvas c;
    c.SetHandle(dc);
    c.GetFont()->Assign(Font);
    int h = c.TextHeight("Wg");
    c.SetHandle(nullptr);
    ReleaseDC(0, dc);
    return h;
}
} // namespace

TEST_F(DBGridTest, LayoutFollowsColumnsFontsAndTheDataLink) {
    // Without data: one column for the indicator, one empty column, one empty row.
    EXPECT_EQ(grid->GetColCount(), 2);
    EXPECT_EQ(grid->GetColumns()->GetCount(), 0);
    Load(50);
    EXPECT_EQ(grid->GetColumns()->GetState(), csDefault);
    ASSERT_EQ(grid->GetColumns()->GetCount(), 3);
    EXPECT_EQ(grid->GetColCount(), 4);
    EXPECT_EQ(grid->GetFixedCols(), 1);
    EXPECT_EQ(grid->GetFixedRows(), 1);
    EXPECT_EQ(grid->GetDefaultRowHeight(), TextHeight(grid->GetFont()) + 3 + 1);
    EXPECT_EQ(grid->GetRowHeights(0), TextHeight(grid->GetTitleFont()) + 4 + 1);
    EXPECT_EQ(grid->GetColWidths(0), 11);
    // Every full row holds a record; the link buffers exactly those.
    int rows = grid->GetVisibleRowCount();
    EXPECT_GT(rows, 5);
    EXPECT_EQ(grid->GetRowCount(), rows + 1);
    EXPECT_EQ(grid->GetDataLink()->GetBufferCount(), rows);
    EXPECT_EQ(grid->GetRow(), 1);
    EXPECT_EQ(grid->GetSelectedIndex(), 0);
    EXPECT_EQ(grid->CheckGrid(), "");

    // Without titles and indicator the grid loses its fixed row and column.
    grid->SetOptions(grid->GetOptions() - TDBGridOptions{dgTitles, dgIndicator});
    EXPECT_EQ(grid->GetFixedRows(), 0);
    EXPECT_EQ(grid->GetFixedCols(), 0);
    EXPECT_EQ(grid->GetColCount(), 3);
    EXPECT_EQ(grid->GetRowCount(), grid->GetVisibleRowCount());
}

TEST_F(DBGridTest, LayoutWaitsForTheEndOfTheBracket) {
    Load(5);
    grid->GetColumns()->SetState(csCustomized);
    grid->BeginLayout();
    grid->GetColumns()->GetItem(0)->SetWidth(30);
    grid->GetColumns()->GetItem(1)->SetWidth(90);
    EXPECT_NE(grid->GetColWidths(1), 30);   // nothing laid out inside the bracket
    grid->EndLayout();
    EXPECT_EQ(grid->GetColWidths(1), 30);
    EXPECT_EQ(grid->GetColWidths(2), 90);
    grid->GetColumns()->GetItem(2)->SetVisible(false);
    EXPECT_LE(grid->GetColWidths(3), 0);
}

TEST_F(DBGridTest, KeysBrowseRecordsAndColumns) {
    Load(50);
    grid->SetFocus();
    int rows = grid->GetVisibleRowCount();
    struct Step { WORD Key; TShiftState Shift; int Id; int Row; int Col; };
    const Step steps[] = {
        {VK_DOWN, {}, 2, 2, 1},
        {VK_RIGHT, {}, 2, 2, 2},
        {VK_END, {}, 2, 2, 3},
        {VK_HOME, {}, 2, 2, 1},
        {VK_NEXT, {}, 2 + rows, rows, 1},          // a page down: the window scrolled, the row is the last
        {VK_UP, {}, 1 + rows, rows - 1, 1},
        {VK_END, {ssCtrl}, 50, rows, 1},
        {VK_HOME, {ssCtrl}, 1, 1, 1},
        {VK_UP, {}, 1, 1, 1},                       // at the first record nothing moves
    };
    for (const Step& s : steps) {
        host->PressKey(s.Key, s.Shift);
        EXPECT_EQ(CurrentId(), s.Id) << "key " << s.Key;
        EXPECT_EQ(grid->GetRow(), s.Row) << "key " << s.Key;
        EXPECT_EQ(grid->GetCol(), s.Col) << "key " << s.Key;
    }
    EXPECT_EQ(grid->CheckGrid(), "");
}

// The wheel browses records as the arrow keys do, a notch a record (parts of
// a notch add up), Ctrl a page, Shift a column; it never appends at the end.
// It reaches the grid also while its editor has the focus.
TEST_F(DBGridTest, TheWheelBrowsesRecords) {
    Load(50);
    grid->SetFocus();
    const int rows = grid->GetVisibleRowCount();
    struct Step { int Delta; TShiftState Shift; int Id; int Col; };
    const Step steps[] = {
        {-WHEEL_DELTA, {}, 2, 1},
        {-3 * WHEEL_DELTA, {}, 5, 1},
        {-WHEEL_DELTA / 2, {}, 5, 1},        // half a notch: nothing yet
        {-WHEEL_DELTA / 2, {}, 6, 1},        // the other half
        {WHEEL_DELTA / 2, {}, 6, 1},         // a turn back starts afresh
        {WHEEL_DELTA / 2, {}, 5, 1},
        {WHEEL_DELTA, {}, 4, 1},
        {-WHEEL_DELTA, {ssCtrl}, 4 + rows, 1},
        {WHEEL_DELTA, {ssCtrl}, 4, 1},
        {-WHEEL_DELTA, {ssShift}, 4, 2},
        {WHEEL_DELTA, {ssShift}, 4, 1},
        {40 * WHEEL_DELTA, {}, 1, 1},
    };
    for (const Step& s : steps) {
        const TPoint p = At(20, 40);
        host->Wheel(p.X, p.Y, s.Delta, s.Shift);
        host->ReleaseModifiers();
        EXPECT_EQ(CurrentId(), s.Id) << "delta " << s.Delta;
        EXPECT_EQ(grid->GetCol(), s.Col) << "delta " << s.Delta;
    }
    data->Last();
    host->Wheel(20, 40, -WHEEL_DELTA);
    EXPECT_EQ(data->GetRecordCount(), 50);
    EXPECT_EQ(data->GetState(), dsBrowse);
    // With the editor open the wheel still moves the record (posting the edit).
    data->First();
    host->PressKey(VK_RIGHT);
    host->PressKey(VK_F2);
    ASSERT_TRUE(grid->GetInplaceEditor() && grid->GetInplaceEditor()->Focused());
    host->PressKey(VK_END);
    host->Type("x");
    host->Wheel(20, 40, -WHEEL_DELTA);
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(data->GetState(), dsBrowse);
    data->First();
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "Name1x");
}

// The editor takes only the characters its field can hold: digits and a sign
// for integers, also the locale's decimal separator and an exponent for
// floats, anything for text. A refused key beeps and changes nothing.
TEST_F(DBGridTest, TypedCharactersTheFieldCannotTakeAreRefusedWithABeep) {
    Load(3);
    grid->SetFocus();
    struct Case {
        int Col;          // 1 ID (integer), 2 Name (string), 3 Price (float)
        char Separator;   // FormatSettings().DecimalSeparator
        const char* Typed;
        const char* Text;
        int Beeps;
    };
    const Case cases[] = {
        {1, '.', "-12a3", "-123", 1},  {1, '.', "1.5", "15", 1},     {1, '.', "+7e ", "+7", 2},
        {3, '.', "1.5e3", "1.5e3", 0}, {3, '.', "-1,5x", "-15", 2},  {3, ',', "1,5", "1,5", 0},
        {3, ',', "1.5E-2", "15E-2", 1}, {2, '.', "a1.-\xC3\xA9 z", "a1.-\xC3\xA9 z", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = c.Separator;
        FormatSettingsScope scope(fs);
        grid->SetCol(c.Col);
        host->PressKey(VK_F2);   // the editor, its text selected: typing replaces it
        ASSERT_TRUE(grid->GetEditorMode());
        const int beeps = host->BeepCount();
        host->Type(c.Typed);
        EXPECT_EQ(grid->GetInplaceEditor()->GetText(), c.Text);
        EXPECT_EQ(host->BeepCount() - beeps, c.Beeps);
        host->PressKey(VK_ESCAPE);
        host->PressKey(VK_ESCAPE);
    }
    // Without the editor a refused key does not open it.
    grid->SetCol(1);
    const int beeps = host->BeepCount();
    host->Type("x");
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(host->BeepCount() - beeps, 1);
    EXPECT_EQ(data->GetState(), dsBrowse);
}

// The editor aligns its text as the column shows it: numbers stay at the right.
TEST_F(DBGridTest, TheEditorAlignsItsTextLikeTheColumn) {
    Load(3);
    grid->SetFocus();
    for (int col : {1, 2, 3}) {
        grid->SetCol(col);
        host->PressKey(VK_F2);
        TInplaceEdit* editor = grid->GetInplaceEditor();
        ASSERT_NE(editor, nullptr);
        const TAlignment expected = col == 2 ? taLeftJustify : taRightJustify;
        EXPECT_EQ(editor->GetAlignment(), expected) << col;
        const int len = int(Utf8Length(editor->GetText()));
        const TRect fr = editor->GetFormatRect();
        const int textEdge = expected == taRightJustify ? editor->CharPosToX(len) : editor->CharPosToX(0);
        EXPECT_EQ(textEdge, expected == taRightJustify ? fr.Right - 1 : fr.Left) << col;
        host->PressKey(VK_END);
        host->Type("5");   // still against the right edge while typing
        if (expected == taRightJustify) {
            EXPECT_EQ(editor->CharPosToX(len + 1), fr.Right - 1) << col;
        }
        host->PressKey(VK_ESCAPE);
        host->PressKey(VK_ESCAPE);
    }
}

// A text the field refuses when the record is posted keeps the edit open on
// that record, with the field's own message in the error.
TEST_F(DBGridTest, AValueTheFieldRefusesKeepsTheEditOpen) {
    Load(3);
    grid->SetFocus();
    grid->SetCol(3);
    host->PressKey(VK_F2);
    host->Type("1e");
    std::string message;
    try {
        host->PressKey(VK_DOWN);
    } catch (const std::exception& e) {
        message = e.what();
    }
    host->ReleaseModifiers();
    EXPECT_NE(message.find("1e"), std::string::npos) << message;
    EXPECT_EQ(CurrentId(), 1);
    EXPECT_EQ(data->GetState(), dsEdit);
    ASSERT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "1e");
    EXPECT_DOUBLE_EQ(data->FieldByName("Price")->GetAsFloat(), 1.5);
}

TEST_F(DBGridTest, ScrollBarFollowsAndMovesTheDataset) {
    Load(200);
    grid->SetFocus();
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(grid->GetHandle(), SB_VERT, si));
    EXPECT_EQ(si.nMax, 199);
    EXPECT_EQ(si.nPos, 0);
    EXPECT_EQ(static_cast<int>(si.nPage), grid->GetDataLink()->GetRecordCount());
    host->PressKey(VK_END, {ssCtrl});
    GetScrollInfo(grid->GetHandle(), SB_VERT, si);
    EXPECT_EQ(si.nPos, 200 - grid->GetDataLink()->GetRecordCount());
    SendMessage(grid->GetHandle(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(CurrentId(), 1);
    SendMessage(grid->GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(CurrentId(), 1 + grid->GetVisibleRowCount());
    SendMessage(grid->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(CurrentId(), 200);
}

TEST_F(DBGridTest, ResizingRefitsTheBufferAndKeepsTheRecordBar) {
    Load(200);
    grid->SetScrollBars(ssNone);   // the grid's own bars off: the record bar stays
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    const int before = grid->GetVisibleRowCount();
    for (int height : {grid->GetHeight() + 120, grid->GetHeight() - 60}) {
        SCOPED_TRACE(height);
        grid->SetBounds(grid->GetLeft(), grid->GetTop(), grid->GetWidth(), height);
        host->ProcessMessages();
        const int rows = grid->GetVisibleRowCount();
        EXPECT_NE(rows, before);
        EXPECT_EQ(grid->GetDataLink()->GetBufferCount(), rows);
        EXPECT_EQ(grid->GetRowCount(), rows + 1);
        ASSERT_TRUE(GetScrollInfo(grid->GetHandle(), SB_VERT, si));
        EXPECT_EQ(si.nMax, 199);
        EXPECT_EQ(static_cast<int>(si.nPage), rows);
    }
}

TEST_F(DBGridTest, TitleAndCellClicksNameTheirColumn) {
    Load(20);
    ClickCell(2, 0);
    ClickCell(3, 4);
    ClickCell(0, 2);     // the indicator moves the record but is no cell click
    EXPECT_EQ(log, (std::vector<std::string>{"title Name", "cell Price"}));
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(grid->GetSelectedIndex(), 2);
}

TEST_F(DBGridTest, DraggingATitleEdgeSetsTheColumnWidth) {
    Load(5);
    TRect title = grid->CellRect(1, 0);
    int edge = title.Right;   // the boundary's first pixel (the line)
    int y = (title.Top + title.Bottom) / 2;
    Move(edge - 10, y);
    EXPECT_NE(host->GetShownCursor(), crHSplit);
    Move(edge, y);                  // over the boundary: the sizing cursor
    EXPECT_EQ(host->GetShownCursor(), crHSplit);
    Down(edge, y);
    EXPECT_EQ(grid->GetGridState(), gsColSizing);
    Move(edge + 25, y);
    Up(edge + 25, y);
    EXPECT_EQ(grid->GetGridState(), gsNormal);
    TColumn* c = grid->GetColumns()->GetItem(0);
    EXPECT_EQ(c->GetWidth(), title.Width() + 25);
    EXPECT_TRUE(c->IsWidthStored());
    EXPECT_EQ(grid->GetColWidths(1), title.Width() + 25);
    EXPECT_TRUE(log.empty());   // a drag is no title click
}

TEST_F(DBGridTest, DraggingATitleMovesTheColumn) {
    Load(5);
    std::vector<std::string> moves;
    grid->SetOnColumnMoved([&](TObject*, int From, int To) { moves.push_back(std::to_string(From) + ">" + std::to_string(To)); });
    TPoint from = Mid(3, 0), to = Mid(1, 0);
    Down(from.X, from.Y);
    Move(from.X - 3, from.Y);          // within 4 pixels: still a click
    EXPECT_EQ(grid->GetGridState(), gsNormal);
    Move(to.X, to.Y);
    EXPECT_EQ(grid->GetGridState(), gsColMoving);
    Up(to.X, to.Y);
    EXPECT_EQ(grid->GetGridState(), gsNormal);
    EXPECT_EQ(moves, (std::vector<std::string>{"3>1"}));
    ASSERT_EQ(grid->GetColumns()->GetCount(), 3);
    EXPECT_EQ(grid->GetColumns()->GetItem(0)->GetFieldName(), "Price");
    EXPECT_EQ(grid->GetColumns()->GetItem(1)->GetFieldName(), "ID");
    EXPECT_EQ(grid->GetColumns()->GetState(), csDefault);   // the fields moved
    EXPECT_TRUE(log.empty());          // a move is no title click

    // Customized columns move in the collection.
    grid->GetColumns()->SetState(csCustomized);
    from = Mid(1, 0);
    to = Mid(3, 0);
    Down(from.X, from.Y);
    Move(to.X, to.Y);
    Up(to.X, to.Y);
    EXPECT_EQ(grid->GetColumns()->GetItem(2)->GetFieldName(), "Price");
    EXPECT_EQ(grid->CheckGrid(), "");
}

TEST_F(DBGridTest, EditTypedTextReachesTheRecordOnLeavingIt) {
    Load(10);
    grid->SetFocus();
    host->PressKey(VK_RIGHT);       // Name
    host->PressKey(VK_F2);
    ASSERT_TRUE(grid->GetEditorMode());
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "Name1");
    host->PressKey(VK_END);
    host->Type("x");
    EXPECT_EQ(data->GetState(), dsEdit);
    host->PressKey(VK_DOWN);        // leaving the record posts it
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(CurrentId(), 2);
    data->First();
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "Name1x");
}

TEST_F(DBGridTest, EscapeRevertsTheTextThenCancelsTheRecord) {
    Load(3);
    grid->SetFocus();
    host->PressKey(VK_RIGHT);
    host->Type("Zed");              // typing opens the editor with the first character
    ASSERT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "Zed");
    host->PressKey(VK_ESCAPE);      // the text goes back to the field's
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_EQ(data->GetState(), dsEdit);
    host->PressKey(VK_ESCAPE);      // then the record's edit is cancelled
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "Name1");
}

TEST_F(DBGridTest, DownOnTheLastRecordAppendsAndEscapeDropsIt) {
    Load(3);
    grid->SetFocus();
    host->PressKey(VK_END, {ssCtrl});
    host->PressKey(VK_DOWN);
    EXPECT_EQ(data->GetState(), dsInsert);
    host->PressKey(VK_DOWN);        // an untouched new record does not append another
    EXPECT_EQ(data->GetState(), dsInsert);
    host->PressKey(VK_ESCAPE);
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->GetRecordCount(), 3);

    // Read-only grid: Down at the end only stays there.
    grid->SetReadOnly(true);
    host->PressKey(VK_DOWN);
    EXPECT_EQ(data->GetState(), dsBrowse);
}

TEST_F(DBGridTest, TypedAppendIsPostedWithUp) {
    Load(2);
    grid->SetFocus();
    host->PressKey(VK_END, {ssCtrl});
    host->PressKey(VK_DOWN);
    host->Type("7");                // ID
    host->PressKey(VK_TAB);
    host->Type("New");
    host->PressKey(VK_UP);
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->GetRecordCount(), 3);
    data->Last();
    EXPECT_EQ(data->FieldByName("ID")->GetAsInteger(), 7);
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "New");
}

TEST_F(DBGridTest, IndicatorShowsArrowEditAndInsertMarks) {
    Load(5);
    grid->SetFocus();
    host->ProcessMessages();
    TRect cell = grid->CellRect(0, grid->GetRow());
    auto blackIn = [&](const TRect& r) {
        int n = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (PixelAt(x, y) == 0x000000) ++n;
        return n;
    };
    TRect inner{cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1};
    int arrow = blackIn(inner);
    EXPECT_GT(arrow, 8);
    EXPECT_EQ(blackIn(TRect{inner.Left, inner.Top + grid->GetDefaultRowHeight() + 1, inner.Right,
                            inner.Bottom + grid->GetDefaultRowHeight() + 1}), 0);   // other rows: no mark
    data->Edit();
    host->ProcessMessages();
    int edit = blackIn(inner);
    EXPECT_GT(edit, 0);
    EXPECT_NE(edit, arrow);
    data->Cancel();
    host->PressKey(VK_INSERT);
    host->ProcessMessages();
    EXPECT_EQ(data->GetState(), dsInsert);
    TRect ins = grid->CellRect(0, grid->GetRow());
    EXPECT_GT(blackIn(TRect{ins.Left + 1, ins.Top + 1, ins.Right - 1, ins.Bottom - 1}), 0);
    host->SavePng(ShotPath("dbgrid_insert.png"));
}

TEST_F(DBGridTest, Screenshot) {
    Load(40);
    grid->SetFocus();
    host->PressKey(VK_DOWN);
    host->PressKey(VK_DOWN);
    host->PressKey(VK_RIGHT);
    host->ProcessMessages();
    host->SavePng(ShotPath("dbgrid_browse.png"));
    // The current cell of a focused grid is highlighted.
    TPoint m = Mid(2, 3);
    EXPECT_EQ(PixelAt(m.X - 20, m.Y), ColorToPixel(clHighlight));
    // The editor sits exactly on the cell, white, with the caret in the text.
    host->PressKey(VK_F2);
    host->Type("!");
    host->ProcessMessages();
    TRect cell = grid->CellRect(2, 3);
    ASSERT_TRUE(grid->GetInplaceEditor()->GetVisible());
    EXPECT_EQ(grid->GetInplaceEditor()->GetBoundsRect(), cell);
    EXPECT_EQ(PixelAt(cell.Right - 3, cell.Top + 2), ColorToPixel(clWindow));
    host->SavePng(ShotPath("dbgrid_edit.png"));
}

} // namespace gridtest

namespace gridtest {

// Counts the cells each paint draws, by grid row.
class CountingGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;
    std::map<int, int> CellsByRow;
protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override {
        ++CellsByRow[ARow];
        TDBGrid::DrawCell(ACol, ARow, ARect, AState);
    }
};

// A descendant's CreateColumns makes the columns, once, although the base
// constructor lays the grid out (where only the base's override could run).
class OwnColumnsGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;
    int Made = 0;
    TDBGridColumns* Last = nullptr;
protected:
    TDBGridColumns* CreateColumns() override {
        ++Made;
        return Last = TDBGrid::CreateColumns();
    }
};

TEST_F(DBGridTest, ColumnsComeFromTheDescendantsCreateColumns) {
    auto* own = new OwnColumnsGrid(form);
    EXPECT_EQ(own->Made, 0);   // the constructor's layout made none
    EXPECT_EQ(own->GetFixedRows(), 1);
    EXPECT_EQ(own->GetColCount(), 2);
    TDBGridColumns* columns = own->GetColumns();
    EXPECT_EQ(own->Made, 1);
    EXPECT_EQ(columns, own->Last);
    Load(3);
    own->SetDataSource(source);
    EXPECT_EQ(own->GetColumns(), columns);
    EXPECT_EQ(own->Made, 1);
    EXPECT_GT(columns->GetCount(), 0);
}

TEST_F(DBGridTest, ScrollingByOneRecordMovesPixelsAndRepaintsTwoRows) {
    auto* counting = new CountingGrid(form);
    counting->SetParent(form);
    counting->SetBounds(8, 8, 480, 250);
    counting->SetDataSource(source);
    grid->SetVisible(false);
    Load(100);
    counting->SetFocus();
    host->ProcessMessages();
    int last = counting->GetRowCount() - 1;
    for (int i = 1; i < last; ++i) host->PressKey(VK_DOWN);
    ASSERT_EQ(counting->GetRow(), last);
    int before = counting->GetDataLink()->GetRecordCount();
    counting->CellsByRow.clear();
    host->PressKey(VK_DOWN);   // the window scrolls by one record
    EXPECT_EQ(counting->GetRow(), last);
    EXPECT_EQ(counting->GetDataLink()->GetRecordCount(), before);
    // The new bottom row, and the row above it that lost the current-record marks.
    std::map<int, int> expected{{last - 1, counting->GetColCount()}, {last, counting->GetColCount()}};
    EXPECT_EQ(counting->CellsByRow, expected);
    grid->SetVisible(true);
}

} // namespace gridtest

namespace gridtest {

TEST_F(DBGridTest, EditorPassesArrowsAtTheTextEndsToTheGrid) {
    Load(3);
    grid->SetFocus();
    host->PressKey(VK_RIGHT);            // Name
    host->PressKey(VK_F2);
    TInplaceEdit* ed = grid->GetInplaceEditor();
    ASSERT_TRUE(ed && ed->GetVisible());
    EXPECT_EQ(ed->GetMaxLength(), 12);   // the field's size
    host->PressKey(VK_HOME);             // the whole text was selected: the caret goes to the start
    EXPECT_EQ(grid->GetCol(), 2);
    host->PressKey(VK_RIGHT);            // inside the text: the caret moves
    EXPECT_EQ(grid->GetCol(), 2);
    EXPECT_EQ(ed->GetSelStart(), 1);
    host->PressKey(VK_LEFT);
    host->PressKey(VK_LEFT);             // at the start: the grid moves to the column before
    EXPECT_EQ(grid->GetCol(), 1);
}

TEST_F(DBGridTest, WideColumnsScrollSidewaysToTheCurrentColumn) {
    Load(3);
    grid->GetColumns()->RebuildColumns();
    for (int i = 0; i < 3; ++i) grid->GetColumns()->GetItem(i)->SetWidth(200);
    grid->SetFocus();
    host->PressKey(VK_END);
    EXPECT_EQ(grid->GetCol(), 3);
    EXPECT_GT(grid->GetLeftCol(), 1);
    TRect r = grid->CellRect(3, 1);
    EXPECT_FALSE(r.IsEmpty());
    EXPECT_LE(r.Right, grid->GetClientWidth());
    host->PressKey(VK_HOME);
    EXPECT_EQ(grid->GetLeftCol(), 1);
}

} // namespace gridtest
