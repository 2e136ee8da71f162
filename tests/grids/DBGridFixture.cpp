#include "DBGridFixture.h"

#include <filesystem>

using namespace vcl;

namespace gridtest {

void DBGridTest::SetUp() {
    ResetWindowSystem();
    host = std::make_unique<TOffscreenHost>(800, 600);
    RegisterControlsClasses();
    RegisterGridClasses();
    form = new TForm(nullptr);
    form->SetName("GridForm");
    form->SetCaption("People");
    form->SetBounds(20, 20, 520, 320);
    data = new TMemDataSet(form);
    data->GetFieldDefs().Add("ID", ftInteger);
    data->GetFieldDefs().Add("Name", ftString, 12);
    data->GetFieldDefs().Add("Price", ftFloat);
    source = new TDataSource(form);
    source->SetDataSet(data);
    grid = new TDBGrid(form);
    grid->SetName("Grid");
    grid->SetParent(form);
    grid->SetBounds(8, 8, 480, 250);
    grid->SetDataSource(source);
    grid->SetOnTitleClick([this](TColumn* c) { log.push_back("title " + c->GetFieldName()); });
    grid->SetOnCellClick([this](TColumn* c) { log.push_back("cell " + c->GetFieldName()); });
    form->Show();
    host->ProcessMessages();
}

void DBGridTest::Load(int Rows) {
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= Rows; ++i) rows.push_back({i, "Name" + std::to_string(i), i * 1.5});
    data->CreateDataSet();
    data->LoadRecords(rows);
    data->First();
    host->ProcessMessages();
}

void DBGridTest::TearDown() {
    delete form;
    host.reset();
}

std::string DBGridTest::ShotPath(const std::string& Name) {
    std::filesystem::path dir = std::filesystem::path(CW_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / Name).string();
}

} // namespace gridtest
