// The default banded layout made from a table's fields: bands, the key column
// spanning them, wide text last, every band ending at the same x.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "apps/crossweft/ViewerGrid.h"

namespace viewer {
namespace {

TLayoutField F(const char* Name, int Chars, bool Integer = false, bool WideText = false) {
    return {Name, Chars, Integer, WideText};
}

// What every plan must hold: each field in exactly one column, bands in
// range and none empty, and (with more than one band) the bands beside the
// spanning key ending together.
void CheckPlan(const std::vector<TLayoutField>& Fields, const TLayoutPlan& Plan) {
    ASSERT_EQ(Plan.Columns.size(), Fields.size());
    std::set<int> seen;
    std::map<int, int> bandWidth;
    for (const TLayoutColumn& c : Plan.Columns) {
        EXPECT_TRUE(seen.insert(c.Field).second) << "field " << c.Field << " twice";
        EXPECT_GE(c.Band, 0);
        EXPECT_LE(c.Band + c.Size, Plan.BandCount) << Fields[size_t(c.Field)].Name;
        EXPECT_GT(c.Width, 0);
        if (c.Size == 1) bandWidth[c.Band] += c.Width;
    }
    if (Plan.BandCount > 1) {
        ASSERT_EQ(int(bandWidth.size()), Plan.BandCount) << "a band without columns";
        for (const auto& [band, width] : bandWidth) EXPECT_EQ(width, bandWidth[0]) << "band " << band;
    }
}

TEST(DefaultLayout, BandsKeyAndWideText) {
    const std::vector<TLayoutField> orders = {
        F("id", 11, true), F("customer_id", 11, true), F("product_id", 11, true), F("order_date", 10),
        F("ship_date", 10), F("qty", 11, true), F("unit_price", 12), F("total", 12),
        F("paid", 5), F("shipped", 5), F("notes", 200, false, true)};
    std::vector<TLayoutField> many;
    for (int i = 0; i < 16; ++i) many.push_back(F(("c" + std::to_string(i)).c_str(), 8 + i % 5));
    const std::vector<TLayoutField> few = {F("id", 11, true), F("name", 20), F("city", 12)};
    const std::vector<TLayoutField> oneWideFirst = {F("text", 80, false, true), F("id", 5, true)};

    struct Case {
        const char* name;
        std::vector<TLayoutField> fields;
        int bands;
        bool keySpans;       // the first column is field 0 across every band
        int lastField;       // the field of the last column
    };
    const Case cases[] = {
        {"few fields: one band", few, 1, false, 2},
        {"orders: two bands, notes last", orders, 2, true, 10},
        {"sixteen without a key: three bands", many, 3, false, 15},
        {"wide text first, no key", oneWideFirst, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLayoutPlan plan = PlanDefaultLayout(c.fields, 7);
        EXPECT_EQ(plan.BandCount, c.bands);
        CheckPlan(c.fields, plan);
        ASSERT_FALSE(plan.Columns.empty());
        const TLayoutColumn& first = plan.Columns.front();
        EXPECT_EQ(first.Field == 0 && first.Size == c.bands && c.bands > 1, c.keySpans);
        EXPECT_EQ(plan.Columns.back().Field, c.lastField);
    }
}

TEST(DefaultLayout, WidthsFollowTheFontAndTheTitle) {
    // A one-character field is as wide as its title; a huge one is capped.
    const std::vector<TLayoutField> fields = {F("quantity_ordered", 1, true), F("x", 500)};
    const TLayoutPlan narrow = PlanDefaultLayout(fields, 5), wide = PlanDefaultLayout(fields, 10);
    ASSERT_EQ(narrow.Columns.size(), 2u);
    EXPECT_GE(narrow.Columns[0].Width, 16 * 5);
    EXPECT_LE(narrow.Columns[1].Width, MaxColumnChars * 5 + 8);
    EXPECT_GT(wide.Columns[0].Width, narrow.Columns[0].Width);
    EXPECT_TRUE(PlanDefaultLayout({}, 7).Columns.empty());
}

TEST(DefaultLayout, TitlesFromFieldNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"customer_id", "Customer id"}, {"qty", "Qty"}, {"Name", "Name"}, {"", ""}, {"_x_", " x "}};
    for (const auto& [name, title] : cases) EXPECT_EQ(TitleFromFieldName(name), title) << name;
}

} // namespace
} // namespace viewer
