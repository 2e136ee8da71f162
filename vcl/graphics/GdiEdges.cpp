// GdiEdges: the classic 3-D look — DrawEdge, DrawFrameControl, DrawFocusRect.
//
//   DrawEdge            -> PaintEdgeRing (one ring per BDR_* pair, outer then inner)
//   DrawFrameControl    -> DrawCheck / DrawRadio / DrawPushButton / DrawScroll / DrawCaption
//                          (all shapes built from edge rings, fills and small pixel masks)
//   DrawFocusRect       -> dotted XOR of the border pixels
// Colours come from the system palette at the time of the call; the DC's pen, brush
// and ROP2 mode are not used.
#include "vcl/graphics/Gdi.h"

#include <algorithm>

#include "vcl/graphics/GdiInternal.h"

namespace vcl {
namespace {

uint32_t Sys(int index) { return RefToPixel(GetSysColor(index)); }

// One ring of an edge: sides drawn as one-pixel lines in logical coordinates. The
// top/right and bottom/left corners belong to the right and bottom sides.
void PaintEdgeRing(TDeviceContext& dc, const TRect& r, UINT sides, uint32_t topLeft, uint32_t bottomRight) {
    const bool l = sides & BF_LEFT, t = sides & BF_TOP, rt = sides & BF_RIGHT, b = sides & BF_BOTTOM;
    if (l) FillLogical(dc, {r.Left, r.Top, r.Left + 1, r.Bottom - (b ? 1 : 0)}, topLeft);
    if (t) FillLogical(dc, {r.Left, r.Top, r.Right - (rt ? 1 : 0), r.Top + 1}, topLeft);
    if (rt) FillLogical(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight);
    if (b) FillLogical(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight);
}

// Moves the sides that were drawn one pixel inwards.
void Shrink(TRect& r, UINT sides) {
    if (sides & BF_LEFT) ++r.Left;
    if (sides & BF_TOP) ++r.Top;
    if (sides & BF_RIGHT) --r.Right;
    if (sides & BF_BOTTOM) --r.Bottom;
}

void PaintEdge(TDeviceContext& dc, TRect& R, UINT Edge, UINT Flags) {
    const UINT sides = Flags & BF_RECT;
    const UINT outer = Edge & BDR_OUTER, inner = Edge & BDR_INNER;
    TRect r = R;
    if (Flags & BF_MONO) {
        if (outer) { PaintEdgeRing(dc, r, sides, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME)); Shrink(r, sides); }
        if (inner) { PaintEdgeRing(dc, r, sides, Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)); Shrink(r, sides); }
    } else if (Flags & BF_FLAT) {
        if (outer) { PaintEdgeRing(dc, r, sides, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)); Shrink(r, sides); }
        if (inner) { PaintEdgeRing(dc, r, sides, Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)); Shrink(r, sides); }
    } else {
        const bool soft = (Flags & BF_SOFT) != 0;
        if (outer) {
            uint32_t tl, br;
            if (outer & BDR_RAISEDOUTER) { tl = Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT); br = Sys(COLOR_3DDKSHADOW); }
            else { tl = Sys(COLOR_BTNSHADOW); br = Sys(COLOR_BTNHIGHLIGHT); }
            PaintEdgeRing(dc, r, sides, tl, br);
            Shrink(r, sides);
        }
        if (inner) {
            uint32_t tl, br;
            if (inner & BDR_RAISEDINNER) { tl = Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT); br = Sys(COLOR_BTNSHADOW); }
            else { tl = Sys(COLOR_3DDKSHADOW); br = Sys(COLOR_3DLIGHT); }
            PaintEdgeRing(dc, r, sides, tl, br);
            Shrink(r, sides);
        }
    }
    if (Flags & BF_MIDDLE) FillLogical(dc, r, Sys((Flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    if (Flags & BF_ADJUST) R = r;
}

// A square of side min(w, h) centred in r (frame controls keep their aspect).
TRect CenteredSquare(const TRect& r, int maxSide = 1 << 20) {
    int side = std::min({r.Width(), r.Height(), maxSide});
    int x = r.Left + (r.Width() - side) / 2, y = r.Top + (r.Height() - side) / 2;
    return Bounds(x, y, side, side);
}

// Paints the '#' cells of a mask scaled to fit box (nearest neighbour), origin at box.
void PaintMask(TDeviceContext& dc, const char* const* rows, int w, int h, const TRect& box, uint32_t px, int dx = 0,
               int dy = 0) {
    const int bw = box.Width(), bh = box.Height();
    if (bw <= 0 || bh <= 0) return;
    // Only the part that can show (box in logical coordinates).
    TRect vis = dc.SurfaceClip().Bounds();
    TPoint o = dc.LogicalToSurfaceOffset();
    OffsetRect(vis, -o.X - dx, -o.Y - dy);
    TRect part{};
    if (!IntersectRect(part, box, vis)) return;
    for (int y = part.Top - box.Top; y < part.Bottom - box.Top; ++y)
        for (int x = part.Left - box.Left; x < part.Right - box.Left; ++x) {
            int mx = int(int64_t(x) * w / bw), my = int(int64_t(y) * h / bh);
            if (rows[my][mx] == '#') PlotLogical(dc, box.Left + x + dx, box.Top + y + dy, px);
        }
}

// The classic 7 x 7 check mark.
const char* const kCheck[] = {
    "......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#....",
};

void DrawCheck(TDeviceContext& dc, const TRect& R, UINT State) {
    TRect box = CenteredSquare(R, 13);
    const bool inactive = State & DFCS_INACTIVE, pushed = State & DFCS_PUSHED;
    uint32_t interior = Sys((inactive || pushed) ? COLOR_BTNFACE : COLOR_WINDOW);
    TRect inside = box;
    if (State & DFCS_MONO) {
        PaintEdgeRing(dc, inside, BF_RECT, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME));
        Shrink(inside, BF_RECT);
    } else if (State & DFCS_FLAT) {
        PaintEdgeRing(dc, inside, BF_RECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW));
        Shrink(inside, BF_RECT);
    } else {
        PaintEdge(dc, inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    FillLogical(dc, inside, interior);
    bool checked = State & DFCS_CHECKED;
    if (!checked) return;
    // The mark takes 7 of 13 pixels, centred (scaled for smaller boxes).
    int side = box.Width();
    int markSide = side >= 13 ? 7 : std::max(1, side * 7 / 13);
    TRect mark = Bounds(box.Left + (side - markSide) / 2, box.Top + (side - markSide) / 2, markSide, markSide);
    uint32_t ink = Sys(inactive || (State & DFCS_BUTTON3STATE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    PaintMask(dc, kCheck, 7, 7, mark, ink);
}

// 12 x 12 radio button rings (classic): outer ring shadow/highlight, inner ring dark/light.
const char* const kRadioOuterTL[] = {
    "....####....", "..##....##..", ".#..........", ".#..........", "#...........", "#...........",
    "#...........", "#...........", ".#..........", ".#..........", "............", "............"};
const char* const kRadioOuterBR[] = {
    "............", "............", "..........#.", "..........#.", "...........#", "...........#",
    "...........#", "...........#", "..........#.", ".#........#.", "..##....##..", "....####...."};
const char* const kRadioInnerTL[] = {
    "............", "....####....", "..##....##..", "..#.........", ".#..........", ".#..........",
    ".#..........", ".#..........", "..#.........", "............", "............", "............"};
const char* const kRadioInnerBR[] = {
    "............", "............", "............", ".........#..", "..........#.", "..........#.",
    "..........#.", "..........#.", ".........#..", "..##....##..", "....####....", "............"};
const char* const kRadioInterior[] = {
    "............", "............", "....####....", "...######...", "..########..", "..########..",
    "..########..", "..########..", "...######...", "....####....", "............", "............"};
const char* const kRadioDot[] = {
    "............", "............", "............", "............", ".....##.....", "....####....",
    "....####....", ".....##.....", "............", "............", "............", "............"};

void DrawRadio(TDeviceContext& dc, const TRect& R, UINT State) {
    TRect box = CenteredSquare(R, 12);
    const bool inactive = State & DFCS_INACTIVE, pushed = State & DFCS_PUSHED;
    bool flat = State & (DFCS_FLAT | DFCS_MONO);
    uint32_t ring = Sys((State & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    PaintMask(dc, kRadioOuterTL, 12, 12, box, ring);
    PaintMask(dc, kRadioOuterBR, 12, 12, box, flat ? ring : Sys(COLOR_BTNHIGHLIGHT));
    uint32_t interior = Sys((inactive || pushed) ? COLOR_BTNFACE : COLOR_WINDOW);
    PaintMask(dc, kRadioInnerTL, 12, 12, box, flat ? interior : Sys(COLOR_3DDKSHADOW));
    PaintMask(dc, kRadioInnerBR, 12, 12, box, flat ? interior : Sys(COLOR_3DLIGHT));
    PaintMask(dc, kRadioInterior, 12, 12, box, interior);
    if (State & DFCS_CHECKED)
        PaintMask(dc, kRadioDot, 12, 12, box, Sys(inactive ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
}

void DrawButtonFace(TDeviceContext& dc, TRect& r, UINT State) {
    if (State & DFCS_MONO) {
        PaintEdge(dc, r, BDR_OUTER, BF_RECT | BF_MONO | BF_ADJUST);
    } else if ((State & DFCS_PUSHED) && (State & DFCS_FLAT)) {
        PaintEdge(dc, r, EDGE_RAISED, BF_RECT | BF_FLAT | BF_ADJUST);
    } else if (State & DFCS_FLAT) {
        PaintEdge(dc, r, BDR_OUTER, BF_RECT | BF_FLAT | BF_ADJUST);
    } else if (State & (DFCS_PUSHED | DFCS_CHECKED)) {
        PaintEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    } else {
        PaintEdge(dc, r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    }
    FillLogical(dc, r, Sys(COLOR_BTNFACE));
}

// A solid triangle pointing dir (0 up, 1 down, 2 left, 3 right) centred in r, moved
// by shift pixels right and down. It has n rows (4 in a 16-17 pixel box, the classic
// 7 x 4 combo arrow); the row at the tip is 1 pixel long, each next one 2 longer.
void PaintArrow(TDeviceContext& dc, const TRect& r, int dir, uint32_t px, int shift) {
    int side = std::min({r.Width(), r.Height(), 256});   // huge buttons keep a 64-row arrow
    int n = std::max(1, (side - 4) / 4 + 1);
    int cx = r.Left + (r.Width() - 1) / 2 + shift, cy = r.Top + (r.Height() - 1) / 2 + shift;
    int first = -(n / 2);   // offset of the first row/column from the centre
    for (int k = 0; k < n; ++k) {
        int at = first + k;
        int half = (dir == 0 || dir == 2) ? k : n - 1 - k;
        if (dir <= 1) FillLogical(dc, {cx - half, cy + at, cx + half + 1, cy + at + 1}, px);
        else FillLogical(dc, {cx + at, cy - half, cx + at + 1, cy + half + 1}, px);
    }
}

void DrawScroll(TDeviceContext& dc, const TRect& R, UINT State) {
    UINT kind = State & 0x1F;
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        FillLogical(dc, R, Sys(COLOR_BTNFACE));
        int side = std::min(R.Width(), R.Height());
        int x1 = R.Right, y1 = R.Bottom;
        // Three diagonal ridges: highlight, shadow, shadow, from the bottom-right corner.
        for (int d = 2; d + 9 < side + 4 && d < 15; d += 4) {
            for (int k = 0; k < 3; ++k) {
                uint32_t px = Sys(k == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
                int off = d + k;
                for (int i = 0; i < off && i < side; ++i) PlotLogical(dc, x1 - off + i, y1 - 1 - i, px);
            }
        }
        return;
    }
    TRect r = R;
    DrawButtonFace(dc, r, State);
    int dir = 1;
    switch (kind) {
    case DFCS_SCROLLUP: dir = 0; break;
    case DFCS_SCROLLDOWN: case DFCS_SCROLLCOMBOBOX: dir = 1; break;
    case DFCS_SCROLLLEFT: dir = 2; break;
    case DFCS_SCROLLRIGHT: dir = 3; break;
    default: break;
    }
    int shift = (State & DFCS_PUSHED) ? 1 : 0;
    if (State & DFCS_INACTIVE) {
        PaintArrow(dc, R, dir, Sys(COLOR_BTNHIGHLIGHT), shift + 1);
        PaintArrow(dc, R, dir, Sys(COLOR_BTNSHADOW), shift);
    } else {
        PaintArrow(dc, R, dir, Sys(COLOR_BTNTEXT), shift);
    }
}

void DrawCaption(TDeviceContext& dc, const TRect& R, UINT State) {
    TRect r = R;
    DrawButtonFace(dc, r, State);
    int shift = (State & DFCS_PUSHED) ? 1 : 0;
    uint32_t ink = Sys((State & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    TRect box = CenteredSquare(r, 256);
    InflateRect(box, -std::max(1, box.Width() / 5), -std::max(1, box.Height() / 5));
    OffsetRect(box, shift, shift);
    int s = box.Width();
    if (s <= 0) return;
    switch (State & 0xFF) {
    case DFCS_CAPTIONCLOSE:
        for (int i = 0; i < s; ++i) {
            FillLogical(dc, {box.Left + i, box.Top + i, box.Left + i + 2, box.Top + i + 1}, ink);
            FillLogical(dc, {box.Right - i - 2, box.Top + i, box.Right - i, box.Top + i + 1}, ink);
        }
        break;
    case DFCS_CAPTIONMIN:
        FillLogical(dc, {box.Left, box.Bottom - 2, box.Left + s * 2 / 3, box.Bottom}, ink);
        break;
    case DFCS_CAPTIONMAX:
        FillLogical(dc, {box.Left, box.Top, box.Right, box.Top + 2}, ink);
        FillLogical(dc, {box.Left, box.Top, box.Left + 1, box.Bottom}, ink);
        FillLogical(dc, {box.Right - 1, box.Top, box.Right, box.Bottom}, ink);
        FillLogical(dc, {box.Left, box.Bottom - 1, box.Right, box.Bottom}, ink);
        break;
    case DFCS_CAPTIONRESTORE: {
        TRect back = {box.Left + s / 3, box.Top, box.Right, box.Bottom - s / 3};
        TRect front = {box.Left, box.Top + s / 3, box.Right - s / 3, box.Bottom};
        for (const TRect& w : {back, front}) {
            FillLogical(dc, {w.Left, w.Top, w.Right, w.Top + 2}, ink);
            FillLogical(dc, {w.Left, w.Top, w.Left + 1, w.Bottom}, ink);
            FillLogical(dc, {w.Right - 1, w.Top, w.Right, w.Bottom}, ink);
            FillLogical(dc, {w.Left, w.Bottom - 1, w.Right, w.Bottom}, ink);
        }
        break;
    }
    default: {   // DFCS_CAPTIONHELP: a question mark
        static const char* const kHelp[] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
        PaintMask(dc, kHelp, 5, 7, box, ink);
    }
    }
}

} // namespace

BOOL DrawEdge(HDC DC, TRect& R, UINT Edge, UINT Flags) {
    if (!DC) return false;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("DrawEdge");
        c.Rect = R;
        c.Flags = Flags;
        c.Flags2 = Edge;
        DC->Record(std::move(c));
    }
    PaintEdge(*DC, R, Edge, Flags);
    return true;
}

BOOL DrawFrameControl(HDC DC, TRect& R, UINT Type, UINT State) {
    if (!DC) return false;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("DrawFrameControl");
        c.Rect = R;
        c.Flags = State;
        c.Flags2 = Type;
        DC->Record(std::move(c));
    }
    switch (Type) {
    case DFC_BUTTON:
        if (State & DFCS_BUTTONPUSH) {
            TRect r = R;
            DrawButtonFace(*DC, r, State);
            if (State & DFCS_ADJUSTRECT) R = r;
        } else if (State & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
            DrawRadio(*DC, R, State);
        } else {
            DrawCheck(*DC, R, State);
        }
        return true;
    case DFC_SCROLL: DrawScroll(*DC, R, State); return true;
    case DFC_CAPTION: DrawCaption(*DC, R, State); return true;
    case DFC_MENU:
    case DFC_POPUPMENU: {
        // Menu glyphs: the check mark or the submenu arrow, in the text colour, no frame.
        uint32_t ink = RefToPixel(DC->State.TextColor);
        switch (State & 0xFF) {
        case DFCS_MENUARROW: PaintArrow(*DC, R, 3, ink, 0); break;
        case DFCS_MENUARROWRIGHT: PaintArrow(*DC, R, 2, ink, 0); break;
        case DFCS_MENUBULLET: {
            static const char* const kBullet[] = {".##.", "####", "####", ".##."};
            PaintMask(*DC, kBullet, 4, 4, CenteredSquare(R, 4), ink);
            break;
        }
        default: PaintMask(*DC, kCheck, 7, 7, CenteredSquare(R, 7), ink); break;
        }
        return true;
    }
    default: return false;
    }
}

BOOL DrawFocusRect(HDC DC, const TRect& R) {
    if (!DC) return false;
    if (DC->Recording()) {
        TGdiCall c = DC->MakeCall("DrawFocusRect");
        c.Rect = R;
        DC->Record(std::move(c));
    }
    if (R.IsEmpty() || !DC->Surface) return true;
    TSurface* s = DC->Surface;
    TPoint o = DC->LogicalToSurfaceOffset();
    const TRegion& clip = DC->SurfaceClip();
    // Every other pixel, by the parity of its device coordinates, so two focus
    // rectangles drawn next to each other keep one dot pattern.
    auto dot = [&](int x, int y) {
        int dx = x + DC->LogicalToDeviceOffset().X, dy = y + DC->LogicalToDeviceOffset().Y;
        if (((dx + dy) & 1) != 0) return;
        int sx = x + o.X, sy = y + o.Y;
        if (!clip.Contains(sx, sy)) return;
        s->Row(sy)[sx] = ~s->Row(sy)[sx] & 0xFFFFFF;
    };
    // Walk only the visible stretch of each side.
    TRect vis = clip.Bounds();
    OffsetRect(vis, -o.X, -o.Y);
    const int x0 = std::max(R.Left, vis.Left), x1 = std::min(R.Right, vis.Right);
    const int y0 = std::max(R.Top + 1, vis.Top), y1 = std::min(R.Bottom - 1, vis.Bottom);
    for (int x = x0; x < x1; ++x) {
        dot(x, R.Top);
        if (R.Bottom - 1 > R.Top) dot(x, R.Bottom - 1);
    }
    for (int y = y0; y < y1; ++y) {
        dot(R.Left, y);
        if (R.Right - 1 > R.Left) dot(R.Right - 1, y);
    }
    return true;
}

} // namespace vcl
