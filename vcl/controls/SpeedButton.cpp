// SpeedButton.cpp: TSpeedButton — classic push-button face, caption at Margin or
// centred, pressed look while held over, grouped latching.
#include "vcl/controls/Buttons.h"

#include "vcl/controls/ControlsInternal.h"

namespace vcl {

namespace {
const TEnumInfo TButtonLayoutInfo{"TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"}};
}

VCL_CLASS_INFO(TSpeedButton) {
    PublishControl(P);
    P.Boolean("AllowAllUp", &TSpeedButton::GetAllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
    P.String("Caption", &TSpeedButton::GetCaption, &TSpeedButton::SetCaption);
    P.Boolean("Down", &TSpeedButton::GetDown, &TSpeedButton::SetDown).Default(false);
    P.Boolean("Flat", &TSpeedButton::GetFlat, &TSpeedButton::SetFlat).Default(false);
    P.Integer("GroupIndex", &TSpeedButton::GetGroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
    P.Enum("Layout", &TSpeedButton::GetLayout, &TSpeedButton::SetLayout, TButtonLayoutInfo).Default(blGlyphLeft);
    P.Integer("Margin", &TSpeedButton::GetMargin, &TSpeedButton::SetMargin).Default(-1);
    P.Integer("Spacing", &TSpeedButton::GetSpacing, &TSpeedButton::SetSpacing).Default(4);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // No csClickEvents: the button decides itself when a release is a click.
    FControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque};
    FWidth = 23;
    FHeight = 22;
    FParentFont = true;
}

void TSpeedButton::SetMargin(int Value) {
    if (Value < -1) Value = -1;
    if (Value == FMargin) return;
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
    if (Value == FSpacing) return;
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (Value == FAllowAllUp) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    if (Value == FFlat) return;
    FFlat = Value;
    FControlStyle -= csOpaque;
    if (!Value) FControlStyle += csOpaque;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (Value == FDown) return;
    if (FDown && !Value && !FAllowAllUp) return;   // the last latched button of a group stays down
    FDown = Value;
    if (Value) {
        if (FState == bsUp) SetState(bsExclusive);
        UpdateExclusive();
    } else {
        SetState(bsUp);
    }
    Invalidate();
}

void TSpeedButton::SetState(TButtonState Value) {
    if (Value == FState) return;
    FState = Value;
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !FParent) return;
    TMessage m;
    m.Msg = CM_BUTTONPRESSED;
    m.WParam = static_cast<WPARAM>(FGroupIndex);
    m.LParam = reinterpret_cast<LPARAM>(this);
    FParent->Broadcast(m);
}

void TSpeedButton::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_BUTTONPRESSED) {
        auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
        if (sender != this && static_cast<int>(Message.WParam) == FGroupIndex && FGroupIndex != 0) {
            if (sender->FDown && FDown) {
                FDown = false;
                SetState(bsUp);
            }
            FAllowAllUp = sender->FAllowAllUp;
        }
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled()) return;
    if (!FDown) SetState(bsDown);
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    bool inside = PtInRect(GetClientRect(), Point(X, Y));
    TButtonState s = inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
    SetState(s);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    FDragging = false;
    bool inside = PtInRect(GetClientRect(), Point(X, Y));
    if (FGroupIndex == 0) {
        SetState(bsUp);
        FMouseInControl = FMouseInControl && inside;
    } else if (inside) {
        SetDown(!FDown);
        if (FDown) SetState(bsExclusive);
    } else {
        SetState(FDown ? bsExclusive : bsUp);
    }
    if (inside) Click();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::ShowPressed(bool Value) {
    if (FDragging || FDown || !GetEnabled()) return;
    SetState(Value ? bsDown : bsUp);
}

void TSpeedButton::WMCancelMode(TMessage& Message) {
    TGraphicControl::WMCancelMode(Message);
    if (FDragging) {
        FDragging = false;
        SetState(FDown ? bsExclusive : bsUp);
    }
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
    if (!GetEnabled()) {
        FDragging = false;
        FMouseInControl = false;
    }
    SetState(GetEnabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled);
    TGraphicControl::CMEnabledChanged(Message);
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
    TGraphicControl::CMMouseEnter(Message);
    if (!FMouseInControl && GetEnabled()) {
        FMouseInControl = true;
        if (FFlat) Invalidate();
    }
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
    TGraphicControl::CMMouseLeave(Message);
    if (FMouseInControl) {
        FMouseInControl = false;
        if (FFlat) Invalidate();
    }
}

void TSpeedButton::CMTextChanged(TMessage& Message) {
    TGraphicControl::CMTextChanged(Message);
    Invalidate();
}

void TSpeedButton::Paint() {
    HDC dc = FCanvas->GetHandle();
    TRect r = GetClientRect();
    bool pressed = FState == bsDown || FState == bsExclusive;
    if (FFlat) {
        detail::FillSolid(dc, r, FParent ? FParent->GetColor() : clBtnFace);
        if (pressed) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
        else if (FMouseInControl && GetEnabled()) DrawEdge(dc, r, BDR_RAISEDINNER, BF_RECT);
    } else {
        TRect face = r;
        DrawFrameControl(dc, face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? UINT(DFCS_PUSHED) : 0u));
    }
    if (FState == bsExclusive && !FDragging) {
        // A latched button shows the checked dither of the platform's toolbar buttons.
        TRect inner = r;
        InflateRect(inner, -2, -2);
        for (int y = inner.Top; y < inner.Bottom; ++y)
            for (int x = inner.Left + ((y + inner.Top) & 1); x < inner.Right; x += 2)
                SetPixel(dc, x, y, ColorToRGB(clBtnHighlight));
    }
    String text = GetCaption();
    if (text.empty()) return;
    detail::FontScope font(dc, FFont.get());
    SetBkMode(dc, TRANSPARENT);
    TRect t = r;
    UINT flags = DT_SINGLELINE | DT_VCENTER;
    if (FMargin < 0) {
        flags |= DT_CENTER;
    } else {
        t.Left += FMargin;
        flags |= DT_LEFT;
    }
    if (pressed) OffsetRect(t, 1, 1);
    flags = DrawTextBiDiModeFlags(flags);
    if (!GetEnabled()) {
        TRect s = t;
        OffsetRect(s, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawText(dc, text, s, flags);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
    } else {
        SetTextColor(dc, ColorToRGB(FFont->GetColor() == clWindowText ? clBtnText : FFont->GetColor()));
    }
    DrawText(dc, text, t, flags);
}

}  // namespace vcl
