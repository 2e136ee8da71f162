// Paging by row values: sorted tables and WITHOUT ROWID tables keyed by text
// or several columns. Each order is checked against what SQLite itself
// returns for the same ORDER BY, walked forward, backward and by jumps.
#include <gtest/gtest.h>

#include "DbTestSupport.h"

using namespace vcl;
using namespace dbtest;

namespace {

class SqliteOrder : public ::testing::Test {
protected:
    void SetUp() override {
        Owner = std::make_unique<TComponent>(nullptr);
        Conn = new TSqliteConnection(Owner.get());
        Conn->SetDatabaseName(Db.Path());
        Conn->SetCreateIfMissing(true);
        Conn->Open();
        Conn->StartTransaction();
        // Score mixes storage classes and NULLs, and repeats values so the
        // key has ties to break.
        Conn->ExecSQL("CREATE TABLE T (ID INTEGER PRIMARY KEY, Score INTEGER_OR_TEXT, Name TEXT)");
        const char* scores[] = {"3", "NULL", "'x'", "1", "3", "NULL", "2.5", "'a'", "3", "1", "NULL", "x'00'", "7"};
        for (int i = 0; i < 13; ++i)
            Conn->ExecSQL(String("INSERT INTO T (Score, Name) VALUES (") + scores[i] + ", 'n" + std::to_string(i + 1) + "')");
        Conn->ExecSQL("CREATE TABLE K (Region TEXT, Num INTEGER, Val TEXT, PRIMARY KEY (Region, Num)) WITHOUT ROWID");
        for (const char* r : {"north", "east", "south"})
            for (int n : {3, 1, 2}) Conn->ExecSQL(String("INSERT INTO K VALUES ('") + r + "', " + std::to_string(n) + ", 'v')");
        Conn->Commit();
    }
    TSqliteDataSet* Open(const String& Table) {
        auto* ds = new TSqliteDataSet(Owner.get());
        ds->SetConnection(Conn);
        ds->SetTableName(Table);
        ds->Open();
        return ds;
    }
    // Field Name of every row of Sql, in SQLite's order.
    std::vector<String> Expected(const String& Sql) {
        std::vector<String> out;
        TSqliteStatement st(Conn->Database(), Sql);
        while (st.Step()) out.push_back(st.ColumnText(0));
        return out;
    }
    static std::vector<String> Forward(TDataSet* D, const String& Field) {
        std::vector<String> out;
        for (D->First(); !D->GetEOF(); D->Next()) out.push_back(D->FieldByName(Field)->GetAsString());
        return out;
    }
    static std::vector<String> Backward(TDataSet* D, const String& Field) {
        std::vector<String> out;
        for (D->Last(); !D->GetBOF(); D->Prior()) out.insert(out.begin(), D->FieldByName(Field)->GetAsString());
        return out;
    }
    // Every order seen the three ways, plus the record numbers and jumps.
    static void CheckOrder(TDataSet* D, const String& Field, const std::vector<String>& Want) {
        ASSERT_EQ(Forward(D, Field), Want);
        ASSERT_EQ(Backward(D, Field), Want);
        EXPECT_EQ(D->GetRecordCount(), static_cast<int>(Want.size()));
        for (int skip = 0; skip < static_cast<int>(Want.size()); ++skip) {
            SCOPED_TRACE(skip);
            D->First();
            D->MoveBy(skip);
            EXPECT_EQ(D->FieldByName(Field)->GetAsString(), Want[static_cast<size_t>(skip)]);
            EXPECT_EQ(D->GetRecNo(), skip + 1);
            D->Last();
            D->MoveBy(-skip);
            EXPECT_EQ(D->FieldByName(Field)->GetAsString(), Want[Want.size() - 1 - static_cast<size_t>(skip)]);
        }
    }
    TTempDb Db;
    std::unique_ptr<TComponent> Owner;
    TSqliteConnection* Conn = nullptr;
};

TEST_F(SqliteOrder, SortedTableFollowsSqliteOrderWithTheKeyBreakingTies) {
    TSqliteDataSet* ds = Open("T");
    struct Case { const char* Field; bool Descending; const char* OrderBy; };
    const Case cases[] = {
        {"Score", false, "Score, ID"}, {"Score", true, "Score DESC, ID DESC"},
        {"Name", true, "Name DESC, ID DESC"}, {"ID", true, "ID DESC"}, {"", false, "ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.Field) + (c.Descending ? " desc" : " asc"));
        ds->SetSortOrder(c.Field, c.Descending);
        CheckOrder(ds, "Name", Expected(String("SELECT Name FROM T ORDER BY ") + c.OrderBy));
    }
}

TEST_F(SqliteOrder, SortWorksUnderAFilterAndLocateFindsTheFirstInSortOrder) {
    TSqliteDataSet* ds = Open("T");
    ds->SetSortOrder("Score", true);
    ds->SetFilter("ID > 2");
    ds->SetFiltered(true);
    CheckOrder(ds, "Name", Expected("SELECT Name FROM T WHERE ID > 2 ORDER BY Score DESC, ID DESC"));
    ASSERT_TRUE(ds->Locate("Score", Variant(3)));
    EXPECT_EQ(ds->FieldByName("Name")->GetAsString(), "n9");   // the last ID of the ties comes first
    EXPECT_FALSE(ds->Locate("Score", Variant(12345)));
}

TEST_F(SqliteOrder, EditingTheSortColumnMovesTheRecordAndKeepsItCurrent) {
    TSqliteDataSet* ds = Open("T");
    ds->SetSortOrder("Score", false);
    ASSERT_TRUE(ds->Locate("Name", Variant("n4")));
    ds->Edit();
    ds->FieldByName("Score")->SetAsString("100");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Name")->GetAsString(), "n4");
    CheckOrder(ds, "Name", Expected("SELECT Name FROM T ORDER BY Score, ID"));
    ds->Append();
    ds->FieldByName("Name")->SetAsString("new");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Name")->GetAsString(), "new");
    ds->Delete();
    CheckOrder(ds, "Name", Expected("SELECT Name FROM T ORDER BY Score, ID"));
}

TEST_F(SqliteOrder, BadSortFieldIsRefusedAndTheOrderKept) {
    TSqliteDataSet* ds = Open("T");
    ds->SetSortOrder("Name", false);
    EXPECT_THROW(ds->SetSortOrder("Nope", false), EDatabaseError);
    EXPECT_EQ(ds->GetSortFieldName(), "Name");
    CheckOrder(ds, "Name", Expected("SELECT Name FROM T ORDER BY Name, ID"));
}

TEST_F(SqliteOrder, FindNextWalksTheMatchesInRecordOrderBothWays) {
    TSqliteDataSet* ds = Open("T");
    struct Case { const char* Sort; bool Descending; const char* Text; const char* Field; const char* Where; };
    const Case cases[] = {
        {"", false, "N1", "", "Name LIKE '%n1%' OR Score LIKE '%n1%' OR ID LIKE '%n1%'"},
        {"Score", true, "1", "", "Name LIKE '%1%' OR Score LIKE '%1%' OR ID LIKE '%1%'"},
        {"Score", false, "3", "Score", "Score LIKE '%3%'"},
        {"Name", true, "%", "", "0"},   // the user's wildcard is a plain character
        {"", false, "a", "Score", "Score LIKE '%a%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.Sort) + " / " + c.Text);
        ds->SetSortOrder(c.Sort, c.Descending);
        const String order = *c.Sort ? String(c.Sort) + (c.Descending ? " DESC, ID DESC" : ", ID") : String("ID");
        std::vector<String> all = Expected("SELECT Name FROM T ORDER BY " + order);
        std::vector<String> want = Expected(String("SELECT Name FROM T WHERE ") + c.Where + " ORDER BY " + order);
        std::vector<String> forward, backward;
        ds->First();
        if (!want.empty() && want.front() == all.front()) forward.push_back(all.front());   // the start itself is passed over
        while (ds->FindNext(c.Text, c.Field, false)) forward.push_back(ds->FieldByName("Name")->GetAsString());
        EXPECT_EQ(forward, want);
        ds->Last();
        if (!want.empty() && want.back() == all.back()) backward.push_back(all.back());
        while (ds->FindNext(c.Text, c.Field, true)) backward.insert(backward.begin(), ds->FieldByName("Name")->GetAsString());
        EXPECT_EQ(backward, want);
    }
    EXPECT_THROW(ds->FindNext("x", "Nope", false), EDatabaseError);
}

TEST_F(SqliteOrder, CompositeKeyTablePagesEditsAndSorts) {
    TSqliteDataSet* ds = Open("K");
    EXPECT_TRUE(ds->FieldByName("Region")->GetRequired());
    auto keys = [&](const String& orderBy) { return Expected("SELECT Region || '/' || Num FROM K ORDER BY " + orderBy); };
    auto seen = [&] {
        std::vector<String> out;
        for (ds->First(); !ds->GetEOF(); ds->Next())
            out.push_back(ds->FieldByName("Region")->GetAsString() + "/" + ds->FieldByName("Num")->GetAsString());
        return out;
    };
    EXPECT_EQ(seen(), keys("Region, Num"));
    CheckOrder(ds, "Val", Expected("SELECT Val FROM K ORDER BY Region, Num"));

    ASSERT_TRUE(ds->Locate("Region;Num", std::vector<Variant>{Variant("south"), Variant(2)}));
    ds->Edit();
    ds->FieldByName("Val")->SetAsString("changed");
    ds->FieldByName("Num")->SetAsInteger(9);   // a key part: the record moves
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Num")->GetAsInteger(), 9);
    EXPECT_EQ(Expected("SELECT Val FROM K WHERE Region = 'south' AND Num = 9"), std::vector<String>{"changed"});
    ds->Append();
    ds->FieldByName("Region")->SetAsString("aa");
    ds->FieldByName("Num")->SetAsInteger(1);
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Region")->GetAsString(), "aa");
    ds->First();
    EXPECT_EQ(ds->FieldByName("Region")->GetAsString(), "aa");
    ds->Delete();
    EXPECT_EQ(seen(), keys("Region, Num"));
    ds->SetSortOrder("Num", true);
    EXPECT_EQ(seen(), keys("Num DESC, Region DESC, Num DESC"));
}

} // namespace
