// A banded grid on a form on the offscreen host, over an SQLite table of
// orders with a lookup field into an SQLite table of categories, for the
// in-place editor tests. Everything is driven through injected input.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "tests/cwfBands/GridOnForm.h"
#include "tests/support/TempDbFile.h"
#include "vcl/db/Fields.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/win/Windows.h"

namespace edittest {

using namespace vcl;
using namespace cwf;

// Opens the grid's protected state.
class TEditGrid : public TCrossweft {
public:
    explicit TEditGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    void SetAltState(TcwfGridState S) { FAltGridState = S; }
    using TCustomGrid::FGridState;
    // Keys that reach the grid's KeyDown (from the editor or directly).
    std::vector<WORD> GridKeys;

protected:
    void KeyDown(WORD& Key, TShiftState Shift) override {
        GridKeys.push_back(Key);
        TCrossweft::KeyDown(Key, Shift);
    }
};

// Columns, in order: Item (pick list), CatName (lookup of CatID), Note, Code.
class EditorTest : public ::testing::Test, public cwftest::GridOnForm<TEditGrid> {
public:
    static constexpr int kItem = 0, kCat = 1, kNote = 2, kCode = 3;

    void SetUp() override {
        MakeForm(Classes::Bands, 20, 20, 620, 400, 800, 600);
        conn = new TSqliteConnection(form);
        conn->SetDatabaseName(file.Path());
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE Categories (ID INTEGER PRIMARY KEY, Name VARCHAR(20))");
        conn->ExecSQL("INSERT INTO Categories VALUES (1, 'Books'), (2, 'Games'), (3, 'Music'), (4, 'Tools')");
        conn->ExecSQL("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Item VARCHAR(40), CatID INTEGER, "
                      "Note VARCHAR(80), Code VARCHAR(10))");
        conn->ExecSQL("INSERT INTO Orders VALUES (1, 'Apple', 2, 'short', 'A1'), "
                      "(2, 'Banana', 3, 'a note far too long to fit in its narrow cell', 'B2'), "
                      "(3, NULL, 1, NULL, 'C3')");
        cats = new TSqliteDataSet(form);
        cats->SetConnection(conn);
        cats->SetTableName("Categories");
        cats->Open();
        orders = new TSqliteDataSet(form);
        orders->SetConnection(conn);
        orders->SetTableName("Orders");
        // Persistent fields: the table's own and the lookup.
        orders->UpdateFieldDefs();
        for (int i = 0; i < orders->GetFieldDefs().GetCount(); ++i)
            orders->GetFieldDefs().GetItem(i).CreateField(form, orders);
        catName = new TStringField(form);
        catName->SetFieldName("CatName");
        catName->SetSize(20);
        catName->SetFieldKind(fkLookup);
        catName->SetLookupDataSet(cats);
        catName->SetKeyFields("CatID");
        catName->SetLookupKeyFields("ID");
        catName->SetLookupResultField("Name");
        catName->SetDataSet(orders);
        MakeGrid(orders, 8, 8, 560, 300);
        for (const char* name : {"Item", "CatName", "Note", "Code"}) AddColumn(name, 110);
        Col(kItem)->GetPickList()->SetText("Apple\nBanana\nCherry");
        grid->SetDataSource(source);
        orders->Open();
        Show();
    }
    void TearDown() override { Destroy(); }

    // A fresh form over a fresh database.
    void Restart() {
        TearDown();
        std::remove(file.Path().c_str());
        SetUp();
    }
    TcwfColumn* Col(int Index) { return grid->GetAltColumn(Index); }
    TField* Field(const char* Name) { return orders->FieldByName(Name); }
    TcwfInplaceEdit* Editor() { return dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor()); }
    // Focuses the grid on column Index of the current record and opens the editor with F2.
    TcwfInplaceEdit* Edit(int Index) {
        grid->SetFocus();
        grid->SetSelectedIndex(Index);
        host->PressKey(VK_F2);
        host->ProcessMessages();
        return Editor();
    }
    TPoint Screen(TControl* C, int X, int Y) { return C->ClientToScreen(Point(X, Y)); }
    // The editor's button centre on the screen.
    TPoint ButtonCentre(TcwfInplaceEdit* E) {
        TRect b = E->ButtonRect();
        return Screen(E, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    }
    TRect ScreenBounds(TControl* C) {
        TRect r;
        GetWindowRect(static_cast<TWinControl*>(C)->GetHandle(), r);
        return r;
    }
    bool Shown(TWinControl* C) { return C && C->HandleAllocated() && IsWindowVisible(C->GetHandle()); }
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

    testsupport::TempDbFile file{"cw_editor"};
    TSqliteConnection* conn = nullptr;
    TSqliteDataSet* cats = nullptr;
    TSqliteDataSet* orders = nullptr;
    TStringField* catName = nullptr;
};

} // namespace edittest
