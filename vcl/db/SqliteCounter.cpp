#include "vcl/db/SqliteCounter.h"

#include <sqlite3.h>

#include <algorithm>

namespace vcl {

void TKeySample::PointBefore(int64_t Index, int64_t& Key, int64_t& Preceding) const {
    const int64_t j = std::clamp<int64_t>(Index / Stride, 0, static_cast<int64_t>(Keys.size()) - 1);
    Key = Keys[static_cast<size_t>(j)];
    Preceding = j * Stride;
}

bool TKeySample::PointAtOrBelow(int64_t Key, int64_t& PointKey, int64_t& Preceding) const {
    auto it = std::upper_bound(Keys.begin(), Keys.end(), Key);
    if (it == Keys.begin()) return false;
    --it;
    PointKey = *it;
    Preceding = static_cast<int64_t>(it - Keys.begin()) * Stride;
    return true;
}

TSqliteCounter::TSqliteCounter(const String& FileName, TQueries Queries, std::function<void(TSqliteStatement&)> Bind)
    : FQueries(std::move(Queries)), FBind(std::move(Bind)) {
    FThread = std::thread([this, FileName] { Run(FileName); });
}

TSqliteCounter::~TSqliteCounter() {
    FStop = true;
    {
        std::lock_guard<std::mutex> lock(FDbLock);
        if (FDb) sqlite3_interrupt(FDb->Handle());
    }
    FThread.join();
}

void TSqliteCounter::Run(const String& FileName) {
    try {
        TSqliteDatabase db(FileName, TSqliteOpenMode::ReadOnly);
        {
            std::lock_guard<std::mutex> lock(FDbLock);
            FDb = &db;
        }
        try {
            // One read transaction: the count, the range and the keys agree.
            db.Exec("BEGIN");
            TSqliteStatement count(db, FQueries.Count);
            FBind(count);
            FResult.Count = count.Step() ? count.ColumnInt64(0) : 0;
            count.Reset();
            TSqliteStatement range(db, FQueries.Range);
            FBind(range);
            if (FResult.Count > 0 && range.Step()) {
                const int64_t lo = range.ColumnInt64(0), hi = range.ColumnInt64(1);
                range.Reset();
                if (static_cast<__int128>(hi) - lo + 1 != FResult.Count) Sample(db);
            }
            range.Reset();
            db.Exec("COMMIT");
            FSucceeded = !FStop;
        } catch (const std::exception&) {
            FSucceeded = false;
        }
        std::lock_guard<std::mutex> lock(FDbLock);
        FDb = nullptr;
    } catch (const std::exception&) {
        FSucceeded = false;
    }
    FDone.store(true, std::memory_order_release);
}

void TSqliteCounter::Sample(TSqliteDatabase& Db) {
    FResult.Stride = std::max<int64_t>(1, (FResult.Count + kMaxSamplePoints - 1) / kMaxSamplePoints);
    FResult.Keys.reserve(static_cast<size_t>((FResult.Count + FResult.Stride - 1) / FResult.Stride));
    TSqliteStatement keys(Db, FQueries.Keys);
    FBind(keys);
    int64_t n = 0;
    while (!FStop && keys.Step()) {
        if (n % FResult.Stride == 0) FResult.Keys.push_back(keys.ColumnInt64(0));
        ++n;
    }
    keys.Reset();
    // Rows the count saw but the scan did not (or the reverse) leave no usable sample.
    if (n != FResult.Count) FResult.Keys.clear();
}

} // namespace vcl
