#include "cwfTmplt/cwfNumPad.h"

// Calls in: TcwfInplaceEdit (CreateControl, SetEditValue, GetEditValue,
// IsOwnedControl), the window system (forwarded WM_CHAR -> KeyPress), the
// buttons (ButtonClick -> KeyPress), the font (FontChanged -> LayoutButtons).
// Calls out: the editor's text, selection, EM_SCROLLCARET and edit-modify
// lock; the template's DoSetEditValue, DoGetEditValue and DoEndEdit (on a
// rejected key); StrToFloat; Beep; the column field's AsVariant.

#include "cwfTmplt/cwfInplaceEdit.h"
#include "vcl/db/Fields.h"
#include "vcl/rtl/FloatFormat.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfNumPadControl) {}

VCL_CLASS_INFO(TcwfNumPad) {
    P.Integer("Size", &TcwfNumPad::GetSize, &TcwfNumPad::SetSize).Default(12);
}

namespace {

// The button block: row and column of each button, by TcwfNumButtonName
// (the operator buttons are not on the keypad).
constexpr std::array<std::array<int32_t, 2>, NumButtonCount> kNumPadCells{{
    {3, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2}, {0, 0}, {0, 1}, {0, 2},   // 0..9
    {3, 2},                                                                           // separator
}};

TComponent* CheckedPad(TComponent* AOwner) {
    if (!dynamic_cast<TcwfNumPad*>(AOwner)) throw EInvalidCast("Invalid class typecast");
    return AOwner;
}

// A text the keypad may leave in the editor: a number, or a lone minus (the
// start of a negative one).
bool IsNumberText(const String& T) {
    Extended v;
    return TryStrToFloat(T, v);
}

} // namespace

// ---------------------------------------------------------------------------
// TcwfNumPadControl
// ---------------------------------------------------------------------------

TcwfNumPadControl::TcwfNumPadControl(TComponent* AOwner) : TcwfNumDropDown(CheckedPad(AOwner)) {
    FKeySize = Pad()->GetSize();
    TButtonChar[bnPeriod] = static_cast<Char>(static_cast<unsigned char>(FormatSettings().DecimalSeparator));
    MakeButtons(bnZero, bnPeriod, kNumPadCells, -1);
    LayoutButtons();
}

TcwfNumPad* TcwfNumPadControl::Pad() const { return static_cast<TcwfNumPad*>(GetOwner()); }

void TcwfNumPadControl::LayoutButtons() {
    const int s = CellSide(FKeySize, nullptr);
    SetBounds(GetLeft(), GetTop(), 3 * s + 5, 4 * s + 5);
    PlaceButtons(s, 0);
}

void TcwfNumPadControl::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    ShowKeyPressed(Key);
    // A space adds nothing: the text stays as it is.
    if (Key == U' ' || Key == 0) return;
    TcwfInplaceEdit* e = Pad()->GetInplaceEdit();
    if (!e) return;
    if (e->GetReadOnly()) {
        Beep();
        return;
    }
    // The key replaces the selection (the whole text in replace mode).
    std::u32string text = FReplaceText ? std::u32string() : Utf8ToUtf32(e->GetText());
    const size_t start = FReplaceText ? 0 : std::min(size_t(std::max(e->GetSelStart(), 0)), text.size());
    const size_t length = FReplaceText ? 0 : std::min(size_t(std::max(e->GetSelLength(), 0)), text.size() - start);
    text.replace(start, length, 1, Key);
    const String t = Utf32ToUtf8(text);
    if (t != "-" && !IsNumberText(t)) {
        Beep();
        Pad()->DoEndEdit();
        return;
    }
    e->SetText(TrimRight(t));
    FReplaceText = false;
    e->SetSelStart(static_cast<int>(start) + 1);
    e->SetSelLength(0);
    if (e->HandleAllocated()) SendMessage(e->GetHandle(), EM_SCROLLCARET, 0, 0);
}

// ---------------------------------------------------------------------------
// TcwfNumPad
// ---------------------------------------------------------------------------

TcwfNumPad::TcwfNumPad(TComponent* AOwner) : TcwfTemplate(AOwner) { SetSize(12); }

TcwfNumPadControl* TcwfNumPad::GetNumPadControl() const { return dynamic_cast<TcwfNumPadControl*>(FControl); }

void TcwfNumPad::SetSize(int Value) {
    if (Value == FKeySize) return;
    FKeySize = Value;
    if (TcwfNumPadControl* c = GetNumPadControl()) {
        c->FKeySize = Value;
        c->LayoutButtons();
    }
}

void TcwfNumPad::CreateControl() { FControl = new TcwfNumPadControl(this); }

void TcwfNumPad::SetEditValue(TColumn* Column, TFont* Font) {
    Variant v = Variant::Null();
    DoSetEditValue(Column, v, Font);
    TcwfNumPadControl* c = GetNumPadControl();
    if (!c || !FInplaceEdit) return;
    FTextBefore = FInplaceEdit->GetText();
    if (v.IsNull()) {
        c->FReplaceText = true;
        FInplaceEdit->SelectAll();   // shows what the first key replaces
    } else {
        FInplaceEdit->SetText(VarToStr(v));
        c->FReplaceText = false;
        FInplaceEdit->SetSelStart(static_cast<int>(Utf8Length(FInplaceEdit->GetText())));
    }
}

Variant TcwfNumPad::GetEditValue(bool Accept) {
    if (!FInplaceEdit) return Variant::Null();
    if (!Accept) {
        // A cancel writes nothing, and the editor must not keep the text
        // either: it would be written when the editor closes.
        FInplaceEdit->SetText(FTextBefore);
        return Variant::Null();
    }
    Variant v = FInplaceEdit->GetText();
    DoGetEditValue(v);
    // A text that is no number (a lone "-", nothing at all) is not written.
    if (v.IsNull() || (v.VarType() == TVarType::varString && !IsNumberText(v.AsString()))) return Variant::Null();
    TField* field = FColumn ? FColumn->GetField() : nullptr;
    if (field && FInplaceEdit->AcquireEditModifyLock()) {
        auto unlock = ScopeExit([this] { FInplaceEdit->EndEditModifyLock(); });
        field->SetAsVariant(v);
    }
    return v;
}

bool TcwfNumPad::IsOwnedControl(TControl* Control) {
    return TcwfTemplate::IsOwnedControl(Control) || IsOnDropDown(Control, FControl);
}

} // namespace cwf
