#include "vcl/grids/GridAxis.h"

// Calls in: TCustomGrid (draw info, cell rectangles, mouse cells, sizing,
// scroll limits) and the banded grid through TCustomGrid. Calls out: nothing.

#include <algorithm>

namespace vcl {

namespace {

// Pixels cell Index takes on the axis, its line included; 0 for a hidden cell.
int64_t CellPitch(const TGridAxis& Axis, int Index, int LineWidth) {
    const int64_t e = Axis.GetExtent(Index);
    return e > 0 ? e + LineWidth : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// TGridAxis
// ---------------------------------------------------------------------------

void TGridAxis::SetCount(int Value) {
    if (Value < 0) Value = 0;
    FCount = Value;
    if (!FExtents.empty()) FExtents.resize(static_cast<size_t>(Value), FDefaultExtent);
    if (FExtents.empty()) FExtents.shrink_to_fit();
}

void TGridAxis::SetDefaultExtent(int Value) {
    FDefaultExtent = Value;
    FExtents.clear();
}

void TGridAxis::SetExtent(int Index, int Value) {
    if (FExtents.empty()) {
        if (Value == FDefaultExtent) return;
        FExtents.assign(static_cast<size_t>(FCount), FDefaultExtent);
    }
    FExtents[static_cast<size_t>(Index)] = Value;
}

// ---------------------------------------------------------------------------
// Draw info
// ---------------------------------------------------------------------------

TGridAxisDrawInfo CalcAxisDrawInfo(const TGridAxis& Axis, int First, int LineWidth, int GridExtent) {
    TGridAxisDrawInfo info;
    info.EffectiveLineWidth = LineWidth;
    info.GridExtent = GridExtent;
    info.FixedCellCount = Axis.GetFixedCount();
    info.FirstGridCell = First;
    info.GridCellCount = Axis.GetCount();
    info.Axis = &Axis;

    // [Phase 1] fixed cells: they are always drawn, even past the client edge.
    int64_t fixed = 0;
    for (int i = 0; i < info.FixedCellCount && i < info.GridCellCount; ++i) fixed += CellPitch(Axis, i, LineWidth);
    info.FixedBoundary = SaturatedPx(fixed);

    // [Phase 2] scrolling cells from First until the client edge. A cell that
    // ends past the edge is still drawn (cut), but is not "full visible".
    info.GridBoundary = info.FixedBoundary;
    info.FullVisBoundary = info.FixedBoundary;
    info.LastFullVisibleCell = First < info.GridCellCount ? First : First - 1;
    int64_t pos = fixed;
    for (int i = First; i < info.GridCellCount; ++i) {
        const int64_t pitch = CellPitch(Axis, i, LineWidth);
        if (pitch == 0) continue;
        pos += pitch;
        if (pos > int64_t(GridExtent) + LineWidth) {
            // Partly visible: drawn up to the edge. The line after the last
            // full cell may itself be cut; that still counts as full.
            info.GridBoundary = SaturatedPx(std::min<int64_t>(pos, GridExtent));
            break;
        }
        info.GridBoundary = SaturatedPx(std::min<int64_t>(pos, GridExtent));
        info.LastFullVisibleCell = i;
        info.FullVisBoundary = SaturatedPx(pos);
        if (pos >= GridExtent) break;
    }
    if (info.GridBoundary > GridExtent) info.GridBoundary = GridExtent;
    return info;
}

TGridDrawInfo CalcDrawInfoXY(const TGridAxis& Cols, int LeftCol, int ColLineWidth,
                             const TGridAxis& Rows, int TopRow, int RowLineWidth, int Width, int Height) {
    TGridDrawInfo info;
    info.Horz = CalcAxisDrawInfo(Cols, LeftCol, ColLineWidth, Width);
    info.Vert = CalcAxisDrawInfo(Rows, TopRow, RowLineWidth, Height);
    return info;
}

// ---------------------------------------------------------------------------
// Cells and pixels
// ---------------------------------------------------------------------------

bool AxisCellSpan(const TGridAxisDrawInfo& Info, int Index, int& Start, int& End) {
    Start = End = 0;
    if (Index < 0 || Index >= Info.GridCellCount) return false;
    const TGridAxis& axis = *Info.Axis;
    int lw = Info.EffectiveLineWidth;
    if (axis.GetExtent(Index) <= 0) return false;
    int64_t pos;
    if (Index < Info.FixedCellCount) {
        pos = 0;
        for (int i = 0; i < Index; ++i) pos += CellPitch(axis, i, lw);
    } else {
        if (Index < Info.FirstGridCell) return false;
        pos = Info.FixedBoundary;
        for (int i = Info.FirstGridCell; i < Index; ++i) {
            pos += CellPitch(axis, i, lw);
            if (pos >= Info.GridBoundary) return false;   // starts beyond what is drawn
        }
        if (pos >= Info.GridExtent) return false;
    }
    Start = SaturatedPx(pos);
    End = SaturatedPx(pos + axis.GetExtent(Index));
    return true;
}

int AxisCellAt(const TGridAxisDrawInfo& Info, int Pos) {
    if (Pos < 0) return -1;
    const TGridAxis& axis = *Info.Axis;
    int lw = Info.EffectiveLineWidth;
    int64_t pos = 0;
    if (Pos < Info.FixedBoundary) {
        for (int i = 0; i < Info.FixedCellCount; ++i) {
            pos += CellPitch(axis, i, lw);
            if (Pos < pos) return i;
        }
        return -1;
    }
    if (Pos >= Info.GridBoundary) return -1;
    pos = Info.FixedBoundary;
    for (int i = Info.FirstGridCell; i < Info.GridCellCount; ++i) {
        pos += CellPitch(axis, i, lw);
        if (Pos < pos) return i;
    }
    return -1;
}

int AxisSizingBoundaryAt(const TGridAxisDrawInfo& Info, int Pos, int From, int To, int& SizingPos) {
    const TGridAxis& axis = *Info.Axis;
    int lw = Info.EffectiveLineWidth;
    int found = -1;
    // Boundaries of the fixed cells, then of the scrolling cells on screen.
    auto test = [&](int i, int64_t startPx) {
        const int64_t e = axis.GetExtent(i);
        if (e <= 0 || i < From || i >= To) return;
        const int64_t b = startPx + e;
        if (Pos >= b - 3 && Pos < b + lw + 3) {
            found = i;
            SizingPos = SaturatedPx(b);
        }
    };
    int64_t pos = 0;
    for (int i = 0; i < Info.FixedCellCount && i < Info.GridCellCount; ++i) {
        test(i, pos);
        pos += CellPitch(axis, i, lw);
    }
    pos = Info.FixedBoundary;
    for (int i = Info.FirstGridCell; i < Info.GridCellCount && pos < Info.GridBoundary; ++i) {
        test(i, pos);
        pos += CellPitch(axis, i, lw);
    }
    return found;
}

int AxisMaxFirst(const TGridAxis& Axis, int LineWidth, int GridExtent) {
    int fixedCount = Axis.GetFixedCount();
    int count = Axis.GetCount();
    if (count <= fixedCount) return fixedCount;
    return AxisFirstForLast(Axis, LineWidth, GridExtent, count - 1);
}

int AxisFirstForLast(const TGridAxis& Axis, int LineWidth, int GridExtent, int Last) {
    int fixedCount = Axis.GetFixedCount();
    int64_t fixed = 0;
    for (int i = 0; i < fixedCount && i < Axis.GetCount(); ++i) fixed += CellPitch(Axis, i, LineWidth);
    const int64_t room = GridExtent - fixed + LineWidth;   // the last line may fall off the edge
    int first = Last;
    int64_t used = CellPitch(Axis, Last, LineWidth);
    for (int i = Last - 1; i >= fixedCount; --i) {
        const int64_t pitch = CellPitch(Axis, i, LineWidth);
        if (used + pitch > room) break;
        used += pitch;
        first = i;
    }
    return std::max(first, fixedCount);
}

TRect GridCellRect(const TGridDrawInfo& Info, int ACol, int ARow) {
    TRect r;
    if (!AxisCellSpan(Info.Horz, ACol, r.Left, r.Right) || !AxisCellSpan(Info.Vert, ARow, r.Top, r.Bottom))
        return TRect{};
    return r;
}

TGridCoord GridCellAt(const TGridDrawInfo& Info, int X, int Y) {
    return {AxisCellAt(Info.Horz, X), AxisCellAt(Info.Vert, Y)};
}

} // namespace vcl
