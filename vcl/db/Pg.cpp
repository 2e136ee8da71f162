#include "vcl/db/Pg.h"

#include <libpq-fe.h>

#include <cctype>

namespace vcl {

// ---------------------------------------------------------------------------
// TPgResult
// ---------------------------------------------------------------------------

TPgResult::~TPgResult() {
    if (FResult) PQclear(FResult);
}

TPgResult& TPgResult::operator=(TPgResult&& Other) noexcept {
    if (this != &Other) {
        if (FResult) PQclear(FResult);
        FResult = Other.FResult;
        Other.FResult = nullptr;
    }
    return *this;
}

int TPgResult::Rows() const { return FResult ? PQntuples(FResult) : 0; }
int TPgResult::Columns() const { return FResult ? PQnfields(FResult) : 0; }
bool TPgResult::IsNull(int Row, int Column) const { return PQgetisnull(FResult, Row, Column) != 0; }

std::string_view TPgResult::Text(int Row, int Column) const {
    return {PQgetvalue(FResult, Row, Column), size_t(PQgetlength(FResult, Row, Column))};
}

int TPgResult::Affected() const {
    const char* n = FResult ? PQcmdTuples(FResult) : "";
    return *n ? std::atoi(n) : 0;
}

// ---------------------------------------------------------------------------
// Connection strings
// ---------------------------------------------------------------------------

namespace {

bool IsUri(std::string_view s) { return s.starts_with("postgresql://") || s.starts_with("postgres://"); }

// "password=…" (plain or quoted) out of a keyword/value string.
String RedactKeywords(std::string_view s) {
    String out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) out += s[i++];
        const size_t keyStart = i;
        while (i < s.size() && s[i] != '=' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        const std::string_view key = s.substr(keyStart, i - keyStart);
        size_t j = i;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j >= s.size() || s[j] != '=') {
            out += key;
            continue;
        }
        ++j;
        while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        const size_t valueStart = j;
        if (j < s.size() && s[j] == '\'') {
            for (++j; j < s.size() && s[j] != '\''; ++j)
                if (s[j] == '\\') ++j;
            if (j < s.size()) ++j;
        } else {
            while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        }
        if (key != "password") {
            out += key;
            out += '=';
            out += s.substr(valueStart, j - valueStart);
        } else {
            out += "password=***";
        }
        i = j;
    }
    return out;
}

// user:secret@ and ?password=… / &password=… out of a URI.
String RedactUri(std::string_view s) {
    String out(s);
    const size_t scheme = out.find("://") + 3;
    const size_t at = out.find('@', scheme);
    const size_t slash = out.find('/', scheme);
    if (at != String::npos && (slash == String::npos || at < slash)) {
        const size_t colon = out.find(':', scheme);
        if (colon != String::npos && colon < at) out.replace(colon, at - colon, ":***");
    }
    for (size_t p = out.find("password=", scheme); p != String::npos; p = out.find("password=", p + 1)) {
        if (p == 0 || (out[p - 1] != '?' && out[p - 1] != '&')) continue;
        const size_t end = out.find('&', p);
        out.replace(p, (end == String::npos ? out.size() : end) - p, "password=***");
    }
    return out;
}

} // namespace

String RedactConnInfo(std::string_view ConnInfo) {
    return IsUri(ConnInfo) ? RedactUri(ConnInfo) : RedactKeywords(ConnInfo);
}

// ---------------------------------------------------------------------------
// TPgDatabase
// ---------------------------------------------------------------------------

namespace {

// The server's notices (NOTICE, WARNING) are not errors; a library does not
// print them.
void IgnoreNotice(void*, const char*) {}

// libpq's messages end in a line break and may span lines: one line each.
String OneLine(const char* Text) {
    String s = Text ? Text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

} // namespace

TPgDatabase::TPgDatabase(const String& ConnInfo) : FRedacted(RedactConnInfo(ConnInfo)) {
    FConn = PQconnectdb(ConnInfo.c_str());
    if (!FConn) throw EDatabaseError("Cannot connect to the database server: out of memory");
    if (PQstatus(FConn) != CONNECTION_OK) {
        const String message = OneLine(PQerrorMessage(FConn));
        PQfinish(FConn);
        FConn = nullptr;
        throw EDatabaseError("Cannot connect to " + (FRedacted.empty() ? String("the default server") : FRedacted) +
                             ": " + message);
    }
    PQsetNoticeProcessor(FConn, IgnoreNotice, nullptr);
    // Dates and times in the ISO form the fields read; texts in UTF-8.
    PQclear(PQexec(FConn, "SET DateStyle = ISO, YMD; SET IntervalStyle = iso_8601"));
    PQsetClientEncoding(FConn, "UTF8");
}

TPgDatabase::~TPgDatabase() {
    if (FConn) PQfinish(FConn);
}

String TPgDatabase::Target() const {
    if (!FConn) return FRedacted;
    String s = PQuser(FConn);
    s += "@";
    const char* host = PQhost(FConn);
    s += host && *host != '/' ? host : "localhost";
    s += ":";
    s += PQport(FConn);
    s += "/";
    s += PQdb(FConn);
    return s;
}

bool TPgDatabase::InTransaction() const {
    return FConn && PQtransactionStatus(FConn) != PQTRANS_IDLE && PQtransactionStatus(FConn) != PQTRANS_UNKNOWN;
}

void TPgDatabase::Reconnect() {
    PQreset(FConn);
    if (PQstatus(FConn) != CONNECTION_OK)
        throw EDatabaseError("The connection to " + Target() +
                             " was lost and cannot be made again: " + OneLine(PQerrorMessage(FConn)));
    PQclear(PQexec(FConn, "SET DateStyle = ISO, YMD; SET IntervalStyle = iso_8601"));
    PQsetClientEncoding(FConn, "UTF8");
}

void TPgDatabase::Cancel() {
    PGcancel* cancel = FConn ? PQgetCancel(FConn) : nullptr;
    if (!cancel) return;
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
}

TPgResult TPgDatabase::Exec(const String& Sql, const std::vector<TPgParam>& Params) {
    if (PQstatus(FConn) != CONNECTION_OK) Reconnect();
    std::vector<const char*> values;
    values.reserve(Params.size());
    for (const TPgParam& p : Params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* r = PQexecParams(FConn, Sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return TPgResult(r);
    if (PQstatus(FConn) != CONNECTION_OK) {
        const String message = OneLine(r ? PQresultErrorMessage(r) : PQerrorMessage(FConn));
        if (r) PQclear(r);
        throw EDatabaseError("The connection to " + Target() + " was lost (" + message +
                             "); it is made again at the next action, and nothing was written");
    }
    RaiseError("", r);
}

void TPgDatabase::RaiseError(const String& Context, pg_result* Result) const {
    String message;
    if (Result) {
        const char* primary = PQresultErrorField(Result, PG_DIAG_MESSAGE_PRIMARY);
        const char* detail = PQresultErrorField(Result, PG_DIAG_MESSAGE_DETAIL);
        message = primary ? OneLine(primary) : OneLine(PQresultErrorMessage(Result));
        if (detail) message += " (" + OneLine(detail) + ")";
        PQclear(Result);
    } else {
        message = OneLine(PQerrorMessage(FConn));
    }
    throw EDatabaseError(Context.empty() ? message : Context + ": " + message);
}

} // namespace vcl
