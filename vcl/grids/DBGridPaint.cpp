#include "vcl/grids/DBGrids.h"

// Calls in: TCustomGrid::Paint -> DrawCell (virtual) per visible cell.
//   DrawCell -> title row: DrawTitleCell
//            -> indicator column: DrawIndicator (current-record arrow, edit I-beam, insert star)
//            -> data cell: ActiveRecord moved to the row, HighlightCell (virtual),
//               DefaultDrawColumnCell, DrawDataCell / DrawColumnCell (the events)
// Calls out: TGridDataLink (ActiveRecord), TField::GetDisplayText, DrawText.

#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

UINT AlignmentFlags(TAlignment A) {
    switch (A) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// Text 2 pixels inside Rect, one line, transparent over what is there.
void WriteCellText(TCanvas* Canvas, TRect Rect, const String& Text, TAlignment Alignment) {
    InflateRect(Rect, -2, -2);
    HDC dc = Canvas->GetHandle();
    // DrawText goes to the DC directly: it gets the canvas font and colour itself.
    HFONT oldFont = SelectObject(dc, Canvas->GetFont()->GetHandle());
    COLORREF oldColor = SetTextColor(dc, ColorToRGB(Canvas->GetFont()->GetColor()));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT reading = TextReadsRightToLeft(Text) ? UINT(DT_RTLREADING) : 0u;   // in its own reading order
    DrawText(dc, Text, Rect, AlignmentFlags(Alignment) | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS | DT_END_ELLIPSIS | reading);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
}

} // namespace

void TCustomDBGrid::InvalidateDataRow(int DataRow) { InvalidateRow(DataRow + GetFixedRows()); }

bool TCustomDBGrid::HighlightCell(int DataCol, int DataRow, const String& Value, TGridDrawState AState) {
    (void)DataCol;
    (void)DataRow;
    (void)Value;
    if (FOptions.Contains(dgMultiSelect) && FDataLink->GetActive() && FSelectedRows->GetCurrentRowSelected())
        return true;
    return AState.Contains(gdSelected) && (FOptions.Contains(dgAlwaysShowSelection) || Focused()) &&
           (GetUpdateLock() == 0 || FOptions.Contains(dgRowSelect));
}

void TCustomDBGrid::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    (void)DataCol;
    (void)State;
    TCanvas* canvas = GetCanvas();
    canvas->FillRect(Rect);
    TField* f = Column ? Column->GetField() : nullptr;
    WriteCellText(canvas, Rect, f ? f->GetDisplayText() : String(), Column ? Column->GetAlignment() : taLeftJustify);
}

void TCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    (void)State;
    TCanvas* canvas = GetCanvas();
    canvas->FillRect(Rect);
    WriteCellText(canvas, Rect, Field ? Field->GetDisplayText() : String(), Field ? Field->GetAlignment() : taLeftJustify);
}

void TCustomDBGrid::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    if (FOnDrawDataCell) FOnDrawDataCell(this, Rect, Field, State);
}

void TCustomDBGrid::DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    if (FOnDrawColumnCell) FOnDrawColumnCell(this, Rect, DataCol, Column, State);
}

void TCustomDBGrid::DrawTitleCell(const TRect& Rect, TColumn* Column) {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(Column->GetTitle()->GetColor());
    canvas->FillRect(Rect);
    canvas->GetFont()->Assign(Column->GetTitle()->GetFont());
    if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
    WriteCellText(canvas, Rect, Column->GetTitle()->GetCaption(), Column->GetTitle()->GetAlignment());
}

void TCustomDBGrid::DrawIndicator(const TRect& Rect, int DataRow) {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(GetFixedColor());
    canvas->FillRect(Rect);
    if (!FDataLink->GetActive() || DataRow != FDataLink->GetActiveRecord()) {
        if (FOptions.Contains(dgMultiSelect)) {
            int old = FDataLink->GetActiveRecord();
            FDataLink->SetActiveRecord(DataRow);
            bool selected = FSelectedRows->GetCurrentRowSelected();
            FDataLink->SetActiveRecord(old);
            if (selected) {
                int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
                canvas->GetBrush()->SetColor(clBlack);
                canvas->FillRect(TRect{cx - 2, cy - 2, cx + 2, cy + 2});
            }
        }
        return;
    }
    // The marks are drawn in the fixed cell's text colour, centred in it.
    int cx = (Rect.Left + Rect.Right) / 2, cy = (Rect.Top + Rect.Bottom) / 2;
    TPen* pen = canvas->GetPen();
    pen->SetColor(clBlack);
    pen->SetStyle(psSolid);
    pen->SetMode(pmCopy);
    pen->SetWidth(1);
    canvas->GetBrush()->SetColor(clBlack);
    switch (FDataLink->GetDataSet()->GetState()) {
    case dsEdit:
        // An I-beam: the record is being edited.
        canvas->Polyline({Point(cx - 2, cy - 4), Point(cx + 3, cy - 4)});
        canvas->Polyline({Point(cx, cy - 4), Point(cx, cy + 5)});
        canvas->Polyline({Point(cx - 2, cy + 4), Point(cx + 3, cy + 4)});
        break;
    case dsInsert:
        // A star: a new record.
        canvas->Polyline({Point(cx, cy - 3), Point(cx, cy + 4)});
        canvas->Polyline({Point(cx - 3, cy), Point(cx + 4, cy)});
        canvas->Polyline({Point(cx - 2, cy - 2), Point(cx + 3, cy + 3)});
        canvas->Polyline({Point(cx - 2, cy + 2), Point(cx + 3, cy - 3)});
        break;
    default:
        // A solid triangle pointing right: the current record.
        canvas->Polygon({Point(cx - 2, cy - 4), Point(cx + 2, cy), Point(cx - 2, cy + 4)});
        break;
    }
}

void TCustomDBGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas* canvas = GetCanvas();
    int fixedRows = GetFixedRows();
    int colIndex = ACol - FIndicatorOffset;
    TDBGridColumns* columns = GetColumns();
    if (ARow < fixedRows) {
        if (colIndex >= 0 && colIndex < columns->GetCount()) DrawTitleCell(ARect, columns->GetItem(colIndex));
        else {
            canvas->GetBrush()->SetColor(GetFixedColor());
            canvas->FillRect(ARect);
        }
        return;
    }
    int dataRow = ARow - fixedRows;
    if (colIndex < 0) {
        DrawIndicator(ARect, dataRow);
        return;
    }
    if (colIndex >= columns->GetCount() || !FDataLink->GetActive()) {
        canvas->GetBrush()->SetColor(GetColor());
        canvas->FillRect(ARect);
        return;
    }
    TColumn* column = columns->GetItem(colIndex);
    // Fields read the row's record while it is drawn, on every path out.
    int oldActive = FDataLink->GetActiveRecord();
    FDataLink->SetActiveRecord(dataRow);
    auto restore = ScopeExit([this, oldActive] { FDataLink->SetActiveRecord(oldActive); });
    TField* field = column->GetField();
    String text = field ? field->GetDisplayText() : String();
    canvas->GetFont()->Assign(column->GetFont());
    canvas->GetBrush()->SetColor(column->GetColor());
    if (HighlightCell(colIndex, dataRow, text, AState)) {
        canvas->GetBrush()->SetColor(clHighlight);
        canvas->GetFont()->SetColor(clHighlightText);
    }
    if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
    if (FDefaultDrawing) DefaultDrawColumnCell(ARect, colIndex, column, AState);
    if (columns->GetState() == csDefault) DrawDataCell(ARect, field, AState);
    DrawColumnCell(ARect, colIndex, column, AState);
}

} // namespace vcl
