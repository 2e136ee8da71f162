// TcwfInplaceEdit end to end: the grid's editor, its styles per column and
// field, the pick list and the lookup list, the button, keys and focus.
#include <functional>

#include "EditorFixture.h"
#include "EditorTemplates.h"
#include "tests/support/ShotPath.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/graphics/Gdi.h"

namespace edittest {

TEST_F(EditorTest, TheBandedGridEditsWithItsOwnEditorOnTheCell) {
    // Linking the template layer installed the editor; nothing was called for it.
    ASSERT_NE(GetCrossweftEditorFactory(), nullptr);
    TcwfInplaceEdit* e = Edit(kNote);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(grid->GetEditorMode());
    EXPECT_TRUE(e->GetVisible());
    TRect expected;
    int buttonHeight = 0;
    grid->InplaceEditAltRect(expected, buttonHeight);
    EXPECT_EQ(e->GetLeft(), expected.Left);
    EXPECT_EQ(e->GetTop(), expected.Top);
    EXPECT_EQ(e->GetWidth(), expected.Width());
    EXPECT_EQ(e->GetHeight(), expected.Height());
    EXPECT_EQ(e->GetButtonHeight(), buttonHeight);
    EXPECT_EQ(e->GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(e->GetText(), "short");
    EXPECT_EQ(e->GetEditStyle(), esSimple);
    // Without a button the text uses the whole width but 2 pixels each side.
    EXPECT_EQ(e->GetFormatRect(), Rect(2, 2, e->GetWidth() - 2, e->GetHeight()));
}

TEST_F(EditorTest, AnEditByMouseFromTheCellToTheDatabase) {
    // A click makes the cell current, a second one opens the editor, the
    // button opens the pick list, a click chooses, Enter stores, Post writes.
    const TRect cell = grid->CellAltRect(kItem + 1, 2);
    const TPoint c = Screen(grid, cell.Left + 5, cell.Top + 4);
    host->Click(c.X, c.Y);
    EXPECT_EQ(orders->FieldByName("ID")->GetAsInteger(), 2);
    EXPECT_EQ(grid->GetSelectedIndex(), kItem);
    host->Advance(1000);
    host->Click(c.X, c.Y);
    TcwfInplaceEdit* e = Editor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->GetVisible());
    EXPECT_EQ(e->GetText(), "Banana");
    EXPECT_EQ(e->GetEditStyle(), esPickList);
    host->Advance(1000);
    const TPoint b = ButtonCentre(e);
    host->Click(b.X, b.Y);
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    EXPECT_EQ(list->GetItemIndex(), 1);
    const TRect item = list->ItemRect(2);
    const TPoint p = Screen(list, item.Left + 5, item.Top + 2);
    host->Advance(1000);
    host->Click(p.X, p.Y);
    EXPECT_EQ(e->GetText(), "Cherry");
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(grid->GetEditorMode());
    orders->Post();
    EXPECT_EQ(Stored("SELECT Item FROM Orders WHERE ID = 2"), "Cherry");
}

TEST_F(EditorTest, TheCursorIsAnArrowOverTheButton) {
    TcwfInplaceEdit* e = Edit(kItem);
    const TPoint b = ButtonCentre(e);
    host->MouseMove(b.X, b.Y);
    EXPECT_EQ(host->GetShownCursor(), crArrow);
    const TPoint t = Screen(e, 5, e->GetHeight() / 2);
    host->MouseMove(t.X, t.Y);
    EXPECT_EQ(host->GetShownCursor(), crIBeam);
}

TEST_F(EditorTest, TheTextAreaLeavesRoomForTheButton) {
    TcwfInplaceEdit* e = Edit(kItem);
    ASSERT_EQ(e->GetEditStyle(), esPickList);
    EXPECT_EQ(e->GetFormatRect(), Rect(2, 2, e->GetWidth() - 2 - e->GetButtonWidth(), e->GetHeight()));
    EXPECT_EQ(e->ButtonRect(), Rect(e->GetWidth() - e->GetButtonWidth(), 0, e->GetWidth(), e->GetButtonHeight()));
    EXPECT_TRUE(e->OverButton(Point(e->GetWidth() - 1, 0)));
    EXPECT_FALSE(e->OverButton(Point(e->GetWidth(), 0)));
    EXPECT_FALSE(e->OverButton(Point(e->GetWidth() - e->GetButtonWidth() - 1, 0)));
}

TEST_F(EditorTest, EachColumnAndFieldGetsItsEditStyle) {
    struct Case {
        const char* Name;
        int Column;
        std::function<void(EditorTest*)> Setup;
        TcwfEditStyle Style;
        bool Bound;   // a template is bound
    };
    auto tpl = [](EditorTest* t, bool control, TColumnButtonStyle b) {
        auto* x = new TRecordingTemplate(t->form, control);
        t->Col(kNote)->SetTemplate(x);
        t->Col(kNote)->SetButtonStyle(b);
    };
    const Case cases[] = {
        {"plain field", kNote, nullptr, esSimple, false},
        {"pick list", kItem, nullptr, esPickList, false},
        {"pick list, column read-only", kItem, [](EditorTest* t) { t->Col(kItem)->SetReadOnly(true); }, esSimple, false},
        {"empty pick list", kItem, [](EditorTest* t) { t->Col(kItem)->GetPickList()->Clear(); }, esSimple, false},
        {"pick list, no button", kItem, [](EditorTest* t) { t->Col(kItem)->SetButtonStyle(cbsNone); }, esSimple, false},
        {"ellipsis button", kNote, [](EditorTest* t) { t->Col(kNote)->SetButtonStyle(cbsEllipsis); }, esEllipsis, false},
        {"lookup", kCat, nullptr, esDataList, false},
        {"lookup, key field read-only", kCat, [](EditorTest* t) { t->Field("CatID")->SetReadOnly(true); }, esSimple, false},
        {"lookup, column read-only", kCat, [](EditorTest* t) { t->Col(kCat)->SetReadOnly(true); }, esSimple, false},
        {"lookup, lookup field read-only", kCat, [](EditorTest* t) { t->catName->SetReadOnly(true); }, esSimple, false},
        {"lookup, read-only data link", kCat, [](EditorTest* t) { t->grid->GetDataLink()->SetReadOnly(true); },
         esSimple, false},
        {"template with control", kNote, [&](EditorTest* t) { tpl(t, true, cbsAuto); }, esControlTemplate, true},
        {"template without control", kNote, [&](EditorTest* t) { tpl(t, false, cbsAuto); }, esSimpleTemplate, true},
        {"template, ellipsis", kNote, [&](EditorTest* t) { tpl(t, true, cbsEllipsis); }, esEllipsisTemplate, true},
        {"template, no button", kNote, [&](EditorTest* t) { tpl(t, true, cbsNone); }, esSimple, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        if (c.Setup) c.Setup(this);
        TcwfInplaceEdit* e = Edit(c.Column);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetEditStyle(), c.Style);
        EXPECT_EQ(e->GetTemplate() != nullptr, c.Bound);
        const bool hasList = c.Style == esPickList || c.Style == esDataList || c.Style == esControlTemplate;
        EXPECT_EQ(e->GetActiveList() != nullptr, hasList);
        if (c.Bound) {
            EXPECT_EQ(e->GetTemplate()->GetInplaceEdit(), e);
            EXPECT_EQ(e->GetTemplate()->GetColumn(), Col(c.Column));
        }
    }
}

TEST_F(EditorTest, MovingToAnotherColumnRebindsOrUnbindsTheTemplate) {
    auto* a = new TRecordingTemplate(form, true);
    auto* b = new TRecordingTemplate(form, false);
    Col(kNote)->SetTemplate(a);
    Col(kCode)->SetTemplate(b);
    TcwfInplaceEdit* e = Edit(kNote);
    EXPECT_EQ(e->GetTemplate(), a);
    EXPECT_EQ(a->Creates, 1);
    EXPECT_EQ(e->GetActiveList(), a->GetControl());
    EXPECT_EQ(a->GetControl()->GetParent(), e);
    EXPECT_GE(a->Updates, 1);   // in editor mode the template sees the loaded cell
    host->PressKey(VK_TAB);
    EXPECT_EQ(grid->GetSelectedIndex(), kCode);
    EXPECT_EQ(e->GetTemplate(), b);
    EXPECT_EQ(b->GetInplaceEdit(), e);
    EXPECT_EQ(b->GetColumn(), Col(kCode));
    // Binding another template leaves the first one's links as they were.
    EXPECT_EQ(a->GetInplaceEdit(), e);
    host->PressKey(VK_TAB, {ssShift});
    host->PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(grid->GetSelectedIndex(), kCat);
    EXPECT_EQ(e->GetTemplate(), nullptr);
    // Unbinding clears the links of the template bound last (a, bound again on the way).
    EXPECT_EQ(a->GetInplaceEdit(), nullptr);
    EXPECT_EQ(a->GetColumn(), nullptr);
    EXPECT_FALSE(a->GetOnEndEdit());
    // The control was made once and is kept.
    host->PressKey(VK_TAB);
    EXPECT_EQ(e->GetTemplate(), a);
    EXPECT_EQ(a->Creates, 1);
}

TEST_F(EditorTest, ATemplateMovesToAnotherGridsEditorWhichUnbindsOnlyItsOwn) {
    auto* a = new TRecordingTemplate(form, true);
    auto* b = new TRecordingTemplate(form, false);
    Col(kNote)->SetTemplate(a);
    Col(kCode)->SetTemplate(b);
    auto* second = new TEditGrid(form);
    second->SetParent(form);
    second->SetBounds(8, 312, 560, 80);
    for (const char* name : {"Note", "Code"}) static_cast<TcwfColumn*>(second->GetColumns()->Add())->SetFieldName(name);
    second->GetAltColumn(0)->SetTemplate(a);
    second->GetAltColumn(1)->SetTemplate(b);
    second->SetDataSource(source);
    host->ProcessMessages();
    TcwfInplaceEdit* first = Edit(kNote);
    host->PressKey(VK_TAB);   // first edits with b; a still names it
    ASSERT_EQ(first->GetTemplate(), b);
    ASSERT_EQ(a->GetInplaceEdit(), first);
    // The second grid binds a: the first editor keeps b.
    second->SetFocus();
    second->SetSelectedIndex(0);
    host->PressKey(VK_F2);
    auto* other = dynamic_cast<TcwfInplaceEdit*>(second->GetInplaceEditor());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTemplate(), a);
    EXPECT_EQ(a->GetInplaceEdit(), other);
    EXPECT_EQ(first->GetTemplate(), b);
    EXPECT_EQ(b->GetInplaceEdit(), first);
    // The second grid binds b, which the first editor has bound: it lets go.
    host->PressKey(VK_TAB);
    EXPECT_EQ(other->GetTemplate(), b);
    EXPECT_EQ(b->GetInplaceEdit(), other);
    EXPECT_EQ(first->GetTemplate(), nullptr);
}

TEST_F(EditorTest, TemplatesBoundEarlierForgetTheEditorWhenItGoes) {
    auto* a = new TRecordingTemplate(nullptr, true);   // of another owner than the grid's form
    auto* b = new TRecordingTemplate(nullptr, false);
    Col(kNote)->SetTemplate(a);
    Col(kCode)->SetTemplate(b);
    TcwfInplaceEdit* e = Edit(kNote);
    host->PressKey(VK_TAB);   // b bound; a keeps its links to the editor
    ASSERT_EQ(a->GetInplaceEdit(), e);
    ASSERT_EQ(b->GetInplaceEdit(), e);
    grid->Free();
    grid = nullptr;
    EXPECT_EQ(a->GetInplaceEdit(), nullptr);
    EXPECT_EQ(b->GetInplaceEdit(), nullptr);
    EXPECT_FALSE(a->GetOnEndEdit());
    a->DoEndEdit();   // reaches nothing
    delete a;
    delete b;
}

// ---------------------------------------------------------------------------
// The pick list
// ---------------------------------------------------------------------------

TEST_F(EditorTest, AltDownOpensThePickListUnderTheCellAndEnterWritesTheChoice) {
    TcwfInplaceEdit* e = Edit(kItem);
    host->PressKey(VK_DOWN, {ssAlt});
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    EXPECT_TRUE(e->GetListVisible());
    EXPECT_EQ(GetFocus(), e->GetHandle());   // the keys stay with the editor
    // A top-level window below the editor, right edges aligned.
    const DWORD style = static_cast<DWORD>(GetWindowLong(list->GetHandle(), GWL_STYLE));
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & WS_CHILD);
    const TRect er = ScreenBounds(e), lr = ScreenBounds(list);
    EXPECT_EQ(lr.Top, er.Bottom);
    EXPECT_EQ(lr.Right, er.Right);
    EXPECT_GE(lr.Width(), er.Width());
    // Three items, fewer than DropDownRows: all of them show, whole.
    EXPECT_EQ(list->GetClientHeight(), 3 * list->GetItemHeight());
    EXPECT_EQ(list->VisibleItemCount(), 3);
    EXPECT_EQ(list->GetItemIndex(), 0);   // the field's text, "Apple"
    // Keys go on to the open list.
    host->PressKey(VK_DOWN);
    EXPECT_EQ(list->GetItemIndex(), 1);
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(Shown(list));
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Field("Item")->GetAsString(), "Banana");
}

TEST_F(EditorTest, DropDownKeysFollowTheAltRules) {
    struct Case {
        const char* Name;
        WORD Key;
        TShiftState Shift;
        bool StaysOpen;
        const char* Written;   // the field afterwards
    };
    const Case cases[] = {
        {"Escape cancels", VK_ESCAPE, {}, false, "Apple"},
        {"Alt+Up closes accepting", VK_UP, {ssAlt}, false, "Cherry"},
        {"Alt+Down closes accepting", VK_DOWN, {ssAlt}, false, "Cherry"},
        {"Alt+Enter does not close", VK_RETURN, {ssAlt}, true, "Apple"},
        {"Alt+Escape does not close", VK_ESCAPE, {ssAlt}, true, "Apple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfInplaceEdit* e = Edit(kItem);
        host->PressKey(VK_DOWN, {ssAlt});
        ASSERT_TRUE(e->GetListVisible());
        host->PressKey(VK_END);   // in the list: Cherry
        host->PressKey(c.Key, c.Shift);
        host->ReleaseModifiers();
        EXPECT_EQ(e->GetListVisible(), c.StaysOpen);
        EXPECT_EQ(Shown(e->GetPickListBox()), c.StaysOpen);
        EXPECT_EQ(Field("Item")->GetAsString(), c.Written);
    }
}

TEST_F(EditorTest, APickListLongerThanItsRowsScrolls) {
    Col(kItem)->SetDropDownRows(2);
    TcwfInplaceEdit* e = Edit(kItem);
    host->PressKey(VK_DOWN, {ssAlt});
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    EXPECT_EQ(list->GetClientHeight(), 2 * list->GetItemHeight());
    host->PressKey(VK_END);
    EXPECT_EQ(list->GetItemIndex(), 2);
    EXPECT_EQ(list->GetTopIndex(), 1);
    // The wheel scrolls the shown list, not the grid's records.
    const TBookmark record = orders->GetBookmark();
    const TRect r = ScreenBounds(list);
    host->Wheel(r.Left + 5, r.Top + 5, WHEEL_DELTA);
    EXPECT_EQ(list->GetTopIndex(), 0);
    EXPECT_EQ(orders->CompareBookmarks(orders->GetBookmark(), record), 0);
    EXPECT_TRUE(Shown(list));
}

TEST_F(EditorTest, ThePickListIsAsWideAsItsWidestItem) {
    Col(kItem)->GetPickList()->Add("A pick-list entry much wider than the cell it belongs to");
    TcwfInplaceEdit* e = Edit(kItem);
    host->PressKey(VK_DOWN, {ssAlt});
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    EXPECT_GT(list->GetWidth(), e->GetWidth());
    EXPECT_GE(list->GetClientWidth(), list->GetCanvas()->TextWidth(list->GetItems()->Get(3)));
    // Right-aligned it would start left of the screen: left edges aligned instead.
    ASSERT_LT(ScreenBounds(e).Right - list->GetWidth(), 0);
    EXPECT_EQ(ScreenBounds(list).Left, ScreenBounds(e).Left);
}

TEST_F(EditorTest, EnterWithNothingSelectedWritesTheEmptyText) {
    TcwfInplaceEdit* e = Edit(kItem);
    orders->Edit();
    Field("Item")->SetAsString("Durian");   // not in the pick list
    host->PressKey(VK_DOWN, {ssAlt});
    ASSERT_TRUE(e->GetListVisible());
    EXPECT_EQ(e->GetPickListBox()->GetItemIndex(), -1);
    host->PressKey(VK_RETURN, {});
    EXPECT_EQ(Field("Item")->GetAsString(), "");
}

TEST_F(EditorTest, TheButtonOpensAndClosesThePickList) {
    TcwfInplaceEdit* e = Edit(kItem);
    const TPoint b = ButtonCentre(e);
    host->MouseDown(b.X, b.Y);
    EXPECT_TRUE(e->GetListVisible());
    EXPECT_TRUE(e->GetButtonPressed());
    EXPECT_TRUE(e->GetButtonTracking());
    host->MouseUp(b.X, b.Y);
    EXPECT_FALSE(e->GetButtonTracking());
    EXPECT_FALSE(e->GetButtonPressed());
    EXPECT_TRUE(e->GetListVisible());   // a click leaves the list open
    host->Advance(1000);                // no double click
    host->Click(b.X, b.Y);              // a press on the button of an open list cancels
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Field("Item")->GetAsString(), "Apple");
}

TEST_F(EditorTest, AClickInTheOpenListWritesTheItemUnderTheMouse) {
    TcwfInplaceEdit* e = Edit(kItem);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    TcwfPopupListBox* list = e->GetPickListBox();
    TRect item = list->ItemRect(2);
    TPoint p = Screen(list, item.Left + 5, item.Top + 2);
    host->Click(p.X, p.Y);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Field("Item")->GetAsString(), "Cherry");
    EXPECT_EQ(GetFocus(), e->GetHandle());
}

TEST_F(EditorTest, DraggingFromTheButtonIntoTheListSelectsTheItemThere) {
    TcwfInplaceEdit* e = Edit(kItem);
    const TPoint b = ButtonCentre(e);
    host->MouseDown(b.X, b.Y);
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    TRect item = list->ItemRect(1);
    TPoint p = Screen(list, item.Left + 5, item.Top + 2);
    host->MouseMove(p.X, p.Y, {ssLeft});
    EXPECT_FALSE(e->GetButtonTracking());   // the list has the press now
    EXPECT_EQ(list->GetItemIndex(), 1);
    TRect item2 = list->ItemRect(2);
    TPoint p2 = Screen(list, item2.Left + 5, item2.Top + 2);
    host->MouseMove(p2.X, p2.Y, {ssLeft});
    EXPECT_EQ(list->GetItemIndex(), 2);
    host->MouseUp(p2.X, p2.Y);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Field("Item")->GetAsString(), "Cherry");
}

TEST_F(EditorTest, AReleaseOutsideTheListClosesItWithoutWriting) {
    TcwfInplaceEdit* e = Edit(kItem);
    const TPoint b = ButtonCentre(e);
    host->MouseDown(b.X, b.Y);
    TcwfPopupListBox* list = e->GetPickListBox();
    TRect item = list->ItemRect(1);
    TPoint in = Screen(list, item.Left + 5, item.Top + 2);
    host->MouseMove(in.X, in.Y, {ssLeft});
    TPoint out = Screen(list, list->GetWidth() + 20, 3);
    host->MouseMove(out.X, out.Y, {ssLeft});
    host->MouseUp(out.X, out.Y);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Field("Item")->GetAsString(), "Apple");
}

TEST_F(EditorTest, TypingSearchesThePickListWithATwoSecondPause) {
    Col(kItem)->GetPickList()->SetText("Apple\nApricot\nBanana\nBlueberry\nCherry");
    TcwfInplaceEdit* e = Edit(kItem);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    TcwfPopupListBox* list = e->GetPickListBox();
    host->Char('b');
    EXPECT_EQ(list->GetItemIndex(), 2);
    host->Advance(300);
    host->Char('l');   // "bl"
    EXPECT_EQ(list->GetItemIndex(), 3);
    EXPECT_EQ(list->GetSearchText(), "bl");
    EXPECT_EQ(e->GetText(), "Apple");   // the characters went to the list, not the text
    host->Advance(2001);
    host->Char('a');   // a new search: "a"
    EXPECT_EQ(list->GetSearchText(), "a");
    EXPECT_EQ(list->GetItemIndex(), 0);
    host->Advance(2000);
    host->Char('p');   // exactly 2 seconds: still one search, "ap"
    EXPECT_EQ(list->GetSearchText(), "ap");
    host->Char('r');
    EXPECT_EQ(list->GetItemIndex(), 1);
    host->PressKey(VK_BACK);   // Backspace clears the search
    EXPECT_EQ(list->GetSearchText(), "");
    // At most 32 characters are kept.
    host->Type(std::string(40, 'z'));
    EXPECT_EQ(list->GetSearchText(), std::string(32, 'z'));
    host->PressKey(VK_RETURN);
    EXPECT_EQ(Field("Item")->GetAsString(), "Apricot");   // no item matched the z's
}

// ---------------------------------------------------------------------------
// The lookup list
// ---------------------------------------------------------------------------

TEST_F(EditorTest, TheLookupListWritesTheChosenKeyToTheKeyField) {
    TcwfInplaceEdit* e = Edit(kCat);
    ASSERT_EQ(e->GetEditStyle(), esDataList);
    EXPECT_EQ(e->GetText(), "Games");
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    TPopupDataList* list = e->GetDataList();
    ASSERT_TRUE(Shown(list));
    // The lookup dataset's result field, with the current key selected.
    ASSERT_EQ(list->GetItems()->GetCount(), 4);
    EXPECT_EQ(list->GetItems()->Get(0), "Books");
    EXPECT_EQ(list->GetItems()->Get(3), "Tools");
    EXPECT_EQ(list->GetKeyValue().AsString(), "2");
    EXPECT_EQ(e->GetDataListSource()->GetDataSet(), cats);
    EXPECT_EQ(list->GetRowCount(), Col(kCat)->GetDropDownRows());
    // Four records, fewer than the rows: as high as they are.
    EXPECT_EQ(list->GetClientHeight(), 4 * list->GetItemHeight());
    const TRect er = ScreenBounds(e), lr = ScreenBounds(list);
    EXPECT_EQ(lr.Top, er.Bottom);
    host->PressKey(VK_DOWN);
    EXPECT_EQ(list->GetKeyValue().AsString(), "3");
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(Shown(list));
    // Closed: the list lets go of the lookup dataset.
    EXPECT_EQ(e->GetDataListSource()->GetDataSet(), nullptr);
    EXPECT_EQ(list->GetListSource(), nullptr);
    EXPECT_EQ(Field("CatID")->GetAsInteger(), 3);
    EXPECT_EQ(catName->GetDisplayText(), "Music");
    orders->Post();
    EXPECT_EQ(Stored("SELECT CatID FROM Orders WHERE ID = 1"), "3");
}

TEST_F(EditorTest, AClickInTheLookupListChoosesTheRecordThere) {
    TcwfInplaceEdit* e = Edit(kCat);
    const TPoint b = ButtonCentre(e);
    host->Click(b.X, b.Y);
    TPopupDataList* list = e->GetDataList();
    ASSERT_TRUE(Shown(list));
    TRect item = list->ItemRect(3);
    TPoint p = Screen(list, item.Left + 4, item.Top + 2);
    host->Advance(1000);
    host->Click(p.X, p.Y);
    EXPECT_FALSE(Shown(list));
    EXPECT_EQ(Field("CatID")->GetAsInteger(), 4);
    orders->Post();
    EXPECT_EQ(Stored("SELECT CatID FROM Orders WHERE ID = 1"), "4");
}

TEST_F(EditorTest, EscapeInTheLookupListLeavesTheKeyAlone) {
    TcwfInplaceEdit* e = Edit(kCat);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    host->PressKey(VK_DOWN);
    host->PressKey(VK_ESCAPE);
    EXPECT_FALSE(Shown(e->GetDataList()));
    EXPECT_EQ(Field("CatID")->GetAsInteger(), 2);
}

TEST_F(EditorTest, OpenListsLookLikeDropDowns) {
    // Screenshots of an open pick list and an open lookup list, and the pixels
    // that make them drop-downs: the combo button, the list's thin border and
    // its selected row, below the cell.
    struct Case {
        const char* Name;
        int Column;
        const char* File;
    };
    const Case cases[] = {{"pick list", kItem, "cwfTmplt/editor-picklist.png"},
                          {"lookup list", kCat, "cwfTmplt/editor-lookuplist.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfInplaceEdit* e = Edit(c.Column);
        host->PressKey(VK_DOWN, {ssAlt});
        host->ReleaseModifiers();
        host->PressKey(VK_DOWN);
        host->ProcessMessages();
        host->SavePng(testsupport::ShotPath(c.File));
        auto* list = static_cast<TCustomListBox*>(e->GetActiveList());
        const TRect lr = ScreenBounds(list);
        // The border is one dark pixel line; inside it the list's window colour.
        EXPECT_EQ(host->Pixel(lr.Left, lr.Top + 3), ColorToPixel(clWindowFrame));
        const TRect sel = list->ItemRect(list->GetItemIndex());
        const TPoint s = Screen(list, sel.Right - 3, sel.Top + 1);
        EXPECT_EQ(host->Pixel(s.X, s.Y), ColorToPixel(clHighlight));
        // The button's face, right of the text.
        const TPoint face = Screen(e, e->ButtonRect().Left + 2, 2);
        EXPECT_EQ(host->Pixel(face.X, face.Y), ColorToPixel(clBtnFace));
    }
}

} // namespace edittest

namespace edittest {

// Reference and nested-dataset fields have no text to pick: an ellipsis
// lets the application edit them, unless a pick list is offered.
TEST(EditorReferenceFields, GetAnEllipsisUnlessThereIsAPickList) {
    struct Case {
        const char* Name;
        TFieldType Type;
        bool PickList;
        TcwfEditStyle Style;
    };
    const Case cases[] = {
        {"reference", ftReference, false, esEllipsis},
        {"nested dataset", ftDataSet, false, esEllipsis},
        {"reference with a pick list", ftReference, true, esPickList},
        {"string", ftString, false, esSimple},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        using OnForm = cwftest::GridOnForm<TCrossweft>;
        OnForm f;
        f.MakeForm(OnForm::Classes::Bands, 10, 10, 500, 300, 800, 600);
        auto* data = new TMemDataSet(f.form);
        data->GetFieldDefs().Add("R", c.Type, 20);
        data->CreateDataSet();
        data->Append();
        data->Post();
        f.MakeGrid(data, 4, 4, 400, 200);
        auto* col = static_cast<TcwfColumn*>(f.grid->GetColumns()->Add());
        col->SetFieldName("R");
        if (c.PickList) col->GetPickList()->Add("one");
        f.grid->SetDataSource(f.source);
        f.Show();
        f.grid->SetFocus();
        f.host->PressKey(VK_F2);
        auto* e = dynamic_cast<TcwfInplaceEdit*>(f.grid->GetInplaceEditor());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetEditStyle(), c.Style);
    }
}

} // namespace edittest
