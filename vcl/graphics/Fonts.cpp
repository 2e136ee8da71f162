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
#include "vcl/graphics/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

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
    bool SynthBold = false, SynthItalic = false;
    ~Impl() { if (Face) FT_Done_Face(Face); }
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

    bool Loadable(const std::string& file, int index) {
        if (!Library) return false;
        FT_Face f = nullptr;
        if (FT_New_Face(Library, file.c_str(), index, &f) != 0) return false;
        bool ok = FT_IS_SCALABLE(f);
        FT_Done_Face(f);
        return ok;
    }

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

    std::shared_ptr<TFontFace> f(new TFontFace);
    f->impl_ = std::make_unique<TFontFace::Impl>();
    f->impl_->Face = face;
    f->impl_->SynthBold = synthBold;
    f->impl_->SynthItalic = synthItalic;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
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
        f->ascent_ = int(std::ceil(face->size->metrics.ascender / 64.0));
        f->descent_ = int(std::ceil(-face->size->metrics.descender / 64.0));
        f->aveCharWidth_ = std::max(1, em / 2);
        f->strikePos_ = std::max(1, f->ascent_ / 3);
    }
    f->maxCharWidth_ = std::max(1, int(std::ceil(face->max_advance_width * em / upem)));
    f->underlinePos_ = std::max(1, Scale(-face->underline_position, em, upem));
    f->underlineThickness_ = std::max(1, Scale(face->underline_thickness, em, upem));
    if (f->underlinePos_ + f->underlineThickness_ > f->descent_)
        f->underlinePos_ = std::max(0, f->descent_ - f->underlineThickness_);
    if (os2 && os2->xAvgCharWidth == 0) f->aveCharWidth_ = std::max(1, f->Advance(U'x'));
    Faces[key] = f;
    Requests[request] = f;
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
