// TcwfInplaceEdit: the ellipsis button and Ctrl+Enter, Enter like Tab, focus
// loss and cancel mode, placing above the cell, template drop-downs and the
// values they write, key and mouse forwarding, the edit-modify lock, and
// RemovePendingMessage.
#include "EditorFixture.h"
#include "EditorTemplates.h"
#include "tests/support/ShotPath.h"
#include "vcl/controls/StdCtrls.h"

namespace edittest {

// ---------------------------------------------------------------------------
// Ellipsis
// ---------------------------------------------------------------------------

class EllipsisTest : public EditorTest {
public:
    void SetUp() override {
        EditorTest::SetUp();
        Col(kCode)->SetButtonStyle(cbsEllipsis);
        grid->SetOnEditButtonClick([this](TObject* Sender) {
            EXPECT_EQ(Sender, grid);
            ++clicks;
        });
    }
    int clicks = 0;
};

TEST_F(EllipsisTest, CtrlEnterClicksTheButtonOnceAndLeavesNoEnterBehind) {
    TcwfInplaceEdit* e = Edit(kCode);
    ASSERT_EQ(e->GetEditStyle(), esEllipsis);
    host->PressKey(VK_RETURN, {ssCtrl});
    host->ReleaseModifiers();
    EXPECT_EQ(clicks, 1);
    // The Enter's character never reached the grid: still editing.
    EXPECT_TRUE(grid->GetEditorMode());
    EXPECT_TRUE(e->GetVisible());
    MSG m;
    EXPECT_FALSE(PeekMessage(m, e->GetHandle(), WM_CHAR, WM_CHAR, PM_NOREMOVE));
}

TEST_F(EllipsisTest, EnterWithOtherModifiersGoesToTheBaseEditor) {
    struct Case {
        const char* Name;
        TShiftState Shift;
    };
    const Case cases[] = {{"Shift+Enter", {ssShift}}, {"Ctrl+Shift+Enter", {ssCtrl, ssShift}}, {"Enter", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        Edit(kCode);
        host->PressKey(VK_RETURN, c.Shift);
        host->ReleaseModifiers();
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(grid->GetEditorMode());   // the grid's Enter ended editing
    }
}

TEST_F(EllipsisTest, TheButtonClicksWhenReleasedOverIt) {
    TcwfInplaceEdit* e = Edit(kCode);
    const TPoint b = ButtonCentre(e);
    host->MouseDown(b.X, b.Y);
    EXPECT_TRUE(e->GetButtonPressed());
    EXPECT_EQ(clicks, 0);
    host->MouseUp(b.X, b.Y);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(e->GetListVisible());   // no drop-down for an ellipsis
    // Pressed, dragged off (the look follows), released outside: no click.
    host->Advance(1000);
    host->MouseDown(b.X, b.Y);
    const TPoint off = Screen(e, 3, 3);
    host->MouseMove(off.X, off.Y, {ssLeft});
    EXPECT_FALSE(e->GetButtonPressed());
    EXPECT_TRUE(e->GetButtonTracking());
    host->MouseMove(b.X, b.Y, {ssLeft});
    EXPECT_TRUE(e->GetButtonPressed());
    host->MouseMove(off.X, off.Y, {ssLeft});
    host->MouseUp(off.X, off.Y);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(e->GetButtonTracking());
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(EllipsisTest, ADoubleClickOnTheButtonSelectsNoWord) {
    TcwfInplaceEdit* e = Edit(kNote);
    Col(kNote)->SetButtonStyle(cbsEllipsis);
    e = Edit(kCode);
    e->SetSelStart(0);
    e->SetSelLength(0);
    const TPoint b = ButtonCentre(e);
    host->DoubleClick(b.X, b.Y);
    EXPECT_EQ(e->GetSelLength(), 0);
    // Over the text a double click still selects the word.
    const TPoint t = Screen(e, 4, e->GetHeight() / 2);
    host->Advance(1000);
    host->DoubleClick(t.X, t.Y);
    EXPECT_EQ(e->GetSelText(), "A1");
}

TEST_F(EllipsisTest, TheButtonsArePaintedOverTheEditsArea) {
    struct Case {
        const char* Name;
        int Column;
    };
    const Case cases[] = {{"ellipsis", kCode}, {"combo arrow", kItem}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TcwfInplaceEdit* e = Edit(c.Column);
        host->ProcessMessages();
        const TRect b = e->ButtonRect();
        // The face colour in the button, the window colour left of it.
        const TPoint face = Screen(e, b.Left + 3, b.Top + 2);
        EXPECT_EQ(host->Pixel(face.X, face.Y), ColorToPixel(clBtnFace));
        const TPoint text = Screen(e, b.Left - 2, b.Bottom - 2);
        EXPECT_EQ(host->Pixel(text.X, text.Y), ColorToPixel(clWindow));
        if (c.Column == kCode) {
            // Three black dots on the middle line.
            const int w = std::max(e->GetButtonWidth() / 8, 1);
            const int x = b.Left + b.Width() / 2 - 1, y = b.Top + b.Height() / 2 - 1;
            for (int dx : {-2 * w, 0, 2 * w}) {
                const TPoint d = Screen(e, x + dx, y);
                EXPECT_EQ(host->Pixel(d.X, d.Y), 0x000000u) << dx;
            }
        }
        host->SavePng(testsupport::ShotPath(std::string("cwfTmplt/editor-button-") + (c.Column == kCode ? "ellipsis" : "combo") + ".png"));
    }
}

// ---------------------------------------------------------------------------
// Enter like Tab
// ---------------------------------------------------------------------------

TEST_F(EditorTest, EnterLikeTabEndsEditingAndSendsTabToTheGrid) {
    struct Case {
        const char* Name;
        bool Option;
        TShiftState Shift;
        int Column;   // selected afterwards
    };
    const Case cases[] = {
        {"option on", true, {}, kCode},
        {"option on, Shift: backwards", true, {ssShift}, kCat},
        {"option on, Ctrl held", true, {ssCtrl}, kNote},
        {"option off", false, {}, kNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        if (c.Option) grid->SetAltOptions(grid->GetAltOptions() + cwfEnterLikeTab);
        Edit(kNote);
        host->Type("new note");
        grid->GridKeys.clear();
        host->PressKey(VK_RETURN, c.Shift);
        host->ReleaseModifiers();
        const bool tabbed = c.Column != kNote;
        EXPECT_EQ(std::count(grid->GridKeys.begin(), grid->GridKeys.end(), WORD(VK_TAB)), tabbed ? 1 : 0);
        EXPECT_EQ(grid->GetSelectedIndex(), c.Column);
        EXPECT_EQ(Field("Note")->GetAsString(), "new note");
        if (tabbed) {
            EXPECT_FALSE(grid->GetEditorMode());
        }
    }
}

// ---------------------------------------------------------------------------
// Focus and cancel mode
// ---------------------------------------------------------------------------

TEST_F(EditorTest, LosingTheFocusClosesTheListWithoutWriting) {
    struct Case {
        const char* Name;
        bool ByClick;
    };
    const Case cases[] = {{"focus moved by code", false}, {"a click on another control", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        auto* other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(10, 330, 120, 22);
        host->ProcessMessages();
        TcwfInplaceEdit* e = Edit(kItem);
        host->PressKey(VK_DOWN, {ssAlt});
        host->ReleaseModifiers();
        host->PressKey(VK_DOWN);
        ASSERT_TRUE(e->GetListVisible());
        if (c.ByClick) {
            const TPoint p = Screen(other, 5, 5);
            host->Click(p.X, p.Y);
        } else {
            other->SetFocus();
        }
        host->ProcessMessages();
        EXPECT_EQ(GetFocus(), other->GetHandle());
        EXPECT_FALSE(e->GetListVisible());
        EXPECT_FALSE(Shown(e->GetPickListBox()));
        EXPECT_EQ(Field("Item")->GetAsString(), "Apple");
    }
}

TEST_F(EditorTest, CancelModeClosesUnlessItComesFromTheTemplatesOwnControls) {
    auto* t = new TRecordingTemplate(form, true);
    Col(kNote)->SetTemplate(t);
    TcwfInplaceEdit* e = Edit(kNote);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ASSERT_TRUE(e->GetListVisible());
    // From the editor itself, or from the template's control: stays open.
    e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(e)));
    e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(t->GetControl())));
    EXPECT_TRUE(e->GetListVisible());
    // From anything else: closes, not accepting.
    e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(grid)));
    EXPECT_FALSE(e->GetListVisible());
    ASSERT_EQ(t->Accepts.size(), 1u);
    EXPECT_FALSE(t->Accepts[0]);
    EXPECT_EQ(Field("Note")->GetAsString(), "short");
}

// ---------------------------------------------------------------------------
// Placing the drop-down
// ---------------------------------------------------------------------------

TEST_F(EditorTest, ADropDownThatWouldLeaveTheScreenBottomOpensAboveTheCell) {
    TcwfInplaceEdit* e = Edit(kItem);
    host->SetScreenSize(800, ScreenBounds(e).Bottom + 20);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    TcwfPopupListBox* list = e->GetPickListBox();
    ASSERT_TRUE(Shown(list));
    EXPECT_EQ(ScreenBounds(list).Bottom, ScreenBounds(e).Top);
}

// ---------------------------------------------------------------------------
// Template drop-downs
// ---------------------------------------------------------------------------

class TemplateEditTest : public EditorTest {
public:
    void SetUp() override {
        EditorTest::SetUp();
        t = new TRecordingTemplate(form, true);
        Col(kNote)->SetTemplate(t);
    }
    TRecordingTemplate* t = nullptr;
};

TEST_F(TemplateEditTest, TheControlIsLoadedShownUnderTheCellAndWritesOnEndEdit) {
    TcwfInplaceEdit* e = Edit(kNote);
    ASSERT_EQ(e->GetEditStyle(), esControlTemplate);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    TWinControl* control = t->GetControl();
    ASSERT_TRUE(Shown(control));
    EXPECT_EQ(t->Loaded, "short");
    EXPECT_EQ(t->LoadedFontSize, e->GetFont()->GetSize());
    const TRect er = ScreenBounds(e), cr = ScreenBounds(control);
    EXPECT_EQ(cr.Top, er.Bottom);
    EXPECT_EQ(cr.Right, er.Right);   // wider than the cell, right edges aligned
    EXPECT_EQ(cr.Width(), 140);      // the template's own size is kept
    EXPECT_EQ(GetFocus(), e->GetHandle());
    t->Value = "chosen";
    t->DoEndEdit();
    EXPECT_FALSE(Shown(control));
    EXPECT_FALSE(e->GetListVisible());
    ASSERT_EQ(t->Accepts.size(), 1u);
    EXPECT_TRUE(t->Accepts[0]);
    EXPECT_EQ(Field("Note")->GetAsString(), "chosen");
}

TEST_F(TemplateEditTest, WhatIsWrittenOnCloseUp) {
    struct Case {
        const char* Name;
        Variant Value;
        bool Accept;
        const char* Note;
    };
    const Case cases[] = {
        {"accepted text", Variant("x1"), true, "x1"},
        {"cancelled", Variant("x1"), false, "short"},
        {"accepted null writes nothing", Variant::Null(), true, "short"},
        {"accepted unassigned writes the empty text", Variant(), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfInplaceEdit* e = Edit(kNote);
        host->PressKey(VK_DOWN, {ssAlt});
        host->ReleaseModifiers();
        t->Value = c.Value;
        e->CloseUp(c.Accept);
        EXPECT_EQ(Field("Note")->GetAsString(), c.Note);
        // A second close-up does nothing.
        t->Value = Variant("again");
        e->CloseUp(true);
        EXPECT_EQ(t->Accepts.size(), 1u);
    }
}

TEST_F(TemplateEditTest, AFailingValueStillClosesTheControlAndWritesNothing) {
    TcwfInplaceEdit* e = Edit(kNote);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ASSERT_TRUE(Shown(t->GetControl()));
    t->FailGetValue = true;
    EXPECT_THROW(e->CloseUp(true), EConvertError);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_FALSE(Shown(t->GetControl()));
    EXPECT_EQ(Field("Note")->GetAsString(), "short");
    // It opens again as usual.
    t->FailGetValue = false;
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    EXPECT_TRUE(Shown(t->GetControl()));
}

TEST_F(TemplateEditTest, AMasterFieldValueGoesToTheLookupsKeyField) {
    auto* m = new TRecordingTemplate(form, true);
    m->MasterField = true;
    Col(kCat)->SetTemplate(m);
    TcwfInplaceEdit* e = Edit(kCat);
    ASSERT_EQ(e->GetEditStyle(), esControlTemplate);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    m->Value = Variant(4);
    m->DoEndEdit();
    EXPECT_EQ(Field("CatID")->GetAsInteger(), 4);
    EXPECT_EQ(catName->GetAsString(), "Tools");
    orders->Post();
    EXPECT_EQ(Stored("SELECT CatID FROM Orders WHERE ID = 1"), "4");
}

TEST_F(TemplateEditTest, EndEditOfATemplateThatIsNotBoundClosesNothing) {
    auto* other = new TRecordingTemplate(form, true);
    Col(kCode)->SetTemplate(other);
    Edit(kCode);     // binds other
    TcwfInplaceEdit* e = Edit(kNote);   // binds t; other keeps its stale links
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ASSERT_TRUE(e->GetListVisible());
    other->DoEndEdit();
    EXPECT_TRUE(e->GetListVisible());
    EXPECT_TRUE(other->Accepts.empty());
}

TEST_F(TemplateEditTest, TheButtonOpensTheControlAndPressingItAgainCancels) {
    TcwfInplaceEdit* e = Edit(kNote);
    const TPoint b = ButtonCentre(e);
    host->Click(b.X, b.Y);
    EXPECT_TRUE(Shown(t->GetControl()));
    host->Advance(1000);
    host->Click(b.X, b.Y);
    EXPECT_FALSE(Shown(t->GetControl()));
    ASSERT_EQ(t->Accepts.size(), 1u);
    EXPECT_FALSE(t->Accepts[0]);
}

TEST_F(TemplateEditTest, KeysArePreviewedAndMayBeChanged) {
    TcwfInplaceEdit* e = Edit(kNote);
    host->Type("x");
    EXPECT_EQ(e->GetText(), "y");
    ASSERT_FALSE(t->Keys.empty());
    EXPECT_EQ(t->Keys.back(), WPARAM('x'));
    host->PressKey(VK_DOWN, {ssAlt});   // the system key too
    host->ReleaseModifiers();
    EXPECT_NE(std::find(t->Keys.begin(), t->Keys.end(), WPARAM(VK_DOWN)), t->Keys.end());
}

TEST_F(TemplateEditTest, ASimpleTemplateGetsTheMouseAndReservesTheButtonArea) {
    t->FWithControl = false;
    TcwfInplaceEdit* e = Edit(kNote);
    ASSERT_EQ(e->GetEditStyle(), esSimpleTemplate);
    EXPECT_EQ(e->GetFormatRect().Right, e->GetWidth() - 2 - e->GetButtonWidth());
    const TPoint p = Screen(e, 10, 5);
    host->Click(p.X, p.Y);
    const TPoint q = Screen(e, 12, 6);
    host->MouseMove(q.X, q.Y);
    auto down = std::find(t->Mouse.begin(), t->Mouse.end(), "down 10,5");
    ASSERT_NE(down, t->Mouse.end());
    ASSERT_NE(down + 1, t->Mouse.end());
    EXPECT_EQ(*(down + 1), "up 10,5");
    EXPECT_EQ(t->Mouse.back(), "move 12,6");
    // No drop-down for it: Alt+Down does nothing.
    host->PressKey(VK_DOWN, {ssAlt});
    EXPECT_FALSE(e->GetListVisible());
}

TEST_F(TemplateEditTest, AVetoOfTheTemplateKeepsTheEditorHidden) {
    t->AllowEdit = false;
    grid->SetFocus();
    grid->SetSelectedIndex(kNote);
    host->PressKey(VK_F2);
    TInplaceEdit* e = grid->GetInplaceEditor();
    EXPECT_TRUE(e == nullptr || !e->GetVisible());
    t->AllowEdit = true;
    host->PressKey(VK_F2);
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(grid->GetInplaceEditor()->GetVisible());
}

TEST_F(TemplateEditTest, ATemplateThatGoesAwayLeavesTheEditorWithoutIt) {
    TcwfInplaceEdit* e = Edit(kNote);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ASSERT_TRUE(e->GetListVisible());
    t->Free();
    EXPECT_EQ(e->GetTemplate(), nullptr);
    EXPECT_EQ(e->GetActiveList(), nullptr);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_EQ(Col(kNote)->GetTemplate(), nullptr);
    // The editor goes on working.
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    host->Type("z");
    EXPECT_EQ(e->GetText(), "z");
}

// ---------------------------------------------------------------------------
// The edit-modify lock
// ---------------------------------------------------------------------------

TEST_F(TemplateEditTest, TheEditModifyLockIsHeldOnceAndARefusalHoldsNothing) {
    TcwfInplaceEdit* e = Edit(kNote);
    ASSERT_TRUE(e->AcquireEditModifyLock());
    EXPECT_FALSE(e->AcquireEditModifyLock());   // held
    e->EndEditModifyLock();
    ASSERT_TRUE(e->AcquireEditModifyLock());
    e->EndEditModifyLock();
    // A field that may not change: refused, and the lock stays free.
    Field("Note")->SetReadOnly(true);
    EXPECT_FALSE(e->AcquireEditModifyLock());
    Field("Note")->SetReadOnly(false);
    EXPECT_TRUE(e->AcquireEditModifyLock());
    e->EndEditModifyLock();
}

TEST_F(TemplateEditTest, AnExceptionAskingForTheLockIsARefusal) {
    TcwfInplaceEdit* e = Edit(kNote);
    orders->Cancel();
    orders->SetBeforeEdit([](TDataSet*) { throw EDatabaseError("no editing now"); });
    EXPECT_FALSE(e->AcquireEditModifyLock());
    orders->SetBeforeEdit(nullptr);
    EXPECT_TRUE(e->AcquireEditModifyLock());   // the failure held nothing
    e->EndEditModifyLock();
}

// ---------------------------------------------------------------------------
// RemovePendingMessage
// ---------------------------------------------------------------------------

TEST_F(EditorTest, RemovePendingMessageTakesOneMessageAndKeepsAQuit) {
    TcwfInplaceEdit* e = Edit(kNote);
    HWND h = e->GetHandle();
    PostMessage(h, WM_CHAR, 'a', 0);
    PostMessage(h, WM_CHAR, 'b', 0);
    RemovePendingMessage(h, WM_CHAR);
    MSG m;
    ASSERT_TRUE(PeekMessage(m, h, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM('b'));
    EXPECT_FALSE(PeekMessage(m, h, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    // A quit met on the way is posted again with its code.
    PostQuitMessage(7);
    RemovePendingMessage(0, WM_QUIT);
    ASSERT_TRUE(PeekMessage(m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, WPARAM(7));
}

} // namespace edittest
