// Button.cpp: TButton — the classic push button that takes the focus (dialogs'
// OK/Cancel/Yes/No).
//
//   mouse: MouseDown (capture, pushed) -> MouseMove (pushed while over) -> MouseUp (inside: Click)
//   keys:  Space down/up -> Click; a typed access character -> CM_DIALOGCHAR to the form
//   form:  CM_DIALOGKEY Enter -> the active default button, Escape -> the Cancel button
//   Click -> the parent form's ModalResult, then OnClick
#include "vcl/controls/StdCtrls.h"

#include <cwctype>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"

namespace vcl {

bool IsAccel(Char Key, const String& Caption) {
    const std::u32string text = Utf8ToUtf32(Caption);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != U'&') continue;
        if (text[i + 1] == U'&') {   // "&&" is a plain '&'
            ++i;
            continue;
        }
        return std::towlower(wint_t(text[i + 1])) == std::towlower(wint_t(Key));
    }
    return false;
}

VCL_CLASS_INFO(TButton) {
    PublishWinControl(P);
    P.String("Caption", &TButton::GetCaption, &TButton::SetCaption);
    P.Boolean("Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
    P.Boolean("Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
    P.Integer("ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(0);
    P.Event("OnClick", &TButton::GetOnClick, &TButton::SetOnClick);
}

TButton::TButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // No csClickEvents: the button decides itself when a release is a click.
    FControlStyle = {csSetCaption, csCaptureMouse, csOpaque, csDoubleClicks};
    FColor = clBtnFace;
    FTabStop = true;
    FWidth = 75;
    FHeight = 25;
}

void TButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    Invalidate();
}

void TButton::Click() {
    if (FModalResult != 0)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TCustomControl::Click();
}

bool TButton::IsActiveDefault() const {
    if (Focused()) return true;
    if (!FDefault) return false;
    TCustomForm* form = GetParentForm(this);
    return !form || !dynamic_cast<TButton*>(form->GetActiveControl());
}

void TButton::Paint() {
    HDC dc = FCanvas->GetHandle();
    TRect r = GetClientRect();
    // The button Enter presses has a dark frame around its face.
    if (IsActiveDefault() && GetEnabled()) {
        detail::FillSolid(dc, r, clWindowFrame);
        InflateRect(r, -1, -1);
    }
    DrawFrameControl(dc, r, DFC_BUTTON, DFCS_BUTTONPUSH | (FPushed ? UINT(DFCS_PUSHED) : 0u));
    TRect text = r;
    if (FPushed) OffsetRect(text, 1, 1);
    detail::FontScope font(dc, FFont.get());
    SetBkMode(dc, TRANSPARENT);
    if (!GetEnabled()) {
        OffsetRect(text, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawText(dc, GetCaption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        OffsetRect(text, -1, -1);
        SetTextColor(dc, ColorToRGB(clGrayText));
    }
    DrawText(dc, GetCaption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (Focused()) {
        InflateRect(r, -3, -3);
        DrawFocusRect(dc, r);
    }
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled()) return;
    if (CanFocus() && !Focused()) SetFocus();
    FTracking = true;
    FPushed = true;
    Invalidate();
}

void TButton::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FTracking) return;
    const bool over = PtInRect(GetClientRect(), Point(X, Y));
    if (over == FPushed) return;
    FPushed = over;
    Invalidate();
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !FTracking) return;
    FTracking = false;
    FPushed = false;
    Invalidate();
    if (PtInRect(GetClientRect(), Point(X, Y))) Click();
}

void TButton::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_SPACE && !FPushed) {
        FPushed = true;
        Invalidate();
    }
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyUp(Key, Shift);
    if (Key != VK_SPACE || !FPushed) return;
    FPushed = false;
    Invalidate();
    Click();
}

void TButton::KeyPress(Char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == 0 || Key == U' ' || Key < 32) return;
    TCustomForm* form = GetParentForm(this);
    if (form && form->Perform(CM_DIALOGCHAR, WPARAM(Key), 0) != 0) Key = 0;
}

void TButton::CMDialogKey(TMessage& Message) {
    const WORD key = LOWORD(Message.WParam);
    const bool press = (key == VK_RETURN && IsActiveDefault()) || (key == VK_ESCAPE && FCancel);
    if (press && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::CMDialogKey(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(Char(Message.WParam), GetCaption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::CMDialogChar(Message);
}

// The focus moving between buttons moves the default frame with it.
void TButton::CMEnter(TMessage& Message) {
    TCustomControl::CMEnter(Message);
    InvalidateSiblingButtons();
}

void TButton::CMExit(TMessage& Message) {
    TCustomControl::CMExit(Message);
    FPushed = false;
    InvalidateSiblingButtons();
}

void TButton::InvalidateSiblingButtons() {
    if (!FParent) return Invalidate();
    for (int i = 0; i < FParent->GetControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(FParent->GetControls(i))) b->Invalidate();
}

}  // namespace vcl
