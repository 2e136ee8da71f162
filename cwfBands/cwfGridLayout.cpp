#include "cwfBands/cwfGrid.h"

// The grid side of the banded layout: runs the engine (cwfLayout.cpp) from the
// base grid's layout and maps the result onto the base grid's rows and columns.
// Calls in: the base grid's InternalLayout (SetColumnAttributes), the settings
// (cwfGrid.cpp), window messages (WM_HSCROLL, CM_SHOWINGCHANGED, SetBounds).
//   SetColumnAttributes
//     SetAltTabStops
//     SetDefaultBandHeight        (cwfGrid.cpp; stored heights move with it)
//     AltInternalLayout           -> TcwfLayoutEngine::Layout, SetBandWidth, SetBandCount
//     MeasureTitleHeights         -> TcwfLayoutEngine::HeaderBars, header-bar setters
//     AdjustColWidths             -> base ColWidths, SetLeftFixedWidth
//     UpdateHorzScrollBar
//     AdjustRowHeight             -> base DefaultRowHeight, AdjustHeaderHeight, row count
//   ReorderAltColumns             (the column move) -> TcwfColumn::SetIndex
//   WMHScroll -> AcquireFocus (cwfInput.cpp), SetHorzOffset (cwfGrid.cpp) -> UpdateHorzScrollBar
// Nothing here runs per paint.

#include <algorithm>
#include <cassert>
#include <vector>

#include "vcl/grids/Grids.h"
#include "cwfBands/cwfLayout.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

// ---------------------------------------------------------------------------
// The banded layout
// ---------------------------------------------------------------------------

void TCustomCrossweft::SetColumnAttributes() {
    SetAltTabStops();
    // The base measured its row from the data font without a row line (it never
    // gets dgRowLines): add the lines the bands draw.
    int lines = 0;
    if (FUserOptions.Contains(dgRowLines)) lines = (FOwnOptions.Contains(cwfBandLines) ? 2 : 1) * GetGridLineWidth();
    SetDefaultBandHeight(GetDefaultRowHeight() + lines);
    AltInternalLayout();
    MeasureTitleHeights();
    AdjustColWidths();
    UpdateHorzScrollBar();
    AdjustRowHeight();
#ifndef NDEBUG
    // Quadratic: only for grids of a size a debug session inspects.
    if (GetColumns()->GetCount() <= 200) assert(CheckBands().empty());
#endif
}

void TCustomCrossweft::AltInternalLayout() {
    if (GetComponentState().Contains(csLoading)) return;
    TcwfLayoutParams params;
    params.ColLines = FUserOptions.Contains(dgColLines);
    params.GridLineWidth = GetGridLineWidth();
    const TcwfLayoutResult result = TcwfLayoutEngine::Layout(GetColumns(), params);
    SetBandWidth(result.BandWidth);
    // Past 255 bands (only after re-parenting) the band heights array holds
    // the first 255: a layout that raised here would fail every later one.
    ChangeBandCount(result.BandCount, std::min(result.BandCount, 255));
}

namespace {

// A canvas of its own on a device context of Window (0: the screen), for text
// measures outside painting. (The control canvas is left to painting.)
class TextMeasure {
public:
    explicit TextMeasure(HWND Window) : window_(Window), dc_(GetDC(Window)) { canvas_.SetHandle(dc_); }
    ~TextMeasure() {
        canvas_.SetHandle(nullptr);
        if (dc_) ReleaseDC(window_, dc_);
    }
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;
    TCanvas* Canvas() { return &canvas_; }

private:
    HWND window_;
    HDC dc_;
    TCanvas canvas_;
};

// A lookup field without a read-only flag of its own edits through its key field.
bool IsReadOnlyField(TField* F) {
    if (F->GetReadOnly()) return true;
    if (F->GetFieldKind() != fkLookup) return false;
    TDataSet* ds = F->GetDataSet();
    TField* key = ds ? ds->FindField(F->GetKeyFields()) : nullptr;
    return key ? key->GetReadOnly() : true;
}

} // namespace

void TCustomCrossweft::SetAltTabStops() {
    TDBGridColumns* columns = GetColumns();
    const bool active = GetDataLink()->GetActive();
    const std::vector<char> showing = TcwfLayoutEngine::ShowingColumns(columns);
    for (int colIndex = 0; colIndex < columns->GetCount() && colIndex + 1 < GetColCount(); ++colIndex) {
        TcwfColumn* c = GetAltColumn(colIndex);
        bool stop = showing[static_cast<size_t>(colIndex)] && active && !c->GetReadOnly();
        if (stop) {
            TField* f = c->GetField();
            stop = f ? f->GetFieldKind() != fkCalculated && !IsReadOnlyField(f) : c->GetTemplate() != nullptr;
        }
        SetTabStops(colIndex + 1, stop);
    }
}

void TCustomCrossweft::MeasureTitleHeights() {
    if (!FUserOptions.Contains(dgTitles) || GetFixedRows() <= 0) return;
    // [1] Header bars, rebuilt from the layout.
    FreeExtents(FHeaderTopBars);
    FreeExtents(FHeaderBottomBars);
    for (const TcwfBarRequest& bar :
         TcwfLayoutEngine::HeaderBars(GetColumns(), FOwnOptions.Contains(cwfExpandedBottomBar))) {
        // A parent whose hidden children reach past the showing columns asks
        // for a bar in a band the header does not have, and the bar arrays
        // hold no band past 254. Geometry draws such a band as a title row
        // only, so the bar is not counted: refusing it here would fail every
        // later layout until the columns change again.
        if (bar.Band >= FBandCount || bar.Band >= 255) continue;
        const uint8_t band = static_cast<uint8_t>(bar.Band);
        if (bar.Bottom) {
            if (GetHeaderBottomBars(band) < bar.Level) SetHeaderBottomBars(band, bar.Level);
        } else {
            if (GetHeaderTopBars(band) < bar.Level) SetHeaderTopBars(band, bar.Level);
        }
    }
    // [2] Text heights: on the window's context, or a screen context while the
    // window has no handle; released on every path (TextMeasure).
    TextMeasure measure(HandleAllocated() ? GetHandle() : 0);
    TCanvas* canvas = measure.Canvas();
    TFont* measured = nullptr;
    int measuredHeight = 0;
    auto heightIn = [&](TFont* font) {
        if (font != measured) {
            canvas->SetFont(font);
            measuredHeight = canvas->TextHeight("Wg") + 4;
            measured = font;
        }
        return measuredHeight;
    };
    int titlePx = 0, barPx = 0;
    TDBGridColumns* columns = GetColumns();
    for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex) {
        const int state = GetAltColumn(colIndex)->GetShowState();
        TcwfColumn* c = GetAltColumn(colIndex);
        if (state == 0) titlePx = std::max(titlePx, heightIn(c->GetTitle()->GetFont()));
        else if (state > 0) barPx = std::max(barPx, heightIn(c->GetTitleExpanded()->GetFont()));
    }
    if (titlePx == 0) titlePx = heightIn(GetTitleFont());
    // [3] The bar holds no grid line; the title row does with dgRowLines.
    FBarHeight = barPx != 0 ? barPx : titlePx;
    if (FUserOptions.Contains(dgRowLines)) titlePx += GetGridLineWidth();
    FTitleHeight = titlePx;
}

void TCustomCrossweft::LinkActive(bool Value) {
    TCustomDBGrid::LinkActive(Value);
    if (!Value) return;
    // The head of the band order becomes the current column.
    TDBGridColumns* columns = GetColumns();
    for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex) {
        TcwfColumn* c = GetAltColumn(colIndex);
        if (!c->GetLayoutPrev() && c->GetLayoutNext()) {
            if (colIndex + 1 < GetColCount()) SetCol(colIndex + 1);
            return;
        }
    }
}

void TCustomCrossweft::ReorderAltColumns(TcwfColumn* Parent) {
    {
        BeginLayout();
        auto end = ScopeExit([this] { EndLayout(); });
        TDBGridColumns* columns = GetColumns();
        std::vector<TcwfColumn*> siblings;
        for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex)
            if (GetAltColumn(colIndex)->GetParentColumn() == Parent) siblings.push_back(GetAltColumn(colIndex));
        // An insertion sort: the position order is not a strict weak order (the
        // negative-offset rule), which a library sort may not be given.
        for (size_t i = 1; i < siblings.size(); ++i)
            for (size_t j = i; j > 0 && TcwfLayoutEngine::CompareAltPosition(siblings[j], siblings[j - 1]) < 0; --j)
                std::swap(siblings[j], siblings[j - 1]);
        // From the back: every sibling (with its subtree) goes in front of its successor.
        for (int n = static_cast<int>(siblings.size()) - 2; n >= 0; --n) {
            const int nextIndex = siblings[static_cast<size_t>(n) + 1]->GetIndex();
            if (siblings[static_cast<size_t>(n)]->GetIndex() > nextIndex) siblings[static_cast<size_t>(n)]->SetIndex(nextIndex);
        }
    }
    UpdateDesigner();
}

void TCustomCrossweft::ColWidthsChanged() {
    // While the update lock is held the base does not copy its (1-pixel) column
    // widths into the columns; the new layout then rebuilds the mapping.
    BeginUpdate();
    if (FAdjustingColWidths) {
        // The grid's own mapping (AdjustColWidths): nothing to lay out again.
        auto end = ScopeExit([this] { EndUpdate(); });
        TCustomDBGrid::ColWidthsChanged();
        return;
    }
    try {
        TCustomDBGrid::ColWidthsChanged();
    } catch (...) {
        EndUpdate();
        LayoutChanged();
        throw;
    }
    EndUpdate();
    LayoutChanged();
}

void TCustomCrossweft::ColumnMoved(int FromIndex, int ToIndex) {
    // The columns are re-ordered by the grid's own move; the base's would move
    // the collection by grid column.
    if (FOnColumnMoved) FOnColumnMoved(this, FromIndex, ToIndex);
}

// ---------------------------------------------------------------------------
// The mapping onto the base grid
// ---------------------------------------------------------------------------

void TCustomCrossweft::AdjustColWidths() {
    TDBGridColumns* columns = GetColumns();
    // One width notice for the whole mapping, not one per base column, and
    // that notice does not ask for a new layout (see ColWidthsChanged).
    FAdjustingColWidths = true;
    BeginUpdate();
    auto end = ScopeExit([this] {
        EndUpdate();
        FAdjustingColWidths = false;
    });
    int showing = 0;
    for (int colIndex = 0; colIndex < columns->GetCount() && colIndex + 1 < GetColCount(); ++colIndex) {
        if (GetAltColumn(colIndex)->GetShowState() == 0) {
            SetColWidths(colIndex + 1, 1);
            ++showing;
        } else {
            SetColWidths(colIndex + 1, 0);
        }
    }
    int fixedPx = (FUserOptions.Contains(dgIndicator) ? 11 : 0) + (FOwnOptions.Contains(cwfBandResize) ? 5 : 0);
    if (fixedPx > 0 && FUserOptions.Contains(dgColLines)) fixedPx += GetGridLineWidth();
    int totalPx = vcl::SaturatedPx(int64_t(FBandWidth) + fixedPx);
    if (HandleAllocated() && GetClientWidth() < totalPx) totalPx = GetClientWidth();
    // All base columns together are exactly totalPx wide.
    SetColWidths(0, totalPx - showing);
    SetLeftFixedWidth(fixedPx);
}

void TCustomCrossweft::AdjustRowHeight() {
    int64_t sumPx = 0;
    for (int band = 0; band < FBandCount; ++band) sumPx += GetBandHeights(static_cast<uint8_t>(std::min(band, 255)));
    if (!FOwnOptions.Contains(cwfBandLines) && FUserOptions.Contains(dgRowLines)) sumPx += GetGridLineWidth();
    SetDefaultRowHeight(vcl::SaturatedPx(sumPx));
    AdjustHeaderHeight();
    // The record buffer follows the new row height. The base's row count does
    // this (the rows that fit, RecordCount + FixedRows), also without records.
    const int oldRows = GetRowCount();
    if (HandleAllocated() && GetDataLink()->GetActive()) UpdateRowCount();
    if (GetRowCount() != oldRows) Invalidate();
}

void TCustomCrossweft::AdjustHeaderHeight() {
    if (!FUserOptions.Contains(dgTitles) || GetFixedRows() <= 0) return;
    int topBars = 0, bottomBars = 0;
    for (int band = 0; band < FBandCount && band < 256; ++band) {
        topBars += GetHeaderTopBars(static_cast<uint8_t>(band));
        bottomBars += GetHeaderBottomBars(static_cast<uint8_t>(band));
    }
    SetRowHeights(0, FBandCount * FTitleHeight + topBars * FBarHeight + bottomBars * FBottomBarHeight);
    for (int row = 1; row < GetFixedRows(); ++row) SetRowHeights(row, 0);
}

void TCustomCrossweft::AdjustHorzOffset() {
    if (HandleAllocated()) {
        int minPx = GetClientWidth() - FLeftFixedWidth - FBandWidth;
        if (minPx > 0) minPx = 0;
        // Only towards 0, without scrolling the pixels: no empty space stays at the right.
        if (FHorzOffset < minPx) FHorzOffset = minPx;
    }
    if (GetUpdateLock() == 0) UpdateHorzScrollBar();
}

void TCustomCrossweft::UpdateScrollRange() {
    inherited::UpdateScrollRange();
    UpdateHorzScrollBar();
}

void TCustomCrossweft::UpdateHorzScrollBar() {
    if (!HandleAllocated()) return;
    const UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    SCROLLINFO old;
    old.fMask = mask;
    GetScrollInfo(GetHandle(), SB_HORZ, old);
    SCROLLINFO now;
    now.fMask = mask;
    now.nMin = 0;
    now.nMax = FBandWidth - 1;
    now.nPage = static_cast<UINT>(std::max(0, GetClientWidth() - FLeftFixedWidth));
    now.nPos = -FHorzOffset;
    if (now.nMin != old.nMin || now.nMax != old.nMax || now.nPage != old.nPage || now.nPos != old.nPos)
        SetScrollInfo(GetHandle(), SB_HORZ, now, true);
}

int TCustomCrossweft::LineScrollWidth() {
    TextMeasure measure(HandleAllocated() ? GetHandle() : 0);
    measure.Canvas()->SetFont(GetCanvas()->GetFont());
    return measure.Canvas()->TextWidth("0");
}

int TCustomCrossweft::ThumbPosition(WORD Pos16) {
    // The message holds 16 bits, too few for a band area wider than 32767
    // pixels: the bar's own 32-bit thumb position is used when it is the one
    // the message was cut from.
    SCROLLINFO info;
    info.fMask = SIF_TRACKPOS;
    if (HandleAllocated() && GetScrollInfo(GetHandle(), SB_HORZ, info) &&
        static_cast<WORD>(info.nTrackPos) == Pos16)
        return info.nTrackPos;
    return static_cast<int16_t>(Pos16);
}

void TCustomCrossweft::WMHScroll(TMessage& Message) {
    if (!AcquireFocus()) return;
    const int pagePx = GetClientWidth() - FLeftFixedWidth;
    int offsetPx = FHorzOffset;
    switch (Message.WParamLo()) {
    case SB_LINEUP: offsetPx += LineScrollWidth(); break;
    case SB_LINEDOWN: offsetPx -= LineScrollWidth(); break;
    case SB_PAGEUP: offsetPx += pagePx; break;
    case SB_PAGEDOWN: offsetPx -= pagePx; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offsetPx = -ThumbPosition(Message.WParamHi()); break;
    case SB_TOP: offsetPx = 0; break;
    case SB_BOTTOM: offsetPx = pagePx - FBandWidth; break;
    default: break;
    }
    const int lowPx = std::min(0, pagePx - FBandWidth);
    offsetPx = std::max(lowPx, std::min(0, offsetPx));
    SetHorzOffset(offsetPx);
}

void TCustomCrossweft::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomDBGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
    AdjustHorzOffset();
}

void TCustomCrossweft::CMShowingChanged(TMessage& Message) {
    TCustomDBGrid::CMShowingChanged(Message);
    if (Showing()) AdjustHorzOffset();
}

// ---------------------------------------------------------------------------
// The checker
// ---------------------------------------------------------------------------

String TCustomCrossweft::CheckBands() {
    TDBGridColumns* columns = GetColumns();
    String fault = TcwfLayoutEngine::CheckLayout(columns, FBandWidth, FBandCount);
    if (!fault.empty()) return fault;
    if (GetComponentState().Contains(csLoading) || GetColCount() != columns->GetCount() + 1) return String();
    // Base column i + 1 is 1 pixel for a showing column, else 0; all together the band area.
    int64_t totalPx = 0;
    for (int gridCol = 0; gridCol < GetColCount(); ++gridCol) totalPx += std::max(0, GetColWidths(gridCol));
    for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex) {
        const int expected = GetAltColumn(colIndex)->GetShowState() == 0 ? 1 : 0;
        if (std::max(0, GetColWidths(colIndex + 1)) != expected)
            return "base column " + IntToStr(colIndex + 1) + " is not " + IntToStr(expected) + " wide";
    }
    int expectedTotal = FBandWidth + FLeftFixedWidth;
    if (HandleAllocated()) expectedTotal = std::min(expectedTotal, GetClientWidth());
    if (GetColWidths(0) > 0 && totalPx != expectedTotal)
        return "base columns are " + IntToStr(totalPx) + " wide, not " + IntToStr(expectedTotal);
    if (FHorzOffset > 0) return "HorzOffset is positive";
    return String();
}

} // namespace cwf

