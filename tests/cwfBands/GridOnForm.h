// A real banded grid (TCrossweft or a subclass) on a form on the offscreen
// host, over a data source: the parts the grid tests build the same way.
// A fixture derives from ::testing::Test and from GridOnForm<ItsGrid>, builds
// in its SetUp with MakeForm, MakeData (or a dataset of its own), MakeGrid and
// Show, and calls Destroy in its TearDown (the destructor does it otherwise).
// What differs between the fixtures (host and bounds, fields and their size,
// the records) is a parameter.
//
//   MakeForm   window system, host, registered classes, the form
//   MakeData   an in-memory dataset of string fields, owned by the form
//   MakeGrid   the source over a dataset and the grid on the form
//   Load/Open  records into the in-memory dataset (Open also binds the grid)
//   AddColumn  a column with its declared width, band, size and parent
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

namespace cwftest {

// Host is the offscreen host or a subclass of it.
template <class Grid, class Host = vcl::TOffscreenHost>
class GridOnForm {
public:
    // The text of field Field (its index) of record Record (1-based).
    using CellText = std::function<std::string(int Field, int Record)>;

    std::unique_ptr<Host> host;
    vcl::TForm* form = nullptr;
    vcl::TMemDataSet* data = nullptr;   // only when MakeData made it
    vcl::TDataSource* source = nullptr;
    Grid* grid = nullptr;

    // The classes a fixture registers for its form files.
    enum class Classes { Bands, ControlsAndBands };

    // A fresh window system with the host (made of HostArgs, its size), the
    // classes registered, and the form at its bounds.
    template <class... HostArgs>
    void MakeForm(Classes Registered, int Left, int Top, int Width, int Height, HostArgs... Args) {
        vcl::ResetWindowSystem();
        host = std::make_unique<Host>(Args...);
        if (Registered == Classes::ControlsAndBands) vcl::RegisterControlsClasses();
        cwf::RegisterCrossweftClasses();
        form = new vcl::TForm(nullptr);
        form->SetBounds(Left, Top, Width, Height);
    }
    // The in-memory dataset of the form with string fields of Size characters.
    vcl::TMemDataSet* MakeData(std::initializer_list<const char*> Fields, int Size) {
        data = new vcl::TMemDataSet(form);
        for (const char* name : Fields) data->GetFieldDefs().Add(name, vcl::ftString, Size);
        fields.assign(Fields.begin(), Fields.end());
        return data;
    }
    // The source over DataSet and the grid on the form at its bounds (not yet
    // bound to the source).
    void MakeGrid(vcl::TDataSet* DataSet, int Left, int Top, int Width, int Height) {
        source = new vcl::TDataSource(form);
        source->SetDataSet(DataSet);
        grid = new Grid(form);
        grid->SetParent(form);
        grid->SetBounds(Left, Top, Width, Height);
    }
    void Show() {
        form->Show();
        host->ProcessMessages();
    }
    // The form with all it owns, then the host; again is harmless.
    void Destroy() {
        delete form;
        form = nullptr;
        data = nullptr;
        source = nullptr;
        grid = nullptr;
        host.reset();
    }
    ~GridOnForm() { Destroy(); }

    // Creates the in-memory dataset with Rows and makes the first current.
    void Load(const std::vector<std::vector<vcl::Variant>>& Rows) {
        data->CreateDataSet();
        data->LoadRecords(Rows);
        data->First();
    }
    // Rows records of Text for each field.
    void Load(int Rows, const CellText& Text) {
        std::vector<std::vector<vcl::Variant>> rows;
        for (int r = 1; r <= Rows; ++r) {
            std::vector<vcl::Variant> row;
            for (int f = 0; f < static_cast<int>(fields.size()); ++f) row.push_back(Text(f, r));
            rows.push_back(row);
        }
        Load(rows);
    }
    // Loads Rows records, binds the grid to the source and lets it lay out.
    void Open(int Rows, const CellText& Text) {
        Load(Rows, Text);
        grid->SetDataSource(source);
        host->ProcessMessages();
    }

    // Appends a column of Field with its declared Width, Band, Size and Parent
    // (the setters leave the defaults 0 and 1 as they are).
    cwf::TcwfColumn* AddColumn(const char* Field, int Width, int Band = 0, int Size = 1, const char* Parent = nullptr) {
        auto* c = static_cast<cwf::TcwfColumn*>(grid->GetColumns()->Add());
        c->SetFieldName(Field);
        c->SetWidth(Width);
        c->SetBand(static_cast<uint8_t>(Band));
        c->SetSize(static_cast<uint16_t>(Size));
        if (Parent) c->SetParentName(Parent);
        return c;
    }

    // Cell texts of the fixtures' records.
    // "1", "2", ... in every field.
    static std::string Number(int, int Record) { return std::to_string(Record); }
    // "<field name><record>": "A1", "B1", ...
    CellText NamePlusNumber() {
        return [this](int Field, int Record) { return fields[Field] + std::to_string(Record); };
    }
    // The record number in the first field, then "<first letter><record>":
    // "1", "N1", "C1", ... for ID, Name, City.
    CellText NumberThenInitials() {
        return [this](int Field, int Record) {
            return Field == 0 ? std::to_string(Record) : fields[Field].substr(0, 1) + std::to_string(Record);
        };
    }

private:
    std::vector<std::string> fields;   // of MakeData, in order
};

} // namespace cwftest
