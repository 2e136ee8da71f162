// Bmp: our own BMP reader and writer.
//
//   DecodeBmp: TReader (bounds-checked little-endian reads) -> header parsing and checks
//              -> palette -> DecodeRows (uncompressed) or DecodeRle (RLE8/RLE4)
//   EncodeBmp: header, optional palette, bottom-up rows padded to 4 bytes
// Every size is checked in 64-bit arithmetic against the data before it is used.
#include "vcl/graphics/Codecs.h"

#include <algorithm>
#include <map>

namespace vcl {
namespace {

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid BMP data: " + why); }

struct TReader {
    const uint8_t* Data;
    size_t Size;
    uint32_t U8(size_t at) const { if (at >= Size) Bad("truncated"); return Data[at]; }
    uint32_t U16(size_t at) const { if (at + 2 > Size || at + 2 < at) Bad("truncated"); return Data[at] | (Data[at + 1] << 8); }
    uint32_t U32(size_t at) const {
        if (at + 4 > Size || at + 4 < at) Bad("truncated");
        return uint32_t(Data[at]) | (uint32_t(Data[at + 1]) << 8) | (uint32_t(Data[at + 2]) << 16) | (uint32_t(Data[at + 3]) << 24);
    }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
};

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };

struct TMask {
    uint32_t Mask = 0;
    int Shift = 0, Bits = 0;
    explicit TMask(uint32_t m = 0) : Mask(m) {
        if (!m) return;
        while (!((m >> Shift) & 1)) ++Shift;
        while (Shift + Bits < 32 && ((m >> (Shift + Bits)) & 1)) ++Bits;
    }
    uint32_t Get(uint32_t v) const {
        if (!Bits) return 0;
        uint32_t x = (v & Mask) >> Shift;
        if (Bits >= 8) return x >> (Bits - 8);
        return (x * 255 + ((1u << Bits) - 1) / 2) / ((1u << Bits) - 1);
    }
};

} // namespace

bool IsBmpData(const uint8_t* data, size_t size) {
    return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

TSurface DecodeBmp(const uint8_t* data, size_t size) {
    if (!IsBmpData(data, size)) Bad("missing 'BM' signature");
    TReader rd{data, size};
    if (size < 14 + 12) Bad("truncated header");
    uint32_t offBits = rd.U32(10);
    uint32_t hdrSize = rd.U32(14);
    int64_t width, height;
    uint32_t bpp, compression = BI_RGB, clrUsed = 0;
    size_t paletteAt, paletteEntry;
    bool core = hdrSize == 12;
    if (core) {
        width = rd.U16(18);
        height = int16_t(rd.U16(20));
        bpp = rd.U16(24);
        paletteEntry = 3;
    } else if (hdrSize == 40 || hdrSize == 52 || hdrSize == 56 || hdrSize == 64 || hdrSize == 108 || hdrSize == 124) {
        width = rd.I32(18);
        height = rd.I32(22);
        bpp = rd.U16(28);
        compression = rd.U32(30);
        clrUsed = rd.U32(46);
        paletteEntry = 4;
    } else {
        Bad("unsupported header size " + std::to_string(hdrSize));
    }
    if (size_t(14) + hdrSize > size) Bad("truncated header");
    paletteAt = 14 + hdrSize;
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0) Bad("empty or negative size");
    CheckImageSize("BMP", width, height);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        Bad("unsupported bit depth " + std::to_string(bpp));
    bool okCompression = compression == BI_RGB || (compression == BI_RLE8 && bpp == 8) ||
                         (compression == BI_RLE4 && bpp == 4) ||
                         (compression == BI_BITFIELDS && (bpp == 16 || bpp == 32));
    if (!okCompression) Bad("unsupported compression " + std::to_string(compression) + " for " + std::to_string(bpp) + " bits");
    if ((compression == BI_RLE8 || compression == BI_RLE4) && topDown) Bad("top-down RLE bitmap");

    // Channel masks.
    TMask mr, mg, mb;
    if (compression == BI_BITFIELDS) {
        size_t at = hdrSize == 40 ? paletteAt : 14 + 40;
        mr = TMask(rd.U32(at)); mg = TMask(rd.U32(at + 4)); mb = TMask(rd.U32(at + 8));
        if (hdrSize == 40) paletteAt += 12;
    } else if (bpp == 16) {
        mr = TMask(0x7C00); mg = TMask(0x03E0); mb = TMask(0x001F);
    }

    // Palette.
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        uint64_t count = clrUsed ? clrUsed : (1u << bpp);
        if (count > 256) Bad("palette of " + std::to_string(count) + " colours");
        if (paletteAt + count * paletteEntry > size) Bad("truncated palette");
        palette.resize(size_t(count));
        for (size_t i = 0; i < palette.size(); ++i) {
            size_t at = paletteAt + i * paletteEntry;
            palette[i] = (rd.U8(at + 2) << 16) | (rd.U8(at + 1) << 8) | rd.U8(at);
        }
    }
    auto pal = [&](uint32_t idx) -> uint32_t { return idx < palette.size() ? palette[idx] : 0; };

    if (offBits >= size) Bad("pixel data offset beyond the end");
    const int w = int(width), h = int(height);
    TSurface s(w, h);
    auto rowOf = [&](int fileRow) { return topDown ? fileRow : h - 1 - fileRow; };

    if (compression == BI_RLE8 || compression == BI_RLE4) {
        size_t p = offBits;
        int x = 0, y = 0;   // y counts file rows (bottom-up)
        auto put = [&](uint32_t idx) {
            if (x < w && y < h) s.Row(rowOf(y))[x] = pal(idx);
            ++x;
        };
        for (;;) {
            uint32_t n = rd.U8(p), v = rd.U8(p + 1);
            p += 2;
            if (n > 0) {
                for (uint32_t i = 0; i < n; ++i)
                    put(compression == BI_RLE8 ? v : ((i & 1) ? (v & 0x0F) : (v >> 4)));
            } else if (v == 0) {
                x = 0; ++y;
            } else if (v == 1) {
                break;
            } else if (v == 2) {
                x += int(rd.U8(p)); y += int(rd.U8(p + 1));
                p += 2;
            } else {
                size_t bytes = compression == BI_RLE8 ? v : (v + 1) / 2;
                for (uint32_t i = 0; i < v; ++i) {
                    uint32_t b = rd.U8(p + (compression == BI_RLE8 ? i : i / 2));
                    put(compression == BI_RLE8 ? b : ((i & 1) ? (b & 0x0F) : (b >> 4)));
                }
                p += (bytes + 1) & ~size_t(1);   // absolute runs are padded to 16 bits
            }
            if (y >= h) break;
        }
        return s;
    }

    const uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
    if (offBits + stride * uint64_t(h) > size) {
        // Many writers omit the padding of the very last row; accept exactly that.
        uint64_t lastRow = (uint64_t(w) * bpp + 7) / 8;
        if (offBits + stride * uint64_t(h - 1) + lastRow > size) Bad("truncated pixel data");
    }
    for (int fr = 0; fr < h; ++fr) {
        const uint8_t* src = data + offBits + stride * uint64_t(fr);
        size_t avail = size - (offBits + size_t(stride) * fr);
        uint32_t* out = s.Row(rowOf(fr));
        auto byteAt = [&](size_t i) -> uint32_t { if (i >= avail) Bad("truncated pixel data"); return src[i]; };
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            case 1: out[x] = pal((byteAt(size_t(x) / 8) >> (7 - x % 8)) & 1); break;
            case 4: out[x] = pal((byteAt(size_t(x) / 2) >> ((x & 1) ? 0 : 4)) & 0x0F); break;
            case 8: out[x] = pal(byteAt(size_t(x))); break;
            case 16: {
                uint32_t v = byteAt(size_t(x) * 2) | (byteAt(size_t(x) * 2 + 1) << 8);
                out[x] = (mr.Get(v) << 16) | (mg.Get(v) << 8) | mb.Get(v);
                break;
            }
            case 24:
                out[x] = (byteAt(size_t(x) * 3 + 2) << 16) | (byteAt(size_t(x) * 3 + 1) << 8) | byteAt(size_t(x) * 3);
                break;
            case 32: {
                size_t i = size_t(x) * 4;
                uint32_t v = byteAt(i) | (byteAt(i + 1) << 8) | (byteAt(i + 2) << 16) | (byteAt(i + 3) << 24);
                out[x] = compression == BI_BITFIELDS ? (mr.Get(v) << 16) | (mg.Get(v) << 8) | mb.Get(v) : v & 0xFFFFFF;
                break;
            }
            }
        }
    }
    return s;
}

std::vector<uint8_t> EncodeBmp(const TSurface& s, int bitsPerPixel) {
    const int bpp = bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        throw EInvalidGraphic("Cannot write a BMP with " + std::to_string(bpp) + " bits per pixel");
    if (s.Width() == 0 || s.Height() == 0) throw EInvalidGraphic("Cannot write an empty image as BMP");
    std::vector<uint32_t> palette;
    std::map<uint32_t, uint32_t> index;   // pixel -> palette index
    if (bpp <= 8) {
        size_t cap = size_t(1) << bpp;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                uint32_t px = s.Pixel(x, y);
                if (index.count(px)) continue;
                if (palette.size() == cap)
                    throw EInvalidGraphic("The image has more than " + std::to_string(cap) + " colours");
                index[px] = uint32_t(palette.size());
                palette.push_back(px);
            }
        palette.resize(cap, 0);
    }
    const uint64_t stride = ((uint64_t(s.Width()) * bpp + 31) / 32) * 4;
    const uint64_t pixelBytes = stride * uint64_t(s.Height());
    const uint32_t offBits = 14 + 40 + uint32_t(palette.size() * 4);
    std::vector<uint8_t> out(size_t(offBits + pixelBytes), 0);
    auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
    out[0] = 'B'; out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, offBits);
    put32(14, 40);
    put32(18, uint32_t(s.Width()));
    put32(22, uint32_t(s.Height()));
    put16(26, 1);
    put16(28, uint32_t(bpp));
    put32(34, uint32_t(pixelBytes));
    put32(38, 3780); put32(42, 3780);   // 96 DPI in pixels per metre
    put32(46, uint32_t(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        out[54 + i * 4] = uint8_t(palette[i]);
        out[54 + i * 4 + 1] = uint8_t(palette[i] >> 8);
        out[54 + i * 4 + 2] = uint8_t(palette[i] >> 16);
    }
    for (int y = 0; y < s.Height(); ++y) {
        uint8_t* row = out.data() + offBits + stride * uint64_t(s.Height() - 1 - y);
        for (int x = 0; x < s.Width(); ++x) {
            uint32_t px = s.Pixel(x, y);
            switch (bpp) {
            case 1: if (index[px]) row[x / 8] |= uint8_t(0x80 >> (x % 8)); break;
            case 4: row[x / 2] |= uint8_t(index[px] << ((x & 1) ? 0 : 4)); break;
            case 8: row[x] = uint8_t(index[px]); break;
            case 24: row[x * 3] = uint8_t(px); row[x * 3 + 1] = uint8_t(px >> 8); row[x * 3 + 2] = uint8_t(px >> 16); break;
            case 32: row[x * 4] = uint8_t(px); row[x * 4 + 1] = uint8_t(px >> 8); row[x * 4 + 2] = uint8_t(px >> 16); break;
            }
        }
    }
    return out;
}

} // namespace vcl
