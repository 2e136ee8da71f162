// TextShaping: bidi levels, per-character faces, items, visual order, HarfBuzz shaping,
// and the cache of shaped runs (see the header for the steps).
#include "vcl/graphics/TextShaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "vcl/graphics/Fonts.h"

namespace vcl {

namespace {

bool IsRtlChar(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF) || (c >= 0x200E && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Characters drawn with the face of the character before them.
bool JoinsPrevious(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0000 && c <= 0xE01EF) ||
        (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3)
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: return false;
    }
}

// Shown as colour emoji by default, or asked to be by the emoji variation selector.
bool WantsColour(const std::u32string& t, size_t i) {
    const char32_t c = t[i];
    if (i + 1 < t.size() && t[i + 1] == 0xFE0F) return true;
    return (c >= 0x1F300 && c <= 0x1F5FF) || (c >= 0x1F600 && c <= 0x1F64F) || (c >= 0x1F680 && c <= 0x1F6FF) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x1FA70 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

bool IsInvisible(char32_t c) { return c < 0x20 || c == 0x7F; }

std::vector<FriBidiLevel> Levels(const std::u32string& t, bool rtl) {
    const size_t n = t.size();
    const bool any = rtl || std::any_of(t.begin(), t.end(), IsRtlChar);
    std::vector<FriBidiLevel> levels(n, rtl ? 1 : 0);
    if (!any) return levels;
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    const FriBidiChar* s = reinterpret_cast<const FriBidiChar*>(t.data());
    fribidi_get_bidi_types(s, FriBidiStrIndex(n), types.data());
    fribidi_get_bracket_types(s, FriBidiStrIndex(n), types.data(), brackets.data());
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n), &base, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), rtl ? 1 : 0);
    // Trailing blanks take the paragraph's level (the line rule of the algorithm).
    for (size_t i = n; i > 0 && (t[i - 1] == U' ' || t[i - 1] == U'\t'); --i) levels[i - 1] = rtl ? 1 : 0;
    return levels;
}

struct TItem {
    size_t Start = 0, End = 0;
    FriBidiLevel Level = 0;
    TFontFace* Face = nullptr;
    hb_script_t Script = HB_SCRIPT_COMMON;
};

bool Neutral(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// Scripts with Common and Inherited resolved to their neighbours.
std::vector<hb_script_t> Scripts(const std::u32string& t) {
    hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> s(t.size());
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < t.size(); ++i) {
        s[i] = hb_unicode_script(uf, t[i]);
        if (Neutral(s[i])) s[i] = last;
        else last = s[i];
    }
    hb_script_t next = last;
    for (size_t i = t.size(); i > 0; --i) {
        if (Neutral(s[i - 1])) s[i - 1] = next;
        else next = s[i - 1];
    }
    return s;
}

std::vector<TItem> Itemize(TFontFace& face, const std::u32string& t, const std::vector<FriBidiLevel>& levels) {
    const std::vector<hb_script_t> scripts = Scripts(t);
    std::vector<TItem> items;
    TFontFace* prev = &face;
    for (size_t i = 0; i < t.size(); ++i) {
        TFontFace* f = &face;
        if (i > 0 && JoinsPrevious(t[i])) f = prev;
        else if (WantsColour(t, i)) f = face.ColourFaceFor(t[i]);
        else if (!IsInvisible(t[i])) f = face.FaceFor(t[i]);
        if (!f) f = &face;
        prev = f;
        if (items.empty() || items.back().Level != levels[i] || items.back().Face != f ||
            items.back().Script != scripts[i])
            items.push_back({i, i, levels[i], f, scripts[i]});
        items.back().End = i + 1;
    }
    return items;
}

// Items left to right on the screen: from the highest level down to the lowest odd
// one, every run of items at that level or above is reversed.
std::vector<size_t> VisualOrder(const std::vector<TItem>& items) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    FriBidiLevel maxL = 0, minOdd = std::numeric_limits<FriBidiLevel>::max();   // levels go to 125
    for (const TItem& it : items) {
        maxL = std::max(maxL, it.Level);
        if (it.Level % 2) minOdd = std::min(minOdd, it.Level);
    }
    for (int lvl = maxL; lvl >= minOdd && lvl > 0; --lvl) {
        size_t i = 0;
        while (i < order.size()) {
            if (items[order[i]].Level < lvl) { ++i; continue; }
            size_t j = i;
            while (j < order.size() && items[order[j]].Level >= lvl) ++j;
            std::reverse(order.begin() + long(i), order.begin() + long(j));
            i = j;
        }
    }
    return order;
}

// Shapes one item onto the run at pen (26.6 pixels, advanced).
void ShapeItem(const std::u32string& t, const TItem& it, hb_buffer_t* buf, double& pen, TShapedRun& run) {
    hb_buffer_clear_contents(buf);
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(t.data()), int(t.size()), unsigned(it.Start),
                        int(it.End - it.Start));
    const bool rtl = it.Level % 2 != 0;
    hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, it.Script);
    hb_buffer_set_language(buf, hb_language_get_default());
    hb_shape(it.Face->ShaperFont(), buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
    const double k = it.Face->PositionScale();
    for (unsigned g = 0; g < n; ++g) {
        const uint32_t cl = info[g].cluster;
        if (g == 0 || info[g - 1].cluster != cl) {
            // Visual neighbours bound the cluster: the next one in logical order is the
            // glyph before it (right to left) or after it (left to right).
            uint32_t end = uint32_t(it.End);
            if (rtl) {
                if (g > 0) end = info[g - 1].cluster;
            } else {
                for (unsigned h = g + 1; h < n; ++h)
                    if (info[h].cluster != cl) { end = info[h].cluster; break; }
            }
            run.Clusters.push_back({int(std::lround(pen / 64)), 0, cl, end > cl ? end - cl : 1, rtl});
        }
        TShapedGlyph sg;
        sg.Face = IsInvisible(t[cl]) ? nullptr : it.Face;
        sg.Index = info[g].codepoint;
        sg.X = int(std::lround((pen + pos[g].x_offset * k) / 64));
        sg.Y = int(std::lround(pos[g].y_offset * k / 64));
        run.Glyphs.push_back(sg);
        if (sg.Face) pen += pos[g].x_advance * k;
        TShapedCluster& c = run.Clusters.back();
        c.Width = int(std::lround(pen / 64)) - c.X;
    }
}

TShapedRun Shape(TFontFace& face, const std::u32string& t, bool rtl) {
    TShapedRun run;
    if (t.empty()) return run;
    const std::vector<TItem> items = Itemize(face, t, Levels(t, rtl));
    static hb_buffer_t* buf = hb_buffer_create();
    double pen = 0;
    for (size_t i : VisualOrder(items)) ShapeItem(t, items[i], buf, pen, run);
    run.Width = int(std::lround(pen / 64));
    return run;
}

struct TRunKey {
    TFontFace* Face;
    bool Rtl;
    std::u32string Text;
    bool operator==(const TRunKey&) const = default;
};

struct TRunKeyHash {
    size_t operator()(const TRunKey& k) const {
        return std::hash<std::u32string>()(k.Text) ^ (std::hash<const void*>()(k.Face) * 31) ^ size_t(k.Rtl);
    }
};

// Runs kept before the cache starts over: a screen of grid cells several times over.
constexpr size_t kMaxCachedRuns = 16384;

} // namespace

bool NeedsShaping(std::u32string_view Text) {
    for (char32_t c : Text)
        if (c >= 0x300) return true;
    return false;
}

bool ReadsRightToLeft(std::u32string_view Text) {
    for (char32_t c : Text) {
        FriBidiCharType t = fribidi_get_bidi_type(FriBidiChar(c));
        if (t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) return true;
        if (t == FRIBIDI_TYPE_LTR) return false;
    }
    return false;
}

const TShapedRun& ShapeText(TFontFace& Face, const std::u32string& Text, bool RtlReading) {
    static std::unordered_map<TRunKey, TShapedRun, TRunKeyHash> cache;
    TRunKey key{&Face, RtlReading, Text};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kMaxCachedRuns) cache.clear();
    return cache.emplace(std::move(key), Shape(Face, Text, RtlReading)).first->second;
}

int TShapedRun::CaretX(uint32_t Pos) const {
    const TShapedCluster* last = nullptr;
    for (const TShapedCluster& c : Clusters) {
        if (Pos >= c.First && Pos < c.First + c.Count) return c.Rtl ? c.X + c.Width : c.X;
        if (Pos == c.First + c.Count) last = &c;
    }
    if (last) return last->Rtl ? last->X : last->X + last->Width;
    return Pos == 0 || Clusters.empty() ? 0 : Width;
}

uint32_t TShapedRun::PosAtX(int X) const {
    uint32_t best = 0;
    int bestD = INT32_MAX;
    for (const TShapedCluster& c : Clusters)
        for (uint32_t p : {c.First, c.First + c.Count}) {
            const bool leading = p == c.First;
            const int x = leading != c.Rtl ? c.X : c.X + c.Width;
            const int d = std::abs(x - X);
            if (d < bestD || (d == bestD && p < best)) { bestD = d; best = p; }
        }
    return best;
}

} // namespace vcl
