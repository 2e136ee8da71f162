#include "vcl/grids/DBGridColumns.h"

// Calls in: the data grid (layout, painting, editing) and form files (RTTI).
//   TColumn setters -> TCollectionItem::Changed -> TDBGridColumns::Update
//     -> TDBGridColumnsHost::ColumnsChanged
//   grid layout (csDefault) -> TDBGridColumns::BuildDefaultColumns
// Calls out: the dataset's fields (TDataSet::FindField), the host.

#include "vcl/grids/GridAxis.h"
#include "vcl/grids/Grids.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

const TEnumInfo TColumnButtonStyleInfo{"TColumnButtonStyle", {"cbsAuto", "cbsEllipsis", "cbsNone"}};
const TEnumInfo TColumnAlignmentInfo{"TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"}};
const TIdentMapping GridColorIdents{
    "TColor",
    [](int64_t Value, String& Ident) { return ColorToIdent(static_cast<TColor>(Value), Ident); },
    [](std::string_view Ident, int64_t& Value) {
        TColor c = 0;
        if (!IdentToColor(Ident, c)) return false;
        Value = static_cast<int64_t>(c);
        return true;
    }};

// ---------------------------------------------------------------------------
// TColumnTitle
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TColumnTitle) {
    P.Enum("Alignment", &TColumnTitle::GetAlignment, &TColumnTitle::SetAlignment, TColumnAlignmentInfo)
        .Stored(&TColumnTitle::IsAlignmentStored);
    P.String("Caption", &TColumnTitle::GetCaption, &TColumnTitle::SetCaption).Stored(&TColumnTitle::IsCaptionStored);
    P.Color("Color", &TColumnTitle::GetColor, &TColumnTitle::SetColor, GridColorIdents)
        .Stored(&TColumnTitle::IsColorStored);
    P.Object("Font", &TColumnTitle::GetFont, &TColumnTitle::SetFont).Stored(&TColumnTitle::IsFontStored);
}

TColumnTitle::TColumnTitle(TColumn* Column) : FColumn(Column), FFont(std::make_unique<TFont>()) {
    FFont->SetOnChange([this](TObject*) { FontChanged(); });
}

TFont* TColumnTitle::GetFont() const {
    if (!IsFontStored()) {
        TDBGridColumnsHost* g = FColumn->GetGridHost();
        TFont* def = g ? g->TitleDefaultFont() : nullptr;
        FSyncingFont = true;
        auto done = ScopeExit([this] { FSyncingFont = false; });
        if (def) FFont->Assign(def);
        else { TFont plain; FFont->Assign(&plain); }
    }
    return FFont.get();
}

void TColumnTitle::FontChanged() {
    if (FSyncingFont) return;
    FAssignedValues.Include(cvTitleFont);
    Changed();
}

TPersistent* TColumnTitle::GetOwner() const { return FColumn; }

void TColumnTitle::Changed() { FColumn->NotifyChanged(false); }

String TColumnTitle::DefaultCaption() const {
    if (TField* f = FColumn->GetField()) return f->GetDisplayLabel();
    return FColumn->GetFieldName();
}

String TColumnTitle::GetCaption() const { return IsCaptionStored() ? FCaption : DefaultCaption(); }

void TColumnTitle::SetCaption(const String& Value) {
    if (IsCaptionStored() && Value == FCaption) return;
    FCaption = Value;
    FAssignedValues.Include(cvTitleCaption);
    Changed();
}

TColor TColumnTitle::DefaultColor() const {
    TDBGridColumnsHost* g = FColumn->GetGridHost();
    return g ? g->TitleDefaultColor() : clBtnFace;
}

TColor TColumnTitle::GetColor() const { return IsColorStored() ? FColor : DefaultColor(); }

void TColumnTitle::SetColor(TColor Value) {
    if (IsColorStored() && Value == FColor) return;
    FColor = Value;
    FAssignedValues.Include(cvTitleColor);
    Changed();
}

TAlignment TColumnTitle::GetAlignment() const { return IsAlignmentStored() ? FAlignment : taLeftJustify; }

void TColumnTitle::SetAlignment(TAlignment Value) {
    if (IsAlignmentStored() && Value == FAlignment) return;
    FAlignment = Value;
    FAssignedValues.Include(cvTitleAlignment);
    Changed();
}

void TColumnTitle::RestoreDefaults() {
    bool had = !FAssignedValues.Empty();
    FAssignedValues = TColumnValues{};
    FCaption.clear();
    if (had) Changed();
}

void TColumnTitle::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TColumnTitle*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    TColumnValues sv = src->FAssignedValues;
    if (sv.Contains(cvTitleCaption)) SetCaption(src->FCaption);
    if (sv.Contains(cvTitleColor)) SetColor(src->FColor);
    if (sv.Contains(cvTitleAlignment)) SetAlignment(src->FAlignment);
    if (sv.Contains(cvTitleFont)) SetFont(src->FFont.get());
}

// ---------------------------------------------------------------------------
// TColumn
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TColumn) {
    P.Enum("Alignment", &TColumn::GetAlignment, &TColumn::SetAlignment, TColumnAlignmentInfo)
        .Stored(&TColumn::IsAlignmentStored);
    P.Enum("ButtonStyle", &TColumn::GetButtonStyle, &TColumn::SetButtonStyle, TColumnButtonStyleInfo)
        .Default(cbsAuto);
    P.Object("Font", &TColumn::GetFont, &TColumn::SetFont).Stored(&TColumn::IsFontStored);
    P.Enum("ImeMode", &TColumn::GetImeMode, &TColumn::SetImeMode, TImeModeInfo).Stored(&TColumn::IsImeModeStored);
    P.String("ImeName", &TColumn::GetImeName, &TColumn::SetImeName).Stored(&TColumn::IsImeNameStored);
    P.Object("PickList", &TColumn::GetPickList, &TColumn::SetPickList).Stored(&TColumn::IsPickListStored);
    P.Color("Color", &TColumn::GetColor, &TColumn::SetColor, GridColorIdents).Stored(&TColumn::IsColorStored);
    P.Integer("DropDownRows", &TColumn::GetDropDownRows, &TColumn::SetDropDownRows).Default(7);
    P.Boolean("Expanded", &TColumn::GetExpanded, &TColumn::SetExpanded).Default(true);
    P.String("FieldName", &TColumn::GetFieldName, &TColumn::SetFieldName);
    P.Boolean("ReadOnly", &TColumn::GetReadOnly, &TColumn::SetReadOnly).Stored(&TColumn::IsReadOnlyStored);
    P.Object("Title", &TColumn::GetTitle, &TColumn::SetTitle);
    P.Boolean("Visible", &TColumn::GetVisible, &TColumn::SetVisible).Default(true);
    P.Integer("Width", &TColumn::GetWidth, &TColumn::SetWidth).Stored(&TColumn::IsWidthStored);
}

TColumn::TColumn(TCollection* Collection) : TCollectionItem(Collection), FFont(std::make_unique<TFont>()) {
    FFont->SetOnChange([this](TObject*) { FontChanged(); });
}

TFont* TColumn::GetFont() const {
    if (!IsFontStored()) {
        TDBGridColumnsHost* g = GetGridHost();
        TFont* def = g ? g->ColumnDefaultFont() : nullptr;
        FSyncingFont = true;
        auto done = ScopeExit([this] { FSyncingFont = false; });
        if (def) FFont->Assign(def);
        else { TFont plain; FFont->Assign(&plain); }
    }
    return FFont.get();
}

void TColumn::FontChanged() {
    if (FSyncingFont) return;
    FAssignedValues.Include(cvFont);
    Changed(false);
}

TStrings* TColumn::GetPickList() const {
    if (!FPickList) {
        FPickList = std::make_unique<TStringList>();
        TColumn* self = const_cast<TColumn*>(this);
        FPickList->SetOnChange([self](TObject*) { self->Changed(false); });
    }
    return FPickList.get();
}

void TColumn::SetImeMode(TImeMode Value) {
    if (IsImeModeStored() && Value == FImeMode) return;
    FImeMode = Value;
    FAssignedValues.Include(cvImeMode);
    Changed(false);
}

void TColumn::SetImeName(const String& Value) {
    if (IsImeNameStored() && Value == FImeName) return;
    FImeName = Value;
    FAssignedValues.Include(cvImeName);
    Changed(false);
}

TColumn::~TColumn() = default;

TColumnValues TColumn::GetAssignedValues() const {
    return FTitle ? FAssignedValues + FTitle->GetAssignedValues() : FAssignedValues;
}

TColumnTitle* TColumn::CreateTitle() { return new TColumnTitle(this); }

TColumnTitle* TColumn::GetTitle() const {
    if (!FTitle) FTitle.reset(const_cast<TColumn*>(this)->CreateTitle());
    return FTitle.get();
}

TDBGridColumns* TColumn::GetColumns() const { return dynamic_cast<TDBGridColumns*>(GetCollection()); }

TDBGridColumnsHost* TColumn::GetGridHost() const {
    TDBGridColumns* c = GetColumns();
    return c ? c->GetGridHost() : nullptr;
}

void TColumn::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    FFieldName = Value;
    FField = nullptr;
    Changed(false);
}

TField* TColumn::GetField() const {
    if (FFieldName.empty()) return nullptr;
    TDBGridColumnsHost* g = GetGridHost();
    TDataSet* ds = g ? g->ColumnsDataSet() : nullptr;
    if (!ds) {
        FField = nullptr;
        return nullptr;
    }
    // The cached pointer is only compared until the dataset still lists it:
    // default fields are freed when the dataset closes.
    // The name as written is by far the usual case: the locale's comparison only otherwise.
    if (FField && ds->GetFields().IndexOf(FField) >= 0 &&
        (FField->GetFieldName() == FFieldName || AnsiCompareText(FField->GetFieldName(), FFieldName) == 0))
        return FField;
    FField = ds->FindField(FFieldName);
    return FField;
}

void TColumn::SetField(TField* Value) {
    if (Value == FField && (!Value || Value->GetFieldName() == FFieldName)) return;
    FField = Value;
    if (Value) FFieldName = Value->GetFieldName();
    Changed(false);
}

int TColumn::DefaultWidth() const {
    TDBGridColumnsHost* g = GetGridHost();
    return g ? g->ColumnDefaultWidth(const_cast<TColumn*>(this)) : 64;
}

int TColumn::GetWidth() const {
    if (!GetShowing()) return -1;
    return FAssignedValues.Contains(cvWidth) ? FWidth : DefaultWidth();
}

void TColumn::SetWidth(int Value) {
    // -1 is what a hidden column reads; anything beyond a screen is a broken file.
    if (Value < -1 || Value > MaxCellExtent)
        throw EInvalidGridOperation(Format("Column width %d is outside -1..%d", {static_cast<int64_t>(Value),
                                                                                static_cast<int64_t>(MaxCellExtent)}));
    if (FAssignedValues.Contains(cvWidth) && Value == FWidth) return;
    FWidth = Value;
    FAssignedValues.Include(cvWidth);
    Changed(false);
}

TColor TColumn::DefaultColor() const {
    TDBGridColumnsHost* g = GetGridHost();
    return g ? g->ColumnDefaultColor() : clWindow;
}

TColor TColumn::GetColor() const { return FAssignedValues.Contains(cvColor) ? FColor : DefaultColor(); }

void TColumn::SetColor(TColor Value) {
    if (FAssignedValues.Contains(cvColor) && Value == FColor) return;
    FColor = Value;
    FAssignedValues.Include(cvColor);
    Changed(false);
}

TAlignment TColumn::DefaultAlignment() const {
    TField* f = GetField();
    return f ? f->GetAlignment() : taLeftJustify;
}

TAlignment TColumn::GetAlignment() const {
    return FAssignedValues.Contains(cvAlignment) ? FAlignment : DefaultAlignment();
}

void TColumn::SetAlignment(TAlignment Value) {
    if (FAssignedValues.Contains(cvAlignment) && Value == FAlignment) return;
    FAlignment = Value;
    FAssignedValues.Include(cvAlignment);
    Changed(false);
}

bool TColumn::DefaultReadOnly() const {
    TDBGridColumnsHost* g = GetGridHost();
    if (g && g->ColumnsReadOnly()) return true;
    TField* f = GetField();
    return f && f->GetReadOnly();
}

bool TColumn::GetReadOnly() const {
    return FAssignedValues.Contains(cvReadOnly) ? FReadOnly : DefaultReadOnly();
}

void TColumn::SetReadOnly(bool Value) {
    if (FAssignedValues.Contains(cvReadOnly) && Value == FReadOnly) return;
    FReadOnly = Value;
    FAssignedValues.Include(cvReadOnly);
    Changed(false);
}

void TColumn::SetButtonStyle(TColumnButtonStyle Value) {
    if (Value == FButtonStyle) return;
    FButtonStyle = Value;
    Changed(false);
}

void TColumn::SetDropDownRows(int Value) {
    if (Value == FDropDownRows) return;
    FDropDownRows = Value;
    Changed(false);
}

void TColumn::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    Changed(true);
}

void TColumn::SetExpanded(bool Value) {
    if (Value == FExpanded) return;
    FExpanded = Value;
    // Reported even though no column here expands: a descendant's hierarchy
    // relies on the grid laying out again after the base setter.
    Changed(true);
}

void TColumn::RestoreDefaults() {
    TCollection* c = GetCollection();
    if (c) c->BeginUpdate();
    auto end = ScopeExit([c] { if (c) c->EndUpdate(); });
    GetTitle()->RestoreDefaults();
    FAssignedValues = TColumnValues{};
    FButtonStyle = cbsAuto;
    FDropDownRows = 7;
    if (FPickList) FPickList->Clear();
    Changed(false);
}

void TColumn::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TColumn*>(Source);
    if (!src) {
        inherited::Assign(Source);
        return;
    }
    TCollection* c = GetCollection();
    if (c) c->BeginUpdate();
    auto end = ScopeExit([c] { if (c) c->EndUpdate(); });
    RestoreDefaults();
    SetFieldName(src->FFieldName);
    TColumnValues sv = src->FAssignedValues;
    if (sv.Contains(cvColor)) SetColor(src->FColor);
    if (sv.Contains(cvWidth)) SetWidth(src->FWidth);
    if (sv.Contains(cvAlignment)) SetAlignment(src->FAlignment);
    if (sv.Contains(cvReadOnly)) SetReadOnly(src->FReadOnly);
    if (sv.Contains(cvFont)) SetFont(src->FFont.get());
    if (sv.Contains(cvImeMode)) SetImeMode(src->FImeMode);
    if (sv.Contains(cvImeName)) SetImeName(src->FImeName);
    if (src->FPickList) SetPickList(src->FPickList.get());
    SetButtonStyle(src->FButtonStyle);
    SetDropDownRows(src->FDropDownRows);
    GetTitle()->Assign(src->GetTitle());
    SetVisible(src->FVisible);
    SetExpanded(src->FExpanded);
}

void TColumn::SetIndex(int Value) { inherited::SetIndex(Value); }

String TColumn::GetDisplayName() {
    if (!FFieldName.empty()) return FFieldName;
    return inherited::GetDisplayName();
}

// ---------------------------------------------------------------------------
// TDBGridColumns
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TDBGridColumns) {}

TDBGridColumns::TDBGridColumns(TDBGridColumnsHost* Grid, TClass ColumnClass)
    : TCollection(ColumnClass), FGrid(Grid) {}

TPersistent* TDBGridColumns::GetOwner() const { return FGrid ? FGrid->ColumnsHostComponent() : nullptr; }

void TDBGridColumns::Update(TCollectionItem* Item) {
    if (!FGrid) return;
    TComponent* g = FGrid->ColumnsHostComponent();
    if (g && g->GetComponentState().Contains(csLoading)) return;
    FGrid->ColumnsChanged(static_cast<TColumn*>(Item));
}

TColumn* TDBGridColumns::Add() {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    // Default columns are the grid's own; a user column replaces them all.
    if (GetState() == csDefault) Clear();
    return As<TColumn>(TCollection::Add());
}

TDBGridColumnsState TDBGridColumns::GetState() const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItem(i)->IsStored()) return csCustomized;
    return csDefault;
}

void TDBGridColumns::SetState(TDBGridColumnsState Value) {
    if (Value == GetState()) return;
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    if (Value == csDefault) {
        Clear();
    } else {
        for (int i = 0; i < GetCount(); ++i) GetItem(i)->SetStored(true);
    }
}

void TDBGridColumns::RebuildColumns() {
    TDataSet* ds = FGrid ? FGrid->ColumnsDataSet() : nullptr;
    if (!ds || !ds->GetActive()) return;
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    for (int i = 0; i < ds->GetFieldCount(); ++i) {
        TField* f = ds->GetFields()[i];
        if (!f->GetVisible()) continue;
        auto* c = As<TColumn>(TCollection::Add());
        c->SetField(f);
    }
}

void TDBGridColumns::RestoreDefaults() {
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    for (int i = 0; i < GetCount(); ++i) GetItem(i)->RestoreDefaults();
}

void TDBGridColumns::BuildDefaultColumns(TDataSet* DataSet) {
    std::vector<TField*> fields;
    if (DataSet && DataSet->GetActive())
        for (int i = 0; i < DataSet->GetFieldCount(); ++i)
            if (DataSet->GetFields()[i]->GetVisible()) fields.push_back(DataSet->GetFields()[i]);
    bool same = GetCount() == static_cast<int>(fields.size());
    for (int i = 0; same && i < GetCount(); ++i)
        same = !GetItem(i)->IsStored() && GetItem(i)->GetField() == fields[static_cast<size_t>(i)];
    if (same) return;
    // The grid calls this from its own layout: no change notice goes back to it.
    TDBGridColumnsHost* grid = FGrid;
    FGrid = nullptr;
    auto restore = ScopeExit([this, grid] { FGrid = grid; });
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    for (TField* f : fields) {
        auto* c = As<TColumn>(TCollection::Add());
        c->SetStored(false);
        c->SetField(f);
    }
}

} // namespace vcl
