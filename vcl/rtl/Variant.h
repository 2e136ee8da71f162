// Variant: a value of one of a few kinds, as the data-access layer and the
// templates exchange them. Unassigned (never given a value) and Null (a field's
// SQL null) are different values.
//
// Conversions follow the platform's rules:
//  - to string: Unassigned -> ""; Null raises EVariantError; numbers as FloatToStr
//    / IntToStr; booleans "True"/"False"; dates as DateTimeToStr.
//  - to float / integer: numbers; booleans as -1 (True) and 0; strings through
//    StrToFloat (locale separator); dates as their TDateTime; Unassigned -> 0;
//    Null raises.
//  - to boolean: numbers non-zero; strings "True"/"False" (any case) or numeric
//    strings; Unassigned -> False; anything else raises.
// Failed conversions raise EVariantError (EConvertError for malformed text),
// with a message naming both types, e.g. "Could not convert variant of type
// (Null) into type (Boolean)".
#pragma once

#include <cstdint>
#include <variant>

#include "vcl/rtl/DateTime.h"
#include "vcl/rtl/FloatFormat.h"

namespace vcl {

enum class TVarType { varEmpty, varNull, varBoolean, varInteger, varDouble, varExtended, varString, varDate };

class Variant {
public:
    Variant() = default;                       // Unassigned
    Variant(bool v) : value_(v) {}
    Variant(int v) : value_(int64_t(v)) {}
    Variant(unsigned v) : value_(int64_t(v)) {}
    Variant(long v) : value_(int64_t(v)) {}
    Variant(long long v) : value_(int64_t(v)) {}
    // Unsigned values above the Int64 range are kept as a Double, not wrapped negative.
    Variant(unsigned long v) : Variant(static_cast<unsigned long long>(v)) {}
    Variant(unsigned long long v) {
        if (v <= static_cast<unsigned long long>(INT64_MAX)) value_ = int64_t(v);
        else value_ = static_cast<double>(v);
    }
    Variant(double v) : value_(v) {}
    Variant(long double v) : value_(ExtendedBox{v}) {}
    Variant(const char* v) : value_(String(v)) {}
    Variant(std::string_view v) : value_(String(v)) {}
    Variant(String v) : value_(std::move(v)) {}

    static Variant Null();
    static Variant Unassigned() { return Variant(); }
    static Variant FromDate(TDateTime d);

    TVarType VarType() const;
    bool IsEmpty() const { return VarType() == TVarType::varEmpty; }
    bool IsNull() const { return VarType() == TVarType::varNull; }
    bool IsNumeric() const;   // boolean, integer, double or extended

    String AsString() const;
    // The text held, without a copy; nullptr unless the Variant holds a string.
    // Valid while the Variant is unchanged.
    const String* StringPointer() const { return std::get_if<String>(&value_); }
    Extended AsFloat() const;
    int64_t AsInteger() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

    explicit operator bool() const { return AsBoolean(); }

    // Equality with the platform's loose rules: Unassigned equals Unassigned,
    // Null equals Null (and nothing else); numbers compare by value; a string
    // and a number compare as numbers when the string converts, else as text.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }
    // <0, 0, >0; Null and Unassigned sort before everything else.
    int Compare(const Variant& other) const;

    // Name for messages: "(Empty)", "(Null)", "Boolean", "Int64", "Double", "Extended", "String", "Date".
    static const char* TypeName(TVarType t);

private:
    struct NullTag { bool operator==(const NullTag&) const = default; };
    struct ExtendedBox { long double v; };
    struct DateBox { TDateTime v; };
    std::variant<std::monostate, NullTag, bool, int64_t, double, ExtendedBox, String, DateBox> value_;
};

bool VarIsNull(const Variant& V);
bool VarIsEmpty(const Variant& V);
// VarIsNull or VarIsEmpty.
bool VarIsClear(const Variant& V);
String VarToStr(const Variant& V);          // Null -> "" (the platform's VarToStr)
TVarType VarType(const Variant& V);

} // namespace vcl
