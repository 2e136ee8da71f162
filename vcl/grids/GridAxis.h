// GridAxis: the pixel arithmetic of a grid's two axes, apart from any window.
//
// File map (vcl/grids), lowest first:
//   GridAxis.h / GridAxis.cpp ..... this file: TGridAxis (extents of one axis),
//                                   TGridAxisDrawInfo / TGridDrawInfo, cell <-> pixel,
//                                   sizing zones, scroll limits
//   DBGridColumns.h / Columns.cpp . TColumnTitle, TColumn, TDBGridColumns
//   GridDataLink.h / .cpp ......... TGridDataLink: the data grid's link and its buffer window
//   Grids.h ....................... TCustomGrid (Grid.cpp, GridPaint.cpp, GridInput.cpp)
//   InplaceEdit.h / .cpp .......... TInplaceEdit, the cell editor
//   DBGrids.h ..................... TCustomDBGrid, TDBGrid (DBGrid.cpp, DBGridPaint.cpp)
//   PopupDataList.h / .cpp ........ TPopupDataList, the lookup drop-down
//
// Terms. One axis is either the columns (horizontal: a cell is a grid column,
// its extent a column width) or the rows (vertical: a cell is a grid row, its
// extent a row height). The first FixedCount cells never scroll; the scrolling
// cells start at First (LeftCol or TopRow). Pixels are client coordinates of
// the grid along that axis. After every cell comes one grid line of
// EffectiveLineWidth pixels; the line belongs to the cell before it for hit
// tests. A cell whose extent is <= 0 is hidden: it takes no pixels and no line.
//
//      fixed cells             scrolling cells, from First on
//     |  0  |line|  1  |line|  First  |line| First+1 |line| ...  |  GridBoundary
//     0                    FixedBoundary                          (<= GridExtent)
//
// Calls:
//   TCustomGrid::CalcDrawInfo -> CalcDrawInfoXY -> CalcAxisDrawInfo (per axis)
//   CellRect    -> AxisCellSpan (per axis)
//   MouseCoord  -> AxisCellAt (per axis)
//   sizing      -> AxisSizingBoundaryAt
//   scrolling   -> AxisMaxFirst, AxisFirstForLast
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/Types.h"

namespace vcl {

// A cell (X = grid column, Y = grid row); -1 on an axis = no cell there.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TGridCoord&) const = default;
};

// A block of cells, bounds included on every side (unlike TRect).
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr bool operator==(const TGridRect&) const = default;
    constexpr bool Contains(int ACol, int ARow) const {
        return ACol >= Left && ACol <= Right && ARow >= Top && ARow <= Bottom;
    }
};

// The widest column or highest row a form file may give, in pixels; larger
// values there are refused. Extents are summed in 64 bits and positions
// saturate at the int range (SaturatedPx), so no sum of extents overflows.
constexpr int MaxCellExtent = 32767;
constexpr int SaturatedPx(int64_t Px) {
    return Px > INT32_MAX ? INT32_MAX : Px < INT32_MIN ? INT32_MIN : static_cast<int>(Px);
}

// The extents of one axis: how many cells, how many are fixed, and each cell's
// size in pixels. Cells without a stored extent have DefaultExtent.
class TGridAxis {
public:
    int GetCount() const { return FCount; }
    // Keeps the stored extents of the cells that remain; new cells get the default.
    void SetCount(int Value);
    int GetFixedCount() const { return FFixedCount; }
    void SetFixedCount(int Value) { FFixedCount = Value; }
    int GetDefaultExtent() const { return FDefaultExtent; }
    // Forgets every stored extent: all cells then have Value (as a grid's
    // DefaultColWidth / DefaultRowHeight setter does).
    void SetDefaultExtent(int Value);
    // Index must be in 0 .. Count-1 (checked by the caller).
    int GetExtent(int Index) const {
        return FExtents.empty() ? FDefaultExtent : FExtents[static_cast<size_t>(Index)];
    }
    void SetExtent(int Index, int Value);
    // True when some cell has its own extent.
    bool HasExtents() const { return !FExtents.empty(); }

private:
    int FCount = 0;
    int FFixedCount = 0;
    int FDefaultExtent = 0;
    std::vector<int> FExtents;   // empty: every cell has FDefaultExtent; else extent = FExtents[cell]
};

// The laid-out state of one axis for one client size. Valid until the axis,
// its First cell, the line width or the client size change.
struct TGridAxisDrawInfo {
    int EffectiveLineWidth = 0;   // pixels of the line after each cell (0 without lines)
    int FixedBoundary = 0;        // first pixel after the fixed cells and their lines
    int GridBoundary = 0;         // first pixel after the last cell drawn (<= GridExtent)
    int GridExtent = 0;           // client width or height
    int LastFullVisibleCell = 0;  // last scrolling cell wholly inside GridExtent; First when none is
    int FullVisBoundary = 0;      // first pixel after LastFullVisibleCell's line
    int FixedCellCount = 0;
    int FirstGridCell = 0;        // First: LeftCol or TopRow
    int GridCellCount = 0;        // ColCount or RowCount
    const TGridAxis* Axis = nullptr;   // extents; not owned, valid while the grid is unchanged

    int GetExtent(int Index) const { return Axis->GetExtent(Index); }
};

struct TGridDrawInfo {
    TGridAxisDrawInfo Horz;
    TGridAxisDrawInfo Vert;
};

// Lays one axis out: First is clamped by the caller to FixedCount .. Count-1.
TGridAxisDrawInfo CalcAxisDrawInfo(const TGridAxis& Axis, int First, int LineWidth, int GridExtent);

// Both axes for a client area of Width x Height pixels.
TGridDrawInfo CalcDrawInfoXY(const TGridAxis& Cols, int LeftCol, int ColLineWidth,
                             const TGridAxis& Rows, int TopRow, int RowLineWidth, int Width, int Height);

// Pixel span [Start, End) of cell Index (its line excluded). False, with
// Start = End = 0, when the cell is hidden, scrolled off (fixed < Index < First),
// beyond the last cell drawn, or out of range.
bool AxisCellSpan(const TGridAxisDrawInfo& Info, int Index, int& Start, int& End);

// The cell at pixel Pos (its line included), or -1 when Pos is negative, past
// GridBoundary or on no cell.
int AxisCellAt(const TGridAxisDrawInfo& Info, int Pos);

// Sizing handles: the boundary after a cell lies at pixel B (its line's first
// pixel); its zone covers B - 3 .. B + LineWidth + 2. Among cells whose zone
// holds Pos, the last wins (a hidden cell has no boundary). Only boundaries of
// cells in From .. To-1 are tested. Returns the cell or -1; SizingPos = B.
int AxisSizingBoundaryAt(const TGridAxisDrawInfo& Info, int Pos, int From, int To, int& SizingPos);

// The largest First that still fills the scrolling area (the last cell shown
// wholly at the far edge); FixedCount when every cell fits. Count > FixedCount.
int AxisMaxFirst(const TGridAxis& Axis, int LineWidth, int GridExtent);

// The smallest First for which cell Last is wholly visible (Last itself when it
// is larger than the whole scrolling area).
int AxisFirstForLast(const TGridAxis& Axis, int LineWidth, int GridExtent, int Last);

// Client rectangle of cell (ACol, ARow); empty (0, 0, 0, 0) when it is not shown.
TRect GridCellRect(const TGridDrawInfo& Info, int ACol, int ARow);
// The cell under (X, Y); an axis without a cell there gives -1 for it.
TGridCoord GridCellAt(const TGridDrawInfo& Info, int X, int Y);

} // namespace vcl
