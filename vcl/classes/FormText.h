// FormText: the text form-file format as a tree — parse text into it, print it back.
//
// The grammar (keywords are case-insensitive; line breaks are blanks):
//
//   object    := ("object" | "inherited" | "inline") [Name ":"] ClassName ["[" Int "]"]
//                property* object* "end"
//   property  := QualifiedName "=" value          e.g.  Title.Font.Style = [fsBold]
//   value     := Int | Float | string | Ident | set | list | collection | binary
//   Int       := ["-"|"+"] (digits | "$" hexdigits)
//   Float     := ["-"|"+"] digits "." digits [("E"|"e") [sign] digits] [suffix s|c|d]
//   string    := piece { ["+"] piece }            (pieces join; "+" may end a line)
//   piece     := "'" chars ("''" = one quote) "'" | "#" Int   (a code point, UTF-8 in the tree)
//   Ident     := letter {letter | digit | "_" | "."}     (True, clWindow, DataModule1.Source)
//   set       := "[" [Ident {"," Ident}] "]"
//   list      := "(" value* ")"
//   collection:= "<" { "item" ["[" Int "]"] property* "end" } ">"
//   binary    := "{" hexdigit pairs, blanks ignored "}"
//
// Every node carries its line number (1-based) for error messages. Malformed
// text raises EParserError (an EReadError) "Line N: <what>". Nesting deeper than
// MaxFormDepth levels is refused, so hostile input cannot exhaust the stack.
//
// PrintForm writes the canonical layout (two-space indent, strings quoted with
// control characters as #n, long strings split with "+", integers in decimal);
// ParseForm(PrintForm(t)) == t for every tree ParseForm produces.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/classes/Errors.h"

namespace vcl {

constexpr int MaxFormDepth = 200;

enum TFormValueKind { fvInteger, fvFloat, fvString, fvIdent, fvSet, fvList, fvCollection, fvBinary };

struct TFormProperty;

// One `item ... end` of a collection.
struct TFormItem {
    int Line = 0;
    bool HasOrder = false;    // written as `item [Order]`
    int64_t Order = 0;
    std::vector<TFormProperty> Properties;
    bool operator==(const TFormItem& Other) const;   // ignores Line
};

struct TFormValue {
    TFormValueKind Kind = fvInteger;
    int Line = 0;
    int64_t Integer = 0;            // fvInteger
    long double Float = 0;          // fvFloat
    char FloatSuffix = 0;           // fvFloat: 0, 's' (single), 'c' (currency), 'd' (date)
    String Text;                    // fvString (UTF-8), fvIdent, fvBinary (raw bytes)
    std::vector<String> Elements;   // fvSet
    std::vector<TFormValue> List;   // fvList
    std::vector<TFormItem> Items;   // fvCollection
    bool operator==(const TFormValue& Other) const;  // ignores Line

    static TFormValue MakeInteger(int64_t V);
    static TFormValue MakeFloat(long double V);
    static TFormValue MakeString(String V);
    static TFormValue MakeIdent(String V);
};

struct TFormProperty {
    String Name;                    // possibly qualified: "Font.Style"
    TFormValue Value;
    int Line = 0;
    bool operator==(const TFormProperty& Other) const;   // ignores Line
};

enum TFormObjectKind { okObject, okInherited, okInline };

struct TFormObject {
    TFormObjectKind Kind = okObject;
    String Name;                    // may be empty: `object TSynGutterLineNumber`
    String ClassName;
    int Order = -1;                 // child order `[N]`, -1 when absent
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
    bool operator==(const TFormObject& Other) const;   // ignores Line
};

// Parses one root object (a leading UTF-8 byte-order mark is skipped).
TFormObject ParseForm(std::string_view Text);
String PrintForm(const TFormObject& Root);
// The text of a single value as PrintForm writes it (at indent Level).
String PrintFormValue(const TFormValue& Value, int Level = 0);

} // namespace vcl
