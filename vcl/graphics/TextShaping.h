// TextShaping: text beyond the plain path as shaped glyphs in visual order.
//
// Usage:
//   std::u32string t = U"abc \u05D0\u05D1";
//   if (NeedsShaping(t)) {
//       const TShapedRun& run = ShapeText(face, t, /*RtlReading=*/false);
//       for (const TShapedGlyph& g : run.Glyphs) ...   // left to right on the screen
//   }
//
// Steps: bidirectional levels (FriBidi) -> a face per character (the selected face or
// its fallback; marks, joiners and selectors stay with their base) -> items of one
// level, face and script -> items in visual order -> each shaped (HarfBuzz) with the
// whole text as context.
// Clusters: the smallest pieces the text may be split into (a ligature, a base with
// its marks, an emoji sequence); carets, selections, wrapping and ellipses stop only
// between clusters.
// Cache: runs are kept by (face, reading order, text); a returned reference is valid
// until the next call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TFontFace;

struct TShapedGlyph {
    TFontFace* Face = nullptr;   // nullptr: takes no ink (a control character)
    uint32_t Index = 0;          // glyph index in Face; 0 is the face's missing-glyph box
    int X = 0;                   // pen position from the run's left edge, pixels
    int Y = 0;                   // offset above the baseline, pixels
};

struct TShapedCluster {
    int X = 0, Width = 0;        // on the screen, from the run's left edge
    uint32_t First = 0, Count = 0;   // the code points it draws, logical order
    bool Rtl = false;
};

struct TShapedRun {
    std::vector<TShapedGlyph> Glyphs;       // visual order
    std::vector<TShapedCluster> Clusters;   // visual order
    int Width = 0;
    // Screen x of the caret before code point Pos (0..size), at its cluster's edge.
    int CaretX(uint32_t Pos) const;
    // The code point position whose caret is nearest to X.
    uint32_t PosAtX(int X) const;
};

// Whether the plain path would draw the text wrongly: any code point from U+0300
// (combining marks, right-to-left and complex scripts, fallback faces) up.
bool NeedsShaping(std::u32string_view Text);
// The first strongly directional character is right-to-left (Hebrew, Arabic, ...).
bool ReadsRightToLeft(std::u32string_view Text);
const TShapedRun& ShapeText(TFontFace& Face, const std::u32string& Text, bool RtlReading);

} // namespace vcl
