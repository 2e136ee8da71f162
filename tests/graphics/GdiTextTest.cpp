// DrawText layout (alignment, word break, ellipses, DT_CALCRECT, tabs, prefixes),
// text output and font resolution. Expected positions are derived from the font's own
// measurements, so the tests hold for any installed version of the fallback face.
#include "vcl/graphics/Fonts.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface.SetSize(200, 100);
        surface.Fill(surface.BoundsRect(), 0xFFFFFF);
        dc = CreateSurfaceDC(&surface);
        GetTextMetrics(dc, &tm);
    }
    void TearDown() override { DeleteDC(dc); }
    int W(std::string_view s) { TSize z; GetTextExtentPoint32(dc, s, &z); return z.cx; }
    // Bounding box of pixels that are not white.
    TRect Ink(TRect area) const {
        TRect box{area.Right, area.Bottom, area.Left, area.Top};
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                if (surface.Pixel(x, y) != 0xFFFFFF) {
                    box.Left = std::min(box.Left, x); box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1); box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
    std::vector<std::string> Lines(std::string_view text, TRect r, UINT fmt) {
        std::vector<std::string> out;
        for (const TTextLine& l : LayoutDrawText(dc, text, r, fmt)) out.push_back(l.Text);
        return out;
    }
    TSurface surface;
    HDC dc = nullptr;
    TEXTMETRIC tm;
};

TEST_F(TextFixture, DefaultFontIsResolvedWithSaneMetrics) {
    EXPECT_FALSE(GetTextFace(dc).empty());
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 11);       // an 11-pixel em needs at least that much cell
    EXPECT_LE(tm.tmHeight, 16);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_EQ(W("abcabc"), 2 * W("abc"));   // whole-pixel advances add up
    TSize s;
    GetTextExtentPoint32(dc, "x", &s);
    EXPECT_EQ(s.cy, tm.tmHeight);
}

TEST_F(TextFixture, UnknownFaceFallsBackAndSizesFollowHeight) {
    LOGFONT lf;
    lf.lfFaceName = "No Such Face 123";
    lf.lfHeight = -20;
    HFONT f = CreateFontIndirect(lf);
    HFONT old = SelectObject(dc, f);
    TEXTMETRIC big;
    GetTextMetrics(dc, &big);
    EXPECT_FALSE(GetTextFace(dc).empty());
    EXPECT_GT(big.tmHeight, tm.tmHeight);
    EXPECT_EQ(big.tmHeight - big.tmInternalLeading, 20);   // negative height = em height
    lf.lfHeight = big.tmHeight;                            // positive = cell height
    HFONT cell = CreateFontIndirect(lf);
    SelectObject(dc, cell);
    TEXTMETRIC same;
    GetTextMetrics(dc, &same);
    EXPECT_EQ(same.tmHeight, big.tmHeight);
    SelectObject(dc, old);
    DeleteObject(f);
    DeleteObject(cell);
}

TEST_F(TextFixture, AbsurdFontHeightsAreBounded) {
    LOGFONT lf;
    lf.lfHeight = -2000000000;
    HFONT f = CreateFontIndirect(lf);
    HFONT old = SelectObject(dc, f);
    TEXTMETRIC huge;
    GetTextMetrics(dc, &huge);
    EXPECT_LE(huge.tmHeight - huge.tmInternalLeading, 2048);
    SelectObject(dc, old);
    DeleteObject(f);
}

TEST_F(TextFixture, BoldFaceIsWider) {
    LOGFONT lf;
    lf.lfWeight = FW_BOLD;
    HFONT f = CreateFontIndirect(lf);
    int normal = W("Hello World");
    HFONT old = SelectObject(dc, f);
    EXPECT_GT(W("Hello World"), normal);
    SelectObject(dc, old);
    DeleteObject(f);
}

TEST_F(TextFixture, HorizontalAndVerticalAlignment) {
    const TRect r = Rect(10, 10, 110, 40);
    const int w = W("abc");
    struct Case { UINT fmt; int x, y; };
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, 10},
        {DT_CENTER | DT_SINGLELINE, 10 + (100 - w) / 2, 10},
        {DT_RIGHT | DT_SINGLELINE, 110 - w, 10},
        {DT_SINGLELINE | DT_VCENTER, 10, 10 + (30 - tm.tmHeight) / 2},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 110 - w, 40 - tm.tmHeight},
        {DT_VCENTER, 10, 10},   // vertical alignment needs DT_SINGLELINE
    };
    for (const Case& c : cases) {
        auto lines = LayoutDrawText(dc, "abc", r, c.fmt);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Box, Rect(c.x, c.y, c.x + w, c.y + tm.tmHeight)) << std::hex << c.fmt;
    }
    TRect rr = r;
    EXPECT_EQ(DrawText(dc, "abc", rr, DT_SINGLELINE | DT_BOTTOM), 30);   // offset to the text's bottom
}

TEST_F(TextFixture, InkStaysInsideTheRectangleAndFollowsTextColour) {
    TRect r = Rect(20, 20, 120, 40);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "Wide text that is clipped at the right edge", r, DT_SINGLELINE);
    TRect ink = Ink(surface.BoundsRect());
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 120);
    EXPECT_GE(ink.Top, 20);
    EXPECT_LE(ink.Bottom, 20 + tm.tmHeight);
    bool red = false;
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) red |= surface.Pixel(x, y) == 0xFF0000;
    EXPECT_TRUE(red);
}

TEST_F(TextFixture, OpaqueBackgroundFillsTheTextBox) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    TRect r = Rect(0, 0, 100, 30);
    DrawText(dc, "ab", r, DT_SINGLELINE);
    EXPECT_EQ(surface.Pixel(0, tm.tmHeight - 1), 0x0000FFu);
    EXPECT_EQ(surface.Pixel(W("ab"), 0), 0xFFFFFFu);     // only the text's box
    EXPECT_EQ(surface.Pixel(0, tm.tmHeight), 0xFFFFFFu);
}

TEST_F(TextFixture, WordBreakWrapsAtBlanks) {
    const int width = W("gamma delta") + 1;
    EXPECT_EQ(Lines("alpha beta gamma delta", Rect(0, 0, width, 100), DT_WORDBREAK),
              (std::vector<std::string>{"alpha beta", "gamma delta"}));
    EXPECT_EQ(Lines("one\ntwo\r\nthree", Rect(0, 0, 100, 100), 0),
              (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines("one\ntwo", Rect(0, 0, 100, 100), DT_SINGLELINE).size(), 1u);
    // Without DT_EDITCONTROL a word wider than the rectangle stays whole ...
    const int narrow = W("abc");
    EXPECT_EQ(Lines("abcdefgh ij", Rect(0, 0, narrow, 100), DT_WORDBREAK),
              (std::vector<std::string>{"abcdefgh", "ij"}));
    // ... with it the word breaks between characters.
    auto broken = Lines("abcdefgh", Rect(0, 0, narrow, 100), DT_WORDBREAK | DT_EDITCONTROL);
    ASSERT_GE(broken.size(), 2u);
    EXPECT_EQ(broken[0], "abc");
    std::string joined;
    for (auto& s : broken) joined += s;
    EXPECT_EQ(joined, "abcdefgh");
}

TEST_F(TextFixture, EndEllipsisShortensOneLineToFit) {
    const TRect r = Rect(0, 0, W("abcdef"), 20);
    auto lines = LayoutDrawText(dc, "abcdefghijkl", r, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& t = lines[0].Text;
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t.substr(t.size() - 3), "...");
    EXPECT_LE(lines[0].Box.Width(), r.Width());
    EXPECT_GT(W(t.substr(0, t.size() - 3) + "g..."), r.Width());   // as long as fits
    EXPECT_EQ(Lines("abc", r, DT_SINGLELINE | DT_END_ELLIPSIS), (std::vector<std::string>{"abc"}));
}

TEST_F(TextFixture, EditControlWithEllipsisEndsLastFullLine) {
    // Two lines fit (height 2.5 lines); the text needs four.
    const int width = W("word word") + 2;
    const TRect r = Rect(0, 0, width, tm.tmHeight * 5 / 2);
    auto lines = Lines("word word word word word word word word", r,
                       DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    ASSERT_EQ(lines.size(), 2u);   // no partly visible third line
    EXPECT_EQ(lines[0], "word word");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "...");
    EXPECT_LE(W(lines[1]), width);
    // Without DT_EDITCONTROL the partly visible line is drawn (clipped).
    EXPECT_EQ(Lines("word word word word word word word word", r, DT_WORDBREAK).size(), 3u);
}

TEST_F(TextFixture, CalcRectMeasuresWithoutDrawing) {
    TRect r = Rect(5, 5, 500, 6);
    int h = DrawText(dc, "abc", r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(h, tm.tmHeight);
    EXPECT_EQ(r, Rect(5, 5, 5 + W("abc"), 5 + tm.tmHeight));
    EXPECT_EQ(Ink(surface.BoundsRect()).Right, 0);   // nothing drawn (empty box)
    const int width = W("alpha beta") + 1;
    r = Rect(0, 0, width, 0);
    h = DrawText(dc, "alpha beta gamma", r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 2 * tm.tmHeight);
    EXPECT_EQ(r.Bottom, 2 * tm.tmHeight);
    EXPECT_EQ(r.Right, W("alpha beta"));
    // The cell-hint test: a long word with DT_EDITCONTROL grows downwards, not wider.
    r = Rect(0, 0, W("abc"), 0);
    DrawText(dc, "abcdefghi", r, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    EXPECT_LE(r.Right, W("abc"));
    EXPECT_GE(r.Bottom, 3 * tm.tmHeight);
    r = Rect(0, 0, 50, 50);
    EXPECT_EQ(DrawText(dc, "", r, DT_CALCRECT), 0);
    EXPECT_EQ(r, Rect(0, 0, 0, 0));
}

TEST_F(TextFixture, TabsExpandToEightAverageCharacters) {
    const int stop = 8 * tm.tmAveCharWidth;
    auto lines = LayoutDrawText(dc, "a\tb", Rect(0, 0, 200, 20), DT_SINGLELINE | DT_EXPANDTABS);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Box.Width(), stop + W("b"));
    lines = LayoutDrawText(dc, "a\tb", Rect(0, 0, 200, 20), DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(lines[0].Box.Width(), 4 * tm.tmAveCharWidth + W("b"));
    lines = LayoutDrawText(dc, "a\tb", Rect(0, 0, 200, 20), DT_SINGLELINE);
    EXPECT_EQ(lines[0].Box.Width(), W("a") + W("b"));   // unexpanded tab takes no room
}

TEST_F(TextFixture, PrefixesUnderlineUnlessNoPrefix) {
    struct Case { const char* text; UINT fmt; const char* shown; std::vector<int> underlined; };
    const Case cases[] = {
        {"&File", 0, "File", {0}},
        {"Save &As", 0, "Save As", {5}},
        {"Fish && Chips", 0, "Fish & Chips", {}},
        {"&File", DT_NOPREFIX, "&File", {}},
        {"A&&B", DT_NOPREFIX, "A&&B", {}},
        {"&File", DT_HIDEPREFIX, "File", {}},
        {"end&", 0, "end", {}},
    };
    for (const Case& c : cases) {
        auto lines = LayoutDrawText(dc, c.text, Rect(0, 0, 200, 20), DT_SINGLELINE | c.fmt);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Text, c.shown) << c.text;
        EXPECT_EQ(lines[0].Underlined, c.underlined) << c.text;
    }
    // The underline is painted below the accelerator.
    SetBkMode(dc, TRANSPARENT);
    TRect r = Rect(0, 0, 100, 20);
    DrawText(dc, "&_", r, DT_SINGLELINE);   // "_" underlined: ink below the baseline
    TRect withPrefix = Ink(Rect(0, 0, 100, 20));
    surface.Fill(surface.BoundsRect(), 0xFFFFFF);
    DrawText(dc, "_", r, DT_SINGLELINE);
    TRect plain = Ink(Rect(0, 0, 100, 20));
    EXPECT_GE(withPrefix.Bottom, plain.Bottom);
}

TEST_F(TextFixture, PathEllipsisKeepsTheLastComponent) {
    const std::string path = "/usr/share/fonts/truetype/file.ttf";
    const TRect r = Rect(0, 0, W(".../file.ttf") + W("/us"), 20);
    auto lines = Lines(path, r, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("..."), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 9), "/file.ttf");
    EXPECT_LE(W(lines[0]), r.Width());
}

TEST_F(TextFixture, TextOutAlignmentAndRecording) {
    TGdiRecorder rec;
    SetDCRecorder(dc, &rec);
    SetTextColor(dc, RGB(0, 128, 0));
    TextOut(dc, 10, 10, "Hi");
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    TextOut(dc, 100, 50, "Hi");
    SetTextAlign(dc, 0);
    TRect clip = Rect(0, 70, 20, 80);
    ExtTextOut(dc, 0, 70, ETO_CLIPPED | ETO_OPAQUE, &clip, "Clipped text", nullptr);
    ASSERT_EQ(rec.Count(), 3u);
    EXPECT_EQ(rec.Calls()[0].Name, "TextOut");
    EXPECT_EQ(rec.Calls()[0].Text, "Hi");
    EXPECT_EQ(rec.Calls()[0].TextColor, RGB(0, 128, 0));
    EXPECT_EQ(rec.Calls()[2].Name, "ExtTextOut");
    EXPECT_EQ(rec.Calls()[2].Rect, clip);
    TRect a = Ink(Rect(0, 0, 200, 30));
    EXPECT_GE(a.Left, 10);
    TRect b = Ink(Rect(0, 30, 200, 69));
    EXPECT_LE(b.Right, 100);
    EXPECT_LE(b.Bottom, 50 + tm.tmDescent);
    EXPECT_GE(b.Top, 50 - tm.tmAscent);
    TRect c = Ink(Rect(0, 69, 200, 100));
    EXPECT_GE(c.Left, 0);
    EXPECT_LE(c.Right, 20);
}

TEST_F(TextFixture, GlyphCacheServesRepeatedText) {
    LOGFONT lf;
    auto face = TFontFace::Get(lf);
    EXPECT_EQ(face, TFontFace::Get(lf));          // one face per font and size
    const TGlyph* first = &face->Glyph(U'Q');
    EXPECT_EQ(first, &face->Glyph(U'Q'));         // the same cached glyph
    EXPECT_GT(first->Width, 0);
    EXPECT_EQ(face->Glyph(U'\t').Width, 0);       // control characters take no ink
}

// One plain line (no prefixes, tabs or ellipses) is drawn without the general
// layout; an end ellipsis that never applies (the rectangle is wide enough)
// sends the same text through the general layout, which must agree with it
// pixel for pixel and in the height returned.
TEST_F(TextFixture, PlainLinesDrawAsTheGeneralLayoutDoes) {
    struct Case {
        const char* Text;
        UINT Format;
        bool Opaque, Underline;
        bool Fits = true;   // in the 120-pixel box
    };
    // Far wider than the box: the part past the right edge is never decoded.
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "W\xC3\xA9" "de ";
    const Case cases[] = {
        {longText.c_str(), DT_LEFT, true, true, false},
        {"Plain text 123", DT_LEFT, false, false},
        {"Plain text 123", DT_CENTER | DT_VCENTER, false, false},
        {"Plain text 123", DT_RIGHT | DT_BOTTOM, true, false},
        {"Underlined", DT_LEFT | DT_VCENTER, true, true},
        {"a\r\nb", DT_LEFT, false, false},           // line breaks are no breaks on a single line
        {"&Menu", DT_LEFT | DT_NOPREFIX, false, false},
        {"", DT_CENTER, true, false},
        {"W\xC3\xA9ll \xE2\x80\x94 done", DT_RIGHT | DT_EXTERNALLEADING, false, false},
        {"Too wide for the box, clipped on the right", DT_LEFT, true, false, false},
        {"Overhanging to the left of the box", DT_RIGHT | DT_NOCLIP, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        auto render = [&](UINT Format, int& Height) {
            TSurface s(220, 60);
            s.Fill(s.BoundsRect(), 0xFFFFFF);
            HDC d = CreateSurfaceDC(&s);
            LOGFONT lf;
            lf.lfUnderline = c.Underline;
            HFONT f = CreateFontIndirect(lf);
            HGDIOBJ old = SelectObject(d, f);
            SetBkMode(d, c.Opaque ? OPAQUE : TRANSPARENT);
            SetBkColor(d, RGB(200, 220, 90));
            SetTextColor(d, RGB(10, 20, 160));
            TRect r = Rect(30, 8, 150, 50);
            Height = DrawText(d, c.Text, -1, r, Format);
            SelectObject(d, old);
            DeleteObject(f);
            DeleteDC(d);
            return s;
        };
        // A line too wide for the box would get its ellipsis: that one goes through
        // the general layout as a one-line text without DT_SINGLELINE instead.
        const bool tooWide = !c.Fits;
        int plainHeight = 0, generalHeight = 0;
        const TSurface plain = render(c.Format | DT_SINGLELINE, plainHeight);
        const TSurface general = render(tooWide ? c.Format : c.Format | DT_SINGLELINE | DT_END_ELLIPSIS, generalHeight);
        EXPECT_TRUE(plain == general);
        EXPECT_EQ(plainHeight, generalHeight);
    }
}

// Anti-aliased edges blend with the pixel under them: text crossing from one
// background into another looks, on each side, as it does on that background
// alone (and the colours of a second text are its own).
TEST_F(TextFixture, GlyphEdgesBlendWithWhatIsUnderThem) {
    const char* text = "WMWMWMWM @@";
    auto render = [&](uint32_t Left, uint32_t Right, COLORREF Ink) {
        TSurface s(200, 30);
        s.Fill(Rect(0, 0, 60, 30), Left);
        s.Fill(Rect(60, 0, 200, 30), Right);
        HDC d = CreateSurfaceDC(&s);
        SetBkMode(d, TRANSPARENT);
        SetTextColor(d, Ink);
        TRect r = Rect(2, 2, 198, 28);
        DrawText(d, text, -1, r, DT_SINGLELINE | DT_NOPREFIX);
        DeleteDC(d);
        return s;
    };
    for (COLORREF ink : {COLORREF(0), COLORREF(RGB(200, 30, 90))}) {
        const TSurface both = render(0xFFFFFF, 0x2040C0, ink);
        const TSurface white = render(0xFFFFFF, 0xFFFFFF, ink), blue = render(0x2040C0, 0x2040C0, ink);
        int differing = 0, blended = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t want = x < 60 ? white.Pixel(x, y) : blue.Pixel(x, y);
                differing += both.Pixel(x, y) != want;
                const uint32_t inkPx = ((ink & 0xFF) << 16) | (ink & 0xFF00) | ((ink >> 16) & 0xFF);
                blended += want != 0xFFFFFF && want != 0x2040C0 && want != inkPx;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(blended, 0);   // there were edges to blend
    }
}

// Faces are remembered per request too: a height asked again gets its own
// face back, and two heights naming the same em size (an em height and the
// cell height it gives) share one face, while other sizes never do.
TEST_F(TextFixture, FaceRequestsKeepTheirSizes) {
    LOGFONT lf;
    lf.lfFaceName = "DejaVu Sans";
    lf.lfHeight = -17;
    auto em17 = TFontFace::Get(lf);
    const int cellHeight = em17->Height();
    lf.lfHeight = -13;
    auto em13 = TFontFace::Get(lf);
    EXPECT_NE(em13, em17);
    EXPECT_EQ(em13->EmHeight(), 13);
    lf.lfHeight = cellHeight;
    EXPECT_EQ(TFontFace::Get(lf), em17);
    lf.lfHeight = -17;
    EXPECT_EQ(TFontFace::Get(lf), em17);
    lf.lfWeight = FW_BOLD;
    EXPECT_NE(TFontFace::Get(lf), em17);
    EXPECT_EQ(TFontFace::Get(lf)->EmHeight(), 17);
}

} // namespace
} // namespace vcl
