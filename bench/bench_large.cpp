// The banded grid on the samples' orders table at 100 million rows (the target
// sample-orders-100m; 10 million with sample-orders-10m when the larger one is
// missing; CW_LARGE_DB names another file), 1280 x 800, the same layout as the
// Qt comparison. The page cache is warm: each figure is taken after one
// untimed round of the same steps.
//
//   BM_FirstFrame         a fresh form, connection and dataset shown and painted
//                         (open to the first frame in the window's surface)
//   BM_JumpToLastCold     Ctrl+End in a freshly shown view
//   BM_ThumbToMiddle      the scroll bar's thumb dragged to the middle of its track
//                         once the count is in (press, move, release)
//   BM_InputDuringCount   a freshly shown view posts keys (Down, Page Down, Up,
//                         Page Up, Ctrl+End, Ctrl+Home) and moves the virtual clock
//                         16 ms between them while the worker counts, for up to
//                         CW_COUNT_SECONDS (60): the longest wait (max_ms), p99,
//                         p99.9, how many waited over 16 ms, and the most
//                         processor time one input took (max_cpu_ms: a wait far
//                         above it is the loaded machine's, not the grid's)
//   peak_MiB              this process's peak resident size (VmHWM) after each run
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/Sqlite.h"
#include "vcl/hosts/OffscreenHost.h"

using namespace vcl;
using namespace cwf;

namespace {

namespace fs = std::filesystem;

std::string LargeDb() {
    if (const char* e = std::getenv("CW_LARGE_DB")) return e;
    for (const char* name : {"orders-100m.db", "orders-10m.db"}) {
        fs::path p = fs::path(CW_BUILD_DIR) / "samples" / name;
        if (fs::exists(p)) return p.string();
    }
    return {};
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// This thread's processor time: an input that waited long while its thread
// worked little waited for the machine, not for the grid.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

double PeakMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double v = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) v = std::strtod(line + 6, nullptr) / 1024.0;
    std::fclose(f);
    return v;
}

const char* const kColumns[] = {"id", "customer", "city", "product", "qty", "price",
                                "total", "ordered", "shipped", "notes", "discount", "status"};

struct LargeView {
    std::unique_ptr<TOffscreenHost> Host;
    TForm* Form = nullptr;
    TSqliteDataSet* Table = nullptr;
    TCrossweft* Grid = nullptr;

    explicit LargeView(const std::string& Db) {
        ResetWindowSystem();
        RegisterControlsClasses();
        RegisterCrossweftClasses();
        Host = std::make_unique<TOffscreenHost>(1280, 800);
        Form = new TForm(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 1280, 800);
        auto* connection = new TSqliteConnection(Form);
        connection->SetDatabaseName(Db);
        connection->SetReadOnly(true);
        Table = new TSqliteDataSet(Form);
        Table->SetConnection(connection);
        Table->SetTableName("orders");
        auto* source = new TDataSource(Form);
        source->SetDataSet(Table);
        Grid = new TCrossweft(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        Grid->SetReadOnly(true);
        for (TFont* font : {Grid->GetFont(), Grid->GetTitleFont()}) {
            font->SetName("DejaVu Sans");
            font->SetHeight(-17);
        }
        Grid->SetAltOptions(Grid->GetAltOptions() + cwfStripedRows);
        for (const char* name : kColumns) {
            auto* c = static_cast<TcwfColumn*>(Grid->GetColumns()->Add());
            c->SetFieldName(name);
            c->SetWidth(100);
        }
        Grid->SetDataSource(source);
        Form->Show();
        Table->Open();
        Grid->SetBandHeights(0, 31);
        Form->SetActiveControl(Grid);
        Host->ProcessMessages();
    }
    ~LargeView() {
        delete Form;
        Host.reset();
    }
    // Moves the virtual clock until the worker's count is in (false after Seconds).
    bool AwaitCount(double Seconds) {
        const double end = NowMs() + Seconds * 1000;
        while (!Table->GetRecordCountKnown() && NowMs() < end) Host->Advance(16);
        Host->Advance(16);
        return Table->GetRecordCountKnown();
    }
};

bool HaveDb(benchmark::State& State, std::string& Db) {
    Db = LargeDb();
    if (!Db.empty()) return true;
    State.SkipWithError("no large table: cmake --build build-bench --target sample-orders-100m (or -10m)");
    return false;
}

void Report(benchmark::State& State, std::vector<double> Ms) {
    std::sort(Ms.begin(), Ms.end());
    if (!Ms.empty()) {
        State.counters["median_ms"] = Ms[Ms.size() / 2];
        State.counters["max_ms"] = Ms.back();
    }
    State.counters["peak_MiB"] = PeakMiB();
    State.SetLabel(fs::path(LargeDb()).filename().string());
}

void BM_FirstFrame(benchmark::State& State) {
    std::string db;
    if (!HaveDb(State, db)) return;
    { LargeView warm(db); }
    std::vector<double> ms;
    for (auto _ : State) {
        const double t0 = NowMs();
        LargeView v(db);
        const double dt = NowMs() - t0;
        State.SetIterationTime(dt / 1000);
        ms.push_back(dt);
    }
    Report(State, ms);
}

void BM_JumpToLastCold(benchmark::State& State) {
    std::string db;
    if (!HaveDb(State, db)) return;
    {
        LargeView warm(db);
        warm.Host->PressKey(VK_END, {ssCtrl});
    }
    std::vector<double> ms;
    for (auto _ : State) {
        State.PauseTiming();
        LargeView v(db);
        State.ResumeTiming();
        const double t0 = NowMs();
        v.Host->PressKey(VK_END, {ssCtrl});
        const double dt = NowMs() - t0;
        State.SetIterationTime(dt / 1000);
        ms.push_back(dt);
        if (!v.Table->GetEOF()) State.SkipWithError("Ctrl+End did not reach the last record");
    }
    Report(State, ms);
}

void BM_ThumbToMiddle(benchmark::State& State) {
    std::string db;
    if (!HaveDb(State, db)) return;
    LargeView v(db);
    if (!v.AwaitCount(600)) {
        State.SkipWithError("the count did not come in 10 minutes");
        return;
    }
    const HWND h = v.Grid->GetHandle();
    TRect win;
    GetWindowRect(h, win);
    std::vector<double> ms;
    int64_t middle = 0;
    for (int round = -1; State.KeepRunning();) {
        State.PauseTiming();
        v.Host->PressKey(VK_HOME, {ssCtrl});
        const TScrollBarParts parts = GetScrollBarParts(h, SB_VERT);
        const int x = win.Left + (parts.Thumb.Left + parts.Thumb.Right) / 2;
        const int y0 = win.Top + (parts.Thumb.Top + parts.Thumb.Bottom) / 2;
        const int y1 = win.Top + (parts.Track.Top + parts.Track.Bottom) / 2;
        State.ResumeTiming();
        const double t0 = NowMs();
        v.Host->MouseDown(x, y0);
        v.Host->MouseMove(x, y1);
        v.Host->MouseUp(x, y1);
        const double dt = NowMs() - t0;
        State.SetIterationTime(dt / 1000);
        if (++round > 0) ms.push_back(dt);
        middle = v.Table->GetRecNo();
    }
    const int64_t n = v.Table->GetRecordCount();
    if (middle < n * 4 / 10 || middle > n * 6 / 10) State.SkipWithError("the drag did not reach the middle");
    State.counters["records"] = double(n);
    Report(State, ms);
}

void BM_InputDuringCount(benchmark::State& State) {
    std::string db;
    if (!HaveDb(State, db)) return;
    const double seconds = std::getenv("CW_COUNT_SECONDS") ? std::atof(std::getenv("CW_COUNT_SECONDS")) : 60;
    std::vector<double> ms;
    double cpuMax = 0;   // the most processor time one input took on this thread
    double countMs = 0;
    bool counted = false;
    for (auto _ : State) {
        LargeView v(db);
        const WORD keys[] = {VK_DOWN, VK_NEXT, VK_UP, VK_PRIOR, VK_END, VK_HOME};
        const double start = NowMs();
        for (int i = 0; !v.Table->GetRecordCountKnown() && NowMs() - start < seconds * 1000; ++i) {
            const WORD key = keys[i % 6];
            const double t0 = NowMs(), c0 = ThreadCpuMs();
            v.Host->PressKey(key, key == VK_END || key == VK_HOME ? TShiftState{ssCtrl} : TShiftState{});
            v.Host->Advance(16);   // timers due meanwhile, the count's poll among them
            ms.push_back(NowMs() - t0);
            cpuMax = std::max(cpuMax, ThreadCpuMs() - c0);
        }
        countMs = NowMs() - start;
        counted = v.Table->GetRecordCountKnown();
        State.SetIterationTime(countMs / 1000);
    }
    State.counters["inputs"] = double(ms.size());
    State.counters["max_cpu_ms"] = cpuMax;
    State.counters["over_16ms"] = double(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 16; }));
    if (!ms.empty()) {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        State.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
        State.counters["p999_ms"] = sorted[sorted.size() * 999 / 1000];
    }
    State.counters["count_ms"] = countMs;
    State.counters["counted"] = counted ? 1 : 0;
    Report(State, ms);
}

} // namespace

BENCHMARK(BM_FirstFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpToLastCold)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbToMiddle)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputDuringCount)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
