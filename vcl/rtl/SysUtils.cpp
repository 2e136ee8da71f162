// SysUtils: exceptions, case folding and comparison, trimming, integer text
// conversion, Format and the UTF-8 helpers.
//
//   AnsiCompareText / SameText / AnsiUpperCase / AnsiLowerCase
//     -> Utf8Next, FoldLower / FoldUpper (simple one-to-one case mappings),
//        CompareFolded (base letter first, then accent)
//   StrToInt / StrToInt64 / TryStrToInt* -> ParseInteger
//   Format -> "%[index:][-][width][.precision]type" items -> FormatInteger /
//            FormatFloat (FloatToStrF in FloatFormat.cpp)
#include "vcl/rtl/SysUtils.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "vcl/rtl/FloatFormat.h"
#include "vcl/rtl/FormatSettings.h"

namespace vcl {

void AbstractError() { throw EAbstractError("Abstract Error"); }

// ---------------------------------------------------------------------------
// Case mapping
// ---------------------------------------------------------------------------

namespace {

// Simple case mappings for the scripts our texts use: ASCII, Latin-1,
// Latin Extended-A, basic Greek and Cyrillic. Other code points map to themselves.
Char FoldLower(Char c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

Char FoldUpper(Char c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137) return c & ~Char(1);
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return c & ~Char(1);
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 32;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

template <typename Map>
String MapCase(std::string_view s, Map map) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) AppendUtf8(out, map(Utf8Next(s, i)));
    return out;
}

// The unaccented letter a folded Latin-1 letter sorts with (a for à..å, c for
// ç, ...), as the platform's linguistic comparison orders them; other code
// points are their own base.
Char BaseLetter(Char lower) {
    if (lower < 0xE0 || lower > 0xFF) return lower;
    static const char kBase[] =
        "aaaaaa" "\0" "ceeeeiiii" "dnooooo" "\0" "ouuuuy" "\0" "y";   // U+00E0..U+00FF; 0: no base
    const char b = kBase[lower - 0xE0];
    return b != 0 ? Char(static_cast<unsigned char>(b)) : lower;
}

// Letters first by their base letter, so "Ärger" sorts between "Apfel" and
// "Asche"; texts equal that way are ordered by their accents.
int CompareFolded(std::string_view a, std::string_view b) {
    int accentOrder = 0;   // the first difference between accented forms
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const Char ca = FoldLower(Utf8Next(a, i));
        const Char cb = FoldLower(Utf8Next(b, j));
        const Char ba = BaseLetter(ca), bb = BaseLetter(cb);
        if (ba != bb) return ba < bb ? -1 : 1;
        if (accentOrder == 0 && ca != cb) accentOrder = ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return accentOrder;
}

int CompareCodePoints(std::string_view a, std::string_view b, bool fold) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        Char ca = Utf8Next(a, i);
        Char cb = Utf8Next(b, j);
        if (fold) {
            ca = FoldLower(ca);
            cb = FoldLower(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace

int AnsiCompareText(std::string_view S1, std::string_view S2) { return CompareFolded(S1, S2); }
int AnsiCompareStr(std::string_view S1, std::string_view S2) { return CompareCodePoints(S1, S2, false); }
bool SameText(std::string_view S1, std::string_view S2) { return CompareFolded(S1, S2) == 0; }
String AnsiUpperCase(std::string_view S) { return MapCase(S, FoldUpper); }
String AnsiLowerCase(std::string_view S) { return MapCase(S, FoldLower); }

// ---------------------------------------------------------------------------
// Trimming: like the platform, every byte <= ' ' is a blank. UTF-8 lead and
// continuation bytes are >= 0x80, so multi-byte characters are never cut.
// ---------------------------------------------------------------------------

namespace {
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
} // namespace

String TrimLeft(std::string_view S) {
    size_t b = 0;
    while (b < S.size() && IsBlank(S[b])) ++b;
    return String(S.substr(b));
}

String TrimRight(std::string_view S) {
    size_t e = S.size();
    while (e > 0 && IsBlank(S[e - 1])) --e;
    return String(S.substr(0, e));
}

String Trim(std::string_view S) {
    size_t b = 0, e = S.size();
    while (b < e && IsBlank(S[b])) ++b;
    while (e > b && IsBlank(S[e - 1])) --e;
    return String(S.substr(b, e - b));
}

// ---------------------------------------------------------------------------
// Integers
// ---------------------------------------------------------------------------

String IntToStr(int64_t Value) { return std::to_string(Value); }

String IntToHex(int64_t Value, int Digits) {
    static const char kHex[] = "0123456789ABCDEF";
    uint64_t u = static_cast<uint64_t>(Value);
    String out;
    do {
        out.push_back(kHex[u & 15]);
        u >>= 4;
    } while (u != 0);
    while (static_cast<int>(out.size()) < Digits) out.push_back('0');
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {

// Parses blanks, an optional sign, then decimal digits or hexadecimal digits
// after '$' / "0x" / "0X", then blanks. Decimal values must fit in
// [minValue, maxValue]; hexadecimal ones are a bit pattern of hexBits bits
// (so "$FFFFFFFF" is -1 as a 32-bit integer, as the platform reads it).
bool ParseInteger(std::string_view s, int64_t minValue, int64_t maxValue, int hexBits, int64_t& value) {
    size_t i = 0, n = s.size();
    while (i < n && IsBlank(s[i])) ++i;
    while (n > i && IsBlank(s[n - 1])) --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return false;
    uint64_t magnitude = 0;
    if (hex) {
        const uint64_t limit = hexBits == 64 ? ~uint64_t(0) : (uint64_t(1) << hexBits) - 1;
        for (; i < n; ++i) {
            char c = s[i];
            int d = (c >= '0' && c <= '9') ? c - '0'
                  : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            if (magnitude > (limit >> 4)) return false;
            magnitude = magnitude << 4 | uint64_t(d);
        }
        // Reinterpret the bit pattern as a signed value of hexBits bits.
        int64_t v;
        if (hexBits == 64) {
            v = static_cast<int64_t>(magnitude);
        } else {
            const uint64_t sign = uint64_t(1) << (hexBits - 1);
            v = (magnitude & sign) ? static_cast<int64_t>(magnitude) - static_cast<int64_t>(sign << 1)
                                   : static_cast<int64_t>(magnitude);
        }
        value = negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
        return true;
    }
    const uint64_t limit = negative ? uint64_t(0) - static_cast<uint64_t>(minValue) : static_cast<uint64_t>(maxValue);
    for (; i < n; ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return false;
        uint64_t d = uint64_t(c - '0');
        if (magnitude > (limit - d) / 10) return false;
        magnitude = magnitude * 10 + d;
    }
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

[[noreturn]] void RaiseInvalidInteger(std::string_view s) {
    throw EConvertError("'" + String(s) + "' is not a valid integer value");
}

} // namespace

bool TryStrToInt64(std::string_view S, int64_t& Value) {
    return ParseInteger(S, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 64, Value);
}

bool TryStrToInt(std::string_view S, int& Value) {
    int64_t v;
    if (!ParseInteger(S, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 32, v)) return false;
    Value = static_cast<int>(v);
    return true;
}

int64_t StrToInt64(std::string_view S) {
    int64_t v;
    if (!TryStrToInt64(S, v)) RaiseInvalidInteger(S);
    return v;
}

int StrToInt(std::string_view S) {
    int v;
    if (!TryStrToInt(S, v)) RaiseInvalidInteger(S);
    return v;
}

int StrToIntDef(std::string_view S, int Default) {
    int v;
    return TryStrToInt(S, v) ? v : Default;
}

// ---------------------------------------------------------------------------
// Format: "%" [index ":"] ["-"] [width] ["." precision] type
// ---------------------------------------------------------------------------

namespace {

[[noreturn]] void RaiseInvalidFormat(std::string_view fmt) {
    throw EConvertError("Format '" + String(fmt) + "' invalid or incompatible with argument");
}

[[noreturn]] void RaiseMissingArgument(std::string_view fmt) {
    throw EConvertError("No argument for format '" + String(fmt) + "'");
}

String FormatInteger(const FormatArg& arg, char type, int precision) {
    int64_t v = arg.integer();
    String digits;
    bool negative = false;
    if (type == 'x') {
        // Negative values that fit 32 bits print as the 32-bit pattern (an Integer argument).
        int64_t pattern = (v < 0 && v >= std::numeric_limits<int32_t>::min()) ? int64_t(uint32_t(v)) : v;
        digits = IntToHex(pattern, 1);
    } else if (type == 'u') {
        digits = std::to_string(v < 0 && v >= std::numeric_limits<int32_t>::min() ? uint64_t(uint32_t(v)) : uint64_t(v));
    } else {
        negative = v < 0;
        digits = std::to_string(negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    }
    if (precision >= 0 && static_cast<int>(digits.size()) < precision)
        digits.insert(0, size_t(precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

String FormatFloat(const FormatArg& arg, char type, int precision) {
    Extended v = arg.floating();
    switch (type) {
    case 'e': return FloatToStrF(v, ffExponent, precision < 0 ? 15 : std::min(precision, 18), 3);
    case 'f': return FloatToStrF(v, ffFixed, 18, precision < 0 ? 2 : std::min(precision, 18));
    case 'n': return FloatToStrF(v, ffNumber, 18, precision < 0 ? 2 : std::min(precision, 18));
    case 'm': {
        const int decimals = precision < 0 ? FormatSettings().CurrencyDecimals : std::min(precision, 18);
        return FloatToStrF(v, ffCurrency, 18, decimals);
    }
    default: return FloatToStrF(v, ffGeneral, precision < 0 ? 15 : std::clamp(precision, 1, 18), 3);
    }
}

} // namespace

String Format(std::string_view Fmt, std::initializer_list<FormatArg> Args) {
    std::vector<const FormatArg*> args;
    for (const FormatArg& a : Args) args.push_back(&a);
    String out;
    size_t argIndex = 0;
    size_t i = 0;
    while (i < Fmt.size()) {
        char c = Fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i < Fmt.size() && Fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        auto readNumber = [&](int& value) {
            if (i >= Fmt.size() || Fmt[i] < '0' || Fmt[i] > '9') return false;
            value = 0;
            while (i < Fmt.size() && Fmt[i] >= '0' && Fmt[i] <= '9') {
                if (value > 100000) RaiseInvalidFormat(Fmt);
                value = value * 10 + (Fmt[i++] - '0');
            }
            return true;
        };
        int number = -1;
        bool haveNumber = readNumber(number);
        if (haveNumber && i < Fmt.size() && Fmt[i] == ':') {
            argIndex = size_t(number);
            ++i;
            haveNumber = false;
        }
        bool left = false;
        if (!haveNumber && i < Fmt.size() && Fmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1;
        if (haveNumber) width = number;
        else readNumber(width);
        int precision = -1;
        if (i < Fmt.size() && Fmt[i] == '.') {
            ++i;
            if (!readNumber(precision)) RaiseInvalidFormat(Fmt);
        }
        if (i >= Fmt.size()) RaiseInvalidFormat(Fmt);
        char type = static_cast<char>(Fmt[i] >= 'A' && Fmt[i] <= 'Z' ? Fmt[i] + 32 : Fmt[i]);
        ++i;
        if (argIndex >= args.size()) RaiseMissingArgument(Fmt);
        const FormatArg& arg = *args[argIndex++];
        String piece;
        switch (type) {
        case 'd':
        case 'u':
        case 'x':
            if (arg.kind() != FormatArg::kInteger) RaiseInvalidFormat(Fmt);
            piece = FormatInteger(arg, type, precision);
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'm':
        case 'n':
            if (arg.kind() != FormatArg::kFloat) RaiseInvalidFormat(Fmt);
            piece = FormatFloat(arg, type, precision);
            break;
        case 's':
            if (arg.kind() != FormatArg::kString) RaiseInvalidFormat(Fmt);
            piece = arg.str();
            if (precision >= 0 && Utf8Length(piece) > size_t(precision)) {
                size_t cut = 0;
                for (int k = 0; k < precision; ++k) Utf8Next(piece, cut);
                piece.resize(cut);
            }
            break;
        default:
            RaiseInvalidFormat(Fmt);
        }
        size_t len = Utf8Length(piece);
        if (width > 0 && len < size_t(width)) {
            if (left) piece.append(size_t(width) - len, ' ');
            else piece.insert(0, size_t(width) - len, ' ');
        }
        out += piece;
    }
    return out;
}

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

void AppendUtf8(String& S, Char C) {
    if (C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) C = 0xFFFD;
    if (C < 0x80) {
        S.push_back(static_cast<char>(C));
    } else if (C < 0x800) {
        S.push_back(static_cast<char>(0xC0 | (C >> 6)));
        S.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else if (C < 0x10000) {
        S.push_back(static_cast<char>(0xE0 | (C >> 12)));
        S.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
        S.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    } else {
        S.push_back(static_cast<char>(0xF0 | (C >> 18)));
        S.push_back(static_cast<char>(0x80 | ((C >> 12) & 0x3F)));
        S.push_back(static_cast<char>(0x80 | ((C >> 6) & 0x3F)));
        S.push_back(static_cast<char>(0x80 | (C & 0x3F)));
    }
}

String Utf8Encode(Char C) {
    String s;
    AppendUtf8(s, C);
    return s;
}

int Utf8SequenceLength(unsigned char B) {
    if (B < 0xC2) return 1;       // ASCII, stray continuation bytes, overlong leads C0/C1
    if (B < 0xE0) return 2;
    if (B < 0xF0) return 3;
    if (B < 0xF5) return 4;
    return 1;                     // F5..FF never start a valid sequence
}

Char Utf8Next(std::string_view S, size_t& I) {
    if (I >= S.size()) return 0xFFFD;
    const unsigned char b0 = static_cast<unsigned char>(S[I]);
    if (b0 < 0x80) {
        ++I;
        return b0;
    }
    const int len = Utf8SequenceLength(b0);
    if (len == 1) {
        ++I;
        return 0xFFFD;
    }
    Char c = b0 & (0x7F >> len);
    // A truncated or broken sequence consumes its lead byte and the valid
    // continuation bytes seen so far, and gives one U+FFFD.
    for (int k = 1; k < len; ++k) {
        if (I + k >= S.size() || (static_cast<unsigned char>(S[I + k]) & 0xC0) != 0x80) {
            I += k;
            return 0xFFFD;
        }
        c = (c << 6) | (static_cast<unsigned char>(S[I + k]) & 0x3F);
    }
    I += len;
    static const Char kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
    return c;
}

size_t Utf8Length(std::string_view S) {
    size_t n = 0;
    for (size_t i = 0; i < S.size(); ++n) Utf8Next(S, i);
    return n;
}

size_t Utf8Prev(std::string_view S, size_t I) {
    if (I == 0) return 0;
    if (I > S.size()) I = S.size();
    // Step back over at most three continuation bytes, then check that the
    // sequence found really spans up to I; otherwise the previous byte stands alone.
    size_t j = I - 1;
    int steps = 0;
    while (j > 0 && steps < 3 && (static_cast<unsigned char>(S[j]) & 0xC0) == 0x80) {
        --j;
        ++steps;
    }
    size_t k = j;
    Utf8Next(S, k);
    return k == I ? j : I - 1;
}

std::u32string Utf8ToUtf32(std::string_view S) {
    std::u32string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size();) out.push_back(Utf8Next(S, i));
    return out;
}

String Utf32ToUtf8(std::u32string_view S) {
    String out;
    out.reserve(S.size());
    for (Char c : S) AppendUtf8(out, c);
    return out;
}

} // namespace vcl
