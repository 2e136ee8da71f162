// A TDBGrid over a million-row SQLite table: browsing with keys and the
// scroll bar, and an edit that reaches the database file.
#include "DBGridFixture.h"

#include <chrono>
#include <thread>

#include "tests/support/TempDbFile.h"

using namespace vcl;

namespace gridtest {

class SqliteGridTest : public DBGridTest {
protected:
    testsupport::TempDbFile File{"cw_grid"};
    TSqliteConnection* Conn = nullptr;
    TSqliteDataSet* Table = nullptr;

    void OpenTable(int Rows) {
        Conn = new TSqliteConnection(form);
        Conn->SetDatabaseName(File.Path());
        Conn->SetCreateIfMissing(true);
        Conn->Open();
        Conn->ExecSQL("CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Price DOUBLE)");
        Conn->ExecSQL("INSERT INTO People (ID, Name, Price) WITH RECURSIVE c(x) AS "
                      "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < ?) "
                      "SELECT x, 'Name' || x, x * 1.5 FROM c",
                      {TSqliteParam{"", Variant(Rows)}});
        Table = new TSqliteDataSet(form);
        Table->SetConnection(Conn);
        Table->SetTableName("People");
        source->SetDataSet(Table);
        Table->Open();
        host->ProcessMessages();
    }
    int Id() const { return Table->FieldByName("ID")->GetAsInteger(); }
};

TEST_F(SqliteGridTest, BrowsesAMillionRecordsWithKeysAndTheScrollBar) {
    OpenTable(1000000);
    grid->SetFocus();
    ASSERT_EQ(grid->GetColumns()->GetCount(), 3);
    host->PressKey(VK_END, {ssCtrl});
    EXPECT_EQ(Id(), 1000000);
    EXPECT_EQ(grid->GetRow(), grid->GetRowCount() - 1);
    host->PressKey(VK_PRIOR);
    EXPECT_EQ(Id(), 1000000 - grid->GetVisibleRowCount());
    // Nothing has counted the table yet: the bar shows three places (between
    // the ends now) until the count, made on a worker, is in; meanwhile keys work.
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(grid->GetHandle(), SB_VERT, si);
    EXPECT_EQ(si.nMax, 2);
    EXPECT_EQ(si.nPos, 1);
    host->Advance(1);
    host->PressKey(VK_DOWN);
    host->PressKey(VK_UP);
    EXPECT_EQ(Id(), 1000000 - grid->GetVisibleRowCount());
    for (int i = 0; i < 2000 && si.nMax == 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host->Advance(20);
        GetScrollInfo(grid->GetHandle(), SB_VERT, si);
    }
    EXPECT_EQ(si.nMax, 999999);
    EXPECT_EQ(si.nPos, Id() - 1 - (grid->GetRow() - grid->GetFixedRows()));   // the first record shown
    // The thumb dragged to the middle of the track shows the middle records.
    TScrollBarParts parts = GetScrollBarParts(grid->GetHandle(), SB_VERT);
    ASSERT_FALSE(parts.Thumb.IsEmpty());
    TRect win;
    GetWindowRect(grid->GetHandle(), win);
    int x = win.Left + (parts.Thumb.Left + parts.Thumb.Right) / 2;
    host->MouseDown(x, win.Top + (parts.Thumb.Top + parts.Thumb.Bottom) / 2);
    host->MouseMove(x, win.Top + (parts.Track.Top + parts.Track.Bottom) / 2);
    host->MouseUp(x, win.Top + (parts.Track.Top + parts.Track.Bottom) / 2);
    int middle = Id();
    EXPECT_GT(middle, 400000);
    EXPECT_LT(middle, 600000);
    host->PressKey(VK_DOWN);
    EXPECT_EQ(Id(), middle + 1);
    host->PressKey(VK_HOME, {ssCtrl});
    EXPECT_EQ(Id(), 1);
    host->SavePng(ShotPath("dbgrid_sqlite.png"));
}

TEST_F(SqliteGridTest, EditedCellIsPostedToTheDatabase) {
    OpenTable(50);
    grid->SetFocus();
    host->PressKey(VK_DOWN);
    host->PressKey(VK_RIGHT);
    host->PressKey(VK_F2);
    host->PressKey(VK_END);
    host->Type(" Jr");
    host->PressKey(VK_RETURN);      // the text goes into the field
    EXPECT_EQ(Table->GetState(), dsEdit);
    host->PressKey(VK_DOWN);        // leaving the record posts it
    EXPECT_EQ(Table->GetState(), dsBrowse);

    // Read back through a second connection: the row is in the file.
    TSqliteConnection check(nullptr);
    check.SetDatabaseName(File.Path());
    TSqliteDataSet q(nullptr);
    q.SetConnection(&check);
    q.SetSQL("SELECT Name FROM People WHERE ID = 2");
    q.Open();
    EXPECT_EQ(q.FieldByName("Name")->GetAsString(), "Name2 Jr");
}

TEST_F(SqliteGridTest, DownAtTheEndAppendsARowToTheDatabase) {
    OpenTable(3);
    grid->SetFocus();
    host->PressKey(VK_END, {ssCtrl});
    host->PressKey(VK_DOWN);
    ASSERT_EQ(Table->GetState(), dsInsert);
    host->Type("77");
    host->PressKey(VK_TAB);
    host->Type("Appended");
    host->PressKey(VK_UP);          // leaving the new record posts it
    EXPECT_EQ(Table->GetState(), dsBrowse);
    TSqliteConnection check(nullptr);
    check.SetDatabaseName(File.Path());
    TSqliteDataSet q(nullptr);
    q.SetConnection(&check);
    q.SetSQL("SELECT COUNT(*) AS N, MAX(ID) AS M FROM People WHERE Name = 'Appended'");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->GetAsInteger(), 1);
    EXPECT_EQ(q.FieldByName("M")->GetAsInteger(), 77);
}

} // namespace gridtest
