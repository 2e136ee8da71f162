// DesignIntf: what the designer's editors and a package's Register share — the
// form-designer interface, property types as the designer sees them, the
// registration groups that let a package's registrations go with it, and the
// layer's exceptions.
//
// File map (vcl/designer):
//   DesignIntf.h / .cpp         IDesigner, TPropType, registration groups   <- this file
//   PropEdits.h                 TPropertyEditor and the standard kinds
//     PropertyEditor.cpp        the base: entries, multi-selection, value access
//     StdPropEdits.cpp          ordinal, integer, char, enum, set, float, string,
//                               class, component, collection, colour
//     PropRegistry.cpp          RegisterPropertyEditor, the lookup, GetComponentProperties
//   CompEdits.h / .cpp          TComponentEditor, TDefaultEditor, RegisterComponentEditor
//   Palette.h / .cpp            RegisterComponents, pages, palette bitmaps
//   CollectionEditor.h / .cpp   the editor of a component's collection property
//   FormDesigner.h / .cpp       TFormDesigner: IDesigner over one root (a form)
//   Packages.h / .cpp           LoadPackage / UnloadPackage (dlopen, Register)
//   Designer.h                  all of the above in one include
//
// Call flow: a package's Register -> RegisterComponents / RegisterPropertyEditor /
// RegisterComponentEditor (each entry tagged with CurrentRegistrationGroup()).
// An inspector -> GetComponentProperties -> editors -> IDesigner (names, lookups,
// Modified). A context menu -> GetComponentEditor -> verbs -> property editors.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/classes/TypInfo.h"

namespace vcl {

class TCollectionEditor;

// A value the designer refuses ("Invalid property value: 'abc'"); nothing changed.
VCL_DECLARE_EXCEPTION(EPropertyError, Exception);
// A designer operation that cannot be done (no such component, bad page name).
VCL_DECLARE_EXCEPTION(EDesignError, Exception);

using TGetStrProc = std::function<void(const String& S)>;
// Components and collection items, in selection order.
using TDesignerSelections = std::vector<TPersistent*>;

// ---------------------------------------------------------------------------
// Property types
// ---------------------------------------------------------------------------

// The type of a property (or of a registration): its kind and type name, and
// for object kinds the class the RTTI holds. A property may declare a type
// name more specific than its class ("TcwfTemplate" held as TcwfTemplateBase):
// then only objects whose class, or an ancestor of it, has that name are of
// the type.
struct TPropType {
    TTypeKind Kind = tkInteger;
    String Name;                          // "Integer", "string", "TColor", "TFont"
    TClass ClassType = nullptr;           // object kinds only
    const TEnumInfo* EnumType = nullptr;  // tkEnumeration, element type of tkSet
    const TIdentMapping* Idents = nullptr;

    bool IsObject() const { return ClassType != nullptr; }
    // Object kinds: Value (not nullptr) is of this type.
    bool Accepts(const TObject* Value) const;
};

TPropType PropTypeOf(const TPropInfo* Prop);
// For registrations: an ordinal, float or string type by kind and name
// (TypeInfoOf(tkString, "string")), or an object type by class.
TPropType TypeInfoOf(TTypeKind Kind, const String& Name);
TPropType TypeInfoOf(TClass AClass);
// True when AClass or one of its ancestors is named Name (ignoring case).
bool ClassIsNamed(TClass AClass, std::string_view Name);

// ---------------------------------------------------------------------------
// IDesigner: the form designer as editors see it
// ---------------------------------------------------------------------------

class IDesigner {
public:
    virtual ~IDesigner() = default;

    // The component being designed (a form); owns what is designed.
    virtual TComponent* GetRoot() const = 0;
    // Calls Proc with the name of each named component of the root (the root
    // itself excluded) whose type is Type, in the root's component order.
    virtual void GetComponentNames(const TPropType& Type, const TGetStrProc& Proc) = 0;
    // The root's component of that name (ignoring case), or the root by its own
    // name; nullptr for any other name.
    virtual TComponent* GetComponent(std::string_view Name) = 0;
    // The name by which GetComponent finds Component; "" for nullptr.
    virtual String GetComponentName(TComponent* Component) = 0;
    // Something designed changed (a property, a component added or removed).
    virtual void Modified() = 0;

    // The inspector's selection.
    virtual TDesignerSelections GetSelections() const = 0;
    virtual void SetSelections(const TDesignerSelections& List) = 0;
    // Selects Instance alone (nullptr: nothing).
    virtual void SelectComponent(TPersistent* Instance) = 0;

    // Opens the editor of Collection, the property PropName of Component (or
    // gives the one already open); owned by the designer.
    virtual TCollectionEditor* ShowCollectionEditor(TComponent* Component, TCollection* Collection,
                                                    const String& PropName) = 0;
};

// ---------------------------------------------------------------------------
// Registration groups
// ---------------------------------------------------------------------------
// Every registration (palette button, property editor, component editor) is
// tagged with the group current when it is made: 0 for the program's own, a
// fresh group while a package's Register runs. UnregisterGroup removes a
// group's registrations everywhere, so a package that fails, or is unloaded,
// leaves nothing that points into its code.

int CurrentRegistrationGroup();
// A new group number (never 0, never reused).
int NewRegistrationGroup();
void UnregisterGroup(int Group);

// Makes Group current for its lifetime (restores the previous one after).
class TRegistrationGroupScope {
public:
    explicit TRegistrationGroupScope(int Group);
    ~TRegistrationGroupScope();
    TRegistrationGroupScope(const TRegistrationGroupScope&) = delete;
    TRegistrationGroupScope& operator=(const TRegistrationGroupScope&) = delete;

private:
    int FPrevious;
};

// Runs Register with a fresh group current and gives the group. When Register
// raises, the group's registrations are removed before the exception goes on.
int RunRegister(const std::function<void()>& Register);

} // namespace vcl
