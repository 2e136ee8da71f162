// Fonts: FreeType faces chosen by fontconfig, sized at 96 DPI, with a glyph cache.
//
// Usage:
//   LOGFONT lf; lf.lfFaceName = "Arial"; lf.lfHeight = -11;
//   std::shared_ptr<TFontFace> f = TFontFace::Get(lf);   // shared per (face, size, style)
//   int w = f->Advance(U'W');                            // whole pixels, hinted
//   const TGlyph& g = f->Glyph(U'W');                    // coverage bitmap, cached
//   TFontFace* k = f->FaceFor(U'漢');                     // f, or the first fallback face with it
//
// Name resolution: fontconfig's best match for the family, weight and slant; when
// nothing usable comes back, "DejaVu Sans", then the DejaVu file itself. Bold and
// italic are synthesised (FreeType emboldening / oblique) when the matched file is not
// bold or italic itself.
// Sizes: lfHeight < 0 is the em height in pixels, > 0 the cell height
// (ascent + descent, from the OS/2 Windows metrics as GDI does), 0 the default (-11);
// em heights above 2048 pixels are drawn at 2048.
// Fallback: a character the face lacks comes from fontconfig's sorted list for the
// face's family, style and language: the first face in it that has the character,
// opened at the same em size (memoised per character). Colour bitmap faces (emoji)
// are scaled from their strike to the em size; their glyphs carry premultiplied pixels.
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

struct hb_font_t;

namespace vcl {

struct TGlyph {
    int Advance = 0;          // pen advance, pixels
    int Left = 0;             // bitmap's left edge relative to the pen position
    int Top = 0;              // bitmap's top edge above the baseline (positive up)
    int Width = 0, Height = 0;
    std::vector<uint8_t> Coverage;   // Width x Height, 0..255
    std::vector<uint32_t> Pixels;    // colour glyphs instead: premultiplied 0xAARRGGBB
};

class TFontFace {
public:
    // The face for a logical font (cached). Raises EOutOfResources when no font file
    // at all can be loaded.
    static std::shared_ptr<TFontFace> Get(const LOGFONT& Log);
    ~TFontFace();

    const TGlyph& Glyph(char32_t c);
    int Advance(char32_t c) { return Glyph(c).Advance; }
    // A glyph by its index in the face (shaped text), cached; Advance is not set.
    const TGlyph& GlyphAt(uint32_t Index);
    bool HasChar(char32_t c) const;
    // This face when it has c, else the first fallback face with it, else nullptr.
    TFontFace* FaceFor(char32_t c);
    // The first colour face with c (emoji presentation), else FaceFor(c).
    TFontFace* ColourFaceFor(char32_t c);
    // The shaper's font for this face (positions in 26.6 pixels of the face's own size).
    hb_font_t* ShaperFont();
    // Multiplies the shaper's positions: em size over the strike size of a bitmap face.
    double PositionScale() const { return positionScale_; }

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
    double positionScale_ = 1.0;
    std::unordered_map<uint32_t, TGlyph> byIndex_;
    std::unordered_map<char32_t, TFontFace*> fallback_, colourFallback_;
    std::array<TGlyph, 256> latin_{};             // code points 0..255
    std::array<bool, 256> latinLoaded_{};
    std::unordered_map<char32_t, TGlyph> others_;
    friend struct TFontCache;
};

} // namespace vcl
