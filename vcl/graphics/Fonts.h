// Fonts: FreeType faces chosen by fontconfig, sized at 96 DPI, with a glyph cache.
//
// Usage:
//   LOGFONT lf; lf.lfFaceName = "Arial"; lf.lfHeight = -11;
//   std::shared_ptr<TFontFace> f = TFontFace::Get(lf);   // shared per (face, size, style)
//   int w = f->Advance(U'W');                            // whole pixels, hinted
//   const TGlyph& g = f->Glyph(U'W');                    // coverage bitmap, cached
//
// Name resolution: fontconfig's best match for the family, weight and slant; when
// nothing usable comes back, "DejaVu Sans", then the DejaVu file itself. Bold and
// italic are synthesised (FreeType emboldening / oblique) when the matched file is not
// bold or italic itself.
// Sizes: lfHeight < 0 is the em height in pixels, > 0 the cell height
// (ascent + descent, from the OS/2 Windows metrics as GDI does), 0 the default (-11);
// em heights above 2048 pixels are drawn at 2048.
// Threads: the caches are not locked; fonts are used on the UI thread only.
// Cache: a face object per (file, index, pixel size, synthetic bold/italic); glyphs are
// kept per face for the life of the process (a UI shows few faces and sizes, and a
// glyph costs well under a kilobyte; bench_graphics shows cached text at blit speed).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "vcl/graphics/Gdi.h"

namespace vcl {

struct TGlyph {
    int Advance = 0;          // pen advance, pixels
    int Left = 0;             // bitmap's left edge relative to the pen position
    int Top = 0;              // bitmap's top edge above the baseline (positive up)
    int Width = 0, Height = 0;
    std::vector<uint8_t> Coverage;   // Width x Height, 0..255
};

class TFontFace {
public:
    // The face for a logical font (cached). Raises EOutOfResources when no font file
    // at all can be loaded.
    static std::shared_ptr<TFontFace> Get(const LOGFONT& Log);
    ~TFontFace();

    const TGlyph& Glyph(char32_t c);
    int Advance(char32_t c) { return Glyph(c).Advance; }

    const std::string& FamilyName() const { return family_; }
    const std::string& FilePath() const { return file_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    int EmHeight() const { return em_; }
    int ExternalLeading() const { return externalLeading_; }
    int AveCharWidth() const { return aveCharWidth_; }
    int MaxCharWidth() const { return maxCharWidth_; }
    int UnderlinePosition() const { return underlinePos_; }   // pixels below the baseline
    int UnderlineThickness() const { return underlineThickness_; }
    int StrikeOutPosition() const { return strikePos_; }      // pixels above the baseline
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool FixedPitch() const { return fixedPitch_; }

    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

private:
    TFontFace() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string family_, file_;
    int em_ = 0, ascent_ = 0, descent_ = 0, externalLeading_ = 0;
    int aveCharWidth_ = 0, maxCharWidth_ = 0;
    int underlinePos_ = 1, underlineThickness_ = 1, strikePos_ = 3;
    bool bold_ = false, italic_ = false, fixedPitch_ = false;
    std::array<TGlyph, 256> latin_{};             // code points 0..255
    std::array<bool, 256> latinLoaded_{};
    std::unordered_map<char32_t, TGlyph> others_;
    friend struct TFontCache;
};

} // namespace vcl
