// Label.cpp: TCustomLabel — a caption painted on the parent, aligned and laid out
// in its bounds, optionally sized to its text.
//
//   SetCaption/Font -> CMTextChanged/CMFontChanged -> AdjustBounds (AutoSize) -> Invalidate
//   parent's PaintControls -> WM_PAINT -> Paint (fill unless Transparent, DrawText)
#include "vcl/controls/StdCtrls.h"

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

VCL_CLASS_INFO(TCustomLabel) {}

VCL_CLASS_INFO(TLabel) {
    P.Enum("Align", &TLabel::GetAlign, &TLabel::SetAlign, TAlignInfo).Default(alNone);
    P.Enum("Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment, TAlignmentInfo).Default(taLeftJustify);
    P.SetOf("Anchors", &TLabel::GetAnchors, &TLabel::SetAnchors, TAnchorKindInfo).Default(TAnchors{akLeft, akTop});
    P.Boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize).Default(true);
    P.Enum("BiDiMode", &TLabel::GetBiDiMode, &TLabel::SetBiDiMode, TBiDiModeInfo).Default(bdLeftToRight);
    P.String("Caption", &TLabel::GetCaption, &TLabel::SetCaption);
    P.Color("Color", &TLabel::GetColor, &TLabel::SetColor, ColorIdents).Default(clBtnFace).Stored(&TLabel::IsColorStored);
    P.Object("Constraints", &TLabel::GetConstraints, &TLabel::SetConstraints);
    P.Integer("Cursor", &TLabel::GetCursor, &TLabel::SetCursor, CursorIdents).Default(crDefault);
    P.Boolean("Enabled", &TLabel::GetEnabled, &TLabel::SetEnabled).Default(true);
    P.Component("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    P.Object("Font", &TLabel::GetFont, &TLabel::SetFont).Stored(&TLabel::IsFontStored);
    P.Integer("Height", &TLabel::GetHeight, &TLabel::SetHeight);
    P.String("Hint", &TLabel::GetHint, &TLabel::SetHint);
    P.Enum("Layout", &TLabel::GetLayout, &TLabel::SetLayout, TTextLayoutInfo).Default(tlTop);
    P.Integer("Left", &TLabel::GetLeft, &TLabel::SetLeft);
    P.Boolean("ParentBiDiMode", &TLabel::GetParentBiDiMode, &TLabel::SetParentBiDiMode).Default(true);
    P.Boolean("ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor).Default(true);
    P.Boolean("ParentFont", &TLabel::GetParentFont, &TLabel::SetParentFont).Default(true);
    P.Boolean("ParentShowHint", &TLabel::GetParentShowHint, &TLabel::SetParentShowHint).Default(true);
    P.Boolean("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    P.Boolean("ShowHint", &TLabel::GetShowHint, &TLabel::SetShowHint).Default(false);
    P.Integer("Top", &TLabel::GetTop, &TLabel::SetTop);
    P.Boolean("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
    P.Boolean("Visible", &TLabel::GetVisible, &TLabel::SetVisible).Default(true);
    P.Integer("Width", &TLabel::GetWidth, &TLabel::SetWidth);
    P.Boolean("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
    P.Event("OnClick", &TLabel::GetOnClick, &TLabel::SetOnClick);
    P.Event("OnDblClick", &TLabel::GetOnDblClick, &TLabel::SetOnDblClick);
    P.Event("OnMouseDown", &TLabel::GetOnMouseDown, &TLabel::SetOnMouseDown);
    P.Event("OnMouseMove", &TLabel::GetOnMouseMove, &TLabel::SetOnMouseMove);
    P.Event("OnMouseUp", &TLabel::GetOnMouseUp, &TLabel::SetOnMouseUp);
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    FParentColor = true;
    FWidth = 65;
    FHeight = 17;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    if (Value) FControlStyle -= csOpaque;
    else FControlStyle += csOpaque;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    if (Value == FFocusControl) return;
    FFocusControl = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

UINT TCustomLabel::TextFlags() const {
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    UINT flags = DT_EXPANDTABS | kAlign[FAlignment];
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    return DrawTextBiDiModeFlags(flags);
}

void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || GetComponentState().Contains(csLoading)) return;
    HDC dc = GetDC(0);
    auto release = ScopeExit([&] { ReleaseDC(0, dc); });
    detail::FontScope font(dc, FFont.get());
    TRect r = Rect(0, 0, FWordWrap ? std::max(FWidth, 1) : 0x7FFF, 0);
    String text = GetText();
    if (text.empty() || (FShowAccelChar && text.size() == 1 && text[0] == '&')) text += " ";
    DrawText(dc, text, r, (TextFlags() & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    int x = FLeft;
    bool rightAligned = (FAlignment == taRightJustify) != UseRightToLeftAlignment();
    if (rightAligned) x = FLeft + FWidth - r.Right;
    else if (FAlignment == taCenter) x = FLeft + (FWidth - r.Right) / 2;
    SetBounds(x, FTop, r.Right, r.Bottom);
}

void TCustomLabel::Paint() {
    HDC dc = FCanvas->GetHandle();
    TRect client = GetClientRect();
    if (!FTransparent) detail::FillSolid(dc, client, FColor);
    String text = GetText();
    if (text.empty()) return;
    detail::FontScope font(dc, FFont.get());
    SetBkMode(dc, TRANSPARENT);
    UINT flags = TextFlags();
    TRect r = client;
    if (FLayout != tlTop) {
        TRect calc = client;
        DrawText(dc, text, calc, flags | DT_CALCRECT);
        int h = calc.Height();
        if (FLayout == tlCenter) r.Top = (client.Height() - h) / 2;
        else r.Top = client.Height() - h;
        r.Bottom = r.Top + h;
    }
    if (!GetEnabled()) {
        // The classic engraved look: a highlight copy one pixel down-right, grey on top.
        TRect shadow = r;
        OffsetRect(shadow, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawText(dc, text, shadow, flags);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
    }
    DrawText(dc, text, r, flags);
}

void TCustomLabel::CMTextChanged(TMessage& Message) {
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMHitTest(TMessage& Message) { Message.Result = 1; }

}  // namespace vcl
