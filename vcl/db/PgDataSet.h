// TPgConnection and TPgDataSet: datasets over a table of a PostgreSQL server.
//
//   TPgConnection  one server connection (ConnectionString: a libpq keyword
//                  string or a postgresql:// URI; empty takes the PG*
//                  environment variables), opened by Open or by the first
//                  dataset that needs it. Messages name the server by
//                  Target(), never with the password.
//   TPgDataSet     a TableName (browsable and editable, paged by its primary
//                  key). Only the window the links need is read.
//
// Closing or freeing a connection closes its datasets first.
#pragma once

#include <memory>

#include "vcl/db/DataSet.h"
#include "vcl/db/PgSource.h"

namespace vcl {

class TPgDataSet;

class TPgConnection : public TComponent {
    VCL_DECLARE_CLASS(TPgConnection, TComponent)
public:
    explicit TPgConnection(TComponent* AOwner);
    ~TPgConnection() override;

    // May hold a password: it is used to connect and never shown.
    const String& GetConnectionString() const { return FConnectionString; }
    void SetConnectionString(const String& Value);
    // Sessions of this connection only read (default_transaction_read_only).
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    bool GetConnected() const { return FDb != nullptr; }
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    // user@host:port/database of the open connection, else the redacted string.
    String Target() const;

    // Runs one statement with $1, $2, … parameters; returns the rows changed.
    int ExecSQL(const String& Sql, const std::vector<Variant>& Params = {});
    // Raises EDatabaseError when not connected.
    TPgDatabase& Database();

private:
    friend class TPgDataSet;
    String FConnectionString;
    bool FReadOnly = false;
    std::unique_ptr<TPgDatabase> FDb;
    std::vector<TPgDataSet*> FDataSets;   // not owned; each points back here
};

class TPgDataSet : public TDataSet {
    VCL_DECLARE_CLASS(TPgDataSet, TDataSet)
public:
    explicit TPgDataSet(TComponent* AOwner);
    ~TPgDataSet() override;

    // Not owned; cleared when the connection is freed.
    TPgConnection* GetConnection() const { return FConnection; }
    void SetConnection(TPgConnection* Value);
    // A table of the server, as created (exact name) or as SQL reads it
    // ("schema.table", folded to lower case).
    const String& GetTableName() const { return FTableName; }
    void SetTableName(const String& Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void UpdateFieldDefs() override;

protected:
    TRecordSource* OpenSource() override;
    void CloseSource() override;

private:
    friend class TPgConnection;
    TPgConnection* FConnection = nullptr;   // not owned
    String FTableName;
    std::unique_ptr<TPgTableSource> FSourceObject;
};

} // namespace vcl
