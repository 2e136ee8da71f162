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
