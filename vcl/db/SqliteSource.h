// The record sources behind TSqliteDataSet.
//
//   TSqliteTableSource  one table, paged by rowid (or by the INTEGER primary
//                       key of a WITHOUT ROWID table): every window request is one
//                       indexed range query (WHERE rowid > ? ORDER BY rowid
//                       LIMIT n), so its cost does not grow with the table.
//                       Edits are bound-parameter UPDATE / INSERT / DELETE by
//                       rowid, each inside its own savepoint.
//   TSqliteQuerySource  a read-only SELECT with bound parameters. The result
//                       is copied once into a temporary table and paged from
//                       there by its rowid, which is the query's row order.
//
// Values cross between SQLite's storage classes and the fields' Variants here
// (ToStorage / FromStorage): dates and times are ISO-8601 text
// ("2024-03-07", "13:05:09", "2024-03-07 13:05:09.250"); booleans are 0/1;
// text that does not convert to the column's type is kept as text, so a
// value the program cannot read is shown, never lost.
#pragma once

#include <memory>

#include <functional>
#include <map>

#include "vcl/db/RecordSource.h"
#include "vcl/db/Sqlite.h"
#include "vcl/db/SqliteCounter.h"
#include "vcl/db/SqliteOrder.h"

namespace vcl {

struct TSqliteColumn {
    String Name;            // field name
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;  // NOT NULL without a default
    bool IsRowIdAlias = false;  // an INTEGER PRIMARY KEY column
    int Scale = -1;             // decimals the declared type names (DECIMAL(p, s)); -1: none
};

// A named or positional parameter of a query.
struct TSqliteParam {
    String Name;      // without the ':'; empty for a positional '?'
    Variant Value;
};

// Converts a field value for a column of type Type into what is bound.
void BindFieldValue(TSqliteStatement& Statement, int Index, TFieldType Type, const Variant& Value);
// Reads column Column of the current row as a value of a field of type Type.
Variant ReadFieldValue(const TSqliteStatement& Statement, int Column, TFieldType Type);
// ISO-8601 texts of a TDateTime, as stored for the three date-time types.
String DateTimeToIso(TDateTime Value, TFieldType Type);
bool TryIsoToDateTime(std::string_view Text, TDateTime& Value);

class TSqliteSourceBase : public TRecordSource {
public:
    const std::vector<TSqliteColumn>& Columns() const { return FColumns; }
    // Forgets the cached record count (the table changed behind the source).
    void ForgetCount() {
        FCount = -1;
        RecordsChanged();
    }

    int64_t Count() override;
    bool CountKnown() override;
    bool CountInBackground() override;
    TBookmarkStr GuessAt(double Fraction) override;
    void FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    void FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    bool FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) override;
    int64_t RecNoOf(const TBookmarkStr& Bookmark) override;
    int CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) override;
    bool BookmarkValid(const TBookmarkStr& Bookmark) override;
    TBookmarkStr Locate(const TLocateRequest& Request) override;
    void SetFilter(std::shared_ptr<const TFilter> Filter) override;

    // Orders the records by column Column (an index into Columns(); -1: the
    // key order) with the key as tie-breaker, NULLs first ascending and last
    // descending. Pages stay keyset queries on (column, key) row values, so an
    // index on the column makes every window cost what its rows cost; without
    // one each window is a scan of the table. Old bookmarks stop being valid.
    void SetSort(int Column, bool Descending);
    // The next record after From (before it with Backward; "" = from the
    // first or the last) in record order, within the filter, one of whose
    // Columns (indexes into Columns(); empty = all) holds Text as part of its
    // value shown as text, ignoring ASCII case; "" when none. One SQL query
    // with Text a bound parameter; a scan of the rest of the table at worst.
    TBookmarkStr FindNext(const TBookmarkStr& From, bool Backward, const std::vector<int>& Columns, const String& Text);
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FSortDescending; }

protected:
    explicit TSqliteSourceBase(TSqliteDatabase& Db) : FDb(Db) {}
    // Called by the constructors once FFrom, FKey and FColumns are set, and
    // again when the filter changes.
    void PrepareStatements();
    // " WHERE <filter>" / " WHERE <filter> AND <Condition>" / " WHERE <Condition>" / "".
    String Where(const String& Condition) const;
    // Binds the filter's values (parameters ?100 and up) after a Reset.
    void BindFilter(TSqliteStatement& Statement) const;
    void ReadRows(TSqliteStatement& Statement, std::vector<TRecordRow>& Out);
    // The smallest and largest key (false for an empty table).
    bool KeyRange(int64_t& Lo, int64_t& Hi);
    // True when the count is known and the keys are exactly Lo..Hi with no
    // gap: then a record's number is key - Lo + 1, and skipping n records
    // is adding n to a key.
    bool KeysDense(int64_t& Lo, int64_t& Hi);

    // Counting on a worker, and the key sample it leaves (SqliteSourceCount.cpp).
    // False where no second connection sees the same records (an in-memory
    // database, a query's temporary copy, a transaction of this connection).
    virtual bool CanCountElsewhere() const { return false; }
    // Takes the worker's result once it is there.
    void AdoptCounter();
    // The records were added, removed or filtered: the sample and a running count are stale.
    void RecordsChanged();
    // With a sample and a long skip: where a forward read skipping Skip records
    // after Key (from the start when !FromKey) starts instead: after the new
    // Key, skipping the new Skip (fewer than two sample strides).
    bool SampledStart(bool FromKey, int64_t& Key, int64_t& Skip);
    // With a sample and a long skip: FetchBackward as a forward read from a sample point.
    bool SampledBackward(bool FromKey, int64_t Key, int64_t Skip, int Count, std::vector<TRecordRow>& Out);
    // With a sample: the record number of Key.
    bool SampledRecNo(int64_t Key, int64_t& RecNo);
    // The records whose keys are <= Key (a sample is there).
    int64_t SampledCountUpTo(int64_t Key);
    static void BindFilterValues(TSqliteStatement& Statement, const std::vector<std::pair<int, Variant>>& Params,
                                 const std::vector<TSqliteColumn>& Columns);

    TSqliteDatabase& FDb;
    String FFrom;                      // quoted table name, maybe schema-qualified
    String FKey;                       // the rowid name to page by (rowid, _rowid_ or oid)
    std::vector<String> FColumnSql;    // FColumnSql[i]: SQL naming column i (its quoted name, or cN in a query's copy)
    std::vector<TSqliteColumn> FColumns;
    int64_t FCount = -1;               // cached COUNT(*); -1 = not known
    std::shared_ptr<const TFilter> FFilter;
    String FFilterSql;                 // the filter as SQL, "" without one
    std::vector<std::pair<int, Variant>> FFilterParams;   // (column compared, value) of ?100, ?101, ...
    // Prepared Locate statements by their SQL text (lookups repeat the same few).
    std::vector<std::pair<String, std::unique_ptr<TSqliteStatement>>> FLocateCache;
    // FRowAny reads a record by key whatever the filter says.
    std::unique_ptr<TSqliteStatement> FFwdStart, FFwdAfter, FBwdEnd, FBwdBefore, FRow, FRowAny, FCountStmt, FRecNo, FRecNoAfter,
        FKeyRange;
    TKeySample FSample;                          // valid while FCount is
    std::unique_ptr<TSqliteStatement> FRecNoBetween;   // records with keys in [?1, ?2]
    std::unique_ptr<TSqliteCounter> FCounter;    // the count running on a worker

    // --- Paging by row values (SqliteSourceOrder.cpp) -----------------------
    // The key: FKeyTerms[i] is the SQL of key part i (the rowid name, or a
    // quoted primary key column of a WITHOUT ROWID table), FKeyColumns[i] its
    // column index (-1 for the rowid). Set by the constructors.
    std::vector<String> FKeyTerms;
    std::vector<int> FKeyColumns;
    // True when bookmarks are TOrderBookmark (sorted, or a key that is not one
    // integer); false: EncodeKeyBookmark of FKey.
    bool FOrderPaged = false;
    // One run of record order: the rows of Base, ordered by Terms.
    struct TOrderSegment {
        String Base;                  // condition ("" = every row)
        std::vector<String> Terms;    // ORDER BY terms, the key last
    };
    std::vector<TOrderSegment> FSegments;   // in record order; set by BuildSegments
    int FSortColumn = -1;                   // -1: key order
    bool FSortDescending = false;
    std::map<String, std::unique_ptr<TSqliteStatement>> FOrderStatements;   // by SQL text

    // Call after FKeyTerms is set, and after a change of sort.
    void BuildSegments();
    TSqliteStatement& OrderStatement(const String& Sql);
    // SELECT of segment Seg: its terms, then the columns; Compare is "", ">", "<", "=", "<=" against ?3...
    String OrderSelect(int Seg, bool Backward, const String& Compare) const;
    String OrderCountSql(int Seg, const String& Compare) const;
    // The row-value comparison "(t1, ..) op (?First, ..)" of segment Seg.
    String OrderCompare(int Seg, const String& Op, int First) const;
    void ReadOrderRows(TSqliteStatement& Statement, int Seg, std::vector<TRecordRow>& Out);
    int64_t OrderCount(int Seg, const String& Compare, const TOrderBookmark* At);
    void OrderFetch(const TBookmarkStr& From, int64_t Skip, int Count, bool Backward, std::vector<TRecordRow>& Out);
    bool OrderFetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out);
    int64_t OrderRecNoOf(const TBookmarkStr& Bookmark);
    int OrderCompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B);
    TBookmarkStr OrderLocate(const String& Condition, const std::function<void(TSqliteStatement&)>& Bind);
    // The key's values out of a bookmark of either kind (its last parts).
    std::vector<TSqliteValue> KeyOfBookmark(const TBookmarkStr& Bookmark) const;
    // "rowid = ?1" / "(\"a\", \"b\") = (?1, ?2)": the record of a key bound from ?1.
    String KeyMatch() const;
    void BindKey(TSqliteStatement& Statement, const std::vector<TSqliteValue>& Key) const;
    // The bookmark of the record whose key BindKeyValues binds from ?1 ("" when none).
    TBookmarkStr BookmarkOfKey(const std::function<void(TSqliteStatement&)>& BindKeyValues);
};

class TSqliteTableSource : public TSqliteSourceBase {
public:
    // Raises EDatabaseError when the table does not exist. A WITHOUT ROWID
    // table is paged by its primary key (one integer column: as a rowid;
    // text or several columns: by row values).
    TSqliteTableSource(TSqliteDatabase& Db, const String& TableName, bool ReadOnly);

    bool CanModify() const override { return !FReadOnly; }
    // What UpdateRow checks before it writes (upWhereChanged by default).
    void SetUpdateMode(TUpdateMode Mode) { FUpdateMode = Mode; }
    TBookmarkStr InsertRow(const TBookmarkStr& Before, std::vector<Variant>& Values) override;
    // Raises "Record changed by another user" when a value the update mode
    // names no longer holds what OldValues says was read, and "Record not
    // found" when the record is gone; the database is then unchanged.
    TBookmarkStr UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                           const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) override;
    void DeleteRow(const TBookmarkStr& Bookmark) override;

protected:
    bool CanCountElsewhere() const override;

private:
    // The bookmark of the record an INSERT just wrote.
    TBookmarkStr InsertedBookmark(const std::vector<Variant>& Values);
    // Inside the unit of work of UpdateRow: the record as stored now against
    // what the edit read.
    void CheckUnchanged(const std::vector<TSqliteValue>& Key, const std::vector<Variant>& OldValues,
                        const std::vector<bool>& Changed);

    bool FReadOnly;
    TUpdateMode FUpdateMode = upWhereChanged;
    int FRowIdAlias = -1;   // column index of the INTEGER PRIMARY KEY, -1 when none
    bool FNoRowId = false;  // WITHOUT ROWID: FKey is that primary key column
};

class TSqliteQuerySource : public TSqliteSourceBase {
public:
    // Sql must be one read-only statement returning columns.
    TSqliteQuerySource(TSqliteDatabase& Db, const String& Sql, const std::vector<TSqliteParam>& Params);
    ~TSqliteQuerySource() override;

    bool CanModify() const override { return false; }
    TBookmarkStr InsertRow(const TBookmarkStr&, std::vector<Variant>&) override;
    TBookmarkStr UpdateRow(const TBookmarkStr&, const std::vector<Variant>&, const std::vector<Variant>&,
                           const std::vector<bool>&) override;
    void DeleteRow(const TBookmarkStr&) override;

private:
    String FTempName;
};

} // namespace vcl
