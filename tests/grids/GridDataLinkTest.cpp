// The grid data link over a real in-memory dataset: what the grid hears, the
// buffer window it reads rows through, and the edit text round trip.
#include "vcl/grids/GridDataLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"

using namespace vcl;

namespace {

class RecordingGrid : public TGridDataLinkHost {
public:
    std::vector<std::string> Calls;
    std::function<void()> OnUpdate;
    std::vector<std::string> Take() { auto c = std::move(Calls); Calls.clear(); return c; }
    void LinkActive(bool Value) override { Calls.push_back(Value ? "Active" : "Inactive"); }
    void LinkLayoutChanged() override { Calls.push_back("Layout"); }
    void LinkDataChanged() override { Calls.push_back("Data"); }
    void LinkScrolled(int Distance) override { Calls.push_back("Scroll(" + std::to_string(Distance) + ")"); }
    void LinkRecordChanged(TField* Field) override {
        Calls.push_back("Record(" + (Field ? Field->GetFieldName() : std::string("nil")) + ")");
    }
    void LinkEditingChanged() override { Calls.push_back("Editing"); }
    void LinkUpdateData() override {
        Calls.push_back("UpdateData");
        if (OnUpdate) OnUpdate();
    }
};

struct LinkFixture : ::testing::Test {
    RecordingGrid Grid;
    TGridDataLink Link{&Grid};
    TMemDataSet Data{nullptr};
    TDataSource Source{nullptr};
    void SetUp() override {
        Data.GetFieldDefs().Add("ID", ftInteger);
        Data.GetFieldDefs().Add("Name", ftString, 10);
        Data.CreateDataSet();
        std::vector<std::vector<Variant>> rows;
        for (int i = 1; i <= 20; ++i) rows.push_back({i, "N" + std::to_string(i)});
        Data.LoadRecords(rows);
        Data.First();
        Source.SetDataSet(&Data);
        Link.SetDataSource(&Source);
        Link.SetBufferCount(5);
        Grid.Take();
    }
    // The ID of each buffered row, read the way painting reads them.
    std::vector<int> Rows() {
        std::vector<int> ids;
        int old = Link.GetActiveRecord();
        for (int r = 0; r < Link.GetRecordCount(); ++r) {
            Link.SetActiveRecord(r);
            ids.push_back(Data.FieldByName("ID")->GetAsInteger());
        }
        Link.SetActiveRecord(old);
        return ids;
    }
};

TEST_F(LinkFixture, BufferWindowFollowsTheCurrentRecord) {
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Link.GetActiveRecord(), 0);
    Data.MoveBy(4);                                   // inside the window: no scroll
    EXPECT_EQ(Link.GetActiveRecord(), 4);
    Data.Next();                                      // leaves it by one record
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Scroll(0)", "Scroll(1)"}));
    EXPECT_EQ(Rows(), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(Link.GetActiveRecord(), 4);
    EXPECT_EQ(Data.FieldByName("ID")->GetAsInteger(), 6);   // reading rows put the record back
    Data.Last();
    EXPECT_EQ(Rows(), (std::vector<int>{16, 17, 18, 19, 20}));
}

TEST_F(LinkFixture, OpenCloseAndLayout) {
    Data.Close();
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Inactive"}));
    EXPECT_FALSE(Link.GetActive());
    EXPECT_EQ(Link.GetRecordCount(), 0);
    Data.Open();
    auto calls = Grid.Take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "Active");
}

TEST_F(LinkFixture, EditTextReachesTheFieldOnPost) {
    Grid.OnUpdate = [this] { Data.FieldByName("Name")->SetAsString("Edited"); };
    ASSERT_TRUE(Link.Edit());
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Editing"}));
    Link.Modified();
    Data.Post();
    auto calls = Grid.Take();
    // The grid's own store does not come back to it as a field change.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UpdateData"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Record(Name)"), 0);
    EXPECT_FALSE(Link.GetModified());
    EXPECT_EQ(Data.FieldByName("Name")->GetAsString(), "Edited");

    // Without modified text nothing is stored.
    Link.Edit();
    Data.Post();
    calls = Grid.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "UpdateData"), 0);
}

TEST_F(LinkFixture, FailedStoreKeepsTheEditText) {
    Grid.OnUpdate = [this] { Data.FieldByName("ID")->SetAsString("not a number"); };
    Link.Edit();
    Link.Modified();
    EXPECT_ANY_THROW(Data.Post());
    EXPECT_TRUE(Link.GetModified());      // the text is still the editor's, nothing lost
    EXPECT_FALSE(Link.GetInUpdateData());
    EXPECT_EQ(Data.GetState(), dsEdit);
    Grid.Take();
    Link.Reset();                          // Escape: reload from the field
    EXPECT_FALSE(Link.GetModified());
    EXPECT_EQ(Grid.Take(), (std::vector<std::string>{"Record(nil)"}));
    Data.Cancel();
}

} // namespace
