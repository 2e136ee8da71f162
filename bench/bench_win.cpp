// The window system's hot paths on the offscreen host: a sent message, one
// mouse move through the queue (hit test, WM_SETCURSOR, WM_MOUSEMOVE), a full
// repaint of a form, and a grid-like horizontal scroll with its strip repaint.
#include <benchmark/benchmark.h>

#include "vcl/graphics/Gdi.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/win.h"

using namespace vcl;

namespace {

HWND Filled(DWORD style, int x, int y, int w, int h, HWND parent, TColor color) {
    TCreateWindowParams p;
    p.Style = style | WS_VISIBLE;
    p.X = x, p.Y = y, p.Width = w, p.Height = h;
    p.WndParent = parent;
    p.Background = color;
    return CreateWindowEx(p);
}

void BM_SendMessage(benchmark::State& state) {
    TOffscreenHost host;
    int seen = 0;
    TCreateWindowParams p;
    p.Style = WS_POPUP;
    p.WndProc = [&seen](TMessage& m) {
        ++seen;
        m.Result = 1;
    };
    HWND h = CreateWindowEx(p);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(h, WM_USER, 1, 2));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

// A form holding a 10 x 10 grid of child windows; the mouse moves over them.
void BM_MouseMoveThroughQueue(benchmark::State& state) {
    TOffscreenHost host(1024, 768);
    HWND form = Filled(WS_POPUP | WS_BORDER, 0, 0, 1000, 700, 0, clBtnFace);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) Filled(WS_CHILD | WS_BORDER, c * 99, r * 69, 90, 60, form, clWindow);
    host.ProcessMessages();
    int x = 0;
    for (auto _ : state) {
        host.MouseMove(5 + (x++ % 990), 300);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MouseMoveThroughQueue);

void BM_RepaintForm(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    TOffscreenHost host(w + 10, h + 10);
    HWND form = Filled(WS_POPUP | WS_BORDER, 0, 0, w, h, 0, clWindow);
    host.ProcessMessages();
    for (auto _ : state) {
        InvalidateRect(form, nullptr, true);
        host.ProcessMessages();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}
BENCHMARK(BM_RepaintForm)->Args({800, 600})->Args({1920, 1080});

// Scroll a 1000 x 600 client 30 pixels left right of a 12-pixel fixed column,
// then repaint the exposed strip (what one SB_LINEDOWN costs a grid).
void BM_ScrollWindowEx(benchmark::State& state) {
    TOffscreenHost host(1100, 700);
    HWND grid = Filled(WS_POPUP, 0, 0, 1000, 600, 0, clWindow);
    host.ProcessMessages();
    const TRect area = Rect(12, 0, 1000, 600);
    int dx = -30;
    for (auto _ : state) {
        ScrollWindowEx(grid, dx, 0, &area, &area, nullptr, nullptr, SW_INVALIDATE);
        host.ProcessMessages();
        dx = -dx;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollWindowEx);

} // namespace

BENCHMARK_MAIN();
