// Component editors and their registry.
//
//   a package's Register -> RegisterComponentEditor
//   a context menu -> GetComponentEditor -> GetVerb / ExecuteVerb / Edit
//   TDefaultEditor::Edit -> GetComponentProperties (PropRegistry.cpp) -> EditProperty
//   UnregisterGroup (DesignIntf.cpp) -> UnregisterComponentEditorGroup
#include "vcl/designer/CompEdits.h"

#include <algorithm>
#include <vector>

#include "vcl/designer/DesignRegistries.h"

namespace vcl {

TComponentEditor::TComponentEditor(TComponent* AComponent, IDesigner* ADesigner)
    : FComponent(AComponent), FDesigner(ADesigner) {}

void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}
void TComponentEditor::ExecuteVerb(int) {}
String TComponentEditor::GetVerb(int) { return String(); }
int TComponentEditor::GetVerbCount() { return 0; }

void TDefaultEditor::Edit() {
    TPropertyEditorList editors = GetComponentProperties({GetComponent()}, AllPropertyKinds(), GetDesigner());
    bool proceed = true;
    for (auto& editor : editors) {
        bool freeEditor = true;
        EditProperty(editor.get(), proceed, freeEditor);
        if (!freeEditor) FKept.push_back(std::move(editor));
        if (!proceed) break;
    }
}

void TDefaultEditor::EditProperty(TPropertyEditor*, bool&, bool&) {}

namespace {

struct Registration {
    TClass ComponentClass;
    TComponentEditorClass EditorClass;
    int Group;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

} // namespace

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass) {
    if (!ComponentClass || !EditorClass) throw EDesignError("RegisterComponentEditor: no class or no editor class");
    Registry().push_back({ComponentClass, EditorClass, CurrentRegistrationGroup()});
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer) {
    TComponentEditorClass best = nullptr;
    // The component's own class first, then its ancestors; in one class the
    // latest registration.
    for (TClass c = Component ? Component->ClassType() : nullptr; c && !best; c = c->ClassParent())
        for (const Registration& r : Registry())
            if (r.ComponentClass == c) best = r.EditorClass;
    if (best) return std::unique_ptr<TComponentEditor>(best(Component, Designer));
    return std::make_unique<TDefaultEditor>(Component, Designer);
}

namespace detail {

void UnregisterComponentEditorGroup(int Group) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [Group](const Registration& x) { return x.Group == Group; }), r.end());
}

} // namespace detail

} // namespace vcl
