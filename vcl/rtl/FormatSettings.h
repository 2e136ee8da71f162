// The locale values the formatting functions read. One process-wide instance,
// initialised from the process locale (LC_NUMERIC, LC_TIME) on first use and
// settable by code and tests; `FormatSettingsScope` restores it on every path.
#pragma once

#include <array>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char ListSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    String ShortDateFormat = "M/d/yyyy";   // d, dd, m/M, mm/MM, yy, yyyy and '/' for DateSeparator
    String LongDateFormat = "dddd, MMMM d, yyyy";
    String ShortTimeFormat = "h:mm";
    String LongTimeFormat = "h:mm:ss";    // h, hh, n/mm, ss, AM/PM, ':' for TimeSeparator
    String TimeAMString = "AM";
    String TimePMString = "PM";
    // ffCurrency: CurrencyFormat 0..3 = "$1", "1$", "$ 1", "1 $"; NegCurrFormat
    // 0..15 in the platform's order ("($1)", "-$1", "$-1", "$1-", "(1$)", ...).
    String CurrencyString = "$";
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    // Names for FormatDateTime's mmm / mmmm (index 0 = January) and ddd / dddd (0 = Sunday).
    std::array<String, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<String, 12> LongMonthNames{"January", "February", "March", "April", "May", "June",
                                          "July", "August", "September", "October", "November", "December"};
    std::array<String, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<String, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // Two-digit years read by StrToDate fall in the 100 years from
    // (this year - TwoDigitYearCenturyWindow); 0 means "this century".
    int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings (initialised from the process locale on first use).
TFormatSettings& FormatSettings();
// Re-reads the process locale into FormatSettings().
void InitFormatSettingsFromLocale();
// The classic US-English settings ('.' decimals, ',' thousands, M/d/yyyy).
TFormatSettings DefaultFormatSettings();

// The mappings InitFormatSettingsFromLocale uses, for a POSIX D_FMT / T_FMT
// pattern: "%d.%m.%Y" -> "dd/MM/yyyy" with DateSeparator '.'; the US order
// "%m/%d/%y" -> "M/d/yyyy"; years always with four digits; "%H:%M:%S" ->
// "hh:nn:ss", "%r" -> "h:nn:ss AMPM". They return an empty string when the
// pattern has no usable form (then the defaults stay).
String ShortDateFormatFromPosix(std::string_view DFmt, char& DateSeparator);
String LongTimeFormatFromPosix(std::string_view TFmt, char& TimeSeparator);

// Sets FormatSettings() for one scope and restores the previous values.
class FormatSettingsScope {
public:
    explicit FormatSettingsScope(const TFormatSettings& s) : saved_(FormatSettings()) { FormatSettings() = s; }
    ~FormatSettingsScope() { FormatSettings() = saved_; }
    FormatSettingsScope(const FormatSettingsScope&) = delete;
    FormatSettingsScope& operator=(const FormatSettingsScope&) = delete;
private:
    TFormatSettings saved_;
};

} // namespace vcl
