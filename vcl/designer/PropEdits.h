// PropEdits: property editors — how the inspector shows, lists and sets one
// published property of the selected components — and their registration.
// (File map of the folder: see DesignIntf.h.)
//
// An editor holds one entry per selected component (PropCount): the instance
// and its TPropInfo. It reads the first entry and writes all of them. Values
// go through the RTTI (TypInfo.h) only, so what an editor sets is what a form
// file then writes.
//
//   kind            editor                 GetValue          values list
//   tkInteger       TIntegerProperty       "42" / ident
//   tkInt64         TInt64Property         "42"
//   tkChar          TCharProperty          "A" / "#9"
//   tkBoolean       TBoolProperty          "True"            False, True
//   tkEnumeration   TEnumProperty          "alClient"        every name
//   tkSet           TSetProperty           "[akLeft,akTop]"  (sub-properties per element)
//   tkFloat         TFloatProperty         "1.5"
//   tkString        TStringProperty        the text
//   tkColor         TColorProperty         "clWindow"        every colour ident
//   tkClass         TClassProperty         "(TFont)"         (sub-properties)
//   tkComponent     TComponentProperty     component name    the form's components of the type
//   tkCollection    TCollectionProperty    "(TDBGridColumns)" (Edit opens the collection editor)
// Events (tkMethod) have no editor here.
//
// Lookup (GetEditorClass): among the registrations whose type matches the
// property's, whose class is the instance's class or an ancestor (or none) and
// whose name is the property's (or none), the most specific wins:
//   1. one with a property name over one without;
//   2. one for a class over one for none, a descendant class over its ancestor;
//   3. a closer type over a farther one (an exact type name first);
//   4. a later registration over an earlier one.
// Without a matching registration the kind's standard editor is used (for a
// component's Name, TComponentNameProperty).
#pragma once

#include <memory>
#include <vector>

#include "vcl/designer/DesignIntf.h"

namespace vcl {

enum TPropertyAttribute {
    paValueList,      // GetValues gives the values to choose from
    paSubProperties,  // GetProperties gives editors of the parts (set elements, an object's properties)
    paDialog,         // Edit opens a dialog (the collection editor)
    paMultiSelect,    // shown when several components are selected
    paAutoUpdate,
    paSortList,       // the values list is shown sorted
    paReadOnly,       // the value text cannot be typed
    paRevertable,
};
using TPropertyAttributes = Set<TPropertyAttribute>;

class TPropertyEditor;
using TPropertyEditorList = std::vector<std::unique_ptr<TPropertyEditor>>;

// ---------------------------------------------------------------------------
// TPropertyEditor
// ---------------------------------------------------------------------------

class TPropertyEditor {
public:
    // ADesigner may be nullptr (then component lists are empty and Modified
    // tells nobody). APropCount >= 1 entries, filled by SetPropEntry.
    TPropertyEditor(IDesigner* ADesigner, int APropCount);
    virtual ~TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    void SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo);
    // Called once all entries are set.
    virtual void Initialize() {}

    // Default [paRevertable].
    virtual TPropertyAttributes GetAttributes();
    // The value of the first entry as text. Default "".
    virtual String GetValue();
    // Parses Value and sets it on every entry, then Modified. An invalid text
    // raises EPropertyError and changes nothing; a setter that raises leaves
    // every entry as it was. Default: EPropertyError (the property is not editable as text).
    virtual void SetValue(const String& Value);
    // The values to choose from (with paValueList). Default none.
    virtual void GetValues(const TGetStrProc& Proc);
    // The inspector's double click or "..." button. Default: with paValueList,
    // sets the value after the current one in GetValues' order (wrapping).
    virtual void Edit();
    // Editors of the parts (with paSubProperties). Default none.
    virtual TPropertyEditorList GetProperties();
    // Every entry has the same value. Default: PropCount == 1.
    virtual bool AllEqual();
    // The property's name.
    virtual String GetName();

    // Entry Index's instance (0 .. PropCount-1; EListError otherwise).
    TPersistent* GetComponent(int Index) const;
    int GetPropCount() const { return static_cast<int>(FEntries.size()); }
    const TPropInfo* GetPropInfo() const { return FEntries[0].Prop; }
    TPropType GetPropType() const { return PropTypeOf(GetPropInfo()); }
    IDesigner* GetDesigner() const { return FDesigner; }
    // Tells the designer (if any) that the form changed.
    void Modified();

protected:
    // Typed access: ...At(i) reads entry i; Set... writes every entry, undoing
    // the entries already written when a setter raises, then calls Modified.
    int64_t GetOrdValue() const { return GetOrdValueAt(0); }
    int64_t GetOrdValueAt(int Index) const;
    void SetOrdValue(int64_t Value);
    long double GetFloatValue() const { return GetFloatValueAt(0); }
    long double GetFloatValueAt(int Index) const;
    void SetFloatValue(long double Value);
    String GetStrValue() const { return GetStrValueAt(0); }
    String GetStrValueAt(int Index) const;
    void SetStrValue(const String& Value);
    TObject* GetObjValue() const { return GetObjValueAt(0); }
    TObject* GetObjValueAt(int Index) const;
    void SetObjValue(TObject* Value);
    [[noreturn]] void InvalidValue(const String& Value) const;

private:
    struct Entry {
        TPersistent* Instance = nullptr;
        const TPropInfo* Prop = nullptr;
    };
    template <class V, class Get, class Put>
    void SetAll(const V& Value, Get GetAt, Put PutAt);

    IDesigner* FDesigner;
    std::vector<Entry> FEntries;   // entry i = the i-th selected instance
};

// ---------------------------------------------------------------------------
// The standard kinds
// ---------------------------------------------------------------------------

class TOrdinalProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
};

// Decimal text; an ident where the type has them (crDefault). 32-bit range.
class TIntegerProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

class TInt64Property : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

// One character as itself, or "#n" (n its code point) for control characters.
class TCharProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

// The type's names (case-insensitive on input).
class TEnumProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    void GetValues(const TGetStrProc& Proc) override;

protected:
    virtual const TEnumInfo& Names() const;
};

// False / True.
class TBoolProperty : public TEnumProperty {
public:
    using TEnumProperty::TEnumProperty;

protected:
    const TEnumInfo& Names() const override;
};

// "[a,b]"; each element is a sub-property with False / True.
class TSetProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    TPropertyEditorList GetProperties() override;
};

// One element (ordinal Element) of a set property.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(IDesigner* ADesigner, int APropCount, int Element);
    TPropertyAttributes GetAttributes() override;
    String GetName() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    void GetValues(const TGetStrProc& Proc) override;
    bool AllEqual() override;

private:
    bool HasElement(int Index) const;
    int FElement;
};

// Shortest text that reads back to the same value, in the locale's format.
class TFloatProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
};

// A component's Name: a string, but never shown for several components (no
// two may have the same name).
class TComponentNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
};

// A colour ident ("clWindow") or "$00BBGGRR"; input also takes numbers.
class TColorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void SetValue(const String& Value) override;
    void GetValues(const TGetStrProc& Proc) override;
};

// An owned sub-object ("(TFont)"), edited through its own properties.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    TPropertyEditorList GetProperties() override;
};

// A reference to a component of the form: its name; "" for none. The values
// are the form's components of the property's type.
class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    bool AllEqual() override;
    String GetValue() override;
    // "" clears; another name must be one of the form's components of the
    // property's type (EPropertyError otherwise).
    void SetValue(const String& Value) override;
    void GetValues(const TGetStrProc& Proc) override;
};

// An owned collection ("(TDBGridColumns)"); Edit opens the collection editor.
class TCollectionProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
    void Edit() override;
};

// ---------------------------------------------------------------------------
// Registration and lookup
// ---------------------------------------------------------------------------

// Makes an editor for PropCount entries.
using TPropertyEditorClass = TPropertyEditor* (*)(IDesigner* Designer, int PropCount);
template <class T>
TPropertyEditorClass PropertyEditorClass() {
    return [](IDesigner* Designer, int PropCount) -> TPropertyEditor* { return new T(Designer, PropCount); };
}

// EditorClass for properties of PropertyType; ComponentClass nullptr: of any
// class (else of that class and its descendants); PropertyName "": of any name.
void RegisterPropertyEditor(const TPropType& PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass);
// The registered editor that wins for Prop of an instance of InstanceClass
// (see the rules at the top); nullptr when none matches.
TPropertyEditorClass FindRegisteredEditor(const TPropInfo* Prop, TClass InstanceClass);
// The registered editor, else the kind's standard one; nullptr for events.
TPropertyEditorClass GetEditorClass(const TPropInfo* Prop, TClass InstanceClass);

// One editor per property the selected instances share (same name and type,
// same editor class; with several instances only editors with paMultiSelect),
// in the first instance's property order, for the kinds in Filter.
using TTypeKinds = Set<TTypeKind>;
TTypeKinds AllPropertyKinds();   // every kind but tkMethod
TPropertyEditorList GetComponentProperties(const TDesignerSelections& Selection, TTypeKinds Filter,
                                           IDesigner* Designer);

} // namespace vcl
