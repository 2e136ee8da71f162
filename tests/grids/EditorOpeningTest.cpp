// When the editor's load starts editing, and what a load that ends it again
// or changes the editor's text itself leaves behind.
#include "DBGridFixture.h"

#include <functional>

using namespace vcl;

namespace gridtest {
namespace {

// An editor that notes, at each load, whether the grid was opening it, and
// may run something of its own after the load.
class TNotingEdit : public TInplaceEdit {
public:
    explicit TNotingEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}
    void UpdateContents() override {
        TInplaceEdit::UpdateContents();
        Loads.push_back(GetGrid()->GetEditorOpening());
        if (AfterLoad) AfterLoad(this);
    }
    std::vector<bool> Loads;
    std::function<void(TNotingEdit*)> AfterLoad;
};

class TNotingGrid : public TDBGrid {
public:
    explicit TNotingGrid(TComponent* AOwner) : TDBGrid(AOwner) {}
    TNotingEdit* Editor() const { return static_cast<TNotingEdit*>(GetInplaceEditor()); }

protected:
    TInplaceEdit* CreateEditor() override { return new TNotingEdit(this); }
};

class EditorOpeningTest : public DBGridTest {
protected:
    void SetUp() override {
        DBGridTest::SetUp();
        delete grid;
        noting = new TNotingGrid(form);
        grid = noting;
        grid->SetParent(form);
        grid->SetBounds(8, 8, 480, 250);
        grid->SetDataSource(source);
        Load(5);
        grid->SetFocus();
        host->PressKey(VK_RIGHT);   // Name
    }
    TNotingGrid* noting = nullptr;
};

TEST_F(EditorOpeningTest, OnlyStartingToEditOpensTheEditor) {
    struct Case {
        const char* what;
        bool alwaysShow;
        std::function<void()> act;
        bool opening;   // of the last load
    };
    const Case cases[] = {
        {"F2", false, [this] { host->PressKey(VK_F2); }, true},
        {"Enter", false, [this] { host->Char(13); }, true},
        {"a typed character", false, [this] { host->Char('z'); }, true},
        {"a click on the current cell", false, [this] { ClickCell(2, 1); }, true},
        {"EditorMode set", false, [this] { grid->SetEditorMode(true); }, true},
        {"Tab while editing", false,
         [this] {
             host->PressKey(VK_F2);
             host->PressKey(VK_TAB);
         },
         false},
        {"Down while editing", false,
         [this] {
             host->PressKey(VK_F2);
             host->PressKey(VK_DOWN);
         },
         false},
        {"a move with the editor always shown", true, [this] { host->PressKey(VK_TAB); },
         false},
        {"Down with the editor always shown", true, [this] { host->PressKey(VK_DOWN); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.alwaysShow) grid->SetOptions(grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
        c.act();
        ASSERT_NE(noting->Editor(), nullptr);
        ASSERT_FALSE(noting->Editor()->Loads.empty());
        EXPECT_EQ(noting->Editor()->Loads.back(), c.opening);
        EXPECT_FALSE(grid->GetEditorOpening());   // only during the load
        grid->SetOptions(grid->GetOptions() - TDBGridOptions{dgAlwaysShowEditor});
        grid->SetEditorMode(false);
        data->Cancel();
        data->First();
        grid->SetSelectedIndex(1);
        noting->Editor()->Loads.clear();
    }
}

TEST_F(EditorOpeningTest, ALoadThatEndsEditingLeavesTheEditorHidden) {
    host->PressKey(VK_F2);
    host->PressKey(VK_ESCAPE);
    noting->Editor()->AfterLoad = [this](TNotingEdit*) { grid->SetEditorMode(false); };
    host->PressKey(VK_F2);
    EXPECT_FALSE(grid->GetEditorMode());
    EXPECT_FALSE(noting->Editor()->GetVisible());
}

TEST_F(EditorOpeningTest, TextSetIntoTheOpenEditorIsTheEdit) {
    host->PressKey(VK_F2);
    TNotingEdit* e = noting->Editor();
    ASSERT_TRUE(e->GetVisible());
    EXPECT_FALSE(e->GetModified());   // the load itself is no edit
    ASSERT_TRUE(e->EditCanModify());  // as one that changes the text itself asks first
    e->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Set"));
    EXPECT_TRUE(e->GetModified());
    host->Char(13);
    EXPECT_EQ(data->FieldByName("Name")->GetAsString(), "Set");
}

} // namespace
} // namespace gridtest
