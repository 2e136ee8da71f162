#include "vcl/db/DataSet.h"

#include "vcl/rtl/ScopeExit.h"

// Call flow:
//   TDataSet::DataEvent -> TDataSource::DataEvent -> every TDataLink::DataEvent
//        -> UpdateRange (the link's view follows the current record)
//        -> the virtual notification (DataSetScrolled, DataSetChanged, ...)
//        then the source's OnDataChange / OnStateChange / OnUpdateData.
//   TDataLink::SetBufferCount -> TDataSet::UpdateBufferCount -> TRecordWindow::SetCapacity

namespace vcl {

// ---------------------------------------------------------------------------
// TDataSource
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TDataSource) {
    P.Boolean("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit).Default(true);
    P.Component("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
    P.Boolean("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled).Default(true);
    P.Event("OnDataChange", &TDataSource::GetOnDataChange, &TDataSource::SetOnDataChange);
    P.Event("OnStateChange", &TDataSource::GetOnStateChange, &TDataSource::SetOnStateChange);
    P.Event("OnUpdateData", &TDataSource::GetOnUpdateData, &TDataSource::SetOnUpdateData);
}

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource() {
    for (TDataLink* l : std::vector<TDataLink*>(FLinks)) {
        l->FDataSource = nullptr;
        l->FActive = l->FEditing = false;
    }
    FLinks.clear();
    if (FDataSet) {
        auto& list = FDataSet->FDataSources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FDataSet->RemoveFreeNotification(this);
        FDataSet->UpdateBufferCount();
        FDataSet = nullptr;
    }
}

void TDataSource::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        auto& list = FDataSet->FDataSources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        FDataSet->RemoveFreeNotification(this);
        FDataSet->UpdateBufferCount();
    }
    FDataSet = Value;
    if (Value) {
        Value->FDataSources.push_back(this);
        Value->FreeNotification(this);
        for (TDataLink* l : FLinks) l->FFirstRecord = 0;
        Value->UpdateBufferCount();
    }
    NotifyState();
}

void TDataSource::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    NotifyState();
}

TDataSetState TDataSource::GetState() const {
    return FEnabled && FDataSet ? FDataSet->GetState() : dsInactive;
}

void TDataSource::Edit() {
    if (FAutoEdit && GetState() == dsBrowse) FDataSet->Edit();
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDataSet) {
        // Reached only when the dataset did not detach itself first; compare
        // pointers only, the dataset may be half destroyed.
        FDataSet = nullptr;
        for (TDataLink* l : std::vector<TDataLink*>(FLinks)) l->UpdateState();
    }
}

void TDataSource::NotifyState() {
    for (TDataLink* l : std::vector<TDataLink*>(FLinks)) l->UpdateState();
    TDataSetState s = GetState();
    if (s != FLastState) {
        FLastState = s;
        if (FOnStateChange) FOnStateChange(this);
    }
}

void TDataSource::DataEvent(TDataEvent Event, intptr_t Info) {
    if (Event == deUpdateState) {
        NotifyState();
        return;
    }
    if (!FEnabled) return;
    for (TDataLink* l : std::vector<TDataLink*>(FLinks)) l->DataEvent(Event, Info);
    switch (Event) {
    case deFieldChange:
        if (FOnDataChange) FOnDataChange(this, reinterpret_cast<TField*>(Info));
        break;
    case deRecordChange: case deDataSetChange: case deDataSetScroll: case deLayoutChange:
        if (FOnDataChange) FOnDataChange(this, nullptr);
        break;
    case deUpdateRecord:
        if (FOnUpdateData) FOnUpdateData(this);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// TDataLink
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TDataLink) {}

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
    // Quietly: the derived part is gone, so no notifications.
    if (FDataSource) {
        auto& list = FDataSource->FLinks;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (FDataSource->FDataSet) FDataSource->FDataSet->UpdateBufferCount();
        FDataSource = nullptr;
    }
}

TDataSet* TDataLink::GetDataSet() const { return FDataSource ? FDataSource->FDataSet : nullptr; }

void TDataLink::SetDataSource(TDataSource* Value) {
    if (Value == FDataSource) return;
    if (FDataSource) {
        auto& list = FDataSource->FLinks;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (FDataSource->FDataSet) FDataSource->FDataSet->UpdateBufferCount();
    }
    FDataSource = Value;
    FFirstRecord = 0;
    if (Value) {
        Value->FLinks.push_back(this);
        if (Value->FDataSet) Value->FDataSet->UpdateBufferCount();
    }
    UpdateState();
}

void TDataLink::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    UpdateState();
}

void TDataLink::SetBufferCount(int Value) {
    Value = std::max(Value, 1);
    if (Value == FBufferCount) return;
    FBufferCount = Value;
    if (TDataSet* ds = GetDataSet()) ds->UpdateBufferCount();
    UpdateRange();
}

int TDataLink::GetRecordCount() const {
    TDataSet* ds = GetDataSet();
    if (!FActive || !ds) return 0;
    return std::clamp(ds->FWindow.Count() - FFirstRecord, 0, FBufferCount);
}

int TDataLink::GetActiveRecord() const {
    TDataSet* ds = GetDataSet();
    if (!FActive || !ds || ds->FWindow.Count() == 0) return 0;
    return ds->FActiveRecord - FFirstRecord;
}

void TDataLink::SetActiveRecord(int Value) {
    TDataSet* ds = GetDataSet();
    if (!FActive || !ds) return;
    ds->FActiveRecord = Value + FFirstRecord;
}

bool TDataLink::GetBOF() const { TDataSet* ds = GetDataSet(); return ds ? ds->GetBOF() : true; }
bool TDataLink::GetEOF() const { TDataSet* ds = GetDataSet(); return ds ? ds->GetEOF() : true; }

bool TDataLink::Edit() {
    if (!FReadOnly && FDataSource) FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord() {
    FUpdating = true;
    auto done = ScopeExit([&] { FUpdating = false; });
    UpdateData();
}

int TDataLink::MoveBy(int Distance) {
    TDataSet* ds = GetDataSet();
    return FActive && ds ? ds->MoveBy(Distance) : 0;
}

int TDataLink::UpdateRange() {
    TDataSet* ds = GetDataSet();
    if (!ds || !ds->GetActive()) return 0;
    const int before = FFirstRecord;
    FFirstRecord = TRecordWindow::LinkFirst(FFirstRecord, FBufferCount, ds->FWindow.Count(), ds->FWindow.Current());
    return FFirstRecord - before;
}

void TDataLink::UpdateState() {
    const TDataSetState s = FDataSource ? FDataSource->GetState() : dsInactive;
    const bool active = s != dsInactive;
    if (active != FActive) {
        FActive = active;
        if (active) {
            FFirstRecord = 0;
            UpdateRange();
        }
        if (!active && FEditing) FEditing = false;
        ActiveChanged();
    }
    const bool editing = FActive && (s == dsEdit || s == dsInsert) && !FReadOnly;
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent Event, intptr_t Info) {
    if (Event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive) return;
    switch (Event) {
    case deFieldChange:
        if (!FUpdating) RecordChanged(reinterpret_cast<TField*>(Info));
        break;
    case deRecordChange:
        if (!FUpdating) RecordChanged(nullptr);
        break;
    case deDataSetChange:
        UpdateRange();
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(UpdateRange());
        break;
    case deLayoutChange:
        UpdateRange();
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(reinterpret_cast<TField*>(Info));
        break;
    default: break;
    }
}

} // namespace vcl
