// Geometry of TCustomCrossweft: the banded layout turned into client
// rectangles, and the reverse questions (which column, header band, band
// boundary, expand button or sizing zone lies under a point), the cursor over
// sizing zones, the design hit test and the keyboard steps along the band order.
//
// Vertical layout of the header, per header band b (top to bottom):
//   HeaderTopBars[b] bar rows (BarHeight), one title row (TitleHeight),
//   HeaderBottomBars[b] bottom bars (BottomBarHeight). Bands at or beyond
//   BandCount are a title row only (the nearest-boundary walk goes there).
// An ordinary title runs from below its first band's top bars to above its
// last band's bottom bars; an expanded parent at level k starts k bars higher
// and, with cwfExpandedBottomBar, ends k bottom bars lower.
// Horizontally a column starts at LeftFixedWidth + HorzOffset + layout left.
//
// Every query recomputes its sums (bands are few): nothing is cached, so no
// result can go stale across a layout or a scroll.
#include "cwfBands/cwfGrid.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "vcl/grids/Grids.h"
#include "vcl/grids/GridDataLink.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

namespace {

constexpr TRect EmptyRect{0, 0, 0, 0};

bool IsEmpty(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }

// Extra pixels around the sizing edges: kept free at the ends, reached past the edge.
constexpr int SizeFree = 3;
constexpr int SizeInside = 4;
constexpr int SizeOutside = 3;   // exclusive bound: 2 pixels past the edge

// Pixels of the expand button beyond its image.
constexpr int ButtonPad = 4;

} // namespace

// ---- sums ----

int TCustomCrossweft::HeaderBandHeight(int Band) const {
    // The bar arrays hold bands 0 .. 254 (an extents array has at most 255
    // entries): bands past them carry no bars.
    if (Band < 0 || Band >= FBandCount || Band >= 255) return FTitleHeight;
    const auto b = static_cast<uint8_t>(Band);
    return GetHeaderTopBars(b) * FBarHeight + FTitleHeight + GetHeaderBottomBars(b) * FBottomBarHeight;
}

int TCustomCrossweft::HeaderBandTop(int Band) const {
    int top = 0;
    for (int b = 0; b < Band; ++b) top += HeaderBandHeight(b);
    return top;
}

int TCustomCrossweft::DataBandTop(int Band) const {
    int top = 0;
    for (int b = 0; b < Band && b < FBandCount; ++b) top += BandHeightPx(b);
    return top;
}

int TCustomCrossweft::DataAreaTop() const { return GetFixedRows() > 0 ? GetRowHeights(0) : 0; }

bool TCustomCrossweft::LinkActiveNow() const {
    const TGridDataLink* link = GetDataLink();
    return link && link->GetActive();
}

// ---- rectangles ----

TRect TCustomCrossweft::CalcTitleAltRect(const TcwfColumn* Column) const {
    if (GetFixedRows() <= 0 || !Column || Column->GetShowState() < 0) return EmptyRect;
    const int band = Column->GetLayoutBand();
    const int last = band + std::max<int>(1, Column->GetLayoutSize()) - 1;
    TRect r;
    r.Left = FLeftFixedWidth + FHorzOffset + Column->GetLayoutLeft();
    r.Right = r.Left + Column->GetLayoutWidth();
    auto barsHeld = [this](int Band) { return Band < FBandCount && Band < 255; };   // see HeaderBandHeight
    r.Top = HeaderBandTop(band) + (barsHeld(band) ? GetHeaderTopBars(static_cast<uint8_t>(band)) : 0) * FBarHeight;
    r.Bottom = HeaderBandTop(last + 1) -
               (barsHeld(last) ? GetHeaderBottomBars(static_cast<uint8_t>(last)) : 0) * FBottomBarHeight;
    const int k = Column->GetShowState();
    if (k > 0) {
        r.Top -= k * FBarHeight;
        if (FOwnOptions.Contains(cwfExpandedBottomBar)) r.Bottom += k * FBottomBarHeight;
    }
    return r;
}

TRect TCustomCrossweft::ColToTitleAltRect(int ACol) const {
    if (ACol < 0 || ACol >= GetColCount()) throw EInvalidGridOperation(SIndexOutOfRange);
    if (ACol == 0) return TRect{0, 0, FLeftFixedWidth, GetRowHeights(0)};
    const TcwfColumn* c = GetAltColumn(ACol - 1);
    return c->GetShowState() >= 0 ? CalcTitleAltRect(c) : EmptyRect;
}

TRect TCustomCrossweft::ColToDataAltRect(int ACol) const {
    if (ACol < 0 || ACol >= GetColCount()) throw EInvalidGridOperation(SIndexOutOfRange);
    if (ACol == 0) return TRect{0, 0, FLeftFixedWidth, DataBandTop(FBandCount)};
    const TcwfColumn* c = GetAltColumn(ACol - 1);
    TRect r;
    r.Left = FLeftFixedWidth + FHorzOffset + c->GetLayoutLeft();
    r.Right = r.Left + c->GetLayoutWidth();
    r.Top = DataBandTop(c->GetLayoutBand());
    r.Bottom = DataBandTop(c->GetLayoutBand() + c->GetLayoutSize());
    return r;
}

TRect TCustomCrossweft::CellAltRect(int ACol, int ARow) const {
    if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount())
        throw EInvalidGridOperation(SIndexOutOfRange);
    if (ARow < GetFixedRows()) return ColToTitleAltRect(ACol);
    TRect r = ColToDataAltRect(ACol);
    const int dy = DataAreaTop() + (ARow - GetFixedRows()) * GetDefaultRowHeight();
    r.Top += dy;
    r.Bottom += dy;
    return r;
}

TRect TCustomCrossweft::HeaderRect(int Band, int Count) const {
    if (Band < 0 || Count < 0 || Band + Count > FBandCount) throw EInvalidGridOperation(SIndexOutOfRange);
    if (GetFixedRows() <= 0) return EmptyRect;
    return TRect{FLeftFixedWidth, HeaderBandTop(Band), FLeftFixedWidth + FHorzOffset + FBandWidth,
                 HeaderBandTop(Band + Count)};
}

void TCustomCrossweft::InplaceEditAltRect(TRect& Rect, int& ButtonHeight) const {
    Rect = CellAltRect(GetCol(), GetRow());
    Rect.Right -= 1;
    Rect.Bottom -= 1;
    const int index = GetSelectedIndex();
    const TcwfColumn* c =
        index >= 0 && index < GetColumns()->GetCount() ? GetAltColumn(index) : nullptr;
    if (c && c->GetSize() == 1 && GetBandHeights(c->GetLayoutBand()) == FDefaultBandHeight)
        ButtonHeight = Rect.Bottom - Rect.Top;
    else
        ButtonHeight = GetSystemMetrics(SM_CYVSCROLL);
}

// ---- hit tests ----

TGridCoord TCustomCrossweft::MouseCoord(int X, int Y) const {
    TGridCoord c = TCustomDBGrid::MouseCoord(X, Y);
    if (c.Y < 0) return c;
    const bool title = c.Y < GetFixedRows();
    for (int n = GetColCount() - 1; n >= 0; --n) {
        // Only displayed columns: a column collapsed away keeps its last
        // rectangle, and an expanded parent has no data cells of its own.
        if (n > 0 && !title && GetAltColumn(n - 1)->GetShowState() != 0) continue;
        const TRect r = title ? ColToTitleAltRect(n) : CellAltRect(n, c.Y);
        if (PtInRect(r, TPoint{X, Y})) {
            c.X = n;
            break;
        }
    }
    return c;
}

bool TCustomCrossweft::HitTestAltRect(int X, int Y, bool IsTitle, int& BaseX, int& ACol, TRect& Rect) const {
    BaseX = INT_MAX;
    if (!IsTitle) {
        if (GetFixedRows() != 0) Y -= GetRowHeights(0);
        const int h = GetDefaultRowHeight();
        if (h <= 0) return false;
        Y %= h;   // truncating: a point above the data area stays negative
    }
    int k = 0;
    for (int i = 1; i < GetColCount(); ++i) {
        if (GetColWidths(i) <= 0) continue;
        ++k;
        const TRect r = IsTitle ? ColToTitleAltRect(i) : ColToDataAltRect(i);
        if (PtInRect(r, TPoint{X, Y})) {
            BaseX = GetColWidths(0) + k - 1;
            ACol = i;
            Rect = r;
            return true;
        }
    }
    return false;
}

bool TCustomCrossweft::HitTestDataRect(int X, int Y, int& BaseX) const {
    int col = 0;
    TRect r;
    return HitTestAltRect(X, Y, false, BaseX, col, r);
}

bool TCustomCrossweft::HitTestTitleRect(int X, int Y, int& BaseX, int& ACol, TRect& Rect) const {
    return HitTestAltRect(X, Y, true, BaseX, ACol, Rect);
}

bool TCustomCrossweft::HitTestHeaderVertCoord(int Y, bool Exact, int& Band) const {
    if (Y < 0) return false;
    if (Exact) {
        int b = 0, top = 0;
        for (; b < FBandCount; ++b) {
            const int bottom = top + HeaderBandHeight(b);
            if (top <= Y && Y < bottom) break;
            top = bottom;
        }
        Band = b;
        return b < FBandCount;
    }
    // Walk at most 257 bands (0 .. 256); bands past BandCount are title rows.
    constexpr int MaxBands = 256;
    int top = 0;
    for (int b = 0; b <= MaxBands; ++b) {
        const int bottom = top + HeaderBandHeight(b);
        if (std::abs(Y - top) < std::abs(Y - bottom)) {
            Band = std::max(b, 1);
            return b < MaxBands;
        }
        top = bottom;
    }
    Band = MaxBands;
    return false;
}

bool TCustomCrossweft::HitTestHeaderBand(int Y, int& Band) const { return HitTestHeaderVertCoord(Y, true, Band); }

bool TCustomCrossweft::HitTestHeaderSize(int Y, int& Band) const { return HitTestHeaderVertCoord(Y, false, Band); }

bool TCustomCrossweft::PtInExpandButton(int X, int Y, TcwfColumn*& Column) const {
    Column = nullptr;
    if (!LinkActiveNow() || Y >= GetRowHeights(0)) return false;
    if (!(FLeftFixedWidth < X && X < FLeftFixedWidth + FBandWidth + FHorzOffset)) return false;
    const int imageWidth = FResourceImages ? FResourceImages->GetWidth() : 9;
    TDBGridColumns* columns = GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i) {
        TcwfColumn* c = GetAltColumn(i);
        const int k = c->GetShowState();
        TRect r;
        if (k > 0) {
            r = CalcTitleAltRect(c);
            r.Bottom = r.Top + FBarHeight;
        } else if (k == 0 && c->GetExpandable()) {
            r = CalcTitleAltRect(c);
            r.Bottom = r.Top + FTitleHeight;
        } else {
            continue;
        }
        if (IsEmpty(r)) continue;
        if (FOwnOptions.Contains(cwfExpandIcon))
            r.Right = r.Left + imageWidth + ButtonPad;
        else
            r.Left = r.Right - imageWidth - ButtonPad;
        if (PtInRect(r, TPoint{X, Y})) {
            Column = c;
            return true;
        }
    }
    return false;
}

// ---- sizing zones ----

void TCustomCrossweft::CalcAltSizingState(int X, int Y, TcwfGridState& State, int& Index, TRect& Rect,
                                          TPoint& Offset) const {
    State = cwfsNormal;
    Index = -1;
    const bool designing = GetComponentState().Contains(csDesigning);
    const bool allowed =
        (FUserOptions.Contains(dgColumnResize) && FOwnOptions.Contains(cwfColumnAltResize)) || designing;
    if (!allowed || !(FLeftFixedWidth < X && X < FLeftFixedWidth + FHorzOffset + FBandWidth) ||
        GetFixedRows() <= 0 || Y >= GetRowHeights(0))
        return;
    TDBGridColumns* columns = GetColumns();
    for (int i = 0; i < columns->GetCount(); ++i) {
        const TcwfColumn* c = GetAltColumn(i);
        if (c->GetShowState() != 0) continue;
        const TRect r = CalcTitleAltRect(c);
        const TRect zone{r.Left + SizeFree, r.Bottom - SizeInside, r.Right - SizeFree, r.Bottom + SizeOutside};
        if (PtInRect(zone, TPoint{X, Y})) {
            State = cwfsColSizing;
            Index = i;
            Rect = r;
            Offset = TPoint{0, r.Bottom - Y};
            return;
        }
    }
}

void TCustomCrossweft::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                       TGridDrawInfo& FixedInfo) {
    State = gsNormal;
    Index = -1;
    const bool designing = GetComponentState().Contains(csDesigning);
    TDBGridColumns* columns = GetColumns();
    if ((FUserOptions.Contains(dgColumnResize) || designing) && FLeftFixedWidth < X &&
        X < FixedInfo.Horz.GridBoundary && Y < FixedInfo.Vert.FixedBoundary) {
        for (int i = columns->GetCount() - 1; i >= 0; --i) {
            const TcwfColumn* c = GetAltColumn(i);
            if (c->GetShowState() != 0) continue;
            const TRect r = CalcTitleAltRect(c);
            const TRect zone{r.Right - SizeInside, r.Top + SizeFree, r.Right + SizeOutside, r.Bottom - SizeFree};
            if (PtInRect(zone, TPoint{X, Y})) {
                State = gsColSizing;
                Index = i + 1;
                SizingPos = r.Right - 1;
                SizingOfs = SizingPos - X;
                return;
            }
        }
    }
    if ((FOwnOptions.Contains(cwfBandResize) || designing) && LinkActiveNow()) {
        const int h = GetDefaultRowHeight();
        if (h <= 0) return;
        const int y1 = Y - FixedInfo.Vert.FixedBoundary - 3;
        const int active = GetDataLink()->GetActiveRecord();
        if (y1 / h != active) return;
        const int y2 = y1 % h;
        for (int b = 0; b < FBandCount; ++b) {
            const int bottom = DataBandTop(b + 1);
            const TRect zone{0, bottom - 7, FLeftFixedWidth, bottom};
            if (PtInRect(zone, TPoint{X, y2})) {
                State = gsRowSizing;
                Index = b;
                SizingPos = active * h + FixedInfo.Vert.FixedBoundary + bottom - 1;
                SizingOfs = SizingPos - Y;
                return;
            }
        }
    }
}

// ---- cursor and designer ----

void TCustomCrossweft::CMDesignHitTest(TMessage& Message) {
    // The base's design test: the grid takes the point in its own sizing zones.
    const TPoint p{static_cast<SHORT>(Message.LParamLo()), static_cast<SHORT>(Message.LParamHi())};
    {
        TGridDrawInfo d;
        CalcDrawInfo(d);
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(p.X, p.Y, state, index, pos, ofs, d);
        Message.Result = state != gsNormal ? 1 : 0;
    }
    TDBGridColumns* columns = GetColumns();
    const bool customized = columns->GetState() == csCustomized;
    // Default columns follow the fields: nothing for the designer to size.
    if (Message.Result != 0 && (!GetDataLink() || !customized)) Message.Result = 0;
    if (Message.Result == 0 && LinkActiveNow() && customized) {
        TcwfColumn* column = nullptr;
        int baseX = 0, col = 0;
        TRect r;
        if (PtInExpandButton(p.X, p.Y, column) || FAltGridState != cwfsNormal) {
            Message.Result = 1;
        } else if (HitTestTitleRect(p.X, p.Y, baseX, col, r)) {
            Message.Result = -1;
        } else {
            TcwfGridState state = cwfsNormal;
            int index = -1;
            TPoint ofs;
            CalcAltSizingState(p.X, p.Y, state, index, r, ofs);
            if (state == cwfsColSizing) Message.Result = 1;
        }
    }
}

void TCustomCrossweft::WMSetCursor(TMessage& Message) {
    if (static_cast<SHORT>(Message.LParamLo()) == HTCLIENT) {
        TcwfGridState s = FAltGridState;
        if (s == cwfsNormal && LinkActiveNow() &&
            (GetColumns()->GetState() == csCustomized || !GetComponentState().Contains(csDesigning))) {
            int index = -1;
            TRect r;
            TPoint ofs;
            CalcAltSizingState(FHitTest.X, FHitTest.Y, s, index, r, ofs);
        }
        if (s == cwfsColSizing || s == cwfsColMoving) {
            ::vcl::SetCursor(CursorFromShape(s == cwfsColSizing ? crVSplit : crSizeAll));
            Message.Result = 1;
            return;
        }
    }
    TCustomDBGrid::WMSetCursor(Message);
}

// ---- keyboard steps along the band order ----

int TCustomCrossweft::ArrowTargetColumn(WORD Key, TShiftState Shift) {
    const int col = GetCol();
    if (col < 1 || col > GetColumns()->GetCount()) return FPendingCol = col;
    if (Shift.Contains(ssCtrl)) {
        if (Key == VK_LEFT) Key = VK_HOME;
        else if (Key == VK_RIGHT) Key = VK_END;
    }
    TcwfColumn* c = GetAltColumn(col - 1);
    switch (Key) {
    case VK_END:
        while (c->GetLayoutNext()) c = c->GetLayoutNext();
        break;
    case VK_HOME:
        while (c->GetLayoutPrev()) c = c->GetLayoutPrev();
        break;
    case VK_LEFT: c = c->GetLayoutPrev(); break;
    case VK_RIGHT: c = c->GetLayoutNext(); break;
    default: return FPendingCol = col;
    }
    const bool backward = Key == VK_END || Key == VK_LEFT;
    while (c && c->GetShowState() < 0) c = backward ? c->GetLayoutPrev() : c->GetLayoutNext();
    return FPendingCol = c ? c->GetIndex() + 1 : col;
}

bool TCustomCrossweft::TabTargetColumn(TShiftState& Shift, bool& RestoreTabStops) {
    RestoreTabStops = false;
    const int col = GetCol();
    if (col < 1 || col > GetColumns()->GetCount()) return false;
    const bool forward = !Shift.Contains(ssShift);
    TcwfColumn* start = GetAltColumn(col - 1);
    TcwfColumn* c = start;
    bool wrapped = false;
    // Every step visits a chain member; a chain that never returns to start
    // (start outside it) ends after at most twice the column count.
    const int limit = 2 * GetColumns()->GetCount() + 2;
    TcwfColumn* found = nullptr;
    for (int steps = 0; steps < limit; ++steps) {
        TcwfColumn* next = forward ? c->GetLayoutNext() : c->GetLayoutPrev();
        if (!next) {
            next = c;
            while (forward ? next->GetLayoutPrev() : next->GetLayoutNext())
                next = forward ? next->GetLayoutPrev() : next->GetLayoutNext();
            wrapped = true;
        }
        c = next;
        if (c == start) return false;
        const int gridCol = c->GetIndex() + 1;
        if (gridCol < GetColCount() && GetTabStops(gridCol)) {
            found = c;
            break;
        }
    }
    if (!found) return false;
    FPendingCol = found->GetIndex() + 1;
    if (wrapped) {
        if (forward)
            for (int i = col + 1; i < GetColCount(); ++i) SetTabStops(i, false);
        else
            for (int i = 0; i < col; ++i) SetTabStops(i, false);
        RestoreTabStops = true;
    } else if (forward) {
        bool any = false;
        for (int i = col + 1; i < GetColCount() && !any; ++i) any = GetTabStops(i);
        if (!any) Shift += ssShift;
    } else {
        bool any = false;
        for (int i = col - 1; i >= 1 && !any; --i) any = GetTabStops(i);
        if (!any) Shift -= ssShift;
    }
    return true;
}

} // namespace cwf
