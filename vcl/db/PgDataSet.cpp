#include "vcl/db/PgDataSet.h"

#include <algorithm>

#include "vcl/db/ConnectionLink.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TPgConnection
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TPgConnection) {
    P.String("ConnectionString", [](TPgConnection* c) { return c->GetConnectionString(); },
             &TPgConnection::SetConnectionString);
    P.Boolean("ReadOnly", &TPgConnection::GetReadOnly, &TPgConnection::SetReadOnly).Default(false);
}

TPgConnection::TPgConnection(TComponent* AOwner) : TComponent(AOwner) {}

TPgConnection::~TPgConnection() {
    for (TPgDataSet* ds : std::vector<TPgDataSet*>(FDataSets)) {
        ds->Close();
        ds->FConnection = nullptr;
        ds->RemoveFreeNotification(this);
    }
    FDataSets.clear();
}

void TPgConnection::SetConnectionString(const String& Value) {
    if (Value == FConnectionString) return;
    if (GetConnected()) throw EDatabaseError("Cannot change the server of an open connection");
    FConnectionString = Value;
}

void TPgConnection::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    if (GetConnected()) throw EDatabaseError("Cannot change the access of an open connection");
    FReadOnly = Value;
}

void TPgConnection::SetConnected(bool Value) {
    if (Value == GetConnected()) return;
    if (Value) {
        auto db = std::make_unique<TPgDatabase>(FConnectionString);
        if (FReadOnly) db->Exec("SET default_transaction_read_only = on");
        FDb = std::move(db);
    } else {
        for (TPgDataSet* ds : std::vector<TPgDataSet*>(FDataSets)) ds->Close();
        FDb.reset();
    }
}

String TPgConnection::Target() const { return FDb ? FDb->Target() : RedactConnInfo(FConnectionString); }

TPgDatabase& TPgConnection::Database() {
    if (!FDb) throw EDatabaseError("The connection is not open");
    return *FDb;
}

int TPgConnection::ExecSQL(const String& Sql, const std::vector<Variant>& Params) {
    std::vector<TPgParam> params;
    for (const Variant& v : Params) params.push_back(PgParamOf(v, ftUnknown));
    const int changed = Database().Exec(Sql, params).Affected();
    for (TPgDataSet* ds : FDataSets)
        if (ds->FSourceObject) ds->FSourceObject->ForgetCount();
    return changed;
}

// ---------------------------------------------------------------------------
// TPgDataSet
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TPgDataSet) {
    P.Component("Connection", &TPgDataSet::GetConnection, &TPgDataSet::SetConnection);
    P.Boolean("ReadOnly", &TPgDataSet::GetReadOnly, &TPgDataSet::SetReadOnly).Default(false);
    P.String("TableName", [](TPgDataSet* d) { return d->GetTableName(); }, &TPgDataSet::SetTableName);
}

TPgDataSet::TPgDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TPgDataSet::~TPgDataSet() {
    Close();
    SetConnection(nullptr);
}

void TPgDataSet::SetConnection(TPgConnection* Value) {
    if (Value == FConnection) return;
    CheckInactive();
    RelinkDataSet(this, FConnection, Value, &TPgConnection::FDataSets);
}

void TPgDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FConnection) FConnection = nullptr;
}

void TPgDataSet::SetTableName(const String& Value) {
    if (Value == FTableName) return;
    CheckInactive();
    FTableName = Value;
}

TRecordSource* TPgDataSet::OpenSource() {
    if (!FConnection) throw EDatabaseError("The dataset has no connection");
    if (FTableName.empty()) throw EDatabaseError("No table name given");
    FConnection->Open();
    FSourceObject = std::make_unique<TPgTableSource>(FConnection->Database(), FTableName, FConnection->GetReadOnly());
    TFieldDefs& defs = GetFieldDefs();
    defs.Clear();
    try {
        for (const TPgColumn& c : FSourceObject->Columns()) defs.Add(c.Name, c.DataType, c.Size, c.Required);
    } catch (...) {
        FSourceObject.reset();
        throw;
    }
    return FSourceObject.get();
}

void TPgDataSet::CloseSource() { FSourceObject.reset(); }

void TPgDataSet::UpdateFieldDefs() {
    if (GetActive()) return;
    OpenSource();
    FSourceObject.reset();
}

} // namespace vcl
