// A thin RAII layer over libpq, used by TPgConnection and TPgDataSet. Every
// failure becomes EDatabaseError carrying the server's own message, so callers
// never see a raw status.
//
//   TPgResult        owns one PGresult; text values by row and column
//   TPgDatabase      owns one PGconn; Exec with text parameters ($1, $2, …),
//                    reconnection after a lost connection
//   (names reach SQL text only through QuoteIdentifier, DBCommon.h)
//   RedactConnInfo   a connection string or URI with its password removed:
//                    the only form of it that messages may show
//
// Values from outside never reach SQL text: they are parameters sent apart
// from the statement. Names are quoted identifiers, and tables are first found
// in the catalogue through a parameter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vcl/db/DBCommon.h"

struct pg_conn;
struct pg_result;

namespace vcl {

class TPgResult {
public:
    TPgResult() = default;
    explicit TPgResult(pg_result* Result) : FResult(Result) {}
    ~TPgResult();
    TPgResult(TPgResult&& Other) noexcept : FResult(Other.FResult) { Other.FResult = nullptr; }
    TPgResult& operator=(TPgResult&& Other) noexcept;
    TPgResult(const TPgResult&) = delete;
    TPgResult& operator=(const TPgResult&) = delete;

    int Rows() const;
    int Columns() const;
    bool IsNull(int Row, int Column) const;
    // The value's text as the server sent it ("" for null).
    std::string_view Text(int Row, int Column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    int Affected() const;

private:
    pg_result* FResult = nullptr;
};

// A parameter: its text, or no value for NULL.
using TPgParam = std::optional<std::string>;

class TPgDatabase {
public:
    // Connects with a libpq connection string or URI ("" takes everything
    // from the PG* environment variables). Raises EDatabaseError with the
    // server's or libpq's message and the redacted target.
    explicit TPgDatabase(const String& ConnInfo);
    ~TPgDatabase();
    TPgDatabase(const TPgDatabase&) = delete;
    TPgDatabase& operator=(const TPgDatabase&) = delete;

    // Runs one statement. After a lost connection the first call reconnects
    // (raising when that fails); a statement that fails because the
    // connection went raises a message that says so.
    TPgResult Exec(const String& Sql, const std::vector<TPgParam>& Params = {});
    // user@host:port/database, never the password.
    String Target() const;
    bool InTransaction() const;
    // Asks the server to stop the statement running on this connection
    // (callable from another thread).
    void Cancel();

private:
    void Reconnect();
    [[noreturn]] void RaiseError(const String& Context, pg_result* Result) const;

    pg_conn* FConn = nullptr;
    String FRedacted;   // the connection string without its password
};

String RedactConnInfo(std::string_view ConnInfo);

} // namespace vcl
