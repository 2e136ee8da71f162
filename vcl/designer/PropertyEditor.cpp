// TPropertyEditor: entries, value access over the whole selection, the defaults.
//
//   GetComponentProperties (PropRegistry.cpp) -> SetPropEntry, Initialize
//   the standard kinds (StdPropEdits.cpp)      -> Get...ValueAt / Set...Value
//   Set...Value                                -> SetAll -> RTTI setters, Modified -> IDesigner
#include "vcl/designer/PropEdits.h"

#include "vcl/classes/Errors.h"

namespace vcl {

TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, int APropCount)
    : FDesigner(ADesigner), FEntries(static_cast<size_t>(APropCount > 0 ? APropCount : 1)) {}

void TPropertyEditor::SetPropEntry(int Index, TPersistent* AInstance, const TPropInfo* APropInfo) {
    if (Index < 0 || Index >= GetPropCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    FEntries[static_cast<size_t>(Index)] = Entry{AInstance, APropInfo};
}

TPropertyAttributes TPropertyEditor::GetAttributes() { return {paRevertable}; }
String TPropertyEditor::GetValue() { return String(); }
void TPropertyEditor::SetValue(const String& Value) { InvalidValue(Value); }
void TPropertyEditor::GetValues(const TGetStrProc&) {}
TPropertyEditorList TPropertyEditor::GetProperties() { return {}; }
bool TPropertyEditor::AllEqual() { return GetPropCount() == 1; }
String TPropertyEditor::GetName() { return GetPropInfo()->Name; }

void TPropertyEditor::Edit() {
    if (!GetAttributes().Contains(paValueList)) return;
    std::vector<String> values;
    GetValues([&values](const String& S) { values.push_back(S); });
    if (values.empty()) return;
    String current = GetValue();
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i)
        if (SameText(values[i], current)) next = (i + 1) % values.size();
    SetValue(values[next]);
}

TPersistent* TPropertyEditor::GetComponent(int Index) const {
    if (Index < 0 || Index >= GetPropCount()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FEntries[static_cast<size_t>(Index)].Instance;
}

void TPropertyEditor::Modified() {
    if (FDesigner) FDesigner->Modified();
}

void TPropertyEditor::InvalidValue(const String& Value) const {
    throw EPropertyError("Invalid property value: '" + Value + "'");
}

// Writes Value to every entry. When entry k's setter raises, entries 0..k-1
// get their old values back, so a refused value changes nothing anywhere.
template <class V, class Get, class Put>
void TPropertyEditor::SetAll(const V& Value, Get GetAt, Put PutAt) {
    std::vector<V> old;
    old.reserve(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i) old.push_back(GetAt(FEntries[i]));
    size_t done = 0;
    try {
        for (; done < FEntries.size(); ++done) PutAt(FEntries[done], Value);
    } catch (...) {
        for (size_t i = 0; i < done; ++i) PutAt(FEntries[i], old[i]);
        throw;
    }
    Modified();
}

int64_t TPropertyEditor::GetOrdValueAt(int Index) const {
    const Entry& e = FEntries.at(static_cast<size_t>(Index));
    return GetOrdProp(e.Instance, e.Prop);
}
void TPropertyEditor::SetOrdValue(int64_t Value) {
    SetAll(Value, [](const Entry& e) { return GetOrdProp(e.Instance, e.Prop); },
           [](const Entry& e, int64_t v) { SetOrdProp(e.Instance, e.Prop, v); });
}

long double TPropertyEditor::GetFloatValueAt(int Index) const {
    const Entry& e = FEntries.at(static_cast<size_t>(Index));
    return GetFloatProp(e.Instance, e.Prop);
}
void TPropertyEditor::SetFloatValue(long double Value) {
    SetAll(Value, [](const Entry& e) { return GetFloatProp(e.Instance, e.Prop); },
           [](const Entry& e, long double v) { SetFloatProp(e.Instance, e.Prop, v); });
}

String TPropertyEditor::GetStrValueAt(int Index) const {
    const Entry& e = FEntries.at(static_cast<size_t>(Index));
    return GetStrProp(e.Instance, e.Prop);
}
void TPropertyEditor::SetStrValue(const String& Value) {
    SetAll(Value, [](const Entry& e) { return GetStrProp(e.Instance, e.Prop); },
           [](const Entry& e, const String& v) { SetStrProp(e.Instance, e.Prop, v); });
}

TObject* TPropertyEditor::GetObjValueAt(int Index) const {
    const Entry& e = FEntries.at(static_cast<size_t>(Index));
    return GetObjectProp(e.Instance, e.Prop);
}
void TPropertyEditor::SetObjValue(TObject* Value) {
    SetAll(Value, [](const Entry& e) { return GetObjectProp(e.Instance, e.Prop); },
           [](const Entry& e, TObject* v) { SetObjectProp(e.Instance, e.Prop, v); });
}

} // namespace vcl
