#include "vcl/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/rtl/TestLocales.h"

namespace vcl {
namespace {

using test::GermanSettings;
using test::UsSettings;

// The date and time as one value; before 1899-12-30 the time counts away from zero.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    const TDateTime date = EncodeDate(y, m, d);
    const TDateTime time = EncodeTime(h, n, s, ms);
    return date < 0 ? date - time : date + time;
}

int ThisYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

// The year a two-digit year means: the one ending in `yy` among the 100 years
// starting 50 years ago.
int WindowYear(int yy) {
    const int first = ThisYear() - 50;
    int y = first - first % 100 + yy;
    if (y < first) y += 100;
    return y;
}

TEST(DateTimeTest, EncodeDateCountsDaysFromTheEpoch) {
    const struct { int y, m, d; double serial; int dayOfWeek; } cases[] = {
        {1899, 12, 30, 0, 7},            // a Saturday
        {1899, 12, 31, 1, 1},
        {1899, 12, 29, -1, 6},
        {1900, 1, 1, 2, 2},
        {1900, 2, 28, 60, 4},
        {1900, 3, 1, 61, 5},             // 1900 is not a leap year
        {2000, 1, 1, 36526, 7},
        {2000, 2, 29, 36585, 3},
        {2024, 3, 7, 45358, 5},          // a Thursday
        {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6},
        {1752, 9, 14, -53797, 5},        // proleptic Gregorian throughout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek);
        EXPECT_EQ(DayOfWeek(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75), c.dayOfWeek);
    }
}

TEST(DateTimeTest, InvalidComponentsRaise) {
    const struct { int y, m, d; } dates[] = {
        {0, 1, 1}, {10000, 1, 1}, {2024, 0, 1}, {2024, 13, 1}, {2024, 1, 0}, {2024, 1, 32},
        {2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31},
    };
    for (const auto& c : dates) {
        TDateTime v = 5;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, v));
        EXPECT_EQ(v, 5);
        try {
            EncodeDate(c.y, c.m, c.d);
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "Invalid argument to date encode");
        }
    }
    const struct { int h, n, s, ms; } times[] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& c : times) {
        TDateTime v = 5;
        EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.ms, v));
        EXPECT_THROW(EncodeTime(c.h, c.n, c.s, c.ms), EConvertError);
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);
}

TEST(DateTimeTest, TimeIsTheFractionAndNegativeDatesCountForward) {
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    int h, n, s, ms;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
    DecodeTime(-1.25, h, n, s, ms);   // 29 December 1899, 06:00
    EXPECT_EQ(h, 6);
    int y, m, d;
    DecodeDate(-1.25, y, m, d);
    EXPECT_EQ(d, 29);
    // A time a hair before midnight rounds to midnight of the next day.
    DecodeDate(1.9999999999, y, m, d);
    DecodeTime(1.9999999999, h, n, s, ms);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(y, 1900);
    EXPECT_EQ(h + n + s + ms, 0);
    // Outside the calendar decoding gives zeros instead of garbage.
    DecodeDate(1e300, y, m, d);
    EXPECT_EQ(y + m + d, 0);
    DecodeDate(std::nan(""), y, m, d);
    EXPECT_EQ(y + m + d, 0);
}

TEST(DateTimeTest, ClockFunctionsAgree) {
    const TDateTime before = Now();
    const TDateTime today = Date();
    const TDateTime time = Time();
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    EXPECT_GE(today, std::trunc(before));
    EXPECT_GT(today, EncodeDate(2020, 1, 1));
}

struct DateTextCase {
    int y, m, d;
    const char* us;       // M/d/yyyy with '/'
    const char* german;   // dd.MM.yyyy
};

TEST(DateToStrTest, FollowsShortDateFormatAndDateSeparator) {
    const DateTextCase cases[] = {
        {2024, 3, 7, "3/7/2024", "07.03.2024"},
        {2024, 12, 25, "12/25/2024", "25.12.2024"},
        {1899, 12, 30, "12/30/1899", "30.12.1899"},
        {1899, 12, 29, "12/29/1899", "29.12.1899"},
        {1900, 1, 1, "1/1/1900", "01.01.1900"},
        {2000, 2, 29, "2/29/2000", "29.02.2000"},
        {1, 1, 1, "1/1/0001", "01.01.0001"},
        {999, 10, 5, "10/5/0999", "05.10.0999"},
        {9999, 12, 31, "12/31/9999", "31.12.9999"},
    };
    for (const auto& c : cases) {
        const TDateTime date = EncodeDate(c.y, c.m, c.d);
        {
            FormatSettingsScope scope(UsSettings());
            EXPECT_EQ(DateToStr(date), c.us);
            EXPECT_EQ(DateToStr(date < 0 ? date - 0.75 : date + 0.75), c.us) << "the time is not shown";
        }
        {
            FormatSettingsScope scope(GermanSettings());
            EXPECT_EQ(DateToStr(date), c.german);
        }
    }
    // '/' in the format stands for DateSeparator.
    const struct { const char* format; char sep; const char* text; } forms[] = {
        {"yyyy/MM/dd", '-', "2024-03-07"},
        {"dd/MM/yyyy", '/', "07/03/2024"},
        {"d/M/yy", '.', "7.3.24"},
        {"yy/M/d", '/', "24/3/7"},
        {"dd/MM/yyyy", '.', "07.03.2024"},
    };
    for (const auto& f : forms) {
        TFormatSettings fs = UsSettings();
        fs.ShortDateFormat = f.format;
        fs.DateSeparator = f.sep;
        FormatSettingsScope scope(fs);
        EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 7)), f.text) << f.format;
    }
}

TEST(FormatDateTimeTest, FormatLetters) {
    FormatSettingsScope scope(UsSettings());
    const TDateTime t = At(2024, 3, 7, 15, 4, 5, 123);
    const struct { const char* format; const char* text; } cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-07 15:04:05.123"},
        {"dddd, mmmm d, yyyy", "Thursday, March 7, 2024"},
        {"ddd mmm", "Thu Mar"},
        {"d m yy", "7 3 24"},
        {"dd mm yyyy", "07 03 2024"},
        {"h:mm", "15:04"},                    // m after h is the minute
        {"hh:mm:ss", "15:04:05"},
        {"h mm", "15 04"},
        {"mm/dd", "03/07"},
        {"h:n:s", "15:4:5"},
        {"h:mm am/pm", "3:04 pm"},
        {"H:MM AM/PM", "3:04 PM"},
        {"h a/p", "3 p"},
        {"hh:nn ampm", "03:04 PM"},
        {"z", "123"},
        {"'Date:' yyyy", "Date: 2024"},
        {"\"d\"d", "d7"},
        {"c", "3/7/2024 15:04:05"},
        {"ddddd", "3/7/2024"},
        {"dddddd", "Thursday, March 7, 2024"},
        {"t", "15:04"},
        {"tt", "15:04:05"},
        {"yyyy/mm/dd", "2024/03/07"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.text) << c.format;
    const struct { int h; const char* text; } hours[] = {
        {0, "12:30 AM"}, {11, "11:30 AM"}, {12, "12:30 PM"}, {23, "11:30 PM"},
    };
    for (const auto& c : hours) EXPECT_EQ(FormatDateTime("h:nn AM/PM", At(2024, 3, 7, c.h, 30)), c.text);
}

TEST(DateTimeToStrTest, OmitsTheTimeAtMidnight) {
    FormatSettingsScope scope(UsSettings());
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 7, 15, 4, 5)), "3/7/2024 15:04:05");
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 7)), "3/7/2024");
    EXPECT_EQ(DateTimeToStr(0.5), "12/30/1899 12:00:00");
    EXPECT_EQ(DateTimeToStr(-1.25), "12/29/1899 6:00:00");
    EXPECT_EQ(TimeToStr(At(2024, 3, 7, 9, 5)), "9:05:00");
    EXPECT_EQ(TimeToStr(0), "0:00:00");
    FormatSettingsScope german(GermanSettings());
    EXPECT_EQ(DateTimeToStr(At(2024, 3, 7, 9, 5, 1)), "07.03.2024 09:05:01");
}

struct ParseDateCase {
    const char* text;
    int y, m, d;   // y == 0: invalid; y == -1: this year; y < -1: the two-digit year -y - 100
};

void RunParseDateTable(const TFormatSettings& fs, const ParseDateCase* begin, const ParseDateCase* end) {
    FormatSettingsScope scope(fs);
    for (const ParseDateCase* c = begin; c != end; ++c) {
        SCOPED_TRACE(c->text);
        TDateTime v = -7;
        const bool ok = TryStrToDate(c->text, v);
        if (c->y == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(v, -7);
            try {
                StrToDate(c->text);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message, "'" + std::string(c->text) + "' is not a valid date");
            }
            continue;
        }
        const int year = c->y == -1 ? ThisYear() : c->y < -1 ? WindowYear(-c->y - 100) : c->y;
        ASSERT_TRUE(ok);
        EXPECT_EQ(v, EncodeDate(year, c->m, c->d));
        EXPECT_EQ(StrToDate(c->text), v);
    }
}

constexpr int Yy(int yy) { return -(yy + 100); }

TEST(StrToDateTest, MonthFirstLocale) {
    const ParseDateCase cases[] = {
        {"3/7/2024", 2024, 3, 7},
        {"03/07/2024", 2024, 3, 7},
        {"12/31/9999", 9999, 12, 31},
        {"1/1/0001", 1, 1, 1},
        {" 3/7/2024 ", 2024, 3, 7},
        {"3 / 7 / 2024", 2024, 3, 7},
        {"2/29/2024", 2024, 2, 29},
        {"3/7", -1, 3, 7},                  // no year: this year
        {"12/31", -1, 12, 31},
        {"3/7/24", Yy(24), 3, 7},           // two digits: the 50-year window
        {"3/7/99", Yy(99), 3, 7},
        {"3/7/00", Yy(0), 3, 7},
        {"3/7/75", Yy(75), 3, 7},
        {"3/7/76", Yy(76), 3, 7},
        {"3/7/5", Yy(5), 3, 7},
        {"2024/3/7", 2024, 3, 7},           // a four-digit first field is the year
        {"2/29/2023", 0, 0, 0},
        {"2/30/2024", 0, 0, 0},
        {"13/1/2024", 0, 0, 0},
        {"0/1/2024", 0, 0, 0},
        {"1/0/2024", 0, 0, 0},
        {"1/32/2024", 0, 0, 0},
        {"1/1/10000", 0, 0, 0},
        {"1/1/0", Yy(0), 1, 1},
        {"3-7-2024", 0, 0, 0},              // not the date separator
        {"3.7.2024", 0, 0, 0},
        {"", 0, 0, 0},
        {"   ", 0, 0, 0},
        {"abc", 0, 0, 0},
        {"3", 0, 0, 0},
        {"3/", 0, 0, 0},
        {"3/7/", 0, 0, 0},
        {"/3/7", 0, 0, 0},
        {"3//2024", 0, 0, 0},
        {"3/7/2024x", 0, 0, 0},
        {"3/7/2024 10:00", 0, 0, 0},        // a time is not part of a date
        {"3/7/20245", 0, 0, 0},
        {"-3/7/2024", 0, 0, 0},
        {"3/7/2024/1", 0, 0, 0},
        {"123/7/2024", 0, 0, 0},
    };
    RunParseDateTable(UsSettings(), std::begin(cases), std::end(cases));
}

TEST(StrToDateTest, DayFirstLocale) {
    const ParseDateCase cases[] = {
        {"7.3.2024", 2024, 3, 7},
        {"07.03.2024", 2024, 3, 7},
        {"31.12.1999", 1999, 12, 31},
        {"29.2.2024", 2024, 2, 29},
        {"31.12.99", Yy(99), 12, 31},
        {"1.1.50", Yy(50), 1, 1},
        {"7.3", -1, 3, 7},
        {"25.12", -1, 12, 25},
        {"2024.3.7", 2024, 3, 7},
        {"29.2.2023", 0, 0, 0},
        {"31.4.2024", 0, 0, 0},
        {"7/3/2024", 0, 0, 0},
        {"3.13.2024", 0, 0, 0},              // month 13
        {"7.3.2024.", 0, 0, 0},
        {"", 0, 0, 0},
    };
    RunParseDateTable(GermanSettings(), std::begin(cases), std::end(cases));
}

TEST(StrToDateTest, YearFirstLocale) {
    TFormatSettings fs = UsSettings();
    fs.ShortDateFormat = "yyyy/MM/dd";
    fs.DateSeparator = '-';
    const ParseDateCase cases[] = {
        {"2024-03-07", 2024, 3, 7},
        {"2024-3-7", 2024, 3, 7},
        {"24-3-7", Yy(24), 3, 7},
        {"3-7", -1, 3, 7},                   // month, day
        {"2024-13-01", 0, 0, 0},
        {"2024/03/07", 0, 0, 0},
    };
    RunParseDateTable(fs, std::begin(cases), std::end(cases));
}

TEST(StrToDateTest, RoundTripsDateToStr) {
    for (const TFormatSettings& fs : {UsSettings(), GermanSettings()}) {
        FormatSettingsScope scope(fs);
        for (TDateTime d : {EncodeDate(1, 1, 1), EncodeDate(1899, 12, 29), EncodeDate(2024, 2, 29), EncodeDate(9999, 12, 31)})
            EXPECT_EQ(StrToDate(DateToStr(d)), d) << DateToStr(d);
    }
}

TEST(StrToTimeTest, HoursMinutesSecondsAndAmPm) {
    FormatSettingsScope scope(UsSettings());
    const struct { const char* text; bool ok; int h, n, s, ms; } cases[] = {
        {"15:04:05", true, 15, 4, 5, 0},
        {"15:04", true, 15, 4, 0, 0},
        {" 9:05 ", true, 9, 5, 0, 0},
        {"0:00", true, 0, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59, 0},
        {"10:30:15.250", true, 10, 30, 15, 250},
        {"3:04 PM", true, 15, 4, 0, 0},
        {"3:04 pm", true, 15, 4, 0, 0},
        {"3:04PM", true, 15, 4, 0, 0},
        {"12:00 AM", true, 0, 0, 0, 0},
        {"12:30 PM", true, 12, 30, 0, 0},
        {"11:59:59 PM", true, 23, 59, 59, 0},
        {"10 PM", true, 22, 0, 0, 0},
        {"AM 9:15", true, 9, 15, 0, 0},
        {"13:00 PM", false, 0, 0, 0, 0},
        {"0:30 AM", false, 0, 0, 0, 0},
        {"24:00", false, 0, 0, 0, 0},
        {"10:60", false, 0, 0, 0, 0},
        {"10:30:60", false, 0, 0, 0, 0},
        {"10", false, 0, 0, 0, 0},
        {"10:", false, 0, 0, 0, 0},
        {"10:30:", false, 0, 0, 0, 0},
        {"10.30", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
        {"abc", false, 0, 0, 0, 0},
        {"10:30 XM", false, 0, 0, 0, 0},
        {"100:30", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime v = -3;
        ASSERT_EQ(TryStrToTime(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, EncodeTime(c.h, c.n, c.s, c.ms));
        } else {
            try {
                StrToTime(c.text);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message, "'" + std::string(c.text) + "' is not a valid time");
            }
        }
    }
    // The milliseconds after the decimal separator are read as a whole number, as the platform reads them.
    FormatSettingsScope german(GermanSettings());
    EXPECT_EQ(StrToTime("10:30:15,5"), EncodeTime(10, 30, 15, 5));
}

TEST(StrToDateTimeTest, DateThenOptionalTime) {
    FormatSettingsScope scope(UsSettings());
    EXPECT_EQ(StrToDateTime("3/7/2024 15:04:05"), At(2024, 3, 7, 15, 4, 5));
    EXPECT_EQ(StrToDateTime("3/7/2024"), At(2024, 3, 7));
    EXPECT_EQ(StrToDateTime("3/7/2024 3:04 PM"), At(2024, 3, 7, 15, 4));
    EXPECT_EQ(StrToDateTime("15:04"), EncodeTime(15, 4, 0, 0));
    EXPECT_EQ(StrToDateTime("12/29/1899 6:00"), -1.25);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(At(1899, 12, 29, 18, 30))), At(1899, 12, 29) - EncodeTime(18, 30, 0, 0));
    for (const char* bad : {"3/7/2024 x", "3/7/2024 25:00", "x 15:04", "", "3/7/2024 15:04 5"}) {
        try {
            StrToDateTime(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + std::string(bad) + "' is not a valid date and time");
        }
    }
}

TEST(SystemTimeTest, ConvertsBothWays) {
    const SYSTEMTIME st = DateTimeToSystemTime(At(2024, 3, 7, 15, 4, 5, 123));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 7);
    EXPECT_EQ(st.wDayOfWeek, 4);   // Thursday, 0 = Sunday
    EXPECT_EQ(st.wHour, 15);
    EXPECT_EQ(st.wMinute, 4);
    EXPECT_EQ(st.wSecond, 5);
    EXPECT_EQ(st.wMilliseconds, 123);
    EXPECT_EQ(SystemTimeToDateTime(st), At(2024, 3, 7, 15, 4, 5, 123));
    EXPECT_EQ(SystemTimeToDateTime(DateTimeToSystemTime(-1.25)), -1.25);
    SYSTEMTIME bad = st;
    bad.wMonth = 13;
    EXPECT_THROW(SystemTimeToDateTime(bad), EConvertError);
    bad = st;
    bad.wHour = 24;
    EXPECT_THROW(SystemTimeToDateTime(bad), EConvertError);
    bad = SYSTEMTIME{};   // year 0
    EXPECT_THROW(SystemTimeToDateTime(bad), EConvertError);
}

} // namespace
} // namespace vcl
