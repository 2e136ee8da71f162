// Floating-point text conversion.
//
//   FloatToStrF -> ToDecimal (the value as rounded decimal digits)
//               -> FormatGeneral / FormatExponent / FormatFixed / FormatCurrency
//   StrToFloat / TryStrToFloat -> ScanFloat (syntax) -> strtold_l in the C locale
//
// How digits are found. The platform converts the 80-bit value to 18 decimal
// digits (its BCD store rounds to nearest), then rounds that digit string to
// the digits wanted, half away from zero. ToDecimal does the same: glibc's
// "%.17Le" gives the 18 digits exactly rounded from the binary value, and the
// second rounding works on the text. So 0.125 at 2 digits is "0.13" (the binary
// value is exactly a half) while 1.005 at 3 digits is "1.00" (the double is
// 1.00499999999999989...).
#include "vcl/rtl/FloatFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace vcl {

namespace {

constexpr int kMaxDigits = 18;   // what the 80-bit type's decimal conversion yields

// Value = 0.D[0]D[1]... x 10^Exponent; Digits has no trailing zeros and is
// empty for zero (then Exponent is 0).
struct DecimalValue {
    bool Negative = false;
    int Exponent = 0;
    String Digits;
};

// Rounds |Value| to at most `precision` significant digits and, when
// `decimals` is given, to that many digits after the decimal point.
DecimalValue ToDecimal(Extended value, int precision, int decimals) {
    DecimalValue d;
    d.Negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kMaxDigits - 1, std::fabs(value));
    // buf is "d.ddddddddddddddddde[+-]x..."
    String digits;
    digits.push_back(buf[0]);
    digits.append(buf + 2, kMaxDigits - 1);
    int exponent = std::atoi(buf + 2 + (kMaxDigits - 1) + 1) + 1;

    int keep = std::min(precision, exponent + decimals);
    if (keep < 0) return DecimalValue{d.Negative, 0, {}};
    if (keep < kMaxDigits) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[size_t(k)] == '9') digits[size_t(k--)] = '0';
            if (k >= 0) {
                ++digits[size_t(k)];
            } else {
                digits.insert(digits.begin(), '1');   // 999.5 -> 1000: one more integer digit
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return DecimalValue{d.Negative, 0, {}};
    d.Exponent = exponent;
    d.Digits = std::move(digits);
    return d;
}

// Digit k of the decimal value (0 beyond the stored digits).
char DigitAt(const DecimalValue& d, int k) {
    return (k >= 0 && k < static_cast<int>(d.Digits.size())) ? d.Digits[size_t(k)] : '0';
}

String ExponentText(int exponent, int minDigits, bool alwaysSign) {
    String s = "E";
    if (exponent < 0) s.push_back('-');
    else if (alwaysSign) s.push_back('+');
    String n = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(n.size()) < minDigits) n.insert(0, size_t(minDigits) - n.size(), '0');
    return s + n;
}

// A rounded value that became zero prints without its sign ("0", "0.00").
String Sign(const DecimalValue& d) { return (d.Negative && !d.Digits.empty()) ? "-" : ""; }

String FormatExponent(const DecimalValue& d, int precision, int expDigits, char decimalSep) {
    String s = Sign(d);
    s.push_back(DigitAt(d, 0));
    if (precision > 1) {
        s.push_back(decimalSep);
        for (int k = 1; k < precision; ++k) s.push_back(DigitAt(d, k));
    }
    return s + ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, expDigits, true);
}

String FormatGeneral(const DecimalValue& d, int precision, int expDigits, char decimalSep) {
    if (d.Digits.empty()) return "0";
    const int n = static_cast<int>(d.Digits.size());
    String s = Sign(d);
    if (d.Exponent > precision || d.Exponent < -4) {
        s.push_back(d.Digits[0]);
        if (n > 1) {
            s.push_back(decimalSep);
            s.append(d.Digits, 1);
        }
        return s + ExponentText(d.Exponent - 1, expDigits, false);
    }
    if (d.Exponent <= 0) {
        s += "0";
        s.push_back(decimalSep);
        s.append(size_t(-d.Exponent), '0');
        s += d.Digits;
        return s;
    }
    for (int k = 0; k < d.Exponent; ++k) s.push_back(DigitAt(d, k));
    if (n > d.Exponent) {
        s.push_back(decimalSep);
        s.append(d.Digits, size_t(d.Exponent));
    }
    return s;
}

// The unsigned fixed-point text: integer digits (grouped by thousandSep when
// it is not 0), then `decimals` digits after the separator.
String FixedMagnitude(const DecimalValue& d, int decimals, char decimalSep, char thousandSep) {
    String intPart;
    if (d.Exponent <= 0 || d.Digits.empty()) {
        intPart = "0";
    } else {
        for (int k = 0; k < d.Exponent; ++k) {
            if (thousandSep != 0 && k > 0 && (d.Exponent - k) % 3 == 0) intPart.push_back(thousandSep);
            intPart.push_back(DigitAt(d, k));
        }
    }
    if (decimals > 0) {
        intPart.push_back(decimalSep);
        const int first = d.Digits.empty() ? 0 : d.Exponent;   // digit index of the first decimal
        for (int k = 0; k < decimals; ++k) intPart.push_back(d.Digits.empty() ? '0' : DigitAt(d, first + k));
    }
    return intPart;
}

String FormatCurrency(const DecimalValue& d, int decimals, const TFormatSettings& fs) {
    const String m = FixedMagnitude(d, decimals, fs.DecimalSeparator, fs.ThousandSeparator);
    const String& c = fs.CurrencyString;
    if (!(d.Negative && !d.Digits.empty())) {
        switch (fs.CurrencyFormat) {
        case 1: return m + c;
        case 2: return c + " " + m;
        case 3: return m + " " + c;
        default: return c + m;
        }
    }
    switch (fs.NegCurrFormat) {
    case 1: return "-" + c + m;
    case 2: return c + "-" + m;
    case 3: return c + m + "-";
    case 4: return "(" + m + c + ")";
    case 5: return "-" + m + c;
    case 6: return m + "-" + c;
    case 7: return m + c + "-";
    case 8: return "-" + m + " " + c;
    case 9: return "-" + c + " " + m;
    case 10: return m + " " + c + "-";
    case 11: return c + " " + m + "-";
    case 12: return c + " -" + m;
    case 13: return m + "- " + c;
    case 14: return "(" + c + " " + m + ")";
    case 15: return "(" + m + " " + c + ")";
    default: return "(" + c + m + ")";
    }
}

} // namespace

String FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits) {
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    const TFormatSettings& fs = FormatSettings();
    const int precision = std::clamp(Precision, 1, kMaxDigits);
    const int expDigits = std::clamp(Digits, 0, 4);
    const int decimals = std::clamp(Digits, 0, kMaxDigits);
    constexpr int kAnyDecimals = 9999;
    switch (Format) {
    case ffExponent:
        return FormatExponent(ToDecimal(Value, precision, kAnyDecimals), precision, expDigits, fs.DecimalSeparator);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        const DecimalValue d = ToDecimal(Value, precision, decimals);
        if (d.Exponent > precision)
            return FormatExponent(d, precision, expDigits, fs.DecimalSeparator);
        if (Format == ffCurrency) return FormatCurrency(d, decimals, fs);
        const char group = Format == ffNumber ? fs.ThousandSeparator : 0;
        return Sign(d) + FixedMagnitude(d, decimals, fs.DecimalSeparator, group);
    }
    case ffGeneral:
    default:
        return FormatGeneral(ToDecimal(Value, precision, kAnyDecimals), precision, expDigits, fs.DecimalSeparator);
    }
}

String FloatToStr(Extended Value) { return FloatToStrF(Value, ffGeneral, 15, 0); }

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

namespace {

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Checks the syntax and rewrites the number with '.' for strtold_l:
// blanks* [+-] digits* [sep digits*] [(E|e) [+-] digits+] blanks*, with at
// least one mantissa digit.
bool ScanFloat(std::string_view s, char decimalSep, String& cText) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    if (i < n && (s[i] == '+' || s[i] == '-')) cText.push_back(s[i++]);
    int mantissaDigits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        cText.push_back(s[i++]);
        ++mantissaDigits;
    }
    if (i < n && s[i] == decimalSep) {
        cText.push_back('.');
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            cText.push_back(s[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        cText.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) cText.push_back(s[i++]);
        int expDigits = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            cText.push_back(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    return i == n;
}

} // namespace

bool TryStrToFloat(std::string_view S, Extended& Value) {
    String cText;
    if (!ScanFloat(S, FormatSettings().DecimalSeparator, cText)) return false;
    char* end = nullptr;
    Extended v = strtold_l(cText.c_str(), &end, CLocale());
    if (end != cText.c_str() + cText.size()) return false;
    if (std::isinf(v)) return false;   // beyond the 80-bit range
    Value = v;
    return true;
}

Extended StrToFloat(std::string_view S) {
    Extended v;
    if (!TryStrToFloat(S, v)) throw EConvertError("'" + String(S) + "' is not a valid floating point value");
    return v;
}

Extended StrToFloatDef(std::string_view S, Extended Default) {
    Extended v;
    return TryStrToFloat(S, v) ? v : Default;
}

Extended Int(Extended Value) { return std::trunc(Value); }

// Frac of an infinity is NaN (inf - inf), as on the platform.
Extended Frac(Extended Value) { return Value - std::trunc(Value); }

} // namespace vcl
