// Message boxes as forms of the window system: buttons, keys, the safe answer
// when nobody answers, modality, and how the box sits on the screen.
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "vcl/controls/Dialogs.h"

namespace vcl::test {
namespace {

TMessageForm* OpenBox() { return dynamic_cast<TMessageForm*>(Screen->GetActiveForm()); }

std::vector<String> Captions(TMessageForm* f) {
    std::vector<String> out;
    for (int i = 0; f && i < f->GetButtonCount(); ++i) out.push_back(f->GetButtons(i)->GetCaption());
    return out;
}

TEST_F(ControlsTest, MessageBoxButtonsKeysAndTheSafeAnswer) {
    struct Case {
        UINT flags;
        std::vector<String> buttons;
        int enter, escape, unanswered;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, {"OK"}, IDOK, IDOK, IDOK},
        {MB_OKCANCEL, {"OK", "Cancel"}, IDOK, IDCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"&Yes", "&No"}, IDYES, IDNO, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {"&Yes", "&No"}, IDNO, IDNO, IDNO},
        {MB_YESNOCANCEL | MB_ICONWARNING, {"&Yes", "&No", "Cancel"}, IDYES, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"&Yes", "&No", "Cancel"}, IDNO, IDCANCEL, IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3 | MB_ICONERROR, {"&Abort", "&Retry", "&Ignore"}, IDIGNORE, IDABORT,
         IDIGNORE},
        {MB_RETRYCANCEL | MB_DEFBUTTON4, {"&Retry", "Cancel"}, IDRETRY, IDCANCEL, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        std::vector<String> shown;
        host->ModalInput.push_back([&] {
            shown = Captions(OpenBox());
            host->PressKey(VK_RETURN);
        });
        EXPECT_EQ(Application->MessageBox("Text", "Box", c.flags), c.enter);
        EXPECT_EQ(shown, c.buttons);
        host->ModalInput.push_back([&] { host->PressKey(VK_ESCAPE); });
        EXPECT_EQ(Application->MessageBox("Text", "Box", c.flags), c.escape);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Application->MessageBox("Is it safe?", "Box", c.flags), c.unanswered);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Box: Is it safe?"), std::string::npos) << err;
    }
}

TEST_F(ControlsTest, MessageDlgDefaultsToOkOrYesUnlessToldOtherwise) {
    int enter = 0;
    host->ModalInput.push_back([&] { host->PressKey(VK_RETURN); });
    enter = MessageDlg("Save?", mtConfirmation, mbYesNoCancel, 0);
    EXPECT_EQ(enter, mrYes);
    host->ModalInput.push_back([&] { host->PressKey(VK_RETURN); });
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, mbYesNoCancel, 0, mbNo), mrNo);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, mbYesNoCancel, 0), mrCancel);
    EXPECT_EQ(MessageDlg("Save?", mtConfirmation, mbYesNoCancel, 0, mbNo), mrNo);
    EXPECT_EQ(MessageDlg("Retry?", mtWarning, TMsgDlgButtons{mbRetry, mbAbort}, 0), mrAbort);
    testing::internal::GetCapturedStderr();
}

// Tab moves between the buttons and Enter presses the one with the focus; an
// access key, a click, the caption's close button and a host's answer each
// give their button's answer.
TEST_F(ControlsTest, MessageBoxIsAnsweredLikeADesktopOne) {
    auto run = [&](std::function<void(TMessageForm*)> answer) {
        host->ModalInput.push_back([&, answer] { answer(OpenBox()); });
        return Application->MessageBox("Discard the edit?", "Box", MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    EXPECT_EQ(run([&](TMessageForm*) { host->PressKey(VK_TAB); host->PressKey(VK_RETURN); }), IDNO);
    EXPECT_EQ(run([&](TMessageForm*) { host->PressKey(VK_TAB, {ssShift}); host->PressKey(VK_RETURN); }), IDCANCEL);
    EXPECT_EQ(run([&](TMessageForm*) { host->PressKey(VK_TAB); host->PressKey(VK_SPACE); }), IDNO);
    EXPECT_EQ(run([&](TMessageForm*) { host->Type("N"); }), IDNO);
    EXPECT_EQ(run([&](TMessageForm* f) {
                  TButton* b = f->FindButton(mrCancel);
                  TPoint p = b->ClientToScreen(Point(10, 10));
                  host->Click(p.X, p.Y);
              }),
              IDCANCEL);
    EXPECT_EQ(run([&](TMessageForm* f) { PostMessage(f->GetHandle(), WM_CLOSE, 0, 0); host->ProcessMessages(); }),
              IDCANCEL);
    host->MessageBoxAnswers.push_back(IDNO);
    EXPECT_EQ(Application->MessageBox("Discard?", "Box", MB_YESNO), IDNO);
    // A press that leaves the button before the release, and a key that is no
    // access key, answer nothing; the box then takes its safe answer.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run([&](TMessageForm* f) {
                  TButton* b = f->FindButton(mrYes);
                  TPoint p = b->ClientToScreen(Point(10, 10));
                  host->MouseDown(p.X, p.Y);
                  host->MouseMove(p.X, p.Y + 60);
                  host->MouseUp(p.X, p.Y + 60);
                  host->Type("q");
                  host->MessageBoxAnswers.push_back(IDOK);   // a box without OK ignores it
              }),
              IDCANCEL);
    testing::internal::GetCapturedStderr();
}

TEST_F(ControlsTest, AModalBoxDisablesTheFormsAndGivesTheActivationBack) {
    form->Show();
    host->ProcessMessages();
    ASSERT_EQ(Screen->GetActiveForm(), form);
    bool formEnabled = true;
    TRect box, over = Rect(form->GetLeft(), form->GetTop(), form->GetLeft() + form->GetWidth(),
                           form->GetTop() + form->GetHeight());
    int editChars = 0;
    edit->SetOnKeyPress([&](TObject*, Char&) { ++editChars; });
    host->ModalInput.push_back([&] {
        formEnabled = IsWindowEnabled(form->GetHandle());
        GetWindowRect(OpenBox()->GetHandle(), box);
        Click(edit, 5, 5);   // the disabled form takes no clicks
        host->Type("x");     // and the box has the keyboard
        host->PressKey(VK_ESCAPE);
    });
    Application->MessageBox(String(400, 'w') + " end", "Box", MB_OKCANCEL);
    EXPECT_FALSE(formEnabled);
    EXPECT_TRUE(IsWindowEnabled(form->GetHandle()));
    EXPECT_EQ(Screen->GetActiveForm(), form);
    EXPECT_EQ(editChars, 0);
    // Centred over the form; a long word is cut at the wrap width, so the box
    // stays narrower than the screen.
    EXPECT_NEAR((box.Left + box.Right) / 2, (over.Left + over.Right) / 2, 1);
    EXPECT_NEAR((box.Top + box.Bottom) / 2, (over.Top + over.Bottom) / 2, 1);
    EXPECT_LT(box.Width(), 520);
}

TEST_F(ControlsTest, AMessageBoxIsOnTheScreenWithItsIconAndText) {
    form->Show();
    host->ProcessMessages();
    uint32_t iconPixel = 0;
    host->ModalInput.push_back([&] {
        TMessageForm* f = OpenBox();
        TPoint p = f->ClientToScreen(Point(12 + 16, 12 + 5));   // the icon's disc, above its mark
        iconPixel = host->Pixel(p.X, p.Y);
        host->SavePng(ShotPath("message-box-error.png"));
        host->PressKey(VK_RETURN);
    });
    Application->MessageBox("The value 'abc' is not a valid integer.", "crossweft", MB_OK | MB_ICONERROR);
    EXPECT_EQ(iconPixel, 0xD02020u);
}

} // namespace
} // namespace vcl::test
