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
//    integer part has more digits than Precision. Digits is the minimum number
//    of exponent digits (0..4).
//  - ffExponent: "d.ddddE+dddd": Precision significant digits, exponent with at
//    least Digits digits.
//  - ffFixed: Digits decimals (0..18); switches to ffExponent when the integer
//    part has more than Precision digits.
//  - ffNumber: ffFixed with thousand separators.
// Precision is clamped to 1..18 (the 80-bit type's useful digits). NaN gives
// "NAN", infinities "INF" and "-INF". Separators come from FormatSettings().
String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits);
// FloatToStrF(Value, ffGeneral, 15, 0).
String FloatToStr(Extended Value);

// Parses a number written with the locale decimal separator: optional blanks,
// sign, digits with at most one decimal separator, optional exponent
// (E or e, sign, digits), blanks. No thousands separators. Anything else raises
// EConvertError "'<S>' is not a valid floating point value".
Extended StrToFloat(std::string_view S);
bool TryStrToFloat(std::string_view S, Extended& Value);
Extended StrToFloatDef(std::string_view S, Extended Default);

// Integer part, truncated toward zero, and the fractional part (same sign as Value).
Extended Int(Extended Value);
Extended Frac(Extended Value);

} // namespace vcl
