// Data cells: stripes that stay with their records across scrolling, columns
// with colours of their own, the highlight and focus rules, the text flags,
// templates drawing cells, the drawing events, and the active record put back
// on every path.
#include "DrawTestGrid.h"

#include <map>
#include <stdexcept>

#include "cwfBands/cwfTemplateLink.h"
#include "vcl/graphics/Gdi.h"

using namespace cwftest;

namespace {

const TRect CellRect{0, 0, 64, 18};

struct CellCall {
    COLORREF Fill = 0;
    std::string Text;   // "" when no DrawText
    int FocusRects = 0;
    TGdiRecorder Rec;
};

class CellsTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        other = new DrawGrid(form);   // takes the focus away from grid
        other->SetParent(form);
        other->SetBounds(620, 4, 60, 60);
        name = Add("Name", 64);
        host->ProcessMessages();
    }
    CellCall Draw(int ACol, int ARow, TRect R = CellRect) {
        CellCall c;
        {
            TDefaultRecording on(&c.Rec);
            grid->DrawAltCell(ACol, ARow, R);
        }
        auto fills = c.Rec.Find("FillRect");
        if (!fills.empty()) c.Fill = fills[0].BrushColor;
        auto texts = c.Rec.Find("DrawText");
        if (!texts.empty()) c.Text = texts[0].Text;
        c.FocusRects = int(c.Rec.Find("DrawFocusRect").size());
        return c;
    }
    // One paint's worth of the first column: record text -> fill colour, and
    // the colour per screen row; the current row (highlighted) is left out.
    struct Frame {
        std::map<std::string, COLORREF> ByRecord;
        std::map<int, COLORREF> ByRow;
    };
    Frame PaintColumn() {
        Frame f;
        grid->AdjustStripeOdd();
        for (int row = grid->GetFixedRows(); row < grid->GetFixedRows() + grid->GetBufferCount(); ++row) {
            if (row == grid->GetRow()) continue;
            CellCall c = Draw(1, row);
            f.ByRecord[c.Text] = c.Fill;
            f.ByRow[row] = c.Fill;
        }
        return f;
    }
    void Focus(TWinControl* Control) {
        Control->SetFocus();
        host->ProcessMessages();
    }
    COLORREF Stripe(int Index) { return RGBOf(grid->GetAltColors()->GetColor(Index ? cwfcStripe1 : cwfcStripe0)); }
    TDBGridOptions WithOption(TDBGridOption O, bool On) {
        TDBGridOptions o = grid->GetOptions();
        if (On) o.Include(O); else o.Exclude(O);
        return o;
    }

    DrawGrid* other = nullptr;
    TcwfColumn* name = nullptr;
};

TEST_F(CellsTest, StripesStayWithTheirRecordsAcrossScrolling) {
    Open(200);
    grid->SetAltOptions(grid->GetAltOptions() + TcwfOptions{cwfStripedRows});
    Focus(other);
    const int buffer = grid->GetBufferCount();
    ASSERT_GT(buffer, 4);
    ASSERT_NE(Stripe(0), Stripe(1));
    Frame before = PaintColumn();
    // Parity 0: rows of even grid row index get Stripe1.
    EXPECT_EQ(grid->GetStripeOdd(), 0);
    for (auto [row, fill] : before.ByRow) EXPECT_EQ(fill, Stripe((row & 1) == 0)) << "row " << row;

    // Down by one record: every record keeps its colour, so the screen rows swap.
    data->MoveBy(buffer);
    host->ProcessMessages();
    Frame step = PaintColumn();
    EXPECT_EQ(grid->GetStripeOdd(), 1);
    int common = 0;
    for (auto& [text, fill] : step.ByRecord)
        if (before.ByRecord.count(text)) {
            ++common;
            EXPECT_EQ(fill, before.ByRecord[text]) << text;
        }
    EXPECT_GE(common, buffer - 3);
    for (auto [row, fill] : step.ByRow)
        if (before.ByRow.count(row)) {
            EXPECT_NE(fill, before.ByRow[row]) << "row " << row;
        }

    // A second step flips back; a page away nothing remembered is shown: the parity stays.
    data->MoveBy(1);
    host->ProcessMessages();
    Frame step2 = PaintColumn();
    EXPECT_EQ(grid->GetStripeOdd(), 0);
    for (auto& [text, fill] : step2.ByRecord)
        if (step.ByRecord.count(text)) {
            EXPECT_EQ(fill, step.ByRecord[text]) << text;
        }
    data->MoveBy(3 * buffer + 1);
    host->ProcessMessages();
    PaintColumn();
    EXPECT_EQ(grid->GetStripeOdd(), 0);
    // ... and the records seen at that paint keep their colours on the way back up by one.
    Frame page = PaintColumn();
    data->MoveBy(-buffer);
    host->ProcessMessages();
    Frame up = PaintColumn();
    for (auto& [text, fill] : up.ByRecord)
        if (page.ByRecord.count(text)) {
            EXPECT_EQ(fill, page.ByRecord[text]) << text;
        }
}

TEST_F(CellsTest, OwnColourAndDisabledGridAreNotStriped) {
    Open(20);
    auto* id = Add("ID", 40);
    host->ProcessMessages();
    grid->SetAltOptions(grid->GetAltOptions() + TcwfOptions{cwfStripedRows});
    Focus(other);
    id->SetColor(clYellow);
    grid->AdjustStripeOdd();
    for (int row = 2; row < 6; ++row) {
        EXPECT_EQ(Draw(2, row).Fill, RGBOf(clYellow)) << row;
        EXPECT_EQ(Draw(1, row).Fill, Stripe((row & 1) == 0)) << row;
    }
    name->GetFont()->SetColor(clNavy);
    EXPECT_EQ(Draw(1, 2).Rec.Find("DrawText")[0].TextColor, RGBOf(clNavy));
    grid->SetEnabled(false);
    for (int row = 2; row < 4; ++row) {
        CellCall c = Draw(1, row);
        EXPECT_EQ(c.Fill, RGBOf(name->GetColor())) << row;
        EXPECT_EQ(c.Rec.Find("DrawText")[0].TextColor, RGBOf(clGrayText));
    }
}

TEST_F(CellsTest, HighlightAndFocusRules) {
    Open(20);
    struct Case {
        const char* Name;
        bool GridFocused, RowSelect, AlwaysShow, Locked, SelectedRow;
        bool Highlight;
        int FocusRects;
        TGridDrawState State;
    } cases[] = {
        {"focused active control", true, false, false, false, true, true, 1, {gdSelected, gdFocused}},
        {"row select", true, true, false, false, true, true, 0, {gdSelected}},
        {"unfocused", false, false, false, false, true, false, 0, {gdSelected}},
        {"unfocused, always shown", false, false, true, false, true, true, 0, {gdSelected}},
        {"another row", true, false, false, false, false, false, 0, {}},
        // The base does not highlight during updates; the selected cell stays highlighted.
        {"during an update", true, false, false, true, true, true, 1, {gdSelected, gdFocused}},
        {"another row during an update", true, false, false, true, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDBGridOptions o = WithOption(dgRowSelect, c.RowSelect);
        o = c.AlwaysShow ? o + TDBGridOptions{dgAlwaysShowSelection} : o - TDBGridOptions{dgAlwaysShowSelection};
        grid->SetOptions(o);
        Focus(c.GridFocused ? static_cast<TWinControl*>(grid) : other);
        ASSERT_EQ(grid->Focused(), c.GridFocused);
        TGridDrawState seen;
        grid->SetOnDrawColumnCell([&](TObject*, const TRect&, int, TColumn*, TGridDrawState S) { seen = S; });
        if (c.Locked) grid->BeginUpdate();
        const int row = c.SelectedRow ? grid->GetRow() : grid->GetRow() + 1;
        CellCall call = Draw(1, row);
        if (c.Locked) grid->EndUpdate();
        EXPECT_EQ(call.Fill == RGBOf(clHighlight), c.Highlight);
        if (c.Highlight) {
            EXPECT_EQ(call.Rec.Find("DrawText")[0].TextColor, RGBOf(clHighlightText));
        }
        EXPECT_EQ(call.FocusRects, c.FocusRects);
        if (c.FocusRects) {
            EXPECT_EQ(call.Rec.Find("DrawFocusRect")[0].Rect, CellRect);
        }
        EXPECT_EQ(seen, c.State);
        grid->SetOnDrawColumnCell(nullptr);   // seen goes out of scope
    }
}

TEST_F(CellsTest, TextFlagsAndRectangle) {
    Open(3);
    auto* wide = Add("ID", 64);
    host->ProcessMessages();
    const UINT common = DT_EXPANDTABS | DT_NOPREFIX;
    struct Case {
        const char* Name;
        int Size;
        TAlignment Align;
        UINT Flags;
    } cases[] = {
        {"one band", 1, taLeftJustify, DT_LEFT | common | DT_SINGLELINE},
        {"right", 1, taRightJustify, DT_RIGHT | common | DT_SINGLELINE},
        {"centre", 1, taCenter, DT_CENTER | common | DT_SINGLELINE},
        {"two bands", 2, taLeftJustify, DT_LEFT | common | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        wide->SetSize(uint16_t(c.Size));
        wide->SetAlignment(c.Align);
        host->ProcessMessages();
        CellCall call = Draw(2, 2, {10, 20, 74, 54});
        auto texts = call.Rec.Find("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Flags, c.Flags);
        EXPECT_EQ(texts[0].Rect, (TRect{12, 22, 72, 52}));
        EXPECT_EQ(texts[0].BkMode, TRANSPARENT);
        EXPECT_EQ(call.Rec.Find("FillRect")[0].Rect, (TRect{10, 20, 74, 54}));
    }
    // Ampersands and tabs go to DrawText as they are (DT_NOPREFIX, DT_EXPANDTABS).
    data->Edit();
    data->FieldByName("Name")->SetAsString("R&D\tx");
    data->Post();
    EXPECT_EQ(Draw(1, grid->GetRow()).Text, "R&D\tx");
}

TEST_F(CellsTest, InactiveLinkOnlyFills) {
    Open(3);
    data->Close();
    CellCall c = Draw(1, 1);
    EXPECT_EQ(c.Rec.Paints().size(), 1u);
    EXPECT_EQ(c.Rec.Find("FillRect").size(), 1u);
    EXPECT_EQ(c.Fill, RGBOf(name->GetColor()));
}

class RecordingTemplate : public TcwfTemplateBase {
public:
    explicit RecordingTemplate(TComponent* AOwner) : TcwfTemplateBase(AOwner) {}
    bool Default = true;
    String Text = "T";
    int Draws = 0;
    TRect DrawnRect;
    bool DrawnHighlight = false, DrawnFocused = false;
    String DisplayText(TColumn*) override { return Text; }
    bool GetDefaultDrawing() const override { return Default; }
    void DrawCell(TColumn*, TCanvas* Canvas, const TRect& Rect, bool Highlight, bool Focused) override {
        ++Draws;
        DrawnRect = Rect;
        DrawnHighlight = Highlight;
        DrawnFocused = Focused;
        Canvas->FillRect(Rect);
    }
};

TEST_F(CellsTest, TemplatesSupplyTextOrDrawTheCell) {
    Open(3);
    auto* tmpl = new RecordingTemplate(form);
    name->SetTemplate(tmpl);
    Focus(grid);
    const int row = grid->GetRow();
    EXPECT_EQ(Draw(1, row + 1).Text, "T");
    tmpl->Text = "";   // empty: the field's text
    EXPECT_EQ(Draw(1, row + 1).Text, "N2");
    tmpl->Default = false;
    for (bool gridDefault : {true, false}) {
        SCOPED_TRACE(gridDefault);
        grid->SetDefaultDrawing(gridDefault);
        tmpl->Draws = 0;
        CellCall c = Draw(1, row);
        EXPECT_EQ(tmpl->Draws, 1);
        EXPECT_EQ(tmpl->DrawnRect, CellRect);
        EXPECT_TRUE(tmpl->DrawnHighlight);
        EXPECT_TRUE(tmpl->DrawnFocused);
        EXPECT_TRUE(c.Rec.Find("DrawText").empty());
        EXPECT_EQ(c.FocusRects, 0);
        EXPECT_EQ(c.Fill, RGBOf(clHighlight));   // the template got the selection colours
    }
    // Without a drawing template and without DefaultDrawing, only the events draw.
    name->SetTemplate(nullptr);
    CellCall c = Draw(1, row);
    EXPECT_TRUE(c.Rec.Paints().empty());
}

TEST_F(CellsTest, DrawingEvents) {
    Open(3);
    auto* id = Add("ID", 40);
    host->ProcessMessages();
    int dataCells = 0, columnCells = 0, dataCol = -1;
    TField* field = nullptr;
    TColumn* column = nullptr;
    // Installed after the host's own paints, which draw through the base grid.
    auto install = [&] {
        dataCells = columnCells = 0;
        grid->SetOnDrawDataCell([&](TObject*, const TRect&, TField* F, TGridDrawState) { ++dataCells; field = F; });
        grid->SetOnDrawColumnCell([&](TObject*, const TRect& R, int DataCol, TColumn* C, TGridDrawState) {
            ++columnCells;
            dataCol = DataCol;
            column = C;
            EXPECT_EQ(R, CellRect);
        });
    };
    // Customized columns: no OnDrawDataCell; DataCol is the grid column.
    ASSERT_EQ(grid->GetColumns()->GetState(), csCustomized);
    install();
    Draw(2, 2);
    EXPECT_EQ(dataCells, 0);
    EXPECT_EQ(columnCells, 1);
    EXPECT_EQ(dataCol, 2);
    EXPECT_EQ(column, id);
    // Without DefaultDrawing the grid paints nothing, the events still fire.
    grid->SetDefaultDrawing(false);
    install();
    EXPECT_TRUE(Draw(2, 2).Rec.Paints().empty());
    EXPECT_EQ(columnCells, 1);
    grid->SetDefaultDrawing(true);
    // Default columns: both events.
    grid->SetOnDrawDataCell(nullptr);
    grid->SetOnDrawColumnCell(nullptr);
    grid->GetColumns()->Clear();
    grid->GetColumns()->SetState(csDefault);
    host->ProcessMessages();
    ASSERT_EQ(grid->GetColumns()->GetState(), csDefault);
    ASSERT_GT(grid->GetColumns()->GetCount(), 1);
    install();
    Draw(2, 2);
    EXPECT_EQ(dataCells, 1);
    EXPECT_EQ(columnCells, 1);
    EXPECT_EQ(field, data->FieldByName("Name"));
    EXPECT_EQ(dataCol, 2);
    grid->SetOnDrawDataCell(nullptr);
    grid->SetOnDrawColumnCell(nullptr);
}

TEST_F(CellsTest, ActiveRecordPutBackOnEveryPath) {
    Open(10);
    data->MoveBy(2);
    host->ProcessMessages();
    const int active = grid->GetDataLink()->GetActiveRecord();
    Draw(1, 5);
    EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), active);
    grid->SetOnDrawColumnCell([&](TObject*, const TRect&, int, TColumn*, TGridDrawState) {
        EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), 5 - grid->GetFixedRows());
        throw std::runtime_error("user handler");
    });
    EXPECT_THROW(Draw(1, 5), std::runtime_error);
    grid->SetOnDrawColumnCell(nullptr);
    EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), active);
    grid->SetAltOptions(grid->GetAltOptions() + TcwfOptions{cwfStripedRows});
    grid->AdjustStripeOdd();
    EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), active);
    int r = -1;
    grid->FindStripeRow(TBookmarkStr(), r);
    EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), active);
}

TEST_F(CellsTest, FindStripeRowSearchesTheBufferedRows) {
    Open(100);
    data->MoveBy(grid->GetBufferCount() + 4);   // the window starts at record 5
    host->ProcessMessages();
    TGridDataLink* link = grid->GetDataLink();
    const int saved = link->GetActiveRecord();
    std::vector<TBookmarkStr> marks;
    for (int row = 0; row < link->GetBufferCount(); ++row) {
        link->SetActiveRecord(row);
        marks.push_back(data->GetBookmark());
    }
    link->SetActiveRecord(saved);
    for (int row : {0, 1, link->GetBufferCount() / 2, link->GetBufferCount() - 1}) {
        int found = -1;
        EXPECT_TRUE(grid->FindStripeRow(marks[size_t(row)], found)) << row;
        EXPECT_EQ(found, row);
    }
    // A record before the window: not found, row 0; after it: not found, row BufferCount.
    data->First();
    const TBookmarkStr first = data->GetBookmark();
    data->Last();
    const TBookmarkStr last = data->GetBookmark();
    data->First();
    data->MoveBy(grid->GetBufferCount() + 4);
    host->ProcessMessages();
    int found = -1;
    EXPECT_FALSE(grid->FindStripeRow(first, found));
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(grid->FindStripeRow(last, found));
    EXPECT_EQ(found, link->GetBufferCount());
}

TEST_F(CellsTest, DefaultDrawColumnCellUsesTheFieldAndTheCurrentBrush) {
    Open(3);
    auto* tmpl = new RecordingTemplate(form);
    name->SetTemplate(tmpl);
    grid->GetCanvas()->GetBrush()->SetColor(clLime);
    TGdiRecorder rec;
    {
        TDefaultRecording on(&rec);
        grid->DefaultDrawColumnCell(TRect{0, 0, 50, 20}, 1, name, TGridDrawState{gdSelected, gdFocused});
    }
    ASSERT_EQ(rec.Find("FillRect").size(), 1u);
    EXPECT_EQ(rec.Find("FillRect")[0].BrushColor, RGBOf(clLime));
    ASSERT_NE(rec.FindText("DrawText", "N1"), nullptr);   // not the template's "T"
    EXPECT_EQ(rec.FindText("DrawText", "N1")->Rect, (TRect{2, 2, 48, 18}));
    EXPECT_TRUE(rec.Find("DrawFocusRect").empty());
}

// Real pixels: a striped column with the current cell drawn onto a bitmap.
TEST_F(CellsTest, RendersStripedCellsToPixels) {
    Open(10);
    grid->SetAltOptions(grid->GetAltOptions() + TcwfOptions{cwfStripedRows});
    Focus(grid);
    TBitmap b;
    b.SetSize(80, 6 * 18);
    grid->GetCanvas()->SetHandle(b.GetCanvas()->GetHandle());
    grid->AdjustStripeOdd();
    for (int i = 0; i < 6; ++i) grid->DrawAltCell(1, grid->GetFixedRows() + i, TRect{0, i * 18, 80, i * 18 + 18});
    grid->GetCanvas()->SetHandle(nullptr);
    SavePngEnlarged(b, "cells.png");
    TCanvas* c = b.GetCanvas();
    EXPECT_EQ(ColorToRGB(c->GetPixel(70, 9)), ColorToRGB(clHighlight));   // the current record
    // Grid row 2 is even: Stripe1 with parity 0; row 3 Stripe0.
    EXPECT_EQ(COLORREF(ColorToRGB(c->GetPixel(70, 18 + 9))), Stripe(1));
    EXPECT_EQ(COLORREF(ColorToRGB(c->GetPixel(70, 36 + 9))), Stripe(0));
    int dots = 0;   // the dotted focus rectangle on the current cell's top edge
    for (int x = 0; x < 10; ++x) dots += ColorToRGB(c->GetPixel(x, 0)) != ColorToRGB(clHighlight);
    EXPECT_GE(dots, 3);
    bool text = false;   // some dark text pixels in the third row
    for (int x = 2; x < 40; ++x)
        for (int y = 38; y < 52; ++y) text = text || ColorToRGB(c->GetPixel(x, y)) == ColorToRGB(clBlack);
    EXPECT_TRUE(text);
}

} // namespace
