// Controls on the offscreen host: repainting a form of standard controls, typing
// into an edit with a long text, a click that places the caret (the character
// hit test), and prefix search and painting in a long list box.
#include <benchmark/benchmark.h>

#include "vcl/controls/Buttons.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/hosts/OffscreenHost.h"

namespace {

using namespace vcl;

struct FormSetup {
    TOffscreenHost host{800, 600};
    TForm* form = new TForm(nullptr);
    TEdit* edit = nullptr;
    TListBox* list = nullptr;
    FormSetup(int items, int textLength) {
        form->SetBounds(20, 20, 520, 320);
        edit = new TEdit(form);
        edit->SetParent(form);
        edit->SetBounds(8, 8, 240, 21);
        edit->SetText(String(static_cast<size_t>(textLength), 'x'));
        list = new TListBox(form);
        list->SetParent(form);
        list->SetBounds(8, 40, 240, 200);
        list->GetItems()->BeginUpdate();
        for (int i = 0; i < items; ++i) list->GetItems()->Add("Item " + IntToStr(i));
        list->GetItems()->EndUpdate();
        auto* cal = new TMonthCalendar(form);
        cal->SetParent(form);
        cal->SetLeft(260);
        cal->SetTop(8);
        cal->SetAutoSize(true);
        for (int i = 0; i < 4; ++i) {
            auto* b = new TSpeedButton(form);
            b->SetParent(form);
            b->SetBounds(8 + i * 60, 250, 55, 23);
            b->SetCaption("Button");
            auto* l = new TLabel(form);
            l->SetParent(form);
            l->SetCaption("Label text");
            l->SetLeft(8 + i * 60);
            l->SetTop(280);
        }
        form->Show();
        host.ProcessMessages();
    }
    ~FormSetup() { form->Free(); }
};

void BM_RepaintForm(benchmark::State& state) {
    FormSetup s(20, 20);
    for (auto _ : state) {
        RedrawWindow(s.form->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}
BENCHMARK(BM_RepaintForm)->Unit(benchmark::kMicrosecond);

void BM_TypeIntoLongEdit(benchmark::State& state) {
    FormSetup s(20, static_cast<int>(state.range(0)));
    s.edit->SetFocus();
    for (auto _ : state) {
        s.edit->SetSelStart(static_cast<int>(state.range(0)) / 2);
        SendMessage(s.edit->GetHandle(), WM_CHAR, 'y', 0);
        s.host.ProcessMessages();
    }
}
BENCHMARK(BM_TypeIntoLongEdit)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ClickPlacesCaret(benchmark::State& state) {
    FormSetup s(20, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.edit->XToCharPos(120));
}
BENCHMARK(BM_ClickPlacesCaret)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_ListSelectString(benchmark::State& state) {
    FormSetup s(static_cast<int>(state.range(0)), 10);
    const String last = "Item " + IntToStr(state.range(0) - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SendMessage(s.list->GetHandle(), LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>(last.c_str())));
        s.host.ProcessMessages();
    }
}
BENCHMARK(BM_ListSelectString)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
