#include "RegFixture.h"

namespace regtest {

using namespace vcl;

VCL_CLASS_INFO(TDateLikeTemplate) {}
VCL_CLASS_INFO(TNumberLikeTemplate) {}

bool TDateLikeTemplate::SuitableColumn(TColumn* Column) {
    TField* f = Column ? Column->GetField() : nullptr;
    return f && (f->GetDataType() == ftDate || f->GetDataType() == ftDateTime);
}

bool TNumberLikeTemplate::SuitableColumn(TColumn* Column) {
    TField* f = Column ? Column->GetField() : nullptr;
    return f && (f->GetDataType() == ftFloat || f->GetDataType() == ftInteger || f->GetDataType() == ftCurrency);
}

void RegFixture::SetUp() {
    ResetWindowSystem();
    host = std::make_unique<TOffscreenHost>(640, 480);
    cwf::RegisterCrossweftClasses();
    form = new TForm(nullptr);
    form->SetName("Form1");
    data = new TMemDataSet(form);
    data->SetName("Orders");
    data->GetFieldDefs().Add("Customer", ftString, 20);
    data->GetFieldDefs().Add("Shipped", ftDate, 0);
    data->GetFieldDefs().Add("Amount", ftFloat, 0);
    data->GetFieldDefs().Add("Due", ftDate, 0);
    data->CreateDataSet();
    data->LoadRecords({{Variant("Ann"), Variant(), Variant(1.5), Variant()}});
    source = new TDataSource(form);
    source->SetName("OrdersSource");
    source->SetDataSet(data);
    grid = new cwf::TCrossweft(form);
    grid->SetName("Crossweft1");
    grid->SetParent(form);
    grid->SetDataSource(source);
    designer = std::make_unique<TFormDesigner>(form);
    group = RunRegister(cwf::Register);
}

void RegFixture::TearDown() {
    UnregisterGroup(group);
    designer.reset();
    delete form;
    host.reset();
}

cwf::TcwfColumn* RegFixture::AddColumn(const char* Field, const char* Parent) {
    auto* c = static_cast<cwf::TcwfColumn*>(grid->GetColumns()->Add());
    c->SetFieldName(Field);
    if (Parent) c->SetParentName(Parent);
    return c;
}

std::unique_ptr<TPropertyEditor> RegFixture::Editor(const TDesignerSelections& Instances, const std::string& Name) {
    for (auto& e : GetComponentProperties(Instances, AllPropertyKinds(), designer.get()))
        if (SameText(e->GetName(), Name)) return std::move(e);
    return nullptr;
}

std::vector<std::string> RegFixture::Values(TPropertyEditor& Editor) {
    std::vector<std::string> v;
    Editor.GetValues([&v](const String& S) { v.push_back(S); });
    return v;
}

} // namespace regtest
