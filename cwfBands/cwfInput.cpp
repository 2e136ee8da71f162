#include "cwfBands/cwfGrid.h"

// Mouse and keyboard of TCustomCrossweft. The base grid only knows its
// one-pixel layout (see cwfGrid.h); presses and releases are translated to
// its x (BaseX, from the hit tests) so that it selects the right cell and
// fires OnTitleClick / OnCellClick for the right column.
//
// Calls in: the window system, through the base grid's message handlers.
//   MouseDown -> AcquireFocus
//             -> [double click] CalcSizingState -> FitBandHeight | FitColumnWidth; base MouseDown
//             -> CalcSizingState -> base MouseDown        (the base starts a width / band-height drag)
//             -> [title row] base MouseDown(-1, top of the current row)
//                            PtInExpandButton -> TcwfColumn::SetExpanded
//                            CalcAltSizingState -> DrawAltSizingLine
//                            HitTestTitleRect -> SetPushedIndex
//             -> [data area] HitTestDataRect -> base MouseDown(BaseX, Y)
//   MouseMove -> DrawAltSizingLine | DrawAltMove, SetCursor, SetTimer | SetPushedIndex; base MouseMove
//   MouseUp   -> DrawAltSizingLine, HitTestHeaderSize -> TcwfColumn::SetSize
//             -> StopAltMove, DropAltColumn -> SetBand, ReorderAltColumns (cwfGridLayout.cpp), ColumnMoved
//             -> the finished base drags: TcwfColumn::SetWidth | SetBandHeights / AdjustRowHeight
//             -> base MouseUp(BaseX, Y) for a click
//   WMTimer   -> DrawAltMove, SetHorzOffset (cwfGrid.cpp), Update
//   KeyDown   -> OnKeyDown, ArrowTargetColumn / TabTargetColumn (cwfGeometry.cpp), base KeyDown
//   DoMouseWheelDown / Up -> [Shift] WMHScroll (a line sideways) | base (records)
//   ColEnter  -> Col := FPendingCol, InvalidateRow, SetHorzOffset
//
// The own mouse state, FAltGridState (the base's FGridState runs the width and
// band-height drags meanwhile, with FAltGridState at cwfsNormal):
//
//   cwfsNormal --press on an expand button-------> cwfsExpandCollapse  toggled, capture released
//   cwfsNormal --press on a title's bottom zone--> cwfsColSizing       sizing line drawn
//   cwfsNormal --press on a title elsewhere------> cwfsColPreMoving    title pushed (cwfTitlePush)
//   cwfsColSizing --move---------------------------> cwfsColSizing     line follows the mouse's y
//   cwfsColPreMoving --move > 3 px, moving allowed-> cwfsColMoving     feedback, crSizeAll, timer 2
//   cwfsColMoving --back within 3 px of the press--> cwfsColPreMoving  feedback erased, crDefault, timer killed
//   any --release-------> cwfsNormal   Size set | click | column dropped | nothing
//   any --WM_CANCELMODE-> cwfsNormal   feedback erased; nothing changes, no click follows
//   any --a press of another button in the title row--> as from cwfsNormal, feedback erased first
// A release also puts the base state back to gsNormal, on every path.
//
// Feedback is inverted in place (the title XOR clSilver, the drop marker XOR
// white, the sizing line an XOR pen) and inverted back before anything that
// moves it changes; only the auto-scroll repaints, with the feedback erased.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vcl/grids/GridDataLink.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

namespace {

// FDownPos of a press that never counts as a click.
constexpr int NoClick = INT_MAX;
// Pixels the mouse may travel on each axis before a pressed title moves.
constexpr int MoveSlack = 3;
// Pixels added to the widest text by a double click on a title's right edge.
constexpr int FitPadding = 5;
// The drop marker: pixels wide, and how far left of the insertion edge it starts.
constexpr int MarkerWidth = 7;
constexpr int MarkerLead = 4;

// A / B to the nearest whole number, halves to even; B > 0.
int RoundHalfEven(int A, int B) {
    int q = A / B;
    const int r = A % B;
    if (2 * r > B || (2 * r == B && (q & 1) != 0)) ++q;
    return q;
}

// The mouse is more than MoveSlack pixels from From on either axis
// (64-bit: From may be (NoClick, NoClick)).
bool Beyond(TPoint From, int X, int Y) {
    return std::llabs(int64_t{X} - From.X) > MoveSlack || std::llabs(int64_t{Y} - From.Y) > MoveSlack;
}

// Feedback is drawn outside Paint through the grid canvas's own window DC.
// Releasing that DC when the drawing is done is what tells the host those
// pixels changed; a kept DC would leave them unseen on a real screen until
// some later repaint.
class WindowDrawing {
public:
    explicit WindowDrawing(TCanvas* Canvas) : canvas_(dynamic_cast<TControlCanvas*>(Canvas)) {}
    ~WindowDrawing() {
        if (canvas_) canvas_->FreeHandle();
    }
    WindowDrawing(const WindowDrawing&) = delete;
    WindowDrawing& operator=(const WindowDrawing&) = delete;

private:
    TControlCanvas* canvas_;   // nullptr: not a control's canvas
};

void MoveRectTo(TRect& R, int Left, int Top) {
    R.Right += Left - R.Left;
    R.Bottom += Top - R.Top;
    R.Left = Left;
    R.Top = Top;
}

} // namespace

// ---- focus ----

bool TCustomCrossweft::AcquireFocus() {
    if (GetComponentState().Contains(csDesigning) || !CanFocus()) return true;
    auto hasFocus = [this] {
        TInplaceEdit* editor = GetInplaceEditor();
        return Focused() || (editor && editor->Focused());
    };
    // Already there (the grid or its editor): SetFocus would take it from the editor.
    if (!hasFocus()) SetFocus();
    return hasFocus();
}

bool TCustomCrossweft::AltMovingAllowed() const {
    return FOwnOptions.Contains(cwfColumnAltResize) || GetComponentState().Contains(csDesigning);
}

// ---- mouse ----

void TCustomCrossweft::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!AcquireFocus()) return;
    const bool titleRow = GetFixedRows() > 0 && Y < GetRowHeights(0);
    // The base sizing test with fresh draw info; its index and offset are kept
    // for the release (FSizingIndex / FSizingOfs).
    auto askSizing = [&] {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
        FSizingIndex = index;
        FSizingOfs = ofs;
        return state;
    };

    // [Double click] fit a band or a column; the own state never changes.
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        const TGridState state = askSizing();
        if (state == gsRowSizing) FitBandHeight(FSizingIndex);
        else if (state == gsColSizing) FitColumnWidth(FSizingIndex - 1);
        // A double click that fitted an edge is no title click when released.
        if (state == gsRowSizing || state == gsColSizing) FDownPos = TPoint{NoClick, NoClick};
        TCustomDBGrid::MouseDown(Button, Shift, X, Y);
        return;
    }

    // [Any other press] only an idle left press on the band area can become a click.
    const bool idle = FGridState == gsNormal && FAltGridState == cwfsNormal;
    FDownPos = idle && Button == mbLeft && X > FLeftFixedWidth ? TPoint{X, Y} : TPoint{NoClick, NoClick};

    // The base's own sizing drags (title right edges, band bottoms).
    if ((idle && X < FLeftFixedWidth) || titleRow) {
        const TGridState state = askSizing();
        if (state == gsRowSizing || state == gsColSizing) {
            TCustomDBGrid::MouseDown(Button, Shift, X, Y);
            return;
        }
    }

    // [Data area] the base selects the cell of the column under the point.
    if (!titleRow) {
        int baseX = NoClick;
        if (X < FLeftFixedWidth + FBandWidth + FHorzOffset && !HitTestDataRect(X, Y, baseX)) baseX = -1;
        TCustomDBGrid::MouseDown(Button, Shift, baseX, Y);
        return;
    }

    // [Title row]
    if (X < FLeftFixedWidth) {
        TCustomDBGrid::MouseDown(Button, Shift, X, Y);
        return;
    }
    {
        // The base sees a press beside its current row: it takes the capture and
        // the focus but selects nothing. Multi-select is taken from the base's
        // own options meanwhile, directly: its SetOptions would also clear the
        // selected rows and repaint the grid.
        const bool multiSelect = TCustomDBGrid::FOptions.Contains(dgMultiSelect);
        if (multiSelect) TCustomDBGrid::FOptions -= dgMultiSelect;
        auto restore = ScopeExit([&] {
            if (multiSelect) TCustomDBGrid::FOptions += dgMultiSelect;
        });
        TCustomDBGrid::MouseDown(Button, Shift, -1, CellRect(0, GetRow()).Top);
    }
    // A press of another button during an own drag starts over: the drag's
    // feedback goes first, as this press rewrites the state.
    EndAltFeedback();
    TcwfColumn* expand = nullptr;
    if (PtInExpandButton(X, Y, expand)) {
        expand->SetExpanded(!expand->GetExpanded());
        FAltGridState = cwfsExpandCollapse;
        ReleaseCapture();
        UpdateDesigner();
        return;
    }
    CalcAltSizingState(X, Y, FAltGridState, FDragIndex, FDragRect, FDragOffset);
    if (FAltGridState == cwfsColSizing) {
        DrawAltSizingLine();
        return;
    }
    int baseX = 0, gridCol = 0;
    if (FGridState == gsNormal && FAltGridState == cwfsNormal && HitTestTitleRect(X, Y, baseX, gridCol, FDragRect)) {
        FAltGridState = cwfsColPreMoving;
        FDragIndex = gridCol - 1;
        FDragOffset = TPoint{FDragRect.Left - X, FDragRect.Top - Y};
        SetPushedIndex(FDragIndex);
    }
}

void TCustomCrossweft::MouseMove(TShiftState Shift, int X, int Y) {
    switch (FAltGridState) {
    case cwfsColSizing:
        DrawAltSizingLine();
        FDragRect.Bottom = Y + FDragOffset.Y;
        DrawAltSizingLine();
        break;
    case cwfsColPreMoving:
        if (AltMovingAllowed() && Beyond(FDownPos, X, Y)) {
            FAltGridState = cwfsColMoving;
            MoveRectTo(FDragRect, X + FDragOffset.X, Y + FDragOffset.Y);
            DrawAltMove();
            ::vcl::SetCursor(CursorFromShape(crSizeAll));
            if (HandleAllocated()) SetTimer(GetHandle(), MoveTimerId, MoveTimerInterval);
        } else if (FOwnOptions.Contains(cwfTitlePush)) {
            // Pushed only while the mouse is over the pressed title.
            int baseX = 0, gridCol = 0;
            TRect r;
            const bool over = HitTestTitleRect(X, Y, baseX, gridCol, r) && gridCol == FDragIndex + 1;
            SetPushedIndex(over ? FDragIndex : -1);
        }
        break;
    case cwfsColMoving:
        DrawAltMove();
        MoveRectTo(FDragRect, X + FDragOffset.X, Y + FDragOffset.Y);
        if (Beyond(FDownPos, X, Y)) {
            DrawAltMove();
        } else {
            // Back where it was pressed: the move is abandoned, the press stays.
            FAltGridState = cwfsColPreMoving;
            ::vcl::SetCursor(CursorFromShape(crDefault));
            if (HandleAllocated()) KillTimer(GetHandle(), MoveTimerId);
        }
        break;
    default:
        break;
    }
    TCustomDBGrid::MouseMove(Shift, X, Y);
}

void TCustomCrossweft::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Both states end with the release, also when dropping a column fails.
    auto reset = ScopeExit([this] {
        FGridState = gsNormal;
        FAltGridState = cwfsNormal;
    });
    const int columnCount = GetColumns()->GetCount();
    switch (FAltGridState) {
    case cwfsColSizing: {
        DrawAltSizingLine();
        int boundary = 0;
        if (FDragIndex >= 0 && FDragIndex < columnCount && HitTestHeaderSize(FDragRect.Bottom, boundary)) {
            TcwfColumn* column = GetAltColumn(FDragIndex);
            column->SetSize(static_cast<TcwfSizeRange>(std::max(boundary - column->GetLayoutBand(), 1)));
        }
        return;
    }
    case cwfsColMoving:
        StopAltMove();
        SetPushedIndex(-1);
        ::vcl::SetCursor(CursorFromShape(crDefault));
        DropAltColumn();
        UpdateDesigner();
        return;
    case cwfsExpandCollapse:
        return;
    case cwfsColPreMoving:
        SetPushedIndex(-1);
        break;   // then as a release without an own drag
    case cwfsNormal:
        break;
    }

    switch (FGridState) {
    case gsRowSizing: {
        // The band's new height from where its bottom edge was dropped.
        const int band = FSizingIndex;
        TGridDataLink* link = GetDataLink();
        int heightPx = Y - link->GetActiveRecord() * GetDefaultRowHeight() + FSizingOfs + 1;
        if (GetFixedRows() > 0) heightPx -= GetRowHeights(0);
        for (int b = 0; b < band; ++b) heightPx -= BandHeightPx(b);
        if (FOwnOptions.Contains(cwfDiscreteBandHeight) && heightPx > 1 && FDefaultBandHeight > 0) {
            heightPx = RoundHalfEven(heightPx, FDefaultBandHeight) * FDefaultBandHeight;
            if (heightPx == 0) heightPx = FDefaultBandHeight;
        }
        TCustomDBGrid::MouseUp(Button, Shift, X, Y);
        // The base sized one of its rows; the band heights give them back.
        if (band >= 0 && band < FBandCount && band < 255 && heightPx > 1 && heightPx != BandHeightPx(band))
            SetBandHeights(static_cast<uint8_t>(band), heightPx);
        else
            AdjustRowHeight();
        return;
    }
    case gsColSizing: {
        if (FSizingIndex > 0 && FSizingIndex <= columnCount) {
            TcwfColumn* column = GetAltColumn(FSizingIndex - 1);
            const int widthPx = FSizingOfs + X - FHorzOffset - FLeftFixedWidth - column->GetLayoutLeft();
            if (widthPx > 1) {
                column->SetWidth(widthPx);
                UpdateDesigner();
            }
        }
        TCustomDBGrid::MouseUp(Button, Shift, X, Y);
        return;
    }
    default: {
        // A click: the mouse has not moved since an idle left press.
        if (FDownPos.X != X || FDownPos.Y != Y || GetComponentState().Contains(csDesigning)) return;
        int baseX = NoClick;
        if (GetFixedRows() > 0 && Y < GetRowHeights(0)) {
            if (HitTestTitleRect(X, Y, baseX, FSizingIndex, FDragRect)) TCustomDBGrid::MouseUp(Button, Shift, baseX, Y);
        } else if (HitTestDataRect(X, Y, baseX)) {
            TCustomDBGrid::MouseUp(Button, Shift, baseX, Y);
        }
        return;
    }
    }
}

void TCustomCrossweft::EndAltFeedback() {
    switch (FAltGridState) {
    case cwfsColSizing: DrawAltSizingLine(); break;
    case cwfsColMoving:
        StopAltMove();
        ::vcl::SetCursor(CursorFromShape(crDefault));
        SetPushedIndex(-1);
        break;
    case cwfsColPreMoving: SetPushedIndex(-1); break;
    default: break;
    }
    FAltGridState = cwfsNormal;
}

void TCustomCrossweft::WMCancelMode(TMessage& Message) {
    // The capture went elsewhere: the own drag ends without changing anything.
    EndAltFeedback();
    FDownPos = TPoint{NoClick, NoClick};   // nor is the release a click
    TCustomDBGrid::WMCancelMode(Message);
}

// ---- the column move ----

int TCustomCrossweft::DropBand(bool ForMarker) const {
    const TcwfColumn* column = GetAltColumn(FDragIndex);
    const int ownBand = column->GetLayoutBand();
    if (!AltMovingAllowed()) return ownBand;
    // A title straddling y = 0 counts from the header's top.
    const int y0 = FDragRect.Top < 0 && 0 < FDragRect.Bottom ? 0 : FDragRect.Top;
    int band = FBandCount;
    const bool hit = HitTestHeaderBand(y0, band);
    if (ForMarker) return y0 < 0 ? ownBand : band;   // BandCount under the last band
    if (hit) return band;
    // The strip under the header, one title high, is a new band under the last.
    if (0 < FDragRect.Top && FDragRect.Top < GetRowHeights(0) + FTitleHeight) return FBandCount;
    return -1;
}

void TCustomCrossweft::StopAltMove() {
    if (HandleAllocated()) KillTimer(GetHandle(), MoveTimerId);
    DrawAltMove();
}

void TCustomCrossweft::DropAltColumn() {
    if (FDragIndex < 0 || FDragIndex >= GetColumns()->GetCount()) return;
    TcwfColumn* column = GetAltColumn(FDragIndex);
    const int band = DropBand(false);
    if (band < 0) return;   // dropped where no band is: nothing changes
    {
        BeginLayout();
        auto end = ScopeExit([this] { EndLayout(); });
        TcwfColumn* parent = column->GetParentColumn();
        const int leftPx = FDragRect.Left - FLeftFixedWidth - FHorzOffset;   // band-area pixels
        // Band first: when SetBand refuses the band (a child dropped above its
        // parent wraps below 0 in byte arithmetic), the offset stays too.
        if (!parent) {
            column->SetBand(static_cast<uint8_t>(band));
            column->SetOffset(leftPx);
        } else {
            column->SetBand(static_cast<uint8_t>(band - parent->GetLayoutBand()));
            column->SetOffset(leftPx - parent->GetLayoutLeft());
        }
        ReorderAltColumns(parent);
    }
    ColumnMoved(FDragIndex, column->GetIndex());
}

void TCustomCrossweft::DrawAltMove() {
    if (!HandleAllocated() || FDragIndex < 0 || FDragIndex >= GetColumns()->GetCount()) return;
    TCanvas* canvas = GetCanvas();
    WindowDrawing release(canvas);
    TBitmap* bitmap = GetSharedBitmap();
    TCanvas* bitmapCanvas = bitmap->GetCanvas();
    bitmapCanvas->Lock();
    auto unlock = ScopeExit([&] { bitmapCanvas->Unlock(); });
    const TCopyMode oldMode = canvas->GetCopyMode();
    canvas->SetCopyMode(cmSrcInvert);
    auto restoreMode = ScopeExit([&] { canvas->SetCopyMode(oldMode); });
    // The bitmap only grows: every grid of the process shares it.
    auto invert = [&](const TRect& Dest, TColor With) {
        const int w = Dest.Right - Dest.Left, h = Dest.Bottom - Dest.Top;
        if (w <= 0 || h <= 0) return;
        if (bitmap->GetWidth() < w) bitmap->SetWidth(w);
        if (bitmap->GetHeight() < h) bitmap->SetHeight(h);
        const TRect source{0, 0, w, h};
        bitmapCanvas->GetBrush()->SetStyle(bsSolid);
        bitmapCanvas->GetBrush()->SetColor(With);
        bitmapCanvas->FillRect(source);
        canvas->CopyRect(Dest, bitmapCanvas, source);
    };

    // 1. The dragged title.
    invert(FDragRect, clSilver);

    // 2. The drop marker: a strip on the edge the title would be inserted at,
    // as tall as the header bands it would occupy.
    const TcwfColumn* column = GetAltColumn(FDragIndex);
    const int band = DropBand(true);
    const int lastBand = band + column->GetLayoutSize() - 1;
    const TcwfColumn* parent = column->GetParentColumn();
    int insertPx = parent ? parent->GetLayoutLeft() : 0;   // band-area pixels
    const int dropPx = FDragRect.Left - FLeftFixedWidth - FHorzOffset;
    TDBGridColumns* columns = GetColumns();
    for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex) {
        const TcwfColumn* sibling = GetAltColumn(colIndex);
        // Columns not displayed have no place to insert at.
        if (sibling == column || sibling->GetParentColumn() != parent || sibling->GetShowState() < 0) continue;
        const int first = sibling->GetLayoutBand(), last = first + sibling->GetLayoutSize() - 1;
        if (sibling->GetLayoutLeft() < dropPx && first <= lastBand && last >= band)
            insertPx = std::max(insertPx, sibling->GetLayoutLeft() + sibling->GetLayoutWidth());
    }
    const int bandsShown = std::min(lastBand, FBandCount - 1) - band + 1;
    if (band < 0 || bandsShown < 0 || band + bandsShown > FBandCount) return;
    TRect marker = HeaderRect(band, bandsShown);
    marker.Left = FLeftFixedWidth + insertPx + FHorzOffset - MarkerLead;
    marker.Right = marker.Left + MarkerWidth;
    invert(marker, clWhite);
}

void TCustomCrossweft::DrawAltSizingLine() {
    if (!HandleAllocated()) return;
    TCanvas* canvas = GetCanvas();
    WindowDrawing release(canvas);
    TPen* pen = canvas->GetPen();
    TPen saved;
    saved.Assign(pen);
    auto restore = ScopeExit([&] { pen->Assign(&saved); });
    pen->SetStyle(psDot);
    pen->SetMode(pmXor);
    pen->SetWidth(1);
    // XOR with black changes nothing: such a pen would draw no line at all.
    if (ColorToRGB(pen->GetColor()) == 0) pen->SetColor(clWhite);
    canvas->MoveTo(FDragRect.Left, FDragRect.Bottom - 1);
    canvas->LineTo(FDragRect.Right, FDragRect.Bottom - 1);
}

void TCustomCrossweft::WMTimer(TMessage& Message) {
    if (FAltGridState != cwfsColMoving || Message.WParam != MoveTimerId) {
        TCustomDBGrid::WMTimer(Message);
        return;
    }
    if (FDragIndex < 0 || FDragIndex >= GetColumns()->GetCount()) return;
    const int stepPx = LineScrollWidth();
    const int clientPx = GetClientWidth();
    // Towards the start while the title is left of the band area.
    if (FHorzOffset < 0 && FDragRect.Left < FLeftFixedWidth) {
        DrawAltMove();
        SetHorzOffset(std::min(FHorzOffset + stepPx, 0));
        Update();
        DrawAltMove();
    }
    // Towards the end while it is past the right edge and dragged rightwards.
    const TcwfColumn* column = GetAltColumn(FDragIndex);
    if (clientPx < FDragRect.Right && column->GetLayoutLeft() + FLeftFixedWidth + FHorzOffset < FDragRect.Left) {
        DrawAltMove();
        SetHorzOffset(std::min(std::max(FHorzOffset - stepPx, clientPx - FLeftFixedWidth - FBandWidth), 0));
        Update();
        DrawAltMove();
    }
}

// ---- double-click fitting ----

void TCustomCrossweft::FitColumnWidth(int ColIndex) {
    if (ColIndex < 0 || ColIndex >= GetColumns()->GetCount()) return;
    TcwfColumn* column = GetAltColumn(ColIndex);
    TField* field = column->GetField();
    TcwfTemplateBase* tmpl = column->GetTemplate();
    if (!field && !tmpl) return;
    TCanvas* canvas = GetCanvas();
    TFont savedFont;
    savedFont.Assign(canvas->GetFont());
    auto restoreFont = ScopeExit([&] { canvas->GetFont()->Assign(&savedFont); });
    canvas->GetFont()->Assign(column->GetFont());
    int widthPx = 0;
    TGridDataLink* link = GetDataLink();
    if (link->GetActive()) {
        const int savedRecord = link->GetActiveRecord();
        auto restoreRecord = ScopeExit([&] { link->SetActiveRecord(savedRecord); });
        for (int row = 0; row < link->GetRecordCount(); ++row) {
            link->SetActiveRecord(row);
            const String text = tmpl ? tmpl->DisplayText(column) : field->GetDisplayText();
            widthPx = std::max(widthPx, canvas->TextWidth(text) + FitPadding);
        }
    }
    if (widthPx > FitPadding) {
        column->SetWidth(widthPx);
        UpdateDesigner();
    }
}

void TCustomCrossweft::FitBandHeight(int Band) {
    if (Band < 0 || Band >= FBandCount || FDefaultBandHeight <= 0) return;
    const auto band = static_cast<uint8_t>(Band);
    const int bands = std::max(1, RoundHalfEven(GetBandHeights(band), FDefaultBandHeight));
    SetBandHeights(band, bands * FDefaultBandHeight);
    UpdateDesigner();
}

// ---- keyboard ----

bool TCustomCrossweft::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (!Shift.Contains(ssShift)) return TCustomDBGrid::DoMouseWheelDown(Shift, MousePos);
    Perform(WM_HSCROLL, SB_LINEDOWN, 0);
    return true;
}

bool TCustomCrossweft::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!Shift.Contains(ssShift)) return TCustomDBGrid::DoMouseWheelUp(Shift, MousePos);
    Perform(WM_HSCROLL, SB_LINEUP, 0);
    return true;
}

void TCustomCrossweft::KeyDown(WORD& Key, TShiftState Shift) {
    FPendingCol = 0;
    // A pending column is the target of this key only: ColEnter ignores one
    // left over by a direct call of the steps.
    FInAltKeyDown = true;
    auto done = ScopeExit([this] { FInAltKeyDown = false; });
    if (TKeyEvent handler = GetOnKeyDown()) handler(this, Key, Shift);
    // The base calls OnKeyDown too: it is away until the end, so it runs once.
    const TKeyEvent onKeyDown = GetOnKeyDown();
    SetOnKeyDown(nullptr);
    bool editingRemoved = false;
    bool restoreTabStops = false;
    std::vector<bool> savedTabStops;
    auto finally = ScopeExit([&] {
        FPendingCol = 0;
        if (editingRemoved) TCustomDBGrid::FOptions += dgEditing;
        if (restoreTabStops)
            for (int i = 0; i < static_cast<int>(savedTabStops.size()) && i < GetColCount(); ++i)
                SetTabStops(i, savedTabStops[static_cast<size_t>(i)]);
        SetOnKeyDown(onKeyDown);
    });
    if (!GetDataLink()->GetActive() || !CanGridAcceptKey(Key, Shift)) return;

    const bool ctrl = Shift.Contains(ssCtrl);
    if (FOwnOptions.Contains(cwfAppendCtrlIns)) {
        const bool editing = TCustomDBGrid::FOptions.Contains(dgEditing);
        if (ctrl && Key == VK_INSERT) {
            TDataSet* ds = GetDataLink()->GetDataSet();
            if (ds && ds->GetCanModify() && !GetReadOnly() && editing) {
                ds->Last();
                ds->Append();
            }
        } else if (!ctrl && (Key == VK_RIGHT || Key == VK_DOWN) && editing) {
            // Down on the last record must not append, Right must not start
            // editing. Taken from the base's options directly: its SetOptions
            // would also close an open editor.
            TCustomDBGrid::FOptions -= dgEditing;
            editingRemoved = true;
        }
    }

    // Band navigation: the targets go to FPendingCol (cwfGeometry.cpp).
    const bool rowSelect = FUserOptions.Contains(dgRowSelect);
    const int selected = GetSelectedIndex();
    TcwfColumn* current =
        selected >= 0 && selected < GetColumns()->GetCount() ? GetAltColumn(selected) : nullptr;
    if (ctrl) {
        switch (Key) {
        case VK_LEFT:
        case VK_RIGHT: ArrowTargetColumn(Key, Shift); break;
        case VK_ADD:
            if (current && current->GetExpandable()) current->SetExpanded(true);
            break;
        case VK_SUBTRACT:
            if (current && current->GetParentColumn()) current->GetParentColumn()->SetExpanded(false);
            break;
        default: break;
        }
    } else {
        switch (Key) {
        case VK_TAB:
            if (!Shift.Contains(ssAlt)) {
                for (int i = 0; i < GetColCount(); ++i) savedTabStops.push_back(GetTabStops(i));
                TabTargetColumn(Shift, restoreTabStops);
            }
            break;
        case VK_HOME:
        case VK_END:
            if (GetColCount() > 2 && !rowSelect) ArrowTargetColumn(Key, Shift);
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (!rowSelect) ArrowTargetColumn(Key, Shift);
            break;
        default: break;
        }
    }

    TCustomDBGrid::KeyDown(Key, Shift);
    // The base did not change the column (ColEnter applies it otherwise).
    if (FPendingCol > 0) {
        const int target = FPendingCol;
        FPendingCol = 0;
        SetSelectedIndex(target - 1);
    }
}

void TCustomCrossweft::ColEnter() {
    {
        auto clear = ScopeExit([this] { FPendingCol = 0; });
        if (FPendingCol > 0 && FInAltKeyDown) {
            const int target = FPendingCol;
            FPendingCol = 0;
            // Inside the base's column change: no second ColEnter.
            SetCol(target);
        }
    }
    TCustomDBGrid::ColEnter();
    InvalidateRow(GetRow());
    if (FOwnOptions.Contains(cwfTitleFocusRect) && GetFixedRows() > 0) InvalidateRow(0);
    // The current column into view; one wider than the client from its left edge.
    const int colIndex = GetCol() - 1;
    if (colIndex < 0 || colIndex >= GetColumns()->GetCount()) return;
    const TcwfColumn* column = GetAltColumn(colIndex);
    const int leftPx = column->GetLayoutLeft(), widthPx = column->GetLayoutWidth();
    if (leftPx + FHorzOffset < 0) SetHorzOffset(-leftPx);
    if (GetClientWidth() < leftPx + widthPx + FHorzOffset + FLeftFixedWidth)
        SetHorzOffset(std::max(GetClientWidth() - leftPx - widthPx - FLeftFixedWidth, -leftPx));
}

} // namespace cwf
