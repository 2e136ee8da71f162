// TSqliteConnection and TSqliteDataSet: datasets over an SQLite database file.
//
//   TSqliteConnection  the database file (DatabaseName), opened by Open or by
//                      the first dataset that needs it; user transactions
//                      (StartTransaction / Commit / Rollback); ExecSQL for
//                      statements with bound parameters.
//   TSqliteDataSet     a TableName (browsable and editable, paged by rowid or
//                      primary key; a view is read-only) or a SQL SELECT with
//                      Params (read-only); SetSortOrder sorts either. Only the window
//                      the links need is read; RecordCount is COUNT(*).
//
// Closing or freeing a connection closes its datasets first.
#pragma once

#include <memory>

#include "vcl/db/DataSet.h"
#include "vcl/db/SqliteSource.h"

namespace vcl {

class TSqliteDataSet;

class TSqliteConnection : public TComponent {
    VCL_DECLARE_CLASS(TSqliteConnection, TComponent)
public:
    explicit TSqliteConnection(TComponent* AOwner);
    ~TSqliteConnection() override;

    // The database file path (never read as a URI).
    const String& GetDatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const String& Value);
    // Opens without write access; the file must exist.
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Connected without write access: ReadOnly asked for it, or the file or its
    // folder turned out not writable at open. Datasets then cannot be edited.
    bool GetOpenedReadOnly() const;
    // Creates the file when it is missing (off: a missing file is an error).
    // Only a value the program sets counts: one read from a form file is kept
    // for writing the form back but never creates a file.
    bool GetCreateIfMissing() const { return FCreateIfMissing; }
    void SetCreateIfMissing(bool Value);
    // Milliseconds to wait for a lock held by another connection (default
    // DefaultBusyTimeout).
    int GetBusyTimeout() const { return FBusyTimeout; }
    void SetBusyTimeout(int Value);
    static constexpr int DefaultBusyTimeout = 5000;

    bool GetConnected() const { return FDb != nullptr; }
    void SetConnected(bool Value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool GetInTransaction() const;

    // Runs one statement with bound parameters; returns the rows changed.
    int ExecSQL(const String& Sql, const std::vector<TSqliteParam>& Params = {});
    // Raises EDatabaseError when not connected.
    TSqliteDatabase& Database();

private:
    friend class TSqliteDataSet;
    String FDatabaseName;
    bool FReadOnly = false;
    bool FCreateIfMissing = false;
    bool FCreateAsked = false;   // FCreateIfMissing set by the program, not by a form file
    int FBusyTimeout = DefaultBusyTimeout;
    std::unique_ptr<TSqliteDatabase> FDb;
    std::vector<TSqliteDataSet*> FDataSets;   // not owned; each points back here
};

class TSqliteDataSet : public TDataSet {
    VCL_DECLARE_CLASS(TSqliteDataSet, TDataSet)
public:
    explicit TSqliteDataSet(TComponent* AOwner);
    ~TSqliteDataSet() override;

    // Not owned; cleared when the connection is freed.
    TSqliteConnection* GetConnection() const { return FConnection; }
    void SetConnection(TSqliteConnection* Value);
    // A table of the database; checked against the schema before use.
    const String& GetTableName() const { return FTableName; }
    void SetTableName(const String& Value);
    // One SELECT; values go in Params, never into the text.
    const String& GetSQL() const { return FSQL; }
    void SetSQL(const String& Value);
    // Parameters by name (":name" in the SQL) or, with empty names, by position.
    std::vector<TSqliteParam>& GetParams() { return FParams; }
    // What a post checks against the stored record before writing an edit:
    // upWhereChanged (default) the edited fields, upWhereAll every field,
    // upWhereKeyOnly nothing (the last writer wins).
    TUpdateMode GetUpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode Value);
    // Sets (adding when missing) the named parameter.
    void SetParam(const String& Name, const Variant& Value);
    // Orders the records by the field FieldName ("" = the store's own order),
    // the key breaking ties; an open dataset then shows its first record.
    // Raises EDatabaseError for a name that is not a field of the store.
    void SetSortOrder(const String& FieldName, bool Descending);
    // Moves to the next record after the current one (before it with
    // Backward) in the dataset's order and filter whose field FieldName ("" =
    // any field but blobs) shows Text as part of its value, ignoring ASCII
    // case. False, the position unchanged, when there is none. In SQL, Text
    // a bound parameter.
    bool FindNext(const String& Text, const String& FieldName, bool Backward);
    // Decimals the column of field FieldName declares (DECIMAL(p, s) -> s), -1
    // when it declares none or the dataset is closed.
    int GetDeclaredScale(const String& FieldName) const;
    const String& GetSortFieldName() const { return FSortField; }
    bool GetSortDescending() const { return FSortDescending; }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Reads the columns into FieldDefs (connecting when needed), then lets go.
    void UpdateFieldDefs() override;

protected:
    TRecordSource* OpenSource() override;
    void CloseSource() override;

private:
    friend class TSqliteConnection;
    TSqliteConnection* FConnection = nullptr;   // not owned
    String FTableName, FSQL;
    std::vector<TSqliteParam> FParams;
    TUpdateMode FUpdateMode = upWhereChanged;
    String FSortField;            // "" = the store's order
    bool FSortDescending = false;
    void ApplySort();
    std::unique_ptr<TSqliteSourceBase> FSourceObject;
};

} // namespace vcl
