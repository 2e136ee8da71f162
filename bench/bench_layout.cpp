// The banded layout on a large grid: 1,000 columns over 10 bands with a
// three-level parent hierarchy (10 groups x 9 subgroups x 10 leaves).
//   BM_BandedLayout       the layout engine alone (what SetColumnAttributes runs
//                         for the columns, before mapping onto the base grid)
//   BM_BandedLayoutFlat   the same number of columns without a hierarchy
//   BM_SetColumnAttributes  one whole SetColumnAttributes of a TCrossweft with
//                         those columns: tab stops, the layout, title measures,
//                         the mapping onto the base grid
// Run: build/bench/bench_layout
#include <benchmark/benchmark.h>

#include <string>

#include "cwfBands/cwfColumn.h"
#include "cwfBands/cwfGrid.h"
#include "cwfBands/cwfLayout.h"
#include "vcl/graphics/Graphics.h"

using namespace vcl;
using namespace cwf;

namespace {

class BenchHost : public TDBGridColumnsHost {
public:
    TComponent Owner{nullptr};
    TComponent* ColumnsHostComponent() override { return &Owner; }
    TDataSet* ColumnsDataSet() override { return nullptr; }
    void ColumnsChanged(TColumn*) override {}
    int ColumnDefaultWidth(TColumn*) override { return 64; }
    TColor ColumnDefaultColor() override { return clWindow; }
    TColor TitleDefaultColor() override { return clBtnFace; }
    bool ColumnsReadOnly() override { return false; }
    TFont* ColumnDefaultFont() override { return nullptr; }
    TFont* TitleDefaultFont() override { return nullptr; }
};

TcwfColumn* AddColumn(TCollection& Columns, const std::string& Name, int Band, TcwfColumn* Parent) {
    auto* c = static_cast<TcwfColumn*>(Columns.Add());
    c->SetFieldName(Name);
    c->SetWidth(40 + static_cast<int>(Name.size()) * 3);
    c->SetBand(static_cast<uint8_t>(Band));
    if (Parent) c->SetParentColumn(Parent);
    return c;
}

void BuildHierarchy(TCollection& Columns) {
    Columns.BeginUpdate();
    for (int g = 0; g < 10; ++g) {
        TcwfColumn* group = AddColumn(Columns, "G" + std::to_string(g), 0, nullptr);
        for (int s = 0; s < 9; ++s) {
            TcwfColumn* sub = AddColumn(Columns, "S" + std::to_string(g) + "_" + std::to_string(s), (s % 2) * 5, group);
            for (int l = 0; l < 10; ++l)
                AddColumn(Columns, "L" + std::to_string(g) + "_" + std::to_string(s) + "_" + std::to_string(l), l % 5,
                          sub);
        }
    }
    Columns.EndUpdate();
}

void BM_BandedLayout(benchmark::State& state) {
    BenchHost host;
    TDBGridColumns columns(&host, TcwfColumn::StaticClass());
    BuildHierarchy(columns);
    TcwfLayoutParams params;
    TcwfLayoutResult result;
    for (auto _ : state) {
        result = TcwfLayoutEngine::Layout(&columns, params);
        benchmark::DoNotOptimize(result);
    }
    state.counters["columns"] = columns.GetCount();
    state.counters["bands"] = result.BandCount;
    state.counters["bandWidth"] = result.BandWidth;
}
BENCHMARK(BM_BandedLayout)->Unit(benchmark::kMicrosecond);

void BM_BandedLayoutFlat(benchmark::State& state) {
    BenchHost host;
    TDBGridColumns columns(&host, TcwfColumn::StaticClass());
    columns.BeginUpdate();
    for (int i = 0; i < 1000; ++i) AddColumn(columns, "F" + std::to_string(i), i % 10, nullptr);
    columns.EndUpdate();
    TcwfLayoutParams params;
    for (auto _ : state) benchmark::DoNotOptimize(TcwfLayoutEngine::Layout(&columns, params));
    state.counters["columns"] = columns.GetCount();
}
BENCHMARK(BM_BandedLayoutFlat)->Unit(benchmark::kMicrosecond);

// Exposes the layout entry point the base grid calls.
class BenchGrid : public TCrossweft {
public:
    explicit BenchGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    using TCustomCrossweft::SetColumnAttributes;
};

void BM_SetColumnAttributes(benchmark::State& state) {
    BenchGrid grid(nullptr);
    BuildHierarchy(*grid.GetColumns());
    grid.LayoutChanged();
    for (auto _ : state) grid.SetColumnAttributes();
    state.counters["columns"] = grid.GetColumns()->GetCount();
    state.counters["bands"] = grid.GetBandCount();
    state.counters["bandWidth"] = grid.GetBandWidth();
}
BENCHMARK(BM_SetColumnAttributes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
