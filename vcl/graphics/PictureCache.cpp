// PictureCache: the shared cache of fitted pictures, and the box filter.
//
//   Find    -> hash + compare -> (new) Probe: JPEG header, or BMP/PNG decoded once
//   Fitted  -> the entry's map of sizes -> (new) decode (JPEG scaled) -> ShrinkSurface
//           -> Account -> Evict (least recently used first, never the entry in hand)
#include "vcl/graphics/PictureCache.h"

#include <algorithm>
#include <cstring>

#include "vcl/graphics/Codecs.h"

namespace vcl {

TSurface ShrinkSurface(const TSurface& Src, int W, int H) {
    const int sw = Src.Width(), sh = Src.Height();
    if (W == sw && H == sh) return Src;
    TSurface out(W, H);
    // Source columns [x0[ox], x1[ox]) fall into output column ox; at least one.
    std::vector<int> x0(static_cast<size_t>(W)), x1(static_cast<size_t>(W));
    for (int ox = 0; ox < W; ++ox) {
        x0[size_t(ox)] = int(int64_t(ox) * sw / W);
        x1[size_t(ox)] = std::max(x0[size_t(ox)] + 1, int(int64_t(ox + 1) * sw / W));
    }
    std::vector<uint64_t> sum(size_t(sw) * 3);   // per source column: R, G, B of the rows summed
    for (int oy = 0; oy < H; ++oy) {
        const int y0 = int(int64_t(oy) * sh / H), y1 = std::max(y0 + 1, int(int64_t(oy + 1) * sh / H));
        std::fill(sum.begin(), sum.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* row = Src.Row(y);
            for (int x = 0; x < sw; ++x) {
                sum[size_t(x) * 3] += (row[x] >> 16) & 0xFF;
                sum[size_t(x) * 3 + 1] += (row[x] >> 8) & 0xFF;
                sum[size_t(x) * 3 + 2] += row[x] & 0xFF;
            }
        }
        uint32_t* dst = out.Row(oy);
        for (int ox = 0; ox < W; ++ox) {
            uint64_t r = 0, g = 0, b = 0;
            for (int x = x0[size_t(ox)]; x < x1[size_t(ox)]; ++x) {
                r += sum[size_t(x) * 3];
                g += sum[size_t(x) * 3 + 1];
                b += sum[size_t(x) * 3 + 2];
            }
            const uint64_t n = uint64_t(x1[size_t(ox)] - x0[size_t(ox)]) * uint64_t(y1 - y0);
            dst[ox] = uint32_t(((r + n / 2) / n) << 16 | ((g + n / 2) / n) << 8 | ((b + n / 2) / n));
        }
    }
    return out;
}

namespace {

// A hash of the whole of Bytes, four 64-bit lanes at a time: a repaint hashes
// every picture it shows, so this runs at memory speed (std::hash is a third as
// fast, which bench_blob's warm repaint shows). Equal hashes are still compared
// byte for byte.
size_t HashBytes(std::string_view Bytes) {
    constexpr uint64_t k = 0x9E3779B97F4A7C15ull;
    uint64_t lane[4] = {k, k ^ 1, k ^ 2, k ^ 3};
    const char* p = Bytes.data();
    size_t n = Bytes.size();
    for (; n >= 32; p += 32, n -= 32)
        for (int i = 0; i < 4; ++i) {
            uint64_t w;
            std::memcpy(&w, p + i * 8, 8);
            lane[i] = (lane[i] ^ w) * k;
            lane[i] ^= lane[i] >> 31;
        }
    uint64_t h = Bytes.size() * k;
    for (uint64_t l : lane) h = (h ^ l) * k;
    for (; n > 0; ++p, --n) h = (h ^ uint8_t(*p)) * k;
    return size_t(h ^ (h >> 29));
}

} // namespace

size_t TPictureCache::TEntry::Cost() const {
    size_t c = sizeof(TEntry) + Bytes.size();
    if (Decoded) c += size_t(Decoded->Width()) * size_t(Decoded->Height()) * 4;
    for (const auto& [size, bitmap] : Fitted) c += size_t(size.first) * size_t(size.second) * 4 + 256;
    return c;
}

TPictureCache& TPictureCache::Shared() {
    static TPictureCache cache;
    return cache;
}

TPictureCache::TPictureCache(size_t Capacity) : FCapacity(Capacity) {}

void TPictureCache::SetCapacity(size_t Value) {
    FCapacity = Value;
    Evict(nullptr);
}

void TPictureCache::Clear() {
    FEntries.clear();
    FUsed = 0;
    FCount = 0;
}

TPictureCache::TRef TPictureCache::Find(std::string_view Bytes) {
    if (Bytes.empty()) return nullptr;
    const size_t hash = HashBytes(Bytes);
    std::vector<TRef>& bucket = FEntries[hash];
    for (const TRef& e : bucket)
        if (e->Bytes == Bytes) {
            Touch(*e);
            return e;
        }
    auto e = std::make_shared<TEntry>();
    e->Bytes.assign(Bytes);
    e->Hash = hash;
    Touch(*e);
    Probe(*e);
    bucket.push_back(e);
    ++FCount;
    Account(*e, 0);
    return e;
}

void TPictureCache::Probe(TEntry& E) {
    const auto* data = reinterpret_cast<const uint8_t*>(E.Bytes.data());
    const size_t size = E.Bytes.size();
    try {
        if (IsJpegData(data, size)) {
            if (!ReadJpegSize(data, size, E.Width, E.Height)) DecodeJpeg(data, size);   // raises the reason
            if (int64_t(E.Width) * E.Height > GetJpegPixelLimit()) DecodeJpeg(data, size);
            return;
        }
        ++FDecodes;
        E.Decoded = std::make_unique<TSurface>(DecodeImage(data, size));
        E.Width = E.Decoded->Width();
        E.Height = E.Decoded->Height();
    } catch (const Exception& ex) {
        E.Width = E.Height = 0;
        E.Decoded.reset();
        E.Error = ex.Message;
    }
}

std::shared_ptr<const TBitmap> TPictureCache::Fitted(const TRef& Entry, int Width, int Height) {
    if (!Entry || !Entry->Error.empty() || Width <= 0 || Height <= 0) return nullptr;
    TEntry& e = *Entry;
    Touch(e);
    auto found = e.Fitted.find({Width, Height});
    if (found != e.Fitted.end()) {
        ++FHits;
        return found->second;
    }
    const size_t before = e.Cost();
    auto bitmap = std::make_shared<TBitmap>();
    try {
        TSurface decoded;
        if (e.Decoded) {
            decoded = std::move(*e.Decoded);
            e.Decoded.reset();
        } else {
            ++FDecodes;
            const auto* data = reinterpret_cast<const uint8_t*>(e.Bytes.data());
            decoded = IsJpegData(data, e.Bytes.size()) ? DecodeJpeg(data, e.Bytes.size(), Width, Height)
                                                       : DecodeImage(data, e.Bytes.size());
        }
        const TSurface fitted = ShrinkSurface(decoded, Width, Height);
        bitmap->SetSize(Width, Height);
        bitmap->GetSurface().CopyFrom(fitted, fitted.BoundsRect(), 0, 0);
    } catch (const Exception& ex) {
        e.Error = ex.Message;
        e.Fitted.clear();
        Account(e, before);
        return nullptr;
    }
    bitmap->SetModified(false);
    e.Fitted[{Width, Height}] = bitmap;
    Account(e, before);
    return bitmap;
}

void TPictureCache::Account(TEntry& E, size_t Before) {
    FUsed = FUsed - Before + E.Cost();
    Evict(&E);
}

void TPictureCache::Evict(const TEntry* Keep) {
    while (FUsed > FCapacity) {
        // The least recently used entry other than Keep.
        TEntry* oldest = nullptr;
        for (auto& [hash, bucket] : FEntries)
            for (const TRef& e : bucket)
                if (e.get() != Keep && (!oldest || e->LastUse < oldest->LastUse)) oldest = e.get();
        if (!oldest) return;   // Keep alone is over the capacity: it stays until the next one comes
        // The erase below may free the entry: nothing of it is read after.
        const size_t hash = oldest->Hash;
        std::vector<TRef>& bucket = FEntries[hash];
        FUsed -= oldest->Cost();
        --FCount;
        bucket.erase(std::find_if(bucket.begin(), bucket.end(), [&](const TRef& e) { return e.get() == oldest; }));
        if (bucket.empty()) FEntries.erase(hash);
    }
}

} // namespace vcl
