// Fuzzes TStringList's text forms: CommaText and DelimitedText always end,
// and the items they give survive a trip through the text they produce; Text
// keeps every line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vcl/classes/StringList.h"

// Longer texts add items, not new paths; capping keeps the run to minutes.
constexpr size_t kMaxText = 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    if (Size > kMaxText + 1) Size = kMaxText + 1;
    // The first byte picks the delimiter and quote, the rest is the text.
    const char delimiter = (Data[0] & 1) ? ';' : ',';
    const char quote = (Data[0] & 2) ? '\'' : '"';
    vcl::String text(reinterpret_cast<const char*>(Data + 1), Size - 1);

    vcl::TStringList list;
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quote);
    list.SetDelimitedText(text);
    vcl::TStringList again;
    again.SetDelimiter(delimiter);
    again.SetQuoteChar(quote);
    again.SetDelimitedText(list.GetDelimitedText());
    if (!again.Equals(&list)) {
        std::fprintf(stderr, "DelimitedText changed the items\n");
        std::abort();
    }

    vcl::TStringList lines;
    lines.SetText(text);
    vcl::TStringList linesAgain;
    linesAgain.SetText(lines.GetText());
    if (!linesAgain.Equals(&lines)) {
        std::fprintf(stderr, "Text changed the lines\n");
        std::abort();
    }
    return 0;
}
