#include "vcl/rtl/FloatFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/rtl/TestLocales.h"

namespace vcl {
namespace {

using test::GermanSettings;
using test::SwapSeparators;
using test::UsSettings;

const Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
const Extended kInf = std::numeric_limits<Extended>::infinity();

struct FloatCase {
    Extended value;
    TFloatFormat format;
    int precision;
    int digits;
    const char* us;   // the text with '.' decimals and ',' thousands
};

// Runs a table in both locales; the German text is the US one with the
// separators exchanged.
void RunFloatTable(const FloatCase* begin, const FloatCase* end) {
    for (const TFormatSettings& fs : {UsSettings(), GermanSettings()}) {
        FormatSettingsScope scope(fs);
        const bool german = fs.DecimalSeparator == ',';
        for (const FloatCase* c = begin; c != end; ++c) {
            const std::string expected = german ? SwapSeparators(c->us) : c->us;
            char value[64];
            std::snprintf(value, sizeof value, "%.20Lg", c->value);
            EXPECT_EQ(FloatToStrF(c->value, c->format, c->precision, c->digits), expected)
                << "value " << value << " format " << c->format << " precision " << c->precision << " digits "
                << c->digits << (german ? " (German)" : " (US)");
        }
    }
}

#define RUN_TABLE(t) RunFloatTable(std::begin(t), std::end(t))

TEST(FloatToStrFTest, GeneralUsesFixedFormUpToPrecisionIntegerDigits) {
    const FloatCase cases[] = {
        {0, ffGeneral, 15, 0, "0"},
        {-0.0L, ffGeneral, 15, 0, "0"},
        {1, ffGeneral, 15, 0, "1"},
        {-1, ffGeneral, 15, 0, "-1"},
        {0.5L, ffGeneral, 15, 0, "0.5"},
        {1.5L, ffGeneral, 15, 0, "1.5"},
        {-123.456L, ffGeneral, 15, 0, "-123.456"},
        {0.1L, ffGeneral, 15, 0, "0.1"},
        {0.1, ffGeneral, 15, 0, "0.1"},                 // the double 0.1000000000000000055...
        {0.1, ffGeneral, 17, 0, "0.10000000000000001"},
        {0.1, ffGeneral, 18, 0, "0.100000000000000006"},
        {0.3, ffGeneral, 15, 0, "0.3"},                 // the double 0.2999999999999999888...
        {1.0L / 3, ffGeneral, 15, 0, "0.333333333333333"},
        {2.0L / 3, ffGeneral, 15, 0, "0.666666666666667"},
        {100, ffGeneral, 15, 0, "100"},
        {1234567, ffGeneral, 15, 0, "1234567"},
        {123456.789L, ffGeneral, 15, 0, "123456.789"},
        {100000000000000.0L, ffGeneral, 15, 0, "100000000000000"},
        {999999999999999.0L, ffGeneral, 15, 0, "999999999999999"},
        {999999999999999.4L, ffGeneral, 15, 0, "999999999999999"},
        // The integer part needs more digits than Precision: exponent form.
        {1e15L, ffGeneral, 15, 0, "1E15"},
        {999999999999999.5L, ffGeneral, 15, 0, "1E15"},   // rounds up to 16 integer digits
        {3e15L, ffGeneral, 15, 0, "3E15"},
        {-1.5e15L, ffGeneral, 15, 0, "-1.5E15"},
        {123456789012345678.0L, ffGeneral, 15, 0, "1.23456789012346E17"},
        {1e15L, ffGeneral, 16, 0, "1000000000000000"},
        {1e100L, ffGeneral, 15, 0, "1E100"},
        {1e4000L, ffGeneral, 15, 0, "1E4000"},
        {LDBL_MAX, ffGeneral, 15, 0, "1.18973149535723E4932"},
        {-LDBL_MAX, ffGeneral, 18, 0, "-1.18973149535723177E4932"},
        // Small values: fixed down to 0.00001, exponent form below.
        {0.001L, ffGeneral, 15, 0, "0.001"},
        {0.0001L, ffGeneral, 15, 0, "0.0001"},
        {0.00001L, ffGeneral, 15, 0, "0.00001"},
        {0.00001234L, ffGeneral, 15, 0, "0.00001234"},
        {-0.00001L, ffGeneral, 15, 0, "-0.00001"},
        {0.000001L, ffGeneral, 15, 0, "1E-6"},
        {0.0000012345L, ffGeneral, 15, 0, "1.2345E-6"},
        {0.0000099999996L, ffGeneral, 6, 0, "0.00001"},      // rounding lifts it into fixed form
        {0.00000999999L, ffGeneral, 6, 0, "9.99999E-6"},
        {1e-100L, ffGeneral, 15, 0, "1E-100"},
        {-2.5e-300L, ffGeneral, 15, 0, "-2.5E-300"},
        {LDBL_MIN, ffGeneral, 15, 0, "3.36210314311209E-4932"},
        {LDBL_TRUE_MIN, ffGeneral, 15, 0, "3.64519953188247E-4951"},
        // Digits is the minimum number of exponent digits, without a '+'.
        {1e15L, ffGeneral, 15, 2, "1E15"},
        {1e15L, ffGeneral, 15, 3, "1E015"},
        {1e15L, ffGeneral, 15, 4, "1E0015"},
        {1e15L, ffGeneral, 15, 9, "1E0015"},
        {0.000001L, ffGeneral, 15, 2, "1E-06"},
        {1.25e-7L, ffGeneral, 15, 3, "1.25E-007"},
        {12.5L, ffGeneral, 15, 3, "12.5"},
        {kNaN, ffGeneral, 15, 0, "NAN"},
        {kInf, ffGeneral, 15, 0, "INF"},
        {-kInf, ffGeneral, 15, 0, "-INF"},
    };
    RUN_TABLE(cases);
}

TEST(FloatToStrFTest, GeneralRoundsHalvesAwayFromZeroOnTheDecimalValue) {
    const FloatCase cases[] = {
        {0.125L, ffGeneral, 2, 0, "0.13"},     // exactly a half in binary
        {-0.125L, ffGeneral, 2, 0, "-0.13"},
        {0.125L, ffGeneral, 1, 0, "0.1"},
        {0.375L, ffGeneral, 2, 0, "0.38"},
        {0.5L, ffGeneral, 1, 0, "0.5"},
        {1.5L, ffGeneral, 1, 0, "2"},
        {2.5L, ffGeneral, 1, 0, "3"},
        {-2.5L, ffGeneral, 1, 0, "-3"},
        {3.5L, ffGeneral, 1, 0, "4"},
        {0.15, ffGeneral, 1, 0, "0.1"},        // the double is 0.1499999999999999944...
        {0.45, ffGeneral, 1, 0, "0.5"},        // the double is 0.4500000000000000111...
        {1.005, ffGeneral, 3, 0, "1"},         // 1.00499999999999989...: "1.00", trailing zeros removed
        {2.675, ffGeneral, 3, 0, "2.67"},      // 2.67499999999999982...
        {1.25L, ffGeneral, 2, 0, "1.3"},
        {1.35L, ffGeneral, 2, 0, "1.4"},
        {12345, ffGeneral, 5, 0, "12345"},
        {123455, ffGeneral, 5, 0, "1.2346E5"},
        {123454, ffGeneral, 5, 0, "1.2345E5"},
        {99999, ffGeneral, 4, 0, "1E5"},
        {999999.4L, ffGeneral, 6, 0, "999999"},
        {999999.5L, ffGeneral, 6, 0, "1E6"},   // 1000000 has 7 integer digits
        {999999.5L, ffGeneral, 7, 0, "999999.5"},
        {-999999.5L, ffGeneral, 6, 0, "-1E6"},
        {9.5L, ffGeneral, 1, 0, "1E1"},
        {0.95L, ffGeneral, 1, 0, "1"},
        {0.000095L, ffGeneral, 1, 0, "0.0001"},
        {1.0L / 3, ffGeneral, 0, 0, "0.3"},    // Precision below 1 acts as 1
        {2.0L / 3, ffGeneral, 30, 0, "0.666666666666666667"},   // and above 18 as 18
        {123.456L, ffGeneral, 4, 0, "123.5"},
        {123.456L, ffGeneral, 3, 0, "123"},
        {123.456L, ffGeneral, 2, 0, "1.2E2"},
    };
    RUN_TABLE(cases);
}

TEST(FloatToStrFTest, ExponentAlwaysShowsPrecisionDigitsAndASignedExponent) {
    const FloatCase cases[] = {
        {1234.5L, ffExponent, 15, 3, "1.23450000000000E+003"},
        {1234.5L, ffExponent, 5, 2, "1.2345E+03"},
        {1234.5L, ffExponent, 4, 2, "1.235E+03"},
        {-1234.5L, ffExponent, 5, 0, "-1.2345E+3"},
        {1234.5L, ffExponent, 5, 4, "1.2345E+0003"},
        {1234.5L, ffExponent, 5, 7, "1.2345E+0003"},
        {1, ffExponent, 1, 0, "1E+0"},
        {1, ffExponent, 3, 2, "1.00E+00"},
        {0, ffExponent, 5, 2, "0.0000E+00"},
        {-0.0L, ffExponent, 5, 2, "0.0000E+00"},
        {0.001L, ffExponent, 3, 4, "1.00E-0003"},
        {-0.000123456L, ffExponent, 4, 2, "-1.235E-04"},
        {9.9999L, ffExponent, 3, 2, "1.00E+01"},
        {2.5L, ffExponent, 1, 2, "3E+00"},
        {0.125L, ffExponent, 2, 1, "1.3E-1"},
        {1e100L, ffExponent, 3, 2, "1.00E+100"},
        {1e-4000L, ffExponent, 2, 4, "1.0E-4000"},
        {LDBL_MAX, ffExponent, 18, 4, "1.18973149535723177E+4932"},
        {LDBL_MAX, ffExponent, 25, 4, "1.18973149535723177E+4932"},
        {0.1, ffExponent, 18, 2, "1.00000000000000006E-01"},
        {kNaN, ffExponent, 5, 2, "NAN"},
        {-kInf, ffExponent, 5, 2, "-INF"},
    };
    RUN_TABLE(cases);
}

TEST(FloatToStrFTest, FixedShowsDigitsDecimalsAndSwitchesToExponentForm) {
    const FloatCase cases[] = {
        {1234.5678L, ffFixed, 15, 2, "1234.57"},
        {1234.5678L, ffFixed, 15, 0, "1235"},
        {1234.5678L, ffFixed, 15, 6, "1234.567800"},
        {-1234.5678L, ffFixed, 15, 1, "-1234.6"},
        {0, ffFixed, 15, 2, "0.00"},
        {0, ffFixed, 15, 0, "0"},
        {-0.0L, ffFixed, 15, 2, "0.00"},
        {0.125L, ffFixed, 15, 2, "0.13"},
        {-0.125L, ffFixed, 15, 2, "-0.13"},
        {0.005, ffFixed, 15, 2, "0.01"},        // the double is 0.005000000000000000104...
        {0.0049999L, ffFixed, 15, 2, "0.00"},
        {-0.001L, ffFixed, 15, 2, "0.00"},      // rounds to zero: no sign
        {-0.005L, ffFixed, 15, 2, "-0.01"},
        {0.0005L, ffFixed, 15, 2, "0.00"},
        {1.015, ffFixed, 15, 2, "1.01"},        // the double is 1.01499999999999990230...
        {8.345, ffFixed, 15, 2, "8.35"},        // the double is 8.34500000000000063948...
        {99.995, ffFixed, 15, 2, "100.00"},     // the double is 99.99500000000000454747...
        {99.996L, ffFixed, 15, 2, "100.00"},
        {0.5L, ffFixed, 15, 0, "1"},
        {0.4L, ffFixed, 15, 0, "0"},
        {1.5L, ffFixed, 15, 0, "2"},
        {2.5L, ffFixed, 15, 0, "3"},
        {-2.5L, ffFixed, 15, 0, "-3"},
        {123.456L, ffFixed, 15, 5, "123.45600"},
        {0.0123L, ffFixed, 15, 4, "0.0123"},
        {0.0123L, ffFixed, 15, 3, "0.012"},
        {1e-20L, ffFixed, 15, 2, "0.00"},
        {0.1, ffFixed, 18, 18, "0.100000000000000006"},
        {0.1, ffFixed, 18, 25, "0.100000000000000006"},     // Digits above 18 acts as 18
        {1.0L / 3, ffFixed, 5, 8, "0.33333000"},           // Precision limits the digits shown
        // Precision limits the significant digits; zeros fill the decimals.
        {1234.5678L, ffFixed, 4, 2, "1235.00"},
        {1234.5678L, ffFixed, 6, 2, "1234.57"},
        {999999999999999.0L, ffFixed, 15, 2, "999999999999999.00"},
        // More integer digits than Precision: ffExponent with the same Precision.
        {1234.5678L, ffFixed, 3, 2, "1.23E+03"},
        {1e15L, ffFixed, 15, 2, "1.00000000000000E+15"},
        {-1e15L, ffFixed, 15, 0, "-1.00000000000000E+15"},
        {1e18L, ffFixed, 18, 0, "1.00000000000000000E+18"},
        {99999.5L, ffFixed, 5, 0, "1.0000E+5"},           // the rounded value has 6 integer digits
        {99999.4L, ffFixed, 5, 0, "99999"},
        {1e100L, ffFixed, 15, 2, "1.00000000000000E+100"},
        {kInf, ffFixed, 15, 2, "INF"},
        {kNaN, ffFixed, 15, 2, "NAN"},
    };
    RUN_TABLE(cases);
}

TEST(FloatToStrFTest, NumberGroupsThousands) {
    const FloatCase cases[] = {
        {1234567.891L, ffNumber, 15, 2, "1,234,567.89"},
        {-1234567.891L, ffNumber, 15, 2, "-1,234,567.89"},
        {100, ffNumber, 15, 0, "100"},
        {999, ffNumber, 15, 2, "999.00"},
        {1000, ffNumber, 15, 0, "1,000"},
        {-1000, ffNumber, 15, 0, "-1,000"},
        {999.995, ffNumber, 15, 2, "1,000.00"},       // the double is 999.99500000000000454...
        {999.994L, ffNumber, 15, 2, "999.99"},
        {123456789, ffNumber, 15, 0, "123,456,789"},
        {12345678, ffNumber, 15, 1, "12,345,678.0"},
        {0.5L, ffNumber, 15, 2, "0.50"},
        {-0.001L, ffNumber, 15, 2, "0.00"},
        {999999999999999.0L, ffNumber, 15, 0, "999,999,999,999,999"},
        {1e15L, ffNumber, 15, 2, "1.00000000000000E+15"},
        {1234.5678L, ffNumber, 4, 2, "1,235.00"},
        {kInf, ffNumber, 15, 2, "INF"},
    };
    RUN_TABLE(cases);
}

TEST(FloatToStrFTest, CurrencyUsesTheLocaleForms) {
    {
        FormatSettingsScope scope(UsSettings());
        EXPECT_EQ(FloatToStrF(1234.5L, ffCurrency, 15, 2), "$1,234.50");
        EXPECT_EQ(FloatToStrF(-1234.5L, ffCurrency, 15, 2), "($1,234.50)");
        EXPECT_EQ(FloatToStrF(-0.001L, ffCurrency, 15, 2), "$0.00");
    }
    {
        FormatSettingsScope scope(GermanSettings());
        EXPECT_EQ(FloatToStrF(1234.5L, ffCurrency, 15, 2), "1.234,50 \xE2\x82\xAC");
        EXPECT_EQ(FloatToStrF(-1234.5L, ffCurrency, 15, 2), "-1.234,50 \xE2\x82\xAC");
    }
    TFormatSettings fs = UsSettings();
    const struct { int format, negFormat; const char* positive; const char* negative; } forms[] = {
        {0, 1, "$1.50", "-$1.50"},   {1, 2, "1.50$", "$-1.50"},  {2, 3, "$ 1.50", "$1.50-"},
        {3, 4, "1.50 $", "(1.50$)"}, {0, 5, "$1.50", "-1.50$"},  {0, 6, "$1.50", "1.50-$"},
        {0, 7, "$1.50", "1.50$-"},   {0, 9, "$1.50", "-$ 1.50"}, {0, 10, "$1.50", "1.50 $-"},
        {0, 11, "$1.50", "$ 1.50-"}, {0, 12, "$1.50", "$ -1.50"}, {0, 13, "$1.50", "1.50- $"},
        {0, 14, "$1.50", "($ 1.50)"}, {0, 15, "$1.50", "(1.50 $)"},
    };
    for (const auto& f : forms) {
        fs.CurrencyFormat = f.format;
        fs.NegCurrFormat = f.negFormat;
        FormatSettingsScope scope(fs);
        EXPECT_EQ(FloatToStrF(1.5L, ffCurrency, 15, 2), f.positive);
        EXPECT_EQ(FloatToStrF(-1.5L, ffCurrency, 15, 2), f.negative) << f.negFormat;
    }
}

TEST(FloatToStrTest, IsGeneralWithFifteenDigits) {
    FormatSettingsScope scope(UsSettings());
    EXPECT_EQ(FloatToStr(3.14159265358979323846L), "3.14159265358979");
    EXPECT_EQ(FloatToStr(1e15L), "1E15");
    EXPECT_EQ(FloatToStr(-0.0L), "0");
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
}

struct ParseCase {
    const char* us;        // the text with '.' decimals
    bool ok;
    Extended value;
};

TEST(StrToFloatTest, AcceptsThePlatformSyntaxInBothLocales) {
    const ParseCase cases[] = {
        {"0", true, 0},
        {"1.5", true, 1.5L},
        {"-1.5", true, -1.5L},
        {"+1.5", true, 1.5L},
        {"  2.25  ", true, 2.25L},
        {".5", true, 0.5L},
        {"-.5", true, -0.5L},
        {"5.", true, 5},
        {"007", true, 7},
        {"1e3", true, 1000},
        {"1E+3", true, 1000},
        {"1.5e-3", true, 1.5e-3L},
        {"-2.5E-300", true, -2.5e-300L},
        {"0.1", true, 0.1L},                      // the nearest 80-bit value, not the double
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0L},
        {"3.14159265358979323846", true, 3.14159265358979323846L},
        {"1e4932", true, 1e4932L},
        {"1e-5000", true, 0},                     // below the smallest denormal
        {"1e5000", false, 0},                     // beyond the 80-bit range
        {"-1e5000", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1.2.3", false, 0},
        {"1,5", false, 0},                        // the other separator
        {"1,000", false, 0},                      // no thousands separators
        {"1 000", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"--1", false, 0},
        {"1.5x", false, 0},
        {"0x10", false, 0},
        {"1e3.5", false, 0},
        {"INF", false, 0},
        {"NAN", false, 0},
        {"\t1", false, 0},
        {"- 1", false, 0},
    };
    for (const TFormatSettings& fs : {UsSettings(), GermanSettings()}) {
        FormatSettingsScope scope(fs);
        const bool german = fs.DecimalSeparator == ',';
        for (const ParseCase& c : cases) {
            const std::string text = german ? SwapSeparators(c.us) : c.us;
            SCOPED_TRACE(text + (german ? " (German)" : " (US)"));
            Extended v = 42;
            ASSERT_EQ(TryStrToFloat(text, v), c.ok);
            if (c.ok) {
                EXPECT_EQ(v, c.value);
                EXPECT_EQ(StrToFloat(text), c.value);
                EXPECT_EQ(StrToFloatDef(text, 9), c.value);
            } else {
                EXPECT_EQ(v, 42) << "a failed conversion must leave the value alone";
                EXPECT_EQ(StrToFloatDef(text, 9), 9);
                try {
                    StrToFloat(text);
                    ADD_FAILURE() << "no exception";
                } catch (const EConvertError& e) {
                    EXPECT_EQ(e.Message, "'" + text + "' is not a valid floating point value");
                }
            }
        }
    }
    FormatSettingsScope scope(UsSettings());
    EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

TEST(StrToFloatTest, RoundTripsFloatToStrFWithEighteenDigits) {
    const Extended values[] = {1.0L / 3, -2.0L / 7, 1e-300L, 6.02214076e23L, 0.1L, 123456789.123456789L};
    for (const TFormatSettings& fs : {UsSettings(), GermanSettings()}) {
        FormatSettingsScope scope(fs);
        for (Extended v : values) {
            // 18 digits do not always recover the last bit of a 64-bit mantissa;
            // they must come within one unit of the 18th digit.
            const Extended back = StrToFloat(FloatToStrF(v, ffExponent, 18, 0));
            EXPECT_LE(std::fabs(back - v), std::fabs(v) * 1e-17L) << FloatToStrF(v, ffExponent, 18, 0);
        }
    }
}

TEST(IntFracTest, TruncateTowardZero) {
    const struct { Extended value, intPart, fracPart; } cases[] = {
        {2.75L, 2, 0.75L},
        {-2.75L, -2, -0.75L},
        {0.5L, 0, 0.5L},
        {-0.5L, -0.0L, -0.5L},
        {1e30L, 1e30L, 0},
        {7, 7, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(c.value), c.intPart);
        EXPECT_EQ(Frac(c.value), c.fracPart);
        EXPECT_EQ(Int(c.value) + Frac(c.value), c.value);
    }
    EXPECT_TRUE(std::isnan(Frac(kInf)));
    EXPECT_EQ(Int(-kInf), -kInf);
}

} // namespace
} // namespace vcl
