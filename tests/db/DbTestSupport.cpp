#include "DbTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace dbtest {

using namespace vcl;

std::vector<Variant> PeopleRow(int i) {
    std::vector<Variant> r;
    r.emplace_back(static_cast<long long>(i + 1));
    r.emplace_back("Name" + std::to_string(i + 1));
    if (i == 5) {
        r.push_back(Variant::Null());
        r.push_back(Variant::Null());
    } else {
        r.emplace_back((i + 1) * 1.5);
        r.emplace_back(i % 2 == 1);
    }
    r.push_back(Variant::FromDate(EncodeDate(2000, 1, 1) + i));
    r.push_back(Variant::FromDate(EncodeDate(2020, 6, 15) + EncodeTime(8, 30, 0, 0) + i));
    r.emplace_back("note " + std::to_string(i + 1));
    r.emplace_back(static_cast<long long>(i % 3 + 1));
    return r;
}

const char* const kCategorySql = "CREATE TABLE Categories (ID INTEGER PRIMARY KEY, Name VARCHAR(10))";

void AddPeopleFields(TComponent* Owner, TDataSet* DataSet) {
    auto add = [&](TField* f, const char* name) {
        f->SetFieldName(name);
        f->SetDataSet(DataSet);
    };
    add(new TLargeintField(Owner), "ID");
    auto* name = new TStringField(Owner);
    name->SetSize(20);
    add(name, "Name");
    add(new TFloatField(Owner), "Price");
    add(new TBooleanField(Owner), "Active");
    add(new TDateField(Owner), "Born");
    add(new TDateTimeField(Owner), "Stamp");
    add(new TMemoField(Owner), "Notes");
    add(new TLargeintField(Owner), "CatID");
}

namespace {

void DefinePeople(TFieldDefs& d) {
    d.Add("ID", ftLargeint);
    d.Add("Name", ftString, 20);
    d.Add("Price", ftFloat);
    d.Add("Active", ftBoolean);
    d.Add("Born", ftDate);
    d.Add("Stamp", ftDateTime);
    d.Add("Notes", ftMemo);
    d.Add("CatID", ftLargeint);
}

class TMemBackend : public TBackend {
public:
    TMemBackend() : FOwner(new TComponent(nullptr)) {
        FPeople = new TMemDataSet(FOwner.get());
        FPeople->SetName("People");
        DefinePeople(FPeople->GetFieldDefs());
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < kPeopleRows; ++i) rows.push_back(PeopleRow(i));
        FPeople->LoadRecords(rows);
        AddPeopleFields(FOwner.get(), FPeople);
        FCats = new TMemDataSet(FOwner.get());
        FCats->GetFieldDefs().Add("ID", ftLargeint);
        FCats->GetFieldDefs().Add("Name", ftString, 10);
        FCats->LoadRecords({{Variant(1), Variant("Cat1")}, {Variant(2), Variant("Cat2")}, {Variant(3), Variant("Cat3")}});
    }
    TDataSet* People() override { return FPeople; }
    TDataSet* Categories() override { return FCats; }
    void Reopen() override { FPeople->Close(); FPeople->Open(); }
    std::string Name() const override { return "Mem"; }
private:
    std::unique_ptr<TComponent> FOwner;
    TMemDataSet* FPeople;
    TMemDataSet* FCats;
};

class TSqliteBackend : public TBackend {
public:
    TSqliteBackend() : FOwner(new TComponent(nullptr)) {
        FConn = new TSqliteConnection(FOwner.get());
        FConn->SetDatabaseName(FDb.Path());
        FConn->SetCreateIfMissing(true);
        FConn->Open();
        FConn->ExecSQL("CREATE TABLE People (ID INTEGER, Name VARCHAR(20), Price REAL, Active BOOLEAN, Born DATE, "
                       "Stamp DATETIME, Notes CLOB, CatID INTEGER)");
        FConn->StartTransaction();
        for (int i = 0; i < kPeopleRows; ++i) {
            std::vector<TSqliteParam> p;
            for (const Variant& v : PeopleRow(i)) p.push_back(TSqliteParam{"", v});
            // Dates go in as ISO text, the way the dataset writes them.
            p[4].Value = Variant(DateTimeToIso(PeopleRow(i)[4].AsDateTime(), ftDate));
            FConn->ExecSQL("INSERT INTO People VALUES (?, ?, ?, ?, ?, ?, ?, ?)", p);
        }
        FConn->ExecSQL(kCategorySql);
        for (int i = 1; i <= 3; ++i)
            FConn->ExecSQL("INSERT INTO Categories VALUES (?, ?)", {{"", Variant(i)}, {"", Variant("Cat" + std::to_string(i))}});
        FConn->Commit();
        FPeople = new TSqliteDataSet(FOwner.get());
        FPeople->SetName("People");
        FPeople->SetConnection(FConn);
        FPeople->SetTableName("People");
        AddPeopleFields(FOwner.get(), FPeople);
        FCats = new TSqliteDataSet(FOwner.get());
        FCats->SetConnection(FConn);
        FCats->SetTableName("Categories");
    }
    TDataSet* People() override { return FPeople; }
    TDataSet* Categories() override { return FCats; }
    void Reopen() override {
        // A new connection proves the values are in the file, not in a cache.
        FPeople->Close();
        FCats->Close();
        FConn->Close();
        auto* conn = new TSqliteConnection(FOwner.get());
        conn->SetDatabaseName(FDb.Path());
        FPeople->SetConnection(conn);
        FCats->SetConnection(conn);
        FConn->Free();
        FConn = conn;
        FPeople->Open();
    }
    std::string Name() const override { return "Sqlite"; }
private:
    TTempDb FDb;
    std::unique_ptr<TComponent> FOwner;
    TSqliteConnection* FConn;
    TSqliteDataSet* FPeople;
    TSqliteDataSet* FCats;
};

class TPgBackend : public TBackend {
public:
    TPgBackend() : FOwner(new TComponent(nullptr)) {
        FSchema.Exec("CREATE DOMAIN clob AS text");
        FSchema.Exec("CREATE TABLE People (ID bigint GENERATED BY DEFAULT AS IDENTITY (START WITH 1000) PRIMARY KEY, Name varchar(20), Price double precision, "
                     "Active boolean, Born date, Stamp timestamp, Notes clob, CatID bigint)");
        FSchema.Exec("CREATE TABLE Categories (ID bigint PRIMARY KEY, Name varchar(10))");
        FConn = Connect();
        std::string rows;
        std::vector<Variant> params;
        for (int i = 0; i < kPeopleRows; ++i) {
            rows += i ? ", (" : "(";
            std::vector<Variant> row = PeopleRow(i);
            for (size_t c = 0; c < row.size(); ++c) {
                params.push_back(row[c]);
                rows += (c ? ", $" : "$") + std::to_string(params.size());
            }
            rows += ")";
        }
        FConn->ExecSQL("INSERT INTO People VALUES " + rows, params);
        FConn->ExecSQL("INSERT INTO Categories VALUES (1, 'Cat1'), (2, 'Cat2'), (3, 'Cat3')");
        FPeople = new TPgDataSet(FOwner.get());
        FPeople->SetName("People");
        FPeople->SetConnection(FConn);
        FPeople->SetTableName("People");
        AddPeopleFields(FOwner.get(), FPeople);
        FCats = new TPgDataSet(FOwner.get());
        FCats->SetConnection(FConn);
        FCats->SetTableName("Categories");
    }
    ~TPgBackend() override { FOwner.reset(); }   // the datasets and connections before the schema goes
    TDataSet* People() override { return FPeople; }
    TDataSet* Categories() override { return FCats; }
    void Reopen() override {
        FPeople->Close();
        FCats->Close();
        TPgConnection* conn = Connect();
        FPeople->SetConnection(conn);
        FCats->SetConnection(conn);
        FConn->Free();
        FConn = conn;
        FPeople->Open();
    }
    std::string Name() const override { return "Pg"; }
private:
    TPgConnection* Connect() {
        auto* c = new TPgConnection(FOwner.get());
        c->SetConnectionString(FSchema.ConnInfo());
        c->Open();
        return c;
    }
    TPgTestSchema FSchema;
    std::unique_ptr<TComponent> FOwner;
    TPgConnection* FConn;
    TPgDataSet* FPeople;
    TPgDataSet* FCats;
};

} // namespace

std::string PgTestConnInfo() {
    std::ifstream in(CW_PG_STATE_DIR "/conninfo");
    std::string line;
    std::getline(in, line);
    return line;
}

TPgTestSchema::TPgTestSchema() {
    static std::atomic<int> counter{0};
    FName = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    FConnInfo = PgTestConnInfo() + " options='-csearch_path=" + FName + "'";
    TPgDatabase db(PgTestConnInfo());
    db.Exec("DROP SCHEMA IF EXISTS " + FName + " CASCADE");
    db.Exec("CREATE SCHEMA " + FName);
}

TPgTestSchema::~TPgTestSchema() {
    try {
        TPgDatabase db(PgTestConnInfo());
        db.Exec("DROP SCHEMA IF EXISTS " + FName + " CASCADE");
    } catch (const std::exception&) {
        // The server went first; its folder goes with it.
    }
}

void TPgTestSchema::Exec(const std::string& Sql) {
    TPgDatabase db(FConnInfo);
    db.Exec(Sql);
}

std::unique_ptr<TBackend> MakePgBackend() {
    if (PgTestConnInfo().empty()) return nullptr;
    return std::make_unique<TPgBackend>();
}

std::unique_ptr<TBackend> MakeMemBackend() { return std::make_unique<TMemBackend>(); }
std::unique_ptr<TBackend> MakeSqliteBackend() { return std::make_unique<TSqliteBackend>(); }

} // namespace dbtest
