// PictureCache: pictures decoded from their bytes (BMP, PNG, JPEG) and shrunk to
// the size they are drawn at, kept for the next paint.
//
// Usage (a cell that shows a database picture):
//   TPictureCache& cache = TPictureCache::Shared();
//   TPictureCache::TRef pic = cache.Find(field->GetAsBytes());   // nullptr: no bytes
//   if (pic && pic->Error.empty()) {
//       // W x H: the size the cell shows it at (the caller's fitting rule)
//       std::shared_ptr<const TBitmap> b = cache.Fitted(pic, W, H);   // nullptr: broken
//   }
//
// Find reads only what it needs to know the picture's size (a JPEG's header; BMP
// and PNG are decoded once, and the pixels kept for the first Fitted). Fitted
// decodes a JPEG with libjpeg's scaled decoding at the smallest reduction still
// at least the asked size, then averages the pixels down to exactly that size.
// A picture that turns out broken keeps its reason in Error: it is decoded once,
// not on every paint.
//
// Entries are keyed by the bytes themselves (a hash, then a full comparison), so
// equal bytes share one entry and different bytes never do. The cache holds at
// most Capacity bytes, counting the kept bytes and every kept bitmap; past that,
// the least recently used pictures go. A bitmap handed out stays valid for as
// long as its holder keeps it. One thread, as all drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/graphics/Graphics.h"

namespace vcl {

class TPictureCache {
public:
    struct TEntry {
        int Width = 0, Height = 0;   // pixels the picture declares; 0 when broken
        String Error;                // why it cannot be shown; empty when it can
    private:
        friend class TPictureCache;
        std::string Bytes;
        size_t Hash = 0;
        uint64_t LastUse = 0;
        std::unique_ptr<TSurface> Decoded;   // BMP/PNG pixels until the first Fitted
        std::map<std::pair<int, int>, std::shared_ptr<const TBitmap>> Fitted;
        size_t Cost() const;
    };
    using TRef = std::shared_ptr<TEntry>;

    // The cache the grids' picture cells share.
    static TPictureCache& Shared();
    explicit TPictureCache(size_t Capacity = kDefaultCapacity);

    // The entry of Bytes, made on first sight; nullptr for empty bytes (no picture).
    TRef Find(std::string_view Bytes);
    // Entry's picture as a Width x Height bitmap; nullptr when the picture is broken
    // (Entry->Error then says why) or the size is empty.
    std::shared_ptr<const TBitmap> Fitted(const TRef& Entry, int Width, int Height);

    // Bytes (see the top); lowering it evicts at once.
    size_t GetCapacity() const { return FCapacity; }
    void SetCapacity(size_t Value);
    size_t GetMemoryUsed() const { return FUsed; }
    int GetCount() const { return FCount; }
    void Clear();

    // Counters for tests and benchmarks: pictures decoded (a Find that decoded or a
    // Fitted that did), and Fitted calls answered from the cache.
    int64_t GetDecodes() const { return FDecodes; }
    int64_t GetHits() const { return FHits; }

    // 24 MiB: a screen of bench_blob's photos (21 JPEGs of 1600 x 1200, their
    // bytes kept) takes 9 MiB, so two screens and more stay decoded, and the
    // benchmark's process peaks at 62 MiB with the cache full.
    static constexpr size_t kDefaultCapacity = size_t(24) << 20;

private:
    void Probe(TEntry& E);
    void Touch(TEntry& E) { E.LastUse = ++FClock; }
    void Account(TEntry& E, size_t Before);
    void Evict(const TEntry* Keep);

    // entries with that hash (different bytes may share one) = FEntries[hash]
    std::unordered_map<size_t, std::vector<TRef>> FEntries;
    size_t FCapacity;
    size_t FUsed = 0;
    int FCount = 0;
    uint64_t FClock = 0;
    int64_t FDecodes = 0, FHits = 0;
};

// Src averaged down (a box filter) to W x H; W, H > 0. Sides larger than Src's
// repeat its pixels.
TSurface ShrinkSurface(const TSurface& Src, int W, int H);

} // namespace vcl
