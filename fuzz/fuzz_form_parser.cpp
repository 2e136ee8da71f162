// Fuzzes the text form parser and printer: any input either raises
// EParserError or parses into a tree whose printed text parses back to the
// same tree and prints identically (the canonical form is a fixed point).
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "vcl/classes/FormText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::string_view text(reinterpret_cast<const char*>(Data), Size);
    vcl::TFormObject tree;
    try {
        tree = vcl::ParseForm(text);
    } catch (const vcl::EParserError&) {
        return 0;
    }
    vcl::String printed = vcl::PrintForm(tree);
    vcl::TFormObject again;
    try {
        again = vcl::ParseForm(printed);
    } catch (const vcl::EParserError& e) {
        std::fprintf(stderr, "printed form does not parse: %s\n%s\n", e.what(), printed.c_str());
        std::abort();
    }
    if (!(again == tree) || vcl::PrintForm(again) != printed) {
        std::fprintf(stderr, "print/parse round trip changed the tree:\n%s\n", printed.c_str());
        std::abort();
    }
    return 0;
}
