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

#include "bench/PhotoDb.h"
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

} // namespace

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
