// FormDesigner: TFormDesigner, the designer of one root component (a form):
// the IDesigner the editors talk to, the selection, the modified state, the
// open collection editors, and creating and deleting components.
// (File map of the folder: see DesignIntf.h.)
//
// Lifetimes. The root is not owned. The designer watches the root, every
// selected component and every component with an open collection editor
// (free notification): when one goes, it leaves the selection, its collection
// editors close, and the collection items selected through it leave the
// selection too. When the root goes, the designer is left empty.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/designer/CollectionEditor.h"
#include "vcl/designer/DesignIntf.h"

namespace vcl {

class TFormDesigner : public IDesigner {
public:
    // Marks Root and what it owns as designed (csDesigning).
    explicit TFormDesigner(TComponent* Root);
    ~TFormDesigner() override;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // ---- IDesigner ----
    TComponent* GetRoot() const override { return FRoot; }
    void GetComponentNames(const TPropType& Type, const TGetStrProc& Proc) override;
    TComponent* GetComponent(std::string_view Name) override;
    String GetComponentName(TComponent* Component) override;
    void Modified() override;
    TDesignerSelections GetSelections() const override;
    void SetSelections(const TDesignerSelections& List) override;
    void SelectComponent(TPersistent* Instance) override;
    TCollectionEditor* ShowCollectionEditor(TComponent* Component, TCollection* Collection,
                                            const String& PropName) override;

    // ---- the form ----
    // A new AClass component owned by the root, named UniqueName(AClass), put
    // on the root (SetParentComponent), designed and selected. EDesignError
    // without a root or for a class that cannot be created.
    TComponent* CreateComponent(TClass AClass);
    // Frees the selected components (never the root).
    void DeleteSelection();
    // The class name without its leading "T" and the first number free among
    // the root's components: "Crossweft1", "Crossweft2", ...
    String UniqueName(TClass AClass) const;

    // ---- state ----
    bool GetModified() const { return FModified; }
    // After a save.
    void ClearModified() { FModified = false; }
    // The open collection editor of Collection, or nullptr.
    TCollectionEditor* FindCollectionEditor(TCollection* Collection) const;
    void CloseCollectionEditor(TCollectionEditor* Editor);
    int GetCollectionEditorCount() const { return static_cast<int>(FEditors.size()); }

    std::function<void()> OnModified;
    std::function<void()> OnSelectionChanged;

private:
    class TWatch;
    struct Selected {
        TPersistent* Instance;
        TComponent* Owner;   // the component it lives in (itself for a component)
    };
    void Watch(TComponent* Component);
    void Removed(TComponent* Component);
    TComponent* OwningComponent(TPersistent* Instance) const;
    void SelectionChanged();

    TComponent* FRoot;                    // not owned; nullptr once it is gone
    std::unique_ptr<TWatch> FWatch;       // receives the removal notices
    std::vector<Selected> FSelection;
    std::vector<std::unique_ptr<TCollectionEditor>> FEditors;
    bool FModified = false;
};

} // namespace vcl
