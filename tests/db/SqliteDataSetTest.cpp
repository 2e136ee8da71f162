// What only the SQLite dataset has: a file, other connections, constraints,
// names and SQL from outside.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "DbTestSupport.h"

using namespace vcl;
using namespace dbtest;

namespace {

class SqliteDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        Owner = std::make_unique<TComponent>(nullptr);
        Conn = new TSqliteConnection(Owner.get());
        Conn->SetDatabaseName(Db.Path());
        Conn->SetCreateIfMissing(true);
        Conn->Open();
        Conn->ExecSQL("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name VARCHAR(20) NOT NULL UNIQUE, "
                      "Qty INT CHECK (Qty >= 0), Price REAL DEFAULT 1.5)");
        for (int i = 1; i <= 20; ++i)
            Conn->ExecSQL("INSERT INTO Items (Name, Qty) VALUES (?, ?)", {{"", Variant("item" + std::to_string(i))}, {"", Variant(i)}});
        DS = Open("Items");
    }
    TSqliteDataSet* Open(const String& Table) {
        auto* ds = new TSqliteDataSet(Owner.get());
        ds->SetConnection(Conn);
        ds->SetTableName(Table);
        ds->Open();
        return ds;
    }
    int64_t Count(const String& Sql) {
        TSqliteStatement st(Conn->Database(), Sql);
        return st.Step() ? st.ColumnInt64(0) : -1;
    }
    TTempDb Db;
    std::unique_ptr<TComponent> Owner;
    TSqliteConnection* Conn = nullptr;
    TSqliteDataSet* DS = nullptr;
};

TEST_F(SqliteDataSet, FieldsComeFromTheSchema) {
    ASSERT_EQ(DS->GetFieldCount(), 4);
    EXPECT_EQ(DS->FieldByName("ID")->GetDataType(), ftAutoInc);
    EXPECT_EQ(DS->FieldByName("Name")->GetDataType(), ftString);
    EXPECT_EQ(DS->FieldByName("Name")->GetSize(), 20);
    EXPECT_TRUE(DS->FieldByName("Name")->GetRequired());
    EXPECT_EQ(DS->FieldByName("Qty")->GetDataType(), ftInteger);
    EXPECT_FALSE(DS->FieldByName("Price")->GetRequired());
    EXPECT_TRUE(DS->GetDefaultFields());
    DS->Close();
    EXPECT_EQ(DS->GetFieldCount(), 0);   // made by the dataset, freed with it
}

TEST_F(SqliteDataSet, InsertTakesKeyAndDefaultsFromTheDatabase) {
    DS->Append();
    DS->FieldByName("Name")->SetAsString("new");
    DS->Post();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 21);
    EXPECT_DOUBLE_EQ(DS->FieldByName("Price")->GetAsFloat(), 1.5);
    EXPECT_EQ(DS->GetRecordCount(), 21);
}

TEST_F(SqliteDataSet, ConstraintViolationKeepsTheEdit) {
    ASSERT_TRUE(DS->Locate("ID", Variant(3)));
    DS->Edit();
    DS->FieldByName("Name")->SetAsString("item4");   // UNIQUE
    DS->FieldByName("Qty")->SetAsInteger(77);
    try {
        DS->Post();
        FAIL() << "posted a duplicate";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("UNIQUE constraint failed"), String::npos) << e.Message;
    }
    EXPECT_EQ(DS->GetState(), dsEdit);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "item4");
    EXPECT_EQ(DS->FieldByName("Qty")->GetAsInteger(), 77);
    EXPECT_EQ(Count("SELECT count(*) FROM Items WHERE Qty = 77"), 0);   // nothing half-written
    EXPECT_FALSE(Conn->GetInTransaction());
    DS->FieldByName("Name")->SetAsString("fixed");   // the user corrects it and posts again
    DS->Post();
    EXPECT_EQ(Count("SELECT count(*) FROM Items WHERE Name = 'fixed' AND Qty = 77"), 1);
    // CHECK on insert: the new record stays, Cancel drops it.
    DS->Insert();
    DS->FieldByName("Name")->SetAsString("negative");
    DS->FieldByName("Qty")->SetAsInteger(-1);
    EXPECT_THROW(DS->Post(), EDatabaseError);
    EXPECT_EQ(DS->GetState(), dsInsert);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "negative");
    DS->Cancel();
    EXPECT_EQ(DS->GetState(), dsBrowse);
    EXPECT_EQ(DS->GetRecordCount(), 20);
}

TEST_F(SqliteDataSet, LockedDatabaseKeepsTheEditUntilItCanPost) {
    TSqliteDatabase other(Db.Path(), TSqliteOpenMode::ReadWrite);
    other.Exec("BEGIN IMMEDIATE");   // holds the write lock
    Conn->SetBusyTimeout(50);
    DS->Edit();
    DS->FieldByName("Qty")->SetAsInteger(500);
    try {
        DS->Post();
        FAIL() << "posted through a lock";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("locked"), String::npos) << e.Message;
    }
    EXPECT_EQ(DS->GetState(), dsEdit);
    EXPECT_EQ(DS->FieldByName("Qty")->GetAsInteger(), 500);
    other.Exec("COMMIT");
    DS->Post();
    EXPECT_EQ(Count("SELECT Qty FROM Items WHERE ID = 1"), 500);
}

TEST_F(SqliteDataSet, FullDiskKeepsTheNewRecord) {
    TSqliteStatement pages(Conn->Database(), "PRAGMA page_count");
    ASSERT_TRUE(pages.Step());
    const int64_t used = pages.ColumnInt64(0);
    pages.Reset();
    Conn->ExecSQL("PRAGMA max_page_count = " + IntToStr(used));   // no room for growth
    DS->Append();
    const String big(64 * 1024, 'x');
    DS->FieldByName("Name")->SetAsString(big);
    try {
        DS->Post();
        FAIL() << "posted into a full database";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("full"), String::npos) << e.Message;
    }
    EXPECT_EQ(DS->GetState(), dsInsert);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), big);
    EXPECT_FALSE(Conn->GetInTransaction());
    DS->Cancel();
    EXPECT_EQ(DS->GetRecordCount(), 20);
}

TEST_F(SqliteDataSet, ALongFilterChainRunsInSqlite) {
    // SQLite refuses expressions nested a thousand deep: the chain must not become one.
    String text;
    for (int i = 0; i < 5000; ++i) text += "Qty = 0 OR ";
    DS->SetFilter(text + "ID = 3");
    DS->SetFiltered(true);
    EXPECT_EQ(DS->GetRecordCount(), 1);
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 3);
}

TEST_F(SqliteDataSet, QueriesEndingInACommentOpen) {
    for (const char* sql : {"SELECT Name FROM Items WHERE ID = 2 -- the second", "SELECT Name FROM Items WHERE ID = 2; -- the second",
                            "SELECT Name FROM Items WHERE ID = 2 /* the second */"}) {
        SCOPED_TRACE(sql);
        auto* q = new TSqliteDataSet(Owner.get());
        q->SetConnection(Conn);
        q->SetSQL(sql);
        q->Open();
        EXPECT_EQ(q->FieldByName("Name")->GetAsString(), "item2");
        q->Free();
    }
}

TEST_F(SqliteDataSet, TextColumnsWithoutALengthTakeLongTexts) {
    Conn->ExecSQL("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Body TEXT)");
    TSqliteDataSet* notes = Open("Notes");
    EXPECT_GE(notes->FieldByName("Body")->GetSize(), 100000);   // the editor's limit follows it
    const String text(5000, 'n');
    notes->AppendRecord({Variant::Null(), Variant(text)});
    EXPECT_EQ(Count("SELECT length(Body) FROM Notes"), 5000);
}

TEST_F(SqliteDataSet, TablesPastTheColumnLimitAreRefusedPlainly) {
    String cols = "ID INTEGER PRIMARY KEY";
    for (int i = 1; i < 2000; ++i) cols += ", c" + IntToStr(i) + " INT";
    Conn->ExecSQL("CREATE TABLE Wide (" + cols + ")");
    try {
        Open("Wide");
        FAIL() << "opened 2000 columns past the limit";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("has 2000 columns"), String::npos) << e.Message;
        EXPECT_NE(String(e.Message).find("column limit"), String::npos) << e.Message;
    }
}

TEST_F(SqliteDataSet, UserTransactionsContainPosts) {
    Conn->StartTransaction();
    DS->Edit();
    DS->FieldByName("Qty")->SetAsInteger(900);
    DS->Post();
    Conn->Rollback();
    EXPECT_EQ(DS->GetState(), dsBrowse);
    EXPECT_EQ(DS->FieldByName("Qty")->GetAsInteger(), 1);   // the window was re-read
    EXPECT_THROW(Conn->Commit(), EDatabaseError);
}

TEST_F(SqliteDataSet, NamesFromOutsideNeverBecomeSql) {
    const char* names[] = {"Items; DROP TABLE Items", "Items\" --", "Items' OR '1'='1", "sqlite_master", "Missing"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* ds = new TSqliteDataSet(Owner.get());
        ds->SetConnection(Conn);
        ds->SetTableName(name);
        try {
            ds->Open();
            FAIL() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(String(e.Message).find("does not exist"), String::npos) << e.Message;
        }
        ds->Free();
    }
    EXPECT_EQ(Count("SELECT count(*) FROM Items"), 20);
    // A table whose name needs quoting opens like any other.
    Conn->ExecSQL("CREATE TABLE \"we\"\"ird; name\" (x TEXT)");
    Conn->ExecSQL("INSERT INTO \"we\"\"ird; name\" VALUES ('ok')");
    TSqliteDataSet* weird = Open("we\"ird; name");
    EXPECT_EQ(weird->FieldByName("x")->GetAsString(), "ok");
}

TEST_F(SqliteDataSet, ValuesFromOutsideStayValues) {
    const String evil[] = {"'); DROP TABLE Items; --", "\" OR 1=1 --", "x' OR '1'='1", String("nul\0byte", 8)};
    for (const String& v : evil) {
        DS->Append();
        DS->FieldByName("Name")->SetAsString(v);
        DS->Post();
        EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), v);
        EXPECT_FALSE(DS->Locate("Name", Variant("x' OR '1'='1 nothing")));
        EXPECT_TRUE(DS->Locate("Name", Variant(v)));
    }
    EXPECT_EQ(Count("SELECT count(*) FROM Items"), 24);
    EXPECT_FALSE(DS->Locate("Name", Variant("' OR 1=1 --"), {loPartialKey}));
    EXPECT_TRUE(DS->Locate("Name", Variant("'); DROP"), {loPartialKey}));
}

TEST_F(SqliteDataSet, QueriesBindTheirParameters) {
    auto* q = new TSqliteDataSet(Owner.get());
    q->SetConnection(Conn);
    q->SetSQL("SELECT Name, Qty * 2 AS Twice FROM Items WHERE Qty > :min ORDER BY Qty DESC");
    q->SetParam("min", Variant("15 OR 1=1"));   // compared as a value: matches nothing
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 0);
    q->Close();
    q->SetParam("min", Variant(17));
    q->Open();
    EXPECT_EQ(q->GetRecordCount(), 3);
    EXPECT_EQ(q->FieldByName("Name")->GetAsString(), "item20");
    EXPECT_EQ(q->FieldByName("Twice")->GetDataType(), ftLargeint);
    EXPECT_EQ(q->FieldByName("Twice")->GetAsInteger(), 40);
    q->Last();
    EXPECT_EQ(q->FieldByName("Name")->GetAsString(), "item18");
    EXPECT_FALSE(q->GetCanModify());
    EXPECT_THROW(q->Edit(), EDatabaseError);
    q->Close();
    q->SetSQL("DELETE FROM Items");
    EXPECT_THROW(q->Open(), EDatabaseError);
    q->SetSQL("SELECT 1; DELETE FROM Items");
    EXPECT_THROW(q->Open(), EDatabaseError);
    EXPECT_EQ(Count("SELECT count(*) FROM Items"), 20);
}

TEST_F(SqliteDataSet, MadeUpTypesAndTextKeysOpenMissingFilesAreClearErrors) {
    Conn->ExecSQL("CREATE TABLE Shapes (ID INTEGER PRIMARY KEY, Outline GEOMETRY)");
    Conn->ExecSQL("INSERT INTO Shapes (Outline) VALUES ('POINT(1 2)'), (2.5)");
    TSqliteDataSet* shapes = Open("Shapes");
    EXPECT_EQ(shapes->FieldByName("Outline")->GetDataType(), ftFloat);   // NUMERIC affinity
    EXPECT_EQ(shapes->FieldByName("Outline")->GetAsString(), "POINT(1 2)");   // shown as stored
    Conn->ExecSQL("CREATE TABLE Keyed (K TEXT PRIMARY KEY, V TEXT) WITHOUT ROWID");
    Conn->ExecSQL("INSERT INTO Keyed VALUES ('b', 'two'), ('a', 'one')");
    TSqliteDataSet* keyed = Open("Keyed");
    EXPECT_EQ(keyed->FieldByName("V")->GetAsString(), "one");   // in key order
    EXPECT_EQ(keyed->GetRecordCount(), 2);
    auto* missing = new TSqliteConnection(Owner.get());
    missing->SetDatabaseName(Db.Path() + ".nope");
    missing->SetReadOnly(true);
    EXPECT_THROW(missing->Open(), EDatabaseError);
    missing->SetReadOnly(false);
    EXPECT_THROW(missing->Open(), EDatabaseError);   // not created unless asked
    EXPECT_FALSE(missing->GetConnected());
}

TEST_F(SqliteDataSet, ReadOnlyConnectionRefusesEdits) {
    DS->Close();
    Conn->Close();
    Conn->SetReadOnly(true);
    DS->Open();
    EXPECT_FALSE(DS->GetCanModify());
    EXPECT_THROW(DS->Edit(), EDatabaseError);
    DS->Last();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 20);
}

TEST_F(SqliteDataSet, ClosingTheConnectionClosesItsDataSets) {
    Conn->Close();
    EXPECT_FALSE(DS->GetActive());
    Conn->Free();
    EXPECT_EQ(DS->GetConnection(), nullptr);
    EXPECT_THROW(DS->Open(), EDatabaseError);
}

TEST_F(SqliteDataSet, TablesWithoutRowidPageByTheirIntegerKey) {
    Conn->ExecSQL("CREATE TABLE Codes (Code INTEGER PRIMARY KEY, Label TEXT) WITHOUT ROWID");
    for (int code : {30, 10, 20, 40})
        Conn->ExecSQL("INSERT INTO Codes VALUES (?, ?)", {{"", Variant(code)}, {"", Variant("c" + std::to_string(code))}});
    TSqliteDataSet* ds = Open("Codes");
    EXPECT_EQ(ds->FieldByName("Code")->GetDataType(), ftLargeint);
    EXPECT_TRUE(ds->FieldByName("Code")->GetRequired());
    EXPECT_EQ(ds->FieldByName("Code")->GetAsInteger(), 10);
    ds->Last();
    EXPECT_EQ(ds->FieldByName("Code")->GetAsInteger(), 40);
    ds->Append();
    ds->FieldByName("Code")->SetAsInteger(25);
    ds->FieldByName("Label")->SetAsString("new");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Label")->GetAsString(), "new");
    EXPECT_EQ(ds->GetRecNo(), 3);   // placed by its key
    ds->Edit();
    ds->FieldByName("Code")->SetAsInteger(5);
    ds->Post();
    EXPECT_EQ(ds->GetRecNo(), 1);
    ds->Delete();
    EXPECT_EQ(ds->FieldByName("Code")->GetAsInteger(), 10);
    EXPECT_EQ(ds->GetRecordCount(), 4);
}

TEST_F(SqliteDataSet, ChangedKeyMovesTheRecord) {
    DS->Edit();
    DS->FieldByName("ID")->SetAsInteger(1000);   // the rowid itself
    DS->Post();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 1000);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "item1");
    DS->First();
    EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), 2);
}

} // namespace

namespace {

// Large moves skip by key arithmetic while the keys have no gaps, and by
// counting once they do; both must land on the same records.
TEST_F(SqliteDataSet, LargeMovesWithAndWithoutKeyGaps) {
    auto* source = new TDataSource(Owner.get());
    source->SetDataSet(DS);
    TRecordingLink link;
    link.SetDataSource(source);
    link.SetBufferCount(3);
    for (bool gaps : {false, true}) {
        SCOPED_TRACE(gaps ? "with gaps" : "dense");
        if (gaps) {
            Conn->ExecSQL("DELETE FROM Items WHERE ID IN (5, 6, 12)");
            DS->Refresh();
        }
        ASSERT_EQ(DS->GetRecordCount(), gaps ? 17 : 20);
        std::vector<int> ids;
        for (DS->First(); !DS->GetEOF(); DS->Next()) ids.push_back(DS->FieldByName("ID")->GetAsInteger());
        DS->First();
        int pos = 0;   // index into ids
        for (int d : {9, -7, 6, 100, -4, -100, 13}) {
            DS->MoveBy(d);
            pos = std::clamp(pos + d, 0, static_cast<int>(ids.size()) - 1);
            EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), ids[static_cast<size_t>(pos)]) << "MoveBy(" << d << ")";
            EXPECT_EQ(DS->GetRecNo(), pos + 1);
            EXPECT_EQ(DS->CheckDataSet(), "");
        }
        DS->SetRecNo(10);
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), ids[9]);
        ASSERT_TRUE(DS->Locate("ID", Variant(ids[14])));
        EXPECT_EQ(DS->GetRecNo(), 15);
    }
    link.SetDataSource(nullptr);
}

} // namespace

namespace {

TEST_F(SqliteDataSet, PersistentFieldsFromDefinitionsBeforeOpen) {
    auto* ds = new TSqliteDataSet(Owner.get());
    ds->SetConnection(Conn);
    ds->SetTableName("Items");
    ds->UpdateFieldDefs();
    ASSERT_EQ(ds->GetFieldDefs().GetCount(), 4);
    EXPECT_FALSE(ds->GetActive());
    for (int i = 0; i < ds->GetFieldDefs().GetCount(); ++i) ds->GetFieldDefs().GetItem(i).CreateField(Owner.get(), ds);
    auto* label = new TStringField(Owner.get());
    label->SetFieldName("Label");
    label->SetCalculated(true);
    label->SetDataSet(ds);
    ds->SetOnCalcFields([](TDataSet* d) { d->FieldByName("Label")->SetAsString(d->FieldByName("Name")->GetAsString() + "!"); });
    ds->Open();
    EXPECT_FALSE(ds->GetDefaultFields());
    EXPECT_EQ(label->GetAsString(), "item1!");
    // Freeing a field of an open dataset tells the links to lay out again.
    auto* source = new TDataSource(Owner.get());
    source->SetDataSet(ds);
    TRecordingLink link;
    link.SetDataSource(source);
    link.Take();
    label->Free();
    EXPECT_EQ(link.Take(), std::vector<std::string>{"Layout"});
    EXPECT_EQ(ds->FindField("Label"), nullptr);
    EXPECT_EQ(ds->FieldByName("Name")->GetAsString(), "item1");
    link.SetDataSource(nullptr);
}

} // namespace

#include "vcl/classes/Filer.h"
#include "vcl/db/DB.h"

namespace {

TEST_F(SqliteDataSet, FormFilesCarryConnectionDataSetFieldsAndSource) {
    RegisterDBClasses();
    RegisterClass<TComponent>();
    TComponent module(nullptr);
    module.SetName("Module");
    auto* conn = new TSqliteConnection(&module);
    conn->SetName("Conn");
    conn->SetDatabaseName(Db.Path());
    auto* people = new TSqliteDataSet(&module);
    people->SetName("People");
    people->SetConnection(conn);
    people->SetTableName("Items");
    auto* id = new TAutoIncField(&module);
    id->SetName("PeopleID");
    id->SetFieldName("ID");
    id->SetDataSet(people);
    auto* name = new TStringField(&module);
    name->SetName("PeopleName");
    name->SetFieldName("Name");
    name->SetDisplayLabel("Full name");
    name->SetDataSet(people);
    auto* src = new TDataSource(&module);
    src->SetName("Src");
    src->SetDataSet(people);
    people->Open();
    const String text = WriteComponentToText(&module);
    EXPECT_NE(text.find("object PeopleName: TStringField"), String::npos) << text;
    EXPECT_NE(text.find("Active = True"), String::npos) << text;

    TComponent copy(nullptr);
    ReadComponentFromText(text, &copy);
    auto* people2 = dynamic_cast<TSqliteDataSet*>(copy.FindComponent("People"));
    ASSERT_NE(people2, nullptr);
    EXPECT_TRUE(people2->GetActive());
    ASSERT_EQ(people2->GetFieldCount(), 2);
    EXPECT_EQ(people2->FieldByName("Name")->GetDisplayLabel(), "Full name");
    EXPECT_EQ(people2->FieldByName("Name")->GetAsString(), "item1");
    auto* src2 = dynamic_cast<TDataSource*>(copy.FindComponent("Src"));
    ASSERT_NE(src2, nullptr);
    EXPECT_EQ(src2->GetDataSet(), people2);
    EXPECT_EQ(WriteComponentToText(&copy), text);
}

} // namespace

namespace {

// A table large enough that the key sample keeps every third key, with gaps
// of one and of a run; its count is made on a worker.
class SqliteBackgroundCount : public ::testing::Test {
protected:
    void SetUp() override {
        Owner = std::make_unique<TComponent>(nullptr);
        Conn = new TSqliteConnection(Owner.get());
        Conn->SetDatabaseName(Db.Path());
        Conn->SetCreateIfMissing(true);
        Conn->Open();
        Conn->ExecSQL("CREATE TABLE Big (ID INTEGER PRIMARY KEY, Grp INT)");
        Conn->ExecSQL("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200000) "
                      "INSERT INTO Big SELECT i, i % 4 FROM k WHERE i % 7 <> 3 AND NOT i BETWEEN 90000 AND 90500");
        DS = new TSqliteDataSet(Owner.get());
        DS->SetConnection(Conn);
        DS->SetTableName("Big");
        DS->Open();
    }
    int64_t Sql(const String& Text) {
        TSqliteStatement st(Conn->Database(), Text);
        return st.Step() ? st.ColumnInt64(0) : -1;
    }
    bool AwaitCount() {
        for (int i = 0; i < 3000 && !DS->GetRecordCountKnown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return DS->GetRecordCountKnown();
    }
    // Record numbers and keys agree with SQL's OFFSET at sample points, between them and at both ends.
    void ExpectPositions(const String& Where) {
        const int64_t n = DS->GetRecordCount();
        for (int64_t recNo : {int64_t(1), int64_t(2), int64_t(3), int64_t(4), int64_t(77), n / 2, n / 2 + 1, n - 2, n}) {
            SCOPED_TRACE("RecNo " + std::to_string(recNo));
            DS->SetRecNo(recNo);
            EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(),
                      Sql("SELECT ID FROM Big" + Where + " ORDER BY ID LIMIT 1 OFFSET " + std::to_string(recNo - 1)));
            EXPECT_EQ(DS->GetRecNo(), recNo);
        }
        DS->Last();
        EXPECT_EQ(DS->GetRecNo(), n);
        DS->MoveBy(-1000);
        EXPECT_EQ(DS->GetRecNo(), n - 1000);
    }
    TTempDb Db;
    std::unique_ptr<TComponent> Owner;
    TSqliteConnection* Conn = nullptr;
    TSqliteDataSet* DS = nullptr;
};

TEST_F(SqliteBackgroundCount, CountAndPositionsComeFromTheWorker) {
    EXPECT_FALSE(DS->GetRecordCountKnown());
    ASSERT_TRUE(DS->CountRecordsInBackground());
    ASSERT_TRUE(AwaitCount());
    EXPECT_EQ(DS->GetRecordCount(), Sql("SELECT count(*) FROM Big"));
    ExpectPositions("");
    // A deleted record: the count follows and the sample no longer misleads.
    DS->SetRecNo(5);
    DS->Delete();
    EXPECT_EQ(DS->GetRecordCount(), Sql("SELECT count(*) FROM Big"));
    ExpectPositions("");
}

TEST_F(SqliteBackgroundCount, FractionsGoByKeyWithoutCounting) {
    const struct { double Fraction; const char* Expected; } cases[] = {
        {0.0, "SELECT min(ID) FROM Big"},
        {0.5, "SELECT min(ID) FROM Big WHERE ID >= 100000"},
        {0.45, "SELECT min(ID) FROM Big WHERE ID >= 90000"},   // inside the run of gaps
        {1.0, "SELECT max(ID) FROM Big"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fraction);
        ASSERT_TRUE(DS->GotoFraction(c.Fraction));
        EXPECT_EQ(DS->FieldByName("ID")->GetAsInteger(), Sql(c.Expected));
    }
    EXPECT_FALSE(DS->GetRecordCountKnown());
}

TEST_F(SqliteBackgroundCount, TheWorkerCountsWhatTheFilterLets) {
    DS->SetFilter("Grp = 1");
    DS->SetFiltered(true);
    ASSERT_TRUE(DS->CountRecordsInBackground());
    ASSERT_TRUE(AwaitCount());
    EXPECT_EQ(DS->GetRecordCount(), Sql("SELECT count(*) FROM Big WHERE Grp = 1"));
    ExpectPositions(" WHERE Grp = 1");
}

TEST_F(SqliteBackgroundCount, ClosingDuringTheCountAndWritingAfterIt) {
    ASSERT_TRUE(DS->CountRecordsInBackground());
    DS->Close();   // stops the worker
    DS->Open();
    ASSERT_TRUE(DS->CountRecordsInBackground());
    // A write while the worker reads: the worker gives way instead of locking the write out.
    DS->Append();
    DS->FieldByName("Grp")->SetAsInteger(9);
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), Sql("SELECT count(*) FROM Big"));
}

TEST(SqliteBackgroundCountMemory, AnInMemoryDatabaseCountsInItsOwnThread) {
    TComponent owner(nullptr);
    auto* conn = new TSqliteConnection(&owner);
    conn->SetDatabaseName(":memory:");
    conn->SetCreateIfMissing(true);
    conn->Open();
    conn->ExecSQL("CREATE TABLE T (ID INTEGER PRIMARY KEY)");
    conn->ExecSQL("INSERT INTO T VALUES (1), (4)");
    auto* ds = new TSqliteDataSet(&owner);
    ds->SetConnection(conn);
    ds->SetTableName("T");
    ds->Open();
    EXPECT_FALSE(ds->CountRecordsInBackground());
    EXPECT_EQ(ds->GetRecordCount(), 2);
    ASSERT_TRUE(ds->GotoFraction(0.5));   // keys 1 and 4: the first at or after 2
    EXPECT_EQ(ds->FieldByName("ID")->GetAsInteger(), 4);
}

} // namespace
