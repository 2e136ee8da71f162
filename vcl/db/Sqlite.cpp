#include "vcl/db/Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace vcl {

// ---------------------------------------------------------------------------
// TSqliteDatabase
// ---------------------------------------------------------------------------

namespace {

// Writable for this process, and meant to be: a file or folder with no write
// permission bit at all counts as read-only even for a user (root) whom the
// system would let write.
bool Writable(const String& Path) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return false;
    return ::access(Path.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// The folder a rollback journal is created in.
String FolderOf(const String& FileName) {
    const size_t slash = FileName.rfind('/');
    if (slash == String::npos) return ".";
    return slash == 0 ? String("/") : FileName.substr(0, slash);
}

} // namespace

TSqliteDatabase::TSqliteDatabase(const String& FileName, TSqliteOpenMode Mode) : FFileName(FileName) {
    if (FileName.find('\0') != String::npos)
        throw EDatabaseError("Invalid database file name");
    // SQLite would create a missing file even for read-write opens without
    // CREATE on some paths of its own; the check here makes the error clear.
    struct stat st {};
    const bool memory = FileName == ":memory:";
    bool exists = ::stat(FileName.c_str(), &st) == 0;
    if (Mode != TSqliteOpenMode::ReadWriteCreate && !exists && !memory)
        throw EDatabaseError(Format("Cannot open database \"%s\": the file does not exist", {FileName}));
    // A file that cannot be written (or whose folder cannot take the journal)
    // opens read-only, so that edits are refused up front instead of every
    // post failing.
    if (Mode != TSqliteOpenMode::ReadOnly && exists && !memory && !(Writable(FileName) && Writable(FolderOf(FileName))))
        Mode = TSqliteOpenMode::ReadOnly;
    int flags = SQLITE_OPEN_NOMUTEX;   // one thread owns every connection
    switch (Mode) {
    case TSqliteOpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case TSqliteOpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case TSqliteOpenMode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    // A build of SQLite with URI names on by default would read "file:..." as
    // a URI with options; "./" keeps it a plain relative path.
    const String path = FileName.size() >= 5 && SameText(FileName.substr(0, 5), "file:") ? "./" + FileName : FileName;
    // What this open created, it removes again when the open fails.
    auto fail = [&](const String& Msg) {
        sqlite3_close_v2(FDb);
        FDb = nullptr;
        if (!exists && !memory) ::unlink(path.c_str());
        throw EDatabaseError(Format("Cannot open database \"%s\": %s", {FileName, Msg}));
    };
    int rc = sqlite3_open_v2(path.c_str(), &FDb, flags, nullptr);
    if (rc != SQLITE_OK) fail(FDb ? sqlite3_errmsg(FDb) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(FDb, 1);
    // A file that is not a database only shows itself on the first read.
    try {
        Exec("SELECT count(*) FROM sqlite_master");
    } catch (const EDatabaseError& e) {
        fail(e.Message);
    }
    FReadOnly = sqlite3_db_readonly(FDb, "main") == 1;
}

bool TSqliteDatabase::ReadOnly() const { return FReadOnly; }

String TSqliteDatabase::ErrorMessage(int Code, const String& Message) const {
    // SQLite reports a file renamed or deleted under an open connection as a
    // read-only database; say what happened instead.
    if (Code == SQLITE_READONLY_DBMOVED)
        return Format("The database file \"%s\" was moved or deleted while it was open; nothing was written", {FFileName});
    return Message;
}

TSqliteDatabase::~TSqliteDatabase() {
    if (FDb) sqlite3_close_v2(FDb);
}

void TSqliteDatabase::Exec(const String& Sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        String msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw EDatabaseError(ErrorMessage(sqlite3_extended_errcode(FDb), msg));
    }
}

int64_t TSqliteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(FDb); }
int TSqliteDatabase::Changes() const { return sqlite3_changes(FDb); }
bool TSqliteDatabase::InTransaction() const { return sqlite3_get_autocommit(FDb) == 0; }
void TSqliteDatabase::SetBusyTimeout(int Milliseconds) { sqlite3_busy_timeout(FDb, Milliseconds); }

bool TSqliteDatabase::TableExists(const String& Name) {
    TSqliteStatement st(*this, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    st.BindText(1, Name);
    return st.Step();
}

void TSqliteDatabase::RaiseError(const String& Context) const {
    const String msg = ErrorMessage(sqlite3_extended_errcode(FDb), sqlite3_errmsg(FDb));
    throw EDatabaseError(Context.empty() ? msg : Context + ": " + msg);
}

// ---------------------------------------------------------------------------
// TSqliteStatement
// ---------------------------------------------------------------------------

bool OnlyBlanksAndComments(std::string_view Sql) {
    for (size_t i = 0; i < Sql.size();) {
        const char c = Sql[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
            ++i;
        } else if (Sql.substr(i, 2) == "--") {
            const size_t end = Sql.find('\n', i);
            i = end == std::string_view::npos ? Sql.size() : end + 1;
        } else if (Sql.substr(i, 2) == "/*") {
            const size_t end = Sql.find("*/", i + 2);
            i = end == std::string_view::npos ? Sql.size() : end + 2;   // SQLite ends an open one at the end
        } else {
            return false;
        }
    }
    return true;
}

TSqliteStatement::TSqliteStatement(TSqliteDatabase& Db, std::string_view Sql) : FDb(Db) {
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(FDb.Handle(), Sql.data(), static_cast<int>(Sql.size()), &FStmt, &tail);
    if (rc != SQLITE_OK) FDb.RaiseError("Cannot prepare SQL");
    if (!FStmt) throw EDatabaseError("The SQL text holds no statement");
    if (tail && !OnlyBlanksAndComments(std::string_view(tail, static_cast<size_t>(Sql.data() + Sql.size() - tail)))) {
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        throw EDatabaseError("The SQL text holds more than one statement");
    }
}

TSqliteStatement::~TSqliteStatement() { sqlite3_finalize(FStmt); }

void TSqliteStatement::Check(int Rc, const char* What) const {
    if (Rc != SQLITE_OK) FDb.RaiseError(What);
}

void TSqliteStatement::Bind(int Index, const Variant& Value) {
    switch (Value.VarType()) {
    case TVarType::varEmpty:
    case TVarType::varNull: BindNull(Index); break;
    case TVarType::varBoolean: BindInt64(Index, Value.AsBoolean() ? 1 : 0); break;
    case TVarType::varInteger: BindInt64(Index, Value.AsInteger()); break;
    case TVarType::varDouble:
    case TVarType::varExtended:
    case TVarType::varDate: BindDouble(Index, static_cast<double>(Value.AsFloat())); break;
    case TVarType::varString: BindText(Index, Value.AsString()); break;
    }
}

void TSqliteStatement::BindNull(int Index) { Check(sqlite3_bind_null(FStmt, Index), "Cannot bind a parameter"); }
void TSqliteStatement::BindInt64(int Index, int64_t Value) {
    Check(sqlite3_bind_int64(FStmt, Index, Value), "Cannot bind a parameter");
}
void TSqliteStatement::BindDouble(int Index, double Value) {
    Check(sqlite3_bind_double(FStmt, Index, Value), "Cannot bind a parameter");
}
void TSqliteStatement::BindText(int Index, std::string_view Value) {
    Check(sqlite3_bind_text64(FStmt, Index, Value.data(), Value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "Cannot bind a parameter");
}
void TSqliteStatement::BindBlob(int Index, std::string_view Bytes) {
    Check(sqlite3_bind_blob64(FStmt, Index, Bytes.data(), Bytes.size(), SQLITE_TRANSIENT), "Cannot bind a parameter");
}
int TSqliteStatement::ParameterCount() const { return sqlite3_bind_parameter_count(FStmt); }
int TSqliteStatement::ParameterIndex(const String& Name) const {
    for (const char* prefix : {":", "@", "$"}) {
        int i = sqlite3_bind_parameter_index(FStmt, (prefix + Name).c_str());
        if (i > 0) return i;
    }
    return 0;
}

bool TSqliteStatement::Step() {
    int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message belongs to the connection; read it before reset clears it.
    String msg = FDb.ErrorMessage(sqlite3_extended_errcode(FDb.Handle()), sqlite3_errmsg(FDb.Handle()));
    sqlite3_reset(FStmt);
    throw EDatabaseError(msg);
}

void TSqliteStatement::Reset() {
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
}

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(FStmt); }
String TSqliteStatement::ColumnName(int Column) const {
    const char* n = sqlite3_column_name(FStmt, Column);
    return n ? n : "";
}
String TSqliteStatement::ColumnDeclType(int Column) const {
    const char* t = sqlite3_column_decltype(FStmt, Column);
    return t ? t : "";
}
int TSqliteStatement::ColumnType(int Column) const { return sqlite3_column_type(FStmt, Column); }
int64_t TSqliteStatement::ColumnInt64(int Column) const { return sqlite3_column_int64(FStmt, Column); }
double TSqliteStatement::ColumnDouble(int Column) const { return sqlite3_column_double(FStmt, Column); }
String TSqliteStatement::ColumnText(int Column) const {
    const unsigned char* p = sqlite3_column_text(FStmt, Column);
    int n = sqlite3_column_bytes(FStmt, Column);
    return p ? String(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : String();
}
String TSqliteStatement::ColumnBlob(int Column) const {
    const void* p = sqlite3_column_blob(FStmt, Column);
    int n = sqlite3_column_bytes(FStmt, Column);
    return p ? String(static_cast<const char*>(p), static_cast<size_t>(n)) : String();
}
Variant TSqliteStatement::ColumnValue(int Column) const {
    switch (ColumnType(Column)) {
    case SQLITE_INTEGER: return Variant(static_cast<long long>(ColumnInt64(Column)));
    case SQLITE_FLOAT: return Variant(ColumnDouble(Column));
    case SQLITE_TEXT: return Variant(ColumnText(Column));
    case SQLITE_BLOB: return Variant(ColumnBlob(Column));
    default: return Variant::Null();
    }
}
bool TSqliteStatement::IsReadOnly() const { return sqlite3_stmt_readonly(FStmt) != 0; }

// ---------------------------------------------------------------------------
// TSqliteSavepoint
// ---------------------------------------------------------------------------

TSqliteSavepoint::TSqliteSavepoint(TSqliteDatabase& Db) : FDb(Db), FOwnsTransaction(!Db.InTransaction()) {
    // Alone, the unit is its own transaction and takes the write lock before it
    // reads: the busy timeout then waits for another writer (SQLite does not
    // wait when a reader asks for the write lock), and nothing can change
    // between what the unit checks and what it writes.
    FDb.Exec(FOwnsTransaction ? "BEGIN IMMEDIATE" : "SAVEPOINT cw_unit");
}

TSqliteSavepoint::~TSqliteSavepoint() {
    if (FDone) return;
    try {
        if (FOwnsTransaction) {
            if (FDb.InTransaction()) FDb.Exec("ROLLBACK");
        } else {
            FDb.Exec("ROLLBACK TO cw_unit");
            FDb.Exec("RELEASE cw_unit");
        }
    } catch (...) {
        // SQLite may already have rolled the transaction back itself (it
        // does so on some I/O errors); nothing is left to undo then.
    }
}

void TSqliteSavepoint::Commit() {
    // A COMMIT that fails (busy, disk full) leaves the transaction open: the
    // destructor rolls it back.
    FDb.Exec(FOwnsTransaction ? "COMMIT" : "RELEASE cw_unit");
    FDone = true;
}

// ---------------------------------------------------------------------------
// Names and types
// ---------------------------------------------------------------------------

namespace {

// Splits "VARCHAR ( 40 )" into "VARCHAR" and the first number (-1 when none).
void SplitDeclared(std::string_view Declared, String& Name, int& First, int& Second) {
    First = Second = -1;
    size_t paren = Declared.find('(');
    Name = AnsiUpperCase(Trim(Declared.substr(0, paren)));
    // Collapse inner blanks so "DOUBLE  PRECISION" reads as one name.
    String collapsed;
    for (char c : Name) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
        } else {
            collapsed += c;
        }
    }
    Name = collapsed;
    if (paren == std::string_view::npos) return;
    std::string_view rest = Declared.substr(paren + 1);
    int* slot = &First;
    int value = -1;
    for (char c : rest) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 100000000) value = 100000000;
        } else if (c == ',' || c == ')') {
            *slot = value;
            value = -1;
            if (c == ')' || slot == &Second) break;
            slot = &Second;
        }
    }
}

} // namespace

TFieldType FieldTypeFromDeclared(std::string_view Declared, int& Size) {
    constexpr int kMemoThreshold = 8192;
    String name;
    int first, second;
    SplitDeclared(Declared, name, first, second);
    Size = 0;
    struct Entry { const char* Name; TFieldType Type; };
    static const Entry exact[] = {
        {"INTEGER", ftLargeint}, {"BIGINT", ftLargeint}, {"INT8", ftLargeint}, {"INT64", ftLargeint},
        {"UNSIGNED BIG INT", ftLargeint},
        {"INT", ftInteger}, {"INT4", ftInteger}, {"MEDIUMINT", ftInteger},
        {"SMALLINT", ftSmallint}, {"INT2", ftSmallint}, {"TINYINT", ftSmallint}, {"WORD", ftWord},
        {"REAL", ftFloat}, {"FLOAT", ftFloat}, {"DOUBLE", ftFloat}, {"DOUBLE PRECISION", ftFloat},
        {"MONEY", ftCurrency}, {"CURRENCY", ftCurrency},
        {"NUMERIC", ftBCD}, {"DECIMAL", ftBCD},
        {"BOOLEAN", ftBoolean}, {"BOOL", ftBoolean}, {"BIT", ftBoolean},
        {"DATE", ftDate}, {"TIME", ftTime}, {"DATETIME", ftDateTime}, {"TIMESTAMP", ftDateTime},
        {"TEXT", ftString}, {"CHAR", ftString}, {"VARCHAR", ftString}, {"NCHAR", ftString},
        {"NVARCHAR", ftString}, {"CHARACTER", ftString}, {"VARYING CHARACTER", ftString},
        {"NATIVE CHARACTER", ftString}, {"STRING", ftString}, {"", ftString},
        {"CLOB", ftMemo}, {"MEMO", ftMemo}, {"LONGTEXT", ftMemo}, {"MEDIUMTEXT", ftMemo}, {"NTEXT", ftMemo},
        {"BLOB", ftBlob}, {"BINARY", ftBlob}, {"VARBINARY", ftBlob}, {"BYTEA", ftBlob}, {"LONGBLOB", ftBlob},
        {"GRAPHIC", ftGraphic}, {"IMAGE", ftGraphic}, {"PICTURE", ftGraphic},
    };
    for (const Entry& e : exact) {
        if (name != e.Name) continue;
        switch (e.Type) {
        case ftString:
            if (first > kMemoThreshold) return ftMemo;
            Size = first > 0 ? first : UnsizedTextLength;
            return ftString;
        case ftBCD:
            Size = second >= 0 ? second : 4;
            return ftBCD;
        default:
            return e.Type;
        }
    }
    return FieldTypeFromAffinity(name, first, Size);
}

int DeclaredScale(std::string_view Declared) {
    String name;
    int first, second;
    SplitDeclared(Declared, name, first, second);
    return second >= 0 ? second : first >= 0 ? 0 : -1;
}

TFieldType FieldTypeFromAffinity(std::string_view UpperName, int Length, int& Size) {
    auto has = [&](const char* part) { return UpperName.find(part) != std::string_view::npos; };
    Size = 0;
    if (has("INT")) return ftLargeint;
    if (has("CHAR") || has("CLOB") || has("TEXT")) {
        if (Length > 8192) return ftMemo;
        Size = Length > 0 ? Length : 255;
        return ftString;
    }
    if (has("BLOB")) return ftBlob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return ftFloat;
    // NUMERIC affinity: SQLite keeps what does not read as a number as text,
    // which the float field shows as stored.
    return ftFloat;
}

} // namespace vcl
