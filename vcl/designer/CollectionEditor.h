// CollectionEditor: the editor of one collection property of a designed
// component (a grid's Columns): its items listed, added, deleted, moved, and
// the chosen item handed to the inspector through the designer's selection.
// A window shows it; this is what the window does. (File map: see DesignIntf.h.)
#pragma once

#include "vcl/designer/DesignIntf.h"

namespace vcl {

class TCollectionEditor {
public:
    // Made by IDesigner::ShowCollectionEditor; Designer, Component and
    // Collection outlive it (the designer closes it when Component goes).
    TCollectionEditor(IDesigner* Designer, TComponent* Component, TCollection* Collection, const String& PropName);
    TCollectionEditor(const TCollectionEditor&) = delete;
    TCollectionEditor& operator=(const TCollectionEditor&) = delete;

    IDesigner* GetDesigner() const { return FDesigner; }
    TComponent* GetComponent() const { return FComponent; }
    TCollection* GetCollection() const { return FCollection; }
    const String& GetPropName() const { return FPropName; }
    // "Editing Grid1.Columns".
    String GetCaption() const;

    int GetItemCount() const { return FCollection->GetCount(); }
    // "2 - Amount": the index and the item's display name.
    String GetItemText(int Index) const;

    // Appends an item and selects it.
    TCollectionItem* Add();
    // Takes item Index out of the selection, then deletes it. EListError for a bad index.
    void Delete(int Index);
    // Moves item FromIndex to ToIndex with the item's own SetIndex (a banded
    // grid's column moves with its subtree). EListError for a bad index.
    void Move(int FromIndex, int ToIndex);
    // Selects item Index alone (-1: the component), for the inspector.
    void Select(int Index);
    // The first selected item of this collection, or -1.
    int GetSelectedIndex() const;

private:
    TCollectionItem* Item(int Index) const;   // EListError when out of range

    IDesigner* FDesigner;       // not owned
    TComponent* FComponent;     // not owned
    TCollection* FCollection;   // not owned
    String FPropName;
};

} // namespace vcl
