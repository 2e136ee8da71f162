// A designed form with a banded grid over an in-memory table (a name, a date,
// an amount), test templates of two kinds, and the package's registrations
// linked in and made for each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cwfBands/cwfGrid.h"
#include "cwfReg/cwfReg.h"
#include "cwfTmplt/cwfTemplate.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/designer/Designer.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

namespace regtest {

// Suits columns of date fields, as a month-calendar drop-down does.
class TDateLikeTemplate : public cwf::TcwfTemplate {
    VCL_DECLARE_CLASS(TDateLikeTemplate, cwf::TcwfTemplate)
public:
    explicit TDateLikeTemplate(vcl::TComponent* AOwner) : cwf::TcwfTemplate(AOwner) {}
    bool SuitableColumn(vcl::TColumn* Column) override;
    bool HaveControl() override { return false; }
};

// Suits columns of numeric fields, as a calculator drop-down does.
class TNumberLikeTemplate : public cwf::TcwfTemplate {
    VCL_DECLARE_CLASS(TNumberLikeTemplate, cwf::TcwfTemplate)
public:
    explicit TNumberLikeTemplate(vcl::TComponent* AOwner) : cwf::TcwfTemplate(AOwner) {}
    bool SuitableColumn(vcl::TColumn* Column) override;
    bool HaveControl() override { return false; }
};

class RegFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A column of Field (may be "") with the parent named Parent (nullptr: none).
    cwf::TcwfColumn* AddColumn(const char* Field, const char* Parent = nullptr);
    // The inspector's editor of property Name for the instances; nullptr when not shown.
    std::unique_ptr<vcl::TPropertyEditor> Editor(const vcl::TDesignerSelections& Instances, const std::string& Name);
    static std::vector<std::string> Values(vcl::TPropertyEditor& Editor);

    std::unique_ptr<vcl::TOffscreenHost> host;
    vcl::TForm* form = nullptr;
    vcl::TMemDataSet* data = nullptr;
    vcl::TDataSource* source = nullptr;
    cwf::TCrossweft* grid = nullptr;
    std::unique_ptr<vcl::TFormDesigner> designer;
    int group = 0;
};

} // namespace regtest
