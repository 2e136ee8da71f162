// FormatSettings: the process-wide locale values and their initialisation.
//
//   FormatSettings() -> (first use) InitFormatSettingsFromLocale
//     -> newlocale(LC_ALL_MASK, "") and nl_langinfo_l: the environment's locale
//        is read into a private locale object, so the program's own C locale
//        (which printf/strtod rely on) never changes
//     -> ShortDateFormatFromPosix / LongTimeFormatFromPosix
//
// The C and POSIX locales (and an environment naming no locale) give
// DefaultFormatSettings(). Separators must be one byte: a locale whose
// separator is multi-byte (a no-break space) gets a plain blank instead.
#include "vcl/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

namespace vcl {

TFormatSettings DefaultFormatSettings() { return TFormatSettings{}; }

namespace {

// One-byte form of a locale separator; `fallback` when empty, a blank for
// multi-byte separators (the no-break spaces many locales use for grouping).
char SeparatorChar(const char* s, char fallback) {
    if (s == nullptr || s[0] == '\0') return fallback;
    if (static_cast<unsigned char>(s[0]) >= 0x80) return ' ';
    return s[0];
}

// Expands the composite conversions into their parts.
String ExpandPosix(std::string_view fmt) {
    String out;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%' || i + 1 >= fmt.size()) {
            out.push_back(fmt[i]);
            continue;
        }
        size_t j = i + 1;
        while (j < fmt.size() && (fmt[j] == 'E' || fmt[j] == 'O' || fmt[j] == '-' || fmt[j] == '_' || fmt[j] == '0'))
            ++j;   // modifiers and glibc flags do not change the field
        if (j >= fmt.size()) break;
        switch (fmt[j]) {
        case 'D': out += "%m/%d/%y"; break;
        case 'F': out += "%Y-%m-%d"; break;
        case 'T': out += "%H:%M:%S"; break;
        case 'r': out += "%I:%M:%S %p"; break;
        case 'R': out += "%H:%M"; break;
        default: out.push_back('%'); out.push_back(fmt[j]); break;
        }
        i = j;
    }
    return out;
}

bool IsCOrPosix(const char* name) {
    if (name == nullptr || name[0] == '\0') return true;
    String n(name);
    return n == "C" || n == "POSIX" || n.rfind("C.", 0) == 0;
}

} // namespace

String ShortDateFormatFromPosix(std::string_view DFmt, char& DateSeparator) {
    const String fmt = ExpandPosix(DFmt);
    String order;        // 'd', 'm', 'y' in the pattern's order
    char separator = 0;  // the first literal between two fields
    bool asciiSeparators = true;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            char c = fmt[++i];
            char field = (c == 'd' || c == 'e') ? 'd' : (c == 'm') ? 'm' : (c == 'y' || c == 'Y' || c == 'C') ? 'y' : 0;
            if (c == 'C') continue;   // century, always followed by %y
            if (field == 0 || order.find(field) != String::npos) return {};
            order.push_back(field);
        } else if (!order.empty() && order.size() < 3) {
            if (static_cast<unsigned char>(fmt[i]) >= 0x80) asciiSeparators = false;
            else if (separator == 0 && fmt[i] != ' ') separator = fmt[i];
        }
    }
    if (order.size() != 3) return {};
    if (!asciiSeparators || separator == 0) separator = '/';   // e.g. CJK year/month/day marks
    DateSeparator = separator;
    // The month-first order is the US one, whose classic form has no leading zeros.
    if (order == "mdy") return "M/d/yyyy";
    String out;
    for (char f : order) {
        if (!out.empty()) out.push_back('/');
        out += f == 'd' ? "dd" : f == 'm' ? "MM" : "yyyy";
    }
    return out;
}

String LongTimeFormatFromPosix(std::string_view TFmt, char& TimeSeparator) {
    const String fmt = ExpandPosix(TFmt);
    String out;
    char separator = 0;
    bool haveHour = false, haveMinute = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            switch (fmt[++i]) {
            // 24-hour clocks keep their leading zero; the 12-hour one is the
            // US "h:mm:ss AMPM" form, without it.
            case 'H': out += "hh"; haveHour = true; break;
            case 'I': case 'k': case 'l': out += "h"; haveHour = true; break;
            case 'M': out += "nn"; haveMinute = true; break;
            case 'S': out += "ss"; break;
            case 'p': case 'P': out += "AMPM"; break;
            case 'Z': case 'z': break;   // time zones are not part of TDateTime
            default: return {};
            }
        } else if (static_cast<unsigned char>(fmt[i]) >= 0x80) {
            return {};
        } else if (haveHour && !haveMinute && separator == 0 && fmt[i] != ' ') {
            separator = fmt[i];
            out.push_back(':');
        } else if (fmt[i] == separator) {
            out.push_back(':');
        } else if (fmt[i] == '"' || fmt[i] == '\'' || (fmt[i] >= 'a' && fmt[i] <= 'z') || (fmt[i] >= 'A' && fmt[i] <= 'Z')) {
            return {};
        } else {
            out.push_back(fmt[i]);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!haveHour || !haveMinute) return {};
    TimeSeparator = separator == 0 ? ':' : separator;
    return out;
}

namespace {

TFormatSettings ReadProcessLocale() {
    TFormatSettings fs = DefaultFormatSettings();
    locale_t loc = newlocale(LC_ALL_MASK, "", nullptr);
    // A misspelt LANG/LC_* leaves the program in the C locale: the defaults.
    if (loc == nullptr) return fs;
#ifdef _NL_LOCALE_NAME
    const bool cNumeric = IsCOrPosix(nl_langinfo_l(_NL_LOCALE_NAME(LC_NUMERIC), loc));
    const bool cTime = IsCOrPosix(nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), loc));
    const bool cMonetary = IsCOrPosix(nl_langinfo_l(_NL_LOCALE_NAME(LC_MONETARY), loc));
#else
    const bool cNumeric = IsCOrPosix(setlocale(LC_NUMERIC, nullptr));
    const bool cTime = cNumeric;
    const bool cMonetary = cNumeric;
#endif
    if (!cNumeric) {
        fs.DecimalSeparator = SeparatorChar(nl_langinfo_l(RADIXCHAR, loc), '.');
        const char otherSep = fs.DecimalSeparator == ',' ? '.' : ',';
        fs.ThousandSeparator = SeparatorChar(nl_langinfo_l(THOUSEP, loc), otherSep);
        if (fs.ThousandSeparator == fs.DecimalSeparator) fs.ThousandSeparator = otherSep;
        // The list separator must not be read as part of a number.
        fs.ListSeparator = fs.DecimalSeparator == ',' ? ';' : ',';
    }
    if (!cTime) {
        char dateSep = fs.DateSeparator;
        String shortDate = ShortDateFormatFromPosix(nl_langinfo_l(D_FMT, loc), dateSep);
        if (!shortDate.empty()) {
            fs.ShortDateFormat = shortDate;
            fs.DateSeparator = dateSep;
        }
        char timeSep = fs.TimeSeparator;
        String longTime = LongTimeFormatFromPosix(nl_langinfo_l(T_FMT, loc), timeSep);
        if (!longTime.empty()) {
            fs.LongTimeFormat = longTime;
            fs.TimeSeparator = timeSep;
            // The short form drops the seconds field and its separator.
            String shortTime = longTime;
            size_t sec = shortTime.find(":ss");
            if (sec != String::npos) shortTime.erase(sec, 3);
            fs.ShortTimeFormat = shortTime;
        }
        for (int i = 0; i < 12; ++i) {
            const char* shortName = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + i), loc);
            const char* longName = nl_langinfo_l(static_cast<nl_item>(MON_1 + i), loc);
            if (shortName != nullptr && shortName[0] != '\0') fs.ShortMonthNames[size_t(i)] = shortName;
            if (longName != nullptr && longName[0] != '\0') fs.LongMonthNames[size_t(i)] = longName;
        }
        for (int i = 0; i < 7; ++i) {
            const char* shortName = nl_langinfo_l(static_cast<nl_item>(ABDAY_1 + i), loc);
            const char* longName = nl_langinfo_l(static_cast<nl_item>(DAY_1 + i), loc);
            if (shortName != nullptr && shortName[0] != '\0') fs.ShortDayNames[size_t(i)] = shortName;
            if (longName != nullptr && longName[0] != '\0') fs.LongDayNames[size_t(i)] = longName;
        }
        const char* am = nl_langinfo_l(AM_STR, loc);
        const char* pm = nl_langinfo_l(PM_STR, loc);
        if (am != nullptr && am[0] != '\0' && pm != nullptr && pm[0] != '\0') {
            fs.TimeAMString = am;
            fs.TimePMString = pm;
        }
    }
    if (!cMonetary) {
        const char* symbol = nl_langinfo_l(CRNCYSTR, loc);
        // CRNCYSTR is the symbol prefixed with '-' (before), '+' (after) or '.' (replaces the radix).
        if (symbol != nullptr && (symbol[0] == '-' || symbol[0] == '+') && symbol[1] != '\0') {
            fs.CurrencyString = symbol + 1;
            fs.CurrencyFormat = symbol[0] == '-' ? 0 : 3;
            fs.NegCurrFormat = symbol[0] == '-' ? 1 : 8;
        }
    }
    freelocale(loc);
    return fs;
}

} // namespace

void InitFormatSettingsFromLocale() { FormatSettings() = ReadProcessLocale(); }

TFormatSettings& FormatSettings() {
    static TFormatSettings settings = ReadProcessLocale();
    return settings;
}

} // namespace vcl
