#include "vcl/rtl/Set.h"
#include "vcl/rtl/ScopeExit.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

enum Opt { oA, oB, oC, oD, oLast = 63 };
using Opts = Set<Opt>;

TEST(SetTest, OperatorsFollowBitOrdinals) {
    Opts ab{oA, oB};
    Opts bc{oB, oC};
    EXPECT_EQ(ab.Bits(), 0b11u);
    EXPECT_EQ((ab + bc).Bits(), 0b111u);
    EXPECT_EQ((ab - bc).Bits(), 0b1u);
    EXPECT_EQ((ab * bc).Bits(), 0b10u);
    EXPECT_EQ((ab ^ bc).Bits(), 0b101u);
    EXPECT_TRUE(ab.Contains(oA));
    EXPECT_FALSE(ab.Contains(oC));
    EXPECT_TRUE((ab + bc).ContainsAll(ab));
    EXPECT_FALSE(ab.ContainsAll(bc));
    EXPECT_EQ(Opts::FromBits(0b1010).Count(), 2);
}

TEST(SetTest, IncludeExcludeAndHighestOrdinal) {
    Opts s;
    EXPECT_TRUE(s.Empty());
    s.Include(oLast).Include(oD);
    EXPECT_EQ(s.Bits(), (uint64_t(1) << 63) | (uint64_t(1) << 3));
    s.Exclude(oLast);
    EXPECT_EQ(s, Opts{oD});
    s -= oD;
    EXPECT_TRUE(s.Empty());
}

TEST(ScopeExitTest, RunsOnEveryPathUnlessDismissed) {
    int runs = 0;
    { ScopeExit guard([&] { ++runs; }); }
    EXPECT_EQ(runs, 1);
    try {
        ScopeExit guard([&] { ++runs; });
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(runs, 2);
    {
        ScopeExit guard([&] { ++runs; });
        guard.Dismiss();
    }
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace vcl
