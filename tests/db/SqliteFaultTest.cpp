// Faults injected under a post to SQLite: a full disk, a file-size limit, a
// lock held by another connection, a row changed or deleted by another
// connection, the file moved away, a read-only file. After each the edit is
// still open with the user's values, the error says what happened, the
// database holds exactly what it held before the post, and it is consistent.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "vcl/classes/Filer.h"
#include "vcl/db/DB.h"
#include "vcl/db/SqliteDataSet.h"

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temp folder, removed afterwards.
class TTempFolder {
public:
    TTempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "cw_fault_XXXXXX").string();
        FPath = ::mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TTempFolder() {
        std::error_code ec;
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }
private:
    std::string FPath;
};

// Every row of Items as text, read on a connection of its own.
String Snapshot(const String& Path) {
    TSqliteDatabase db(Path, TSqliteOpenMode::ReadOnly);
    TSqliteStatement st(db, "SELECT group_concat(ID || '|' || Name || '|' || ifnull(Qty, '-'), ';') FROM Items");
    return st.Step() ? st.ColumnText(0) : String();
}

String IntegrityCheck(const String& Path) {
    TSqliteDatabase db(Path, TSqliteOpenMode::ReadOnly);
    TSqliteStatement st(db, "PRAGMA integrity_check");
    return st.Step() ? st.ColumnText(0) : String();
}

class SqliteFault : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_FALSE(Folder.Path().empty());
        Build();
    }
    // A database of five items, the dataset on item 3.
    void Build() {
        Path = Folder.Path() + "/items.db";
        Owner = std::make_unique<TComponent>(nullptr);
        Conn = new TSqliteConnection(Owner.get());
        Conn->SetDatabaseName(Path);
        Conn->SetCreateIfMissing(true);
        Conn->SetBusyTimeout(100);   // the lock case waits this long, not the default
        Conn->Open();
        Conn->ExecSQL("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Qty INT)");
        for (int i = 1; i <= 5; ++i)
            Conn->ExecSQL("INSERT INTO Items (Name, Qty) VALUES (?, ?)", {{"", Variant("item" + std::to_string(i))}, {"", Variant(i)}});
        DS = new TSqliteDataSet(Owner.get());
        DS->SetConnection(Conn);
        DS->SetTableName("Items");
        DS->Open();
        ASSERT_TRUE(DS->Locate("ID", Variant(3)));
    }
    void Rebuild() {
        Other.reset();
        Owner.reset();
        for (const char* suffix : {"", "-journal"}) fs::remove(Path + suffix);
        Build();
    }
    TTempFolder Folder;
    String Path;
    std::unique_ptr<TComponent> Owner;
    TSqliteConnection* Conn = nullptr;
    TSqliteDataSet* DS = nullptr;
    std::unique_ptr<TSqliteDatabase> Other;   // another writer
    String MovedTo;                           // where the file went, when it was moved
    std::function<void()> Undo;               // lifts the fault again
};

struct TFaultCase {
    const char* Name;
    std::function<void(SqliteFault&)> Inject;
    const char* Told;   // part of the error the user sees
};

TEST_F(SqliteFault, FailedPostKeepsTheEditAndTheDatabase) {
    const String big(256 * 1024, 'x');   // needs new pages
    const TFaultCase cases[] = {
        {"full disk",
         [](SqliteFault& f) {
             TSqliteStatement pages(f.Conn->Database(), "PRAGMA page_count");
             pages.Step();
             f.Conn->ExecSQL("PRAGMA max_page_count = " + IntToStr(pages.ColumnInt64(0)));
             f.Undo = [&f] { f.Conn->ExecSQL("PRAGMA max_page_count = 1073741823"); };
         },
         "full"},
        {"file-size limit",
         [](SqliteFault& f) {
             // Without the signal ignored the process would end here; the
             // viewer ignores it at start-up for the same reason.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit old{};
             ::getrlimit(RLIMIT_FSIZE, &old);
             rlimit small = old;
             small.rlim_cur = static_cast<rlim_t>(fs::file_size(f.Path));
             ::setrlimit(RLIMIT_FSIZE, &small);
             f.Undo = [old] { ::setrlimit(RLIMIT_FSIZE, &old); };
         },
         "disk I/O error"},
        {"lock held by another connection",
         [](SqliteFault& f) {
             f.Other = std::make_unique<TSqliteDatabase>(f.Path, TSqliteOpenMode::ReadWrite);
             f.Other->Exec("BEGIN IMMEDIATE");
             f.Undo = [&f] { f.Other->Exec("COMMIT"); };
         },
         "locked"},
        {"row changed by another connection",
         [](SqliteFault& f) {
             TSqliteDatabase other(f.Path, TSqliteOpenMode::ReadWrite);
             other.Exec("UPDATE Items SET Qty = 999 WHERE ID = 3");
         },
         "Record changed by another user"},
        {"row deleted by another connection",
         [](SqliteFault& f) {
             TSqliteDatabase other(f.Path, TSqliteOpenMode::ReadWrite);
             other.Exec("DELETE FROM Items WHERE ID = 3");
         },
         "deleted by another user"},
        {"file moved while open",
         [](SqliteFault& f) {
             f.MovedTo = f.Path + ".moved";
             fs::rename(f.Path, f.MovedTo);
             f.Undo = [&f] { fs::rename(f.MovedTo, f.Path); f.MovedTo.clear(); };
         },
         "was moved or deleted while it was open"},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rebuild();
        DS->Edit();
        DS->FieldByName("Name")->SetAsString(big);
        DS->FieldByName("Qty")->SetAsInteger(42);
        c.Inject(*this);
        const String where = MovedTo.empty() ? Path : MovedTo;
        const String before = Snapshot(where);
        try {
            DS->Post();
            ADD_FAILURE() << "posted through the fault";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(String(e.Message).find(c.Told), String::npos) << e.Message;
        }
        if (Undo) Undo();
        Undo = nullptr;
        EXPECT_EQ(DS->GetState(), dsEdit);
        EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), big);
        EXPECT_EQ(DS->FieldByName("Qty")->GetAsInteger(), 42);
        EXPECT_FALSE(Conn->GetInTransaction());
        EXPECT_EQ(Snapshot(Path), before);
        EXPECT_EQ(IntegrityCheck(Path), "ok");
        DS->Cancel();
    }
}

TEST_F(SqliteFault, ChangeElsewhereToAnotherFieldIsKept) {
    // upWhereChanged compares only what this edit writes: another user's
    // change to a different field is neither a conflict nor overwritten.
    DS->Edit();
    DS->FieldByName("Qty")->SetAsInteger(42);
    TSqliteDatabase(Path, TSqliteOpenMode::ReadWrite).Exec("UPDATE Items SET Name = 'theirs' WHERE ID = 3");
    DS->Post();
    EXPECT_EQ(Snapshot(Path), "1|item1|1;2|item2|2;3|theirs|42;4|item4|4;5|item5|5");
}

TEST_F(SqliteFault, UpdateModesChooseWhatMustBeUnchanged) {
    struct { TUpdateMode Mode; bool Posts; } cases[] = {
        {upWhereAll, false},       // Name changed elsewhere: a conflict
        {upWhereChanged, true},    // only Qty is compared
        {upWhereKeyOnly, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        DS->SetUpdateMode(c.Mode);
        DS->Refresh();
        ASSERT_TRUE(DS->Locate("ID", Variant(3)));
        DS->Edit();
        DS->FieldByName("Qty")->SetAsInteger(DS->FieldByName("Qty")->GetAsInteger() + 1);
        TSqliteDatabase(Path, TSqliteOpenMode::ReadWrite).Exec("UPDATE Items SET Name = Name || '+' WHERE ID = 3");
        if (c.Posts) {
            EXPECT_NO_THROW(DS->Post());
        } else {
            EXPECT_THROW(DS->Post(), EDatabaseError);
            EXPECT_EQ(DS->GetState(), dsEdit);
            DS->Cancel();
        }
    }
}

TEST_F(SqliteFault, BusyTimeoutWaitsForABriefLock) {
    TSqliteConnection fresh(nullptr);
    EXPECT_GE(fresh.GetBusyTimeout(), 1000);   // a lock held for a moment elsewhere does not fail a post
    Conn->SetBusyTimeout(TSqliteConnection::DefaultBusyTimeout);
    DS->Edit();
    DS->FieldByName("Qty")->SetAsInteger(42);
    TSqliteDatabase other(Path, TSqliteOpenMode::ReadWrite);
    other.Exec("BEGIN IMMEDIATE");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        other.Exec("COMMIT");
    });
    EXPECT_NO_THROW(DS->Post());
    release.join();
    EXPECT_EQ(Snapshot(Path), "1|item1|1;2|item2|2;3|item3|42;4|item4|4;5|item5|5");
}

TEST_F(SqliteFault, ReadOnlyFileOpensReadOnlyAndStartsNoEdit) {
    const String before = Snapshot(Path);
    struct { const char* Name; fs::path Target; } cases[] = {
        {"file", fs::path(Path)},
        {"folder", fs::path(Folder.Path())},   // no room for the journal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Owner = std::make_unique<TComponent>(nullptr);
        const fs::perms old = fs::status(c.Target).permissions();
        fs::permissions(c.Target, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        auto* conn = new TSqliteConnection(Owner.get());
        conn->SetDatabaseName(Path);
        auto* ds = new TSqliteDataSet(Owner.get());
        ds->SetConnection(conn);
        ds->SetTableName("Items");
        ds->Open();
        EXPECT_TRUE(conn->GetOpenedReadOnly());
        EXPECT_FALSE(ds->GetCanModify());
        EXPECT_THROW(ds->Edit(), EDatabaseError);
        EXPECT_EQ(ds->GetState(), dsBrowse);
        EXPECT_EQ(ds->GetRecordCount(), 5);
        Owner.reset();
        fs::permissions(c.Target, old);
        EXPECT_EQ(Snapshot(Path), before);
        EXPECT_EQ(IntegrityCheck(Path), "ok");
    }
}

TEST_F(SqliteFault, CreateIfMissingFromAFormFileCreatesNothing) {
    RegisterDBClasses();
    const String missing = Folder.Path() + "/made.db";
    std::unique_ptr<TComponent> conn(ReadComponentFromText(
        "object Conn: TSqliteConnection\n  DatabaseName = '" + missing + "'\n  CreateIfMissing = True\nend\n"));
    auto* c = dynamic_cast<TSqliteConnection*>(conn.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->GetCreateIfMissing());   // kept for writing the form back
    EXPECT_THROW(c->Open(), EDatabaseError);
    EXPECT_FALSE(fs::exists(missing));
    c->SetCreateIfMissing(true);             // the program asks
    c->Open();
    EXPECT_TRUE(fs::exists(missing));
}

} // namespace
