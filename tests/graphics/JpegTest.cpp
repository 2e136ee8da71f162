// JPEG: what it decodes, the scaled decoding, and every kind of bad input
// (refused with EInvalidGraphic naming the reason, before the pixels are allocated).
#include "vcl/graphics/Codecs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "vcl/graphics/Graphics.h"

namespace vcl {
namespace {

// Four flat quadrants: red, green, blue, white (JPEG keeps flat areas close).
TSurface Quadrants(int w, int h) {
    TSurface s(w, h);
    s.Fill(Rect(0, 0, w / 2, h / 2), 0xFF0000);
    s.Fill(Rect(w / 2, 0, w, h / 2), 0x00FF00);
    s.Fill(Rect(0, h / 2, w / 2, h), 0x0000FF);
    s.Fill(Rect(w / 2, h / 2, w, h), 0xFFFFFF);
    return s;
}

bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
    for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > tolerance) return false;
    return true;
}

// Offset of the baseline frame header (FF C0): length, precision, height, width follow.
size_t FrameHeader(const std::vector<uint8_t>& jpeg) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) return i;
    ADD_FAILURE() << "no frame header";
    return 0;
}

void SetDeclaredSize(std::vector<uint8_t>& jpeg, int w, int h) {
    size_t at = FrameHeader(jpeg);
    jpeg[at + 5] = uint8_t(h >> 8); jpeg[at + 6] = uint8_t(h);
    jpeg[at + 7] = uint8_t(w >> 8); jpeg[at + 8] = uint8_t(w);
}

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        DecodeJpeg(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic& e) {
        return e.Message;
    }
    return "(no error)";
}

TEST(JpegTest, RoundTripKeepsSizeAndColours) {
    const TSurface s = Quadrants(64, 48);
    const std::vector<uint8_t> jpeg = EncodeJpeg(s, 95);
    ASSERT_TRUE(IsJpegData(jpeg.data(), jpeg.size()));
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegSize(jpeg.data(), jpeg.size(), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    const TSurface d = DecodeImage(jpeg.data(), jpeg.size());
    ASSERT_EQ(d.Width(), 64);
    ASSERT_EQ(d.Height(), 48);
    for (TPoint p : {TPoint{8, 8}, TPoint{56, 8}, TPoint{8, 40}, TPoint{56, 40}})
        EXPECT_TRUE(Near(d.Pixel(p.X, p.Y), s.Pixel(p.X, p.Y))) << p.X << "," << p.Y << " " << std::hex
                                                                << d.Pixel(p.X, p.Y);
    // The X byte of every pixel reads as 0, as everywhere else.
    EXPECT_EQ(d.Row(0)[0] >> 24, 0u);
}

TEST(JpegTest, ScaledDecodingGivesAtLeastTheAskedSize) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(Quadrants(1600, 1200), 80);
    const struct {
        int minW, minH, w, h;
    } cases[] = {
        {0, 0, 1600, 1200},      // no wish: full size
        {100, 75, 200, 150},     // 1/8 is the most reduction
        {201, 75, 400, 300},     // one pixel more than 1/8 gives
        {400, 300, 400, 300},    // exactly 1/4
        {900, 10, 1600, 1200},   // more than half: full size
        {3000, 3000, 1600, 1200} // larger than the image: full size, never enlarged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.minW) + "x" + std::to_string(c.minH));
        const TSurface d = DecodeJpeg(jpeg.data(), jpeg.size(), c.minW, c.minH);
        EXPECT_EQ(d.Width(), c.w);
        EXPECT_EQ(d.Height(), c.h);
        EXPECT_TRUE(Near(d.Pixel(d.Width() / 4, d.Height() / 4), 0xFF0000));
        EXPECT_TRUE(Near(d.Pixel(d.Width() * 3 / 4, d.Height() * 3 / 4), 0xFFFFFF));
    }
}

TEST(JpegTest, BadInputIsRefusedNamingTheReason) {
    const std::vector<uint8_t> good = EncodeJpeg(Quadrants(64, 48), 90);
    std::vector<uint8_t> huge = good;
    SetDeclaredSize(huge, 60000, 60000);
    std::vector<uint8_t> wide = good;
    SetDeclaredSize(wide, 40000, 1);   // few pixels, but wider than any surface
    std::vector<uint8_t> zero = good;
    SetDeclaredSize(zero, 0, 48);
    std::vector<uint8_t> badMarker = good;
    badMarker[FrameHeader(badMarker) + 1] = 0xD0;   // a restart marker where the frame was
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"not a picture", {'h', 'e', 'l', 'l', 'o'}, "missing start-of-image"},
        {"only the signature", {0xFF, 0xD8, 0xFF}, "Invalid JPEG data"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 100), "Invalid JPEG data"},
        {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.end() - good.size() / 3), "Premature end"},
        {"60,000 x 60,000 declared", huge, "60000 x 60000 is refused"},
        {"40,000 x 1 declared", wide, "a side above 32768 pixels"},
        {"zero width declared", zero, "Invalid JPEG data"},
        {"a marker out of place", badMarker, "Invalid JPEG data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string msg = ErrorOf(c.bytes);
        EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        // A picture keeps what it had.
        TPicture p;
        p.LoadFromBytes(good.data(), good.size());
        EXPECT_THROW(p.LoadFromBytes(c.bytes.data(), c.bytes.size()), EInvalidGraphic);
        EXPECT_EQ(p.GetWidth(), 64);
    }
}

TEST(JpegTest, ThePixelLimitIsSettable) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(Quadrants(100, 100), 80);
    SetJpegPixelLimit(100 * 100 - 1);
    EXPECT_NE(ErrorOf(jpeg).find("100 x 100 is refused (more than 9999 pixels)"), std::string::npos) << ErrorOf(jpeg);
    SetJpegPixelLimit(100 * 100);
    EXPECT_EQ(ErrorOf(jpeg), "(no error)");
    SetJpegPixelLimit(0);
    EXPECT_EQ(GetJpegPixelLimit(), kDefaultJpegPixelLimit);
}

} // namespace
} // namespace vcl
