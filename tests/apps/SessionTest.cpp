// The viewer's session in-process on the offscreen host: which database and
// table it opens and how it refuses the wrong ones, the default layout and a
// form file's, the grid following the window's size, and an open edit at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "apps/crossweft/Viewer.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/controls/Forms.h"
#include "tests/apps/AppTestSupport.h"
#include "vcl/db/Sqlite.h"
#include "vcl/grids/DBGrids.h"
#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfCalendar.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "cwfTmplt/cwfTmplt.h"
#include "vcl/hosts/OffscreenHost.h"

namespace viewer {
namespace {

using namespace vcl;
namespace fs = std::filesystem;

fs::path TestDir() { return AppTestDir("session"); }

std::string DataFile(const char* Name) { return (fs::path(CW_SOURCE_DIR) / "tests" / "apps" / "data" / Name).string(); }

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sample = SampleDatabasePath();
        if (sample.empty()) GTEST_SKIP() << "the sample database was not built (is sqlite3 installed?)";
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 500);
        // A copy per test: the build's sample is never written.
        copy = (TestDir() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db")).string();
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        session.reset();
        host.reset();
        ResetWindowSystem();
    }
    void Open(TViewerOptions o) {
        o.Command = TCommand::Render;
        if (o.DbFile.empty()) o.DbFile = copy;
        if (o.Table.empty() && o.DbFile == copy) o.Table = DefaultTable;
        session = std::make_unique<TViewerSession>(o);
        session->GetForm()->SetBounds(0, 0, 800, 500);
        session->GetForm()->Show();
        session->GetForm()->SetActiveControl(session->GetGrid());
        host->ProcessMessages();
    }
    // The message of the EViewerError a session with these options raises.
    std::string Refusal(TViewerOptions o) {
        o.Command = TCommand::Render;
        try {
            TViewerSession s(o);
        } catch (const EViewerError& e) {
            return e.Message;
        }
        return "(opened)";
    }
    // Screen point of a client point of the grid.
    TPoint InGrid(int X, int Y) const { return session->GetGrid()->ClientToScreen(Point(X, Y)); }

    std::string sample, copy;
    std::unique_ptr<TOffscreenHost> host;
    std::unique_ptr<TViewerSession> session;
};

TEST_F(SessionTest, WithoutOptionsTheSampleOrdersFillTheWindow) {
    TViewerOptions o;
    o.Command = TCommand::Render;
    session = std::make_unique<TViewerSession>(o);
    EXPECT_EQ(fs::canonical(session->GetDbFile()), fs::canonical(sample));
    EXPECT_EQ(session->GetTable(), "orders");
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetDataSource()->GetDataSet(), session->GetDataSet());
    EXPECT_EQ(grid->GetAlign(), alClient);
    // One column per field of the table, in table order.
    TDataSet* ds = session->GetDataSet();
    ASSERT_EQ(grid->GetColumns()->GetCount(), ds->GetFieldCount());
    EXPECT_EQ(grid->GetColumns()->GetItem(0)->GetFieldName(), "id");
    EXPECT_EQ(grid->GetColumns()->GetItem(5)->GetFieldName(), "qty");
    EXPECT_EQ(session->GetForm()->GetCaption(), "crossweft \xE2\x80\x94 shop.db: orders");
}

TEST_F(SessionTest, TheDefaultGridIsBandedStripedAndShowsHints) {
    Open({});
    auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    // Eleven fields: two bands, the id across both, notes ending the second.
    EXPECT_EQ(grid->GetBandCount(), 2);
    cwf::TcwfColumn* id = grid->GetAltColumn(0);
    EXPECT_EQ(id->GetFieldName(), "id");
    EXPECT_EQ(id->GetLayoutSize(), 2);
    cwf::TcwfColumn* notes = grid->GetAltColumn(grid->GetColumns()->GetCount() - 1);
    EXPECT_EQ(notes->GetFieldName(), "notes");
    EXPECT_EQ(notes->GetLayoutBand(), 1);
    EXPECT_EQ(notes->GetTitle()->GetCaption(), "Notes");
    EXPECT_EQ(grid->GetAltColumn(1)->GetTitle()->GetCaption(), "Customer id");
    // Both bands end at the band area's right edge.
    int right[2] = {0, 0};
    for (int i = 1; i < grid->GetColumns()->GetCount(); ++i) {
        cwf::TcwfColumn* c = grid->GetAltColumn(i);
        right[c->GetLayoutBand()] = std::max(right[c->GetLayoutBand()], c->GetLayoutLeft() + c->GetLayoutWidth());
    }
    EXPECT_EQ(right[0], right[1]);
    EXPECT_EQ(right[0], grid->GetBandWidth());
    EXPECT_TRUE(grid->GetAltOptions().Contains(cwf::cwfStripedRows));
    EXPECT_TRUE(grid->GetAltOptions().Contains(cwf::cwfCellHint));
    EXPECT_TRUE(grid->GetShowHint());
    // Two stripe colours in the first two records' rows.
    const TRect r1 = grid->CellAltRect(2, 1), r2 = grid->CellAltRect(2, 2);
    const TPoint p1 = InGrid(r1.Right - 2, r1.Top + 2), p2 = InGrid(r2.Right - 2, r2.Top + 2);
    EXPECT_NE(host->Pixel(p1.X, p1.Y), host->Pixel(p2.X, p2.Y));
}

TEST_F(SessionTest, TextColumnsAreSizedByTheirFirstRecords) {
    // SQLite's TEXT declares no width: short values keep their column in
    // place, long ones go last; an empty table keeps the declared order.
    {
        TSqliteDatabase db(copy, TSqliteOpenMode::ReadWrite);
        for (const char* sql : {"CREATE TABLE notes (id INTEGER PRIMARY KEY, a TEXT, long TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT)",
                                "INSERT INTO notes VALUES (1, 'x', 'a value of well over thirty characters here', 'y', 'z', 'w', 'v', 'u')",
                                "CREATE TABLE empty (id INTEGER PRIMARY KEY, a TEXT, long TEXT, b TEXT, c TEXT, d TEXT, e TEXT, f TEXT)"})
            TSqliteStatement(db, sql).Step();
    }
    struct Case {
        const char* table;
        const char* second;
        const char* last;
    };
    // customers: some e-mail addresses among the first records are over thirty characters.
    const Case cases[] = {{"notes", "a", "long"}, {"empty", "a", "f"}, {"customers", "name", "email"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TViewerOptions o;
        o.Table = c.table;
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        const int n = grid->GetColumns()->GetCount();
        EXPECT_EQ(grid->GetAltColumn(1)->GetFieldName(), c.second);
        EXPECT_EQ(grid->GetAltColumn(n - 1)->GetFieldName(), c.last);
        EXPECT_EQ(session->GetDataSet()->GetRecNo(), session->GetDataSet()->IsEmpty() ? 0 : 1)
            << "the sampling left the first record current";
        session.reset();
    }
}

TEST_F(SessionTest, ACutOffCellShowsItsTextAsAHint) {
    {
        TSqliteDatabase db(copy, TSqliteOpenMode::ReadWrite);
        TSqliteStatement(db, "CREATE TABLE remarks (id INTEGER PRIMARY KEY, word TEXT, remark TEXT)").Step();
        TSqliteStatement(db, "INSERT INTO remarks VALUES (1, 'short', 'a remark far too long for the thirty characters of its column')").Step();
    }
    TViewerOptions o;
    o.Table = "remarks";
    Open(o);
    auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    auto hintPixels = [&] {
        int n = 0;
        for (int y = 0; y < 500; y += 2)
            for (int x = 0; x < 800; x += 2) n += host->Pixel(x, y) == ColorToPixel(clInfoBk);
        return n;
    };
    // The remark's cell, then the word's (which fits): a hint only for the first.
    struct Case {
        int column;
        bool hint;
    };
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.column);
        host->MouseMove(0, 0);
        host->Advance(2000);
        const TRect r = grid->CellAltRect(c.column, 1);
        const TPoint p = InGrid(r.Left + 10, r.Top + r.Height() / 2);
        host->MouseMove(p.X, p.Y);
        host->Advance(1500);
        EXPECT_EQ(hintPixels() > 50, c.hint);
    }
}

TEST_F(SessionTest, TheRowidKeyCarriesTheSortMark) {
    // orders, customers: id is the INTEGER PRIMARY KEY the records come in.
    for (const char* table : {"orders", "customers"}) {
        SCOPED_TRACE(table);
        TViewerOptions o;
        o.Table = table;
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
            EXPECT_EQ(grid->GetAltColumn(i)->GetSortMark(),
                      grid->GetAltColumn(i)->GetFieldName() == "id" ? cwf::smMarkAscending : cwf::smNone)
                << grid->GetAltColumn(i)->GetFieldName();
        session.reset();
    }
    // A table without an integer key: no mark.
    {
        TSqliteDatabase db(copy, TSqliteOpenMode::ReadWrite);
        TSqliteStatement(db, "CREATE TABLE tags (name TEXT PRIMARY KEY, note TEXT)").Step();
        TSqliteStatement(db, "INSERT INTO tags VALUES ('a', 'b')").Step();
    }
    TViewerOptions o;
    o.Table = "tags";
    Open(o);
    auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) EXPECT_EQ(grid->GetAltColumn(i)->GetSortMark(), cwf::smNone);
}

TEST_F(SessionTest, NumberColumnsGetACalculatorOrAKeypad) {
    // The default layout by column type, and the sample form by its own choice.
    struct Case {
        const char* form;   // empty: the default layout
        std::map<std::string, std::string> templates;   // field -> template class ("" for none)
    };
    const Case cases[] = {
        {"", {{"id", ""}, {"customer_id", "TcwfNumPad"}, {"qty", "TcwfNumPad"}, {"unit_price", "TcwfCalculator"},
              {"total", "TcwfCalculator"}, {"order_date", "TcwfCalendar"}, {"notes", ""}}},
        {"orders.dfm", {{"id", ""}, {"qty", "TcwfNumPad"}, {"unit_price", "TcwfCalculator"}, {"total", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TViewerOptions o;
        if (*c.form) o.FormFile = (fs::path(CW_SOURCE_DIR) / "samples" / c.form).string();
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
            cwf::TcwfColumn* col = grid->GetAltColumn(i);
            const auto it = c.templates.find(col->GetFieldName());
            if (it == c.templates.end()) continue;
            SCOPED_TRACE(it->first);
            EXPECT_EQ(col->GetTemplate() ? col->GetTemplate()->ClassName() : String(), it->second);
            // The default layout's calculator starts from the cell's value.
            auto* calc = dynamic_cast<cwf::TcwfCalculator*>(col->GetTemplate());
            if (calc && !*c.form) {
                Variant v = 0;
                calc->DoSetEditValue(col, v, nullptr);
                EXPECT_DOUBLE_EQ(static_cast<double>(v.AsFloat()), col->GetField()->GetAsFloat());
                EXPECT_NE(col->GetField()->GetAsFloat(), 0);
            }
        }
        session.reset();
    }
}

TEST_F(SessionTest, TheSampleFormsAreBandedWithTheirImagesAndParents) {
    struct Case {
        const char* form;
        const char* table;
        int bands;
        std::set<std::string> grouping;   // parents without a field of their own
        int bars, collapsed;
        const char* lookup;   // a lookup field of the first record, and what it shows
        const char* lookupSql;
    };
    const Case cases[] = {
        {"orders.dfm", "orders", 3, {"Dates", "Amount"}, 1, 1, "customer",
         "SELECT c.name FROM orders o JOIN customers c ON c.id = o.customer_id WHERE o.id = 1"},
        {"customers.dfm", "customers", 2, {"Address"}, 1, 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TViewerOptions o;
        o.FormFile = (fs::path(CW_SOURCE_DIR) / "samples" / c.form).string();
        o.Table = c.table;
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetBandCount(), c.bands);
        ASSERT_NE(grid->GetImages(), nullptr);
        EXPECT_EQ(grid->GetImages()->GetCount(), 8);
        EXPECT_EQ(grid->GetImages()->GetWidth(), 16);
        EXPECT_TRUE(grid->GetAltOptions().Contains(cwf::cwfStripedRows));
        EXPECT_TRUE(grid->GetShowHint());
        // Every column is bound to its field but the parents that only group.
        TDBGridColumns* columns = grid->GetColumns();
        int bars = 0, collapsed = 0;
        for (int i = 0; i < columns->GetCount(); ++i) {
            cwf::TcwfColumn* col = grid->GetAltColumn(i);
            EXPECT_EQ(col->GetField() == nullptr, c.grouping.count(col->GetFieldName()) == 1) << col->GetFieldName();
            bars += col->GetShowState() > 0;
            collapsed += col->GetExpandable() && !col->GetExpanded();
        }
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(collapsed, c.collapsed);
        EXPECT_EQ(grid->GetAltColumn(0)->GetLayoutSize(), c.bands) << "the key spans the record";
        EXPECT_EQ(grid->GetAltColumn(0)->GetSortMark(), cwf::smMarkAscending);
        EXPECT_GT(grid->GetHeaderTopBars(0), 0) << "the bars over the expanded parents";
        if (*c.lookup) {
            TField* f = session->GetDataSet()->FindField(c.lookup);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->GetFieldKind(), fkLookup);
            TSqliteDatabase db(copy, TSqliteOpenMode::ReadOnly);
            TSqliteStatement q(db, c.lookupSql);
            ASSERT_TRUE(q.Step());
            EXPECT_EQ(f->GetDisplayText(), q.ColumnText(0));
        }
        session.reset();
    }
    // A form's persistent fields that the table does not have: refused, naming both.
    TViewerOptions o;
    o.DbFile = copy;
    o.FormFile = (fs::path(CW_SOURCE_DIR) / "samples" / "orders.dfm").string();
    o.Table = "customers";
    const std::string got = Refusal(o);
    EXPECT_EQ(got.rfind(o.FormFile + ": table 'customers' of " + copy + " does not open with this form: ", 0), 0u) << got;
}

TEST_F(SessionTest, DateColumnsEditWithACalendar) {
    struct Case {
        const char* Name;
        const char* Form;    // "" for the default layout
        TCalDayOfWeek WeekStart;
        TDateTime MinDate;
    };
    const Case cases[] = {{"default layout", "", dowLocaleDefault, 0},
                          {"orders.dfm", "orders.dfm", dowMonday, EncodeDate(2021, 1, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TViewerOptions o;
        if (*c.Form) o.FormFile = (fs::path(CW_SOURCE_DIR) / "samples" / c.Form).string();
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        std::set<std::string> withCalendar;
        cwf::TcwfCalendar* shared = nullptr;
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
            cwf::TcwfColumn* col = grid->GetAltColumn(i);
            auto* calendar = dynamic_cast<cwf::TcwfCalendar*>(col->GetTemplate());
            if (!calendar) continue;
            withCalendar.insert(col->GetFieldName());
            EXPECT_TRUE(!shared || shared == calendar) << "one calendar for all date columns";
            shared = calendar;
        }
        EXPECT_EQ(withCalendar, (std::set<std::string>{"order_date", "ship_date"}));
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->GetFirstDayOfWeek(), c.WeekStart);
        EXPECT_EQ(shared->GetMinDate(), c.MinDate);
        EXPECT_TRUE(shared->GetShowToday());
        session.reset();
    }
}

TEST_F(SessionTest, AnotherTableAndTheGridFollowsTheWindowsFrame) {
    TViewerOptions o;
    o.Table = "customers";
    Open(o);
    EXPECT_EQ(session->GetDataSet()->FindField("city") != nullptr, true);
    TForm* form = session->GetForm();
    TWinControl* grid = session->GetGrid();
    EXPECT_EQ(grid->GetBoundsRect(), form->GetClientRect());
    // The user drags the frame's bottom-right corner 200 by 100 pixels in.
    host->MouseMove(799, 499);
    host->MouseDown(799, 499);
    for (int i = 1; i <= 4; ++i) host->MouseMove(799 - 50 * i, 499 - 25 * i);
    host->MouseUp(599, 399);
    EXPECT_EQ(form->GetWidth(), 600);
    EXPECT_EQ(form->GetHeight(), 400);
    EXPECT_EQ(grid->GetBoundsRect(), form->GetClientRect());
    // Outside the window now: the desktop.
    EXPECT_EQ(host->Pixel(700, 450), ColorToPixel(host->DesktopColor));
}

TEST_F(SessionTest, WrongDatabasesAndTablesAreRefusedWithTheirNames) {
    const std::string missing = (TestDir() / "missing.db").string();
    fs::remove(missing);
    const std::string text = (TestDir() / "text.db").string();
    std::ofstream(text) << "not a database, just some text that is long enough to have a header\n";
    const std::string folder = TestDir().string();
    struct Case {
        std::string db, table, message;
    };
    const Case cases[] = {
        {missing, "", missing + ": no such database file (--db opens existing files only)"},
        {folder, "", folder + ": not a regular file"},
        {text, "", text + ": "},   // SQLite's own words follow
        {copy, "nosuch", copy + ": no table 'nosuch'; the tables are: customers, orders, products"},
        {copy, "Orders\"; DROP TABLE orders; --", copy + ": no table 'Orders\"; DROP TABLE orders; --'; the tables are: customers, orders, products"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db + " / " + c.table);
        TViewerOptions o;
        o.DbFile = c.db;
        o.Table = c.table;
        const std::string got = Refusal(o);
        EXPECT_EQ(got.substr(0, c.message.size()), c.message) << got;
        EXPECT_GT(got.size(), c.db == text ? c.message.size() : 0u);
    }
    EXPECT_FALSE(fs::exists(missing)) << "a missing database was created";
    EXPECT_EQ(QtyOf(copy, 2), 6) << "the table survived the name";
}

TEST_F(SessionTest, AFormFileGivesItsGridWhichIsConnectedToTheTable) {
    TViewerOptions o;
    o.FormFile = DataFile("orders-grid.dfm");
    Open(o);
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetName(), "OrdersGrid");
    EXPECT_EQ(grid->GetDataSource()->GetDataSet(), session->GetDataSet());
    ASSERT_EQ(grid->GetColumns()->GetCount(), 4);
    EXPECT_EQ(grid->GetColumns()->GetItem(2)->GetTitle()->GetCaption(), "Quantity");
    EXPECT_EQ(grid->GetColumns()->GetItem(2)->GetField(), session->GetDataSet()->FindField("qty"));
    EXPECT_EQ(session->GetForm()->GetCaption(), "Orders from a form file");
    EXPECT_EQ(grid->GetBoundsRect(), session->GetForm()->GetClientRect());
}

TEST_F(SessionTest, AFormFileMayNameTheViewersSource) {
    TViewerOptions o;
    o.FormFile = DataFile("named-source.dfm");
    Open(o);
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetName(), "NamedGrid");
    EXPECT_EQ(grid->GetDataSource()->GetName(), "ViewerSource");
    EXPECT_TRUE(grid->GetReadOnly());
    EXPECT_EQ(session->GetForm()->GetCaption(), "A grid that names the viewer's source");
    // Default columns: one per field.
    EXPECT_EQ(grid->GetColumns()->GetCount(), session->GetDataSet()->GetFieldCount());
}

TEST_F(SessionTest, BadFormFilesAreRefusedWithTheFileAndLine) {
    struct Case {
        std::string form, start, contains;
    };
    const Case cases[] = {
        {DataFile("missing.dfm"), DataFile("missing.dfm") + ": no such form file", ""},
        {DataFile("unknown-class.dfm"), DataFile("unknown-class.dfm") + ": ", "Line 3"},
        {DataFile("no-grid.dfm"),
         DataFile("no-grid.dfm") + ": the form has no component with a DataSource property to show the table in", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TViewerOptions o;
        o.DbFile = copy;
        o.Table = DefaultTable;
        o.FormFile = c.form;
        const std::string got = Refusal(o);
        EXPECT_EQ(got.substr(0, c.start.size()), c.start) << got;
        EXPECT_NE(got.find(c.contains), std::string::npos) << got;
    }
}

TEST_F(SessionTest, AnOpenEditIsPostedAtTheEnd) {
    Open({});
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    // The second record's qty cell, typed over and left open.
    grid->GetDataSource()->GetDataSet()->Next();
    grid->SetSelectedField(session->GetDataSet()->FindField("qty"));
    host->ProcessMessages();
    host->Type("31");
    EXPECT_EQ(session->GetDataSet()->GetState(), dsEdit);
    // The banded grid's own editor, on the banded cell.
    auto* editor = dynamic_cast<cwf::TcwfInplaceEdit*>(grid->GetInplaceEditor());
    ASSERT_NE(editor, nullptr);
    auto* banded = dynamic_cast<cwf::TCrossweft*>(grid);
    ASSERT_NE(banded, nullptr);
    TRect cell;
    int buttonHeight = 0;
    banded->InplaceEditAltRect(cell, buttonHeight);
    EXPECT_EQ(editor->GetBoundsRect(), cell);
    EXPECT_EQ(QtyOf(copy, 2), 6);
    std::string error;
    EXPECT_TRUE(session->FinishEdit(error)) << error;
    EXPECT_EQ(session->GetDataSet()->GetState(), dsBrowse);
    EXPECT_EQ(QtyOf(copy, 2), 31);
}

TEST_F(SessionTest, AnEditThatCannotBePostedIsReportedAndCanBeDropped) {
    Open({});
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    grid->SetSelectedField(session->GetDataSet()->FindField("qty"));
    host->ProcessMessages();
    host->Type("5-5");   // characters a number may hold, but no number
    std::string error;
    EXPECT_FALSE(session->FinishEdit(error));
    EXPECT_NE(error.find("5-5"), std::string::npos) << error;
    EXPECT_EQ(session->GetDataSet()->GetState(), dsEdit) << "the edit is kept for the user to decide";
    session->CancelEdit();
    EXPECT_EQ(session->GetDataSet()->GetState(), dsBrowse);
    EXPECT_EQ(QtyOf(copy, 1), 1);
    EXPECT_TRUE(session->FinishEdit(error));
}


// The quoted value of Column in order Id of the database file: '1', '0' or NULL.
std::string StoredOf(const std::string& File, const char* Column, int Id) {
    TSqliteDatabase db(File, TSqliteOpenMode::ReadOnly);
    TSqliteStatement q(db, std::string("SELECT quote(") + Column + ") FROM orders WHERE id = " + std::to_string(Id));
    return q.Step() ? q.ColumnText(0) : "(none)";
}

TEST_F(SessionTest, BooleansAreCheckBoxesAndParentsSummariesAndAToggleIsPosted) {
    struct Case {
        const char* form;
        std::map<std::string, std::string> templates;   // column -> template class; no other is a check box or summary
    };
    const Case cases[] = {
        {"", {{"paid", "TcwfBoolean"}, {"shipped", "TcwfBoolean"}}},
        {"orders.dfm",
         {{"paid", "TcwfBoolean"}, {"shipped", "TcwfBoolean"}, {"Dates", "TcwfParent"}, {"Amount", "TcwfParent"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.form ? c.form : "the default layout");
        TViewerOptions o;
        if (*c.form) o.FormFile = (fs::path(CW_SOURCE_DIR) / "samples" / c.form).string();
        Open(o);
        auto* grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        cwf::TcwfColumn* paid = nullptr;
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
            cwf::TcwfColumn* col = grid->GetAltColumn(i);
            const auto want = c.templates.find(col->GetFieldName());
            cwf::TcwfTemplateBase* t = col->GetTemplate();
            const String got = t ? t->ClassName() : "";
            if (want != c.templates.end()) EXPECT_EQ(got, want->second) << col->GetFieldName();
            else EXPECT_TRUE(got != "TcwfBoolean" && got != "TcwfParent") << col->GetFieldName() << ": " << got;
            if (col->GetFieldName() == "paid") paid = col;
        }
        ASSERT_NE(paid, nullptr);
        // The first order's paid flag: a click on the current cell toggles it,
        // leaving the record posts it.
        const std::string before = StoredOf(copy, "paid", 1);
        grid->SetSelectedIndex(paid->GetIndex());
        host->ProcessMessages();
        host->Advance(1000);
        const TRect r = grid->CellAltRect(paid->GetIndex() + 1, grid->GetRow());
        const TPoint p = InGrid((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        host->Click(p.X, p.Y);
        EXPECT_EQ(session->GetDataSet()->GetState(), dsEdit);
        host->PressKey(VK_DOWN);
        EXPECT_EQ(StoredOf(copy, "paid", 1), before == "1" ? "0" : "1");
        session.reset();
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    }
}

// Closing the window with an edit the database refuses asks first: Cancel,
// and nobody answering, keep the window and the edit; OK drops the edit and closes.
TEST_F(SessionTest, ClosingWithAnEditThatCannotBeSavedAsksAndCancelKeepsTheWindow) {
    Open({});
    AskBeforeDiscarding(*session);
    auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    grid->SetSelectedField(session->GetDataSet()->FindField("qty"));
    host->ProcessMessages();
    host->Type("5-5");
    TForm* form = session->GetForm();
    String asked;
    auto close = [&] {
        PostMessage(form->GetHandle(), WM_CLOSE, 0, 0);
        host->ProcessMessages();
    };
    host->ModalInput.push_back([&] {
        asked = Screen->GetActiveForm()->GetCaption();
        host->PressKey(VK_ESCAPE);
    });
    close();
    EXPECT_EQ(asked, "crossweft");
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(session->GetDataSet()->GetState(), dsEdit);
    testing::internal::CaptureStderr();
    close();   // no answer comes: the safe answer keeps it too
    EXPECT_NE(testing::internal::GetCapturedStderr().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(form->GetVisible());
    host->ModalInput.push_back([&] { host->PressKey(VK_TAB); host->PressKey(VK_RETURN); });   // to OK
    close();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(session->GetDataSet()->GetState(), dsBrowse);
    EXPECT_EQ(QtyOf(copy, 1), 1);
}

TEST_F(SessionTest, AReadOnlyDatabaseSaysSoInTheTitleAndStartsNoEdit) {
    fs::permissions(copy, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
    struct { const char* Form; const char* Caption; } cases[] = {
        {nullptr, "crossweft \xE2\x80\x94 " },
        {"orders-grid.dfm", "Orders from a form file (read-only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Form ? c.Form : "default form");
        TViewerOptions o;
        if (c.Form) o.FormFile = DataFile(c.Form);
        Open(o);
        const std::string caption = session->GetForm()->GetCaption();
        if (c.Form) EXPECT_EQ(caption, c.Caption);
        else EXPECT_EQ(caption, std::string(c.Caption) + fs::path(copy).filename().string() + ": orders (read-only)");
        auto* grid = dynamic_cast<TCustomDBGrid*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
        grid->SetSelectedField(session->GetDataSet()->FindField("qty"));
        host->ProcessMessages();
        host->Type("31");
        EXPECT_EQ(session->GetDataSet()->GetState(), dsBrowse);
        std::string error;
        EXPECT_TRUE(session->FinishEdit(error)) << error;
        session.reset();
    }
    EXPECT_EQ(QtyOf(copy, 1), 1);
}

TEST_F(SessionTest, AFormFileCannotMakeTheViewerCreateADatabase) {
    const fs::path made = TestDir() / "made-by-a-form.db";
    fs::remove(made);
    const fs::path form = TestDir() / "creates-a-database.dfm";
    std::ofstream(form) << "object F: TForm\n"
                           "  object Other: TSqliteConnection\n"
                           "    DatabaseName = '" << made.string() << "'\n"
                           "    CreateIfMissing = True\n"
                           "  end\n"
                           "  object OtherTable: TSqliteDataSet\n"
                           "    Connection = Other\n"
                           "    TableName = 'orders'\n"
                           "    Active = True\n"
                           "  end\n"
                           "  object G: TDBGrid\n"
                           "    DataSource = ViewerSource\n"
                           "  end\n"
                           "end\n";
    TViewerOptions o;
    o.FormFile = form.string();
    o.DbFile = copy;
    o.Table = DefaultTable;
    const std::string refusal = Refusal(o);
    EXPECT_NE(refusal.find("does not exist"), std::string::npos) << refusal;
    EXPECT_FALSE(fs::exists(made));
}

} // namespace
} // namespace viewer
