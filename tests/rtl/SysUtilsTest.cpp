#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace vcl {
namespace {

TEST(SysUtilsTest, AbstractErrorRaisesWithThePlatformMessage) {
    try {
        AbstractError();
        FAIL() << "no exception";
    } catch (const EAbstractError& e) {
        EXPECT_EQ(e.Message, "Abstract Error");
        EXPECT_STREQ(e.what(), "Abstract Error");
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int text;   // sign of AnsiCompareText
    int str;    // sign of AnsiCompareStr
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(SysUtilsTest, CompareTextFoldsAsciiAndLatinLetters) {
    const CompareCase cases[] = {
        {"abc", "ABC", 0, 1},
        {"abc", "abd", -1, -1},
        {"Abd", "abc", 1, -1},
        {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"\xC3\x84rger", "\xC3\xA4RGER", 0, -1},     // Ärger / äRGER
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0, -1},   // Été / éTÉ
        {"\xC3\x97", "\xC3\xB7", -1, -1},            // × and ÷ are not a letter pair
        {"\xD0\x90\xD0\x91", "\xD0\xB0\xD0\xB1", 0, -1},   // Cyrillic АБ / аб
        {"z", "\xC3\xA4", 1, -1},                    // ä sorts with a ...
        {"\xC3\x84rger", "Asche", -1, 1},            // ... between Apfel and Asche
        {"Apfel", "\xC3\xA4rger", -1, -1},
        {"\xC3\x84rger", "arger", 1, 1},             // equal letters: the accent decides
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9te", 1, 1},
        {"\xC3\x9F", "s", 1, 1},                     // ß has no single base letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.text);
        EXPECT_EQ(Sign(AnsiCompareStr(c.a, c.b)), c.str);
        EXPECT_EQ(SameText(c.a, c.b), c.text == 0);
    }
    EXPECT_EQ(AnsiUpperCase("stra\xC3\x9F" "e \xC3\xA4\xC3\xB6\xC3\xBC \xC3\xBF x1"), "STRA\xC3\x9F" "E \xC3\x84\xC3\x96\xC3\x9C \xC5\xB8 X1");
    EXPECT_EQ(AnsiLowerCase("ABC \xC3\x84\xC3\x96\xC3\x9C \xC5\x81"), "abc \xC3\xA4\xC3\xB6\xC3\xBC \xC5\x82");
}

TEST(SysUtilsTest, TrimRemovesBlanksAndControlCharacters) {
    struct { const char* in; const char* both; const char* left; const char* right; } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\r\nx\x01", "x", "x\x01", "\t\r\nx"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"\xC3\xA4 ", "\xC3\xA4", "\xC3\xA4 ", "\xC3\xA4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.in), c.both);
        EXPECT_EQ(TrimLeft(c.in), c.left);
        EXPECT_EQ(TrimRight(c.in), c.right);
    }
}

TEST(SysUtilsTest, IntToStrAndIntToHex) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFFFFFFFFFF");
}

struct IntCase {
    const char* text;
    bool ok32;
    int v32;
    bool ok64;
    int64_t v64;
};

TEST(SysUtilsTest, StrToIntAcceptsDecimalAndHexWithinRange) {
    const IntCase cases[] = {
        {"0", true, 0, true, 0},
        {"123", true, 123, true, 123},
        {"  -17  ", true, -17, true, -17},
        {"+5", true, 5, true, 5},
        {"$FF", true, 255, true, 255},
        {"0x1f", true, 31, true, 31},
        {"-$10", true, -16, true, -16},
        {"$FFFFFFFF", true, -1, true, 0xFFFFFFFFLL},
        {"2147483647", true, INT_MAX, true, INT_MAX},
        {"-2147483648", true, INT_MIN, true, INT_MIN},
        {"2147483648", false, 0, true, 2147483648LL},
        {"-2147483649", false, 0, true, -2147483649LL},
        {"9223372036854775807", false, 0, true, INT64_MAX},
        {"-9223372036854775808", false, 0, true, INT64_MIN},
        {"9223372036854775808", false, 0, false, 0},
        {"$1FFFFFFFF", false, 0, true, 0x1FFFFFFFFLL},
        {"$FFFFFFFFFFFFFFFF", false, 0, true, -1},
        {"$10000000000000000", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"   ", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"$", false, 0, false, 0},
        {"12a", false, 0, false, 0},
        {"1 2", false, 0, false, 0},
        {"1.0", false, 0, false, 0},
        {"1,000", false, 0, false, 0},
        {"--1", false, 0, false, 0},
        {"$G", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int v32 = 99;
        EXPECT_EQ(TryStrToInt(c.text, v32), c.ok32);
        if (c.ok32) {
            EXPECT_EQ(v32, c.v32);
            EXPECT_EQ(StrToInt(c.text), c.v32);
        } else {
            EXPECT_EQ(v32, 99) << "a failed conversion must leave the value alone";
            EXPECT_EQ(StrToIntDef(c.text, -7), -7);
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message, "'" + std::string(c.text) + "' is not a valid integer value");
            }
        }
        int64_t v64 = 0;
        EXPECT_EQ(TryStrToInt64(c.text, v64), c.ok64);
        if (c.ok64) {
            EXPECT_EQ(v64, c.v64);
        } else {
            EXPECT_THROW(StrToInt64(c.text), EConvertError);
        }
    }
}

TEST(SysUtilsTest, FormatSubstitutesCheckedArguments) {
    FormatSettingsScope scope(DefaultFormatSettings());
    struct { const char* expected; String actual; } cases[] = {
        {"a 1 b", Format("a %d b", {1})},
        {"x=-42;", Format("x=%d;", {-42})},
        {"[   7]", Format("[%4d]", {7})},
        {"[7   ]", Format("[%-4d]", {7})},
        {"[-0012]", Format("[%.4d]", {-12})},
        {"Hi Bob", Format("%s %s", {"Hi", String("Bob")})},
        {"[ab   ]", Format("[%-5s]", {"ab"})},
        {"[abc]", Format("[%.3s]", {"abcdef"})},
        {"[ \xC3\xA4]", Format("[%2s]", {"\xC3\xA4"})},   // width counts characters
        {"100%", Format("%d%%", {100})},
        {"FF", Format("%x", {255})},
        {"FFFFFFFF", Format("%x", {-1})},
        {"0000001A", Format("%.8x", {26})},
        {"1.50", Format("%f", {1.5})},
        {"3", Format("%.0f", {2.5})},
        {"0.13", Format("%.2f", {0.125})},
        {"1,234.50", Format("%n", {1234.5})},
        {"1.23450000000000E+003", Format("%e", {1234.5})},
        {"1.2E+003", Format("%.2e", {1234.5})},
        {"1234.5", Format("%g", {1234.5})},
        {"$1,234.50", Format("%m", {1234.5})},
        {"($1,234.5)", Format("%.1m", {-1234.5})},
        {"0.1", Format("%g", {0.1})},
        {"b a", Format("%1:s %0:s", {"a", "b"})},
        {"b c", Format("%1:s %s", {"a", "b", "c"})},
        {"no args", Format("no args", {})},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(SysUtilsTest, FormatRaisesOnMismatchedOrMissingArguments) {
    struct { const char* fmt; std::initializer_list<FormatArg> args; const char* message; } cases[] = {
        {"%d", {"text"}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {1}, "Format '%s' invalid or incompatible with argument"},
        {"%f", {1}, "Format '%f' invalid or incompatible with argument"},
        {"%x", {1.5}, "Format '%x' invalid or incompatible with argument"},
        {"%d %d", {1}, "No argument for format '%d %d'"},
        {"%", {1}, "Format '%' invalid or incompatible with argument"},
        {"%5", {1}, "Format '%5' invalid or incompatible with argument"},
        {"%q", {1}, "Format '%q' invalid or incompatible with argument"},
        {"%.x", {1}, "Format '%.x' invalid or incompatible with argument"},
        {"%3:d", {1}, "No argument for format '%3:d'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fmt);
        try {
            Format(c.fmt, c.args);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

TEST(Utf8Test, EncodesAndMeasuresCodePoints) {
    struct { Char c; const char* bytes; } cases[] = {
        {U'A', "A"},
        {0xE4, "\xC3\xA4"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},      // a surrogate is not a character
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        String s = Utf8Encode(c.c);
        EXPECT_EQ(s, c.bytes);
        EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(s[0])), static_cast<int>(s.size()));
        size_t i = 0;
        Char back = Utf8Next(s, i);
        EXPECT_EQ(i, s.size());
        if (c.c <= 0x10FFFF && (c.c < 0xD800 || c.c > 0xDFFF)) {
            EXPECT_EQ(back, c.c);
        }
    }
    EXPECT_EQ(Utf8SequenceLength(0x80), 1);
    EXPECT_EQ(Utf8SequenceLength(0xFF), 1);
    String appended = "x";
    AppendUtf8(appended, 0xE9);
    EXPECT_EQ(appended, "x\xC3\xA9");
}

TEST(Utf8Test, MalformedBytesDecodeToReplacementAndAlwaysAdvance) {
    struct { const char* bytes; std::u32string chars; } cases[] = {
        {"a\x80" "b", U"a\uFFFDb"},                 // stray continuation byte
        {"\xC3", U"\uFFFD"},                        // truncated at the end
        {"\xE2\x82" "x", U"\uFFFDx"},               // truncated before an ASCII byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},              // overlong lead bytes never start a sequence
        {"\xE0\x80\xAF", U"\uFFFD"},                // overlong three-byte form
        {"\xED\xA0\x80", U"\uFFFD"},                // encoded surrogate
        {"\xF8\x88", U"\uFFFD\uFFFD"},
        {"ok \xC3\xA4\xE2\x82\xAC", U"ok \u00E4\u20AC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Utf8ToUtf32(c.bytes), c.chars);
        EXPECT_EQ(Utf8Length(c.bytes), c.chars.size());
    }
    EXPECT_EQ(Utf32ToUtf8(U"\u00E4\u20AC!"), "\xC3\xA4\xE2\x82\xAC!");
    size_t end = 0;
    EXPECT_EQ(Utf8Next("", end), Char(0xFFFD));
    EXPECT_EQ(end, 0u);
}

TEST(Utf8Test, PrevStepsBackOverWholeSequences) {
    const std::string s = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
    // Walking backwards visits the same starts as walking forwards.
    std::vector<size_t> forward;
    for (size_t i = 0; i < s.size(); Utf8Next(s, i)) forward.push_back(i);
    std::vector<size_t> backward;
    for (size_t i = s.size(); i > 0;) {
        i = Utf8Prev(s, i);
        backward.insert(backward.begin(), i);
    }
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(Utf8Prev(s, 0), 0u);
    // Continuation bytes without a lead stand alone.
    EXPECT_EQ(Utf8Prev("a\x80\x80", 3), 2u);
    EXPECT_EQ(Utf8Prev("\xE2\x82", 2), 0u);   // a truncated sequence is one step, as Utf8Next reads it
}

} // namespace
} // namespace vcl
