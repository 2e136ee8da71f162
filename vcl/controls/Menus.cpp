// Menus.cpp: TMenuItem's item list and form-file structure, TMenu, TPopupMenu.
//   TMenuItem::Insert/Delete ...... the parent links (an item has one parent item)
//   GetChildren/SetParentComponent  nested item objects in form files
//   TPopupMenu::Popup ............. OnPopup (no menu window)
// Calls in: application code, form files, TControl::WMContextMenu (DragDrop.cpp).
#include "vcl/controls/Menus.h"

#include <algorithm>

namespace vcl {

// ---------------------------------------------------------------------------
// TMenuItem
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMenuItem) {
    P.String("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    P.Boolean("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
    P.Boolean("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
    P.String("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint);
    P.Integer("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(0);
    P.Boolean("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
    P.Event("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // Each sub-item takes itself out of FItems (and out of its owner's list).
    while (!FItems.empty()) FItems.back()->Free();
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Click() {
    if (FEnabled && FOnClick) FOnClick(this);
}

TMenuItem* TMenuItem::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent || Item->FMenu) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > GetCount()) throw EMenuError("Menu index out of range");
    // A cycle (an item under one of its own sub-items) would free itself twice.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw EMenuError("Menu inserted twice");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = GetItem(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) FItems.back()->Free();
}

TMenu* TMenuItem::GetMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        if (item->GetOwner() == Root) Proc(item);
}

// ---------------------------------------------------------------------------
// TMenu, TPopupMenu
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMenu) {}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // The items go now, while the menu is whole (their owner may outlive it).
    FItems->Clear();
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

VCL_CLASS_INFO(TPopupMenu) {
    P.Boolean("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    P.Event("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() { SetPopupComponent(nullptr); }

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (Value == FPopupComponent) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = Point(X, Y);
    if (FOnPopup) FOnPopup(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

} // namespace vcl
