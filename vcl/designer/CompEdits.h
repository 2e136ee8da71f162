// CompEdits: component editors — the verbs of a component's context menu in
// the designer and what a double click does — and their registration.
// (File map of the folder: see DesignIntf.h.)
//
// Lookup (GetComponentEditor): the registration for the component's class or
// its nearest ancestor wins, a later one over an earlier one for the same
// class; without one, TDefaultEditor.
#pragma once

#include <memory>

#include "vcl/designer/PropEdits.h"

namespace vcl {

class TComponentEditor {
public:
    // AComponent is the designed component; ADesigner its form's designer (may be nullptr).
    TComponentEditor(TComponent* AComponent, IDesigner* ADesigner);
    virtual ~TComponentEditor() = default;
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;

    // The double click. Default: ExecuteVerb(0) when there is a verb.
    virtual void Edit();
    // Verb Index (0 .. GetVerbCount()-1). Default: nothing.
    virtual void ExecuteVerb(int Index);
    // The menu text of verb Index ("&" marks the access key). Default "".
    virtual String GetVerb(int Index);
    virtual int GetVerbCount();

    TComponent* GetComponent() const { return FComponent; }
    IDesigner* GetDesigner() const { return FDesigner; }

private:
    TComponent* FComponent;   // not owned
    IDesigner* FDesigner;     // not owned
};

// Edit walks the component's published properties (GetComponentProperties
// order) and offers each editor to EditProperty until one sets Continue false.
// Editors left with FreeEditor true are freed at once; the others stay with
// the component editor until it is freed.
class TDefaultEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;

protected:
    // Default: passes every property over (no event editing here).
    virtual void EditProperty(TPropertyEditor* PropertyEditor, bool& Continue, bool& FreeEditor);

private:
    TPropertyEditorList FKept;   // editors EditProperty asked to keep
};

using TComponentEditorClass = TComponentEditor* (*)(TComponent* Component, IDesigner* Designer);
template <class T>
TComponentEditorClass ComponentEditorClass() {
    return [](TComponent* Component, IDesigner* Designer) -> TComponentEditor* { return new T(Component, Designer); };
}

// EditorClass for ComponentClass and its descendants.
void RegisterComponentEditor(TClass ComponentClass, TComponentEditorClass EditorClass);
// The editor for Component (see the rule at the top); never nullptr for a component.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer);

} // namespace vcl
