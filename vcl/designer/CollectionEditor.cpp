// The collection editor: every change goes through the collection's own
// operations, then IDesigner::Modified; choosing an item sets the selection.
#include "vcl/designer/CollectionEditor.h"

#include <algorithm>

#include "vcl/classes/Errors.h"

namespace vcl {

TCollectionEditor::TCollectionEditor(IDesigner* Designer, TComponent* Component, TCollection* Collection,
                                     const String& PropName)
    : FDesigner(Designer), FComponent(Component), FCollection(Collection), FPropName(PropName) {}

String TCollectionEditor::GetCaption() const { return "Editing " + FComponent->GetName() + "." + FPropName; }

TCollectionItem* TCollectionEditor::Item(int Index) const {
    if (Index < 0 || Index >= FCollection->GetCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FCollection->GetItem(Index);
}

String TCollectionEditor::GetItemText(int Index) const {
    return IntToStr(Index) + " - " + Item(Index)->GetDisplayName();
}

TCollectionItem* TCollectionEditor::Add() {
    TCollectionItem* item = FCollection->Add();
    FDesigner->Modified();
    FDesigner->SelectComponent(item);
    return item;
}

void TCollectionEditor::Delete(int Index) {
    TCollectionItem* item = Item(Index);
    TDesignerSelections selection = FDesigner->GetSelections();
    auto kept = std::remove(selection.begin(), selection.end(), static_cast<TPersistent*>(item));
    if (kept != selection.end()) {
        selection.erase(kept, selection.end());
        FDesigner->SetSelections(selection);
    }
    FCollection->Delete(Index);
    FDesigner->Modified();
}

void TCollectionEditor::Move(int FromIndex, int ToIndex) {
    TCollectionItem* item = Item(FromIndex);
    Item(ToIndex);
    if (FromIndex == ToIndex) return;
    item->SetIndex(ToIndex);
    FDesigner->Modified();
}

void TCollectionEditor::Select(int Index) {
    if (Index < 0) FDesigner->SelectComponent(FComponent);
    else FDesigner->SelectComponent(Item(Index));
}

int TCollectionEditor::GetSelectedIndex() const {
    for (TPersistent* p : FDesigner->GetSelections()) {
        auto* item = dynamic_cast<TCollectionItem*>(p);
        if (item && item->GetCollection() == FCollection) return item->GetIndex();
    }
    return -1;
}

} // namespace vcl
