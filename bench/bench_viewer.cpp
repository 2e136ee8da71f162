// The viewer program from process start: `crossweft render` on the sample
// (and on a 1,000,000-row orders database when one is there) at 1280 x 800.
//
// FirstFrame*: the time from just before execv to the first painted frame,
// the way the Qt peer measures its start (../shared/peers/qt/README.md, "d.
// start to first frame"): the child takes the clock right before execv and
// writes it to a pipe; the viewer writes the clock to the same pipe once its
// first frame is painted (CROSSWEFT_FIRST_FRAME_FD, Viewer.cpp), before the PNG
// is encoded. peak_MiB is the child's peak resident size over the whole run
// (the PNG encoding included).
// FirstFramePhotos / FirstFramePhotoIcons: the same for a form of 20 records
// with a 1600 x 1200 JPEG each (PhotoDb.h), as pictures and as icons.
// WholeProcess*: fork to exit, with the PNG. Two baselines make it readable:
// the process doing nothing (`crossweft --help`) and the PNG encoding alone.
//
// Sort* / Step* / JumpToEnd*: in-process, a session on the 1,000,000-row
// database (read-only) at 1280 x 800 on the offscreen host; each time is one
// user action until its frame is painted. Arg 0: the table's order; 1: sorted
// by customer (indexed, orders_customer); 2: sorted by city (no index: every
// page is a scan of the table, so the cost grows with the table's size).
//
// The viewer is found beside this program's build folder (../apps/crossweft/
// crossweft), the databases in ../samples/ (orders-1m.db: build the target
// sample-orders-1m) or at /tmp/peerbench/shop.db (the Qt peer's).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/crossweft/Viewer.h"
#include "apps/crossweft/ViewerCommands.h"
#include "bench/PhotoDb.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/controls/Forms.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/Colors.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path Viewer() { return BuildDir() / "apps" / "crossweft" / "crossweft"; }

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct TRunResult {
    bool Ok = false;
    long PeakKiB = 0;
    double FirstFrameSeconds = -1;   // < 0: no mark came
};

// Runs the viewer with Args, stdout and stderr to /dev/null.
TRunResult RunViewer(const std::vector<std::string>& Args) {
    TRunResult result;
    const std::string exe = Viewer().string();
    int marks[2];
    if (pipe(marks) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        close(marks[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("CROSSWEFT_FIRST_FRAME_FD", std::to_string(marks[1]).c_str(), 1);
        std::vector<std::string> copy = Args;
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string t0 = std::to_string(MonotonicNs()) + "\n";
        if (write(marks[1], t0.data(), t0.size()) != ssize_t(t0.size())) _exit(126);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(marks[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(marks[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(marks[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return result;
    result.PeakKiB = usage.ru_maxrss;
    result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    long long t0 = 0, t1 = 0;
    if (std::sscanf(text.c_str(), "%lld\n%lld", &t0, &t1) == 2 && t1 >= t0) result.FirstFrameSeconds = double(t1 - t0) / 1e9;
    return result;
}

bool ViewerBuilt(benchmark::State& State) {
    if (fs::exists(Viewer())) return true;
    State.SkipWithError(("the viewer is not built: " + Viewer().string()).c_str());
    return false;
}

std::vector<std::string> RenderArgs(const fs::path& Db, const std::string& Form = "", const std::string& Table = "") {
    const std::string out = (fs::temp_directory_path() / "cw_bench_viewer.png").string();
    std::vector<std::string> args{"render", "--db", Db.string(), "--out", out, "--size", "1280x800"};
    if (!Form.empty()) args.insert(args.end(), {"--form", Form});
    if (!Table.empty()) args.insert(args.end(), {"--table", Table});
    return args;
}

void WholeProcess(benchmark::State& State, const std::vector<std::string>& Args) {
    if (!ViewerBuilt(State)) return;
    long peak = 0;
    for (auto _ : State) {
        const TRunResult r = RunViewer(Args);
        if (!r.Ok) {
            State.SkipWithError("the viewer failed");
            return;
        }
        peak = std::max(peak, r.PeakKiB);
    }
    State.counters["peak_MiB"] = double(peak) / 1024.0;
}

void FirstFrame(benchmark::State& State, const fs::path& Db, const std::string& Form = "",
                const std::string& Table = "") {
    if (!ViewerBuilt(State)) return;
    if (!fs::exists(Db)) {
        State.SkipWithError(("no database at " + Db.string()).c_str());
        return;
    }
    long peak = 0;
    for (auto _ : State) {
        const TRunResult r = RunViewer(RenderArgs(Db, Form, Table));
        if (!r.Ok || r.FirstFrameSeconds < 0) {
            State.SkipWithError(r.Ok ? "the viewer marked no first frame" : "the viewer failed");
            return;
        }
        State.SetIterationTime(r.FirstFrameSeconds);
        peak = std::max(peak, r.PeakKiB);
    }
    State.counters["peak_MiB"] = double(peak) / 1024.0;
}

fs::path SampleDb() { return BuildDir() / "samples" / "shop.db"; }
fs::path PeerDb() { return "/tmp/peerbench/shop.db"; }

void BM_FirstFrameSample(benchmark::State& State) { FirstFrame(State, SampleDb()); }
void BM_FirstFrameSampleForm(benchmark::State& State) {
    FirstFrame(State, SampleDb(), (fs::path(CW_SOURCE_DIR) / "samples" / "orders.dfm").string());
}
void BM_FirstFrameOrders1M(benchmark::State& State) { FirstFrame(State, BuildDir() / "samples" / "orders-1m.db"); }
void BM_FirstFramePeerDb(benchmark::State& State) { FirstFrame(State, PeerDb()); }

// 20 records on screen, each with a 1600 x 1200 JPEG (PhotoDb.h), shown as
// pictures and, for comparison, as icons: the pictures are decoded cold.
struct TPhotoFiles {
    fs::path Dir;
    bool Ok = false;
    TPhotoFiles() {
        char dir[] = "/tmp/cw_bench_photos_XXXXXX";
        if (!mkdtemp(dir)) return;
        Dir = dir;
        Ok = benchphotos::MakePhotoDb((Dir / "photos.db").string(), 60);
        for (const char* style : {"bdsAll", "bdsNone"}) {
            std::FILE* f = std::fopen((Dir / (std::string(style) + ".dfm")).c_str(), "w");
            const std::string text = benchphotos::PhotoForm(style);
            Ok = Ok && f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
            if (f) std::fclose(f);
        }
    }
    ~TPhotoFiles() {
        if (!Dir.empty()) fs::remove_all(Dir);
    }
};
void FirstFramePhotos(benchmark::State& State, const char* Style) {
    static TPhotoFiles files;
    if (!files.Ok) {
        State.SkipWithError("the photo database could not be made");
        return;
    }
    FirstFrame(State, files.Dir / "photos.db", (files.Dir / (std::string(Style) + ".dfm")).string(), "photos");
}
void BM_FirstFramePhotos(benchmark::State& State) { FirstFramePhotos(State, "bdsAll"); }
void BM_FirstFramePhotoIcons(benchmark::State& State) { FirstFramePhotos(State, "bdsNone"); }

void BM_WholeProcessDoingNothing(benchmark::State& State) { WholeProcess(State, {"--help"}); }
void BM_WholeProcessRenderPeerDb(benchmark::State& State) {
    if (!fs::exists(PeerDb())) {
        State.SkipWithError(("no database at " + PeerDb().string()).c_str());
        return;
    }
    WholeProcess(State, RenderArgs(PeerDb()));
}

// What render spends after its first frame: the picture as PNG.
void BM_EncodePng1280x800(benchmark::State& State) {
    vcl::TSurface s(1280, 800);
    s.Fill(vcl::Rect(0, 0, 1280, 800), vcl::ColorToPixel(vcl::clWindow));
    for (int y = 0; y < 800; y += 18) s.Fill(vcl::Rect(0, y, 1280, y + 1), vcl::ColorToPixel(vcl::clBtnFace));
    for (auto _ : State) benchmark::DoNotOptimize(vcl::EncodePng(s));
}

// One session on orders-1m for every in-process benchmark; nullptr without the database.
struct TBrowse {
    std::unique_ptr<vcl::TOffscreenHost> Host;
    std::unique_ptr<viewer::TViewerSession> Session;
};
TBrowse* Browse() {
    // Never freed: the window system it lives in is gone by the time statics die.
    static TBrowse& b = *new TBrowse;
    static bool tried = false;
    if (tried) return b.Session ? &b : nullptr;
    tried = true;
    const fs::path db = BuildDir() / "samples" / "orders-1m.db";
    if (!fs::exists(db)) return nullptr;
    vcl::ResetWindowSystem();
    b.Host = std::make_unique<vcl::TOffscreenHost>(1280, 800);
    viewer::TViewerOptions o;
    o.Command = viewer::TCommand::Render;
    o.DbFile = db.string();
    o.ReadOnly = true;
    b.Session = std::make_unique<viewer::TViewerSession>(o);
    b.Session->GetForm()->SetBounds(0, 0, 1280, 800);
    viewer::ShowSession(*b.Session);
    b.Host->ProcessMessages();
    return &b;
}

const char* const kSortFields[] = {"", "customer", "city"};

// Puts the session in the order of Arg 0 (see the top of the file).
TBrowse* SortedBrowse(benchmark::State& State) {
    TBrowse* b = Browse();
    if (!b) {
        State.SkipWithError("no orders-1m.db (build the target sample-orders-1m)");
        return nullptr;
    }
    b->Session->GetDataSet()->SetSortOrder(kSortFields[State.range(0)], false);
    b->Host->ProcessMessages();
    return b;
}

// A title click on customer (the sort and its marks, as the click handler
// runs them) to the first painted sorted frame; untimed, two more steps
// return to the table's order.
void BM_SortTitleClickToFrame(benchmark::State& State) {
    TBrowse* b = Browse();
    if (!b) return State.SkipWithError("no orders-1m.db (build the target sample-orders-1m)");
    vcl::TSqliteDataSet* ds = b->Session->GetDataSet();
    ds->SetSortOrder("", false);
    for (auto _ : State) {
        viewer::SortByField(b->Session->GetGrid(), ds, "id", kSortFields[State.range(0)]);
        b->Host->ProcessMessages();
        State.PauseTiming();
        viewer::SortByField(b->Session->GetGrid(), ds, "id", kSortFields[State.range(0)]);
        viewer::SortByField(b->Session->GetGrid(), ds, "id", kSortFields[State.range(0)]);
        b->Host->ProcessMessages();
        State.ResumeTiming();
    }
}

// One Down at the last visible row, around record 500,000: the grid scrolls a record.
void BM_StepDownAtRecord500000(benchmark::State& State) {
    TBrowse* b = SortedBrowse(State);
    if (!b) return;
    vcl::TSqliteDataSet* ds = b->Session->GetDataSet();
    ds->First();
    ds->MoveBy(499999);
    b->Host->ProcessMessages();
    for (int i = 0; i < 40; ++i) b->Host->PressKey(vcl::VK_DOWN);   // to the bottom row
    b->Host->ProcessMessages();
    for (auto _ : State) {
        b->Host->PressKey(vcl::VK_DOWN);
        b->Host->ProcessMessages();
    }
}

// Ctrl+End from the first record to the painted last one (Ctrl+Home untimed).
void BM_JumpToEnd(benchmark::State& State) {
    TBrowse* b = SortedBrowse(State);
    if (!b) return;
    for (auto _ : State) {
        b->Host->PressKey(vcl::VK_END, vcl::TShiftState{vcl::ssCtrl});
        b->Host->ProcessMessages();
        State.PauseTiming();
        b->Host->PressKey(vcl::VK_HOME, vcl::TShiftState{vcl::ssCtrl});
        b->Host->ProcessMessages();
        State.ResumeTiming();
    }
}

// A find with no match from the first record: the worst case, a scan of all
// 1,000,000 records (Arg 0: all columns; 1: the customer column), in the
// order of Arg 1 (0: the table's; 1: sorted by customer).
void BM_FindNoMatch(benchmark::State& State) {
    TBrowse* b = Browse();
    if (!b) return State.SkipWithError("no orders-1m.db (build the target sample-orders-1m)");
    vcl::TSqliteDataSet* ds = b->Session->GetDataSet();
    ds->SetSortOrder(State.range(1) ? "customer" : "", false);
    ds->First();
    for (auto _ : State) benchmark::DoNotOptimize(ds->FindNext("no such text", State.range(0) ? "customer" : "", false));
}

} // namespace

BENCHMARK(BM_FindNoMatch)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTitleClickToFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StepDownAtRecord500000)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpToEnd)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSample)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstFrameSampleForm)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstFrameOrders1M)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstFramePeerDb)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstFramePhotos)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_FirstFramePhotoIcons)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WholeProcessDoingNothing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeProcessRenderPeerDb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePng1280x800)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
