#include "vcl/grids/Grids.h"

// Calls in: the window system (WM_PAINT -> TCustomControl::Paint).
//   Paint -> CalcDrawInfo -> [cells] DrawCell (virtual) per visible cell
//         -> [lines] the lines after each visible column and row
//         -> [background] the client area past the last cell
// Calls out: GridAxis (spans), TCanvas, DrawEdge / DrawFocusRect.

#include <algorithm>

#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

// The cells of an axis on screen: the fixed ones, then First .. the last drawn.
std::vector<int> VisibleCells(const TGridAxisDrawInfo& Info) {
    std::vector<int> cells;
    for (int i = 0; i < Info.FixedCellCount && i < Info.GridCellCount; ++i) cells.push_back(i);
    int s, e;
    for (int i = Info.FirstGridCell; i < Info.GridCellCount; ++i) {
        if (!AxisCellSpan(Info, i, s, e)) {
            if (Info.GetExtent(i) <= 0) continue;   // hidden: later cells may still show
            break;
        }
        cells.push_back(i);
    }
    return cells;
}

bool Overlaps(int a0, int a1, int b0, int b1) { return a0 < b1 && b0 < a1; }

} // namespace

void TCustomGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    (void)ACol;
    (void)ARow;
    (void)AState;
    GetCanvas()->FillRect(ARect);
}

void TCustomGrid::Paint() {
    TCanvas* canvas = GetCanvas();
    TGridDrawInfo d;
    CalcDrawInfo(d);
    TRect clip = canvas->GetClipRect();
    std::vector<int> cols = VisibleCells(d.Horz), rows = VisibleCells(d.Vert);
    bool focused = Focused();
    bool editing = FInplaceEdit && FInplaceEdit->GetVisible();
    TGridRect sel = GetSelection();
    int fixedCols = GetFixedCols(), fixedRows = GetFixedRows();

    // [cells]
    for (int r : rows) {
        int top, bottom;
        if (!AxisCellSpan(d.Vert, r, top, bottom) || !Overlaps(top, bottom, clip.Top, clip.Bottom)) continue;
        for (int c : cols) {
            int left, right;
            if (!AxisCellSpan(d.Horz, c, left, right) || !Overlaps(left, right, clip.Left, clip.Right)) continue;
            TRect rect{left, top, right, bottom};
            TGridDrawState state;
            bool fixed = c < fixedCols || r < fixedRows;
            bool isCurrent = c == FCurrent.X && r == FCurrent.Y;
            if (fixed) state += gdFixed;
            else {
                if (sel.Contains(c, r) && (!isCurrent || FOptions.Contains(goDrawFocusSelected) ||
                                           FOptions.Contains(goRowSelect) || !focused))
                    state += gdSelected;
                if (isCurrent && focused) state += gdFocused;
            }
            canvas->GetFont()->Assign(GetFont());
            canvas->GetBrush()->SetStyle(bsSolid);
            canvas->GetBrush()->SetColor(fixed ? FFixedColor : GetColor());
            if (state.Contains(gdSelected) && !state.Contains(gdFixed)) {
                canvas->GetBrush()->SetColor(clHighlight);
                canvas->GetFont()->SetColor(clHighlightText);
            }
            DrawCell(c, r, rect, state);
            if (fixed && GetCtl3D() && FOptions.Contains(goFixedVertLine) && FOptions.Contains(goFixedHorzLine)) {
                TRect edge = rect;
                DrawEdge(canvas->GetHandle(), edge, BDR_RAISEDINNER, BF_RECT);
            }
            if (state.Contains(gdFocused) && !editing && !FOptions.Contains(goRowSelect)) canvas->DrawFocusRect(rect);
        }
    }

    // [lines] after each visible cell; black between fixed cells, silver between scrolling ones.
    auto lineColor = [&](bool fixedPart) { return fixedPart ? clBlack : clSilver; };
    int lwH = d.Horz.EffectiveLineWidth, lwV = d.Vert.EffectiveLineWidth;
    int fixedLwH = FOptions.Contains(goFixedVertLine) ? FGridLineWidth : 0;
    int fixedLwV = FOptions.Contains(goFixedHorzLine) ? FGridLineWidth : 0;
    canvas->GetBrush()->SetStyle(bsSolid);
    for (int c : cols) {
        int left, right;
        if (!AxisCellSpan(d.Horz, c, left, right)) continue;
        bool fixedCol = c < fixedCols;
        // The fixed rows' part, then the scrolling rows' part.
        if (fixedLwH > 0 && d.Vert.FixedBoundary > 0) {
            canvas->GetBrush()->SetColor(lineColor(true));
            canvas->FillRect(TRect{right, 0, right + fixedLwH, d.Vert.FixedBoundary});
        }
        int wData = fixedCol ? fixedLwH : lwH;
        if (wData > 0 && d.Vert.GridBoundary > d.Vert.FixedBoundary) {
            canvas->GetBrush()->SetColor(lineColor(fixedCol));
            canvas->FillRect(TRect{right, d.Vert.FixedBoundary, right + wData, d.Vert.GridBoundary});
        }
    }
    for (int r : rows) {
        int top, bottom;
        if (!AxisCellSpan(d.Vert, r, top, bottom)) continue;
        bool fixedRow = r < fixedRows;
        if (fixedLwV > 0 && d.Horz.FixedBoundary > 0) {
            canvas->GetBrush()->SetColor(lineColor(true));
            canvas->FillRect(TRect{0, bottom, d.Horz.FixedBoundary, bottom + fixedLwV});
        }
        int wData = fixedRow ? fixedLwV : lwV;
        if (wData > 0 && d.Horz.GridBoundary > d.Horz.FixedBoundary) {
            canvas->GetBrush()->SetColor(lineColor(fixedRow));
            canvas->FillRect(TRect{d.Horz.FixedBoundary, bottom, d.Horz.GridBoundary, bottom + wData});
        }
    }

    // [background] right of and below the cells.
    TRect client = GetClientRect();
    canvas->GetBrush()->SetColor(GetColor());
    if (d.Horz.GridBoundary < client.Right)
        canvas->FillRect(TRect{d.Horz.GridBoundary, 0, client.Right, client.Bottom});
    if (d.Vert.GridBoundary < client.Bottom)
        canvas->FillRect(TRect{0, d.Vert.GridBoundary, d.Horz.GridBoundary, client.Bottom});
}

void TCustomGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
    if (!HandleAllocated()) return;
    // A DC of its own: the line is drawn between paints, and must never leave
    // the grid canvas pointing at a released DC.
    HWND h = GetHandle();
    HDC dc = GetDC(h);
    if (!dc) return;
    auto release = ScopeExit([h, dc] { ReleaseDC(h, dc); });
    HPEN old = SelectObject(dc, CreatePen(PS_DOT, 1, ColorToRGB(clWhite)));
    int oldRop = SetROP2(dc, R2_XORPEN);
    auto restore = ScopeExit([dc, old, oldRop] {
        SetROP2(dc, oldRop);
        DeleteObject(SelectObject(dc, old));
    });
    if (FGridState == gsColSizing) {
        MoveToEx(dc, FSizingPos, 0, nullptr);
        LineTo(dc, FSizingPos, DrawInfo.Vert.GridBoundary);
    } else if (FGridState == gsRowSizing) {
        MoveToEx(dc, 0, FSizingPos, nullptr);
        LineTo(dc, DrawInfo.Horz.GridBoundary, FSizingPos);
    }
}

} // namespace vcl
