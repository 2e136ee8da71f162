// Jpeg: JPEG reading through libjpeg-turbo, with its scaled decoding, and writing
// (the sample photos and the tests make JPEG files).
//
//   DecodeJpeg -> TJpegReader::ReadHeader (size checks before any allocation)
//              -> TSurface of the (scaled) output size -> TJpegReader::ReadRows
//   EncodeJpeg -> jpeg_compress over the surface's rows
//
// libjpeg reports errors through a callback that must not return. Throwing C++
// exceptions through its C frames is not safe, so the callback longjmps back to
// the phase function that armed it; those functions hold no C++ objects with
// destructors, and the caller turns the recorded message into EInvalidGraphic.
// Warnings (a truncated file, corrupt entropy data) are errors here: a picture
// that decodes only in part is refused rather than shown grey.
#include "vcl/graphics/Codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace vcl {
namespace {

int64_t gJpegPixelLimit = kDefaultJpegPixelLimit;

struct TJpegError {
    jpeg_error_mgr Mgr;          // first: libjpeg hands back a pointer to it
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr Info) {
    auto* err = reinterpret_cast<TJpegError*>(Info->err);
    err->Mgr.format_message(Info, err->Message);
    std::longjmp(err->Jump, 1);
}

void OnJpegMessage(j_common_ptr Info, int Level) {
    if (Level < 0) OnJpegError(Info);   // a warning: the data is damaged
}

TJpegError* ArmErrors(TJpegError& Err) {
    jpeg_std_error(&Err.Mgr);
    Err.Mgr.error_exit = OnJpegError;
    Err.Mgr.emit_message = OnJpegMessage;
    Err.Message[0] = 0;
    return &Err;
}

// The decompressor across its two phases. Plain data only (see the file's top).
struct TJpegReader {
    jpeg_decompress_struct Info;
    TJpegError Err;
    bool Created = false;

    // Header, colour space and output size. False with Err.Message on failure.
    bool ReadHeader(const uint8_t* Data, size_t Size, int MinWidth, int MinHeight) {
        Info.err = &ArmErrors(Err)->Mgr;
        if (setjmp(Err.Jump)) return false;
        jpeg_create_decompress(&Info);
        Created = true;
        // Also bounds what progressive images keep in memory while decoding.
        Info.mem->max_memory_to_use = long(std::min<int64_t>(gJpegPixelLimit * 8 + (64 << 20), 1L << 30));
        jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
        jpeg_read_header(&Info, TRUE);
        const bool cmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
        Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
        Info.scale_num = 1;
        Info.scale_denom = 1;
        if (MinWidth > 0 && MinHeight > 0)
            for (unsigned d = 8; d > 1; d /= 2)
                if ((Info.image_width + d - 1) / d >= unsigned(MinWidth) &&
                    (Info.image_height + d - 1) / d >= unsigned(MinHeight)) {
                    Info.scale_denom = d;
                    break;
                }
        jpeg_calc_output_dimensions(&Info);
        return true;
    }

    // Decodes every row into Rows (one pointer per output row, 4 bytes a pixel).
    bool ReadRows(uint32_t* const* Rows) {
        Info.err = &ArmErrors(Err)->Mgr;
        if (setjmp(Err.Jump)) return false;
        jpeg_start_decompress(&Info);
        while (Info.output_scanline < Info.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(Rows[Info.output_scanline]);
            jpeg_read_scanlines(&Info, &row, 1);
        }
        jpeg_finish_decompress(&Info);
        return true;
    }

    void Destroy() {
        if (Created) jpeg_destroy_decompress(&Info);
        Created = false;
    }
};

[[noreturn]] void Bad(const std::string& why) { throw EInvalidGraphic("Invalid JPEG data: " + why); }

// Adobe CMYK JPEGs store inverted ink values: R = C * K / 255 with C as stored.
void CmykRowToRgb(uint32_t* Row, int Width) {
    for (int x = 0; x < Width; ++x) {
        const uint32_t p = Row[x];
        const uint32_t c = p & 0xFF, m = (p >> 8) & 0xFF, y = (p >> 16) & 0xFF, k = p >> 24;
        Row[x] = ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
    }
}

} // namespace

bool IsJpegData(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

void SetJpegPixelLimit(int64_t Pixels) { gJpegPixelLimit = Pixels > 0 ? Pixels : kDefaultJpegPixelLimit; }
int64_t GetJpegPixelLimit() { return gJpegPixelLimit; }

TSurface DecodeJpeg(const uint8_t* data, size_t size, int MinWidth, int MinHeight) {
    if (!IsJpegData(data, size)) Bad("missing start-of-image marker");
    TJpegReader rd;
    std::memset(&rd.Info, 0, sizeof rd.Info);
    struct TDestroy {
        TJpegReader& R;
        ~TDestroy() { R.Destroy(); }
    } destroy{rd};
    if (!rd.ReadHeader(data, size, MinWidth, MinHeight)) Bad(rd.Err.Message);
    const int64_t w = rd.Info.image_width, h = rd.Info.image_height;
    if (w <= 0 || h <= 0) Bad("image size " + std::to_string(w) + " x " + std::to_string(h));
    if (w > kMaxSurfaceSide || h > kMaxSurfaceSide)
        Bad("image size " + std::to_string(w) + " x " + std::to_string(h) + " is refused (a side above " +
            std::to_string(kMaxSurfaceSide) + " pixels)");
    if (w * h > gJpegPixelLimit)
        Bad("image size " + std::to_string(w) + " x " + std::to_string(h) + " is refused (more than " +
            std::to_string(gJpegPixelLimit) + " pixels)");
    TSurface s(int(rd.Info.output_width), int(rd.Info.output_height));
    std::vector<uint32_t*> rows(size_t(s.Height()));
    for (int y = 0; y < s.Height(); ++y) rows[size_t(y)] = s.Row(y);
    if (!rd.ReadRows(rows.data())) Bad(rd.Err.Message);
    const bool cmyk = rd.Info.out_color_space == JCS_CMYK;
    for (int y = 0; y < s.Height(); ++y) {
        uint32_t* row = s.Row(y);
        if (cmyk) CmykRowToRgb(row, s.Width());
        else
            for (int x = 0; x < s.Width(); ++x) row[x] &= 0xFFFFFF;   // the X byte reads as 0
    }
    return s;
}

bool ReadJpegSize(const uint8_t* data, size_t size, int& Width, int& Height) {
    if (!IsJpegData(data, size)) return false;
    TJpegReader rd;
    std::memset(&rd.Info, 0, sizeof rd.Info);
    struct TDestroy {
        TJpegReader& R;
        ~TDestroy() { R.Destroy(); }
    } destroy{rd};
    if (!rd.ReadHeader(data, size, 0, 0)) return false;
    Width = int(rd.Info.image_width);
    Height = int(rd.Info.image_height);
    return true;
}

std::vector<uint8_t> EncodeJpeg(const TSurface& s, int Quality) {
    if (s.Width() == 0 || s.Height() == 0) throw EInvalidGraphic("Cannot write an empty image as JPEG");
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    TJpegError err;
    info.err = &ArmErrors(err)->Mgr;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // The pixel rows are copied first: libjpeg wants contiguous, writable rows.
    std::vector<uint32_t> pixels(s.Data(), s.Data() + size_t(s.Width()) * size_t(s.Height()));
    bool ok = [&]() {
        if (setjmp(err.Jump)) return false;
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &out, &outSize);
        info.image_width = JDIMENSION(s.Width());
        info.image_height = JDIMENSION(s.Height());
        info.input_components = 4;
        info.in_color_space = JCS_EXT_BGRX;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, Quality, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels.data() + size_t(info.next_scanline) * size_t(s.Width()));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        return true;
    }();
    std::vector<uint8_t> bytes;
    if (ok) bytes.assign(out, out + outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    if (!ok) throw EInvalidGraphic(std::string("JPEG encoding failed: ") + err.Message);
    return bytes;
}

} // namespace vcl
