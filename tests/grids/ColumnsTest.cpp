// The column model over a real in-memory dataset: defaults that follow the
// field and the grid until set, assigned values, states, default columns,
// change notices, form-file RTTI.
#include "vcl/grids/DBGridColumns.h"

#include <gtest/gtest.h>

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"

using namespace vcl;

namespace {

// A grid stand-in: counts change notices and supplies the grid-side defaults.
class TestGrid : public TDBGridColumnsHost {
public:
    TComponent Owner{nullptr};
    TMemDataSet* DataSet = nullptr;
    int Changes = 0;
    bool ReadOnly = false;
    TComponent* ColumnsHostComponent() override { return &Owner; }
    TDataSet* ColumnsDataSet() override { return DataSet; }
    void ColumnsChanged(TColumn*) override { ++Changes; }
    int ColumnDefaultWidth(TColumn* Column) override {
        TField* f = Column->GetField();
        return f ? f->GetDisplayWidth() * 7 + 4 : 64;
    }
    TColor ColumnDefaultColor() override { return clWindow; }
    TColor TitleDefaultColor() override { return clBtnFace; }
    bool ColumnsReadOnly() override { return ReadOnly; }
    TFont Font, TitleFont;
    TFont* ColumnDefaultFont() override { return &Font; }
    TFont* TitleDefaultFont() override { return &TitleFont; }
};

struct ColumnsFixture : ::testing::Test {
    TestGrid Grid;
    TMemDataSet Data{nullptr};
    TDBGridColumns Columns{&Grid, TColumn::StaticClass()};
    void SetUp() override {
        Data.GetFieldDefs().Add("ID", ftInteger);
        Data.GetFieldDefs().Add("Name", ftString, 10);
        Data.GetFieldDefs().Add("Price", ftFloat);
        Data.CreateDataSet();
        Data.LoadRecords({{1, "Ann", 1.5}, {2, "Bob", 3.0}});
        Grid.DataSet = &Data;
    }
};

TEST_F(ColumnsFixture, DefaultsFollowTheFieldUntilSet) {
    TColumn* c = Columns.Add();
    c->SetFieldName("name");   // field names match without regard to case
    TField* name = Data.FieldByName("Name");
    ASSERT_EQ(c->GetField(), name);
    EXPECT_EQ(c->GetTitle()->GetCaption(), "Name");
    name->SetDisplayLabel("Customer");
    EXPECT_EQ(c->GetTitle()->GetCaption(), "Customer");
    EXPECT_EQ(c->GetWidth(), 10 * 7 + 4);
    name->SetDisplayWidth(4);
    EXPECT_EQ(c->GetWidth(), 4 * 7 + 4);
    EXPECT_EQ(c->GetAlignment(), taLeftJustify);
    EXPECT_EQ(Data.FieldByName("Price")->GetAlignment(), taRightJustify);
    c->SetFieldName("Price");
    EXPECT_EQ(c->GetAlignment(), taRightJustify);
    EXPECT_FALSE(c->GetReadOnly());
    Data.FieldByName("Price")->SetReadOnly(true);
    EXPECT_TRUE(c->GetReadOnly());

    EXPECT_TRUE(c->GetAssignedValues().Empty());
    c->SetWidth(90);
    c->GetTitle()->SetCaption("Cost");
    EXPECT_EQ(c->GetWidth(), 90);
    EXPECT_EQ(c->GetTitle()->GetCaption(), "Cost");
    EXPECT_TRUE(c->GetAssignedValues().Contains(cvWidth));
    EXPECT_TRUE(c->GetAssignedValues().Contains(cvTitleCaption));

    c->RestoreDefaults();
    EXPECT_TRUE(c->GetAssignedValues().Empty());
    EXPECT_EQ(c->GetTitle()->GetCaption(), "Price");
    EXPECT_EQ(c->GetFieldName(), "Price");   // the binding is not a default
}

TEST_F(ColumnsFixture, FontsFollowTheGridUntilChanged) {
    TColumn* c = Columns.Add();
    Grid.Font.SetSize(10);
    Grid.TitleFont.SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(c->GetFont()->GetSize(), 10);
    EXPECT_TRUE(c->GetTitle()->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_TRUE(c->GetAssignedValues().Empty());   // following the grid is no change
    int before = Grid.Changes;
    c->GetFont()->SetSize(14);
    EXPECT_TRUE(c->IsFontStored());
    EXPECT_GT(Grid.Changes, before);
    Grid.Font.SetSize(9);
    EXPECT_EQ(c->GetFont()->GetSize(), 14);        // set: no longer follows
    c->GetTitle()->GetFont()->SetColor(clRed);
    EXPECT_TRUE(c->GetTitle()->IsFontStored());
    c->RestoreDefaults();
    EXPECT_EQ(c->GetFont()->GetSize(), 9);
    EXPECT_NE(c->GetTitle()->GetFont()->GetColor(), clRed);
}

TEST_F(ColumnsFixture, PickListAndImeValues) {
    TColumn* c = Columns.Add();
    EXPECT_FALSE(c->IsPickListStored());
    int before = Grid.Changes;
    c->GetPickList()->Add("Red");
    c->GetPickList()->Add("Green");
    EXPECT_TRUE(c->IsPickListStored());
    EXPECT_GT(Grid.Changes, before);
    EXPECT_EQ(c->GetImeMode(), imDontCare);
    c->SetImeMode(imClose);
    c->SetImeName("Pinyin");
    TColumn* d = Columns.Add();
    d->Assign(c);
    EXPECT_EQ(d->GetPickList()->GetCount(), 2);
    EXPECT_EQ(d->GetImeMode(), imClose);
    EXPECT_EQ(d->GetImeName(), "Pinyin");
    d->RestoreDefaults();
    EXPECT_EQ(d->GetPickList()->GetCount(), 0);
    EXPECT_EQ(d->GetImeMode(), imDontCare);
}

TEST_F(ColumnsFixture, WidthOfAHiddenColumnIsMinusOne) {
    TColumn* c = Columns.Add();
    c->SetWidth(50);
    c->SetVisible(false);
    EXPECT_EQ(c->GetWidth(), -1);
    c->SetVisible(true);
    EXPECT_EQ(c->GetWidth(), 50);
}

TEST_F(ColumnsFixture, WithoutFieldOrGrid) {
    TColumn* c = Columns.Add();
    c->SetFieldName("Missing");
    EXPECT_EQ(c->GetField(), nullptr);
    EXPECT_EQ(c->GetTitle()->GetCaption(), "Missing");
    EXPECT_EQ(c->GetWidth(), 64);

    TDBGridColumns loose(nullptr, TColumn::StaticClass());
    TColumn* l = loose.Add();
    l->SetFieldName("Name");
    EXPECT_EQ(l->GetField(), nullptr);
    EXPECT_EQ(l->GetColor(), clWindow);
    EXPECT_EQ(l->GetTitle()->GetColor(), clBtnFace);
}

TEST_F(ColumnsFixture, ReadOnlyGridMakesColumnsReadOnlyUnlessSet) {
    TColumn* c = Columns.Add();
    c->SetFieldName("ID");
    Grid.ReadOnly = true;
    EXPECT_TRUE(c->GetReadOnly());
    c->SetReadOnly(false);
    EXPECT_FALSE(c->GetReadOnly());
}

TEST_F(ColumnsFixture, FieldCacheNeverOutlivesTheDatasetsFields) {
    TColumn* c = Columns.Add();
    c->SetFieldName("Name");
    ASSERT_NE(c->GetField(), nullptr);
    Data.Close();                      // default fields are freed
    EXPECT_EQ(c->GetField(), nullptr);
    Data.Open();
    EXPECT_EQ(c->GetField(), Data.FieldByName("Name"));
}

TEST_F(ColumnsFixture, ChangeNotices) {
    TColumn* c = Columns.Add();
    EXPECT_EQ(Grid.Changes, 1);      // one notice for the add, after the column is built
    c->SetWidth(40);
    c->SetWidth(40);                 // unchanged: no notice
    EXPECT_EQ(Grid.Changes, 2);
    c->SetExpanded(false);           // no sub-columns, but the grid hears of it
    EXPECT_EQ(Grid.Changes, 3);
    EXPECT_FALSE(c->GetExpanded());

    Columns.BeginUpdate();
    c->SetColor(clRed);
    c->GetTitle()->SetAlignment(taCenter);
    EXPECT_EQ(Grid.Changes, 3);
    Columns.EndUpdate();
    EXPECT_EQ(Grid.Changes, 4);
}

TEST_F(ColumnsFixture, StatesAndDefaultColumns) {
    EXPECT_EQ(Columns.GetState(), csDefault);
    Data.FieldByName("Price")->SetVisible(false);
    Columns.BuildDefaultColumns(&Data);
    ASSERT_EQ(Columns.GetCount(), 2);
    EXPECT_EQ(Columns[1]->GetFieldName(), "Name");
    EXPECT_FALSE(Columns[0]->IsStored());
    EXPECT_EQ(Columns.GetState(), csDefault);
    EXPECT_EQ(Grid.Changes, 0);      // the layout's own rebuild reports nothing

    TColumn* first = Columns[0];
    Columns.BuildDefaultColumns(&Data);   // unchanged fields: the same columns stay
    EXPECT_EQ(Columns[0], first);

    // A user column replaces the default ones.
    TColumn* u = Columns.Add();
    u->SetFieldName("Price");
    EXPECT_EQ(Columns.GetCount(), 1);
    EXPECT_EQ(Columns.GetState(), csCustomized);

    Columns.SetState(csDefault);
    EXPECT_EQ(Columns.GetCount(), 0);

    Columns.BuildDefaultColumns(&Data);
    Columns.SetState(csCustomized);  // keeps the columns, now the user's
    EXPECT_EQ(Columns.GetCount(), 2);
    EXPECT_TRUE(Columns[0]->IsStored());

    Data.FieldByName("Price")->SetVisible(true);
    Columns.RebuildColumns();
    ASSERT_EQ(Columns.GetCount(), 3);
    EXPECT_EQ(Columns[2]->GetFieldName(), "Price");
    EXPECT_EQ(Columns.GetState(), csCustomized);

    Data.Close();
    Columns.RebuildColumns();        // nothing without an open dataset
    EXPECT_EQ(Columns.GetCount(), 3);
}

TEST_F(ColumnsFixture, AssignCopiesOnlyAssignedValues) {
    TColumn* a = Columns.Add();
    a->SetFieldName("Name");
    a->SetColor(clYellow);
    a->GetTitle()->SetCaption("Who");
    a->SetButtonStyle(cbsEllipsis);
    TColumn* b = Columns.Add();
    b->SetWidth(33);
    b->Assign(a);
    EXPECT_EQ(b->GetFieldName(), "Name");
    EXPECT_EQ(b->GetColor(), clYellow);
    EXPECT_EQ(b->GetTitle()->GetCaption(), "Who");
    EXPECT_EQ(b->GetButtonStyle(), cbsEllipsis);
    EXPECT_FALSE(b->IsWidthStored());   // a's width is a default: b takes the default too
    EXPECT_EQ(b->GetWidth(), 10 * 7 + 4);

    TDBGridColumns other(&Grid, TColumn::StaticClass());
    EXPECT_THROW(b->Assign(&other), EConvertError);
    EXPECT_EQ(Columns.GetUpdateCount(), 0);   // the update bracket is closed again
}

TEST_F(ColumnsFixture, SetIndexIsAListMove) {
    for (const char* n : {"ID", "Name", "Price"}) Columns.Add()->SetFieldName(n);
    int before = Grid.Changes;
    Columns[2]->SetIndex(0);
    EXPECT_EQ(Columns[0]->GetFieldName(), "Price");
    EXPECT_EQ(Columns[1]->GetFieldName(), "ID");
    EXPECT_GT(Grid.Changes, before);
    Columns.CheckConsistency();
}

TEST_F(ColumnsFixture, PublishedPropertiesStoreOnlyAssignedValues) {
    TColumn* c = Columns.Add();
    c->SetFieldName("Name");
    const TPropInfo* width = GetPropInfo(c, "Width");
    const TPropInfo* color = GetPropInfo(c, "Color");
    ASSERT_TRUE(width && color);
    EXPECT_FALSE(width->IsStored(c));
    SetOrdProp(c, width, 120);
    EXPECT_TRUE(width->IsStored(c));
    EXPECT_EQ(c->GetWidth(), 120);
    EXPECT_FALSE(color->IsStored(c));
    SetEnumProp(c, GetPropInfo(c, "ButtonStyle"), "cbsNone");
    EXPECT_EQ(c->GetButtonStyle(), cbsNone);
    TColumnTitle* t = c->GetTitle();
    const TPropInfo* caption = GetPropInfo(t, "Caption");
    EXPECT_FALSE(caption->IsStored(t));
    SetStrProp(t, caption, "Client");
    EXPECT_TRUE(caption->IsStored(t));
    EXPECT_EQ(GetStrProp(t, caption), "Client");
}

} // namespace
