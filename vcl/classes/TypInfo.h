// TypInfo: TObject, class metadata, the class registry and published-property RTTI.
//
// File map (vcl/classes):
//   Errors.h                    the layer's exception classes
//   TypInfo.h / TypInfo.cpp     TObject, TClassInfo, TPropInfo, TClassBuilder, registry   <- this file
//   Classes.h                   TPersistent, TComponent, TCollection (Persistent.cpp,
//                               Component.cpp, Collection.cpp)
//   StringList.h / .cpp         TStrings, TStringList
//   Streams.h / .cpp            TStream, TMemoryStream, TFileStream, TStringStream
//   FormText.h / .cpp           form-file text: parse into a TFormObject tree, print it back
//   Filer.h                     TFiler, TReader, TWriter and the read/write helpers
//                               (Reader.cpp, Writer.cpp)
//
// ---------------------------------------------------------------------------
// How to declare a class with published properties
// ---------------------------------------------------------------------------
// In the header, put VCL_DECLARE_CLASS first in the class body (it leaves the
// access at `private:`):
//
//     enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
//     extern const vcl::TEnumInfo TAlignInfo;            // names by ordinal
//     enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
//     using TFontStyles = vcl::Set<TFontStyle>;
//     extern const vcl::TEnumInfo TFontStyleInfo;
//
//     class TWidget : public vcl::TComponent {
//         VCL_DECLARE_CLASS(TWidget, vcl::TComponent)
//     public:
//         explicit TWidget(vcl::TComponent* AOwner);    // (TComponent*) => creatable by name
//         int GetWidth() const;            void SetWidth(int Value);
//         TAlign GetAlign() const;         void SetAlign(TAlign Value);
//         TFontStyles GetStyle() const;    void SetStyle(TFontStyles Value);
//         vcl::String GetCaption() const;  void SetCaption(const vcl::String& Value);
//         int GetColor(int Index) const;   void SetColor(int Index, int Value);  // shared indexed accessor
//         TFont* GetFont() const;          void SetFont(TFont* Value);   // owned sub-object (TPersistent)
//         TWidget* GetBuddy() const;       void SetBuddy(TWidget* Value); // component reference
//         TItems* GetItems() const;        // owned TCollection
//         vcl::TNotifyEvent GetOnClick() const; void SetOnClick(vcl::TNotifyEvent Value);
//         bool IsCaptionStored() const;
//     };
//
// In the .cpp (inside the class's namespace), one line per property, in the
// order the form file writes them:
//
//     const vcl::TEnumInfo TAlignInfo{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
//     VCL_CLASS_INFO(TWidget) {
//         P.Integer("Width", &TWidget::GetWidth, &TWidget::SetWidth).Default(64);
//         P.Enum("Align", &TWidget::GetAlign, &TWidget::SetAlign, TAlignInfo).Default(alNone);
//         P.SetOf("Style", &TWidget::GetStyle, &TWidget::SetStyle, TFontStyleInfo).Default(TFontStyles{});
//         P.String("Caption", &TWidget::GetCaption, &TWidget::SetCaption).Stored(&TWidget::IsCaptionStored);
//         P.Color("BandLine", &TWidget::GetColor, &TWidget::SetColor, ColorIdents).Indexed(0).Default(0xC0C0C0);
//         P.Object("Font", &TWidget::GetFont, &TWidget::SetFont);
//         P.Component("Buddy", &TWidget::GetBuddy, &TWidget::SetBuddy);
//         P.Collection("Items", &TWidget::GetItems);
//         P.Event("OnClick", &TWidget::GetOnClick, &TWidget::SetOnClick);
//     }
//     // and once at start-up, so form files can create it by name:
//     vcl::RegisterClass<TWidget>();
//
// Accessors may be const or non-const member functions, data members (`&TWidget::FWidth`),
// or lambdas taking `TWidget*` (and an index for indexed properties); the setter may be
// omitted (`nullptr`) for a read-only property, which form files then never write.
// Values convert to the accessors' own types (enums, Set<E>, bool, char32_t, pointers).
//
// Defaults follow the form-file rules: an ordinal property (integer, boolean, enum,
// set, char, colour) without .Default() is always written; int64 and float are
// written when not 0; a string when not empty; .NoDefault() forces writing.
// .Stored(false) or .Stored(&T::IsXStored) decides whether it is written at all.
//
// A class without published properties still needs its class info:
//     VCL_CLASS_INFO(TPlain) {}
//
// Checked casts: vcl::As<T>(obj) raises EInvalidCast; vcl::Is<T>(obj) tests.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "vcl/classes/Errors.h"
#include "vcl/rtl/Set.h"
#include "vcl/rtl/SysUtils.h"

namespace vcl {

class TObject;
class TClassInfo;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
template <class C> class TClassBuilder;

// A class's metadata object; one per class, alive for the whole process.
using TClass = const TClassInfo*;

// ---------------------------------------------------------------------------
// TObject
// ---------------------------------------------------------------------------

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The metadata of the static type (T::StaticClass()) and of the dynamic type.
    static TClass StaticClass();
    virtual TClass ClassType() const;

    String ClassName() const;
    TClass ClassParent() const;        // nullptr for TObject
    bool InheritsFrom(TClass AClass) const;   // true for the class itself

    // Runs BeforeDestruction while the object is still whole, then deletes it.
    // Prefer it to `delete` for components: their removal notices then reach
    // receivers while the dynamic type is intact.
    void Free();
    virtual void BeforeDestruction() {}
};

// Frees *P (when not null) and sets it to nullptr first.
template <class T>
void FreeAndNil(T*& P) {
    T* obj = P;
    P = nullptr;
    if (obj) obj->Free();
}

[[noreturn]] void RaiseInvalidCast(const TObject* Obj, const char* Target);

// `obj as T`: nullptr stays nullptr; a wrong class raises EInvalidCast.
template <class T>
T* As(TObject* Obj) {
    if (!Obj) return nullptr;
    if (T* p = dynamic_cast<T*>(Obj)) return p;
    RaiseInvalidCast(Obj, typeid(T).name());
}
template <class T>
bool Is(const TObject* Obj) { return dynamic_cast<const T*>(Obj) != nullptr; }

// ---------------------------------------------------------------------------
// Type descriptions used by properties
// ---------------------------------------------------------------------------

// Names of an enumeration by ordinal (ordinal i is Names[i]).
struct TEnumInfo {
    String TypeName;
    std::vector<String> Names;

    int Count() const { return static_cast<int>(Names.size()); }
    // nullptr when Ordinal is out of range.
    const String* NameOf(int64_t Ordinal) const;
    // Case-insensitive; false when no name matches.
    bool ValueOf(std::string_view Name, int64_t& Ordinal) const;
};

// Integer values that have identifiers in form files (colours `clWindow`,
// charsets `DEFAULT_CHARSET`, cursors). Graphics supplies the TColor mapping.
struct TIdentMapping {
    String TypeName;
    std::function<bool(int64_t Value, String& Ident)> ToIdent;
    std::function<bool(std::string_view Ident, int64_t& Value)> FromIdent;
};

enum TTypeKind {
    tkInteger,      // 32-bit integer (optionally with identifiers)
    tkInt64,
    tkBoolean,
    tkEnumeration,  // EnumType gives the names
    tkSet,          // set of EnumType; value = bit mask (bit n = ordinal n)
    tkFloat,
    tkString,
    tkChar,         // a code point
    tkColor,        // TColor; Idents gives clXXX names
    tkClass,        // owned TPersistent sub-object: streamed by its own properties
    tkComponent,    // reference to a component (not owned): streamed by name
    tkCollection,   // owned TCollection: streamed as < item ... end >
    tkMethod,       // event: streamed by handler name
};

const char* TypeKindName(TTypeKind Kind);

// ---------------------------------------------------------------------------
// TPropInfo: one published property
// ---------------------------------------------------------------------------

class TPropInfo {
public:
    static constexpr int NoIndex = INT32_MIN;

    String Name;
    TTypeKind Kind = tkInteger;
    String TypeName;                     // "Integer", "TAlign", "TColor"; "" for object kinds (see GetTypeName)
    int Index = NoIndex;                 // index specifier passed to indexed accessors
    const TEnumInfo* EnumType = nullptr; // tkEnumeration; element type of tkSet
    const TIdentMapping* Idents = nullptr;  // tkInteger / tkColor, may be nullptr
    TClass (*PropClassFn)() = nullptr;   // class of tkClass / tkComponent / tkCollection values

    bool HasDefault = false;
    int64_t DefaultOrd = 0;              // ordinal kinds and tkInt64
    long double DefaultFloat = 0;
    bool StoredConst = true;
    std::function<bool(TObject*)> StoredFn;   // overrides StoredConst when set

    // Accessors; which ones are set depends on Kind. Each takes the index specifier.
    std::function<int64_t(TObject*, int)> GetOrd;
    std::function<void(TObject*, int, int64_t)> SetOrd;
    std::function<long double(TObject*, int)> GetFloat;
    std::function<void(TObject*, int, long double)> SetFloat;
    std::function<String(TObject*, int)> GetStr;
    std::function<void(TObject*, int, const String&)> SetStr;
    std::function<TObject*(TObject*, int)> GetObj;
    std::function<void(TObject*, int, TObject*)> SetObj;   // value already type-checked
    std::function<bool(TObject*, int)> IsAssigned;         // tkMethod
    std::function<bool(TObject*, int, const std::any&)> SetHandler;  // false: wrong handler type
    std::function<void(TObject*, int)> ClearHandler;

    // The class of object-valued properties (resolved on use, so a class may
    // have a property of its own type).
    TClass PropClass() const { return PropClassFn ? PropClassFn() : nullptr; }
    // TypeName, or for object-valued properties their class name ("TFont").
    String GetTypeName() const;
    // Has a setter (read-only properties are not read or written by form files,
    // except tkClass / tkCollection sub-objects, which are filled in place).
    bool IsWritable() const;
    bool IsStored(TObject* Instance) const;
    bool IsOrdinal() const;

    // ---- modifiers used at registration, chainable ----
    template <class V>
    TPropInfo& Default(const V& Value);
    TPropInfo& NoDefault() { HasDefault = false; return *this; }
    TPropInfo& Stored(bool Value) { StoredConst = Value; StoredFn = nullptr; return *this; }
    template <class C>
    TPropInfo& Stored(bool (C::*Pred)() const) {
        StoredFn = [Pred](TObject* o) { return (static_cast<C*>(o)->*Pred)(); };
        return *this;
    }
    template <class C>
    TPropInfo& Stored(bool (C::*Pred)()) {
        StoredFn = [Pred](TObject* o) { return (static_cast<C*>(o)->*Pred)(); };
        return *this;
    }
    TPropInfo& Indexed(int I) { Index = I; return *this; }
    TPropInfo& Type(String Name) { TypeName = std::move(Name); return *this; }
};

// ---------------------------------------------------------------------------
// TClassInfo
// ---------------------------------------------------------------------------

class TClassInfo {
public:
    TClassInfo(String Name, TClass Parent) : FName(std::move(Name)), FParent(Parent) {}
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const String& ClassName() const { return FName; }
    TClass ClassParent() const { return FParent; }
    bool InheritsFrom(TClass AClass) const;

    // Published properties: the inherited ones first, then this class's own in
    // declaration order; a redeclared name replaces the inherited entry in place.
    const std::vector<const TPropInfo*>& Properties() const;
    // Case-insensitive; nullptr when the class has no such published property.
    const TPropInfo* FindProperty(std::string_view Name) const;
    // This class's own declarations only.
    const std::vector<std::unique_ptr<TPropInfo>>& OwnProperties() const { return FOwn; }

    // Creation by class (form files). Each raises EFilerError when the class has
    // no constructor of that shape (abstract classes, sub-object classes).
    bool IsComponentFactory() const { return ComponentFactory != nullptr; }
    bool IsItemFactory() const { return ItemFactory != nullptr; }
    TComponent* CreateComponent(TComponent* Owner) const;
    TCollectionItem* CreateItem(TCollection* Collection) const;
    TObject* CreateInstance() const;

    // Filled in by MakeClassInfo / TClassBuilder.
    TComponent* (*ComponentFactory)(TComponent* Owner) = nullptr;
    TCollectionItem* (*ItemFactory)(TCollection* Collection) = nullptr;
    TObject* (*DefaultFactory)() = nullptr;
    TPropInfo& AddProperty(std::unique_ptr<TPropInfo> Prop);

private:
    String FName;
    TClass FParent;
    std::vector<std::unique_ptr<TPropInfo>> FOwn;
    mutable std::vector<const TPropInfo*> FAll;   // cache of Properties()
    mutable bool FAllValid = false;
};

// ---------------------------------------------------------------------------
// Class registry (form files create components by class name)
// ---------------------------------------------------------------------------

// Registering the same class again is harmless; another class with the same
// name raises EFilerError.
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass AClass);
template <class T>
void RegisterClass() { RegisterClass(T::StaticClass()); }
// Case-insensitive lookup. GetClass gives nullptr for an unknown name;
// FindClass raises EClassNotFound "Class <Name> not found".
TClass GetClass(std::string_view Name);
TClass FindClass(std::string_view Name);

// ---------------------------------------------------------------------------
// Property access by RTTI (what form files and the designer use)
// ---------------------------------------------------------------------------

const TPropInfo* GetPropInfo(TClass AClass, std::string_view Name);
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view Name);
int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop);
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, int64_t Value);
long double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, long double Value);
String GetStrProp(TObject* Instance, const TPropInfo* Prop);
void SetStrProp(TObject* Instance, const TPropInfo* Prop, const String& Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
// Raises EInvalidCast when Value is not of the property's class.
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);
// Enumeration and set properties by names: "alClient", "[fsBold,fsItalic]".
String GetEnumProp(TObject* Instance, const TPropInfo* Prop);
void SetEnumProp(TObject* Instance, const TPropInfo* Prop, std::string_view Value);
String GetSetProp(TObject* Instance, const TPropInfo* Prop, bool Brackets = true);
void SetSetProp(TObject* Instance, const TPropInfo* Prop, std::string_view Value);
// The enumeration's name for Ordinal, or "" when out of range.
String GetEnumName(const TEnumInfo& Info, int64_t Ordinal);
// The ordinal, or -1 for an unknown name.
int64_t GetEnumValue(const TEnumInfo& Info, std::string_view Name);
String SetToString(const TEnumInfo& Info, uint64_t Bits, bool Brackets = true);
// Raises EConvertError naming an unknown element.
uint64_t StringToSet(const TEnumInfo& Info, std::string_view Text);

// ---------------------------------------------------------------------------
// Registration machinery
// ---------------------------------------------------------------------------

namespace detail {

template <class T> struct is_set : std::false_type {};
template <class E> struct is_set<Set<E>> : std::true_type {};

template <class V>
int64_t ToOrd(const V& v) {
    if constexpr (is_set<V>::value) return static_cast<int64_t>(v.Bits());
    else return static_cast<int64_t>(v);
}
template <class V>
V FromOrd(int64_t x) {
    if constexpr (is_set<V>::value) return V::FromBits(static_cast<uint64_t>(x));
    else return static_cast<V>(x);
}

// Calls a getter with or without the index specifier.
template <class C, class G>
decltype(auto) CallGet(const G& g, C* o, int index) {
    if constexpr (std::is_invocable_v<const G&, C*, int>) return std::invoke(g, o, index);
    else return std::invoke(g, o);
}
template <class C, class G>
using GetResult = std::decay_t<decltype(CallGet<C>(std::declval<const G&>(), std::declval<C*>(), 0))>;

// The value type a setter takes, and whether it takes an index first.
template <class S, class = void> struct SetterTraits;
template <class R, class K, class A>
struct SetterTraits<R (K::*)(A), void> { using Arg = std::decay_t<A>; static constexpr bool Indexed = false; };
template <class R, class K, class A>
struct SetterTraits<R (K::*)(A) noexcept, void> { using Arg = std::decay_t<A>; static constexpr bool Indexed = false; };
template <class R, class K, class I, class A>
struct SetterTraits<R (K::*)(I, A), void> { using Arg = std::decay_t<A>; static constexpr bool Indexed = true; };
template <class R, class K, class I, class A>
struct SetterTraits<R (K::*)(I, A) noexcept, void> { using Arg = std::decay_t<A>; static constexpr bool Indexed = true; };
template <class T, class K>
struct SetterTraits<T K::*, std::enable_if_t<std::is_member_object_pointer_v<T K::*>>> {
    using Arg = T; static constexpr bool Indexed = false; static constexpr bool Field = true;
};
template <class L> struct LambdaSetterTraits;
template <class R, class L, class P, class A>
struct LambdaSetterTraits<R (L::*)(P, A) const> { using Arg = std::decay_t<A>; static constexpr bool Indexed = false; };
template <class R, class L, class P, class I, class A>
struct LambdaSetterTraits<R (L::*)(P, I, A) const> { using Arg = std::decay_t<A>; static constexpr bool Indexed = true; };
template <class S>
struct SetterTraits<S, std::enable_if_t<std::is_class_v<S>>> : LambdaSetterTraits<decltype(&S::operator())> {};

template <class C, class S, class V>
void CallSet(const S& s, C* o, int index, V&& v) {
    using Tr = SetterTraits<S>;
    if constexpr (std::is_member_object_pointer_v<S>) (o->*s) = std::forward<V>(v);
    else if constexpr (Tr::Indexed) std::invoke(s, o, index, std::forward<V>(v));
    else std::invoke(s, o, std::forward<V>(v));
}

template <class S>
constexpr bool HasSetter = !std::is_same_v<S, std::nullptr_t>;

template <class T>
TClass ClassOfPointer() { return std::remove_cv_t<std::remove_pointer_t<T>>::StaticClass(); }

template <class T>
const TClassInfo* MakeClassInfo(const char* Name);

} // namespace detail

// Registers the published properties of class C; see the example at the top.
template <class C>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& Info) : FInfo(Info) {}

    template <class G, class S>
    TPropInfo& Integer(const char* Name, G Get, S Set) { return Ordinal(Name, tkInteger, "Integer", Get, Set); }
    template <class G, class S>
    TPropInfo& Integer(const char* Name, G Get, S Set, const TIdentMapping& Idents) {
        TPropInfo& p = Ordinal(Name, tkInteger, Idents.TypeName, Get, Set);
        p.Idents = &Idents;
        return p;
    }
    template <class G, class S>
    TPropInfo& Int64(const char* Name, G Get, S Set) {
        TPropInfo& p = Ordinal(Name, tkInt64, "Int64", Get, Set);
        p.HasDefault = true;   // written when not 0
        return p;
    }
    template <class G, class S>
    TPropInfo& Boolean(const char* Name, G Get, S Set) { return Ordinal(Name, tkBoolean, "Boolean", Get, Set); }
    template <class G, class S>
    TPropInfo& Enum(const char* Name, G Get, S Set, const TEnumInfo& Type) {
        TPropInfo& p = Ordinal(Name, tkEnumeration, Type.TypeName, Get, Set);
        p.EnumType = &Type;
        return p;
    }
    template <class G, class S>
    TPropInfo& SetOf(const char* Name, G Get, S Set, const TEnumInfo& ElementType) {
        TPropInfo& p = Ordinal(Name, tkSet, "set of " + ElementType.TypeName, Get, Set);
        p.EnumType = &ElementType;
        return p;
    }
    template <class G, class S>
    TPropInfo& Char(const char* Name, G Get, S Set) { return Ordinal(Name, tkChar, "Char", Get, Set); }
    template <class G, class S>
    TPropInfo& Color(const char* Name, G Get, S Set, const TIdentMapping& Idents) {
        TPropInfo& p = Ordinal(Name, tkColor, "TColor", Get, Set);
        p.Idents = &Idents;
        return p;
    }

    template <class G, class S>
    TPropInfo& Float(const char* Name, G Get, S Set) {
        TPropInfo& p = Add(Name, tkFloat, "Double");
        p.HasDefault = true;   // written when not 0
        p.GetFloat = [Get](TObject* o, int i) {
            return static_cast<long double>(detail::CallGet<C>(Get, static_cast<C*>(o), i));
        };
        if constexpr (detail::HasSetter<S>) {
            p.SetFloat = [Set](TObject* o, int i, long double v) {
                using A = typename detail::SetterTraits<S>::Arg;
                detail::CallSet(Set, static_cast<C*>(o), i, static_cast<A>(v));
            };
        }
        return p;
    }

    template <class G, class S>
    TPropInfo& String(const char* Name, G Get, S Set) {
        TPropInfo& p = Add(Name, tkString, "string");
        p.GetStr = [Get](TObject* o, int i) {
            return vcl::String(detail::CallGet<C>(Get, static_cast<C*>(o), i));
        };
        if constexpr (detail::HasSetter<S>) {
            p.SetStr = [Set](TObject* o, int i, const vcl::String& v) {
                detail::CallSet(Set, static_cast<C*>(o), i, v);
            };
        }
        return p;
    }

    // Owned TPersistent sub-object (TFont, TColumnTitle): read and written through
    // its own properties (`Font.Style`); the setter, if any, is for code (Assign).
    template <class G, class S = std::nullptr_t>
    TPropInfo& Object(const char* Name, G Get, S Set = nullptr) { return ObjectLike(Name, tkClass, Get, Set); }
    // Reference to a component that is not owned; streamed by its name.
    template <class G, class S>
    TPropInfo& Component(const char* Name, G Get, S Set) { return ObjectLike(Name, tkComponent, Get, Set); }
    // Owned TCollection; streamed as a list of items.
    template <class G, class S = std::nullptr_t>
    TPropInfo& Collection(const char* Name, G Get, S Set = nullptr) { return ObjectLike(Name, tkCollection, Get, Set); }

    // Event (a std::function type E); form files name a handler from the root's
    // method table, registered there under the same type E.
    template <class G, class S>
    TPropInfo& Event(const char* Name, G Get, S Set) {
        using E = detail::GetResult<C, G>;
        TPropInfo& p = Add(Name, tkMethod, "event");
        p.IsAssigned = [Get](TObject* o, int i) {
            return static_cast<bool>(detail::CallGet<C>(Get, static_cast<C*>(o), i));
        };
        p.SetHandler = [Set](TObject* o, int i, const std::any& h) {
            const E* e = std::any_cast<E>(&h);
            if (!e) return false;
            detail::CallSet(Set, static_cast<C*>(o), i, *e);
            return true;
        };
        p.ClearHandler = [Set](TObject* o, int i) { detail::CallSet(Set, static_cast<C*>(o), i, E{}); };
        return p;
    }

private:
    TPropInfo& Add(const char* Name, TTypeKind Kind, vcl::String TypeName) {
        auto p = std::make_unique<TPropInfo>();
        p->Name = Name;
        p->Kind = Kind;
        p->TypeName = std::move(TypeName);
        return FInfo.AddProperty(std::move(p));
    }

    template <class G, class S>
    TPropInfo& Ordinal(const char* Name, TTypeKind Kind, vcl::String TypeName, G Get, S Set) {
        TPropInfo& p = Add(Name, Kind, std::move(TypeName));
        p.GetOrd = [Get](TObject* o, int i) {
            return detail::ToOrd(detail::CallGet<C>(Get, static_cast<C*>(o), i));
        };
        if constexpr (detail::HasSetter<S>) {
            p.SetOrd = [Set, PropName = vcl::String(Name)](TObject* o, int i, int64_t v) {
                using A = typename detail::SetterTraits<S>::Arg;
                // Narrow integer setters (uint8_t Band, int16_t ...) refuse what
                // they cannot hold instead of silently wrapping it.
                if constexpr (std::is_integral_v<A> && !std::is_same_v<A, bool> && sizeof(A) < 4) {
                    if (v < static_cast<int64_t>(std::numeric_limits<A>::min()) ||
                        v > static_cast<int64_t>(std::numeric_limits<A>::max()))
                        throw EConvertError("Value " + IntToStr(v) + " out of range for " + PropName);
                }
                detail::CallSet(Set, static_cast<C*>(o), i, detail::FromOrd<A>(v));
            };
        }
        return p;
    }

    template <class G, class S>
    TPropInfo& ObjectLike(const char* Name, TTypeKind Kind, G Get, S Set) {
        using R = detail::GetResult<C, G>;
        static_assert(std::is_pointer_v<R>, "object properties have pointer getters");
        using T = std::remove_cv_t<std::remove_pointer_t<R>>;
        TPropInfo& p = Add(Name, Kind, "");
        p.PropClassFn = &detail::ClassOfPointer<R>;
        p.GetObj = [Get](TObject* o, int i) -> TObject* {
            return const_cast<T*>(detail::CallGet<C>(Get, static_cast<C*>(o), i));
        };
        if constexpr (detail::HasSetter<S>) {
            p.SetObj = [Set](TObject* o, int i, TObject* v) {
                using A = typename detail::SetterTraits<S>::Arg;
                detail::CallSet(Set, static_cast<C*>(o), i, dynamic_cast<A>(v));
            };
        }
        return p;
    }

    TClassInfo& FInfo;
};

template <class V>
TPropInfo& TPropInfo::Default(const V& Value) {
    HasDefault = true;
    if constexpr (std::is_floating_point_v<V>) {
        DefaultFloat = Value;
    } else {
        DefaultOrd = detail::ToOrd(Value);
        // 32-bit kinds compare as 32-bit values: Default(0x80000005) is the
        // TColor that an int getter returns as a negative number.
        if (Kind == tkInteger || Kind == tkColor) DefaultOrd = static_cast<int32_t>(DefaultOrd);
    }
    return *this;
}

namespace detail {

template <class T>
const TClassInfo* MakeClassInfo(const char* Name) {
    auto* info = new TClassInfo(Name, T::inherited::StaticClass());
    if constexpr (!std::is_abstract_v<T>) {
        if constexpr (std::is_base_of_v<TComponent, T> && std::is_constructible_v<T, TComponent*>) {
            info->ComponentFactory = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
        } else if constexpr (std::is_base_of_v<TCollectionItem, T> && std::is_constructible_v<T, TCollection*>) {
            info->ItemFactory = [](TCollection* Coll) -> TCollectionItem* { return new T(Coll); };
        } else if constexpr (std::is_default_constructible_v<T>) {
            info->DefaultFactory = []() -> TObject* { return new T(); };
        }
    }
    TClassBuilder<T> builder(*info);
    T::DeclareProperties(builder);
    return info;
}

} // namespace detail

// First thing in the body of every class derived from TObject (leaves `private:`).
#define VCL_DECLARE_CLASS(ThisClass, BaseClass)                                  \
public:                                                                          \
    using inherited = BaseClass;                                                 \
    static ::vcl::TClass StaticClass();                                          \
    ::vcl::TClass ClassType() const override { return ThisClass::StaticClass(); } \
    static void DeclareProperties(::vcl::TClassBuilder<ThisClass>& P);           \
                                                                                 \
private:

// In the class's .cpp, followed by the body that registers its published
// properties through `P` (may be empty: `VCL_CLASS_INFO(TPlain) {}`).
#define VCL_CLASS_INFO(ThisClass)                                                   \
    ::vcl::TClass ThisClass::StaticClass() {                                        \
        static const ::vcl::TClassInfo* const info =                                \
            ::vcl::detail::MakeClassInfo<ThisClass>(#ThisClass);                    \
        return info;                                                                \
    }                                                                               \
    void ThisClass::DeclareProperties([[maybe_unused]] ::vcl::TClassBuilder<ThisClass>& P)

} // namespace vcl
