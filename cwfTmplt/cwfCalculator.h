// cwfCalculator: TcwfCalculator, the cell template for numeric columns, and
// TcwfCalculatorControl, its drop-down four-function calculator.
//
// File map (cwfTmplt): cwfNumButtons (button names, TButtonChar, the shared
// drop-down window), cwfCalculator (this file), cwfNumPad (the keypad).
//
// The control: a display strip (FBackLabel behind FReadoutLabel) over a 4 x 5
// block of speed buttons:
//
//        col 0   col 1   col 2   col 3
//   0    C       /       *       -
//   1    7       8       9       + (rows 1-2)
//   2    4       5       6
//   3    1       2       3       = (rows 3-4)
//   4    0 (cols 0-1)    ,
//
// Keys (typed into the editor and forwarded, or clicked) request an operation
// state; FOperationState moves only on a change:
//
//   from                 request      to            action
//   osCalculate/osClear  osInput      osInput       a new number starts ("0")
//   osInput/osClear      osCalculate  osCalculate   PerformOperation
//   osInput/osCalculate  osClear      osClear       Clear
//
// so an operator key computes only after a number or a clear; a second one in
// a row replaces the pending operator, and "=" twice computes once.
//
// Decided here (beyond the basic key rules):
// - A loaded value (SetEditValue) is the result of a finished calculation:
//   state osCalculate, operator opResult, accumulator and value the loaded
//   number, shown in full. The state never carries over from an earlier
//   drop-down.
// - An operation whose result is beyond the 80-bit range raises EOverflow;
//   the key leaves every member as it was and a message box says so.
// - The display always shows the value held, or DisplayLength + 2 "#":
//   a value between -1 and 0 keeps its minus; an exponent text too long is
//   written with fewer digits (the exponent kept); a digit is taken only when
//   the display still fits with it (thousands separators included).
#pragma once

#include <cstdint>

#include "cwfTmplt/cwfNumButtons.h"
#include "cwfTmplt/cwfTemplate.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/rtl/FloatFormat.h"

namespace cwf {

// Ordinals fixed.
enum TcwfCalcOperator : uint8_t { opNone, opAddition, opSubtraction, opMultiplication, opDivision, opResult };
enum TcwfCalcState : uint8_t { osInput, osCalculate, osClear };

class TcwfCalculatorControl : public TcwfNumDropDown {
    VCL_DECLARE_CLASS(TcwfCalculatorControl, TcwfNumDropDown)
    friend class TcwfCalculator;

public:
    // FDisplayChars from the owner when it is a TcwfCalculator; the labels, the
    // 17 buttons and their layout. Every number and text empty, state osInput.
    explicit TcwfCalculatorControl(vcl::TComponent* AOwner);

    // The key handler (also for the keys the editor forwards): see the file
    // comment. Key is a character; the locale decimal separator becomes ".".
    void KeyPress(vcl::Char& Key) override;
    // Numbers 0, both texts "0", operator opAddition. The state stays.
    void Clear();
    // Moves the state (nothing when unchanged) and runs the transition's action.
    void SetOperationState(TcwfCalcState Value);
    // Applies FOperator to FAccumulator and FValue, then trims and shows.
    // Raises EOverflow (nothing changed) when the result is not finite.
    void PerformOperation();
    // FInputText := FValue in fixed notation with its trailing fraction zeros removed.
    void RigthTrimInputString();
    // FDisplayText from FValue and FInputText, fitted to FDisplayChars, into the readout.
    void ShowDisplayString();
    // Width 4 * S + 6, Height D + 5 * S + 6 from the font (S the button cell, D the display).
    void LayoutButtons() override;

    // ---- state (read by the template and tests) ----
    const vcl::String& GetDisplayText() const { return FDisplayText; }
    const vcl::String& GetInputText() const { return FInputText; }
    vcl::Extended GetValue() const { return FValue; }
    vcl::Extended GetAccumulator() const { return FAccumulator; }
    int GetDisplayChars() const { return FDisplayChars; }
    TcwfCalcState GetOperationState() const { return FOperationState; }
    TcwfCalcOperator GetOperator() const { return FOperator; }
    vcl::TLabel* GetReadoutLabel() const { return FReadoutLabel; }
    vcl::TLabel* GetBackLabel() const { return FBackLabel; }

private:
    // The display text of Value typed or kept as Input, before fitting (its
    // conversion error, if any, is the caller's).
    vcl::String RawDisplay(vcl::Extended Value, const vcl::String& Input) const;
    // Raw cut or replaced so that it has at most FDisplayChars characters.
    vcl::String FitDisplay(const vcl::String& Raw) const;
    // osInput: the key edits FInputText.
    void EditInput(vcl::Char Key);
    // A digit or separator appended to FInputText, when the display still fits.
    void AppendInput(char Key);

    // Members in declaration order (FButtons and FOldFontChange in the base).
    vcl::TLabel* FReadoutLabel = nullptr;   // owned (component); right-aligned, centred vertically
    vcl::TLabel* FBackLabel = nullptr;      // owned; the display strip's colour over the full width
    vcl::String FDisplayText;               // what the readout shows
    vcl::String FInputText;                 // the number typed ("." separator), or the value kept
    vcl::Extended FValue = 0;               // the number typed, or the last result
    int32_t FDisplayChars = 0;              // at most this many characters shown (>= 1 in use)
    vcl::Extended FAccumulator = 0;         // the running result
    TcwfCalcState FOperationState = osInput;
    TcwfCalcOperator FOperator = opNone;    // what the next operator key performs
};

class TcwfCalculator : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfCalculator, TcwfTemplate)
public:
    // DisplayLength 15.
    explicit TcwfCalculator(vcl::TComponent* AOwner);

    // Characters the display shows at most. Read by the control when it is
    // created; an existing control keeps its copy.
    int GetDisplayLength() const { return FDisplayLength; }
    void SetDisplayLength(int Value) { FDisplayLength = Value; }

    void CreateControl() override;
    // Loads the control: 0, or what OnSetValue supplies (raises EConvertError
    // when that is no finite number), with the editor's font.
    void SetEditValue(vcl::TColumn* Column, vcl::TFont* Font) override;
    // The control's value (null without a control; a whole number as an
    // integer, else a float), through OnGetValue.
    vcl::Variant GetEditValue(bool Accept) override;
    // Enter (without Alt) while the calculator shows acts as "=".
    void InplaceEditKeyDownPreview(vcl::WPARAM& Key, vcl::TShiftState Shift) override;
    // The control and every control on it (buttons, display).
    bool IsOwnedControl(vcl::TControl* Control) override;
    bool HaveControl() override { return true; }
    bool SuitableColumn(vcl::TColumn* Column) override { return IsNumericColumn(Column); }

    TcwfCalculatorControl* GetCalculatorControl() const;

private:
    int FDisplayLength = 15;
};

} // namespace cwf
