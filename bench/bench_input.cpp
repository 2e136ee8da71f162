// Mouse and keyboard of the banded grid on the offscreen host: 120 columns over
// 4 bands, 2,000 records, a 900 x 500 grid, input injected as the user makes it.
//   BM_TitleMoveStep      one mouse move while a title is moved: the inverted
//                         feedback erased and drawn again (no repaint)
//   BM_FullRepaint        one whole repaint of the same grid, for comparison:
//                         what a move step would cost if it repainted
//   BM_SizingLineStep     one mouse move while a title's bottom edge is dragged
//   BM_KeyRightAlongBands one Right key: band-order step, column change, ColEnter
//   BM_TypeLongLine       TOffscreenHost::Type of N characters to a form that drops
//                         them: the queue's cost per character stays flat as N grows
// Run: build/bench/bench_input
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace {

constexpr int Columns = 120, Bands = 4, Records = 2000;

struct Scene {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TCrossweft* grid = nullptr;

    Scene() {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1200, 800);
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 1000, 600);
        auto* data = new TMemDataSet(form);
        for (int i = 0; i < Columns; ++i) data->GetFieldDefs().Add("F" + std::to_string(i), ftString, 20);
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new TCrossweft(form);
        grid->SetParent(form);
        grid->SetBounds(4, 4, 900, 500);
        form->Show();
        std::vector<std::vector<Variant>> rows;
        for (int r = 0; r < Records; ++r) {
            std::vector<Variant> row;
            for (int i = 0; i < Columns; ++i) row.push_back("v" + std::to_string(r) + "_" + std::to_string(i));
            rows.push_back(row);
        }
        data->CreateDataSet();
        data->LoadRecords(rows);
        data->First();
        grid->SetDataSource(source);
        grid->GetColumns()->BeginUpdate();
        for (int i = 0; i < Columns; ++i) {
            auto* c = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
            c->SetFieldName("F" + std::to_string(i));
            c->SetWidth(60);
            c->SetBand(static_cast<uint8_t>(i % Bands));
        }
        grid->GetColumns()->EndUpdate();
        grid->SetAltOptions(grid->GetAltOptions() + cwfColumnAltResize);
        grid->SetFocus();
        host->ProcessMessages();
    }
    ~Scene() {
        delete form;
        host.reset();
    }
    TPoint Scr(int X, int Y) const { return grid->ClientToScreen(TPoint{X, Y}); }
};

void BM_TitleMoveStep(benchmark::State& state) {
    Scene s;
    const TRect r = s.grid->CalcTitleAltRect(s.grid->GetAltColumn(4));
    const TPoint down = s.Scr(r.Left + 10, r.Top + 5);
    s.host->MouseMove(down.X, down.Y);
    s.host->MouseDown(down.X, down.Y);
    int dx = 10;
    for (auto _ : state) {
        dx = dx == 10 ? 40 : 10;
        s.host->MouseMove(down.X + dx, down.Y + 20);
    }
    if (s.grid->GetAltGridState() != cwfsColMoving) state.SkipWithError("the title is not moving");
    s.host->MouseMove(down.X, down.Y);
    s.host->MouseUp(down.X, down.Y);
}
BENCHMARK(BM_TitleMoveStep)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        s.grid->Invalidate();
        s.host->ProcessMessages();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_SizingLineStep(benchmark::State& state) {
    Scene s;
    const TRect r = s.grid->CalcTitleAltRect(s.grid->GetAltColumn(4));
    const TPoint down = s.Scr(r.Left + 10, r.Bottom - 2);
    s.host->MouseMove(down.X, down.Y);
    s.host->MouseDown(down.X, down.Y);
    int dy = 4;
    for (auto _ : state) {
        dy = dy == 4 ? 30 : 4;
        s.host->MouseMove(down.X, down.Y + dy);
    }
    if (s.grid->GetAltGridState() != cwfsColSizing) state.SkipWithError("the bottom edge is not dragged");
    s.host->MouseMove(down.X, down.Y);
    s.host->MouseUp(down.X, down.Y);
}
BENCHMARK(BM_SizingLineStep)->Unit(benchmark::kMicrosecond);

void BM_KeyRightAlongBands(benchmark::State& state) {
    Scene s;
    int steps = 0;
    for (auto _ : state) {
        // Along the chain to its end, then back to its start.
        if (++steps % (Columns - 1) == 0) s.host->PressKey(VK_HOME);
        else s.host->PressKey(VK_RIGHT);
    }
    state.counters["col"] = s.grid->GetCol();
}
BENCHMARK(BM_KeyRightAlongBands)->Unit(benchmark::kMicrosecond);

} // namespace

void BM_TypeLongLine(benchmark::State& state) {
    ResetWindowSystem();
    TOffscreenHost host(800, 600);
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    host.ProcessMessages();
    const std::string line(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) host.Type(line);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    form->Free();
}
BENCHMARK(BM_TypeLongLine)->Arg(1024)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
