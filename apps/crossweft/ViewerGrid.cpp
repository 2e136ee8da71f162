// ViewerGrid.cpp: the viewer's default grid (see ViewerGrid.h).
//
//   CreateViewerGrid -> LayoutFieldsOf (the dataset's fields) -> PlanDefaultLayout
//                    -> one TcwfColumn per planned column -> AddBlobTemplates -> DataSource
#include "apps/crossweft/ViewerGrid.h"

#include <algorithm>
#include <cctype>

#include "apps/crossweft/BlobColumns.h"
#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfTmplt.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {

using namespace vcl;

namespace {

// Bands for a record of FieldCount fields.
int BandsFor(int FieldCount) { return FieldCount <= 6 ? 1 : FieldCount <= 14 ? 2 : 3; }

// Pixels of a column of Chars characters (the cell's text margins included).
int PixelsOf(int Chars, int CharWidth) { return Chars * CharWidth + 8; }

// Records read from the start to size text columns by their data (SQLite's
// TEXT declares no width).
constexpr int kSampleRecords = 40;

std::vector<TLayoutField> LayoutFieldsOf(TDataSet* DataSet) {
    std::vector<TLayoutField> out;
    const TFields& fields = DataSet->GetFields();
    std::vector<size_t> longest(size_t(fields.GetCount()), 0);   // characters, per text field
    std::vector<bool> text(size_t(fields.GetCount()), false);
    for (int i = 0; i < fields.GetCount(); ++i) {
        const TFieldType t = fields.GetField(i)->GetDataType();
        text[size_t(i)] = t == ftString || t == ftWideString || t == ftFixedChar;
    }
    if (!DataSet->IsEmpty()) {
        DataSet->DisableControls();
        auto restore = ScopeExit([DataSet] {
            DataSet->First();
            DataSet->EnableControls();
        });
        DataSet->First();
        for (int n = 0; n < kSampleRecords && !DataSet->GetEOF(); ++n, DataSet->Next())
            for (int i = 0; i < fields.GetCount(); ++i)
                if (text[size_t(i)])
                    longest[size_t(i)] = std::max(longest[size_t(i)], Utf8Length(fields.GetField(i)->GetDisplayText()));
    }
    for (int i = 0; i < fields.GetCount(); ++i) {
        TField* f = fields.GetField(i);
        TLayoutField lf;
        lf.Name = f->GetFieldName();
        const TFieldType t = f->GetDataType();
        lf.Integer = t == ftSmallint || t == ftInteger || t == ftWord || t == ftLargeint || t == ftAutoInc;
        lf.Chars = f->IsBlob() ? 10 : f->GetDisplayWidth();
        // 64-bit integers declare 20 digits; ten cover what tables hold.
        if (lf.Integer) lf.Chars = std::min(lf.Chars, 10);
        // A text field is as wide as its longest sampled value (its declared
        // width when nothing was sampled).
        if (text[size_t(i)] && !DataSet->IsEmpty()) lf.Chars = std::min<int>(lf.Chars, int(longest[size_t(i)]) + 1);
        lf.WideText = t == ftMemo || t == ftFmtMemo || (text[size_t(i)] && lf.Chars > WideTextChars);
        out.push_back(lf);
    }
    return out;
}

// The one template of class T on Form, made on first need: every default
// column of a kind shares it.
template <class T>
T* SharedTemplate(TForm* Form, const char* Name, bool& Made) {
    Made = false;
    if (auto* t = dynamic_cast<T*>(Form->FindComponent(Name))) return t;
    auto* t = new T(Form);
    t->SetName(Name);
    Made = true;
    return t;
}

// The template a default column gets by its place and its field's type;
// nullptr for none. Key: the column is the table's key (no keypad for it).
cwf::TcwfTemplate* DefaultTemplateFor(cwf::TcwfColumn* Column, TForm* Form, bool Key) {
    bool made = false;
    if (Column->GetExpandable()) return SharedTemplate<cwf::TcwfParent>(Form, "ParentSummary", made);
    TField* field = Column->GetField();
    if (!field) return nullptr;
    switch (field->GetDataType()) {
    case ftBoolean:
        // A column that may hold NULL shows and cycles through it; a NOT NULL one never does.
        if (field->GetRequired()) return SharedTemplate<cwf::TcwfBoolean>(Form, "BooleanCheck", made);
        {
            auto* withNull = SharedTemplate<cwf::TcwfBoolean>(Form, "BooleanCheckWithNull", made);
            withNull->SetAllowNull(true);
            return withNull;
        }
    case ftDate:
    case ftDateTime: {
        auto* calendar = SharedTemplate<cwf::TcwfCalendar>(Form, "DateCalendar", made);
        if (made) {
            calendar->SetShowToday(true);
            calendar->GetCalColors()->SetTitleBackColor(clActiveCaption);
        }
        return calendar;
    }
    case ftFloat:
    case ftBCD:
    case ftCurrency: {
        auto* calculator = SharedTemplate<cwf::TcwfCalculator>(Form, "GridCalculator", made);
        // The calculator computes on from the cell's value (on its own it starts at 0).
        if (made)
            calculator->SetOnSetValue([](TObject*, TColumn* Col, Variant& Value, TFont*) {
                if (TField* f = Col ? Col->GetField() : nullptr; f && !f->GetIsNull()) Value = f->GetAsFloat();
            });
        return calculator;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        return Key ? nullptr : SharedTemplate<cwf::TcwfNumPad>(Form, "GridNumPad", made);
    default:
        return nullptr;
    }
}

} // namespace

std::string TitleFromFieldName(const std::string& Name) {
    std::string out = Name;
    std::replace(out.begin(), out.end(), '_', ' ');
    if (!out.empty()) out[0] = char(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

TLayoutPlan PlanDefaultLayout(const std::vector<TLayoutField>& Fields, int CharWidth) {
    TLayoutPlan plan;
    const int n = int(Fields.size());
    if (n == 0) return plan;
    plan.BandCount = BandsFor(n);
    const int bands = plan.BandCount;

    // A column is at least as wide as its title.
    auto width = [&](int Field) {
        const TLayoutField& f = Fields[Field];
        const int title = int(TitleFromFieldName(f.Name).size());
        const int chars = f.WideText ? WideTextChars : std::clamp(f.Chars, MinColumnChars, MaxColumnChars);
        return PixelsOf(std::max(chars, std::min(title, MaxColumnChars)), CharWidth);
    };

    const bool key = Fields[0].Integer && n > 1;
    if (key) plan.Columns.push_back({0, 0, bands, width(0)});

    // The fields the bands share: narrow ones in order, then the wide text ones.
    std::vector<int> seq;
    for (int i = key ? 1 : 0; i < n; ++i)
        if (!Fields[i].WideText) seq.push_back(i);
    for (int i = key ? 1 : 0; i < n; ++i)
        if (Fields[i].WideText) seq.push_back(i);

    int total = 0;
    for (int f : seq) total += width(f);
    const int target = total / bands;

    // Cut seq into bands of about target pixels, every band getting a column.
    const int first = int(plan.Columns.size());
    std::vector<int> bandWidth(size_t(bands), 0);
    int band = 0;
    for (size_t i = 0; i < seq.size(); ++i) {
        const int w = width(seq[i]);
        const int left = int(seq.size() - i);       // columns still to place, this one included
        const int bandsAfter = bands - 1 - band;
        const bool full = bandWidth[size_t(band)] > 0 && bandWidth[size_t(band)] + w / 2 > target;
        if (bandsAfter > 0 && (full || left <= bandsAfter) && bandWidth[size_t(band)] > 0) ++band;
        plan.Columns.push_back({seq[i], band, 1, w});
        bandWidth[size_t(band)] += w;
    }

    // The bands end together: what a band lacks goes to its wide text columns,
    // else is shared out over all its columns (the last takes the remainder).
    const int widest = *std::max_element(bandWidth.begin(), bandWidth.end());
    for (int b = 0; b < bands; ++b) {
        const int lack = widest - bandWidth[size_t(b)];
        if (lack == 0) continue;
        std::vector<size_t> takers, all;
        for (size_t c = size_t(first); c < plan.Columns.size(); ++c)
            if (plan.Columns[c].Band == b) {
                all.push_back(c);
                if (Fields[size_t(plan.Columns[c].Field)].WideText) takers.push_back(c);
            }
        if (takers.empty()) takers = all;
        const int share = lack / int(takers.size());
        for (size_t c : takers) plan.Columns[c].Width += share;
        plan.Columns[takers.back()].Width += lack - share * int(takers.size());
    }
    return plan;
}

void MarkRecordOrder(TWinControl* Grid, const std::string& KeyField) {
    auto* grid = dynamic_cast<cwf::TCustomCrossweft*>(Grid);
    if (!grid || KeyField.empty()) return;
    const int count = grid->GetColumns()->GetCount();
    for (int i = 0; i < count; ++i)
        if (grid->GetAltColumn(i)->GetSortMark() != cwf::smNone) return;
    for (int i = 0; i < count; ++i)
        if (SameText(grid->GetAltColumn(i)->GetFieldName(), KeyField))
            grid->GetAltColumn(i)->SetSortMark(cwf::smMarkAscending);
}

void ShowSortMark(TWinControl* Grid, const std::string& Field, bool Descending) {
    auto* grid = dynamic_cast<cwf::TCustomCrossweft*>(Grid);
    if (!grid) return;
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
        cwf::TcwfColumn* c = grid->GetAltColumn(i);
        const bool marked = !Field.empty() && SameText(c->GetFieldName(), Field);
        c->SetSortMark(!marked ? cwf::smNone : Descending ? cwf::smMarkDescending : cwf::smMarkAscending);
    }
}

bool SetTitleClickHandler(TWinControl* Grid, std::function<void(const std::string& Field)> Handler) {
    auto* grid = dynamic_cast<TCustomDBGrid*>(Grid);
    if (!grid) return false;
    if (grid->GetOnTitleClick()) return true;
    grid->SetOnTitleClick([Handler = std::move(Handler)](TColumn* Column) {
        if (Column) Handler(Column->GetFieldName());
    });
    return true;
}

void ChainKeyHandler(TWinControl* Grid, std::function<void(WORD& Key, TShiftState Shift)> Handler) {
    auto* grid = dynamic_cast<TCustomDBGrid*>(Grid);
    if (!grid) return;
    TKeyEvent before = grid->GetOnKeyDown();
    grid->SetOnKeyDown([before = std::move(before), Handler = std::move(Handler)](TObject* Sender, WORD& Key, TShiftState Shift) {
        if (before) before(Sender, Key, Shift);
        if (Key) Handler(Key, Shift);
    });
}

std::string CurrentFieldName(TWinControl* Grid) {
    auto* grid = dynamic_cast<TCustomDBGrid*>(Grid);
    if (!grid) return {};
    TField* f = grid->GetSelectedField();
    return f ? f->GetFieldName() : std::string();
}

std::vector<TShownColumn> ShownColumns(TWinControl* Grid) {
    std::vector<TShownColumn> out;
    if (auto* grid = dynamic_cast<cwf::TCustomCrossweft*>(Grid)) {
        std::vector<cwf::TcwfColumn*> shown;
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
            if (grid->GetAltColumn(i)->GetVisible()) shown.push_back(grid->GetAltColumn(i));
        std::stable_sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->GetBand() < b->GetBand(); });
        for (cwf::TcwfColumn* c : shown) out.push_back({c->GetFieldName(), c->GetTitle()->GetCaption()});
    } else if (auto* plain = dynamic_cast<TCustomDBGrid*>(Grid)) {
        for (int i = 0; i < plain->GetColumns()->GetCount(); ++i) {
            TColumn* c = plain->GetColumns()->GetItem(i);
            if (c->GetVisible()) out.push_back({c->GetFieldName(), c->GetTitle()->GetCaption()});
        }
    }
    return out;
}

std::vector<std::string> SelectedRecords(TWinControl* Grid) {
    std::vector<std::string> out;
    auto* grid = dynamic_cast<TCustomDBGrid*>(Grid);
    if (!grid || !grid->GetSelectedRows()) return out;
    for (int i = 0; i < grid->GetSelectedRows()->GetCount(); ++i) out.push_back(grid->GetSelectedRows()->GetItem(i));
    return out;
}

void ToggleCurrentRecordSelected(TWinControl* Grid) {
    auto* grid = dynamic_cast<TCustomDBGrid*>(Grid);
    if (!grid || !grid->GetOptions().Contains(dgMultiSelect)) return;
    grid->GetSelectedRows()->SetCurrentRowSelected(!grid->GetSelectedRows()->GetCurrentRowSelected());
}

void RegisterViewerGridClasses() {
    cwf::RegisterCrossweftClasses();
    cwf::RegisterCalendarClasses();
    RegisterClasses({cwf::TcwfCalculator::StaticClass(), cwf::TcwfNumPad::StaticClass(), cwf::TcwfBoolean::StaticClass(),
                     cwf::TcwfParent::StaticClass()});
    cwf::RegisterBlobTemplates();
}

TWinControl* CreateViewerGrid(TForm* Form, TDataSource* Source, const TViewerLayout& Layout) {
    auto* grid = new cwf::TCrossweft(Form);
    grid->SetName("Grid");
    grid->SetParent(Form);
    grid->SetAlign(alClient);
    grid->SetReadOnly(Layout.ReadOnly);
    grid->SetOptions(grid->GetOptions() + dgMultiSelect);   // records to copy
    grid->SetShowHint(true);
    grid->SetAltOptions(grid->GetAltOptions() + cwf::cwfStripedRows + cwf::cwfCellHint + cwf::cwfBandResize +
                        cwf::cwfColumnAltResize + cwf::cwfTitlePush);

    String keyField;   // the plan's key column: no keypad for it
    if (TDataSet* ds = Source->GetDataSet()) {
        TBitmap measure;
        measure.GetCanvas()->GetFont()->Assign(grid->GetFont());
        const int charWidth = std::max(1, measure.GetCanvas()->TextWidth("0"));
        const std::vector<TLayoutField> fields = LayoutFieldsOf(ds);
        const TLayoutPlan plan = PlanDefaultLayout(fields, charWidth);
        if (fields.size() > 1 && fields[0].Integer) keyField = fields[0].Name;
        TDBGridColumns* columns = grid->GetColumns();
        columns->BeginUpdate();
        for (const TLayoutColumn& pc : plan.Columns) {
            auto* c = static_cast<cwf::TcwfColumn*>(columns->Add());
            c->SetFieldName(fields[size_t(pc.Field)].Name);
            c->GetTitle()->SetCaption(TitleFromFieldName(fields[size_t(pc.Field)].Name));
            c->SetWidth(pc.Width);
            c->SetBand(uint8_t(pc.Band));
            c->SetSize(cwf::TcwfSizeRange(pc.Size));
        }
        columns->EndUpdate();
        AddBlobTemplates(grid, Form, ds, Layout.ReadOnly);
    }
    grid->SetDataSource(Source);
    // Templates once the columns have their fields and their hierarchy.
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i) {
        cwf::TcwfColumn* c = grid->GetAltColumn(i);
        const bool key = !keyField.empty() && SameText(c->GetFieldName(), keyField);
        if (cwf::TcwfTemplate* t = DefaultTemplateFor(c, Form, key)) c->SetTemplate(t);
    }
    return grid;
}

} // namespace viewer
