#include "cwfBands/cwfGrid.h"

// Calls in: Paint (AdjustStripeOdd once per paint, before any cell; DrawAltCell
// once per visible shown column per visible record row, on the off-screen
// canvas, into the rectangle cwfGeometry.cpp gave), user OnDrawColumnCell
// handlers (DefaultDrawColumnCell).
//   DrawAltCell -> HighlightCell, template DisplayText / DrawCell, DrawText,
//                  DrawFocusRect, DrawDataCell, DrawColumnCell (the base grid)
//   AdjustStripeOdd -> FindStripeRow
// Calls out: the data link (ActiveRecord, BufferCount) and its dataset
// (Bookmark, CompareBookmarks); the column's template (cwfTemplateLink.h).
//
// Stripes belong to records, not to screen rows: AdjustStripeOdd remembers the
// records of the first and last buffered rows with the parity of their rows,
// and at the next paint flips FStripeOdd when one of them moved to a row of the
// other parity (the view scrolled by an odd number of records).

#include "vcl/controls/Forms.h"
#include "vcl/db/DataSet.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"

namespace cwf {

using namespace vcl;

namespace {

// DrawText flags of a data cell: one top-aligned line for a one-band column;
// wrapped with an ellipsis over the height of a column spanning several bands.
UINT CellTextFlags(TcwfColumn* Column) {
    UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
    switch (Column->GetAlignment()) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: flags |= DT_LEFT; break;
    }
    if (Column->GetSize() <= 1) flags |= DT_SINGLELINE;
    else flags |= DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS;
    return flags;
}

void DrawCellText(TCanvas* Canvas, const TRect& Rect, const String& Text, UINT Flags) {
    TRect textRect = Rect;
    InflateRect(textRect, -2, -2);
    HDC dc = Canvas->GetHandle();
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (TextReadsRightToLeft(Text)) Flags |= DT_RTLREADING;   // in its own reading order
    TCustomCrossweft::DrawCanvasText(Canvas, Text, textRect, Flags);
    SetBkMode(dc, oldMode);
}

} // namespace

void TCustomCrossweft::DrawAltCell(int ACol, int ARow, const TRect& Rect) {
    auto* column = GetAltColumn(ACol - 1);
    if (column->GetShowState() != 0) return;
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(column->GetFont());
    canvas->GetBrush()->SetStyle(bsSolid);
    // A column with a colour of its own is never striped, nor is a disabled grid.
    if (GetAltOptions().Contains(cwfStripedRows) && column->GetColor() == GetColor() && GetEnabled())
        canvas->GetBrush()->SetColor(FColorSet->GetColor(uint8_t(ARow & 1) == FStripeOdd ? cwfcStripe1 : cwfcStripe0));
    else
        canvas->GetBrush()->SetColor(column->GetColor());

    TGridDataLink* link = GetDataLink();
    if (!link || !link->GetActive()) {
        canvas->FillRect(Rect);
        return;
    }
    // The fields read the cell's record while it is drawn; put back on every path.
    const int savedRecord = link->GetActiveRecord();
    auto restore = ScopeExit([&] { link->SetActiveRecord(savedRecord); });
    link->SetActiveRecord(ARow - GetFixedRows());

    TcwfTemplateBase* tmpl = column->GetTemplate();
    TField* field = column->GetField();
    String text;
    if (tmpl) text = tmpl->DisplayText(column);
    if (text.empty() && field) text = field->GetDisplayText();

    TGridDrawState drawState;
    if (GetSelection().Contains(ACol, ARow)) drawState.Include(gdSelected);
    const TDBGridOptions options = GetOptions();
    const bool showSelection = options.Contains(dgAlwaysShowSelection) || Focused();
    bool highlight = HighlightCell(ACol - 1, ARow - GetFixedRows(), text, drawState);
    // The selected cell stays highlighted while the grid is updating.
    if (!highlight && GetUpdateLock() != 0) highlight = drawState.Contains(gdSelected) && showSelection;

    // A form-less grid is nobody's active control: no focus rectangle.
    TCustomForm* form = GetParentForm(this);
    const bool focusRect = drawState.Contains(gdSelected) && showSelection &&
                           !GetComponentState().Contains(csDesigning) && !options.Contains(dgRowSelect) && form &&
                           form->GetActiveControl() == this;
    if (focusRect) drawState.Include(gdFocused);

    if (highlight) {
        canvas->GetFont()->SetColor(clHighlightText);
        canvas->GetBrush()->SetColor(clHighlight);
    }
    if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);

    if (tmpl && !tmpl->GetDefaultDrawing()) {
        tmpl->DrawCell(column, canvas, Rect, highlight, focusRect);
    } else if (GetDefaultDrawing()) {
        canvas->FillRect(Rect);
        DrawCellText(canvas, Rect, text, CellTextFlags(column));
        if (focusRect) DrawFocusRect(canvas->GetHandle(), Rect);
    }

    if (GetColumns()->GetState() == csDefault) DrawDataCell(Rect, field, drawState);
    // DataCol here is the grid column (index + 1), unlike HighlightCell's.
    DrawColumnCell(Rect, ACol, column, drawState);
}

void TCustomCrossweft::DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State) {
    (void)DataCol;
    (void)State;
    TCanvas* canvas = GetCanvas();
    TField* field = Column ? Column->GetField() : nullptr;
    canvas->FillRect(Rect);
    auto* column = dynamic_cast<TcwfColumn*>(Column);
    UINT flags = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX | DT_SINGLELINE;
    if (column) flags = CellTextFlags(column);
    DrawCellText(canvas, Rect, field ? field->GetDisplayText() : String(), flags);
}

void TCustomCrossweft::AdjustStripeOdd() {
    if (!GetAltOptions().Contains(cwfStripedRows) || GetComponentState().Contains(csDesigning)) return;
    TGridDataLink* link = GetDataLink();
    if (!link || !link->GetActive()) return;
    TDataSet* data = link->GetDataSet();
    const int savedRecord = link->GetActiveRecord();
    auto restore = ScopeExit([&] { link->SetActiveRecord(savedRecord); });

    // The first remembered record still buffered decides; slot parity = the
    // parity of the row it had.
    for (int slot = 0; slot < 3; ++slot) {
        if (FStripeBookmarks[slot].empty()) continue;
        int row = 0;
        if (!FindStripeRow(FStripeBookmarks[slot], row)) continue;
        if ((slot & 1) != (row & 1)) FStripeOdd ^= 1;
        break;
    }

    const int bufferCount = link->GetBufferCount();
    link->SetActiveRecord(0);
    FStripeBookmarks[0] = data->GetBookmark();
    link->SetActiveRecord(bufferCount - 1);
    if (bufferCount & 1) {
        FStripeBookmarks[1].clear();
        FStripeBookmarks[2] = data->GetBookmark();
    } else {
        FStripeBookmarks[1] = data->GetBookmark();
        FStripeBookmarks[2].clear();
    }
}

bool TCustomCrossweft::FindStripeRow(const String& Bookmark, int& Row) {
    TGridDataLink* link = GetDataLink();
    TDataSet* data = link->GetDataSet();
    const int savedRecord = link->GetActiveRecord();
    auto restore = ScopeExit([&] { link->SetActiveRecord(savedRecord); });
    // Binary search over the buffered rows (dataset order; an empty row's
    // bookmark sorts after every record). Row = the first row not before Bookmark.
    int lo = 0, hi = link->GetBufferCount() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        link->SetActiveRecord(mid);
        const int c = data->CompareBookmarks(data->GetBookmark(), Bookmark);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                lo = mid;
            }
        }
    }
    Row = lo;
    return found;
}

} // namespace cwf
