// Variant: conversions and comparisons.
//
//   AsString / AsFloat / AsInteger / AsBoolean / AsDateTime -> CastError on
//   impossible conversions (Null to anything but itself)
//   operator== / Compare -> Rank (Unassigned, Null, values) -> NumericPair or text
#include "vcl/rtl/Variant.h"

#include <cmath>
#include <limits>

namespace vcl {

namespace {

[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantError(String("Could not convert variant of type ") + Variant::TypeName(from) + " into type " +
                        Variant::TypeName(to));
}

// Round half to even, as the platform's variant-to-integer conversion rounds.
bool RoundToInt64(long double v, int64_t& out) {
    if (!std::isfinite(v)) return false;
    const long double r = std::nearbyint(v);
    if (r < -9223372036854775808.0L || r >= 9223372036854775808.0L) return false;
    out = static_cast<int64_t>(r);
    return true;
}

} // namespace

Variant Variant::Null() {
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant Variant::FromDate(TDateTime d) {
    Variant v;
    v.value_ = DateBox{d};
    return v;
}

TVarType Variant::VarType() const {
    switch (value_.index()) {
    case 0: return TVarType::varEmpty;
    case 1: return TVarType::varNull;
    case 2: return TVarType::varBoolean;
    case 3: return TVarType::varInteger;
    case 4: return TVarType::varDouble;
    case 5: return TVarType::varExtended;
    case 6: return TVarType::varString;
    default: return TVarType::varDate;
    }
}

bool Variant::IsNumeric() const {
    const TVarType t = VarType();
    return t == TVarType::varBoolean || t == TVarType::varInteger || t == TVarType::varDouble || t == TVarType::varExtended;
}

const char* Variant::TypeName(TVarType t) {
    switch (t) {
    case TVarType::varEmpty: return "(Empty)";
    case TVarType::varNull: return "(Null)";
    case TVarType::varBoolean: return "Boolean";
    case TVarType::varInteger: return "Int64";
    case TVarType::varDouble: return "Double";
    case TVarType::varExtended: return "Extended";
    case TVarType::varString: return "String";
    case TVarType::varDate: return "Date";
    }
    return "(Unknown)";
}

String Variant::AsString() const {
    switch (VarType()) {
    case TVarType::varEmpty: return "";
    case TVarType::varNull: CastError(TVarType::varNull, TVarType::varString);
    case TVarType::varBoolean: return std::get<bool>(value_) ? "True" : "False";
    case TVarType::varInteger: return IntToStr(std::get<int64_t>(value_));
    case TVarType::varDouble: return FloatToStr(std::get<double>(value_));
    case TVarType::varExtended: return FloatToStr(std::get<ExtendedBox>(value_).v);
    case TVarType::varString: return std::get<String>(value_);
    case TVarType::varDate: return DateTimeToStr(std::get<DateBox>(value_).v);
    }
    return "";
}

Extended Variant::AsFloat() const {
    switch (VarType()) {
    case TVarType::varEmpty: return 0;
    case TVarType::varNull: CastError(TVarType::varNull, TVarType::varDouble);
    case TVarType::varBoolean: return std::get<bool>(value_) ? -1 : 0;
    case TVarType::varInteger: return static_cast<Extended>(std::get<int64_t>(value_));
    case TVarType::varDouble: return std::get<double>(value_);
    case TVarType::varExtended: return std::get<ExtendedBox>(value_).v;
    case TVarType::varString: return StrToFloat(std::get<String>(value_));
    case TVarType::varDate: return std::get<DateBox>(value_).v;
    }
    return 0;
}

int64_t Variant::AsInteger() const {
    const TVarType t = VarType();
    switch (t) {
    case TVarType::varEmpty: return 0;
    case TVarType::varNull: CastError(t, TVarType::varInteger);
    case TVarType::varBoolean: return std::get<bool>(value_) ? -1 : 0;
    case TVarType::varInteger: return std::get<int64_t>(value_);
    case TVarType::varString: {
        const String& s = std::get<String>(value_);
        int64_t i;
        if (TryStrToInt64(s, i)) return i;
        Extended f;
        if (!TryStrToFloat(s, f)) throw EConvertError("'" + s + "' is not a valid integer value");
        if (!RoundToInt64(f, i)) CastError(t, TVarType::varInteger);
        return i;
    }
    default: {
        int64_t i;
        if (!RoundToInt64(AsFloat(), i)) CastError(t, TVarType::varInteger);   // NaN, infinity, out of range
        return i;
    }
    }
}

bool Variant::AsBoolean() const {
    const TVarType t = VarType();
    switch (t) {
    case TVarType::varEmpty: return false;
    case TVarType::varNull: CastError(t, TVarType::varBoolean);
    case TVarType::varBoolean: return std::get<bool>(value_);
    case TVarType::varInteger: return std::get<int64_t>(value_) != 0;
    case TVarType::varString: {
        const String& s = std::get<String>(value_);
        const String trimmed = Trim(s);
        if (SameText(trimmed, "True")) return true;
        if (SameText(trimmed, "False")) return false;
        Extended f;
        if (TryStrToFloat(s, f)) return f != 0;
        throw EConvertError("Could not convert variant of type (String) into type (Boolean): '" + s + "'");
    }
    default: return AsFloat() != 0;
    }
}

TDateTime Variant::AsDateTime() const {
    const TVarType t = VarType();
    switch (t) {
    case TVarType::varEmpty: return 0;
    case TVarType::varNull: CastError(t, TVarType::varDate);
    case TVarType::varDate: return std::get<DateBox>(value_).v;
    case TVarType::varString: {
        const String& s = std::get<String>(value_);
        TDateTime d;
        if (TryStrToDateTime(s, d)) return d;
        Extended f;
        if (TryStrToFloat(s, f)) return static_cast<TDateTime>(f);
        throw EConvertError("Could not convert variant of type (String) into type (Date): '" + s + "'");
    }
    default: return static_cast<TDateTime>(AsFloat());
    }
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

namespace {

// Unassigned, then Null, then every value.
int Rank(TVarType t) { return t == TVarType::varEmpty ? 0 : t == TVarType::varNull ? 1 : 2; }

bool IsNumberLike(TVarType t) {
    return t == TVarType::varBoolean || t == TVarType::varInteger || t == TVarType::varDouble ||
           t == TVarType::varExtended || t == TVarType::varDate;
}

// The numeric value of a comparison operand: numbers and dates as they are,
// strings when they read as a number (or as a date, against a date).
bool NumericValue(const Variant& v, TVarType other, long double& out) {
    const TVarType t = v.VarType();
    if (IsNumberLike(t)) {
        out = v.AsFloat();
        return true;
    }
    if (t != TVarType::varString) return false;
    const String s = v.AsString();
    Extended f;
    if (other == TVarType::varBoolean) {
        const String trimmed = Trim(s);
        if (SameText(trimmed, "True")) return out = -1, true;
        if (SameText(trimmed, "False")) return out = 0, true;
    }
    if (other == TVarType::varDate) {
        TDateTime d;
        if (TryStrToDateTime(s, d)) return out = d, true;
    }
    if (TryStrToFloat(s, f)) return out = f, true;
    return false;
}

int CompareValues(const Variant& a, const Variant& b) {
    const TVarType ta = a.VarType(), tb = b.VarType();
    if (Rank(ta) != Rank(tb)) return Rank(ta) < Rank(tb) ? -1 : 1;
    if (Rank(ta) < 2) return 0;
    if (ta == TVarType::varString && tb == TVarType::varString) {
        const int c = AnsiCompareStr(a.AsString(), b.AsString());
        return (c > 0) - (c < 0);
    }
    long double x, y;
    if (NumericValue(a, tb, x) && NumericValue(b, ta, y)) {
        if (x < y) return -1;
        if (x > y) return 1;
        return 0;
    }
    const int c = AnsiCompareStr(a.AsString(), b.AsString());
    return (c > 0) - (c < 0);
}

} // namespace

bool Variant::operator==(const Variant& other) const {
    const TVarType ta = VarType(), tb = other.VarType();
    if (Rank(ta) < 2 || Rank(tb) < 2) return ta == tb;
    return CompareValues(*this, other) == 0;
}

int Variant::Compare(const Variant& other) const { return CompareValues(*this, other); }

bool VarIsNull(const Variant& V) { return V.IsNull(); }
bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
bool VarIsClear(const Variant& V) { return V.IsNull() || V.IsEmpty(); }
String VarToStr(const Variant& V) { return V.IsNull() ? String() : V.AsString(); }
TVarType VarType(const Variant& V) { return V.VarType(); }

} // namespace vcl
