// Rectangle helpers and TRegion's boolean operations, checked against a pixel-set model.
#include "vcl/graphics/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace vcl {
namespace {

TEST(RectTest, HelpersFollowExcludedRightBottom) {
    TRect r = Rect(10, 10, 20, 20);
    EXPECT_TRUE(PtInRect(r, Point(10, 10)));
    EXPECT_FALSE(PtInRect(r, Point(20, 15)));
    EXPECT_FALSE(PtInRect(r, Point(15, 20)));
    EXPECT_EQ(Bounds(10, 10, 5, 6), Rect(10, 10, 15, 16));
    InflateRect(r, -2, 3);
    EXPECT_EQ(r, Rect(12, 7, 18, 23));
    OffsetRect(r, -12, 1);
    EXPECT_EQ(r, Rect(0, 8, 6, 24));
    TRect i;
    EXPECT_TRUE(IntersectRect(i, Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)));
    EXPECT_EQ(i, Rect(5, 5, 10, 10));
    EXPECT_FALSE(IntersectRect(i, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));  // touching only
    EXPECT_TRUE(IsRectEmpty(i));
    TRect u;
    EXPECT_TRUE(UnionRect(u, Rect(0, 0, 0, 0), Rect(3, 3, 4, 4)));   // empty operand ignored
    EXPECT_EQ(u, Rect(3, 3, 4, 4));
    EXPECT_TRUE(EqualRect(Rect(1, 2, 3, 4), Rect(1, 2, 3, 4)));
    EXPECT_TRUE(IsRectEmpty(Rect(5, 0, 5, 10)));
}

using PixelSet = std::set<std::pair<int, int>>;

PixelSet Pixels(const TRegion& r) {
    PixelSet s;
    for (const TRect& q : r.Rects())
        for (int y = q.Top; y < q.Bottom; ++y)
            for (int x = q.Left; x < q.Right; ++x) s.insert({x, y});
    return s;
}
PixelSet Pixels(const TRect& q) { return Pixels(TRegion(q)); }

TEST(RegionTest, RandomOperationsMatchPixelModelAndStayCanonical) {
    std::mt19937 rng(7);
    auto rnd = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 200; ++round) {
        TRegion reg;
        PixelSet model;
        for (int step = 0; step < 8; ++step) {
            int x = rnd(20), y = rnd(20);
            TRect r = Rect(x, y, x + rnd(10), y + rnd(10));
            PixelSet p = Pixels(r);
            switch (rnd(3)) {
            case 0: reg.Union(r); model.insert(p.begin(), p.end()); break;
            case 1: reg.Subtract(r); for (auto& q : p) model.erase(q); break;
            default: {
                reg.Intersect(r);
                PixelSet keep;
                for (auto& q : model) if (p.count(q)) keep.insert(q);
                model = keep;
            }
            }
            ASSERT_TRUE(reg.CheckConsistency()) << "round " << round << " step " << step;
            ASSERT_EQ(Pixels(reg), model) << "round " << round << " step " << step;
        }
        TRect probe = Rect(rnd(25), rnd(25), 0, 0);
        probe.Right = probe.Left + 1 + rnd(5);
        probe.Bottom = probe.Top + 1 + rnd(5);
        bool any = false, all = true;
        for (auto& q : Pixels(probe)) { bool in = model.count(q) > 0; any |= in; all &= in; }
        EXPECT_EQ(reg.IntersectsRect(probe), any);
        EXPECT_EQ(reg.ContainsRect(probe), all);
    }
}

TEST(RegionTest, CanonicalFormMakesEqualPixelSetsEqual) {
    TRegion a;
    a.Union(Rect(0, 0, 10, 5));
    a.Union(Rect(0, 5, 10, 10));   // merges into one rectangle
    EXPECT_EQ(a.Rects().size(), 1u);
    TRegion b(Rect(0, 0, 10, 10));
    EXPECT_EQ(a, b);
    a.Subtract(Rect(3, 3, 6, 6));
    EXPECT_EQ(a.Rects().size(), 4u);   // band above, two sides, band below
    EXPECT_FALSE(a.Contains(4, 4));
    EXPECT_TRUE(a.Contains(2, 4));
    EXPECT_EQ(a.Bounds(), Rect(0, 0, 10, 10));
    a.Offset(5, -5);
    EXPECT_EQ(a.Bounds(), Rect(5, -5, 15, 5));
    TRegion x(Rect(0, 0, 4, 4));
    x.Xor(TRegion(Rect(2, 2, 6, 6)));
    EXPECT_EQ(Pixels(x).size(), 16u + 16u - 8u);
    EXPECT_TRUE(TRegion().Bounds().IsEmpty());
}

} // namespace
} // namespace vcl
