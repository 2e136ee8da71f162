// The locale values the formatting functions read. One process-wide instance,
// initialised from the process locale (LC_NUMERIC, LC_TIME) on first use and
// settable by code and tests; `FormatSettingsScope` restores it on every path.
#pragma once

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
};

// The process-wide settings (initialised from the process locale on first use).
TFormatSettings& FormatSettings();
// Re-reads the process locale into FormatSettings().
void InitFormatSettingsFromLocale();
// The classic US-English settings ('.' decimals, ',' thousands, M/d/yyyy).
TFormatSettings DefaultFormatSettings();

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
