// Fonts: fontconfig matching, FreeType loading and sizing, the face and glyph caches.
//
//   TFontFace::Get(LOGFONT)
//     -> TFontCache::Resolve   fontconfig match (family, weight, slant, spacing), with the
//                              DejaVu fallbacks; memoised per (name, bold, italic, pitch)
//     -> TFontCache::Open      one TFontFace per (file, index, pixel size, synthesis);
//                              memoised per (file, index, logical height, synthesis), so a
//                              font seen before opens no FreeType face
//          -> LoadMetrics      GDI-style metrics from the OS/2, hhea and post tables
//   TFontFace::Glyph(c)        load, synthesise, render once; then served from the cache
//   TFontFace::FaceFor(c)      -> TFontCache::Fallback   fontconfig's sorted list for the
//                              face's family and style, first face with c, same em size
//   TFontFace::GlyphAt(index)  shaped glyphs; colour bitmaps scaled from their strike
#include "vcl/graphics/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vcl {

struct TFontFace::Impl {
    FT_Face Face = nullptr;
    hb_font_t* Shaper = nullptr;
    bool SynthBold = false, SynthItalic = false;
    bool Colour = false;   // a colour bitmap face: glyphs come as BGRA strikes
    ~Impl() {
        if (Shaper) hb_font_destroy(Shaper);
        if (Face) FT_Done_Face(Face);
    }
};

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr const char* kFallbackMonoFamily = "DejaVu Sans Mono";
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TMatch {
    std::string File;
    int Index = 0;
    std::string Family;
    bool FileBold = false, FileItalic = false;
};

std::string Lower(std::string s) {
    for (char& c : s) if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

struct TFontCache {
    FT_Library Library = nullptr;
    bool FcReady = false;
    std::map<std::tuple<std::string, bool, bool, bool>, TMatch> Matches;
    // Faces[(file, index, em pixels, synthetic bold, synthetic italic)]
    std::map<std::tuple<std::string, int, int, bool, bool>, std::shared_ptr<TFontFace>> Faces;
    // Requests[(file, index, lfHeight, synthetic bold, synthetic italic)]: the em size
    // follows from the file and the logical height alone, and finding it opens the
    // file; a grid selects the same few fonts again for every cell it paints.
    std::map<std::tuple<std::string, int, int, bool, bool>, std::shared_ptr<TFontFace>> Requests;
    // Sorted[(family, bold, italic)]: fontconfig's fallback order for the style.
    std::map<std::tuple<std::string, bool, bool>, FcFontSet*> Sorted;

    TFontCache() {
        if (FT_Init_FreeType(&Library) != 0) Library = nullptr;
#if defined(__SANITIZE_ADDRESS__)
        // fontconfig keeps (and loses track of) a few blocks of its parsed configuration
        // for the life of the process; they are not ours to free.
        __lsan::ScopedDisabler fontconfigConfiguration;
#endif
        FcReady = FcInit() == FcTrue;
    }

    static TFontCache& Instance() {
        // Lives for the whole process: faces handed out may be used until exit.
        static TFontCache* cache = new TFontCache;
        return *cache;
    }

    bool FcMatch(const std::string& family, bool bold, bool italic, bool fixed, TMatch& out) {
        if (!FcReady) return false;
        FcPattern* pat = FcPatternCreate();
        if (!pat) return false;
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        if (fixed) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* m = FcFontMatch(nullptr, pat, &res);
        FcPatternDestroy(pat);
        if (!m) return false;
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file;
        if (ok) {
            FcPatternGetInteger(m, FC_INDEX, 0, &index);
            FcPatternGetInteger(m, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(m, FC_SLANT, 0, &slant);
            if (FcPatternGetString(m, FC_FAMILY, 0, &fam) != FcResultMatch) fam = nullptr;
            out.File = reinterpret_cast<const char*>(file);
            out.Index = index;
            out.Family = fam ? reinterpret_cast<const char*>(fam) : family;
            out.FileBold = weight >= FC_WEIGHT_DEMIBOLD;
            out.FileItalic = slant != FC_SLANT_ROMAN;
        }
        FcPatternDestroy(m);
        return ok;
    }

    // Outline faces, and for fallback colour bitmap faces too.
    bool Loadable(const std::string& file, int index, bool colourToo = false) {
        if (!Library) return false;
        FT_Face f = nullptr;
        if (FT_New_Face(Library, file.c_str(), index, &f) != 0) return false;
        bool ok = FT_IS_SCALABLE(f) || (colourToo && FT_HAS_COLOR(f) && FT_HAS_FIXED_SIZES(f));
        FT_Done_Face(f);
        return ok;
    }

    FcFontSet* SortedFor(const TFontFace& f);
    TFontFace* Fallback(TFontFace& f, char32_t c, bool colourOnly);

    TMatch Resolve(const LOGFONT& lf) {
        bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
        bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
        auto key = std::make_tuple(Lower(lf.lfFaceName), bold, italic, fixed);
        auto it = Matches.find(key);
        if (it != Matches.end()) return it->second;
        TMatch m;
        // A face that is not installed gets DejaVu, whatever fontconfig would
        // substitute (its choice changes with every font package installed,
        // and with it every text's metrics).
        bool found = FcMatch(lf.lfFaceName.empty() ? kFallbackFamily : lf.lfFaceName, bold, italic, fixed, m) &&
                     Lower(m.Family) == Lower(lf.lfFaceName.empty() ? kFallbackFamily : lf.lfFaceName) &&
                     Loadable(m.File, m.Index);
        if (!found && fixed) found = FcMatch(kFallbackMonoFamily, bold, italic, true, m) && Loadable(m.File, m.Index);
        if (!found) found = FcMatch(kFallbackFamily, bold, italic, false, m) && Loadable(m.File, m.Index);
        if (!found && Loadable(kFallbackFile, 0)) {
            m = TMatch{kFallbackFile, 0, kFallbackFamily, false, false};
            found = true;
        }
        if (!found)
            throw EOutOfResources("No usable font for \"" + lf.lfFaceName + "\" (nor the " + kFallbackFamily + " fallback)");
        Matches[key] = m;
        return m;
    }

    std::shared_ptr<TFontFace> Open(const LOGFONT& lf);
    std::shared_ptr<TFontFace> OpenAt(const TMatch& m, FT_Face face, int em, bool bold, bool italic);
};

namespace {

int Scale(double units, int em, double upem) { return int(std::lround(units * em / upem)); }

// Larger requests are drawn at this em height: a glyph bitmap grows with its square.
constexpr int kMaxEmPixels = 2048;

// Em height in pixels for a logical height.
int EmPixels(FT_Face face, const TT_OS2* os2, int lfHeight) {
    if (lfHeight < 0) return std::clamp(-int64_t(lfHeight), int64_t(1), int64_t(kMaxEmPixels));
    if (lfHeight == 0) return 11;
    double cellUnits = os2 ? double(os2->usWinAscent) + double(os2->usWinDescent)
                           : double(face->ascender - face->descender);
    if (cellUnits <= 0) cellUnits = face->units_per_EM;
    return std::clamp(int(std::lround(lfHeight * double(face->units_per_EM) / cellUnits)), 1, kMaxEmPixels);
}

} // namespace

std::shared_ptr<TFontFace> TFontCache::Open(const LOGFONT& lf) {
    TMatch m = Resolve(lf);
    bool bold = lf.lfWeight >= FW_SEMIBOLD, italic = lf.lfItalic != 0;
    bool synthBold = bold && !m.FileBold, synthItalic = italic && !m.FileItalic;
    auto request = std::make_tuple(m.File, m.Index, int(lf.lfHeight), synthBold, synthItalic);
    if (auto known = Requests.find(request); known != Requests.end()) return known->second;

    FT_Face face = nullptr;
    if (FT_New_Face(Library, m.File.c_str(), m.Index, &face) != 0)
        throw EOutOfResources("Cannot load font file \"" + m.File + "\"");
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int em = EmPixels(face, os2, lf.lfHeight);
    auto key = std::make_tuple(m.File, m.Index, em, synthBold, synthItalic);
    auto it = Faces.find(key);
    if (it != Faces.end()) {
        FT_Done_Face(face);
        Requests[request] = it->second;
        return it->second;
    }

    std::shared_ptr<TFontFace> f = OpenAt(m, face, em, bold, italic);
    Faces[key] = f;
    Requests[request] = f;
    return f;
}

namespace {

// Strike closest to em pixels of a bitmap-only face.
int NearestStrike(FT_Face face, int em) {
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (std::abs(face->available_sizes[i].y_ppem / 64 - em) < std::abs(face->available_sizes[best].y_ppem / 64 - em))
            best = i;
    return best;
}

} // namespace

std::shared_ptr<TFontFace> TFontCache::OpenAt(const TMatch& m, FT_Face face, int em, bool bold, bool italic) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    std::shared_ptr<TFontFace> f(new TFontFace);
    f->impl_ = std::make_unique<TFontFace::Impl>();
    f->impl_->Face = face;
    f->impl_->SynthBold = bold && !m.FileBold;
    f->impl_->SynthItalic = italic && !m.FileItalic;
    if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
    } else {
        f->impl_->Colour = true;
        FT_Select_Size(face, NearestStrike(face, em));
        f->positionScale_ = double(em) / std::max<FT_Pos>(1, face->size->metrics.y_ppem);
        os2 = nullptr;   // the strike's metrics, scaled, are the face's
    }
    f->impl_->Shaper = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(f->impl_->Shaper, f->impl_->Colour ? FT_LOAD_COLOR : FT_LOAD_DEFAULT);
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    f->family_ = m.Family;
    f->file_ = m.File;
    f->em_ = em;
    f->bold_ = bold;
    f->italic_ = italic;
    f->fixedPitch_ = FT_IS_FIXED_WIDTH(face);
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        f->ascent_ = Scale(os2->usWinAscent, em, upem);
        f->descent_ = Scale(os2->usWinDescent, em, upem);
        if (hhea) {
            double gap = double(hhea->Ascender - hhea->Descender + hhea->Line_Gap) -
                         double(os2->usWinAscent + os2->usWinDescent);
            f->externalLeading_ = std::max(0, Scale(gap, em, upem));
        }
        f->aveCharWidth_ = std::max(1, Scale(os2->xAvgCharWidth, em, upem));
        f->strikePos_ = std::max(1, Scale(os2->yStrikeoutPosition, em, upem));
    } else {
        f->ascent_ = int(std::ceil(face->size->metrics.ascender * f->positionScale_ / 64.0));
        f->descent_ = int(std::ceil(-face->size->metrics.descender * f->positionScale_ / 64.0));
        f->aveCharWidth_ = std::max(1, em / 2);
        f->strikePos_ = std::max(1, f->ascent_ / 3);
    }
    f->maxCharWidth_ = std::max(1, int(std::ceil(face->max_advance_width * em / upem)));
    f->underlinePos_ = std::max(1, Scale(-face->underline_position, em, upem));
    f->underlineThickness_ = std::max(1, Scale(face->underline_thickness, em, upem));
    if (f->underlinePos_ + f->underlineThickness_ > f->descent_)
        f->underlinePos_ = std::max(0, f->descent_ - f->underlineThickness_);
    if (os2 && os2->xAvgCharWidth == 0) f->aveCharWidth_ = std::max(1, f->Advance(U'x'));
    return f;
}

std::shared_ptr<TFontFace> TFontFace::Get(const LOGFONT& Log) { return TFontCache::Instance().Open(Log); }

TFontFace::~TFontFace() = default;

const TGlyph& TFontFace::Glyph(char32_t c) {
    TGlyph* slotGlyph;
    if (c < 256) {
        if (latinLoaded_[c]) return latin_[c];
        latinLoaded_[c] = true;
        slotGlyph = &latin_[c];
    } else {
        auto it = others_.find(c);
        if (it != others_.end()) return it->second;
        slotGlyph = &others_[c];
    }
    TGlyph& g = *slotGlyph;
    if (c < 0x20 || c == 0x7F) return g;   // control characters take no room
    FT_Face face = impl_->Face;
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (impl_->SynthItalic) FT_GlyphSlot_Oblique(slot);
    if (impl_->SynthBold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    g.Advance = int((slot->advance.x + 32) >> 6);
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = int(slot->bitmap.width);
    g.Height = int(slot->bitmap.rows);
    g.Coverage.resize(size_t(g.Width) * size_t(g.Height));
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x < g.Width; ++x)
            g.Coverage[size_t(y) * g.Width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

} // namespace vcl

namespace vcl {

FcFontSet* TFontCache::SortedFor(const TFontFace& f) {
    auto key = std::make_tuple(f.family_, f.bold_, f.italic_);
    if (auto it = Sorted.find(key); it != Sorted.end()) return it->second;
    FcFontSet* set = nullptr;
    if (FcPattern* pat = FcReady ? FcPatternCreate() : nullptr) {
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.family_.c_str()));
        FcPatternAddInteger(pat, FC_WEIGHT, f.bold_ ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, f.italic_ ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
        FcPatternDestroy(pat);
    }
    Sorted[key] = set;
    return set;
}

TFontFace* TFontCache::Fallback(TFontFace& f, char32_t c, bool colourOnly) {
    FcFontSet* set = SortedFor(f);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FcCharSet* cs = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !FcCharSetHasChar(cs, FcChar32(c))) continue;
        if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        FcBool colour = FcFalse;
        if (colourOnly && (FcPatternGetBool(p, FC_COLOR, 0, &colour) != FcResultMatch || !colour)) continue;
        TMatch m;
        m.File = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(p, FC_INDEX, 0, &m.Index);
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        m.FileBold = weight >= FC_WEIGHT_DEMIBOLD;
        m.FileItalic = slant != FC_SLANT_ROMAN;
        FcChar8* fam = nullptr;
        m.Family = FcPatternGetString(p, FC_FAMILY, 0, &fam) == FcResultMatch && fam ? reinterpret_cast<const char*>(fam) : m.File;
        if (m.File == f.file_) continue;
        const bool synthBold = f.bold_ && !m.FileBold, synthItalic = f.italic_ && !m.FileItalic;
        auto key = std::make_tuple(m.File, m.Index, f.em_, synthBold, synthItalic);
        if (auto it = Faces.find(key); it != Faces.end()) {
            if (it->second->HasChar(c)) return it->second.get();
            continue;
        }
        if (!Loadable(m.File, m.Index, true)) continue;
        FT_Face face = nullptr;
        if (FT_New_Face(Library, m.File.c_str(), m.Index, &face) != 0) continue;
        std::shared_ptr<TFontFace> opened = OpenAt(m, face, f.em_, f.bold_, f.italic_);
        Faces[key] = opened;
        if (opened->HasChar(c)) return opened.get();
    }
    return nullptr;
}

bool TFontFace::HasChar(char32_t c) const { return FT_Get_Char_Index(impl_->Face, FT_ULong(c)) != 0; }

TFontFace* TFontFace::FaceFor(char32_t c) {
    if (HasChar(c)) return this;
    auto it = fallback_.find(c);
    if (it != fallback_.end()) return it->second;
    TFontFace* f = TFontCache::Instance().Fallback(*this, c, false);
    fallback_[c] = f;
    return f;
}

TFontFace* TFontFace::ColourFaceFor(char32_t c) {
    if (impl_->Colour && HasChar(c)) return this;
    auto it = colourFallback_.find(c);
    if (it == colourFallback_.end()) it = colourFallback_.emplace(c, TFontCache::Instance().Fallback(*this, c, true)).first;
    return it->second ? it->second : FaceFor(c);
}

hb_font_t* TFontFace::ShaperFont() { return impl_->Shaper; }

namespace {

// Premultiplied BGRA (FreeType's colour bitmaps) averaged down or up to w x h.
std::vector<uint32_t> ScaleBgra(const FT_Bitmap& b, int w, int h) {
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    const int sw = int(b.width), sh = int(b.rows);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * sh / h, y1 = std::max(y0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sw / w, x1 = std::max(x0 + 1, (x + 1) * sw / w);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = b.buffer + sy * b.pitch + sx * 4;
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
            const uint32_t n = uint32_t((y1 - y0) * (x1 - x0));
            out[size_t(y) * w + x] = (sum[3] / n) << 24 | (sum[2] / n) << 16 | (sum[1] / n) << 8 | (sum[0] / n);
        }
    }
    return out;
}

} // namespace

const TGlyph& TFontFace::GlyphAt(uint32_t Index) {
    auto it = byIndex_.find(Index);
    if (it != byIndex_.end()) return it->second;
    TGlyph& g = byIndex_[Index];
    FT_Face face = impl_->Face;
    const FT_Int32 flags = impl_->Colour ? FT_LOAD_COLOR : (FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP);
    if (FT_Load_Glyph(face, Index, flags) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        const double k = positionScale_;
        g.Left = int(std::lround(slot->bitmap_left * k));
        g.Top = int(std::lround(slot->bitmap_top * k));
        g.Width = std::max(1, int(std::lround(slot->bitmap.width * k)));
        g.Height = std::max(1, int(std::lround(slot->bitmap.rows * k)));
        g.Pixels = ScaleBgra(slot->bitmap, g.Width, g.Height);
        return g;
    }
    if (impl_->SynthItalic) FT_GlyphSlot_Oblique(slot);
    if (impl_->SynthBold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = int(slot->bitmap.width);
    g.Height = int(slot->bitmap.rows);
    g.Coverage.resize(size_t(g.Width) * size_t(g.Height));
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x < g.Width; ++x)
            g.Coverage[size_t(y) * g.Width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    return g;
}

} // namespace vcl
