// BMP and PNG: round trips at every depth, the compressed and bit-field variants, and
// malformed data (which must raise EInvalidGraphic without reading out of bounds; the
// sanitizer build checks the latter).
#include "vcl/graphics/Codecs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace vcl {
namespace {

TSurface Pattern(int w, int h, int colours) {
    static const uint32_t palette[] = {0x000000, 0xFFFFFF, 0xFF00FF, 0x808080, 0x123456, 0xC0C0C0,
                                       0x00FF00, 0x0000FF, 0xFF0000, 0x808000, 0x008080, 0x800080,
                                       0x400000, 0x004000, 0x000040, 0xABCDEF};
    TSurface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.SetPixel(x, y, palette[(x * 3 + y * 5) % colours]);
    return s;
}

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { Put16(b, at, v & 0xFFFF); Put16(b, at + 2, v >> 16); }

// A BITMAPINFOHEADER file around the given pixel bytes.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, uint32_t compression, const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels, const std::vector<uint32_t>& masks = {}) {
    size_t off = 14 + 40 + masks.size() * 4 + palette.size() * 4;
    std::vector<uint8_t> b(off + pixels.size(), 0);
    b[0] = 'B'; b[1] = 'M';
    Put32(b, 2, uint32_t(b.size()));
    Put32(b, 10, uint32_t(off));
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, uint32_t(bpp));
    Put32(b, 30, compression);
    Put32(b, 46, uint32_t(palette.size()));
    size_t p = 54;
    for (uint32_t m : masks) { Put32(b, p, m); p += 4; }
    for (uint32_t c : palette) { Put32(b, p, c); p += 4; }
    std::memcpy(b.data() + off, pixels.data(), pixels.size());
    return b;
}

TEST(BmpTest, RoundTripsAtEveryDepth) {
    struct Case { int bpp, colours; };
    for (Case c : {Case{1, 2}, Case{4, 16}, Case{8, 16}, Case{24, 16}, Case{32, 16}}) {
        for (int w : {1, 7, 8, 9, 33}) {
            TSurface s = Pattern(w, 5, c.colours);
            std::vector<uint8_t> bytes = EncodeBmp(s, c.bpp);
            TSurface back = DecodeBmp(bytes.data(), bytes.size());
            EXPECT_TRUE(back == s) << c.bpp << " bits, width " << w;
        }
    }
    TSurface many = Pattern(8, 8, 16);
    EXPECT_THROW(EncodeBmp(many, 1), EInvalidGraphic);   // 16 colours do not fit 1 bit
    EXPECT_THROW(EncodeBmp(many, 16), EInvalidGraphic);
}

TEST(BmpTest, TopDownSixteenBitAndBitFields) {
    // 2 x 2, 24 bits, top-down (negative height).
    std::vector<uint8_t> px = {0, 0, 255, 0, 255, 0, 0, 0,   255, 0, 0, 255, 255, 255, 0, 0};
    auto b = MakeBmp(2, -2, 24, 0, {}, px);
    TSurface s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(s.Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(s.Pixel(0, 1), 0x0000FFu);
    EXPECT_EQ(s.Pixel(1, 1), 0xFFFFFFu);
    // 16 bits 5-5-5: pure red 0x7C00, white 0x7FFF.
    std::vector<uint8_t> p16 = {0x00, 0x7C, 0xFF, 0x7F};
    b = MakeBmp(2, 1, 16, 0, {}, p16);
    s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(s.Pixel(1, 0), 0xFFFFFFu);
    // 16 bits 5-6-5 bit fields: green 0x07E0.
    std::vector<uint8_t> p565 = {0xE0, 0x07, 0x1F, 0x00};
    b = MakeBmp(2, 1, 16, 3, {}, p565, {0xF800, 0x07E0, 0x001F});
    s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(s.Pixel(1, 0), 0x0000FFu);
}

TEST(BmpTest, RunLengthEncoded) {
    // RLE8, 4 x 2 bottom-up: row 0 (bottom) = 3 x idx1 + absolute [2]... use a delta too.
    std::vector<uint8_t> rle8 = {
        3, 1,  0, 0,                 // bottom row: three of index 1, end of line
        0, 3, 2, 0, 2, 0,            // top row: absolute run 2,0,2 (padded to even)
        0, 1};                       // end of bitmap
    auto b = MakeBmp(4, 2, 8, 1, {0x000000, 0xFF0000, 0x00FF00}, rle8);
    TSurface s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(0, 1), 0xFF0000u);
    EXPECT_EQ(s.Pixel(2, 1), 0xFF0000u);
    EXPECT_EQ(s.Pixel(3, 1), 0x000000u);    // not written: stays black
    EXPECT_EQ(s.Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(s.Pixel(1, 0), 0x000000u);
    EXPECT_EQ(s.Pixel(2, 0), 0x00FF00u);
    // RLE4: 4 pixels alternating indexes 1 and 2.
    std::vector<uint8_t> rle4 = {4, 0x12, 0, 1};
    b = MakeBmp(4, 1, 4, 2, {0x000000, 0xFF0000, 0x00FF00}, rle4);
    s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(s.Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(s.Pixel(3, 0), 0x00FF00u);
    // A run that writes past the row end and a delta out of the image are ignored.
    std::vector<uint8_t> wild = {200, 1, 0, 2, 50, 50, 0, 1};
    b = MakeBmp(4, 1, 8, 1, {0x000000, 0xFF0000}, wild);
    s = DecodeBmp(b.data(), b.size());
    EXPECT_EQ(s.Pixel(3, 0), 0xFF0000u);
    // Running out of data before the end-of-bitmap code is an error.
    std::vector<uint8_t> cut = {3, 1};
    b = MakeBmp(4, 2, 8, 1, {0x000000, 0xFF0000}, cut);
    EXPECT_THROW(DecodeBmp(b.data(), b.size()), EInvalidGraphic);
}

TEST(BmpTest, MalformedHeadersAreRefused) {
    TSurface s = Pattern(4, 4, 16);
    const std::vector<uint8_t> good = EncodeBmp(s, 8);
    struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> damage; };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"signature", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"header size", [](std::vector<uint8_t>& b) { Put32(b, 14, 17); }},
        {"zero width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"negative width", [](std::vector<uint8_t>& b) { Put32(b, 18, uint32_t(-5)); }},
        {"huge size", [](std::vector<uint8_t>& b) { Put32(b, 18, 1000000); Put32(b, 22, 1000000); }},
        {"huge but within side limit", [](std::vector<uint8_t>& b) { Put32(b, 18, 30000); Put32(b, 22, 30000); }},
        {"bit depth", [](std::vector<uint8_t>& b) { Put16(b, 28, 7); }},
        {"compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 9); }},
        {"RLE8 with 24 bits", [](std::vector<uint8_t>& b) { Put16(b, 28, 24); Put32(b, 30, 1); }},
        {"palette count", [](std::vector<uint8_t>& b) { Put32(b, 46, 100000); }},
        {"pixel offset", [](std::vector<uint8_t>& b) { Put32(b, 10, 0x7FFFFFF0); }},
        {"truncated pixels", [](std::vector<uint8_t>& b) { b.resize(b.size() - 6); }},
        {"truncated palette", [](std::vector<uint8_t>& b) { b.resize(60); }},
        {"truncated header", [](std::vector<uint8_t>& b) { b.resize(20); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = good;
        c.damage(b);
        EXPECT_THROW(DecodeBmp(b.data(), b.size()), EInvalidGraphic) << c.what;
    }
}

TEST(BmpTest, EveryTruncationAndRandomDamageIsHandled) {
    for (int bpp : {4, 8, 24}) {
        const std::vector<uint8_t> good = EncodeBmp(Pattern(5, 3, 16), bpp);
        for (size_t n = 0; n < good.size(); ++n) {
            try {
                DecodeBmp(good.data(), n);   // a copy would hide reads past the end from ASan
            } catch (const EInvalidGraphic&) {
            }
        }
    }
    std::mt19937 rng(11);
    const std::vector<uint8_t> good = EncodeBmp(Pattern(6, 6, 16), 4);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> b = good;
        for (int k = 0; k < 3; ++k) b[rng() % b.size()] = uint8_t(rng());
        auto exact = std::make_unique<uint8_t[]>(b.size());
        std::memcpy(exact.get(), b.data(), b.size());
        try {
            TSurface s = DecodeBmp(exact.get(), b.size());
            EXPECT_LE(int64_t(s.Width()) * s.Height(), kMaxSurfacePixels);
        } catch (const EInvalidGraphic&) {
        }
    }
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

TEST(PngTest, RoundTripAndSignatureDispatch) {
    TSurface s = Pattern(13, 7, 16);
    std::vector<uint8_t> png = EncodePng(s);
    EXPECT_TRUE(IsPngData(png.data(), png.size()));
    EXPECT_TRUE(DecodePng(png.data(), png.size()) == s);
    EXPECT_TRUE(DecodeImage(png.data(), png.size()) == s);
    std::vector<uint8_t> bmp = EncodeBmp(s);
    EXPECT_TRUE(DecodeImage(bmp.data(), bmp.size()) == s);
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_THROW(DecodeImage(junk, sizeof junk), EInvalidGraphic);
    std::string path = std::string(CW_BUILD_DIR) + "/graphics-png-roundtrip.png";
    s.SavePng(path);
    EXPECT_THROW(s.SavePng("/nonexistent-dir/x.png"), EInvalidGraphic);
}

TEST(PngTest, MalformedDataIsRefused) {
    TSurface s = Pattern(8, 8, 16);
    const std::vector<uint8_t> good = EncodePng(s);
    for (size_t n : {size_t(8), size_t(20), size_t(33), good.size() / 2, good.size() - 13}) {
        EXPECT_THROW(DecodePng(good.data(), n), EInvalidGraphic) << n;
    }
    std::vector<uint8_t> badCrc = good;
    badCrc[20] ^= 0xFF;   // inside IHDR
    EXPECT_THROW(DecodePng(badCrc.data(), badCrc.size()), EInvalidGraphic);
    // A well-formed header announcing 40000 x 40000 pixels is refused before decoding.
    std::vector<uint8_t> huge = good;
    Put32(huge, 16, 0);    // IHDR width/height are big-endian at offsets 16 and 20
    huge[16] = 0; huge[17] = 0; huge[18] = 0x9C; huge[19] = 0x40;
    huge[20] = 0; huge[21] = 0; huge[22] = 0x9C; huge[23] = 0x40;
    uint32_t crc = Crc32(huge.data() + 12, 17);
    huge[29] = uint8_t(crc >> 24); huge[30] = uint8_t(crc >> 16); huge[31] = uint8_t(crc >> 8); huge[32] = uint8_t(crc);
    try {
        DecodePng(huge.data(), huge.size());
        FAIL() << "accepted a 40000 x 40000 PNG";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
    }
}

// A PNG whose header declares W x H pixels (the data stays that of an 8 x 8 image).
std::vector<uint8_t> PngDeclaring(uint32_t w, uint32_t h) {
    std::vector<uint8_t> b = EncodePng(Pattern(8, 8, 16));
    for (int k = 0; k < 4; ++k) {
        b[size_t(16 + k)] = uint8_t(w >> (24 - 8 * k));
        b[size_t(20 + k)] = uint8_t(h >> (24 - 8 * k));
    }
    const uint32_t crc = Crc32(b.data() + 12, 17);
    for (int k = 0; k < 4; ++k) b[size_t(29 + k)] = uint8_t(crc >> (24 - 8 * k));
    return b;
}

// An RLE4 BMP declaring W x H whose data is one run and the end mark: a
// file of a few dozen bytes that would fill W x H pixels.
std::vector<uint8_t> RleBmpDeclaring(int w, int h) {
    return MakeBmp(w, h, 4, 2, {0x000000, 0xFFFFFF}, {0xFF, 0x11, 0x00, 0x01});
}

TEST(ImageLimitTest, ImagesAboveThePixelLimitAreRefusedBeforeDecoding) {
    EXPECT_EQ(GetMaxImagePixels(), DefaultMaxImagePixels);
    struct Case { const char* Name; std::vector<uint8_t> Bytes; int64_t Limit; bool Accepted; };
    const Case cases[] = {
        {"RLE4 BMP bomb, 16666 x 15107", RleBmpDeclaring(16666, 15107), 0, false},
        {"PNG of 16384 x 16384", PngDeclaring(16384, 16384), 0, false},
        {"BMP at a lowered limit", EncodeBmp(Pattern(20, 20, 16)), 399, false},
        {"BMP exactly at the limit", EncodeBmp(Pattern(20, 20, 16)), 400, true},
        {"PNG at a lowered limit", EncodePng(Pattern(20, 20, 16)), 399, false},
        {"PNG exactly at the limit", EncodePng(Pattern(20, 20, 16)), 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetMaxImagePixels(c.Limit);
        try {
            TSurface s = DecodeImage(c.Bytes.data(), c.Bytes.size());
            EXPECT_TRUE(c.Accepted);
            EXPECT_EQ(s.Width(), 20);
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.Accepted) << e.what();
            EXPECT_NE(std::string(e.what()).find("pixel limit"), std::string::npos) << e.what();
        }
    }
    SetMaxImagePixels(0);
    EXPECT_EQ(GetMaxImagePixels(), DefaultMaxImagePixels);
}

} // namespace
} // namespace vcl
