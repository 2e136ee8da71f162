// InplaceEdit: TInplaceEdit, the edit box a grid puts over its current cell.
//
// Life: the grid creates it on first need (CreateEditor), owns it, and moves
// it to the current cell (Move) whenever the cell, the scroll position or the
// extents change; Hide takes it away and repaints the cell under it.
// Keys: navigation keys the edit box does not use go to the grid's KeyDown
// (Up, Down, Page keys, Escape, Tab, Ctrl+Delete, Left/Home at the start of
// the text, Right/End at its end); every character goes to the grid's
// KeyPress first, which may take it (Enter, Escape).
#pragma once

#include "vcl/controls/StdCtrls.h"
#include "vcl/grids/Grids.h"

namespace vcl {

class TInplaceEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TInplaceEdit, TCustomEdit)
public:
    // AOwner is the grid that owns the editor.
    explicit TInplaceEdit(TComponent* AOwner);

    // The grid the editor works for (its parent); nullptr before SetGrid.
    TCustomGrid* GetGrid() const { return FGrid; }
    void SetGrid(TCustomGrid* Value);
    // Places the editor on Loc (grid client coordinates) and shows it; loads
    // the grid's text first when the current cell is not the one it holds.
    // An empty Loc hides it.
    void Move(const TRect& Loc);
    // Hides the editor and repaints the cell it covered.
    void Hide();
    // The editor and the grid cell under it.
    void Invalidate() override;
    // Loads the current cell's text and length limit from the grid.
    virtual void UpdateContents();
    // The grid allows modifying the current cell.
    virtual bool EditCanModify();
    // The text differs from what UpdateContents loaded.
    bool GetModifiedText() const { return GetModified(); }
    // The cell whose text the editor holds; (-1, -1) before the first load.
    TGridCoord GetCell() const { return FCell; }

protected:
    // Called after Move placed the editor on its cell; a descendant may place
    // it (and its button) differently here.
    virtual void BoundsChanged();
    // A change of the text after the load marks it modified.
    void Change() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void WMGetDlgCode(TMessage& Message) override;

private:
    void SendToGrid(WORD& Key, TShiftState Shift);
    TCustomGrid* FGrid = nullptr;   // not owned; owns this
    TGridCoord FCell{-1, -1};
};

} // namespace vcl
