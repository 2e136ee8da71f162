// A banded grid over an SQLite table of numbers, its Price column edited with
// a calculator and its Qty column with a keypad, for the tests of both
// drop-downs. Everything is driven through injected input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "tests/cwfBands/GridOnForm.h"
#include "tests/support/TempDbFile.h"
#include "vcl/db/Fields.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/win/Windows.h"

namespace numtest {

using namespace vcl;
using namespace cwf;

// Columns, in order: Name, Price (calculator), Qty (keypad), Small (keypad).
class NumberEditTest : public ::testing::Test, public cwftest::GridOnForm<TCrossweft> {
public:
    static constexpr int kName = 0, kPrice = 1, kQty = 2, kSmall = 3;

    void SetUp() override {
        MakeForm(Classes::Bands, 20, 20, 620, 420, 800, 600);
        conn = new TSqliteConnection(form);
        conn->SetDatabaseName(file.Path());
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name VARCHAR(20), Price REAL, Qty INTEGER, "
                      "Small SMALLINT)");
        conn->ExecSQL("INSERT INTO Items VALUES (1, 'Pen', 2.5, 12, 7), (2, 'Ink', 10, 3, NULL)");
        items = new TSqliteDataSet(form);
        items->SetConnection(conn);
        items->SetTableName("Items");
        calc = new TcwfCalculator(form);
        pad = new TcwfNumPad(form);
        MakeGrid(items, 8, 8, 560, 300);
        for (const char* name : {"Name", "Price", "Qty", "Small"}) AddColumn(name, 110);
        grid->GetAltColumn(kPrice)->SetTemplate(calc);
        grid->GetAltColumn(kQty)->SetTemplate(pad);
        grid->GetAltColumn(kSmall)->SetTemplate(pad);
        grid->SetDataSource(source);
        items->Open();
        Show();
    }
    void TearDown() override { Destroy(); }

    TField* Field(const char* Name) { return items->FieldByName(Name); }
    TcwfInplaceEdit* Editor() { return dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor()); }
    // Opens the editor on column Index of the current record (F2, unless it
    // is open there), then its drop-down (Alt+Down).
    TcwfInplaceEdit* DropDown(int Index) {
        if (!grid->GetEditorMode() || grid->GetSelectedIndex() != Index) {
            grid->SetFocus();
            grid->SetSelectedIndex(Index);
            if (!grid->GetEditorMode()) host->PressKey(VK_F2);
        }
        host->PressKey(VK_DOWN, {ssAlt});
        host->ReleaseModifiers();
        return Editor();
    }
    bool Shown(TWinControl* C) { return C && C->HandleAllocated() && IsWindowVisible(C->GetHandle()); }
    // Clicks the centre of a drop-down's button.
    void ClickButton(TSpeedButton* B) {
        ASSERT_NE(B, nullptr);
        const TPoint p = B->ClientToScreen(Point(B->GetWidth() / 2, B->GetHeight() / 2));
        host->Click(p.X, p.Y);
    }
    // What the database file holds, read through a new dataset.
    String Stored(const char* Sql) {
        auto* q = new TSqliteDataSet(nullptr);
        q->SetConnection(conn);
        q->SetSQL(Sql);
        q->Open();
        String s = q->GetFields().GetField(0)->GetAsString();
        delete q;
        return s;
    }

    testsupport::TempDbFile file{"cw_numbers"};
    TSqliteConnection* conn = nullptr;
    TSqliteDataSet* items = nullptr;
    TcwfCalculator* calc = nullptr;
    TcwfNumPad* pad = nullptr;
};

} // namespace numtest
