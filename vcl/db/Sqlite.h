// A thin RAII layer over the SQLite C API, used by TSqliteConnection and
// TSqliteDataSet. Every failure becomes EDatabaseError carrying SQLite's own
// message, so callers never see a raw result code.
//
//   TSqliteDatabase   owns one sqlite3* connection (closed in the destructor)
//   TSqliteStatement  owns one prepared statement; typed bind / step / column
//   TSqliteSavepoint  a nested transaction: released by Commit(), rolled back
//                     when it goes out of scope without one
//   (names reach SQL text only through QuoteIdentifier, DBCommon.h)
//   FieldTypeFromDeclared  a column's declared type -> TFieldType
//
// Values from outside never reach SQL text: they are bound parameters. Names
// (tables, columns) are quoted identifiers and, for tables, first checked
// against sqlite_master through a bound parameter.
#pragma once

#include <cstdint>

#include "vcl/db/DBCommon.h"
#include "vcl/rtl/Variant.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vcl {

enum class TSqliteOpenMode {
    ReadOnly,          // the file must exist
    ReadWrite,         // the file must exist
    ReadWriteCreate    // created when missing
};

class TSqliteDatabase {
public:
    // Opens FileName (a plain path; never interpreted as a URI). A missing file
    // in ReadOnly or ReadWrite mode raises EDatabaseError naming the file. A
    // file or folder that is not writable opens read-only (see ReadOnly). A
    // file this open created is removed again when the open fails.
    TSqliteDatabase(const String& FileName, TSqliteOpenMode Mode);
    ~TSqliteDatabase();
    TSqliteDatabase(const TSqliteDatabase&) = delete;
    TSqliteDatabase& operator=(const TSqliteDatabase&) = delete;

    sqlite3* Handle() const { return FDb; }
    const String& FileName() const { return FFileName; }
    // True when the connection cannot write: asked for, or found at open.
    bool ReadOnly() const;
    // SQLite's message for an error, or a plainer one for the cases that
    // need it (a file moved or deleted while open).
    String ErrorMessage(int ExtendedCode, const String& SqliteMessage) const;

    // Runs SQL text that the program wrote itself (no parameters).
    void Exec(const String& Sql);
    int64_t LastInsertRowId() const;
    int Changes() const;
    // True inside BEGIN ... COMMIT (SQLite's autocommit is off).
    bool InTransaction() const;
    // Milliseconds SQLite waits on a lock before reporting "database is locked".
    void SetBusyTimeout(int Milliseconds);
    // True when a table (not a view or index) of that exact name exists; the
    // name is a bound parameter.
    bool TableExists(const String& Name);
    // Raises EDatabaseError "<Context>: <SQLite's message>".
    [[noreturn]] void RaiseError(const String& Context) const;

private:
    sqlite3* FDb = nullptr;
    String FFileName;
    bool FReadOnly = false;
};

class TSqliteStatement {
public:
    // Prepares exactly one statement; trailing SQL after it raises.
    TSqliteStatement(TSqliteDatabase& Db, std::string_view Sql);
    ~TSqliteStatement();
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;

    // Parameters are 1-based. A Variant binds by its kind: Null/Unassigned as
    // NULL, booleans as 0/1, integers, floats, strings as text, dates as their
    // TDateTime number (callers that store dates as text bind text).
    void Bind(int Index, const Variant& Value);
    void BindNull(int Index);
    void BindInt64(int Index, int64_t Value);
    void BindDouble(int Index, double Value);
    void BindText(int Index, std::string_view Value);
    void BindBlob(int Index, std::string_view Bytes);
    int ParameterCount() const;
    // 1-based index of a named parameter (":name", "@name" or "$name"), 0 when absent.
    int ParameterIndex(const String& Name) const;

    // True when a row is ready, false when the statement is done.
    bool Step();
    // Ready to run again; bindings are cleared too.
    void Reset();

    int ColumnCount() const;
    String ColumnName(int Column) const;
    // The declared type of the column a result column comes from, "" for
    // expressions.
    String ColumnDeclType(int Column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int Column) const;
    int64_t ColumnInt64(int Column) const;
    double ColumnDouble(int Column) const;
    String ColumnText(int Column) const;
    String ColumnBlob(int Column) const;
    // By storage class: Null, Int64, Double or String (text and blob bytes).
    Variant ColumnValue(int Column) const;
    // True when the statement cannot change the database.
    bool IsReadOnly() const;

private:
    TSqliteDatabase& FDb;
    sqlite3_stmt* FStmt = nullptr;
    void Check(int Rc, const char* What) const;
};

// One unit of work: BEGIN IMMEDIATE when no transaction is open (the write
// lock first), else a SAVEPOINT inside the open one. Commit() ends it; leaving
// the scope without Commit() rolls it back, so an exception undoes exactly
// this unit of work (and nothing of an enclosing user transaction).
class TSqliteSavepoint {
public:
    explicit TSqliteSavepoint(TSqliteDatabase& Db);
    ~TSqliteSavepoint();
    TSqliteSavepoint(const TSqliteSavepoint&) = delete;
    TSqliteSavepoint& operator=(const TSqliteSavepoint&) = delete;
    void Commit();
private:
    TSqliteDatabase& FDb;
    bool FOwnsTransaction;   // BEGIN IMMEDIATE ... COMMIT rather than a savepoint
    bool FDone = false;
};

// True when Sql holds nothing but blanks, semicolons and comments.
bool OnlyBlanksAndComments(std::string_view Sql);

// Maps a declared column type the way SQLite's affinity rules read it, made
// precise for the names schemas commonly use:
//   INTEGER BIGINT INT8 INT64 -> ftLargeint   INT INT4 MEDIUMINT -> ftInteger
//   SMALLINT INT2 TINYINT     -> ftSmallint   WORD               -> ftWord
//   REAL FLOAT DOUBLE         -> ftFloat      MONEY CURRENCY     -> ftCurrency
//   NUMERIC DECIMAL(p,s)      -> ftBCD (Size = s)
//   BOOLEAN BOOL BIT          -> ftBoolean
//   DATE -> ftDate   TIME -> ftTime   DATETIME TIMESTAMP -> ftDateTime
//   TEXT CHAR(n) VARCHAR(n) NCHAR NVARCHAR CHARACTER -> ftString (Size = n, or UnsizedTextLength)
//   CLOB MEMO LONGTEXT MEDIUMTEXT NTEXT, or a character type longer than 8192 -> ftMemo
//   BLOB BINARY VARBINARY BYTEA -> ftBlob   GRAPHIC IMAGE PICTURE -> ftGraphic
//   "" (no declared type) -> ftString
// Any other name gets its field by SQLite's affinity rules (FieldTypeFromAffinity),
// so every declared type is a working column.
TFieldType FieldTypeFromDeclared(std::string_view Declared, int& Size);
// SQLite's affinity rules on an upper-case type name, in their order: "INT" ->
// ftLargeint; "CHAR", "CLOB", "TEXT" -> ftString (Size = Length, or 255; a
// memo beyond 8192); "BLOB" -> ftBlob; "REAL", "FLOA", "DOUB" -> ftFloat;
// anything else (NUMERIC affinity, e.g. DATETIME2) -> ftFloat.
TFieldType FieldTypeFromAffinity(std::string_view UpperName, int Length, int& Size);
// The scale a declared type gives: s of "DECIMAL(p, s)", 0 of "NUMERIC(p)",
// -1 when it names none ("NUMERIC", "TEXT").
int DeclaredScale(std::string_view Declared);

// The Size of a text column declared without a length: SQLite's TEXT has
// none, so edits are not cut at some small count of characters.
constexpr int UnsizedTextLength = 1 << 20;

} // namespace vcl
