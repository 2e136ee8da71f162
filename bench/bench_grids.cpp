// TDBGrid over a 1,000,000-row SQLite table on a 1920 x 1080 offscreen
// screen: the cost of scrolling by one record (the window's pixels move, the
// new row is painted) and of a full repaint.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchTableGrid.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/controls/Forms.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"

using namespace vcl;

namespace {

struct Setup : benchsupport::TTableGrid {
    Setup()
        : TTableGrid(1920, 1080,
                     "CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(20), City VARCHAR(20), Price DOUBLE)",
                     "INSERT INTO People WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000) "
                     "SELECT x, 'Name' || x, 'City' || (x % 97), x * 1.5 FROM c") {
        Grid->SetFocus();
        Host->ProcessMessages();
        // To the last row on screen: every further Down scrolls by one record.
        for (int i = 1; i < Grid->GetRowCount() - 1; ++i) Host->PressKey(VK_DOWN);
    }
};

Setup& Shared() {
    static Setup s;
    return s;
}

void BM_ScrollOneRecord(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        s.Host->PressKey(VK_DOWN);   // key, scroll, paint of the new row
        if (s.Table->GetEOF()) {
            state.PauseTiming();
            s.Table->First();
            s.Host->ProcessMessages();
            state.ResumeTiming();
        }
    }
    state.counters["rows_on_screen"] = s.Grid->GetDataLink()->GetRecordCount();
}
BENCHMARK(BM_ScrollOneRecord)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    Setup& s = Shared();
    for (auto _ : state) {
        s.Grid->Invalidate();
        s.Host->ProcessMessages();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
