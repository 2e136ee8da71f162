// SysUtils: the exception root, the runtime's own exception classes, and the
// string helpers every layer uses.
//
// Strings are UTF-8 `std::string` (`vcl::String`); a character is a Unicode code
// point (`vcl::Char`). Case-insensitive comparison folds ASCII and Latin-1
// letters the way the platform's AnsiCompareText does for the texts we show.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace vcl {

using String = std::string;
using Char = char32_t;

// ---------------------------------------------------------------------------
// Exceptions
// ---------------------------------------------------------------------------

// Root of every exception the platform and the package raise.
class Exception : public std::exception {
public:
    explicit Exception(String message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    String Message;
};

#define VCL_DECLARE_EXCEPTION(Name, Base)                 \
    class Name : public Base {                            \
    public:                                               \
        using Base::Base;                                 \
    }

VCL_DECLARE_EXCEPTION(EConvertError, Exception);   // a text or value that does not convert
VCL_DECLARE_EXCEPTION(EVariantError, Exception);   // a Variant used as a type it cannot become
VCL_DECLARE_EXCEPTION(EAbstractError, Exception);  // an abstract operation was called
VCL_DECLARE_EXCEPTION(EInvalidCast, Exception);    // a checked cast (`as`) failed
VCL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
VCL_DECLARE_EXCEPTION(EOutOfResources, Exception);
VCL_DECLARE_EXCEPTION(EMathError, Exception);      // a floating-point operation failed
VCL_DECLARE_EXCEPTION(EOverflow, EMathError);      // its result is beyond the type's range

// Raises EAbstractError with the platform's message, "Abstract Error".
[[noreturn]] void AbstractError();

// ---------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------

// <0, 0, >0 as S1 sorts before, equal to, after S2, ignoring letter case;
// accented Latin-1 letters sort with their base letter (ä with a), then by accent.
int AnsiCompareText(std::string_view S1, std::string_view S2);
// Case-sensitive ordering by code point.
int AnsiCompareStr(std::string_view S1, std::string_view S2);
bool SameText(std::string_view S1, std::string_view S2);
String AnsiUpperCase(std::string_view S);
String AnsiLowerCase(std::string_view S);

String Trim(std::string_view S);       // removes blanks and control characters at both ends
String TrimLeft(std::string_view S);
String TrimRight(std::string_view S);

String IntToStr(int64_t Value);
String IntToHex(int64_t Value, int Digits);
// Decimal, or hexadecimal with a leading '$' or "0x"; blanks around are allowed.
// Anything else raises EConvertError "'<S>' is not a valid integer value".
int64_t StrToInt64(std::string_view S);
int StrToInt(std::string_view S);           // also raises when out of 32-bit range
bool TryStrToInt(std::string_view S, int& Value);
bool TryStrToInt64(std::string_view S, int64_t& Value);
int StrToIntDef(std::string_view S, int Default);

// A small printf-style formatter: %s (string), %d / %u / %x (integer; precision =
// minimum digits), %g / %f / %e / %n / %m (float: general, fixed, scientific,
// with thousands, currency; precision = digits as the platform's Format uses it,
// e.g. %.2f), %% ; optional "index:", '-' (left-justify) and width, counted in
// characters. Arguments are checked: a mismatched or missing argument raises
// EConvertError naming the format.
class FormatArg {
public:
    FormatArg(const char* v) : kind_(kString), s_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(kString), s_(v) {}
    FormatArg(const String& v) : kind_(kString), s_(v) {}
    FormatArg(int v) : kind_(kInteger), i_(v) {}
    FormatArg(unsigned v) : kind_(kInteger), i_(v) {}
    FormatArg(long v) : kind_(kInteger), i_(v) {}
    FormatArg(long long v) : kind_(kInteger), i_(v) {}
    FormatArg(unsigned long v) : kind_(kInteger), i_(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long long v) : kind_(kInteger), i_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : kind_(kFloat), f_(v) {}
    FormatArg(long double v) : kind_(kFloat), f_(v) {}
    enum Kind { kString, kInteger, kFloat };
    Kind kind() const { return kind_; }
    const String& str() const { return s_; }
    int64_t integer() const { return i_; }
    long double floating() const { return f_; }
private:
    Kind kind_;
    String s_;
    int64_t i_ = 0;
    long double f_ = 0;
};
String Format(std::string_view Fmt, std::initializer_list<FormatArg> Args);

// ---------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------

// Appends code point C to S (invalid code points append U+FFFD).
void AppendUtf8(String& S, Char C);
String Utf8Encode(Char C);
// Length in bytes of the UTF-8 sequence starting with lead byte B (1 for a
// stray continuation byte, so scanning always advances).
int Utf8SequenceLength(unsigned char B);
// Decodes the code point at S[I] and advances I past it; malformed bytes give U+FFFD.
Char Utf8Next(std::string_view S, size_t& I);
// Number of code points in S.
size_t Utf8Length(std::string_view S);
// Byte index where the code point before byte index I starts (0 at the start).
size_t Utf8Prev(std::string_view S, size_t I);
std::u32string Utf8ToUtf32(std::string_view S);
String Utf32ToUtf8(std::u32string_view S);

} // namespace vcl
