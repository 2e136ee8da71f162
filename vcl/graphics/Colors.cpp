// Colors: the system palette table and the ident table.
//
//   GetSysColor / SetSysColor / ResetSysColors   the palette (classic look)
//   ColorToRGB                                   system colour -> RGB
//   ColorToIdent / IdentToColor / ColorToString / StringToColor   form-file spelling
#include "vcl/graphics/Colors.h"

#include <array>
#include <cstdio>
#include <string>

namespace vcl {
namespace {

// Written as 0xRRGGBB for readability; converted to COLORREF on use.
constexpr std::array<uint32_t, COLOR_ENDCOLORS + 1> kClassicRgb = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x008080,  // COLOR_BACKGROUND (teal desktop)
    0x000080,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x000080,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xDFDFDF,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xFFFFE1,  // COLOR_INFOBK
    0xB5B5B5,  // 25: unused by Win32; kept so the table is dense
    0x000080,  // COLOR_HOTLIGHT
    0x1084D0,  // COLOR_GRADIENTACTIVECAPTION
    0xB5B5B5,  // COLOR_GRADIENTINACTIVECAPTION
    0x000080,  // COLOR_MENUHILIGHT
    0xC0C0C0,  // COLOR_MENUBAR
};

std::array<COLORREF, COLOR_ENDCOLORS + 1> MakeClassic() {
    std::array<COLORREF, COLOR_ENDCOLORS + 1> t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = PixelToColor(kClassicRgb[i]);
    return t;
}

std::array<COLORREF, COLOR_ENDCOLORS + 1>& Palette() {
    static std::array<COLORREF, COLOR_ENDCOLORS + 1> palette = MakeClassic();
    return palette;
}

struct ColorIdent { TColor Value; const char* Name; };
constexpr ColorIdent kIdents[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"}, {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"}, {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"}, {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"}, {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"}, {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"}, {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"}, {clMenuText, "clMenuText"},
    {clNone, "clNone"}, {clScrollBar, "clScrollBar"}, {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Parses decimal (optionally negative), $hex or 0xhex into 32 bits; false on junk.
bool ParseColorNumber(std::string_view s, TColor& out) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t end = s.size();
    while (end > i && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    s = s.substr(i, end - i);
    if (s.empty()) return false;
    bool neg = false;
    int base = 10;
    size_t p = 0;
    if (s[0] == '-' || s[0] == '+') { neg = s[0] == '-'; p = 1; }
    if (p < s.size() && s[p] == '$') { base = 16; ++p; }
    else if (p + 1 < s.size() && s[p] == '0' && (s[p + 1] == 'x' || s[p + 1] == 'X')) { base = 16; p += 2; }
    if (p >= s.size()) return false;
    uint64_t v = 0;
    for (; p < s.size(); ++p) {
        char c = s[p];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFull + (neg ? 1 : 0)) return false;
    }
    if (neg) {
        if (v > 0x80000000ull) return false;
        out = static_cast<TColor>(-static_cast<int64_t>(v));
    } else {
        out = static_cast<TColor>(v);
    }
    return true;
}

} // namespace

COLORREF GetSysColor(int nIndex) {
    if (nIndex < 0 || nIndex > COLOR_ENDCOLORS) return 0;
    return Palette()[nIndex];
}

void SetSysColor(int nIndex, COLORREF Color) {
    if (nIndex < 0 || nIndex > COLOR_ENDCOLORS) return;
    Palette()[nIndex] = Color & 0xFFFFFF;
}

void ResetSysColors() { Palette() = MakeClassic(); }

TColor ColorToRGB(TColor Color) {
    if (IsSystemColor(Color)) return GetSysColor(static_cast<int>(Color & 0xFF));
    return Color;
}

bool ColorToIdent(TColor Color, String& Ident) {
    for (const auto& e : kIdents)
        if (e.Value == Color) { Ident = e.Name; return true; }
    return false;
}

bool IdentToColor(std::string_view Ident, TColor& Color) {
    for (const auto& e : kIdents)
        if (EqualsNoCase(Ident, e.Name)) { Color = e.Value; return true; }
    return false;
}

String ColorToString(TColor Color) {
    String s;
    if (ColorToIdent(Color, s)) return s;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(Color));
    return buf;
}

TColor StringToColor(std::string_view S) {
    TColor c = 0;
    if (IdentToColor(S, c) || ParseColorNumber(S, c)) return c;
    throw EConvertError("'" + String(S) + "' is not a valid colour value");
}

void GetColorValues(const std::function<void(const String&)>& Proc) {
    for (const auto& e : kIdents) Proc(e.Name);
}

} // namespace vcl
