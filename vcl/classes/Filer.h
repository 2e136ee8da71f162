// Filer: TFiler, TReader and TWriter — component trees to and from form files.
// (File map of the folder: see TypInfo.h. Implementations: Reader.cpp, Writer.cpp.)
//
// Both work on the FormText tree (FormText.h): the reader walks a parsed tree
// and applies it to components; the writer builds a tree and prints it.
//
// Reading (TReader::ReadRootComponent), in this order:
//   1. the root (given, or created from the file's class name) enters csLoading
//      and csReading; every component read after it likewise;
//   2. each `object` is created through the class registry (RegisterClass) with
//      the reader's owner, named, given its parent (SetParentComponent) and
//      child order; `inherited` names one the owner already has; `inline` makes
//      a frame that owns what is read inside it;
//   3. properties are applied in file order through the published-property RTTI;
//      a name that is not published is offered to DefineProperties; qualified
//      names walk sub-objects (Title.Font.Style); collections are cleared and
//      rebuilt; events bind to handlers of the root's method table;
//   4. component references are resolved after the whole file (by name in the
//      inline frame, then in the root; "Other.Name" through the global lookup);
//   5. csReading is cleared and Loaded() called on every component read, in order.
// Any failure — malformed text, unknown class (EClassNotFound), unknown property,
// wrong value kind, a setter's own exception, an unresolved reference (EReadError)
// — raises with "Line N: ..." naming the object and property; every component
// the reader created is freed and a given root leaves csLoading/csReading.
// The reader runs no code but registered constructors, setters, DefineProperties
// read procedures and Loaded.
//
// Writing (TWriter::WriteDescendent): the root, then its children as
// root->GetChildren gives them; per object its published properties that are
// stored and differ from the default (or from the ancestor's value) in
// declaration order, then its DefineProperties entries. Sub-objects are written
// as qualified names; collections as whole lists of items (compared with no
// ancestor, since reading rebuilds them); component references by name; events
// by the handler name bound to them (GetEventHandlerName). With an ancestor
// root, a child that the ancestor also has (same name) is written as
// `inherited` with only its differences.
//
// Write -> read -> write gives the same text byte for byte. For a root whose
// constructor makes components, pass a fresh instance as the Ancestor so they
// are written as `inherited` (inline frames get a fresh instance automatically).
//
// Extra form-file properties (a grid's "BandCount" and "BandHeights"):
//
//     void TMyGrid::DefineProperties(vcl::TFiler* Filer) {
//         inherited::DefineProperties(Filer);
//         auto* ancestor = dynamic_cast<TMyGrid*>(Filer->GetAncestor());
//         Filer->DefineProperty("BandCount",
//             [this](vcl::TReader* R) { SetBandCount(R->ReadInteger()); },
//             [this](vcl::TWriter* W) { W->WriteInteger(FBandCount); },
//             ancestor ? ancestor->FBandCount != FBandCount : FBandCount != 1);
//         Filer->DefineProperty("BandHeights",
//             [this](vcl::TReader* R) {
//                 R->ReadListBegin();
//                 for (int i = 0; i < FBandCount; ++i) SetBandHeights(i, R->ReadInteger());
//                 R->ReadListEnd();     // raises when the file holds more values
//             },
//             [this](vcl::TWriter* W) {
//                 W->WriteListBegin();
//                 for (int i = 0; i < FBandCount; ++i) W->WriteInteger(GetBandHeights(i));
//                 W->WriteListEnd();
//             },
//             FBandHeights != nullptr);
//     }
//
// Events: the root's method table names the handlers a form file may bind:
//     form->RegisterMethod("Grid1TitleClick", TNotifyEvent([form](TObject* s) { ... }));
// `OnTitleClick = Grid1TitleClick` then assigns that value (the event's exact
// std::function type); the writer writes back the name the event was bound with.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/classes/FormText.h"
#include "vcl/classes/Streams.h"

namespace vcl {

class TReader;
class TWriter;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
    VCL_DECLARE_CLASS(TFiler, TObject)
public:
    // The ancestor of the object whose properties are being handled (nullptr:
    // compare with defaults). Valid inside DefineProperties.
    TPersistent* GetAncestor() const { return FAncestor; }
    void SetAncestor(TPersistent* Value) { FAncestor = Value; }
    TComponent* GetRoot() const { return FRoot; }

    // An extra property Name of the object in DefineProperties. The reader calls
    // ReadData when the file holds Name; the writer calls WriteData when HasData,
    // which must write exactly one value (a list counts as one).
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // The same for raw bytes, written as a `{ ... }` block.
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                      bool HasData) = 0;

protected:
    // Lets the filers call the protected DefineProperties of any persistent.
    static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }

    TPersistent* FAncestor = nullptr;
    TComponent* FRoot = nullptr;
};

// Resolves "Form2.Button1"-style references to components of other roots
// (nullptr when unknown). None is installed by default.
using TFindGlobalComponent = std::function<TComponent*(std::string_view Name)>;
void SetFindGlobalComponent(TFindGlobalComponent Find);

// The budget of TReader::ChargeAllocation for one read, a process setting:
// DefaultMaxReadAllocation (512 MB) until changed; values below 1 restore it.
constexpr int64_t DefaultMaxReadAllocation = int64_t(512) << 20;
int64_t GetMaxReadAllocation();
void SetMaxReadAllocation(int64_t Bytes);

class TReader : public TFiler {
    VCL_DECLARE_CLASS(TReader, TFiler)
public:
    explicit TReader(const TFormObject& Tree) : FTree(Tree) {}
    ~TReader() override;

    // Reads the tree into Root; with Root nullptr, creates the root from the
    // file's class (the caller owns the result). Returns the root.
    TComponent* ReadRootComponent(TComponent* Root);

    // ---- values, for DefineProperty read procedures ----
    // Each reads the next value and raises EReadError (with the line) when it is
    // of another kind.
    int ReadInteger();          // also checks the 32-bit range
    int64_t ReadInt64();
    bool ReadBoolean();
    long double ReadFloat();    // an integer is accepted
    String ReadString();
    String ReadIdent();
    Char ReadChar();            // a one-character string
    uint64_t ReadSet(const TEnumInfo& Info);
    String ReadBinary();        // the raw bytes of a { } block
    void ReadListBegin();
    void ReadListEnd();         // EReadError when values are left in the list
    bool EndOfList() const;
    // The kind of the next value; EReadError when there is none.
    TFormValueKind NextValue() const;

    // ---- what one read may make the process allocate ----
    // Components that decode data while they are read (pictures, image lists)
    // charge the bytes they keep here, up to Loaded; past GetMaxReadAllocation()
    // bytes for the whole read, EReadError naming What. Bytes < 0 is refused too.
    void ChargeAllocation(int64_t Bytes, const String& What);

    // The component being read (DefineProperties may need it), its owner and parent.
    TComponent* GetOwner() const { return FOwner; }
    TComponent* GetParent() const { return FParent; }

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

private:
    struct Fixup {
        TPersistent* Instance;
        const TPropInfo* Prop;
        String Name;
        int Line;
        String Path;                 // "Grid1.Columns[0].Link" for messages
        TCollectionItem* Item;       // innermost collection item holding Instance, or nullptr
        TComponent* LookupRoot;      // the inline frame or root the reference lives in
    };
    struct Cursor {
        const TFormValue* Values;    // Count values from here
        size_t Count;
        size_t Index;                // next value to read
    };

    void ReadObject(TComponent* Instance, const TFormObject& Node);
    void ReadChild(const TFormObject& Node);
    void ReadPropertyNode(TPersistent* Instance, const TFormProperty& Node);
    void ApplyValue(TPersistent* Instance, const TPropInfo* Prop, const TFormValue& Value);
    void ReadCollection(TCollection* Collection, const TFormValue& Value);
    void ResolveFixups();
    const TFormValue& Next(const char* Expected);
    const TFormValue* Peek() const;
    [[noreturn]] void PropertyError(const String& What) const;
    [[noreturn]] void ValueError(const TFormValue& Value, const String& What) const;
    String CurrentPath() const;

    const TFormObject& FTree;
    TComponent* FOwner = nullptr;         // owner of components read now (root or inline frame)
    TComponent* FParent = nullptr;        // parent of components read now
    TComponent* FLookupRoot = nullptr;    // where references are resolved first
    std::vector<TComponent*> FCreated;    // created by this reader, in creation order (freed on failure)
    std::vector<TComponent*> FLoaded;     // read, in order: Loaded() goes to each
    std::vector<int> FLoadedLines;        // line of FLoaded[i]'s object (its Loaded errors name it)
    std::vector<Fixup> FFixups;
    std::vector<Cursor> FCursor;          // value cursor for the Read* calls
    std::vector<TCollectionItem*> FItems; // collection items being read (innermost last)
    String FPropName;                     // the property offered to DefineProperties
    bool FPropHandled = false;
    int FLine = 0;                        // line of the property being read
    String FObjectPath;                   // "Form1.Grid1" of the object being read
    String FPropPath;                     // "Columns[0].Title.Caption" of the property being read
    String FPathPrefix;                   // "Columns[0]." while reading an item's properties
    int64_t FAllocated = 0;               // bytes charged by ChargeAllocation so far
};

class TWriter : public TFiler {
    VCL_DECLARE_CLASS(TWriter, TFiler)
public:
    TWriter() = default;
    ~TWriter() override;

    // The tree of Root, its properties compared with Ancestor's (may be nullptr).
    TFormObject WriteDescendent(TComponent* Root, TComponent* Ancestor);
    // The properties of one persistent as WriteDescendent writes them (published,
    // then DefineProperties), compared with Ancestor (may be nullptr). For tests
    // and tools that stream a single object.
    std::vector<TFormProperty> WriteProperties(TPersistent* Instance, TPersistent* Ancestor);

    // ---- values, for DefineProperty write procedures ----
    void WriteInteger(int64_t Value);
    void WriteBoolean(bool Value);
    void WriteFloat(long double Value);     // EWriteError for NaN / infinity
    void WriteString(const String& Value);
    void WriteIdent(const String& Value);   // EWriteError when not an identifier
    void WriteChar(Char Value);
    void WriteSet(const TEnumInfo& Info, uint64_t Bits);
    void WriteBinary(const String& Bytes);
    void WriteListBegin();
    void WriteListEnd();

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

private:
    void WriteComponent(TComponent* Component, TComponent* AncestorComponent, TFormObject& Node, TComponent* LookupRoot);
    void WriteObjectProperties(TPersistent* Instance, TPersistent* Ancestor, const String& Prefix,
                               std::vector<TFormProperty>& Out);
    bool WritePublished(TPersistent* Instance, TPersistent* Ancestor, const TPropInfo* Prop, TFormValue& Value);
    TFormValue CollectionValue(TCollection* Collection);
    String ReferenceName(TComponent* Target) const;
    void Emit(TFormValue Value);

    std::vector<TFormProperty>* FOut = nullptr;   // where DefineProperty entries go
    String FPrefix;                                // "Title.Font." of the object in DefineProperties
    std::vector<std::vector<TFormValue>*> FSink;  // value destinations; back() receives
    TComponent* FLookupRoot = nullptr;             // references inside it are written unqualified
    TComponent* FAncestorRoot = nullptr;           // where ancestors of children are looked up by name
    size_t FSinkBase = 0;                          // FSink depth when the current DefineProperty began
};

// ---------------------------------------------------------------------------
// Convenience: whole component trees from and to text, files and streams
// ---------------------------------------------------------------------------

// Root nullptr: creates the root from the file's class (the caller owns it).
TComponent* ReadComponentFromText(std::string_view Text, TComponent* Root = nullptr);
// Errors keep their class and start with "<FileName>: Line N: ...".
TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root = nullptr);
String WriteComponentToText(TComponent* Root, TComponent* Ancestor = nullptr);
// Replaces FileName only once the whole text is written (via FileName + ".tmp~").
void WriteComponentToFile(const String& FileName, TComponent* Root, TComponent* Ancestor = nullptr);
// Writes Text as the whole of FileName through a file beside it renamed over
// it: the old file stays as it was when any step fails (EFCreateError,
// EWriteError).
void WriteFileReplacing(const String& FileName, std::string_view Text);

} // namespace vcl
