// TypInfo: class metadata, the registry and RTTI property access.
//
//   TObject::StaticClass      the root's metadata (no parent)
//   TClassInfo::Properties    inherited + own declarations, cached on first use
//   RegisterClass/FindClass   process-wide name -> class map (case-insensitive)
//   Get/Set*Prop              typed access through TPropInfo, used by Reader/Writer
#include "vcl/classes/TypInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "vcl/classes/Classes.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TObject
// ---------------------------------------------------------------------------

TClass TObject::StaticClass() {
    static const TClassInfo* const info = [] {
        auto* c = new TClassInfo("TObject", nullptr);
        c->DefaultFactory = []() -> TObject* { return new TObject(); };
        return c;
    }();
    return info;
}

TClass TObject::ClassType() const { return StaticClass(); }
String TObject::ClassName() const { return ClassType()->ClassName(); }
TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }
bool TObject::InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

void RaiseInvalidCast(const TObject* Obj, const char* Target) {
    String target = Target;
    int status = 0;
    if (char* demangled = abi::__cxa_demangle(Target, nullptr, nullptr, &status)) {
        target = demangled;
        std::free(demangled);
    }
    if (auto p = target.rfind("::"); p != String::npos) target = target.substr(p + 2);
    throw EInvalidCast("Invalid class typecast: " + Obj->ClassName() + " as " + target);
}

// ---------------------------------------------------------------------------
// Type descriptions
// ---------------------------------------------------------------------------

const String* TEnumInfo::NameOf(int64_t Ordinal) const {
    if (Ordinal < 0 || Ordinal >= Count()) return nullptr;
    return &Names[static_cast<size_t>(Ordinal)];
}

bool TEnumInfo::ValueOf(std::string_view Name, int64_t& Ordinal) const {
    for (size_t i = 0; i < Names.size(); ++i) {
        if (SameText(Names[i], Name)) {
            Ordinal = static_cast<int64_t>(i);
            return true;
        }
    }
    return false;
}

const char* TypeKindName(TTypeKind Kind) {
    switch (Kind) {
    case tkInteger: return "integer";
    case tkInt64: return "int64";
    case tkBoolean: return "boolean";
    case tkEnumeration: return "enumeration";
    case tkSet: return "set";
    case tkFloat: return "float";
    case tkString: return "string";
    case tkChar: return "char";
    case tkColor: return "colour";
    case tkClass: return "class";
    case tkComponent: return "component reference";
    case tkCollection: return "collection";
    case tkMethod: return "event";
    }
    return "unknown";
}

bool TPropInfo::IsWritable() const {
    switch (Kind) {
    case tkFloat: return static_cast<bool>(SetFloat);
    case tkString: return static_cast<bool>(SetStr);
    case tkClass:
    case tkCollection: return true;   // filled in place
    case tkComponent: return static_cast<bool>(SetObj);
    case tkMethod: return static_cast<bool>(SetHandler);
    default: return static_cast<bool>(SetOrd);
    }
}

String TPropInfo::GetTypeName() const {
    if (TypeName.empty() && PropClassFn) return PropClass()->ClassName();
    return TypeName;
}

bool TPropInfo::IsStored(TObject* Instance) const {
    if (StoredFn) return StoredFn(Instance);
    return StoredConst;
}

bool TPropInfo::IsOrdinal() const {
    switch (Kind) {
    case tkInteger:
    case tkInt64:
    case tkBoolean:
    case tkEnumeration:
    case tkSet:
    case tkChar:
    case tkColor: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// TClassInfo
// ---------------------------------------------------------------------------

bool TClassInfo::InheritsFrom(TClass AClass) const {
    for (TClass c = this; c; c = c->FParent)
        if (c == AClass) return true;
    return false;
}

TPropInfo& TClassInfo::AddProperty(std::unique_ptr<TPropInfo> Prop) {
    FOwn.push_back(std::move(Prop));
    FAllValid = false;
    return *FOwn.back();
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
    if (!FAllValid) {
        FAll = FParent ? FParent->Properties() : std::vector<const TPropInfo*>{};
        for (const auto& own : FOwn) {
            bool replaced = false;
            for (auto& p : FAll) {
                if (SameText(p->Name, own->Name)) {
                    p = own.get();
                    replaced = true;
                    break;
                }
            }
            if (!replaced) FAll.push_back(own.get());
        }
        FAllValid = true;
    }
    return FAll;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
    for (const TPropInfo* p : Properties())
        if (SameText(p->Name, Name)) return p;
    return nullptr;
}

TComponent* TClassInfo::CreateComponent(TComponent* Owner) const {
    if (!ComponentFactory) throw EFilerError("Class " + FName + " cannot be created as a component");
    return ComponentFactory(Owner);
}

TCollectionItem* TClassInfo::CreateItem(TCollection* Collection) const {
    if (!ItemFactory) throw EFilerError("Class " + FName + " cannot be created as a collection item");
    return ItemFactory(Collection);
}

TObject* TClassInfo::CreateInstance() const {
    if (!DefaultFactory) throw EFilerError("Class " + FName + " has no default constructor");
    return DefaultFactory();
}

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

namespace {

struct CaseLess {
    bool operator()(const String& a, const String& b) const { return AnsiCompareText(a, b) < 0; }
};

std::map<String, TClass, CaseLess>& Registry() {
    static std::map<String, TClass, CaseLess> registry;
    return registry;
}

} // namespace

void RegisterClass(TClass AClass) {
    auto& reg = Registry();
    auto it = reg.find(AClass->ClassName());
    if (it != reg.end()) {
        if (it->second == AClass) return;
        throw EFilerError("A class named " + AClass->ClassName() + " already exists");
    }
    reg.emplace(AClass->ClassName(), AClass);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
    for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
    auto& reg = Registry();
    auto it = reg.find(AClass->ClassName());
    if (it != reg.end() && it->second == AClass) reg.erase(it);
}

TClass GetClass(std::string_view Name) {
    auto& reg = Registry();
    auto it = reg.find(String(Name));
    return it == reg.end() ? nullptr : it->second;
}

TClass FindClass(std::string_view Name) {
    if (TClass c = GetClass(Name)) return c;
    throw EClassNotFound("Class " + String(Name) + " not found");
}

// ---------------------------------------------------------------------------
// Property access
// ---------------------------------------------------------------------------

namespace {

[[noreturn]] void WrongKind(const TPropInfo* Prop, const char* Wanted) {
    throw EConvertError("Property " + Prop->Name + " is a " + TypeKindName(Prop->Kind) + " property, not " + Wanted);
}

[[noreturn]] void ReadOnly(const TPropInfo* Prop) {
    throw EConvertError("Property " + Prop->Name + " is read-only");
}

} // namespace

const TPropInfo* GetPropInfo(TClass AClass, std::string_view Name) { return AClass->FindProperty(Name); }
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name) {
    return Instance->ClassType()->FindProperty(Name);
}

int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop) {
    if (!Prop->IsOrdinal()) WrongKind(Prop, "ordinal");
    return Prop->GetOrd(Instance, Prop->Index);
}

void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value) {
    if (!Prop->IsOrdinal()) WrongKind(Prop, "ordinal");
    if (!Prop->SetOrd) ReadOnly(Prop);
    Prop->SetOrd(Instance, Prop->Index, Value);
}

long double GetFloatProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind != tkFloat) WrongKind(Prop, "float");
    return Prop->GetFloat(Instance, Prop->Index);
}

void SetFloatProp(TObject* Instance, const TPropInfo* Prop, long double Value) {
    if (Prop->Kind != tkFloat) WrongKind(Prop, "float");
    if (!Prop->SetFloat) ReadOnly(Prop);
    Prop->SetFloat(Instance, Prop->Index, Value);
}

String GetStrProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind != tkString) WrongKind(Prop, "string");
    return Prop->GetStr(Instance, Prop->Index);
}

void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value) {
    if (Prop->Kind != tkString) WrongKind(Prop, "string");
    if (!Prop->SetStr) ReadOnly(Prop);
    Prop->SetStr(Instance, Prop->Index, Value);
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) {
    if (!Prop->GetObj) WrongKind(Prop, "object");
    return Prop->GetObj(Instance, Prop->Index);
}

void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
    if (!Prop->GetObj) WrongKind(Prop, "object");
    if (!Prop->SetObj) ReadOnly(Prop);
    if (Value && !Value->InheritsFrom(Prop->PropClass()))
        throw EInvalidCast("Invalid class typecast: " + Value->ClassName() + " as " + Prop->PropClass()->ClassName());
    Prop->SetObj(Instance, Prop->Index, Value);
}

String GetEnumName(const TEnumInfo& Info, int64_t Ordinal) {
    const String* n = Info.NameOf(Ordinal);
    return n ? *n : String();
}

int64_t GetEnumValue(const TEnumInfo& Info, std::string_view Name) {
    int64_t v = -1;
    return Info.ValueOf(Name, v) ? v : -1;
}

String GetEnumProp(TObject* Instance, const TPropInfo* Prop) {
    if (Prop->Kind == tkBoolean) return GetOrdProp(Instance, Prop) ? "True" : "False";
    if (Prop->Kind != tkEnumeration) WrongKind(Prop, "enumeration");
    return GetEnumName(*Prop->EnumType, GetOrdProp(Instance, Prop));
}

void SetEnumProp(TObject* Instance, const TPropInfo* Prop, std::string_view Value) {
    int64_t v = -1;
    if (Prop->Kind == tkBoolean) {
        if (SameText(Value, "True")) v = 1;
        else if (SameText(Value, "False")) v = 0;
    } else if (Prop->Kind == tkEnumeration) {
        v = GetEnumValue(*Prop->EnumType, Value);
    } else {
        WrongKind(Prop, "enumeration");
    }
    if (v < 0) throw EConvertError("Invalid property value " + String(Value) + " for " + Prop->Name);
    SetOrdProp(Instance, Prop, v);
}

String SetToString(const TEnumInfo& Info, uint64_t Bits, bool Brackets) {
    String s;
    for (int i = 0; i < 64; ++i) {
        if (!(Bits & (uint64_t(1) << i))) continue;
        if (!s.empty()) s += ',';
        const String* n = Info.NameOf(i);
        s += n ? *n : IntToStr(i);
    }
    return Brackets ? "[" + s + "]" : s;
}

uint64_t StringToSet(const TEnumInfo& Info, std::string_view Text) {
    String t = Trim(Text);
    std::string_view v = t;
    if (!v.empty() && v.front() == '[') {
        if (v.back() != ']') throw EConvertError("Invalid set value " + t);
        v = v.substr(1, v.size() - 2);
    }
    uint64_t bits = 0;
    while (!v.empty()) {
        size_t comma = v.find(',');
        String name = Trim(v.substr(0, comma));
        v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
        if (name.empty()) continue;
        int64_t ord = -1;
        if (!Info.ValueOf(name, ord) || ord >= 64) throw EConvertError("Invalid set element " + name + " for " + Info.TypeName);
        bits |= uint64_t(1) << ord;
    }
    return bits;
}

String GetSetProp(TObject* Instance, const TPropInfo* Prop, bool Brackets) {
    if (Prop->Kind != tkSet) WrongKind(Prop, "set");
    return SetToString(*Prop->EnumType, static_cast<uint64_t>(GetOrdProp(Instance, Prop)), Brackets);
}

void SetSetProp(TObject* Instance, const TPropInfo* Prop, std::string_view Value) {
    if (Prop->Kind != tkSet) WrongKind(Prop, "set");
    SetOrdProp(Instance, Prop, static_cast<int64_t>(StringToSet(*Prop->EnumType, Value)));
}

} // namespace vcl
