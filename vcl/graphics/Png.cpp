// Png: PNG through libpng's simplified API (no setjmp in our code), and
// TSurface::SavePng / EncodePng.
#include "vcl/graphics/Codecs.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace vcl {

bool IsPngData(const uint8_t* data, size_t size) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data && size >= 8 && std::memcmp(data, sig, 8) == 0;
}

namespace {
int64_t gMaxImagePixels = DefaultMaxImagePixels;
}

int64_t GetMaxImagePixels() { return gMaxImagePixels; }

void SetMaxImagePixels(int64_t Pixels) {
    gMaxImagePixels = Pixels < 1 ? DefaultMaxImagePixels : std::min(Pixels, kMaxSurfacePixels);
}

void CheckImageSize(const char* Format, int64_t Width, int64_t Height) {
    const std::string size = std::to_string(Width) + " x " + std::to_string(Height);
    const std::string what = std::string("Invalid ") + Format + " data: image size " + size;
    if (Width <= 0 || Height <= 0) throw EInvalidGraphic(what + " is empty");
    if (Width > kMaxSurfaceSide || Height > kMaxSurfaceSide)
        throw EInvalidGraphic(what + " is refused (a side above " + std::to_string(kMaxSurfaceSide) + " pixels)");
    if (Width * Height > gMaxImagePixels)
        throw EInvalidGraphic(what + " is above the image pixel limit of " + std::to_string(gMaxImagePixels) + " pixels");
}

TSurface DecodePng(const uint8_t* data, size_t size) {
    if (!IsPngData(data, size)) throw EInvalidGraphic("Invalid PNG data: missing signature");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Frees libpng's state on every path out.
    struct TFree {
        png_image& Image;
        ~TFree() { png_image_free(&Image); }
    } release{image};
    if (!png_image_begin_read_from_memory(&image, data, size))
        throw EInvalidGraphic(std::string("Invalid PNG data: ") + image.message);
    CheckImageSize("PNG", image.width, image.height);
    // Decoded straight into the surface (BGRA bytes are XRGB pixels on a
    // little-endian machine), then the alpha composited in place.
    image.format = PNG_FORMAT_BGRA;
    TSurface s(int(image.width), int(image.height));
    uint32_t* pixels = s.Data();
    if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr))
        throw EInvalidGraphic(std::string("Invalid PNG data: ") + image.message);
    const size_t count = size_t(image.width) * image.height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];   // bytes B, G, R, A = 0xAARRGGBB
        const uint32_t a = p >> 24;
        if (a == 255) { pixels[i] = p & 0xFFFFFF; continue; }
        uint32_t out = 0;
        for (int sh = 0; sh < 24; sh += 8) {
            const uint32_t c = (p >> sh) & 0xFF;
            out |= ((c * a + 255 * (255 - a) + 127) / 255) << sh;
        }
        pixels[i] = out;
    }
    return s;
}

std::vector<uint8_t> EncodePng(const TSurface& s) {
    if (s.Width() == 0 || s.Height() == 0) throw EInvalidGraphic("Cannot write an empty image as PNG");
    std::vector<uint8_t> rgb(size_t(s.Width()) * s.Height() * 3);
    uint8_t* o = rgb.data();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            uint32_t p = s.Row(y)[x];
            *o++ = uint8_t(p >> 16); *o++ = uint8_t(p >> 8); *o++ = uint8_t(p);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(s.Width());
    image.height = uint32_t(s.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgb.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("PNG encoding failed: ") + image.message);
    std::vector<uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgb.data(), 0, nullptr))
        throw EInvalidGraphic(std::string("PNG encoding failed: ") + image.message);
    out.resize(bytes);
    return out;
}

std::vector<uint8_t> TSurface::EncodePng() const { return vcl::EncodePng(*this); }

void TSurface::SavePng(const std::string& path) const {
    std::vector<uint8_t> bytes = vcl::EncodePng(*this);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw EInvalidGraphic("Cannot create file \"" + path + "\"");
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) throw EInvalidGraphic("Cannot write file \"" + path + "\"");
}

TSurface DecodeImage(const uint8_t* data, size_t size) {
    if (IsBmpData(data, size)) return DecodeBmp(data, size);
    if (IsPngData(data, size)) return DecodePng(data, size);
    if (IsJpegData(data, size)) return DecodeJpeg(data, size);
    throw EInvalidGraphic("Unknown picture format (not BMP, PNG or JPEG)");
}

bool IsImageData(const uint8_t* data, size_t size) {
    return IsBmpData(data, size) || IsPngData(data, size) || IsJpegData(data, size);
}

} // namespace vcl
