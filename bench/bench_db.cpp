// Data-access benchmarks: a TSqliteDataSet over a generated 1,000,000-row,
// 12-column table (made once in the build folder), and TMemDataSet navigation at three
// sizes. Per-call medians are measured call by call and reported as counters
// (median_us); Google Benchmark's own time is the mean.
//
//   BM_SqliteBrowseMemory   peak RSS after 10,000 records and after all of them
//   BM_SqliteOpenFirstWindow  connection + dataset + link (40 rows) + Open + read the window
//   BM_SqliteNext/Prior     MoveBy(+1) / MoveBy(-1) at the window's edge, so
//                           every call fetches a row, near the start, middle, end
//   BM_SqliteNextAndRead    MoveBy(+1) plus every field's DisplayText of the new record
//   BM_SqliteLast           Last from the first record
//   BM_SqliteRecordCountFirstCall  the COUNT(*) a scroll bar needs once per open
//   BM_SqliteLocateThenRecNo  Locate on the key, then RecNo (key arithmetic while
//                           the rowids have no gaps)
//   BM_MemMoveBy            TMemDataSet MoveBy(+1)/(-1) at 1e3, 1e5, 1e6 rows
// Run: build/bench/bench_db (the table is generated on the first run, ~10 s).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "vcl/db/MemDataSet.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/rtl/DateTime.h"

using namespace vcl;

namespace {

constexpr int64_t kRows = 1000000;
constexpr int kLinkRows = 40;   // a full-HD grid shows about 40 rows of 23 px
const char* const kPath = CW_BUILD_DIR "/bench-data/people-1m-v1.db";

void GenerateTable() {
    std::string tmp = std::string(kPath) + ".part";
    std::remove(tmp.c_str());
    TSqliteDatabase db(tmp, TSqliteOpenMode::ReadWriteCreate);
    db.Exec("PRAGMA journal_mode = OFF");
    db.Exec("CREATE TABLE People (ID INTEGER PRIMARY KEY, Name VARCHAR(30), City VARCHAR(20), Qty INT, "
            "Price REAL, Amount MONEY, Active BOOLEAN, Born DATE, Stamp DATETIME, At TIME, Notes TEXT, Code SMALLINT)");
    db.Exec("BEGIN");
    TSqliteStatement ins(db, "INSERT INTO People VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    const char* cities[] = {"Berlin", "Paris", "Lisbon", "Oslo", "Rome", "Vienna", "Prague"};
    for (int64_t i = 1; i <= kRows; ++i) {
        ins.Reset();
        ins.BindInt64(1, i);
        ins.BindText(2, "Person number " + std::to_string(i));
        ins.BindText(3, cities[i % 7]);
        ins.BindInt64(4, i % 1000);
        ins.BindDouble(5, static_cast<double>(i % 10000) / 7.0);
        ins.BindDouble(6, static_cast<double>(i % 100000) / 100.0);
        ins.BindInt64(7, i % 2);
        ins.BindText(8, DateTimeToIso(EncodeDate(1950, 1, 1) + static_cast<double>(i % 20000), ftDate));
        ins.BindText(9, DateTimeToIso(EncodeDate(2020, 1, 1) + static_cast<double>(i % 1000) + 0.25, ftDateTime));
        ins.BindText(10, DateTimeToIso(static_cast<double>(i % 86400) / 86400.0, ftTime));
        ins.BindText(11, i % 5 ? "a short note about this person" : "");
        ins.BindInt64(12, i % 30000);
        ins.Step();
    }
    db.Exec("COMMIT");
    std::rename(tmp.c_str(), kPath);
}

// Generated in a child process so its memory does not count in ours.
void EnsureTable() {
    struct stat st {};
    if (::stat(kPath, &st) == 0) return;
    ::mkdir(CW_BUILD_DIR "/bench-data", 0755);
    std::fprintf(stderr, "generating %s (1,000,000 rows, once)...\n", kPath);
    pid_t pid = fork();
    if (pid == 0) {
        try { GenerateTable(); } catch (const std::exception& e) { std::fprintf(stderr, "%s\n", e.what()); _exit(1); }
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "generation failed\n");
}

// Peak (VmHWM) or current (VmRSS) resident memory in MiB.
double ProcMiB(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct TReadingLink : TDataLink {};

// Everything one open dataset needs, as a grid would set it up.
struct TSqliteView {
    TComponent Owner{nullptr};
    TSqliteConnection* Conn;
    TSqliteDataSet* DS;
    TDataSource* Source;
    TReadingLink Link;
    TSqliteView() {
        Conn = new TSqliteConnection(&Owner);
        Conn->SetDatabaseName(kPath);
        DS = new TSqliteDataSet(&Owner);
        DS->SetConnection(Conn);
        DS->SetTableName("People");
        Source = new TDataSource(&Owner);
        Source->SetDataSet(DS);
        Link.SetDataSource(Source);
        Link.SetBufferCount(kLinkRows);
    }
    ~TSqliteView() { Link.SetDataSource(nullptr); }
    // What painting the window costs the dataset: every row's display texts.
    size_t ReadWindow() {
        size_t n = 0;
        int saved = Link.GetActiveRecord();
        for (int r = 0; r < Link.GetRecordCount(); ++r) {
            Link.SetActiveRecord(r);
            for (int f = 0; f < DS->GetFieldCount(); ++f) n += DS->GetFields()[f]->GetDisplayText().size();
        }
        Link.SetActiveRecord(saved);
        return n;
    }
};

template <class F>
double MedianMicros(std::vector<double>& samples, F&& call) {
    auto t0 = std::chrono::steady_clock::now();
    call();
    auto t1 = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    return samples.back();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_SqliteBrowseMemory(benchmark::State& state) {
    EnsureTable();
    for (auto _ : state) {
        ResetPeak();
        TSqliteView v;
        v.DS->Open();
        for (int i = 0; i < 10000; ++i) v.DS->Next();
        const double peak10k = ProcMiB("VmHWM:");
        while (!v.DS->GetEOF()) v.DS->Next();
        const double peakAll = ProcMiB("VmHWM:");
        state.counters["peak_10k_MiB"] = peak10k;
        state.counters["peak_all_MiB"] = peakAll;
        state.counters["ratio"] = peakAll / peak10k;
        state.counters["records"] = static_cast<double>(v.DS->GetRecNo());
    }
}
BENCHMARK(BM_SqliteBrowseMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SqliteOpenFirstWindow(benchmark::State& state) {
    EnsureTable();
    std::vector<double> samples;
    for (auto _ : state) {
        size_t n = 0;
        MedianMicros(samples, [&] {
            TSqliteView v;
            v.DS->Open();
            n = v.ReadWindow();
        });
        benchmark::DoNotOptimize(n);
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqliteOpenFirstWindow)->Unit(benchmark::kMicrosecond);

// Position: 0 near the start, 1 the middle, 2 near the end.
void PlaceAt(TSqliteView& v, int64_t where) {
    v.DS->Open();
    if (where == 1) v.DS->SetRecNo(kRows / 2);
    else if (where == 2) { v.DS->Last(); v.DS->MoveBy(-5000); }
    else v.DS->MoveBy(100);
}

void BM_SqliteNext(benchmark::State& state) {
    EnsureTable();
    TSqliteView v;
    PlaceAt(v, state.range(0));
    v.DS->MoveBy(kLinkRows);   // the current record sits on the window's last row
    std::vector<double> samples;
    int steps = 0;
    for (auto _ : state) {
        MedianMicros(samples, [&] { v.DS->MoveBy(1); });
        if (++steps == 2000) {   // stay in the same region of the table
            state.PauseTiming();
            v.DS->MoveBy(-2000);
            v.DS->MoveBy(kLinkRows);
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqliteNext)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SqlitePrior(benchmark::State& state) {
    EnsureTable();
    TSqliteView v;
    PlaceAt(v, state.range(0));
    v.DS->MoveBy(2000);
    v.DS->MoveBy(-kLinkRows);   // on the window's first row
    std::vector<double> samples;
    int steps = 0;
    for (auto _ : state) {
        MedianMicros(samples, [&] { v.DS->MoveBy(-1); });
        if (++steps == 2000) {
            state.PauseTiming();
            v.DS->MoveBy(2000);
            v.DS->MoveBy(-kLinkRows);
            steps = 0;
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqlitePrior)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SqliteNextAndRead(benchmark::State& state) {
    EnsureTable();
    TSqliteView v;
    PlaceAt(v, 1);
    v.DS->MoveBy(kLinkRows);
    std::vector<double> samples;
    size_t n = 0;
    for (auto _ : state) {
        MedianMicros(samples, [&] {
            v.DS->MoveBy(1);
            for (int f = 0; f < v.DS->GetFieldCount(); ++f) n += v.DS->GetFields()[f]->GetDisplayText().size();
        });
    }
    benchmark::DoNotOptimize(n);
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqliteNextAndRead)->Unit(benchmark::kMicrosecond);

void BM_SqliteLast(benchmark::State& state) {
    EnsureTable();
    TSqliteView v;
    v.DS->Open();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        v.DS->First();
        state.ResumeTiming();
        MedianMicros(samples, [&] { v.DS->Last(); });
    }
    state.counters["median_us"] = Median(samples);
    state.counters["recno"] = static_cast<double>(v.DS->GetRecNo());
}
BENCHMARK(BM_SqliteLast)->Unit(benchmark::kMicrosecond);

// What a grid's scroll bar asks for: the record count once per open, and
// the record number after a jump (both scan keys: reported, not targets).
void BM_SqliteRecordCountFirstCall(benchmark::State& state) {
    EnsureTable();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        auto* v = new TSqliteView;
        v->DS->Open();
        state.ResumeTiming();
        int64_t n = 0;
        MedianMicros(samples, [&] { n = v->DS->GetRecordCount(); });
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        delete v;
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqliteRecordCountFirstCall)->Unit(benchmark::kMillisecond);

// Arg: the record jumped to (by Locate on the key), then RecNo.
void BM_SqliteLocateThenRecNo(benchmark::State& state) {
    EnsureTable();
    TSqliteView v;
    v.DS->Open();
    v.DS->GetRecordCount();
    std::vector<double> samples;
    int64_t target = state.range(0);
    for (auto _ : state) {
        int64_t r = 0;
        MedianMicros(samples, [&] {
            v.DS->Locate("ID", Variant(static_cast<long long>(target)));
            r = v.DS->GetRecNo();
        });
        benchmark::DoNotOptimize(r);
        target = target == state.range(0) ? state.range(0) + 1000 : state.range(0);   // never already buffered
    }
    state.counters["median_us"] = Median(samples);
}
BENCHMARK(BM_SqliteLocateThenRecNo)->Arg(1000)->Arg(500000)->Arg(990000)->Unit(benchmark::kMicrosecond);

void BM_MemMoveBy(benchmark::State& state) {
    const int64_t rows = state.range(0);
    TComponent owner(nullptr);
    auto* ds = new TMemDataSet(&owner);
    ds->GetFieldDefs().Add("ID", ftLargeint);
    ds->GetFieldDefs().Add("Name", ftString, 30);
    ds->GetFieldDefs().Add("Price", ftFloat);
    ds->GetFieldDefs().Add("Born", ftDate);
    std::vector<std::vector<Variant>> data;
    data.reserve(static_cast<size_t>(rows));
    for (int64_t i = 0; i < rows; ++i)
        data.push_back({Variant(static_cast<long long>(i)), Variant("Person " + std::to_string(i)), Variant(i * 0.5),
                        Variant::FromDate(20000.0 + static_cast<double>(i % 1000))});
    ds->LoadRecords(data);
    data.clear();
    auto* source = new TDataSource(&owner);
    source->SetDataSet(ds);
    TReadingLink link;
    link.SetDataSource(source);
    link.SetBufferCount(kLinkRows);
    ds->Open();
    ds->SetRecNo(rows / 2);
    std::vector<double> samples;
    int dir = 1, steps = 0;
    for (auto _ : state) {
        MedianMicros(samples, [&] { ds->MoveBy(dir); });
        if (++steps == 1000) { dir = -dir; steps = 0; }
    }
    state.counters["median_us"] = Median(samples);
    link.SetDataSource(nullptr);
}
BENCHMARK(BM_MemMoveBy)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
