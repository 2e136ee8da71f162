#include "vcl/grids/Grids.h"

// Calls in: the window system (mouse, keys, scroll messages, cursor).
//   MouseDown -> CalcSizingState (virtual) -> DrawSizingLine     (a sizing drag starts)
//             -> MouseCoord -> MoveColRow / ShowEditor            (a cell is chosen)
//   MouseMove -> DrawSizingLine twice | MoveColRow (gsSelecting)
//   MouseUp   -> SetColWidths / SetRowHeights (the drag's result); gsNormal
//   KeyDown   -> MoveColRow / SetEditorMode;  KeyPress -> ShowEditorChar
//   DoMouseWheelDown / Up (a whole notch) -> NavigateKey
//   WMHScroll / WMVScroll -> MoveTopLeft
// Calls out: Grid.cpp (movement, editor), GridPaint.cpp (sizing line).

#include <algorithm>

#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo) {
    State = gsNormal;
    Index = -1;
    bool designing = GetComponentState().Contains(csDesigning);
    if ((designing || FOptions.Contains(goColSizing)) && Y >= 0 && Y < FixedInfo.Vert.FixedBoundary) {
        int pos = 0;
        int i = AxisSizingBoundaryAt(FixedInfo.Horz, X, 0, GetColCount(), pos);
        if (i >= 0) {
            State = gsColSizing;
            Index = i;
            SizingPos = pos;
            SizingOfs = pos - X;
            return;
        }
    }
    if ((designing || FOptions.Contains(goRowSizing)) && X >= 0 && X < FixedInfo.Horz.FixedBoundary) {
        int pos = 0;
        int i = AxisSizingBoundaryAt(FixedInfo.Vert, Y, 0, GetRowCount(), pos);
        if (i >= 0) {
            State = gsRowSizing;
            Index = i;
            SizingPos = pos;
            SizingOfs = pos - Y;
        }
    }
}

void TCustomGrid::NoteMovePress(int X, int Y) {
    FMoveIndex = -1;
    if (!FOptions.Contains(goColMoving)) return;
    TGridCoord cell = MouseCoord(X, Y);
    if (cell.Y >= 0 && cell.Y < GetFixedRows() && cell.X >= GetFixedCols()) {
        FMoveIndex = cell.X;
        FMoveDownX = X;
    }
}

namespace {

// The boundary a column dropped at X goes to: the left edge of the column under X.
int DropColumn(const TGridDrawInfo& D, int X, int FixedCols, int ColCount) {
    int c = AxisCellAt(D.Horz, std::max(X, D.Horz.FixedBoundary));
    if (c < 0) c = X < D.Horz.FixedBoundary ? FixedCols : ColCount - 1;
    return std::max(FixedCols, c);
}

void XorLine(HWND h, int X, int Bottom) {
    HDC dc = GetDC(h);
    if (!dc) return;
    HPEN old = SelectObject(dc, CreatePen(PS_SOLID, 3, ColorToRGB(clWhite)));
    int rop = SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, X, 0, nullptr);
    LineTo(dc, X, Bottom);
    SetROP2(dc, rop);
    DeleteObject(SelectObject(dc, old));
    ReleaseDC(h, dc);
}

} // namespace

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    int fc = GetFixedCols();
    if (FromIndex < fc || ToIndex < fc || FromIndex >= GetColCount() || ToIndex >= GetColCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    if (FromIndex == ToIndex) return;
    // Widths and tab stops travel with the column.
    std::vector<int> widths;
    for (int i = 0; i < GetColCount(); ++i) widths.push_back(FCols.GetExtent(i));
    auto moveItem = [&](auto& v) {
        auto item = v[static_cast<size_t>(FromIndex)];
        v.erase(v.begin() + FromIndex);
        v.insert(v.begin() + ToIndex, item);
    };
    moveItem(widths);
    std::vector<bool> stops(FTabStops.begin(), FTabStops.end());
    moveItem(stops);
    FTabStops.assign(stops.begin(), stops.end());
    for (int i = 0; i < GetColCount(); ++i) FCols.SetExtent(i, widths[static_cast<size_t>(i)]);
    if (FCurrent.X == FromIndex) FCurrent.X = ToIndex;
    else if (FromIndex < FCurrent.X && ToIndex >= FCurrent.X) --FCurrent.X;
    else if (FromIndex > FCurrent.X && ToIndex <= FCurrent.X) ++FCurrent.X;
    FAnchor.X = FCurrent.X;
    InvalidateGrid();
    ColumnMoved(FromIndex, ToIndex);
}

bool TCustomGrid::TakeFocusForPress() {
    auto hasFocus = [this] { return Focused() || (FInplaceEdit && FInplaceEdit->Focused()); };
    if (GetComponentState().Contains(csDesigning) || !CanFocus() || hasFocus()) return true;
    SetFocus();
    return hasFocus();
}

bool TCustomGrid::StartSizingDrag(int X, int Y, TGridDrawInfo& DrawInfo) {
    CalcDrawInfo(DrawInfo);
    CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DrawInfo);
    if (FGridState != gsColSizing && FGridState != gsRowSizing) return false;
    DrawSizingLine(DrawInfo);
    return true;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool designing = GetComponentState().Contains(csDesigning);
    if (!TakeFocusForPress()) return;
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        TGridDrawInfo d;
        // A sizing drag keeps its state until the release; a plain press selects.
        if (!StartSizingDrag(X, Y, d) && !designing) {
            FGridState = gsNormal;
            NoteMovePress(X, Y);
            TGridCoord cell = GridCellAt(d, X, Y);
            if (cell.X >= GetFixedCols() && cell.Y >= GetFixedRows()) {
                bool again = cell.X == FCurrent.X && cell.Y == FCurrent.Y;
                if (again && FOptions.Contains(goEditing)) {
                    // A second click on the current cell opens the editor.
                    ShowEditor();
                } else {
                    MoveColRow(cell.X, cell.Y, !Shift.Contains(ssShift), true);
                    if (FOptions.Contains(goRangeSelect) && !FOptions.Contains(goRowSelect)) FGridState = gsSelecting;
                    if (FOptions.Contains(goAlwaysShowEditor)) ShowEditor();
                    else UpdateEdit();
                }
            }
        }
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FGridState) {
    case gsColSizing:
    case gsRowSizing: {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        DrawSizingLine(d);
        int pos = (FGridState == gsColSizing ? X : Y) + FSizingOfs;
        int limit = FGridState == gsColSizing ? d.Horz.GridExtent : d.Vert.GridExtent;
        FSizingPos = std::max(0, std::min(pos, limit));
        DrawSizingLine(d);
        break;
    }
    case gsColMoving: {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        int target = DropColumn(d, X, GetFixedCols(), GetColCount());
        int s0 = 0, e0 = 0;
        AxisCellSpan(d.Horz, target, s0, e0);
        if (s0 != FMovePos) {
            if (FMovePos >= 0) XorLine(GetHandle(), FMovePos, d.Vert.GridBoundary);
            FMovePos = s0;
            XorLine(GetHandle(), FMovePos, d.Vert.GridBoundary);
        }
        break;
    }
    case gsSelecting: {
        TGridCoord cell = MouseCoord(X, Y);
        if (cell.X >= GetFixedCols() && cell.Y >= GetFixedRows() && (cell.X != FCurrent.X || cell.Y != FCurrent.Y))
            MoveColRow(cell.X, cell.Y, false, true);
        break;
    }
    default:
        // A title pressed and dragged far enough starts a column move.
        if (FMoveIndex >= 0 && Shift.Contains(ssLeft) && std::abs(X - FMoveDownX) > 4 && HandleAllocated()) {
            FGridState = gsColMoving;
            FMovePos = -1;
            MouseMove(Shift, X, Y);
            return;
        }
        break;
    }
    inherited::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGridState state = FGridState;
    FGridState = gsNormal;
    int moveIndex = FMoveIndex;
    FMoveIndex = -1;
    if (state == gsColMoving) {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        if (FMovePos >= 0) XorLine(GetHandle(), FMovePos, d.Vert.GridBoundary);
        FMovePos = -1;
        int target = DropColumn(d, X, GetFixedCols(), GetColCount());
        if (moveIndex >= 0 && target != moveIndex) {
            MoveColumn(moveIndex, target);
            UpdateDesigner();
        }
    }
    if (state == gsColSizing || state == gsRowSizing) {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        FGridState = state;   // the line is erased in the state it was drawn in
        DrawSizingLine(d);
        FGridState = gsNormal;
        const TGridAxisDrawInfo& axis = state == gsColSizing ? d.Horz : d.Vert;
        int start = 0, end = 0;
        if (AxisCellSpan(axis, FSizingIndex, start, end)) {
            int extent = std::max(1, FSizingPos - start);
            if (state == gsColSizing) SetColWidths(FSizingIndex, extent);
            else SetRowHeights(FSizingIndex, extent);
            UpdateDesigner();
        }
    }
    inherited::MouseUp(Button, Shift, X, Y);
}

void TCustomGrid::WMCancelMode(TMessage& Message) {
    inherited::WMCancelMode(Message);
    if (FGridState == gsColSizing || FGridState == gsRowSizing) {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        DrawSizingLine(d);
    }
    if (FGridState == gsColMoving && FMovePos >= 0) {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        XorLine(GetHandle(), FMovePos, d.Vert.GridBoundary);
    }
    FMovePos = -1;
    FMoveIndex = -1;
    FGridState = gsNormal;
}

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift) {
    inherited::KeyDown(Key, Shift);
    if (Key != 0) NavigateKey(Key, Shift);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint) {
    WORD key = Shift.Contains(ssShift) ? VK_RIGHT : Shift.Contains(ssCtrl) ? VK_NEXT : VK_DOWN;
    NavigateKey(key, {});
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint) {
    WORD key = Shift.Contains(ssShift) ? VK_LEFT : Shift.Contains(ssCtrl) ? VK_PRIOR : VK_UP;
    NavigateKey(key, {});
    return true;
}

void TCustomGrid::NavigateKey(WORD& Key, TShiftState Shift) {
    if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
    TGridCoord to = FCurrent;
    int fc = GetFixedCols(), fr = GetFixedRows();
    int page = std::max(1, GetVisibleRowCount());
    bool ctrl = Shift.Contains(ssCtrl);
    bool rowSelect = FOptions.Contains(goRowSelect);
    switch (Key) {
    case VK_UP: to.Y -= 1; break;
    case VK_DOWN: to.Y += 1; break;
    case VK_PRIOR: to.Y -= page; break;
    case VK_NEXT: to.Y += page; break;
    case VK_LEFT:
        if (rowSelect) { SetLeftCol(GetLeftCol() - 1); Key = 0; return; }
        to.X -= 1;
        break;
    case VK_RIGHT:
        if (rowSelect) { SetLeftCol(GetLeftCol() + 1); Key = 0; return; }
        to.X += 1;
        break;
    case VK_HOME:
        if (ctrl) to.Y = fr;
        to.X = fc;
        break;
    case VK_END:
        if (ctrl) to.Y = GetRowCount() - 1;
        to.X = GetColCount() - 1;
        break;
    case VK_TAB: {
        if (!FOptions.Contains(goTabs) || Shift.Contains(ssAlt)) return;
        bool back = Shift.Contains(ssShift);
        // The next column with a tab stop, on to the next (previous) row at the end.
        int x = to.X, y = to.Y;
        for (int n = 0; n < GetColCount() * 2; ++n) {
            x += back ? -1 : 1;
            if (x >= GetColCount()) { x = fc; ++y; }
            if (x < fc) { x = GetColCount() - 1; --y; }
            if (y < fr || y >= GetRowCount()) { x = to.X; y = to.Y; break; }
            if (FTabStops[static_cast<size_t>(x)] && FCols.GetExtent(x) > 0) break;
        }
        to = {x, y};
        break;
    }
    case VK_F2:
        SetEditorMode(true);
        Key = 0;
        return;
    default:
        return;
    }
    to.X = std::max(fc, std::min(to.X, GetColCount() - 1));
    to.Y = std::max(fr, std::min(to.Y, GetRowCount() - 1));
    if (to.X != FCurrent.X || to.Y != FCurrent.Y) {
        bool extend = Shift.Contains(ssShift) && FOptions.Contains(goRangeSelect) && Key != VK_TAB;
        MoveColRow(to.X, to.Y, !extend, true);
        UpdateEdit();
    }
    Key = 0;
}

void TCustomGrid::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key == 13 && !FOptions.Contains(goAlwaysShowEditor)) {
        // Enter toggles the editor.
        if (FEditorMode) HideEditor();
        else if (FOptions.Contains(goEditing)) ShowEditor();
        Key = 0;
        return;
    }
    if (Key >= 32 && FOptions.Contains(goEditing) && !FEditorMode && !CanEditAcceptKey(Key)) {
        MessageBeep(0);   // it cannot start the cell's value either
        Key = 0;
        return;
    }
    if (Key >= 32 && FOptions.Contains(goEditing) && !FEditorMode) {
        FEditorMode = true;
        if (!CanEditShow()) {
            FEditorMode = false;
            return;
        }
        const bool wasOpening = FEditorOpening;
        auto restore = ScopeExit([&] { FEditorOpening = wasOpening; });
        FEditorOpening = !FOptions.Contains(goAlwaysShowEditor);
        ShowEditorChar(Key);
        Key = 0;
    }
}

namespace {

// The first scrollable cell a scroll-bar request asks for, on one axis: Pos is
// the current first scrollable cell, First the first one there is (the fixed
// count), Last the last cell, Page the visible count. False for codes that do
// not move (SB_ENDSCROLL).
bool ScrollTarget(const TMessage& Message, int Pos, int First, int Last, int Page, int& Target) {
    Page = std::max(1, Page);
    switch (Message.WParamLo()) {
    case SB_LINEUP: Target = Pos - 1; return true;
    case SB_LINEDOWN: Target = Pos + 1; return true;
    case SB_PAGEUP: Target = Pos - Page; return true;
    case SB_PAGEDOWN: Target = Pos + Page; return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: Target = First + static_cast<short>(Message.WParamHi()); return true;
    case SB_TOP: Target = First; return true;
    case SB_BOTTOM: Target = Last; return true;
    default: return false;
    }
}

} // namespace

void TCustomGrid::WMHScroll(TMessage& Message) {
    int col = 0;
    if (ScrollTarget(Message, GetLeftCol(), GetFixedCols(), GetColCount() - 1, GetVisibleColCount(), col))
        SetLeftCol(col);
}

void TCustomGrid::WMVScroll(TMessage& Message) {
    int row = 0;
    if (ScrollTarget(Message, GetTopRow(), GetFixedRows(), GetRowCount() - 1, GetVisibleRowCount(), row))
        SetTopRow(row);
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    if (static_cast<SHORT>(Message.LParamLo()) == HTCLIENT && FGridState == gsNormal) {
        TPoint p = FHitTest;
        TGridDrawInfo d;
        CalcDrawInfo(d);
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(p.X, p.Y, state, index, pos, ofs, d);
        if (state == gsColSizing || state == gsRowSizing) {
            ::vcl::SetCursor(CursorFromShape(state == gsColSizing ? crHSplit : crVSplit));
            Message.Result = 1;
            return;
        }
    }
    inherited::WMSetCursor(Message);
}

void TCustomGrid::WMNCHitTest(TMessage& Message) {
    inherited::WMNCHitTest(Message);
    TPoint screen{static_cast<SHORT>(Message.LParamLo()), static_cast<SHORT>(Message.LParamHi())};
    FHitTest = ScreenToClient(screen);
}

void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FOptions.Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
}

void TCustomGrid::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    if (FOptions.Contains(goAlwaysShowEditor) && !(FInplaceEdit && FInplaceEdit->GetVisible())) ShowEditor();
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (FOptions.Contains(goRowSelect)) InvalidateRow(FCurrent.Y);
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    InvalidateCell(FCurrent.X, FCurrent.Y);
    if (FOptions.Contains(goRowSelect)) InvalidateRow(FCurrent.Y);
}

} // namespace vcl
