#include "vcl/db/RecordWindow.h"

#include <algorithm>

// Call flow (TDataSet is the only caller):
//   TDataSet::First/Last/MoveBy      -> First / Last / MoveBy
//   TDataLink::SetBufferCount        -> TDataSet::UpdateBufferCount -> SetCapacity
//   TDataSet::GotoBookmark, Post     -> Rebuild
//   TDataSet::Delete                 -> RebuildNear
//   TDataSet::Insert / Append        -> InsertNew
//   TDataLink::UpdateRange           -> LinkFirst
// Position bookkeeping: FFirstRecNo counts from the start, FRecsAfter counts
// the records after the last buffer; either may be unknown (0 / -1). Every
// operation that moves the window updates whichever is known, so RecNo after
// First or Last and any run of small moves costs nothing.

namespace vcl {

void TRecordWindow::Attach(TRecordSource* Source, int FieldCount) {
    FSource = Source;
    FFieldCount = FieldCount;
    Clear();
}

void TRecordWindow::Detach() {
    Clear();
    FSource = nullptr;
}

void TRecordWindow::Clear() {
    FBuffers.clear();
    FCurrent = -1;
    FBof = FEof = true;
    FFirstRecNo = 0;
    FRecsAfter = -1;
}

TRecordBuffer TRecordWindow::MakeBuffer(TRecordRow&& Row) {
    TRecordBuffer b;
    b.Bookmark = std::move(Row.Bookmark);
    b.Data = std::move(Row.Values);
    return b;
}

void TRecordWindow::Fill(std::vector<TRecordRow>& Rows, int Current) {
    FBuffers.clear();
    FBuffers.reserve(Rows.size());
    for (TRecordRow& r : Rows) FBuffers.push_back(MakeBuffer(std::move(r)));
    FCurrent = FBuffers.empty() ? -1 : std::clamp(Current, 0, Count() - 1);
}

int64_t TRecordWindow::RecNo() {
    if (FCurrent < 0 || !FSource) return 0;
    if (FFirstRecNo > 0) return FFirstRecNo + FCurrent;
    if (FRecsAfter >= 0) return FSource->Count() - FRecsAfter - (Count() - 1 - FCurrent);
    int64_t first = FSource->RecNoOf(FBuffers.front().Bookmark);
    if (first <= 0) return 0;
    FFirstRecNo = first;
    return first + FCurrent;
}

int TRecordWindow::SetCapacity(int Capacity) {
    Capacity = std::max(Capacity, 1);
    int shift = 0;
    FCapacity = Capacity;
    if (!FSource || FBuffers.empty()) return 0;
    // Shrink: drop behind the current record first, then before it.
    if (Count() > Capacity) {
        int dropBack = std::min(Count() - Capacity, Count() - 1 - FCurrent);
        FBuffers.erase(FBuffers.end() - dropBack, FBuffers.end());
        if (FRecsAfter >= 0) FRecsAfter += dropBack;
        int dropFront = Count() - Capacity;
        if (dropFront > 0) {
            FBuffers.erase(FBuffers.begin(), FBuffers.begin() + dropFront);
            FCurrent -= dropFront;
            if (FFirstRecNo > 0) FFirstRecNo += dropFront;
            shift = dropFront;
        }
        return shift;
    }
    // Grow: records after the window first, then before it. Not while an
    // unposted record is buffered: its neighbours have no bookmark to page
    // from; the Rebuild after Post or Cancel fills the window.
    if (std::any_of(FBuffers.begin(), FBuffers.end(), [](const TRecordBuffer& b) { return b.Bookmark.empty(); }))
        return 0;
    if (Count() < Capacity && FRecsAfter != 0) {
        std::vector<TRecordRow> rows;
        int want = Capacity - Count();
        FSource->FetchForward(FBuffers.back().Bookmark, 0, want, rows);
        if (static_cast<int>(rows.size()) < want) FRecsAfter = 0;
        else if (FRecsAfter > 0) FRecsAfter -= static_cast<int64_t>(rows.size());
        for (TRecordRow& r : rows) FBuffers.push_back(MakeBuffer(std::move(r)));
    }
    if (Count() < Capacity && FFirstRecNo != 1) {
        std::vector<TRecordRow> rows;
        int want = Capacity - Count();
        FSource->FetchBackward(FBuffers.front().Bookmark, 0, want, rows);
        int got = static_cast<int>(rows.size());
        if (got < want) FFirstRecNo = 1;
        else if (FFirstRecNo > 0) FFirstRecNo -= got;
        std::vector<TRecordBuffer> front;
        front.reserve(rows.size());
        for (TRecordRow& r : rows) front.push_back(MakeBuffer(std::move(r)));
        FBuffers.insert(FBuffers.begin(), std::make_move_iterator(front.begin()), std::make_move_iterator(front.end()));
        FCurrent += got;
        shift = -got;
    }
    return shift;
}

int TRecordWindow::First() {
    std::vector<TRecordRow> rows;
    if (FSource) FSource->FetchForward("", 0, FCapacity, rows);
    Fill(rows, 0);
    FFirstRecNo = FBuffers.empty() ? 0 : 1;
    FRecsAfter = Count() < FCapacity ? 0 : -1;
    FBof = true;
    FEof = FBuffers.empty();
    return kRebuilt;
}

int TRecordWindow::Last() {
    std::vector<TRecordRow> rows;
    if (FSource) FSource->FetchBackward("", 0, FCapacity, rows);
    Fill(rows, static_cast<int>(rows.size()) - 1);
    FRecsAfter = 0;
    FFirstRecNo = !FBuffers.empty() && Count() < FCapacity ? 1 : 0;
    FBof = FBuffers.empty();
    FEof = true;
    return kRebuilt;
}

int TRecordWindow::MoveBy(int Distance, int& Moved) {
    Moved = 0;
    if (Distance == 0) return 0;
    if (Distance > 0) FBof = false; else FEof = false;
    if (FBuffers.empty() || !FSource) {
        if (Distance > 0) FEof = true; else FBof = true;
        return 0;
    }
    const int oldCurrent = FCurrent;
    const int64_t target = static_cast<int64_t>(FCurrent) + Distance;
    if (target >= 0 && target < Count()) {
        FCurrent = static_cast<int>(target);
        Moved = Distance;
        if (Distance > 0) FEof = false; else FBof = false;
        return 0;
    }
    std::vector<TRecordRow> rows;
    if (Distance > 0) {
        FEof = false;
        const int64_t need = target - (Count() - 1);   // records to read after the last buffer
        if (Count() < FCapacity || FRecsAfter == 0) {
            // Every remaining record is already in the window.
            Moved = Count() - 1 - oldCurrent;
            FCurrent = Count() - 1;
            FRecsAfter = 0;
            FEof = true;
            return 0;
        }
        if (need <= FCapacity) {
            FSource->FetchForward(FBuffers.back().Bookmark, 0, static_cast<int>(need), rows);
            const int got = static_cast<int>(rows.size());
            std::rotate(FBuffers.begin(), FBuffers.begin() + got, FBuffers.end());
            for (int i = 0; i < got; ++i) FBuffers[static_cast<size_t>(Count() - got + i)] = MakeBuffer(std::move(rows[static_cast<size_t>(i)]));
            FCurrent = Count() - 1;
            Moved = (Count() - 1 - oldCurrent) + got;
            if (FFirstRecNo > 0) FFirstRecNo += got;
            if (got < need) { FEof = true; FRecsAfter = 0; }
            else if (FRecsAfter > 0) FRecsAfter -= got;
            return got;
        }
        const TBookmarkStr oldCurrentBookmark = FBuffers[static_cast<size_t>(oldCurrent)].Bookmark;
        FSource->FetchForward(FBuffers.back().Bookmark, need - FCapacity, FCapacity, rows);
        const int got = static_cast<int>(rows.size());
        if (got == FCapacity) {
            Fill(rows, FCapacity - 1);
            Moved = Distance;
            if (FFirstRecNo > 0) FFirstRecNo += need;
            if (FRecsAfter > 0) FRecsAfter -= need;
            return static_cast<int>(need);
        }
        // The skip ran past the end: the window becomes the last records.
        const int64_t after = got > 0 ? (need - FCapacity) + got : -1;   // records after the old last buffer
        const int oldTail = Count() - 1 - oldCurrent;
        const int64_t oldRecNo = after < 0 ? (FFirstRecNo > 0 ? FFirstRecNo + oldCurrent : FSource->RecNoOf(oldCurrentBookmark)) : 0;
        Last();
        FBof = false;
        if (after >= 0) Moved = static_cast<int>(oldTail + after);
        else Moved = static_cast<int>(FSource->Count() - oldRecNo);
        return kRebuilt;
    }
    FBof = false;
    const int64_t need = -target;   // records to read before the first buffer
    if (Count() < FCapacity || FFirstRecNo == 1) {
        Moved = -oldCurrent;
        FCurrent = 0;
        FFirstRecNo = 1;
        FBof = true;
        return 0;
    }
    if (need <= FCapacity) {
        FSource->FetchBackward(FBuffers.front().Bookmark, 0, static_cast<int>(need), rows);
        const int got = static_cast<int>(rows.size());
        std::rotate(FBuffers.begin(), FBuffers.end() - got, FBuffers.end());
        for (int i = 0; i < got; ++i) FBuffers[static_cast<size_t>(i)] = MakeBuffer(std::move(rows[static_cast<size_t>(i)]));
        FCurrent = 0;
        Moved = -(oldCurrent + got);
        if (FRecsAfter >= 0) FRecsAfter += got;
        if (got < need) { FBof = true; FFirstRecNo = 1; }
        else if (FFirstRecNo > 0) FFirstRecNo -= got;
        return -got;
    }
    const TBookmarkStr oldCurrentBookmark = FBuffers[static_cast<size_t>(oldCurrent)].Bookmark;
    FSource->FetchBackward(FBuffers.front().Bookmark, need - FCapacity, FCapacity, rows);
    const int got = static_cast<int>(rows.size());
    if (got == FCapacity) {
        Fill(rows, 0);
        Moved = Distance;
        if (FFirstRecNo > 0) FFirstRecNo -= need;
        if (FRecsAfter >= 0) FRecsAfter += need;
        return static_cast<int>(-need);
    }
    const int64_t before = got > 0 ? (need - FCapacity) + got : -1;   // records before the old first buffer
    const int64_t oldRecNo = before < 0 ? (FFirstRecNo > 0 ? FFirstRecNo + oldCurrent : FSource->RecNoOf(oldCurrentBookmark)) : 0;
    First();
    FEof = false;
    if (before >= 0) Moved = static_cast<int>(-(oldCurrent + before));
    else Moved = static_cast<int>(-(oldRecNo - 1));
    return kRebuilt;
}

bool TRecordWindow::Rebuild(const TBookmarkStr& Bookmark, int PreferredIndex) {
    if (!FSource || Bookmark.empty()) return false;
    TRecordRow row;
    if (!FSource->FetchRow(Bookmark, row)) return false;
    PreferredIndex = std::clamp(PreferredIndex, 0, FCapacity - 1);
    std::vector<TRecordRow> before, after;
    FSource->FetchBackward(Bookmark, 0, PreferredIndex, before);
    const bool startReached = static_cast<int>(before.size()) < PreferredIndex;
    FSource->FetchForward(Bookmark, 0, FCapacity - 1 - static_cast<int>(before.size()), after);
    const bool endReached = static_cast<int>(before.size() + 1 + after.size()) < FCapacity;
    if (endReached && !startReached) {
        // Fewer records follow than the window holds: fill up from before.
        std::vector<TRecordRow> more;
        int want = FCapacity - static_cast<int>(before.size() + 1 + after.size());
        FSource->FetchBackward(before.empty() ? Bookmark : before.front().Bookmark, 0, want, more);
        more.insert(more.end(), std::make_move_iterator(before.begin()), std::make_move_iterator(before.end()));
        before = std::move(more);
    }
    const int current = static_cast<int>(before.size());
    std::vector<TRecordRow> rows = std::move(before);
    rows.push_back(std::move(row));
    rows.insert(rows.end(), std::make_move_iterator(after.begin()), std::make_move_iterator(after.end()));
    Fill(rows, current);
    FFirstRecNo = 0;
    FRecsAfter = -1;
    if (Count() < FCapacity) { FFirstRecNo = 1; FRecsAfter = 0; }
    FBof = FEof = false;
    return true;
}

void TRecordWindow::RebuildNear(const TBookmarkStr& Before, const TBookmarkStr& After, int PreferredIndex) {
    if (Rebuild(After, PreferredIndex)) return;
    if (Rebuild(Before, PreferredIndex - 1)) {
        FEof = true;
        return;
    }
    Clear();
}

int TRecordWindow::InsertNew(int Index) {
    TRecordBuffer b;
    b.Data.assign(static_cast<size_t>(FFieldCount), Variant::Null());
    Index = std::clamp(Index, 0, Count());
    int shift = 0;
    if (Count() < FCapacity) {
        FBuffers.insert(FBuffers.begin() + Index, std::move(b));
        FCurrent = Index;
    } else if (Index == Count()) {
        FBuffers.erase(FBuffers.begin());
        FBuffers.push_back(std::move(b));
        FCurrent = Count() - 1;
        shift = 1;
    } else {
        FBuffers.pop_back();
        FBuffers.insert(FBuffers.begin() + Index, std::move(b));
        FCurrent = Index;
    }
    FFirstRecNo = 0;
    FRecsAfter = -1;
    FBof = FEof = false;
    return shift;
}

void TRecordWindow::RefreshCurrent(const TBookmarkStr& Bookmark) {
    if (FCurrent < 0 || !FSource) return;
    TRecordRow row;
    if (!FSource->FetchRow(Bookmark, row)) return;
    FBuffers[static_cast<size_t>(FCurrent)] = MakeBuffer(std::move(row));
}

int TRecordWindow::LinkFirst(int First, int BufferCount, int WindowCount, int Current) {
    if (WindowCount <= 0 || BufferCount <= 0) return 0;
    int f = std::min(First, std::max(0, WindowCount - BufferCount));
    if (Current < f) f = Current;
    if (Current >= f + BufferCount) f = Current - BufferCount + 1;
    return std::max(f, 0);
}

String TRecordWindow::CheckWindow() const {
    if (Count() > FCapacity) return "more buffers than the capacity";
    if (FBuffers.empty() != (FCurrent < 0)) return "current index does not match an empty window";
    if (!FBuffers.empty() && (FCurrent < 0 || FCurrent >= Count())) return "current index outside the window";
    int unposted = 0;
    for (int i = 0; i < Count(); ++i) {
        const TRecordBuffer& b = FBuffers[static_cast<size_t>(i)];
        if (static_cast<int>(b.Data.size()) != FFieldCount) return Format("buffer %d has the wrong number of values", {i});
        if (b.Bookmark.empty()) { ++unposted; continue; }
        for (int j = i + 1; j < Count() && FSource; ++j) {
            const TRecordBuffer& n = FBuffers[static_cast<size_t>(j)];
            if (n.Bookmark.empty()) continue;
            if (FSource->CompareBookmarks(b.Bookmark, n.Bookmark) >= 0) return Format("buffers %d and %d out of order", {i, j});
            break;
        }
    }
    if (unposted > 1) return "more than one unposted buffer";
    return "";
}

} // namespace vcl
