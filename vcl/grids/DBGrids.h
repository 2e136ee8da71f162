// DBGrids: TCustomDBGrid, a grid over a data source (one record per row), and
// TDBGrid, the published plain grid. Files: DBGrid.cpp (layout, data link,
// editing, keys, mouse), DBGridPaint.cpp (cells, titles, indicator).
//
// Index spaces: a column index is a place in Columns; grid column =
// column index + IndicatorOffset (1 with dgIndicator, else 0). Data row r
// (the data link's row, 0 .. RecordCount-1) is grid row r + FixedRows
// (FixedRows is 1 with dgTitles, else 0). The current record is the data
// link's ActiveRecord, always shown in grid row Row.
//
// Layout. LayoutChanged -> (unless inside BeginLayout/EndLayout, or loading)
// InternalLayout:
//   1. default columns from the dataset's visible fields (Columns in csDefault)
//   2. ColCount := Columns.Count + IndicatorOffset, FixedCols := IndicatorOffset
//   3. DefaultRowHeight := text height of "Wg" in Font + 3 (+ GridLineWidth with dgRowLines)
//   4. FixedRows := 1 with dgTitles (title row: TitleFont's "Wg" + 4, + a line), else 0
//   5. the virtual SetColumnAttributes (column widths and tab stops)
//   6. UpdateRowCount (the data link's buffer = the rows that fit), the
//      current row, the scroll bar, a repaint
// BeginLayout/EndLayout nest; the outermost EndLayout runs InternalLayout once.
//
// Scrolling. The vertical scroll bar shows the dataset's position (RecNo of
// RecordCount). A scroll of the data link's window by a few records moves the
// window's pixels and repaints only the rows that came into view and the
// indicator of the old and new current rows.
#pragma once

#include <memory>

#include "vcl/grids/DBGridColumns.h"
#include "vcl/grids/GridDataLink.h"
#include "vcl/grids/Grids.h"

namespace vcl {

enum TDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
    dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit, dgMultiSelect
};
using TDBGridOptions = Set<TDBGridOption>;
extern const TEnumInfo TDBGridOptionInfo;

class TCustomDBGrid;
using TDBGridClickEvent = std::function<void(TColumn* Column)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TDrawDataCellEvent = std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;

// The bookmarks of the records selected with dgMultiSelect, in dataset order.
class TBookmarkList {
public:
    explicit TBookmarkList(TCustomDBGrid* Grid) : FGrid(Grid) {}
    int GetCount() const { return static_cast<int>(FList.size()); }
    const TBookmarkStr& GetItem(int Index) const { return FList.at(static_cast<size_t>(Index)); }
    // The current record is selected.
    bool GetCurrentRowSelected() const;
    void SetCurrentRowSelected(bool Value);
    bool Find(const TBookmarkStr& Item, int& Index) const;
    void Clear();

private:
    TCustomDBGrid* FGrid;              // not owned; owns this
    std::vector<TBookmarkStr> FList;   // sorted by CompareBookmarks
};

class TCustomDBGrid : public TCustomGrid, public TDBGridColumnsHost, public TGridDataLinkHost {
    VCL_DECLARE_CLASS(TCustomDBGrid, TCustomGrid)
public:
    explicit TCustomDBGrid(TComponent* AOwner);
    ~TCustomDBGrid() override;

    // ---- data ----
    // Not owned; cleared when the source is freed.
    TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
    void SetDataSource(TDataSource* Value);
    TGridDataLink* GetDataLink() const { return FDataLink.get(); }
    // Made by the virtual CreateColumns on first use, which is never inside
    // this class's constructor (a descendant's CreateColumns cannot run there):
    // the constructor's layout works without columns.
    TDBGridColumns* GetColumns() const;
    void SetColumns(TDBGridColumns* Value) { GetColumns()->Assign(Value); }

    // ---- settings ----
    TDBGridOptions GetOptions() const { return FOptions; }
    // The grid's own options: mapped to the base grid's, layout when the
    // layout-relevant ones change.
    virtual void SetOptions(TDBGridOptions Value);
    TFont* GetTitleFont() const { return FTitleFont.get(); }
    void SetTitleFont(TFont* Value) { FTitleFont->Assign(Value); }
    bool GetDefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    int GetIndicatorOffset() const { return FIndicatorOffset; }

    // ---- the current column and record ----
    // Column index of the current column (Col - IndicatorOffset).
    int GetSelectedIndex() const { return GetCol() - FIndicatorOffset; }
    void SetSelectedIndex(int Value);
    // The current column's field; nullptr when none.
    TField* GetSelectedField() const;
    void SetSelectedField(TField* Value);
    TBookmarkList* GetSelectedRows() const { return FSelectedRows.get(); }

    // ---- layout ----
    // Lays out again now, or at the end of the current BeginLayout bracket.
    void LayoutChanged();
    void BeginLayout();
    void EndLayout();
    int GetLayoutLock() const { return FLayoutLock; }

    // ---- drawing, for OnDrawColumnCell handlers ----
    // Fills Rect with the canvas brush and draws the field's text 2 pixels in.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    void DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);

    // ---- events ----
    TDBGridClickEvent GetOnCellClick() const { return FOnCellClick; }   void SetOnCellClick(TDBGridClickEvent V) { FOnCellClick = std::move(V); }
    TDBGridClickEvent GetOnTitleClick() const { return FOnTitleClick; } void SetOnTitleClick(TDBGridClickEvent V) { FOnTitleClick = std::move(V); }
    TNotifyEvent GetOnColEnter() const { return FOnColEnter; }          void SetOnColEnter(TNotifyEvent V) { FOnColEnter = std::move(V); }
    TNotifyEvent GetOnColExit() const { return FOnColExit; }            void SetOnColExit(TNotifyEvent V) { FOnColExit = std::move(V); }
    TMovedEvent GetOnColumnMoved() const { return FOnColumnMoved; }     void SetOnColumnMoved(TMovedEvent V) { FOnColumnMoved = std::move(V); }
    TDrawDataCellEvent GetOnDrawDataCell() const { return FOnDrawDataCell; } void SetOnDrawDataCell(TDrawDataCellEvent V) { FOnDrawDataCell = std::move(V); }
    TDrawColumnCellEvent GetOnDrawColumnCell() const { return FOnDrawColumnCell; } void SetOnDrawColumnCell(TDrawColumnCellEvent V) { FOnDrawColumnCell = std::move(V); }
    TNotifyEvent GetOnEditButtonClick() const { return FOnEditButtonClick; } void SetOnEditButtonClick(TNotifyEvent V) { FOnEditButtonClick = std::move(V); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;
    // Column widths of their own scale with the grid (rows follow the font).
    void ChangeScale(int M, int D) override;

    // TDBGridColumnsHost
    TComponent* ColumnsHostComponent() override { return this; }
    TDataSet* ColumnsDataSet() override { return FDataLink->GetDataSet(); }
    void ColumnsChanged(TColumn* Column) override;
    int ColumnDefaultWidth(TColumn* Column) override;
    TColor ColumnDefaultColor() override { return GetColor(); }
    TColor TitleDefaultColor() override { return GetFixedColor(); }
    bool ColumnsReadOnly() override { return FReadOnly; }
    TFont* ColumnDefaultFont() override { return GetFont(); }
    TFont* TitleDefaultFont() override { return FTitleFont.get(); }

protected:
    // ---- virtual hooks a descendant overrides ----
    // The columns collection; the default holds TColumn items.
    virtual TDBGridColumns* CreateColumns();
    // Column widths and tab stops of the base grid, at the end of every layout.
    virtual void SetColumnAttributes();
    // The data link became active or inactive.
    void LinkActive(bool Value) override;
    // A cell is drawn highlighted (selected cell shown, or a multi-selected record).
    virtual bool HighlightCell(int DataCol, int DataRow, const String& Value, TGridDrawState AState);
    virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    virtual void EditButtonClick();
    virtual void TitleClick(TColumn* Column);
    virtual void CellClick(TColumn* Column);
    // Re-sizes the data link's buffer to the rows that fit and sets RowCount.
    virtual void UpdateRowCount();
    virtual void Scroll(int Distance);

    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool CanEditShow() override;
    bool CanEditModify() override;
    // A typed character the selected field cannot take is refused (IsValidChar).
    bool CanEditAcceptKey(Char Key) override;
    bool CanGridAcceptKey(WORD Key, TShiftState Shift) override;
    String GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const String& Value) override;
    int GetEditLimit() override;
    // The current column's alignment (the field's, unless the column sets one).
    TAlignment GetEditAlignment() override;
    void ColEnter() override;
    void ColExit() override;
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
    void UpdateScrollRange() override;
    void UpdateScrollPos() override;
    static constexpr uintptr_t RecordCountTimerId = 16;
    static constexpr UINT RecordCountPollMs = 15;   // while a worker counts
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    // A wheel notch moves one record (never appending at the end), Ctrl a
    // page of records, Shift one column sideways.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    bool WheelStep(TShiftState Shift, int Direction);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMVScroll(TMessage& Message) override;
    // A new height fits another number of records: the buffer follows.
    void WMSize(TMessage& Message) override;
    // RecordCountTimerId: counts the records the provisional bar left out, or
    // has them counted on a worker and looks until the count is in.
    void WMTimer(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // Asks before Ctrl+Delete deletes the record (dgConfirmDelete).
    virtual bool ConfirmDelete();

    // TGridDataLinkHost
    void LinkLayoutChanged() override { LayoutChanged(); }
    void LinkDataChanged() override;
    void LinkScrolled(int Distance) override { Scroll(Distance); }
    void LinkRecordChanged(TField* Field) override;
    void LinkEditingChanged() override;
    void LinkUpdateData() override;

    // The current column by grid column (keeps Row).
    void MoveCol(int RawCol, int Direction = 0);
    // Row := FixedRows + the data link's ActiveRecord, without moving the record.
    void UpdateActive();
    // Cells of one data row, indicator included.
    void InvalidateDataRow(int DataRow);
    void DrawIndicator(const TRect& Rect, int DataRow);
    void DrawTitleCell(const TRect& Rect, TColumn* Column);

    std::unique_ptr<TGridDataLink> FDataLink;
    mutable std::unique_ptr<TDBGridColumns> FColumns;   // null until GetColumns
    // True inside TCustomDBGrid's constructor only; FColumns stays null meanwhile.
    bool FConstructing = true;
    std::unique_ptr<TFont> FTitleFont;
    std::unique_ptr<TBookmarkList> FSelectedRows;
    TDBGridOptions FOptions;
    bool FDefaultDrawing = true;
    bool FReadOnly = false;
    int FIndicatorOffset = 1;
    int FLayoutLock = 0;
    bool FInLayout = false;
    bool FInSizeRows = false;         // WMSize is re-fitting the buffer
    String FEditText;                 // the editor's text for the current field
    // The vertical bar's values: records in the dataset and the place of the
    // window's first record. Counting is a full scan on some datasets, so
    // they are read again only after the dataset changed as a whole; a scroll
    // by Distance records moves FVertFirst by Distance.
    // A dataset that would have to count first (GetRecordCountKnown false)
    // gets a provisional bar of three places (start, between, end) and is
    // counted by a one-shot timer once the pending messages (the first paint
    // among them) are through.
    bool FVertValid = false;
    bool FVertProvisional = false;
    int64_t FVertCount = 0;
    int64_t FVertFirst = 0;
    TDBGridClickEvent FOnCellClick, FOnTitleClick;
    TNotifyEvent FOnColEnter, FOnColExit, FOnEditButtonClick;
    TMovedEvent FOnColumnMoved;
    TDrawDataCellEvent FOnDrawDataCell;
    TDrawColumnCellEvent FOnDrawColumnCell;

private:
    void InternalLayout();
    void TitleFontChanged(TObject* Sender);
    int TextHeightOf(TFont* Font);
};

// The grid placed on forms: publishes the data grid's properties and events.
class TDBGrid : public TCustomDBGrid {
    VCL_DECLARE_CLASS(TDBGrid, TCustomDBGrid)
public:
    explicit TDBGrid(TComponent* AOwner) : TCustomDBGrid(AOwner) {}
};

// Registers TDBGrid (and the column classes) for form files.
void RegisterGridClasses();

} // namespace vcl
