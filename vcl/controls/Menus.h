// Menus: TMenuItem, TMenu and TPopupMenu — menus as components.
//
// A menu is a tree of TMenuItem components under the menu's root item (Items,
// owned by the menu, never streamed itself). Items are owned by a component
// (usually the form) and by their parent item at once: freeing an item frees
// its sub-items and takes it out of its parent. Form files write the items as
// nested `object N1: TMenuItem ... end` blocks inside the menu's object
// (GetChildren / SetParentComponent).
//
// There is no menu window: TPopupMenu::Popup fires OnPopup and remembers where
// the menu was asked to appear; an application (or a test) then picks an item
// with Click. A control's PopupMenu property (Controls.h) asks for the popup
// on WM_CONTEXTMENU.
#pragma once

#include <vector>

#include "vcl/controls/Controls.h"

namespace vcl {

class TMenu;

// Raised for a bad item operation; nothing changes.
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

class TMenuItem : public TComponent {
    VCL_DECLARE_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees the sub-items, then leaves the parent item.
    ~TMenuItem() override;

    // ---- the item's own state ----
    const String& GetCaption() const { return FCaption; } void SetCaption(const String& Value) { FCaption = Value; }
    bool GetChecked() const { return FChecked; }          void SetChecked(bool Value) { FChecked = Value; }
    bool GetEnabled() const { return FEnabled; }          void SetEnabled(bool Value) { FEnabled = Value; }
    bool GetVisible() const { return FVisible; }          void SetVisible(bool Value) { FVisible = Value; }
    const String& GetHint() const { return FHint; }       void SetHint(const String& Value) { FHint = Value; }
    // A key code with the scShift/scCtrl/scAlt bits of VCL's TShortCut; 0 = none.
    int GetShortCut() const { return FShortCut; }         void SetShortCut(int Value) { FShortCut = Value; }
    TNotifyEvent GetOnClick() const { return FOnClick; }  void SetOnClick(TNotifyEvent V) { FOnClick = std::move(V); }
    // Fires OnClick when the item is enabled.
    virtual void Click();

    // ---- sub-items (indexes 0 .. Count-1; not owned by the list) ----
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // EMenuError "Menu index out of range" outside 0 .. Count-1.
    TMenuItem* GetItem(int Index) const;
    int IndexOf(const TMenuItem* Item) const;
    // EMenuError "Menu inserted twice" when Item already has a parent item,
    // "Menu index out of range" for an Index outside 0 .. Count; nothing changes.
    void Add(TMenuItem* Item) { Insert(GetCount(), Item); }
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out of the list without freeing it.
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    // The parent item; nullptr for a menu's root item or an item not in a menu.
    TMenuItem* GetParent() const { return FParent; }
    // The menu whose tree holds this item; nullptr when none.
    TMenu* GetMenu() const;

    // ---- form files ----
    bool HasParent() const override { return true; }
    // The parent item, or the menu for a top-level item.
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
    friend class TMenu;
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    String FHint;
    int FShortCut = 0;
    TNotifyEvent FOnClick;
    std::vector<TMenuItem*> FItems;   // sub-items in menu order; not owned by the list
    TMenuItem* FParent = nullptr;     // parent item; not owned
    TMenu* FMenu = nullptr;           // set on a menu's root item only
};

class TMenu : public TComponent {
    VCL_DECLARE_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The root item; owned; its sub-items are the menu's top-level items.
    TMenuItem* GetItems() const { return FItems.get(); }
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
    std::unique_ptr<TMenuItem> FItems;
};

class TPopupMenu : public TMenu {
    VCL_DECLARE_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;
    // A control's WM_CONTEXTMENU pops the menu up only while this is true.
    bool GetAutoPopup() const { return FAutoPopup; } void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    // The control the menu was last popped up for; not owned, cleared when freed.
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value);
    TNotifyEvent GetOnPopup() const { return FOnPopup; } void SetOnPopup(TNotifyEvent V) { FOnPopup = std::move(V); }
    // X, Y: screen position. Fires OnPopup; the position is kept for GetPopupPoint.
    virtual void Popup(int X, int Y);
    TPoint GetPopupPoint() const { return FPopupPoint; }
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool FAutoPopup = true;
    TComponent* FPopupComponent = nullptr;
    TNotifyEvent FOnPopup;
    TPoint FPopupPoint{-1, -1};
};

} // namespace vcl
