// The extents arrays and the colour set.
#include "cwfBands/cwfExtents.h"

#include <gtest/gtest.h>

#include <vector>

#include "cwfBands/cwfColors.h"
#include "vcl/grids/Grids.h"
#include "vcl/classes/Filer.h"

using namespace cwf;
using namespace vcl;

namespace {

std::vector<int> Values(const int32_t* E) {
    std::vector<int> v;
    for (int i = 0; i < ExtentsCount(E); ++i) v.push_back(E[i + 1]);
    return v;
}

struct ExtentsHolder {
    TcwfExtents E = nullptr;
    explicit ExtentsHolder(std::vector<int> Initial = {}) {
        if (!Initial.empty()) {
            UpdateExtents(E, static_cast<int>(Initial.size()), 0);
            for (size_t i = 0; i < Initial.size(); ++i) E[i + 1] = Initial[i];
        }
    }
    ~ExtentsHolder() { FreeExtents(E); }
};

struct ModifyCase {
    std::vector<int> Before;
    int Index, Amount, Default;
    const char* Error;          // nullptr, or the resource string expected
    std::vector<int> After;     // also the unchanged array on error
};

// {1, 2} grown to the 255-entry limit with zeros.
std::vector<int> Full255() {
    std::vector<int> v(255, 0);
    v[0] = 1;
    v[1] = 2;
    return v;
}

class ModifyExtentsCases : public ::testing::TestWithParam<ModifyCase> {};

TEST_P(ModifyExtentsCases, ChangeOrRefuseWithNothingChanged) {
    const ModifyCase& tc = GetParam();
    ExtentsHolder h(tc.Before);
    if (tc.Error) {
        try {
            ModifyExtents(h.E, tc.Index, tc.Amount, tc.Default);
            FAIL() << "no exception";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), tc.Error);
        }
    } else {
        ModifyExtents(h.E, tc.Index, tc.Amount, tc.Default);
    }
    EXPECT_EQ(Values(h.E), tc.After);
    if (tc.After.empty()) {
        EXPECT_EQ(h.E, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ModifyExtentsCases,
    ::testing::Values(ModifyCase{{}, 0, 3, 17, nullptr, {17, 17, 17}},      // nil grows
                      ModifyCase{{1, 2}, 2, 2, 9, nullptr, {1, 2, 9, 9}},   // appended entries get Default
                      ModifyCase{{1, 2, 3}, 3, -2, 0, nullptr, {1}},        // shrinks at the end
                      ModifyCase{{1, 2}, 2, -2, 0, nullptr, {}},            // to 0: freed
                      ModifyCase{{1, 2}, 1, 0, 5, nullptr, {1, 2}},         // Amount 0: nothing
                      ModifyCase{{1, 2}, 3, 1, 0, SIndexOutOfRange, {1, 2}},
                      ModifyCase{{1, 2}, -1, 1, 0, SIndexOutOfRange, {1, 2}},
                      ModifyCase{{1, 2}, 2, -3, 0, STooManyDeleted, {1, 2}},
                      ModifyCase{{1, 2}, 2, 254, 0, SGridTooLarge, {1, 2}},
                      ModifyCase{{1, 2}, 2, 253, 0, nullptr, Full255()}));

TEST(Extents, UpdateKeepsTheFirstEntries) {
    ExtentsHolder h({4, 5, 6});
    UpdateExtents(h.E, 5, 1);
    EXPECT_EQ(Values(h.E), (std::vector<int>{4, 5, 6, 1, 1}));
    UpdateExtents(h.E, 2, 1);
    EXPECT_EQ(Values(h.E), (std::vector<int>{4, 5}));
    UpdateExtents(h.E, 0, 1);
    EXPECT_EQ(h.E, nullptr);
    EXPECT_THROW(UpdateExtents(h.E, 256, 0), EInvalidGridOperation);
    EXPECT_EQ(h.E, nullptr);
}

TEST(Extents, CompareCountsAndEntries) {
    ExtentsHolder a({1, 2}), b({1, 2}), c({1, 2, 3}), d({1, 3}), none;
    EXPECT_TRUE(CompareExtents(nullptr, nullptr));
    EXPECT_FALSE(CompareExtents(nullptr, a.E));
    EXPECT_FALSE(CompareExtents(a.E, nullptr));
    EXPECT_TRUE(CompareExtents(a.E, b.E));
    EXPECT_FALSE(CompareExtents(a.E, c.E));   // a shorter B is never read past its end either
    EXPECT_FALSE(CompareExtents(c.E, a.E));
    EXPECT_FALSE(CompareExtents(a.E, d.E));
}

// ---- colours ----

struct CountingOwner : TcwfColorsOwner {
    int Changes = 0;
    void ColorsChanged() override { ++Changes; }
};

TEST(Colors, DefaultsSettersAndAssign) {
    CountingOwner owner;
    TcwfColors colors(&owner);
    EXPECT_EQ(colors.GetColor(cwfcBandLine), clSilver);
    EXPECT_EQ(colors.GetColor(cwfcFixedLine), clWindowFrame);
    EXPECT_EQ(colors.GetColor(cwfcHeaderBlank), clBtnShadow);
    EXPECT_EQ(colors.GetColor(cwfcStripe1), static_cast<TColor>(0x00FFFBF0));
    colors.SetColorN(cwfcStripe0, clRed);
    colors.SetColor(cwfcStripe0, clRed);   // unchanged: no repaint
    colors.SetColor(42, clRed);            // not a colour index: ignored
    EXPECT_EQ(owner.Changes, 1);
    TcwfColors other(nullptr);
    other.SetColor(cwfcRowLine, clLime);
    colors.Assign(&other);
    EXPECT_EQ(colors.GetColor(cwfcRowLine), clLime);
    EXPECT_EQ(colors.GetColor(cwfcStripe0), clWindow);
    EXPECT_EQ(owner.Changes, 2);
    // Any other source is ignored without error.
    TComponent notColors(nullptr);
    colors.SetColor(cwfcRowLine, clRed);
    EXPECT_NO_THROW(colors.Assign(&notColors));
    EXPECT_EQ(colors.GetColor(cwfcRowLine), clRed);
}

TEST(Colors, OnlyChangedColoursAreStreamedByName) {
    TcwfColors colors(nullptr);
    colors.SetColor(cwfcStripe1, clYellow);
    colors.SetColor(cwfcFlatBorder, clRed);
    TWriter writer;
    auto props = writer.WriteProperties(&colors, nullptr);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].Name, "FlatBorder");
    EXPECT_EQ(props[0].Value.Text, "clRed");
    EXPECT_EQ(props[1].Name, "Stripe1");
}

} // namespace
