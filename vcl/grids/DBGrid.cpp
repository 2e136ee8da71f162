#include "vcl/grids/DBGrids.h"

// Calls in: applications and form files (properties), the data link
// (Link* notifications), the columns (ColumnsChanged), the window system
// (keys, mouse, scroll bar) through TCustomGrid.
//   LayoutChanged -> BeginLayout/EndLayout -> InternalLayout -> SetColumnAttributes (virtual)
//                                                            -> UpdateRowCount -> UpdateActive
//   dataset scrolled -> LinkScrolled -> Scroll (pixels move, new rows repaint)
//   keys / mouse -> TDataLink::MoveBy, TDataSet::Append/Insert/Delete/Cancel, MoveCol
//   editor -> GetEditText / SetEditText -> LinkUpdateData -> TField::SetText
// Calls out: TCustomGrid (axes, movement, editor), DBGridPaint.cpp (DrawCell).

#include <algorithm>
#include <cassert>

#include "vcl/controls/Forms.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

const TEnumInfo TDBGridOptionInfo{
    "TDBGridOption",
    {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize", "dgColLines", "dgRowLines",
     "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete", "dgCancelOnExit", "dgMultiSelect"}};

namespace {

constexpr int IndicatorWidth = 11;   // pixels of the record indicator column

// Text measures of Font on a screen device context (the grid may have no window yet).
TSize MeasureText(TFont* Font, const String& Text) {
    HDC dc = GetDC(0);
    auto release = ScopeExit([dc] { ReleaseDC(0, dc); });
    TCanvas canvas;
    canvas.SetHandle(dc);
    auto detach = ScopeExit([&canvas] { canvas.SetHandle(nullptr); });
    canvas.GetFont()->Assign(Font);
    return canvas.TextExtent(Text);
}

bool ReadOnlyField(TField* Field) {
    if (Field->GetReadOnly()) return true;
    if (Field->GetFieldKind() == fkLookup && Field->GetDataSet()) {
        TField* key = Field->GetDataSet()->FindField(Field->GetKeyFields());
        return !key || key->GetReadOnly();
    }
    return false;
}

} // namespace

// The columns' grid accessors (here, where TCustomDBGrid is complete).
TCustomDBGrid* TDBGridColumns::GetGrid() const { return dynamic_cast<TCustomDBGrid*>(FGrid); }
TCustomDBGrid* TColumn::GetGrid() const {
    TDBGridColumns* c = GetColumns();
    return c ? c->GetGrid() : nullptr;
}

// ---------------------------------------------------------------------------
// TBookmarkList
// ---------------------------------------------------------------------------

bool TBookmarkList::Find(const TBookmarkStr& Item, int& Index) const {
    TDataSet* ds = FGrid->GetDataLink()->GetDataSet();
    auto it = std::lower_bound(FList.begin(), FList.end(), Item, [ds](const TBookmarkStr& a, const TBookmarkStr& b) {
        return ds ? ds->CompareBookmarks(a, b) < 0 : a < b;
    });
    Index = static_cast<int>(it - FList.begin());
    return it != FList.end() && *it == Item;
}

bool TBookmarkList::GetCurrentRowSelected() const {
    TDataSet* ds = FGrid->GetDataLink()->GetDataSet();
    if (!ds || !FGrid->GetDataLink()->GetActive()) return false;
    int i;
    return Find(ds->GetBookmark(), i);
}

void TBookmarkList::SetCurrentRowSelected(bool Value) {
    TDataSet* ds = FGrid->GetDataLink()->GetDataSet();
    if (!ds || !FGrid->GetDataLink()->GetActive()) return;
    TBookmarkStr b = ds->GetBookmark();
    if (b.empty()) return;
    int i;
    bool found = Find(b, i);
    if (found == Value) return;
    if (Value) FList.insert(FList.begin() + i, b);
    else FList.erase(FList.begin() + i);
    FGrid->InvalidateRow(FGrid->GetRow());
}

void TBookmarkList::Clear() {
    if (FList.empty()) return;
    FList.clear();
    FGrid->InvalidateGrid();
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCustomDBGrid) {}

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner),
      FDataLink(std::make_unique<TGridDataLink>(this)),
      FTitleFont(std::make_unique<TFont>()),
      FSelectedRows(std::make_unique<TBookmarkList>(this)) {
    FTitleFont->SetOnChange([this](TObject* Sender) { TitleFontChanged(Sender); });
    FRows.SetCount(2);
    FCols.SetCount(2);
    FTabStops.assign(2, true);
    FCols.SetExtent(0, IndicatorWidth);
    FOptions = {};
    SetOptions(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                              dgConfirmDelete, dgCancelOnExit});
    SetScrollBars(ssBoth);
    FConstructing = false;
}

TCustomDBGrid::~TCustomDBGrid() {
    // Nothing may reach back into a half-destroyed grid.
    FDataLink->SetDataSource(nullptr);
}

TDBGridColumns* TCustomDBGrid::CreateColumns() { return new TDBGridColumns(this, TColumn::StaticClass()); }

TDBGridColumns* TCustomDBGrid::GetColumns() const {
    assert(!FConstructing && "the columns are made after construction, by the final CreateColumns");
    if (!FColumns) FColumns.reset(const_cast<TCustomDBGrid*>(this)->CreateColumns());
    return FColumns.get();
}

void TCustomDBGrid::SetDataSource(TDataSource* Value) {
    if (Value == GetDataSource()) return;
    FSelectedRows->Clear();
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    LinkActive(FDataLink->GetActive());
}

void TCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    // The source clears the link itself when it goes; compare pointers only.
    if (Operation == opRemove && FDataLink && static_cast<TComponent*>(FDataLink->GetDataSource()) == AComponent)
        FDataLink->SetDataSource(nullptr);
}

void TCustomDBGrid::ChangeScale(int M, int D) {
    if (M != D && M > 0 && D > 0) {
        TDBGridColumns* columns = GetColumns();
        for (int i = 0; i < columns->GetCount(); ++i) {
            TColumn* c = columns->GetItem(i);
            if (c->IsWidthStored()) c->SetWidth(int((int64_t(c->GetWidth()) * M + D / 2) / D));
        }
    }
    TCustomGrid::ChangeScale(M, D);
}

void TCustomDBGrid::Loaded() {
    inherited::Loaded();
    LayoutChanged();
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void TCustomDBGrid::SetOptions(TDBGridOptions Value) {
    if (Value.Contains(dgRowSelect)) Value -= dgAlwaysShowEditor;
    if (Value == FOptions) return;
    TDBGridOptions changed = Value ^ FOptions;
    FOptions = Value;
    TGridOptions g{goDrawFocusSelected};
    if (Value.Contains(dgColLines)) g += TGridOptions{goFixedVertLine, goVertLine};
    if (Value.Contains(dgRowLines)) g += TGridOptions{goFixedHorzLine, goHorzLine};
    if (Value.Contains(dgColumnResize)) g += TGridOptions{goColSizing, goColMoving};
    if (Value.Contains(dgTabs)) g += goTabs;
    if (Value.Contains(dgEditing)) g += goEditing;
    if (Value.Contains(dgAlwaysShowEditor)) g += goAlwaysShowEditor;
    if (Value.Contains(dgRowSelect)) g += goRowSelect;
    TCustomGrid::SetOptions(g);
    if (changed.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) FSelectedRows->Clear();
    if (!(changed * TDBGridOptions{dgTitles, dgIndicator, dgColLines, dgRowLines, dgRowSelect}).Empty()) LayoutChanged();
    InvalidateGrid();
}

void TCustomDBGrid::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing) return;
    FDefaultDrawing = Value;
    InvalidateGrid();
}

void TCustomDBGrid::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    if (Value) HideEditor();
    LayoutChanged();
}

void TCustomDBGrid::TitleFontChanged(TObject* Sender) {
    (void)Sender;
    LayoutChanged();
}

void TCustomDBGrid::CMFontChanged(TMessage& Message) {
    inherited::CMFontChanged(Message);
    LayoutChanged();
}

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

void TCustomDBGrid::LayoutChanged() {
    if (FLayoutLock > 0 || FInLayout) return;
    BeginLayout();
    EndLayout();
}

void TCustomDBGrid::BeginLayout() { ++FLayoutLock; }

void TCustomDBGrid::EndLayout() {
    if (FLayoutLock == 0) return;
    auto dec = ScopeExit([this] { --FLayoutLock; });
    if (FLayoutLock == 1) InternalLayout();
}

void TCustomDBGrid::ColumnsChanged(TColumn* Column) {
    (void)Column;
    LayoutChanged();
}

int TCustomDBGrid::TextHeightOf(TFont* Font) { return MeasureText(Font, "Wg").cy; }

int TCustomDBGrid::ColumnDefaultWidth(TColumn* Column) {
    TField* f = Column->GetField();
    if (!f) return GetDefaultColWidth();
    int w = f->GetDisplayWidth() * MeasureText(Column->GetFont(), "0").cx + 4;
    if (FOptions.Contains(dgTitles))
        w = std::max(w, MeasureText(Column->GetTitle()->GetFont(), Column->GetTitle()->GetCaption()).cx + 4);
    return w;
}

void TCustomDBGrid::InternalLayout() {
    TComponentState cs = GetComponentState();
    if (cs.Contains(csLoading) || cs.Contains(csDestroying)) return;
    FInLayout = true;
    auto done = ScopeExit([this] { FInLayout = false; });
    BeginUpdate();
    auto endUpdate = ScopeExit([this] { EndUpdate(); });

    // [1] default columns. The constructor's layout has none: making them
    // there would use this class's CreateColumns, not a descendant's.
    TDBGridColumns* columns = FConstructing ? nullptr : GetColumns();
    if (columns && columns->GetState() == csDefault)
        columns->BuildDefaultColumns(FDataLink->GetActive() ? FDataLink->GetDataSet() : nullptr);
    const int columnCount = columns ? columns->GetCount() : 0;

    // [2] columns of the base grid
    FIndicatorOffset = FOptions.Contains(dgIndicator) ? 1 : 0;
    int colCount = std::max(columnCount + FIndicatorOffset, FIndicatorOffset + 1);
    if (GetFixedCols() >= colCount) SetFixedCols(0);
    SetColCount(colCount);
    SetFixedCols(FIndicatorOffset);

    // [3] record rows: the data font's text plus a margin and the row line
    int rowHeight = TextHeightOf(GetFont()) + 3;
    if (FOptions.Contains(dgRowLines)) rowHeight += GetGridLineWidth();
    SetDefaultRowHeight(rowHeight);
    if (FIndicatorOffset) SetColWidths(0, IndicatorWidth);

    // [4] the title row
    if (FOptions.Contains(dgTitles)) {
        if (GetRowCount() < 2) SetRowCount(2);
        SetFixedRows(1);
        int titleHeight = TextHeightOf(FTitleFont.get()) + 4;
        if (FOptions.Contains(dgRowLines)) titleHeight += GetGridLineWidth();
        SetRowHeights(0, titleHeight);
    } else {
        SetFixedRows(0);
    }

    // [5] widths and tab stops (a descendant maps its own layout here)
    SetColumnAttributes();

    // [6] the record buffer, the current row and column
    UpdateRowCount();
    if (GetCol() < FIndicatorOffset || GetCol() >= GetColCount()) FCurrent.X = std::min(FIndicatorOffset, GetColCount() - 1);
    UpdateActive();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomDBGrid::SetColumnAttributes() {
    if (FConstructing) return;   // no columns yet
    TDBGridColumns* columns = GetColumns();
    bool active = FDataLink->GetActive();
    for (int i = 0; i < columns->GetCount(); ++i) {
        TColumn* c = columns->GetItem(i);
        int raw = i + FIndicatorOffset;
        if (raw >= GetColCount()) break;
        SetColWidths(raw, c->GetWidth());
        TField* f = c->GetField();
        SetTabStops(raw, c->GetShowing() && !c->GetReadOnly() && active && f && f->GetFieldKind() != fkCalculated &&
                             !ReadOnlyField(f));
    }
}

void TCustomDBGrid::UpdateRowCount() {
    int fixed = GetFixedRows();
    int old = GetRowCount();
    if (!FDataLink->GetActive()) {
        SetRowCount(fixed + 1);
        return;
    }
    // Rows that fit: measured with more rows than can show.
    if (old < fixed + 1000) SetRowCount(fixed + 1000);
    FDataLink->SetBufferCount(std::max(1, GetVisibleRowCount()));
    SetRowCount(std::max(1, FDataLink->GetRecordCount()) + fixed);
    if (GetTopRow() != fixed) FTopLeft.Y = fixed;
    if (GetRowCount() != old) InvalidateGrid();
}

void TCustomDBGrid::UpdateActive() {
    if (!FDataLink->GetActive()) return;
    int row = GetFixedRows() + FDataLink->GetActiveRecord();
    row = std::max(GetFixedRows(), std::min(row, GetRowCount() - 1));
    if (row == FCurrent.Y) return;
    int old = FCurrent.Y;
    FCurrent.Y = row;
    FAnchor = FCurrent;
    InvalidateRow(old);
    InvalidateRow(row);
    if (FInplaceEdit && FInplaceEdit->GetVisible()) UpdateEdit();
}

// ---------------------------------------------------------------------------
// The data link
// ---------------------------------------------------------------------------

void TCustomDBGrid::LinkActive(bool Value) {
    FVertValid = false;
    if (!Value) HideEditor();
    FSelectedRows->Clear();
    LayoutChanged();
    if (Value && FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
}

void TCustomDBGrid::LinkDataChanged() {
    FVertValid = false;
    if (FInLayout) return;
    UpdateRowCount();
    UpdateActive();
    InvalidateEditor();
    UpdateScrollRange();
    InvalidateGrid();
}

void TCustomDBGrid::Scroll(int Distance) {
    if (!HandleAllocated()) {
        FVertValid = false;
        UpdateActive();
        return;
    }
    int fixed = GetFixedRows();
    int oldRow = FCurrent.Y;
    FVertFirst += Distance;
    if (GetRowCount() != FDataLink->GetRecordCount() + fixed) {
        // The window holds another number of records (near an end): lay the rows out again.
        UpdateRowCount();
        UpdateActive();
        UpdateScrollPos();
        InvalidateGrid();
        return;
    }
    if (Distance != 0) {
        HideEditor();
        TGridDrawInfo d;
        CalcDrawInfo(d);
        int pitch = GetDefaultRowHeight() + d.Vert.EffectiveLineWidth;
        int rows = GetRowCount() - fixed;
        if (std::abs(Distance) < rows) {
            TRect area{0, d.Vert.FixedBoundary, GetClientWidth(), std::min(d.Vert.FixedBoundary + rows * pitch, GetClientHeight())};
            ScrollWindowEx(GetHandle(), 0, -Distance * pitch, &area, &area, 0, nullptr, SW_INVALIDATE);
            // The current record's marks were on another row before the move.
            InvalidateRow(std::max(fixed, std::min(oldRow - Distance, GetRowCount() - 1)));
        } else {
            InvalidateGrid();
        }
    }
    InvalidateRow(oldRow);
    UpdateActive();
    InvalidateRow(FCurrent.Y);
    UpdateScrollPos();
}

void TCustomDBGrid::LinkRecordChanged(TField* Field) {
    if (!HandleAllocated()) return;
    InvalidateRow(FCurrent.Y);
    TField* sel = GetSelectedField();
    if (FInplaceEdit && FInplaceEdit->GetVisible() && (!Field || Field == sel)) FInplaceEdit->UpdateContents();
}

void TCustomDBGrid::LinkEditingChanged() {
    FVertValid = false;   // a post or cancel may have added or dropped a record
    if (FIndicatorOffset) InvalidateCell(0, FCurrent.Y);
    if (!FDataLink->GetEditing() && !FOptions.Contains(dgAlwaysShowEditor) && FEditorMode) HideEditor();
}

void TCustomDBGrid::LinkUpdateData() {
    TField* f = GetSelectedField();
    if (FInplaceEdit && FInplaceEdit->GetVisible() && FInplaceEdit->GetModifiedText()) {
        FEditText = FInplaceEdit->GetText();
        FInplaceEdit->SetModified(false);
    }
    if (f) f->SetText(FEditText);
}

// ---------------------------------------------------------------------------
// Current column and field
// ---------------------------------------------------------------------------

void TCustomDBGrid::MoveCol(int RawCol, int Direction) {
    int last = GetColCount() - 1;
    if (last < FIndicatorOffset) return;
    RawCol = std::max(FIndicatorOffset, std::min(RawCol, last));
    // Hidden columns are stepped over in the direction of the move.
    int step = Direction < 0 ? -1 : 1;
    int c = RawCol;
    while (c >= FIndicatorOffset && c <= last && FCols.GetExtent(c) <= 0) c += step;
    if (c < FIndicatorOffset || c > last) return;
    if (c == FCurrent.X) return;
    // The text typed in this column is the field's before another column's is loaded.
    if (FInplaceEdit && FInplaceEdit->GetVisible()) UpdateText();
    FDataLink->UpdateRecord();
    MoveColRow(c, FCurrent.Y, true, true);
    UpdateEdit();
}

void TCustomDBGrid::SetSelectedIndex(int Value) { MoveCol(Value + FIndicatorOffset); }

TField* TCustomDBGrid::GetSelectedField() const {
    int i = GetSelectedIndex();
    TDBGridColumns* c = GetColumns();
    if (i < 0 || i >= c->GetCount()) return nullptr;
    return c->GetItem(i)->GetField();
}

void TCustomDBGrid::SetSelectedField(TField* Value) {
    if (!Value) return;
    TDBGridColumns* c = GetColumns();
    for (int i = 0; i < c->GetCount(); ++i)
        if (c->GetItem(i)->GetField() == Value) {
            SetSelectedIndex(i);
            return;
        }
}

void TCustomDBGrid::ColEnter() {
    if (FOnColEnter) FOnColEnter(this);
}

void TCustomDBGrid::ColExit() {
    if (FOnColExit) FOnColExit(this);
}

void TCustomDBGrid::ColWidthsChanged() {
    // Widths the user dragged go back to their columns; the layout's own
    // widths (and a descendant's mapping inside an update) are not copied.
    if (!FInLayout && GetUpdateLock() == 0) {
        TDBGridColumns* c = GetColumns();
        BeginLayout();
        auto end = ScopeExit([this] { EndLayout(); });
        for (int i = 0; i < c->GetCount() && i + FIndicatorOffset < GetColCount(); ++i) {
            int w = FCols.GetExtent(i + FIndicatorOffset);
            if (w > 0 && c->GetItem(i)->GetShowing() && w != c->GetItem(i)->GetWidth()) c->GetItem(i)->SetWidth(w);
        }
    }
    inherited::ColWidthsChanged();
}

void TCustomDBGrid::ColumnMoved(int FromIndex, int ToIndex) {
    TDBGridColumns* c = GetColumns();
    int from = FromIndex - FIndicatorOffset, to = ToIndex - FIndicatorOffset;
    if (from >= 0 && to >= 0 && from < c->GetCount() && to < c->GetCount()) {
        TField* moved = c->GetItem(from)->GetField();
        TField* there = c->GetItem(to)->GetField();
        if (c->GetState() == csDefault && moved && there) {
            // Default columns follow the fields: the field moves, the columns are rebuilt.
            moved->SetIndex(there->GetIndex());
            LayoutChanged();
        } else {
            c->GetItem(from)->SetIndex(to);
        }
    }
    if (FOnColumnMoved) FOnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDBGrid::TopLeftChanged() { inherited::TopLeftChanged(); }

void TCustomDBGrid::EditButtonClick() {
    if (FOnEditButtonClick) FOnEditButtonClick(this);
}

void TCustomDBGrid::TitleClick(TColumn* Column) {
    if (FOnTitleClick) FOnTitleClick(Column);
}

void TCustomDBGrid::CellClick(TColumn* Column) {
    if (FOnCellClick) FOnCellClick(Column);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

bool TCustomDBGrid::CanEditShow() {
    return FLayoutLock == 0 && !FInLayout && FDataLink->GetActive() && inherited::CanEditShow();
}

bool TCustomDBGrid::CanEditModify() {
    if (FReadOnly || !FDataLink->GetActive() || FDataLink->GetReadOnly()) return false;
    int i = GetSelectedIndex();
    if (i < 0 || i >= GetColumns()->GetCount()) return false;
    TColumn* c = GetColumns()->GetItem(i);
    TField* f = c->GetField();
    if (c->GetReadOnly() || !f || !f->GetCanModify()) return false;
    FDataLink->Edit();
    if (!FDataLink->GetEditing()) return false;
    FDataLink->Modified();
    return true;
}

bool TCustomDBGrid::CanGridAcceptKey(WORD Key, TShiftState Shift) {
    (void)Key;
    (void)Shift;
    TDBGridColumns* c = GetColumns();
    return FDataLink->GetActive() && (c->GetState() == csDefault || c->GetCount() > 0);
}

String TCustomDBGrid::GetEditText(int ACol, int ARow) {
    (void)ARow;
    int i = ACol - FIndicatorOffset;
    if (i < 0 || i >= GetColumns()->GetCount()) return "";
    TField* f = GetColumns()->GetItem(i)->GetField();
    FEditText = f ? f->GetEditText() : String();
    return FEditText;
}

void TCustomDBGrid::SetEditText(int ACol, int ARow, const String& Value) {
    (void)ACol;
    (void)ARow;
    FEditText = Value;
    if (FDataLink->GetEditing()) FDataLink->Modified();
}

int TCustomDBGrid::GetEditLimit() {
    TField* f = GetSelectedField();
    return f && f->GetDataType() == ftString ? f->GetSize() : 0;
}

TAlignment TCustomDBGrid::GetEditAlignment() {
    const int index = GetSelectedIndex();
    TDBGridColumns* columns = GetColumns();
    if (index < 0 || index >= columns->GetCount()) return taLeftJustify;
    return columns->GetItem(index)->GetAlignment();
}

bool TCustomDBGrid::ConfirmDelete() {
    return !Application || Application->MessageBox("Delete record?", "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

bool TCustomDBGrid::CanEditAcceptKey(Char Key) {
    TField* field = FDataLink->GetActive() ? GetSelectedField() : nullptr;
    return !field || field->IsValidChar(Key);
}

bool TCustomDBGrid::DoMouseWheelDown(TShiftState Shift, TPoint) { return WheelStep(Shift, 1); }
bool TCustomDBGrid::DoMouseWheelUp(TShiftState Shift, TPoint) { return WheelStep(Shift, -1); }

bool TCustomDBGrid::WheelStep(TShiftState Shift, int Direction) {
    if (!FDataLink->GetActive()) return false;
    if (Shift.Contains(ssShift)) {
        if (FOptions.Contains(dgRowSelect)) SetLeftCol(std::max(FIndicatorOffset, GetLeftCol() + Direction));
        else MoveCol(GetCol() + Direction, Direction);
        return true;
    }
    const int records = Shift.Contains(ssCtrl) ? std::max(1, GetVisibleRowCount()) : 1;
    FDataLink->MoveBy(records * Direction);
    return true;
}

void TCustomDBGrid::KeyDown(WORD& Key, TShiftState Shift) {
    // OnKeyDown first, exactly once per key.
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0 || !CanGridAcceptKey(Key, Shift)) return;
    TDataSet* ds = FDataLink->GetDataSet();
    bool ctrl = Shift.Contains(ssCtrl);
    bool canAppend = ds->GetCanModify() && !FReadOnly && FOptions.Contains(dgEditing) && !FDataLink->GetReadOnly();
    // An empty record just inserted is dropped when the user moves away from it.
    auto droppedEmptyInsert = [&] {
        if (ds->GetState() == dsInsert && !ds->GetModified() && !FDataLink->GetModified()) {
            ds->Cancel();
            return true;
        }
        return false;
    };
    auto nextTabCol = [&](bool forward, int from) {
        for (int c = from + (forward ? 1 : -1); c >= FIndicatorOffset && c < GetColCount(); c += forward ? 1 : -1)
            if (FTabStops[static_cast<size_t>(c)] && FCols.GetExtent(c) > 0) return c;
        return -1;
    };
    switch (Key) {
    case VK_UP:
        if (!droppedEmptyInsert()) FDataLink->MoveBy(-1);
        break;
    case VK_DOWN:
        if (ds->GetState() == dsInsert && !ds->GetModified() && !FDataLink->GetModified()) break;
        if (FDataLink->MoveBy(1) == 0 && ds->GetEOF() && canAppend) ds->Append();
        break;
    case VK_PRIOR:
        FDataLink->MoveBy(-std::max(1, GetVisibleRowCount()));
        break;
    case VK_NEXT:
        FDataLink->MoveBy(std::max(1, GetVisibleRowCount()));
        break;
    case VK_HOME:
        if (ctrl) ds->First();
        else MoveCol(FIndicatorOffset, 1);
        break;
    case VK_END:
        if (ctrl) ds->Last();
        else MoveCol(GetColCount() - 1, -1);
        break;
    case VK_LEFT:
        if (FOptions.Contains(dgRowSelect)) NavigateKey(Key, Shift);
        else MoveCol(GetCol() - 1, -1);
        break;
    case VK_RIGHT:
        if (FOptions.Contains(dgRowSelect)) NavigateKey(Key, Shift);
        else MoveCol(GetCol() + 1, 1);
        break;
    case VK_INSERT:
        if (!ctrl && canAppend) ds->Insert();
        break;
    case VK_DELETE:
        if (ctrl && canAppend && !ds->IsEmpty() && (!FOptions.Contains(dgConfirmDelete) || ConfirmDelete())) ds->Delete();
        else if (!ctrl) return;
        break;
    case VK_ESCAPE:
        FDataLink->Reset();
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
        break;
    case VK_TAB: {
        if (Shift.Contains(ssAlt) || !FOptions.Contains(dgTabs)) return;
        bool forward = !Shift.Contains(ssShift);
        int c = nextTabCol(forward, GetCol());
        if (c >= 0) {
            MoveCol(c, forward ? 1 : -1);
            break;
        }
        // No tab stop left in this record: on to the next (previous) one.
        if (forward) {
            if (FDataLink->MoveBy(1) == 0 && ds->GetEOF()) {
                if (!canAppend || (ds->GetState() == dsInsert && !ds->GetModified())) break;
                ds->Append();
            }
            int first = nextTabCol(true, FIndicatorOffset - 1);
            if (first >= 0) MoveCol(first, 1);
        } else {
            if (droppedEmptyInsert() || FDataLink->MoveBy(-1) != 0) {
                int last = nextTabCol(false, GetColCount());
                if (last >= 0) MoveCol(last, -1);
            }
        }
        break;
    }
    case VK_F2:
        NavigateKey(Key, Shift);
        break;
    default:
        return;
    }
    Key = 0;
}

void TCustomDBGrid::KeyPress(Char& Key) {
    // Enter stores the editor's text in the field before the editor closes.
    if (Key == 13 && FEditorMode && !FOptions.Contains(dgAlwaysShowEditor)) {
        UpdateText();
        FDataLink->UpdateRecord();
    }
    inherited::KeyPress(Key);
}

void TCustomDBGrid::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    HWND to = reinterpret_cast<HWND>(Message.WParam);
    bool toEditor = FInplaceEdit && FInplaceEdit->HandleAllocated() && to == FInplaceEdit->GetHandle();
    bool toSelf = HandleAllocated() && to == GetHandle();
    if (!toEditor && !toSelf && FOptions.Contains(dgCancelOnExit) && FDataLink->GetActive()) {
        TDataSet* ds = FDataLink->GetDataSet();
        if (ds->GetState() == dsInsert && !ds->GetModified() && !FDataLink->GetModified()) ds->Cancel();
    }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void TCustomDBGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool designing = GetComponentState().Contains(csDesigning);
    if (!TakeFocusForPress()) return;
    if (Button == mbLeft && !Shift.Contains(ssDouble)) {
        TGridDrawInfo d;
        if (StartSizingDrag(X, Y, d)) {
            TCustomControl::MouseDown(Button, Shift, X, Y);
            return;
        }
        FGridState = gsNormal;
        if (!designing) NoteMovePress(X, Y);
        TGridCoord cell = GridCellAt(d, X, Y);
        if (!designing && FDataLink->GetActive() && cell.X >= 0 && cell.Y >= GetFixedRows()) {
            bool again = cell.X == FCurrent.X && cell.Y == FCurrent.Y;
            bool toggle = FOptions.Contains(dgMultiSelect) && Shift.Contains(ssCtrl);
            if (again && !toggle && FOptions.Contains(dgEditing) && cell.X >= FIndicatorOffset) {
                ShowEditor();
            } else {
                FDataLink->MoveBy(cell.Y - FCurrent.Y);
                if (cell.X >= FIndicatorOffset) MoveCol(cell.X);
                if (FOptions.Contains(dgMultiSelect)) {
                    if (Shift.Contains(ssCtrl)) FSelectedRows->SetCurrentRowSelected(!FSelectedRows->GetCurrentRowSelected());
                    else {
                        FSelectedRows->Clear();
                        FSelectedRows->SetCurrentRowSelected(true);
                    }
                }
                if (FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
                else UpdateEdit();
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomDBGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGridState state = FGridState;
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || state != gsNormal || GetComponentState().Contains(csDesigning)) return;
    TGridCoord cell = MouseCoord(X, Y);
    int i = cell.X - FIndicatorOffset;
    if (cell.X < FIndicatorOffset || i >= GetColumns()->GetCount() || cell.Y < 0) return;
    TColumn* column = GetColumns()->GetItem(i);
    if (cell.Y < GetFixedRows()) {
        if (FOptions.Contains(dgTitles)) TitleClick(column);
    } else if (FDataLink->GetActive()) {
        CellClick(column);
    }
}

// ---------------------------------------------------------------------------
// The vertical scroll bar follows the dataset, not the grid rows
// ---------------------------------------------------------------------------

void TCustomDBGrid::UpdateScrollRange() {
    inherited::UpdateScrollRange();
    UpdateScrollPos();
}

void TCustomDBGrid::UpdateScrollPos() {
    if (!HandleAllocated()) return;
    HWND h = GetHandle();
    if ((FScrollBars == ssHorizontal || FScrollBars == ssBoth) && GetScrollPos(h, SB_HORZ) != FTopLeft.X - GetFixedCols())
        SetScrollPos(h, SB_HORZ, FTopLeft.X - GetFixedCols(), true);
    // The record bar shows whatever ScrollBars says: ScrollBars governs the
    // grid's own column and row scrolling, and a data grid without a way to
    // page through its records would be unusable (the banded grid turns the
    // base's bars off and still needs this one).
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    TDataSet* ds = FDataLink->GetDataSet();
    FVertProvisional = false;
    if (FDataLink->GetActive() && ds && !FVertValid && !ds->GetRecordCountKnown()) {
        FVertProvisional = true;
        si.nMin = 0;
        si.nMax = 2;
        si.nPage = 1;
        si.nPos = ds->GetBOF() ? 0 : ds->GetEOF() ? 2 : 1;
        SetTimer(h, RecordCountTimerId, 1);
    } else if (FDataLink->GetActive() && ds) {
        if (!FVertValid) {
            FVertCount = ds->GetRecordCount();
            int64_t recNo = ds->GetRecNo();
            FVertFirst = recNo > 0 ? recNo - 1 - FDataLink->GetActiveRecord() : 0;
            FVertValid = true;
        }
        int page = std::max(1, FDataLink->GetRecordCount());
        FVertFirst = std::max<int64_t>(0, std::min<int64_t>(FVertFirst, FVertCount - page));
        // Positions count records; the thumb covers the records on screen.
        si.nMin = 0;
        si.nMax = static_cast<int>(std::min<int64_t>(std::max<int64_t>(FVertCount - 1, 0), INT32_MAX));
        si.nPage = static_cast<UINT>(page);
        si.nPos = static_cast<int>(std::min<int64_t>(FVertFirst, INT32_MAX));
    } else {
        FVertValid = false;
    }
    // Redrawing the bar costs more than the scroll itself: only when it looks
    // different (on a large dataset the thumb moves one pixel per many records).
    SCROLLINFO old;
    old.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(h, SB_VERT, old);
    if (old.nMin == si.nMin && old.nMax == si.nMax && old.nPage == si.nPage && old.nPos == si.nPos) return;
    TScrollBarParts before = GetScrollBarParts(h, SB_VERT);
    SetScrollInfo(h, SB_VERT, si, false);
    TScrollBarParts after = GetScrollBarParts(h, SB_VERT);
    if (before.Thumb != after.Thumb || before.Enabled != after.Enabled || before.Visible != after.Visible)
        SetScrollInfo(h, SB_VERT, si, true);
}

void TCustomDBGrid::WMSize(TMessage& Message) {
    inherited::WMSize(Message);
    if (FInSizeRows || FInLayout || FLayoutLock > 0 || !FDataLink->GetActive() || !HandleAllocated()) return;
    FInSizeRows = true;
    auto done = ScopeExit([this] { FInSizeRows = false; });
    UpdateRowCount();
    UpdateActive();
    UpdateScrollPos();
}

void TCustomDBGrid::WMTimer(TMessage& Message) {
    if (Message.WParam != RecordCountTimerId) {
        inherited::WMTimer(Message);
        return;
    }
    KillTimer(GetHandle(), RecordCountTimerId);
    if (!FVertProvisional || !FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    // Counting on a worker: the timer looks again until the count is in.
    if (!ds->GetRecordCountKnown() && ds->CountRecordsInBackground()) {
        SetTimer(GetHandle(), RecordCountTimerId, RecordCountPollMs);
        return;
    }
    ds->GetRecordCount();
    FVertValid = false;
    UpdateScrollPos();
}

void TCustomDBGrid::WMVScroll(TMessage& Message) {
    if (!FDataLink->GetActive()) return;
    TDataSet* ds = FDataLink->GetDataSet();
    switch (Message.WParamLo()) {
    case SB_LINEUP: FDataLink->MoveBy(-FDataLink->GetActiveRecord() - 1); break;
    case SB_LINEDOWN: FDataLink->MoveBy(FDataLink->GetRecordCount() - FDataLink->GetActiveRecord()); break;
    case SB_PAGEUP: FDataLink->MoveBy(-std::max(1, GetVisibleRowCount())); break;
    case SB_PAGEDOWN: FDataLink->MoveBy(std::max(1, GetVisibleRowCount())); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(GetHandle(), SB_VERT, si);
        if (FVertProvisional) {
            // Three places: the start, the end, or the middle.
            if (si.nTrackPos <= 0) ds->First();
            else if (si.nTrackPos >= 2) ds->Last();
            // While a worker counts, the middle by key rather than a count here.
            else if (ds->GetRecordCountKnown() || !ds->CountRecordsInBackground() || !ds->GotoFraction(0.5))
                ds->SetRecNo((ds->GetRecordCount() + 1) / 2);
        } else {
            ds->SetRecNo(static_cast<int64_t>(si.nTrackPos) + 1);
        }
        break;
    }
    case SB_TOP: ds->First(); break;
    case SB_BOTTOM: ds->Last(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TDBGrid) {
    // What every windowed control shows in form files.
    P.Integer("Left", &TDBGrid::GetLeft, &TDBGrid::SetLeft);
    P.Integer("Top", &TDBGrid::GetTop, &TDBGrid::SetTop);
    P.Integer("Width", &TDBGrid::GetWidth, &TDBGrid::SetWidth);
    P.Integer("Height", &TDBGrid::GetHeight, &TDBGrid::SetHeight);
    P.Enum("Align", &TDBGrid::GetAlign, &TDBGrid::SetAlign, TAlignInfo).Default(alNone);
    P.SetOf("Anchors", &TDBGrid::GetAnchors, &TDBGrid::SetAnchors, TAnchorKindInfo).Default(TAnchors{akLeft, akTop});
    P.Color("Color", &TDBGrid::GetColor, &TDBGrid::SetColor, GridColorIdents).Default(clWindow);
    P.Boolean("Ctl3D", &TDBGrid::GetCtl3D, &TDBGrid::SetCtl3D).Default(true);
    P.Boolean("Enabled", &TDBGrid::GetEnabled, &TDBGrid::SetEnabled).Default(true);
    P.Object("Font", &TDBGrid::GetFont, &TDBGrid::SetFont).Stored(&TDBGrid::IsFontStored);
    P.String("Hint", &TDBGrid::GetHint, &TDBGrid::SetHint);
    P.Boolean("ParentColor", &TDBGrid::GetParentColor, &TDBGrid::SetParentColor).Default(false);
    P.Boolean("ParentFont", &TDBGrid::GetParentFont, &TDBGrid::SetParentFont).Default(true);
    P.Boolean("ShowHint", &TDBGrid::GetShowHint, &TDBGrid::SetShowHint).Default(false);
    P.Integer("TabOrder", &TDBGrid::GetTabOrder, &TDBGrid::SetTabOrder).NoDefault();
    P.Boolean("TabStop", &TDBGrid::GetTabStop, &TDBGrid::SetTabStop).Default(true);
    P.Boolean("Visible", &TDBGrid::GetVisible, &TDBGrid::SetVisible).Default(true);
    P.Event("OnDblClick", &TDBGrid::GetOnDblClick, &TDBGrid::SetOnDblClick);
    P.Event("OnEnter", &TDBGrid::GetOnEnter, &TDBGrid::SetOnEnter);
    P.Event("OnExit", &TDBGrid::GetOnExit, &TDBGrid::SetOnExit);
    P.Event("OnKeyDown", &TDBGrid::GetOnKeyDown, &TDBGrid::SetOnKeyDown);
    P.Event("OnKeyPress", &TDBGrid::GetOnKeyPress, &TDBGrid::SetOnKeyPress);
    P.Event("OnKeyUp", &TDBGrid::GetOnKeyUp, &TDBGrid::SetOnKeyUp);
    // The data grid's own.
    P.Component("DataSource", &TDBGrid::GetDataSource, &TDBGrid::SetDataSource);
    P.Boolean("DefaultDrawing", &TDBGrid::GetDefaultDrawing, &TDBGrid::SetDefaultDrawing).Default(true);
    P.Color("FixedColor", &TDBGrid::GetFixedColor, &TDBGrid::SetFixedColor, GridColorIdents).Default(clBtnFace);
    P.SetOf("Options", &TDBGrid::GetOptions, &TDBGrid::SetOptions, TDBGridOptionInfo)
        .Default(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                                dgConfirmDelete, dgCancelOnExit});
    P.Boolean("ReadOnly", &TDBGrid::GetReadOnly, &TDBGrid::SetReadOnly).Default(false);
    P.Object("TitleFont", &TDBGrid::GetTitleFont, &TDBGrid::SetTitleFont);
    P.Collection("Columns", &TDBGrid::GetColumns);
    P.Event("OnCellClick", &TDBGrid::GetOnCellClick, &TDBGrid::SetOnCellClick);
    P.Event("OnColEnter", &TDBGrid::GetOnColEnter, &TDBGrid::SetOnColEnter);
    P.Event("OnColExit", &TDBGrid::GetOnColExit, &TDBGrid::SetOnColExit);
    P.Event("OnColumnMoved", &TDBGrid::GetOnColumnMoved, &TDBGrid::SetOnColumnMoved);
    P.Event("OnDrawColumnCell", &TDBGrid::GetOnDrawColumnCell, &TDBGrid::SetOnDrawColumnCell);
    P.Event("OnDrawDataCell", &TDBGrid::GetOnDrawDataCell, &TDBGrid::SetOnDrawDataCell);
    P.Event("OnEditButtonClick", &TDBGrid::GetOnEditButtonClick, &TDBGrid::SetOnEditButtonClick);
    P.Event("OnTitleClick", &TDBGrid::GetOnTitleClick, &TDBGrid::SetOnTitleClick);
}

void RegisterGridClasses() {
    RegisterClass<TDBGrid>();
}

} // namespace vcl
