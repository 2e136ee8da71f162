#include "vcl/db/MemRecordSource.h"

#include <algorithm>

namespace vcl {

void TMemRecordSource::Reset(int FieldCount) {
    FFieldCount = FieldCount;
    FRows.clear();
    FPositions.clear();
    FPositionsDirty = false;
    FViewDirty = true;
}

void TMemRecordSource::SetFilter(std::shared_ptr<const TFilter> Filter) {
    FFilter = std::move(Filter);
    FViewDirty = true;
}

void TMemRecordSource::UpdateView() {
    if (!FFilter || !FViewDirty) return;
    FView.clear();
    FViewIndex.clear();
    for (size_t i = 0; i < FRows.size(); ++i) {
        if (!FilterMatches(*FFilter, FRows[i].Values)) continue;
        FViewIndex[FRows[i].Id] = static_cast<int64_t>(FView.size());
        FView.push_back(static_cast<int64_t>(i));
    }
    FViewDirty = false;
}

int64_t TMemRecordSource::ViewCount() {
    if (!FFilter) return static_cast<int64_t>(FRows.size());
    UpdateView();
    return static_cast<int64_t>(FView.size());
}

const TMemRecordSource::Row& TMemRecordSource::ViewRow(int64_t ViewIndex) {
    if (!FFilter) return FRows[static_cast<size_t>(ViewIndex)];
    return FRows[static_cast<size_t>(FView[static_cast<size_t>(ViewIndex)])];
}

int64_t TMemRecordSource::ViewIndexOf(const TBookmarkStr& Bookmark) {
    if (!FFilter) return PositionOf(Bookmark);
    int64_t id;
    if (!DecodeKeyBookmark(Bookmark, id)) return -1;
    UpdateView();
    auto it = FViewIndex.find(id);
    return it == FViewIndex.end() ? -1 : it->second;
}

int64_t TMemRecordSource::CheckedViewIndexOf(const TBookmarkStr& Bookmark) {
    int64_t v = ViewIndexOf(Bookmark);
    if (v < 0) throw EDatabaseError("Record not found");
    return v;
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

TRecordRow TMemRecordSource::MakeRow(const Row& R) { return TRecordRow{EncodeKeyBookmark(R.Id), R.Values}; }

void TMemRecordSource::FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    int64_t start = (After.empty() ? 0 : CheckedViewIndexOf(After) + 1) + std::max<int64_t>(Skip, 0);
    int64_t end = std::min<int64_t>(start + std::max(Count, 0), ViewCount());
    for (int64_t v = start; v < end; ++v) Out.push_back(MakeRow(ViewRow(v)));
}

void TMemRecordSource::FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    int64_t end = (Before.empty() ? ViewCount() : CheckedViewIndexOf(Before)) - std::max<int64_t>(Skip, 0);
    int64_t start = std::max<int64_t>(end - std::max(Count, 0), 0);
    for (int64_t v = start; v < end; ++v) Out.push_back(MakeRow(ViewRow(v)));
}

bool TMemRecordSource::FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) {
    int64_t v = ViewIndexOf(Bookmark);
    if (v < 0) return false;
    Out = MakeRow(ViewRow(v));
    return true;
}

int64_t TMemRecordSource::RecNoOf(const TBookmarkStr& Bookmark) { return ViewIndexOf(Bookmark) + 1; }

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

bool TMemRecordSource::BookmarkValid(const TBookmarkStr& Bookmark) { return ViewIndexOf(Bookmark) >= 0; }

TBookmarkStr TMemRecordSource::Locate(const TLocateRequest& Request) {
    const int64_t n = ViewCount();
    for (int64_t v = 0; v < n; ++v) {
        const Row& r = ViewRow(v);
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
    for (int c : FAutoInc) {
        if (!VarIsClear(Values[static_cast<size_t>(c)])) continue;
        int64_t top = 0;
        for (const Row& r : FRows) {
            const Variant& v = r.Values[static_cast<size_t>(c)];
            if (!VarIsClear(v) && v.IsNumeric()) top = std::max<int64_t>(top, v.AsInteger());
        }
        Values[static_cast<size_t>(c)] = Variant(static_cast<long long>(top + 1));
    }
    int64_t pos = Before.empty() ? static_cast<int64_t>(FRows.size()) : CheckedPositionOf(Before);
    int64_t id = FNextId++;
    FRows.insert(FRows.begin() + pos, Row{id, Values});
    if (pos == static_cast<int64_t>(FRows.size()) - 1 && !FPositionsDirty) FPositions[id] = pos;
    else FPositionsDirty = true;
    FViewDirty = true;
    return EncodeKeyBookmark(id);
}

TBookmarkStr TMemRecordSource::UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                                 const std::vector<Variant>&, const std::vector<bool>& Changed) {
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    Row& r = FRows[static_cast<size_t>(CheckedPositionOf(Bookmark))];
    for (size_t i = 0; i < r.Values.size() && i < Values.size(); ++i)
        if (i < Changed.size() && Changed[i]) r.Values[i] = Values[i];
    FViewDirty = true;
    return Bookmark;
}

void TMemRecordSource::DeleteRow(const TBookmarkStr& Bookmark) {
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    int64_t pos = CheckedPositionOf(Bookmark);
    FPositions.erase(FRows[static_cast<size_t>(pos)].Id);
    FRows.erase(FRows.begin() + pos);
    if (pos != static_cast<int64_t>(FRows.size())) FPositionsDirty = true;
    FViewDirty = true;
}

} // namespace vcl
