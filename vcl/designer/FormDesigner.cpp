// TFormDesigner.
//
//   editors -> IDesigner (names, lookups, Modified, selection, collection editors)
//   a palette click -> CreateComponent -> UniqueName
//   TWatch::Notification (a watched component goes) -> Removed
#include "vcl/designer/FormDesigner.h"

#include <algorithm>

namespace vcl {

// A component of no owner that the designer hears removal notices through.
class TFormDesigner::TWatch : public TComponent {
public:
    explicit TWatch(TFormDesigner* Designer) : TComponent(nullptr), FDesigner(Designer) {}

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent != this) FDesigner->Removed(AComponent);
    }

private:
    TFormDesigner* FDesigner;
};

TFormDesigner::TFormDesigner(TComponent* Root) : FRoot(Root), FWatch(std::make_unique<TWatch>(this)) {
    if (FRoot) {
        FRoot->SetDesigning(true);
        Watch(FRoot);
    }
}

TFormDesigner::~TFormDesigner() {
    FEditors.clear();
    FSelection.clear();
    FWatch.reset();   // its destructor ends every free-notification link
}

void TFormDesigner::Watch(TComponent* Component) {
    if (Component && Component != FWatch.get()) FWatch->FreeNotification(Component);
}

void TFormDesigner::Removed(TComponent* Component) {
    size_t before = FSelection.size();
    FSelection.erase(std::remove_if(FSelection.begin(), FSelection.end(),
                                    [&](const Selected& s) { return s.Owner == Component || s.Instance == Component; }),
                     FSelection.end());
    FEditors.erase(std::remove_if(FEditors.begin(), FEditors.end(),
                                  [&](const auto& e) { return e->GetComponent() == Component; }),
                   FEditors.end());
    if (Component == FRoot) FRoot = nullptr;
    if (FSelection.size() != before) SelectionChanged();
}

void TFormDesigner::GetComponentNames(const TPropType& Type, const TGetStrProc& Proc) {
    if (!FRoot) return;
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) {
        TComponent* c = FRoot->GetComponents(i);
        if (!c->GetName().empty() && Type.Accepts(c)) Proc(c->GetName());
    }
}

TComponent* TFormDesigner::GetComponent(std::string_view Name) {
    if (!FRoot || Name.empty()) return nullptr;
    if (SameText(FRoot->GetName(), Name)) return FRoot;
    return FRoot->FindComponent(Name);
}

String TFormDesigner::GetComponentName(TComponent* Component) { return Component ? Component->GetName() : String(); }

void TFormDesigner::Modified() {
    FModified = true;
    if (OnModified) OnModified();
}

TDesignerSelections TFormDesigner::GetSelections() const {
    TDesignerSelections list;
    for (const Selected& s : FSelection) list.push_back(s.Instance);
    return list;
}

// The component an instance lives in: itself, or the first component up its
// owner chain (a column -> its collection -> the grid).
TComponent* TFormDesigner::OwningComponent(TPersistent* Instance) const {
    TPersistent* p = Instance;
    while (p && !dynamic_cast<TComponent*>(p)) p = p->GetOwner();
    return dynamic_cast<TComponent*>(p);
}

void TFormDesigner::SetSelections(const TDesignerSelections& List) {
    FSelection.clear();
    for (TPersistent* p : List) {
        if (!p) continue;
        TComponent* owner = OwningComponent(p);
        Watch(owner);
        FSelection.push_back({p, owner});
    }
    SelectionChanged();
}

void TFormDesigner::SelectComponent(TPersistent* Instance) {
    SetSelections(Instance ? TDesignerSelections{Instance} : TDesignerSelections{});
}

void TFormDesigner::SelectionChanged() {
    if (OnSelectionChanged) OnSelectionChanged();
}

TCollectionEditor* TFormDesigner::ShowCollectionEditor(TComponent* Component, TCollection* Collection,
                                                       const String& PropName) {
    if (TCollectionEditor* open = FindCollectionEditor(Collection)) return open;
    Watch(Component);
    FEditors.push_back(std::make_unique<TCollectionEditor>(this, Component, Collection, PropName));
    return FEditors.back().get();
}

TCollectionEditor* TFormDesigner::FindCollectionEditor(TCollection* Collection) const {
    for (const auto& e : FEditors)
        if (e->GetCollection() == Collection) return e.get();
    return nullptr;
}

void TFormDesigner::CloseCollectionEditor(TCollectionEditor* Editor) {
    FEditors.erase(std::remove_if(FEditors.begin(), FEditors.end(), [&](const auto& e) { return e.get() == Editor; }),
                   FEditors.end());
}

String TFormDesigner::UniqueName(TClass AClass) const {
    String base = AClass->ClassName();
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    for (int n = 1;; ++n) {
        String name = base + IntToStr(n);
        if (!FRoot || (!FRoot->FindComponent(name) && !SameText(FRoot->GetName(), name))) return name;
    }
}

TComponent* TFormDesigner::CreateComponent(TClass AClass) {
    if (!FRoot) throw EDesignError("There is no form to put a component on");
    if (!AClass || !AClass->IsComponentFactory())
        throw EDesignError("Cannot create a component of class " + String(AClass ? AClass->ClassName() : "nil"));
    TComponent* c = AClass->CreateComponent(FRoot);
    try {
        c->SetName(UniqueName(AClass));
        c->SetParentComponent(FRoot);
        c->SetDesigning(true);
    } catch (...) {
        c->Free();
        throw;
    }
    Modified();
    SelectComponent(c);
    return c;
}

void TFormDesigner::DeleteSelection() {
    // Each Free sends its removal notice, which takes the component (and what
    // was selected inside it, or owned by it) out of the selection; so the
    // next one is looked up afresh every time.
    auto next = [this]() -> TComponent* {
        for (const Selected& s : FSelection)
            if (s.Owner == s.Instance && s.Owner != FRoot) return s.Owner;
        return nullptr;
    };
    bool any = false;
    while (TComponent* c = next()) {
        c->Free();
        Removed(c);   // pointer comparisons only; harmless when the notice came
        any = true;
    }
    if (any) Modified();
}

} // namespace vcl
