// cwfColumn: TcwfColumn, the column of the banded grid, and what a column asks
// of its grid (TcwfColumnGrid).
//
// Files of the column model (cwfBands):
//   cwfColumn.h / cwfColumn.cpp   declared state, hierarchy, predicates, moves,
//                                 Band/Size, Assign, form-file properties  <- this file
//   cwfLayout.h / cwfLayout.cpp   computes the layout values declared here
//
// Index spaces. A column's Index is its place in Columns ("column index"); the
// base grid shows column index i in grid column i + 1. Bands are counted from
// the record's top ("layout band") or from the parent's layout band ("Band").
// Pixels of the layout are band-area pixels: 0 = the band area's left edge.
//
// The hierarchy. FParentColumn is a raw, unowned link that counts only while
// the parent precedes the child in Columns (GetParentColumn, the "effective
// parent"). So children always lie behind their parent, a dangling or forward
// link reads as "no parent", and SetParentColumn / SetIndex move whole subtrees
// to keep the order. The base's structured-field hierarchy (TColumn's
// ParentColumn, Expanded, Expandable, Visible) always takes precedence.
//
//   Displayed?            GetExpanded  GetVisible  ancestors expanded
//   GetShowing            false        true        all          -> data cells, ordinary title
//   GetExpandedVisible    true         true        all          -> a bar over its children
//   neither               (hidden, or below a collapsed ancestor)  -> not displayed
#pragma once

#include <cstdint>

#include "cwfBands/cwfTemplateLink.h"
#include "vcl/grids/DBGridColumns.h"

namespace cwf {

using vcl::String;

class TcwfColumn;
struct TcwfLayoutAccess;

enum TcwfSortMark : uint8_t { smNone, smMarkAscending, smMarkDescending };
extern const vcl::TEnumInfo TcwfSortMarkInfo;

// The range of Size: 1..256 bands (held in 16 bits; the setter checks no lower bound).
using TcwfSizeRange = uint16_t;

// What a column asks of the banded grid it belongs to. TCustomCrossweft
// implements it; a column finds it through its collection's grid host.
class TcwfColumnGrid {
public:
    virtual ~TcwfColumnGrid() = default;
    // csLoading: the grid is being read from a form file (no layout is asked for).
    virtual bool ColumnGridLoading() const = 0;
    // The grid's window handle exists.
    virtual bool ColumnGridHandleAllocated() const = 0;
    // The base grid's LayoutChanged (ends in the banded layout).
    virtual void ColumnGridLayoutChanged() = 0;
    virtual void ColumnGridInvalidate() = 0;
    virtual void ColumnGridRepaint() = 0;
    // SelectedIndex: the column index of the current column (grid column - 1).
    virtual int ColumnGridSelectedIndex() const = 0;
    virtual void ColumnGridSetSelectedIndex(int ColIndex) = 0;
};

class TcwfColumn : public vcl::TColumn {
    VCL_DECLARE_CLASS(TcwfColumn, vcl::TColumn)
public:
    // Appends to Collection (normally the banded grid's Columns; may be nullptr).
    explicit TcwfColumn(vcl::TCollection* Collection);
    ~TcwfColumn() override;

    // The banded grid of this column, or nullptr (no collection, no grid, or a
    // grid that is not banded).
    TcwfColumnGrid* GetAltGrid() const;

    // ---- hierarchy ----
    // The effective parent (the base's parent first), or nullptr for top level.
    TcwfColumn* GetParentColumn() const;
    // Re-parents and moves the column with its subtree to just behind Value's
    // last direct child (nullptr: behind the run of parented columns after it).
    // Silently ignored for Value = this, a descendant, the current link, or
    // when the base has a parent for this column.
    void SetParentColumn(TcwfColumn* Value);
    // The effective parent's FieldName, or "".
    String GetParentName() const;
    // "" = no parent; else the first column whose FieldName matches (ignoring
    // case). No match: nothing changes.
    void SetParentName(const String& Value);
    // Ancestors: 0 for top level.
    int Depth() const;
    // Has children (some later column links here).
    bool GetExpandable() const;
    // Expandable and the own flag set (a column without children never reads expanded).
    bool GetExpanded() const;
    // Keeps the grid's current column on a displayed column.
    void SetExpanded(bool Value) override;
    // The base flag and every ancestor's.
    bool GetVisible() const;
    void SetVisible(bool Value) override { vcl::TColumn::SetVisible(Value); }
    bool GetShowing() const;
    bool GetExpandedVisible() const;

    // ---- position in the bands ----
    // First band, relative to the parent's layout band.
    uint8_t GetBand() const { return FBand; }
    // EInvalidGridOperation "Parented size out of range" when the absolute last
    // band would pass 255 (the column is then unchanged).
    void SetBand(uint8_t Value);
    // Bands spanned. Band + Value - 1 > 255 is ignored silently; with the
    // ancestors' bands counted, raises as SetBand does.
    TcwfSizeRange GetSize() const { return FBandSpan; }
    void SetSize(TcwfSizeRange Value);
    void CheckParentedSize(uint8_t ABand, uint16_t ASize) const;
    // Pixels from the parent's layout left (repacked by every layout; set from the
    // drop point by a mouse move, where it may be negative).
    int GetOffset() const { return FOffset; }
    void SetOffset(int Value) { FOffset = Value; }

    // ---- title, marks, template ----
    int GetImageIndex() const { return FTitleImage; }
    int GetImageIndexExpanded() const { return FExpandedTitleImage; }
    // Index 0: ImageIndex, 1: ImageIndexExpanded; -1 = none. Invalidates the grid.
    void SetImageIndex(int Index, int Value);
    TcwfSortMark GetSortMark() const { return FSortMark; }
    void SetSortMark(TcwfSortMark Value);
    // Not owned; cleared by the grid when the template is removed.
    TcwfTemplateBase* GetTemplate() const { return FTemplateLink; }
    void SetTemplate(TcwfTemplateBase* Value);
    // Owned; the title shown while the column is an expanded parent.
    vcl::TColumnTitle* GetTitleExpanded() const { return FExpandedTitle; }
    void SetTitleExpanded(vcl::TColumnTitle* Value);

    // ---- layout values (read-only; computed by the layout engine) ----
    // First band from the record's top.
    uint8_t GetLayoutBand() const { return FLayoutBand; }
    // Bands spanned (for an expanded parent: the rows its children need).
    uint16_t GetLayoutSize() const { return FLayoutSize; }
    // Band-area pixels.
    int GetLayoutLeft() const { return FLayoutLeft; }
    int GetLayoutWidth() const { return FLayoutWidth; }
    // -1 not displayed, 0 showing, k > 0 an expanded parent drawn as a bar at level k.
    int GetShowState() const { return FShowState; }
    // The band order (keyboard navigation); users skip columns with show state < 0.
    TcwfColumn* GetLayoutNext() const { return FLayoutNext; }
    TcwfColumn* GetLayoutPrev() const { return FLayoutPrev; }

    // The raw parent link (not the effective parent) and the own expanded flag,
    // for code that derives the predicates for many columns at once (the layout).
    TcwfColumn* GetRawParent() const { return FParentColumn; }
    bool GetOwnExpanded() const { return FExpanded; }
    // The column's own Visible flag, without its ancestors' (what form files hold).
    bool GetOwnVisible() const { return vcl::TColumn::GetVisible(); }

    // ---- defaults, copying ----
    // Default offset (preceding siblings' widths), Band 0, Size 1, expanded,
    // no images, no sort mark, TitleExpanded's defaults. No layout.
    void RestoreAltDefaults();
    void RestoreDefaults() override;
    // The base's Assign, then whatever differs from the defaults in a TcwfColumn Source.
    void Assign(vcl::TPersistent* Source) override;
    // Moves the column with its whole subtree as one block.
    void SetIndex(int Value) override;

    // Asks the grid for a new layout (not while loading, not without a handle).
    void ChangeLayout();

protected:
    void DefineProperties(vcl::TFiler* Filer) override;

private:
    friend struct TcwfLayoutAccess;
    void WriteWidth(vcl::TWriter* Writer);

    uint8_t FLayoutBand = 0;                 // layout band (layout)
    TcwfColumn* FLayoutNext = nullptr;       // band order, next (layout); not owned
    TcwfColumn* FLayoutPrev = nullptr;       // band order, previous (layout); not owned
    int32_t FLayoutLeft = 0;                 // band-area pixels (layout)
    uint16_t FLayoutSize = 0;                // bands spanned (layout)
    int32_t FLayoutWidth = 0;                // pixels (layout)
    uint8_t FBand = 0;                       // Band: relative to the parent's layout band
    bool FExpanded = true;                   // the own flag; GetExpanded also needs children
    int32_t FTitleImage = -1;                // ImageIndex; -1 none
    int32_t FExpandedTitleImage = -1;        // ImageIndexExpanded; -1 none
    int32_t FOffset = 0;                     // pixels from the parent's layout left
    TcwfColumn* FParentColumn = nullptr;     // raw parent link; not owned; see GetParentColumn
    int32_t FShowState = 0;                  // -1 / 0 / k (layout)
    uint16_t FBandSpan = 1;                  // Size
    TcwfSortMark FSortMark = smNone;
    TcwfTemplateBase* FTemplateLink = nullptr;   // not owned
    vcl::TColumnTitle* FExpandedTitle = nullptr;  // owned; made by CreateTitle
    // Set while the base's Assign runs: its RestoreDefaults and SetExpanded
    // calls then leave this class's state alone (Assign copies it by its own rules).
    bool FInBaseAssign = false;
    // The flag last handed to the base's SetExpanded: the base reports a change
    // only when its own flag changes, so SetExpanded asks for the layout itself
    // when the two already agree.
    bool FBaseExpanded = true;
};

} // namespace cwf
