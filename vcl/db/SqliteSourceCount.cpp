// TSqliteSourceBase: the record count made on a worker, and positioning by the
// key sample it leaves when the keys have gaps.
#include "vcl/db/SqliteSource.h"

#include <limits>

namespace vcl {

bool TSqliteTableSource::CanCountElsewhere() const {
    const String& file = FDb.FileName();
    return !file.empty() && file != ":memory:" && !FDb.InTransaction();
}

bool TSqliteSourceBase::CountKnown() {
    if (FCount < 0) AdoptCounter();
    return FCount >= 0;
}

bool TSqliteSourceBase::CountInBackground() {
    if (FCount >= 0 || FCounter) return true;
    if (!CanCountElsewhere()) return false;
    const String where = Where("");
    TSqliteCounter::TQueries q;
    q.Count = "SELECT count(*) FROM " + FFrom + where;
    q.Range = "SELECT (SELECT min(" + FKey + ") FROM " + FFrom + where + "), (SELECT max(" + FKey + ") FROM " + FFrom + where + ")";
    q.Keys = "SELECT " + FKey + " FROM " + FFrom + where + " ORDER BY " + FKey;
    FCounter = std::make_unique<TSqliteCounter>(
        FDb.FileName(), std::move(q),
        [params = FFilterParams, columns = FColumns](TSqliteStatement& St) { BindFilterValues(St, params, columns); });
    return true;
}

TBookmarkStr TSqliteSourceBase::GuessAt(double Fraction) {
    int64_t lo = 0, hi = 0;
    if (!KeyRange(lo, hi)) return TBookmarkStr();
    // The first record at or after the key that far along the range.
    const int64_t key = lo + static_cast<int64_t>(Fraction * (static_cast<double>(hi) - static_cast<double>(lo)));
    std::vector<TRecordRow> rows;
    FetchForward(EncodeKeyBookmark(key > lo ? key - 1 : lo), 0, 1, rows);
    if (key <= lo || rows.empty()) FetchForward(TBookmarkStr(), 0, 1, rows);
    return rows.empty() ? TBookmarkStr() : rows.front().Bookmark;
}

void TSqliteSourceBase::AdoptCounter() {
    if (!FCounter || !FCounter->Done()) return;
    if (FCounter->Succeeded()) {
        FSample = FCounter->Take();
        FCount = FSample.Count;
    }
    FCounter.reset();
}

void TSqliteSourceBase::RecordsChanged() {
    FCounter.reset();
    FSample = TKeySample();
    FRecNoBetween.reset();
}

bool TSqliteSourceBase::SampledStart(bool FromKey, int64_t& Key, int64_t& Skip) {
    if (!FSample.Sampled() || Skip < 2 * FSample.Stride) return false;
    const int64_t index = Skip + (FromKey ? SampledCountUpTo(Key) : 0);   // of the first record wanted
    int64_t point = 0, preceding = 0;
    FSample.PointBefore(index, point, preceding);
    if (point == std::numeric_limits<int64_t>::min()) return false;
    Key = point - 1;   // integer keys: "after point - 1" starts at the point itself
    Skip = index - preceding;
    return true;
}

bool TSqliteSourceBase::SampledBackward(bool FromKey, int64_t Key, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    if (!FSample.Sampled() || Skip < 2 * FSample.Stride) return false;
    if (FromKey && Key == std::numeric_limits<int64_t>::min()) return false;
    const int64_t end = (FromKey ? SampledCountUpTo(Key - 1) : FCount) - Skip;   // records before the last one wanted, + 1
    const int64_t first = end - Count;
    if (end <= 0) Out.clear();
    else FetchForward(TBookmarkStr(), std::max<int64_t>(first, 0), static_cast<int>(Count + std::min<int64_t>(first, 0)), Out);
    return true;
}

bool TSqliteSourceBase::SampledRecNo(int64_t Key, int64_t& RecNo) {
    if (!FSample.Sampled()) return false;
    RecNo = SampledCountUpTo(Key);
    return true;
}

int64_t TSqliteSourceBase::SampledCountUpTo(int64_t Key) {
    int64_t point = 0, preceding = 0;
    if (!FSample.PointAtOrBelow(Key, point, preceding)) return 0;
    if (!FRecNoBetween)
        FRecNoBetween = std::make_unique<TSqliteStatement>(
            FDb, "SELECT count(*) FROM " + FFrom + Where(FKey + " >= ?1 AND " + FKey + " <= ?2"));
    TSqliteStatement& st = *FRecNoBetween;
    st.Reset();
    BindFilter(st);
    st.BindInt64(1, point);
    st.BindInt64(2, Key);
    const int64_t between = st.Step() ? st.ColumnInt64(0) : 0;
    st.Reset();
    return preceding + between;
}

} // namespace vcl
