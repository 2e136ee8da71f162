#include "vcl/rtl/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/rtl/TestLocales.h"

namespace vcl {
namespace {

using test::GermanSettings;
using test::UsSettings;

TEST(VariantTest, UnassignedAndNullAreDifferentValues) {
    const Variant empty;
    const Variant null = Variant::Null();
    EXPECT_EQ(VarType(empty), TVarType::varEmpty);
    EXPECT_EQ(VarType(null), TVarType::varNull);
    EXPECT_TRUE(VarIsEmpty(empty));
    EXPECT_FALSE(VarIsNull(empty));
    EXPECT_TRUE(VarIsNull(null));
    EXPECT_FALSE(VarIsEmpty(null));
    EXPECT_TRUE(VarIsClear(empty));
    EXPECT_TRUE(VarIsClear(null));
    EXPECT_FALSE(VarIsClear(Variant(0)));
    EXPECT_TRUE(empty == Variant::Unassigned());
    EXPECT_TRUE(null == Variant::Null());
    EXPECT_FALSE(empty == null);
    // Neither equals a value, not even zero or the empty string.
    for (const Variant& v : {Variant(0), Variant(""), Variant(false), Variant(0.0)}) {
        EXPECT_FALSE(empty == v);
        EXPECT_FALSE(null == v);
        EXPECT_TRUE(v != null);
    }
    // Unassigned converts to the zero of each type; Null converts to nothing.
    EXPECT_EQ(empty.AsString(), "");
    EXPECT_EQ(empty.AsInteger(), 0);
    EXPECT_EQ(empty.AsFloat(), 0);
    EXPECT_FALSE(empty.AsBoolean());
    EXPECT_EQ(VarToStr(empty), "");
    EXPECT_EQ(VarToStr(null), "");
    const struct { const char* target; std::function<void()> convert; } nullCasts[] = {
        {"String", [&] { (void)null.AsString(); }},
        {"Double", [&] { (void)null.AsFloat(); }},
        {"Int64", [&] { (void)null.AsInteger(); }},
        {"Boolean", [&] { (void)null.AsBoolean(); }},
        {"Date", [&] { (void)null.AsDateTime(); }},
    };
    for (const auto& c : nullCasts) {
        try {
            c.convert();
            ADD_FAILURE() << c.target;
        } catch (const EVariantError& e) {
            EXPECT_EQ(e.Message, std::string("Could not convert variant of type (Null) into type ") + c.target);
        }
    }
}

TEST(VariantTest, KindsAndTypeNames) {
    const struct { Variant v; TVarType type; const char* name; bool numeric; } cases[] = {
        {Variant(), TVarType::varEmpty, "(Empty)", false},
        {Variant::Null(), TVarType::varNull, "(Null)", false},
        {Variant(true), TVarType::varBoolean, "Boolean", true},
        {Variant(42), TVarType::varInteger, "Int64", true},
        {Variant(int64_t(1) << 40), TVarType::varInteger, "Int64", true},
        {Variant(size_t(7)), TVarType::varInteger, "Int64", true},
        {Variant(UINT64_MAX), TVarType::varDouble, "Double", true},   // beyond Int64: not wrapped
        {Variant(1.5), TVarType::varDouble, "Double", true},
        {Variant(1.5L), TVarType::varExtended, "Extended", true},
        {Variant("x"), TVarType::varString, "String", false},
        {Variant::FromDate(45358.5), TVarType::varDate, "Date", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.VarType(), c.type);
        EXPECT_STREQ(Variant::TypeName(c.v.VarType()), c.name);
        EXPECT_EQ(c.v.IsNumeric(), c.numeric) << c.name;
    }
}

TEST(VariantTest, ToStringFollowsTheLocale) {
    const TDateTime when = EncodeDate(2024, 3, 7) + EncodeTime(15, 4, 5, 0);
    const struct { Variant v; const char* us; const char* german; } cases[] = {
        {Variant(true), "True", "True"},
        {Variant(false), "False", "False"},
        {Variant(-42), "-42", "-42"},
        {Variant(1.5), "1.5", "1,5"},
        {Variant(0.1), "0.1", "0,1"},
        {Variant(1e20), "1E20", "1E20"},
        {Variant(1.0L / 3), "0.333333333333333", "0,333333333333333"},
        {Variant("text"), "text", "text"},
        {Variant::FromDate(when), "3/7/2024 15:04:05", "07.03.2024 15:04:05"},
        {Variant::FromDate(EncodeDate(2024, 3, 7)), "3/7/2024", "07.03.2024"},
    };
    for (const auto& c : cases) {
        {
            FormatSettingsScope scope(UsSettings());
            EXPECT_EQ(VarToStr(c.v), c.us);
        }
        {
            FormatSettingsScope scope(GermanSettings());
            EXPECT_EQ(c.v.AsString(), c.german);
        }
    }
}

TEST(VariantTest, NumericConversions) {
    FormatSettingsScope scope(UsSettings());
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant(true).AsFloat(), -1);
    EXPECT_EQ(Variant(false).AsInteger(), 0);
    EXPECT_EQ(Variant(7).AsFloat(), 7);
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(" 2.5 ").AsFloat(), 2.5);
    EXPECT_EQ(Variant("9223372036854775807").AsInteger(), INT64_MAX);
    EXPECT_EQ(Variant::FromDate(45358.75).AsFloat(), 45358.75);
    EXPECT_EQ(Variant(45358.75).AsDateTime(), 45358.75);
    // Floats become integers by rounding halves to even.
    const struct { Variant v; int64_t i; } rounding[] = {
        {Variant(2.5), 2}, {Variant(3.5), 4}, {Variant(-2.5), -2}, {Variant(2.4999), 2}, {Variant(2.6L), 3},
        {Variant("2.5"), 2}, {Variant("-3.5"), -4},
    };
    for (const auto& c : rounding) EXPECT_EQ(c.v.AsInteger(), c.i) << c.v.AsString();
    EXPECT_THROW(Variant(1e30).AsInteger(), EVariantError);
    EXPECT_THROW(Variant(std::numeric_limits<double>::quiet_NaN()).AsInteger(), EVariantError);
    // Malformed text raises EConvertError naming the text.
    try {
        (void)Variant("1,5").AsFloat();
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'1,5' is not a valid floating point value");
    }
    EXPECT_THROW(Variant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(Variant("").AsFloat(), EConvertError);
    FormatSettingsScope german(GermanSettings());
    EXPECT_EQ(Variant("1,5").AsFloat(), 1.5);
    EXPECT_THROW(Variant("1.5").AsFloat(), EConvertError);
}

TEST(VariantTest, BooleanConversions) {
    FormatSettingsScope scope(UsSettings());
    const struct { Variant v; bool expected; } cases[] = {
        {Variant(true), true}, {Variant(false), false}, {Variant(), false},
        {Variant(0), false}, {Variant(1), true}, {Variant(-1), true}, {Variant(0.0), false}, {Variant(0.25), true},
        {Variant("True"), true}, {Variant("true"), true}, {Variant("TRUE"), true}, {Variant("False"), false},
        {Variant("fAlSe"), false}, {Variant("0"), false}, {Variant("1"), true}, {Variant("-2.5"), true},
        {Variant::FromDate(0), false}, {Variant::FromDate(1.5), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.AsBoolean(), c.expected) << VarToStr(c.v);
    for (const char* bad : {"yes", "", "T", "Truee", "1,5"}) {
        try {
            (void)Variant(bad).AsBoolean();
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message.find("(String) into type (Boolean)"), std::string::npos) << e.Message;
        }
    }
    EXPECT_TRUE(static_cast<bool>(Variant("true")));
}

TEST(VariantTest, DateConversions) {
    FormatSettingsScope scope(UsSettings());
    EXPECT_EQ(Variant("3/7/2024").AsDateTime(), EncodeDate(2024, 3, 7));
    EXPECT_EQ(Variant("3/7/2024 12:00").AsDateTime(), EncodeDate(2024, 3, 7) + 0.5);
    EXPECT_EQ(Variant(Variant::FromDate(45358.5).AsString()).AsDateTime(), 45358.5);
    EXPECT_THROW(Variant("not a date").AsDateTime(), EConvertError);
}

TEST(VariantTest, EqualityAndOrdering) {
    FormatSettingsScope scope(UsSettings());
    const struct { Variant a, b; int order; } cases[] = {
        {Variant(1), Variant(1.0), 0},
        {Variant(1), Variant(1.0L), 0},
        {Variant(1), Variant(2), -1},
        {Variant(2.5), Variant(2), 1},
        {Variant(true), Variant(-1), 0},        // True is -1
        {Variant(false), Variant(0), 0},
        {Variant("10"), Variant(9), 1},         // numeric text compares as a number
        {Variant("1.5"), Variant(1.5), 0},
        {Variant("abc"), Variant("abd"), -1},
        {Variant("abc"), Variant("ABC"), 1},    // text comparison is case-sensitive
        {Variant("10"), Variant("9"), -1},      // two strings compare as text
        {Variant("x"), Variant(5), 1},          // text that is no number compares as text: "x" > "5"
        {Variant("True"), Variant(true), 0},
        {Variant::FromDate(45358), Variant(45358), 0},
        {Variant::FromDate(EncodeDate(2024, 3, 7)), Variant("3/7/2024"), 0},
        {Variant(), Variant::Null(), -1},       // Unassigned, then Null, then values
        {Variant::Null(), Variant(-1e300), -1},
        {Variant(), Variant(""), -1},
        {Variant(), Variant(), 0},
        {Variant::Null(), Variant::Null(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VarToStr(c.a) + " vs " + VarToStr(c.b));
        EXPECT_EQ(c.a.Compare(c.b), c.order);
        EXPECT_EQ(c.b.Compare(c.a), -c.order);
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
    }
}

} // namespace
} // namespace vcl
