// The filter language on its own: what it turns into SQL, and that no text
// makes the parser do anything but accept or refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vcl/db/Filter.h"
#include "vcl/db/Sqlite.h"

using namespace vcl;

namespace {

TFilterFields Fields() {
    TFilterFields f;
    f.IndexOf = [](const String& Name) { return SameText(Name, "A") ? 0 : SameText(Name, "B c") ? 1 : -1; };
    f.Convert = [](int, const Variant& V) { return V; };
    return f;
}

TEST(FilterLanguage, SqlHasQuotedNamesAndParametersOnly) {
    const std::vector<String> cols{"\"A\"", "\"B c\""};
    struct Case { const char* Text; const char* Sql; size_t Params; };
    const Case cases[] = {
        {"A = 1", "(\"A\" = ?100)", 1},
        {"a <> 'x'' y' or [B c] is null", "((\"A\" <> ?100) OR (\"B c\" IS NULL))", 1},
        {"not (A >= -2.5 and A < 1e3)", "(NOT ((\"A\" >= ?100) AND (\"A\" < ?101)))", 2},
        {"A LIKE '%); DROP TABLE t; --'", "(\"A\" LIKE ?100)", 1},
        {"[B c] = A", "(\"B c\" = \"A\")", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        auto f = ParseFilter(c.Text, {}, Fields());
        std::vector<std::pair<int, Variant>> params;
        EXPECT_EQ(FilterToSql(*f, cols, 100, params), c.Sql);
        EXPECT_EQ(params.size(), c.Params);
    }
    auto f = ParseFilter("A = 'x'", {foCaseInsensitive}, Fields());
    std::vector<std::pair<int, Variant>> params;
    EXPECT_EQ(FilterToSql(*f, cols, 1, params), "(\"A\" = ?1 COLLATE NOCASE)");
}

TEST(FilterLanguage, ThreeValuedLogicAndLike) {
    struct Case { const char* Text; Variant A; bool Match; };
    const Case cases[] = {
        {"A = 1", Variant(1), true}, {"A = 1", Variant::Null(), false}, {"NOT (A = 1)", Variant::Null(), false},
        {"A IS NULL OR A = 1", Variant::Null(), true}, {"A LIKE 'ab%'", Variant("ABC"), true},
        {"A LIKE 'a_c'", Variant("abc"), true}, {"A LIKE 'a_c'", Variant("abbc"), false},
        {"A LIKE '%c'", Variant("abc"), true}, {"A > 'b'", Variant("c"), true}, {"A > 'b'", Variant("B"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        auto f = ParseFilter(c.Text, {}, Fields());
        EXPECT_EQ(FilterMatches(*f, {c.A, Variant::Null()}), c.Match);
    }
}

TEST(FilterLanguage, AnyTextIsAcceptedOrRefusedCleanly) {
    // Valid filters with a few random edits: a mix of good and broken text.
    std::mt19937 rng(7);
    const String alphabet = "A Bc()[]'=<>!%_-.,;01 2eE\"\\aNnOoTtRrIiSsLlKk\x80\xff\n";
    const char* seeds[] = {"A = 1", "NOT (A >= -2.5 AND [B c] LIKE 'x%')", "A IS NOT NULL OR A <> 'it''s'", "A < 1e3"};
    int accepted = 0, refused = 0;
    for (int i = 0; i < 5000; ++i) {
        String text = seeds[rng() % 4];
        for (unsigned edits = rng() % 4; edits > 0; --edits) {
            const size_t at = text.empty() ? 0 : rng() % text.size();
            switch (rng() % 3) {
            case 0: text.insert(text.begin() + static_cast<long>(at), alphabet[rng() % alphabet.size()]); break;
            case 1: if (!text.empty()) text.erase(at, 1); break;
            default: if (!text.empty()) text[at] = alphabet[rng() % alphabet.size()]; break;
            }
        }
        try {
            auto f = ParseFilter(text, {}, Fields());
            std::vector<std::pair<int, Variant>> params;
            FilterToSql(*f, {"\"A\"", "\"B c\""}, 1, params);
            FilterMatches(*f, {Variant(1), Variant("x")});
            ++accepted;
        } catch (const EDatabaseError&) {
            ++refused;
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

String Repeat(const String& Part, int Times) {
    String out;
    for (int i = 0; i < Times; ++i) out += Part;
    return out;
}

// Deepest parenthesis nesting of a text.
int ParenDepth(const String& Text) {
    int depth = 0, deepest = 0;
    for (char c : Text) {
        if (c == '(') deepest = std::max(deepest, ++depth);
        if (c == ')') --depth;
    }
    return deepest;
}

TEST(FilterLanguage, NestingIsBoundedAndLongChainsCostNoDepth) {
    const int deep = MaxFilterDepth;
    struct Case { const char* Name; String Text; bool Accepted; bool MatchesA1; };
    const Case cases[] = {
        {"parentheses at the limit", Repeat("(", deep) + "A = 1" + Repeat(")", deep), true, true},
        {"parentheses past the limit", Repeat("(", deep + 1) + "A = 1" + Repeat(")", deep + 1), false, false},
        {"NOTs past the limit", Repeat("NOT ", deep + 1) + "A = 1", false, false},
        {"many parentheses past the limit", Repeat("(", 20000) + "A = 1" + Repeat(")", 20000), false, false},
        {"a long OR chain", Repeat("A = 2 OR ", 200000) + "A = 1", true, true},
        {"a long AND chain", Repeat("A IS NOT NULL AND ", 200000) + "A = 2", true, false},
        {"NOTs inside a long chain", Repeat("NOT (A = 2) AND ", 50000) + "NOT NOT (A = 1)", true, true},
        {"NOTs at the limit", Repeat("NOT ", deep) + "A = 1", true, true},
        {"NOTs at the limit, odd", Repeat("NOT ", deep - 1) + "A = 1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::shared_ptr<const TFilter> f;
        try {
            f = ParseFilter(c.Text, {}, Fields());
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.Accepted) << e.Message;
            EXPECT_NE(String(e.Message).find("nested more than"), String::npos) << e.Message;
            continue;
        }
        ASSERT_TRUE(c.Accepted);
        EXPECT_EQ(FilterMatches(*f, {Variant(1), Variant::Null()}), c.MatchesA1);
        std::vector<std::pair<int, Variant>> params;
        const String sql = FilterToSql(*f, {"\"A\"", "\"B c\""}, 1, params);
        // SQLite's parser refuses about forty levels, its expression trees a thousand.
        EXPECT_LE(ParenDepth(sql), MaxFilterSqlNesting);
    }
}

TEST(FilterLanguage, AFilterTooDeepForSqlIsRefusedPlainlyAndWhatIsWrittenRuns) {
    // Alternating AND / OR / NOT through parentheses: a SQL level each.
    String text = "A = 1";
    for (int i = 0; i < MaxFilterSqlNesting; ++i) text = "A = 2 " + String(i % 2 ? "OR" : "AND") + " NOT (" + text + ")";
    const std::shared_ptr<const TFilter> f = ParseFilter(text, {}, Fields());
    std::vector<std::pair<int, Variant>> params;
    try {
        FilterToSql(*f, {"\"A\"", "\"B c\""}, 1, params);
        FAIL() << "written";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("nested too deeply to run as SQL"), String::npos) << e.Message;
    }
    // What is written, SQLite takes: the deepest accepted, in a real statement.
    TSqliteDatabase db(":memory:", TSqliteOpenMode::ReadWriteCreate);
    db.Exec("CREATE TABLE t (A INTEGER, \"B c\" TEXT)");
    for (int levels = 1; levels < 40; ++levels) {
        String t = "A = 1";
        for (int i = 0; i < levels; ++i) t = "(A = 2 OR (" + t + "))";
        params.clear();
        String sql;
        try {
            sql = FilterToSql(*ParseFilter(t, {}, Fields()), {"\"A\"", "\"B c\""}, 1, params);
        } catch (const EDatabaseError&) {
            continue;   // refused plainly: fine
        }
        SCOPED_TRACE(levels);
        EXPECT_NO_THROW(TSqliteStatement(db, "SELECT count(*) FROM t WHERE " + sql));
    }
}

} // namespace
