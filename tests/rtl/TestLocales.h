// The two locales the formatting tables run in.
#pragma once

#include "vcl/rtl/FormatSettings.h"

namespace vcl::test {

// '.' decimals, ',' thousands, month-first dates (the classic defaults).
inline TFormatSettings UsSettings() { return DefaultFormatSettings(); }

// ',' decimals, '.' thousands, day-first dates with '.'.
inline TFormatSettings GermanSettings() {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    fs.ListSeparator = ';';
    fs.DateSeparator = '.';
    fs.ShortDateFormat = "dd.MM.yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.ShortTimeFormat = "hh:nn";
    fs.CurrencyString = "\xE2\x82\xAC";   // euro sign
    fs.CurrencyFormat = 3;                 // "1 €"
    fs.NegCurrFormat = 8;                  // "-1 €"
    return fs;
}

// The US text with '.' and ',' exchanged: the same number in German notation.
inline std::string SwapSeparators(std::string s) {
    for (char& c : s) {
        if (c == '.') c = ',';
        else if (c == ',') c = '.';
    }
    return s;
}

} // namespace vcl::test
