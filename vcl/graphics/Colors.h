// Colors: TColor, the cl* constants, the system colour palette and colour idents.
//
// Usage:
//   TColor c = clBtnFace;                  // 0x8000000F: system colour COLOR_BTNFACE
//   COLORREF rgb = ColorToRGB(c);          // 0x00C0C0C0 with the classic palette
//   uint32_t px = ColorToPixel(c);         // 0x00C0C0C0 as a surface pixel (XRGB)
//   SetSysColor(COLOR_HIGHLIGHT, RGB(0, 0, 0x80));   // retheme the whole process
//   String s = ColorToString(clFuchsia);   // "clFuchsia"; unknown values print as "$00BBGGRR"
//
// A TColor is either an RGB value 0x00BBGGRR (red in the low byte, as Win32's
// COLORREF), or a system colour: the high bit set and the COLOR_* index in the low
// byte (clWindow = 0x80000000 | COLOR_WINDOW = 0x80000005). clNone and clDefault are
// markers, not colours; converting them to pixels gives their low 24 bits.
// Surface pixels are 0x00RRGGBB (XRGB), so every conversion goes through
// ColorToPixel / PixelToColor.
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

using TColor = uint32_t;
using COLORREF = uint32_t;

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// Win32 system colour indexes (GetSysColor).
enum : int {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30,
    COLOR_DESKTOP = COLOR_BACKGROUND, COLOR_3DFACE = COLOR_BTNFACE,
    COLOR_3DSHADOW = COLOR_BTNSHADOW, COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT, COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT,
    COLOR_ENDCOLORS = COLOR_MENUBAR  // highest index in the palette
};

constexpr TColor SystemColorBit = 0x80000000u;
constexpr TColor SysColor(int index) { return SystemColorBit | static_cast<TColor>(index); }
constexpr bool IsSystemColor(TColor c) { return (c & SystemColorBit) != 0; }

// Named RGB colours.
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
    clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000,
    clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00,
    clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
    clLtGray = 0xC0C0C0, clDkGray = 0x808080, clWhite = 0xFFFFFF,
    clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
// Markers: "no colour" and "the default colour of the context".
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// System colours.
constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR), clBackground = SysColor(COLOR_BACKGROUND),
    clActiveCaption = SysColor(COLOR_ACTIVECAPTION), clInactiveCaption = SysColor(COLOR_INACTIVECAPTION),
    clMenu = SysColor(COLOR_MENU), clWindow = SysColor(COLOR_WINDOW),
    clWindowFrame = SysColor(COLOR_WINDOWFRAME), clMenuText = SysColor(COLOR_MENUTEXT),
    clWindowText = SysColor(COLOR_WINDOWTEXT), clCaptionText = SysColor(COLOR_CAPTIONTEXT),
    clActiveBorder = SysColor(COLOR_ACTIVEBORDER), clInactiveBorder = SysColor(COLOR_INACTIVEBORDER),
    clAppWorkSpace = SysColor(COLOR_APPWORKSPACE), clHighlight = SysColor(COLOR_HIGHLIGHT),
    clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT), clBtnFace = SysColor(COLOR_BTNFACE),
    clBtnShadow = SysColor(COLOR_BTNSHADOW), clGrayText = SysColor(COLOR_GRAYTEXT),
    clBtnText = SysColor(COLOR_BTNTEXT), clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT),
    clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT), cl3DDkShadow = SysColor(COLOR_3DDKSHADOW),
    cl3DLight = SysColor(COLOR_3DLIGHT), clInfoText = SysColor(COLOR_INFOTEXT),
    clInfoBk = SysColor(COLOR_INFOBK), clHotLight = SysColor(COLOR_HOTLIGHT),
    clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION),
    clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION),
    clMenuHighlight = SysColor(COLOR_MENUHILIGHT), clMenuBar = SysColor(COLOR_MENUBAR);

// ---------------------------------------------------------------------------
// The system palette: one process-wide table, initially the classic 3-D look
// (silver faces, white and grey bevels, navy selection, teal desktop).
// ---------------------------------------------------------------------------

// The RGB value of system colour nIndex; 0 (black) for an index outside the table.
COLORREF GetSysColor(int nIndex);
// Changes one entry; indexes outside the table are ignored.
void SetSysColor(int nIndex, COLORREF Color);
// Restores the classic palette.
void ResetSysColors();

// An RGB value for any TColor: a system colour is looked up in the palette,
// anything else is returned unchanged (clNone and clDefault included).
TColor ColorToRGB(TColor Color);

// Surface pixel (0x00RRGGBB) of a colour; system colours go through the palette.
inline uint32_t ColorToPixel(TColor Color) {
    TColor c = ColorToRGB(Color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr TColor PixelToColor(uint32_t Pixel) {
    return ((Pixel & 0xFF) << 16) | (Pixel & 0xFF00) | ((Pixel >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// Colour idents, as form files write them ("clBtnFace", "clFuchsia", ...).
// ---------------------------------------------------------------------------

// Ident of Color when it has one ("clWindow"); false otherwise.
bool ColorToIdent(TColor Color, String& Ident);
// Colour of a case-insensitive ident; false when the ident is unknown.
bool IdentToColor(std::string_view Ident, TColor& Color);
// The ident, or "$00BBGGRR" (8 hex digits) when the value has none.
String ColorToString(TColor Color);
// An ident, or a number (decimal, possibly negative as older form files store
// system colours, or $hex / 0xhex). Anything else raises EConvertError.
TColor StringToColor(std::string_view S);
// Calls Proc with every known ident in table order.
void GetColorValues(const std::function<void(const String&)>& Proc);

} // namespace vcl
