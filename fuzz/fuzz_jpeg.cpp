// Fuzzes the JPEG reader: whole and scaled decoding (the scale picked by the
// first bytes), with a pixel limit low enough to keep each input quick. Broken
// data must raise EInvalidGraphic and nothing else; a scaled result is never
// larger than the image and never smaller than asked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vcl/graphics/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    vcl::SetJpegPixelLimit(int64_t(4) << 20);
    const int minW = Size > 0 ? Data[Size - 1] : 0, minH = Size > 1 ? Data[Size - 2] : 0;
    int w = 0, h = 0;
    const bool sized = vcl::ReadJpegSize(Data, Size, w, h);
    for (int pass = 0; pass < 2; ++pass) {
        vcl::TSurface s;
        try {
            s = pass == 0 ? vcl::DecodeJpeg(Data, Size) : vcl::DecodeJpeg(Data, Size, minW, minH);
        } catch (const vcl::EInvalidGraphic&) {
            continue;
        }
        if (!sized || s.Width() <= 0 || s.Height() <= 0 || s.Width() > w || s.Height() > h) {
            std::fprintf(stderr, "decoded %d x %d of a %d x %d image\n", s.Width(), s.Height(), w, h);
            std::abort();
        }
        const bool scaled = s.Width() < w || s.Height() < h;
        if (scaled && (pass == 0 || s.Width() < minW || s.Height() < minH)) {
            std::fprintf(stderr, "scaled to %d x %d, asked at least %d x %d\n", s.Width(), s.Height(), minW, minH);
            std::abort();
        }
    }
    return 0;
}
