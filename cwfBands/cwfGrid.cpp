#include "cwfBands/cwfGrid.h"

// Calls in: application code and form files (construction, settings, RTTI,
// DefineProperties), the layout (SetBandCount, SetBandWidth,
// SetDefaultBandHeight, SetLeftFixedWidth, the header-bar setters).
//   Create -> AcquireSharedBitmap, LoadResourceImages, SetAltOptions, SetOptions
//   SetBandCount -> UpdateExtents, MeasureTitleHeights, AdjustRowHeight (cwfLayout.cpp)
//   SetBandWidth -> AdjustColWidths, AdjustHorzOffset (cwfLayout.cpp)
//   DefineProperties -> "BandCount", "BandHeights"
// Calls out: the base grid (LayoutChanged, Invalidate, InvalidateRow), cwfLayout.cpp.

#include <algorithm>

#include "vcl/grids/Grids.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/ControlsPublish.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

// ---------------------------------------------------------------------------
// The shared off-screen bitmap: made by the first grid, freed with the last.
// ---------------------------------------------------------------------------

namespace {

TBitmap* SharedBitmap = nullptr;
int SharedBitmapUsers = 0;   // live grids

void AcquireSharedBitmap() {
    if (SharedBitmapUsers == 0) SharedBitmap = new TBitmap();
    ++SharedBitmapUsers;
}

void ReleaseSharedBitmap() {
    if (--SharedBitmapUsers == 0) {
        delete SharedBitmap;
        SharedBitmap = nullptr;
    }
}

} // namespace

TBitmap* TCustomCrossweft::GetSharedBitmap() { return SharedBitmap; }
int TCustomCrossweft::GetSharedBitmapUsers() { return SharedBitmapUsers; }

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCustomCrossweft) {}

TCustomCrossweft::TCustomCrossweft(TComponent* AOwner) : TCustomDBGrid(AOwner) {
    AcquireSharedBitmap();
    // A constructor that raises (a missing resource image) runs no destructor:
    // what the destructor would give back is given back here.
    auto failed = ScopeExit([this] {
        FreeExtents(FBandHeights);
        FreeExtents(FHeaderTopBars);
        FreeExtents(FHeaderBottomBars);
        FreeExtents(FTitleHints);
        ReleaseSharedBitmap();
    });
    FColorSet = std::make_unique<TcwfColors>(this);
    LoadResourceImages();
    SetAltOptions(cwfDefaultAltOptions);
    SetOptions(cwfDefaultOptions);
    // The grid drives its horizontal scroll bar itself (cwfGridLayout.cpp). Set
    // before the measures below: the base lays out again on this change.
    SetScrollBars(ssNone);
    // Set directly, whatever the layouts run by the setters above derived.
    FTitleHeight = 20;
    FBottomBarHeight = 2;
    FDefaultBandHeight = 17;
    SetBandCount(1);
    SetBandWidth(100);
    FAltGridState = cwfsNormal;
    FPendingCol = 0;
    FPushedIndex = -1;
    // The layouts run by the setters above made the columns through this
    // class's CreateColumns: while this constructor runs, the virtual call
    // cannot reach a descendant's override. Nothing refers to them yet, so
    // they go again, and the first use makes them through the most-derived
    // CreateColumns (the mapping the layouts computed is that of no columns,
    // which an empty collection keeps).
    if (FColumns && FColumns->GetCount() == 0) {
        ++FLayoutLock;   // freeing them reports a change: no layout for it
        auto unlock = ScopeExit([this] { --FLayoutLock; });
        std::unique_ptr<TDBGridColumns> made(FColumns.release());
    }
    failed.Dismiss();
}

TCustomCrossweft::~TCustomCrossweft() {
    FColorSet.reset();
    FResourceImages.reset();
    FreeExtents(FBandHeights);
    FreeExtents(FHeaderTopBars);
    FreeExtents(FHeaderBottomBars);
    FreeExtents(FTitleHints);
    ReleaseSharedBitmap();
}

TDBGridColumns* TCustomCrossweft::CreateColumns() { return new TDBGridColumns(this, TcwfColumn::StaticClass()); }

TcwfColumn* TCustomCrossweft::GetAltColumn(int ColIndex) const {
    return static_cast<TcwfColumn*>(GetColumns()->GetItem(ColIndex));
}

bool TCustomCrossweft::ColumnGridLoading() const { return GetComponentState().Contains(csLoading); }

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void TCustomCrossweft::SetAltOptions(TcwfOptions Value) {
    if (Value == FOwnOptions) return;
    const TcwfOptions changed = Value ^ FOwnOptions;
    FOwnOptions = Value;
    if (!(changed * cwfLayoutOptions).Empty()) LayoutChanged();
    if (!(changed * cwfRepaintOptions).Empty()) Invalidate();
}

void TCustomCrossweft::SetOptions(TDBGridOptions Value) {
    const TDBGridOptions changed = Value ^ FUserOptions;
    FUserOptions = Value;
    TCustomDBGrid::SetOptions(Value - TDBGridOptions{dgColLines, dgRowLines} + dgIndicator);
    if (!(changed * TDBGridOptions{dgIndicator, dgColLines, dgRowLines}).Empty()) LayoutChanged();
}

void TCustomCrossweft::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomCrossweft::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // The base always asks for the sunken client edge.
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style &= ~WS_BORDER;
    if (FBorderStyle == bsSingle) {
        if (GetCtl3D()) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
}

void TCustomCrossweft::SetImages(TCustomImageList* Value) {
    if (Value == FImageList) return;
    if (FImageList) FImageList->RemoveFreeNotification(this);
    FImageList = Value;
    if (Value) Value->FreeNotification(this);
    InvalidateRow(0);
}

void TCustomCrossweft::SetBandCount(uint16_t Value) { ChangeBandCount(Value, Value); }

void TCustomCrossweft::ChangeBandCount(int Value, int HeldHeights) {
    if (Value == FBandCount) return;
    // The array first: when it would pass 255 entries, nothing changes.
    if (FBandHeights) UpdateExtents(FBandHeights, HeldHeights, FDefaultBandHeight);
    FBandCount = static_cast<uint16_t>(Value);
    if (!GetComponentState().Contains(csLoading)) MeasureTitleHeights();
    AdjustRowHeight();
}

int TCustomCrossweft::GetBandHeights(uint8_t Index) const {
    if (FBandHeights && Index < FBandCount && Index < ExtentsCount(FBandHeights)) return FBandHeights[Index + 1];
    return FDefaultBandHeight;
}

void TCustomCrossweft::SetBandHeights(uint8_t Index, int Value) {
    if (!FBandHeights) UpdateExtents(FBandHeights, FBandCount, FDefaultBandHeight);
    if (Index >= FBandCount || Index >= ExtentsCount(FBandHeights)) throw EInvalidGridOperation(SIndexOutOfRange);
    if (FBandHeights[Index + 1] == Value) return;
    FBandHeights[Index + 1] = Value;
    AdjustRowHeight();
}

namespace {

// An entry of a header-bar array: 0 where the array holds none.
int BarEntry(const int32_t* Extents, int Index, int BandCount) {
    if (!Extents || Index >= BandCount || Index >= ExtentsCount(Extents)) return 0;
    return Extents[Index + 1];
}

// Stores Value for band Index; the array is made (or grown to BandCount) on
// demand. Past 255 bands it holds the first 255 (bands 0 .. 254).
void SetBarEntry(TcwfExtents& Extents, int Index, int Value, int BandCount) {
    const int heldBands = std::min(BandCount, 255);
    if (!Extents) {
        if (Value == 0) return;
        UpdateExtents(Extents, heldBands, 0);
    }
    if (Index >= BandCount) throw EInvalidGridOperation(SIndexOutOfRange);
    // Sized for an earlier, smaller BandCount: grow it to the bands there are now.
    if (Index >= ExtentsCount(Extents)) UpdateExtents(Extents, std::max(heldBands, Index + 1), 0);
    Extents[Index + 1] = Value;
}

} // namespace

int TCustomCrossweft::GetHeaderTopBars(uint8_t Index) const { return BarEntry(FHeaderTopBars, Index, FBandCount); }
int TCustomCrossweft::GetHeaderBottomBars(uint8_t Index) const {
    return BarEntry(FHeaderBottomBars, Index, FBandCount);
}
void TCustomCrossweft::SetHeaderTopBars(uint8_t Index, int Value) {
    SetBarEntry(FHeaderTopBars, Index, Value, FBandCount);
}
void TCustomCrossweft::SetHeaderBottomBars(uint8_t Index, int Value) {
    SetBarEntry(FHeaderBottomBars, Index, Value, FBandCount);
}

void TCustomCrossweft::SetBandWidth(int Value) {
    if (Value < 0 || Value == FBandWidth) return;
    FBandWidth = Value;
    AdjustColWidths();
    AdjustHorzOffset();
}

void TCustomCrossweft::SetDefaultBandHeight(int Value) {
    if (Value < 0) return;
    // Heights a form file just set are the pixels they had when the file was
    // written: the first default derived after loading does not move them, so
    // save -> load -> save reproduces every height.
    const bool keepLoaded = FLoadedBandHeights;
    FLoadedBandHeights = false;
    if (Value == FDefaultBandHeight) return;
    if (FBandHeights && !keepLoaded)
        for (int entry = 1; entry <= ExtentsCount(FBandHeights); ++entry) FBandHeights[entry] += Value - FDefaultBandHeight;
    FDefaultBandHeight = Value;
    AdjustRowHeight();
}

void TCustomCrossweft::SetHorzOffset(int Value) {
    if (Value == FHorzOffset) return;
    if (!HandleAllocated() || !IsWindowVisible(GetHandle())) return;   // dropped
    TRect r = GetClientRect();
    r.Left = FLeftFixedWidth;
    const int distance = Value - FHorzOffset;
    ScrollWindowEx(GetHandle(), distance, 0, &r, &r, nullptr, nullptr, SW_INVALIDATE);
    FHorzOffset = Value;
    // The focus rectangle's dots follow the parity of device pixels: moved by
    // an odd distance, the current cell's are out of step and are drawn again.
    if (distance % 2 != 0 && GetRow() >= GetFixedRows() && GetRow() < GetRowCount() && GetCol() < GetColCount()) {
        const TRect cell = CellAltRect(GetCol(), GetRow());
        InvalidateRect(GetHandle(), &cell, false);
    }
    UpdateHorzScrollBar();
}

void TCustomCrossweft::SetLeftFixedWidth(int Value) {
    if (Value == FLeftFixedWidth) return;
    FLeftFixedWidth = Value;
    AdjustHorzOffset();
}

void TCustomCrossweft::SetPushedIndex(int Value) {
    if (!FOwnOptions.Contains(cwfTitlePush)) {
        FPushedIndex = -1;
        return;
    }
    if (Value == FPushedIndex) return;
    FPushedIndex = Value;
    InvalidateRow(0);
}

bool TCustomCrossweft::GetTitleHints(int Index) const {
    if (!FTitleHints || Index < 0 || Index >= ExtentsCount(FTitleHints)) return false;
    return FTitleHints[Index + 1] != 0;
}

void TCustomCrossweft::SetTitleHints(int Index, bool Value) {
    const int count = GetColumns()->GetCount();
    // The array holds at most 255 entries. Title drawing sets a flag for every
    // title it draws, so a grid of more columns must not fail there: the
    // titles past the 255th are not flagged (they read false, no title hint).
    const int held = std::min(count, cwfMaxExtents);
    if (!FTitleHints && Value) UpdateExtents(FTitleHints, held, 0);
    if (Index < 0 || Index >= count) throw EInvalidGridOperation(SIndexOutOfRange);
    if (!FTitleHints) return;
    // Sized for fewer columns than there are now: grow it first.
    if (Index >= ExtentsCount(FTitleHints)) UpdateExtents(FTitleHints, held, 0);
    if (Index < ExtentsCount(FTitleHints)) FTitleHints[Index + 1] = Value ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Form-file properties
// ---------------------------------------------------------------------------

void TCustomCrossweft::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TCustomCrossweft*>(Filer->GetAncestor());
    const bool countData = ancestor ? ancestor->FBandCount != FBandCount : FBandCount != 1;
    Filer->DefineProperty(
        "BandCount",
        [this](TReader* Reader) {
            // A count the property cannot hold is refused, not wrapped.
            const int64_t count = Reader->ReadInteger();
            if (count < 0 || count > 0xFFFF) throw EConvertError("Value " + IntToStr(count) + " out of range for BandCount");
            SetBandCount(static_cast<uint16_t>(count));
        },
        [this](TWriter* Writer) { Writer->WriteInteger(FBandCount); }, countData);
    // AltOptions (published) is read before this, and BandCount before BandHeights.
    if (FOwnOptions.Contains(cwfBandResize)) {
        const bool heightsData = ancestor ? !CompareExtents(ancestor->FBandHeights, FBandHeights) : FBandHeights != nullptr;
        Filer->DefineProperty(
            "BandHeights", [this](TReader* Reader) { ReadBandHeights(Reader); },
            [this](TWriter* Writer) { WriteBandHeights(Writer); }, heightsData);
    }
}

// The list holds the heights the array can: every band, or the first 255 of
// a layout with more (the bands past them have the default height).
void TCustomCrossweft::ReadBandHeights(TReader* Reader) {
    const int held = std::min<int>(FBandCount, 255);
    if (!FBandHeights) UpdateExtents(FBandHeights, held, FDefaultBandHeight);
    Reader->ReadListBegin();
    for (int band = 0; band < held; ++band) {
        const int heightPx = Reader->ReadInteger();
        if (heightPx < 0 || heightPx > MaxCellExtent)
            throw EReadError(Format("Band height %d is outside 0..%d", {static_cast<int64_t>(heightPx),
                                                                        static_cast<int64_t>(MaxCellExtent)}));
        SetBandHeights(static_cast<uint8_t>(band), heightPx);
    }
    Reader->ReadListEnd();
    FLoadedBandHeights = true;
}

void TCustomCrossweft::WriteBandHeights(TWriter* Writer) {
    Writer->WriteListBegin();
    for (int band = 0; band < FBandCount && band < 255; ++band)
        Writer->WriteInteger(GetBandHeights(static_cast<uint8_t>(band)));
    Writer->WriteListEnd();
}

// ---------------------------------------------------------------------------
// TCrossweft: published properties
// ---------------------------------------------------------------------------

// What every control publishes, then the grid's own, then the base grid's in
// the documented order, then the events. (No OnClick or mouse events: the
// grid reports clicks through OnCellClick and OnTitleClick.)
VCL_CLASS_INFO(TCrossweft) {
    P.Integer("Left", &TCrossweft::GetLeft, &TCrossweft::SetLeft);
    P.Integer("Top", &TCrossweft::GetTop, &TCrossweft::SetTop);
    P.Integer("Width", &TCrossweft::GetWidth, &TCrossweft::SetWidth);
    P.Integer("Height", &TCrossweft::GetHeight, &TCrossweft::SetHeight);
    P.Integer("Cursor", &TCrossweft::GetCursor, &TCrossweft::SetCursor, CursorIdents).Default(crDefault);
    P.String("Hint", &TCrossweft::GetHint, &TCrossweft::SetHint);
    P.Object("AltColors", &TCrossweft::GetAltColors, &TCrossweft::SetAltColors);
    P.SetOf("AltOptions", &TCrossweft::GetAltOptions, &TCrossweft::SetAltOptions, TcwfOptionInfo)
        .Default(cwfDefaultAltOptions);
    P.Component("Images", &TCrossweft::GetImages, &TCrossweft::SetImages);
    P.SetOf("Options", &TCrossweft::GetOptions, &TCrossweft::SetOptions, TDBGridOptionInfo).Default(cwfDefaultOptions);
    P.Enum("Align", &TCrossweft::GetAlign, &TCrossweft::SetAlign, TAlignInfo).Default(alNone);
    P.SetOf("Anchors", &TCrossweft::GetAnchors, &TCrossweft::SetAnchors, TAnchorKindInfo)
        .Default(TAnchors{akLeft, akTop});
    P.Enum("BiDiMode", &TCrossweft::GetBiDiMode, &TCrossweft::SetBiDiMode, TBiDiModeInfo)
        .Default(bdLeftToRight)
        .Stored(&TCrossweft::IsBiDiModeStored);
    P.Enum("BorderStyle", &TCrossweft::GetBorderStyle, &TCrossweft::SetBorderStyle, TControlBorderStyleInfo)
        .Default(bsSingle);
    P.Color("Color", &TCrossweft::GetColor, &TCrossweft::SetColor, ColorIdents).Default(clWindow);
    P.Collection("Columns", &TCrossweft::GetColumns);
    P.Object("Constraints", &TCrossweft::GetConstraints, &TCrossweft::SetConstraints);
    P.Boolean("Ctl3D", &TCrossweft::GetCtl3D, &TCrossweft::SetCtl3D).Default(true).Stored(&TCrossweft::IsCtl3DStored);
    P.Component("DataSource", &TCrossweft::GetDataSource, &TCrossweft::SetDataSource);
    P.Boolean("DefaultDrawing", &TCrossweft::GetDefaultDrawing, &TCrossweft::SetDefaultDrawing).Default(true);
    PublishDragProperties(P);
    P.Boolean("Enabled", &TCrossweft::GetEnabled, &TCrossweft::SetEnabled).Default(true);
    P.Color("FixedColor", &TCrossweft::GetFixedColor, &TCrossweft::SetFixedColor, ColorIdents).Default(clBtnFace);
    P.Object("Font", &TCrossweft::GetFont, &TCrossweft::SetFont).Stored(&TCrossweft::IsFontStored);
    P.Enum("ImeMode", &TCrossweft::GetImeMode, &TCrossweft::SetImeMode, TImeModeInfo).Default(imDontCare);
    P.String("ImeName", &TCrossweft::GetImeName, &TCrossweft::SetImeName);
    P.Boolean("ParentBiDiMode", &TCrossweft::GetParentBiDiMode, &TCrossweft::SetParentBiDiMode).Default(true);
    P.Boolean("ParentColor", &TCrossweft::GetParentColor, &TCrossweft::SetParentColor).Default(false);
    P.Boolean("ParentCtl3D", &TCrossweft::GetParentCtl3D, &TCrossweft::SetParentCtl3D).Default(true);
    P.Boolean("ParentFont", &TCrossweft::GetParentFont, &TCrossweft::SetParentFont).Default(true);
    P.Boolean("ParentShowHint", &TCrossweft::GetParentShowHint, &TCrossweft::SetParentShowHint).Default(true);
    P.Component("PopupMenu", &TCrossweft::GetPopupMenu, &TCrossweft::SetPopupMenu);
    P.Boolean("ReadOnly", &TCrossweft::GetReadOnly, &TCrossweft::SetReadOnly).Default(false);
    P.Boolean("ShowHint", &TCrossweft::GetShowHint, &TCrossweft::SetShowHint)
        .Default(false)
        .Stored(&TCrossweft::IsShowHintStored);
    P.Integer("TabOrder", &TCrossweft::GetTabOrder, &TCrossweft::SetTabOrder)
        .NoDefault()
        .Stored(&TCrossweft::IsTabOrderStored);
    P.Boolean("TabStop", &TCrossweft::GetTabStop, &TCrossweft::SetTabStop).Default(true);
    P.Object("TitleFont", &TCrossweft::GetTitleFont, &TCrossweft::SetTitleFont);
    P.Boolean("Visible", &TCrossweft::GetVisible, &TCrossweft::SetVisible).Default(true);
    P.Event("OnCellClick", &TCrossweft::GetOnCellClick, &TCrossweft::SetOnCellClick);
    P.Event("OnColEnter", &TCrossweft::GetOnColEnter, &TCrossweft::SetOnColEnter);
    P.Event("OnColExit", &TCrossweft::GetOnColExit, &TCrossweft::SetOnColExit);
    P.Event("OnColumnMoved", &TCrossweft::GetOnColumnMoved, &TCrossweft::SetOnColumnMoved);
    P.Event("OnDrawDataCell", &TCrossweft::GetOnDrawDataCell, &TCrossweft::SetOnDrawDataCell);
    P.Event("OnDrawColumnCell", &TCrossweft::GetOnDrawColumnCell, &TCrossweft::SetOnDrawColumnCell);
    P.Event("OnDblClick", &TCrossweft::GetOnDblClick, &TCrossweft::SetOnDblClick);
    P.Event("OnDragDrop", &TCrossweft::GetOnDragDrop, &TCrossweft::SetOnDragDrop);
    P.Event("OnDragOver", &TCrossweft::GetOnDragOver, &TCrossweft::SetOnDragOver);
    P.Event("OnEditButtonClick", &TCrossweft::GetOnEditButtonClick, &TCrossweft::SetOnEditButtonClick);
    P.Event("OnEndDock", &TCrossweft::GetOnEndDock, &TCrossweft::SetOnEndDock);
    P.Event("OnEndDrag", &TCrossweft::GetOnEndDrag, &TCrossweft::SetOnEndDrag);
    P.Event("OnEnter", &TCrossweft::GetOnEnter, &TCrossweft::SetOnEnter);
    P.Event("OnExit", &TCrossweft::GetOnExit, &TCrossweft::SetOnExit);
    P.Event("OnKeyDown", &TCrossweft::GetOnKeyDown, &TCrossweft::SetOnKeyDown);
    P.Event("OnKeyPress", &TCrossweft::GetOnKeyPress, &TCrossweft::SetOnKeyPress);
    P.Event("OnKeyUp", &TCrossweft::GetOnKeyUp, &TCrossweft::SetOnKeyUp);
    P.Event("OnStartDock", &TCrossweft::GetOnStartDock, &TCrossweft::SetOnStartDock);
    P.Event("OnStartDrag", &TCrossweft::GetOnStartDrag, &TCrossweft::SetOnStartDrag);
    P.Event("OnTitleClick", &TCrossweft::GetOnTitleClick, &TCrossweft::SetOnTitleClick);
}

void RegisterCrossweftClasses() {
    RegisterGridClasses();
    RegisterClass<TCrossweft>();
}

} // namespace cwf

