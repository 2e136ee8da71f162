// Counting a table's records away from the user-interface thread.
//
//   TKeySample      the count and every Stride-th key in key order, so that a
//                   record number maps to a key (and back) by a binary search
//                   and a short scan of at most Stride keys
//   TSqliteCounter  makes a TKeySample on a thread of its own over a second,
//                   read-only connection to the same database file; the
//                   owner polls Done() (nothing is shared but the result)
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vcl/db/Sqlite.h"

namespace vcl {

struct TKeySample {
    int64_t Count = 0;
    // Keys[j] is the key of record j * Stride + 1 (1-based). Empty when the keys
    // are dense (Lo .. Lo + Count - 1), where arithmetic needs no sample.
    int64_t Stride = 0;
    std::vector<int64_t> Keys;

    bool Sampled() const { return !Keys.empty(); }
    // The sample point at or before the 0-based record Index: its key and how
    // many records precede it.
    void PointBefore(int64_t Index, int64_t& Key, int64_t& Preceding) const;
    // The last sample point whose key is <= Key; false when Key lies before them all.
    bool PointAtOrBelow(int64_t Key, int64_t& PointKey, int64_t& Preceding) const;
};

// How many sample points a table gets at most: 64 Ki keys (512 KiB).
inline constexpr int64_t kMaxSamplePoints = 65536;

class TSqliteCounter {
public:
    struct TQueries {
        String Count;   // SELECT count(*) ...
        String Range;   // SELECT min(key), max(key)
        String Keys;    // SELECT key ... ORDER BY key
    };
    // Bind binds the filter's values to each of the queries (called on the worker;
    // it must hold copies of what it binds).
    TSqliteCounter(const String& FileName, TQueries Queries, std::function<void(TSqliteStatement&)> Bind);
    // Stops the worker (SQLite is interrupted) and waits for it.
    ~TSqliteCounter();
    TSqliteCounter(const TSqliteCounter&) = delete;
    TSqliteCounter& operator=(const TSqliteCounter&) = delete;

    // True once the worker has finished, with a result or a failure.
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    // After Done: false when the count failed (the file went away, the schema
    // changed, ...); the owner then counts itself.
    bool Succeeded() const { return FSucceeded; }
    // After Done and Succeeded: the result, moved out.
    TKeySample Take() { return std::move(FResult); }

private:
    void Run(const String& FileName);
    void Sample(TSqliteDatabase& Db);   // fills Keys when the keys have gaps

    TQueries FQueries;
    std::function<void(TSqliteStatement&)> FBind;
    TKeySample FResult;
    bool FSucceeded = false;
    std::atomic<bool> FDone{false};
    std::atomic<bool> FStop{false};
    std::mutex FDbLock;            // guards FDb against the interrupt
    TSqliteDatabase* FDb = nullptr;
    std::thread FThread;
};

} // namespace vcl
