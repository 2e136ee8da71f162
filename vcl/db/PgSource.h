// TPgTableSource: the record source behind TPgDataSet. One table of a
// PostgreSQL server, paged by its primary key (one column or several): every
// window request is one indexed range query on the key's row value,
//   SELECT … WHERE (k1, k2) > ($1, $2) ORDER BY k1, k2 LIMIT n,
// so its cost does not grow with the table. Edits are INSERT / UPDATE /
// DELETE by key with every value a parameter; an UPDATE also requires the
// columns its mode names to hold what the edit read, so another writer's
// change is never overwritten.
//
// Values cross as text in PostgreSQL's own forms (DateStyle ISO): integers,
// floats, numeric, "t"/"f", "2024-03-07", "2024-03-07 13:05:09.25", bytea as
// "\x…" hex. A value the field cannot read is kept as its text.
//
// Bookmarks hold the key's values as text, each prefixed by its length; they
// compare by key order (numerically for number keys, by the server for others).
#pragma once

#include <memory>

#include "vcl/db/Pg.h"
#include "vcl/db/RecordSource.h"

namespace vcl {

struct TPgColumn {
    String Name;            // field name
    String SqlType;         // the server's name of the type, e.g. "character varying(20)"
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;  // NOT NULL without a default
    bool HasDefault = false;  // a default, a serial or an identity: omitted from an INSERT when null
};

// The field type of a column of the server's type TypName (pg_type.typname)
// with type modifier TypMod; Size is set for strings and numeric scale.
TFieldType PgFieldType(std::string_view TypName, int TypMod, int& Size);
// A field value as a parameter for a column of type Type; a value as read.
TPgParam PgParamOf(const Variant& Value, TFieldType Type);
Variant PgValueOf(std::string_view Text, TFieldType Type);

class TPgTableSource : public TRecordSource {
public:
    // Raises EDatabaseError when the table is not found or has no primary key.
    TPgTableSource(TPgDatabase& Db, const String& TableName, bool ReadOnly);

    const std::vector<TPgColumn>& Columns() const { return FColumns; }
    void ForgetCount() { FCount = -1; }

    int64_t Count() override;
    bool CountKnown() override { return FCount >= 0; }
    void FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    void FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) override;
    bool FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) override;
    int64_t RecNoOf(const TBookmarkStr& Bookmark) override;
    int CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) override;
    bool BookmarkValid(const TBookmarkStr& Bookmark) override;
    TBookmarkStr Locate(const TLocateRequest& Request) override;
    void SetFilter(std::shared_ptr<const TFilter> Filter) override;

    bool CanModify() const override { return !FReadOnly; }
    TBookmarkStr InsertRow(const TBookmarkStr& Before, std::vector<Variant>& Values) override;
    TBookmarkStr UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                           const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) override;
    // What UpdateRow requires to be unchanged since the record was read:
    // upWhereChanged (default) the edited columns, upWhereAll every column,
    // upWhereKeyOnly nothing (the last writer wins).
    void SetUpdateMode(TUpdateMode Mode) { FUpdateMode = Mode; }
    void DeleteRow(const TBookmarkStr& Bookmark) override;

private:
    // A statement under construction: its text and parameters, numbered as added.
    struct TQuery {
        String Sql;
        std::vector<TPgParam> Params;
        String Param(TPgParam Value, const String& SqlType);   // "$n::type"
    };
    // "(k1, k2) op ($n, $m)" for a bookmark's key values.
    String KeyCondition(TQuery& Q, const TBookmarkStr& Bookmark, const char* Op) const;
    // " WHERE <filter> AND <condition>", either part possibly absent.
    String Where(TQuery& Q, const String& Condition) const;
    String FilterSql(TQuery& Q, const TFilterNode& Node) const;
    String OperandSql(TQuery& Q, const TFilterNode::TOperand& Operand, const TFilterNode::TOperand& Other,
                      bool Text) const;
    void ReadRows(const TPgResult& Result, std::vector<TRecordRow>& Out) const;
    TBookmarkStr BookmarkOf(const TPgResult& Result, int Row) const;
    std::vector<String> DecodeBookmark(const TBookmarkStr& Bookmark) const;   // empty when malformed

    TPgDatabase& FDb;
    String FFrom;                 // the quoted, schema-qualified table
    std::vector<TPgColumn> FColumns;
    std::vector<int> FKey;        // FColumns indexes of the primary key, in key order
    String FSelectList;           // every column, then the key columns again as text
    String FOrder, FOrderDesc;    // "k1, k2" / "k1 DESC, k2 DESC"
    bool FReadOnly;
    bool FNumericKey = true;      // every key column an integer: bookmarks compare here
    int64_t FCount = -1;          // cached count; -1 = not known
    TUpdateMode FUpdateMode = upWhereChanged;
    std::shared_ptr<const TFilter> FFilter;
};

} // namespace vcl
