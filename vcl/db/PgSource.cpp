#include "vcl/db/PgSource.h"

// Calls in: TPgDataSet (construction on Open), TDataSet through TRecordSource.
//   constructor -> FindTable -> ReadColumns -> ReadPrimaryKey
//   Fetch* / RecNoOf / Locate -> Where (filter, then the key condition) -> Exec -> ReadRows
//   InsertRow / UpdateRow / DeleteRow -> Exec ... RETURNING the key
// Calls out: TPgDatabase (Pg.cpp), the filter tree (Filter.h).

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "vcl/db/SqliteSource.h"   // the ISO date-time texts both servers use
#include "vcl/rtl/SysUtils.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Types and values
// ---------------------------------------------------------------------------

TFieldType PgFieldType(std::string_view TypName, int TypMod, int& Size) {
    Size = 0;
    struct Entry { const char* Name; TFieldType Type; };
    static const Entry table[] = {
        {"int2", ftSmallint}, {"int4", ftInteger}, {"int8", ftLargeint}, {"oid", ftLargeint},
        {"float4", ftFloat}, {"float8", ftFloat}, {"numeric", ftBCD},
        {"bool", ftBoolean}, {"date", ftDate}, {"time", ftTime}, {"timetz", ftTime},
        {"timestamp", ftDateTime}, {"timestamptz", ftDateTime},
        {"varchar", ftString}, {"bpchar", ftString}, {"text", ftString}, {"name", ftString},
        {"bytea", ftBlob},
    };
    for (const Entry& e : table) {
        if (TypName != e.Name) continue;
        if (e.Type == ftString) {
            // varchar(n) and char(n) carry n + 4 in the modifier; text has none.
            Size = TypMod > 4 ? TypMod - 4 : 8192;
            return Size > 8192 ? ftMemo : ftString;
        }
        if (e.Type == ftBCD) Size = TypMod > 4 ? (TypMod - 4) & 0xFFFF : 4;
        return e.Type;
    }
    // Anything else (uuid, json, inet, arrays, enums, …) is shown and edited
    // as its text, which the server converts back.
    Size = 255;
    return ftString;
}

namespace {

bool IsIntegerField(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftWord || t == ftAutoInc; }
bool IsFloatField(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
bool IsDateField(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }
bool IsBlobField(TFieldType t) { return t == ftBlob || t == ftGraphic || t == ftBytes || t == ftVarBytes || t == ftTypedBinary; }
bool IsTextField(TFieldType t) { return t == ftString || t == ftMemo || t == ftFixedChar || t == ftWideString || t == ftFmtMemo; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

TPgParam PgParamOf(const Variant& Value, TFieldType Type) {
    if (VarIsClear(Value)) return std::nullopt;
    if (IsBlobField(Type)) {
        static const char digits[] = "0123456789abcdef";
        const String bytes = Value.AsString();
        std::string hex = "\\x";
        hex.reserve(2 + bytes.size() * 2);
        for (unsigned char c : bytes) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return hex;
    }
    if (Type == ftBoolean && Value.VarType() != TVarType::varString) return std::string(Value.AsBoolean() ? "t" : "f");
    if (IsDateField(Type) && Value.VarType() != TVarType::varString) return DateTimeToIso(Value.AsDateTime(), Type);
    if (Value.VarType() == TVarType::varDate) return DateTimeToIso(Value.AsDateTime(), ftDateTime);
    if (Value.VarType() == TVarType::varDouble || Value.VarType() == TVarType::varExtended) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17Lg", static_cast<long double>(Value.AsFloat()));
        return std::string(buf);
    }
    if (Value.VarType() == TVarType::varBoolean) return std::string(Value.AsBoolean() ? "t" : "f");
    return Value.AsString();
}

Variant PgValueOf(std::string_view Text, TFieldType Type) {
    if (IsIntegerField(Type)) {
        char* end = nullptr;
        const String s(Text);
        const long long v = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == 0 && !s.empty()) return Variant(v);
        return Variant(s);
    }
    if (IsFloatField(Type)) {
        char* end = nullptr;
        const String s(Text);
        const double v = std::strtod(s.c_str(), &end);
        if (end && *end == 0 && !s.empty()) return Variant(v);
        return Variant(s);
    }
    if (Type == ftBoolean) {
        if (Text == "t") return Variant(true);
        if (Text == "f") return Variant(false);
        return Variant(String(Text));
    }
    if (IsDateField(Type)) {
        // timestamptz and timetz end in the session's offset ("+01", "-05:30").
        std::string_view s = Text;
        const size_t sign = s.find_last_of("+-");
        if (sign != std::string_view::npos && sign >= 8 && s.find(':') != std::string_view::npos && sign > s.find(':'))
            s = s.substr(0, sign);
        TDateTime dt;
        if (TryIsoToDateTime(s, dt)) return Variant::FromDate(dt);
        return Variant(String(Text));
    }
    if (IsBlobField(Type) && Text.starts_with("\\x")) {
        String bytes;
        bytes.reserve((Text.size() - 2) / 2);
        for (size_t i = 2; i + 1 < Text.size(); i += 2) {
            const int hi = HexDigit(Text[i]), lo = HexDigit(Text[i + 1]);
            if (hi < 0 || lo < 0) return Variant(String(Text));
            bytes += static_cast<char>(hi * 16 + lo);
        }
        return Variant(bytes);
    }
    return Variant(String(Text));
}

// ---------------------------------------------------------------------------
// Construction: the table, its columns and its key from the catalogue
// ---------------------------------------------------------------------------

String TPgTableSource::TQuery::Param(TPgParam Value, const String& SqlType) {
    Params.push_back(std::move(Value));
    String p = "$" + IntToStr(static_cast<int64_t>(Params.size()));
    return SqlType.empty() ? p : p + "::" + SqlType;
}

TPgTableSource::TPgTableSource(TPgDatabase& Db, const String& TableName, bool ReadOnly)
    : FDb(Db), FReadOnly(ReadOnly) {
    // The exact name first (a table made with a quoted mixed-case name), then
    // the name as SQL would read it (folded, maybe schema-qualified).
    const char* const findSql =
        "SELECT c.oid, quote_ident(n.nspname) || '.' || quote_ident(c.relname) "
        "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p') AND %s LIMIT 1";
    TPgResult found = FDb.Exec(Format(findSql, {String("c.relname = $1 AND pg_table_is_visible(c.oid)")}), {TableName});
    if (found.Rows() == 0) {
        try {
            found = FDb.Exec(Format(findSql, {String("c.oid = to_regclass($1)")}), {TableName});
        } catch (const EDatabaseError&) {
            found = TPgResult();   // not even a valid name
        }
    }
    if (found.Rows() == 0) throw EDatabaseError(Format("Table \"%s\" not found", {TableName}));
    const String oid(found.Text(0, 0));
    FFrom = String(found.Text(0, 1));

    TPgResult cols = FDb.Exec(
        "SELECT a.attnum, a.attname, format_type(a.atttypid, a.atttypmod), "
        "CASE WHEN t.typtype = 'd' THEN b.typname ELSE t.typname END, a.atttypmod, a.attnotnull, "
        "a.atthasdef OR a.attidentity <> '' OR a.attgenerated <> '', t.typname "
        "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid LEFT JOIN pg_type b ON b.oid = t.typbasetype "
        "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
        {oid});
    std::vector<String> attnums;
    for (int r = 0; r < cols.Rows(); ++r) {
        TPgColumn c;
        c.Name = String(cols.Text(r, 1));
        c.SqlType = String(cols.Text(r, 2));
        // A domain named as a long-text type (clob, memo, …) over text is a memo.
        const std::string_view domain = cols.Text(r, 7);
        const bool memo = cols.Text(r, 3) == "text" &&
                          (domain == "clob" || domain == "memo" || domain == "longtext" || domain == "mediumtext");
        c.DataType = memo ? ftMemo : PgFieldType(cols.Text(r, 3), std::atoi(String(cols.Text(r, 4)).c_str()), c.Size);
        c.HasDefault = cols.Text(r, 6) == "t";
        c.Required = cols.Text(r, 5) == "t" && !c.HasDefault;
        attnums.push_back(String(cols.Text(r, 0)));
        FColumns.push_back(c);
    }
    if (FColumns.empty()) throw EDatabaseError(Format("Table %s has no columns", {FFrom}));

    TPgResult key = FDb.Exec(
        "SELECT a.attnum FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indrelid = $1::oid AND i.indisprimary ORDER BY array_position(i.indkey::int2[], a.attnum)",
        {oid});
    for (int r = 0; r < key.Rows(); ++r) {
        const auto at = std::find(attnums.begin(), attnums.end(), String(key.Text(r, 0)));
        if (at != attnums.end()) FKey.push_back(int(at - attnums.begin()));
    }
    if (FKey.empty())
        throw EDatabaseError(Format("Table %s has no primary key: it cannot be paged or edited", {FFrom}));

    for (size_t i = 0; i < FColumns.size(); ++i)
        FSelectList += (i ? ", " : "") + QuoteIdentifier(FColumns[i].Name);
    for (size_t k = 0; k < FKey.size(); ++k) {
        const String name = QuoteIdentifier(FColumns[size_t(FKey[k])].Name);
        FOrder += (k ? ", " : "") + name;
        FOrderDesc += (k ? ", " : "") + name + " DESC";
        FNumericKey = FNumericKey && IsIntegerField(FColumns[size_t(FKey[k])].DataType);
    }
}

// ---------------------------------------------------------------------------
// Bookmarks: the key values' texts, each after its length and a ':'
// ---------------------------------------------------------------------------

TBookmarkStr TPgTableSource::BookmarkOf(const TPgResult& Result, int Row) const {
    TBookmarkStr b;
    for (int k : FKey) {
        const std::string_view v = Result.Text(Row, k);
        b += std::to_string(v.size());
        b += ':';
        b += v;
    }
    return b;
}

std::vector<String> TPgTableSource::DecodeBookmark(const TBookmarkStr& Bookmark) const {
    std::vector<String> values;
    size_t i = 0;
    for (size_t k = 0; k < FKey.size(); ++k) {
        const size_t colon = Bookmark.find(':', i);
        if (colon == String::npos || colon == i || colon - i > 9) return {};
        size_t length = 0;
        for (size_t j = i; j < colon; ++j) {
            if (Bookmark[j] < '0' || Bookmark[j] > '9') return {};
            length = length * 10 + size_t(Bookmark[j] - '0');
        }
        if (colon + 1 + length > Bookmark.size()) return {};
        values.push_back(Bookmark.substr(colon + 1, length));
        i = colon + 1 + length;
    }
    if (i != Bookmark.size()) return {};
    return values;
}

String TPgTableSource::KeyCondition(TQuery& Q, const TBookmarkStr& Bookmark, const char* Op) const {
    const std::vector<String> values = DecodeBookmark(Bookmark);
    if (values.empty()) throw EDatabaseError("Invalid bookmark");
    String params;
    for (size_t k = 0; k < FKey.size(); ++k)
        params += (k ? ", " : "") + Q.Param(values[k], FColumns[size_t(FKey[k])].SqlType);
    return "(" + FOrder + ") " + Op + " (" + params + ")";
}

// ---------------------------------------------------------------------------
// The filter as SQL: names quoted, every literal a parameter
// ---------------------------------------------------------------------------

String TPgTableSource::OperandSql(TQuery& Q, const TFilterNode::TOperand& Operand,
                                  const TFilterNode::TOperand& Other, bool Text) const {
    if (Operand.FieldDef >= 0) {
        const TPgColumn& c = FColumns[size_t(Operand.FieldDef)];
        const String name = QuoteIdentifier(c.Name);
        return Text && !IsTextField(c.DataType) ? name + "::text" : name;
    }
    if (Text) return Q.Param(PgParamOf(Operand.Literal, ftString), "text");
    if (Other.FieldDef >= 0) {
        const TPgColumn& c = FColumns[size_t(Other.FieldDef)];
        return Q.Param(PgParamOf(Operand.Literal, c.DataType), c.SqlType);
    }
    const TVarType t = Operand.Literal.VarType();
    const char* type = t == TVarType::varBoolean ? "boolean"
                       : t == TVarType::varInteger ? "bigint"
                       : t == TVarType::varDouble || t == TVarType::varExtended ? "double precision"
                                                                                  : "text";
    return Q.Param(PgParamOf(Operand.Literal, ftUnknown), type);
}

String TPgTableSource::FilterSql(TQuery& Q, const TFilterNode& N) const {
    switch (N.Kind) {
    case TFilterNode::fnOr:
    case TFilterNode::fnAnd: {
        String out = "(";
        for (size_t i = 0; i < N.Children.size(); ++i) {
            if (i) out += N.Kind == TFilterNode::fnOr ? " OR " : " AND ";
            out += FilterSql(Q, *N.Children[i]);
        }
        return out + ")";
    }
    case TFilterNode::fnNot: return "(NOT " + FilterSql(Q, *N.Children[0]) + ")";
    case TFilterNode::fnIsNull:
    case TFilterNode::fnIsNotNull:
        return "(" + OperandSql(Q, N.Left, N.Right, false) +
               (N.Kind == TFilterNode::fnIsNull ? " IS NULL)" : " IS NOT NULL)");
    case TFilterNode::fnCompare: break;
    }
    if (N.Op == TFilterNode::opLike)   // as the in-memory filter: % and _, no escape, letters of either case
        return "(" + OperandSql(Q, N.Left, N.Right, true) + " ILIKE " + OperandSql(Q, N.Right, N.Left, true) +
               " ESCAPE '')";
    static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">="};
    const auto isText = [&](const TFilterNode::TOperand& o) {
        return o.FieldDef >= 0 ? IsTextField(FColumns[size_t(o.FieldDef)].DataType)
                               : o.Literal.VarType() == TVarType::varString;
    };
    String l = OperandSql(Q, N.Left, N.Right, false);
    String r = OperandSql(Q, N.Right, N.Left, false);
    if (FFilter->Options.Contains(foCaseInsensitive) && isText(N.Left) && isText(N.Right)) {
        l = "lower(" + l + ")";
        r = "lower(" + r + ")";
    }
    return "(" + l + " " + ops[N.Op] + " " + r + ")";
}

String TPgTableSource::Where(TQuery& Q, const String& Condition) const {
    String filter = FFilter && FFilter->Root ? FilterSql(Q, *FFilter->Root) : String();
    if (filter.empty()) return Condition.empty() ? String() : " WHERE " + Condition;
    return " WHERE " + filter + (Condition.empty() ? String() : " AND " + Condition);
}

void TPgTableSource::SetFilter(std::shared_ptr<const TFilter> Filter) {
    FFilter = std::move(Filter);
    FCount = -1;
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

void TPgTableSource::ReadRows(const TPgResult& Result, std::vector<TRecordRow>& Out) const {
    for (int r = 0; r < Result.Rows(); ++r) {
        TRecordRow row;
        row.Bookmark = BookmarkOf(Result, r);
        row.Values.reserve(FColumns.size());
        for (size_t c = 0; c < FColumns.size(); ++c)
            row.Values.push_back(Result.IsNull(r, int(c)) ? Variant::Null()
                                                          : PgValueOf(Result.Text(r, int(c)), FColumns[c].DataType));
        Out.push_back(std::move(row));
    }
}

int64_t TPgTableSource::Count() {
    if (FCount >= 0) return FCount;
    TQuery q;
    q.Sql = "SELECT count(*) FROM " + FFrom + Where(q, "");
    TPgResult r = FDb.Exec(q.Sql, q.Params);
    FCount = std::atoll(String(r.Text(0, 0)).c_str());
    return FCount;
}

void TPgTableSource::FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    if (Count <= 0) return;
    TQuery q;
    const String where = Where(q, After.empty() ? String() : KeyCondition(q, After, ">"));
    q.Sql = "SELECT " + FSelectList + " FROM " + FFrom + where + " ORDER BY " + FOrder + " LIMIT " +
            IntToStr(Count) + (Skip > 0 ? " OFFSET " + IntToStr(Skip) : String());
    ReadRows(FDb.Exec(q.Sql, q.Params), Out);
}

void TPgTableSource::FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    Out.clear();
    if (Count <= 0) return;
    TQuery q;
    const String where = Where(q, Before.empty() ? String() : KeyCondition(q, Before, "<"));
    q.Sql = "SELECT " + FSelectList + " FROM " + FFrom + where + " ORDER BY " + FOrderDesc + " LIMIT " +
            IntToStr(Count) + (Skip > 0 ? " OFFSET " + IntToStr(Skip) : String());
    ReadRows(FDb.Exec(q.Sql, q.Params), Out);
    std::reverse(Out.begin(), Out.end());
}

bool TPgTableSource::FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) {
    if (DecodeBookmark(Bookmark).empty()) return false;
    TQuery q;
    const String where = Where(q, KeyCondition(q, Bookmark, "="));
    q.Sql = "SELECT " + FSelectList + " FROM " + FFrom + where;
    std::vector<TRecordRow> rows;
    ReadRows(FDb.Exec(q.Sql, q.Params), rows);
    if (rows.empty()) return false;
    Out = std::move(rows.front());
    return true;
}

int64_t TPgTableSource::RecNoOf(const TBookmarkStr& Bookmark) {
    if (!BookmarkValid(Bookmark)) return 0;
    TQuery q;
    q.Sql = "SELECT count(*) FROM " + FFrom;
    q.Sql += Where(q, KeyCondition(q, Bookmark, "<="));
    return std::atoll(String(FDb.Exec(q.Sql, q.Params).Text(0, 0)).c_str());
}

int TPgTableSource::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) {
    const std::vector<String> a = DecodeBookmark(A), b = DecodeBookmark(B);
    if (a.empty() || b.empty()) return A < B ? -1 : A == B ? 0 : 1;
    if (FNumericKey) {
        for (size_t k = 0; k < a.size(); ++k) {
            const long long x = std::atoll(a[k].c_str()), y = std::atoll(b[k].c_str());
            if (x != y) return x < y ? -1 : 1;
        }
        return 0;
    }
    // Text and other keys sort by the server's collation: ask it.
    TQuery q;
    String left, right;
    for (size_t k = 0; k < a.size(); ++k) {
        const String& type = FColumns[size_t(FKey[k])].SqlType;
        left += (k ? ", " : "") + q.Param(a[k], type);
        right += (k ? ", " : "") + q.Param(b[k], type);
    }
    q.Sql = "SELECT CASE WHEN ROW(" + left + ") < ROW(" + right + ") THEN -1 WHEN ROW(" + left + ") = ROW(" + right +
            ") THEN 0 ELSE 1 END";
    return std::atoi(String(FDb.Exec(q.Sql, q.Params).Text(0, 0)).c_str());
}

bool TPgTableSource::BookmarkValid(const TBookmarkStr& Bookmark) {
    TRecordRow row;
    return FetchRow(Bookmark, row);
}

TBookmarkStr TPgTableSource::Locate(const TLocateRequest& Request) {
    TQuery q;
    String condition;
    for (size_t i = 0; i < Request.FieldDefIndexes.size(); ++i) {
        const TPgColumn& c = FColumns[size_t(Request.FieldDefIndexes[i])];
        const Variant& wanted = Request.Values[i];
        const String name = QuoteIdentifier(c.Name);
        String test;
        if (VarIsClear(wanted)) {
            test = name + " IS NULL";
        } else if (IsTextField(c.DataType) || wanted.VarType() == TVarType::varString) {
            const bool caseless = Request.Options.Contains(loCaseInsensitive);
            const String column = caseless ? "lower(" + name + "::text)" : name + "::text";
            const String value = caseless ? "lower(" + q.Param(wanted.AsString(), "text") + ")" : q.Param(wanted.AsString(), "text");
            test = Request.Options.Contains(loPartialKey) ? "starts_with(" + column + ", " + value + ")" : column + " = " + value;
        } else {
            test = name + " = " + q.Param(PgParamOf(wanted, c.DataType), c.SqlType);
        }
        condition += (i ? " AND " : "") + test;
    }
    const String where = Where(q, condition);
    q.Sql = "SELECT " + FSelectList + " FROM " + FFrom + where + " ORDER BY " + FOrder + " LIMIT 1";
    TPgResult r = FDb.Exec(q.Sql, q.Params);
    return r.Rows() ? BookmarkOf(r, 0) : TBookmarkStr();
}

// ---------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------

TBookmarkStr TPgTableSource::InsertRow(const TBookmarkStr&, std::vector<Variant>& Values) {
    if (FReadOnly) throw EDatabaseError("The dataset cannot be modified");
    TQuery q;
    String names, params;
    for (size_t c = 0; c < FColumns.size(); ++c) {
        // A null where the server has a default (a serial key) takes the default.
        if (FColumns[c].HasDefault && VarIsClear(Values[c])) continue;
        names += (names.empty() ? "" : ", ") + QuoteIdentifier(FColumns[c].Name);
        params += (params.empty() ? "" : ", ") + q.Param(PgParamOf(Values[c], FColumns[c].DataType), FColumns[c].SqlType);
    }
    q.Sql = "INSERT INTO " + FFrom + (names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + params + ")") +
            " RETURNING " + FSelectList;
    TPgResult r = FDb.Exec(q.Sql, q.Params);
    std::vector<TRecordRow> rows;
    ReadRows(r, rows);
    FCount = -1;
    Values = rows.front().Values;   // what the server assigned (a serial key, defaults)
    return rows.front().Bookmark;
}

TBookmarkStr TPgTableSource::UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                                       const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) {
    if (FReadOnly) throw EDatabaseError("The dataset cannot be modified");
    TQuery q;
    String set;
    for (size_t c = 0; c < FColumns.size(); ++c) {
        if (!Changed[c]) continue;
        set += (set.empty() ? "" : ", ") + QuoteIdentifier(FColumns[c].Name) + " = " +
               q.Param(PgParamOf(Values[c], FColumns[c].DataType), FColumns[c].SqlType);
    }
    if (set.empty()) return Bookmark;
    String condition = KeyCondition(q, Bookmark, "=");
    // The columns the mode compares must still hold what the edit read.
    const auto compared = [&](size_t c) {
        return FUpdateMode == upWhereAll || (FUpdateMode == upWhereChanged && Changed[c]);
    };
    for (size_t c = 0; c < FColumns.size() && c < OldValues.size(); ++c) {
        if (!compared(c) || IsBlobField(FColumns[c].DataType)) continue;
        const String name = QuoteIdentifier(FColumns[c].Name);
        const TPgParam old = PgParamOf(OldValues[c], FColumns[c].DataType);
        condition += " AND " + name + (old ? " IS NOT DISTINCT FROM " + q.Param(old, FColumns[c].SqlType) : String(" IS NULL"));
    }
    q.Sql = "UPDATE " + FFrom + " SET " + set + " WHERE " + condition + " RETURNING " + FSelectList;
    TPgResult r = FDb.Exec(q.Sql, q.Params);
    if (r.Rows() == 0) {
        TRecordRow now;
        const std::shared_ptr<const TFilter> filter = std::move(FFilter);   // the row as stored, filter or not
        const bool exists = FetchRow(Bookmark, now);
        FFilter = filter;
        if (!exists) throw EDatabaseError("Record not found; it was deleted by another user");
        for (size_t c = 0; c < FColumns.size() && c < OldValues.size(); ++c)
            if (compared(c) && PgParamOf(now.Values[c], FColumns[c].DataType) != PgParamOf(OldValues[c], FColumns[c].DataType))
                throw EDatabaseError("Record changed by another user (field '" + FColumns[c].Name + "')");
        throw EDatabaseError("Record changed by another user");
    }
    FCount = -1;
    return BookmarkOf(r, 0);
}

void TPgTableSource::DeleteRow(const TBookmarkStr& Bookmark) {
    if (FReadOnly) throw EDatabaseError("The dataset cannot be modified");
    TQuery q;
    q.Sql = "DELETE FROM " + FFrom + " WHERE " + KeyCondition(q, Bookmark, "=");
    if (FDb.Exec(q.Sql, q.Params).Affected() == 0) throw EDatabaseError("Record not found or changed by another user");
    FCount = -1;
}

} // namespace vcl
