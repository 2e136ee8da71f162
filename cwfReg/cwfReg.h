// cwfReg: the package's design-time registration — the palette page, the
// value lists of a column's ParentName and Template, and the grid's component
// editor, whose one verb opens the columns editor.
//
// Files (cwfReg):
//   cwfReg.h / cwfReg.cpp    Register and the palette table          <- this file
//   cwfPropEdits.cpp         TcwfParentNameProperty, TcwfTemplateProperty
//   cwfCompEdit.cpp          TcwfComponentEditor
//   package/                 the package module: the exported Register and
//                            the DESCRIPTION resource (built as a shared library)
//
// Register runs in the designer only (a package load, or a program that links
// this library and calls it); nothing here is used at run time.
#pragma once

#include <vector>

#include "vcl/designer/CompEdits.h"
#include "vcl/designer/PropEdits.h"

namespace cwf {

class TcwfColumn;

// The palette page and its buttons, in order.
extern const char* const cwfPaletteName;   // "Crossweft"
const std::vector<vcl::TClass>& PaletteClasses();

// The page, the two property editors and the component editor.
void Register();

// ParentName of a column: the names that make another column its parent.
class TcwfParentNameProperty : public vcl::TStringProperty {
public:
    using vcl::TStringProperty::TStringProperty;
    // Exactly [paValueList].
    vcl::TPropertyAttributes GetAttributes() override;
    // For the first selected column C, in collection order, each non-empty
    // field name (once, ignoring case) whose first column — the one the
    // ParentName setter picks — is neither C nor below C. Nothing for a
    // sub-column of an object field.
    void GetValues(const vcl::TGetStrProc& Proc) override;

protected:
    // The base column's nesting below an object field (0: a plain column).
    virtual int PlatformDepth(TcwfColumn* Column) const;
};

// Template of a column: the form's templates that suit every selected column.
class TcwfTemplateProperty : public vcl::TComponentProperty {
public:
    using vcl::TComponentProperty::TComponentProperty;
    void GetValues(const vcl::TGetStrProc& Proc) override;
};

// The grid's context menu: "Co&lumns Editor...", which opens the collection
// editor of the grid's Columns.
class TcwfComponentEditor : public vcl::TDefaultEditor {
public:
    using vcl::TDefaultEditor::TDefaultEditor;
    void ExecuteVerb(int Index) override;
    vcl::String GetVerb(int Index) override;
    int GetVerbCount() override;

protected:
    // "Columns" (ignoring case): its editor's Edit, and the walk ends. Others pass.
    void EditProperty(vcl::TPropertyEditor* PropertyEditor, bool& Continue, bool& FreeEditor) override;
};

} // namespace cwf
