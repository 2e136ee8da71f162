// The number drop-downs of the banded grid's editor: one key typed into the
// open calculator (forwarded by the editor, computed, the display and the
// key's button repainted), and opening and closing the calculator and the
// keypad with Alt+Down / Escape once they exist (loading, placing, showing,
// painting, hiding).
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
    TcwfCalculator* calc = nullptr;
    TcwfNumPad* pad = nullptr;

    Scene() {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1024, 768);
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 700, 500);
        auto* data = new TMemDataSet(form);
        data->GetFieldDefs().Add("Price", ftFloat);
        data->GetFieldDefs().Add("Qty", ftInteger);
        data->CreateDataSet();
        data->LoadRecords({{2.5, 12}, {10.0, 3}});
        data->First();
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        calc = new TcwfCalculator(form);
        pad = new TcwfNumPad(form);
        grid = new TCrossweft(form);
        grid->SetParent(form);
        grid->SetBounds(4, 4, 680, 300);
        for (const char* name : {"Price", "Qty"}) {
            auto* c = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
            c->SetFieldName(name);
            c->SetWidth(150);
        }
        grid->GetAltColumn(0)->SetTemplate(calc);
        grid->GetAltColumn(1)->SetTemplate(pad);
        grid->SetDataSource(source);
        form->Show();
        host->ProcessMessages();
    }
    ~Scene() {
        delete form;
        host.reset();
    }
    TcwfInplaceEdit* Edit(int Column) {
        grid->SetFocus();
        grid->SetSelectedIndex(Column);
        host->PressKey(VK_F2);
        return dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor());
    }
    bool Shown(TWinControl* C) { return C && C->HandleAllocated() && IsWindowVisible(C->GetHandle()); }
};

void BM_CalculatorKey(benchmark::State& state) {
    Scene s;
    s.Edit(0);
    s.host->PressKey(VK_DOWN, {ssAlt});
    s.host->ReleaseModifiers();
    TcwfCalculatorControl* c = s.calc->GetCalculatorControl();
    if (!s.Shown(c)) {
        state.SkipWithError("the calculator did not open");
        return;
    }
    // A digit and a clear in turn: each changes the display.
    bool digit = true;
    for (auto _ : state) {
        s.host->Char(digit ? U'7' : U'C');
        digit = !digit;
    }
    if (c->GetDisplayText() != (digit ? "0" : "7")) state.SkipWithError("the keys did not reach the calculator");
}
BENCHMARK(BM_CalculatorKey)->Unit(benchmark::kMicrosecond);

// Column 0: the calculator, 1: the keypad.
void BM_DropDownOpenClose(benchmark::State& state) {
    Scene s;
    const int column = static_cast<int>(state.range(0));
    s.Edit(column);
    TcwfTemplate* t = column == 0 ? static_cast<TcwfTemplate*>(s.calc) : s.pad;
    // Warm: the control exists and has shown once.
    s.host->PressKey(VK_DOWN, {ssAlt});
    s.host->PressKey(VK_ESCAPE, {});
    if (!t->GetControl()) {
        state.SkipWithError("no drop-down");
        return;
    }
    for (auto _ : state) {
        s.host->PressKey(VK_DOWN, {ssAlt});
        s.host->PressKey(VK_ESCAPE, {});
        s.host->ProcessMessages();
    }
    state.SetLabel(column == 0 ? "calculator" : "keypad");
}
BENCHMARK(BM_DropDownOpenClose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
