// Shaped text: joining, bidirectional order, clusters, fallback faces and colour
// glyphs, and DrawText's breaks and ellipses on clusters. Fonts come through
// fontconfig (DejaVu for Latin, Hebrew and Arabic; Noto for CJK and emoji).
#include "vcl/graphics/TextShaping.h"

#include <gtest/gtest.h>

#include "vcl/graphics/Fonts.h"
#include "vcl/graphics/Gdi.h"

namespace vcl {
namespace {

class ShapingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        LOGFONT lf;
        lf.lfFaceName = "DejaVu Sans";
        lf.lfHeight = -16;
        face = TFontFace::Get(lf);
        surface.SetSize(300, 60);
        surface.Fill(surface.BoundsRect(), 0xFFFFFF);
        dc = CreateSurfaceDC(&surface);
        font = CreateFontIndirect(lf);
        SelectObject(dc, font);
    }
    void TearDown() override {
        DeleteDC(dc);
        DeleteObject(font);
    }
    std::vector<uint32_t> VisualFirsts(const std::u32string& t, bool rtl) {
        std::vector<uint32_t> out;
        for (const TShapedCluster& c : ShapeText(*face, t, rtl).Clusters) out.push_back(c.First);
        return out;
    }
    // Columns holding ink, left to right.
    std::pair<int, int> InkColumns(const TSurface& s) const {
        int l = s.Width(), r = -1;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != 0xFFFFFF) { l = std::min(l, x); r = std::max(r, x); }
        return {l, r};
    }
    std::shared_ptr<TFontFace> face;
    TSurface surface;
    HDC dc = nullptr;
    HFONT font = nullptr;
};

TEST_F(ShapingFixture, ArabicLettersJoinIntoContextualForms) {
    const std::u32string word = U"\u0628\u064A\u062A";   // beh yeh teh
    const TShapedRun& run = ShapeText(*face, word, false);
    ASSERT_EQ(run.Glyphs.size(), 3u);
    // Right to left: the first letter is the rightmost cluster.
    ASSERT_EQ(run.Clusters.size(), 3u);
    EXPECT_EQ(run.Clusters.front().First, 2u);
    EXPECT_EQ(run.Clusters.back().First, 0u);
    EXPECT_TRUE(run.Clusters.front().Rtl);
    // Joined: initial, medial and final forms, none of them the letter standing alone.
    for (size_t i = 0; i < 3; ++i) {
        const TShapedRun& alone = ShapeText(*face, word.substr(i, 1), false);
        ASSERT_EQ(alone.Glyphs.size(), 1u);
        EXPECT_NE(run.Glyphs[2 - i].Index, alone.Glyphs[0].Index) << "letter " << i;
        EXPECT_NE(run.Glyphs[2 - i].Index, 0u);
    }
    // Lam followed by alef is one ligature: one glyph, one cluster of two letters.
    const TShapedRun& lamAlef = ShapeText(*face, U"\u0644\u0627", false);
    ASSERT_EQ(lamAlef.Clusters.size(), 1u);
    EXPECT_EQ(lamAlef.Clusters[0].Count, 2u);
}

TEST_F(ShapingFixture, BidirectionalTextIsReorderedByTheUnicodeAlgorithm) {
    struct Case {
        const char* Name;
        std::u32string Text;
        bool Rtl;
        std::vector<uint32_t> Firsts;   // logical index of each cluster, left to right
    };
    const Case cases[] = {
        {"hebrew word", U"\u05E9\u05DC\u05D5\u05DD", false, {3, 2, 1, 0}},
        {"latin around hebrew", U"abc \u05D0\u05D1\u05D2 def", false, {0, 1, 2, 3, 6, 5, 4, 7, 8, 9, 10}},
        {"same, right-to-left paragraph", U"abc \u05D0\u05D1\u05D2 def", true, {8, 9, 10, 7, 6, 5, 4, 3, 0, 1, 2}},
        {"number inside hebrew", U"\u05D0 123 \u05D1", false, {6, 5, 2, 3, 4, 1, 0}},
        {"latin only, right-to-left paragraph", U"ab!", true, {2, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(VisualFirsts(c.Text, c.Rtl), c.Firsts) << c.Name;
    EXPECT_TRUE(ReadsRightToLeft(U"123 \u05D0bc"));
    EXPECT_FALSE(ReadsRightToLeft(U"123 b\u05D0"));
}

TEST_F(ShapingFixture, HebrewCellIsDrawnInVisualOrder) {
    // The word drawn by DrawText must equal its letters drawn one by one, right to left.
    const std::string word = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";   // shin lamed vav final-mem
    TRect r = Rect(10, 10, 290, 50);
    DrawText(dc, word, -1, r, DT_SINGLELINE | DT_NOPREFIX);
    TSurface letters;
    letters.SetSize(300, 60);
    letters.Fill(letters.BoundsRect(), 0xFFFFFF);
    HDC ldc = CreateSurfaceDC(&letters);
    SelectObject(ldc, font);
    int x = 10;
    for (int i = 3; i >= 0; --i) {
        const std::string letter = word.substr(size_t(i) * 2, 2);
        TextOut(ldc, x, 10, letter);
        TSize s;
        GetTextExtentPoint32(ldc, letter, &s);
        x += s.cx;
    }
    DeleteDC(ldc);
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int xx = 0; xx < 300; ++xx) differing += surface.Pixel(xx, y) != letters.Pixel(xx, y);
    EXPECT_EQ(differing, 0);
    EXPECT_NE(InkColumns(surface).second, -1);
}

TEST_F(ShapingFixture, CombiningAccentSitsOnItsBase) {
    const TShapedRun& run = ShapeText(*face, U"e\u0301", false);
    ASSERT_EQ(run.Clusters.size(), 1u);
    EXPECT_EQ(run.Clusters[0].Count, 2u);
    TSize plain, accented;
    GetTextExtentPoint32(dc, "e", &plain);
    GetTextExtentPoint32(dc, "e\xCC\x81", &accented);
    EXPECT_EQ(accented.cx, plain.cx);
    TextOut(dc, 20, 10, "e\xCC\x81");
    auto [l, r] = InkColumns(surface);
    EXPECT_GE(l, 20);
    EXPECT_LE(r, 20 + plain.cx + 1);
    // The accent adds ink above the letter's own top.
    TSurface bare;
    bare.SetSize(300, 60);
    bare.Fill(bare.BoundsRect(), 0xFFFFFF);
    HDC bdc = CreateSurfaceDC(&bare);
    SelectObject(bdc, font);
    TextOut(bdc, 20, 10, "e");
    DeleteDC(bdc);
    auto topInk = [](const TSurface& s) {
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                if (s.Pixel(x, y) != 0xFFFFFF) return y;
        return s.Height();
    };
    EXPECT_LT(topInk(surface), topInk(bare) - 1);
}

TEST_F(ShapingFixture, CjkAndEmojiComeFromFallbackFacesWithoutMissingGlyphs) {
    struct Case {
        const char* Name;
        std::u32string Text;
        bool Colour;
    };
    const Case cases[] = {
        {"chinese", U"\u6F22\u5B57", false},
        {"japanese kana", U"\u3072\u3089\u304C\u306A", false},
        {"korean", U"\uD55C\uAE00", false},
        {"thai", U"\u0E20\u0E32\u0E29\u0E32", false},
        {"devanagari", U"\u0939\u093F\u0928\u094D\u0926\u0940", false},
        {"emoji", U"\U0001F600", true},
        {"emoji with skin tone", U"\U0001F44D\U0001F3FD", true},
    };
    for (const Case& c : cases) {
        const TShapedRun& run = ShapeText(*face, c.Text, false);
        ASSERT_FALSE(run.Glyphs.empty()) << c.Name;
        for (const TShapedGlyph& g : run.Glyphs) {
            ASSERT_NE(g.Face, nullptr) << c.Name;
            EXPECT_NE(g.Index, 0u) << c.Name;
            EXPECT_NE(g.Face, face.get()) << c.Name << ": DejaVu has none of these";
            EXPECT_EQ(!g.Face->GlyphAt(g.Index).Pixels.empty(), c.Colour) << c.Name;
        }
        EXPECT_GT(run.Width, 0) << c.Name;
    }
    // The fallback is chosen once per character.
    TFontFace* han = face->FaceFor(U'\u6F22');
    EXPECT_EQ(face->FaceFor(U'\u6F22'), han);
    EXPECT_TRUE(han && han->HasChar(U'\u6F22'));
    EXPECT_EQ(face->FaceFor(U'A'), face.get());
}

TEST_F(ShapingFixture, ColourEmojiIsScaledToTheTextAndBlended) {
    TextOut(dc, 10, 10, "\xF0\x9F\x98\x80");   // grinning face, yellow
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int coloured = 0, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t p = surface.Pixel(x, y);
            const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
            if (p != 0xFFFFFF) { top = std::min(top, y); bottom = std::max(bottom, y); }
            if (r > 180 && g > 120 && b < 100) ++coloured;
        }
    EXPECT_GT(coloured, 20);
    EXPECT_GE(top, 10);
    EXPECT_LE(bottom - top + 1, tm.tmHeight + 2);   // the strike is scaled down to the font's size
    EXPECT_GE(bottom - top + 1, tm.tmHeight / 2);
}

TEST_F(ShapingFixture, EllipsesAndBreaksFallBetweenClusters) {
    // Every letter carries an accent: a cut between letter and accent would show a
    // bare 'e' before the dots or at the end of a wrapped line.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "e\xCC\x81";
    TSize full;
    GetTextExtentPoint32(dc, text, &full);
    for (int w = 4; w < full.cx; w += 3) {
        for (const TTextLine& l : LayoutDrawText(dc, text, Rect(0, 0, w, 40), DT_SINGLELINE | DT_END_ELLIPSIS)) {
            ASSERT_GE(l.Text.size(), 3u);
            const std::string head = l.Text.substr(0, l.Text.size() - 3);
            EXPECT_EQ(l.Text.substr(l.Text.size() - 3), "...") << w;
            EXPECT_EQ(head.size() % 3, 0u) << "width " << w << ": " << l.Text;
        }
        for (const TTextLine& l : LayoutDrawText(dc, text, Rect(0, 0, w, 400), DT_WORDBREAK | DT_EDITCONTROL))
            EXPECT_EQ(l.Text.size() % 3, 0u) << "width " << w << ": " << l.Text;
    }
    // An Arabic line shortened with dots keeps joined letters: the head is a prefix.
    const std::string arabic = "\xD8\xA8\xD9\x8A\xD8\xAA \xD8\xA8\xD9\x8A\xD8\xAA \xD8\xA8\xD9\x8A\xD8\xAA";
    TSize aw;
    GetTextExtentPoint32(dc, arabic, &aw);
    std::vector<TTextLine> lines = LayoutDrawText(dc, arabic, Rect(0, 0, aw.cx * 2 / 3, 40), DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& t = lines[0].Text;
    ASSERT_GT(t.size(), 3u);
    EXPECT_EQ(arabic.compare(0, t.size() - 3, t, 0, t.size() - 3), 0) << t;
    EXPECT_LE(lines[0].Box.Width(), aw.cx * 2 / 3);
}

TEST_F(ShapingFixture, CaretPositionsStepThroughClusters) {
    const std::u32string word = U"\u0628\u064A\u062A";
    const TShapedRun& run = ShapeText(*face, word, false);
    // Logical steps move the caret leftwards through a right-to-left word.
    EXPECT_EQ(run.CaretX(0), run.Width);
    EXPECT_GT(run.CaretX(1), run.CaretX(2));
    EXPECT_EQ(run.CaretX(3), 0);
    for (uint32_t p = 0; p <= 3; ++p) EXPECT_EQ(run.PosAtX(run.CaretX(p)), p);
}

} // namespace
} // namespace vcl
