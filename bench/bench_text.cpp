// Full repaints of a 1280 x 800 TDBGrid whose cells hold Latin text, and one whose
// cells hold CJK, Arabic, Hebrew and emoji text (shaped, reordered, fallback faces,
// colour glyphs). Both grids show the same number of rows and columns.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "vcl/controls/Controls.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"

using namespace vcl;

namespace {

struct Setup {
    std::string Path;
    std::unique_ptr<TOffscreenHost> Host;
    TForm* Form = nullptr;
    TDBGrid* Grid = nullptr;

    // Values: an SQL expression of x, the row number, for each of the three text columns.
    Setup(const char* name, const char* city, const char* note) {
        char file[] = "/tmp/cw_bench_text_XXXXXX";
        int fd = mkstemp(file);
        if (fd >= 0) close(fd);
        Path = file;
        std::remove(Path.c_str());
        ResetWindowSystem();
        Host = std::make_unique<TOffscreenHost>(1280, 800);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 1280, 800);
        auto* conn = new TSqliteConnection(Form);
        conn->SetDatabaseName(Path);
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(40), City VARCHAR(40), Note VARCHAR(60))");
        conn->ExecSQL(std::string("INSERT INTO People WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                  "WHERE x < 2000) SELECT x, ") + name + ", " + city + ", " + note + " FROM c");
        auto* table = new TSqliteDataSet(Form);
        table->SetConnection(conn);
        table->SetTableName("People");
        auto* source = new TDataSource(Form);
        source->SetDataSet(table);
        Grid = new TDBGrid(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetDataSource(source);
        Form->Show();
        table->Open();
        for (int i = 1; i <= 3; ++i) Grid->GetColumns()->GetItem(i)->SetWidth(380);
        Host->ProcessMessages();
    }
    ~Setup() {
        delete Form;
        Host.reset();
        std::remove(Path.c_str());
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
