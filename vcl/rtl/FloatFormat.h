// Floating-point text conversion with the platform's rules. `Extended` is the
// 80-bit x87 type on this machine; every conversion works on it.
#pragma once

#include "vcl/rtl/FormatSettings.h"

namespace vcl {

using Extended = long double;

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Formats Value as the platform's FloatToStrF does:
//  - ffGeneral: shortest of fixed or scientific; Precision significant digits
//    (trailing zeros removed); scientific when the exponent is < -5 or when the
//    integer part has more digits than Precision ("1E15", "1.5E-6": no '+').
//    Digits is the minimum number of exponent digits (0..4).
//  - ffExponent: "d.ddddE+dddd": Precision significant digits, exponent with at
//    least Digits digits, always signed.
//  - ffFixed: Digits decimals (0..18); switches to ffExponent (Precision, and
//    Digits clamped to 0..4 as exponent digits) when the integer part has more
//    than Precision digits.
//  - ffNumber: ffFixed with thousand separators.
//  - ffCurrency: ffNumber with CurrencyString placed by CurrencyFormat /
//    NegCurrFormat; Digits decimals.
// Rounding: the value's 18 significant decimal digits, then half away from zero
// to the digits shown (0.125 -> "0.13" at 2 digits). A value that rounds to zero
// prints without a sign ("0", "0.00"), negative zero included.
// Precision is clamped to 1..18 (the 80-bit type's useful digits). NaN gives
// "NAN", infinities "INF" and "-INF". Separators come from FormatSettings().
String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits);
// FloatToStrF(Value, ffGeneral, 15, 0).
String FloatToStr(Extended Value);

// Parses a number written with the locale decimal separator: optional blanks,
// sign, digits with at most one decimal separator, optional exponent
// (E or e, sign, digits), blanks (spaces). No thousands separators. Values
// beyond the 80-bit range are errors; values below it read as 0. Anything else
// raises EConvertError "'<S>' is not a valid floating point value".
Extended StrToFloat(std::string_view S);
bool TryStrToFloat(std::string_view S, Extended& Value);
Extended StrToFloatDef(std::string_view S, Extended Default);

// Integer part, truncated toward zero, and the fractional part (same sign as Value).
Extended Int(Extended Value);
Extended Frac(Extended Value);

} // namespace vcl
