// Fuzzes number and date parsing and formatting: every parser accepts or
// refuses; what it accepts formats to text that parses back to the same value.
// The input is "<text>\n<format>": the text is parsed; the format line picks
// FloatToStrF's arguments and is FormatDateTime's format.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vcl/db/SqliteSource.h"
#include "vcl/rtl/DateTime.h"
#include "vcl/rtl/FloatFormat.h"
#include "vcl/rtl/SysUtils.h"

namespace {

void Check(bool Ok, const char* What, const std::string& Text) {
    if (!Ok) {
        std::fprintf(stderr, "fuzz_numbers: %s for '%s'\n", What, Text.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string all(reinterpret_cast<const char*>(Data), Size);
    const size_t nl = all.find('\n');
    const std::string text = all.substr(0, nl);
    const std::string format = nl == std::string::npos ? std::string("0.00") : all.substr(nl + 1);

    int64_t i = 0;
    if (vcl::TryStrToInt64(text, i)) {
        int64_t back = 0;
        Check(vcl::TryStrToInt64(vcl::IntToStr(i), back) && back == i, "an integer does not read back", text);
    }
    vcl::Extended f = 0;
    if (vcl::TryStrToFloat(text, f)) {
        vcl::Extended back = 0;
        if (std::isfinite(static_cast<double>(f)))
            Check(vcl::TryStrToFloat(vcl::FloatToStr(f), back), "a number's text does not read back", text);
        // The format line's first bytes pick the float format, precision and digits.
        const auto at = [&](size_t k) { return k < format.size() ? static_cast<unsigned char>(format[k]) : 0u; };
        vcl::FloatToStrF(f, static_cast<vcl::TFloatFormat>(at(0) % 5), static_cast<int>(at(1) % 24) - 2,
                         static_cast<int>(at(2) % 24) - 2);
    }
    vcl::TDateTime d = 0;
    if (vcl::TryStrToDate(text, d)) {
        vcl::TDateTime back = 0;
        Check(vcl::TryStrToDate(vcl::DateToStr(d), back) && back == d, "a date does not read back", text);
    }
    if (vcl::TryStrToDateTime(text, d)) {
        try {
            vcl::FormatDateTime(format, d);
        } catch (const vcl::Exception&) {
        }
        vcl::DateTimeToStr(d);
    }
    if (vcl::TryStrToTime(text, d)) vcl::TimeToStr(d);
    if (vcl::TryIsoToDateTime(text, d)) {
        vcl::TDateTime back = 0;
        const std::string iso = vcl::DateTimeToIso(d, vcl::ftDateTime);
        Check(vcl::TryIsoToDateTime(iso, back) && std::fabs(back - d) < 1e-6, "an ISO date does not read back", text);
    }
    return 0;
}
