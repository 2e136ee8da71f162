// The SQLite layer: connection, statements, savepoints, quoting, type
// mapping and the ISO date texts values are stored as.
#include <gtest/gtest.h>

#include <fstream>

#include "DbTestSupport.h"
#include "vcl/db/Sqlite.h"
#include "vcl/db/SqliteSource.h"
#include "vcl/rtl/DateTime.h"

using namespace vcl;
using namespace dbtest;

namespace {

TEST(Sqlite, MissingOrBrokenFilesGiveClearErrors) {
    TTempDb tmp;
    for (TSqliteOpenMode mode : {TSqliteOpenMode::ReadOnly, TSqliteOpenMode::ReadWrite}) {
        try {
            TSqliteDatabase db(tmp.Path(), mode);
            FAIL() << "opened a missing file";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(String(e.Message).find("does not exist"), String::npos) << e.Message;
            EXPECT_NE(String(e.Message).find(tmp.Path()), String::npos);
        }
    }
    // Names are paths, never URIs with options.
    EXPECT_THROW(TSqliteDatabase("file::memory:", TSqliteOpenMode::ReadWrite), EDatabaseError);
    { std::ofstream(tmp.Path()) << "this is not a database, just some text that is long enough to look like a header"; }
    EXPECT_THROW(TSqliteDatabase(tmp.Path(), TSqliteOpenMode::ReadOnly), EDatabaseError);
}

TEST(Sqlite, StatementsBindAndRead) {
    TTempDb tmp;
    TSqliteDatabase db(tmp.Path(), TSqliteOpenMode::ReadWriteCreate);
    db.Exec("CREATE TABLE t (a, b, c, d)");
    TSqliteStatement ins(db, "INSERT INTO t VALUES (?1, ?2, :text, ?4)");
    ins.Bind(1, Variant(42));
    ins.Bind(2, Variant(2.5));
    ins.Bind(ins.ParameterIndex("text"), Variant("it's"));
    ins.BindBlob(4, String("\0\1\2", 3));
    EXPECT_FALSE(ins.Step());
    TSqliteStatement sel(db, "SELECT a, b, c, d, NULL FROM t");
    ASSERT_TRUE(sel.Step());
    EXPECT_EQ(sel.ColumnValue(0).AsInteger(), 42);
    EXPECT_DOUBLE_EQ(static_cast<double>(sel.ColumnValue(1).AsFloat()), 2.5);
    EXPECT_EQ(sel.ColumnValue(2).AsString(), "it's");
    EXPECT_EQ(sel.ColumnValue(3).AsString(), String("\0\1\2", 3));
    EXPECT_TRUE(sel.ColumnValue(4).IsNull());
    EXPECT_FALSE(sel.Step());
    EXPECT_THROW(TSqliteStatement(db, "SELECT 1; DROP TABLE t"), EDatabaseError);
    EXPECT_THROW(TSqliteStatement(db, "SELEC nonsense"), EDatabaseError);
    EXPECT_TRUE(db.TableExists("t"));
    EXPECT_FALSE(db.TableExists("t' OR '1'='1"));
}

TEST(Sqlite, SavepointRollsBackUnlessCommitted) {
    TTempDb tmp;
    TSqliteDatabase db(tmp.Path(), TSqliteOpenMode::ReadWriteCreate);
    db.Exec("CREATE TABLE t (a UNIQUE)");
    {
        TSqliteSavepoint unit(db);
        db.Exec("INSERT INTO t VALUES (1)");
        unit.Commit();
    }
    try {
        TSqliteSavepoint unit(db);
        db.Exec("INSERT INTO t VALUES (2)");
        db.Exec("INSERT INTO t VALUES (1)");   // fails: the 2 must go too
        unit.Commit();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("UNIQUE"), String::npos) << e.Message;
    }
    TSqliteStatement count(db, "SELECT count(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInt64(0), 1);
    EXPECT_FALSE(db.InTransaction());
}

TEST(Sqlite, QuoteIdentifier) {
    struct Case { const char* Name; const char* Quoted; };
    const Case cases[] = {
        {"People", "\"People\""}, {"a\"b", "\"a\"\"b\""}, {"x; DROP TABLE y", "\"x; DROP TABLE y\""}, {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteIdentifier(c.Name), c.Quoted);
    EXPECT_THROW(QuoteIdentifier(String("a\0b", 3)), EDatabaseError);
}

TEST(Sqlite, DeclaredTypesMapToFieldTypes) {
    struct Case { const char* Declared; TFieldType Type; int Size; };
    const Case cases[] = {
        {"INTEGER", ftLargeint, 0}, {"bigint", ftLargeint, 0}, {"INT", ftInteger, 0}, {"SMALLINT", ftSmallint, 0},
        {"TINYINT", ftSmallint, 0}, {"WORD", ftWord, 0}, {"REAL", ftFloat, 0}, {"double precision", ftFloat, 0},
        {"FLOAT", ftFloat, 0}, {"MONEY", ftCurrency, 0}, {"NUMERIC", ftBCD, 4}, {"DECIMAL(10, 2)", ftBCD, 2},
        {"BOOLEAN", ftBoolean, 0}, {"bool", ftBoolean, 0}, {"DATE", ftDate, 0}, {"TIME", ftTime, 0},
        {"DATETIME", ftDateTime, 0}, {"TIMESTAMP", ftDateTime, 0}, {"TEXT", ftString, UnsizedTextLength},
        {"VARCHAR(40)", ftString, 40}, {"varchar ( 8 )", ftString, 8}, {"CHAR(1)", ftString, 1},
        {"NVARCHAR(100000)", ftMemo, 0}, {"CLOB", ftMemo, 0}, {"MEMO", ftMemo, 0}, {"", ftString, UnsizedTextLength},
        {"BLOB", ftBlob, 0}, {"GRAPHIC", ftGraphic, 0}, {"IMAGE", ftGraphic, 0},
        // Names of no list: SQLite's affinity rules, in their order.
        {"GEOMETRY", ftFloat, 0}, {"INTEGERISH", ftLargeint, 0}, {"INTEGER_OR_TEXT", ftLargeint, 0},
        {"DATETIME2", ftFloat, 0}, {"VARCHAR2(20)", ftString, 20}, {"POINTCHAR", ftLargeint, 0}, {"NATIONAL CHAR(5)", ftString, 5},
        {"CHARINT", ftLargeint, 0}, {"LONG TEXT(9000)", ftMemo, 0}, {"BLOBBY", ftBlob, 0}, {"FLOATING POINT", ftLargeint, 0},
        {"DOUBLE-ISH", ftFloat, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Declared);
        int size = -1;
        EXPECT_EQ(FieldTypeFromDeclared(c.Declared, size), c.Type);
        if (c.Type != ftUnknown) { EXPECT_EQ(size, c.Size); }
    }
}

TEST(Sqlite, DeclaredScales) {
    struct Case { const char* Declared; int Scale; };
    const Case cases[] = {{"DECIMAL(10,2)", 2}, {"numeric ( 8 , 3 )", 3}, {"NUMERIC(5)", 0}, {"NUMERIC", -1}, {"TEXT", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(DeclaredScale(c.Declared), c.Scale) << c.Declared;
}

TEST(Sqlite, IsoDateTexts) {
    struct Case { double Value; TFieldType Type; const char* Text; };
    const Case cases[] = {
        {EncodeDate(2024, 3, 7), ftDate, "2024-03-07"},
        {EncodeDate(1899, 12, 30), ftDate, "1899-12-30"},
        {EncodeDate(1899, 12, 29), ftDate, "1899-12-29"},
        {EncodeDate(1, 1, 1), ftDate, "0001-01-01"},
        {EncodeTime(13, 5, 9, 0), ftTime, "13:05:09"},
        {EncodeTime(0, 0, 0, 250), ftTime, "00:00:00.250"},
        {EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999), ftDateTime, "2024-02-29 23:59:59.999"},
        {EncodeDate(1899, 12, 29) - EncodeTime(6, 0, 0, 0), ftDateTime, "1899-12-29 06:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DateTimeToIso(c.Value, c.Type), c.Text);
        TDateTime back = -1e9;
        ASSERT_TRUE(TryIsoToDateTime(c.Text, back));
        EXPECT_NEAR(back, c.Value, 1e-9);
    }
    TDateTime v;
    for (const char* bad : {"2023-02-30", "2023-13-01", "24:00", "2024-01-01x", "12/25/2023", "", "2024-1-1"})
        EXPECT_FALSE(TryIsoToDateTime(bad, v)) << bad;
    EXPECT_TRUE(TryIsoToDateTime("2024-01-02T03:04", v));
}

} // namespace
