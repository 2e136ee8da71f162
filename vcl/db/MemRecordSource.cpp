#include "vcl/db/MemRecordSource.h"

#include <algorithm>

namespace vcl {

void TMemRecordSource::Reset(int FieldCount) {
    FFieldCount = FieldCount;
    FRows.clear();
    FPositions.clear();
    FPositionsDirty = false;
}

TBookmarkStr TMemRecordSource::Append(std::vector<Variant> Values) {
    std::vector<Variant> v = std::move(Values);
    return InsertRow("", v);
}

int64_t TMemRecordSource::PositionOf(const TBookmarkStr& Bookmark) {
    int64_t id;
    if (!DecodeKeyBookmark(Bookmark, id)) return -1;
    if (FPositionsDirty) {
        FPositions.clear();
        for (size_t i = 0; i < FRows.size(); ++i) FPositions[FRows[i].Id] = static_cast<int64_t>(i);
        FPositionsDirty = false;
    }
    auto it = FPositions.find(id);
    return it == FPositions.end() ? -1 : it->second;
}

int64_t TMemRecordSource::CheckedPositionOf(const TBookmarkStr& Bookmark) {
    int64_t p = PositionOf(Bookmark);
    if (p < 0) throw EDatabaseError("Record not found");
    return p;
}

TRecordRow TMemRecordSource::MakeRow(int64_t Position) const {
    const Row& r = FRows[static_cast<size_t>(Position)];
    return TRecordRow{EncodeKeyBookmark(r.Id), r.Values};
}

void TMemRecordSource::FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    int64_t start = (After.empty() ? 0 : CheckedPositionOf(After) + 1) + std::max<int64_t>(Skip, 0);
    int64_t end = std::min<int64_t>(start + std::max(Count, 0), static_cast<int64_t>(FRows.size()));
    for (int64_t p = start; p < end; ++p) Out.push_back(MakeRow(p));
}

void TMemRecordSource::FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    int64_t end = (Before.empty() ? static_cast<int64_t>(FRows.size()) : CheckedPositionOf(Before)) - std::max<int64_t>(Skip, 0);
    int64_t start = std::max<int64_t>(end - std::max(Count, 0), 0);
    for (int64_t p = start; p < end; ++p) Out.push_back(MakeRow(p));
}

bool TMemRecordSource::FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) {
    int64_t p = PositionOf(Bookmark);
    if (p < 0) return false;
    Out = MakeRow(p);
    return true;
}

int64_t TMemRecordSource::RecNoOf(const TBookmarkStr& Bookmark) { return PositionOf(Bookmark) + 1; }

int TMemRecordSource::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) {
    int64_t pa = PositionOf(A), pb = PositionOf(B);
    if (pa < 0 || pb < 0) {
        // A record that is gone keeps the order of its id.
        int64_t ia = 0, ib = 0;
        DecodeKeyBookmark(A, ia);
        DecodeKeyBookmark(B, ib);
        return ia < ib ? -1 : ia > ib ? 1 : 0;
    }
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

bool TMemRecordSource::BookmarkValid(const TBookmarkStr& Bookmark) { return PositionOf(Bookmark) >= 0; }

TBookmarkStr TMemRecordSource::Locate(const TLocateRequest& Request) {
    for (const Row& r : FRows) {
        bool all = true;
        for (size_t k = 0; k < Request.FieldDefIndexes.size() && all; ++k)
            all = LocateValueMatches(r.Values[static_cast<size_t>(Request.FieldDefIndexes[k])], Request.Values[k], Request.Options);
        if (all) return EncodeKeyBookmark(r.Id);
    }
    return "";
}

TBookmarkStr TMemRecordSource::InsertRow(const TBookmarkStr& Before, std::vector<Variant>& Values) {
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    Values.resize(static_cast<size_t>(FFieldCount), Variant::Null());
    int64_t pos = Before.empty() ? static_cast<int64_t>(FRows.size()) : CheckedPositionOf(Before);
    int64_t id = FNextId++;
    FRows.insert(FRows.begin() + pos, Row{id, Values});
    if (pos == static_cast<int64_t>(FRows.size()) - 1 && !FPositionsDirty) FPositions[id] = pos;
    else FPositionsDirty = true;
    return EncodeKeyBookmark(id);
}

TBookmarkStr TMemRecordSource::UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                                 const std::vector<bool>& Changed) {
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    Row& r = FRows[static_cast<size_t>(CheckedPositionOf(Bookmark))];
    for (size_t i = 0; i < r.Values.size() && i < Values.size(); ++i)
        if (i < Changed.size() && Changed[i]) r.Values[i] = Values[i];
    return Bookmark;
}

void TMemRecordSource::DeleteRow(const TBookmarkStr& Bookmark) {
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    int64_t pos = CheckedPositionOf(Bookmark);
    FPositions.erase(FRows[static_cast<size_t>(pos)].Id);
    FRows.erase(FRows.begin() + pos);
    if (pos != static_cast<int64_t>(FRows.size())) FPositionsDirty = true;
}

} // namespace vcl
