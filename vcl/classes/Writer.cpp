// Writer: builds the form tree of a component tree.
//
//   WriteComponentToText -> TWriter::WriteDescendent -> WriteComponent (recursive, via GetChildren)
//     WriteComponent -> WriteObjectProperties -> WritePublished (per property, declaration order)
//                                             -> sub-objects recursively ("Title.Font.")
//                                             -> DefineProperties -> DefineProperty -> write proc
//                                                                                  -> Write* values
//   -> PrintForm
#include "vcl/classes/Filer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

constexpr int kMaxSubObjectDepth = 32;   // Title.Font... deeper means a cycle

int64_t Normalized(const TPropInfo* Prop, int64_t V) {
    return (Prop->Kind == tkInteger || Prop->Kind == tkColor) ? static_cast<int32_t>(V) : V;
}

// The object's class has this very property (an ancestor of another class may not).
bool HasSameProp(TPersistent* Obj, const TPropInfo* Prop) {
    return Obj && Obj->ClassType()->FindProperty(Prop->Name) == Prop;
}

} // namespace

VCL_CLASS_INFO(TWriter) {}

TWriter::~TWriter() = default;

TFormObject TWriter::WriteDescendent(TComponent* Root, TComponent* Ancestor) {
    FRoot = Root;
    FLookupRoot = Root;
    FAncestorRoot = Ancestor;
    TFormObject node;
    node.Kind = Ancestor ? okInherited : okObject;
    WriteComponent(Root, Ancestor, node, Root);
    return node;
}

std::vector<TFormProperty> TWriter::WriteProperties(TPersistent* Instance, TPersistent* Ancestor) {
    std::vector<TFormProperty> out;
    WriteObjectProperties(Instance, Ancestor, String(), out);
    return out;
}

void TWriter::WriteComponent(TComponent* Component, TComponent* AncestorComponent, TFormObject& Node,
                             TComponent* LookupRoot) {
    Component->FComponentState.Include(csWriting);
    auto done = ScopeExit([Component] { Component->FComponentState.Exclude(csWriting); });
    TComponent* savedLookup = FLookupRoot;
    auto restore = ScopeExit([&] { FLookupRoot = savedLookup; });
    FLookupRoot = LookupRoot;

    // An inline frame is the root of what it holds, and its ancestor is what
    // its constructor makes: a fresh instance of its class (or the ancestor
    // form's frame). Children its constructor creates are then `inherited`.
    const bool inlineFrame = Component != FRoot && Component->GetComponentState().Contains(csInline);
    TComponent* savedAncestorRoot = FAncestorRoot;
    TComponent* freshFrame = nullptr;
    auto restoreAncestor = ScopeExit([&] {
        FAncestorRoot = savedAncestorRoot;
        if (freshFrame) freshFrame->Free();
    });
    if (inlineFrame) {
        if (!AncestorComponent && Component->ClassType()->IsComponentFactory()) {
            freshFrame = Component->ClassType()->CreateComponent(nullptr);
            AncestorComponent = freshFrame;
        }
        FAncestorRoot = AncestorComponent;
    }

    Node.Name = Component->GetName();
    Node.ClassName = Component->ClassName();
    WriteObjectProperties(Component, AncestorComponent, String(), Node.Properties);

    TComponent* childRoot = inlineFrame ? Component : LookupRoot;
    FLookupRoot = childRoot;
    std::vector<TComponent*> children;
    Component->GetChildren([&](TComponent* c) { children.push_back(c); }, childRoot);
    for (TComponent* child : children) {
        TComponent* ancestorChild = nullptr;
        if (FAncestorRoot && !child->GetName().empty()) {
            TComponent* a = FAncestorRoot->FindComponent(child->GetName());
            if (a && a->ClassType() == child->ClassType()) ancestorChild = a;
        }
        TFormObject childNode;
        childNode.Kind = ancestorChild ? okInherited
                         : child->GetComponentState().Contains(csInline) ? okInline
                                                                         : okObject;
        WriteComponent(child, ancestorChild, childNode, childRoot);
        Node.Children.push_back(std::move(childNode));
    }
}

void TWriter::WriteObjectProperties(TPersistent* Instance, TPersistent* Ancestor, const String& Prefix,
                                    std::vector<TFormProperty>& Out) {
    if (std::count(Prefix.begin(), Prefix.end(), '.') > kMaxSubObjectDepth)
        throw EWriteError("Sub-objects of " + Instance->ClassName() + " nest too deeply (a cycle?)");
    for (const TPropInfo* prop : Instance->ClassType()->Properties()) {
        if (!prop->IsStored(Instance)) continue;
        TPersistent* ancestor = HasSameProp(Ancestor, prop) ? Ancestor : nullptr;
        if (prop->Kind == tkClass) {
            auto* sub = dynamic_cast<TPersistent*>(prop->GetObj(Instance, prop->Index));
            if (!sub) continue;
            auto* ancestorSub = ancestor ? dynamic_cast<TPersistent*>(prop->GetObj(ancestor, prop->Index)) : nullptr;
            if (auto* coll = dynamic_cast<TCollection*>(sub)) {
                // A collection registered as a plain object still streams as one.
                TFormValue v = CollectionValue(coll);
                auto* ancestorColl = dynamic_cast<TCollection*>(ancestorSub);
                bool same = ancestorColl ? v == CollectionValue(ancestorColl) : coll->GetCount() == 0;
                if (!same) Out.push_back(TFormProperty{Prefix + prop->Name, std::move(v), 0});
                continue;
            }
            WriteObjectProperties(sub, ancestorSub, Prefix + prop->Name + ".", Out);
            continue;
        }
        if (!prop->IsWritable()) continue;
        TFormValue v;
        if (WritePublished(Instance, ancestor, prop, v)) Out.push_back(TFormProperty{Prefix + prop->Name, std::move(v), 0});
    }

    std::vector<TFormProperty>* savedOut = FOut;
    String savedPrefix = FPrefix;
    TPersistent* savedAncestor = FAncestor;
    auto restore = ScopeExit([&] {
        FOut = savedOut;
        FPrefix = savedPrefix;
        FAncestor = savedAncestor;
    });
    FOut = &Out;
    FPrefix = Prefix;
    FAncestor = Ancestor;
    CallDefineProperties(Instance, this);
}

bool TWriter::WritePublished(TPersistent* Instance, TPersistent* Ancestor, const TPropInfo* Prop, TFormValue& V) {
    const int index = Prop->Index;
    switch (Prop->Kind) {
    case tkInteger:
    case tkInt64:
    case tkBoolean:
    case tkEnumeration:
    case tkSet:
    case tkChar:
    case tkColor: {
        int64_t x = Normalized(Prop, Prop->GetOrd(Instance, index));
        if (Ancestor) {
            if (x == Normalized(Prop, Prop->GetOrd(Ancestor, index))) return false;
        } else if (Prop->HasDefault && x == Prop->DefaultOrd) {
            return false;
        }
        switch (Prop->Kind) {
        case tkBoolean: V = TFormValue::MakeIdent(x ? "True" : "False"); break;
        case tkEnumeration: {
            const String* name = Prop->EnumType->NameOf(x);
            if (!name) throw EWriteError("Property " + Prop->Name + " has no name for the value " + IntToStr(x));
            V = TFormValue::MakeIdent(*name);
            break;
        }
        case tkSet: {
            V.Kind = fvSet;
            auto bits = static_cast<uint64_t>(x);
            for (int i = 0; i < 64; ++i) {
                if (!(bits & (uint64_t(1) << i))) continue;
                const String* name = Prop->EnumType->NameOf(i);
                if (!name) throw EWriteError("Property " + Prop->Name + " holds an element without a name (" + IntToStr(i) + ")");
                V.Elements.push_back(*name);
            }
            break;
        }
        case tkChar:
            if (x < 0 || x > 0x10FFFF) throw EWriteError("Property " + Prop->Name + " holds an invalid character");
            V = TFormValue::MakeString(Utf8Encode(static_cast<Char>(x)));
            break;
        default: {
            String ident;
            if (Prop->Idents && Prop->Idents->ToIdent && Prop->Idents->ToIdent(x, ident)) V = TFormValue::MakeIdent(ident);
            else V = TFormValue::MakeInteger(x);
            break;
        }
        }
        return true;
    }
    case tkFloat: {
        long double f = Prop->GetFloat(Instance, index);
        if (Ancestor) {
            if (f == Prop->GetFloat(Ancestor, index)) return false;
        } else if (Prop->HasDefault && f == Prop->DefaultFloat) {
            return false;
        }
        if (!std::isfinite(f)) throw EWriteError("Property " + Prop->Name + " is not a finite number");
        V = TFormValue::MakeFloat(f);
        return true;
    }
    case tkString: {
        String s = Prop->GetStr(Instance, index);
        if (Ancestor ? s == Prop->GetStr(Ancestor, index) : s.empty()) return false;
        V = TFormValue::MakeString(std::move(s));
        return true;
    }
    case tkCollection: {
        auto* coll = dynamic_cast<TCollection*>(Prop->GetObj(Instance, index));
        if (!coll) return false;
        V = CollectionValue(coll);
        if (Ancestor) {
            auto* ancestorColl = dynamic_cast<TCollection*>(Prop->GetObj(Ancestor, index));
            if (ancestorColl && V == CollectionValue(ancestorColl)) return false;
        } else if (coll->GetCount() == 0) {
            return false;
        }
        return true;
    }
    case tkComponent: {
        auto* target = dynamic_cast<TComponent*>(Prop->GetObj(Instance, index));
        if (Ancestor) {
            auto* a = dynamic_cast<TComponent*>(Prop->GetObj(Ancestor, index));
            if ((!target && !a) || (target && a && SameText(target->GetName(), a->GetName()))) return false;
        } else if (!target) {
            return false;
        }
        V = TFormValue::MakeIdent(target ? ReferenceName(target) : String("nil"));
        return true;
    }
    case tkMethod: {
        auto handlerName = [Prop](TPersistent* obj) {
            return Prop->IsAssigned(obj, Prop->Index) ? obj->GetEventHandlerName(Prop->Name) : String();
        };
        String name = handlerName(Instance);
        if (Ancestor ? name == handlerName(Ancestor) : name.empty()) return false;
        V = TFormValue::MakeIdent(name.empty() ? String("nil") : name);
        return true;
    }
    case tkClass: return false;   // handled by WriteObjectProperties
    }
    return false;
}

TFormValue TWriter::CollectionValue(TCollection* Collection) {
    TFormValue v;
    v.Kind = fvCollection;
    for (int i = 0; i < Collection->GetCount(); ++i) {
        TFormItem item;
        // Items are compared with defaults: reading rebuilds the whole collection.
        WriteObjectProperties(Collection->GetItem(i), nullptr, String(), item.Properties);
        v.Items.push_back(std::move(item));
    }
    return v;
}

String TWriter::ReferenceName(TComponent* Target) const {
    if (Target->GetName().empty())
        throw EWriteError("A reference to an unnamed " + Target->ClassName() + " cannot be written");
    TComponent* owner = Target->GetOwner();
    if (Target == FLookupRoot || owner == FLookupRoot) return Target->GetName();
    if (Target == FRoot || owner == FRoot) {
        // From inside a frame, a root component whose name the frame also uses
        // must be qualified: the reader looks in the frame first.
        if (FLookupRoot != FRoot && FLookupRoot->FindComponent(Target->GetName()) && !FRoot->GetName().empty())
            return FRoot->GetName() + "." + Target->GetName();
        return Target->GetName();
    }
    if (!owner || owner->GetName().empty())
        throw EWriteError("A reference to " + Target->GetName() + ", which has no named owner, cannot be written");
    return owner->GetName() + "." + Target->GetName();
}

// ---------------------------------------------------------------------------
// DefineProperties and the value API
// ---------------------------------------------------------------------------

void TWriter::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData, bool HasData) {
    (void)ReadData;
    if (!HasData || !WriteData || !FOut) return;
    std::vector<TFormValue> values;
    size_t savedBase = FSinkBase;
    FSink.push_back(&values);
    FSinkBase = FSink.size();
    auto restore = ScopeExit([&] {
        FSink.resize(FSinkBase - 1);
        FSinkBase = savedBase;
    });
    WriteData(this);
    if (FSink.size() != FSinkBase) throw EWriteError("Property " + Name + ": list not closed");
    if (values.size() != 1)
        throw EWriteError("Property " + Name + " wrote " + IntToStr(static_cast<int64_t>(values.size())) + " values instead of one");
    FOut->push_back(TFormProperty{FPrefix + Name, std::move(values[0]), 0});
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                   bool HasData) {
    (void)ReadData;
    if (!HasData || !WriteData || !FOut) return;
    TMemoryStream stream;
    WriteData(&stream);
    TFormValue v;
    v.Kind = fvBinary;
    v.Text.assign(reinterpret_cast<const char*>(stream.GetMemory()), static_cast<size_t>(stream.GetSize()));
    FOut->push_back(TFormProperty{FPrefix + Name, std::move(v), 0});
}

void TWriter::Emit(TFormValue Value) {
    if (FSink.empty() || FSink.size() < FSinkBase) throw EWriteError("A value was written outside a property");
    FSink.back()->push_back(std::move(Value));
}

void TWriter::WriteInteger(int64_t Value) { Emit(TFormValue::MakeInteger(Value)); }
void TWriter::WriteBoolean(bool Value) { Emit(TFormValue::MakeIdent(Value ? "True" : "False")); }

void TWriter::WriteFloat(long double Value) {
    if (!std::isfinite(Value)) throw EWriteError("A float value that is not finite cannot be written");
    Emit(TFormValue::MakeFloat(Value));
}

void TWriter::WriteString(const String& Value) { Emit(TFormValue::MakeString(Value)); }

void TWriter::WriteIdent(const String& Value) {
    if (!IsValidIdent(Value, true)) throw EWriteError("'" + Value + "' is not an identifier");
    Emit(TFormValue::MakeIdent(Value));
}

void TWriter::WriteChar(Char Value) {
    if (Value > 0x10FFFF) throw EWriteError("Invalid character");
    Emit(TFormValue::MakeString(Utf8Encode(Value)));
}

void TWriter::WriteSet(const TEnumInfo& Info, uint64_t Bits) {
    TFormValue v;
    v.Kind = fvSet;
    for (int i = 0; i < 64; ++i) {
        if (!(Bits & (uint64_t(1) << i))) continue;
        const String* name = Info.NameOf(i);
        if (!name) throw EWriteError("Set element " + IntToStr(i) + " of " + Info.TypeName + " has no name");
        v.Elements.push_back(*name);
    }
    Emit(std::move(v));
}

void TWriter::WriteBinary(const String& Bytes) {
    TFormValue v;
    v.Kind = fvBinary;
    v.Text = Bytes;
    Emit(std::move(v));
}

void TWriter::WriteListBegin() {
    TFormValue v;
    v.Kind = fvList;
    Emit(std::move(v));
    FSink.push_back(&FSink.back()->back().List);
}

void TWriter::WriteListEnd() {
    if (FSink.size() <= FSinkBase) throw EWriteError("List end without list begin");
    FSink.pop_back();
}

// ---------------------------------------------------------------------------
// Convenience
// ---------------------------------------------------------------------------

String WriteComponentToText(TComponent* Root, TComponent* Ancestor) {
    TWriter writer;
    return PrintForm(writer.WriteDescendent(Root, Ancestor));
}

void WriteFileReplacing(const String& FileName, std::string_view Text) {
    // Written beside the file, then renamed over it: a failure at any step
    // leaves the previous file as it was.
    String temp = FileName + ".tmp~";
    try {
        TFileStream file(temp, fmCreate);
        file.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
    if (std::rename(temp.c_str(), FileName.c_str()) != 0) {
        String reason = std::strerror(errno);
        std::remove(temp.c_str());
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    }
}

void WriteComponentToFile(const String& FileName, TComponent* Root, TComponent* Ancestor) {
    // Built in full first, so a tree that cannot be written touches no file.
    WriteFileReplacing(FileName, WriteComponentToText(Root, Ancestor));
}

void TStream::WriteComponent(TComponent* Instance) { WriteDescendent(Instance, nullptr); }

void TStream::WriteDescendent(TComponent* Instance, TComponent* Ancestor) {
    String text = WriteComponentToText(Instance, Ancestor);
    WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

} // namespace vcl
