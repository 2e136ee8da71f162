// GdiText: text output, measuring and DrawText's layout.
//
//   GetTextMetrics / GetTextExtentPoint32 / GetTextFace    from the selected TFontFace
//   TextOut / ExtTextOut -> PaintRun                        glyphs blended in the text colour
//                                                           (by table over a plain background)
//   DrawText
//     IsPlainLine -> DrawPlainLine   one line [1]..[6] would not change: [7] straight from the text
//     [1] ApplyPrefixes      '&' handling -> TChar runs with underline marks
//     [2] SplitParagraphs    CR/LF (not with DT_SINGLELINE)
//     [3] WrapParagraph      DT_WORDBREAK (+ DT_EDITCONTROL breaking long words)
//     [4] DT_CALCRECT        extent only, nothing drawn
//     [5] visible lines      DT_EDITCONTROL drops a partly visible last line
//     [6] ellipses           end / word / path
//     [7] paint              alignment, background, glyphs, prefix underlines
#include "vcl/graphics/Gdi.h"

#include <algorithm>
#include <limits>

#include "vcl/graphics/Fonts.h"
#include "vcl/graphics/GdiInternal.h"
#include "vcl/graphics/TextShaping.h"

namespace vcl {

TFontFace& SelectedFace(TDeviceContext& dc) {
    TGdiFont* f = dc.State.Font.get();
    if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!f->Face) f->Face = TFontFace::Get(f->Log);
    return *f->Face;
}

namespace {

// The character at s[i], moving i past it; a broken sequence is U+FFFD.
char32_t DecodeNext(std::string_view s, size_t& i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c;
    int len;
    if (b < 0x80) { ++i; return b; }
    if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
    else { ++i; return 0xFFFD; }
    if (i + size_t(len) > s.size()) { i = s.size(); return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        unsigned char cb = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((cb & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        c = (c << 6) | (cb & 0x3F);
    }
    i += size_t(len);
    return c;
}

std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(DecodeNext(s, i));
    return out;
}

// The characters of s up to the first whose pen position reaches LimitPx, with
// the width of what is kept.
std::u32string DecodeUpTo(std::string_view s, TFontFace& face, int LimitPx, int& WidthPx) {
    std::u32string out;
    WidthPx = 0;
    for (size_t i = 0; i < s.size() && WidthPx < LimitPx;) {
        const char32_t c = DecodeNext(s, i);
        out.push_back(c);
        WidthPx += face.Advance(c);
    }
    return out;
}

// Color over Back at coverage a (0..255), both channel pairs at once;
// (v + 128 + ((v + 128) >> 8)) >> 8 is v / 255 rounded for every v a blend can produce.
inline uint32_t Blend(uint32_t Color, uint32_t Back, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (Color & 0xFF00FF) * a + (Back & 0xFF00FF) * ia + 0x800080;
    uint32_t gg = (Color & 0x00FF00) * a + (Back & 0x00FF00) * ia + 0x008000;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    gg = ((gg + ((gg >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return rb | gg;
}

// Every coverage's blend of one text colour over one background: text is mostly
// drawn on a plain fill (a cell, a title), where a pixel's blend is one lookup.
struct TBlendTable {
    uint32_t Color = 0, Back = 0;
    bool Valid = false;
    uint32_t Value[256];   // Value[a] = Blend(Color, Back, a)
};

// The table of (Color, Back), from a few kept for the last pairs asked for
// (cells alternate between two stripe backgrounds and the highlight).
const TBlendTable& BlendTableFor(uint32_t Color, uint32_t Back) {
    static TBlendTable tables[4];
    static unsigned next = 0;
    for (const TBlendTable& t : tables)
        if (t.Valid && t.Color == Color && t.Back == Back) return t;
    TBlendTable& t = tables[next++ % 4];
    t.Color = Color;
    t.Back = Back;
    t.Valid = true;
    for (uint32_t a = 0; a < 256; ++a) t.Value[a] = Blend(Color, Back, a);
    return t;
}

// Blends one coverage glyph with its pen at (x, baseline) in surface coordinates.
inline void BlendGlyph(TSurface* s, const TRegion& region, const TGlyph& g, int x, int baseline, uint32_t color,
                       const TRect* clip, const TBlendTable*& table) {
    TRect box = Bounds(x + g.Left, baseline - g.Top, g.Width, g.Height);
    if (clip) IntersectRect(box, box, *clip);
    if (box.IsEmpty()) return;
    for (const TRect& c : region.Rects()) {
        if (c.Top >= box.Bottom) break;
        TRect r{};
        if (!IntersectRect(r, c, box)) continue;
        for (int y = r.Top; y < r.Bottom; ++y) {
            const uint8_t* cov = g.Coverage.data() + size_t(y - (baseline - g.Top)) * g.Width + (r.Left - (x + g.Left));
            uint32_t* row = s->Row(y) + r.Left;
            for (int n = r.Width(); n > 0; --n, ++cov, ++row) {
                const uint32_t a = *cov, d = *row;
                if (!table) table = &BlendTableFor(color, d);
                // On the table's background one lookup serves every coverage
                // (Value[0] is the background, Value[255] the colour): no branch
                // on the coverage, which is what glyph edges make unpredictable.
                if (d == table->Back) { *row = table->Value[a]; continue; }
                if (a == 0) continue;
                *row = a == 255 ? color : Blend(color, d, a);
            }
        }
    }
}

// A colour glyph's premultiplied pixels over the surface.
void BlendColourGlyph(TDeviceContext& dc, const TGlyph& g, int x, int baseline, const TRect* clip) {
    TRect box = Bounds(x + g.Left, baseline - g.Top, g.Width, g.Height);
    if (clip && !IntersectRect(box, box, *clip)) return;
    ForEachClipped(dc, box, [&](const TRect& r) {
        for (int y = r.Top; y < r.Bottom; ++y) {
            const uint32_t* src = g.Pixels.data() + size_t(y - (baseline - g.Top)) * g.Width + (r.Left - (x + g.Left));
            uint32_t* row = dc.Surface->Row(y) + r.Left;
            for (int n = r.Width(); n > 0; --n, ++src, ++row) {
                const uint32_t p = *src, ia = 255 - (p >> 24);
                if (ia == 255) continue;
                // Premultiplied: source + destination * (1 - alpha), both channel pairs at once.
                uint32_t rb = (*row & 0xFF00FF) * ia + 0x800080, gg = (*row & 0x00FF00) * ia + 0x008000;
                rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
                gg = ((gg + ((gg >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
                *row = ((rb + (p & 0xFF00FF)) & 0xFF00FF) | ((gg + (p & 0x00FF00)) & 0x00FF00);
            }
        }
    });
}

// Blends one run of glyphs with its pen at (x, baseline) in surface coordinates.
// Dx (may be nullptr) overrides the advances.
void PaintRun(TDeviceContext& dc, TFontFace& face, const std::u32string& text, int x, int baseline,
              uint32_t color, const TRect* clip, const int* dx) {
    TSurface* s = dc.Surface;
    color &= 0xFFFFFF;
    // Taken from the first pixel of the first glyph box; pixels on another
    // background are blended one by one.
    const TBlendTable* table = nullptr;
    const TRegion& region = dc.SurfaceClip();
    // Past this pen position no glyph reaches back into the clip (the pen only
    // moves right without explicit advances; a glyph's left bearing is well
    // within the font's height).
    int stopAt = region.Bounds().Right;
    if (clip) stopAt = std::min(stopAt, clip->Right);
    stopAt += std::abs(face.Height()) + 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!dx && x >= stopAt) break;
        const TGlyph& g = face.Glyph(text[i]);
        if (s && g.Width > 0 && g.Height > 0) BlendGlyph(s, region, g, x, baseline, color, clip, table);
        x += dx ? dx[i] : g.Advance;
    }
}

// A shaped run with its left edge at x.
void PaintShaped(TDeviceContext& dc, const TShapedRun& run, int x, int baseline, uint32_t color, const TRect* clip) {
    TSurface* s = dc.Surface;
    if (!s) return;
    color &= 0xFFFFFF;
    const TBlendTable* table = nullptr;
    const TRegion& region = dc.SurfaceClip();
    for (const TShapedGlyph& sg : run.Glyphs) {
        if (!sg.Face) continue;
        const TGlyph& g = sg.Face->GlyphAt(sg.Index);
        if (g.Width <= 0 || g.Height <= 0) continue;
        if (!g.Pixels.empty()) BlendColourGlyph(dc, g, x + sg.X, baseline - sg.Y, clip);
        else BlendGlyph(s, region, g, x + sg.X, baseline - sg.Y, color, clip, table);
    }
}

// Fills a surface rect (optionally clipped) with a pixel, through the DC clip.
void FillSurface(TDeviceContext& dc, TRect r, const TRect* clip, uint32_t px) {
    if (!dc.Surface) return;
    if (clip && !IntersectRect(r, r, *clip)) return;
    ForEachClipped(dc, r, [&](const TRect& q) { dc.Surface->Fill(q, px); });
}

int RunWidth(TFontFace& face, const std::u32string& text, const int* dx) {
    int w = 0;
    for (size_t i = 0; i < text.size(); ++i) w += dx ? dx[i] : face.Advance(text[i]);
    return w;
}

// The shaped form of a run that needs one (nullptr: the plain path draws it).
const TShapedRun* ShapedOrNull(TFontFace& face, const std::u32string& text, bool rtl) {
    return NeedsShaping(text) || rtl ? &ShapeText(face, text, rtl) : nullptr;
}

int LineWidth(TFontFace& face, const std::u32string& text, bool rtl) {
    const TShapedRun* run = ShapedOrNull(face, text, rtl);
    return run ? run->Width : RunWidth(face, text, nullptr);
}

void DecorateRun(TDeviceContext& dc, TFontFace& face, const LOGFONT& lf, int x0, int x1, int baseline,
                 const TRect* clip, uint32_t px) {
    if (x1 <= x0) return;
    if (lf.lfUnderline) {
        int y = baseline + face.UnderlinePosition();
        FillSurface(dc, {x0, y, x1, y + face.UnderlineThickness()}, clip, px);
    }
    if (lf.lfStrikeOut) {
        int y = baseline - face.StrikeOutPosition();
        FillSurface(dc, {x0, y, x1, y + face.UnderlineThickness()}, clip, px);
    }
}

const LOGFONT& SelectedLog(TDeviceContext& dc) {
    TGdiFont* f = dc.State.Font.get();
    if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    return f->Log;
}

} // namespace

// --- metrics ---------------------------------------------------------------------------

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* TM) {
    if (!DC || !TM) return false;
    TFontFace& f = SelectedFace(*DC);
    const LOGFONT& lf = SelectedLog(*DC);
    TM->tmHeight = f.Height();
    TM->tmAscent = f.Ascent();
    TM->tmDescent = f.Descent();
    TM->tmInternalLeading = std::max(0, f.Height() - f.EmHeight());
    TM->tmExternalLeading = f.ExternalLeading();
    TM->tmAveCharWidth = f.AveCharWidth();
    TM->tmMaxCharWidth = f.MaxCharWidth();
    TM->tmWeight = lf.lfWeight;
    TM->tmItalic = lf.lfItalic;
    TM->tmUnderlined = lf.lfUnderline;
    TM->tmStruckOut = lf.lfStrikeOut;
    TM->tmPitchAndFamily = f.FixedPitch() ? 0 : 1;   // Win32's TMPF_FIXED_PITCH bit is set for variable pitch
    return true;
}

BOOL GetTextExtentPoint32(HDC DC, std::string_view Text, TSize* Size) {
    if (!DC || !Size) return false;
    TFontFace& f = SelectedFace(*DC);
    Size->cx = LineWidth(f, Decode(Text), false);
    Size->cy = f.Height();
    return true;
}

bool TextReadsRightToLeft(std::string_view Text) {
    for (unsigned char c : Text)
        if (c >= 0xD6) return ReadsRightToLeft(Decode(Text));   // U+0590 and up only
    return false;
}

BOOL GetTextCaretStops(HDC DC, std::string_view Text, UINT Options, TCaretStops* Out) {
    if (!DC || !Out) return false;
    TFontFace& f = SelectedFace(*DC);
    const std::u32string text = Decode(Text);
    const size_t n = text.size();
    Out->X.assign(n + 1, 0);
    Out->Stop.assign(n + 1, true);
    Out->Box.assign(n, {0, 0});
    if (const TShapedRun* run = ShapedOrNull(f, text, (Options & ETO_RTLREADING) != 0)) {
        for (size_t i = 1; i < n; ++i) Out->Stop[i] = false;
        for (const TShapedCluster& c : run->Clusters) {
            if (c.First < n) Out->Stop[c.First] = true;
            for (uint32_t k = c.First; k < c.First + c.Count && k < n; ++k) Out->Box[k] = {c.X, c.X + c.Width};
        }
        for (size_t i = 0; i <= n; ++i) Out->X[i] = run->CaretX(uint32_t(i));
        Out->Width = run->Width;
        return true;
    }
    int x = 0;
    for (size_t i = 0; i < n; ++i) {
        const int adv = f.Advance(text[i]);
        Out->Box[i] = {x, x + adv};
        x += adv;
        Out->X[i + 1] = x;
    }
    Out->Width = x;
    return true;
}

std::string GetTextFace(HDC DC) { return DC ? SelectedFace(*DC).FamilyName() : std::string(); }

// --- TextOut ---------------------------------------------------------------------------

BOOL ExtTextOut(HDC DC, int X, int Y, UINT Options, const TRect* R, std::string_view Text, const int* Dx) {
    if (!DC) return false;
    UINT align = DC->State.TextAlign;
    if (align & TA_UPDATECP) { X = DC->State.CurrentPos.X; Y = DC->State.CurrentPos.Y; }
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall(R || Options ? "ExtTextOut" : "TextOut");
        c.Points = {{X, Y}};
        if (R) c.Rect = *R;
        c.Text = std::string(Text);
        c.Flags = Options;
        DC->Record(std::move(c));
    }
    TFontFace& face = SelectedFace(*DC);
    const LOGFONT& lf = SelectedLog(*DC);
    std::u32string text = Decode(Text);
    const TShapedRun* shaped = Dx ? nullptr : ShapedOrNull(face, text, (Options & ETO_RTLREADING) != 0);
    int width = shaped ? shaped->Width : RunWidth(face, text, Dx);
    // Reference point -> left / top of the text box, by the alignment flags.
    int left = X, top = Y;
    if ((align & TA_CENTER) == TA_CENTER) left -= width / 2;
    else if (align & TA_RIGHT) left -= width;
    if ((align & TA_BASELINE) == TA_BASELINE) top -= face.Ascent();
    else if (align & TA_BOTTOM) top -= face.Height();
    if (align & TA_UPDATECP) {
        DC->State.CurrentPos.X = (align & TA_RIGHT) ? left : left + width;
    }

    TPoint o = DC->LogicalToSurfaceOffset();
    TRect clipRect{};
    const TRect* clip = nullptr;
    if (R) { clipRect = *R; OffsetRect(clipRect, o.X, o.Y); }
    if (R && (Options & ETO_CLIPPED)) clip = &clipRect;
    const uint32_t bk = RefToPixel(DC->State.BkColor);
    if (R && (Options & ETO_OPAQUE)) FillSurface(*DC, clipRect, nullptr, bk);
    TRect box = Bounds(left + o.X, top + o.Y, width, face.Height());
    if (DC->State.BkMode == OPAQUE) FillSurface(*DC, box, clip, bk);
    const uint32_t fg = RefToPixel(DC->State.TextColor);
    int baseline = top + o.Y + face.Ascent();
    if (shaped) PaintShaped(*DC, *shaped, left + o.X, baseline, fg, clip);
    else PaintRun(*DC, face, text, left + o.X, baseline, fg, clip, Dx);
    DecorateRun(*DC, face, lf, box.Left, box.Right, baseline, clip, fg);
    return true;
}

BOOL TextOut(HDC DC, int X, int Y, std::string_view Text) { return ExtTextOut(DC, X, Y, 0, nullptr, Text, nullptr); }

// --- DrawText --------------------------------------------------------------------------

namespace {

struct TChar {
    char32_t C;
    bool Underline;      // an accelerator: the character after a single '&'
    int Adv = -1;        // shaped text: the cluster's width on its first character, else -1
    bool Inside = false; // shaped text: not the first character of its cluster (no break before it)
};
using TLine = std::vector<TChar>;

struct TLayout {
    TFontFace& Face;
    bool ExpandTabs;
    int TabWidth;
    bool Rtl = false;
    bool IsTab(const TChar& ch) const { return ch.C == U'\t' && ExpandTabs; }
    // Width of the line, tab stops measured from its start; shaped pieces between
    // tabs are measured as drawn.
    int Width(const TLine& l) const {
        int x = 0;
        if (!Rtl && std::none_of(l.begin(), l.end(), [](const TChar& c) { return c.Adv >= 0; })) {
            for (const TChar& ch : l) x += Advance(ch, x);   // the plain path: nothing shaped
            return x;
        }
        std::u32string piece;
        for (size_t i = 0; i < l.size();) {
            if (IsTab(l[i])) { x += Advance(l[i], x); ++i; continue; }
            piece.clear();
            for (; i < l.size() && !IsTab(l[i]); ++i) piece.push_back(l[i].C);
            x += LineWidth(Face, piece, Rtl);
        }
        return x;
    }
    int Advance(const TChar& ch, int x) const {
        if (IsTab(ch)) return (x / TabWidth + 1) * TabWidth - x;
        return ch.Adv >= 0 ? ch.Adv : Face.Advance(ch.C);
    }
    // Gives a paragraph that needs shaping its clusters' widths.
    void Shape(TLine& p) const {
        if (!Rtl && std::none_of(p.begin(), p.end(), [](const TChar& c) { return c.C >= 0x300; })) return;
        std::u32string piece;
        for (size_t i = 0; i < p.size();) {
            if (IsTab(p[i])) { ++i; continue; }
            const size_t start = i;
            piece.clear();
            for (; i < p.size() && !IsTab(p[i]); ++i) piece.push_back(p[i].C);
            const TShapedRun* run = ShapedOrNull(Face, piece, Rtl);
            if (!run) continue;
            for (size_t k = start; k < i; ++k) { p[k].Adv = 0; p[k].Inside = true; }
            for (const TShapedCluster& c : run->Clusters) {
                TChar& first = p[start + c.First];
                first.Adv += c.Width;
                first.Inside = false;
            }
        }
    }
};

TLine ApplyPrefixes(const std::u32string& s, UINT fmt) {
    TLine out;
    out.reserve(s.size());
    const bool prefix = !(fmt & DT_NOPREFIX);
    const bool hide = (fmt & DT_HIDEPREFIX) != 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (prefix && s[i] == U'&') {
            if (i + 1 >= s.size()) break;                  // a lone trailing '&' shows nothing
            if (s[i + 1] == U'&') { out.push_back({U'&', false}); ++i; continue; }
            out.push_back({s[i + 1], !hide});
            ++i;
            continue;
        }
        out.push_back({s[i], false});
    }
    return out;
}

std::vector<TLine> SplitParagraphs(const TLine& t, bool singleLine) {
    std::vector<TLine> out(1);
    for (size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i].C;
        if (!singleLine && (c == U'\r' || c == U'\n')) {
            if (c == U'\r' && i + 1 < t.size() && t[i + 1].C == U'\n') ++i;
            out.emplace_back();
            continue;
        }
        out.back().push_back(t[i]);
    }
    return out;
}

bool IsBlank(char32_t c) { return c == U' '; }

void WrapParagraph(const TLayout& lay, const TLine& p, int width, bool breakWords, std::vector<TLine>& out) {
    size_t start = 0;
    const size_t n = p.size();
    if (n == 0) { out.emplace_back(); return; }
    while (start < n) {
        int x = 0;
        size_t j = start;
        size_t lastBlank = SIZE_MAX;   // first blank of the latest blank run in the line
        bool inBlank = false;
        for (; j < n; ++j) {
            char32_t c = p[j].C;
            int adv = lay.Advance(p[j], x);
            if (IsBlank(c)) {
                if (!inBlank) lastBlank = j;
                inBlank = true;
            } else {
                inBlank = false;
                if (x + adv > width && j > start && !p[j].Inside) break;
            }
            x += adv;
        }
        if (j >= n) { out.emplace_back(p.begin() + long(start), p.end()); break; }
        size_t end, next;
        if (lastBlank != SIZE_MAX && lastBlank > start) {
            end = lastBlank;
            next = lastBlank;
        } else if (breakWords) {
            end = std::max(j, start + 1);
            while (end < n && p[end].Inside) ++end;
            next = end;
        } else {
            end = j;
            while (end < n && !IsBlank(p[end].C)) ++end;
            next = end;
        }
        while (end > start && IsBlank(p[end - 1].C)) --end;
        out.emplace_back(p.begin() + long(start), p.begin() + long(end));
        while (next < n && IsBlank(p[next].C)) ++next;
        start = next;
    }
}

TLine Dots() { return {{U'.', false}, {U'.', false}, {U'.', false}}; }

// The line shortened from its end so that it plus "..." fits width. With force the
// dots are added even when the line already fits.
TLine EllipsizeEnd(const TLayout& lay, TLine l, int width, bool force, bool wordMode) {
    if (!force && lay.Width(l) <= width) return l;
    TLine dots = Dots();
    const int dotsW = lay.Width(dots);
    // The longest head whose width plus the dots fits (one pass over prefix widths).
    size_t k = 0;
    int x = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        x += lay.Advance(l[i], x);
        if (x + dotsW > width) break;
        if (i + 1 < l.size() && l[i + 1].Inside) continue;   // never inside a cluster
        k = i + 1;
    }
    if (wordMode && k < l.size()) {
        size_t w = k;
        while (w > 0 && !IsBlank(l[w - 1].C)) --w;
        if (w > 0) k = w;
    }
    while (k > 0 && IsBlank(l[k - 1].C)) --k;
    const bool shaped = std::any_of(l.begin(), l.end(), [](const TChar& c) { return c.Adv >= 0; });
    l.resize(k);
    l.insert(l.end(), dots.begin(), dots.end());
    // A shaped head may change form where it is cut: drop clusters until it fits as drawn.
    while (shaped && k > 0 && lay.Width(l) > width) {
        do --k; while (k > 0 && l[k].Inside);
        l.erase(l.begin() + long(k), l.end() - 3);
    }
    return l;
}

TLine EllipsizePath(const TLayout& lay, const TLine& l, int width) {
    if (lay.Width(l) <= width) return l;
    size_t sep = SIZE_MAX;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].C == U'\\' || l[i].C == U'/') sep = i;
    if (sep == SIZE_MAX) return EllipsizeEnd(lay, l, width, false, false);
    TLine tail(l.begin() + long(sep), l.end());
    TLine dots = Dots();
    for (size_t k = sep; ; --k) {
        TLine t(l.begin(), l.begin() + long(k));
        t.insert(t.end(), dots.begin(), dots.end());
        t.insert(t.end(), tail.begin(), tail.end());
        if (lay.Width(t) <= width || k == 0) {
            if (lay.Width(t) <= width) return t;
            TLine d = dots;
            d.insert(d.end(), tail.begin(), tail.end());
            return EllipsizeEnd(lay, d, width, false, false);
        }
    }
}

} // namespace

namespace {

// With DT_TABSTOP, bits 8-15 are the tab size in characters, not flags.
int TabChars(UINT& Format) {
    int n = 8;
    if (Format & DT_TABSTOP) {
        n = int((Format >> 8) & 0xFF);
        Format &= ~UINT(0xFF00);
        if (n <= 0) n = 8;
    }
    return n;
}

struct TPlacedLine {
    TLine Chars;
    int X = 0, Y = 0, Width = 0;   // logical
};

struct TTextPlan {
    std::vector<TPlacedLine> Lines;
    int LineHeight = 0;
    int Height = 0;        // DrawText's return value
    TRect Extent{};        // DT_CALCRECT's rectangle
};

// Steps [1] to [6] (see the file map): where every line of the text goes.
TTextPlan PlanText(TFontFace& face, std::string_view Text, const TRect& R, UINT Format, int tabChars) {
    TTextPlan plan;
    const bool single = (Format & DT_SINGLELINE) != 0;
    const bool wrap = (Format & DT_WORDBREAK) && !single;
    TLayout lay{face, (Format & DT_EXPANDTABS) != 0, std::max(1, tabChars * face.AveCharWidth()),
                (Format & DT_RTLREADING) != 0};
    const int lineH = face.Height() + ((Format & DT_EXTERNALLEADING) ? face.ExternalLeading() : 0);
    const int width = R.Width();
    plan.LineHeight = lineH;

    // [1] [2] [3]
    std::vector<TLine> lines;
    if (!Text.empty()) {
        TLine all = ApplyPrefixes(Decode(Text), Format);
        for (TLine& p : SplitParagraphs(all, single)) {
            lay.Shape(p);
            if (wrap) WrapParagraph(lay, p, width, (Format & DT_EDITCONTROL) != 0, lines);
            else lines.push_back(p);
        }
    }

    // [4] DT_CALCRECT measures every line, before any is dropped or shortened.
    if (Format & DT_CALCRECT) {
        int maxW = 0;
        for (const TLine& l : lines) maxW = std::max(maxW, lay.Width(l));
        plan.Height = int(lines.size()) * lineH;
        plan.Extent = Rect(R.Left, R.Top, R.Left + maxW, R.Top + plan.Height);
        return plan;
    }
    if (lines.empty()) return plan;

    // [5] Visible lines: DT_EDITCONTROL shows no partly visible last line (but always
    // the first); otherwise lines starting above R.Bottom are drawn (and clipped).
    const size_t total = lines.size();
    size_t visible = total;
    if ((Format & DT_EDITCONTROL) && !single) {
        size_t fit = size_t(std::max(1, R.Height() / std::max(1, lineH)));
        visible = std::min(visible, fit);
    } else if (!(Format & DT_NOCLIP) && !single) {
        size_t shown = 0;
        while (shown < total && R.Top + int(shown) * lineH < R.Bottom) ++shown;
        visible = std::max<size_t>(1, shown);
    }
    lines.resize(visible);

    // [6] One line wider than the rectangle, or the last visible line when lines were
    // left out below it, ends in "...".
    const bool wordEll = (Format & DT_WORD_ELLIPSIS) != 0;
    if (Format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        TLine& last = lines.back();
        if (visible < total) last = EllipsizeEnd(lay, last, width, true, wordEll);
        else if (lines.size() == 1) last = EllipsizeEnd(lay, last, width, false, wordEll);
    } else if ((Format & DT_PATH_ELLIPSIS) && lines.size() == 1) {
        lines[0] = EllipsizePath(lay, lines[0], width);
    }

    // Placement: horizontal alignment per line; vertical only for a single line.
    int y = R.Top;
    if (single) {
        if (Format & DT_VCENTER) y = R.Top + (R.Height() - lineH) / 2;
        else if (Format & DT_BOTTOM) y = R.Bottom - lineH;
    }
    const int firstY = y;
    for (TLine& l : lines) {
        TPlacedLine pl;
        pl.Width = lay.Width(l);
        pl.X = R.Left;
        if (Format & DT_CENTER) pl.X = R.Left + (width - pl.Width) / 2;
        else if (Format & DT_RIGHT) pl.X = R.Right - pl.Width;
        pl.Y = y;
        pl.Chars = std::move(l);
        plan.Lines.push_back(std::move(pl));
        y += lineH;
    }
    plan.Height = (single && (Format & (DT_VCENTER | DT_BOTTOM))) ? firstY - R.Top + lineH
                                                                   : int(plan.Lines.size()) * lineH;
    return plan;
}

std::string Encode(const TLine& l) {
    std::string s;
    for (const TChar& ch : l) {
        char32_t c = ch.C;
        if (c < 0x80) s += char(c);
        else if (c < 0x800) { s += char(0xC0 | (c >> 6)); s += char(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { s += char(0xE0 | (c >> 12)); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
        else { s += char(0xF0 | (c >> 18)); s += char(0x80 | ((c >> 12) & 0x3F)); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
    }
    return s;
}

// What most cells and titles ask for: one line that no step [1]..[6] changes
// (no prefixes, tabs or ellipses, nothing to measure). Steps [7] alone, straight
// from the text: the same pixels and result as the plan, without its line vectors.
bool IsPlainLine(std::string_view Text, UINT Format) {
    if (!(Format & DT_SINGLELINE) ||
        (Format & (DT_CALCRECT | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS | DT_PREFIXONLY)))
        return false;
    const bool prefixes = !(Format & DT_NOPREFIX);
    return Text.find('\t') == std::string_view::npos && (!prefixes || Text.find('&') == std::string_view::npos);
}

int DrawPlainLine(TDeviceContext& dc, TFontFace& face, const LOGFONT& lf, std::string_view Text, const TRect& R,
                  UINT Format) {
    if (Text.empty()) return 0;
    // Left-aligned, clipped and left to right: what lies a font height past the
    // right edge cannot show (a long text is decoded and measured only that far).
    const bool rtl = (Format & DT_RTLREADING) != 0;
    const bool cut = !rtl && !(Format & (DT_CENTER | DT_RIGHT | DT_NOCLIP));
    int widthPx = 0;
    std::u32string text =
        DecodeUpTo(Text, face, cut ? R.Width() + std::abs(face.Height()) + 1 : std::numeric_limits<int>::max(), widthPx);
    // A text to shape is shaped whole: its clusters and visual order need all of it.
    if (cut && text.size() < Text.size() && NeedsShaping(text)) text = Decode(Text);
    const TShapedRun* shaped = ShapedOrNull(face, text, rtl);
    if (shaped) widthPx = shaped->Width;
    const int lineH = face.Height() + ((Format & DT_EXTERNALLEADING) ? face.ExternalLeading() : 0);
    int x = R.Left, y = R.Top;
    if (Format & DT_CENTER) x = R.Left + (R.Width() - widthPx) / 2;
    else if (Format & DT_RIGHT) x = R.Right - widthPx;
    if (Format & DT_VCENTER) y = R.Top + (R.Height() - lineH) / 2;
    else if (Format & DT_BOTTOM) y = R.Bottom - lineH;

    const TPoint o = dc.LogicalToSurfaceOffset();
    TRect clipRect = R;
    OffsetRect(clipRect, o.X, o.Y);
    const TRect* clip = (Format & DT_NOCLIP) ? nullptr : &clipRect;
    const uint32_t fg = RefToPixel(dc.State.TextColor);
    const int sx = x + o.X, sy = y + o.Y, baseline = sy + face.Ascent();
    if (dc.State.BkMode == OPAQUE) FillSurface(dc, Bounds(sx, sy, widthPx, lineH), clip, RefToPixel(dc.State.BkColor));
    if (shaped) PaintShaped(dc, *shaped, sx, baseline, fg, clip);
    else PaintRun(dc, face, text, sx, baseline, fg, clip, nullptr);
    DecorateRun(dc, face, lf, sx, sx + widthPx, baseline, clip, fg);
    return (Format & (DT_VCENTER | DT_BOTTOM)) ? y - R.Top + lineH : lineH;
}

} // namespace

std::vector<TTextLine> LayoutDrawText(HDC DC, std::string_view Text, const TRect& R, UINT Format) {
    std::vector<TTextLine> out;
    if (!DC) return out;
    TFontFace& face = SelectedFace(*DC);
    int tabChars = TabChars(Format);
    TTextPlan plan = PlanText(face, Text, R, Format & ~UINT(DT_CALCRECT), tabChars);
    for (const TPlacedLine& pl : plan.Lines) {
        TTextLine tl;
        tl.Text = Encode(pl.Chars);
        tl.Box = Rect(pl.X, pl.Y, pl.X + pl.Width, pl.Y + plan.LineHeight);
        for (size_t i = 0; i < pl.Chars.size(); ++i)
            if (pl.Chars[i].Underline) tl.Underlined.push_back(int(i));
        out.push_back(std::move(tl));
    }
    return out;
}

int DrawText(HDC DC, std::string_view Text, int Count, TRect& R, UINT Format) {
    if (!DC) return 0;
    if (Count >= 0 && size_t(Count) < Text.size()) Text = Text.substr(0, size_t(Count));
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("DrawText");
        c.Rect = R;
        c.Text = std::string(Text);
        c.Flags = Format;
        DC->Record(std::move(c));
    }
    TFontFace& face = SelectedFace(*DC);
    const LOGFONT& lf = SelectedLog(*DC);
    const int tabChars = TabChars(Format);
    if (IsPlainLine(Text, Format)) return DrawPlainLine(*DC, face, lf, Text, R, Format);
    TTextPlan plan = PlanText(face, Text, R, Format, tabChars);
    if (Format & DT_CALCRECT) {
        R.Right = plan.Extent.Right;
        R.Bottom = plan.Extent.Bottom;
        return plan.Height;
    }

    // [7] Paint: background box, glyph runs between tab stops, prefix underlines.
    TLayout lay{face, (Format & DT_EXPANDTABS) != 0, std::max(1, tabChars * face.AveCharWidth()),
                (Format & DT_RTLREADING) != 0};
    TPoint o = DC->LogicalToSurfaceOffset();
    TRect clipRect = R;
    OffsetRect(clipRect, o.X, o.Y);
    const TRect* clip = (Format & DT_NOCLIP) ? nullptr : &clipRect;
    const uint32_t fg = RefToPixel(DC->State.TextColor);
    const uint32_t bk = RefToPixel(DC->State.BkColor);
    const bool opaque = DC->State.BkMode == OPAQUE;
    const bool prefixOnly = (Format & DT_PREFIXONLY) != 0;
    std::u32string run;
    std::vector<size_t> marks;   // underlined characters of the run
    for (const TPlacedLine& pl : plan.Lines) {
        const TLine& l = pl.Chars;
        int sx = pl.X + o.X, sy = pl.Y + o.Y, baseline = sy + face.Ascent();
        if (opaque && !prefixOnly) FillSurface(*DC, Bounds(sx, sy, pl.Width, plan.LineHeight), clip, bk);
        int pen = 0;
        size_t i = 0;
        const int uy = baseline + face.UnderlinePosition();
        while (i < l.size()) {
            if (lay.IsTab(l[i])) { pen += lay.Advance(l[i], pen); ++i; continue; }
            run.clear();
            marks.clear();
            for (; i < l.size() && !lay.IsTab(l[i]); ++i) {
                if (l[i].Underline) marks.push_back(run.size());
                run.push_back(l[i].C);
            }
            const int runX = sx + pen;
            if (const TShapedRun* shaped = ShapedOrNull(face, run, lay.Rtl)) {
                for (size_t m : marks)
                    for (const TShapedCluster& c : shaped->Clusters)
                        if (m >= c.First && m < c.First + c.Count)
                            FillSurface(*DC, {runX + c.X, uy, runX + c.X + c.Width, uy + 1}, clip, fg);
                if (!prefixOnly) PaintShaped(*DC, *shaped, runX, baseline, fg, clip);
                pen += shaped->Width;
                continue;
            }
            int x = 0;
            for (size_t k = 0, m = 0; k < run.size(); ++k) {
                const int adv = face.Advance(run[k]);
                if (m < marks.size() && marks[m] == k) {
                    FillSurface(*DC, {runX + x, uy, runX + x + adv, uy + 1}, clip, fg);
                    ++m;
                }
                x += adv;
            }
            if (!prefixOnly) PaintRun(*DC, face, run, runX, baseline, fg, clip, nullptr);
            pen += x;
        }
        if (!prefixOnly) DecorateRun(*DC, face, lf, sx, sx + pl.Width, baseline, clip, fg);
    }
    return plan.Height;
}

} // namespace vcl
