// The palette bar.
//
//   Reload -> GetPalettePages -> ShowPage -> GetPaletteClasses / LoadPaletteBitmap
//   MouseDown -> a tab: ShowPage | a button: OnSelect
#include "vcl/designer/PaletteBar.h"

#include "vcl/designer/Palette.h"

namespace vcl {

VCL_CLASS_INFO(TPaletteBar) {}

TPaletteBar::TPaletteBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 400, TabHeight + ButtonSide + 8);
    SetColor(clBtnFace);
    SetShowHint(true);
    Reload();
}

void TPaletteBar::Reload() {
    const String shown = GetPage();
    FPages = GetPalettePages();
    int page = FPages.empty() ? -1 : 0;
    for (size_t i = 0; i < FPages.size(); ++i)
        if (SameText(FPages[i], shown)) page = int(i);
    ShowPage(page);
}

void TPaletteBar::ShowPage(int Page) {
    FPage = Page;
    FClasses = Page < 0 ? std::vector<TClass>{} : GetPaletteClasses(FPages[size_t(Page)]);
    FBitmaps = std::vector<TBitmap>(FClasses.size());
    FHasBitmap.assign(FClasses.size(), false);
    for (size_t i = 0; i < FClasses.size(); ++i) FHasBitmap[i] = LoadPaletteBitmap(FClasses[i], FBitmaps[i]);
    FSelected = nullptr;
    Invalidate();
}

void TPaletteBar::Reset() {
    FSelected = nullptr;
    Invalidate();
}

TRect TPaletteBar::TabRect(int Page) {
    TCanvas* c = GetCanvas();
    int x = 4;
    for (int i = 0; i < Page; ++i) x += c->TextWidth(FPages[size_t(i)]) + 16;
    return Rect(x, 2, x + c->TextWidth(FPages[size_t(Page)]) + 16, TabHeight);
}

TRect TPaletteBar::ButtonRect(int Index) const {
    const int left = 6 + Index * (ButtonSide + 2) + (Index > 0 ? 8 : 0);
    return Bounds(left, TabHeight + 4, ButtonSide, ButtonSide);
}

void TPaletteBar::Paint() {
    TCanvas* c = GetCanvas();
    const TRect all = GetClientRect();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(all);
    c->GetPen()->SetColor(clBtnShadow);
    c->MoveTo(0, TabHeight);
    c->LineTo(all.Right, TabHeight);
    for (int i = 0; i < int(FPages.size()); ++i) {
        const TRect t = TabRect(i);
        c->GetPen()->SetColor(i == FPage ? clWindowText : clBtnShadow);
        c->GetBrush()->SetColor(i == FPage ? clWindow : clBtnFace);
        c->Rectangle(t.Left, t.Top, t.Right, t.Bottom + (i == FPage ? 1 : 0));
        c->GetFont()->SetColor(clWindowText);
        c->TextOut(t.Left + 8, t.Top + 2, FPages[size_t(i)]);
    }
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TRect b = ButtonRect(i);
        const bool down = i == 0 ? FSelected == nullptr : FClasses[size_t(i - 1)] == FSelected;
        c->GetBrush()->SetColor(down ? clBtnHighlight : clBtnFace);
        c->FillRect(b);
        c->GetPen()->SetColor(down ? clBtnShadow : clBtnHighlight);
        c->MoveTo(b.Left, b.Bottom - 1);
        c->LineTo(b.Left, b.Top);
        c->LineTo(b.Right - 1, b.Top);
        c->GetPen()->SetColor(down ? clBtnHighlight : clBtnShadow);
        c->LineTo(b.Right - 1, b.Bottom - 1);
        c->LineTo(b.Left, b.Bottom - 1);
        const int cx = b.Left + ButtonSide / 2, cy = b.Top + ButtonSide / 2;
        if (i == 0) {
            // The arrow: select what is on the form.
            c->GetPen()->SetColor(clWindowText);
            for (int k = 0; k < 10; ++k) {
                c->MoveTo(cx - 5, cy - 7 + k);
                c->LineTo(cx - 5 + k / 1 * 2 / 3 + 1, cy - 7 + k);
            }
            c->MoveTo(cx - 2, cy + 1);
            c->LineTo(cx + 2, cy + 8);
        } else if (FHasBitmap[size_t(i - 1)]) {
            const TBitmap& bmp = FBitmaps[size_t(i - 1)];
            c->Draw(cx - bmp.GetWidth() / 2, cy - bmp.GetHeight() / 2, const_cast<TBitmap*>(&bmp));
        } else {
            c->GetFont()->SetColor(clWindowText);
            const String s = String(FClasses[size_t(i - 1)]->ClassName()).substr(1, 2);
            c->TextOut(cx - c->TextWidth(s) / 2, cy - 7, s);
        }
    }
    // The class under the pressed button, so the bar says what a click on the form makes.
    c->GetBrush()->SetColor(clBtnFace);
    c->GetFont()->SetColor(clWindowText);
    const TRect last = ButtonRect(GetButtonCount() - 1);
    c->TextOut(last.Right + 12, last.Top + 8,
               FSelected ? String("Click the form to place a ") + FSelected->ClassName() : String());
}

void TPaletteBar::MouseDown(TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    if (Y < TabHeight) {
        for (int i = 0; i < int(FPages.size()); ++i)
            if (PtInRect(TabRect(i), {X, Y})) ShowPage(i);
        return;
    }
    for (int i = 0; i < GetButtonCount(); ++i)
        if (PtInRect(ButtonRect(i), {X, Y})) {
            FSelected = i == 0 ? nullptr : FClasses[size_t(i - 1)];
            Invalidate();
            if (OnSelect) OnSelect(FSelected);
        }
}

} // namespace vcl
