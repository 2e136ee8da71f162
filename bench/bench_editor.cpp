// The banded grid's in-place editor: opening and closing the pick list with
// Alt+Down / Escape (placing, filling and measuring the list), one incremental
// search key in a long pick list, opening the lookup list over a lookup
// dataset of N records (which reads them all), and moving the editor one
// column with Tab (style choice, binding, placing).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/Fields.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace {

struct Scene {
    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TMemDataSet* data = nullptr;
    TMemDataSet* cats = nullptr;
    TCrossweft* grid = nullptr;

    Scene(int PickItems, int LookupRecords) {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1024, 768);
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 700, 500);
        cats = new TMemDataSet(form);
        cats->GetFieldDefs().Add("ID", ftInteger);
        cats->GetFieldDefs().Add("Name", ftString, 20);
        cats->CreateDataSet();
        std::vector<std::vector<Variant>> rows;
        for (int i = 1; i <= LookupRecords; ++i) rows.push_back({i, "Category " + std::to_string(i)});
        cats->LoadRecords(rows);
        data = new TMemDataSet(form);
        data->GetFieldDefs().Add("Item", ftString, 40);
        data->GetFieldDefs().Add("CatID", ftInteger);
        data->GetFieldDefs().Add("Note", ftString, 40);
        for (int i = 0; i < data->GetFieldDefs().GetCount(); ++i) data->GetFieldDefs().GetItem(i).CreateField(form, data);
        auto* lookup = new TStringField(form);
        lookup->SetFieldName("CatName");
        lookup->SetFieldKind(fkLookup);
        lookup->SetLookupDataSet(cats);
        lookup->SetKeyFields("CatID");
        lookup->SetLookupKeyFields("ID");
        lookup->SetLookupResultField("Name");
        lookup->SetDataSet(data);
        data->CreateDataSet();
        data->LoadRecords({{"Item 1", 1, "a"}, {"Item 2", 2, "b"}});
        data->First();
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new TCrossweft(form);
        grid->SetParent(form);
        grid->SetBounds(4, 4, 680, 300);
        for (const char* name : {"Item", "CatName", "Note"}) {
            auto* c = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
            c->SetFieldName(name);
            c->SetWidth(150);
        }
        TStrings* pick = grid->GetAltColumn(0)->GetPickList();
        for (int i = 1; i <= PickItems; ++i) pick->Add("Item " + std::to_string(i));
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
};

void BM_PickListOpenClose(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), 4);
    TcwfInplaceEdit* e = s.Edit(0);
    if (!e) {
        state.SkipWithError("no banded editor");
        return;
    }
    for (auto _ : state) {
        s.host->PressKey(VK_DOWN, {ssAlt});
        s.host->PressKey(VK_ESCAPE, {});
        s.host->ProcessMessages();
    }
    state.SetLabel(std::to_string(state.range(0)) + " items");
}
BENCHMARK(BM_PickListOpenClose)->Arg(3)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PickListSearchKey(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)), 4);
    TcwfInplaceEdit* e = s.Edit(0);
    s.host->PressKey(VK_DOWN, {ssAlt});
    s.host->ReleaseModifiers();
    for (auto _ : state) {
        s.host->Advance(2100);   // each key starts a new search, which matches
        s.host->Char('Z');       // no item: the whole list is compared
    }
    if (e->GetPickListBox()->GetSearchText() != "Z")
        state.SkipWithError("the search keys did not reach the list");
}
BENCHMARK(BM_PickListSearchKey)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_LookupListOpenClose(benchmark::State& state) {
    Scene s(3, static_cast<int>(state.range(0)));
    TcwfInplaceEdit* e = s.Edit(1);
    if (!e || e->GetEditStyle() != esDataList) {
        state.SkipWithError("no lookup list");
        return;
    }
    for (auto _ : state) {
        s.host->PressKey(VK_DOWN, {ssAlt});
        s.host->PressKey(VK_ESCAPE, {});
        s.host->ProcessMessages();
    }
    state.SetLabel(std::to_string(state.range(0)) + " lookup records");
}
BENCHMARK(BM_LookupListOpenClose)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EditorTabStep(benchmark::State& state) {
    Scene s(3, 4);
    s.Edit(0);
    bool back = false;
    for (auto _ : state) {
        s.host->PressKey(VK_TAB, back ? TShiftState{ssShift} : TShiftState{});
        s.host->ProcessMessages();
        back = !back;
    }
}
BENCHMARK(BM_EditorTabStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
