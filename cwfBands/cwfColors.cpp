#include "cwfBands/cwfColors.h"

// Calls in: the grid (construction, AltColors), form files (RTTI), painting.
// Calls out: TcwfColorsOwner::ColorsChanged (the grid's Invalidate).

namespace cwf {

using namespace vcl;

const TEnumInfo TcwfOptionInfo{
    "TcwfOption",
    {"cwfAppendCtrlIns", "cwfBandLines", "cwfBandResize", "cwfCellHint", "cwfColumnAltResize",
     "cwfDiscreteBandHeight", "cwfEnterLikeTab", "cwfExpandedBottomBar", "cwfExpandIcon", "cwfStripedRows",
     "cwfTitleFocusRect", "cwfTitlePush"}};

namespace {

const TIdentMapping ColorIdents{
    "TColor",
    [](int64_t Value, String& Ident) { return ColorToIdent(static_cast<TColor>(Value), Ident); },
    [](std::string_view Ident, int64_t& Value) {
        TColor c = 0;
        if (!IdentToColor(Ident, c)) return false;
        Value = static_cast<int64_t>(c);
        return true;
    }};

constexpr TColor Defaults[cwfColorCount] = {clSilver,    clSilver,  clWindowFrame, clBtnFace, clBtnShadow,
                                            clWindow,    clSilver,  clWindow,      static_cast<TColor>(0x00FFFBF0)};

} // namespace

VCL_CLASS_INFO(TcwfColors) {
    static const char* const names[cwfColorCount] = {"BandLine",    "ColLine",  "FixedLine", "FlatBorder", "HeaderBlank",
                                                     "RowBlank",    "RowLine",  "Stripe0",   "Stripe1"};
    for (int i = 0; i < cwfColorCount; ++i)
        P.Color(names[i], [](TcwfColors* c, int Index) { return c->GetColor(static_cast<TcwfColorName>(Index)); },
                &TcwfColors::SetColor, ColorIdents)
            .Indexed(i)
            .Default(static_cast<int64_t>(Defaults[i]));
}

TColor TcwfColors::DefaultColor(TcwfColorName Name) { return Defaults[Name]; }

TcwfColors::TcwfColors(TcwfColorsOwner* Grid) : FGrid(Grid) {
    for (int i = 0; i < cwfColorCount; ++i) FColors[i] = Defaults[i];
}

TPersistent* TcwfColors::GetOwner() const { return dynamic_cast<TPersistent*>(FGrid); }

void TcwfColors::SetColor(int Index, TColor Value) {
    if (Index < 0 || Index >= cwfColorCount || FColors[Index] == Value) return;
    FColors[Index] = Value;
    if (FGrid) FGrid->ColorsChanged();
}

void TcwfColors::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TcwfColors*>(Source);
    if (!src) return;   // other sources are ignored, by design
    for (int i = 0; i < cwfColorCount; ++i) FColors[i] = src->FColors[i];
    if (FGrid) FGrid->ColorsChanged();
}

} // namespace cwf
