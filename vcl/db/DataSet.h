// TDataSet, TDataSource and TDataLink: a dataset's current record, its
// buffered window, its edit states, and the links that show it.
//
// Files: DataSet.cpp (open/close, fields, events, calculated and lookup
// values), DataSetNav.cpp (navigation, bookmarks, Locate/Lookup, filters),
// DataSetEdit.cpp (Edit/Insert/Append/Post/Cancel/Delete), DataLink.cpp
// (TDataSource, TDataLink). The window itself is TRecordWindow.
//
// States and transitions (State):
//
//     dsInactive --Open--> dsBrowse --Edit--------> dsEdit   --Post/Cancel--> dsBrowse
//                          dsBrowse --Insert/Append-> dsInsert --Post/Cancel--> dsBrowse
//     any state --Close--> dsInactive (pending edits are discarded)
//     dsCalcFields: only while OnCalcFields and lookups run for one buffer;
//                   fields then read and write that buffer; the previous state
//                   comes back afterwards, also on failure.
//
//   A failed Post leaves dsEdit / dsInsert and every value as they were;
//   Cancel then restores the record. Navigation in dsEdit / dsInsert first
//   runs CheckBrowseMode: Post when modified, else Cancel.
//
// The window and its links. The dataset buffers min(BufferCount, records)
// consecutive records, BufferCount being the largest BufferCount of its
// active links (at least 1). A link views BufferCount of them:
//
//     dataset buffers:   0 1 2 3 4 5 6 7 8 9
//     link window:             [3 4 5 6 7]      FFirstRecord = 3, BufferCount 5
//     link.ActiveRecord = dataset active buffer - FFirstRecord
//
//   The dataset's active buffer is the current record, except while a link
//   sets ActiveRecord to read another buffered record (painting does); the
//   reader puts it back. Bookmark and every field read the active buffer;
//   edits always go to the current record.
//
// Events to links (through TDataSource::DataEvent):
//   First, Last, Post, Cancel, Delete, Insert, Append, Refresh, and a
//   GotoBookmark / Locate to a record outside the window
//                                 -> DataSetChanged (the window was rebuilt)
//   MoveBy/Next/Prior/RecNo, and GotoBookmark / Locate to a buffered record
//                                 -> DataSetScrolled(Distance): how many records
//                                   the link's first row moved (0: only the
//                                   current record moved inside the window).
//                                   A move that skips past an end of the
//                                   store rebuilds instead (DataSetChanged).
//   field value written          -> RecordChanged(Field)
//   state change                 -> EditingChanged / ActiveChanged
//   fields added or changed      -> LayoutChanged
//   Post (before writing)        -> UpdateData (controls store their edits)
//   leaving a record             -> CheckBrowseMode
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/db/Fields.h"
#include "vcl/db/RecordWindow.h"

namespace vcl {

class TDataSource;
class TDataLink;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSet : public TComponent {
    VCL_DECLARE_CLASS(TDataSet, TComponent)
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    // ---- opening ----
    bool GetActive() const { return FState != dsInactive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState GetState() const { return FState; }

    // ---- fields ----
    TFields& GetFields() { return FFields; }
    const TFields& GetFields() const { return FFields; }
    int GetFieldCount() const { return FFields.GetCount(); }
    TField* FindField(std::string_view Name) const { return FFields.FindField(Name); }
    // EDatabaseError "Field 'Name' not found".
    TField* FieldByName(std::string_view Name) const { return FFields.FieldByName(Name); }
    // The definitions of the store's columns; a dataset that reads them from
    // its store fills them on Open.
    TFieldDefs& GetFieldDefs() { return FFieldDefs; }
    // Fills FieldDefs from the store without opening (for making persistent
    // fields before Open); a no-op for datasets whose definitions are given.
    virtual void UpdateFieldDefs() {}
    // True when the fields were made by the dataset from its definitions
    // (no field was created before Open); they are freed on Close.
    bool GetDefaultFields() const { return FDefaultFields; }

    // ---- navigation ----
    bool GetBOF() const { return FWindow.Bof(); }
    bool GetEOF() const { return FWindow.Eof(); }
    bool IsEmpty() const { return !GetActive() || FWindow.Count() == 0; }
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Returns the number of records moved (its sign is Distance's).
    int MoveBy(int Distance);
    // 1-based; 0 for an empty dataset, -1 while a new record is inserted or closed.
    // The stored value of a data field in the record the fields read, without a
    // copy; nullptr for other field kinds or without a record. Valid until the
    // record buffers change (a scroll, an edit, a refresh).
    const Variant* PeekFieldValue(const TField* Field) const;
    int64_t GetRecNo();
    void SetRecNo(int64_t Value);
    // Every record of the store (0 when closed); not the window's count.
    int64_t GetRecordCount();
    // RecordCount and RecNo answer at once, without reading the whole store
    // (a large table is counted on first need; true when closed).
    bool GetRecordCountKnown() const { return !GetActive() || !FSource || FSource->CountKnown(); }
    // Starts counting on a worker thread where the store allows; true while the
    // count runs there (GetRecordCountKnown turns true once it is done), false
    // when only GetRecordCount, in this thread, would count.
    bool CountRecordsInBackground() { return GetActive() && FSource && FSource->CountInBackground(); }
    // Goes to a record about Fraction of the way through without counting (by
    // key where the store has keys; exact when they have no gaps); false, and
    // nothing moves, when the store cannot tell without counting.
    bool GotoFraction(double Fraction);

    // ---- bookmarks ----
    // The active buffer's record; "" when none (closed, empty, unposted insert,
    // or an ActiveRecord beyond the filled buffers).
    TBookmarkStr GetBookmark() const;
    // EDatabaseError "Record not found" for a bookmark that names no record.
    void SetBookmark(const TBookmarkStr& Value) { GotoBookmark(Value); }
    void GotoBookmark(const TBookmarkStr& Bookmark);
    // <0, 0, >0 by record order; "" sorts after every record.
    int CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B);
    bool BookmarkValid(const TBookmarkStr& Bookmark);

    // ---- searching ----
    // KeyFields: "A" or "A;B"; KeyValues: one per field. Makes the first
    // matching record current; false (position unchanged) when none matches.
    bool Locate(const String& KeyFields, const std::vector<Variant>& KeyValues, TLocateOptions Options = {});
    bool Locate(const String& KeyFields, const Variant& KeyValue, TLocateOptions Options = {}) {
        return Locate(KeyFields, std::vector<Variant>{KeyValue}, Options);
    }
    // The value of ResultField in the first record matching, Null when none;
    // the current record does not move.
    Variant Lookup(const String& KeyFields, const std::vector<Variant>& KeyValues, const String& ResultField);
    Variant Lookup(const String& KeyFields, const Variant& KeyValue, const String& ResultField) {
        return Lookup(KeyFields, std::vector<Variant>{KeyValue}, ResultField);
    }

    // ---- filtering ----
    // The filter expression (see Filter.h); applied while Filtered. A text
    // that does not parse, or names an unknown field, raises EDatabaseError
    // and leaves the previous filter in force. Values in it are compared as
    // values: with SQLite they are bound parameters, never SQL text.
    const String& GetFilter() const { return FFilterText; }
    void SetFilter(const String& Value);
    bool GetFiltered() const { return FFiltered; }
    void SetFiltered(bool Value);
    TFilterOptions GetFilterOptions() const { return FFilterOptions; }
    void SetFilterOptions(TFilterOptions Value);

    // ---- editing ----
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Appends a record with Values for the fields in order, then posts it.
    void AppendRecord(const std::vector<Variant>& Values);
    // Post when modified, Cancel otherwise, after the links stored their edits.
    void CheckBrowseMode();
    // Asks the links to store pending edits into fields (deUpdateRecord).
    void UpdateRecord();
    // Re-reads the window from the store, keeping the current record.
    void Refresh();
    bool GetModified() const { return FModified; }
    bool GetCanModify() const;
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetAutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool Value) { FAutoCalcFields = Value; }

    // ---- links ----
    // Nested: notifications to links stop until the matching EnableControls,
    // which then sends one DataSetChanged (and a state change if one happened).
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }
    // Buffer index of the record fields read; the current one unless a link moved it.
    int GetActiveRecord() const { return FActiveRecord; }
    // Buffered records (the window's count).
    int GetBufferedCount() const { return FWindow.Count(); }
    // Checks the window and every link's view of it; "" or the fault.
    String CheckDataSet() const;

    // ---- events ----
#define VCL_DATASET_EVENT(Name) \
    TDataSetNotifyEvent Get##Name() const { return F##Name; } \
    void Set##Name(TDataSetNotifyEvent Value) { F##Name = std::move(Value); }
    VCL_DATASET_EVENT(BeforeOpen) VCL_DATASET_EVENT(AfterOpen)
    VCL_DATASET_EVENT(BeforeClose) VCL_DATASET_EVENT(AfterClose)
    VCL_DATASET_EVENT(BeforeInsert) VCL_DATASET_EVENT(AfterInsert)
    VCL_DATASET_EVENT(BeforeEdit) VCL_DATASET_EVENT(AfterEdit)
    VCL_DATASET_EVENT(BeforePost) VCL_DATASET_EVENT(AfterPost)
    VCL_DATASET_EVENT(BeforeCancel) VCL_DATASET_EVENT(AfterCancel)
    VCL_DATASET_EVENT(BeforeDelete) VCL_DATASET_EVENT(AfterDelete)
    VCL_DATASET_EVENT(BeforeScroll) VCL_DATASET_EVENT(AfterScroll)
    VCL_DATASET_EVENT(OnNewRecord) VCL_DATASET_EVENT(OnCalcFields)
#undef VCL_DATASET_EVENT

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Form files: the fields owned by Root are written inside the dataset.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    // Opens when the form file said Active = True.
    void Loaded() override;

protected:
    // ---- what a descendant supplies ----
    // Fills FieldDefs (when the store declares them) and returns the record
    // source, which stays valid until CloseSource. Raises EDatabaseError on failure.
    virtual TRecordSource* OpenSource() = 0;
    virtual void CloseSource() = 0;

    void DataEvent(TDataEvent Event, intptr_t Info);
    // Runs Change, which reorders the source's records (their old bookmarks
    // stop being valid), then shows the first record as a scroll.
    void ReorderSource(const std::function<void()>& Change);
    void CheckActive() const;
    void CheckInactive() const;
    void CheckCanModify() const;

private:
    friend class TField;
    friend class TFields;
    friend class TDataSource;
    friend class TDataLink;

    // DataSet.cpp
    void DoOpen();
    void DoClose();
    void BindFields();
    void DestroyDefaultFields();
    void AddField(TField* Field);
    void RemoveField(TField* Field);
    [[noreturn]] void DatabaseError(const String& Message) const;
    // Field value access for TField (reads the active buffer).
    Variant ReadFieldValue(const TField* Field) const;
    void WriteFieldValue(TField* Field, const Variant& Value);
    void CalculateFields(int BufferIndex);
    void CalculateMissing();
    Variant LookupFieldValue(TField* Field);
    void Fire(const TDataSetNotifyEvent& Event) { if (Event) Event(this); }
    // DataSet events for the links; DataEvent is the public entry.
    void NotifyLinks(TDataEvent Event, intptr_t Info);
    void ShiftLinks(int Shift);
    void UpdateBufferCount();
    void ResetActive() { FActiveRecord = FWindow.Current(); }
    // DataSetNav.cpp
    void AfterWindowMove(int Shift);
    // Parses Text (when Filtered) for the open store; nullptr for no filter.
    std::shared_ptr<const TFilter> MakeFilter(const String& Text, bool Filtered, TFilterOptions Options) const;
    void ApplyFilter(const String& Text, bool Filtered, TFilterOptions Options);
    std::vector<TField*> FieldList(const String& Names) const;
    std::vector<int> DataFieldDefIndexes(const std::vector<TField*>& Fields) const;
    // DataSetEdit.cpp
    void CheckRequiredFields();
    // Insert (before the current record) and Append (after the last one).
    void BeginInsert(bool AtEnd);

    TDataSetState FState = dsInactive;
    TFields FFields;
    TFieldDefs FFieldDefs;
    bool FDefaultFields = false;
    TRecordSource* FSource = nullptr;        // from OpenSource; not owned
    TRecordWindow FWindow;
    int FActiveRecord = -1;                  // buffer fields read; = FWindow.Current() outside reads by links
    int FCalcBuffer = -1;                    // buffer being calculated in dsCalcFields
    TDataSetState FStateBeforeCalc = dsInactive;
    int FCalcFieldCount = 0;                 // calc slots per buffer
    std::vector<TDataSource*> FDataSources;  // not owned; each points back here
    int FDisableCount = 0;
    bool FPendingDataChange = false, FPendingStateChange = false;   // while controls are disabled
    bool FModified = false;
    bool FReadOnly = false;
    bool FAutoCalcFields = true;
    bool FInEvent = false;                   // guards Open/Close re-entry from events
    bool FStreamedActive = false;            // Active read from a form file; applied in Loaded
    String FFilterText;
    bool FFiltered = false;
    TFilterOptions FFilterOptions;
    // Edit bookkeeping: valid in dsEdit / dsInsert.
    std::vector<Variant> FSavedData;         // dsEdit: the record before editing
    std::vector<bool> FChanged;              // FChanged[i]: field definition i was written
    TBookmarkStr FInsertBefore;              // dsInsert: the record the new one goes before ("" = end)
    TBookmarkStr FReturnBookmark;            // dsInsert: current record before Insert / Append
    int FReturnIndex = 0;
    int64_t FReturnRecNo = 0;                // its number when known, else 0

    TDataSetNotifyEvent FBeforeOpen, FAfterOpen, FBeforeClose, FAfterClose, FBeforeInsert, FAfterInsert,
        FBeforeEdit, FAfterEdit, FBeforePost, FAfterPost, FBeforeCancel, FAfterCancel, FBeforeDelete,
        FAfterDelete, FBeforeScroll, FAfterScroll, FOnNewRecord, FOnCalcFields;
};

// ---------------------------------------------------------------------------
// TDataSource: connects data links to a dataset.
// ---------------------------------------------------------------------------

class TDataSource : public TComponent {
    VCL_DECLARE_CLASS(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    // Not owned; cleared when the dataset is freed.
    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    // A disabled source shows its links an inactive dataset.
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Whether links may put the dataset into dsEdit (TDataLink::Edit).
    bool GetAutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // The dataset's state as the links see it (dsInactive when disabled or none).
    TDataSetState GetState() const;
    // Dataset Edit when AutoEdit and the state is dsBrowse.
    void Edit();
    bool IsLinkedTo(TDataSet* DataSet) const { return FDataSet == DataSet; }
    int GetLinkCount() const { return static_cast<int>(FLinks.size()); }

    // Sender is the data source; Field the changed field or nullptr.
    TDataChangeEvent GetOnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(TDataChangeEvent Value) { FOnDataChange = std::move(Value); }
    TNotifyEvent GetOnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(TNotifyEvent Value) { FOnStateChange = std::move(Value); }
    TNotifyEvent GetOnUpdateData() const { return FOnUpdateData; }
    void SetOnUpdateData(TNotifyEvent Value) { FOnUpdateData = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent Event, intptr_t Info);
    void NotifyState();

    TDataSet* FDataSet = nullptr;         // not owned; lists this source
    std::vector<TDataLink*> FLinks;       // not owned; each points back here
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FLastState = dsInactive;
    TDataChangeEvent FOnDataChange;
    TNotifyEvent FOnStateChange, FOnUpdateData;
};

// ---------------------------------------------------------------------------
// TDataLink: what a data-aware control derives from to follow a data source.
// ---------------------------------------------------------------------------

class TDataLink : public TPersistent {
    VCL_DECLARE_CLASS(TDataLink, TPersistent)
public:
    TDataLink();
    ~TDataLink() override;

    // Not owned; cleared when the source is freed.
    TDataSource* GetDataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* GetDataSet() const;
    // The source is enabled and its dataset open.
    bool GetActive() const { return FActive; }
    // The dataset is in dsEdit / dsInsert and this link is not read-only.
    bool GetEditing() const { return FEditing; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // Rows this link shows (>= 1). The dataset buffers at least that many
    // records when it has them.
    int GetBufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    // Records in this link's window: min(BufferCount, buffered records from
    // the link's first row); 0 when inactive.
    int GetRecordCount() const;
    // The current record's row in the link's window (0 .. RecordCount-1).
    int GetActiveRecord() const;
    // Makes the dataset's fields read row Value of this window (any value in
    // 0 .. BufferCount-1; a row without a record reads as empty). Does not move
    // the current record and sends no events; put the old value back after reading.
    void SetActiveRecord(int Value);
    bool GetBOF() const;
    bool GetEOF() const;

    // Puts the dataset into dsEdit through the source (AutoEdit); returns Editing.
    bool Edit();
    // Calls UpdateData, guarded so the field changes it makes do not call
    // RecordChanged back.
    void UpdateRecord();
    // Moves the dataset; returns the distance moved.
    int MoveBy(int Distance);

    // Where this link's first row is in the dataset's buffers (for checkers).
    int GetFirstRecord() const { return FFirstRecord; }

protected:
    // ---- notifications, overridden by controls ----
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    // The default calls RecordChanged(nullptr).
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    // The default calls DataSetChanged.
    virtual void DataSetScrolled(int Distance) { (void)Distance; DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void FocusControl(TField* Field) { (void)Field; }
    // The default calls DataSetChanged.
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void RecordChanged(TField* Field) { (void)Field; }
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    friend class TDataSet;
    void DataEvent(TDataEvent Event, intptr_t Info);
    // Clamps FFirstRecord to the window; returns how far the first row moved.
    int UpdateRange();
    void UpdateState();

    TDataSource* FDataSource = nullptr;   // not owned; lists this link
    int FBufferCount = 1;
    int FFirstRecord = 0;                 // dataset buffer index of this link's row 0
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;               // inside UpdateRecord
};

} // namespace vcl
