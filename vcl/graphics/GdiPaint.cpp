// GdiPaint: fills, blits, pixels, lines and rectangles.
//
//   FillRect / FrameRect / InvertRect / PatBlt   -> PaintBrushRect (brush x ROP3 over spans;
//                                                    PATCOPY with a solid or pattern brush
//                                                    writes rows directly)
//   BitBlt / StretchBlt                           -> BlitRows (source x brush x ROP3)
//   LineTo / Polyline / Rectangle / Polygon       -> DrawSegment (Bresenham, styled pens,
//                                                    ROP2; a solid copy-pen line along an
//                                                    axis is one fill), FillSpansRop2 for interiors
//   SetPixel / GetPixel
// Every painting path clips against TDeviceContext::SurfaceClip (surface coordinates).
#include "vcl/graphics/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "vcl/graphics/GdiInternal.h"

namespace vcl {
namespace {

// --- raster operations ------------------------------------------------------------

// ROP2: bits of (Mode - 1) are the results for (pen, dest) = (0,0), (0,1), (1,0), (1,1).
inline uint32_t ApplyRop2(int Mode, uint32_t P, uint32_t D) {
    switch (Mode) {
    case R2_COPYPEN: return P;
    case R2_XORPEN: return (P ^ D) & 0xFFFFFF;
    case R2_NOT: return ~D & 0xFFFFFF;
    case R2_NOP: return D;
    default: break;
    }
    unsigned t = unsigned(Mode - 1);
    uint32_t r = 0;
    if (t & 1) r |= ~P & ~D;
    if (t & 2) r |= ~P & D;
    if (t & 4) r |= P & ~D;
    if (t & 8) r |= P & D;
    return r & 0xFFFFFF;
}

// ROP3: bit i of the code (bits 16-23 of the Win32 value) is the result for
// pattern = bit 2 of i, source = bit 1, destination = bit 0.
inline uint32_t ApplyRop3(uint8_t Code, uint32_t P, uint32_t S, uint32_t D) {
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(Code & (1u << i))) continue;
        uint32_t term = ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
        r |= term;
    }
    return r & 0xFFFFFF;
}

inline uint8_t RopCode(DWORD Rop) { return uint8_t((Rop >> 16) & 0xFF); }
inline bool RopUsesSource(uint8_t c) { return ((c >> 2) & 0x33) != (c & 0x33); }
inline bool RopUsesPattern(uint8_t c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }

// --- brushes -------------------------------------------------------------------------

// 8 x 8 hatch rows, bit 7 = leftmost pixel.
constexpr uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// Samples a brush at surface pixels: the pattern colour, or "skip" for hatch gaps in
// TRANSPARENT mode and for null brushes.
struct TBrushSampler {
    const TGdiBrush* Brush = nullptr;
    uint32_t Fore = 0, Back = 0;
    bool Opaque = true;
    int OrgX = 0, OrgY = 0;   // surface coordinates of the pattern's (0, 0)

    TBrushSampler(const TDeviceContext& dc, const TGdiBrush* b) : Brush(b) {
        if (!b) return;
        Fore = RefToPixel(b->Log.lbColor);
        Back = RefToPixel(dc.State.BkColor);
        Opaque = dc.State.BkMode == OPAQUE;
        OrgX = dc.State.BrushOrg.X + dc.DeviceOrigin.X;
        OrgY = dc.State.BrushOrg.Y + dc.DeviceOrigin.Y;
    }
    bool IsNull() const { return !Brush || Brush->Log.lbStyle == BS_NULL; }
    bool IsSolid() const { return Brush && Brush->Log.lbStyle == BS_SOLID; }
    // False when nothing is to be painted at (x, y).
    bool At(int x, int y, uint32_t& px) const {
        switch (Brush->Log.lbStyle) {
        case BS_SOLID: px = Fore; return true;
        case BS_HATCHED: {
            int h = std::clamp(Brush->Log.lbHatch, 0, 5);
            int row = ((y - OrgY) % 8 + 8) % 8, col = ((x - OrgX) % 8 + 8) % 8;
            if (kHatch[h][row] & (0x80 >> col)) { px = Fore; return true; }
            if (!Opaque) return false;
            px = Back;
            return true;
        }
        case BS_PATTERN: {
            const TSurface& p = *Brush->Pattern;
            int row = ((y - OrgY) % p.Height() + p.Height()) % p.Height();
            int col = ((x - OrgX) % p.Width() + p.Width()) % p.Width();
            px = p.Pixel(col, row);
            return true;
        }
        default: return false;
        }
    }
};

// Combines the brush with the destination by a ROP3 (no source) over a surface rect.
void PaintBrushRect(TDeviceContext& dc, const TRect& surfRect, const TGdiBrush* brush, DWORD rop) {
    TSurface* s = dc.Surface;
    if (!s) return;
    uint8_t code = RopCode(rop);
    TBrushSampler bs(dc, brush);
    bool usesPattern = RopUsesPattern(code);
    if (usesPattern && bs.IsNull()) return;
    ForEachClipped(dc, surfRect, [&](const TRect& r) {
        if (code == 0xF0 && bs.IsSolid()) {         // PATCOPY with a solid brush: plain fill
            s->Fill(r, bs.Fore);
            return;
        }
        if (code == 0xF0 && brush->Log.lbStyle == BS_PATTERN && brush->Pattern && brush->Pattern->Width() > 0 &&
            brush->Pattern->Height() > 0) {   // PATCOPY with a pattern: tiled rows
            const TSurface& p = *brush->Pattern;
            const int pw = p.Width(), ph = p.Height();
            for (int y = r.Top; y < r.Bottom; ++y) {
                const uint32_t* pattern = p.Row(((y - bs.OrgY) % ph + ph) % ph);
                uint32_t* row = s->Row(y);
                int col = ((r.Left - bs.OrgX) % pw + pw) % pw;
                for (int x = r.Left; x < r.Right; ++x) {
                    row[x] = pattern[col] & 0xFFFFFF;
                    if (++col == pw) col = 0;
                }
            }
            return;
        }
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = s->Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                uint32_t p = 0;
                if (usesPattern && !bs.At(x, y, p)) continue;
                row[x] = ApplyRop3(code, p, 0, row[x]);
            }
        }
    });
}

TRect LogicalToSurface(const TDeviceContext& dc, TRect r) {
    TPoint o = dc.LogicalToSurfaceOffset();
    OffsetRect(r, o.X, o.Y);
    return r;
}

TRect Normalized(TRect r) {
    if (r.Right < r.Left) std::swap(r.Left, r.Right);
    if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
    return r;
}

void RecordRect(TDeviceContext& dc, const char* name, const TRect& r, const TGdiBrush* brush = nullptr,
                DWORD flags = 0) {
    if (!dc.Recording()) return;
    TGdiCall c = dc.MakeCall(name);
    c.Rect = r;
    c.Flags = flags;
    if (brush) { c.BrushColor = brush->Log.lbColor; c.BrushStyle = brush->Log.lbStyle; }
    dc.Record(std::move(c));
}

// --- per-pixel painting with the pen and ROP2 ----------------------------------------

struct TPixelClip {
    const TRegion& Clip;
    TRect Bounds;
    bool Simple;
    explicit TPixelClip(const TDeviceContext& dc)
        : Clip(dc.SurfaceClip()), Bounds(Clip.Bounds()), Simple(Clip.Rects().size() <= 1) {}
    bool Inside(int x, int y) const {
        if (!Bounds.Contains({x, y})) return false;
        return Simple || Clip.Contains(x, y);
    }
};

constexpr int kDash[] = {18, 6};
constexpr int kDot[] = {3, 3};
constexpr int kDashDot[] = {9, 6, 3, 6};
constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Every dash pattern's length (24, 6, 24, 24) divides this, so phases can wrap at it.
constexpr int64_t kPatternCycle = 24;

// Whether the pen is "on" at pattern position phase (in pixels from the pattern start).
bool PenOn(UINT style, int phase) {
    const int* pat = nullptr;
    int n = 0;
    switch (style) {
    case PS_DASH: pat = kDash; n = 2; break;
    case PS_DOT: pat = kDot; n = 2; break;
    case PS_DASHDOT: pat = kDashDot; n = 4; break;
    case PS_DASHDOTDOT: pat = kDashDotDot; n = 6; break;
    default: return true;
    }
    int total = 0;
    for (int i = 0; i < n; ++i) total += pat[i];
    int p = phase % total;
    for (int i = 0; i < n; ++i) {
        if (p < pat[i]) return (i % 2) == 0;
        p -= pat[i];
    }
    return true;
}

// Liang-Barsky: clips the segment to box (as real numbers); false when it misses.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, const TRect& box) {
    double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.Left, box.Right - x0, y0 - box.Top, box.Bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) { if (q[i] < 0) return false; continue; }
        double r = q[i] / p[i];
        if (p[i] < 0) { if (r > t1) return false; t0 = std::max(t0, r); }
        else { if (r < t0) return false; t1 = std::min(t1, r); }
    }
    double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    x1 = x0 + t1 * dx; y1 = y0 + t1 * dy;
    x0 = nx0; y0 = ny0;
    return true;
}

// Lines longer than this (in pixels) are first cut to the visible area, so a huge
// coordinate costs no more than the pixels that can show. Below it every pixel is
// walked exactly as GDI does; above it the cut end points are rounded.
constexpr int64_t kLongLine = 1 << 16;
// Lines with wider pens are drawn this wide at most.
constexpr int kMaxPenWidth = 256;

void DrawShortSegment(TDeviceContext& dc, const TPixelClip& clip, int x0, int y0, int x1, int y1);

// Draws the segment (x0, y0) -> (x1, y1) in surface coordinates, end point excluded.
void DrawSegment(TDeviceContext& dc, int x0, int y0, int x1, int y1) {
    TSurface* s = dc.Surface;
    const TGdiPen* pen = dc.State.Pen.get();
    if (!s || !pen || pen->Log.lopnStyle == PS_NULL) return;
    TPixelClip clip(dc);
    const int mode = dc.State.Rop2;
    const uint32_t fore = RefToPixel(pen->Log.lopnColor);
    const uint32_t back = RefToPixel(dc.State.BkColor);
    const bool opaque = dc.State.BkMode == OPAQUE;
    const int width = std::max(1, pen->Log.lopnWidth);
    const UINT style = width > 1 ? PS_SOLID : pen->Log.lopnStyle;   // styles are for thin pens

    const int64_t adx = std::llabs(int64_t(x1) - x0), ady = std::llabs(int64_t(y1) - y0);
    const int64_t steps = std::max(adx, ady);
    if (steps == 0) return;
    auto plot = [&](int x, int y, int64_t phase) {
        bool on = PenOn(style, int(phase % kPatternCycle));
        if ((on || opaque) && clip.Inside(x, y)) {
            uint32_t& d = s->Row(y)[x];
            d = ApplyRop2(mode, on ? fore : back, d);
        }
    };

    if (width == 1 && (adx == 0 || ady == 0)) {
        // Axis-aligned: walk only the visible part, the pattern phase counted from x0/y0.
        const bool horizontal = ady == 0;
        const int64_t from = horizontal ? x0 : y0, dir = (horizontal ? x1 > x0 : y1 > y0) ? 1 : -1;
        const int64_t lo = horizontal ? clip.Bounds.Left : clip.Bounds.Top;
        const int64_t hi = horizontal ? clip.Bounds.Right : clip.Bounds.Bottom;   // excluded
        const int fixed = horizontal ? y0 : x0;
        // i runs over [0, steps); coordinate = from + dir * i must lie in [lo, hi).
        int64_t iFirst = 0, iLast = steps - 1;
        if (dir > 0) { iFirst = std::max(iFirst, lo - from); iLast = std::min(iLast, hi - 1 - from); }
        else { iFirst = std::max(iFirst, from - (hi - 1)); iLast = std::min(iLast, from - lo); }
        if (style == PS_SOLID && mode == R2_COPYPEN) {
            // Grid lines: every pixel takes the pen colour, so the visible run is one fill.
            if (iFirst <= iLast) {
                const int a = int(from + dir * iFirst), b = int(from + dir * iLast);
                const int first = std::min(a, b), last = std::max(a, b);
                const TRect run = horizontal ? TRect{first, fixed, last + 1, fixed + 1} : TRect{fixed, first, fixed + 1, last + 1};
                ForEachClipped(dc, run, [&](const TRect& r) { s->Fill(r, fore); });
            }
        } else {
            for (int64_t i = iFirst; i <= iLast; ++i) {
                int c = int(from + dir * i);
                plot(horizontal ? c : fixed, horizontal ? fixed : c, dc.PenPhase + i);
            }
        }
        dc.PenPhase = int((dc.PenPhase + steps) % kPatternCycle);
        return;
    }
    if (steps > kLongLine) {
        // Cut to the visible area (widened by the pen) and walk only that piece; the
        // pattern phase moves on by the pixels skipped in front and by the whole length.
        double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
        TRect box = clip.Bounds;
        InflateRect(box, std::min(width, kMaxPenWidth) + 1, std::min(width, kMaxPenWidth) + 1);
        const int64_t endPhase = (dc.PenPhase + steps) % kPatternCycle;
        if (!ClipSegment(fx0, fy0, fx1, fy1, box)) { dc.PenPhase = int(endPhase); return; }
        double skipped = std::max(std::fabs(fx0 - x0), std::fabs(fy0 - y0));
        dc.PenPhase = int((dc.PenPhase + int64_t(skipped)) % kPatternCycle);
        DrawShortSegment(dc, clip, int(std::lround(fx0)), int(std::lround(fy0)), int(std::lround(fx1)),
                         int(std::lround(fy1)));
        dc.PenPhase = int(endPhase);
        return;
    }
    DrawShortSegment(dc, clip, x0, y0, x1, y1);
}

// The Bresenham walk of DrawSegment for segments of at most about kLongLine pixels.
void DrawShortSegment(TDeviceContext& dc, const TPixelClip& clip, int x0, int y0, int x1, int y1) {
    TSurface* s = dc.Surface;
    const TGdiPen* pen = dc.State.Pen.get();
    const int mode = dc.State.Rop2;
    const uint32_t fore = RefToPixel(pen->Log.lopnColor);
    const uint32_t back = RefToPixel(dc.State.BkColor);
    const bool opaque = dc.State.BkMode == OPAQUE;
    const int width = std::max(1, pen->Log.lopnWidth);
    const UINT style = width > 1 ? PS_SOLID : pen->Log.lopnStyle;
    const int64_t adx = std::llabs(int64_t(x1) - x0), ady = std::llabs(int64_t(y1) - y0);
    const int64_t steps = std::max(adx, ady);
    if (steps == 0) return;
    auto plot = [&](int x, int y, int64_t phase) {
        bool on = PenOn(style, int(phase % kPatternCycle));
        if ((on || opaque) && clip.Inside(x, y)) {
            uint32_t& d = s->Row(y)[x];
            d = ApplyRop2(mode, on ? fore : back, d);
        }
    };
    const int dx = int(adx), dy = int(ady);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;

    if (width == 1) {
        int err = dx - dy, x = x0, y = y0;
        for (int64_t i = 0; i < steps; ++i) {
            plot(x, y, dc.PenPhase++);
            int e2 = 2 * err;
            if (e2 > -dy) { err -= dy; x += sx; }
            if (e2 < dx) { err += dx; y += sy; }
        }
        return;
    }
    // Wide pen: a width x width square around each point of the thin line; a mask keeps
    // overlapping squares from combining twice under XOR.
    // The mask covers only what can be painted.
    const int w = std::min(width, kMaxPenWidth);
    int half = (w - 1) / 2;
    TRect box{std::min(x0, x1) - half, std::min(y0, y1) - half,
              std::max(x0, x1) - half + w, std::max(y0, y1) - half + w};
    if (!IntersectRect(box, box, clip.Bounds)) return;
    std::vector<uint8_t> mask(size_t(box.Width()) * box.Height(), 0);
    int err = dx - dy, x = x0, y = y0;
    for (int64_t i = 0; i < steps; ++i) {
        for (int yy = std::max(y - half, box.Top); yy < std::min(y - half + w, box.Bottom); ++yy)
            for (int xx = std::max(x - half, box.Left); xx < std::min(x - half + w, box.Right); ++xx)
                mask[size_t(yy - box.Top) * box.Width() + (xx - box.Left)] = 1;
        int e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
    }
    for (int yy = box.Top; yy < box.Bottom; ++yy)
        for (int xx = box.Left; xx < box.Right; ++xx)
            if (mask[size_t(yy - box.Top) * box.Width() + (xx - box.Left)] && clip.Inside(xx, yy)) {
                uint32_t& d = s->Row(yy)[xx];
                d = ApplyRop2(mode, fore, d);
            }
}

// Fills a surface rect with the selected brush through ROP2 (Rectangle's interior).
void FillRectRop2(TDeviceContext& dc, const TRect& surfRect) {
    TSurface* s = dc.Surface;
    TBrushSampler bs(dc, dc.State.Brush.get());
    if (!s || bs.IsNull()) return;
    const int mode = dc.State.Rop2;
    ForEachClipped(dc, surfRect, [&](const TRect& r) {
        if (mode == R2_COPYPEN && bs.IsSolid()) { s->Fill(r, bs.Fore); return; }
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = s->Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                uint32_t p;
                if (bs.At(x, y, p)) row[x] = ApplyRop2(mode, p, row[x]);
            }
        }
    });
}

} // namespace

// --- shared helpers (GdiInternal.h) ------------------------------------------------------

void FillLogical(TDeviceContext& dc, const TRect& LogicalRect, uint32_t Pixel) {
    if (!dc.Surface) return;
    TRect sr = LogicalToSurface(dc, Normalized(LogicalRect));
    ForEachClipped(dc, sr, [&](const TRect& r) { dc.Surface->Fill(r, Pixel); });
}

void PlotLogical(TDeviceContext& dc, int X, int Y, uint32_t Pixel) {
    if (!dc.Surface) return;
    TPoint o = dc.LogicalToSurfaceOffset();
    int x = X + o.X, y = Y + o.Y;
    if (dc.SurfaceClip().Contains(x, y)) dc.Surface->Row(y)[x] = Pixel & 0xFFFFFF;
}

void InvertLogical(TDeviceContext& dc, const TRect& LogicalRect) {
    if (!dc.Surface) return;
    TRect sr = LogicalToSurface(dc, Normalized(LogicalRect));
    ForEachClipped(dc, sr, [&](const TRect& r) {
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = dc.Surface->Row(y);
            for (int x = r.Left; x < r.Right; ++x) row[x] = ~row[x] & 0xFFFFFF;
        }
    });
}

// --- fills ---------------------------------------------------------------------------------

int FillRect(HDC DC, const TRect& R, HBRUSH Brush) {
    if (!DC || !Brush) return false;
    RecordRect(*DC, "FillRect", R, Brush);
    PaintBrushRect(*DC, LogicalToSurface(*DC, R), Brush, PATCOPY);
    return true;
}

int FrameRect(HDC DC, const TRect& R, HBRUSH Brush) {
    if (!DC || !Brush) return false;
    RecordRect(*DC, "FrameRect", R, Brush);
    if (R.IsEmpty()) return true;
    TRect s = LogicalToSurface(*DC, R);
    PaintBrushRect(*DC, {s.Left, s.Top, s.Right, s.Top + 1}, Brush, PATCOPY);
    if (s.Height() > 1) PaintBrushRect(*DC, {s.Left, s.Bottom - 1, s.Right, s.Bottom}, Brush, PATCOPY);
    if (s.Height() > 2) {
        PaintBrushRect(*DC, {s.Left, s.Top + 1, s.Left + 1, s.Bottom - 1}, Brush, PATCOPY);
        if (s.Width() > 1) PaintBrushRect(*DC, {s.Right - 1, s.Top + 1, s.Right, s.Bottom - 1}, Brush, PATCOPY);
    }
    return true;
}

BOOL InvertRect(HDC DC, const TRect& R) {
    if (!DC) return false;
    RecordRect(*DC, "InvertRect", R);
    InvertLogical(*DC, R);
    return true;
}

BOOL PatBlt(HDC DC, int X, int Y, int W, int H, DWORD Rop) {
    if (!DC) return false;
    TRect r = Normalized(Rect(X, Y, X + W, Y + H));
    RecordRect(*DC, "PatBlt", Rect(X, Y, X + W, Y + H), DC->State.Brush.get(), Rop);
    uint8_t code = RopCode(Rop);
    if (RopUsesSource(code)) return false;
    PaintBrushRect(*DC, LogicalToSurface(*DC, r), DC->State.Brush.get(), Rop);
    return true;
}

// --- blits ---------------------------------------------------------------------------------

BOOL StretchBlt(HDC DC, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH, DWORD Rop) {
    if (!DC) return false;
    uint8_t code = RopCode(Rop);
    bool usesSource = RopUsesSource(code);
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall(SW == W && SH == H ? "BitBlt" : "StretchBlt");
        c.Rect = Rect(X, Y, X + W, Y + H);
        c.SrcRect = Rect(SX, SY, SX + SW, SY + SH);
        c.Flags = Rop;
        DC->Record(std::move(c));
    }
    if (usesSource && (!Src || !Src->Surface)) return false;
    TSurface* dst = DC->Surface;
    if (!dst || W == 0 || H == 0 || (usesSource && (SW == 0 || SH == 0))) return true;

    // Normalise mirrored sizes: the destination walks left to right, the source may not.
    bool flipX = (W < 0) != (SW < 0), flipY = (H < 0) != (SH < 0);
    // A negative size runs from the given pixel backwards: X, X - 1, ..., X + W + 1.
    if (W < 0) { X += W + 1; W = -W; }
    if (H < 0) { Y += H + 1; H = -H; }
    if (SW < 0) { SX += SW + 1; SW = -SW; }
    if (SH < 0) { SY += SH + 1; SH = -SH; }

    TRect dRect = LogicalToSurface(*DC, Rect(X, Y, X + W, Y + H));
    TPoint so{0, 0};
    const TSurface* src = nullptr;
    TSurface copy;   // the source pixels when they live in the destination surface
    if (usesSource) {
        so = Src->LogicalToSurfaceOffset();
        src = Src->Surface;
        if (src == dst) {
            copy.SetSize(SW, SH);
            copy.CopyFrom(*src, Rect(SX + so.X, SY + so.Y, SX + so.X + SW, SY + so.Y + SH), 0, 0);
            src = &copy;
            so = {-SX, -SY};
        }
    }
    TBrushSampler bs(*DC, DC->State.Brush.get());
    bool usesPattern = RopUsesPattern(code);
    if (usesPattern && bs.IsNull()) return true;
    bool identity = SW == W && SH == H && !flipX && !flipY;

    ForEachClipped(*DC, dRect, [&](const TRect& r) {
        for (int y = r.Top; y < r.Bottom; ++y) {
            uint32_t* row = dst->Row(y);
            int iy = y - dRect.Top;
            int syRel = identity ? iy : int(int64_t(iy) * SH / H);
            if (flipY) syRel = SH - 1 - syRel;
            int srcY = SY + syRel + so.Y;
            const uint32_t* srow = (src && srcY >= 0 && srcY < src->Height()) ? src->Row(srcY) : nullptr;
            if (code == 0xCC && identity && srow) {   // SRCCOPY, row inside the source
                int srcX0 = SX + (r.Left - dRect.Left) + so.X;
                if (srcX0 >= 0 && srcX0 + r.Width() <= src->Width()) {
                    std::memcpy(row + r.Left, srow + srcX0, size_t(r.Width()) * 4);
                    continue;
                }
            }
            for (int x = r.Left; x < r.Right; ++x) {
                uint32_t s = 0, p = 0;
                if (usesSource) {
                    int ix = x - dRect.Left;
                    int sxRel = identity ? ix : int(int64_t(ix) * SW / W);
                    if (flipX) sxRel = SW - 1 - sxRel;
                    int srcX = SX + sxRel + so.X;
                    s = (srow && srcX >= 0 && srcX < src->Width()) ? srow[srcX] & 0xFFFFFF : 0;
                }
                if (usesPattern && !bs.At(x, y, p)) continue;
                row[x] = ApplyRop3(code, p, s, row[x]);
            }
        }
    });
    return true;
}

BOOL BitBlt(HDC DC, int X, int Y, int W, int H, HDC Src, int SX, int SY, DWORD Rop) {
    return StretchBlt(DC, X, Y, W, H, Src, SX, SY, W, H, Rop);
}

// --- pixels --------------------------------------------------------------------------------

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
    if (!DC || !DC->Surface) return CLR_INVALID;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("SetPixel");
        c.Points = {{X, Y}};
        c.PenColor = Color & 0xFFFFFF;
        DC->Record(std::move(c));
    }
    if (!PtVisible(DC, X, Y)) return CLR_INVALID;
    PlotLogical(*DC, X, Y, RefToPixel(Color));
    return Color & 0xFFFFFF;
}

COLORREF GetPixel(HDC DC, int X, int Y) {
    if (!DC || !DC->Surface) return CLR_INVALID;
    TPoint o = DC->LogicalToSurfaceOffset();
    int x = X + o.X, y = Y + o.Y;
    // Reading is limited to the device area, not the clip region (as GDI's GetPixel).
    TRegion area = DC->DeviceArea();
    area.Offset(DC->DeviceOrigin.X, DC->DeviceOrigin.Y);
    if (!area.Contains(x, y) || x < 0 || y < 0 || x >= DC->Surface->Width() || y >= DC->Surface->Height())
        return CLR_INVALID;
    return PixelToColor(DC->Surface->Pixel(x, y));
}

// --- lines and shapes ------------------------------------------------------------------------

BOOL LineTo(HDC DC, int X, int Y) {
    if (!DC) return false;
    TPoint from = DC->State.CurrentPos;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("LineTo");
        c.Points = {from, {X, Y}};
        DC->Record(std::move(c));
    }
    TPoint o = DC->LogicalToSurfaceOffset();
    DrawSegment(*DC, from.X + o.X, from.Y + o.Y, X + o.X, Y + o.Y);
    DC->State.CurrentPos = {X, Y};
    return true;
}

BOOL Polyline(HDC DC, const TPoint* Points, int Count) {
    if (!DC || !Points || Count < 2) return false;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("Polyline");
        c.Points.assign(Points, Points + Count);
        DC->Record(std::move(c));
    }
    TPoint o = DC->LogicalToSurfaceOffset();
    DC->PenPhase = 0;
    for (int i = 0; i + 1 < Count; ++i)
        DrawSegment(*DC, Points[i].X + o.X, Points[i].Y + o.Y, Points[i + 1].X + o.X, Points[i + 1].Y + o.Y);
    return true;
}

BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return false;
    RecordRect(*DC, "Rectangle", Rect(Left, Top, Right, Bottom));
    TRect r = LogicalToSurface(*DC, Normalized(Rect(Left, Top, Right, Bottom)));
    const TGdiPen* pen = DC->State.Pen.get();
    bool nullPen = !pen || pen->Log.lopnStyle == PS_NULL;
    if (nullPen) {
        FillRectRop2(*DC, {r.Left, r.Top, r.Right - 1, r.Bottom - 1});
        return true;
    }
    int w = std::max(1, pen->Log.lopnWidth);
    if (r.Width() <= 2 * w || r.Height() <= 2 * w) {
        // Too small for an interior: the outline covers it all.
    } else {
        FillRectRop2(*DC, {r.Left + w, r.Top + w, r.Right - w, r.Bottom - w});
    }
    if (w == 1) {
        // One closed path, so the dash pattern runs round the corners.
        DC->PenPhase = 0;
        DrawSegment(*DC, r.Left, r.Top, r.Right - 1, r.Top);
        DrawSegment(*DC, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
        DrawSegment(*DC, r.Right - 1, r.Bottom - 1, r.Left, r.Bottom - 1);
        DrawSegment(*DC, r.Left, r.Bottom - 1, r.Left, r.Top);
        if (r.Width() == 1 || r.Height() == 1) {
            // Degenerate outline: the segments above skip their end points, draw the line itself.
            DrawSegment(*DC, r.Left, r.Top, r.Right, r.Bottom);
        }
        return true;
    }
    // Wide pens draw their frame inside the rectangle.
    TSurface* s = DC->Surface;
    const int mode = DC->State.Rop2;
    const uint32_t fore = RefToPixel(pen->Log.lopnColor);
    auto band = [&](const TRect& b) {
        ForEachClipped(*DC, b, [&](const TRect& c) {
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x) s->Row(y)[x] = ApplyRop2(mode, fore, s->Row(y)[x]);
        });
    };
    int ww = std::min(w, r.Height());
    band({r.Left, r.Top, r.Right, r.Top + ww});
    if (r.Height() > ww) band({r.Left, std::max(r.Top + ww, r.Bottom - w), r.Right, r.Bottom});
    int inTop = r.Top + ww, inBottom = std::max(inTop, r.Bottom - w);
    band({r.Left, inTop, std::min(r.Right, r.Left + w), inBottom});
    if (r.Width() > w) band({std::max(r.Left + w, r.Right - w), inTop, r.Right, inBottom});
    return true;
}

BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom) {
    if (!DC) return false;
    RecordRect(*DC, "Ellipse", Rect(Left, Top, Right, Bottom));
    TRect r = LogicalToSurface(*DC, Normalized(Rect(Left, Top, Right, Bottom)));
    TSurface* s = DC->Surface;
    if (!s || r.IsEmpty()) return true;
    // Pixel centres inside the ellipse inscribed in r form the shape; the shape's pixels
    // with a 4-neighbour outside it are the outline (pen), the others the interior (brush).
    TRect area{};
    TRect vis = DC->SurfaceClip().Bounds();
    InflateRect(vis, 1, 1);
    if (!IntersectRect(area, r, vis)) return true;
    const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
    const double rx = r.Width() / 2.0, ry = r.Height() / 2.0;
    auto inside = [&](int x, int y) {
        if (!r.Contains({x, y})) return false;
        double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    const TGdiPen* pen = DC->State.Pen.get();
    const bool hasPen = pen && pen->Log.lopnStyle != PS_NULL;
    const uint32_t penPx = hasPen ? RefToPixel(pen->Log.lopnColor) : 0;
    TBrushSampler bs(*DC, DC->State.Brush.get());
    TPixelClip clip(*DC);
    const int mode = DC->State.Rop2;
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) {
            if (!inside(x, y) || !clip.Inside(x, y)) continue;
            bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            uint32_t& d = s->Row(y)[x];
            uint32_t p;
            if (edge && hasPen) d = ApplyRop2(mode, penPx, d);
            else if (!bs.IsNull() && bs.At(x, y, p)) d = ApplyRop2(mode, p, d);
        }
    return true;
}

BOOL Polygon(HDC DC, const TPoint* Points, int Count) {
    if (!DC || !Points || Count < 2) return false;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("Polygon");
        c.Points.assign(Points, Points + Count);
        DC->Record(std::move(c));
    }
    TPoint o = DC->LogicalToSurfaceOffset();
    std::vector<TPoint> p(Points, Points + Count);
    for (TPoint& q : p) { q.X += o.X; q.Y += o.Y; }
    // Interior: pixel centres inside by the alternate rule.
    int minY = p[0].Y, maxY = p[0].Y;
    for (const TPoint& q : p) { minY = std::min(minY, q.Y); maxY = std::max(maxY, q.Y); }
    const TRect visible = DC->SurfaceClip().Bounds();   // rows outside cannot show
    minY = std::max(minY, visible.Top);
    maxY = std::min(maxY, visible.Bottom);
    TBrushSampler bs(*DC, DC->State.Brush.get());
    if (!bs.IsNull() && DC->Surface) {
        std::vector<double> xs;
        for (int y = minY; y < maxY; ++y) {
            double cy = y + 0.5;
            xs.clear();
            for (size_t i = 0; i < p.size(); ++i) {
                const TPoint& a = p[i];
                const TPoint& b = p[(i + 1) % p.size()];
                if ((a.Y <= cy) == (b.Y <= cy)) continue;
                xs.push_back(a.X + (cy - a.Y) * double(b.X - a.X) / double(b.Y - a.Y));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                int x0 = int(std::ceil(xs[k] - 0.5)), x1 = int(std::ceil(xs[k + 1] - 0.5));
                FillRectRop2(*DC, {x0, y, x1, y + 1});
            }
        }
    }
    DC->PenPhase = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint& a = p[i];
        const TPoint& b = p[(i + 1) % p.size()];
        DrawSegment(*DC, a.X, a.Y, b.X, b.Y);
    }
    return true;
}

} // namespace vcl
