// TPgDataSet beyond what every store shares: composite keys, names that need
// quoting, the server's errors, a lost connection and redacted passwords.
#include <gtest/gtest.h>

#include "DbTestSupport.h"

using namespace vcl;
using namespace dbtest;

namespace {

TEST(PgConnInfo, PasswordsNeverReachTheRedactedForm) {
    struct Case { const char* In; const char* Out; };
    const Case cases[] = {
        {"host=db user=ann password=s3cret dbname=shop", "host=db user=ann password=*** dbname=shop"},
        {"password = 'two words' host=db", "password=*** host=db"},
        {"postgresql://ann:s3cret@db:5432/shop", "postgresql://ann:***@db:5432/shop"},
        {"postgresql://ann@db/shop?sslmode=require&password=s3cret", "postgresql://ann@db/shop?sslmode=require&password=***"},
        {"postgres://db/shop", "postgres://db/shop"},
    };
    for (const Case& c : cases) EXPECT_EQ(RedactConnInfo(c.In), c.Out) << c.In;
}

TEST(PgConnInfo, AFailedConnectionNamesTheServerButNotThePassword) {
    try {
        TPgDatabase db("host=/nonexistent/socket/dir port=1 user=ann password=s3cret dbname=x connect_timeout=1");
        FAIL() << "connected";
    } catch (const EDatabaseError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Cannot connect to"), std::string::npos) << m;
        EXPECT_EQ(m.find("s3cret"), std::string::npos) << m;
    }
}

class PgDataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PgTestConnInfo().empty()) GTEST_SKIP() << "no PostgreSQL test server (ctest starts one)";
        Schema = std::make_unique<TPgTestSchema>();
        Owner = std::make_unique<TComponent>(nullptr);
        Conn = new TPgConnection(Owner.get());
        Conn->SetConnectionString(Schema->ConnInfo());
    }
    TPgDataSet* Table(const String& Name) {
        auto* ds = new TPgDataSet(Owner.get());
        ds->SetConnection(Conn);
        ds->SetTableName(Name);
        return ds;
    }
    std::vector<std::string> Column(TDataSet* DS, const char* Field) {
        std::vector<std::string> out;
        for (DS->First(); !DS->GetEOF(); DS->Next()) out.push_back(DS->FieldByName(Field)->GetAsString());
        return out;
    }
    std::unique_ptr<TPgTestSchema> Schema;
    std::unique_ptr<TComponent> Owner;
    TPgConnection* Conn = nullptr;
};

TEST_F(PgDataSetTest, CompositeKeysPageInKeyOrderBothWays) {
    Schema->Exec("CREATE TABLE lines (ord int, line text, qty int, PRIMARY KEY (ord, line))");
    Schema->Exec("INSERT INTO lines SELECT o, 'L' || lpad(l::text, 2, '0'), o * 10 + l "
                 "FROM generate_series(1, 30) o, generate_series(1, 4) l");
    TPgDataSet* ds = Table("lines");
    ds->Open();
    EXPECT_EQ(ds->GetRecordCount(), 120);
    ds->Last();
    EXPECT_EQ(ds->FieldByName("qty")->GetAsInteger(), 304);
    ds->MoveBy(-5);
    EXPECT_EQ(ds->FieldByName("qty")->GetAsInteger(), 293);   // (29, L03)
    const TBookmarkStr mark = ds->GetBookmark();
    ds->First();
    EXPECT_EQ(ds->FieldByName("qty")->GetAsInteger(), 11);
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->GetRecNo(), 115);
    ds->Edit();
    ds->FieldByName("qty")->SetAsInteger(-1);
    ds->Post();
    ds->Close();
    ds->Open();
    EXPECT_TRUE(ds->Locate("ord;line", {Variant(29), Variant("L03")}, {}));
    EXPECT_EQ(ds->FieldByName("qty")->GetAsInteger(), -1);
}

TEST_F(PgDataSetTest, NamesAreQuotedAndValuesBound) {
    Schema->Exec("CREATE TABLE \"Odd \"\"Name\"\"\" (\"Key; DROP\" serial PRIMARY KEY, \"it's\" text)");
    TPgDataSet* ds = Table("Odd \"Name\"");
    ds->Open();
    ds->Append();
    ds->FieldByName("it's")->SetAsString("'); DROP TABLE x; --");
    ds->Post();
    EXPECT_EQ(ds->FieldByName("Key; DROP")->GetAsInteger(), 1);   // the server's serial came back
    ds->Close();
    ds->Open();
    EXPECT_EQ(Column(ds, "it's"), std::vector<std::string>{"'); DROP TABLE x; --"});
}

TEST_F(PgDataSetTest, AConstraintViolationKeepsTheEditWithTheServersMessage) {
    Schema->Exec("CREATE TABLE items (id int PRIMARY KEY, qty int CHECK (qty >= 0))");
    Schema->Exec("INSERT INTO items VALUES (1, 5), (2, 6)");
    TPgDataSet* ds = Table("items");
    ds->Open();
    ds->Edit();
    ds->FieldByName("qty")->SetAsInteger(-3);
    try {
        ds->Post();
        FAIL() << "posted";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("check constraint"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ds->GetState(), dsEdit);
    EXPECT_EQ(ds->FieldByName("qty")->GetAsInteger(), -3);
    ds->FieldByName("qty")->SetAsInteger(7);
    ds->Post();
    ds->Append();
    ds->FieldByName("id")->SetAsInteger(2);   // a duplicate key
    EXPECT_THROW(ds->Post(), EDatabaseError);
    EXPECT_EQ(ds->GetState(), dsInsert);
    ds->Cancel();
    EXPECT_EQ(Column(ds, "qty"), (std::vector<std::string>{"7", "6"}));
}

TEST_F(PgDataSetTest, ALostConnectionIsSaidAndMadeAgainAtTheNextAction) {
    Schema->Exec("CREATE TABLE items (id int PRIMARY KEY, name text)");
    Schema->Exec("INSERT INTO items SELECT g, 'n' || g FROM generate_series(1, 10) g");
    TPgDataSet* ds = Table("items");
    ds->Open();
    ds->Edit();
    ds->FieldByName("name")->SetAsString("kept");
    // Another session ends this one, as a restarted server or a dropped link would.
    TPgDatabase admin(PgTestConnInfo());
    const String pid(Conn->Database().Exec("SELECT pg_backend_pid()").Text(0, 0));
    admin.Exec("SELECT pg_terminate_backend($1::int)", {pid});
    try {
        ds->Post();
        FAIL() << "posted over a dead connection";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("made again at the next action"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ds->GetState(), dsEdit);
    EXPECT_EQ(ds->FieldByName("name")->GetAsString(), "kept");
    ds->Post();   // reconnects, then writes
    ds->Close();
    ds->Open();
    EXPECT_EQ(ds->FieldByName("name")->GetAsString(), "kept");
}

TEST_F(PgDataSetTest, AnotherWritersChangeIsNotOverwritten) {
    Schema->Exec("CREATE TABLE items (id int PRIMARY KEY, name text, qty int)");
    Schema->Exec("INSERT INTO items VALUES (1, 'a', 1), (2, 'b', 2)");
    TPgDataSet* ds = Table("items");
    ds->Open();
    TPgDatabase other(Schema->ConnInfo());
    struct Case { const char* Meanwhile; const char* Message; };
    const Case cases[] = {
        {"UPDATE items SET name = 'theirs' WHERE id = 1", "changed by another user (field 'name')"},
        {"DELETE FROM items WHERE id = 1", "deleted by another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Meanwhile);
        ds->First();
        ds->Edit();
        ds->FieldByName("name")->SetAsString("mine");
        other.Exec(c.Meanwhile);
        try {
            ds->Post();
            ADD_FAILURE() << "posted over it";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
        EXPECT_EQ(ds->GetState(), dsEdit);
        EXPECT_EQ(ds->FieldByName("name")->GetAsString(), "mine");
        ds->Cancel();
    }
    // A change to another column of the row is no conflict, and is kept.
    ds->Refresh();
    ds->First();
    ds->Edit();
    ds->FieldByName("name")->SetAsString("mine");
    other.Exec("UPDATE items SET qty = 20 WHERE id = 2");
    ds->Post();
    ds->Close();
    ds->Open();
    EXPECT_EQ(Column(ds, "name"), (std::vector<std::string>{"mine"}));
    EXPECT_EQ(Column(ds, "qty"), (std::vector<std::string>{"20"}));
}

TEST_F(PgDataSetTest, FiltersRunOnTheServerWithTheInMemoryMeaning) {
    Schema->Exec("CREATE TABLE p (id int PRIMARY KEY, name varchar(20), price numeric(8,2), born date)");
    Schema->Exec("INSERT INTO p VALUES (1, 'Anna', 1.50, '2000-01-01'), (2, 'anton', 20, '1990-05-05'), "
                 "(3, 'Bert', NULL, NULL), (4, 'O''Brien', 7.25, '2010-12-31')");
    TPgDataSet* ds = Table("p");
    ds->Open();
    struct Case { const char* Filter; bool CaseInsensitive; std::vector<std::string> Ids; };
    const Case cases[] = {
        {"name LIKE 'an%'", false, {"1", "2"}},
        {"name = 'anna'", true, {"1"}},
        {"name = 'anna'", false, {}},
        {"price > 5 OR price IS NULL", false, {"2", "3", "4"}},
        {"NOT (price > 5)", false, {"1"}},
        {"born < '2001-01-01' AND name <> 'Anna'", false, {"2"}},
        {"name = 'O''Brien'", false, {"4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter);
        ds->SetFilter(c.Filter);
        ds->SetFilterOptions(c.CaseInsensitive ? TFilterOptions{foCaseInsensitive} : TFilterOptions{});
        ds->SetFiltered(true);
        EXPECT_EQ(Column(ds, "id"), c.Ids);
        ds->SetFiltered(false);
    }
}

TEST_F(PgDataSetTest, ValuesOfEachTypeRoundTrip) {
    Schema->Exec("CREATE TABLE v (id int PRIMARY KEY, b bytea, t timestamp, tz timestamptz, d date, f float8, "
                 "flag boolean, u uuid)");
    Schema->Exec("INSERT INTO v (id) VALUES (1)");
    TPgDataSet* ds = Table("v");
    ds->Open();
    EXPECT_EQ(ds->FieldByName("b")->GetDataType(), ftBlob);
    EXPECT_EQ(ds->FieldByName("t")->GetDataType(), ftDateTime);
    EXPECT_EQ(ds->FieldByName("flag")->GetDataType(), ftBoolean);
    const std::string bytes("\x00\x01\xff\x7f", 4);
    const TDateTime when = EncodeDate(2024, 3, 7) + EncodeTime(13, 5, 9, 250);
    ds->Edit();
    ds->FieldByName("b")->SetAsString(bytes);
    ds->FieldByName("t")->SetAsDateTime(when);
    ds->FieldByName("tz")->SetAsDateTime(when);
    ds->FieldByName("d")->SetAsDateTime(EncodeDate(1999, 12, 31));
    ds->FieldByName("f")->SetAsFloat(0.1);
    ds->FieldByName("flag")->SetAsBoolean(true);
    ds->FieldByName("u")->SetAsString("a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
    ds->Post();
    ds->Close();
    ds->Open();
    EXPECT_EQ(ds->FieldByName("b")->GetAsString(), bytes);
    EXPECT_DOUBLE_EQ(ds->FieldByName("t")->GetAsDateTime(), when);
    EXPECT_DOUBLE_EQ(ds->FieldByName("tz")->GetAsDateTime(), when);
    EXPECT_DOUBLE_EQ(ds->FieldByName("d")->GetAsDateTime(), EncodeDate(1999, 12, 31));
    EXPECT_EQ(ds->FieldByName("f")->GetAsFloat(), 0.1);
    EXPECT_TRUE(ds->FieldByName("flag")->GetAsBoolean());
    EXPECT_EQ(ds->FieldByName("u")->GetAsString(), "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11");
}

TEST_F(PgDataSetTest, ATableWithoutAPrimaryKeyOrOfNoNameIsRefusedPlainly) {
    Schema->Exec("CREATE TABLE heap (a int)");
    struct Case { const char* Table; const char* Message; };
    const Case cases[] = {{"heap", "has no primary key"}, {"missing", "not found"}, {"bad\"name", "not found"}};
    for (const Case& c : cases) {
        TPgDataSet* ds = Table(c.Table);
        try {
            ds->Open();
            ADD_FAILURE() << c.Table << " opened";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << e.what();
        }
    }
}

TEST_F(PgDataSetTest, AReadOnlyConnectionDoesNotEdit) {
    Schema->Exec("CREATE TABLE items (id int PRIMARY KEY, name text)");
    Schema->Exec("INSERT INTO items VALUES (1, 'a')");
    Conn->SetReadOnly(true);
    TPgDataSet* ds = Table("items");
    ds->Open();
    EXPECT_FALSE(ds->GetCanModify());
    EXPECT_THROW(Conn->ExecSQL("DELETE FROM items"), EDatabaseError);
}

} // namespace
