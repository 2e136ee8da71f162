// Menus: the item tree and its failures, freeing, the context menu a right
// click asks for (own menu, AutoPopup off, passed on to the parent, controls
// without a window), menus forgotten when freed, and form files with nested
// items and the drag properties.
#include "ControlsFixture.h"

#include "vcl/classes/Filer.h"
#include "vcl/controls/Menus.h"

namespace vcl::test {
namespace {

TMenuItem* Item(TComponent* Owner, const char* Caption) {
    auto* item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    return item;
}

std::string Captions(const TMenuItem* Parent) {
    std::string s;
    for (int i = 0; i < Parent->GetCount(); ++i) s += (i ? "," : "") + Parent->GetItem(i)->GetCaption();
    return s;
}

TEST(MenuItems, InsertDeleteAndTheParentLinks) {
    TComponent owner(nullptr);
    TPopupMenu menu(&owner);
    TMenuItem* root = menu.GetItems();
    TMenuItem* cut = Item(&owner, "Cut");
    TMenuItem* paste = Item(&owner, "Paste");
    root->Add(cut);
    root->Add(paste);
    root->Insert(1, Item(&owner, "Copy"));
    EXPECT_EQ(Captions(root), "Cut,Copy,Paste");
    EXPECT_EQ(root->IndexOf(paste), 2);
    EXPECT_EQ(paste->GetParent(), root);
    EXPECT_EQ(paste->GetMenu(), &menu);
    EXPECT_EQ(paste->GetParentComponent(), &menu);   // a top-level item's is the menu
    TMenuItem* special = Item(&owner, "Special");
    paste->Add(special);
    EXPECT_EQ(special->GetParentComponent(), paste);
    EXPECT_EQ(special->GetMenu(), &menu);
    root->Delete(0);   // out of the list, not freed
    EXPECT_EQ(cut->GetParent(), nullptr);
    EXPECT_EQ(Captions(root), "Copy,Paste");
    delete cut;
    delete paste;      // frees Special with it
    EXPECT_EQ(Captions(root), "Copy");
    EXPECT_EQ(owner.GetComponentCount(), 2);   // the menu and Copy
}

TEST(MenuItems, BadRequestsRaiseAndChangeNothing) {
    TComponent owner(nullptr);
    TPopupMenu menu(&owner);
    TMenuItem* root = menu.GetItems();
    TMenuItem* a = Item(&owner, "A");
    TMenuItem* b = Item(&owner, "B");
    root->Add(a);
    a->Add(b);
    TMenuItem* loose = Item(&owner, "Loose");
    struct Case {
        const char* Name;
        std::function<void()> Request;
    };
    const Case cases[] = {
        {"an index past the end", [&] { root->Insert(2, loose); }},
        {"a negative index", [&] { root->Insert(-1, loose); }},
        {"an item with a parent", [&] { root->Add(b); }},
        {"an item under its own sub-item", [&] { root->Remove(a), b->Add(a); }},
        {"a menu's root item", [&] { a->Add(root); }},
        {"reading past the end", [&] { root->GetItem(1); }},
        {"deleting past the end", [&] { root->Delete(3); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.Request(), EMenuError) << c.Name;
        if (!a->GetParent()) root->Insert(0, a);   // undo the Remove of the cycle case
        EXPECT_EQ(Captions(root), "A") << c.Name;
        EXPECT_EQ(Captions(a), "B") << c.Name;
        EXPECT_EQ(loose->GetParent(), nullptr) << c.Name;
    }
}

TEST(MenuItems, ClickFiresOnlyWhenEnabled) {
    TMenuItem item(nullptr);
    int clicks = 0;
    item.SetOnClick([&](TObject* Sender) {
        EXPECT_EQ(Sender, &item);
        ++clicks;
    });
    item.Click();
    item.SetEnabled(false);
    item.Click();
    EXPECT_EQ(clicks, 1);
}

class PopupTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        menu = new TPopupMenu(form);
        menu->SetName("EditMenu");
        menu->GetItems()->Add(Item(form, "Undo"));
        menu->SetOnPopup([this](TObject*) { log.push_back("popup " + NameOf(menu->GetPopupComponent())); });
    }
    static std::string NameOf(TComponent* C) { return C ? C->GetName() : "nil"; }
    void RightClick(TControl* C, int X, int Y) {
        const TPoint p = At(C, X, Y);
        host->MouseDown(p.X, p.Y, mbRight);
        host->MouseUp(p.X, p.Y, mbRight);
    }
    TPopupMenu* menu = nullptr;
};

TEST_F(PopupTest, ARightClickPopsUpTheControlsMenuAtTheMouse) {
    edit->SetPopupMenu(menu);
    edit->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("mouse up"); });
    RightClick(edit, 15, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"popup NameEdit", "mouse up"}));
    EXPECT_EQ(menu->GetPopupPoint(), At(edit, 15, 7));
}

TEST_F(PopupTest, WhoGetsTheContextMenu) {
    struct Case {
        const char* Name;
        bool EditMenu, FormMenu, AutoPopup, OnLabel;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"no menu anywhere", false, false, true, false, {}},
        {"AutoPopup off", true, false, false, false, {}},
        {"the parent's menu", false, true, true, false, {"popup TestForm"}},
        {"a control without a window", true, false, true, true, {"popup NameLabel"}},
        {"a control without a window, its parent's menu", false, true, true, true, {"popup TestForm"}},
    };
    for (const Case& c : cases) {
        log.clear();
        menu->SetAutoPopup(c.AutoPopup);
        TControl* target = c.OnLabel ? static_cast<TControl*>(nameLabel) : edit;
        target->SetPopupMenu(c.EditMenu ? menu : nullptr);
        form->SetPopupMenu(c.FormMenu ? menu : nullptr);
        RightClick(target, 3, 3);
        EXPECT_EQ(log, c.Expected) << c.Name;
        target->SetPopupMenu(nullptr);
    }
}

TEST_F(PopupTest, AFreedMenuIsForgotten) {
    edit->SetPopupMenu(menu);
    form->SetPopupMenu(menu);
    RightClick(edit, 3, 3);
    delete menu;
    EXPECT_EQ(edit->GetPopupMenu(), nullptr);
    EXPECT_EQ(form->GetPopupMenu(), nullptr);
    RightClick(edit, 3, 3);   // nothing left to pop up
}

const char* const kMenuForm = R"(object MenuForm: TForm
  Left = 10
  Top = 10
  Width = 300
  Height = 200
  PopupMenu = FormMenu
  object NameEdit: TEdit
    Left = 8
    Top = 8
    Width = 120
    Height = 21
    DragCursor = crHandPoint
    DragKind = dkDock
    DragMode = dmAutomatic
    PopupMenu = FormMenu
    TabOrder = 0
  end
  object FormMenu: TPopupMenu
    AutoPopup = False
    object CutItem: TMenuItem
      Caption = 'Cu&t'
      ShortCut = 16472
    end
    object MoreItem: TMenuItem
      Caption = 'More'
      object DeepItem: TMenuItem
        Caption = 'Deep'
        Checked = True
        Enabled = False
      end
    end
  end
end
)";

TEST_F(PopupTest, MenusAndDragPropertiesGoThroughFormFiles) {
    std::unique_ptr<TComponent> root(ReadComponentFromText(kMenuForm));
    auto* f = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(f, nullptr);
    auto* m = dynamic_cast<TPopupMenu*>(f->FindComponent("FormMenu"));
    auto* e = dynamic_cast<TEdit*>(f->FindComponent("NameEdit"));
    ASSERT_NE(m, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(f->GetPopupMenu(), m);
    EXPECT_EQ(e->GetPopupMenu(), m);
    EXPECT_FALSE(m->GetAutoPopup());
    EXPECT_EQ(e->GetDragMode(), dmAutomatic);
    EXPECT_EQ(e->GetDragKind(), dkDock);
    EXPECT_EQ(e->GetDragCursor(), crHandPoint);
    EXPECT_EQ(Captions(m->GetItems()), "Cu&t,More");
    TMenuItem* deep = m->GetItems()->GetItem(1)->GetItem(0);
    EXPECT_EQ(deep->GetName(), "DeepItem");
    EXPECT_TRUE(deep->GetChecked());
    EXPECT_FALSE(deep->GetEnabled());
    const std::string first = WriteComponentToText(root.get());
    // Items nest inside their menu and parent item, and nowhere else.
    EXPECT_NE(first.find("    object MoreItem: TMenuItem\n      Caption = 'More'\n      object DeepItem: TMenuItem\n"),
              std::string::npos)
        << first;
    EXPECT_EQ(first.find("DeepItem"), first.rfind("DeepItem"));
    EXPECT_NE(first.find("    DragKind = dkDock\n    DragMode = dmAutomatic\n    PopupMenu = FormMenu\n"),
              std::string::npos);
    std::unique_ptr<TComponent> again(ReadComponentFromText(first));
    EXPECT_EQ(WriteComponentToText(again.get()), first);
}

} // namespace
} // namespace vcl::test
