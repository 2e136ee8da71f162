#include "vcl/db/DataSet.h"

#include "vcl/rtl/ScopeExit.h"

// Call flow (editing; the state diagram is in DataSet.h):
//   Edit           -> BeforeEdit, save the record, dsEdit, AfterEdit
//   Insert/Append  -> CheckBrowseMode, BeforeInsert, TRecordWindow::InsertNew,
//                     OnNewRecord, dsInsert, AfterInsert
//   Post           -> UpdateRecord (links store edits), BeforePost,
//                     CheckRequiredFields, TRecordSource Insert/UpdateRow,
//                     window rebuilt around the record, dsBrowse, AfterPost
//   Cancel         -> BeforeCancel, record restored / new buffer dropped, AfterCancel
//   Delete         -> BeforeDelete, TRecordSource::DeleteRow, window rebuilt
//                     near the record, AfterDelete
// A failure inside the store (constraint, lock, disk) leaves state, window and
// values exactly as before the call, because the window changes only after
// the store has accepted the change.

namespace vcl {

void TDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    if (FWindow.Count() == 0) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(FBeforeEdit);
    ResetActive();
    FSavedData = FWindow.Buffer(FWindow.Current()).Data;
    FChanged.assign(FSavedData.size(), false);
    FState = dsEdit;
    FModified = false;
    DataEvent(deUpdateState, 0);
    Fire(FAfterEdit);
}

void TDataSet::Insert() { BeginInsert(false); }

void TDataSet::Append() { BeginInsert(true); }

void TDataSet::BeginInsert(bool AtEnd) {
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(FBeforeInsert);
    Fire(FBeforeScroll);
    const int cur = FWindow.Current();
    FReturnIndex = std::max(cur, 0);
    FReturnBookmark = cur >= 0 ? FWindow.Buffer(cur).Bookmark : TBookmarkStr();
    FReturnRecNo = FWindow.KnownRecNo();
    int shift = 0;
    if (AtEnd) {
        // The window is read again at the end: the links follow deDataSetChange.
        FInsertBefore.clear();
        FWindow.Last();
        FWindow.InsertNew(FWindow.Count());
    } else {
        FInsertBefore = FReturnBookmark;
        shift = FWindow.InsertNew(std::max(cur, 0));
    }
    FChanged.assign(static_cast<size_t>(FFieldDefs.GetCount()), false);
    FSavedData.clear();
    FState = dsInsert;
    ResetActive();
    if (!AtEnd) ShiftLinks(shift);
    // OnNewRecord's defaults are not the user's changes.
    Fire(FOnNewRecord);
    FModified = false;
    DataEvent(deDataSetChange, 0);
    DataEvent(deUpdateState, 0);
    Fire(FAfterInsert);
    Fire(FAfterScroll);
}

void TDataSet::CheckRequiredFields() {
    for (TField* f : FFields.FList) {
        if (!f->FRequired || f->FFieldKind != fkData || f->FDataType == ftAutoInc) continue;
        if (VarIsClear(FWindow.Buffer(FWindow.Current()).Data[static_cast<size_t>(f->FFieldNo - 1)]))
            DatabaseError(Format("Field '%s' must have a value", {f->GetDisplayLabel()}));
    }
}

void TDataSet::UpdateRecord() {
    if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord, 0);
}

void TDataSet::Post() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) DatabaseError("Dataset not in edit or insert mode");
    UpdateRecord();
    Fire(FBeforePost);
    ResetActive();
    CheckRequiredFields();
    const int cur = FWindow.Current();
    TRecordBuffer& b = FWindow.Buffer(cur);
    TBookmarkStr bookmark;
    // An edit that keeps the key keeps the record's place, and its number.
    const int64_t knownRecNo = FState == dsEdit ? FWindow.KnownRecNo() : 0;
    const TBookmarkStr oldBookmark = b.Bookmark;
    if (FState == dsInsert) {
        // The store may fill in values (keys, defaults); it gets a copy so a
        // failure leaves the user's values untouched.
        std::vector<Variant> values = b.Data;
        bookmark = FSource->InsertRow(FInsertBefore, values);
    } else {
        bookmark = FSource->UpdateRow(b.Bookmark, b.Data, FSavedData, FChanged);
    }
    // Stored: from here on nothing can lose the user's values.
    FState = dsBrowse;
    FModified = false;
    FSavedData.clear();
    if (!FWindow.Rebuild(bookmark, cur)) FWindow.First();
    else if (knownRecNo > 0 && bookmark == oldBookmark) FWindow.SetCurrentRecNo(knownRecNo);
    ResetActive();
    DataEvent(deUpdateState, 0);
    DataEvent(deDataSetChange, 0);
    Fire(FAfterPost);
}

void TDataSet::Cancel() {
    CheckActive();
    if (FState != dsEdit && FState != dsInsert) return;
    Fire(FBeforeCancel);
    const bool inserting = FState == dsInsert;
    FState = dsBrowse;
    FModified = false;
    if (inserting) {
        if (FReturnBookmark.empty() || !FWindow.Rebuild(FReturnBookmark, FReturnIndex)) FWindow.First();
        else if (FReturnRecNo > 0) FWindow.SetCurrentRecNo(FReturnRecNo);   // nothing was stored
    } else {
        TRecordBuffer& b = FWindow.Buffer(FWindow.Current());
        b.Data = FSavedData;
        b.CalcValid = false;
    }
    FSavedData.clear();
    ResetActive();
    DataEvent(deUpdateState, 0);
    DataEvent(deDataSetChange, 0);
    Fire(FAfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FWindow.Count() == 0) DatabaseError("Cannot perform this operation on an empty dataset");
    CheckCanModify();
    if (FState == dsEdit) Cancel();
    Fire(FBeforeDelete);
    Fire(FBeforeScroll);
    ResetActive();
    const int cur = FWindow.Current();
    const TBookmarkStr b = FWindow.Buffer(cur).Bookmark;
    // Neighbours first: after the delete a source may not find them from b.
    TBookmarkStr before = cur > 0 ? FWindow.Buffer(cur - 1).Bookmark : TBookmarkStr();
    TBookmarkStr after = cur + 1 < FWindow.Count() ? FWindow.Buffer(cur + 1).Bookmark : TBookmarkStr();
    if (before.empty() || after.empty()) {
        std::vector<TRecordRow> rows;
        if (before.empty()) {
            FSource->FetchBackward(b, 0, 1, rows);
            if (!rows.empty()) before = rows.front().Bookmark;
        }
        if (after.empty()) {
            FSource->FetchForward(b, 0, 1, rows);
            if (!rows.empty()) after = rows.front().Bookmark;
        }
    }
    const int64_t knownRecNo = FWindow.KnownRecNo();
    FSource->DeleteRow(b);
    FWindow.RebuildNear(before, after, cur);
    // The next record takes the deleted one's number; without one, the
    // previous record keeps its own.
    if (knownRecNo > 0 && FWindow.Current() >= 0) {
        const TBookmarkStr now = FWindow.Buffer(FWindow.Current()).Bookmark;
        if (now == after) FWindow.SetCurrentRecNo(knownRecNo);
        else if (now == before) FWindow.SetCurrentRecNo(knownRecNo - 1);
    }
    ResetActive();
    DataEvent(deDataSetChange, 0);
    Fire(FAfterDelete);
    Fire(FAfterScroll);
}

void TDataSet::AppendRecord(const std::vector<Variant>& Values) {
    Append();
    try {
        size_t i = 0;
        for (TField* f : FFields.FList) {
            if (i >= Values.size()) break;
            if (f->FFieldKind == fkData) f->SetAsVariant(Values[i++]);
        }
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, 0);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified) Post();
        else Cancel();
    }
}

} // namespace vcl
