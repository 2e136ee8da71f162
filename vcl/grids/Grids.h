// Grids: TCustomGrid, the base of the data grids: rows and columns of cells,
// fixed cells, the current cell and selection, scrolling, sizing drags, the
// in-place editor, painting through DrawCell.
//
// Files: Grid.cpp (properties, axes, draw info, invalidation, scrolling,
// the editor's life), GridPaint.cpp (Paint, DrawCell, grid lines, the sizing
// line), GridInput.cpp (mouse, keys, sizing and column-moving drags, scroll
// messages, cursor). The pixel arithmetic is GridAxis.h; TInplaceEdit is
// InplaceEdit.h.
//
// Index spaces: grid columns 0 .. ColCount-1 and grid rows 0 .. RowCount-1;
// the first FixedCols / FixedRows never scroll. Col/Row is the current cell
// (never fixed), LeftCol/TopRow the first scrolling cell shown. Pixels are
// client coordinates; rectangles hold left/top, not right/bottom.
//
// The mouse state machine (FGridState):
//   gsNormal --press in a sizing zone (CalcSizingState)--> gsColSizing / gsRowSizing
//            (an XOR sizing line follows the mouse; release sets ColWidths/RowHeights)
//   gsNormal --press on a scrolling cell with goRangeSelect--> gsSelecting
//            (moves extend the selection; release ends it)
//   gsNormal --press on a fixed-row cell of a scrolling column (goColMoving),
//            then a move of more than 4 pixels--> gsColMoving (an XOR line marks
//            the drop boundary; release moves the column: MoveColumn, ColumnMoved)
//   any --release or WM_CANCELMODE--> gsNormal
#pragma once

#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/grids/GridAxis.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

// The platform's grid messages.
extern const char* const SIndexOutOfRange;   // "Grid index out of range"
extern const char* const STooManyDeleted;    // "Too many rows or columns deleted"
extern const char* const SGridTooLarge;      // "Grid too large for operation"

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = Set<TGridOption>;

enum TGridDrawStateItem { gdSelected, gdFocused, gdFixed };
using TGridDrawState = Set<TGridDrawStateItem>;

enum TGridState { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
extern const TEnumInfo TScrollStyleInfo;

class TInplaceEdit;

class TCustomGrid : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomGrid, TCustomControl)
public:
    explicit TCustomGrid(TComponent* AOwner);
    ~TCustomGrid() override;

    // ---- axes ----
    // Counts keep the fixed counts below them: EInvalidGridOperation otherwise.
    int GetColCount() const { return FCols.GetCount(); }
    void SetColCount(int Value);
    int GetRowCount() const { return FRows.GetCount(); }
    void SetRowCount(int Value);
    int GetFixedCols() const { return FCols.GetFixedCount(); }
    void SetFixedCols(int Value);
    int GetFixedRows() const { return FRows.GetFixedCount(); }
    void SetFixedRows(int Value);
    // Pixels. Setting a default forgets every width (height) set before.
    int GetDefaultColWidth() const { return FCols.GetDefaultExtent(); }
    void SetDefaultColWidth(int Value);
    int GetDefaultRowHeight() const { return FRows.GetDefaultExtent(); }
    void SetDefaultRowHeight(int Value);
    // EInvalidGridOperation SIndexOutOfRange outside 0 .. Count-1. A width
    // (height) <= 0 hides the cell.
    int GetColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int GetRowHeights(int Index) const;
    void SetRowHeights(int Index, int Value);
    // Pixels between cells where lines are drawn (default 1).
    int GetGridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    // Grid columns with their tab stop set take part in Tab navigation (default true).
    bool GetTabStops(int Index) const;
    void SetTabStops(int Index, bool Value);

    // ---- the current cell, scrolling, selection ----
    int GetCol() const { return FCurrent.X; }
    void SetCol(int Value);
    int GetRow() const { return FCurrent.Y; }
    void SetRow(int Value);
    int GetLeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int Value);
    int GetTopRow() const { return FTopLeft.Y; }
    void SetTopRow(int Value);
    // Scrolling cells wholly shown (a cell cut at the edge counts when it is the only one).
    int GetVisibleColCount() const;
    int GetVisibleRowCount() const;
    // Cells from the anchor to the current cell (whole rows with goRowSelect).
    TGridRect GetSelection() const;
    void SetSelection(const TGridRect& Value);

    TGridOptions GetOptions() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TColor GetFixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    TGridState GetGridState() const { return FGridState; }

    // ---- editing ----
    // True while the in-place editor is shown (or about to be).
    bool GetEditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    // True while the editor is loaded because editing starts on the current
    // cell (a click on it, F2, Enter or a typed character, or EditorMode set),
    // not because the editor follows a move or reloads; never with
    // goAlwaysShowEditor, where the editor is always up.
    bool GetEditorOpening() const { return FEditorOpening; }
    // The editor; nullptr until first shown. Owned by the grid.
    TInplaceEdit* GetInplaceEditor() const { return FInplaceEdit; }

    // ---- geometry ----
    // Both axes for the current client size; valid until the next change of
    // counts, extents, lines, scrolling or size.
    void CalcDrawInfo(TGridDrawInfo& DrawInfo) const;
    // The cell's client rectangle; empty when it is not on screen.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; -1 on an axis where there is none.
    TGridCoord MouseCoord(int X, int Y) const;

    // ---- repainting ----
    void InvalidateCell(int ACol, int ARow);
    void InvalidateRow(int ARow);
    void InvalidateCol(int ACol);
    void InvalidateGrid();
    // While the lock count is above 0, extent changes are not reported
    // (ColWidthsChanged / RowHeightsChanged run once, at the last EndUpdate).
    void BeginUpdate() { ++FUpdateLock; }
    void EndUpdate();
    int GetUpdateLock() const { return FUpdateLock; }

    // The designer's hook: called when the grid changed the form by itself.
    TNotifyEvent GetOnDesignerUpdate() const { return FOnDesignerUpdate; }
    void SetOnDesignerUpdate(TNotifyEvent Value) { FOnDesignerUpdate = std::move(Value); }

    // Forgets the editor when it is freed (it is owned through the component tree).
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Checks the current cell, the top-left cell and the counts; "" or the fault.
    String CheckGrid() const;

protected:
    // ---- painting ----
    void Paint() override;
    // Draws one cell into ARect (client coordinates). The default fills it.
    virtual void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState);
    // The XOR line of a sizing drag at FSizingPos (drawn twice = erased).
    void DrawSizingLine(const TGridDrawInfo& DrawInfo);

    // ---- hooks ----
    // May the current cell move to (ACol, ARow)? The default allows it.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();
    virtual void ColumnMoved(int FromIndex, int ToIndex);
    virtual void RowMoved(int FromIndex, int ToIndex);
    virtual void TopLeftChanged();
    // The current column changed (called after the move; ColExit before it).
    virtual void ColEnter();
    virtual void ColExit();
    virtual void UpdateDesigner();
    virtual void SizeChanged(int OldColCount, int OldRowCount);

    // Sizing zones under (X, Y): a boundary after a fixed-row cell (column
    // sizing, with goColSizing) or after a fixed-column cell (row sizing, with
    // goRowSizing). State gsNormal and Index -1 when none. FixedInfo is the
    // draw info the test used.
    virtual void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo);

    // ---- editing ----
    virtual bool CanEditShow();
    virtual bool CanEditModify();
    virtual bool CanEditAcceptKey(Char Key);
    virtual bool CanGridAcceptKey(WORD Key, TShiftState Shift);
    virtual TInplaceEdit* CreateEditor();
    virtual String GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const String& Value);
    // Characters the editor accepts; 0 = no limit.
    virtual int GetEditLimit();
    // How the editor aligns the current cell's text (as the cell shows it).
    virtual TAlignment GetEditAlignment();
    void ShowEditor();
    void HideEditor();
    void ShowEditorChar(Char Ch);
    void InvalidateEditor();
    // Moves the editor's text to the cell (SetEditText).
    void UpdateText();
    void UpdateEdit();

    // Moves grid column FromIndex to ToIndex as a list move: widths and tab
    // stops travel with it; then ColumnMoved. Both must be scrolling columns.
    void MoveColumn(int FromIndex, int ToIndex);
    // A press that may start a column move: remembered until the mouse moves.
    void NoteMovePress(int X, int Y);

    // ---- the start of a press (shared by the grid classes' MouseDown) ----
    // Takes the focus for a press outside design mode; false when neither the
    // grid nor its editor has it afterwards (the press is then dropped).
    bool TakeFocusForPress();
    // Fills DrawInfo and, when (X, Y) is in a sizing zone, enters that sizing
    // state and draws the first sizing line; true then.
    bool StartSizingDrag(int X, int Y, TGridDrawInfo& DrawInfo);

    // ---- movement ----
    // Makes (ACol, ARow) current through SelectCell; MoveAnchor collapses the
    // selection to it; Show scrolls it into view.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show);
    void FocusCell(int ACol, int ARow, bool MoveAnchor);
    // Scrolls so that the current cell is wholly shown.
    void ClampInView(const TGridCoord& Coord);
    void MoveTopLeft(int ALeft, int ATop);
    // The window's pixels move with the cells: only the newly shown part is repainted.
    void ScrollDataInfo(int DX, int DY, const TGridDrawInfo& DrawInfo);
    virtual void UpdateScrollRange();
    virtual void UpdateScrollPos();

    // ---- input ----
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Fires OnKeyDown (the inherited handling), then NavigateKey.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    // The grid's own keys: arrows, Page keys, Home/End (Ctrl: first/last row),
    // Tab between tab stops (goTabs), F2 (editor). Key becomes 0 when used.
    void NavigateKey(WORD& Key, TShiftState Shift);
    void KeyPress(Char& Key) override;
    // A wheel notch moves the current cell as a key would: a row (Down/Up),
    // Ctrl a page, Shift a column sideways.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;

    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WMHScroll(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void WMSetCursor(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void WMNCHitTest(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

    // Client point of the last WM_NCHITTEST (where the cursor is for WM_SETCURSOR).
    TPoint FHitTest;

    TGridAxis FCols;                 // grid columns: widths = FCols extents
    TGridAxis FRows;                 // grid rows: heights = FRows extents
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    TColor FFixedColor = clBtnFace;
    TScrollStyle FScrollBars = ssBoth;
    TGridCoord FCurrent{1, 1};       // Col, Row; never a fixed cell while scrolling cells exist
    TGridCoord FAnchor{1, 1};        // the other corner of the selection
    TGridCoord FTopLeft{1, 1};       // LeftCol, TopRow
    std::vector<bool> FTabStops;     // tab stop = FTabStops[grid column]
    TGridState FGridState = gsNormal;
    int FSizingIndex = -1;           // the cell being sized (grid column or row)
    int FSizingPos = 0;              // pixel of the sizing line
    int FSizingOfs = 0;              // sizing line - mouse at the press
    int FMoveIndex = -1;             // the grid column a title press may move; -1 none
    int FMoveDownX = 0;              // where that press was (client x)
    int FMovePos = -1;               // pixel of the drop line drawn; -1 none
    int FUpdateLock = 0;
    bool FExtentsChangedWhileLocked = false;
    bool FEditorMode = false;
    bool FEditorOpening = false;
    bool FInColEnter = false;
    bool FInSize = false;            // inside WMSize (scroll bars may resize the client again)
    TInplaceEdit* FInplaceEdit = nullptr;   // owned through the component tree
    TNotifyEvent FOnDesignerUpdate;

private:
    // Line width of an axis in the scrolling area (0 without its line option).
    int ColLineWidth() const;
    int RowLineWidth() const;
    void CheckIndex(const TGridAxis& Axis, int Index) const;
    void ExtentsChanged(bool Cols);
    // Keeps Col/Row/TopLeft inside the counts after they changed.
    void ClampState();
    friend class TInplaceEdit;
};

} // namespace vcl
