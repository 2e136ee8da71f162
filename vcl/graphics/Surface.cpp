// Surface: storage, fills, copies and scrolling. PNG export lives in Png.cpp.
#include "vcl/graphics/Surface.h"

#include <algorithm>
#include <cstring>

namespace vcl {

void CheckSurfaceSize(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        int64_t(width) * int64_t(height) > kMaxSurfacePixels)
        throw EOutOfResources("Surface size " + std::to_string(width) + " x " +
                              std::to_string(height) + " is too large");
}

void TSurface::SetSize(int width, int height) {
    CheckSurfaceSize(width, height);
    if (width == width_ && height == height_) return;
    std::vector<uint32_t> next(size_t(width) * size_t(height), 0);
    int keepW = std::min(width, width_), keepH = std::min(height, height_);
    for (int y = 0; y < keepH; ++y)
        std::memcpy(next.data() + size_t(y) * width, Row(y), size_t(keepW) * 4);
    pixels_.swap(next);
    width_ = width;
    height_ = height;
    ++generation_;
}

void TSurface::Fill(const TRect& r, uint32_t px) {
    TRect c{};
    if (!IntersectRect(c, r, BoundsRect())) return;
    px &= 0xFFFFFF;
    for (int y = c.Top; y < c.Bottom; ++y) std::fill(Row(y) + c.Left, Row(y) + c.Right, px);
}

void TSurface::CopyFrom(const TSurface& src, const TRect& srcRect, int dstX, int dstY) {
    TRect s{};
    if (!IntersectRect(s, srcRect, src.BoundsRect())) return;
    dstX += s.Left - srcRect.Left;
    dstY += s.Top - srcRect.Top;
    TRect d = Bounds(dstX, dstY, s.Width(), s.Height());
    TRect dc{};
    if (!IntersectRect(dc, d, BoundsRect())) return;
    s.Left += dc.Left - d.Left; s.Top += dc.Top - d.Top;
    int w = dc.Width(), h = dc.Height();
    bool backwards = (&src == this) && dc.Top > s.Top;
    for (int i = 0; i < h; ++i) {
        int k = backwards ? h - 1 - i : i;
        std::memmove(Row(dc.Top + k) + dc.Left, src.Row(s.Top + k) + s.Left, size_t(w) * 4);
    }
}

void TSurface::Scroll(const TRect& r, int dx, int dy) {
    TRect area{};
    if (!IntersectRect(area, r, BoundsRect())) return;
    TRect moved = area;
    OffsetRect(moved, dx, dy);
    TRect dst{};
    if (!IntersectRect(dst, moved, area)) return;
    TRect srcRect = dst;
    OffsetRect(srcRect, -dx, -dy);
    CopyFrom(*this, srcRect, dst.Left, dst.Top);
}

bool TSurface::operator==(const TSurface& o) const {
    if (width_ != o.width_ || height_ != o.height_) return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if ((Row(y)[x] ^ o.Row(y)[x]) & 0xFFFFFF) return false;
    return true;
}

} // namespace vcl
