// The component palette: pages and buttons in registration order.
#include "DesignFixture.h"

namespace designtest {
namespace {

using namespace vcl;

std::vector<std::string> Names(const std::vector<TClass>& Classes) {
    std::vector<std::string> n;
    for (TClass c : Classes) n.push_back(c->ClassName());
    return n;
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignTestClasses(); }
    void TearDown() override { UnregisterGroup(group); }
    void Register(const std::function<void()>& Proc) { group = RunRegister(Proc); }
    int group = -1;
};

TEST_F(PaletteTest, PagesAndButtonsKeepTheirOrder) {
    Register([] {
        RegisterComponents("Samples", {TTarget::StaticClass(), TSample::StaticClass()});
        RegisterComponents("Others", {TOtherTarget::StaticClass()});
        RegisterComponents("samples", {TSampleChild::StaticClass(), TTarget::StaticClass()});
    });
    auto pages = GetPalettePages();
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(pages.end() - 2, pages.end()), (std::vector<std::string>{"Samples", "Others"}));
    EXPECT_EQ(Names(GetPaletteClasses("Samples")), (std::vector<std::string>{"TTarget", "TSample", "TSampleChild"}));
    EXPECT_EQ(FindPalettePage(TOtherTarget::StaticClass()), "Others");
}

TEST_F(PaletteTest, RefusedRegistrationsAddNothing) {
    Register([] {
        EXPECT_THROW(RegisterComponents("", {TTarget::StaticClass()}), EDesignError);
        EXPECT_THROW(RegisterComponents("Bad", {TTarget::StaticClass(), TLook::StaticClass()}), EDesignError);
    });
    EXPECT_EQ(FindPalettePage(TTarget::StaticClass()), "");
    EXPECT_TRUE(GetPaletteClasses("Bad").empty());
}

TEST_F(PaletteTest, AGroupTakesItsPageAndTheClassesItRegisteredAway) {
    UnRegisterClass(TOtherTarget::StaticClass());
    Register([] { RegisterComponents("Transient", {TOtherTarget::StaticClass(), TTarget::StaticClass()}); });
    EXPECT_EQ(GetClass("TOtherTarget"), TOtherTarget::StaticClass());
    UnregisterGroup(group);
    group = -1;
    EXPECT_TRUE(GetPaletteClasses("Transient").empty());
    EXPECT_EQ(GetClass("TOtherTarget"), nullptr);
    // Registered for form files before the palette had it: stays.
    EXPECT_EQ(GetClass("TTarget"), TTarget::StaticClass());
}

TEST_F(PaletteTest, ClassWithoutABitmapResourceHasNone) {
    TBitmap bitmap;
    EXPECT_FALSE(LoadPaletteBitmap(TTarget::StaticClass(), bitmap));
    EXPECT_TRUE(bitmap.GetEmpty());
}

} // namespace
} // namespace designtest
