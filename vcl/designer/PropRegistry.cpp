// The property-editor registry: RegisterPropertyEditor, the most-specific-wins
// lookup, and the editors for a selection (what an inspector lists).
//
//   a package's Register -> RegisterPropertyEditor
//   GetComponentProperties -> GetEditorClass -> FindRegisteredEditor -> Score
//                          -> the standard kinds (StdPropEdits.cpp)
//   UnregisterGroup (DesignIntf.cpp) -> UnregisterPropertyEditorGroup
#include "vcl/designer/PropEdits.h"

#include <algorithm>
#include <tuple>

#include "vcl/designer/DesignRegistries.h"

namespace vcl {

namespace {

struct Registration {
    TPropType Type;
    TClass ComponentClass;   // nullptr: any class
    String PropertyName;     // "": any name
    TPropertyEditorClass EditorClass;
    int Group;
};

// In registration order (later entries win ties).
std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

int Depth(TClass C) {
    int d = 0;
    for (; C; C = C->ClassParent()) ++d;
    return d;
}

// How closely Registered's type fits Actual's: 0 an exact name, else how many
// classes lie between the property's class and the registered one; -1 no match.
int TypeDistance(const TPropType& Registered, const TPropType& Actual) {
    if (Registered.IsObject() != Actual.IsObject()) return -1;
    if (SameText(Registered.Name, Actual.Name) && (Registered.IsObject() || Registered.Kind == Actual.Kind)) return 0;
    if (!Registered.IsObject() || !Actual.ClassType->InheritsFrom(Registered.ClassType)) return -1;
    return 1 + Depth(Actual.ClassType) - Depth(Registered.ClassType);
}

// (has a name, class depth, closeness of type); larger wins. Matches only
// when the result's first member is not negative.
using Score = std::tuple<int, int, int>;

bool Matches(const Registration& R, const TPropInfo* Prop, TClass InstanceClass, Score& S) {
    if (!R.PropertyName.empty() && !SameText(R.PropertyName, Prop->Name)) return false;
    if (R.ComponentClass && !(InstanceClass && InstanceClass->InheritsFrom(R.ComponentClass))) return false;
    int distance = TypeDistance(R.Type, PropTypeOf(Prop));
    if (distance < 0) return false;
    S = Score{R.PropertyName.empty() ? 0 : 1, R.ComponentClass ? Depth(R.ComponentClass) : 0, -distance};
    return true;
}

TPropertyEditorClass StandardEditor(TTypeKind Kind) {
    switch (Kind) {
    case tkInteger: return PropertyEditorClass<TIntegerProperty>();
    case tkInt64: return PropertyEditorClass<TInt64Property>();
    case tkBoolean: return PropertyEditorClass<TBoolProperty>();
    case tkEnumeration: return PropertyEditorClass<TEnumProperty>();
    case tkSet: return PropertyEditorClass<TSetProperty>();
    case tkFloat: return PropertyEditorClass<TFloatProperty>();
    case tkString: return PropertyEditorClass<TStringProperty>();
    case tkChar: return PropertyEditorClass<TCharProperty>();
    case tkColor: return PropertyEditorClass<TColorProperty>();
    case tkClass: return PropertyEditorClass<TClassProperty>();
    case tkComponent: return PropertyEditorClass<TComponentProperty>();
    case tkCollection: return PropertyEditorClass<TCollectionProperty>();
    case tkMethod: return nullptr;
    }
    return nullptr;
}

} // namespace

void RegisterPropertyEditor(const TPropType& PropertyType, TClass ComponentClass, const String& PropertyName,
                            TPropertyEditorClass EditorClass) {
    if (!EditorClass) throw EDesignError("RegisterPropertyEditor: no editor class for " + PropertyType.Name);
    Registry().push_back({PropertyType, ComponentClass, PropertyName, EditorClass, CurrentRegistrationGroup()});
}

TPropertyEditorClass FindRegisteredEditor(const TPropInfo* Prop, TClass InstanceClass) {
    TPropertyEditorClass best = nullptr;
    Score bestScore{-1, 0, 0};
    for (const Registration& r : Registry()) {
        Score s;
        // >= : among equally specific registrations the later one wins.
        if (Matches(r, Prop, InstanceClass, s) && s >= bestScore) {
            best = r.EditorClass;
            bestScore = s;
        }
    }
    return best;
}

TPropertyEditorClass GetEditorClass(const TPropInfo* Prop, TClass InstanceClass) {
    if (Prop->Kind == tkMethod) return nullptr;
    if (TPropertyEditorClass registered = FindRegisteredEditor(Prop, InstanceClass)) return registered;
    if (Prop == GetPropInfo(TComponent::StaticClass(), "Name")) return PropertyEditorClass<TComponentNameProperty>();
    return StandardEditor(Prop->Kind);
}

TTypeKinds AllPropertyKinds() {
    return {tkInteger, tkInt64, tkBoolean, tkEnumeration, tkSet, tkFloat, tkString,
            tkChar, tkColor, tkClass, tkComponent, tkCollection};
}

namespace {

// The property named like First in every instance, with the same type; empty
// when one instance lacks it.
std::vector<const TPropInfo*> SharedProperty(const TDesignerSelections& Selection, const TPropInfo* First) {
    std::vector<const TPropInfo*> props{First};
    TPropType type = PropTypeOf(First);
    for (size_t i = 1; i < Selection.size(); ++i) {
        const TPropInfo* p = GetPropInfo(Selection[i], First->Name);
        TPropType other = p ? PropTypeOf(p) : TPropType{};
        if (!p || p->Kind != First->Kind || !SameText(other.Name, type.Name)) return {};
        props.push_back(p);
    }
    return props;
}

} // namespace

TPropertyEditorList GetComponentProperties(const TDesignerSelections& Selection, TTypeKinds Filter,
                                           IDesigner* Designer) {
    TPropertyEditorList list;
    if (Selection.empty() || !Selection[0]) return list;
    const int count = static_cast<int>(Selection.size());
    for (const TPropInfo* first : Selection[0]->ClassType()->Properties()) {
        if (!Filter.Contains(first->Kind)) continue;
        std::vector<const TPropInfo*> props = SharedProperty(Selection, first);
        if (props.empty()) continue;
        TPropertyEditorClass editorClass = GetEditorClass(first, Selection[0]->ClassType());
        if (!editorClass) continue;
        bool sameEditor = std::all_of(Selection.begin(), Selection.end(), [&](TPersistent* p) {
            return GetEditorClass(first, p->ClassType()) == editorClass;
        });
        if (!sameEditor) continue;
        std::unique_ptr<TPropertyEditor> editor(editorClass(Designer, count));
        for (int i = 0; i < count; ++i) editor->SetPropEntry(i, Selection[static_cast<size_t>(i)], props[static_cast<size_t>(i)]);
        editor->Initialize();
        if (count > 1 && !editor->GetAttributes().Contains(paMultiSelect)) continue;
        list.push_back(std::move(editor));
    }
    return list;
}

namespace detail {

void UnregisterPropertyEditorGroup(int Group) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [Group](const Registration& x) { return x.Group == Group; }), r.end());
}

} // namespace detail

} // namespace vcl
