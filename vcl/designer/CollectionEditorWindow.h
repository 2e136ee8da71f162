// CollectionEditorWindow: the window of a collection editor ("Editing
// Grid1.Columns"): the items in a list, Add, Delete, Move Up and Move Down
// buttons; choosing an item hands it to the inspector (the designer's
// selection). (File map of the folder: see DesignIntf.h.)
#pragma once

#include <functional>
#include <memory>

#include "vcl/controls/Buttons.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/designer/CollectionEditor.h"

namespace vcl {

class TCollectionEditorWindow : public TForm {
    VCL_DECLARE_CLASS(TCollectionEditorWindow, TForm)
public:
    // Editor is not owned and outlives the window (the application closes the
    // window when the designer closes the editor).
    TCollectionEditorWindow(TCollectionEditor* Editor);
    ~TCollectionEditorWindow() override;

    TCollectionEditor* GetEditor() const { return FEditor; }
    // The list follows the collection and the selection.
    void Refresh();
    TListBox* GetList() const { return FList; }

    // A change was made through a button (Add, Delete, a move).
    std::function<void(bool Starts)> OnGesture;
    // Items made for the component rather than by the user (a grid's default
    // columns): when this says so the list is empty, and the first Add runs
    // through AddFirst (which drops them around the Add it is given).
    std::function<bool()> IsPlaceholder;
    std::function<void(const std::function<void()>& Add)> AddFirst;

protected:
    void WMSize(TMessage& Message) override;

private:
    TSpeedButton* AddButton(const String& Caption, int Index, std::function<void()> Run);
    void Layout();

    TCollectionEditor* FEditor;
    TListBox* FList;                       // children, owned as components
    std::vector<TSpeedButton*> FButtons;
};

} // namespace vcl
