#include "vcl/rtl/Clock.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

TEST(ClockTest, ReplaceableSourceWrapsLikeThePlatform) {
    uint32_t now = 0xFFFFFFF0u;
    SetTickSource([&] { return now; });
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    now += 0x20;   // wraps past 2^32
    EXPECT_EQ(GetTickCount(), 0x10u);
    EXPECT_EQ(uint32_t(GetTickCount() - 0xFFFFFFF0u), 0x20u);
    SetTickSource(nullptr);
    uint32_t a = GetTickCount();
    uint32_t b = GetTickCount();
    EXPECT_LE(uint32_t(b - a), 1000u);
}

} // namespace
} // namespace vcl
