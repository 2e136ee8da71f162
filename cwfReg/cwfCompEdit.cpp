// TcwfComponentEditor: the grid's one verb.
//
//   the context menu -> GetVerb / ExecuteVerb(0) -> TDefaultEditor::Edit
//   -> EditProperty("Columns") -> TCollectionProperty::Edit -> the collection editor
#include "cwfReg/cwfReg.h"

namespace cwf {

using namespace vcl;

int TcwfComponentEditor::GetVerbCount() { return 1; }

String TcwfComponentEditor::GetVerb(int Index) { return Index == 0 ? "Co&lumns Editor..." : String(); }

void TcwfComponentEditor::ExecuteVerb(int Index) {
    if (Index == 0) Edit();
}

void TcwfComponentEditor::EditProperty(TPropertyEditor* PropertyEditor, bool& Continue, bool&) {
    if (SameText(PropertyEditor->GetName(), "Columns")) {
        PropertyEditor->Edit();
        Continue = false;
    }
}

} // namespace cwf
