// The standard property editors, one per kind (see the table in PropEdits.h).
//
//   GetEditorClass (PropRegistry.cpp) picks them by kind when nothing is registered;
//   TSetProperty / TClassProperty::GetProperties -> sub-editors;
//   TComponentProperty -> IDesigner names and lookups;
//   TCollectionProperty::Edit -> IDesigner::ShowCollectionEditor.
#include "vcl/designer/PropEdits.h"

#include "vcl/graphics/Colors.h"
#include "vcl/rtl/FloatFormat.h"

namespace vcl {

namespace {

bool EveryEntryEquals(TPropertyEditor& Editor, const std::function<bool(int)>& SameAsFirst) {
    for (int i = 1; i < Editor.GetPropCount(); ++i)
        if (!SameAsFirst(i)) return false;
    return true;
}

const TEnumInfo kBooleanNames{"Boolean", {"False", "True"}};

} // namespace

// ---- ordinal, integer, int64, char ----

TPropertyAttributes TOrdinalProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

bool TOrdinalProperty::AllEqual() {
    int64_t first = GetOrdValue();
    return EveryEntryEquals(*this, [&](int i) { return GetOrdValueAt(i) == first; });
}

TPropertyAttributes TIntegerProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

String TIntegerProperty::GetValue() {
    int64_t v = GetOrdValue();
    String ident;
    if (const TIdentMapping* idents = GetPropInfo()->Idents; idents && idents->ToIdent(v, ident)) return ident;
    return IntToStr(v);
}

void TIntegerProperty::SetValue(const String& Value) {
    String text = Trim(Value);
    int64_t v = 0;
    const TIdentMapping* idents = GetPropInfo()->Idents;
    bool known = (idents && idents->FromIdent(text, v)) || TryStrToInt64(text, v);
    if (!known || v < INT32_MIN || v > INT32_MAX) InvalidValue(Value);
    SetOrdValue(v);
}

TPropertyAttributes TInt64Property::GetAttributes() { return {paMultiSelect, paRevertable}; }

bool TInt64Property::AllEqual() {
    int64_t first = GetOrdValue();
    return EveryEntryEquals(*this, [&](int i) { return GetOrdValueAt(i) == first; });
}

String TInt64Property::GetValue() { return IntToStr(GetOrdValue()); }

void TInt64Property::SetValue(const String& Value) {
    int64_t v = 0;
    if (!TryStrToInt64(Trim(Value), v)) InvalidValue(Value);
    SetOrdValue(v);
}

String TCharProperty::GetValue() {
    int64_t code = GetOrdValue();
    if (code < 32 || code == 127 || code > 0x10FFFF) return "#" + IntToStr(code);
    return Utf8Encode(static_cast<Char>(code));
}

void TCharProperty::SetValue(const String& Value) {
    int64_t code = -1;
    if (Utf8Length(Value) == 1) {
        size_t i = 0;
        code = Utf8Next(Value, i);
    } else if (Value.size() > 1 && Value[0] == '#') {
        if (!TryStrToInt64(std::string_view(Value).substr(1), code)) code = -1;
    }
    if (code < 0 || code > 0x10FFFF) InvalidValue(Value);
    SetOrdValue(code);
}

// ---- enumerations and booleans ----

const TEnumInfo& TEnumProperty::Names() const { return *GetPropInfo()->EnumType; }
const TEnumInfo& TBoolProperty::Names() const { return kBooleanNames; }

TPropertyAttributes TEnumProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList, paRevertable}; }

String TEnumProperty::GetValue() {
    int64_t v = GetOrdValue();
    const String* name = Names().NameOf(v);
    return name ? *name : IntToStr(v);
}

void TEnumProperty::SetValue(const String& Value) {
    int64_t v = 0;
    if (!Names().ValueOf(Trim(Value), v)) InvalidValue(Value);
    SetOrdValue(v);
}

void TEnumProperty::GetValues(const TGetStrProc& Proc) {
    for (const String& name : Names().Names) Proc(name);
}

// ---- sets ----

TPropertyAttributes TSetProperty::GetAttributes() { return {paMultiSelect, paSubProperties, paRevertable}; }

String TSetProperty::GetValue() {
    return SetToString(*GetPropInfo()->EnumType, static_cast<uint64_t>(GetOrdValue()));
}

void TSetProperty::SetValue(const String& Value) {
    uint64_t bits = 0;
    try {
        bits = StringToSet(*GetPropInfo()->EnumType, Value);
    } catch (const EConvertError&) {
        InvalidValue(Value);
    }
    SetOrdValue(static_cast<int64_t>(bits));
}

TPropertyEditorList TSetProperty::GetProperties() {
    TPropertyEditorList list;
    for (int element = 0; element < GetPropInfo()->EnumType->Count(); ++element) {
        auto e = std::make_unique<TSetElementProperty>(GetDesigner(), GetPropCount(), element);
        for (int i = 0; i < GetPropCount(); ++i) {
            TPersistent* instance = GetComponent(i);
            e->SetPropEntry(i, instance, vcl::GetPropInfo(instance, GetName()));
        }
        e->Initialize();
        list.push_back(std::move(e));
    }
    return list;
}

TSetElementProperty::TSetElementProperty(IDesigner* ADesigner, int APropCount, int Element)
    : TPropertyEditor(ADesigner, APropCount), FElement(Element) {}

TPropertyAttributes TSetElementProperty::GetAttributes() { return {paMultiSelect, paValueList, paSortList}; }
String TSetElementProperty::GetName() { return GetEnumName(*GetPropInfo()->EnumType, FElement); }
bool TSetElementProperty::HasElement(int Index) const { return (GetOrdValueAt(Index) >> FElement) & 1; }
String TSetElementProperty::GetValue() { return HasElement(0) ? "True" : "False"; }
void TSetElementProperty::GetValues(const TGetStrProc& Proc) {
    Proc("False");
    Proc("True");
}

bool TSetElementProperty::AllEqual() {
    bool first = HasElement(0);
    return EveryEntryEquals(*this, [&](int i) { return HasElement(i) == first; });
}

// Sets or clears the element in every entry, each keeping its other elements.
void TSetElementProperty::SetValue(const String& Value) {
    int64_t on = 0;
    if (!kBooleanNames.ValueOf(Trim(Value), on)) InvalidValue(Value);
    std::vector<int64_t> old;
    for (int i = 0; i < GetPropCount(); ++i) old.push_back(GetOrdValueAt(i));
    int done = 0;
    try {
        for (; done < GetPropCount(); ++done) {
            int64_t bit = int64_t(1) << FElement;
            SetOrdProp(GetComponent(done), GetPropInfo(), on ? (old[done] | bit) : (old[done] & ~bit));
        }
    } catch (...) {
        for (int i = 0; i < done; ++i) SetOrdProp(GetComponent(i), GetPropInfo(), old[i]);
        throw;
    }
    Modified();
}

// ---- floats and strings ----

TPropertyAttributes TFloatProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

bool TFloatProperty::AllEqual() {
    long double first = GetFloatValue();
    return EveryEntryEquals(*this, [&](int i) { return GetFloatValueAt(i) == first; });
}

String TFloatProperty::GetValue() {
    double v = static_cast<double>(GetFloatValue());
    // 15 digits show what was typed; 17 are needed for some values to read back exactly.
    String text = FloatToStrF(v, ffGeneral, 15, 0);
    Extended back = 0;
    if (TryStrToFloat(text, back) && static_cast<double>(back) == v) return text;
    return FloatToStrF(v, ffGeneral, 17, 0);
}

void TFloatProperty::SetValue(const String& Value) {
    Extended v = 0;
    if (!TryStrToFloat(Trim(Value), v)) InvalidValue(Value);
    SetFloatValue(v);
}

TPropertyAttributes TStringProperty::GetAttributes() { return {paMultiSelect, paRevertable}; }

bool TStringProperty::AllEqual() {
    String first = GetStrValue();
    return EveryEntryEquals(*this, [&](int i) { return GetStrValueAt(i) == first; });
}

String TStringProperty::GetValue() { return GetStrValue(); }
void TStringProperty::SetValue(const String& Value) { SetStrValue(Value); }

TPropertyAttributes TComponentNameProperty::GetAttributes() { return {paRevertable}; }

// ---- colours ----

TPropertyAttributes TColorProperty::GetAttributes() { return {paMultiSelect, paValueList, paRevertable}; }

String TColorProperty::GetValue() { return ColorToString(static_cast<TColor>(GetOrdValue())); }

void TColorProperty::SetValue(const String& Value) {
    TColor c = 0;
    try {
        c = StringToColor(Trim(Value));
    } catch (const EConvertError&) {
        InvalidValue(Value);
    }
    SetOrdValue(static_cast<int64_t>(static_cast<int32_t>(c)));
}

void TColorProperty::GetValues(const TGetStrProc& Proc) { GetColorValues(Proc); }

// ---- objects ----

TPropertyAttributes TClassProperty::GetAttributes() { return {paMultiSelect, paSubProperties, paReadOnly}; }

String TClassProperty::GetValue() {
    TObject* obj = GetObjValue();
    return obj ? "(" + obj->ClassName() + ")" : String();
}

TPropertyEditorList TClassProperty::GetProperties() {
    TDesignerSelections parts;
    for (int i = 0; i < GetPropCount(); ++i) {
        auto* part = dynamic_cast<TPersistent*>(GetObjValueAt(i));
        if (!part) return {};
        parts.push_back(part);
    }
    return GetComponentProperties(parts, AllPropertyKinds(), GetDesigner());
}

TPropertyAttributes TComponentProperty::GetAttributes() {
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

bool TComponentProperty::AllEqual() {
    TObject* first = GetObjValue();
    return EveryEntryEquals(*this, [&](int i) { return GetObjValueAt(i) == first; });
}

String TComponentProperty::GetValue() {
    auto* c = dynamic_cast<TComponent*>(GetObjValue());
    if (!c) return String();
    return GetDesigner() ? GetDesigner()->GetComponentName(c) : c->GetName();
}

void TComponentProperty::SetValue(const String& Value) {
    String name = Trim(Value);
    if (name.empty()) {
        SetObjValue(nullptr);
        return;
    }
    TComponent* c = GetDesigner() ? GetDesigner()->GetComponent(name) : nullptr;
    if (!c || !GetPropType().Accepts(c)) InvalidValue(Value);
    SetObjValue(c);
}

void TComponentProperty::GetValues(const TGetStrProc& Proc) {
    if (GetDesigner()) GetDesigner()->GetComponentNames(GetPropType(), Proc);
}

TPropertyAttributes TCollectionProperty::GetAttributes() { return {paDialog, paReadOnly}; }

String TCollectionProperty::GetValue() {
    TObject* obj = GetObjValue();
    return obj ? "(" + obj->ClassName() + ")" : String();
}

// The component that owns the edited collection: the instance itself, or the
// nearest component above a collection item or sub-object.
void TCollectionProperty::Edit() {
    auto* collection = dynamic_cast<TCollection*>(GetObjValue());
    if (!collection || !GetDesigner()) return;
    TPersistent* p = GetComponent(0);
    while (p && !dynamic_cast<TComponent*>(p)) p = p->GetOwner();
    if (auto* owner = dynamic_cast<TComponent*>(p)) GetDesigner()->ShowCollectionEditor(owner, collection, GetName());
}

} // namespace vcl
