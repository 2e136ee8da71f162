// Fuzzes PNG: the reader, and the writer on what it read (written then read back, the pixels agree).
// Broken data must raise EInvalidGraphic and nothing else.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vcl/graphics/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    vcl::TSurface s;
    try {
        s = vcl::DecodePng(Data, Size);
    } catch (const vcl::EInvalidGraphic&) {
        return 0;
    }
    if (s.Width() <= 0 || s.Height() <= 0) {
        std::fprintf(stderr, "decoded an empty image without an error\n");
        std::abort();
    }
    if (int64_t(s.Width()) * s.Height() > (int64_t(1) << 22)) return 0;   // large ones: decoding was the point
    const std::vector<uint8_t> again = vcl::EncodePng(s);
    if (!(vcl::DecodeImage(again.data(), again.size()) == s)) {
        std::fprintf(stderr, "written and read back, the pixels differ\n");
        std::abort();
    }
    return 0;
}
