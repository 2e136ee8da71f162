// Shared fixtures of the data-access tests: a data link that records every
// notification it receives, a temporary database file, and the sample
// schema both datasets of the conformance suite are built on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempDbFile.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/db/PgDataSet.h"
#include "vcl/db/SqliteDataSet.h"

namespace dbtest {

// Records calls as text: "Scrolled(1)", "Changed", "Record(Name)",
// "Record(nil)", "Editing", "Active", "Layout", "UpdateData", "CheckBrowse".
class TRecordingLink : public vcl::TDataLink {
public:
    std::vector<std::string> Calls;
    std::vector<std::string> Take() { auto c = std::move(Calls); Calls.clear(); return c; }
    // What UpdateData stores into a field, when set.
    std::function<void()> OnUpdateData;
    bool RecordCheckBrowse = false;
protected:
    void ActiveChanged() override { Calls.push_back("Active"); }
    // Navigation asks for it before every move; recorded only when wanted.
    void CheckBrowseMode() override { if (RecordCheckBrowse) Calls.push_back("CheckBrowse"); }
    void DataSetChanged() override { Calls.push_back("Changed"); }
    void DataSetScrolled(int Distance) override { Calls.push_back("Scrolled(" + std::to_string(Distance) + ")"); }
    void EditingChanged() override { Calls.push_back("Editing"); }
    void LayoutChanged() override { Calls.push_back("Layout"); }
    void RecordChanged(vcl::TField* Field) override {
        Calls.push_back("Record(" + (Field ? Field->GetFieldName() : std::string("nil")) + ")");
    }
    void UpdateData() override {
        Calls.push_back("UpdateData");
        if (OnUpdateData) OnUpdateData();
    }
};

// A database file in /tmp removed (with its journal) when the object goes.
using TTempDb = testsupport::TempDbFile;

// The sample table People: ID, Name, Price, Active, Born, Stamp, Notes, CatID,
// with Rows records; ID = i + 1, Name = "Name<i+1>", Price = (i+1) * 1.5,
// Active = i odd, Born = 2000-01-01 + i days, Notes = "note <i+1>",
// CatID = i % 3 + 1; row 5 (ID 6) has Price and Active null.
constexpr int kPeopleRows = 50;
std::vector<vcl::Variant> PeopleRow(int i);
// Categories: ID 1..3, Name "Cat1".."Cat3".
extern const char* const kCategorySql;

// One backend of the conformance suite: it owns the component tree.
class TBackend {
public:
    virtual ~TBackend() = default;
    // People with persistent fields created (so calculated and lookup
    // fields can be added before Open); not yet open.
    virtual vcl::TDataSet* People() = 0;
    virtual vcl::TDataSet* Categories() = 0;
    // Closes and reopens People from its store (a new connection for SQLite).
    virtual void Reopen() = 0;
    virtual std::string Name() const = 0;
};

std::unique_ptr<TBackend> MakeMemBackend();
std::unique_ptr<TBackend> MakeSqliteBackend();
// On the test server (nullptr when there is none: see PgTestConnInfo).
std::unique_ptr<TBackend> MakePgBackend();

// The connection string of the throwaway server ctest starts for these
// tests (scripts/pg-test-cluster), "" when none is running.
std::string PgTestConnInfo();
// A schema of its own on the test server, dropped with the object; its
// connection string puts it first on the search path.
class TPgTestSchema {
public:
    TPgTestSchema();
    ~TPgTestSchema();
    TPgTestSchema(const TPgTestSchema&) = delete;
    TPgTestSchema& operator=(const TPgTestSchema&) = delete;
    const std::string& ConnInfo() const { return FConnInfo; }
    const std::string& Name() const { return FName; }
    // Runs SQL text on the schema (setup only).
    void Exec(const std::string& Sql);
private:
    std::string FName, FConnInfo;
};

// Adds the data fields of People to DataSet, owned by Owner.
void AddPeopleFields(vcl::TComponent* Owner, vcl::TDataSet* DataSet);

} // namespace dbtest
