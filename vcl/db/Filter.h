// Dataset filters: a small expression language parsed into a tree, then
// either evaluated on records in memory or turned into SQL whose names are
// quoted identifiers and whose values are bound parameters. A filter text
// from outside therefore selects records; it never becomes SQL text.
//
//   filter  := or
//   or      := and { OR and }
//   and     := not { AND not }
//   not     := NOT not | '(' or ')' | compare
//   compare := operand op operand | operand IS [NOT] NULL
//   op      := = <> < > <= >= LIKE          (LIKE: % any run, _ one character)
//   operand := field | 'text' ('' for a quote) | number | TRUE | FALSE
//   field   := a field name, or [any name] for names with blanks
//
// Keywords ignore case. Comparisons with a null value are unknown, and
// unknown is not true: the three-valued logic of SQL, in both evaluators.
// NOTs and parentheses nest at most MaxFilterDepth deep; chains of OR or AND
// may be as long as the text. As SQL a filter nests at most MaxFilterSqlNesting
// levels (SQLite's parser refuses about forty): NOT NOT pairs cancel, chains are
// written in flat runs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/db/DBCommon.h"
#include "vcl/rtl/Variant.h"

namespace vcl {

constexpr int MaxFilterDepth = 100;
constexpr int MaxFilterSqlNesting = 24;   // "(a OR (" nests, measured: SQLite 3.40 takes 30 levels, not 40

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = Set<TFilterOption>;

struct TFilterNode {
    enum TKind { fnOr, fnAnd, fnNot, fnCompare, fnIsNull, fnIsNotNull };
    enum TOp { opEq, opNe, opLt, opGt, opLe, opGe, opLike };
    struct TOperand {
        int FieldDef = -1;      // field definition index, or -1 for a literal
        Variant Literal;        // converted to the compared field's kind when there is one
    };
    TKind Kind = fnCompare;
    TOp Op = opEq;
    TOperand Left, Right;                       // fnCompare; fnIsNull uses Left
    std::vector<std::unique_ptr<TFilterNode>> Children;   // fnOr / fnAnd: two or more terms; fnNot: one
};

struct TFilter {
    std::unique_ptr<TFilterNode> Root;
    TFilterOptions Options;
};

// Resolves a field name to its definition index (-1 when unknown) and
// converts a literal compared with that field to the field's kind (raising
// when it does not convert).
struct TFilterFields {
    std::function<int(const String& Name)> IndexOf;
    std::function<Variant(int FieldDef, const Variant& Literal)> Convert;
};

// Raises EDatabaseError "Filter: <what> at position <n>" for bad text and
// for unknown fields.
std::shared_ptr<const TFilter> ParseFilter(const String& Text, TFilterOptions Options, const TFilterFields& Fields);

// Evaluates on one record's values (by field definition index).
bool FilterMatches(const TFilter& Filter, const std::vector<Variant>& Values);

// The SQL condition: ColumnSql[i] names field definition i; each literal
// becomes "?<FirstParam + k>" and is appended to Params in order. Raises
// EDatabaseError "Filter: nested too deeply to run as SQL …" when the SQL
// would nest more than MaxFilterSqlNesting levels.
String FilterToSql(const TFilter& Filter, const std::vector<String>& ColumnSql, int FirstParam,
                   std::vector<std::pair<int, Variant>>& Params);

} // namespace vcl
