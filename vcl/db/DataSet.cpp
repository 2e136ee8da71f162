#include "vcl/db/DataSet.h"

#include <algorithm>

#include "vcl/rtl/ScopeExit.h"

// Call flow (this file: opening, fields, values, calculated fields, events):
//   Open/Close -> SetActive -> DoOpen (OpenSource, BindFields, window First)
//                           -> DoClose (CloseSource, DestroyDefaultFields)
//   TField reads   -> ReadFieldValue  -> CalculateFields when the buffer's
//                                        calculated values are stale
//   TField writes  -> WriteFieldValue -> OnValidate, OnChange, deFieldChange
//   every change   -> DataEvent -> TDataSource::DataEvent -> TDataLink::DataEvent
// Navigation is in DataSetNav.cpp, editing in DataSetEdit.cpp.

namespace vcl {

VCL_CLASS_INFO(TDataSet) {
    P.Boolean("Active", &TDataSet::GetActive, &TDataSet::SetActive).Default(false);
    P.Boolean("AutoCalcFields", &TDataSet::GetAutoCalcFields, &TDataSet::SetAutoCalcFields).Default(true);
    P.String("Filter", [](TDataSet* d) { return d->GetFilter(); }, &TDataSet::SetFilter);
    P.Boolean("Filtered", &TDataSet::GetFiltered, &TDataSet::SetFiltered).Default(false);
    P.Event("BeforeOpen", &TDataSet::GetBeforeOpen, &TDataSet::SetBeforeOpen);
    P.Event("AfterOpen", &TDataSet::GetAfterOpen, &TDataSet::SetAfterOpen);
    P.Event("BeforeClose", &TDataSet::GetBeforeClose, &TDataSet::SetBeforeClose);
    P.Event("AfterClose", &TDataSet::GetAfterClose, &TDataSet::SetAfterClose);
    P.Event("BeforeInsert", &TDataSet::GetBeforeInsert, &TDataSet::SetBeforeInsert);
    P.Event("AfterInsert", &TDataSet::GetAfterInsert, &TDataSet::SetAfterInsert);
    P.Event("BeforeEdit", &TDataSet::GetBeforeEdit, &TDataSet::SetBeforeEdit);
    P.Event("AfterEdit", &TDataSet::GetAfterEdit, &TDataSet::SetAfterEdit);
    P.Event("BeforePost", &TDataSet::GetBeforePost, &TDataSet::SetBeforePost);
    P.Event("AfterPost", &TDataSet::GetAfterPost, &TDataSet::SetAfterPost);
    P.Event("BeforeCancel", &TDataSet::GetBeforeCancel, &TDataSet::SetBeforeCancel);
    P.Event("AfterCancel", &TDataSet::GetAfterCancel, &TDataSet::SetAfterCancel);
    P.Event("BeforeDelete", &TDataSet::GetBeforeDelete, &TDataSet::SetBeforeDelete);
    P.Event("AfterDelete", &TDataSet::GetAfterDelete, &TDataSet::SetAfterDelete);
    P.Event("BeforeScroll", &TDataSet::GetBeforeScroll, &TDataSet::SetBeforeScroll);
    P.Event("AfterScroll", &TDataSet::GetAfterScroll, &TDataSet::SetAfterScroll);
    P.Event("OnCalcFields", &TDataSet::GetOnCalcFields, &TDataSet::SetOnCalcFields);
    P.Event("OnNewRecord", &TDataSet::GetOnNewRecord, &TDataSet::SetOnNewRecord);
}

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(this) {}

TDataSet::~TDataSet() {
    // Descendants close in their own destructors (CloseSource is theirs);
    // what is left here must not call into them. A descendant that did not
    // close still shows its links a closed dataset.
    FState = dsInactive;
    FWindow.Detach();
    FActiveRecord = -1;
    FSource = nullptr;
    for (TDataSource* ds : std::vector<TDataSource*>(FDataSources)) {
        ds->FDataSet = nullptr;
        ds->RemoveFreeNotification(this);
        for (TDataLink* l : std::vector<TDataLink*>(ds->FLinks)) l->UpdateState();
    }
    FDataSources.clear();
    DestroyDefaultFields();
    for (TField* f : FFields.FList) f->FDataSet = nullptr;
    FFields.FList.clear();
}

void TDataSet::DatabaseError(const String& Message) const {
    throw EDatabaseError(GetName().empty() ? Message : GetName() + ": " + Message);
}

void TDataSet::CheckActive() const {
    if (!GetActive()) DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (GetActive()) DatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::CheckCanModify() const {
    if (!GetCanModify()) DatabaseError("Cannot modify a read-only dataset");
}

bool TDataSet::GetCanModify() const { return GetActive() && !FReadOnly && FSource && FSource->CanModify(); }

void TDataSet::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    if (Value && (FState == dsEdit || FState == dsInsert)) Cancel();
    FReadOnly = Value;
    if (GetActive()) DataEvent(deUpdateState, 0);
}

void TDataSet::SetActive(bool Value) {
    if (GetComponentState().Contains(csLoading)) {
        // Connections and lookup datasets may not be read yet.
        FStreamedActive = Value;
        return;
    }
    if (Value == GetActive()) return;
    if (FInEvent) DatabaseError("Cannot open or close a dataset from its own open or close events");
    if (Value) DoOpen();
    else DoClose();
}

void TDataSet::DoOpen() {
    {
        FInEvent = true;
        auto done = ScopeExit([&] { FInEvent = false; });
        Fire(FBeforeOpen);
    }
    FSource = OpenSource();
    try {
        BindFields();
        FSource->SetFilter(MakeFilter(FFilterText, FFiltered, FFilterOptions));
        FWindow.Attach(FSource, FFieldDefs.GetCount());
        int want = 1;
        for (TDataSource* ds : FDataSources)
            for (TDataLink* l : ds->FLinks) want = std::max(want, l->FBufferCount);
        FWindow.SetCapacity(want);
        FWindow.First();
    } catch (...) {
        FWindow.Detach();
        DestroyDefaultFields();
        for (TField* f : FFields.FList) { f->FFieldNo = 0; f->FCalcSlot = -1; }
        FSource = nullptr;
        CloseSource();
        throw;
    }
    FState = dsBrowse;
    FModified = false;
    ResetActive();
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FLinks) l->FFirstRecord = 0;
    DataEvent(deUpdateState, 0);
    FInEvent = true;
    auto done = ScopeExit([&] { FInEvent = false; });
    Fire(FAfterOpen);
}

void TDataSet::DoClose() {
    {
        FInEvent = true;
        auto done = ScopeExit([&] { FInEvent = false; });
        Fire(FBeforeClose);
    }
    // Pending edits are discarded, as closing promises; links learn the state
    // first so they drop their field references before default fields go.
    FState = dsInactive;
    FModified = false;
    FWindow.Detach();
    FActiveRecord = -1;
    DataEvent(deUpdateState, 0);
    FSource = nullptr;
    CloseSource();
    DestroyDefaultFields();
    for (TField* f : FFields.FList) { f->FFieldNo = 0; f->FCalcSlot = -1; }
    FInEvent = true;
    auto done = ScopeExit([&] { FInEvent = false; });
    Fire(FAfterClose);
}

namespace {
int TypeFamily(TFieldType t) {
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: return 1;
    case ftFloat: case ftCurrency: case ftBCD: return 2;
    case ftString: case ftFixedChar: case ftWideString: return 3;
    case ftDate: case ftTime: case ftDateTime: return 4;
    case ftBlob: case ftMemo: case ftGraphic: case ftFmtMemo: case ftBytes: case ftVarBytes: case ftTypedBinary: return 5;
    case ftBoolean: return 6;
    default: return 100 + static_cast<int>(t);
    }
}
} // namespace

void TDataSet::BindFields() {
    if (FFields.GetCount() == 0) {
        FDefaultFields = true;
        for (int i = 0; i < FFieldDefs.GetCount(); ++i) FFieldDefs.GetItem(i).CreateField(this, this)->FDefaultField = true;
    } else {
        FDefaultFields = false;
    }
    int slot = 0;
    for (TField* f : FFields.FList) {
        if (f->FFieldKind == fkData) {
            TFieldDef* def = FFieldDefs.Find(f->FFieldName);
            if (!def) DatabaseError(Format("Field '%s' not found", {f->FFieldName}));
            if (TypeFamily(def->DataType) != TypeFamily(f->FDataType))
                DatabaseError(Format("Type mismatch for field '%s', expecting: %s actual: %s",
                                     {f->FFieldName, FieldTypeName(f->FDataType), FieldTypeName(def->DataType)}));
            f->FFieldNo = def->FieldNo;
            f->FCalcSlot = -1;
        } else {
            f->FFieldNo = 0;
            f->FCalcSlot = slot++;
        }
    }
    FCalcFieldCount = slot;
}

void TDataSet::DestroyDefaultFields() {
    if (!FDefaultFields) return;
    FDefaultFields = false;
    std::vector<TField*> own;
    for (TField* f : FFields.FList)
        if (f->FDefaultField) own.push_back(f);
    for (TField* f : own) f->Free();
}

void TDataSet::AddField(TField* Field) {
    FFields.FList.push_back(Field);
    Field->FDataSet = this;
}

void TDataSet::RemoveField(TField* Field) {
    auto& list = FFields.FList;
    list.erase(std::remove(list.begin(), list.end(), Field), list.end());
    Field->FDataSet = nullptr;
    // Only a field being destroyed leaves an open dataset: controls showing
    // it must lay out again before they paint.
    if (GetActive()) DataEvent(deLayoutChange, 0);
}

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
}

void TDataSet::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TField* f : std::vector<TField*>(FFields.FList))
        if (f->GetOwner() == Root && !f->FDefaultField) Proc(f);
}

void TDataSet::Loaded() {
    TComponent::Loaded();
    if (FStreamedActive) {
        FStreamedActive = false;
        SetActive(true);
    }
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

Variant TDataSet::ReadFieldValue(const TField* Field) const {
    if (!GetActive()) return Variant::Null();
    const int buf = FState == dsCalcFields ? FCalcBuffer : FActiveRecord;
    if (buf < 0 || buf >= FWindow.Count()) return Variant::Null();
    TDataSet* self = const_cast<TDataSet*>(this);
    TRecordBuffer& b = self->FWindow.Buffer(buf);
    if (Field->FFieldKind == fkData) {
        const int i = Field->FFieldNo - 1;
        return i >= 0 && i < static_cast<int>(b.Data.size()) ? b.Data[static_cast<size_t>(i)] : Variant::Null();
    }
    if (!b.CalcValid && FState != dsCalcFields) self->CalculateFields(buf);
    const int s = Field->FCalcSlot;
    return s >= 0 && s < static_cast<int>(b.Calc.size()) ? b.Calc[static_cast<size_t>(s)] : Variant::Null();
}

const Variant* TDataSet::PeekFieldValue(const TField* Field) const {
    if (!GetActive() || Field->FFieldKind != fkData) return nullptr;
    const int buf = FState == dsCalcFields ? FCalcBuffer : FActiveRecord;
    if (buf < 0 || buf >= FWindow.Count()) return nullptr;
    const TRecordBuffer& b = const_cast<TDataSet*>(this)->FWindow.Buffer(buf);
    const int i = Field->FFieldNo - 1;
    return i >= 0 && i < static_cast<int>(b.Data.size()) ? &b.Data[static_cast<size_t>(i)] : nullptr;
}

void TDataSet::WriteFieldValue(TField* Field, const Variant& Value) {
    CheckActive();
    const TFieldKind kind = Field->FFieldKind;
    if (FState == dsCalcFields) {
        if (kind == fkData) DatabaseError(Format("Field '%s' cannot be modified", {Field->FFieldName}));
        TRecordBuffer& b = FWindow.Buffer(FCalcBuffer);
        b.Calc[static_cast<size_t>(Field->FCalcSlot)] = Value;
        return;
    }
    if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    if (Field->FReadOnly || kind == fkCalculated) DatabaseError(Format("Field '%s' cannot be modified", {Field->FFieldName}));
    if (kind == fkLookup) {
        // Writing a lookup field chooses the lookup record by its result
        // value and copies that record's keys into the key fields.
        if (!Field->FLookupDataSet) DatabaseError(Format("Field '%s' has no lookup dataset", {Field->FFieldName}));
        std::vector<TField*> keys = FieldList(Field->FKeyFields);
        std::vector<Variant> values;
        if (!VarIsClear(Value)) {
            TDataSet* lds = Field->FLookupDataSet;
            std::vector<TField*> lkeys = lds->FieldList(Field->FLookupKeyFields);
            for (TField* lk : lkeys) {
                Variant v = lds->Lookup(Field->FLookupResultField, std::vector<Variant>{Value}, lk->GetFieldName());
                if (VarIsClear(v)) DatabaseError(Format("'%s' is not a value of lookup field '%s'", {VarToStr(Value), Field->FFieldName}));
                values.push_back(v);
            }
        } else {
            values.assign(keys.size(), Variant::Null());
        }
        if (values.size() != keys.size()) DatabaseError(Format("Field '%s' has key lists of different lengths", {Field->FFieldName}));
        for (size_t i = 0; i < keys.size(); ++i) keys[i]->SetAsVariant(values[i]);
        return;
    }
    const int cur = FWindow.Current();
    if (cur < 0) DatabaseError("No current record");
    ResetActive();
    TRecordBuffer& b = FWindow.Buffer(cur);
    Variant* slot;
    if (kind == fkData) slot = &b.Data[static_cast<size_t>(Field->FFieldNo - 1)];
    else {
        if (!b.CalcValid) CalculateFields(cur);
        slot = &b.Calc[static_cast<size_t>(Field->FCalcSlot)];
    }
    Variant old = *slot;
    *slot = Value;
    if (Field->FOnValidate) {
        try {
            Field->FOnValidate(Field);
        } catch (...) {
            *slot = old;
            throw;
        }
    }
    if (kind == fkData) {
        FChanged[static_cast<size_t>(Field->FFieldNo - 1)] = true;
        if (FAutoCalcFields) b.CalcValid = false;
    }
    FModified = true;
    if (Field->FOnChange) Field->FOnChange(Field);
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

void TDataSet::CalculateFields(int BufferIndex) {
    TRecordBuffer& b = FWindow.Buffer(BufferIndex);
    // Marked first: OnCalcFields reading its own fields must not recurse.
    b.CalcValid = true;
    b.Calc.assign(static_cast<size_t>(FCalcFieldCount), Variant::Null());
    if (FCalcFieldCount == 0) return;
    const TDataSetState saved = FState;
    const int savedBuffer = FCalcBuffer;
    FState = dsCalcFields;
    FCalcBuffer = BufferIndex;
    auto restore = ScopeExit([&] { FState = saved; FCalcBuffer = savedBuffer; });
    for (TField* f : FFields.FList)
        if (f->FFieldKind == fkLookup) b.Calc[static_cast<size_t>(f->FCalcSlot)] = LookupFieldValue(f);
    Fire(FOnCalcFields);
}

Variant TDataSet::LookupFieldValue(TField* Field) {
    TDataSet* lds = Field->FLookupDataSet;
    if (!lds || !lds->GetActive() || Field->FKeyFields.empty()) return Variant::Null();
    std::vector<Variant> keys;
    String cacheKey;
    for (TField* k : FieldList(Field->FKeyFields)) {
        Variant v = k->GetAsVariant();
        if (VarIsClear(v)) return Variant::Null();
        cacheKey += static_cast<char>('0' + static_cast<int>(v.VarType()));
        cacheKey += VarToStr(v);
        cacheKey += '\x1f';
        keys.push_back(std::move(v));
    }
    if (Field->FLookupCache) {
        auto it = Field->FLookupCacheMap.find(cacheKey);
        if (it != Field->FLookupCacheMap.end()) return it->second;
    }
    Variant result = lds->Lookup(Field->FLookupKeyFields, keys, Field->FLookupResultField);
    if (Field->FLookupCache) Field->FLookupCacheMap.emplace(cacheKey, result);
    return result;
}

// ---------------------------------------------------------------------------
// Events to links
// ---------------------------------------------------------------------------

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info) {
    if (FDisableCount > 0 && Event != deUpdateRecord && Event != deCheckBrowseMode && Event != deFocusControl) {
        if (Event == deUpdateState) FPendingStateChange = true;
        else FPendingDataChange = true;
        // Links keep a valid view of the window even while they are not told.
        for (TDataSource* ds : FDataSources)
            for (TDataLink* l : ds->FLinks) l->UpdateRange();
        return;
    }
    NotifyLinks(Event, Info);
}

void TDataSet::NotifyLinks(TDataEvent Event, intptr_t Info) {
    for (TDataSource* ds : std::vector<TDataSource*>(FDataSources)) ds->DataEvent(Event, Info);
}

void TDataSet::ShiftLinks(int Shift) {
    if (Shift == 0) return;
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FLinks) l->FFirstRecord -= Shift;
}

void TDataSet::UpdateBufferCount() {
    if (!GetActive()) return;
    int want = 1;
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FLinks) want = std::max(want, l->FBufferCount);
    if (want == FWindow.Capacity()) return;
    const int shift = FWindow.SetCapacity(want);
    ResetActive();
    ShiftLinks(shift);
    for (TDataSource* ds : FDataSources)
        for (TDataLink* l : ds->FLinks) l->UpdateRange();
}

void TDataSet::DisableControls() {
    if (FDisableCount++ == 0) FPendingDataChange = FPendingStateChange = false;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0 || --FDisableCount > 0) return;
    const bool state = FPendingStateChange, data = FPendingDataChange;
    FPendingStateChange = FPendingDataChange = false;
    if (state) NotifyLinks(deUpdateState, 0);
    if (data || state) NotifyLinks(deDataSetChange, 0);
}

String TDataSet::CheckDataSet() const {
    if (!GetActive()) return FWindow.Count() == 0 ? "" : "a closed dataset holds buffers";
    String w = FWindow.CheckWindow();
    if (!w.empty()) return w;
    for (TDataSource* ds : FDataSources) {
        if (ds->FDataSet != this) return "a data source does not point back to its dataset";
        for (TDataLink* l : ds->FLinks) {
            if (l->FDataSource != ds) return "a data link does not point back to its source";
            if (!l->FActive) continue;
            if (FWindow.Count() > 0) {
                const int a = FWindow.Current() - l->FFirstRecord;
                if (l->FFirstRecord < 0 || a < 0 || a >= l->FBufferCount)
                    return Format("a link's window [%d, +%d) does not hold the current record %d",
                                  {l->FFirstRecord, l->FBufferCount, FWindow.Current()});
            }
        }
    }
    return "";
}

} // namespace vcl
