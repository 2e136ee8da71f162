// Surface: storage, fills, copies and scrolling. PNG export lives in Png.cpp.
#include "vcl/graphics/Surface.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    spare_.clear();
    spare_.shrink_to_fit();
    width_ = width;
    height_ = height;
    rowStart_.resize(size_t(height));
    for (size_t y = 0; y < rowStart_.size(); ++y) rowStart_[y] = y * size_t(width);
    linear_ = true;
    ++generation_;
}

void TSurface::Linearize() const {
    if (linear_) return;
    // One copy into the spare storage, which then keeps the old one: a window
    // presented after every scroll allocates nothing after the first time.
    spare_.resize(pixels_.size());
    for (size_t y = 0; y < rowStart_.size(); ++y) {
        std::memcpy(spare_.data() + y * size_t(width_), pixels_.data() + rowStart_[y], size_t(width_) * 4);
        rowStart_[y] = y * size_t(width_);
    }
    pixels_.swap(spare_);
    linear_ = true;
}

void TSurface::CopyRowsTo(uint32_t* Dst, size_t DstStridePx, int W, int H) const {
    W = std::min(W, width_);
    H = std::min(H, height_);
    if (W <= 0) return;
    for (int y = 0; y < H; ++y) std::memcpy(Dst + size_t(y) * DstStridePx, Row(y), size_t(W) * 4);
}

namespace {

// N copies of Px from P on: sixteen pixels a step where the target allows.
void FillPixels(uint32_t* P, size_t N, uint32_t Px) {
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(Px));
    size_t i = 0;
    for (; i + 16 <= N; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 12), v);
    }
    for (; i + 4 <= N; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i), v);
    for (; i < N; ++i) P[i] = Px;
#else
    std::fill(P, P + N, Px);
#endif
}

} // namespace

void TSurface::Fill(const TRect& r, uint32_t px) {
    TRect c{};
    if (!IntersectRect(c, r, BoundsRect())) return;
    px &= 0xFFFFFF;
    for (int y = c.Top; y < c.Bottom; ++y) FillPixels(Row(y) + c.Left, size_t(c.Width()), px);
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

// A vertical scroll whose area leaves at most 1/kRowScrollOutsideDivisor of each
// row outside it moves row places (and copies those outside pieces back) instead
// of the pixels: a grid scrolling its body by one record moves a few bytes per
// row, not the window. bench_graphics BM_SurfaceScrollOneRecord chose 8: at a
// quarter of the row outside, copying the pieces back already costs more than
// moving the pixels (113 against 89 us for a 1280 x 744 area), at an eighth it is
// 57 us, with a 2-pixel border 20 us, with none 5 us.
constexpr int kRowScrollOutsideDivisor = 8;

void TSurface::Scroll(const TRect& r, int dx, int dy) {
    TRect area{};
    if (!IntersectRect(area, r, BoundsRect())) return;
    const int shift = dy < 0 ? -dy : dy;
    if (dx == 0 && dy != 0 && 2 * shift <= area.Height() &&
        (width_ - area.Width()) * kRowScrollOutsideDivisor <= width_) {
        ScrollRows(area, dy);
        return;
    }
    TRect moved = area;
    OffsetRect(moved, dx, dy);
    TRect dst{};
    if (!IntersectRect(dst, moved, area)) return;
    TRect srcRect = dst;
    OffsetRect(srcRect, -dx, -dy);
    CopyFrom(*this, srcRect, dst.Left, dst.Top);
}

// The row places of area's rows rotate by dy. Afterwards every row of the area
// holds what the pixel copy would leave: moved rows the pixels from |dy| rows
// away, uncovered rows their old pixels; the pieces of each row left and right
// of the area keep their old pixels.
void TSurface::ScrollRows(const TRect& area, int dy) {
    const int top = area.Top, n = area.Bottom - area.Top, shift = dy < 0 ? -dy : dy;
    const bool up = dy < 0;
    const int leftPx = area.Left, rightPx = width_ - area.Right;   // outside pieces per row
    const std::vector<size_t> old(rowStart_.begin() + top, rowStart_.begin() + top + n);   // places before
    auto first = rowStart_.begin() + top, last = first + n;
    std::rotate(first, up ? first + shift : last - shift, last);
    linear_ = false;
    // Rows [unc, unc + shift) of the area are uncovered; they get the places of
    // the dropped rows [dropped, dropped + shift), whose outside pieces are kept first.
    const int unc = up ? n - shift : 0, dropped = up ? 0 : n - shift;
    const size_t piece = size_t(leftPx + rightPx);
    std::vector<uint32_t> saved(size_t(shift) * piece);
    if (piece > 0)
        for (int i = 0; i < shift; ++i) {
            const uint32_t* row = pixels_.data() + old[size_t(dropped + i)];
            std::memcpy(saved.data() + size_t(i) * piece, row, size_t(leftPx) * 4);
            std::memcpy(saved.data() + size_t(i) * piece + leftPx, row + area.Right, size_t(rightPx) * 4);
        }
    // Uncovered rows keep their pixels: with shift <= half the area their old
    // places still hold them (now as moved rows).
    for (int i = 0; i < shift; ++i)
        std::memcpy(pixels_.data() + old[size_t(dropped + i)], pixels_.data() + old[size_t(unc + i)], size_t(width_) * 4);
    if (piece == 0) return;
    // A moved row j gets back the outside pieces of the row that was at j. Its
    // new place held the pieces of the row shift further on, so that row goes first.
    const int moved0 = up ? 0 : shift, moved1 = up ? n - shift : n;
    for (int k = 0; k < moved1 - moved0; ++k) {
        const int j = up ? moved1 - 1 - k : moved0 + k;
        uint32_t* dst = pixels_.data() + rowStart_[size_t(top + j)];
        const int fromDropped = j - dropped;   // the old place of row j was a dropped row's
        if (fromDropped >= 0 && fromDropped < shift) {
            const uint32_t* src = saved.data() + size_t(fromDropped) * piece;
            std::memcpy(dst, src, size_t(leftPx) * 4);
            std::memcpy(dst + area.Right, src + leftPx, size_t(rightPx) * 4);
        } else {
            const uint32_t* src = pixels_.data() + old[size_t(j)];
            std::memcpy(dst, src, size_t(leftPx) * 4);
            std::memcpy(dst + area.Right, src + area.Right, size_t(rightPx) * 4);
        }
    }
}

bool TSurface::operator==(const TSurface& o) const {
    if (width_ != o.width_ || height_ != o.height_) return false;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if ((Row(y)[x] ^ o.Row(y)[x]) & 0xFFFFFF) return false;
    return true;
}

} // namespace vcl
