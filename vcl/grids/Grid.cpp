#include "vcl/grids/Grids.h"

// Calls in: applications and TCustomDBGrid (properties, geometry,
// invalidation, movement). Calls out: GridAxis (pixel arithmetic), the window
// system (InvalidateRect, ScrollWindowEx, scroll bars), the hooks
// (SelectCell, TopLeftChanged, ColWidthsChanged, ColEnter/ColExit).
//
//   SetColWidths / SetRowHeights -> ExtentsChanged -> ColWidthsChanged / RowHeightsChanged
//   SetCol / SetRow / keys / mouse -> MoveColRow -> SelectCell, ColExit, ClampInView,
//                                    MoveTopLeft -> ScrollDataInfo, TopLeftChanged; ColEnter

#include <algorithm>

#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

const char* const SIndexOutOfRange = "Grid index out of range";
const char* const STooManyDeleted = "Too many rows or columns deleted";
const char* const SGridTooLarge = "Grid too large for operation";

const TEnumInfo TScrollStyleInfo{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};

VCL_CLASS_INFO(TCustomGrid) {}

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    FCols.SetDefaultExtent(64);
    FRows.SetDefaultExtent(24);
    FCols.SetCount(5);
    FRows.SetCount(5);
    FCols.SetFixedCount(1);
    FRows.SetFixedCount(1);
    FTabStops.assign(5, true);
    FOptions = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    FControlStyle = FControlStyle + TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 64 * 5 + 5, 24 * 5 + 5);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // Compare pointers only: the editor may be half destroyed.
    if (Operation == opRemove && static_cast<TComponent*>(FInplaceEdit) == AComponent) {
        FInplaceEdit = nullptr;
        FEditorMode = false;
    }
}

// ---------------------------------------------------------------------------
// Axes
// ---------------------------------------------------------------------------

void TCustomGrid::CheckIndex(const TGridAxis& Axis, int Index) const {
    if (Index < 0 || Index >= Axis.GetCount()) throw EInvalidGridOperation(SIndexOutOfRange);
}

int TCustomGrid::ColLineWidth() const { return FOptions.Contains(goVertLine) ? FGridLineWidth : 0; }
int TCustomGrid::RowLineWidth() const { return FOptions.Contains(goHorzLine) ? FGridLineWidth : 0; }

void TCustomGrid::SetColCount(int Value) {
    if (Value == GetColCount()) return;
    if (Value < 1) Value = 1;
    if (Value <= GetFixedCols()) SetFixedCols(Value - 1);
    int old = GetColCount();
    FCols.SetCount(Value);
    FTabStops.resize(static_cast<size_t>(Value), true);
    ClampState();
    SizeChanged(old, GetRowCount());
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetRowCount(int Value) {
    if (Value == GetRowCount()) return;
    if (Value < 1) Value = 1;
    if (Value <= GetFixedRows()) SetFixedRows(Value - 1);
    int old = GetRowCount();
    FRows.SetCount(Value);
    ClampState();
    SizeChanged(GetColCount(), old);
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedCols(int Value) {
    if (Value == GetFixedCols()) return;
    if (Value < 0 || Value >= GetColCount()) throw EInvalidGridOperation("Fixed column count must be less than column count");
    FCols.SetFixedCount(Value);
    ClampState();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value == GetFixedRows()) return;
    if (Value < 0 || Value >= GetRowCount()) throw EInvalidGridOperation("Fixed row count must be less than row count");
    FRows.SetFixedCount(Value);
    ClampState();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    if (Value == FCols.GetDefaultExtent() && !FCols.HasExtents()) return;
    FCols.SetDefaultExtent(Value);
    ExtentsChanged(true);
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    if (Value == FRows.GetDefaultExtent() && !FRows.HasExtents()) return;
    FRows.SetDefaultExtent(Value);
    ExtentsChanged(false);
}

int TCustomGrid::GetColWidths(int Index) const {
    CheckIndex(FCols, Index);
    return FCols.GetExtent(Index);
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    CheckIndex(FCols, Index);
    if (FCols.GetExtent(Index) == Value) return;
    FCols.SetExtent(Index, Value);
    ExtentsChanged(true);
}

int TCustomGrid::GetRowHeights(int Index) const {
    CheckIndex(FRows, Index);
    return FRows.GetExtent(Index);
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    CheckIndex(FRows, Index);
    if (FRows.GetExtent(Index) == Value) return;
    FRows.SetExtent(Index, Value);
    ExtentsChanged(false);
}

void TCustomGrid::ExtentsChanged(bool Cols) {
    InvalidateGrid();
    if (FUpdateLock > 0) {
        FExtentsChangedWhileLocked = true;
        return;
    }
    UpdateScrollRange();
    if (Cols) ColWidthsChanged();
    else RowHeightsChanged();
}

void TCustomGrid::EndUpdate() {
    if (FUpdateLock == 0) return;
    if (--FUpdateLock == 0 && FExtentsChangedWhileLocked) {
        FExtentsChangedWhileLocked = false;
        UpdateScrollRange();
        ColWidthsChanged();
        RowHeightsChanged();
    }
}

void TCustomGrid::SetGridLineWidth(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FGridLineWidth) return;
    FGridLineWidth = Value;
    UpdateScrollRange();
    InvalidateGrid();
}

bool TCustomGrid::GetTabStops(int Index) const {
    CheckIndex(FCols, Index);
    return FTabStops[static_cast<size_t>(Index)];
}

void TCustomGrid::SetTabStops(int Index, bool Value) {
    CheckIndex(FCols, Index);
    FTabStops[static_cast<size_t>(Index)] = Value;
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions) return;
    if (Value.Contains(goRowSelect)) Value -= goAlwaysShowEditor;
    bool showEditor = Value.Contains(goAlwaysShowEditor) && !FOptions.Contains(goAlwaysShowEditor);
    FOptions = Value;
    if (!FOptions.Contains(goEditing)) HideEditor();
    else if (showEditor && Focused()) ShowEditor();
    if (FOptions.Contains(goRowSelect)) FAnchor = FCurrent;
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == FFixedColor) return;
    FFixedColor = Value;
    InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomGrid::SizeChanged(int OldColCount, int OldRowCount) {
    (void)OldColCount;
    (void)OldRowCount;
}

void TCustomGrid::ClampState() {
    auto clamp = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    int fc = GetFixedCols(), fr = GetFixedRows();
    int lastCol = GetColCount() - 1, lastRow = GetRowCount() - 1;
    FCurrent.X = clamp(FCurrent.X, fc, lastCol);
    FCurrent.Y = clamp(FCurrent.Y, fr, lastRow);
    FAnchor.X = clamp(FAnchor.X, fc, lastCol);
    FAnchor.Y = clamp(FAnchor.Y, fr, lastRow);
    FTopLeft.X = clamp(FTopLeft.X, fc, lastCol);
    FTopLeft.Y = clamp(FTopLeft.Y, fr, lastRow);
}

String TCustomGrid::CheckGrid() const {
    if (GetFixedCols() >= GetColCount() && GetColCount() > 1) return "fixed columns fill the grid";
    if (GetFixedRows() >= GetRowCount() && GetRowCount() > 1) return "fixed rows fill the grid";
    if (static_cast<int>(FTabStops.size()) != GetColCount()) return "tab stops do not match the columns";
    auto inside = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    int fc = std::min(GetFixedCols(), GetColCount() - 1), fr = std::min(GetFixedRows(), GetRowCount() - 1);
    if (!inside(FCurrent.X, fc, GetColCount() - 1) || !inside(FCurrent.Y, fr, GetRowCount() - 1))
        return "current cell outside the scrolling cells";
    if (!inside(FTopLeft.X, fc, GetColCount() - 1) || !inside(FTopLeft.Y, fr, GetRowCount() - 1))
        return "top-left cell outside the scrolling cells";
    return "";
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) const {
    TRect client = GetClientRect();
    DrawInfo = CalcDrawInfoXY(FCols, FTopLeft.X, ColLineWidth(), FRows, FTopLeft.Y, RowLineWidth(), client.Right,
                              client.Bottom);
}

TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    TGridDrawInfo d;
    CalcDrawInfo(d);
    return GridCellRect(d, ACol, ARow);
}

TGridCoord TCustomGrid::MouseCoord(int X, int Y) const {
    TGridDrawInfo d;
    CalcDrawInfo(d);
    TGridCoord c = GridCellAt(d, X, Y);
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

int TCustomGrid::GetVisibleColCount() const {
    TGridDrawInfo d;
    CalcDrawInfo(d);
    return std::max(0, d.Horz.LastFullVisibleCell - FTopLeft.X + 1);
}

int TCustomGrid::GetVisibleRowCount() const {
    TGridDrawInfo d;
    CalcDrawInfo(d);
    return std::max(0, d.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
}

TGridRect TCustomGrid::GetSelection() const {
    TGridRect r{std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
                std::max(FAnchor.Y, FCurrent.Y)};
    if (FOptions.Contains(goRowSelect)) {
        r.Left = GetFixedCols();
        r.Right = GetColCount() - 1;
    }
    return r;
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    TGridRect old = GetSelection();
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    ClampState();
    if (old != GetSelection()) InvalidateGrid();
}

// ---------------------------------------------------------------------------
// Invalidation
// ---------------------------------------------------------------------------

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
    if (!HandleAllocated()) return;
    TRect r = CellRect(ACol, ARow);
    if (r.IsEmpty()) return;
    // The focus rectangle and the lines around the cell belong to it too.
    InflateRect(r, FGridLineWidth, FGridLineWidth);
    InvalidateRect(GetHandle(), &r, false);
}

void TCustomGrid::InvalidateRow(int ARow) {
    if (!HandleAllocated()) return;
    TGridDrawInfo d;
    CalcDrawInfo(d);
    int top, bottom;
    if (!AxisCellSpan(d.Vert, ARow, top, bottom)) return;
    TRect r{0, top - FGridLineWidth, GetClientWidth(), bottom + FGridLineWidth};
    InvalidateRect(GetHandle(), &r, false);
}

void TCustomGrid::InvalidateCol(int ACol) {
    if (!HandleAllocated()) return;
    TGridDrawInfo d;
    CalcDrawInfo(d);
    int left, right;
    if (!AxisCellSpan(d.Horz, ACol, left, right)) return;
    TRect r{left - FGridLineWidth, 0, right + FGridLineWidth, GetClientHeight()};
    InvalidateRect(GetHandle(), &r, false);
}

void TCustomGrid::InvalidateGrid() {
    if (HandleAllocated()) InvalidateRect(GetHandle(), nullptr, false);
}

// ---------------------------------------------------------------------------
// Hooks (defaults)
// ---------------------------------------------------------------------------

bool TCustomGrid::SelectCell(int ACol, int ARow) {
    (void)ACol;
    (void)ARow;
    return true;
}
void TCustomGrid::ColWidthsChanged() { UpdateEdit(); }
void TCustomGrid::RowHeightsChanged() { UpdateEdit(); }
void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex) { (void)FromIndex; (void)ToIndex; }
void TCustomGrid::RowMoved(int FromIndex, int ToIndex) { (void)FromIndex; (void)ToIndex; }
void TCustomGrid::TopLeftChanged() { UpdateEdit(); }
void TCustomGrid::ColEnter() {}
void TCustomGrid::ColExit() {}
void TCustomGrid::UpdateDesigner() {
    if (FOnDesignerUpdate) FOnDesignerUpdate(this);
}

// ---------------------------------------------------------------------------
// Movement and scrolling
// ---------------------------------------------------------------------------

void TCustomGrid::SetCol(int Value) {
    if (Value != FCurrent.X) FocusCell(Value, FCurrent.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != FCurrent.Y) FocusCell(FCurrent.X, Value, true);
}

void TCustomGrid::SetLeftCol(int Value) {
    if (Value != FTopLeft.X) MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomGrid::SetTopRow(int Value) {
    if (Value != FTopLeft.Y) MoveTopLeft(FTopLeft.X, Value);
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveColRow(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    if (!SelectCell(ACol, ARow)) return;
    TGridRect oldSel = GetSelection();
    TGridCoord old = FCurrent;
    bool colChanged = ACol != old.X;
    if (colChanged) ColExit();
    FCurrent = {ACol, ARow};
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) FAnchor = FCurrent;
    if (Show) ClampInView(FCurrent);
    if (oldSel != GetSelection() || old != FCurrent) {
        // Old and new selections repaint; a whole-grid repaint is only for large ranges.
        if (oldSel.Left == oldSel.Right && oldSel.Top == oldSel.Bottom && !FOptions.Contains(goRowSelect)) {
            InvalidateCell(old.X, old.Y);
            InvalidateCell(FCurrent.X, FCurrent.Y);
        } else if (FOptions.Contains(goRowSelect) && oldSel.Top == oldSel.Bottom) {
            InvalidateRow(old.Y);
            InvalidateRow(FCurrent.Y);
        } else {
            InvalidateGrid();
        }
    }
    if (colChanged && !FInColEnter) {
        FInColEnter = true;
        auto done = ScopeExit([this] { FInColEnter = false; });
        ColEnter();
    }
}

void TCustomGrid::ClampInView(const TGridCoord& Coord) {
    if (!HandleAllocated()) return;
    TRect client = GetClientRect();
    int left = FTopLeft.X, top = FTopLeft.Y;
    if (Coord.X >= GetFixedCols()) {
        if (Coord.X < left) left = Coord.X;
        else {
            int needed = AxisFirstForLast(FCols, ColLineWidth(), client.Right, Coord.X);
            if (needed > left) left = needed;
        }
    }
    if (Coord.Y >= GetFixedRows()) {
        if (Coord.Y < top) top = Coord.Y;
        else {
            int needed = AxisFirstForLast(FRows, RowLineWidth(), client.Bottom, Coord.Y);
            if (needed > top) top = needed;
        }
    }
    MoveTopLeft(left, top);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    int fc = GetFixedCols(), fr = GetFixedRows();
    TRect client = GetClientRect();
    int maxLeft = GetColCount() > fc ? AxisMaxFirst(FCols, ColLineWidth(), client.Right) : fc;
    int maxTop = GetRowCount() > fr ? AxisMaxFirst(FRows, RowLineWidth(), client.Bottom) : fr;
    ALeft = std::max(fc, std::min(ALeft, std::max(maxLeft, fc)));
    ATop = std::max(fr, std::min(ATop, std::max(maxTop, fr)));
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    TGridDrawInfo before;
    CalcDrawInfo(before);
    TGridCoord old = FTopLeft;
    FTopLeft = {ALeft, ATop};
    // Pixel distance the scrolling area moves: the pitches of the cells between.
    auto distance = [](const TGridAxis& axis, int lw, int from, int to) {
        int d = 0;
        for (int i = std::min(from, to); i < std::max(from, to); ++i) {
            int e = axis.GetExtent(i);
            if (e > 0) d += e + lw;
        }
        return from < to ? d : -d;
    };
    int dx = distance(FCols, ColLineWidth(), old.X, ALeft);
    int dy = distance(FRows, RowLineWidth(), old.Y, ATop);
    ScrollDataInfo(dx, dy, before);
    UpdateScrollPos();
    TopLeftChanged();
}

void TCustomGrid::ScrollDataInfo(int DX, int DY, const TGridDrawInfo& DrawInfo) {
    if (!HandleAllocated() || (DX == 0 && DY == 0)) return;
    HWND h = GetHandle();
    TRect client = GetClientRect();
    // Moving more than the scrolling area shows nothing old: repaint it all.
    if (std::abs(DX) >= client.Right - DrawInfo.Horz.FixedBoundary ||
        std::abs(DY) >= client.Bottom - DrawInfo.Vert.FixedBoundary) {
        InvalidateGrid();
        return;
    }
    if (DX != 0) {
        TRect r{DrawInfo.Horz.FixedBoundary, 0, client.Right, client.Bottom};
        ScrollWindowEx(h, -DX, 0, &r, &r, 0, nullptr, SW_INVALIDATE);
    }
    if (DY != 0) {
        TRect r{0, DrawInfo.Vert.FixedBoundary, client.Right, client.Bottom};
        ScrollWindowEx(h, 0, -DY, &r, &r, 0, nullptr, SW_INVALIDATE);
    }
    // A cell that was cut at the far edge before is shown further in now:
    // the pixels it had there are stale from its last full-visible boundary on.
    if (DY > 0) {
        TRect stale{0, DrawInfo.Vert.FullVisBoundary - DY, client.Right, client.Bottom};
        InvalidateRect(h, &stale, false);
    }
    if (DX > 0) {
        TRect stale{DrawInfo.Horz.FullVisBoundary - DX, 0, client.Right, client.Bottom};
        InvalidateRect(h, &stale, false);
    }
}

void TCustomGrid::UpdateScrollRange() {
    if (!HandleAllocated()) return;
    HWND h = GetHandle();
    TRect client = GetClientRect();
    auto setBar = [&](int bar, const TGridAxis& axis, int lw, int extent, int first) {
        SCROLLINFO si;
        // Bars stay (disabled) when everything fits: a bar that comes and
        // goes would resize the client area under the layout.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        int fixed = axis.GetFixedCount();
        int maxFirst = axis.GetCount() > fixed ? AxisMaxFirst(axis, lw, extent) : fixed;
        si.nMin = 0;
        if (maxFirst <= fixed) {
            si.nMax = 0;
            si.nPage = 1;
            si.nPos = 0;
        } else {
            // Positions are cells above the first shown; one page is the cells on screen.
            int visible = std::max(1, axis.GetCount() - maxFirst);
            si.nMax = axis.GetCount() - fixed - 1;
            si.nPage = static_cast<UINT>(visible);
            si.nPos = first - fixed;
        }
        SetScrollInfo(h, bar, si, true);
    };
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        setBar(SB_HORZ, FCols, ColLineWidth(), client.Right, FTopLeft.X);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        setBar(SB_VERT, FRows, RowLineWidth(), client.Bottom, FTopLeft.Y);
}

void TCustomGrid::UpdateScrollPos() {
    if (!HandleAllocated()) return;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
        SetScrollPos(GetHandle(), SB_HORZ, FTopLeft.X - GetFixedCols(), true);
    if (FScrollBars == ssVertical || FScrollBars == ssBoth)
        SetScrollPos(GetHandle(), SB_VERT, FTopLeft.Y - GetFixedRows(), true);
}

// ---------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------

void TCustomGrid::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style |= WS_TABSTOP;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomGrid::CreateWnd() {
    inherited::CreateWnd();
    UpdateScrollRange();
}

void TCustomGrid::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    if (FInSize) return;
    FInSize = true;
    auto done = ScopeExit([this] { FInSize = false; });
    // The top-left cell may now leave room at the far edge.
    MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    UpdateScrollRange();
    UpdateEdit();
}

void TCustomGrid::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    InvalidateGrid();
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

bool TCustomGrid::CanEditShow() {
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && (FEditorMode || FOptions.Contains(goAlwaysShowEditor)) &&
           !GetComponentState().Contains(csDesigning) && HandleAllocated();
}
bool TCustomGrid::CanEditModify() { return FOptions.Contains(goEditing); }
bool TCustomGrid::CanEditAcceptKey(Char Key) { (void)Key; return true; }
bool TCustomGrid::CanGridAcceptKey(WORD Key, TShiftState Shift) { (void)Key; (void)Shift; return true; }
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }
String TCustomGrid::GetEditText(int ACol, int ARow) { (void)ACol; (void)ARow; return ""; }
void TCustomGrid::SetEditText(int ACol, int ARow, const String& Value) { (void)ACol; (void)ARow; (void)Value; }
int TCustomGrid::GetEditLimit() { return 0; }
TAlignment TCustomGrid::GetEditAlignment() { return taLeftJustify; }

void TCustomGrid::SetEditorMode(bool Value) {
    if (Value == FEditorMode && (!Value || (FInplaceEdit && FInplaceEdit->GetVisible()))) return;
    if (Value) {
        ShowEditor();
    } else {
        HideEditor();
    }
}

void TCustomGrid::ShowEditor() {
    const bool opening = FEditorOpening || (!FEditorMode && !FOptions.Contains(goAlwaysShowEditor));
    FEditorMode = true;
    const bool wasOpening = FEditorOpening;
    auto restore = ScopeExit([&] { FEditorOpening = wasOpening; });
    FEditorOpening = opening;
    UpdateEdit();
}

void TCustomGrid::ShowEditorChar(Char Ch) {
    ShowEditor();
    if (FInplaceEdit && FInplaceEdit->GetVisible()) {
        TMessage m{WM_CHAR, static_cast<WPARAM>(Ch), 0, 0};
        FInplaceEdit->Perform(m.Msg, m.WParam, m.LParam);
    }
}

void TCustomGrid::HideEditor() {
    FEditorMode = false;
    if (FInplaceEdit && FInplaceEdit->GetVisible()) {
        UpdateText();
        bool hadFocus = FInplaceEdit->Focused();
        FInplaceEdit->Hide();
        if (hadFocus && CanFocus()) SetFocus();
    }
}

void TCustomGrid::InvalidateEditor() {
    if (FInplaceEdit && FInplaceEdit->GetVisible()) FInplaceEdit->UpdateContents();
}

void TCustomGrid::UpdateText() {
    if (FInplaceEdit && FInplaceEdit->GetVisible() && FInplaceEdit->GetModifiedText())
        SetEditText(FCurrent.X, FCurrent.Y, FInplaceEdit->GetText());
}

void TCustomGrid::UpdateEdit() {
    if (!HandleAllocated() || GetComponentState().Contains(csDestroying)) return;
    if (!CanEditShow()) {
        if (FInplaceEdit && FInplaceEdit->GetVisible()) {
            bool hadFocus = FInplaceEdit->Focused();
            FInplaceEdit->Hide();
            if (hadFocus && CanFocus()) SetFocus();
        }
        return;
    }
    if (!FInplaceEdit) {
        FInplaceEdit = CreateEditor();
        FInplaceEdit->SetGrid(this);
    }
    FInplaceEdit->Move(CellRect(FCurrent.X, FCurrent.Y));
}

} // namespace vcl
