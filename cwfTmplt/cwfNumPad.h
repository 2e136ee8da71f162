// cwfNumPad: TcwfNumPad, a cell template for numeric columns, and
// TcwfNumPadControl, its drop-down keypad of eleven buttons.
//
// File map (cwfTmplt): cwfNumButtons (button names, TButtonChar, the shared
// drop-down window), cwfCalculator (the calculator), cwfNumPad (this file).
//
//        col 0   col 1   col 2
//   0    7       8       9
//   1    4       5       6
//   2    1       2       3
//   3    0 (cols 0-1)    ,
//
// The keypad keeps no value: each key or click edits the in-place editor's
// text at its selection (the whole text while FReplaceText), and only a text
// that is still a number (the locale decimal separator), or a lone "-", is
// taken. Any other key beeps and ends the edit with the last good text; a
// space changes nothing.
//
// Close-up (GetEditValue): accepted, the editor's text is written when it is
// a number (a lone "-" or an empty text is not); cancelled, nothing is
// written and the editor gets back the text it had before the drop-down.
#pragma once

#include <cstdint>

#include "cwfTmplt/cwfNumButtons.h"
#include "cwfTmplt/cwfTemplate.h"

namespace cwf {

class TcwfNumPad;

class TcwfNumPadControl : public TcwfNumDropDown {
    VCL_DECLARE_CLASS(TcwfNumPadControl, TcwfNumDropDown)
    friend class TcwfNumPad;

public:
    // AOwner must be a TcwfNumPad (EInvalidCast otherwise).
    explicit TcwfNumPadControl(vcl::TComponent* AOwner);

    // The key handler (also for the keys the editor forwards): see the file comment.
    void KeyPress(vcl::Char& Key) override;
    // Width 3 * S + 5, Height 4 * S + 5, S from the font and FKeySize.
    void LayoutButtons() override;

    bool GetReplaceText() const { return FReplaceText; }
    int GetKeySize() const { return FKeySize; }

private:
    TcwfNumPad* Pad() const;

    // Members in declaration order (FButtons and FOldFontChange in the base).
    bool FReplaceText = false;   // the next key replaces the editor's whole text
    int32_t FKeySize = 0;        // a copy of the template's Size
};

class TcwfNumPad : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfNumPad, TcwfTemplate)
public:
    // Size 12.
    explicit TcwfNumPad(vcl::TComponent* AOwner);

    // The width of "8" times Size sets the button size; a change relays out a
    // control that exists at once.
    int GetSize() const { return FKeySize; }
    void SetSize(int Value);

    void CreateControl() override;
    // Before each drop-down: OnSetValue may supply a starting text; without
    // one the first key replaces the cell's text (which is shown selected).
    void SetEditValue(vcl::TColumn* Column, vcl::TFont* Font) override;
    // See the file comment. A field that refuses the text raises its error
    // (the lock released first).
    vcl::Variant GetEditValue(bool Accept) override;
    // The control and every control on it.
    bool IsOwnedControl(vcl::TControl* Control) override;
    bool HaveControl() override { return true; }
    bool SuitableColumn(vcl::TColumn* Column) override { return IsNumericColumn(Column); }

    TcwfNumPadControl* GetNumPadControl() const;

private:
    int32_t FKeySize = 0;
    vcl::String FTextBefore;   // the editor's text before the drop-down, for a cancel
};

} // namespace cwf
