// Menus: the item tree and its failures, freeing, the context menu a right
// click asks for (own menu, AutoPopup off, passed on to the parent, controls
// without a window), the shown menu (rows, hot row, clicks, keys, closing),
// menus forgotten when freed, and form files with nested items and the drag
// properties.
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
        menu->CloseUp();
        target->SetPopupMenu(nullptr);
    }
}

TEST_F(PopupTest, AFreedMenuIsForgotten) {
    edit->SetPopupMenu(menu);
    form->SetPopupMenu(menu);
    RightClick(edit, 3, 3);
    ASSERT_NE(menu->GetPopupWindow(), nullptr);
    delete menu;   // while it is shown
    EXPECT_EQ(edit->GetPopupMenu(), nullptr);
    EXPECT_EQ(form->GetPopupMenu(), nullptr);
    RightClick(edit, 3, 3);   // nothing left to pop up
}

// The shown menu: rows for the visible items, the hot row, clicks, keys and
// the ways it closes.
class ShownMenuTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        for (const char* caption : {"-", "Cut", "Hidden", "Paste"}) {
            TMenuItem* item = Item(form, caption);
            item->SetOnClick([this, caption](TObject*) { log.push_back(std::string("click ") + caption); });
            menu->GetItems()->Add(item);
        }
        menu->GetItems()->GetItem(0)->SetOnClick([this](TObject*) { log.push_back("click Undo"); });
        menu->GetItems()->GetItem(2)->SetEnabled(false);   // Cut
        menu->GetItems()->GetItem(3)->SetVisible(false);   // Hidden
        menu->GetItems()->GetItem(4)->SetChecked(true);    // Paste
        edit->SetPopupMenu(menu);
        RightClick(edit, 10, 5);
        log.clear();
    }
    // Rows: 0 Undo, 1 separator, 2 Cut (disabled), 3 Paste.
    TPoint RowCentre(int Row) {
        const TRect r = menu->GetItemScreenRect(Row);
        return Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    void ClickRow(int Row) {
        const TPoint p = RowCentre(Row);
        host->MouseMove(p.X, p.Y);
        host->MouseDown(p.X, p.Y);
        host->MouseUp(p.X, p.Y);
    }
};

TEST_F(ShownMenuTest, ItShowsTheVisibleItemsAtTheMouse) {
    TWinControl* window = menu->GetPopupWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBoundsRect().TopLeft(), At(edit, 10, 5));
    EXPECT_FALSE(menu->GetItemScreenRect(3).IsEmpty());
    EXPECT_TRUE(menu->GetItemScreenRect(4).IsEmpty());   // Hidden has no row
    EXPECT_LT(menu->GetItemScreenRect(1).Height(), menu->GetItemScreenRect(0).Height());   // the separator
    // Near the screen's corner it moves back onto the screen.
    menu->CloseUp();
    menu->Popup(795, 595);
    ASSERT_NE(menu->GetPopupWindow(), nullptr);
    const TRect r = menu->GetPopupWindow()->GetBoundsRect();
    EXPECT_LE(r.Right, 800);
    EXPECT_LE(r.Bottom, 600);
    EXPECT_GT(r.Left, 700);
}

TEST_F(ShownMenuTest, TheRowUnderTheMouseIsDrawnHot) {
    // 0x00RRGGBB of a system colour, as the composed desktop holds it.
    auto rgb = [](int Index) {
        const COLORREF c = GetSysColor(Index);
        return static_cast<uint32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    };
    const TRect paste = menu->GetItemScreenRect(3), undo = menu->GetItemScreenRect(0);
    const TPoint p = RowCentre(3);
    host->MouseMove(p.X, p.Y);
    host->ProcessMessages();
    EXPECT_EQ(host->Pixel(paste.Right - 3, paste.Top + 1), rgb(COLOR_HIGHLIGHT));
    EXPECT_EQ(host->Pixel(undo.Right - 3, undo.Top + 1), rgb(COLOR_MENU));
    const TPoint q = RowCentre(2);   // the disabled Cut does not get hot
    host->MouseMove(q.X, q.Y);
    host->ProcessMessages();
    EXPECT_EQ(host->Pixel(paste.Right - 3, paste.Top + 1), rgb(COLOR_MENU));
    EXPECT_EQ(host->Pixel(q.X + 20, q.Y), rgb(COLOR_MENU));
}

TEST_F(ShownMenuTest, ClickingAnEnabledItemClosesTheMenuAndClicksIt) {
    ClickRow(3);
    EXPECT_EQ(log, (std::vector<std::string>{"click Paste"}));
    EXPECT_EQ(menu->GetPopupWindow(), nullptr);
    // The mouse is the form's again: a click reaches the edit's own handling.
    edit->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("edit down"); });
    Click(edit, 20, 5);
    EXPECT_EQ(log.back(), "edit down");
}

TEST_F(ShownMenuTest, SeparatorsAndDisabledItemsCannotBeChosen) {
    for (int row : {1, 2}) {
        ClickRow(row);
        EXPECT_NE(menu->GetPopupWindow(), nullptr) << row;
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ShownMenuTest, TheKeyboardChoosesAmongTheEnabledItems) {
    host->KeyDown(VK_DOWN);   // Undo
    host->KeyDown(VK_DOWN);   // past the separator and Cut: Paste
    host->KeyDown(VK_RETURN);
    EXPECT_EQ(log, (std::vector<std::string>{"click Paste"}));
    EXPECT_EQ(edit->GetText(), "");   // the keys went to the menu only
}

TEST_F(ShownMenuTest, WaysToCloseWithoutAClick) {
    struct Case {
        const char* Name;
        std::function<void()> Close;
    };
    const Case cases[] = {
        {"Escape", [&] { host->KeyDown(VK_ESCAPE); }},
        {"a press outside", [&] { Click(form, 400, 250); }},
        {"CloseUp", [&] { menu->CloseUp(); }},
        {"the mouse captured elsewhere", [&] {
             SetCapture(edit2->GetHandle());
             ReleaseCapture();
         }},
        {"a shown item freed", [&] { delete menu->GetItems()->GetItem(0); }},
    };
    for (const Case& c : cases) {
        if (!menu->GetPopupWindow()) RightClick(edit, 10, 5);
        ASSERT_NE(menu->GetPopupWindow(), nullptr) << c.Name;
        log.clear();
        c.Close();
        EXPECT_EQ(menu->GetPopupWindow(), nullptr) << c.Name;
        EXPECT_TRUE(log.empty() || log == std::vector<std::string>{"popup NameEdit"}) << c.Name;
    }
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
