// Codecs: BMP (our own reader and writer), PNG (through libpng) and JPEG (through
// libjpeg-turbo) to and from surfaces.
//
// Usage:
//   TSurface s = DecodeImage(bytes.data(), bytes.size());   // BMP, PNG or JPEG by signature
//   std::vector<uint8_t> bmp = EncodeBmp(s);                 // 24-bit BI_RGB
//   std::vector<uint8_t> png = EncodePng(s);
//
// Every decoder checks each length and offset against the data it was given before
// reading, refuses sizes above the surface limits (Surface.h) before allocating, and
// raises EInvalidGraphic naming what is wrong; it never reads outside [data, data+size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vcl/graphics/Surface.h"

namespace vcl {

// The largest image (width x height, in pixels) a decoder accepts: a setting
// for the whole process, DefaultMaxImagePixels (64 Mpx) until changed. Every
// decoder calls CheckImageSize with the size its header declares, before it
// allocates or decodes anything, so a small file cannot expand into gigabytes.
constexpr int64_t DefaultMaxImagePixels = int64_t(64) << 20;
int64_t GetMaxImagePixels();
// Values below 1 restore the default; above kMaxSurfacePixels are cut to it.
void SetMaxImagePixels(int64_t Pixels);
// Raises EInvalidGraphic "Invalid <Format> data: image size W x H ..." for an
// empty size, a side above kMaxSurfaceSide or more than GetMaxImagePixels().
void CheckImageSize(const char* Format, int64_t Width, int64_t Height);

bool IsBmpData(const uint8_t* data, size_t size);   // starts with "BM"
bool IsPngData(const uint8_t* data, size_t size);   // starts with the 8-byte PNG signature

// BMP: BITMAPCOREHEADER (12), BITMAPINFOHEADER (40) and its V4/V5 extensions; 1, 4, 8
// (palette), 16 (555 or bit fields), 24 and 32 bits; BI_RGB, BI_RLE8, BI_RLE4 and
// BI_BITFIELDS; bottom-up and top-down rows.
TSurface DecodeBmp(const uint8_t* data, size_t size);
// Writes a BITMAPINFOHEADER file, bottom-up, BI_RGB: 24 or 32 bits per pixel (32 writes
// the X byte as 0), or 1, 4 or 8 bits with a palette of the colours used (EInvalidGraphic
// when the image has more colours than the depth holds).
std::vector<uint8_t> EncodeBmp(const TSurface& s, int bitsPerPixel = 24);

// PNG of any colour type and depth; alpha is composited over white.
TSurface DecodePng(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodePng(const TSurface& s);

// JPEG (baseline, progressive; grey, YCbCr, CMYK). MinWidth x MinHeight > 0 asks for
// libjpeg's scaled decoding: the output is the image reduced by 1/2, 1/4 or 1/8, the
// most that still gives at least MinWidth x MinHeight pixels (else full size).
// Images of more than GetJpegPixelLimit() pixels are refused after reading the
// header, before the pixels are allocated; truncated or corrupt data is refused.
bool IsJpegData(const uint8_t* data, size_t size);   // starts with FF D8 FF
TSurface DecodeJpeg(const uint8_t* data, size_t size, int MinWidth = 0, int MinHeight = 0);
// The size the header declares; false when the header cannot be read.
bool ReadJpegSize(const uint8_t* data, size_t size, int& Width, int& Height);
// Quality 1..100, 4:2:0 YCbCr.
std::vector<uint8_t> EncodeJpeg(const TSurface& s, int Quality = 85);
constexpr int64_t kDefaultJpegPixelLimit = int64_t(64) << 20;   // 64 Mpx
// Pixels <= 0 restores the default.
void SetJpegPixelLimit(int64_t Pixels);
int64_t GetJpegPixelLimit();

// BMP, PNG or JPEG by signature; anything else raises EInvalidGraphic.
TSurface DecodeImage(const uint8_t* data, size_t size);
// True when DecodeImage recognises the signature.
bool IsImageData(const uint8_t* data, size_t size);

} // namespace vcl
