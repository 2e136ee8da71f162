// TDateTime: calendar arithmetic, the clock, formatting and parsing.
//
//   EncodeDate / DecodeDate -> DaysFromCivil / CivilFromDays (proleptic Gregorian)
//   DecodeDate / DecodeTime -> SplitDateTime (day number + milliseconds, with carry)
//   DateToStr / TimeToStr / DateTimeToStr -> FormatDateTime -> AppendFormatted
//   StrToDate / StrToTime / StrToDateTime -> Scanner (ScanDate, ScanTime)
//
// A value's day is Trunc(Value); its time is |Frac(Value)|, so -1.25 is
// 29 December 1899, 06:00 (ComposeDateTime builds such values).
#include "vcl/rtl/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vcl {

namespace {

constexpr int64_t kMSecsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31 relative to 1899-12-30.
constexpr int64_t kMinDay = -693593;
constexpr int64_t kMaxDay = 2958465;

// Days from 1970-01-01 to y-m-d (Gregorian, any year).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);   // 1970 day number of TDateTime 0

// The day number and the time of day in milliseconds. A time that rounds to a
// whole day moves to midnight of the next day. False for values outside
// years 1..9999 (and NaN).
bool SplitDateTime(TDateTime value, int64_t& day, int64_t& msec) {
    if (!(value > double(kMinDay - 1) && value < double(kMaxDay + 1))) return false;
    const double whole = std::trunc(value);
    day = static_cast<int64_t>(whole);
    msec = static_cast<int64_t>(std::llround(std::fabs(value - whole) * double(kMSecsPerDay)));
    if (msec >= kMSecsPerDay) {
        msec -= kMSecsPerDay;
        ++day;
    }
    return day >= kMinDay && day <= kMaxDay;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
    return date < 0 ? date - time : date + time;
}

[[noreturn]] void RaiseInvalid(const char* what, std::string_view s) {
    throw EConvertError("'" + String(s) + "' is not a valid " + what);
}

} // namespace

bool IsLeapYear(int Year) { return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0); }

int DaysInMonth(int Year, int Month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12) return 0;
    return kDays[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime& Date) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > DaysInMonth(Year, Month)) return false;
    Date = static_cast<TDateTime>(DaysFromCivil(Year, Month, Day) - kEpochOffset);
    return true;
}

bool TryEncodeTime(int Hour, int Min, int Sec, int MSec, TDateTime& Time) {
    if (Hour < 0 || Hour > 23 || Min < 0 || Min > 59 || Sec < 0 || Sec > 59 || MSec < 0 || MSec > 999) return false;
    Time = static_cast<TDateTime>(((int64_t(Hour) * 60 + Min) * 60 + Sec) * 1000 + MSec) / double(kMSecsPerDay);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime d;
    if (!TryEncodeDate(Year, Month, Day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(int Hour, int Min, int Sec, int MSec) {
    TDateTime t;
    if (!TryEncodeTime(Hour, Min, Sec, MSec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
    int64_t day, msec;
    if (!SplitDateTime(Date, day, msec)) {
        Year = Month = Day = 0;
        return;
    }
    CivilFromDays(day + kEpochOffset, Year, Month, Day);
}

void DecodeTime(TDateTime Time, int& Hour, int& Min, int& Sec, int& MSec) {
    int64_t day, msec;
    if (!SplitDateTime(Time, day, msec)) {
        // Outside the calendar only the fraction means anything.
        msec = std::isfinite(Time) ? std::llround(std::fabs(Time - std::trunc(Time)) * double(kMSecsPerDay)) % kMSecsPerDay : 0;
    }
    Hour = static_cast<int>(msec / 3600000);
    Min = static_cast<int>(msec / 60000 % 60);
    Sec = static_cast<int>(msec / 1000 % 60);
    MSec = static_cast<int>(msec % 1000);
}

int DayOfWeek(TDateTime Date) {
    int64_t day, msec;
    if (!SplitDateTime(Date, day, msec)) day = 0;
    // Day 0 (1899-12-30) was a Saturday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

namespace {
std::function<TDateTime()>& NowSource() {
    static std::function<TDateTime()> source;
    return source;
}
} // namespace

void SetNowSource(std::function<TDateTime()> Source) { NowSource() = std::move(Source); }

TDateTime Now() {
    if (const auto& source = NowSource()) return source();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms < 0 ? 0 : ms);
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
    const TDateTime n = Now();
    return n - std::trunc(n);
}

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

namespace {

struct DateParts {
    int year = 0, month = 0, day = 0, dayOfWeek = 1;
    int hour = 0, minute = 0, second = 0, msec = 0;
    bool hasTime = false;
};

DateParts Parts(TDateTime value) {
    DateParts p;
    DecodeDate(value, p.year, p.month, p.day);
    DecodeTime(value, p.hour, p.minute, p.second, p.msec);
    p.dayOfWeek = DayOfWeek(value);
    p.hasTime = p.hour != 0 || p.minute != 0 || p.second != 0 || p.msec != 0;
    return p;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view what) {
    if (s.size() - at < what.size()) return false;
    for (size_t k = 0; k < what.size(); ++k)
        if (Lower(s[at + k]) != Lower(what[k])) return false;
    return true;
}

void AppendNumber(String& out, int value, int minDigits) {
    String n = std::to_string(value);
    if (static_cast<int>(n.size()) < minDigits) out.append(size_t(minDigits) - n.size(), '0');
    out += n;
}

// True when an am/pm specifier follows position `from` outside quoted text:
// the hours before it count 1..12.
bool TwelveHourAhead(std::string_view fmt, size_t from) {
    char quote = 0;
    for (size_t i = from; i < fmt.size(); ++i) {
        if (quote != 0) {
            if (fmt[i] == quote) quote = 0;
        } else if (fmt[i] == '"' || fmt[i] == '\'') {
            quote = fmt[i];
        } else if (StartsWithNoCase(fmt, i, "am/pm") || StartsWithNoCase(fmt, i, "a/p") || StartsWithNoCase(fmt, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void AppendFormatted(String& out, std::string_view fmt, const DateParts& p, const TFormatSettings& fs, int depth) {
    if (depth > 2) return;   // ddddd / c inside the formats they name would recurse forever
    bool lastWasHour = false;
    size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        const char lc = Lower(c);
        size_t run = 1;
        while (i + run < fmt.size() && Lower(fmt[i + run]) == lc) ++run;
        bool isHour = false;
        switch (lc) {
        case '"':
        case '\'': {
            size_t end = fmt.find(c, i + 1);
            if (end == std::string_view::npos) end = fmt.size();
            out.append(fmt.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        case 'c':
            AppendFormatted(out, fs.ShortDateFormat, p, fs, depth + 1);
            if (p.hasTime) {
                out.push_back(' ');
                AppendFormatted(out, fs.LongTimeFormat, p, fs, depth + 1);
            }
            run = 1;
            break;
        case 'd':
            if (run == 1 || run == 2) AppendNumber(out, p.day, int(run));
            else if (run == 3) out += fs.ShortDayNames[size_t(p.dayOfWeek - 1)];
            else if (run == 4) out += fs.LongDayNames[size_t(p.dayOfWeek - 1)];
            else if (run == 5) AppendFormatted(out, fs.ShortDateFormat, p, fs, depth + 1);
            else AppendFormatted(out, fs.LongDateFormat, p, fs, depth + 1);
            break;
        case 'm':
            if (lastWasHour) {
                run = std::min<size_t>(run, 2);
                AppendNumber(out, p.minute, int(run));
            } else if (run <= 2) {
                AppendNumber(out, p.month, int(run));
            } else if (p.month >= 1) {
                out += run == 3 ? fs.ShortMonthNames[size_t(p.month - 1)] : fs.LongMonthNames[size_t(p.month - 1)];
            }
            break;
        case 'y':
            if (run <= 2) AppendNumber(out, p.year % 100, 2);
            else AppendNumber(out, p.year, 4);
            break;
        case 'h': {
            run = std::min<size_t>(run, 2);
            int h = p.hour;
            if (TwelveHourAhead(fmt, i + run)) {
                h %= 12;
                if (h == 0) h = 12;
            }
            AppendNumber(out, h, int(run));
            isHour = true;
            break;
        }
        case 'n':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, p.minute, int(run));
            break;
        case 's':
            run = std::min<size_t>(run, 2);
            AppendNumber(out, p.second, int(run));
            break;
        case 'z':
            AppendNumber(out, p.msec, run >= 3 ? 3 : 1);
            run = std::min<size_t>(run, 3);
            break;
        case 't':
            run = std::min<size_t>(run, 2);
            AppendFormatted(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, fs, depth + 1);
            break;
        case 'a':
            if (StartsWithNoCase(fmt, i, "am/pm")) {
                const bool upper = c == 'A';
                out += p.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
                run = 5;
            } else if (StartsWithNoCase(fmt, i, "a/p")) {
                const bool upper = c == 'A';
                out += p.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
                run = 3;
            } else if (StartsWithNoCase(fmt, i, "ampm")) {
                out += p.hour < 12 ? fs.TimeAMString : fs.TimePMString;
                run = 4;
            } else {
                out.push_back(c);
                run = 1;
            }
            break;
        case '/':
            out.push_back(fs.DateSeparator);
            run = 1;
            break;
        case ':':
            out.push_back(fs.TimeSeparator);
            run = 1;
            break;
        default:
            out.push_back(c);
            run = 1;
            i += run;
            continue;   // literals do not break an hour-minute pair ("h:mm", "h mm")
        }
        lastWasHour = isHour || (lastWasHour && (lc == '/' || lc == ':'));
        i += run;
    }
}

} // namespace

String FormatDateTime(std::string_view Format, TDateTime DateTime) {
    String out;
    AppendFormatted(out, Format, Parts(DateTime), FormatSettings(), 0);
    return out;
}

String DateToStr(TDateTime Date) { return FormatDateTime(FormatSettings().ShortDateFormat, Date); }
String TimeToStr(TDateTime Time) { return FormatDateTime(FormatSettings().LongTimeFormat, Time); }
String DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

namespace {

int CurrentYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    void Blanks() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() {
        Blanks();
        return pos_ >= s_.size();
    }
    bool Char(char c) {
        Blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Up to maxDigits digits; `digits` is how many were read.
    bool Number(int& value, int& digits, int maxDigits) {
        Blanks();
        value = 0;
        digits = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            if (++digits > maxDigits) return false;
            value = value * 10 + (s_[pos_++] - '0');
        }
        return digits > 0;
    }
    bool Text(std::string_view what) {
        Blanks();
        if (what.empty() || !StartsWithNoCase(s_, pos_, what)) return false;
        pos_ += what.size();
        return true;
    }
    size_t Pos() const { return pos_; }
    void SetPos(size_t p) { pos_ = p; }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

enum class DateOrder { MDY, DMY, YMD };

DateOrder OrderOf(std::string_view shortDateFormat) {
    for (char c : shortDateFormat) {
        switch (Lower(c)) {
        case 'd': return DateOrder::DMY;
        case 'y': return DateOrder::YMD;
        case 'm': return DateOrder::MDY;
        default: break;
        }
    }
    return DateOrder::MDY;
}

bool ScanDate(Scanner& sc, const TFormatSettings& fs, TDateTime& value) {
    int n1, n2, n3 = 0, l1, l2, l3 = 0;
    if (!sc.Number(n1, l1, 4) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2, 4)) return false;
    const bool threeParts = sc.Char(fs.DateSeparator);
    if (threeParts && !sc.Number(n3, l3, 4)) return false;
    DateOrder order = OrderOf(fs.ShortDateFormat);
    // A four-digit first field can only be a year.
    if (threeParts && l1 == 4) order = DateOrder::YMD;
    int year, yearDigits, month, day, monthDigits, dayDigits;
    if (!threeParts) {
        year = CurrentYear();
        yearDigits = 4;
        if (order == DateOrder::DMY) {
            day = n1, dayDigits = l1, month = n2, monthDigits = l2;
        } else {   // MDY and YMD both read month, day
            month = n1, monthDigits = l1, day = n2, dayDigits = l2;
        }
    } else if (order == DateOrder::MDY) {
        month = n1, monthDigits = l1, day = n2, dayDigits = l2, year = n3, yearDigits = l3;
    } else if (order == DateOrder::DMY) {
        day = n1, dayDigits = l1, month = n2, monthDigits = l2, year = n3, yearDigits = l3;
    } else {
        year = n1, yearDigits = l1, month = n2, monthDigits = l2, day = n3, dayDigits = l3;
    }
    if (dayDigits > 2 || monthDigits > 2) return false;
    if (yearDigits <= 2) {
        const int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
        year += base / 100 * 100;
        if (fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
    }
    return TryEncodeDate(year, month, day, value);
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, TDateTime& value) {
    enum { kNone, kAM, kPM } ampm = kNone;
    auto scanAmPm = [&] {
        if (sc.Text(fs.TimeAMString) || sc.Text("AM")) ampm = kAM;
        else if (sc.Text(fs.TimePMString) || sc.Text("PM")) ampm = kPM;
    };
    scanAmPm();
    int hour, minute = 0, second = 0, msec = 0, digits;
    if (!sc.Number(hour, digits, 2)) return false;
    bool haveMinute = false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(minute, digits, 2)) return false;
        haveMinute = true;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(second, digits, 2)) return false;
            if (sc.Char(fs.DecimalSeparator)) {
                if (!sc.Number(msec, digits, 3)) return false;
            }
        }
    }
    if (ampm == kNone) scanAmPm();
    if (!haveMinute && ampm == kNone) return false;   // a bare number is not a time
    if (ampm != kNone) {
        if (hour < 1 || hour > 12) return false;
        if (hour == 12) hour = 0;
        if (ampm == kPM) hour += 12;
    }
    return TryEncodeTime(hour, minute, second, msec, value);
}

} // namespace

bool TryStrToDate(std::string_view S, TDateTime& Value) {
    Scanner sc(S);
    TDateTime v;
    if (!ScanDate(sc, FormatSettings(), v) || !sc.AtEnd()) return false;
    Value = v;
    return true;
}

bool TryStrToTime(std::string_view S, TDateTime& Value) {
    Scanner sc(S);
    TDateTime v;
    if (!ScanTime(sc, FormatSettings(), v) || !sc.AtEnd()) return false;
    Value = v;
    return true;
}

bool TryStrToDateTime(std::string_view S, TDateTime& Value) {
    const TFormatSettings& fs = FormatSettings();
    Scanner sc(S);
    TDateTime date;
    if (ScanDate(sc, fs, date)) {
        if (sc.AtEnd()) {
            Value = date;
            return true;
        }
        TDateTime time;
        if (!ScanTime(sc, fs, time) || !sc.AtEnd()) return false;
        Value = ComposeDateTime(date, time);
        return true;
    }
    return TryStrToTime(S, Value);
}

TDateTime StrToDate(std::string_view S) {
    TDateTime v;
    if (!TryStrToDate(S, v)) RaiseInvalid("date", S);
    return v;
}

TDateTime StrToTime(std::string_view S) {
    TDateTime v;
    if (!TryStrToTime(S, v)) RaiseInvalid("time", S);
    return v;
}

TDateTime StrToDateTime(std::string_view S) {
    TDateTime v;
    if (!TryStrToDateTime(S, v)) RaiseInvalid("date and time", S);
    return v;
}

// ---------------------------------------------------------------------------
// SYSTEMTIME
// ---------------------------------------------------------------------------

SYSTEMTIME DateTimeToSystemTime(TDateTime DateTime) {
    const DateParts p = Parts(DateTime);
    SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(p.year);
    st.wMonth = static_cast<uint16_t>(p.month);
    st.wDay = static_cast<uint16_t>(p.day);
    st.wDayOfWeek = static_cast<uint16_t>(p.dayOfWeek - 1);
    st.wHour = static_cast<uint16_t>(p.hour);
    st.wMinute = static_cast<uint16_t>(p.minute);
    st.wSecond = static_cast<uint16_t>(p.second);
    st.wMilliseconds = static_cast<uint16_t>(p.msec);
    return st;
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime) {
    // wDayOfWeek is ignored, as the platform ignores it.
    const TDateTime date = EncodeDate(SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay);
    const TDateTime time = EncodeTime(SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond, SystemTime.wMilliseconds);
    return ComposeDateTime(date, time);
}

} // namespace vcl
