// GraphicsObjects: TGraphicsObject, TFont, TPen, TBrush, their RTTI, and the ident
// tables form files use for colours and charsets.
//
//   setters compare, store, then Changed() -> frees the GDI handle, tells the canvas
//   (observer) and fires OnChange; GetHandle() recreates the handle on demand.
#include "vcl/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

namespace vcl {

const TEnumInfo TFontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo TFontPitchInfo{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
const TEnumInfo TFontQualityInfo{"TFontQuality", {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased",
                                                  "fqAntialiased", "fqClearType", "fqClearTypeNatural"}};
const TEnumInfo TPenStyleInfo{"TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
const TEnumInfo TPenModeInfo{"TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                          "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                          "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"}};
const TEnumInfo TBrushStyleInfo{"TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"}};

const TIdentMapping ColorIdents{
    "TColor",
    [](int64_t Value, String& Ident) { return ColorToIdent(static_cast<TColor>(static_cast<uint32_t>(Value)), Ident); },
    [](std::string_view Ident, int64_t& Value) {
        TColor c = 0;
        if (!IdentToColor(Ident, c)) return false;
        Value = static_cast<int32_t>(c);   // 32-bit kinds travel as signed 32-bit values
        return true;
    },
};

namespace {
struct CharsetName { int Value; const char* Name; };
constexpr CharsetName kCharsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"}, {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"}, {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"}, {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"}, {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"}, {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"}, {ARABIC_CHARSET, "ARABIC_CHARSET"}, {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"}, {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"},
};
} // namespace

const TIdentMapping CharsetIdents{
    "TFontCharset",
    [](int64_t Value, String& Ident) {
        for (const auto& c : kCharsets)
            if (c.Value == Value) { Ident = c.Name; return true; }
        return false;
    },
    [](std::string_view Ident, int64_t& Value) {
        for (const auto& c : kCharsets)
            if (SameText(Ident, c.Name)) { Value = c.Value; return true; }
        return false;
    },
};

// ---------------------------------------------------------------------------
// TGraphicsObject
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TGraphicsObject) {}

void TGraphicsObject::Changed() {
    if (FObserver) FObserver();
    if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------

// Charset, Color, Height, Name and Style have no default, so a stored font is always
// written whole ("Font.Style = []" included), as the classic form files show.
VCL_CLASS_INFO(TFont) {
    P.Integer("Charset", &TFont::GetCharset, &TFont::SetCharset, CharsetIdents);
    P.Color("Color", &TFont::GetColor, &TFont::SetColor, ColorIdents);
    P.Integer("Height", &TFont::GetHeight, &TFont::SetHeight);
    P.String("Name", &TFont::GetName, &TFont::SetName);
    P.Integer("Orientation", &TFont::GetOrientation, &TFont::SetOrientation).Default(0);
    P.Enum("Pitch", &TFont::GetPitch, &TFont::SetPitch, TFontPitchInfo).Default(fpDefault);
    P.Enum("Quality", &TFont::GetQuality, &TFont::SetQuality, TFontQualityInfo).Default(fqDefault);
    P.Integer("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
    P.SetOf("Style", &TFont::GetStyle, &TFont::SetStyle, TFontStyleInfo);
}

TFont::TFont() : FHeight(-int(std::lround(8 * GetScreenPixelsPerInch() / 72.0))) {}
TFont::~TFont() { FreeHandle(); }

void TFont::FreeHandle() {
    if (FHandle) { DeleteObject(FHandle); FHandle = nullptr; }
}

void TFont::SetName(const String& Value) {
    if (Value == FName || Value.empty()) return;
    FName = Value;
    FreeHandle();
    Changed();
}

namespace {
int screenPixelsPerInch = 96;
}

int GetScreenPixelsPerInch() { return screenPixelsPerInch; }
void SetScreenPixelsPerInch(int Value) { screenPixelsPerInch = std::clamp(Value, 48, 480); }

int TFont::GetSize() const {
    return -int(std::lround(FHeight * 72.0 / screenPixelsPerInch));
}

void TFont::SetSize(int Value) {
    SetHeight(-int(std::lround(Value * double(screenPixelsPerInch) / 72.0)));
}

void TFont::SetHeight(int Value) {
    FHeightGiven = true;
    if (Value == FHeight) return;
    FHeight = Value;
    FreeHandle();
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    FreeHandle();
    Changed();
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();   // the colour is DC state, the handle stays
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    FreeHandle();
    Changed();
}

void TFont::SetCharset(TFontCharset Value) {
    if (Value == FCharset) return;
    FCharset = Value;
    FreeHandle();
    Changed();
}

void TFont::SetQuality(TFontQuality Value) {
    if (Value == FQuality) return;
    FQuality = Value;
    Changed();
}

void TFont::SetOrientation(int Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    Changed();
}

LOGFONT TFont::GetLogFont() const {
    LOGFONT lf;
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    lf.lfFaceName = FName;
    lf.lfEscapement = lf.lfOrientation = FOrientation;
    return lf;
}

HFONT TFont::GetHandle() {
    if (!FHandle) FHandle = CreateFontIndirect(GetLogFont());
    return FHandle;
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        bool same = f->FName == FName && f->FHeight == FHeight && f->FStyle == FStyle &&
                    f->FColor == FColor && f->FPitch == FPitch && f->FCharset == FCharset &&
                    f->FQuality == FQuality && f->FOrientation == FOrientation;
        FHeightGiven = f->FHeightGiven;
        FName = f->FName; FHeight = f->FHeight; FStyle = f->FStyle; FColor = f->FColor;
        FPitch = f->FPitch; FCharset = f->FCharset; FQuality = f->FQuality; FOrientation = f->FOrientation;
        if (same) return;
        FreeHandle();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// ---------------------------------------------------------------------------
// TPen
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TPen) {
    P.Color("Color", &TPen::GetColor, &TPen::SetColor, ColorIdents).Default(clBlack);
    P.Enum("Mode", &TPen::GetMode, &TPen::SetMode, TPenModeInfo).Default(pmCopy);
    P.Enum("Style", &TPen::GetStyle, &TPen::SetStyle, TPenStyleInfo).Default(psSolid);
    P.Integer("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
}

TPen::TPen() = default;
TPen::~TPen() { FreeHandle(); }
void TPen::FreeHandle() { if (FHandle) { DeleteObject(FHandle); FHandle = nullptr; } }

void TPen::SetColor(TColor Value) { if (Value != FColor) { FColor = Value; FreeHandle(); Changed(); } }
void TPen::SetStyle(TPenStyle Value) { if (Value != FStyle) { FStyle = Value; FreeHandle(); Changed(); } }
void TPen::SetMode(TPenMode Value) { if (Value != FMode) { FMode = Value; Changed(); } }
void TPen::SetWidth(int Value) {
    if (Value < 1) Value = 1;
    if (Value != FWidth) { FWidth = Value; FreeHandle(); Changed(); }
}

HPEN TPen::GetHandle() {
    if (!FHandle) {
        static const UINT styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        FHandle = CreatePen(styles[FStyle], FWidth, ColorToRGB(FColor));
    }
    return FHandle;
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        if (p->FColor == FColor && p->FStyle == FStyle && p->FMode == FMode && p->FWidth == FWidth) return;
        FColor = p->FColor; FStyle = p->FStyle; FMode = p->FMode; FWidth = p->FWidth;
        FreeHandle();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

int PenModeToRop2(TPenMode Mode) {
    static const int rop2[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                               R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,
                               R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    return (Mode >= pmBlack && Mode <= pmNotXor) ? rop2[Mode] : R2_COPYPEN;
}

// ---------------------------------------------------------------------------
// TBrush
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TBrush) {
    P.Color("Color", &TBrush::GetColor, &TBrush::SetColor, ColorIdents).Default(clWhite);
    P.Enum("Style", &TBrush::GetStyle, &TBrush::SetStyle, TBrushStyleInfo).Default(bsSolid);
}

TBrush::TBrush() = default;
TBrush::~TBrush() { FreeHandle(); }
void TBrush::FreeHandle() { if (FHandle) { DeleteObject(FHandle); FHandle = nullptr; } }

void TBrush::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    if (FStyle == bsClear) FStyle = bsSolid;   // giving a clear brush a colour makes it solid
    FreeHandle();
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    FreeHandle();
    Changed();
}

HBRUSH TBrush::GetHandle() {
    if (!FHandle) {
        COLORREF c = ColorToRGB(FColor) & 0xFFFFFF;
        switch (FStyle) {
        case bsSolid: FHandle = CreateSolidBrush(c); break;
        case bsClear: FHandle = CreateBrushIndirect(LOGBRUSH{BS_NULL, c, 0}); break;
        default: FHandle = CreateHatchBrush(int(FStyle) - int(bsHorizontal) + HS_HORIZONTAL, c); break;
        }
    }
    return FHandle;
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        if (b->FColor == FColor && b->FStyle == FStyle) return;
        FColor = b->FColor; FStyle = b->FStyle;
        FreeHandle();
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

} // namespace vcl
