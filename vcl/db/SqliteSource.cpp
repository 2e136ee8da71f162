#include "vcl/db/SqliteSource.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

// Call flow:
//   TSqliteDataSet::InternalOpen -> TSqliteTableSource / TSqliteQuerySource
//                                   -> PrepareStatements (the paging queries, once)
//   TRecordWindow navigation     -> FetchForward / FetchBackward / FetchRow
//                                   -> ReadRows -> ReadFieldValue
//   TDataSet::Post / Delete      -> InsertRow / UpdateRow / DeleteRow
//                                   -> BindFieldValue, inside a TSqliteSavepoint

namespace vcl {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kUnixEpochDays = 25569;   // 1970-01-01 as a TDateTime
constexpr double kJulianOfZero = 2415018.5;  // Julian day number of 1899-12-30 00:00

// Splits a TDateTime into whole days and milliseconds of the day.
void SplitDateTime(TDateTime v, int64_t& days, int64_t& ms) {
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    days = static_cast<int64_t>(whole);
    ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000) { ms -= 86400000; days += v < 0 ? -1 : 1; }
}

TDateTime JoinDateTime(int64_t days, int64_t ms) {
    double t = static_cast<double>(ms) / 86400000.0;
    return days >= 0 ? static_cast<double>(days) + t : static_cast<double>(days) - t;
}

bool ParseDigits(std::string_view s, size_t& i, int count, int& out) {
    out = 0;
    for (int k = 0; k < count; ++k, ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

bool ParseTime(std::string_view s, size_t& i, int64_t& ms) {
    int h, n, sec = 0, frac = 0;
    if (!ParseDigits(s, i, 2, h) || i >= s.size() || s[i++] != ':' || !ParseDigits(s, i, 2, n)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!ParseDigits(s, i, 2, sec)) return false;
        if (i < s.size() && s[i] == '.') {
            ++i;
            int digits = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                if (digits < 3) { frac = frac * 10 + (s[i] - '0'); ++digits; }
                ++i;
            }
            if (digits == 0) return false;
            while (digits++ < 3) frac *= 10;
        }
    }
    if (h > 23 || n > 59 || sec > 59) return false;
    ms = ((static_cast<int64_t>(h) * 60 + n) * 60 + sec) * 1000 + frac;
    return true;
}

bool IsIntegerType(TFieldType t) {
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
}
bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftCurrency || t == ftBCD; }
bool IsDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }
bool IsBlobType(TFieldType t) { return t == ftBlob || t == ftGraphic || t == ftBytes || t == ftVarBytes || t == ftTypedBinary; }

} // namespace

String DateTimeToIso(TDateTime Value, TFieldType Type) {
    int64_t days, ms;
    SplitDateTime(Value, days, ms);
    int y, m, d;
    CivilFromDays(days - kUnixEpochDays, y, m, d);
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
    int h = static_cast<int>(ms / 3600000), n = static_cast<int>(ms / 60000 % 60), s = static_cast<int>(ms / 1000 % 60),
        z = static_cast<int>(ms % 1000);
    if (z) std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", h, n, s, z);
    else std::snprintf(time, sizeof time, "%02d:%02d:%02d", h, n, s);
    if (Type == ftDate) return date;
    if (Type == ftTime) return time;
    return String(date) + " " + time;
}

bool TryIsoToDateTime(std::string_view s, TDateTime& Value) {
    size_t i = 0;
    int64_t ms = 0;
    if (s.size() >= 5 && s[2] == ':') {   // a time alone
        if (!ParseTime(s, i, ms) || i != s.size()) return false;
        Value = JoinDateTime(0, ms);
        return true;
    }
    int y, m, d;
    if (!ParseDigits(s, i, 4, y) || i >= s.size() || s[i++] != '-' || !ParseDigits(s, i, 2, m) || i >= s.size() ||
        s[i++] != '-' || !ParseDigits(s, i, 2, d))
        return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    int cy, cm, cd;
    CivilFromDays(days, cy, cm, cd);
    if (cm != m || cd != d) return false;   // 2023-02-30
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return false;
        ++i;
        if (!ParseTime(s, i, ms) || i != s.size()) return false;
    }
    Value = JoinDateTime(days + kUnixEpochDays, ms);
    return true;
}

void BindFieldValue(TSqliteStatement& St, int Index, TFieldType Type, const Variant& Value) {
    const TVarType vt = Value.VarType();
    if (vt == TVarType::varEmpty || vt == TVarType::varNull) return St.BindNull(Index);
    if (IsDateType(Type) && (vt == TVarType::varDate || Value.IsNumeric()))
        return St.BindText(Index, DateTimeToIso(Value.AsDateTime(), Type));
    if (Type == ftBoolean && vt == TVarType::varBoolean) return St.BindInt64(Index, Value.AsBoolean() ? 1 : 0);
    if (IsBlobType(Type) && vt == TVarType::varString) return St.BindBlob(Index, Value.AsString());
    if (IsIntegerType(Type) && (vt == TVarType::varInteger || vt == TVarType::varBoolean))
        return St.BindInt64(Index, Value.AsInteger());
    St.Bind(Index, Value);
}

Variant ReadFieldValue(const TSqliteStatement& St, int Column, TFieldType Type) {
    const int storage = St.ColumnType(Column);
    if (storage == SQLITE_NULL) return Variant::Null();
    if (IsBlobType(Type)) return Variant(St.ColumnBlob(Column));
    if (IsIntegerType(Type)) {
        if (storage == SQLITE_INTEGER) return Variant(static_cast<long long>(St.ColumnInt64(Column)));
        if (storage == SQLITE_FLOAT) return Variant(St.ColumnDouble(Column));
        return Variant(St.ColumnText(Column));
    }
    if (IsFloatType(Type)) {
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(St.ColumnDouble(Column));
        return Variant(St.ColumnText(Column));
    }
    if (Type == ftBoolean) {
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return Variant(St.ColumnDouble(Column) != 0);
        String t = AnsiLowerCase(St.ColumnText(Column));
        if (t == "true" || t == "t" || t == "yes" || t == "y") return Variant(true);
        if (t == "false" || t == "f" || t == "no" || t == "n") return Variant(false);
        return Variant(St.ColumnText(Column));
    }
    if (IsDateType(Type)) {
        if (storage == SQLITE_FLOAT) return Variant::FromDate(St.ColumnDouble(Column) - kJulianOfZero);
        if (storage == SQLITE_INTEGER)
            return Variant::FromDate(static_cast<double>(St.ColumnInt64(Column)) / 86400.0 + kUnixEpochDays);
        String t = St.ColumnText(Column);
        TDateTime dt;
        if (TryIsoToDateTime(t, dt)) return Variant::FromDate(dt);
        return Variant(t);
    }
    return Variant(St.ColumnText(Column));
}

// ---------------------------------------------------------------------------
// TSqliteSourceBase
// ---------------------------------------------------------------------------

constexpr int kFirstFilterParam = 100;   // above every parameter the statements number themselves

String TSqliteSourceBase::Where(const String& Condition) const {
    if (FFilterSql.empty()) return Condition.empty() ? String() : " WHERE " + Condition;
    return " WHERE " + FFilterSql + (Condition.empty() ? String() : " AND " + Condition);
}

void TSqliteSourceBase::BindFilter(TSqliteStatement& St) const { BindFilterValues(St, FFilterParams, FColumns); }

void TSqliteSourceBase::BindFilterValues(TSqliteStatement& St, const std::vector<std::pair<int, Variant>>& Params,
                                         const std::vector<TSqliteColumn>& Columns) {
    for (size_t k = 0; k < Params.size(); ++k) {
        const auto& [column, value] = Params[k];
        const int index = kFirstFilterParam + static_cast<int>(k);
        if (column >= 0) BindFieldValue(St, index, Columns[static_cast<size_t>(column)].DataType, value);
        else St.Bind(index, value);
    }
}

void TSqliteSourceBase::SetFilter(std::shared_ptr<const TFilter> Filter) {
    if (!Filter && !FFilter) return;
    std::vector<std::pair<int, Variant>> params;
    String sql = Filter ? FilterToSql(*Filter, FColumnSql, kFirstFilterParam, params) : String();
    FFilter = std::move(Filter);
    FFilterSql = std::move(sql);
    FFilterParams = std::move(params);
    FCount = -1;
    RecordsChanged();
    FLocateCache.clear();
    PrepareStatements();
}

void TSqliteSourceBase::PrepareStatements() {
    if (FColumnSql.empty())
        for (const TSqliteColumn& c : FColumns) FColumnSql.push_back(QuoteIdentifier(c.Name));
    FCountStmt = std::make_unique<TSqliteStatement>(FDb, "SELECT count(*) FROM " + FFrom + Where(""));
    BuildSegments();
    if (FKey.empty()) return;   // a key of text or several columns: paged by row values only
    String cols = FKey;
    for (const String& c : FColumnSql) cols += ", " + c;
    const String sel = "SELECT " + cols + " FROM " + FFrom;
    FFwdStart = std::make_unique<TSqliteStatement>(FDb, sel + Where("") + " ORDER BY " + FKey + " LIMIT ?1 OFFSET ?2");
    FFwdAfter = std::make_unique<TSqliteStatement>(FDb, sel + Where(FKey + " > ?3") + " ORDER BY " + FKey + " LIMIT ?1 OFFSET ?2");
    FBwdEnd = std::make_unique<TSqliteStatement>(FDb, sel + Where("") + " ORDER BY " + FKey + " DESC LIMIT ?1 OFFSET ?2");
    FBwdBefore = std::make_unique<TSqliteStatement>(FDb, sel + Where(FKey + " < ?3") + " ORDER BY " + FKey + " DESC LIMIT ?1 OFFSET ?2");
    FRow = std::make_unique<TSqliteStatement>(FDb, sel + Where(FKey + " = ?1"));
    FRowAny = std::make_unique<TSqliteStatement>(FDb, sel + " WHERE " + FKey + " = ?1");
    FRecNo = std::make_unique<TSqliteStatement>(FDb, "SELECT count(*) FROM " + FFrom + Where(FKey + " <= ?1"));
    FRecNoAfter = std::make_unique<TSqliteStatement>(FDb, "SELECT count(*) FROM " + FFrom + Where(FKey + " > ?1"));
    // Two subqueries: SQLite answers a lone min() or max() from the b-tree's
    // ends, but both in one SELECT scan the table.
    FKeyRange = std::make_unique<TSqliteStatement>(FDb, "SELECT (SELECT min(" + FKey + ") FROM " + FFrom + Where("") +
                                                            "), (SELECT max(" + FKey + ") FROM " + FFrom + Where("") + ")");
}

void TSqliteSourceBase::ReadRows(TSqliteStatement& St, std::vector<TRecordRow>& Out) {
    auto reset = [&] { St.Reset(); };
    try {
        while (St.Step()) {
            TRecordRow row;
            row.Bookmark = EncodeKeyBookmark(St.ColumnInt64(0));
            row.Values.reserve(FColumns.size());
            for (size_t i = 0; i < FColumns.size(); ++i)
                row.Values.push_back(ReadFieldValue(St, static_cast<int>(i) + 1, FColumns[i].DataType));
            Out.push_back(std::move(row));
        }
    } catch (...) {
        reset();
        throw;
    }
    reset();
}

bool TSqliteSourceBase::KeyRange(int64_t& Lo, int64_t& Hi) {
    FKeyRange->Reset();
    BindFilter(*FKeyRange);
    bool ok = FKeyRange->Step() && FKeyRange->ColumnType(0) != SQLITE_NULL;
    if (ok) { Lo = FKeyRange->ColumnInt64(0); Hi = FKeyRange->ColumnInt64(1); }
    FKeyRange->Reset();
    return ok;
}

bool TSqliteSourceBase::KeysDense(int64_t& Lo, int64_t& Hi) {
    if (FCount <= 0 || !KeyRange(Lo, Hi)) return false;   // never counts just for this
    return static_cast<__int128>(Hi) - Lo + 1 == FCount;
}

int64_t TSqliteSourceBase::Count() {
    if (FCount < 0) AdoptCounter();
    if (FCount < 0) {
        FCountStmt->Reset();
        BindFilter(*FCountStmt);
        FCount = FCountStmt->Step() ? FCountStmt->ColumnInt64(0) : 0;
        FCountStmt->Reset();
    }
    return FCount;
}

void TSqliteSourceBase::FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    if (FOrderPaged) return OrderFetch(After, Skip, Count, false, Out);
    Out.clear();
    if (Count <= 0) return;
    int64_t key = 0;
    if (!After.empty() && !DecodeKeyBookmark(After, key)) throw EDatabaseError("Invalid bookmark");
    Skip = std::max<int64_t>(Skip, 0);
    int64_t lo, hi;
    bool fromKey = !After.empty();
    if (Skip > 0 && KeysDense(lo, hi)) {
        // Dense keys: the skipped records are the next Skip keys.
        key = fromKey ? key + Skip : lo + Skip - 1;
        fromKey = true;
        Skip = 0;
    } else if (SampledStart(fromKey, key, Skip)) {
        fromKey = true;
    }
    TSqliteStatement& st = fromKey ? *FFwdAfter : *FFwdStart;
    st.Reset();
    BindFilter(st);
    st.BindInt64(1, Count);
    st.BindInt64(2, Skip);
    if (fromKey) st.BindInt64(3, key);
    ReadRows(st, Out);
}

void TSqliteSourceBase::FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) {
    if (FOrderPaged) return OrderFetch(Before, Skip, Count, true, Out);
    Out.clear();
    if (Count <= 0) return;
    int64_t key = 0;
    if (!Before.empty() && !DecodeKeyBookmark(Before, key)) throw EDatabaseError("Invalid bookmark");
    Skip = std::max<int64_t>(Skip, 0);
    int64_t lo, hi;
    bool fromKey = !Before.empty();
    if (Skip > 0 && KeysDense(lo, hi)) {
        key = fromKey ? key - Skip : hi - Skip + 1;
        fromKey = true;
        Skip = 0;
    } else if (SampledBackward(fromKey, key, Skip, Count, Out)) {
        return;
    }
    TSqliteStatement& st = fromKey ? *FBwdBefore : *FBwdEnd;
    st.Reset();
    BindFilter(st);
    st.BindInt64(1, Count);
    st.BindInt64(2, Skip);
    if (fromKey) st.BindInt64(3, key);
    ReadRows(st, Out);
    std::reverse(Out.begin(), Out.end());
}

bool TSqliteSourceBase::FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) {
    if (FOrderPaged) return OrderFetchRow(Bookmark, Out);
    int64_t key;
    if (!DecodeKeyBookmark(Bookmark, key)) return false;
    FRow->Reset();
    BindFilter(*FRow);
    FRow->BindInt64(1, key);
    std::vector<TRecordRow> rows;
    ReadRows(*FRow, rows);
    if (rows.empty()) return false;
    Out = std::move(rows.front());
    return true;
}

int64_t TSqliteSourceBase::RecNoOf(const TBookmarkStr& Bookmark) {
    if (FOrderPaged) return OrderRecNoOf(Bookmark);
    if (!BookmarkValid(Bookmark)) return 0;
    int64_t key;
    DecodeKeyBookmark(Bookmark, key);
    // Counting scans the keys on one side of the record: take the side the
    // key range says is shorter (the range costs two index lookups).
    int64_t lo = 0, hi = 0;
    if (KeysDense(lo, hi)) return key - lo + 1;
    if (int64_t n = 0; SampledRecNo(key, n)) return n;
    KeyRange(lo, hi);
    const bool fromEnd = static_cast<double>(hi) - static_cast<double>(key) < static_cast<double>(key) - static_cast<double>(lo);
    TSqliteStatement& st = fromEnd ? *FRecNoAfter : *FRecNo;
    st.Reset();
    BindFilter(st);
    st.BindInt64(1, key);
    int64_t n = st.Step() ? st.ColumnInt64(0) : 0;
    st.Reset();
    return fromEnd ? Count() - n : n;
}

int TSqliteSourceBase::CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) {
    if (FOrderPaged) return OrderCompareBookmarks(A, B);
    // The encoding keeps key order in byte order.
    int c = A.compare(B);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool TSqliteSourceBase::BookmarkValid(const TBookmarkStr& Bookmark) {
    TRecordRow row;
    return FetchRow(Bookmark, row);
}

TBookmarkStr TSqliteSourceBase::Locate(const TLocateRequest& Request) {
    String where;
    for (size_t k = 0; k < Request.FieldDefIndexes.size(); ++k) {
        const String& col = FColumnSql[static_cast<size_t>(Request.FieldDefIndexes[k])];
        const String p = "?" + IntToStr(static_cast<int64_t>(k) + 1);
        const String collate = Request.Options.Contains(loCaseInsensitive) ? " COLLATE NOCASE" : "";
        if (!where.empty()) where += " AND ";
        if (VarIsClear(Request.Values[k])) where += col + " IS NULL";
        else if (Request.Options.Contains(loPartialKey) && Request.Values[k].VarType() == TVarType::varString)
            where += "substr(" + col + ", 1, length(" + p + ")) = " + p + collate;
        else where += col + " = " + p + collate;
    }
    auto bind = [&](TSqliteStatement& st) {
        for (size_t k = 0; k < Request.FieldDefIndexes.size(); ++k) {
            if (VarIsClear(Request.Values[k])) continue;
            const TSqliteColumn& c = FColumns[static_cast<size_t>(Request.FieldDefIndexes[k])];
            const Variant& v = Request.Values[k];
            if (Request.Options.Contains(loPartialKey) && v.VarType() == TVarType::varString)
                st.BindText(static_cast<int>(k) + 1, v.AsString());
            else BindFieldValue(st, static_cast<int>(k) + 1, c.DataType, v);
        }
    };
    if (FOrderPaged) return OrderLocate(where, bind);
    const String sql = "SELECT " + FKey + " FROM " + FFrom + Where(where) + " ORDER BY " + FKey + " LIMIT 1";
    TSqliteStatement* cached = nullptr;
    for (auto& [text, stmt] : FLocateCache)
        if (text == sql) cached = stmt.get();
    if (!cached) {
        if (FLocateCache.size() >= 16) FLocateCache.erase(FLocateCache.begin());
        FLocateCache.emplace_back(sql, std::make_unique<TSqliteStatement>(FDb, sql));
        cached = FLocateCache.back().second.get();
    }
    TSqliteStatement& st = *cached;
    st.Reset();
    BindFilter(st);
    bind(st);
    TBookmarkStr result = st.Step() ? EncodeKeyBookmark(st.ColumnInt64(0)) : "";
    st.Reset();
    return result;
}

// ---------------------------------------------------------------------------
// TSqliteTableSource
// ---------------------------------------------------------------------------

TSqliteTableSource::TSqliteTableSource(TSqliteDatabase& Db, const String& TableName, bool ReadOnly)
    : TSqliteSourceBase(Db), FReadOnly(ReadOnly) {
    if (TableName.empty()) throw EDatabaseError("No table name given");
    if (!Db.TableExists(TableName)) throw EDatabaseError(Format("Table \"%s\" does not exist", {TableName}));
    FFrom = QuoteIdentifier(TableName);
    // The table's columns, through a bound parameter rather than PRAGMA text.
    TSqliteStatement info(Db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
    info.BindText(1, TableName);
    int pkCount = 0, pkColumn = -1;
    std::vector<std::pair<int64_t, int>> pkParts;   // (place in the primary key, column index)
    while (info.Step()) {
        TSqliteColumn c;
        c.Name = info.ColumnText(0);
        const String declared = info.ColumnText(1);
        c.DataType = FieldTypeFromDeclared(declared, c.Size);
        if (c.DataType == ftBCD) c.Scale = DeclaredScale(declared);
        c.Required = info.ColumnInt64(2) != 0 && info.ColumnType(3) == SQLITE_NULL;
        if (info.ColumnInt64(4) > 0) {
            ++pkCount;
            pkParts.emplace_back(info.ColumnInt64(4), static_cast<int>(FColumns.size()));
            if (SameText(Trim(declared), "INTEGER")) pkColumn = static_cast<int>(FColumns.size());
        }
        FColumns.push_back(c);
    }
    info.Reset();
    // Paging reads the key beside the columns: one result column more than the table has.
    const int columnLimit = sqlite3_limit(Db.Handle(), SQLITE_LIMIT_COLUMN, -1);
    if (static_cast<int64_t>(FColumns.size()) >= columnLimit)
        throw EDatabaseError(Format("Table \"%s\" has %d columns; this SQLite shows at most %d (its column limit, "
                                    "less one for the record key)",
                                    {TableName, static_cast<int64_t>(FColumns.size()), static_cast<int64_t>(columnLimit - 1)}));
    // The key to page by: the rowid under a name no column hides (SQLite
    // answers to three), or, for a table WITHOUT ROWID, its single INTEGER
    // primary key.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        bool taken = std::any_of(FColumns.begin(), FColumns.end(), [&](const TSqliteColumn& c) { return SameText(c.Name, name); });
        if (taken) continue;
        try {
            TSqliteStatement probe(Db, String("SELECT ") + name + " FROM " + FFrom + " LIMIT 0");
            FKey = name;
        } catch (const EDatabaseError&) {
            // No rowid at all: a WITHOUT ROWID table.
        }
        break;
    }
    const bool singleIntegerKey = pkCount == 1 && pkColumn >= 0;
    if (!FKey.empty()) {
        if (singleIntegerKey) {
            // INTEGER PRIMARY KEY is the rowid itself: SQLite assigns it.
            FColumns[static_cast<size_t>(pkColumn)].DataType = ftAutoInc;
            FColumns[static_cast<size_t>(pkColumn)].Required = false;
        }
        FKeyTerms = {FKey};
        FKeyColumns = {singleIntegerKey ? pkColumn : -1};
    } else if (singleIntegerKey) {
        FKey = QuoteIdentifier(FColumns[static_cast<size_t>(pkColumn)].Name);
        FColumns[static_cast<size_t>(pkColumn)].Required = true;
        FNoRowId = true;
        FKeyTerms = {FKey};
        FKeyColumns = {pkColumn};
    } else if (!pkParts.empty()) {
        // WITHOUT ROWID with a text or composite key: paged by row values of it.
        std::sort(pkParts.begin(), pkParts.end());
        for (const auto& [place, column] : pkParts) {
            FKeyTerms.push_back(QuoteIdentifier(FColumns[static_cast<size_t>(column)].Name));
            FKeyColumns.push_back(column);
            FColumns[static_cast<size_t>(column)].Required = true;
        }
        FNoRowId = true;
    } else {
        throw EDatabaseError(Format("Table \"%s\" has neither a rowid nor a primary key to page by", {TableName}));
    }
    if (singleIntegerKey) {
        FRowIdAlias = pkColumn;
        FColumns[static_cast<size_t>(pkColumn)].IsRowIdAlias = true;
    }
    PrepareStatements();
}

TBookmarkStr TSqliteTableSource::InsertRow(const TBookmarkStr&, std::vector<Variant>& Values) {
    FCounter.reset();   // its read lock would hold the write off
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    String names, params;
    std::vector<int> used;
    for (size_t i = 0; i < FColumns.size() && i < Values.size(); ++i) {
        if (VarIsClear(Values[i])) continue;   // left to the column's default
        if (!names.empty()) { names += ", "; params += ", "; }
        names += QuoteIdentifier(FColumns[i].Name);
        params += "?" + IntToStr(static_cast<int64_t>(used.size()) + 1);
        used.push_back(static_cast<int>(i));
    }
    const String sql = used.empty() ? "INSERT INTO " + FFrom + " DEFAULT VALUES"
                                    : "INSERT INTO " + FFrom + " (" + names + ") VALUES (" + params + ")";
    TSqliteSavepoint unit(FDb);
    TSqliteStatement st(FDb, sql);
    for (size_t k = 0; k < used.size(); ++k)
        BindFieldValue(st, static_cast<int>(k) + 1, FColumns[static_cast<size_t>(used[k])].DataType, Values[static_cast<size_t>(used[k])]);
    st.Step();
    TBookmarkStr bookmark = InsertedBookmark(Values);
    unit.Commit();
    TRecordRow row;
    // Not found again: the new record does not pass the filter, so the
    // count of what the dataset shows is unchanged.
    if (FetchRow(bookmark, row)) {
        Values = std::move(row.Values);
        if (FCount >= 0) ++FCount;
        RecordsChanged();
    }
    return bookmark;
}

TBookmarkStr TSqliteTableSource::InsertedBookmark(const std::vector<Variant>& Values) {
    if (!FOrderPaged)
        return EncodeKeyBookmark(FNoRowId ? Values[static_cast<size_t>(FRowIdAlias)].AsInteger() : FDb.LastInsertRowId());
    const int64_t rowid = FDb.LastInsertRowId();
    return BookmarkOfKey([&](TSqliteStatement& st) {
        if (!FNoRowId) return st.BindInt64(1, rowid);
        for (size_t k = 0; k < FKeyColumns.size(); ++k) {
            const auto col = static_cast<size_t>(FKeyColumns[k]);
            BindFieldValue(st, static_cast<int>(k) + 1, FColumns[col].DataType, Values[col]);
        }
    });
}

namespace {
// Exactly the same value as read: same kind, same bytes (no loose numeric or
// text comparison, which would take "1.0" for "1").
bool SameStoredValue(const Variant& A, const Variant& B) {
    if (A.VarType() != B.VarType()) return false;
    if (VarIsClear(A)) return true;
    if (A.VarType() == TVarType::varString) return A.AsString() == B.AsString();
    return A == B;
}
} // namespace

void TSqliteTableSource::CheckUnchanged(const std::vector<TSqliteValue>& Key, const std::vector<Variant>& OldValues,
                                        const std::vector<bool>& Changed) {
    // The record by its key whatever the filter says; the leading 0 stands
    // where ReadRows expects the paging key.
    String cols;
    for (const String& c : FColumnSql) cols += ", " + c;
    TSqliteStatement st(FDb, "SELECT 0" + cols + " FROM " + FFrom + " WHERE " + KeyMatch());
    BindKey(st, Key);
    std::vector<TRecordRow> rows;
    ReadRows(st, rows);
    if (rows.empty()) throw EDatabaseError("Record not found; it was deleted by another user");
    if (FUpdateMode == upWhereKeyOnly || OldValues.empty()) return;
    const std::vector<Variant>& now = rows.front().Values;
    for (size_t i = 0; i < now.size() && i < OldValues.size(); ++i) {
        const bool compared = FUpdateMode == upWhereAll || (i < Changed.size() && Changed[i]);
        if (compared && !SameStoredValue(now[i], OldValues[i]))
            throw EDatabaseError(Format("Record changed by another user (field '%s')", {FColumns[i].Name}));
    }
}

TBookmarkStr TSqliteTableSource::UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                                           const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) {
    FCounter.reset();   // its read lock would hold the write off
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    const std::vector<TSqliteValue> key = KeyOfBookmark(Bookmark);
    const int firstValue = static_cast<int>(key.size()) + 1;   // ?1.. hold the key
    String set;
    std::vector<int> used;
    for (size_t i = 0; i < FColumns.size() && i < Values.size() && i < Changed.size(); ++i) {
        if (!Changed[i]) continue;
        if (!set.empty()) set += ", ";
        set += QuoteIdentifier(FColumns[i].Name) + " = ?" + IntToStr(static_cast<int64_t>(used.size()) + firstValue);
        used.push_back(static_cast<int>(i));
    }
    if (used.empty()) return Bookmark;
    TSqliteSavepoint unit(FDb);
    CheckUnchanged(key, OldValues, Changed);
    TSqliteStatement st(FDb, "UPDATE " + FFrom + " SET " + set + " WHERE " + KeyMatch());
    BindKey(st, key);
    for (size_t k = 0; k < used.size(); ++k)
        BindFieldValue(st, static_cast<int>(k) + firstValue, FColumns[static_cast<size_t>(used[k])].DataType,
                       Values[static_cast<size_t>(used[k])]);
    st.Step();
    if (FDb.Changes() == 0) throw EDatabaseError("Record not found; it was deleted by another user");
    if (FOrderPaged) {
        // The sort value or the key may have changed: the record's new place.
        TBookmarkStr moved = BookmarkOfKey([&](TSqliteStatement& s) {
            for (size_t k = 0; k < FKeyColumns.size(); ++k) {
                const int col = FKeyColumns[k];
                if (col >= 0 && Changed[static_cast<size_t>(col)])
                    BindFieldValue(s, static_cast<int>(k) + 1, FColumns[static_cast<size_t>(col)].DataType, Values[static_cast<size_t>(col)]);
                else BindStorageValue(s, static_cast<int>(k) + 1, key[k]);
            }
        });
        unit.Commit();
        if (FFilter) FCount = -1;
        return moved.empty() ? Bookmark : moved;
    }
    unit.Commit();
    if (FFilter) ForgetCount();   // the record may have left the filter
    TBookmarkStr result = Bookmark;
    if (FRowIdAlias >= 0 && Changed[static_cast<size_t>(FRowIdAlias)] && !VarIsClear(Values[static_cast<size_t>(FRowIdAlias)]))
        result = EncodeKeyBookmark(Values[static_cast<size_t>(FRowIdAlias)].AsInteger());
    if (result != Bookmark) RecordsChanged();
    return result;
}

void TSqliteTableSource::DeleteRow(const TBookmarkStr& Bookmark) {
    FCounter.reset();   // its read lock would hold the write off
    if (FReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
    const std::vector<TSqliteValue> key = KeyOfBookmark(Bookmark);
    TSqliteSavepoint unit(FDb);
    TSqliteStatement st(FDb, "DELETE FROM " + FFrom + " WHERE " + KeyMatch());
    BindKey(st, key);
    st.Step();
    const bool deleted = FDb.Changes() > 0;
    unit.Commit();
    if (FCount >= 0 && deleted) --FCount;
    if (deleted) RecordsChanged();
}

// ---------------------------------------------------------------------------
// TSqliteQuerySource
// ---------------------------------------------------------------------------

namespace {
int gQueryCounter = 0;

void BindParams(TSqliteStatement& St, const std::vector<TSqliteParam>& Params) {
    int positional = 0;
    for (const TSqliteParam& p : Params) {
        int index = p.Name.empty() ? ++positional : St.ParameterIndex(p.Name);
        if (index <= 0 || index > St.ParameterCount())
            throw EDatabaseError(p.Name.empty() ? String("Too many parameters for the SQL")
                                                : Format("The SQL has no parameter named \"%s\"", {p.Name}));
        St.Bind(index, p.Value.VarType() == TVarType::varDate ? Variant(DateTimeToIso(p.Value.AsDateTime(), ftDateTime)) : p.Value);
    }
}
} // namespace

TSqliteQuerySource::TSqliteQuerySource(TSqliteDatabase& Db, const String& Sql, const std::vector<TSqliteParam>& Params)
    : TSqliteSourceBase(Db) {
    String body = Sql;
    while (!body.empty() && (body.back() == ';' || std::isspace(static_cast<unsigned char>(body.back())))) body.pop_back();
    // "SELECT ...; -- note": what follows the statement's semicolon is no part of it.
    for (size_t semi = body.find(';'); semi != String::npos; semi = body.find(';', semi + 1))
        if (OnlyBlanksAndComments(std::string_view(body).substr(semi))) {
            body.resize(semi);
            break;
        }
    std::vector<String> declared;
    {
        TSqliteStatement probe(Db, body);
        if (!probe.IsReadOnly() || probe.ColumnCount() == 0)
            throw EDatabaseError("The SQL of a dataset must be a single SELECT");
        for (int i = 0; i < probe.ColumnCount(); ++i) {
            TSqliteColumn c;
            String name = probe.ColumnName(i);
            String unique = name;
            for (int n = 1; std::any_of(FColumns.begin(), FColumns.end(), [&](const TSqliteColumn& o) { return SameText(o.Name, unique); }); ++n)
                unique = name + "_" + IntToStr(n);
            c.Name = unique;
            declared.push_back(probe.ColumnDeclType(i));
            FColumns.push_back(c);
        }
    }
    FTempName = "cw_query_" + IntToStr(++gQueryCounter);
    String cols;
    for (size_t i = 0; i < FColumns.size(); ++i) cols += (i ? ", c" : "c") + IntToStr(static_cast<int64_t>(i));
    Db.Exec("CREATE TEMP TABLE " + QuoteIdentifier(FTempName) + " (" + cols + ")");
    FFrom = "temp." + QuoteIdentifier(FTempName);
    try {
        // The line break ends a "-- comment" the SQL may end with before the parenthesis.
        TSqliteStatement fill(Db, "INSERT INTO " + FFrom + " SELECT * FROM (" + body + "\n)");
        BindParams(fill, Params);
        fill.Step();
        for (size_t i = 0; i < FColumns.size(); ++i) {
            TSqliteColumn& c = FColumns[i];
            if (!declared[i].empty()) {
                c.DataType = FieldTypeFromDeclared(declared[i], c.Size);
                continue;
            }
            // An expression: its type is the storage class of its first value.
            const String ci = "c" + IntToStr(static_cast<int64_t>(i));
            TSqliteStatement kind(Db, "SELECT typeof(" + ci + ") FROM " + FFrom + " WHERE " + ci + " IS NOT NULL LIMIT 1");
            String t = kind.Step() ? kind.ColumnText(0) : "text";
            kind.Reset();
            c.DataType = t == "integer" ? ftLargeint : t == "real" ? ftFloat : t == "blob" ? ftBlob : ftString;
            c.Size = c.DataType == ftString ? UnsizedTextLength : 0;
        }
        FKey = "rowid";
        FKeyTerms = {FKey};
        FKeyColumns = {-1};
        for (size_t i = 0; i < FColumns.size(); ++i) FColumnSql.push_back("c" + IntToStr(static_cast<int64_t>(i)));
        PrepareStatements();
    } catch (...) {
        try { Db.Exec("DROP TABLE IF EXISTS " + FFrom); } catch (...) {}
        throw;
    }
}

TSqliteQuerySource::~TSqliteQuerySource() {
    FFwdStart.reset(); FFwdAfter.reset(); FBwdEnd.reset(); FBwdBefore.reset(); FRow.reset(); FRowAny.reset(); FCountStmt.reset();
    FRecNo.reset(); FRecNoAfter.reset(); FKeyRange.reset(); FLocateCache.clear(); FOrderStatements.clear();
    try { FDb.Exec("DROP TABLE IF EXISTS " + FFrom); } catch (...) {}
}

TBookmarkStr TSqliteQuerySource::InsertRow(const TBookmarkStr&, std::vector<Variant>&) {
    throw EDatabaseError("Cannot modify a read-only dataset");
}
TBookmarkStr TSqliteQuerySource::UpdateRow(const TBookmarkStr&, const std::vector<Variant>&, const std::vector<Variant>&,
                                           const std::vector<bool>&) {
    throw EDatabaseError("Cannot modify a read-only dataset");
}
void TSqliteQuerySource::DeleteRow(const TBookmarkStr&) { throw EDatabaseError("Cannot modify a read-only dataset"); }

} // namespace vcl
