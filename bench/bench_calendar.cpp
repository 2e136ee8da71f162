// The calendar template's drop-down: opening it warm (the control exists: load
// the date, apply the appearance and range, show and paint it), and one month
// change in the open calendar (the page and its repaint).
#include <benchmark/benchmark.h>

#include <memory>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace {

struct Scene {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TCrossweft* grid = nullptr;
    TcwfCalendar* calendar = nullptr;
    TcwfInplaceEdit* editor = nullptr;

    Scene() {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1024, 768);
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 700, 500);
        auto* data = new TMemDataSet(form);
        data->GetFieldDefs().Add("Ordered", ftDate);
        data->CreateDataSet();
        data->LoadRecords({{Variant::FromDate(EncodeDate(2026, 12, 10))}, {Variant::FromDate(EncodeDate(2026, 12, 11))}});
        data->First();
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        calendar = new TcwfCalendar(form);
        calendar->SetFirstDayOfWeek(dowMonday);
        calendar->SetWeekNumbers(true);
        calendar->SetShowToday(true);
        calendar->SetShowTodayCircle(true);
        calendar->SetMinDate(EncodeDate(2021, 1, 1));
        grid = new TCrossweft(form);
        grid->SetParent(form);
        grid->SetBounds(4, 4, 680, 300);
        auto* c = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
        c->SetFieldName("Ordered");
        c->SetWidth(300);
        c->SetTemplate(calendar);
        grid->SetDataSource(source);
        form->Show();
        host->ProcessMessages();
        grid->SetFocus();
        host->PressKey(VK_F2);
        editor = dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor());
    }
    ~Scene() {
        delete form;
        host.reset();
    }
    // Painted now, as the screen would show it.
    void Paint() { UpdateWindow(calendar->Calendar()->GetHandle()); }
};

void BM_CalendarDropDownWarm(benchmark::State& state) {
    Scene s;
    if (!s.editor || s.editor->GetEditStyle() != esControlTemplate) {
        state.SkipWithError("no calendar drop-down");
        return;
    }
    s.editor->DropDown();   // creates the control and its window once
    s.editor->CloseUp(false);
    for (auto _ : state) {
        s.editor->DropDown();
        s.Paint();
        state.PauseTiming();
        s.editor->CloseUp(false);
        state.ResumeTiming();
    }
    if (!s.calendar->Calendar()) state.SkipWithError("the calendar did not drop down");
}
BENCHMARK(BM_CalendarDropDownWarm)->Unit(benchmark::kMicrosecond);

void BM_CalendarMonthChange(benchmark::State& state) {
    Scene s;
    if (!s.editor) {
        state.SkipWithError("no editor");
        return;
    }
    s.editor->DropDown();
    TcwfCalendarControl* control = s.calendar->Calendar();
    if (!control || !IsWindowVisible(control->GetHandle())) {
        state.SkipWithError("the calendar did not drop down");
        return;
    }
    s.Paint();
    int delta = 1;
    for (auto _ : state) {
        control->ChangeMonth(delta);
        s.Paint();
        delta = -delta;
    }
}
BENCHMARK(BM_CalendarMonthChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
