// TPopupDataList over a real lookup dataset, shown the way an in-place
// editor shows it, clicked through the host.
#include "DBGridFixture.h"

#include "vcl/grids/PopupDataList.h"

using namespace vcl;

namespace gridtest {

class PopupDataListTest : public DBGridTest {
protected:
    TMemDataSet* Cats = nullptr;
    TDataSource* CatSource = nullptr;
    TPopupDataList* List = nullptr;
    void SetUp() override {
        DBGridTest::SetUp();
        Cats = new TMemDataSet(form);
        Cats->GetFieldDefs().Add("CatID", ftInteger);
        Cats->GetFieldDefs().Add("CatName", ftString, 10);
        Cats->CreateDataSet();
        Cats->LoadRecords({{10, "Tools"}, {20, "Food"}, {30, "Books"}, {40, "Toys"}, {50, "Music"}});
        Cats->First();
        CatSource = new TDataSource(form);
        CatSource->SetDataSet(Cats);
        List = new TPopupDataList(form);
        List->SetParent(form);
    }
};

TEST_F(PopupDataListTest, ShowsTheListFieldAndSelectsByKey) {
    Cats->Next();   // the dataset's own position survives reading the items
    List->SetRowCount(3);
    List->SetListSource(CatSource);
    List->SetKeyField("CatID");
    List->SetListField("CatName");
    ASSERT_EQ(List->GetItems()->GetCount(), 5);
    EXPECT_EQ(List->GetItems()->GetStrings(2), "Books");
    EXPECT_EQ(Cats->FieldByName("CatID")->GetAsInteger(), 20);
    EXPECT_TRUE(List->GetKeyValue().IsNull());
    List->SetKeyValue(Variant(40));
    EXPECT_EQ(List->GetItemIndex(), 3);
    EXPECT_EQ(List->GetKeyValue(), Variant(40));
    List->SetKeyValue(Variant(99));     // no such key: nothing selected
    EXPECT_EQ(List->GetItemIndex(), -1);
    EXPECT_EQ(List->GetHeight(), 3 * List->GetItemHeight() + 2);
    // Bad field names give an empty list, not an error.
    List->SetListField("Nope");
    EXPECT_EQ(List->GetItems()->GetCount(), 0);
}

TEST_F(PopupDataListTest, ClickInTheShownListPicksAnItemAndFiresMouseUp) {
    List->SetListSource(CatSource);
    List->SetKeyField("CatID");
    List->SetListField("CatName");
    List->SetRowCount(5);
    List->SetWidth(120);
    std::vector<int> ups;
    List->SetOnMouseUp([&](TObject*, TMouseButton B, TShiftState, int, int) { if (B == mbLeft) ups.push_back(List->GetItemIndex()); });
    // Shown as the editor shows its drop-down: a top-level window at a screen point.
    HWND h = List->GetHandle();
    SetWindowPos(h, HWND_TOP, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    host->ProcessMessages();
    TRect item = List->ItemRect(1);
    TPoint p = List->ClientToScreen(Point(item.Left + 5, item.Top + 2));
    EXPECT_EQ(p.X, 300 + 1 + 5);        // not clipped into the form: placed on the screen
    host->Click(p.X, p.Y);
    EXPECT_EQ(ups, (std::vector<int>{1}));
    EXPECT_EQ(List->GetKeyValue(), Variant(20));
    host->SavePng(ShotPath("popup_data_list.png"));
    // The source going away empties the list.
    delete CatSource;
    CatSource = nullptr;
    EXPECT_EQ(List->GetListSource(), nullptr);
    EXPECT_EQ(List->GetItems()->GetCount(), 0);
}

} // namespace gridtest
