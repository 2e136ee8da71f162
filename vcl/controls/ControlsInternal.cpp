// ControlsInternal.cpp: drawing helpers shared by the controls' Paint methods.
#include "vcl/controls/ControlsInternal.h"

#include "vcl/rtl/ScopeExit.h"

namespace vcl::detail {

FontScope::FontScope(HDC DC, TFont* Font) : dc_(DC), old_(nullptr), oldColor_(0) {
    if (!dc_ || !Font) { dc_ = nullptr; return; }
    old_ = SelectObject(dc_, static_cast<HGDIOBJ>(Font->GetHandle()));
    oldColor_ = SetTextColor(dc_, ColorToRGB(Font->GetColor()));
}

FontScope::~FontScope() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    SetTextColor(dc_, oldColor_);
}

void FillSolid(HDC DC, const TRect& R, TColor Color) {
    if (!DC || R.IsEmpty()) return;
    HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
    FillRect(DC, R, b);
    DeleteObject(b);
}

TSize MeasureText(HDC DC, TFont* Font, std::string_view Text) {
    bool own = DC == nullptr;
    if (own) DC = GetDC(0);
    auto release = ScopeExit([&] { if (own) ReleaseDC(0, DC); });
    FontScope f(DC, Font);
    TSize s;
    GetTextExtentPoint32(DC, Text, &s);
    return s;
}

}  // namespace vcl::detail
