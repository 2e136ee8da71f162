// The viewer program from process start: `crossweft render` on the sample
// (and on a 1,000,000-row orders database when one is there) at 1280 x 800,
// timed from fork to exit, with the child's peak memory. Two baselines make the
// first-frame time readable out of it: the same process doing nothing
// (`crossweft --help`), and the PNG encoding that render does after the first
// frame (in-process, same size).
//
// The viewer is found beside this program's build folder (../apps/crossweft/
// crossweft), the databases in ../samples/ (orders-1m.db: build the target
// sample-orders-1m) or at /tmp/peerbench/shop.db (the Qt peer's).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/Colors.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path Viewer() { return BuildDir() / "apps" / "crossweft" / "crossweft"; }

// Runs the viewer with Args, stdout and stderr to /dev/null; false when it
// failed. PeakKiB gets the child's peak resident size.
bool RunViewer(const std::vector<std::string>& Args, long& PeakKiB) {
    const std::string exe = Viewer().string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<std::string> copy = Args;
        std::vector<char*> argv{const_cast<char*>(exe.c_str())};
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    PeakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Process(benchmark::State& State, const std::vector<std::string>& Args) {
    if (!fs::exists(Viewer())) {
        State.SkipWithError(("the viewer is not built: " + Viewer().string()).c_str());
        return;
    }
    long peak = 0;
    for (auto _ : State)
        if (!RunViewer(Args, peak)) {
            State.SkipWithError("the viewer failed");
            return;
        }
    State.counters["peak_MiB"] = double(peak) / 1024.0;
}

void BM_ProcessDoingNothing(benchmark::State& State) { Process(State, {"--help"}); }

void RenderOf(benchmark::State& State, const fs::path& Db) {
    if (!fs::exists(Db)) {
        State.SkipWithError(("no database at " + Db.string()).c_str());
        return;
    }
    const std::string out = (fs::temp_directory_path() / "cw_bench_viewer.png").string();
    Process(State, {"render", "--db", Db.string(), "--out", out, "--size", "1280x800"});
    fs::remove(out);
}

void BM_RenderSample(benchmark::State& State) { RenderOf(State, BuildDir() / "samples" / "shop.db"); }
void BM_RenderOrders1M(benchmark::State& State) { RenderOf(State, BuildDir() / "samples" / "orders-1m.db"); }
void BM_RenderPeerDb(benchmark::State& State) { RenderOf(State, "/tmp/peerbench/shop.db"); }

// What render spends after its first frame: the picture as PNG.
void BM_EncodePng1280x800(benchmark::State& State) {
    vcl::TSurface s(1280, 800);
    s.Fill(vcl::Rect(0, 0, 1280, 800), vcl::ColorToPixel(vcl::clWindow));
    for (int y = 0; y < 800; y += 18) s.Fill(vcl::Rect(0, y, 1280, y + 1), vcl::ColorToPixel(vcl::clBtnFace));
    for (auto _ : State) benchmark::DoNotOptimize(vcl::EncodePng(s));
}

} // namespace

BENCHMARK(BM_ProcessDoingNothing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderOrders1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPeerDb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodePng1280x800)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
