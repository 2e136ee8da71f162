// Graphics benchmarks: solid fills at full-HD size (memory bandwidth) and grid-cell
// text through DrawText from the glyph cache.
//
//   make bench   (or: build-bench/bench/bench_graphics)
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/Region.h"

namespace {

using namespace vcl;

// FillRect of a whole 1920 x 1080 surface; bytes written per second is the figure.
// The surface is 8 MB, so on a machine with a large L3 cache the figure is cache
// write bandwidth rather than DRAM bandwidth; the fill is one std::fill per row.
void BM_FillRect1080p(benchmark::State& state) {
    TSurface s(1920, 1080);
    HDC dc = CreateSurfaceDC(&s);
    HBRUSH a = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0)), b = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
    bool flip = false;
    for (auto _ : state) {
        FillRect(dc, Rect(0, 0, 1920, 1080), flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(s.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1920 * 1080 * 4);
    DeleteObject(a);
    DeleteObject(b);
    DeleteDC(dc);
}
BENCHMARK(BM_FillRect1080p)->Unit(benchmark::kMicrosecond);

// The same fill through a clip region of 8 rectangles (a window partly covered).
void BM_FillRect1080pClipped(benchmark::State& state) {
    TSurface s(1920, 1080);
    TRegion visible(Rect(0, 0, 1920, 1080));
    for (int i = 0; i < 4; ++i) visible.Subtract(Bounds(200 + i * 400, 100 + i * 200, 150, 150));
    HDC dc = CreateSurfaceDC(&s, {}, &visible);
    HBRUSH a = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
    for (auto _ : state) {
        FillRect(dc, Rect(0, 0, 1920, 1080), a);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 1920 * 1080 * 4);
    DeleteObject(a);
    DeleteDC(dc);
}
BENCHMARK(BM_FillRect1080pClipped)->Unit(benchmark::kMicrosecond);

// 10,000 short cell texts (a 100 x 100 grid of "R123C45"-style captions) drawn with
// the grid's cell flags into 80 x 18 cells; every glyph comes from the cache after
// the first iteration.
void BM_DrawText10000Cells(benchmark::State& state) {
    TSurface s(8000, 1800);
    HDC dc = CreateSurfaceDC(&s);
    SetBkMode(dc, TRANSPARENT);
    std::vector<std::string> texts;
    for (int r = 0; r < 100; ++r)
        for (int c = 0; c < 100; ++c) texts.push_back("R" + std::to_string(r) + "C" + std::to_string(c));
    const UINT flags = DT_LEFT | DT_EXPANDTABS | DT_NOPREFIX | DT_SINGLELINE;
    for (auto _ : state) {
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c) {
                TRect cell = Bounds(c * 80 + 2, r * 18 + 2, 76, 14);
                DrawText(dc, texts[size_t(r) * 100 + c], cell, flags);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
    DeleteDC(dc);
}
BENCHMARK(BM_DrawText10000Cells)->Unit(benchmark::kMillisecond);

// The same cells with an end ellipsis in cells too narrow for their text.
void BM_DrawText10000CellsEllipsis(benchmark::State& state) {
    TSurface s(4000, 1800);
    HDC dc = CreateSurfaceDC(&s);
    SetBkMode(dc, TRANSPARENT);
    const UINT flags = DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS;
    for (auto _ : state) {
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 100; ++c) {
                TRect cell = Bounds(c * 40 + 2, r * 18 + 2, 36, 14);
                DrawText(dc, "Customer name", cell, flags);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
    DeleteDC(dc);
}
BENCHMARK(BM_DrawText10000CellsEllipsis)->Unit(benchmark::kMillisecond);

// Invalidation pattern: 200 cell-sized rectangles of a 40 x 5 grid united one by one
// (the region stays a few bands), then the whole region subtracted from a window.
void BM_RegionUnionCells(benchmark::State& state) {
    for (auto _ : state) {
        TRegion r;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 40; ++col) r.Union(Bounds(col * 80 + 1, row * 18 + 1, 78, 16));
        TRegion win(Rect(0, 0, 3200, 100));
        win.Subtract(r);
        benchmark::DoNotOptimize(win.Rects().data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 200);
}
BENCHMARK(BM_RegionUnionCells)->Unit(benchmark::kMicrosecond);

// A grid body scrolled up by one 31-pixel record in a 1280 x 800 window: the
// area is 744 rows high and 1280 - Outside pixels wide (Outside split over both
// sides, a window border). Up to an eighth of the row outside the area, Scroll
// moves row places and copies the outside pieces back (TSurface's
// kRowScrollOutsideDivisor); beyond that it moves the pixels: 162 is just past
// the threshold, and 320 (a quarter) shows the pixel move's cost for a narrower area.
void BM_SurfaceScrollOneRecord(benchmark::State& state) {
    TSurface s(1280, 800);
    for (int y = 0; y < 800; ++y) s.Fill(Rect(0, y, 1280, y + 1), uint32_t(y * 977));
    const int outside = int(state.range(0));
    const TRect area = Rect(outside / 2, 40, 1280 - (outside - outside / 2), 40 + 744);
    for (auto _ : state) {
        s.Scroll(area, 0, -31);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * area.Width() * area.Height() * 4);
}
BENCHMARK(BM_SurfaceScrollOneRecord)->Arg(0)->Arg(4)->Arg(64)->Arg(160)->Arg(162)->Arg(320)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
