// TComponent: ownership, names, state, notifications, method table.
//
// Destruction, step by step (see also the protocol in Classes.h):
//   Free() -> BeforeDestruction: Destroying(); SendRemovalNotices()   (whole object)
//   ~TComponent:                 Destroying(); SendRemovalNotices()   (if not sent yet)
//                                DestroyComponents()                  (children, last first, via Free)
//                                FOwner->Remove(this)                 (list only; notices went out)
// SendRemovalNotices tells the free-notification partners, then the owner's
// tree (owner->Notification sends it on to every sibling).
#include "vcl/classes/Classes.h"

#include <algorithm>

#include "vcl/classes/Filer.h"

namespace vcl {

VCL_CLASS_INFO(TComponent) {
    P.String("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
    P.Int64("Tag", &TComponent::GetTag, &TComponent::SetTag);
}

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    SendRemovalNotices();
    DestroyComponents();
    if (FOwner) FOwner->Remove(this);
}

void TComponent::BeforeDestruction() {
    Destroying();
    SendRemovalNotices();
}

void TComponent::SendRemovalNotices() {
    if (FRemovalSent) return;
    FRemovalSent = true;
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        auto& back = other->FFreeNotifies;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    if (FOwner) FOwner->Notification(this, opRemove);
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying)) return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) FComponents.back()->Free();   // each removes itself
}

TComponent* TComponent::GetComponents(int Index) const {
    if (Index < 0 || Index >= GetComponentCount())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::GetComponentIndex() const {
    if (!FOwner) return -1;
    auto& list = FOwner->FComponents;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
    if (!FOwner) return;
    auto& list = FOwner->FComponents;
    int cur = GetComponentIndex();
    int last = static_cast<int>(list.size()) - 1;
    Value = std::clamp(Value, 0, last);
    if (cur == Value) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty()) return nullptr;
    auto it = FNameIndex.find(AnsiLowerCase(AName));
    return it == FNameIndex.end() ? nullptr : it->second;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent->FOwner == this) return;
    ValidateInsert(AComponent);
    ValidateRename(AComponent, String(), AComponent->FName);
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent->FOwner != this) return;
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (!AComponent->FName.empty()) FNameIndex[AnsiLowerCase(AComponent->FName)] = AComponent;
}

void TComponent::Remove(TComponent* AComponent) {
    // The last owned component goes first when an owner is destroyed.
    if (!FComponents.empty() && FComponents.back() == AComponent) FComponents.pop_back();
    else FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent), FComponents.end());
    if (!AComponent->FName.empty()) {
        auto it = FNameIndex.find(AnsiLowerCase(AComponent->FName));
        if (it != FNameIndex.end() && it->second == AComponent) FNameIndex.erase(it);
    }
    AComponent->FOwner = nullptr;
}

void TComponent::ChangeName(const String& NewName) {
    if (FOwner && !FName.empty()) {
        auto it = FOwner->FNameIndex.find(AnsiLowerCase(FName));
        if (it != FOwner->FNameIndex.end() && it->second == this) FOwner->FNameIndex.erase(it);
    }
    FName = NewName;
    if (FOwner && !FName.empty()) FOwner->FNameIndex[AnsiLowerCase(FName)] = this;
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner) FOwner->ValidateRename(this, FName, NewName);
    ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (AComponent && !NewName.empty() && !SameText(CurName, NewName)) {
        TComponent* other = FindComponent(NewName);
        if (other && other != AComponent)
            throw EComponentError("A component named " + NewName + " already exists");
    }
}

void TComponent::CheckConsistency() const {
    auto fail = [this](const String& what) {
        throw EComponentError("Component " + (FName.empty() ? ClassName() : FName) + ": " + what);
    };
    size_t named = 0;
    for (TComponent* c : FComponents) {
        if (c->FOwner != this) fail("owned component " + c->FName + " names another owner");
        if (c->FName.empty()) continue;
        ++named;
        auto it = FNameIndex.find(AnsiLowerCase(c->FName));
        if (it == FNameIndex.end() || it->second != c) fail("name index misses " + c->FName);
    }
    if (named != FNameIndex.size()) fail("name index holds names of components it does not own");
    for (TComponent* other : FFreeNotifies) {
        const auto& back = other->FFreeNotifies;
        if (std::find(back.begin(), back.end(), this) == back.end()) fail("one-way free notification");
    }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value) FComponentState.Include(csDesigning);
    else FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) {
    if (Value) FComponentState.Include(csInline);
    else FComponentState.Exclude(csInline);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // Controls publish their own Left and Top.
    if (HasParent()) return;
    auto* ancestor = dynamic_cast<TComponent*>(Filer->GetAncestor());
    const int32_t ancestorInfo = ancestor ? ancestor->FDesignInfo : 0;
    // Half 0 is Left (low 16 bits), half 1 is Top (high 16 bits).
    auto half = [](int32_t Info, int Half) { return static_cast<int16_t>(static_cast<uint32_t>(Info) >> (16 * Half)); };
    auto define = [&](const char* Name, int Half) {
        Filer->DefineProperty(
            Name,
            [this, Name, Half](TReader* Reader) {
                const int value = Reader->ReadInteger();
                if (value < INT16_MIN || value > INT16_MAX)
                    throw EConvertError(String(Name) + " " + IntToStr(value) + " is outside " + IntToStr(INT16_MIN) +
                                        ".." + IntToStr(INT16_MAX));
                const uint32_t shift = 16u * static_cast<uint32_t>(Half);
                const uint32_t bits = static_cast<uint32_t>(FDesignInfo) & ~(0xFFFFu << shift);
                FDesignInfo = static_cast<int32_t>(bits | (static_cast<uint32_t>(static_cast<uint16_t>(value)) << shift));
            },
            [this, half, Half](TWriter* Writer) { Writer->WriteInteger(half(FDesignInfo, Half)); },
            half(FDesignInfo, Half) != half(ancestorInfo, Half));
    };
    define("Left", 0);
    define("Top", 1);
}

void TComponent::FreeNotification(TComponent* AComponent) {
    if (!AComponent || AComponent == this) return;
    // Components of one owner hear of each other through the owner already.
    if (FOwner && AComponent->FOwner == FOwner) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
        FFreeNotifies.push_back(AComponent);
        AComponent->FFreeNotifies.push_back(this);
    }
    FComponentState.Include(csFreeNotification);
    AComponent->FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    if (!AComponent) return;
    FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
    auto& back = AComponent->FFreeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // A receiver may free components while we walk; re-clamp the index each step.
    for (int i = GetComponentCount() - 1; i >= 0; --i) {
        if (i >= GetComponentCount()) {
            i = GetComponentCount();
            continue;
        }
        FComponents[static_cast<size_t>(i)]->Notification(AComponent, Operation);
    }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    if (Root != this) return;
    for (TComponent* c : std::vector<TComponent*>(FComponents))
        if (!c->HasParent()) Proc(c);
}

void TComponent::SetChildOrder(TComponent* Child, int Order) {
    if (Child->FOwner == this) Child->SetComponentIndex(Order);
}

void TComponent::SetParentComponent(TComponent* Value) { (void)Value; }

void TComponent::RegisterMethod(const String& Name, std::any Handler) {
    for (auto& [name, handler] : FMethods) {
        if (SameText(name, Name)) {
            handler = std::move(Handler);
            return;
        }
    }
    FMethods.emplace_back(Name, std::move(Handler));
}

const std::any* TComponent::FindMethod(std::string_view Name) const {
    for (const auto& [name, handler] : FMethods)
        if (SameText(name, Name)) return &handler;
    return nullptr;
}

void TComponent::BindEvent(TPersistent* Instance, std::string_view PropName, const String& HandlerName) {
    const TPropInfo* prop = GetPropInfo(Instance, PropName);
    if (!prop || prop->Kind != tkMethod)
        throw EReadError("Property " + String(PropName) + " of " + Instance->ClassName() + " is not an event");
    if (HandlerName.empty()) {
        prop->ClearHandler(Instance, prop->Index);
        Instance->SetEventHandlerName(PropName, String());
        return;
    }
    const std::any* handler = FindMethod(HandlerName);
    if (!handler) throw EMethodNotFound("Method " + HandlerName + " not found");
    if (!prop->SetHandler(Instance, prop->Index, *handler))
        throw EReadError("Method " + HandlerName + " does not fit event " + prop->Name);
    Instance->SetEventHandlerName(prop->Name, HandlerName);
}

} // namespace vcl
