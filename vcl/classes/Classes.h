// Classes: TPersistent, TComponent, TCollection / TCollectionItem.
// (File map of the folder: see TypInfo.h. Implementations: Persistent.cpp,
// Component.cpp, Collection.cpp.)
//
// Declaring a persistent class with published properties: see the example at
// the top of vcl/classes/TypInfo.h. The short version:
//
//     class TFont : public vcl::TPersistent {          // header
//         VCL_DECLARE_CLASS(TFont, vcl::TPersistent)
//     public:
//         TFont();
//         int GetSize() const;  void SetSize(int Value);
//         void Assign(vcl::TPersistent* Source) override;
//     };
//     VCL_CLASS_INFO(TFont) {                          // .cpp
//         P.Integer("Size", &TFont::GetSize, &TFont::SetSize).Default(8);
//     }
//
// Ownership. A component is owned by its Owner and deleted with it; deleting a
// component removes it from its owner. Sub-objects (a TFont, a TCollection) are
// members owned by their object. Component references that are not owned are
// raw pointers, cleared in Notification(AComponent, opRemove): the owner sends
// that notice to every component it owns, and FreeNotification extends it to a
// component of another owner.
//
// Destruction protocol. Free() (or FreeAndNil) sends the removal notices while
// the object is whole, so a receiver may dynamic_cast AComponent. With a plain
// `delete` the notices come from ~TComponent, when only the TComponent part is
// left: receivers must then compare pointers only (which is all a reference
// holder needs). Owned components are always freed through Free().
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/classes/TypInfo.h"

namespace vcl {

class TFiler;
class TReader;
class TWriter;

// An identifier: a letter or '_' first, then letters, digits, '_' (ASCII).
// With AllowDots, also dotted sequences of identifiers ("Form1.Button1").
bool IsValidIdent(std::string_view Ident, bool AllowDots = false);

// Horizontal placement of a text: controls, fields and grid columns share it.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
extern const TEnumInfo TAlignmentInfo;

// ---------------------------------------------------------------------------
// TPersistent
// ---------------------------------------------------------------------------

// The Assign error: "Cannot assign a %s to a %s" (source class name or "nil",
// then the target's class name).
extern const char* const SAssignError;

class TPersistent : public TObject {
    VCL_DECLARE_CLASS(TPersistent, TObject)
public:
    TPersistent() = default;
    ~TPersistent() override;

    // Copies Source into this object. The default asks Source->AssignTo(this);
    // when neither side knows the other: EConvertError "Cannot assign a TX to a TY"
    // ("Cannot assign a nil to a TY" for a null Source).
    virtual void Assign(TPersistent* Source);
    // "Form1.Grid1.Columns[2].Title": how the designer names this object.
    virtual String GetNamePath();
    // The object this one belongs to for naming (a component's owner, an item's
    // collection, a collection's owner); nullptr when none.
    virtual TPersistent* GetOwner() const { return nullptr; }

    // The name of the handler bound to an event property, kept for writing it
    // back ("" when none). Set by the reader, by BindEvent, or by code.
    String GetEventHandlerName(std::string_view PropName) const;
    void SetEventHandlerName(std::string_view PropName, const String& HandlerName);

protected:
    // Copies this object into Dest; the default raises the Assign error.
    virtual void AssignTo(TPersistent* Dest);
    // Extra form-file properties (TFiler::DefineProperty), after the published ones.
    virtual void DefineProperties(TFiler* Filer);
    [[noreturn]] void AssignError(TPersistent* Source);

private:
    friend class TFiler;
    friend class TReader;
    friend class TWriter;
    // Event property name -> handler name; allocated on first use.
    std::unique_ptr<std::vector<std::pair<String, String>>> FEventNames;
};

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading,          // the component (or its root) is being read; setters must not lay out
    csReading,          // its properties are being read right now
    csWriting,          // it is being written
    csDestroying,       // its destructor has started
    csDesigning,        // a form designer owns it
    csAncestor,
    csUpdating,
    csFixups,           // references of it wait for the end of the file
    csFreeNotification, // it has free-notification links
    csInline,           // an inline frame
    csDesignInstance,
};
using TComponentState = Set<TComponentStateItem>;

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    VCL_DECLARE_CLASS(TComponent, TPersistent)
public:
    // AOwner (may be nullptr) owns and later deletes the new component.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    void BeforeDestruction() override;

    // ---- ownership ----
    TComponent* GetOwner() const override { return FOwner; }
    int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
    // Raises EListError when Index is outside 0 .. ComponentCount-1.
    TComponent* GetComponents(int Index) const;
    // Place in the owner's list, -1 without an owner.
    int GetComponentIndex() const;
    void SetComponentIndex(int Value);
    // Case-insensitive, among the components this one owns; nullptr when none.
    TComponent* FindComponent(std::string_view AName) const;
    // Takes AComponent over (from its previous owner, if any); checks its name is unique here.
    void InsertComponent(TComponent* AComponent);
    // Gives AComponent up without deleting it.
    void RemoveComponent(TComponent* AComponent);
    // Frees every owned component, last first.
    void DestroyComponents();

    // ---- identity ----
    const String& GetName() const { return FName; }
    // "" or a valid identifier unique (ignoring case) among the owner's components;
    // otherwise EComponentError, and the name is unchanged.
    virtual void SetName(const String& NewName);
    intptr_t GetTag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    String GetNamePath() override { return FName; }

    // ---- state ----
    TComponentState GetComponentState() const { return FComponentState; }
    // Marks this component (and, with SetChildren, its owned components) as designed.
    virtual void SetDesigning(bool Value, bool SetChildren = true);
    void SetInline(bool Value);
    // Sets csDestroying here and in every owned component.
    void Destroying();
    // Called once on every component read from a form file, after all of them
    // were read and references resolved; the default clears csLoading.
    virtual void Loaded();

    // ---- notifications ----
    // Asks for a Notification(this, opRemove) on AComponent's destruction (and
    // the other way round), for components of different owners.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);
    // AComponent was inserted into / is being removed from this component's
    // owner tree. The default passes the notice to every owned component.
    // Receivers clear their raw references to AComponent on opRemove.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // ---- form-file structure ----
    // The components written inside this one's `object ... end`. The default
    // gives, for the root, every owned component without a parent component.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    // Owner for components read inside this one (nullptr: the reader's root).
    virtual TComponent* GetChildOwner() { return nullptr; }
    // Parent for components read inside this one (nullptr: this component).
    virtual TComponent* GetChildParent() { return this; }
    // Moves Child to place Order among this component's children (`object X: T [N]`).
    virtual void SetChildOrder(TComponent* Child, int Order);
    // Components with a visual parent (controls) report it; the reader sets it.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);

    // ---- the designer's placing of a component without a visual parent ----
    // Left in the low 16 bits, Top in the high 16 (signed). Form files hold it
    // as "Left" and "Top" of a component that has no parent control.
    int32_t GetDesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }

    // ---- method table (event handlers by name, used by form files) ----
    // Handler is the event's std::function value, e.g. TNotifyEvent(...).
    void RegisterMethod(const String& Name, std::any Handler);
    virtual const std::any* FindMethod(std::string_view Name) const;

    // Raises EComponentError when an ownership invariant is broken: every owned
    // component points back here, the name index matches the names, names are
    // unique, free-notification links are mutual.
    void CheckConsistency() const;
    // Sets event PropName of Instance to this root's handler HandlerName and
    // remembers the name. EMethodNotFound for an unknown handler,
    // EReadError for a handler of the wrong type or an unknown property.
    void BindEvent(TPersistent* Instance, std::string_view PropName, const String& HandlerName);

protected:
    // Raises EComponentError when NewName is taken among this component's own components.
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateInsert(TComponent* AComponent) { (void)AComponent; }
    // Sets the name without validation (keeps the owner's name index).
    void ChangeName(const String& NewName);
    // "Left" and "Top": the design position, for components without a parent control.
    void DefineProperties(TFiler* Filer) override;

private:
    friend class TReader;
    friend class TWriter;
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void SendRemovalNotices();

    TComponent* FOwner = nullptr;          // not owned; owns this
    String FName;
    intptr_t FTag = 0;
    std::vector<TComponent*> FComponents;  // owned, in insertion order (ComponentIndex)
    // AnsiLowerCase(name) -> the owned component of that name (named ones only);
    // FindComponent and the uniqueness check read it.
    std::unordered_map<String, TComponent*> FNameIndex;
    std::vector<TComponent*> FFreeNotifies; // free-notification partners; links are mutual
    TComponentState FComponentState;
    int32_t FDesignInfo = 0;               // design position: Left low 16 bits, Top high 16
    bool FRemovalSent = false;             // removal notices already sent (Free path)
    std::vector<std::pair<String, std::any>> FMethods;  // handler name -> event value
};

// ---------------------------------------------------------------------------
// TCollection / TCollectionItem
// ---------------------------------------------------------------------------

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    VCL_DECLARE_CLASS(TCollectionItem, TPersistent)
public:
    // Appends the new item to Collection (may be nullptr). Code creating items
    // should prefer Collection->Add(), which also reports the change.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override;

    TCollection* GetCollection() const { return FCollection; }
    // Moves the item to the end of another collection (nullptr: takes it out).
    virtual void SetCollection(TCollection* Value);
    // Place in the collection, -1 without one.
    int GetIndex() const;
    // Moves the item as a list move: taken out, inserted at Value. EListError
    // when Value is out of range.
    virtual void SetIndex(int Value);
    // Unique within the collection for its lifetime, never reused.
    int GetID() const { return FID; }
    // The designer's label; the default is the class name.
    virtual String GetDisplayName();
    virtual void SetDisplayName(const String& Value);
    String GetNamePath() override;     // "Grid1.Columns[2]"
    TPersistent* GetOwner() const override;

protected:
    // Reports a change to the collection: Update(this), or Update(nullptr) for
    // AllItems. Suppressed while the collection is inside BeginUpdate.
    virtual void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;   // not owned; owns this
    int FID = 0;
};

class TCollection : public TPersistent {
    VCL_DECLARE_CLASS(TCollection, TPersistent)
public:
    // Items are created as ItemClass (a TCollectionItem class with a (TCollection*) constructor).
    explicit TCollection(TClass ItemClass);
    ~TCollection() override;

    TCollectionItem* Add();
    // Add, then move the new item to Index (0 .. Count).
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // EListError when Index is out of range.
    TCollectionItem* GetItem(int Index) const;
    // Items[Index].Assign(Value).
    void SetItem(int Index, TCollectionItem* Value);
    template <class T>
    T* ItemAs(int Index) const { return As<T>(GetItem(Index)); }
    TCollectionItem* FindItemID(int ID) const;
    TClass GetItemClass() const { return FItemClass; }

    // Changes inside a BeginUpdate/EndUpdate bracket reach Update once, at the end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int GetUpdateCount() const { return FUpdateCount; }

    // From another collection: Clear, then an Add()->Assign per source item.
    void Assign(TPersistent* Source) override;
    // Owner's name path + "." + the owner's property holding this collection.
    String GetNamePath() override;
    TPersistent* GetOwner() const override { return nullptr; }

    // Raises EListError when an index invariant is broken (every item points
    // back here, IDs unique and below the next ID).
    void CheckConsistency() const;

protected:
    // A change: Item changed, or nullptr for the whole collection. The place
    // where an owner (a grid) reacts. Not called while updating.
    virtual void Update(TCollectionItem* Item) { (void)Item; }
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) { (void)Item; (void)Action; }
    // Update(nullptr) unless updating.
    virtual void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TClass FItemClass;
    std::vector<TCollectionItem*> FItems;   // owned; item = FItems[Index]
    int FUpdateCount = 0;                   // BeginUpdate depth
    int FNextID = 0;                        // ID of the next item added
};

// A collection with an owner (the usual kind for published collections).
class TOwnedCollection : public TCollection {
    VCL_DECLARE_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;   // not owned
};

} // namespace vcl
