// cwfGrid: TCustomCrossweft, the banded data grid, and TCrossweft, the
// component placed on forms.
//
// Files of TCustomCrossweft (cwfBands):
//   cwfGrid.cpp       construction, settings and their setters, the shared
//                     off-screen bitmap, form-file properties, published RTTI
//   cwfLayout.cpp     the banded layout engine (packing, band order, show
//                     states, header bars, checker), testable without a grid
//   cwfGridLayout.cpp SetColumnAttributes and the mapping onto the base grid,
//                     header measures, horizontal offset, scroll bar
//   cwfGeometry.cpp   title, data and header rectangles, hit tests, sizing
//                     zones, cursor, design hit test, arrow/Tab steps
//   cwfPaint.cpp      Paint, lines, indicator, CMEnabledChanged
//   cwfTitles.cpp     title drawing, images, marks, the resource marks
//   cwfCells.cpp      data cells, stripes kept across scrolling
//   cwfInput.cpp      mouse and keyboard: the title drags, the base sizing
//                     drags finished, double-click fitting, the move timer,
//                     band-order keys, ColEnter
//   cwfHints.cpp      cell and title hints, CanEditShow, CreateEditor (through
//                     the editor factory), EditButtonClick, Notification
//
// The mapping onto the base grid (see cwfLayout.cpp for the rules):
//   base column 0         the whole visible band area + the left fixed area,
//                         less one pixel per showing column
//   base column i + 1     Columns[i]: 1 pixel when showing, else 0
//   base row 0            every header band (titles and bars)
//   base data rows        one record each, as high as all bands together
// The grid draws everything itself and scrolls horizontally by HorzOffset.
//
// Coordinates: pixels; HorzOffset is 0 or negative (the band area is drawn
// shifted left by -HorzOffset).
#pragma once

#include <cstdint>
#include <memory>

#include "cwfBands/cwfColors.h"
#include "cwfBands/cwfColumn.h"
#include "cwfBands/cwfExtents.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/grids/DBGrids.h"

namespace cwf {

// The grid's own mouse state (driven by the mouse handlers).
enum TcwfGridState : uint8_t { cwfsNormal, cwfsColSizing, cwfsColPreMoving, cwfsColMoving, cwfsExpandCollapse };

constexpr vcl::TDBGridOptions cwfDefaultOptions{vcl::dgEditing,      vcl::dgTitles,        vcl::dgIndicator,
                                                vcl::dgColumnResize, vcl::dgColLines,      vcl::dgRowLines,
                                                vcl::dgTabs,         vcl::dgConfirmDelete, vcl::dgCancelOnExit};

class TCustomCrossweft : public vcl::TCustomDBGrid, public TcwfColumnGrid, public TcwfColorsOwner {
    VCL_DECLARE_CLASS(TCustomCrossweft, vcl::TCustomDBGrid)
public:
    explicit TCustomCrossweft(vcl::TComponent* AOwner);
    ~TCustomCrossweft() override;

    // ---- columns ----
    // Columns[ColIndex] (EListError outside 0 .. Count-1).
    TcwfColumn* GetAltColumn(int ColIndex) const;

    // ---- settings (setters do nothing when the value is unchanged) ----
    // Owned colour set; SetAltColors copies Value's colours.
    TcwfColors* GetAltColors() const { return FColorSet.get(); }
    void SetAltColors(TcwfColors* Value) { FColorSet->Assign(Value); }
    TcwfOptions GetAltOptions() const { return FOwnOptions; }
    // Lays out when a layout option changed, repaints when a repaint option did.
    void SetAltOptions(TcwfOptions Value);
    // Options as the user set them. The base always gets dgIndicator and never
    // the line options: the grid draws its own lines.
    vcl::TDBGridOptions GetOptions() const { return FUserOptions; }
    void SetOptions(vcl::TDBGridOptions Value) override;
    // bsSingle: the sunken client edge (a one-pixel border without Ctl3D);
    // bsNone: no border. A change recreates the window.
    vcl::TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(vcl::TBorderStyle Value);
    // Not owned; cleared when the image list is freed.
    vcl::TCustomImageList* GetImages() const { return FImageList; }
    void SetImages(vcl::TCustomImageList* Value);

    // Bands per record (set by the layout).
    uint16_t GetBandCount() const { return FBandCount; }
    void SetBandCount(uint16_t Value);
    // Pixels of band Index: its entry, else DefaultBandHeight.
    int GetBandHeights(uint8_t Index) const;
    // Pixels of band Band of any layout: bands past 254 are held by no
    // array and have DefaultBandHeight (GetBandHeights' byte would wrap).
    int BandHeightPx(int Band) const { return Band < 255 ? GetBandHeights(static_cast<uint8_t>(Band)) : FDefaultBandHeight; }
    // EInvalidGridOperation SIndexOutOfRange for Index >= BandCount.
    void SetBandHeights(uint8_t Index, int Value);
    // Bar rows of band Index: above its titles (expanded parents) and below them.
    // 0 for a band the array does not hold.
    int GetHeaderTopBars(uint8_t Index) const;
    void SetHeaderTopBars(uint8_t Index, int Value);
    int GetHeaderBottomBars(uint8_t Index) const;
    void SetHeaderBottomBars(uint8_t Index, int Value);
    // Pixels of the band area (set by the layout); negative values are ignored.
    int GetBandWidth() const { return FBandWidth; }
    void SetBandWidth(int Value);
    // Pixels; re-derived from the data font at every layout. Every stored band
    // height moves with it, except once right after a form file set them:
    // "BandHeights" holds the absolute pixels GetBandHeights gave when the file
    // was written, so the first default derived after loading leaves them as
    // read, and save -> load -> save reproduces every height. Later changes of
    // the default (a font, the line options) move them as usual.
    int GetDefaultBandHeight() const { return FDefaultBandHeight; }
    void SetDefaultBandHeight(int Value);
    // 0 or negative; dropped while the window is hidden or has no handle.
    int GetHorzOffset() const { return FHorzOffset; }
    void SetHorzOffset(int Value);
    // Pixels left of the band area (indicator and band-sizing strip).
    int GetLeftFixedWidth() const { return FLeftFixedWidth; }
    void SetLeftFixedWidth(int Value);
    // Columns index of the title drawn pushed; -1 = none (always -1 without cwfTitlePush).
    int GetPushedIndex() const { return FPushedIndex; }
    void SetPushedIndex(int Value);
    // Per column: the title needs a hint. SIndexOutOfRange for an index
    // outside 0 .. Columns.Count-1. Only the first 255 columns are held
    // (cwfMaxExtents): past them the setter stores nothing and the getter reads false.
    bool GetTitleHints(int Index) const;
    void SetTitleHints(int Index, bool Value);

    // ==== drawing: titles (cwfTitles.cpp), data cells and stripes (cwfCells.cpp) ====
    // Every call draws on GetCanvas() (during Paint: the shared off-screen
    // bitmap) into the rectangle it is given, in the canvas's coordinates,
    // right/bottom excluded; nothing here computes a rectangle.
    // Bit n of TcwfTitleDrawState = the state of ordinal n.
    enum TcwfTitleDrawStateItem : uint8_t { tdFocused, tdPushed, tdCollapsed, tdExpanded };
    using TcwfTitleDrawState = vcl::Set<TcwfTitleDrawStateItem>;
    // Title of Column in Rect (the title rectangle: its top row line at
    // Rect.Top - 1 lies outside it). State: {tdExpanded} alone for an expanded
    // parent's bar, else any of the other three. Sets Column's title hint flag.
    virtual void DrawAltTitle(TcwfColumn* Column, const vcl::TRect& Rect, TcwfTitleDrawState State);
    // The six 9 x 9 marks: 0/1 arrows collapsed/expanded, 2/3 plus/minus icons,
    // 4/5 sort ascending/descending. Owned; never nullptr after construction.
    vcl::TCustomImageList* GetResourceImages() const { return FResourceImages.get(); }
    // Data cell of grid column ACol >= 1 (Columns[ACol - 1]) in grid row ARow.
    // Puts the data link's ActiveRecord back on every path.
    virtual void DrawAltCell(int ACol, int ARow, const vcl::TRect& Rect);
    // For OnDrawColumnCell handlers: fills Rect with the canvas's brush and
    // writes the field's text (no template text, no focus rectangle).
    void DefaultDrawColumnCell(const vcl::TRect& Rect, int DataCol, vcl::TColumn* Column, vcl::TGridDrawState State);
    // Once per paint, before any cell: keeps every record's stripe colour
    // across scrolling (flips the parity when remembered records changed row
    // parity). Only with cwfStripedRows, not designing, an active data link.
    void AdjustStripeOdd();
    // Row (0 .. BufferCount) of the first buffered record not before Bookmark;
    // true when it is that record. Active data link required; ActiveRecord kept.
    bool FindStripeRow(const vcl::String& Bookmark, int& Row);
    // Stripe1 is drawn in grid rows whose parity equals this (0 or 1).
    uint8_t GetStripeOdd() const { return FStripeOdd; }
    // DrawText on Canvas's DC (valid handle) in the canvas's font and font colour.
    static void DrawCanvasText(vcl::TCanvas* Canvas, const vcl::String& Text, vcl::TRect Rect, vcl::UINT Flags);
    // ==== end of drawing ====

    // ==== painting (cwfPaint.cpp) ====
    // Left fixed cell of grid row ARow in Rect (relative to the row's top, its
    // bottom line at Rect.Bottom): record mark, band-resize strip, and in the
    // current record's row a notch at every band boundary.
    virtual void DrawAltIndicator(int ARow, const vcl::TRect& Rect);
    // Pixels of the band-resize strip at the right of the left fixed area.
    static constexpr int BandResizeStripWidth = 6;
protected:
    // The canvas clip rectangle is what is repainted. The header and each record
    // row are drawn into the shared bitmap through Canvas and copied to the
    // window whole; Canvas is back on the window (and the bitmap unlocked) on
    // every path out.
    void Paint() override;
    // Disabled painting differs: repaints everything.
    void CMEnabledChanged(vcl::TMessage& Message) override;
public:
    // ==== end of painting ====

    // ---- header measures (set by the layout) ----
    // Pixels of one header band's title row (with the row line when dgRowLines).
    int GetTitleHeight() const { return FTitleHeight; }
    // Pixels of one expanded-parent bar row.
    int GetBarHeight() const { return FBarHeight; }
    // Pixels of one bottom bar (2).
    int GetBottomBarHeight() const { return FBottomBarHeight; }
    TcwfGridState GetAltGridState() const { return FAltGridState; }

    // ---- layout and mapping (cwfLayout.cpp) ----
    void MeasureTitleHeights();
    void AdjustColWidths();
    void AdjustRowHeight();
    void AdjustHeaderHeight();
    void AdjustHorzOffset();
    void UpdateHorzScrollBar();
    // Re-sorts Parent's children (nullptr: top level) by offset and band, after a mouse move.
    void ReorderAltColumns(TcwfColumn* Parent);
    // "" when the band<->column mapping and the base mapping agree with the
    // layout; else the first fault. Debug builds check it after every layout.
    vcl::String CheckBands();

    // ---- the off-screen bitmap shared by every grid of the process ----
    static vcl::TBitmap* GetSharedBitmap();
    static int GetSharedBitmapUsers();

    // ---- TcwfColumnGrid / TcwfColorsOwner ----
    bool ColumnGridLoading() const override;
    bool ColumnGridHandleAllocated() const override { return HandleAllocated(); }
    void ColumnGridLayoutChanged() override { LayoutChanged(); }
    void ColumnGridInvalidate() override { Invalidate(); }
    void ColumnGridRepaint() override { Repaint(); }
    int ColumnGridSelectedIndex() const override { return GetSelectedIndex(); }
    void ColumnGridSetSelectedIndex(int ColIndex) override { SetSelectedIndex(ColIndex); }
    void ColorsChanged() override { Invalidate(); }

    // ==== geometry and hit testing (cwfGeometry.cpp) ====
    // Client pixels, right/bottom excluded; empty = (0, 0, 0, 0). Results
    // follow the current layout and HorzOffset: never keep them across either.
    // Index spaces: a grid column is 0 (left fixed area) or i (Columns[i - 1]);
    // a column index is a position in Columns. The rectangle operations raise
    // EInvalidGridOperation SIndexOutOfRange for an index out of range; the hit
    // tests never raise and report a miss as false (or an unchanged result).
    vcl::TRect CalcTitleAltRect(const TcwfColumn* Column) const;
    vcl::TRect ColToTitleAltRect(int ACol) const;
    // y relative to the top of a data row; the show state is not consulted.
    vcl::TRect ColToDataAltRect(int ACol) const;
    vcl::TRect CellAltRect(int ACol, int ARow) const;
    // Header bands Band .. Band + Count - 1 across the band area.
    vcl::TRect HeaderRect(int Band, int Count) const;
    // The current cell less its right/bottom line; empty hides the editor.
    void InplaceEditAltRect(vcl::TRect& Rect, int& ButtonHeight) const;
    // The base grid's cell, with the column taken from the banded rectangles
    // (the highest grid column wins where they overlap).
    vcl::TGridCoord MouseCoord(int X, int Y) const;
    // First grid column showing as a title whose title (IsTitle) or data
    // rectangle holds the point. BaseX = MaxInt at once; ACol and Rect are
    // written only on a hit. BaseX is where the base grid shows that column.
    bool HitTestAltRect(int X, int Y, bool IsTitle, int& BaseX, int& ACol, vcl::TRect& Rect) const;
    virtual bool HitTestDataRect(int X, int Y, int& BaseX) const;
    virtual bool HitTestTitleRect(int X, int Y, int& BaseX, int& ACol, vcl::TRect& Rect) const;
    // Exact: the header band holding Y (Band = BandCount and false on a miss).
    // Nearest: the number of bands above the band boundary nearest Y, at least
    // 1 and possibly beyond BandCount. Y < 0: false, Band untouched.
    bool HitTestHeaderVertCoord(int Y, bool Exact, int& Band) const;
    virtual bool HitTestHeaderBand(int Y, int& Band) const;
    virtual bool HitTestHeaderSize(int Y, int& Band) const;
    // The expand/collapse button of a title or bar; Column = nullptr on a miss.
    bool PtInExpandButton(int X, int Y, TcwfColumn*& Column) const;
    // The zone on a title's bottom edge that drags the column's Size. State
    // cwfsNormal and Index -1 without a hit (Rect and Offset then untouched).
    virtual void CalcAltSizingState(int X, int Y, TcwfGridState& State, int& Index, vcl::TRect& Rect,
                                    vcl::TPoint& Offset) const;
    // Keyboard steps along the band order; both set FPendingCol.
    // Arrow: VK_LEFT/VK_RIGHT/VK_HOME/VK_END (Ctrl: Left = Home, Right = End);
    // the target grid column, or Col when no column remains.
    int ArrowTargetColumn(vcl::WORD Key, vcl::TShiftState Shift);
    // Tab (backward with ssShift in Shift). False: no target. True: the
    // pending column is set; Shift may be changed for the base grid's Tab and
    // RestoreTabStops tells the caller to reset every tab stop afterwards.
    bool TabTargetColumn(vcl::TShiftState& Shift, bool& RestoreTabStops);
    int GetPendingCol() const { return FPendingCol; }

    void CalcSizingState(int X, int Y, vcl::TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         vcl::TGridDrawInfo& FixedInfo) override;
    void CMDesignHitTest(vcl::TMessage& Message) override;
    void WMSetCursor(vcl::TMessage& Message) override;

private:
    // Header band b: H(b), its top HT(b); data band top DT(b) within a row.
    int HeaderBandHeight(int Band) const;
    int HeaderBandTop(int Band) const;
    int DataBandTop(int Band) const;
    int DataAreaTop() const;
    bool LinkActiveNow() const;

public:
    // ==== end of geometry and hit testing ====

    // ==== mouse and keyboard (cwfInput.cpp) ====
    // The state machine over FAltGridState is mapped at the top of cwfInput.cpp.
    // Every handler runs on the window thread; a release resets both the base
    // state (gsNormal) and FAltGridState (cwfsNormal) on every path.
    // The auto-scroll timer of a title move: identifier and period (milliseconds).
    static constexpr uintptr_t MoveTimerId = 2;
    static constexpr vcl::UINT MoveTimerInterval = 60;
    // Draws, or erases when drawn at the same place before (it inverts), the
    // moved title at FDragRect and the drop marker where it would land. Never
    // repaints. Locks the shared bitmap's canvas while drawing.
    void DrawAltMove();
    // Draws or erases (XOR, dotted) the line at FDragRect.Bottom - 1 while a
    // title's bottom edge is dragged.
    void DrawAltSizingLine();
    // Columns index of the title being sized, pressed or moved, and its
    // rectangle (client pixels; the drag's current place). Meaningful only
    // while GetAltGridState() is not cwfsNormal.
    int GetDragIndex() const { return FDragIndex; }
    vcl::TRect GetDragRect() const { return FDragRect; }
protected:
    // Presses are translated to the base grid's one-pixel layout (BaseX) so it
    // selects cells and fires OnTitleClick / OnCellClick for the right column.
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    // Timer MoveTimerId during cwfsColMoving: scrolls the band area towards
    // the edge the title is dragged past, by one digit's width per tick.
    void WMTimer(vcl::TMessage& Message) override;
    // WM_CANCELMODE (capture lost) ends an own drag: feedback erased, timer killed.
    void WMCancelMode(vcl::TMessage& Message) override;
    // OnKeyDown once, then the base navigation steered along the band order;
    // Ctrl+Ins appends with cwfAppendCtrlIns.
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
    // Applies FPendingCol (set only while KeyDown runs), repaints the row (and
    // the titles with cwfTitleFocusRect) and scrolls the current column into view.
    void ColEnter() override;
    // Shift+wheel scrolls the bands sideways a line a notch (as the scroll
    // bar's arrows do); without Shift the base grid moves by records.
    bool DoMouseWheelDown(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
private:
    // Double click on a title's right edge: Columns[ColIndex] as wide as its
    // widest buffered display text + 5 (nothing without field and template).
    void FitColumnWidth(int ColIndex);
    // Double click on a band's bottom edge: the nearest whole multiple of
    // DefaultBandHeight, at least one.
    void FitBandHeight(int Band);
    // The header band a moved title at FDragRect would land in: the exact band
    // at its top (y 0 when it straddles y = 0). For the drop: BandCount under
    // the last band within one title height, -1 anywhere else. For the marker
    // (ForMarker): BandCount anywhere under the last band, its own layout band
    // above the grid. Its own layout band when moving between bands is not allowed.
    int DropBand(bool ForMarker) const;
    // Moving titles is allowed (cwfColumnAltResize, or design mode).
    bool AltMovingAllowed() const;
    // Ends cwfsColMoving's feedback: timer killed, feedback erased.
    void StopAltMove();
    // Ends any own drag without its effect: feedback erased, timer killed,
    // push ended, cursor back; FAltGridState = cwfsNormal.
    void EndAltFeedback();
    // The release of a moved title: band, offset, reorder, ColumnMoved.
    void DropAltColumn();
public:
    // ==== end of mouse and keyboard ====

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void DefineProperties(vcl::TFiler* Filer) override;
    vcl::TDBGridColumns* CreateColumns() override;
    void SetColumnAttributes() override;
    void LinkActive(bool Value) override;
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void WMHScroll(vcl::TMessage& Message) override;
    // The base's bars (the record bar) and then the grid's horizontal bar, so
    // a new window handle gets both.
    void UpdateScrollRange() override;
    void CMShowingChanged(vcl::TMessage& Message) override;

    // Computes the layout values, BandWidth and BandCount (not while loading).
    void AltInternalLayout();
    // Base tab stops per column.
    void SetAltTabStops();
    // The six title marks (drawn by the title painting).
    void LoadResourceImages();
    // Takes the focus for a scroll; false when it cannot be taken.
    bool AcquireFocus();
    // Pixels of one scroll-bar line: the width of "0" in the canvas font.
    int LineScrollWidth();
    // The thumb position a WM_HSCROLL's 16-bit Pos was cut from (signed
    // 16 bits when the scroll bar does not hold it).
    int ThumbPosition(vcl::WORD Pos16);

    std::unique_ptr<TcwfColors> FColorSet;                          // AltColors; owned
    TcwfOptions FOwnOptions;                                        // AltOptions
    int FDragIndex = 0;                                             // Columns index sized/pushed/moved (valid
                                                                    // while FAltGridState != cwfsNormal)
    uint16_t FBandCount = 1;                                        // bands per record
    TcwfExtents FBandHeights = nullptr;                             // pixels per band; nullptr = all default
    int FBandWidth = 100;                                           // pixels of the band area
    int FBottomBarHeight = 2;                                       // pixels of one bottom bar; constant
    vcl::TPoint FDownPos{0, 0};                                     // left press, client pixels; (MaxInt,
                                                                    // MaxInt) = the press is no click
    int FPendingCol = 0;                                            // grid column the keys aim at; 0 none;
                                                                    // cleared by KeyDown and ColEnter
    int FDefaultBandHeight = 17;                                    // pixels
    TcwfExtents FHeaderBottomBars = nullptr;                        // bottom bars per band
    std::unique_ptr<vcl::TImageList> FResourceImages;               // the title marks; owned
    TcwfExtents FHeaderTopBars = nullptr;                           // top bars per band
    int FHorzOffset = 0;                                            // 0 or negative pixels
    vcl::TCustomImageList* FImageList = nullptr;                    // Images; not owned
    int FLeftFixedWidth = 0;                                        // pixels, set by AdjustColWidths
    vcl::TPoint FDragOffset{0, 0};                                  // drag rect's top-left - mouse, at the press
    vcl::TRect FDragRect;                                           // client pixels, right/bottom excluded: the
                                                                    // moved title, or the sized one (Bottom
                                                                    // follows the mouse)
    vcl::TDBGridOptions FUserOptions;                               // Options as set by the user
    int FPushedIndex = -1;                                          // Columns index; -1 none
    int FSizingIndex = 0, FSizingOfs = 0;                           // last CalcSizingState: grid column (width)
                                                                    // or band (height); sizing line - mouse
    uint8_t FStripeOdd = 0;                                         // stripe parity (0/1)
    vcl::String FStripeBookmarks[3];                                // stripe bookmarks
    int FTitleHeight = 20;                                          // pixels, one header band's titles
    TcwfExtents FTitleHints = nullptr;                              // per column: 1 = needs a hint
    int FBarHeight = 0;                                             // pixels of one bar row
    TcwfGridState FAltGridState = cwfsNormal;                       // the own drag (cwfInput.cpp)
    bool FInAltKeyDown = false;                                     // KeyDown runs: ColEnter applies FPendingCol

private:
    // Band heights just read from a form file are absolute pixels: the first
    // re-derived DefaultBandHeight after loading must not move them (see
    // SetDefaultBandHeight).
    bool FLoadedBandHeights = false;
    vcl::TBorderStyle FBorderStyle = vcl::bsSingle;   // BorderStyle: bsNone or bsSingle
    // Set while AdjustColWidths writes the mapping's base column widths.
    bool FAdjustingColWidths = false;
    void ReadBandHeights(vcl::TReader* Reader);
    // BandCount := Value, with the band heights array (when there is one)
    // holding the first HeldHeights bands; SetBandCount holds them all.
    void ChangeBandCount(int Value, int HeldHeights);
    void WriteBandHeights(vcl::TWriter* Writer);

public:
    // ==== hints and template hooks (cwfHints.cpp) ====
    // The base grid's edit-button click (fires OnEditButtonClick). Public: the
    // in-place editor's ellipsis button and Ctrl+Enter call it.
    void EditButtonClick() override;
    // Removal of a template clears it from every column (one invalidation per
    // column); removal of Images sets Images to nullptr.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    // With cwfCellHint: a data cell hints its full text only when it does not
    // fit the cell, a title its caption when TitleHints marks it; CursorRect is
    // the cell (an expanded parent: its bar). No hint while sizing or moving,
    // nor in design mode. Without cwfCellHint: the control's own hint.
    void CMHintShow(vcl::TMessage& Message) override;
    // The base grid's answer, narrowed by the current column's template.
    bool CanEditShow() override;
    // The installed editor factory's editor (see SetCrossweftEditorFactory).
    vcl::TInplaceEdit* CreateEditor() override;
    // ==== end of hints and template hooks ====
};

// The grid's in-place editor comes from a factory that a higher layer installs
// (the template layer installs its TcwfInplaceEdit when it is linked in); the
// grid layer cannot name that class. Without a factory the grid gets the base
// grid's TInplaceEdit.
using TcwfEditorFactory = vcl::TInplaceEdit* (*)(TCustomCrossweft* Grid);
// Installs the factory every grid's CreateEditor uses from now on (nullptr:
// the base editor). Returns the previous one.
TcwfEditorFactory SetCrossweftEditorFactory(TcwfEditorFactory Factory);
TcwfEditorFactory GetCrossweftEditorFactory();

// The component placed on forms: publishes the grid's properties.
class TCrossweft : public TCustomCrossweft {
    VCL_DECLARE_CLASS(TCrossweft, TCustomCrossweft)
public:
    explicit TCrossweft(vcl::TComponent* AOwner) : TCustomCrossweft(AOwner) {}
};

// Registers TCrossweft (and the base grid classes) for form files.
void RegisterCrossweftClasses();

} // namespace cwf
