// cwfNumButtons: what the calculator and the numeric keypad share: the button
// names, their characters (TButtonChar), and TcwfNumDropDown, the top-level
// window of speed buttons both drop-downs are made of.
//
// File map (cwfTmplt): cwfTemplate (the base), cwfInplaceEdit (the editor),
// cwfNumButtons (this file), cwfCalculator (TcwfCalculator and its control),
// cwfNumPad (TcwfNumPad and its control).
//
// A drop-down of this kind lives as a child of the in-place editor for the
// class library (so the editor's font, focus and cancel-mode rules reach it),
// but its window is a top-level popup placed at screen coordinates. A click on
// it never takes the activation or the keyboard focus from the editor; the
// editor forwards the keys it does not use while the drop-down shows.
//
//   button press -> TSpeedButton::Click -> ButtonClick -> KeyPress(TButtonChar[Tag])
//   forwarded WM_CHAR -> KeyPress (the concrete control) -> ShowKeyPressed
//   Font.OnChange -> FontChanged -> FOldFontChange, LayoutButtons
#pragma once

#include <array>
#include <cstdint>

#include "vcl/controls/Buttons.h"
#include "vcl/controls/Controls.h"
#include "vcl/grids/DBGridColumns.h"

namespace cwf {

// Ordinals fixed: they index TButtonChar and are the buttons' Tag.
enum TcwfNumButtonName : uint8_t {
    bnZero, bnOne, bnTwo, bnThree, bnFour, bnFive, bnSix, bnSeven, bnEight, bnNine,
    bnPeriod, bnAdd, bnSubt, bnMult, bnDiv, bnClear, bnEnter
};
inline constexpr int NumButtonCount = bnEnter + 1;

// Each button's caption and the key its click types, by TcwfNumButtonName:
// "0123456789.+-*/C=". The controls' constructors put the locale's decimal
// separator at bnPeriod.
extern std::array<vcl::Char, NumButtonCount> TButtonChar;

// One button of a drop-down and its cell in the button block (row 0 at the
// top, column 0 at the left). SpeedButton is nullptr for a button the
// drop-down does not have; it is owned by the drop-down.
struct TcwfNumButton {
    vcl::TSpeedButton* SpeedButton = nullptr;
    int32_t ButtonRow = 0;
    int32_t ButtonCol = 0;
};

class TcwfNumDropDown : public vcl::TWinControl {
    VCL_DECLARE_CLASS(TcwfNumDropDown, vcl::TWinControl)
public:
    // Color clBtnShadow (it shows in the gaps between the buttons); the font's
    // change handler becomes FontChanged, the previous one is kept.
    explicit TcwfNumDropDown(vcl::TComponent* AOwner);

    // OnClick of every button: KeyPress with a copy of TButtonChar[its Tag].
    void ButtonClick(vcl::TObject* Sender);
    // Font.OnChange: FOldFontChange (when assigned), then LayoutButtons.
    void FontChanged(vcl::TObject* Sender);
    virtual void LayoutButtons() = 0;
    // The button of Name; nullptr when this drop-down has none.
    vcl::TSpeedButton* Button(TcwfNumButtonName Name) const { return FButtons[Name].SpeedButton; }
    // Milliseconds a button looks pressed after its key was typed.
    static constexpr vcl::UINT KeyPressedLook = 100;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    // The window becomes top-level (parent 0) although the control's parent is the editor.
    void CreateWnd() override;
    void WndProc(vcl::TMessage& Message) override;

    // Stores the cells and makes the speed buttons First..Last (owned and
    // parented here, Tag its name, Caption its character, OnClick ButtonClick).
    // Cells is indexed by button name (row, column).
    void MakeButtons(TcwfNumButtonName First, TcwfNumButtonName Last,
                     const std::array<std::array<int32_t, 2>, NumButtonCount>& Cells, int Margin);
    // The side of one button cell in pixels for a reference width of Chars
    // digit widths over four cells: the larger of (TextWidth("8") * Chars - 5) / 4
    // (rounded, ties to even) and TextHeight("8") + 4, measured on the screen
    // with the control's font. DisplayHeight (when not nullptr) gets
    // TextHeight("0") * 1.5 rounded the same way.
    int CellSide(int Chars, int* DisplayHeight) const;
    // Places every button on its cell of side S, the block starting at Top.
    void PlaceButtons(int S, int Top);
    // The button whose character is Key shows pressed for KeyPressedLook
    // milliseconds (not while a click is being handled: the mouse shows that).
    void ShowKeyPressed(vcl::Char Key);

    // Members in declaration order.
    std::array<TcwfNumButton, NumButtonCount> FButtons{};
    vcl::TNotifyEvent FOldFontChange;

private:
    void ReleaseKeyPressed();
    vcl::TSpeedButton* FKeyPressed = nullptr;   // shows pressed for a typed key; not owned here
    bool FInClick = false;                      // ButtonClick is running
};

// The template edits a numeric column: it is assigned and its field's type is
// ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD or ftLargeint.
bool IsNumericColumn(vcl::TColumn* Column);
// Control is one of DropDown's own controls (a button, a label); false for nullptr.
bool IsOnDropDown(vcl::TControl* Control, vcl::TWinControl* DropDown);

} // namespace cwf
