// TCollection / TCollectionItem.
//
//   TCollectionItem(Coll) -> Coll->InsertItem      (no Update: the item is not whole yet)
//   TCollection::Add      -> ItemClass factory, then Changed()  -> Update(nullptr)
//   item->Changed(all)    -> Update(item | nullptr) unless inside BeginUpdate
//   EndUpdate (depth 0)   -> Changed()            (one Update for the whole bracket)
//   ~TCollectionItem      -> Coll->RemoveItem     -> Notify(cnExtracting), Changed()
#include "vcl/classes/Classes.h"

#include <algorithm>

#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

[[noreturn]] void IndexError(int Index) {
    throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
}

} // namespace

// ---------------------------------------------------------------------------
// TCollectionItem
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCollectionItem) {}

TCollectionItem::TCollectionItem(TCollection* Collection) {
    if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == FCollection) return;
    if (FCollection) FCollection->RemoveItem(this);
    if (Value) {
        Value->InsertItem(this);
        Value->Changed();
    }
}

int TCollectionItem::GetIndex() const {
    if (!FCollection) return -1;
    auto& items = FCollection->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    int cur = GetIndex();
    if (cur < 0 || cur == Value) return;
    auto& items = FCollection->FItems;
    if (Value < 0 || Value >= static_cast<int>(items.size())) IndexError(Value);
    items.erase(items.begin() + cur);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

void TCollectionItem::SetDisplayName(const String& Value) {
    (void)Value;
    Changed(false);
}

String TCollectionItem::GetNamePath() {
    if (!FCollection) return ClassName();
    return FCollection->GetNamePath() + "[" + IntToStr(GetIndex()) + "]";
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TCollection
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TCollection) {}

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
    FUpdateCount = 1;   // a dying collection reports nothing
    while (!FItems.empty()) delete FItems.back();
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Item->FID = FNextID++;
    Notify(Item, cnAdded);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    Notify(Item, cnExtracting);
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}

TCollectionItem* TCollection::Add() {
    if (!FItemClass) throw EListError("Collection has no item class");
    TCollectionItem* item = FItemClass->CreateItem(this);
    Changed();
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > GetCount()) IndexError(Index);
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = GetItem(Index);
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) IndexError(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;
    BeginUpdate();
    auto end = ScopeExit([this] { EndUpdate(); });
    Clear();
    for (int i = 0; i < source->GetCount(); ++i) Add()->Assign(source->GetItem(i));
}

String TCollection::GetNamePath() {
    TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    String path = owner->GetNamePath();
    if (path.empty()) return ClassName();
    // The owner's published property that holds this collection names it.
    for (const TPropInfo* prop : owner->ClassType()->Properties()) {
        if (prop->Kind == tkCollection && prop->GetObj(owner, prop->Index) == this)
            return path + "." + prop->Name;
    }
    return path + "." + ClassName();
}

void TCollection::CheckConsistency() const {
    for (size_t i = 0; i < FItems.size(); ++i) {
        const TCollectionItem* item = FItems[i];
        if (item->FCollection != this) throw EListError("Collection item " + IntToStr(int64_t(i)) + " belongs elsewhere");
        if (item->FID >= FNextID) throw EListError("Collection item ID above the next ID");
        for (size_t j = 0; j < i; ++j)
            if (FItems[j]->FID == item->FID || FItems[j] == item)
                throw EListError("Collection item ID " + IntToStr(item->FID) + " is not unique");
    }
}

VCL_CLASS_INFO(TOwnedCollection) {}

} // namespace vcl
