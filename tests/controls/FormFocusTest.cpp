// Focus on a form: the first tab stop on activation, focus by mouse and by Tab /
// Shift+Tab in tab order, ActiveControl, OnEnter/OnExit order, GetParentForm.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

TEST_F(ControlsTest, ActivationFocusesTheFirstTabStop) {
    EXPECT_EQ(form->GetActiveControl(), edit);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(Screen->GetActiveForm(), form);
    EXPECT_EQ(Screen->GetActiveControl(), edit);
    EXPECT_EQ(GetParentForm(okButton), form);
    EXPECT_EQ(ValidParentForm(calendar), form);
    TLabel orphan(nullptr);
    EXPECT_EQ(GetParentForm(&orphan), nullptr);
    EXPECT_THROW(ValidParentForm(&orphan), EInvalidOperation);
}

TEST_F(ControlsTest, FocusMovesByMouseAndTabInTabOrder) {
    Click(list, 20, 5);
    EXPECT_TRUE(list->Focused());
    EXPECT_EQ(form->GetActiveControl(), list);
    host->PressKey(VK_TAB);
    EXPECT_TRUE(calendar->Focused());
    host->PressKey(VK_TAB);
    EXPECT_TRUE(edit2->Focused());
    host->PressKey(VK_TAB);   // wraps around
    EXPECT_TRUE(edit->Focused());
    host->PressKey(VK_TAB, {ssShift});
    host->ReleaseModifiers();
    EXPECT_TRUE(edit2->Focused());
    EXPECT_EQ(log, (std::vector<std::string>{"exit edit", "enter list", "click list 0", "exit list", "enter edit2",
                                             "enter edit", "exit edit", "enter edit2"}));
    // Tab did not leave a tab character in any edit.
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(edit2->GetText(), "");
}

TEST_F(ControlsTest, TabSkipsControlsThatCannotTakeTheFocus) {
    list->SetEnabled(false);
    calendar->SetTabStop(false);
    edit2->SetTabOrder(0);   // first now
    EXPECT_EQ(edit2->GetTabOrder(), 0);
    EXPECT_EQ(edit->GetTabOrder(), 1);
    host->PressKey(VK_TAB);   // from edit: list disabled, calendar no tab stop -> edit2 (wrap)
    EXPECT_TRUE(edit2->Focused());
    host->PressKey(VK_TAB);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(ControlsTest, SetFocusAndActiveControl) {
    calendar->SetFocus();
    EXPECT_TRUE(calendar->Focused());
    EXPECT_EQ(form->GetActiveControl(), calendar);
    form->SetActiveControl(edit2);
    EXPECT_TRUE(edit2->Focused());
    edit->SetVisible(false);
    EXPECT_THROW(form->SetActiveControl(edit), EInvalidOperation);
    EXPECT_EQ(form->GetActiveControl(), edit2);
    EXPECT_FALSE(edit->CanFocus());
    EXPECT_TRUE(list->CanFocus());
}

TEST_F(ControlsTest, AutoSelectSelectsEverythingWhenEnteredByKeyboard) {
    edit2->SetText("Amsterdam");
    host->PressKey(VK_TAB, {ssShift});   // edit -> edit2 backwards
    host->ReleaseModifiers();
    ASSERT_TRUE(edit2->Focused());
    EXPECT_EQ(edit2->GetSelText(), "Amsterdam");
    TPoint p = At(edit, 30, 10);
    host->Click(p.X, p.Y);   // entered by the mouse: the caret goes where clicked
    EXPECT_EQ(edit->GetSelLength(), 0);
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

class TCancelWatcher : public TEdit {
public:
    explicit TCancelWatcher(TComponent* AOwner) : TEdit(AOwner) {}
    std::vector<TControl*> senders;
protected:
    void CMCancelMode(TMessage& Message) override {
        senders.push_back(reinterpret_cast<TControl*>(Message.LParam));
        TEdit::CMCancelMode(Message);
    }
};

TEST_F(ControlsTest, PressesSendCancelModeToTheActiveControlWithTheSender) {
    auto* w = new TCancelWatcher(form);
    w->SetBounds(300, 240, 80, 21);
    w->SetParent(form);
    w->SetFocus();
    Click(okButton, 5, 5);        // a speed button takes no focus: w stays active
    Click(nameLabel, 2, 2);
    ASSERT_EQ(w->senders.size(), 2u);
    EXPECT_EQ(w->senders[0], okButton);
    EXPECT_EQ(w->senders[1], nameLabel);
    Click(list, 5, 5);            // sent before the list takes the focus
    ASSERT_EQ(w->senders.size(), 3u);
    EXPECT_EQ(w->senders[2], list);
    EXPECT_TRUE(list->Focused());
}

TEST_F(ControlsTest, KeyPreviewLetsTheFormSeeKeysFirst) {
    std::vector<WORD> formKeys;
    form->SetKeyPreview(true);
    form->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState) {
        formKeys.push_back(Key);
        if (Key == VK_F2) Key = 0;   // consumed: the edit never sees it
    });
    std::vector<WORD> editKeys;
    edit->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState) { editKeys.push_back(Key); });
    host->PressKey(VK_F2);
    host->PressKey(VK_F3);
    EXPECT_EQ(formKeys, (std::vector<WORD>{VK_F2, VK_F3}));
    EXPECT_EQ(editKeys, (std::vector<WORD>{VK_F3}));
}

} // namespace
} // namespace vcl::test
