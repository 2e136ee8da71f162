// The banded grid beside the Qt peer (../shared/peers/qt): the same 1,000,000-row
// `orders` table (/tmp/peerbench/shop.db, made by the peer's run.sh), the same
// 12 columns, striped, DejaVu Sans at 17 px, 31-pixel rows, in a 1280 x 800
// window on the offscreen host; plus the same columns in 3 bands at 1920 x 1080.
//
//   BM_FullRepaint       the whole window invalidated (frame, header, rows,
//                        scroll bars) and painted into its surface
//   BM_ScrollOneRecord   at record 500,000, the current record on the last row:
//                        one Down key moves the window's pixels by one record
//                        and paints the new row and the moved current marks,
//                        then the frame is copied to a window surface as the
//                        SDL host presents it (the two parts are also given
//                        apart: scroll_one_row_key_ and _present_median)
//   BM_FullRepaintLongText  the same repaint on a copy of 2,000 of its rows whose
//                        texts are 1,000-4,000 characters long (made in the build folder)
//   BM_JumpToLastCold    a fresh process shows the table, then Ctrl+End and the
//                        paint are timed; its peak resident size (VmHWM) is the
//                        process's, start-up included (the child re-executes this
//                        program, so nothing of the parent is counted)
//   BM_JumpWarm          Ctrl+Home / Ctrl+End alternately in a process that has
//                        been there before
//
// Each sample is one step timed by the steady clock; besides Google Benchmark's
// own report, the medians are printed after the run as `name: value unit` lines
// named like the peer's (scripts/bench-peer puts them side by side), the 3-band
// figures with the prefix `bands3_`. One frame of each layout is written to
// build-bench/bench-shots/peer-1band.png and peer-3band.png, and the window
// after the scroll steps to peer-1band-mid.png and peer-3band-mid.png.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/Sqlite.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Host.h"
#include "vcl/win/Paint.h"

using namespace vcl;
using namespace cwf;

namespace {

namespace fs = std::filesystem;

const char* const kDbPath = "/tmp/peerbench/shop.db";
// The peer's SELECT, column for column (qt_grid_bench.cpp).
const char* const kColumns[] = {"id",      "customer", "city",  "product", "qty",      "price",
                                "total",   "ordered",  "shipped", "notes", "discount", "status"};
constexpr int kColumnCount = 12;
constexpr int kPeerColumnPx = 100;   // QHeaderView's default section size
constexpr int kBandPx = 31;          // the peer's row pitch (Fusion style)
constexpr int kFontPx = 17;          // the peer's resolved font size
constexpr int64_t kScrollRecord = 500000;

struct Layout {
    const char* Prefix;   // of the printed figures
    int Width, Height, Bands;
    const char* Png;
    const char* Db = kDbPath;
};
const Layout kOneBand{"", 1280, 800, 1, CW_BUILD_DIR "/bench-shots/peer-1band.png"};
const Layout kThreeBands{"bands3_", 1920, 1080, 3, CW_BUILD_DIR "/bench-shots/peer-3band.png"};
// The same table with 1-4 KB texts in its text columns (made from the peer's, in the build folder).
const char* const kLongTextDb = CW_BUILD_DIR "/bench-data/long-text.db";
const Layout kLongText{"long_text_", 1280, 800, 1, CW_BUILD_DIR "/bench-shots/peer-long-text.png", kLongTextDb};

// 2,000 rows of the peer's table whose texts are repeated to 1,000-4,000 characters.
void MakeLongTextDb() {
    if (fs::exists(kLongTextDb)) return;
    fs::create_directories(fs::path(kLongTextDb).parent_path());
    const std::string part = std::string(kLongTextDb) + ".part";
    fs::remove(part);
    {
        TSqliteDatabase db(part, TSqliteOpenMode::ReadWriteCreate);
        TSqliteStatement attach(db, "ATTACH DATABASE ?1 AS peer");
        attach.BindText(1, kDbPath);
        attach.Step();
        attach.Reset();
        db.Exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer TEXT, city TEXT, product TEXT, qty INTEGER, "
                "price REAL, total REAL, ordered DATE, shipped INTEGER, notes TEXT, discount REAL, status TEXT)");
        auto longText = [](const char* col, int salt) {
            return std::string("substr(replace(printf('%.*c', 1000, 'x'), 'x', ") + col + " || ' '), 1, 1000 + (id * " +
                   std::to_string(salt) + ") % 3001)";
        };
        db.Exec("INSERT INTO orders SELECT id, " + longText("customer", 37) + ", " + longText("city", 53) + ", " +
                longText("product", 71) + ", qty, price, total, ordered, shipped, " + longText("notes", 89) +
                ", discount, " + longText("status", 97) + " FROM peer.orders WHERE id <= 2000");
    }
    fs::rename(part, kLongTextDb);
}

long ProcStatusKiB(const char* Key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long v = -1;
    const size_t n = std::strlen(Key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, Key, n) == 0 && line[n] == ':') {
            v = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return v;
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The table in the banded grid on a borderless form filling a screen of the
// layout's size; the first frame is painted when the constructor returns.
struct PeerView {
    std::unique_ptr<TOffscreenHost> Host;
    TForm* Form = nullptr;
    TSqliteDataSet* Table = nullptr;
    TCrossweft* Grid = nullptr;

    explicit PeerView(const Layout& L) {
        ResetWindowSystem();
        RegisterControlsClasses();
        RegisterCrossweftClasses();
        Host = std::make_unique<TOffscreenHost>(L.Width, L.Height);
        Form = new TForm(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, L.Width, L.Height);
        auto* connection = new TSqliteConnection(Form);
        connection->SetDatabaseName(L.Db);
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
            font->SetHeight(-kFontPx);
        }
        Grid->SetAltOptions(Grid->GetAltOptions() + cwfStripedRows);
        // Band b holds columns b * per .. b * per + per - 1; in three bands the
        // columns share the wider window.
        const int perBand = kColumnCount / L.Bands;
        const int widthPx = L.Bands == 1 ? kPeerColumnPx : (L.Width - 80) / perBand;
        for (int colIndex = 0; colIndex < kColumnCount; ++colIndex) {
            auto* c = static_cast<TcwfColumn*>(Grid->GetColumns()->Add());
            c->SetFieldName(kColumns[colIndex]);
            c->SetWidth(widthPx);
            c->SetBand(static_cast<uint8_t>(colIndex / perBand));
        }
        Grid->SetDataSource(source);
        Form->Show();
        Table->Open();
        for (int band = 0; band < Grid->GetBandCount(); ++band) Grid->SetBandHeights(static_cast<uint8_t>(band), kBandPx);
        Form->SetActiveControl(Grid);
        Host->ProcessMessages();
    }
    ~PeerView() {
        delete Form;
        Host.reset();
    }
    int RowsOnScreen() { return Grid->GetDataLink()->GetRecordCount(); }
    // Puts record RecNo on the last row of the window.
    void ShowAtBottom(int64_t RecNo) {
        Table->SetRecNo(RecNo - RowsOnScreen() + 1);
        Host->ProcessMessages();
        for (int i = 1; i < RowsOnScreen(); ++i) Host->PressKey(VK_DOWN);
    }
};

// Medians of the run, printed after it in the peer's form.
std::map<std::string, std::pair<double, std::string>>& Figures() {
    static std::map<std::string, std::pair<double, std::string>> f;
    return f;
}
void Figure(const Layout& L, const std::string& Name, double Value, const char* Unit) {
    Figures()[L.Prefix + Name] = {Value, Unit};
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool HaveDb(benchmark::State& State) {
    if (fs::exists(kDbPath)) return true;
    State.SkipWithError("no /tmp/peerbench/shop.db: make it with ../shared/peers/qt/run.sh (or its gen_shop_db.py)");
    return false;
}

// One view per layout, kept for every in-process benchmark of that layout.
PeerView& ViewOf(const Layout& L) {
    static std::map<const Layout*, std::unique_ptr<PeerView>> views;
    std::unique_ptr<PeerView>& v = views[&L];
    if (!v) {
        views.clear();   // one window system at a time
        std::unique_ptr<PeerView>& fresh = views[&L];
        fresh = std::make_unique<PeerView>(L);
        fs::create_directories(fs::path(L.Png).parent_path());
        fresh->Host->SavePng(L.Png);
        return *fresh;
    }
    return *v;
}

constexpr int kWarmUp = 30;   // untimed steps before the samples, as the peer does

// Runs Step once per sample, timed; the samples' median becomes Name.
template <class F>
void Sampled(benchmark::State& State, const Layout& L, const std::string& Name, F Step) {
    for (int i = 0; i < kWarmUp; ++i) Step();
    std::vector<double> ms;
    for (auto _ : State) {
        const double t0 = NowMs();
        Step();
        const double dt = NowMs() - t0;
        State.SetIterationTime(dt / 1000.0);
        ms.push_back(dt);
    }
    State.counters["median_ms"] = Median(ms);
    Figure(L, Name + "_median", Median(ms), "ms");
    // The least disturbed sample: on a shared machine the steadier figure to compare changes by.
    Figure(L, Name + "_min", ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()), "ms");
}

void FullRepaint(benchmark::State& State, const Layout& L) {
    if (!HaveDb(State)) return;
    PeerView& v = ViewOf(L);
    v.Table->First();
    v.Host->ProcessMessages();
    HWND form = v.Form->GetHandle();
    Sampled(State, L, "full_repaint_window", [&] {
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        v.Host->ProcessMessages();
    });
    State.counters["rows_on_screen"] = v.RowsOnScreen();
}

// The grid's client area alone (no frame, no scroll bars).
void FullRepaintCells(benchmark::State& State, const Layout& L) {
    if (!HaveDb(State)) return;
    PeerView& v = ViewOf(L);
    v.Table->First();
    v.Host->ProcessMessages();
    Sampled(State, L, "full_repaint_cells", [&] {
        v.Grid->Invalidate();
        v.Host->ProcessMessages();
    });
}

// What a real window pays to show a frame: the form's pixels copied to the
// window's surface in screen order, as the SDL host does (a window under
// Qt's offscreen platform pays nothing for it).
class TPresenter {
public:
    void Present(HWND Form) {
        const TSurface* s = GetWindowSurface(Form);
        if (!s) return;
        FFrame.resize(size_t(s->Width()) * size_t(s->Height()));
        s->CopyRowsTo(FFrame.data(), size_t(s->Width()), s->Width(), s->Height());
        benchmark::DoNotOptimize(FFrame.data());
    }
private:
    std::vector<uint32_t> FFrame;
};

void ScrollOneRecord(benchmark::State& State, const Layout& L) {
    if (!HaveDb(State)) return;
    PeerView& v = ViewOf(L);
    v.ShowAtBottom(kScrollRecord);
    const int64_t before = v.Table->GetRecNo() + kWarmUp;
    TPresenter screen;
    const HWND form = v.Form->GetHandle();
    // The two parts apart as well: the key with its paint, and the present.
    std::vector<double> keyMs, presentMs;
    Sampled(State, L, "scroll_one_row", [&] {
        const double t0 = NowMs();
        v.Host->PressKey(VK_DOWN);
        const double t1 = NowMs();
        screen.Present(form);
        keyMs.push_back(t1 - t0);
        presentMs.push_back(NowMs() - t1);
    });
    Figure(L, "scroll_one_row_key_median", Median(keyMs), "ms");
    Figure(L, "scroll_one_row_present_median", Median(presentMs), "ms");
    // Every step scrolled by exactly one record.
    if (v.Table->GetRecNo() != before + int64_t(State.iterations()))
        State.SkipWithError("a Down key did not move by one record");
    // What the scrolled window shows (moved rows and newly painted ones together).
    v.Host->SavePng(std::string(L.Png).replace(std::string(L.Png).size() - 4, 4, "-mid.png"));
    State.counters["rows_on_screen"] = v.RowsOnScreen();
}

void JumpWarm(benchmark::State& State, const Layout& L) {
    if (!HaveDb(State)) return;
    PeerView& v = ViewOf(L);
    bool down = true;
    std::vector<double> top, bottom;
    for (auto _ : State) {
        const double t0 = NowMs();
        v.Host->PressKey(down ? VK_END : VK_HOME, TShiftState{ssCtrl});
        const double dt = NowMs() - t0;
        State.SetIterationTime(dt / 1000.0);
        (down ? bottom : top).push_back(dt);
        down = !down;
    }
    Figure(L, "jump_bottom_warm_median", Median(bottom), "ms");
    Figure(L, "jump_top_warm_median", Median(top), "ms");
}

// ---- the cold jump, in a fresh process ----

constexpr const char* kChildFlag = "--peer-jump-child=";

// In the child: shows the layout, jumps, checks, writes "ms hwm rssBefore".
int JumpChild(const Layout& L) {
    PeerView v(L);
    const long rssBefore = ProcStatusKiB("VmRSS");
    const double t0 = NowMs();
    v.Host->PressKey(VK_END, TShiftState{ssCtrl});
    const double dt = NowMs() - t0;
    const long hwm = ProcStatusKiB("VmHWM");
    // The last record is current and on the last row.
    const TGridDataLink* link = v.Grid->GetDataLink();
    if (v.Table->FieldByName("id")->GetAsInteger() != 1000000 || link->GetActiveRecord() != link->GetRecordCount() - 1) {
        std::fprintf(stderr, "the jump did not reach the last record\n");
        return 3;
    }
    std::printf("%.4f %ld %ld\n", dt, hwm, rssBefore);
    return 0;
}

bool RunJumpChild(const Layout& L, double& Ms, long& HwmKiB, long& RssBeforeKiB) {
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const std::string flag = std::string(kChildFlag) + (L.Bands == 1 ? "1" : "3");
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(flag.c_str()), nullptr};
        execv(exe.c_str(), argv);
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(text.c_str(), "%lf %ld %ld", &Ms, &HwmKiB, &RssBeforeKiB) == 3;
}

void JumpToLastCold(benchmark::State& State, const Layout& L) {
    if (!HaveDb(State)) return;
    std::vector<double> ms, hwm, before;
    for (auto _ : State) {
        double t = 0;
        long h = 0, b = 0;
        if (!RunJumpChild(L, t, h, b)) {
            State.SkipWithError("the jump child failed");
            return;
        }
        State.SetIterationTime(t / 1000.0);
        ms.push_back(t);
        hwm.push_back(double(h) / 1024.0);
        before.push_back(double(b) / 1024.0);
    }
    State.counters["peak_MiB"] = Median(hwm);
    Figure(L, "jump_to_last_cold_total", Median(ms), "ms");
    Figure(L, "peak_rss_after_jump_mib", Median(hwm), "MiB");
    Figure(L, "rss_before_jump_mib", Median(before), "MiB");
}

void BM_FullRepaint(benchmark::State& S) { FullRepaint(S, kOneBand); }
void BM_FullRepaintLongText(benchmark::State& S) {
    if (!HaveDb(S)) return;
    MakeLongTextDb();
    FullRepaint(S, kLongText);
}
void BM_FullRepaintCells(benchmark::State& S) { FullRepaintCells(S, kOneBand); }
void BM_ScrollOneRecord(benchmark::State& S) { ScrollOneRecord(S, kOneBand); }
void BM_JumpWarm(benchmark::State& S) { JumpWarm(S, kOneBand); }
void BM_JumpToLastCold(benchmark::State& S) { JumpToLastCold(S, kOneBand); }
void BM_FullRepaint3Bands(benchmark::State& S) { FullRepaint(S, kThreeBands); }
void BM_ScrollOneRecord3Bands(benchmark::State& S) { ScrollOneRecord(S, kThreeBands); }
void BM_JumpToLastCold3Bands(benchmark::State& S) { JumpToLastCold(S, kThreeBands); }

} // namespace

// Sample counts like the peer's (300 after warm-up; the peer's cold jump is one per process).
BENCHMARK(BM_FullRepaint)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintLongText)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintCells)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneRecord)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpWarm)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpToLastCold)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint3Bands)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneRecord3Bands)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JumpToLastCold3Bands)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kChildFlag, std::strlen(kChildFlag)) == 0)
            return JumpChild(argv[i][std::strlen(kChildFlag)] == '3' ? kThreeBands : kOneBand);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const auto& [name, figure] : Figures()) std::printf("%s: %.4f %s\n", name.c_str(), figure.first, figure.second.c_str());
    return 0;
}
