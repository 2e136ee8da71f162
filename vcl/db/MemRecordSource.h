// TMemRecordSource: records held in memory, in insertion order (Insert puts a
// record before another). Each record has a stable id; its bookmark encodes
// the id and record order is the position in the list. Every navigation
// request is O(rows returned): positions come from an id -> position map,
// rebuilt lazily after an insert or delete in the middle (O(n) once). With a
// filter, requests go through the list of matching positions, rebuilt
// lazily (O(n) once) after the filter or a record changed.
#pragma once

#include <unordered_map>

#include "vcl/db/RecordSource.h"

namespace vcl {

class TMemRecordSource : public TRecordSource {
public:
    explicit TMemRecordSource(int FieldCount = 0) : FFieldCount(FieldCount) {}

    // Drops every record and sets the number of values per record.
    void Reset(int FieldCount);
    int FieldCount() const { return FFieldCount; }
    // Adds a record at the end (short lists are padded with nulls).
    TBookmarkStr Append(std::vector<Variant> Values);
    const std::vector<Variant>& RowValues(int64_t Position) const { return FRows[static_cast<size_t>(Position)].Values; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    // Values that InsertRow fills in when null: the largest value so far + 1.
    void SetAutoIncColumns(std::vector<int> Columns) { FAutoInc = std::move(Columns); }

    int64_t Count() override { return ViewCount(); }
    void FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    void FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    bool FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) override;
    int64_t RecNoOf(const TBookmarkStr& Bookmark) override;
    int CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) override;
    bool BookmarkValid(const TBookmarkStr& Bookmark) override;
    TBookmarkStr Locate(const TLocateRequest& Request) override;
    void SetFilter(std::shared_ptr<const TFilter> Filter) override;
    bool CanModify() const override { return !FReadOnly; }
    TBookmarkStr InsertRow(const TBookmarkStr& Before, std::vector<Variant>& Values) override;
    // One owner: OldValues is not checked.
    TBookmarkStr UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                   const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) override;
    void DeleteRow(const TBookmarkStr& Bookmark) override;

private:
    struct Row {
        int64_t Id;
        std::vector<Variant> Values;
    };
    int FFieldCount;
    bool FReadOnly = false;
    std::vector<int> FAutoInc;   // value indexes of automatic keys
    int64_t FNextId = 1;
    std::vector<Row> FRows;
    std::unordered_map<int64_t, int64_t> FPositions;   // position = FPositions[id]; valid when !FPositionsDirty
    bool FPositionsDirty = false;

    // The filter's view of the rows: with a filter, view index v shows row
    // FView[v]; without one, view index = row position.
    std::shared_ptr<const TFilter> FFilter;
    std::vector<int64_t> FView;                          // row position = FView[view index]
    std::unordered_map<int64_t, int64_t> FViewIndex;     // view index = FViewIndex[id]
    bool FViewDirty = true;
    void UpdateView();
    int64_t ViewCount();
    const Row& ViewRow(int64_t ViewIndex);
    // View index of the record, -1 when it is not in the view.
    int64_t ViewIndexOf(const TBookmarkStr& Bookmark);
    int64_t CheckedViewIndexOf(const TBookmarkStr& Bookmark);

    // Position of the record, -1 when the bookmark names none.
    int64_t PositionOf(const TBookmarkStr& Bookmark);
    // As PositionOf, but raises EDatabaseError "Record not found".
    int64_t CheckedPositionOf(const TBookmarkStr& Bookmark);
    static TRecordRow MakeRow(const Row& R);
};

} // namespace vcl
