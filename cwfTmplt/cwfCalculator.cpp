#include "cwfTmplt/cwfCalculator.h"

// Calls in: TcwfInplaceEdit (CreateControl, SetEditValue, GetEditValue, the key
// preview, IsOwnedControl), the window system (forwarded WM_CHAR -> KeyPress),
// the buttons (ButtonClick -> KeyPress), the font (FontChanged -> LayoutButtons).
// Calls out: the template's DoSetEditValue, DoGetEditValue and DoEndEdit (on
// "="), FloatToStrF / StrToFloat / Int, Application->MessageBox.
//
//   KeyPress -> SetOperationState -> Clear | PerformOperation -> RigthTrimInputString
//            -> EditInput -> AppendInput (RawDisplay, the fit test)
//            -> ShowDisplayString -> RawDisplay -> FitDisplay -> the readout

#include <cmath>

#include "vcl/controls/Forms.h"
#include "vcl/graphics/Graphics.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfCalculatorControl) {}

VCL_CLASS_INFO(TcwfCalculator) {
    // No declared default: always stored.
    P.Integer("DisplayLength", &TcwfCalculator::GetDisplayLength, &TcwfCalculator::SetDisplayLength);
}

namespace {

char Separator() { return FormatSettings().DecimalSeparator; }

bool HasSeparator(const String& S) { return S.find(Separator()) != String::npos; }

// The button block: row and column of each button, by TcwfNumButtonName.
constexpr std::array<std::array<int32_t, 2>, NumButtonCount> kCalculatorCells{{
    {4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1}, {1, 2},   // 0..9
    {4, 2}, {1, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {3, 3},                           // . + - * / C =
}};

// Mantissa digits of an exponent text without trailing zeros (and without a
// separator left at its end): "1.50000E+22" -> "1.5E+22".
String TrimExponentText(const String& S) {
    const size_t e = S.find('E');
    if (e == String::npos) return S;
    String mantissa = S.substr(0, e);
    if (HasSeparator(mantissa)) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == Separator()) mantissa.pop_back();
    }
    return mantissa + S.substr(e);
}

} // namespace

// ---------------------------------------------------------------------------
// TcwfCalculatorControl: construction and layout
// ---------------------------------------------------------------------------

TcwfCalculatorControl::TcwfCalculatorControl(TComponent* AOwner) : TcwfNumDropDown(AOwner) {
    if (auto* calculator = dynamic_cast<TcwfCalculator*>(AOwner)) FDisplayChars = calculator->GetDisplayLength();
    FBackLabel = new TLabel(this);
    FBackLabel->SetParent(this);
    FBackLabel->SetAutoSize(false);
    FBackLabel->SetColor(clWindow);
    FReadoutLabel = new TLabel(this);
    FReadoutLabel->SetParent(this);
    FReadoutLabel->SetAlignment(taRightJustify);
    FReadoutLabel->SetLayout(tlCenter);
    FReadoutLabel->SetAutoSize(false);
    FReadoutLabel->SetColor(clWindow);
    FReadoutLabel->SetShowAccelChar(false);
    TButtonChar[bnPeriod] = static_cast<Char>(static_cast<unsigned char>(Separator()));
    MakeButtons(bnZero, bnEnter, kCalculatorCells, -1);
    LayoutButtons();
}

void TcwfCalculatorControl::LayoutButtons() {
    int d = 0;
    const int s = CellSide(std::max(FDisplayChars, 1), &d);
    SetBounds(GetLeft(), GetTop(), 4 * s + 6, d + 5 * s + 6);
    FBackLabel->SetBounds(0, 0, GetWidth(), d - 1);
    FReadoutLabel->SetBounds(0, 0, GetWidth() - 5, d - 1);
    PlaceButtons(s, d);
    for (TcwfNumButtonName b : {bnAdd, bnEnter}) FButtons[b].SpeedButton->SetHeight(2 * s + 1);
}

// ---------------------------------------------------------------------------
// Keys and the operation state
// ---------------------------------------------------------------------------

void TcwfCalculatorControl::KeyPress(Char& Key) {
    inherited::KeyPress(Key);
    if (Key == static_cast<Char>(static_cast<unsigned char>(Separator()))) Key = U'.';
    ShowKeyPressed(Key == U'.' || Key == U',' ? TButtonChar[bnPeriod] : Key == U'c' ? U'C' : Key);

    // A key whose operation fails leaves every member as it was.
    const Extended value = FValue, accumulator = FAccumulator;
    const String input = FInputText, display = FDisplayText;
    const TcwfCalcState state = FOperationState;
    const TcwfCalcOperator op = FOperator;
    try {
        switch (Key) {
        case U'*': case U'+': case U'/': case U'=':
            SetOperationState(osCalculate);
            break;
        case U',': case U'.': case U'0': case U'1': case U'2': case U'3': case U'4':
        case U'5': case U'6': case U'7': case U'8': case U'9':
            SetOperationState(osInput);
            break;
        case U'-':
            // After a clear, minus starts a negative number; otherwise it subtracts.
            SetOperationState(FOperationState == osClear ? osInput : osCalculate);
            break;
        case U'C': case U'c':
            SetOperationState(osClear);
            break;
        default:
            break;
        }
    } catch (const EMathError& e) {
        FValue = value;
        FAccumulator = accumulator;
        FInputText = input;
        FDisplayText = display;
        FOperationState = state;
        FOperator = op;
        ShowDisplayString();
        if (Application) Application->MessageBox(e.Message, "", MB_OK | MB_ICONERROR);
        return;
    }
    if (FOperationState == osInput) EditInput(Key);
    if (FOperationState == osCalculate) {
        switch (Key) {
        case U'*': FOperator = opMultiplication; break;
        case U'+': FOperator = opAddition; break;
        case U'-': FOperator = opSubtraction; break;
        case U'/': FOperator = opDivision; break;
        case U'=': FOperator = opResult; break;
        default: break;
        }
    }
    ShowDisplayString();
    if (Key == U'=')
        if (auto* calculator = dynamic_cast<TcwfCalculator*>(GetOwner())) calculator->DoEndEdit();
}

void TcwfCalculatorControl::EditInput(Char Key) {
    switch (Key) {
    case U',': case U'.':
        if (!HasSeparator(FInputText)) FInputText += Separator();
        break;
    case U'-':
        FInputText = FInputText == "0" ? "-0" : "0";
        break;
    case U'0':
        // No leading zeros.
        if (FValue != 0 || HasSeparator(FInputText)) AppendInput('0');
        break;
    case U'1': case U'2': case U'3': case U'4': case U'5': case U'6': case U'7': case U'8': case U'9':
        AppendInput(static_cast<char>(Key));
        break;
    default:
        break;
    }
    FValue = StrToFloat(FInputText);
}

void TcwfCalculatorControl::AppendInput(char Key) {
    // Taken only while the display, thousands separators included, still fits:
    // the digit that opens a new group must not push it over.
    const String candidate = FInputText + Key;
    Extended v = 0;
    if (!TryStrToFloat(candidate, v)) return;
    if (static_cast<int>(RawDisplay(v, candidate).size()) <= std::max(FDisplayChars, 1)) FInputText = candidate;
}

void TcwfCalculatorControl::Clear() {
    FValue = 0;
    FInputText = "0";
    FDisplayText = "0";
    FAccumulator = 0;
    FOperator = opAddition;
}

void TcwfCalculatorControl::SetOperationState(TcwfCalcState Value) {
    if (Value == FOperationState) return;
    FOperationState = Value;
    switch (Value) {
    case osInput:
        FInputText = "0";
        FDisplayText = "0";
        break;
    case osCalculate:
        PerformOperation();
        break;
    case osClear:
        Clear();
        break;
    }
}

void TcwfCalculatorControl::PerformOperation() {
    Extended result = FAccumulator;
    switch (FOperator) {
    case opNone: return;
    case opAddition: result = FAccumulator + FValue; break;
    case opSubtraction: result = FAccumulator - FValue; break;
    case opMultiplication: result = FAccumulator * FValue; break;
    case opDivision:
        // Division by zero keeps the accumulator, without a message.
        if (FValue != 0) result = FAccumulator / FValue;
        break;
    case opResult: result = FValue; break;   // a number typed after "=" starts anew
    }
    if (!std::isfinite(result)) throw EOverflow("Floating point overflow");
    FAccumulator = result;
    if (FOperator != opResult) FValue = FAccumulator;
    RigthTrimInputString();
    ShowDisplayString();
}

void TcwfCalculatorControl::RigthTrimInputString() {
    const int n = std::max(FDisplayChars, 1);
    FInputText = FloatToStrF(FValue, ffFixed, n, n);
    // An exponent text keeps its exponent's zeros.
    if (!HasSeparator(FInputText) || FInputText.find('E') != String::npos) return;
    while (FInputText.back() == '0') FInputText.pop_back();
    if (FInputText.back() == Separator()) FInputText.pop_back();
}

// ---------------------------------------------------------------------------
// The display
// ---------------------------------------------------------------------------

String TcwfCalculatorControl::RawDisplay(Extended Value, const String& Input) const {
    const int n = std::max(FDisplayChars, 1);
    String text = FloatToStrF(Int(Value), ffNumber, n, 0);
    const bool exponent = text.find('E') != String::npos;
    const size_t sep = Input.find(Separator());
    if (sep != String::npos && !exponent) text += Input.substr(sep);
    if (Input == "-0") text = "-0";
    // The integer part of a number between -1 and 0 prints without its sign.
    if (!exponent && text[0] != '-' && (Value < 0 || (!Input.empty() && Input[0] == '-'))) text = "-" + text;
    return text;
}

String TcwfCalculatorControl::FitDisplay(const String& Raw) const {
    const int n = std::max(FDisplayChars, 1);
    if (static_cast<int>(Raw.size()) <= n) return Raw;
    if (Raw.find('E') != String::npos) {
        // Fewer mantissa digits, never a cut exponent.
        for (int digits = 18; digits >= 1; --digits) {
            String text = TrimExponentText(FloatToStrF(Int(FValue), ffExponent, digits, 0));
            if (static_cast<int>(text.size()) <= n) return text;
        }
    } else {
        // A fraction loses its last digits; an integer part that does not fit is no number to show.
        const size_t sep = Raw.find(Separator());
        if (sep != String::npos && static_cast<int>(sep) <= n) return Raw.substr(0, size_t(n));
    }
    return String(size_t(n) + 2, '#');
}

void TcwfCalculatorControl::ShowDisplayString() {
    try {
        FDisplayText = RawDisplay(FValue, FInputText);
    } catch (const EConvertError&) {
        if (Application) Application->MessageBox("fa convert error", "", 0);
    }
    FDisplayText = FitDisplay(FDisplayText);
    FReadoutLabel->SetCaption(FDisplayText);
    FReadoutLabel->Invalidate();
}

// ---------------------------------------------------------------------------
// TcwfCalculator
// ---------------------------------------------------------------------------

TcwfCalculator::TcwfCalculator(TComponent* AOwner) : TcwfTemplate(AOwner) {}

TcwfCalculatorControl* TcwfCalculator::GetCalculatorControl() const {
    return dynamic_cast<TcwfCalculatorControl*>(FControl);
}

void TcwfCalculator::CreateControl() {
    auto* control = new TcwfCalculatorControl(this);
    FControl = control;
    control->FDisplayChars = FDisplayLength;
}

void TcwfCalculator::SetEditValue(TColumn* Column, TFont* Font) {
    Variant v = Variant(int64_t(0));
    DoSetEditValue(Column, v, Font);
    TcwfCalculatorControl* c = GetCalculatorControl();
    if (!c) return;
    const Extended value = v.IsNull() || v.IsEmpty() ? 0 : v.AsFloat();
    if (!std::isfinite(value)) throw EConvertError("'" + VarToStr(v) + "' is not a number the calculator can hold");
    if (Font) c->GetFont()->Assign(Font);
    // The value loaded is the result of a finished calculation, whatever the
    // previous drop-down ended with: an operator key continues from it, a
    // number typed replaces it.
    c->Clear();
    c->FValue = value;
    c->FAccumulator = value;
    c->FOperator = opResult;
    c->FOperationState = osCalculate;
    c->RigthTrimInputString();
    c->ShowDisplayString();
}

Variant TcwfCalculator::GetEditValue(bool) {
    Variant v;
    if (TcwfCalculatorControl* c = GetCalculatorControl()) {
        // A whole number goes as an integer: its text then has all its digits
        // (the float text switches to exponent form at 15), which an integer
        // field reads.
        const Extended value = c->FValue;
        if (value == std::trunc(value) && std::fabs(value) < 9.2e18L) v = Variant(static_cast<int64_t>(value));
        else v = Variant(value);
    } else {
        v = Variant::Null();
    }
    DoGetEditValue(v);
    return v;
}

void TcwfCalculator::InplaceEditKeyDownPreview(WPARAM& Key, TShiftState Shift) {
    // Only while the calculator shows: the same Enter also arrives as a
    // character after the drop-down closed, and must not compute again.
    if (Key != 13 || Shift.Contains(ssAlt) || !FControl || !FControl->HandleAllocated() ||
        !IsWindowVisible(FControl->GetHandle()))
        return;
    if (TcwfCalculatorControl* c = GetCalculatorControl()) {
        Char equals = U'=';
        c->KeyPress(equals);
    }
}

bool TcwfCalculator::IsOwnedControl(TControl* Control) {
    return TcwfTemplate::IsOwnedControl(Control) || IsOnDropDown(Control, FControl);
}

} // namespace cwf
