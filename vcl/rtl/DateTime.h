// TDateTime: days since 30 December 1899 (the integer part) plus the fraction
// of the day (the time). Negative values are days before 1899-12-30, whose
// fraction still counts forward from midnight (the platform's convention).
#pragma once

#include <cstdint>
#include <functional>

#include "vcl/rtl/FormatSettings.h"

namespace vcl {

using TDateTime = double;

// The Win32 SYSTEMTIME record, as month calendars exchange it.
struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;        // 1..12
    uint16_t wDayOfWeek = 0;    // 0 = Sunday
    uint16_t wDay = 0;          // 1..31
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

bool IsLeapYear(int Year);
int DaysInMonth(int Year, int Month);

// Raise EConvertError for components out of range (year 1..9999).
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec);
bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date);
bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec);
// 1 = Sunday .. 7 = Saturday, as the platform counts.
int DayOfWeek(TDateTime Date);

TDateTime Date();   // today, no time
TDateTime Time();   // now, no date
TDateTime Now();    // the local wall clock, or the source set below
// Replaces the wall clock Now, Date and Time read (a host's virtual clock);
// an empty function restores the system's local time.
void SetNowSource(std::function<TDateTime()> Source);

// ShortDateFormat with DateSeparator; e.g. "3/7/2024" for M/d/yyyy.
String DateToStr(TDateTime Date);
String TimeToStr(TDateTime Time);   // LongTimeFormat
// The date, then the time when it is not midnight.
String DateTimeToStr(TDateTime DateTime);
// Formats with the platform's format letters (d dd ddd dddd m mm mmm mmmm yy
// yyyy h hh n nn s ss z zzz am/pm ampm / : and quoted literals).
String FormatDateTime(std::string_view Format, TDateTime DateTime);

// Parses a date in the order of ShortDateFormat (d, m, y in that format's order)
// with DateSeparator; a missing year means this year, two-digit years use the
// platform's 50-year window. Anything else raises EConvertError
// "'<S>' is not a valid date".
TDateTime StrToDate(std::string_view S);
bool TryStrToDate(std::string_view S, TDateTime& Value);
TDateTime StrToTime(std::string_view S);           // "'<S>' is not a valid time"
bool TryStrToTime(std::string_view S, TDateTime& Value);
TDateTime StrToDateTime(std::string_view S);       // "'<S>' is not a valid date and time"
bool TryStrToDateTime(std::string_view S, TDateTime& Value);

SYSTEMTIME DateTimeToSystemTime(TDateTime DateTime);
TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime);   // EConvertError when invalid

} // namespace vcl
