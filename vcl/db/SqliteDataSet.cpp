#include "vcl/db/SqliteDataSet.h"

#include <algorithm>

#include "vcl/db/ConnectionLink.h"

namespace vcl {

namespace {
// A view of that exact name (the name is a bound parameter).
bool IsView(TSqliteDatabase& Db, const String& Name) {
    TSqliteStatement st(Db, "SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?1");
    st.BindText(1, Name);
    return st.Step();
}
} // namespace

// ---------------------------------------------------------------------------
// TSqliteConnection
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TSqliteConnection) {
    P.Integer("BusyTimeout", &TSqliteConnection::GetBusyTimeout, &TSqliteConnection::SetBusyTimeout)
        .Default(TSqliteConnection::DefaultBusyTimeout);
    P.Boolean("CreateIfMissing", &TSqliteConnection::GetCreateIfMissing, &TSqliteConnection::SetCreateIfMissing).Default(false);
    P.String("DatabaseName", [](TSqliteConnection* c) { return c->GetDatabaseName(); }, &TSqliteConnection::SetDatabaseName);
    P.Boolean("ReadOnly", &TSqliteConnection::GetReadOnly, &TSqliteConnection::SetReadOnly).Default(false);
}

TSqliteConnection::TSqliteConnection(TComponent* AOwner) : TComponent(AOwner) {}

TSqliteConnection::~TSqliteConnection() {
    for (TSqliteDataSet* ds : std::vector<TSqliteDataSet*>(FDataSets)) {
        ds->Close();
        ds->FConnection = nullptr;
        ds->RemoveFreeNotification(this);
    }
    FDataSets.clear();
}

void TSqliteConnection::SetDatabaseName(const String& Value) {
    if (Value == FDatabaseName) return;
    if (GetConnected()) throw EDatabaseError("Cannot change the database of an open connection");
    FDatabaseName = Value;
}

void TSqliteConnection::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    if (GetConnected()) throw EDatabaseError("Cannot change the access of an open connection");
    FReadOnly = Value;
}

void TSqliteConnection::SetCreateIfMissing(bool Value) {
    FCreateIfMissing = Value;
    FCreateAsked = Value && !GetComponentState().Contains(csReading) && !GetComponentState().Contains(csLoading);
}

bool TSqliteConnection::GetOpenedReadOnly() const { return FDb && FDb->ReadOnly(); }

void TSqliteConnection::SetBusyTimeout(int Value) {
    FBusyTimeout = std::max(Value, 0);
    if (FDb) FDb->SetBusyTimeout(FBusyTimeout);
}

void TSqliteConnection::SetConnected(bool Value) {
    if (Value == GetConnected()) return;
    if (Value) {
        if (FDatabaseName.empty()) throw EDatabaseError("No database file name given");
        TSqliteOpenMode mode = FReadOnly ? TSqliteOpenMode::ReadOnly
                               : FCreateAsked ? TSqliteOpenMode::ReadWriteCreate
                                                  : TSqliteOpenMode::ReadWrite;
        FDb = std::make_unique<TSqliteDatabase>(FDatabaseName, mode);
        FDb->SetBusyTimeout(FBusyTimeout);
    } else {
        for (TSqliteDataSet* ds : std::vector<TSqliteDataSet*>(FDataSets)) ds->Close();
        FDb.reset();
    }
}

TSqliteDatabase& TSqliteConnection::Database() {
    if (!FDb) throw EDatabaseError("The connection is not open");
    return *FDb;
}

void TSqliteConnection::StartTransaction() {
    if (GetInTransaction()) throw EDatabaseError("A transaction is already active");
    Database().Exec("BEGIN");
}

void TSqliteConnection::Commit() {
    if (!GetInTransaction()) throw EDatabaseError("No transaction is active");
    Database().Exec("COMMIT");
}

void TSqliteConnection::Rollback() {
    if (!GetInTransaction()) throw EDatabaseError("No transaction is active");
    Database().Exec("ROLLBACK");
    // Rows in the windows may no longer exist, and counts may be wrong.
    for (TSqliteDataSet* ds : FDataSets) {
        if (!ds->GetActive()) continue;
        if (ds->FSourceObject) ds->FSourceObject->ForgetCount();
        ds->Refresh();
    }
}

bool TSqliteConnection::GetInTransaction() const { return FDb && FDb->InTransaction(); }

int TSqliteConnection::ExecSQL(const String& Sql, const std::vector<TSqliteParam>& Params) {
    TSqliteDatabase& db = Database();
    TSqliteStatement st(db, Sql);
    int positional = 0;
    for (const TSqliteParam& p : Params) {
        int index = p.Name.empty() ? ++positional : st.ParameterIndex(p.Name);
        if (index <= 0 || index > st.ParameterCount())
            throw EDatabaseError(p.Name.empty() ? String("Too many parameters for the SQL")
                                                : Format("The SQL has no parameter named \"%s\"", {p.Name}));
        st.Bind(index, p.Value.VarType() == TVarType::varDate ? Variant(DateTimeToIso(p.Value.AsDateTime(), ftDateTime)) : p.Value);
    }
    while (st.Step()) {}
    st.Reset();
    const int changed = db.Changes();
    // The datasets' cached counts may be stale now; their windows are
    // re-read by Refresh when the caller wants it.
    if (changed > 0 || !st.IsReadOnly())
        for (TSqliteDataSet* ds : FDataSets)
            if (ds->FSourceObject) ds->FSourceObject->ForgetCount();
    return changed;
}

// ---------------------------------------------------------------------------
// TSqliteDataSet
// ---------------------------------------------------------------------------

const TEnumInfo TUpdateModeInfo{"TUpdateMode", {"upWhereAll", "upWhereChanged", "upWhereKeyOnly"}};

VCL_CLASS_INFO(TSqliteDataSet) {
    P.Component("Connection", &TSqliteDataSet::GetConnection, &TSqliteDataSet::SetConnection);
    P.Boolean("ReadOnly", &TSqliteDataSet::GetReadOnly, &TSqliteDataSet::SetReadOnly).Default(false);
    P.String("SQL", [](TSqliteDataSet* d) { return d->GetSQL(); }, &TSqliteDataSet::SetSQL);
    P.String("TableName", [](TSqliteDataSet* d) { return d->GetTableName(); }, &TSqliteDataSet::SetTableName);
    P.Enum("UpdateMode", &TSqliteDataSet::GetUpdateMode, &TSqliteDataSet::SetUpdateMode, TUpdateModeInfo).Default(upWhereChanged);
}

TSqliteDataSet::TSqliteDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

void TSqliteDataSet::SetUpdateMode(TUpdateMode Value) {
    FUpdateMode = Value;
    if (auto* table = dynamic_cast<TSqliteTableSource*>(FSourceObject.get())) table->SetUpdateMode(Value);
}

TSqliteDataSet::~TSqliteDataSet() {
    Close();
    SetConnection(nullptr);
}

void TSqliteDataSet::SetConnection(TSqliteConnection* Value) {
    if (Value == FConnection) return;
    CheckInactive();
    RelinkDataSet(this, FConnection, Value, &TSqliteConnection::FDataSets);
}

void TSqliteDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FConnection) FConnection = nullptr;
}

void TSqliteDataSet::SetTableName(const String& Value) {
    if (Value == FTableName) return;
    CheckInactive();
    FTableName = Value;
}

void TSqliteDataSet::SetSQL(const String& Value) {
    if (Value == FSQL) return;
    CheckInactive();
    FSQL = Value;
}

void TSqliteDataSet::SetParam(const String& Name, const Variant& Value) {
    for (TSqliteParam& p : FParams)
        if (SameText(p.Name, Name)) { p.Value = Value; return; }
    FParams.push_back(TSqliteParam{Name, Value});
}

void TSqliteDataSet::SetSortOrder(const String& FieldName, bool Descending) {
    if (FieldName == FSortField && Descending == FSortDescending) return;
    const String oldField = FSortField;
    const bool oldDescending = FSortDescending;
    FSortField = FieldName;
    FSortDescending = Descending;
    if (!FSourceObject) return;
    try {
        ReorderSource([this] { ApplySort(); });
    } catch (...) {
        FSortField = oldField;
        FSortDescending = oldDescending;
        ApplySort();
        throw;
    }
}

bool TSqliteDataSet::FindNext(const String& Text, const String& FieldName, bool Backward) {
    CheckActive();
    CheckBrowseMode();
    std::vector<int> columns;
    if (!FieldName.empty()) {
        const auto& cols = FSourceObject->Columns();
        for (size_t i = 0; i < cols.size(); ++i)
            if (SameText(cols[i].Name, FieldName)) columns.push_back(static_cast<int>(i));
        if (columns.empty()) throw EDatabaseError(Format("No field \"%s\" to search", {FieldName}));
    }
    const TBookmarkStr found = FSourceObject->FindNext(GetEOF() && GetBOF() ? TBookmarkStr() : GetBookmark(), Backward, columns, Text);
    if (found.empty()) return false;
    GotoBookmark(found);
    return true;
}

int TSqliteDataSet::GetDeclaredScale(const String& FieldName) const {
    if (!FSourceObject) return -1;
    for (const TSqliteColumn& c : FSourceObject->Columns())
        if (SameText(c.Name, FieldName)) return c.Scale;
    return -1;
}

void TSqliteDataSet::ApplySort() {
    int column = -1;
    if (!FSortField.empty()) {
        const auto& cols = FSourceObject->Columns();
        for (size_t i = 0; i < cols.size() && column < 0; ++i)
            if (SameText(cols[i].Name, FSortField)) column = static_cast<int>(i);
        if (column < 0) throw EDatabaseError(Format("No field \"%s\" to sort by", {FSortField}));
    }
    FSourceObject->SetSort(column, FSortDescending);
}

TRecordSource* TSqliteDataSet::OpenSource() {
    if (!FConnection) throw EDatabaseError("The dataset has no connection");
    if (FTableName.empty() == FSQL.empty()) throw EDatabaseError("Set either TableName or SQL");
    FConnection->Open();
    TSqliteDatabase& db = FConnection->Database();
    if (!FTableName.empty() && IsView(db, FTableName)) {
        FSourceObject = std::make_unique<TSqliteQuerySource>(db, "SELECT * FROM " + QuoteIdentifier(FTableName),
                                                             std::vector<TSqliteParam>{});
    } else if (!FTableName.empty()) {
        auto table = std::make_unique<TSqliteTableSource>(db, FTableName, db.ReadOnly());
        table->SetUpdateMode(FUpdateMode);
        FSourceObject = std::move(table);
    } else FSourceObject = std::make_unique<TSqliteQuerySource>(db, FSQL, FParams);
    TFieldDefs& defs = GetFieldDefs();
    defs.Clear();
    try {
        for (const TSqliteColumn& c : FSourceObject->Columns()) defs.Add(c.Name, c.DataType, c.Size, c.Required);
        ApplySort();
    } catch (...) {
        FSourceObject.reset();
        throw;
    }
    return FSourceObject.get();
}

void TSqliteDataSet::CloseSource() { FSourceObject.reset(); }

void TSqliteDataSet::UpdateFieldDefs() {
    if (GetActive()) return;   // already current
    OpenSource();
    FSourceObject.reset();
}

} // namespace vcl
