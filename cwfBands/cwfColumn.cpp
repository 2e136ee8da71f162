#include "cwfBands/cwfColumn.h"

// Calls in: the grid's Columns (construction, RTTI and form files), the layout
// engine (reads the declared state, writes the layout values), application code.
//   SetParentName -> SetParentColumn -> SetIndex (virtual, moves the subtree)
//   SetBand / SetSize -> CheckParentedSize -> ChangeLayout -> grid LayoutChanged
//   SetExpanded -> base SetExpanded (the grid lays out) -> grid SelectedIndex
//   DefineProperties -> "Band", "Size", "Width" (WriteWidth)
// Calls out: TColumn (the base), the grid through TcwfColumnGrid.

#include "vcl/grids/Grids.h"
#include "vcl/classes/Filer.h"
#include "vcl/rtl/ScopeExit.h"

#include <algorithm>
#include <vector>

namespace cwf {

using namespace vcl;

const TEnumInfo TcwfSortMarkInfo{"TcwfSortMark", {"smNone", "smMarkAscending", "smMarkDescending"}};

VCL_CLASS_INFO(TcwfColumn) {
    // Expanded and Visible replace the base's entries in place. Expanded streams
    // what its getter gives (a childless column is stored collapsed); Visible
    // streams the column's own flag, so a column hidden only by a hidden
    // ancestor reads back visible and shows again with that ancestor.
    P.Boolean("Expanded", &TcwfColumn::GetExpanded, &TcwfColumn::SetExpanded).Default(true);
    P.Integer("ImageIndex", &TcwfColumn::FTitleImage, &TcwfColumn::SetImageIndex).Indexed(0).Default(-1);
    P.Integer("ImageIndexExpanded", &TcwfColumn::FExpandedTitleImage, &TcwfColumn::SetImageIndex)
        .Indexed(1)
        .Default(-1);
    P.String("ParentName", &TcwfColumn::GetParentName, &TcwfColumn::SetParentName);
    P.Component("Template", &TcwfColumn::FTemplateLink, &TcwfColumn::SetTemplate).Type("TcwfTemplate");
    P.Object("TitleExpanded", &TcwfColumn::GetTitleExpanded, &TcwfColumn::SetTitleExpanded);
    P.Boolean("Visible", &TcwfColumn::GetOwnVisible, &TcwfColumn::SetVisible).Default(true);
}

TcwfColumn::TcwfColumn(TCollection* Collection) : TColumn(Collection) {
    FExpandedTitle = CreateTitle();
    RestoreAltDefaults();
}

TcwfColumn::~TcwfColumn() {
    // No other column may keep a link here: a column made later at the same
    // address would adopt this one's children and band-order neighbours.
    if (TCollection* coll = GetCollection())
        for (int colIndex = 0; colIndex < coll->GetCount(); ++colIndex) {
            auto* c = static_cast<TcwfColumn*>(coll->GetItem(colIndex));
            if (c->FParentColumn == this) c->FParentColumn = nullptr;
            if (c->FLayoutNext == this) c->FLayoutNext = nullptr;
            if (c->FLayoutPrev == this) c->FLayoutPrev = nullptr;
        }
    delete FExpandedTitle;
}

TcwfColumnGrid* TcwfColumn::GetAltGrid() const {
    // The collection's owner is its grid component.
    TDBGridColumns* columns = GetColumns();
    return columns ? dynamic_cast<TcwfColumnGrid*>(columns->GetOwner()) : nullptr;
}

// ---------------------------------------------------------------------------
// Hierarchy
// ---------------------------------------------------------------------------

TcwfColumn* TcwfColumn::GetParentColumn() const {
    if (TColumn* baseParent = TColumn::GetParentColumn()) return dynamic_cast<TcwfColumn*>(baseParent);
    TCollection* coll = GetCollection();
    if (!FParentColumn || !coll) return nullptr;
    // Only a link to a preceding item counts (see the file header of cwfColumn.h).
    for (int colIndex = GetIndex() - 1; colIndex >= 0; --colIndex)
        if (coll->GetItem(colIndex) == FParentColumn) return FParentColumn;
    return nullptr;
}

int TcwfColumn::Depth() const {
    int depth = 0;
    for (TcwfColumn* p = GetParentColumn(); p; p = p->GetParentColumn()) ++depth;
    return depth;
}

bool TcwfColumn::GetExpandable() const {
    if (TColumn::GetExpandable()) return true;
    TCollection* coll = GetCollection();
    if (!coll) return false;
    for (int colIndex = GetIndex() + 1; colIndex < coll->GetCount(); ++colIndex)
        if (static_cast<TcwfColumn*>(coll->GetItem(colIndex))->FParentColumn == this) return true;
    return false;
}

bool TcwfColumn::GetExpanded() const { return TColumn::GetExpanded() || (FExpanded && GetExpandable()); }

bool TcwfColumn::GetVisible() const {
    if (!TColumn::GetVisible()) return false;
    TcwfColumn* p = GetParentColumn();
    return !p || p->GetVisible();
}

bool TcwfColumn::GetShowing() const {
    if (GetExpanded() || !GetVisible()) return false;
    for (TcwfColumn* p = GetParentColumn(); p; p = p->GetParentColumn())
        if (!p->GetExpanded()) return false;
    return true;
}

bool TcwfColumn::GetExpandedVisible() const {
    if (!GetExpanded() || !GetVisible()) return false;
    for (TcwfColumn* p = GetParentColumn(); p; p = p->GetParentColumn())
        if (!p->GetExpanded()) return false;
    return true;
}

String TcwfColumn::GetParentName() const {
    TcwfColumn* p = GetParentColumn();
    return p ? p->GetFieldName() : String();
}

void TcwfColumn::SetParentName(const String& Value) {
    if (Value.empty()) {
        SetParentColumn(nullptr);
        return;
    }
    TCollection* coll = GetCollection();
    if (!coll) return;
    for (int colIndex = 0; colIndex < coll->GetCount(); ++colIndex) {
        auto* c = static_cast<TcwfColumn*>(coll->GetItem(colIndex));
        if (AnsiCompareText(c->GetFieldName(), Value) == 0) {
            SetParentColumn(c);
            return;
        }
    }
}

void TcwfColumn::SetParentColumn(TcwfColumn* Value) {
    for (TcwfColumn* p = Value; p; p = p->GetParentColumn())
        if (p == this) return;   // a cycle
    if (TColumn::GetParentColumn() || Value == FParentColumn) return;
    TCollection* coll = GetCollection();
    if (!coll) {
        FParentColumn = Value;
        return;
    }
    coll->BeginUpdate();
    auto end = ScopeExit([coll] { coll->EndUpdate(); });
    // Target index: behind the new parent's last direct child, or, for no
    // parent, behind the run of parented columns that follows this one.
    const int ownIndex = GetIndex();
    int target;
    if (!Value) {
        target = ownIndex;
        while (target < coll->GetCount() - 1 &&
               static_cast<TcwfColumn*>(coll->GetItem(target))->GetParentColumn())
            ++target;
    } else {
        target = Value->GetIndex();
        for (int colIndex = target + 1; colIndex < coll->GetCount(); ++colIndex)
            if (static_cast<TcwfColumn*>(coll->GetItem(colIndex))->GetParentColumn() == Value) target = colIndex;
        if (target < ownIndex) target = ownIndex;
    }
    // The old link is still in place here, so the subtree moves with the column.
    SetIndex(target);
    FParentColumn = Value;
}

void TcwfColumn::SetIndex(int Value) {
    const int oldIndex = GetIndex();
    if (Value == oldIndex) return;
    TCollection* coll = GetCollection();
    if (!IsStored() || !coll) {
        TColumn::SetIndex(Value);
        return;
    }
    // Moved as one block, not child by child: a child-by-child move tears a
    // subtree apart when other columns lie between the children.
    // The subtree in collection order: this column, then every later column
    // whose effective parent is already in it. (The base's own structured-field
    // children would move with the base's SetIndex; there are none here.)
    std::vector<TcwfColumn*> block{this};
    for (int colIndex = oldIndex + 1; colIndex < coll->GetCount(); ++colIndex) {
        auto* c = static_cast<TcwfColumn*>(coll->GetItem(colIndex));
        TcwfColumn* p = c->GetParentColumn();
        if (p && std::find(block.begin(), block.end(), p) != block.end()) block.push_back(c);
    }
    // The item the block goes in front of (towards the front) or behind
    // (towards the back). Validates Value the way the list move does.
    auto* anchor = static_cast<TcwfColumn*>(coll->GetItem(Value));
    if (std::find(block.begin(), block.end(), anchor) != block.end()) return;   // inside its own subtree
    // One layout for the whole block, not one per moved item.
    coll->BeginUpdate();
    auto end = ScopeExit([coll] { coll->EndUpdate(); });
    if (Value < oldIndex) {
        // Each item in order goes just in front of the anchor: the block ends up
        // at index Value, in unchanged order.
        for (TcwfColumn* c : block) c->TColumn::SetIndex(anchor->GetIndex());
    } else {
        // Last to first, each just behind the anchor: the block ends up right
        // behind the item that was at index Value, in unchanged order.
        for (auto it = block.rbegin(); it != block.rend(); ++it) {
            const int anchorIndex = anchor->GetIndex();
            const int at = (*it)->GetIndex();
            (*it)->TColumn::SetIndex(at < anchorIndex ? anchorIndex : anchorIndex + 1);
        }
    }
}

// ---------------------------------------------------------------------------
// Expanded, keeping the current column on a displayed column
// ---------------------------------------------------------------------------

void TcwfColumn::SetExpanded(bool Value) {
    if (FInBaseAssign) {
        // The base's Assign copies the base flag; the own flag follows Assign's rules.
        FBaseExpanded = Value;
        TColumn::SetExpanded(Value);
        return;
    }
    if (Value == FExpanded) return;
    TcwfColumnGrid* grid = GetAltGrid();
    TCollection* coll = GetCollection();
    int oldIndex = -1;
    TcwfColumn* item = nullptr;
    bool wasShowing = false;
    if (grid && coll && grid->ColumnGridHandleAllocated() && !grid->ColumnGridLoading()) {
        oldIndex = grid->ColumnGridSelectedIndex();
        if (oldIndex >= 0 && oldIndex < coll->GetCount()) {
            item = static_cast<TcwfColumn*>(coll->GetItem(oldIndex));
            wasShowing = item->GetShowing();
        }
    }
    // Measured before the flag changes, not after: the current column is the
    // one being expanded, or a descendant of the one being collapsed, and
    // neither shows once the flag has changed, so the current column would be
    // left on a column that is not displayed.
    FExpanded = Value;
    // The base reports the change and the grid lays out: the layout values read
    // below are those of the new state.
    if (FBaseExpanded != Value) {
        FBaseExpanded = Value;
        TColumn::SetExpanded(Value);
    } else {
        NotifyChanged(true);
    }
    if (wasShowing) {
        if (item->GetShowing()) {
            if (grid->ColumnGridSelectedIndex() != oldIndex) grid->ColumnGridSetSelectedIndex(oldIndex);
        } else if (FExpanded) {
            // The first later showing column from Item's top-left corner, before
            // its bottom-right corner (band first, then pixel).
            const int itemLeft = item->FLayoutLeft;
            const int itemBand = item->FLayoutBand;
            int xPx = item->FLayoutLeft + item->FLayoutWidth - 1;
            int bandY = item->FLayoutBand + item->FLayoutSize - 1;
            const int count = coll->GetCount();
            for (int colIndex = item->GetIndex() + 1; colIndex < count; ++colIndex) {
                auto* c = static_cast<TcwfColumn*>(coll->GetItem(colIndex));
                if (c->FLayoutLeft >= itemLeft && c->FLayoutBand >= itemBand &&
                    (c->FLayoutBand < bandY || (c->FLayoutBand == bandY && c->FLayoutLeft < xPx)) &&
                    c->GetShowing()) {
                    oldIndex = colIndex;
                    xPx = c->FLayoutLeft;
                    bandY = c->FLayoutBand;
                }
            }
            grid->ColumnGridSetSelectedIndex(oldIndex);
        } else {
            TcwfColumn* c = item;
            while (c->GetParentColumn() && !c->GetShowing()) c = c->GetParentColumn();
            grid->ColumnGridSetSelectedIndex(c->GetIndex());
        }
    }
    if (grid) grid->ColumnGridInvalidate();
}

// ---------------------------------------------------------------------------
// Band and Size
// ---------------------------------------------------------------------------

void TcwfColumn::CheckParentedSize(uint8_t ABand, uint16_t ASize) const {
    int total = ABand + ASize - 1;
    for (TcwfColumn* p = GetParentColumn(); p; p = p->GetParentColumn()) total += p->FBand;
    if (total > 255) throw EInvalidGridOperation("Parented size out of range");
}

void TcwfColumn::SetBand(uint8_t Value) {
    if (Value == FBand) return;
    CheckParentedSize(Value, FBandSpan);
    FBand = Value;
    ChangeLayout();
}

void TcwfColumn::SetSize(TcwfSizeRange Value) {
    if (Value == FBandSpan) return;
    if (FBand + Value - 1 > 255) return;   // ignored without error
    CheckParentedSize(FBand, Value);
    FBandSpan = Value;
    ChangeLayout();
}

void TcwfColumn::ChangeLayout() {
    TcwfColumnGrid* grid = GetAltGrid();
    if (grid && !grid->ColumnGridLoading() && grid->ColumnGridHandleAllocated()) grid->ColumnGridLayoutChanged();
}

// ---------------------------------------------------------------------------
// Title, marks, template
// ---------------------------------------------------------------------------

void TcwfColumn::SetTemplate(TcwfTemplateBase* Value) {
    if (Value == FTemplateLink) return;
    FTemplateLink = Value;
    if (TcwfColumnGrid* grid = GetAltGrid()) grid->ColumnGridRepaint();
}

void TcwfColumn::SetImageIndex(int Index, int Value) {
    int32_t& field = Index == 0 ? FTitleImage : FExpandedTitleImage;
    if (Value == field) return;
    field = Value;
    if (TcwfColumnGrid* grid = GetAltGrid()) grid->ColumnGridInvalidate();
}

void TcwfColumn::SetSortMark(TcwfSortMark Value) {
    if (Value == FSortMark) return;
    FSortMark = Value;
    if (TcwfColumnGrid* grid = GetAltGrid()) grid->ColumnGridInvalidate();
}

void TcwfColumn::SetTitleExpanded(TColumnTitle* Value) { FExpandedTitle->Assign(Value); }

// ---------------------------------------------------------------------------
// Defaults and Assign
// ---------------------------------------------------------------------------

void TcwfColumn::RestoreAltDefaults() {
    // Default offset: the preceding siblings' base widths (-1 for hidden ones, as the base gives).
    FOffset = 0;
    if (TCollection* coll = GetCollection()) {
        TcwfColumn* parent = GetParentColumn();
        const int ownIndex = GetIndex();
        for (int colIndex = 0; colIndex < ownIndex; ++colIndex) {
            auto* c = static_cast<TcwfColumn*>(coll->GetItem(colIndex));
            if (c->GetParentColumn() == parent) FOffset += c->TColumn::GetWidth();
        }
    }
    FBand = 0;
    FBandSpan = 1;
    FExpanded = true;
    FExpandedTitle->RestoreDefaults();
    FSortMark = smNone;
    FTitleImage = -1;
    FExpandedTitleImage = -1;
}

void TcwfColumn::RestoreDefaults() {
    TColumn::RestoreDefaults();
    // Inside Assign the base resets the base's values only: a target keeps its
    // own Band, Size and images where the source has the defaults.
    if (!FInBaseAssign) RestoreAltDefaults();
}

void TcwfColumn::Assign(TPersistent* Source) {
    TCollection* coll = GetCollection();
    if (coll) coll->BeginUpdate();
    auto end = ScopeExit([coll] { if (coll) coll->EndUpdate(); });
    {
        FInBaseAssign = true;
        auto done = ScopeExit([this] { FInBaseAssign = false; });
        TColumn::Assign(Source);
    }
    auto* src = dynamic_cast<TcwfColumn*>(Source);
    if (!src) return;
    FOffset = src->FOffset;
    if (src->FBand != 0) SetBand(src->FBand);
    if (src->FBandSpan != 1) SetSize(src->FBandSpan);
    String parentName = src->GetParentName();
    if (!parentName.empty()) SetParentName(parentName);
    if (src->FTemplateLink) SetTemplate(src->FTemplateLink);
    if (!src->GetExpanded()) SetExpanded(false);
    if (src->FTitleImage != -1) SetImageIndex(0, src->FTitleImage);
    if (src->FExpandedTitleImage != -1) SetImageIndex(1, src->FExpandedTitleImage);
    SetTitleExpanded(src->FExpandedTitle);
    // The own flag, as form files store it: a source hidden only by a hidden
    // ancestor would otherwise make the copy hidden in its own right.
    if (!src->GetOwnVisible()) SetVisible(false);
}

// ---------------------------------------------------------------------------
// Form-file properties
// ---------------------------------------------------------------------------

void TcwfColumn::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TcwfColumn*>(Filer->GetAncestor());
    const bool bandData = ancestor ? ancestor->FBand != FBand : FBand != 0;
    // Read back without testing the ancestors' bands: ParentName comes first,
    // and a column re-parented past band 255 (which re-parenting allows) must
    // read back as it was saved. Size keeps its own limit.
    Filer->DefineProperty(
        "Band", [this](TReader* Reader) { FBand = static_cast<uint8_t>(Reader->ReadInteger() & 0xFF); },
        [this](TWriter* Writer) { Writer->WriteInteger(FBand); }, bandData);
    const bool sizeData = ancestor ? ancestor->FBandSpan != FBandSpan : FBandSpan != 1;
    Filer->DefineProperty(
        "Size",
        [this](TReader* Reader) {
            const auto size = static_cast<uint16_t>(Reader->ReadInteger() & 0xFFFF);
            if (FBand + size - 1 <= 255) FBandSpan = size;   // else ignored, as SetSize does
        },
        [this](TWriter* Writer) { Writer->WriteInteger(FBandSpan); }, sizeData);
    // The published Width of a column the base does not show reads -1; this
    // entry follows it with the real width, and a reader applying both in file
    // order (through the published Width) ends with the real one. A width that
    // was never set is the default one, which the reader derives by itself:
    // writing it would set it, and the next save would differ from this one.
    if (!GetShowing() && IsWidthStored())
        Filer->DefineProperty(
            "Width", [this](TReader* Reader) { SetWidth(Reader->ReadInteger()); },
            [this](TWriter* Writer) { WriteWidth(Writer); }, true);
}

void TcwfColumn::WriteWidth(TWriter* Writer) {
    // The base width depends only on the base's own Visible flag here, so only
    // that flag is lifted, inside one collection bracket: writing neither moves
    // the grid's current column nor leaves a change behind.
    if (TColumn::GetVisible()) {
        Writer->WriteInteger(TColumn::GetWidth());
        return;
    }
    TCollection* coll = GetCollection();
    if (coll) coll->BeginUpdate();
    auto end = ScopeExit([coll] { if (coll) coll->EndUpdate(); });
    TColumn::SetVisible(true);
    int width = TColumn::GetWidth();
    TColumn::SetVisible(false);
    Writer->WriteInteger(width);
}

} // namespace cwf
