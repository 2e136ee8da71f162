// Fuzzes dataset filters: any text is parsed or refused with EDatabaseError;
// an accepted filter evaluates on a record and becomes SQL that SQLite
// prepares and runs with the filter's values bound (never in the text).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "vcl/db/Filter.h"
#include "vcl/db/Sqlite.h"
#include "vcl/db/SqliteSource.h"

namespace {

vcl::TSqliteDatabase* gDb = nullptr;

vcl::TFilterFields Fields() {
    vcl::TFilterFields f;
    f.IndexOf = [](const vcl::String& Name) {
        return vcl::SameText(Name, "A") ? 0 : vcl::SameText(Name, "B c") ? 1 : vcl::SameText(Name, "D") ? 2 : -1;
    };
    f.Convert = [](int FieldDef, const vcl::Variant& V) {
        if (FieldDef == 0) return vcl::Variant(static_cast<long long>(V.AsInteger()));   // raises for text that is no number
        return V;
    };
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gDb = new vcl::TSqliteDatabase(":memory:", vcl::TSqliteOpenMode::ReadWriteCreate);
    gDb->Exec("CREATE TABLE t (A INTEGER, \"B c\" TEXT, D REAL)");
    gDb->Exec("INSERT INTO t VALUES (1, 'x', 1.5), (NULL, 'it''s', NULL), (-7, NULL, 0)");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string text(reinterpret_cast<const char*>(Data), Size);
    for (vcl::TFilterOptions options : {vcl::TFilterOptions{}, vcl::TFilterOptions{vcl::foCaseInsensitive}}) {
        std::shared_ptr<const vcl::TFilter> filter;
        try {
            filter = vcl::ParseFilter(text, options, Fields());
        } catch (const vcl::EDatabaseError&) {
            return 0;
        }
        vcl::FilterMatches(*filter, {vcl::Variant(1), vcl::Variant("x"), vcl::Variant::Null()});
        std::vector<std::pair<int, vcl::Variant>> params;
        vcl::String sql;
        try {
            sql = vcl::FilterToSql(*filter, {"\"A\"", "\"B c\"", "\"D\""}, 1, params);
        } catch (const vcl::EDatabaseError& e) {
            // The filter's own plain refusal of SQL nested past SQLite's parser.
            if (std::string(e.Message).find("nested too deeply to run as SQL") == std::string::npos) std::abort();
            continue;
        }
        try {
            vcl::TSqliteStatement st(*gDb, "SELECT count(*) FROM t WHERE " + sql);
            for (size_t k = 0; k < params.size(); ++k) st.Bind(static_cast<int>(k) + 1, params[k].second);
            st.Step();
        } catch (const vcl::EDatabaseError& e) {
            // Only SQLite's own limits may refuse what the filter wrote.
            const std::string m = e.Message;
            if (m.find("too many SQL variables") == std::string::npos && m.find("too large") == std::string::npos &&
                m.find("too big") == std::string::npos) {
                std::fprintf(stderr, "fuzz_filter: SQLite refused %s: %s\n", sql.c_str(), m.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
