// Cell templates: what the template path adds to a painted cell (DisplayText
// against the field's own text), the walk over the form's components that
// RepaintGrid makes on every DefaultDrawing change, and a whole grid of check
// boxes and parent summaries against the same grid of plain text.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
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


// A full repaint of a 1280 x 800 banded grid whose every visible record has
// two check-box columns and a collapsed parent showing its children's
// summary, beside the same grid with plain text in those columns.
struct BandedScene {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    cwf::TCrossweft* grid = nullptr;

    explicit BandedScene(bool Templates) {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1280, 800);
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 1280, 800);
        auto* data = new TMemDataSet(form);
        for (const char* name : {"Name", "Group", "City", "Code", "Note"}) data->GetFieldDefs().Add(name, ftString, 20);
        data->GetFieldDefs().Add("Paid", ftBoolean);
        data->GetFieldDefs().Add("Shipped", ftBoolean);
        std::vector<std::vector<Variant>> rows;
        for (int i = 0; i < 200; ++i) {
            const std::string n = std::to_string(i);
            rows.push_back({"Name" + n, "Group" + n, "City" + n, "C" + n, "Note " + n, Variant(i % 3 == 0),
                            i % 5 == 0 ? Variant::Null() : Variant(i % 2 == 0)});
        }
        data->CreateDataSet();
        data->LoadRecords(rows);
        data->First();
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new cwf::TCrossweft(form);
        grid->SetParent(form);
        grid->SetAlign(alClient);
        auto* check = new cwf::TcwfBoolean(form);
        check->SetAllowNull(true);
        auto* summary = new cwf::TcwfParent(form);
        auto add = [&](const char* Field, int Width, const char* Parent = nullptr) {
            auto* c = static_cast<cwf::TcwfColumn*>(grid->GetColumns()->Add());
            c->SetFieldName(Field);
            c->SetWidth(Width);
            if (Parent) c->SetParentName(Parent);
            return c;
        };
        add("Name", 200);
        cwf::TcwfColumn* paid = add("Paid", 80);
        cwf::TcwfColumn* shipped = add("Shipped", 80);
        cwf::TcwfColumn* group = add("Group", 300);
        add("City", 150, "Group");
        add("Code", 150, "Group");
        add("Note", 400);
        group->SetExpanded(false);
        if (Templates) {
            paid->SetTemplate(check);
            shipped->SetTemplate(check);
            group->SetTemplate(summary);
        }
        grid->SetDataSource(source);
        form->Show();
        host->ProcessMessages();
    }
    ~BandedScene() {
        delete form;
        host.reset();
    }
};

void FullRepaint(benchmark::State& state, bool Templates) {
    BandedScene s(Templates);
    for (auto _ : state) {
        s.grid->Invalidate();
        s.host->ProcessMessages();
    }
    state.counters["records_on_screen"] = s.grid->GetDataLink()->GetRecordCount();
}

void BM_RepaintPlainColumns(benchmark::State& state) { FullRepaint(state, false); }
BENCHMARK(BM_RepaintPlainColumns)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_RepaintCheckBoxesAndSummary(benchmark::State& state) { FullRepaint(state, true); }
BENCHMARK(BM_RepaintCheckBoxesAndSummary)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
