// TPictureCache: one decode per picture and size, equal bytes shared, broken
// pictures remembered, the capacity kept; and the box filter.
#include "vcl/graphics/PictureCache.h"

#include <gtest/gtest.h>

#include <string>

#include "vcl/graphics/Codecs.h"

namespace vcl {
namespace {

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TSurface Halves(int W, int H, uint32_t Left, uint32_t Right) {
    TSurface s(W, H);
    s.Fill(Rect(0, 0, W / 2, H), Left);
    s.Fill(Rect(W / 2, 0, W, H), Right);
    return s;
}

TEST(PictureCacheTest, EachPictureAndSizeIsDecodedOnce) {
    TPictureCache cache;
    const std::string jpeg = Bytes(EncodeJpeg(Halves(1600, 1200, 0xFF0000, 0x0000FF)));
    const std::string png = Bytes(EncodePng(Halves(64, 32, 0x00FF00, 0xFFFFFF)));
    TPictureCache::TRef j = cache.Find(jpeg);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->Width, 1600);
    EXPECT_EQ(j->Height, 1200);
    EXPECT_EQ(cache.GetDecodes(), 0);   // the header was enough
    auto b = cache.Fitted(j, 53, 40);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetWidth(), 53);
    EXPECT_EQ(b->GetHeight(), 40);
    EXPECT_EQ(cache.GetDecodes(), 1);
    // Equal bytes (another copy) find the same entry and the same bitmap.
    const std::string copy = jpeg;
    EXPECT_EQ(cache.Find(copy), j);
    EXPECT_EQ(cache.Fitted(cache.Find(copy), 53, 40), b);
    EXPECT_EQ(cache.GetDecodes(), 1);
    EXPECT_EQ(cache.GetHits(), 1);
    // Another size decodes again; BMP and PNG decode when first found.
    cache.Fitted(j, 100, 75);
    EXPECT_EQ(cache.GetDecodes(), 2);
    TPictureCache::TRef p = cache.Find(png);
    EXPECT_EQ(cache.GetDecodes(), 3);
    auto q = cache.Fitted(p, 32, 16);
    EXPECT_EQ(cache.GetDecodes(), 3);
    EXPECT_EQ(q->GetSurface().Pixel(4, 8), 0x00FF00u);
    EXPECT_EQ(q->GetSurface().Pixel(28, 8), 0xFFFFFFu);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_EQ(cache.Find(""), nullptr);
}

TEST(PictureCacheTest, BrokenPicturesKeepTheirReason) {
    TPictureCache cache;
    std::vector<uint8_t> jpeg = EncodeJpeg(Halves(64, 64, 0xFF0000, 0x0000FF));
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"no picture", "plain text", "Unknown picture format"},
        {"cut JPEG", Bytes(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))), "Premature end"},
        {"cut PNG", Bytes(EncodePng(Halves(8, 8, 0, 0))).substr(0, 40), "PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPictureCache::TRef e = cache.Find(c.bytes);
        ASSERT_TRUE(e);
        EXPECT_EQ(cache.Fitted(e, 10, 10), nullptr);
        EXPECT_NE(e->Error.find(c.reason), std::string::npos) << e->Error;
        const int64_t decodes = cache.GetDecodes();
        EXPECT_EQ(cache.Fitted(cache.Find(c.bytes), 10, 10), nullptr);
        EXPECT_EQ(cache.GetDecodes(), decodes);
    }
}

TEST(PictureCacheTest, TheCapacityEvictsTheLeastRecentlyUsed) {
    std::vector<std::string> pictures;
    for (uint32_t c : {0x111111u, 0x222222u, 0x333333u})
        pictures.push_back(Bytes(EncodeBmp(Halves(100, 100, c, c))));
    // Room for about two of them (each keeps 30 KB of bytes and 40 KB of bitmap).
    TPictureCache cache(150 * 1024);
    for (const std::string& p : pictures) cache.Fitted(cache.Find(p), 100, 100);
    EXPECT_EQ(cache.GetCount(), 2);
    EXPECT_LE(cache.GetMemoryUsed(), cache.GetCapacity());
    const int64_t decodes = cache.GetDecodes();
    cache.Fitted(cache.Find(pictures[2]), 100, 100);   // still there
    EXPECT_EQ(cache.GetDecodes(), decodes);
    cache.Fitted(cache.Find(pictures[0]), 100, 100);   // was evicted: decoded again
    EXPECT_EQ(cache.GetDecodes(), decodes + 1);
    // A bitmap handed out outlives its entry.
    auto kept = cache.Fitted(cache.Find(pictures[0]), 100, 100);
    cache.SetCapacity(0);
    EXPECT_EQ(kept->GetSurface().Pixel(50, 50), 0x111111u);
    cache.Clear();
    EXPECT_EQ(cache.GetMemoryUsed(), 0u);
}

TEST(PictureCacheTest, ShrinkingAveragesThePixels) {
    const TSurface s = Halves(4, 2, 0xFF0000, 0x0000FF);
    const struct {
        int w, h;
        uint32_t left, right;
    } cases[] = {
        {2, 1, 0xFF0000, 0x0000FF},
        {1, 1, 0x800080, 0x800080},   // red and blue averaged (rounded)
        {4, 2, 0xFF0000, 0x0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const TSurface d = ShrinkSurface(s, c.w, c.h);
        ASSERT_EQ(d.Width(), c.w);
        ASSERT_EQ(d.Height(), c.h);
        EXPECT_EQ(d.Pixel(0, 0), c.left);
        EXPECT_EQ(d.Pixel(c.w - 1, 0), c.right);
    }
}

} // namespace
} // namespace vcl
