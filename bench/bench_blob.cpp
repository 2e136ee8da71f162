// Pictures in a banded grid: a 1280 x 800 grid showing 20 records, each with a
// 1600 x 1200 JPEG (PhotoDb.h), against the same grid showing the icons, in the
// same run.
//
//   BM_RepaintPhotosWarm   full repaint, every picture already decoded and fitted
//   BM_RepaintIcons        the same grid with DisplayStyle bdsNone (the icons)
//   BM_ScrollOneRecordPhotos  one record down at the bottom of the screen;
//                          decodes_per_scroll / most_decodes_in_a_scroll: pictures
//                          decoded for it (at most the new record's, 1)
//   BM_RepaintPhotosCold   full repaint with the picture cache emptied first
// peak_MiB: the process's peak resident size so far (the cache full).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/PhotoDb.h"
#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfBlob.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;

namespace {

// Records in the table: a screen of 20 and room to scroll.
constexpr int kRecords = 60;

struct Scene {
    std::string Dir, Path;
    std::unique_ptr<TOffscreenHost> Host;
    TForm* Form = nullptr;
    TSqliteDataSet* Table = nullptr;
    cwf::TCrossweft* Grid = nullptr;
    cwf::TcwfGraphic* Pictures = nullptr;

    Scene() {
        char dir[] = "/tmp/cw_bench_blob_XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        Dir = dir;
        Path = Dir + "/photos.db";
        if (!benchphotos::MakePhotoDb(Path, kRecords)) std::abort();
        ResetWindowSystem();
        Host = std::make_unique<TOffscreenHost>(1280, 800);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 1280, 800);
        auto* conn = new TSqliteConnection(Form);
        conn->SetDatabaseName(Path);
        conn->Open();
        Table = new TSqliteDataSet(Form);
        Table->SetConnection(conn);
        Table->SetTableName("photos");
        auto* source = new TDataSource(Form);
        source->SetDataSet(Table);
        Pictures = new cwf::TcwfGraphic(Form);
        Pictures->SetDisplayStyle(cwf::bdsAll);
        Grid = new cwf::TCrossweft(Form);
        Grid->SetParent(Form);
        Grid->SetAlign(alClient);
        for (auto [field, width] : {std::pair{"id", 60}, {"name", 200}, {"photo", 300}}) {
            auto* c = static_cast<cwf::TcwfColumn*>(Grid->GetColumns()->Add());
            c->SetFieldName(field);
            c->SetWidth(width);
            if (std::string(field) == "photo") c->SetTemplate(Pictures);
        }
        Grid->SetBandHeights(0, 35);
        Grid->SetDataSource(source);
        Form->Show();
        Table->Open();
        Grid->SetFocus();
        Host->ProcessMessages();
    }
    ~Scene() {
        delete Form;
        Host.reset();
        std::filesystem::remove_all(Dir);
    }
    void Repaint() {
        Grid->Invalidate();
        Host->ProcessMessages();
    }
};

Scene& Shared() {
    static Scene s;
    return s;
}

double PeakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void Counters(benchmark::State& State, Scene& S) {
    State.counters["rows_on_screen"] = S.Grid->GetDataLink()->GetRecordCount();
    State.counters["peak_MiB"] = PeakMiB();
    State.counters["cache_MiB"] = double(TPictureCache::Shared().GetMemoryUsed()) / (1 << 20);
}

void Repaint(benchmark::State& State, cwf::TcwfBlobDisplayStyle Style) {
    Scene& s = Shared();
    s.Pictures->SetDisplayStyle(Style);
    s.Table->First();
    s.Repaint();   // warm: decoded and fitted once
    for (auto _ : State) s.Repaint();
    Counters(State, s);
}

void BM_RepaintPhotosWarm(benchmark::State& State) { Repaint(State, cwf::bdsAll); }
BENCHMARK(BM_RepaintPhotosWarm)->Unit(benchmark::kMillisecond);

void BM_RepaintIcons(benchmark::State& State) { Repaint(State, cwf::bdsNone); }
BENCHMARK(BM_RepaintIcons)->Unit(benchmark::kMillisecond);

void BM_RepaintPhotosCold(benchmark::State& State) {
    Scene& s = Shared();
    s.Pictures->SetDisplayStyle(cwf::bdsAll);
    s.Table->First();
    for (auto _ : State) {
        State.PauseTiming();
        TPictureCache::Shared().Clear();
        State.ResumeTiming();
        s.Repaint();
    }
    Counters(State, s);
}
BENCHMARK(BM_RepaintPhotosCold)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRecordPhotos(benchmark::State& State) {
    Scene& s = Shared();
    s.Pictures->SetDisplayStyle(cwf::bdsAll);
    s.Table->First();
    s.Repaint();
    // To the last record on screen: every further Down scrolls by one record.
    for (int i = 1; i < s.Grid->GetDataLink()->GetRecordCount(); ++i) s.Host->PressKey(VK_DOWN);
    int64_t decodes = 0, scrolls = 0, most = 0;
    for (auto _ : State) {
        if (s.Table->GetRecNo() >= kRecords) {
            State.PauseTiming();
            s.Table->First();
            for (int i = 1; i < s.Grid->GetDataLink()->GetRecordCount(); ++i) s.Host->PressKey(VK_DOWN);
            State.ResumeTiming();
        }
        const int64_t before = TPictureCache::Shared().GetDecodes();
        s.Host->PressKey(VK_DOWN);   // key, scroll, paint of the new record
        decodes += TPictureCache::Shared().GetDecodes() - before;
        most = std::max(most, TPictureCache::Shared().GetDecodes() - before);
        ++scrolls;
    }
    State.counters["decodes_per_scroll"] = double(decodes) / double(scrolls);
    State.counters["most_decodes_in_a_scroll"] = double(most);
    Counters(State, s);
}
BENCHMARK(BM_ScrollOneRecordPhotos)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
