// DesignIntf: property types and registration groups.
//
//   PropTypeOf / TypeInfoOf   <- the property-editor lookup (PropRegistry.cpp), editors
//   RunRegister               <- LoadPackage (Packages.cpp), programs linking a package
//   UnregisterGroup           -> each registry's own removal (DesignRegistries.h)
#include "vcl/designer/DesignIntf.h"

#include "vcl/designer/DesignRegistries.h"

namespace vcl {

bool ClassIsNamed(TClass AClass, std::string_view Name) {
    for (TClass c = AClass; c; c = c->ClassParent())
        if (SameText(c->ClassName(), Name)) return true;
    return false;
}

bool TPropType::Accepts(const TObject* Value) const {
    if (!IsObject() || !Value) return false;
    TClass actual = Value->ClassType();
    return actual->InheritsFrom(ClassType) && ClassIsNamed(actual, Name);
}

TPropType PropTypeOf(const TPropInfo* Prop) {
    TPropType t;
    t.Kind = Prop->Kind;
    t.Name = Prop->GetTypeName();
    t.ClassType = Prop->PropClass();
    t.EnumType = Prop->EnumType;
    t.Idents = Prop->Idents;
    return t;
}

TPropType TypeInfoOf(TTypeKind Kind, const String& Name) {
    TPropType t;
    t.Kind = Kind;
    t.Name = Name;
    return t;
}

TPropType TypeInfoOf(TClass AClass) {
    TPropType t;
    t.Kind = tkClass;
    t.Name = AClass->ClassName();
    t.ClassType = AClass;
    return t;
}

namespace {
int gCurrentGroup = 0;
int gLastGroup = 0;
} // namespace

int CurrentRegistrationGroup() { return gCurrentGroup; }
int NewRegistrationGroup() { return ++gLastGroup; }

void UnregisterGroup(int Group) {
    detail::UnregisterPaletteGroup(Group);
    detail::UnregisterPropertyEditorGroup(Group);
    detail::UnregisterComponentEditorGroup(Group);
}

TRegistrationGroupScope::TRegistrationGroupScope(int Group) : FPrevious(gCurrentGroup) { gCurrentGroup = Group; }
TRegistrationGroupScope::~TRegistrationGroupScope() { gCurrentGroup = FPrevious; }

int RunRegister(const std::function<void()>& Register) {
    int group = NewRegistrationGroup();
    try {
        TRegistrationGroupScope scope(group);
        Register();
    } catch (...) {
        UnregisterGroup(group);
        throw;
    }
    return group;
}

} // namespace vcl
