// Surface: a 32-bit pixel buffer (XRGB, 0x00RRGGBB per pixel) that device contexts,
// bitmaps and top-level windows draw into.
//
// Usage:
//   TSurface s(640, 480);                    // black, stride == width
//   s.Fill(Rect(0, 0, 640, 480), ColorToPixel(clBtnFace));
//   uint32_t px = s.Pixel(10, 10);
//   s.Scroll(Rect(0, 20, 640, 480), 0, -20); // move pixels up by 20 (ScrollWindowEx)
//   s.SavePng("/tmp/shot.png");
//
// Pixels are stored row by row, each row Width pixels long. Rows are reached
// through a row table (surface row y -> its place in the storage), so a vertical
// Scroll over (nearly) whole rows moves row places instead of pixels; Data()
// puts the rows back in order first, Stride pixels apart (Stride == Width). The high
// byte of a pixel is ignored by every reader and written as 0. Coordinates outside
// the surface are ignored by the setters and read as 0. Width/Height above
// kMaxSurfaceSide, or more than kMaxSurfacePixels in all, are refused with
// EOutOfResources before anything is allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/graphics/GraphicsErrors.h"
#include "vcl/graphics/Types.h"
#include "vcl/rtl/SysUtils.h"

namespace vcl {

constexpr int kMaxSurfaceSide = 32768;
constexpr int64_t kMaxSurfacePixels = int64_t(1) << 28;  // 1 GiB of pixels

class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height) { SetSize(width, height); }
    // Copies take the pixels and the row table, not the spare storage.
    TSurface(const TSurface& o)
        : width_(o.width_), height_(o.height_), generation_(o.generation_), pixels_(o.pixels_),
          rowStart_(o.rowStart_), linear_(o.linear_) {}
    TSurface& operator=(const TSurface& o) {
        if (this != &o) {
            width_ = o.width_;
            height_ = o.height_;
            generation_ = o.generation_;
            pixels_ = o.pixels_;
            rowStart_ = o.rowStart_;
            linear_ = o.linear_;
            spare_.clear();
        }
        return *this;
    }
    TSurface(TSurface&&) noexcept = default;
    TSurface& operator=(TSurface&&) noexcept = default;
    // Takes o's pixels without copying them (o is left empty); counts as a
    // SetSize for Generation.
    void Adopt(TSurface&& o) {
        const uint32_t next = (generation_ > o.generation_ ? generation_ : o.generation_) + 1;
        *this = std::move(o);
        o = TSurface();
        generation_ = next;
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_; }          // in pixels
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
    // Changes the size; the pixels that stay inside are kept, new ones are black.
    void SetSize(int width, int height);
    // Incremented on every SetSize, so holders of derived data (clip caches) can notice.
    uint32_t Generation() const { return generation_; }

    // Row y (0 <= y < Height): Width pixels; valid until the next SetSize, Scroll or Data.
    uint32_t* Row(int y) { return pixels_.data() + rowStart_[size_t(y)]; }
    const uint32_t* Row(int y) const { return pixels_.data() + rowStart_[size_t(y)]; }
    // All rows in order, Stride pixels apart (reorders the storage after a row-table scroll).
    uint32_t* Data() {
        Linearize();
        return pixels_.data();
    }
    const uint32_t* Data() const {
        Linearize();
        return pixels_.data();
    }

    uint32_t Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
        return Row(y)[x] & 0xFFFFFF;
    }
    void SetPixel(int x, int y, uint32_t px) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        Row(y)[x] = px & 0xFFFFFF;
    }

    // Copies the top-left W x H pixels (clipped to the surface) into Dst, row
    // by row DstStridePx pixels apart, in screen order without reordering the
    // storage: what a host does to put the surface on the screen.
    void CopyRowsTo(uint32_t* Dst, size_t DstStridePx, int W, int H) const;

    // Fills r ∩ the surface with px.
    void Fill(const TRect& r, uint32_t px);
    // Copies src's pixels from srcRect to (dstX, dstY), clipped to both surfaces;
    // src may be this surface (overlap handled like memmove).
    void CopyFrom(const TSurface& src, const TRect& srcRect, int dstX, int dstY);
    // Moves the pixels of r by (dx, dy) within the surface, clipped to r: the pixels
    // that move out of r are dropped, the uncovered part of r keeps its old pixels.
    void Scroll(const TRect& r, int dx, int dy);

    // PNG export through libpng (8-bit RGB). SavePng raises EInvalidGraphic when the
    // file cannot be written. Decoding is DecodePng in Codecs.h.
    void SavePng(const std::string& path) const;
    std::vector<uint8_t> EncodePng() const;

    bool operator==(const TSurface& o) const;

private:
    // Puts row y at storage offset y * Width for every y (no-op when already so).
    void Linearize() const;
    // Scroll's fast path: area spans (nearly) whole rows, 0 < |dy| <= half its height.
    void ScrollRows(const TRect& area, int dy);

    int width_ = 0;
    int height_ = 0;
    uint32_t generation_ = 0;
    // Storage and row table change together; Data() const may reorder both, which
    // changes no pixel value a reader can see.
    mutable std::vector<uint32_t> pixels_;
    // rowStart_[y] = offset in pixels_ of row y: a permutation of 0, W, 2W, ...
    mutable std::vector<size_t> rowStart_;
    mutable bool linear_ = true;   // rowStart_[y] == y * width_ for every y
    // Storage Linearize reorders into (empty until then; dropped by SetSize).
    mutable std::vector<uint32_t> spare_;
};

// Raised by SetSize for sizes that are refused.
void CheckSurfaceSize(int width, int height);

} // namespace vcl
