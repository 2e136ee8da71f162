// Browsing any table through the viewer's scripts: sorting by title clicks
// and F6 (also over the 1,000,000-row sample), views, WITHOUT ROWID tables,
// made-up declared types with mixed storage classes, and --read-only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/crossweft/Script.h"
#include "apps/crossweft/Viewer.h"
#include "apps/crossweft/ViewerCommands.h"
#include "apps/crossweft/ViewerGrid.h"
#include "cwfBands/cwfBands.h"
#include "tests/apps/AppTestSupport.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/Sqlite.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/rtl/FormatSettings.h"

namespace viewer {
namespace {

using namespace vcl;
namespace fs = std::filesystem;

fs::path TestDir() { return AppTestDir("browse"); }

std::string Bytes(const std::string& File) {
    std::ifstream in(File, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 500);
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        session.reset();
        host.reset();
        ResetWindowSystem();
    }
    // A copy of the sample, or "" (the test is skipped) when it was not built.
    std::string SampleCopy() {
        const std::string sample = SampleDatabasePath();
        if (sample.empty()) return {};
        const std::string copy = (TestDir() / (name + ".db")).string();
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    // A fresh database made by Sql.
    std::string MakeDb(const std::string& Sql) {
        const std::string file = (TestDir() / (name + "-own.db")).string();
        fs::remove(file);
        TSqliteDatabase db(file, TSqliteOpenMode::ReadWriteCreate);
        db.Exec(Sql);
        return file;
    }
    void Open(const std::string& Db, const std::string& Table, bool ReadOnly = false) {
        session.reset();
        TViewerOptions o;
        o.Command = TCommand::Render;
        o.DbFile = Db;
        o.Table = Table;
        o.ReadOnly = ReadOnly;
        session = std::make_unique<TViewerSession>(o);
        session->GetForm()->SetBounds(0, 0, 800, 500);
        ShowSession(*session);
        host->ProcessMessages();
    }
    void Play(const std::string& Script) {
        RunScript(ParseScript(Script, name), *host, session->GetForm()->GetHandle(), name);
    }
    cwf::TCustomCrossweft* Grid() { return dynamic_cast<cwf::TCustomCrossweft*>(session->GetGrid()); }
    cwf::TcwfColumn* ColumnOf(const std::string& Field) {
        for (int i = 0; i < Grid()->GetColumns()->GetCount(); ++i)
            if (Grid()->GetAltColumn(i)->GetFieldName() == Field) return Grid()->GetAltColumn(i);
        ADD_FAILURE() << "no column " << Field;
        return Grid()->GetAltColumn(0);
    }
    // The script line clicking the middle of Field's title (form client pixels).
    std::string TitleClick(const std::string& Field) {
        const TRect r = Grid()->CalcTitleAltRect(ColumnOf(Field));
        const TPoint p = session->GetForm()->ScreenToClient(Grid()->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
        return "click " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
    }
    // Field of the first N records in the dataset's order, from the first.
    std::vector<std::string> FirstValues(const std::string& Field, int N) {
        TDataSet* ds = session->GetDataSet();
        std::vector<std::string> out;
        for (ds->First(); !ds->GetEOF() && int(out.size()) < N; ds->Next()) out.push_back(ds->FieldByName(Field)->GetAsString());
        return out;
    }
    static std::vector<std::string> SqlValues(const std::string& Db, const std::string& Sql) {
        TSqliteDatabase db(Db, TSqliteOpenMode::ReadOnly);
        TSqliteStatement st(db, Sql);
        std::vector<std::string> out;
        while (st.Step()) out.push_back(st.ColumnText(0));
        return out;
    }

    std::string name;
    std::unique_ptr<TOffscreenHost> host;
    std::unique_ptr<TViewerSession> session;
};

TEST_F(BrowseTest, TitleClicksAndF6CycleTheSortWithItsMark) {
    const std::string db = SampleCopy();
    if (db.empty()) GTEST_SKIP() << "the sample database was not built";
    Open(db, "orders");
    struct Step {
        std::string field;           // whose title is clicked ("" : F6 on the current column)
        const char* sortedBy;        // the dataset's sort afterwards
        cwf::TcwfSortMark mark;      // on that field's column
        const char* orderBy;         // the same order in SQL
    };
    const Step steps[] = {
        {"customer_id", "customer_id", cwf::smMarkAscending, "customer_id, id"},
        {"customer_id", "customer_id", cwf::smMarkDescending, "customer_id DESC, id DESC"},
        {"customer_id", "", cwf::smNone, "id"},
        {"qty", "qty", cwf::smMarkAscending, "qty, id"},
        {"", "qty", cwf::smMarkDescending, "qty DESC, id DESC"},   // F6 on qty, the current column
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.field + " -> " + s.orderBy);
        if (s.field.empty()) {
            ASSERT_EQ(CurrentFieldName(Grid()), "qty");
            Play("key F6\n");
        } else {
            Play(TitleClick(s.field));
            // On to the column for the F6 step that follows.
            for (int i = 0; i < 20 && s.field == "qty" && CurrentFieldName(Grid()) != "qty"; ++i) Play("key Right\n");
        }
        EXPECT_EQ(session->GetDataSet()->GetSortFieldName(), s.sortedBy);
        const std::string marked = *s.sortedBy ? s.sortedBy : "customer_id";
        EXPECT_EQ(ColumnOf(marked)->GetSortMark(), s.mark);
        // Table order: the key column has the mark again.
        if (!*s.sortedBy) { EXPECT_EQ(ColumnOf("id")->GetSortMark(), cwf::smMarkAscending); }
        else if (marked != "id") { EXPECT_EQ(ColumnOf("id")->GetSortMark(), cwf::smNone); }
        EXPECT_EQ(FirstValues("id", 30), SqlValues(db, std::string("SELECT id FROM orders ORDER BY ") + s.orderBy + " LIMIT 30"));
    }
}

// The 1,000,000-row sample sorted on its customer index: record 500,000
// and the end are reached at once and hold what SQLite's ORDER BY puts there.
TEST_F(BrowseTest, TheSortedMillionScrollsAtRecord500000AndJumpsToItsEnd) {
    const std::string db = (fs::path(CW_BUILD_DIR) / "samples" / "orders-1m.db").string();
    if (!fs::exists(db)) GTEST_SKIP() << "build the target sample-orders-1m first";
    Open(db, "", true);
    Play(TitleClick("customer"));
    TSqliteDataSet* ds = session->GetDataSet();
    ASSERT_EQ(ds->GetSortFieldName(), "customer");
    ds->MoveBy(499999);   // where the thumb's middle puts it
    Play("key Down\nkey Down\nkey PageDown\nkey Up\nshot " + (TestDir() / "sorted-500000.png").string() + "\n");
    const int recNo = ds->GetRecNo();
    EXPECT_GT(recNo, 500002);
    EXPECT_LT(recNo, 500030);
    EXPECT_EQ(std::vector<std::string>{ds->FieldByName("id")->GetAsString()},
              SqlValues(db, "SELECT id FROM orders ORDER BY customer, id LIMIT 1 OFFSET " + std::to_string(recNo - 1)));
    Play("key End ctrl\nkey Up\n");
    EXPECT_EQ(std::vector<std::string>{ds->FieldByName("id")->GetAsString()},
              SqlValues(db, "SELECT id FROM orders ORDER BY customer DESC, id DESC LIMIT 1 OFFSET 1"));
    Play(TitleClick("customer") + "key Home ctrl\n");
    EXPECT_EQ(FirstValues("id", 3), SqlValues(db, "SELECT id FROM orders ORDER BY customer DESC, id DESC LIMIT 3"));
}

// Find and filter from the keyboard over the sorted million: each answer is
// what the same condition in SQL gives, a miss and a bad filter are said on
// the status line and change nothing.
TEST_F(BrowseTest, FindAndFilterOverTheSortedMillion) {
    const std::string db = (fs::path(CW_BUILD_DIR) / "samples" / "orders-1m.db").string();
    if (!fs::exists(db)) GTEST_SKIP() << "build the target sample-orders-1m first";
    Open(db, "", true);
    TSqliteDataSet* ds = session->GetDataSet();
    TViewerCommands* commands = session->GetCommands();
    Play(TitleClick("customer"));
    for (int i = 0; i < 20 && CurrentFieldName(Grid()) != "customer"; ++i) Play("key Right\n");
    ASSERT_EQ(CurrentFieldName(Grid()), "customer");
    const std::vector<std::string> luho =
        SqlValues(db, "SELECT id FROM orders WHERE customer LIKE '%vejila%' ORDER BY customer, id LIMIT 2");
    ASSERT_EQ(luho.size(), 2u);
    struct Step { const char* script; std::string id; };
    const Step steps[] = {
        {"key F ctrl shift\ntype VEJILA\nkey Enter\n", luho[0]},
        {"key F3\n", luho[1]},
        {"key F3 shift\n", luho[0]},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.script);
        Play(s.script);
        EXPECT_EQ(ds->FieldByName("id")->GetAsString(), s.id);
        EXPECT_EQ(commands->GetStatus(), "");
    }
    Play("key F ctrl shift\ntype no such text anywhere\nkey Enter\n");
    EXPECT_EQ(commands->GetStatus(), "Not found: \"no such text anywhere\" in customer after this record");
    EXPECT_EQ(ds->FieldByName("id")->GetAsString(), luho[0]);

    Play("key Escape\nkey L ctrl\ntype qty > 48 and status = 'pending'\nkey Enter\n");
    EXPECT_EQ(commands->GetMode(), TViewerCommands::TMode::None);
    const std::string where = "WHERE qty > 48 AND status = 'pending'";
    EXPECT_EQ(std::to_string(ds->GetRecordCount()), SqlValues(db, "SELECT count(*) FROM orders " + where)[0]);
    EXPECT_EQ(FirstValues("id", 3), SqlValues(db, "SELECT id FROM orders " + where + " ORDER BY customer, id LIMIT 3"));
    Play("key L ctrl\nkey End\ntype  and\nkey Enter\nshot " + (TestDir() / "bad-filter.png").string() + "\n");
    EXPECT_NE(commands->GetStatus().find("at position 35"), std::string::npos) << commands->GetStatus();
    EXPECT_EQ(ds->GetFilter(), "qty > 48 and status = 'pending'");
    EXPECT_EQ(FirstValues("id", 3), SqlValues(db, "SELECT id FROM orders " + where + " ORDER BY customer, id LIMIT 3"));
}

TEST(CopyText, TabsAndCsvKeepEveryValueApart) {
    const std::vector<std::vector<std::string>> rows = {{"Id", "Note"}, {"1", "a\tb"}, {"2", "say \"hi\", then\ngo"}, {"3", ""}};
    EXPECT_EQ(RowsAsText(rows, TCopyFormat::Tsv), "Id\tNote\n1\ta b\n2\tsay \"hi\", then go\n3\t\n");
    EXPECT_EQ(RowsAsText(rows, TCopyFormat::Csv), "Id,Note\r\n1,a\tb\r\n2,\"say \"\"hi\"\", then\ngo\"\r\n3,\r\n");
}

TEST_F(BrowseTest, CtrlCCopiesTheCellOrTheSelectedRecordsInBandOrder) {
    const std::string db = MakeDb("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, note TEXT);"
                                  "INSERT INTO t VALUES (1, 'one', 'plain'), (2, 'two', 'with, comma'), (3, 'three', 'x');");
    Open(db, "t");
    Play("key Right\nkey C ctrl\n");
    EXPECT_EQ(host->GetClipboardText(), "one");   // no record selected: the cell
    Play("key Space ctrl\nkey Down\nkey Down\nkey Space ctrl\nkey C ctrl\n");
    EXPECT_EQ(host->GetClipboardText(), "Id\tName\tNote\n1\tone\tplain\n3\tthree\tx\n");
    EXPECT_EQ(session->GetDataSet()->FieldByName("id")->GetAsInteger(), 3);   // where it was
    Play("key Up\nkey Space ctrl\nkey C ctrl shift\n");
    EXPECT_EQ(host->GetClipboardText(), "Id,Name,Note\r\n1,one,plain\r\n2,two,\"with, comma\"\r\n3,three,x\r\n");
}

TEST_F(BrowseTest, ASavedLayoutReadsBackToTheSamePicture) {
    const std::string db = SampleCopy();
    if (db.empty()) GTEST_SKIP() << "the sample database was not built";
    Open(db, "orders");
    // Arrange: widen a column by its title's edge, then save.
    const int before = ColumnOf("customer_id")->GetWidth();
    const TRect r = Grid()->CalcTitleAltRect(ColumnOf("customer_id"));
    const TPoint edge = session->GetForm()->ScreenToClient(Grid()->ClientToScreen(Point(r.Right - 1, (r.Top + r.Bottom) / 2)));
    Play("drag " + std::to_string(edge.X) + " " + std::to_string(edge.Y) + " " + std::to_string(edge.X + 60) + " " +
         std::to_string(edge.Y) + "\n");
    const int arranged = ColumnOf("customer_id")->GetWidth();
    ASSERT_GT(arranged, before + 30);
    const std::string form = (TestDir() / "arranged.dfm").string();
    session->SaveForm(form);
    host->ProcessMessages();
    const std::string first = (TestDir() / "arranged.png").string(), again = (TestDir() / "arranged-again.png").string();
    host->SavePng(first);

    session.reset();
    TViewerOptions o;
    o.Command = TCommand::Render;
    o.DbFile = db;
    o.Table = "orders";
    o.FormFile = form;
    session = std::make_unique<TViewerSession>(o);
    session->GetForm()->SetBounds(0, 0, 800, 500);
    ShowSession(*session);
    host->ProcessMessages();
    host->SavePng(again);
    EXPECT_EQ(Bytes(first), Bytes(again)) << "compare " << first << " with " << again;
    EXPECT_EQ(ColumnOf("customer_id")->GetWidth(), arranged);

    // Ctrl+S writes the --form file, asking first: it was not written by this session.
    const std::string text = Bytes(form);
    std::ofstream(form, std::ios::app) << "\n";
    const std::string edited = Bytes(form);
    host->MessageBoxAnswers.push_back(IDNO);
    Play("key S ctrl\n");
    EXPECT_EQ(Bytes(form), edited);
    EXPECT_EQ(session->GetCommands()->GetStatus(), "Not saved: " + form + " was kept");
    host->MessageBoxAnswers.push_back(IDYES);
    Play("key S ctrl\n");
    EXPECT_EQ(Bytes(form), text);
    EXPECT_EQ(session->GetCommands()->GetStatus(), "Layout saved to " + form);
    Play("key S ctrl\n");   // its own file now: no question (none is queued)
    EXPECT_TRUE(host->MessageBoxAnswers.empty());
    EXPECT_EQ(Bytes(form), text);
}

// DECIMAL(p, s) shows s decimals, grouped, with the separators of the
// format settings (what the user's locale sets them to: US, then German).
TEST_F(BrowseTest, DeclaredDecimalsShowInTheLocalesSeparators) {
    const std::string db = MakeDb("CREATE TABLE m (id INTEGER PRIMARY KEY, price DECIMAL(10,2), rate NUMERIC(8,3), n NUMERIC);"
                                  "INSERT INTO m (price, rate, n) VALUES (1234567.5, 0.5, 2.25);");
    TFormatSettings german = DefaultFormatSettings();
    german.DecimalSeparator = ',';
    german.ThousandSeparator = '.';
    struct Case { const char* locale; TFormatSettings settings; const char* price; const char* rate; const char* n; };
    const Case cases[] = {
        {"US", DefaultFormatSettings(), "1,234,567.50", "0.500", "2.25"},
        {"German", german, "1.234.567,50", "0,500", "2,25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        FormatSettingsScope scope(c.settings);
        Open(db, "m");
        TDataSet* ds = session->GetDataSet();
        EXPECT_EQ(ds->FieldByName("price")->GetDisplayText(), c.price);
        EXPECT_EQ(ds->FieldByName("rate")->GetDisplayText(), c.rate);
        EXPECT_EQ(ds->FieldByName("n")->GetDisplayText(), c.n);
        host->SavePng((TestDir() / (std::string("decimals-") + c.locale + ".png")).string());
    }
}

TEST_F(BrowseTest, ViewsWithoutRowidTablesAndMadeUpTypesOpenAndEditAsStored) {
    const std::string db = MakeDb(
        "CREATE TABLE mixed (id INTEGER PRIMARY KEY, a INTEGER_OR_TEXT, b VARCHAR(20), c DATETIME2, d);"
        "INSERT INTO mixed (a, b, c, d) VALUES (1, 'x', '2024-01-02 10:00', 1), ('abc', 2, 2.5, 't'), (3.5, NULL, 'soon', x'41');"
        "CREATE VIEW big_a AS SELECT id, a FROM mixed WHERE id > 1;"
        "CREATE TABLE stock (region TEXT, num INTEGER, qty INTEGER CHECK (qty >= 0), PRIMARY KEY (region, num)) WITHOUT ROWID;"
        "INSERT INTO stock VALUES ('north', 2, 5), ('east', 9, 1), ('north', 1, 7);"
        "CREATE TRIGGER stock_log AFTER UPDATE ON stock BEGIN SELECT 1; END;");
    // Every value shows as stored, whatever its column's declared type.
    Open(db, "mixed");
    EXPECT_EQ(FirstValues("a", 3), (std::vector<std::string>{"1", "abc", "3.5"}));
    EXPECT_EQ(FirstValues("c", 3), (std::vector<std::string>{"2024-01-02 10:00", "2.5", "soon"}));
    EXPECT_EQ(FirstValues("d", 3), (std::vector<std::string>{"1", "t", "A"}));
    session->GetDataSet()->First();
    Play("key Right\nkey Right\n");
    ASSERT_EQ(CurrentFieldName(Grid()), "b");
    Play("type longer text\nkey Enter\nkey Down\n");
    EXPECT_EQ(SqlValues(db, "SELECT b FROM mixed WHERE id = 1"), std::vector<std::string>{"longer text"});

    // A view opens read-only: typing changes nothing.
    Open(db, "big_a");
    EXPECT_FALSE(session->GetDataSet()->GetCanModify());
    EXPECT_EQ(FirstValues("a", 5), (std::vector<std::string>{"abc", "3.5"}));
    Play("key Right\ntype 9\nkey Enter\nkey Down\n");
    EXPECT_EQ(SqlValues(db, "SELECT a FROM mixed WHERE id = 2"), std::vector<std::string>{"abc"});

    // WITHOUT ROWID, composite key: key order, edits by the key, sort by a click.
    Open(db, "stock");
    EXPECT_EQ(FirstValues("qty", 5), (std::vector<std::string>{"1", "7", "5"}));
    session->GetDataSet()->First();
    Play("key Right\nkey Right\n");
    ASSERT_EQ(CurrentFieldName(Grid()), "qty");
    Play("type 42\nkey Enter\nkey Down\n");
    EXPECT_EQ(SqlValues(db, "SELECT qty FROM stock WHERE region = 'east' AND num = 9"), std::vector<std::string>{"42"});
    Play(TitleClick("qty"));
    EXPECT_EQ(FirstValues("qty", 5), (std::vector<std::string>{"5", "7", "42"}));
}

TEST_F(BrowseTest, WithoutTableTheOnlyTableOpens) {
    const std::string db = MakeDb("CREATE TABLE notes (k TEXT PRIMARY KEY, body TEXT) WITHOUT ROWID; INSERT INTO notes VALUES ('a', 'first');");
    Open(db, "");
    EXPECT_EQ(session->GetTable(), "notes");
    EXPECT_EQ(FirstValues("body", 2), std::vector<std::string>{"first"});
}

TEST_F(BrowseTest, ReadOnlyLeavesTheFileAsItWasAfterAnAttemptedEdit) {
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "--read-only" : "read-write");
        const std::string db = SampleCopy();
        if (db.empty()) GTEST_SKIP() << "the sample database was not built";
        const std::string before = Bytes(db);
        Open(db, "orders", readOnly);
        EXPECT_EQ(session->GetDataSet()->GetCanModify(), !readOnly);
        Play("key Right\ntype 77\nkey Enter\nkey Down\n");
        std::string error;
        EXPECT_TRUE(session->FinishEdit(error)) << error;
        session.reset();
        EXPECT_EQ(Bytes(db) == before, readOnly);
    }
}

} // namespace
} // namespace viewer
