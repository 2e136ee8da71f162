#include "cwfBands/cwfGrid.h"

// Calls in: the window system (Paint through WM_PAINT, CMEnabledChanged),
// Paint itself (DrawAltIndicator, once per visible record row).
//   Paint -> AdjustColWidths, CalcDrawInfo, AdjustStripeOdd, CalcTitleAltRect,
//            ColToDataAltRect (cwfGeometry.cpp), DrawAltTitle (cwfTitles.cpp),
//            DrawAltCell (cwfCells.cpp), DrawAltIndicator
//   DrawAltIndicator -> TCustomDBGrid::DrawCell (the record mark), DrawEdge
// Calls out: the shared off-screen bitmap (cwfGrid.cpp), the canvas, DrawEdge.
//
// The header and then each record row are drawn into the shared bitmap through
// the grid's own Canvas (so descendants and user drawing events draw there too)
// and copied to the window finished: the window only ever sees whole pieces and
// the two background fills. The data area's lines are drawn once per paint into
// a row template; each row's cells cover exactly the previous row's cells.

#include "vcl/controls/Forms.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"

#include <algorithm>

namespace cwf {

using namespace vcl;

namespace {

// A one-pixel line; the end point is left out.
void Line(TCanvas* Canvas, int X1, int Y1, int X2, int Y2) { Canvas->Polyline({TPoint{X1, Y1}, TPoint{X2, Y2}}); }

void Fill(TCanvas* Canvas, const TRect& Rect, TColor Color) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(Rect);
}

} // namespace

void TCustomCrossweft::Paint() {
    TCanvas* canvas = GetCanvas();
    if (GetComponentState().Contains(csLoading)) {
        Fill(canvas, GetClientRect(), GetColor());
        return;
    }
    AdjustColWidths();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    AdjustStripeOdd();
    const TRect clip = canvas->GetClipRect();

    const int GB = info.Horz.GridBoundary, GX = info.Horz.GridExtent;
    const int FB = info.Vert.FixedBoundary, VB = info.Vert.GridBoundary, VX = info.Vert.GridExtent;
    const int DRH = GetDefaultRowHeight(), LFW = FLeftFixedWidth;
    const int bandRight = LFW + FHorzOffset + FBandWidth;   // X0 + BW
    const TDBGridOptions options = GetOptions();
    const bool colLines = options.Contains(dgColLines), rowLines = options.Contains(dgRowLines);
    const bool bandLines = rowLines && FOwnOptions.Contains(cwfBandLines);
    auto penColor = [&](TcwfColorName Name) { canvas->GetPen()->SetColor(FColorSet->GetColor(Name)); };

    {
        // ---- bitmap phase: every temporary change is undone on every path ----
        TBitmap* bitmap = GetSharedBitmap();
        TCanvas* bitmapCanvas = bitmap->GetCanvas();
        bitmapCanvas->Lock();
        auto unlock = ScopeExit([&] { bitmapCanvas->Unlock(); });
        if (bitmap->GetWidth() < GB) bitmap->SetWidth(GB);
        if (bitmap->GetHeight() < std::max(FB, DRH)) bitmap->SetHeight(std::max(FB, DRH));

        HDC windowDC = canvas->GetHandle();
        auto window = std::make_unique<TCanvas>();
        window->SetHandle(windowDC);
        auto freeWindow = ScopeExit([&] {
            canvas->SetHandle(windowDC);
            window->SetHandle(nullptr);
            window.reset();
        });
        canvas->SetHandle(bitmapCanvas->GetHandle());

        // ---- header ----
        if (GetFixedRows() > 0 && clip.Top < FB) {
            Fill(canvas, TRect{0, 0, GB, FB}, FColorSet->GetColor(cwfcHeaderBlank));
            TCustomForm* form = GetParentForm(this);
            const bool designing = GetComponentState().Contains(csDesigning);
            const bool titleFocus = FOwnOptions.Contains(cwfTitleFocusRect) &&
                                    (options.Contains(dgAlwaysShowSelection) || Focused()) && !designing &&
                                    !options.Contains(dgRowSelect) && form && form->GetActiveControl() == this;
            // Parents come before their children: children draw over the parent's bar.
            for (int colIndex = 0; colIndex < GetColumns()->GetCount(); ++colIndex) {
                TcwfColumn* column = GetAltColumn(colIndex);
                if (column->GetShowState() < 0) continue;
                const TRect r = CalcTitleAltRect(column);
                if (!RectVisible(windowDC, r)) continue;
                TcwfTitleDrawState state;
                if (column->GetShowState() > 0) {
                    state.Include(tdExpanded);
                } else {
                    if (titleFocus && GetCol() == colIndex + 1) state.Include(tdFocused);
                    if (colIndex == FPushedIndex && !designing) state.Include(tdPushed);
                    if (column->GetExpandable()) state.Include(tdCollapsed);
                }
                DrawAltTitle(column, r, state);
            }
            if (LFW > 0) {
                Fill(canvas, TRect{0, 0, LFW, FB}, GetFixedColor());
                if (colLines && rowLines && GetCtl3D()) {
                    TRect edge{0, 0, LFW - 1, FB - 1};
                    DrawEdge(canvas->GetHandle(), edge, BDR_RAISEDINNER, BF_RECT);
                }
            }
            penColor(cwfcFixedLine);
            if (colLines) {
                Line(canvas, LFW - 1, 0, LFW - 1, FB);
                Line(canvas, bandRight - 1, 0, bandRight - 1, FB);
            }
            if (rowLines) Line(canvas, 0, FB - 1, GB, FB - 1);
            window->CopyRect(TRect{0, 0, GB, FB}, bitmapCanvas, TRect{0, 0, GB, FB});
        }

        // ---- row template: blank, column and band lines, row end, row line ----
        Fill(canvas, TRect{0, 0, GB, DRH}, FColorSet->GetColor(cwfcRowBlank));
        for (int colIndex = 0; colIndex < GetColumns()->GetCount(); ++colIndex) {
            if (GetAltColumn(colIndex)->GetShowState() != 0) continue;
            TRect r = ColToDataAltRect(colIndex + 1);
            OffsetRect(r, -1, -1);
            if (colLines) {
                penColor(cwfcColLine);
                Line(canvas, r.Left, r.Top, r.Left, r.Bottom + 1);
                Line(canvas, r.Right, r.Top, r.Right, r.Bottom + 1);
            }
            if (bandLines) {
                penColor(cwfcBandLine);
                Line(canvas, r.Left, r.Top, r.Right + 1, r.Top);
                Line(canvas, r.Left, r.Bottom, r.Right + 1, r.Bottom);
            }
        }
        if (colLines && bandRight <= GX) {
            penColor(cwfcColLine);
            Line(canvas, GB - 1, 0, GB - 1, DRH);
        }
        if (rowLines) {
            penColor(cwfcRowLine);
            Line(canvas, LFW, DRH - 1, GB, DRH - 1);
        }

        // ---- record rows ----
        TRect row{0, FB, GB, FB + DRH};
        for (int gridRow = GetTopRow(); row.Top < VB && gridRow < GetRowCount(); ++gridRow, OffsetRect(row, 0, DRH)) {
            // Touching the clip rectangle counts: its edges repaint the row.
            if (row.Top > clip.Bottom || row.Bottom < clip.Top) continue;
            // Grid columns beyond Columns (the base's blank column of a grid
            // without columns) have no banded rectangle.
            const int colCount = std::min(GetColCount(), GetColumns()->GetCount() + 1);
            for (int step = 1; step <= colCount; ++step) {
                const int gridCol = step % colCount;   // 1 .. ColCount - 1, then 0
                if (GetColWidths(gridCol) <= 0) continue;
                TRect r = ColToDataAltRect(gridCol);
                if (colLines) r.Right -= 1;
                if (bandLines) r.Bottom -= 1;
                TRect onWindow = r;
                OffsetRect(onWindow, 0, row.Top);
                if (!RectVisible(windowDC, onWindow)) continue;
                if (gridCol == 0) DrawAltIndicator(gridRow, r);
                else DrawAltCell(gridCol, gridRow, r);
            }
            if (colLines) {
                penColor(cwfcFixedLine);
                Line(canvas, LFW - 1, 0, LFW - 1, DRH);
            }
            window->CopyRect(row, bitmapCanvas, TRect{0, 0, GB, DRH});
        }
    }

    // ---- background right of and below the grid, on the window ----
    if (GB < GX) Fill(canvas, TRect{GB, 0, GX, VB}, GetColor());
    if (VB < VX) Fill(canvas, TRect{0, VB, GX, VX}, GetColor());
}

void TCustomCrossweft::DrawAltIndicator(int ARow, const TRect& Rect) {
    TCanvas* canvas = GetCanvas();
    const TDBGridOptions options = GetOptions();
    const bool bandResize = FOwnOptions.Contains(cwfBandResize);
    if (options.Contains(dgIndicator)) {
        TRect mark = Rect;
        if (bandResize) mark.Right -= BandResizeStripWidth;
        TCustomDBGrid::DrawCell(0, ARow, mark, TGridDrawState{gdFixed});
    }
    const TRect strip{Rect.Right - BandResizeStripWidth, Rect.Top, Rect.Right, Rect.Bottom};
    if (bandResize) Fill(canvas, strip, GetFixedColor());
    canvas->GetPen()->SetColor(FColorSet->GetColor(cwfcFixedLine));
    Line(canvas, Rect.Left, Rect.Bottom, Rect.Right, Rect.Bottom);

    HDC dc = canvas->GetHandle();
    UINT style = 0;
    if (options.Contains(dgColLines) && options.Contains(dgRowLines) && GetCtl3D()) {
        TRect edge = Rect;
        DrawEdge(dc, edge, BDR_RAISEDINNER, BF_RECT);
    } else {
        style = BF_MONO;
    }

    TGridDataLink* link = GetDataLink();
    if (bandResize && link && link->GetActive() && link->GetActiveRecord() == ARow - GetFixedRows()) {
        // A notch (shadow, then light) at every band boundary of the current record.
        int y = Rect.Top - 1;
        for (int band = 0; band < FBandCount; ++band) {
            TRect lower{strip.Left, y, strip.Right, y + BandHeightPx(band)};
            DrawEdge(dc, lower, BDR_RAISEDINNER, BF_BOTTOM | style);
            y = lower.Bottom;
            TRect upper{strip.Left, y, strip.Right, y};
            DrawEdge(dc, upper, BDR_RAISEDINNER, BF_TOP | style);
        }
    }
}

void TCustomCrossweft::CMEnabledChanged(TMessage& Message) {
    inherited::CMEnabledChanged(Message);
    // Disabled titles and cells look different everywhere (grey text, no stripes).
    Invalidate();
}

} // namespace cwf
