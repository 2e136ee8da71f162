// Reader: applies a parsed form tree to components.
//
//   ReadComponentFromText -> ParseForm -> TReader::ReadRootComponent
//     ReadRootComponent -> ReadObject(root) -> ReadPropertyNode* -> ApplyValue
//                                           -> ReadChild* -> ReadObject (recursive)
//                       -> ResolveFixups -> Loaded() on every component read
//     ApplyValue -> ReadCollection -> ReadPropertyNode per item property
//     ReadPropertyNode -> (not published) DefineProperties -> DefineProperty -> read proc
//                                                             -> Read* value cursor
// On any failure ReadRootComponent frees what it created and rethrows.
#include "vcl/classes/Filer.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

TFindGlobalComponent& GlobalFinder() {
    static TFindGlobalComponent finder;
    return finder;
}

String LinePrefix(int Line) { return "Line " + IntToStr(Line) + ": "; }

// A 32-bit value written either signed or as an unsigned bit pattern ($80000005).
bool FitsInt32Pattern(int64_t V) { return V >= INT32_MIN && V <= static_cast<int64_t>(UINT32_MAX); }
int64_t AsInt32(int64_t V) { return static_cast<int32_t>(static_cast<uint32_t>(V)); }

} // namespace

void SetFindGlobalComponent(TFindGlobalComponent Find) { GlobalFinder() = std::move(Find); }

VCL_CLASS_INFO(TFiler) {}
VCL_CLASS_INFO(TReader) {}

TReader::~TReader() = default;

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

namespace {
int64_t gMaxReadAllocation = DefaultMaxReadAllocation;
}

int64_t GetMaxReadAllocation() { return gMaxReadAllocation; }
void SetMaxReadAllocation(int64_t Bytes) { gMaxReadAllocation = Bytes < 1 ? DefaultMaxReadAllocation : Bytes; }

void TReader::ChargeAllocation(int64_t Bytes, const String& What) {
    if (Bytes < 0 || Bytes > gMaxReadAllocation - FAllocated)
        throw EReadError(What + ": the form file's images would need more than " + IntToStr(gMaxReadAllocation) +
                         " bytes of memory in all, which is refused");
    FAllocated += Bytes;
}

String TReader::CurrentPath() const {
    String path = FObjectPath;
    if (!FPropPath.empty()) path += (path.empty() ? "" : ".") + FPropPath;
    return path;
}

void TReader::PropertyError(const String& What) const {
    throw EReadError(LinePrefix(FLine) + "Error reading " + CurrentPath() + ": " + What);
}

void TReader::ValueError(const TFormValue& Value, const String& What) const {
    const_cast<TReader*>(this)->FLine = Value.Line ? Value.Line : FLine;
    PropertyError(What);
}

// ---------------------------------------------------------------------------
// The tree walk
// ---------------------------------------------------------------------------

TComponent* TReader::ReadRootComponent(TComponent* Root) {
    FLine = FTree.Line;
    bool createdRoot = false;
    if (!Root) {
        TClass cls = GetClass(FTree.ClassName);
        if (!cls) throw EClassNotFound(LinePrefix(FTree.Line) + "Class " + FTree.ClassName + " not found");
        if (!cls->IsComponentFactory())
            throw EReadError(LinePrefix(FTree.Line) + "Class " + FTree.ClassName + " is not a component class");
        Root = cls->CreateComponent(nullptr);
        createdRoot = true;
    }
    FRoot = FOwner = FParent = FLookupRoot = Root;
    try {
        Root->FComponentState += TComponentState{csLoading, csReading};
        FLoaded.push_back(Root);
        FLoadedLines.push_back(FTree.Line);
        if (!FTree.Name.empty()) {
            try {
                Root->SetName(FTree.Name);
            } catch (const EComponentError& e) {
                throw EReadError(LinePrefix(FTree.Line) + e.Message);
            }
        }
        FObjectPath = Root->GetName().empty() ? Root->ClassName() : Root->GetName();
        ReadObject(Root, FTree);
        ResolveFixups();
        for (TComponent* c : FLoaded) c->FComponentState.Exclude(csReading);
        // Loaded may create or free components; walk a copy, in read order.
        // From here the tree is complete: a failing Loaded leaves it in place
        // (a created root is still freed below), none of it still loading.
        std::vector<TComponent*> loaded;
        std::vector<int> lines;
        loaded.swap(FLoaded);
        lines.swap(FLoadedLines);
        FCreated.clear();
        for (size_t i = 0; i < loaded.size(); ++i) {
            auto notLoading = [&] {
                for (size_t k = i; k < loaded.size(); ++k) loaded[k]->FComponentState.Exclude(csLoading);
            };
            try {
                loaded[i]->Loaded();
            } catch (const EFilerError&) {
                notLoading();
                throw;
            } catch (const std::exception& e) {
                // A failure after reading is still a read error: it names the
                // line of the component that could not finish loading.
                notLoading();
                const String name = loaded[i]->GetName().empty() ? String(loaded[i]->ClassName()) : loaded[i]->GetName();
                throw EReadError(LinePrefix(lines[i]) + "Error loading " + name + ": " + e.what());
            } catch (...) {
                notLoading();
                throw;
            }
        }
    } catch (...) {
        for (TComponent* c : FLoaded) {
            if (std::find(FCreated.begin(), FCreated.end(), c) == FCreated.end())
                c->FComponentState -= TComponentState{csLoading, csReading};
        }
        // Created later means owned by (or parented in) something created earlier.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) (*it)->Free();
        FCreated.clear();
        FLoaded.clear();
        FLoadedLines.clear();
        if (createdRoot) Root->Free();
        throw;
    }
    return Root;
}

void TReader::ReadObject(TComponent* Instance, const TFormObject& Node) {
    for (const TFormProperty& p : Node.Properties) ReadPropertyNode(Instance, p);

    TComponent* savedOwner = FOwner;
    TComponent* savedParent = FParent;
    TComponent* savedLookup = FLookupRoot;
    auto restore = ScopeExit([&] {
        FOwner = savedOwner;
        FParent = savedParent;
        FLookupRoot = savedLookup;
    });
    if (Instance != FRoot && Instance->GetComponentState().Contains(csInline)) {
        FOwner = Instance;       // a frame owns what is read inside it
        FLookupRoot = Instance;
    }
    if (TComponent* owner = Instance->GetChildOwner()) FOwner = owner;
    TComponent* parent = Instance->GetChildParent();
    FParent = parent ? parent : Instance;
    for (const TFormObject& child : Node.Children) ReadChild(child);
}

void TReader::ReadChild(const TFormObject& Node) {
    FLine = Node.Line;
    FPropPath.clear();
    TClass cls = GetClass(Node.ClassName);
    if (!cls) throw EClassNotFound(LinePrefix(Node.Line) + "Class " + Node.ClassName + " not found");

    TComponent* comp = nullptr;
    if (Node.Kind == okInherited) {
        comp = Node.Name.empty() ? nullptr : FOwner->FindComponent(Node.Name);
        if (!comp)
            throw EReadError(LinePrefix(Node.Line) + "Inherited component " + Node.Name + " not found in " +
                             (FOwner->GetName().empty() ? FOwner->ClassName() : FOwner->GetName()));
        if (!comp->InheritsFrom(cls))
            throw EReadError(LinePrefix(Node.Line) + "Inherited component " + Node.Name + " is a " + comp->ClassName() +
                             ", not a " + Node.ClassName);
    } else {
        if (!cls->IsComponentFactory())
            throw EReadError(LinePrefix(Node.Line) + "Class " + Node.ClassName + " is not a component class");
        try {
            comp = cls->CreateComponent(FOwner);
        } catch (const std::exception& e) {
            throw EReadError(LinePrefix(Node.Line) + "Error creating " + Node.ClassName + ": " + e.what());
        }
        FCreated.push_back(comp);
        if (Node.Kind == okInline) comp->SetInline(true);
    }
    comp->FComponentState += TComponentState{csLoading, csReading};
    if (std::find(FLoaded.begin(), FLoaded.end(), comp) == FLoaded.end()) {
        FLoaded.push_back(comp);
        FLoadedLines.push_back(Node.Line);
    }

    String savedPath = FObjectPath;
    auto restore = ScopeExit([&] { FObjectPath = savedPath; });
    FObjectPath = Node.Name.empty() ? Node.ClassName : Node.Name;
    if (Node.Kind != okInherited) {
        try {
            if (!Node.Name.empty()) comp->SetName(Node.Name);
            if (FParent != comp) comp->SetParentComponent(FParent);
        } catch (const EFilerError&) {
            throw;
        } catch (const std::exception& e) {
            throw EReadError(LinePrefix(Node.Line) + e.what());
        }
    }
    ReadObject(comp, Node);
    if (Node.Order >= 0 && FParent && FParent != comp) FParent->SetChildOrder(comp, Node.Order);
}

void TReader::ReadPropertyNode(TPersistent* Instance, const TFormProperty& Node) {
    FLine = Node.Line;
    FPropPath = FPathPrefix + Node.Name;
    try {
        // Walk the qualified name through sub-objects: Title.Font.Style.
        TPersistent* obj = Instance;
        std::string_view rest = Node.Name;
        for (size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
            std::string_view seg = rest.substr(0, dot);
            const TPropInfo* prop = obj->ClassType()->FindProperty(seg);
            if (!prop || !(prop->Kind == tkClass || prop->Kind == tkCollection || prop->Kind == tkComponent))
                PropertyError("Property " + String(seg) + " does not exist");
            auto* sub = dynamic_cast<TPersistent*>(prop->GetObj(obj, prop->Index));
            if (!sub) PropertyError("Property " + String(seg) + " is not assigned");
            obj = sub;
            rest = rest.substr(dot + 1);
        }
        const TPropInfo* prop = obj->ClassType()->FindProperty(rest);
        if (prop && prop->IsWritable()) {
            ApplyValue(obj, prop, Node.Value);
            return;
        }
        // Not published: the object's DefineProperties may know it.
        FCursor.assign(1, Cursor{&Node.Value, 1, 0});
        FPropName = String(rest);
        FPropHandled = false;
        FAncestor = nullptr;
        auto clear = ScopeExit([this] {
            FPropName.clear();
            FCursor.clear();
        });
        CallDefineProperties(obj, this);
        if (!FPropHandled)
            PropertyError(prop ? "Property " + String(rest) + " is read-only" : "Property " + String(rest) + " does not exist");
        if (FCursor.size() != 1) PropertyError("List not closed");
        if (FCursor[0].Index != 1) PropertyError("Value not read");
    } catch (const EFilerError&) {
        throw;
    } catch (const std::exception& e) {
        PropertyError(e.what());
    }
}

void TReader::ApplyValue(TPersistent* Instance, const TPropInfo* Prop, const TFormValue& V) {
    const int index = Prop->Index;
    switch (Prop->Kind) {
    case tkInteger:
    case tkColor: {
        int64_t x = 0;
        if (V.Kind == fvInteger) {
            x = V.Integer;
        } else if (V.Kind == fvIdent && Prop->Idents && Prop->Idents->FromIdent && Prop->Idents->FromIdent(V.Text, x)) {
        } else {
            ValueError(V, "Invalid property value");
        }
        if (!FitsInt32Pattern(x)) ValueError(V, "Integer out of range");
        Prop->SetOrd(Instance, index, AsInt32(x));
        break;
    }
    case tkInt64:
        if (V.Kind != fvInteger) ValueError(V, "Invalid property value");
        Prop->SetOrd(Instance, index, V.Integer);
        break;
    case tkBoolean:
        if (V.Kind == fvIdent && SameText(V.Text, "True")) Prop->SetOrd(Instance, index, 1);
        else if (V.Kind == fvIdent && SameText(V.Text, "False")) Prop->SetOrd(Instance, index, 0);
        else ValueError(V, "Invalid property value");
        break;
    case tkEnumeration: {
        int64_t ord = 0;
        if (V.Kind != fvIdent || !Prop->EnumType->ValueOf(V.Text, ord)) ValueError(V, "Invalid property value");
        Prop->SetOrd(Instance, index, ord);
        break;
    }
    case tkSet: {
        if (V.Kind != fvSet) ValueError(V, "Invalid property value");
        uint64_t bits = 0;
        for (const String& e : V.Elements) {
            int64_t ord = 0;
            if (!Prop->EnumType->ValueOf(e, ord) || ord >= 64) ValueError(V, "Invalid set element " + e);
            bits |= uint64_t(1) << ord;
        }
        Prop->SetOrd(Instance, index, static_cast<int64_t>(bits));
        break;
    }
    case tkChar: {
        if (V.Kind == fvString && !V.Text.empty()) {
            size_t i = 0;
            Char c = Utf8Next(V.Text, i);
            if (i != V.Text.size()) ValueError(V, "Invalid property value");
            Prop->SetOrd(Instance, index, c);
        } else if (V.Kind == fvInteger && V.Integer >= 0 && V.Integer <= 0x10FFFF) {
            Prop->SetOrd(Instance, index, V.Integer);
        } else {
            ValueError(V, "Invalid property value");
        }
        break;
    }
    case tkFloat:
        if (V.Kind == fvFloat) Prop->SetFloat(Instance, index, V.Float);
        else if (V.Kind == fvInteger) Prop->SetFloat(Instance, index, static_cast<long double>(V.Integer));
        else ValueError(V, "Invalid property value");
        break;
    case tkString:
        if (V.Kind != fvString) ValueError(V, "Invalid property value");
        Prop->SetStr(Instance, index, V.Text);
        break;
    case tkClass:
    case tkCollection: {
        auto* coll = dynamic_cast<TCollection*>(Prop->GetObj(Instance, index));
        if (V.Kind != fvCollection || !coll) ValueError(V, "Invalid property value");
        ReadCollection(coll, V);
        break;
    }
    case tkComponent:
        if (V.Kind != fvIdent) ValueError(V, "Invalid property value");
        if (SameText(V.Text, "nil")) {
            Prop->SetObj(Instance, index, nullptr);
        } else {
            FFixups.push_back(Fixup{Instance, Prop, V.Text, V.Line ? V.Line : FLine, CurrentPath(),
                                    FItems.empty() ? nullptr : FItems.back(), FLookupRoot});
        }
        break;
    case tkMethod: {
        if (V.Kind != fvIdent) ValueError(V, "Invalid property value");
        if (SameText(V.Text, "nil")) {
            Prop->ClearHandler(Instance, index);
            Instance->SetEventHandlerName(Prop->Name, String());
            break;
        }
        const std::any* handler = FLookupRoot->FindMethod(V.Text);
        if (!handler && FLookupRoot != FRoot) handler = FRoot->FindMethod(V.Text);
        if (!handler)
            throw EMethodNotFound(LinePrefix(FLine) + "Error reading " + CurrentPath() + ": Method " + V.Text + " not found");
        if (!Prop->SetHandler(Instance, index, *handler))
            ValueError(V, "Method " + V.Text + " does not fit event " + Prop->Name);
        Instance->SetEventHandlerName(Prop->Name, V.Text);
        break;
    }
    }
}

void TReader::ReadCollection(TCollection* Collection, const TFormValue& Value) {
    Collection->BeginUpdate();
    auto end = ScopeExit([Collection] { Collection->EndUpdate(); });
    // References recorded for items about to go must not outlive them.
    for (int i = 0; i < Collection->GetCount(); ++i) {
        TCollectionItem* old = Collection->GetItem(i);
        std::erase_if(FFixups, [old](const Fixup& f) { return f.Item == old; });
    }
    Collection->Clear();
    String base = FPropPath;
    String savedPrefix = FPathPrefix;
    auto restore = ScopeExit([&] {
        FPathPrefix = savedPrefix;
        FPropPath = base;
    });
    for (size_t i = 0; i < Value.Items.size(); ++i) {
        const TFormItem& node = Value.Items[i];
        FLine = node.Line;
        FPathPrefix = base + "[" + IntToStr(static_cast<int64_t>(i)) + "].";
        FPropPath = base + "[" + IntToStr(static_cast<int64_t>(i)) + "]";
        TCollectionItem* item = Collection->Add();
        FItems.push_back(item);
        auto pop = ScopeExit([this] { FItems.pop_back(); });
        for (const TFormProperty& p : node.Properties) ReadPropertyNode(item, p);
    }
}

void TReader::ResolveFixups() {
    for (const Fixup& f : FFixups) {
        auto fail = [&](const String& What) {
            throw EReadError(LinePrefix(f.Line) + "Error reading " + f.Path + ": " + What);
        };
        auto inRoot = [](TComponent* root, std::string_view name) -> TComponent* {
            if (!root) return nullptr;
            if (TComponent* c = root->FindComponent(name)) return c;
            return SameText(root->GetName(), name) ? root : nullptr;
        };
        TComponent* target = nullptr;
        std::string_view name = f.Name;
        size_t dot = name.find('.');
        if (dot == std::string_view::npos) {
            target = inRoot(f.LookupRoot, name);
            if (!target && f.LookupRoot != FRoot) target = inRoot(FRoot, name);
            if (!target && GlobalFinder()) target = GlobalFinder()(name);
        } else {
            // Owner.Name[.Name...]: this root, or another root found globally.
            std::string_view head = name.substr(0, dot);
            TComponent* scope = SameText(FRoot->GetName(), head) ? FRoot : nullptr;
            if (!scope && GlobalFinder()) scope = GlobalFinder()(head);
            std::string_view rest = name.substr(dot + 1);
            while (scope && !rest.empty()) {
                size_t d = rest.find('.');
                scope = scope->FindComponent(rest.substr(0, d));
                rest = d == std::string_view::npos ? std::string_view() : rest.substr(d + 1);
            }
            target = scope;
        }
        if (!target) fail("Component " + f.Name + " not found");
        if (!target->InheritsFrom(f.Prop->PropClass()))
            fail("Component " + f.Name + " is a " + target->ClassName() + ", not a " + f.Prop->PropClass()->ClassName());
        try {
            f.Prop->SetObj(f.Instance, f.Prop->Index, target);
        } catch (const EFilerError&) {
            throw;
        } catch (const std::exception& e) {
            fail(e.what());
        }
    }
    FFixups.clear();
}

// ---------------------------------------------------------------------------
// DefineProperties
// ---------------------------------------------------------------------------

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData, bool HasData) {
    (void)WriteData;
    (void)HasData;
    if (FPropHandled || FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
    FPropHandled = true;
    ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                   bool HasData) {
    (void)WriteData;
    (void)HasData;
    if (FPropHandled || FPropName.empty() || !ReadData || !SameText(Name, FPropName)) return;
    FPropHandled = true;
    String bytes = ReadBinary();
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
    ReadData(&stream);
}

// ---------------------------------------------------------------------------
// The value cursor
// ---------------------------------------------------------------------------

const TFormValue* TReader::Peek() const {
    if (FCursor.empty()) return nullptr;
    const Cursor& c = FCursor.back();
    return c.Index < c.Count ? &c.Values[c.Index] : nullptr;
}

const TFormValue& TReader::Next(const char* Expected) {
    const TFormValue* v = Peek();
    if (!v) PropertyError(String(Expected) + " expected, found the end of the " + (FCursor.size() > 1 ? "list" : "value"));
    ++FCursor.back().Index;
    if (v->Line) FLine = v->Line;
    return *v;
}

TFormValueKind TReader::NextValue() const {
    const TFormValue* v = Peek();
    if (!v) PropertyError("No more values");
    return v->Kind;
}

bool TReader::EndOfList() const { return Peek() == nullptr; }

int TReader::ReadInteger() {
    const TFormValue& v = Next("Integer");
    if (v.Kind != fvInteger) ValueError(v, "Integer expected");
    if (!FitsInt32Pattern(v.Integer)) ValueError(v, "Integer out of range");
    return static_cast<int>(AsInt32(v.Integer));
}

int64_t TReader::ReadInt64() {
    const TFormValue& v = Next("Integer");
    if (v.Kind != fvInteger) ValueError(v, "Integer expected");
    return v.Integer;
}

bool TReader::ReadBoolean() {
    const TFormValue& v = Next("Boolean");
    if (v.Kind == fvIdent && SameText(v.Text, "True")) return true;
    if (v.Kind == fvIdent && SameText(v.Text, "False")) return false;
    ValueError(v, "Boolean expected");
}

long double TReader::ReadFloat() {
    const TFormValue& v = Next("Float");
    if (v.Kind == fvFloat) return v.Float;
    if (v.Kind == fvInteger) return static_cast<long double>(v.Integer);
    ValueError(v, "Float expected");
}

String TReader::ReadString() {
    const TFormValue& v = Next("String");
    if (v.Kind != fvString) ValueError(v, "String expected");
    return v.Text;
}

String TReader::ReadIdent() {
    const TFormValue& v = Next("Identifier");
    if (v.Kind != fvIdent) ValueError(v, "Identifier expected");
    return v.Text;
}

Char TReader::ReadChar() {
    const TFormValue& v = Next("Character");
    if (v.Kind == fvString && !v.Text.empty()) {
        size_t i = 0;
        Char c = Utf8Next(v.Text, i);
        if (i == v.Text.size()) return c;
    }
    ValueError(v, "Character expected");
}

uint64_t TReader::ReadSet(const TEnumInfo& Info) {
    const TFormValue& v = Next("Set");
    if (v.Kind != fvSet) ValueError(v, "Set expected");
    uint64_t bits = 0;
    for (const String& e : v.Elements) {
        int64_t ord = 0;
        if (!Info.ValueOf(e, ord) || ord >= 64) ValueError(v, "Invalid set element " + e);
        bits |= uint64_t(1) << ord;
    }
    return bits;
}

String TReader::ReadBinary() {
    const TFormValue& v = Next("Binary data");
    if (v.Kind != fvBinary) ValueError(v, "Binary data expected");
    return v.Text;
}

void TReader::ReadListBegin() {
    const TFormValue& v = Next("List");
    if (v.Kind != fvList) ValueError(v, "List expected");
    FCursor.push_back(Cursor{v.List.data(), v.List.size(), 0});
}

void TReader::ReadListEnd() {
    if (FCursor.size() <= 1) PropertyError("List end without list begin");
    if (const TFormValue* v = Peek()) ValueError(*v, "End of list expected");
    FCursor.pop_back();
}

// ---------------------------------------------------------------------------
// Convenience
// ---------------------------------------------------------------------------

TComponent* ReadComponentFromText(std::string_view Text, TComponent* Root) {
    TFormObject tree = ParseForm(Text);
    TReader reader(tree);
    return reader.ReadRootComponent(Root);
}

TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root) {
    TFileStream file(FileName, fmOpenRead);
    // The same error classes, with the file named in front of "Line N: ...".
    String prefix = FileName + ": ";
    try {
        return file.ReadComponent(Root);
    } catch (const EParserError& e) {
        throw EParserError(prefix + e.Message);
    } catch (const EMethodNotFound& e) {
        throw EMethodNotFound(prefix + e.Message);
    } catch (const EReadError& e) {
        throw EReadError(prefix + e.Message);
    } catch (const EClassNotFound& e) {
        throw EClassNotFound(prefix + e.Message);
    }
}

TComponent* TStream::ReadComponent(TComponent* Instance) {
    String text;
    char buf[64 * 1024];
    for (int64_t n; (n = Read(buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    return ReadComponentFromText(text, Instance);
}

} // namespace vcl
