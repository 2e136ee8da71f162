#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Resources.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

struct PackageBitmap {
    const char* Name;
    int Width;
    int Height;
};

// Every bitmap the package loads by name, with the size its users draw it at.
const PackageBitmap kPackageBitmaps[] = {
    {"ARROWCOLLAPSED", 9, 9}, {"ARROWEXPANDED", 9, 9}, {"ICONCOLLAPSED", 9, 9},
    {"ICONEXPANDED", 9, 9},   {"SORTASCENDING", 9, 9}, {"SORTDESCENDING", 9, 9},
    {"PICTURECLEAR", 16, 14}, {"PICTURE", 16, 14},     {"MEMOCLEAR", 16, 14},
    {"MEMO", 16, 14},         {"TCROSSWEFT", 24, 24},  {"TCWFCALENDAR", 24, 24},
    {"TCWFNUMPAD", 24, 24},   {"TCWFCALCULATOR", 24, 24}, {"TCWFBOOLEAN", 24, 24},
    {"TCWFGRAPHIC", 24, 24},  {"TCWFMEMO", 24, 24},    {"TCWFPARENT", 24, 24},
};

void PrintTo(const PackageBitmap& b, std::ostream* os) { *os << b.Name; }

class PackageBitmapTest : public testing::TestWithParam<PackageBitmap> {};

TEST_P(PackageBitmapTest, IsCompiledInAndDecodesAtItsSize) {
    const PackageBitmap& expected = GetParam();
    TBitmap bitmap;
    bitmap.LoadFromResourceName(HInstance, expected.Name);
    EXPECT_EQ(bitmap.GetWidth(), expected.Width);
    EXPECT_EQ(bitmap.GetHeight(), expected.Height);
}

INSTANTIATE_TEST_SUITE_P(Package, PackageBitmapTest, testing::ValuesIn(kPackageBitmaps),
                         [](const testing::TestParamInfo<PackageBitmap>& info) { return std::string(info.param.Name); });

TEST(PackageBitmapTest, UnknownNameRaisesNamingIt) {
    TBitmap bitmap;
    try {
        bitmap.LoadFromResourceName(HInstance, "NOSUCHBITMAP");
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_NE(std::string(e.Message).find("NOSUCHBITMAP"), std::string::npos);
    }
}

} // namespace
} // namespace vcl
