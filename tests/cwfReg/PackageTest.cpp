// The package module loaded with dlopen, as the designer loads it, beside
// packages that must be refused. This program does not link the package's
// registrations: whatever is registered came from the module.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Forms.h"
#include "vcl/designer/Designer.h"
#include "vcl/graphics/Resources.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

// Counted by the counting package's Register.
extern "C" {
__attribute__((visibility("default"))) int cwTestRegisterCalls = 0;
}

namespace regtest {
namespace {

using namespace vcl;
using namespace cwf;

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(640, 480);
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetName("Form1");
        grid = new TCrossweft(form);
        grid->SetName("Crossweft1");
        grid->SetParent(form);
        designer = std::make_unique<TFormDesigner>(form);
    }
    void TearDown() override {
        for (const TPackage& p : GetLoadedPackages()) UnloadPackage(p.FileName);
        designer.reset();
        delete form;
        host.reset();
    }
    // The message of the EPackageError that loading FileName raises.
    static std::string Refusal(const char* FileName) {
        try {
            LoadPackage(FileName);
        } catch (const EPackageError& e) {
            return e.Message;
        }
        ADD_FAILURE() << FileName << " was loaded";
        return "";
    }
    bool PackageEditsTheGrid() {
        auto editor = GetComponentEditor(grid, designer.get());
        return editor->GetVerbCount() == 1 && editor->GetVerb(0) == "Co&lumns Editor...";
    }

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TCrossweft* grid = nullptr;
    std::unique_ptr<TFormDesigner> designer;
};

TEST_F(PackageTest, LoadedPackageRegistersThePageEditorsAndDescription) {
    TPackage package = LoadPackage(CW_PACKAGE_CWFREG);
    EXPECT_EQ(package.Description, "Crossweft");
    EXPECT_EQ(package.FileName, std::filesystem::canonical(CW_PACKAGE_CWFREG).string());
    std::vector<TClass> page = GetPaletteClasses("Crossweft");
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page[0], TCrossweft::StaticClass());
    EXPECT_TRUE(PackageEditsTheGrid());

    auto* a = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
    a->SetFieldName("A");
    auto* b = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
    b->SetFieldName("B");
    int found = 0;
    for (auto& e : GetComponentProperties({b}, AllPropertyKinds(), designer.get())) {
        if (e->GetName() != "ParentName") continue;
        ++found;
        std::vector<std::string> values;
        e->GetValues([&](const String& S) { values.push_back(S); });
        EXPECT_EQ(values, std::vector<std::string>{"A"});
        EXPECT_EQ(e->GetAttributes(), TPropertyAttributes{paValueList});
    }
    EXPECT_EQ(found, 1);

    GetComponentEditor(grid, designer.get())->ExecuteVerb(0);
    EXPECT_TRUE(designer->FindCollectionEditor(grid->GetColumns()));
}

TEST_F(PackageTest, RegisterRunsOncePerLoad) {
    cwTestRegisterCalls = 0;
    LoadPackage(CW_PACKAGE_COUNTING);
    LoadPackage(CW_PACKAGE_COUNTING);
    EXPECT_EQ(cwTestRegisterCalls, 1);
    EXPECT_EQ(GetLoadedPackages().size(), 1u);
    UnloadPackage(CW_PACKAGE_COUNTING);
    LoadPackage(CW_PACKAGE_COUNTING);
    EXPECT_EQ(cwTestRegisterCalls, 2);
}

TEST_F(PackageTest, UnloadingTakesTheRegistrationsAndResourcesAway) {
    LoadPackage(CW_PACKAGE_CWFREG);
    UnloadPackage(CW_PACKAGE_CWFREG);
    EXPECT_TRUE(GetLoadedPackages().empty());
    EXPECT_TRUE(GetPaletteClasses("Crossweft").empty());
    EXPECT_FALSE(PackageEditsTheGrid());
    TResourceBlob blob;
    EXPECT_FALSE(FindResourceData("DESCRIPTION", blob));
    EXPECT_NE(GetClass("TCrossweft"), nullptr);   // the program's own registration stays
    try {
        UnloadPackage(CW_PACKAGE_CWFREG);
        FAIL() << "unloaded twice";
    } catch (const EPackageError& e) {
        EXPECT_NE(e.Message.find("is not loaded"), std::string::npos) << e.Message;
    }
    LoadPackage(CW_PACKAGE_CWFREG);
    EXPECT_TRUE(PackageEditsTheGrid());
}

TEST_F(PackageTest, PackageWithoutRegisterIsRefused) {
    std::string why = Refusal(CW_PACKAGE_NOREGISTER);
    EXPECT_NE(why.find("has no Register procedure"), std::string::npos) << why;
    EXPECT_NE(why.find("NoRegister"), std::string::npos) << why;
    EXPECT_TRUE(GetLoadedPackages().empty());
}

TEST_F(PackageTest, PackageWhoseRegisterRaisesIsRefusedAndLeavesNothing) {
    std::string why = Refusal(CW_PACKAGE_RAISING);
    EXPECT_NE(why.find("Register failed: the broken package gives up"), std::string::npos) << why;
    EXPECT_TRUE(GetLoadedPackages().empty());
    EXPECT_TRUE(GetPaletteClasses("Broken").empty());
    EXPECT_EQ(GetClass("TcwfTemplateBase"), nullptr);
    EXPECT_EQ(FindRegisteredEditor(GetPropInfo(TCrossweft::StaticClass(), "Hint"), TCrossweft::StaticClass()), nullptr);
    TResourceBlob blob;
    EXPECT_FALSE(FindResourceData("BROKENRESOURCE", blob));

    // The designer goes on: the good package loads and works.
    LoadPackage(CW_PACKAGE_CWFREG);
    EXPECT_TRUE(PackageEditsTheGrid());
    TComponent* made = designer->CreateComponent(GetPaletteClasses("Crossweft")[0]);
    EXPECT_EQ(made->GetName(), "Crossweft2");
}

TEST_F(PackageTest, UnloadableFilesAreRefusedWithTheLoadersReason) {
    std::string unresolved = Refusal(CW_PACKAGE_UNRESOLVED);
    EXPECT_NE(unresolved.find("Cannot load package"), std::string::npos) << unresolved;
    EXPECT_NE(unresolved.find("cw_no_such_function_anywhere"), std::string::npos) << unresolved;
    std::string missing = Refusal("no-such-dir/libnothing.so");
    EXPECT_NE(missing.find("Cannot load package"), std::string::npos) << missing;
    EXPECT_NE(missing.find("libnothing.so"), std::string::npos) << missing;
    EXPECT_TRUE(GetLoadedPackages().empty());
}

} // namespace
} // namespace regtest
