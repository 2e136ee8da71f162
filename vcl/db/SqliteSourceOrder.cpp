// TSqliteSourceBase paging by row values: a sorted source, or a table whose
// key is text or several columns. Declared in SqliteSource.h.
//
// Call flow:
//   SetSort / the constructors -> BuildSegments
//   Fetch* / RecNoOf / CompareBookmarks (when FOrderPaged) -> OrderFetch,
//       OrderFetchRow, OrderRecNoOf, OrderCompareBookmarks
//       -> OrderStatement(OrderSelect / OrderCountSql) -> ReadOrderRows
//   Locate / InsertRow / UpdateRow / DeleteRow -> OrderLocate, KeyMatch,
//       BindKey, BookmarkOfKey
//
// Record order of a sort by column c, with key k (one or more columns):
//   ascending:  segment 0 = rows with c IS NULL by k, segment 1 = the others by (c, k)
//   descending: segment 0 = c IS NOT NULL by (c, k) DESC, segment 1 = NULLs by k DESC
// Keeping the NULLs apart lets every page be one row-value range
// "(c, k) > (?, ?)", which an index on c answers by a seek: a comparison
// with NULL would be unknown and an OR of both would scan.
#include "vcl/db/SqliteSource.h"

#include <sqlite3.h>

#include <algorithm>

namespace vcl {

namespace {

String JoinTerms(const std::vector<String>& Terms, const char* Suffix) {
    String out;
    for (const String& t : Terms) out += (out.empty() ? "" : ", ") + t + Suffix;
    return out;
}

bool IsBlobField(TFieldType T) { return T == ftBlob || T == ftGraphic || T == ftBytes || T == ftVarBytes || T == ftTypedBinary; }

bool IsNumberField(TFieldType T) {
    return T == ftSmallint || T == ftInteger || T == ftWord || T == ftLargeint || T == ftAutoInc || T == ftFloat ||
           T == ftCurrency || T == ftBCD || T == ftBoolean;
}

String And(const String& A, const String& B) {
    if (A.empty()) return B;
    if (B.empty()) return A;
    return "(" + A + ") AND (" + B + ")";
}

} // namespace

void TSqliteSourceBase::SetSort(int Column, bool Descending) {
    if (Column >= static_cast<int>(FColumns.size())) throw EDatabaseError("No such column to sort by");
    FSortColumn = Column < 0 ? -1 : Column;
    FSortDescending = FSortColumn >= 0 && Descending;
    BuildSegments();
}

void TSqliteSourceBase::BuildSegments() {
    FOrderStatements.clear();
    FSegments.clear();
    FOrderPaged = FSortColumn >= 0 || FKey.empty();
    if (FSortColumn < 0) {
        FSegments.push_back({"", FKeyTerms});
        return;
    }
    const String& c = FColumnSql[static_cast<size_t>(FSortColumn)];
    TOrderSegment nulls{c + " IS NULL", FKeyTerms};
    TOrderSegment values{c + " IS NOT NULL", {c}};
    values.Terms.insert(values.Terms.end(), FKeyTerms.begin(), FKeyTerms.end());
    if (FSortDescending) FSegments = {values, nulls};
    else FSegments = {nulls, values};
}

TSqliteStatement& TSqliteSourceBase::OrderStatement(const String& Sql) {
    auto it = FOrderStatements.find(Sql);
    if (it == FOrderStatements.end()) it = FOrderStatements.emplace(Sql, std::make_unique<TSqliteStatement>(FDb, Sql)).first;
    return *it->second;
}

String TSqliteSourceBase::OrderCompare(int Seg, const String& Op, int First) const {
    // Op is in record order; a descending sort turns it around in SQL.
    String op = Op;
    if (FSortDescending) op = Op == ">" ? "<" : Op == "<" ? ">" : Op == "<=" ? ">=" : Op;
    const std::vector<String>& terms = FSegments[static_cast<size_t>(Seg)].Terms;
    String params;
    for (size_t i = 0; i < terms.size(); ++i) params += (i ? ", ?" : "?") + IntToStr(First + static_cast<int64_t>(i));
    return "(" + JoinTerms(terms, "") + ") " + op + " (" + params + ")";
}

String TSqliteSourceBase::OrderSelect(int Seg, bool Backward, const String& Compare) const {
    const TOrderSegment& s = FSegments[static_cast<size_t>(Seg)];
    String cols = JoinTerms(s.Terms, "");
    for (const String& c : FColumnSql) cols += ", " + c;
    const String cond = And(s.Base, Compare.empty() ? String() : OrderCompare(Seg, Compare, 3));
    const bool desc = FSortDescending != Backward;
    return "SELECT " + cols + " FROM " + FFrom + Where(cond) + " ORDER BY " + JoinTerms(s.Terms, desc ? " DESC" : "") +
           " LIMIT ?1 OFFSET ?2";
}

String TSqliteSourceBase::OrderCountSql(int Seg, const String& Compare) const {
    const TOrderSegment& s = FSegments[static_cast<size_t>(Seg)];
    const String cond = And(s.Base, Compare.empty() ? String() : OrderCompare(Seg, Compare, 3));
    return "SELECT count(*) FROM " + FFrom + Where(cond);
}

void TSqliteSourceBase::ReadOrderRows(TSqliteStatement& St, int Seg, std::vector<TRecordRow>& Out) {
    const int terms = static_cast<int>(FSegments[static_cast<size_t>(Seg)].Terms.size());
    auto reset = [&] { St.Reset(); };
    try {
        while (St.Step()) {
            TOrderBookmark b;
            b.Segment = Seg;
            for (int i = 0; i < terms; ++i) b.Values.push_back(ReadStorageValue(St, i));
            TRecordRow row;
            row.Bookmark = EncodeOrderBookmark(b);
            row.Values.reserve(FColumns.size());
            for (size_t i = 0; i < FColumns.size(); ++i)
                row.Values.push_back(ReadFieldValue(St, terms + static_cast<int>(i), FColumns[i].DataType));
            Out.push_back(std::move(row));
        }
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

int64_t TSqliteSourceBase::OrderCount(int Seg, const String& Compare, const TOrderBookmark* At) {
    TSqliteStatement& st = OrderStatement(OrderCountSql(Seg, Compare));
    st.Reset();
    BindFilter(st);
    if (At)
        for (size_t i = 0; i < At->Values.size(); ++i) BindStorageValue(st, 3 + static_cast<int>(i), At->Values[i]);
    const int64_t n = st.Step() ? st.ColumnInt64(0) : 0;
    st.Reset();
    return n;
}

void TSqliteSourceBase::OrderFetch(const TBookmarkStr& From, int64_t Skip, int Count, bool Backward,
                                   std::vector<TRecordRow>& Out) {
    Out.clear();
    if (Count <= 0) return;
    TOrderBookmark at;
    const bool fromBookmark = !From.empty();
    const int segments = static_cast<int>(FSegments.size());
    if (fromBookmark && (!DecodeOrderBookmark(From, at) || at.Segment >= segments ||
                         at.Values.size() != FSegments[static_cast<size_t>(at.Segment)].Terms.size()))
        throw EDatabaseError("Invalid bookmark");
    Skip = std::max<int64_t>(Skip, 0);
    const int first = fromBookmark ? at.Segment : Backward ? segments - 1 : 0;
    const String op = Backward ? "<" : ">";
    for (int seg = first; seg >= 0 && seg < segments && static_cast<int>(Out.size()) < Count; seg += Backward ? -1 : 1) {
        const bool compare = fromBookmark && seg == first;
        TSqliteStatement& st = OrderStatement(OrderSelect(seg, Backward, compare ? op : String()));
        st.Reset();
        BindFilter(st);
        st.BindInt64(1, Count - static_cast<int>(Out.size()));
        st.BindInt64(2, Skip);
        if (compare)
            for (size_t i = 0; i < at.Values.size(); ++i) BindStorageValue(st, 3 + static_cast<int>(i), at.Values[i]);
        const size_t before = Out.size();
        ReadOrderRows(st, seg, Out);
        // Nothing read while skipping: the whole rest of this segment was skipped.
        if (Out.size() == before && Skip > 0)
            Skip = std::max<int64_t>(0, Skip - OrderCount(seg, compare ? op : String(), compare ? &at : nullptr));
        else
            Skip = 0;
    }
    if (Backward) std::reverse(Out.begin(), Out.end());
}

bool TSqliteSourceBase::OrderFetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) {
    TOrderBookmark at;
    if (!DecodeOrderBookmark(Bookmark, at) || at.Segment >= static_cast<int>(FSegments.size()) ||
        at.Values.size() != FSegments[static_cast<size_t>(at.Segment)].Terms.size())
        return false;
    TSqliteStatement& st = OrderStatement(OrderSelect(at.Segment, false, "="));
    st.Reset();
    BindFilter(st);
    st.BindInt64(1, 1);
    st.BindInt64(2, 0);
    for (size_t i = 0; i < at.Values.size(); ++i) BindStorageValue(st, 3 + static_cast<int>(i), at.Values[i]);
    std::vector<TRecordRow> rows;
    ReadOrderRows(st, at.Segment, rows);
    if (rows.empty()) return false;
    Out = std::move(rows.front());
    return true;
}

int64_t TSqliteSourceBase::OrderRecNoOf(const TBookmarkStr& Bookmark) {
    TRecordRow row;
    if (!OrderFetchRow(Bookmark, row)) return 0;
    TOrderBookmark at;
    DecodeOrderBookmark(Bookmark, at);
    int64_t n = OrderCount(at.Segment, "<=", &at);
    for (int seg = 0; seg < at.Segment; ++seg) n += OrderCount(seg, "", nullptr);
    return n;
}

int TSqliteSourceBase::OrderCompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) {
    TOrderBookmark a, b;
    if (!DecodeOrderBookmark(A, a) || !DecodeOrderBookmark(B, b)) {
        const int c = A.compare(B);
        return c < 0 ? -1 : c > 0;
    }
    if (a.Segment != b.Segment) return a.Segment < b.Segment ? -1 : 1;
    for (size_t i = 0; i < a.Values.size() && i < b.Values.size(); ++i)
        if (int c = CompareStorageValues(a.Values[i], b.Values[i])) return FSortDescending ? -c : c;
    return 0;
}

TBookmarkStr TSqliteSourceBase::OrderLocate(const String& Condition, const std::function<void(TSqliteStatement&)>& Bind) {
    for (int seg = 0; seg < static_cast<int>(FSegments.size()); ++seg) {
        const TOrderSegment& s = FSegments[static_cast<size_t>(seg)];
        TSqliteStatement& st = OrderStatement("SELECT " + JoinTerms(s.Terms, "") + " FROM " + FFrom +
                                              Where(And(s.Base, Condition)) + " ORDER BY " +
                                              JoinTerms(s.Terms, FSortDescending ? " DESC" : "") + " LIMIT 1");
        st.Reset();
        BindFilter(st);
        Bind(st);
        TOrderBookmark b;
        b.Segment = seg;
        if (st.Step())
            for (size_t i = 0; i < s.Terms.size(); ++i) b.Values.push_back(ReadStorageValue(st, static_cast<int>(i)));
        st.Reset();
        if (!b.Values.empty()) return EncodeOrderBookmark(b);
    }
    return {};
}

TBookmarkStr TSqliteSourceBase::FindNext(const TBookmarkStr& From, bool Backward, const std::vector<int>& Columns,
                                         const String& Text) {
    // "col LIKE ?1 ESCAPE '\'" per column, the pattern %Text% with Text's own
    // wildcards escaped.
    String pattern = "%";
    for (char c : Text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += "%";
    // A number's text has only these characters: for other text a number
    // column is searched in the values it holds as text only, which spares
    // converting every number to text (most of a scan's cost).
    const bool numeric = !Text.empty() && Text.find_first_not_of("0123456789.,-+eE") == String::npos;
    String match;
    for (size_t i = 0; i < FColumnSql.size(); ++i) {
        if (!Columns.empty() && std::find(Columns.begin(), Columns.end(), static_cast<int>(i)) == Columns.end()) continue;
        if (IsBlobField(FColumns[i].DataType)) continue;
        const bool numberColumn = IsNumberField(FColumns[i].DataType);
        const String like = FColumnSql[i] + " LIKE ?1 ESCAPE '\\'";
        match += (match.empty() ? "" : " OR ") +
                 (numberColumn && !numeric ? "(typeof(" + FColumnSql[i] + ") = 'text' AND " + like + ")" : like);
    }
    if (match.empty()) return {};
    const String op = Backward ? "<" : ">";
    if (!FOrderPaged) {
        int64_t key = 0;
        const bool fromKey = !From.empty() && DecodeKeyBookmark(From, key);
        TSqliteStatement& st = OrderStatement("SELECT " + FKey + " FROM " + FFrom +
                                              Where(And(match, fromKey ? FKey + " " + op + " ?2" : String())) + " ORDER BY " +
                                              FKey + (Backward ? " DESC" : "") + " LIMIT 1");
        st.Reset();
        BindFilter(st);
        st.BindText(1, pattern);
        if (fromKey) st.BindInt64(2, key);
        const TBookmarkStr found = st.Step() ? EncodeKeyBookmark(st.ColumnInt64(0)) : TBookmarkStr();
        st.Reset();
        return found;
    }
    // Walking the sort column's index in order would fetch every record on the
    // way from the table, in index order: several times a plain scan. Unless
    // only that column is searched (the index alone answers), scan the table
    // and let SQLite pick the first match in order.
    const bool onlySortColumn = Columns.size() == 1 && Columns.front() == FSortColumn;
    const String from = FFrom + (FSortColumn >= 0 && !onlySortColumn && FFrom.rfind("temp.", 0) != 0 ? " NOT INDEXED" : "");
    TOrderBookmark at;
    const bool fromBookmark = !From.empty() && DecodeOrderBookmark(From, at) && at.Segment < static_cast<int>(FSegments.size());
    const int segments = static_cast<int>(FSegments.size());
    const int first = fromBookmark ? at.Segment : Backward ? segments - 1 : 0;
    for (int seg = first; seg >= 0 && seg < segments; seg += Backward ? -1 : 1) {
        const TOrderSegment& s = FSegments[static_cast<size_t>(seg)];
        const bool compare = fromBookmark && seg == first;
        const bool desc = FSortDescending != Backward;
        TSqliteStatement& st = OrderStatement(
            "SELECT " + JoinTerms(s.Terms, "") + " FROM " + from +
            Where(And(And(s.Base, compare ? OrderCompare(seg, op, 3) : String()), match)) + " ORDER BY " +
            JoinTerms(s.Terms, desc ? " DESC" : "") + " LIMIT 1");
        st.Reset();
        BindFilter(st);
        st.BindText(1, pattern);
        if (compare)
            for (size_t i = 0; i < at.Values.size(); ++i) BindStorageValue(st, 3 + static_cast<int>(i), at.Values[i]);
        TOrderBookmark b;
        b.Segment = seg;
        if (st.Step())
            for (size_t i = 0; i < s.Terms.size(); ++i) b.Values.push_back(ReadStorageValue(st, static_cast<int>(i)));
        st.Reset();
        if (!b.Values.empty()) return EncodeOrderBookmark(b);
    }
    return {};
}

std::vector<TSqliteValue> TSqliteSourceBase::KeyOfBookmark(const TBookmarkStr& Bookmark) const {
    if (!FOrderPaged) {
        int64_t key;
        if (!DecodeKeyBookmark(Bookmark, key)) throw EDatabaseError("Invalid bookmark");
        TSqliteValue v;
        v.Storage = SQLITE_INTEGER;
        v.Int = key;
        return {v};
    }
    TOrderBookmark b;
    if (!DecodeOrderBookmark(Bookmark, b) || b.Values.size() < FKeyTerms.size()) throw EDatabaseError("Invalid bookmark");
    return {b.Values.end() - static_cast<std::ptrdiff_t>(FKeyTerms.size()), b.Values.end()};
}

String TSqliteSourceBase::KeyMatch() const {
    if (FKeyTerms.size() == 1) return FKeyTerms.front() + " = ?1";
    String params;
    for (size_t i = 0; i < FKeyTerms.size(); ++i) params += (i ? ", ?" : "?") + IntToStr(static_cast<int64_t>(i) + 1);
    return "(" + JoinTerms(FKeyTerms, "") + ") = (" + params + ")";
}

void TSqliteSourceBase::BindKey(TSqliteStatement& St, const std::vector<TSqliteValue>& Key) const {
    for (size_t i = 0; i < Key.size(); ++i) BindStorageValue(St, static_cast<int>(i) + 1, Key[i]);
}

TBookmarkStr TSqliteSourceBase::BookmarkOfKey(const std::function<void(TSqliteStatement&)>& BindKeyValues) {
    const bool sorted = FSortColumn >= 0;
    const String sortTerm = sorted ? FColumnSql[static_cast<size_t>(FSortColumn)] : String("NULL");
    TSqliteStatement st(FDb, "SELECT " + sortTerm + ", " + JoinTerms(FKeyTerms, "") + " FROM " + FFrom + " WHERE " + KeyMatch());
    BindKeyValues(st);
    if (!st.Step()) return {};
    if (!FOrderPaged) return EncodeKeyBookmark(st.ColumnInt64(1));
    TOrderBookmark b;
    const bool isNull = st.ColumnType(0) == SQLITE_NULL;
    b.Segment = sorted && (isNull == FSortDescending) ? 1 : 0;
    if (sorted && !isNull) b.Values.push_back(ReadStorageValue(st, 0));
    for (size_t i = 0; i < FKeyTerms.size(); ++i) b.Values.push_back(ReadStorageValue(st, static_cast<int>(i) + 1));
    return EncodeOrderBookmark(b);
}

} // namespace vcl
