// Cell templates: what the template path adds to a painted cell (DisplayText
// against the field's own text), and the walk over the form's components that
// RepaintGrid makes on every DefaultDrawing change.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cwfTmplt/cwfTemplate.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;

namespace {

class TStringTemplate : public cwf::TcwfTemplate {
    VCL_DECLARE_CLASS(TStringTemplate, cwf::TcwfTemplate)
public:
    explicit TStringTemplate(TComponent* AOwner) : cwf::TcwfTemplate(AOwner) {}
    bool SuitableColumn(TColumn* Column) override {
        return Column && Column->GetField() && Column->GetField()->GetDataType() == ftString;
    }
    bool HaveControl() override { return false; }
};

VCL_CLASS_INFO(TStringTemplate) {}

struct Scene {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TMemDataSet* data = nullptr;
    TDBGrid* grid = nullptr;
    TColumn* column = nullptr;
    TStringTemplate* tpl = nullptr;

    // Extra: plain components on the form besides the grid and the template.
    explicit Scene(int Extra) {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 600);
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        data = new TMemDataSet(form);
        data->GetFieldDefs().Add("Name", ftString, 20);
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new TDBGrid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 380, 260);
        grid->SetDataSource(source);
        column = grid->GetColumns()->Add();
        column->SetFieldName("Name");
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < 100; ++i) rows.push_back({"Name" + std::to_string(i)});
        data->CreateDataSet();
        data->LoadRecords(rows);
        data->First();
        for (int i = 0; i < Extra; ++i) new TComponent(form);
        tpl = new TStringTemplate(form);
    }
    ~Scene() {
        delete form;
        host.reset();
    }
};

void BM_FieldDisplayText(benchmark::State& state) {
    Scene s(0);
    TField* field = s.column->GetField();
    for (auto _ : state) benchmark::DoNotOptimize(field->GetDisplayText());
}
BENCHMARK(BM_FieldDisplayText);

void BM_TemplateDisplayText(benchmark::State& state) {
    Scene s(0);
    for (auto _ : state) benchmark::DoNotOptimize(s.tpl->DisplayText(s.column));
}
BENCHMARK(BM_TemplateDisplayText);

// The form is not shown, so the walk and the casts are what is timed.
void BM_RepaintGridWalk(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) s.tpl->RepaintGrid();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RepaintGridWalk)->Arg(10)->Arg(1000)->Complexity();

} // namespace

BENCHMARK_MAIN();
