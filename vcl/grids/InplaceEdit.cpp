#include "vcl/grids/InplaceEdit.h"

// Calls in: TCustomGrid (SetGrid, Move, Hide, UpdateContents) and the window
// system (keys). Calls out: the grid's GetEditText, GetEditLimit,
// CanEditModify, KeyDown, KeyPress, InvalidateCell.

namespace vcl {

VCL_CLASS_INFO(TInplaceEdit) {}

TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetBorderStyle(bsNone);
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetTabStop(false);
    SetVisible(false);
}

void TInplaceEdit::SetGrid(TCustomGrid* Value) {
    FGrid = Value;
    if (Value) SetParent(Value);
}

void TInplaceEdit::UpdateContents() {
    if (!FGrid) return;
    FCell = {FGrid->GetCol(), FGrid->GetRow()};
    SetMaxLength(FGrid->GetEditLimit());
    SetAlignment(FGrid->GetEditAlignment());
    SetText(FGrid->GetEditText(FCell.X, FCell.Y));
    SetModified(false);   // the load is no edit
    SelectAll();
}

bool TInplaceEdit::EditCanModify() { return FGrid && FGrid->CanEditModify(); }

void TInplaceEdit::Move(const TRect& Loc) {
    if (!FGrid) return;
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    if (FCell.X != FGrid->GetCol() || FCell.Y != FGrid->GetRow() || !GetVisible()) UpdateContents();
    // Loading may have ended editing (a cell template that edits the field
    // itself closes the editor again): then the editor stays away.
    if (!FGrid->CanEditShow()) {
        Hide();
        return;
    }
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    if (!GetVisible()) SetVisible(true);
    BoundsChanged();
    if (FGrid->Focused() && CanFocus()) SetFocus();
}

void TInplaceEdit::Hide() {
    if (!GetVisible()) return;
    Invalidate();
    SetVisible(false);
}

void TInplaceEdit::Invalidate() {
    inherited::Invalidate();
    if (FGrid && FCell.X >= 0 && FCell.X < FGrid->GetColCount() && FCell.Y >= 0 && FCell.Y < FGrid->GetRowCount())
        FGrid->InvalidateCell(FCell.X, FCell.Y);
}

void TInplaceEdit::BoundsChanged() {}

void TInplaceEdit::Change() {
    // Any change after the load is the user's edit, also one that did not come
    // from typing (WM_SETTEXT, a paste): the grid then takes the text.
    SetModified(true);
    inherited::Change();
}

void TInplaceEdit::SendToGrid(WORD& Key, TShiftState Shift) {
    if (FGrid) FGrid->KeyDown(Key, Shift);
    Key = 0;
}

void TInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    int len = static_cast<int>(Utf8Length(GetText()));
    bool noSel = GetSelLength() == 0;
    switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT: case VK_ESCAPE:
        SendToGrid(Key, Shift);
        break;
    case VK_TAB:
        if (!Shift.Contains(ssAlt)) SendToGrid(Key, Shift);
        break;
    case VK_INSERT:
        if (Shift.Empty()) SendToGrid(Key, Shift);
        break;
    case VK_LEFT: case VK_HOME:
        // At the start of the text the caret has nowhere to go: the grid moves.
        if (Shift.Contains(ssCtrl) || (noSel && GetSelStart() == 0))
            SendToGrid(Key, Shift);
        break;
    case VK_RIGHT: case VK_END:
        if (Shift.Contains(ssCtrl) || (noSel && GetSelStart() >= len)) SendToGrid(Key, Shift);
        break;
    case VK_DELETE:
        if (Shift.Contains(ssCtrl)) SendToGrid(Key, Shift);
        else if (!EditCanModify()) Key = 0;
        break;
    default:
        break;
    }
    if (Key != 0) inherited::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(Char& Key) {
    if (FGrid) FGrid->KeyPress(Key);
    if (Key >= 32 && FGrid && !FGrid->CanEditAcceptKey(Key)) {
        MessageBeep(0);   // a character the cell's value cannot contain
        Key = 0;
    }
    switch (Key) {
    case 9: case 13: case 27:
        Key = 0;
        break;
    default:
        if ((Key == 8 || Key == 22 || Key == 24 || Key >= 32) && !EditCanModify()) Key = 0;
        break;
    }
    if (Key != 0) inherited::KeyPress(Key);
}

void TInplaceEdit::WMGetDlgCode(TMessage& Message) {
    inherited::WMGetDlgCode(Message);
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

} // namespace vcl
