// Full repaints of a 1280 x 800 TDBGrid whose cells hold Latin text, and one whose
// cells hold CJK, Arabic, Hebrew and emoji text (shaped, reordered, fallback faces,
// colour glyphs). Both grids show the same number of rows and columns.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchTableGrid.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"

using namespace vcl;

namespace {

// Values: an SQL expression of x, the row number, for each of the three text columns.
struct Setup : benchsupport::TTableGrid {
    Setup(const char* name, const char* city, const char* note)
        : TTableGrid(1280, 800,
                     "CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(40), City VARCHAR(40), Note VARCHAR(60))",
                     std::string("INSERT INTO People WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                 "WHERE x < 2000) SELECT x, ") + name + ", " + city + ", " + note + " FROM c") {
        for (int i = 1; i <= 3; ++i) Grid->GetColumns()->GetItem(i)->SetWidth(380);
        Host->ProcessMessages();
    }
};

void Repaint(benchmark::State& state, Setup& s) {
    for (auto _ : state) {
        s.Grid->Invalidate();
        s.Host->ProcessMessages();
    }
}

void BM_FullRepaintLatin(benchmark::State& state) {
    Setup s("'Customer name ' || x", "'City of Springfield ' || (x % 97)",
            "'Delivered on time, invoice ' || x || ' paid in full'");
    Repaint(state, s);
}
BENCHMARK(BM_FullRepaintLatin)->Unit(benchmark::kMicrosecond);

void BM_FullRepaintWorldScripts(benchmark::State& state) {
    Setup s("CASE x % 3 WHEN 0 THEN '王小明 ' || x WHEN 1 THEN 'محمد عبد الله ' || x ELSE 'שלום עולם ' || x END",
            "CASE x % 3 WHEN 0 THEN '北京市 東京都 서울' WHEN 1 THEN 'القاهرة الجديدة' ELSE 'ירושלים 😀🎉' END",
            "CASE x % 3 WHEN 0 THEN '注文は時間通りに届きました 👍🏽 ' || x "
            "WHEN 1 THEN 'تم التسليم في الموعد ' || x || ' 🚚' ELSE 'Order אבג ' || x || ' 😀 done' END");
    Repaint(state, s);
}
BENCHMARK(BM_FullRepaintWorldScripts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
