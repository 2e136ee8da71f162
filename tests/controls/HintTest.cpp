// The hint machinery on the virtual clock: CM_HINTSHOW after HintPause with a
// THintInfo in client coordinates; the hint window shows HintStr and goes when the
// mouse leaves CursorRect or HintHidePause passes; a refused hint stays away until
// the mouse leaves the rectangle it was refused for.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

// Hints per quarter of the control: the left half hints "left", the right half
// refuses; the rectangle handed back is the half under the mouse.
class THalfHints : public TCustomControl {
public:
    explicit THalfHints(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<THintInfo> asked;
protected:
    void CMHintShow(TMessage& Message) override {
        auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
        asked.push_back(*info);
        int half = GetClientWidth() / 2;
        if (info->CursorPos.X < half) {
            info->CursorRect = Rect(0, 0, half, GetClientHeight());
            info->HintStr = "left";
            Message.Result = 0;
        } else {
            info->CursorRect = Rect(half, 0, GetClientWidth(), GetClientHeight());
            Message.Result = 1;
        }
        TCustomControl::CMHintShow(Message);
    }
};

TEST_F(ControlsTest, HintShowsAfterThePauseAndHidesOutsideItsRect) {
    edit->SetHint("Your name|Type your full name");
    edit->SetShowHint(true);
    MoveTo(edit, 20, 10);
    host->Advance(499);
    EXPECT_FALSE(Application->IsHintShown());
    host->Advance(2);
    ASSERT_TRUE(Application->IsHintShown());
    EXPECT_EQ(Application->GetCurrentHint(), "Your name");   // the short hint
    THintWindow* hw = Application->GetHintWindow();
    TRect hwr = GetWindowBounds(hw->GetHandle());
    TPoint cursor = At(edit, 20, 10);
    EXPECT_EQ(hwr.Left, cursor.X);
    EXPECT_GT(hwr.Top, cursor.Y);
    DWORD ex = static_cast<DWORD>(GetWindowLong(hw->GetHandle(), GWL_EXSTYLE));
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_EQ(GetFocus(), edit->GetHandle());   // showing a hint takes no focus
    host->ProcessMessages();
    host->SavePng(ShotPath("hint.png"));
    TPoint inHint = Point(hwr.Left + 3, hwr.Bottom - 3);
    EXPECT_EQ(host->Pixel(inHint.X, inHint.Y), ColorToPixel(clInfoBk));
    MoveTo(edit, 100, 12);   // still inside the edit: stays
    EXPECT_TRUE(Application->IsHintShown());
    MoveTo(form, 300, 250);  // the form shows no hints
    EXPECT_FALSE(Application->IsHintShown());
}

TEST_F(ControlsTest, HintHidesAfterHintHidePauseAndNotAgainUntilTheMouseLeaves) {
    okButton->SetHint("Accept");
    okButton->SetShowHint(true);
    MoveTo(okButton, 10, 10);
    host->Advance(501);
    ASSERT_TRUE(Application->IsHintShown());
    host->Advance(2500);
    EXPECT_FALSE(Application->IsHintShown());
    MoveTo(okButton, 12, 11);
    host->Advance(1000);
    EXPECT_FALSE(Application->IsHintShown());
}

TEST_F(ControlsTest, HintInfoCarriesClientCoordinatesAndTheControlDecides) {
    auto* h = new THalfHints(form);
    h->SetBounds(300, 200, 100, 40);
    h->SetShowHint(true);
    h->SetHint("control hint");
    h->SetParent(form);
    MoveTo(h, 10, 15);
    host->Advance(501);
    ASSERT_EQ(h->asked.size(), 1u);
    const THintInfo& info = h->asked[0];
    EXPECT_EQ(info.HintControl, h);
    EXPECT_EQ(info.CursorPos, Point(10, 15));
    EXPECT_EQ(info.CursorRect, Rect(0, 0, 100, 40));
    EXPECT_EQ(info.HintStr, "control hint");
    EXPECT_GT(info.HintMaxWidth, 0);
    EXPECT_EQ(Application->GetCurrentHint(), "left");
    MoveTo(h, 70, 15);   // left the rectangle the control gave
    EXPECT_FALSE(Application->IsHintShown());
    host->Advance(100);  // the short pause after a hint was up
    ASSERT_EQ(h->asked.size(), 2u);
    EXPECT_EQ(h->asked[1].CursorPos, Point(70, 15));
    EXPECT_FALSE(Application->IsHintShown());   // refused
    MoveTo(h, 80, 20);
    host->Advance(1000);
    EXPECT_EQ(h->asked.size(), 2u);   // not asked again inside the refused rectangle
    MoveTo(h, 20, 20);
    host->Advance(600);
    EXPECT_EQ(h->asked.size(), 3u);
    EXPECT_TRUE(Application->IsHintShown());
}

TEST_F(ControlsTest, HintsFollowParentShowHintAndApplicationSwitch) {
    form->SetShowHint(true);
    list->SetHint("Pick a fruit");
    MoveTo(list, 30, 30);
    host->Advance(501);
    EXPECT_EQ(Application->GetCurrentHint(), "Pick a fruit");
    host->PressKey(VK_DOWN);   // a key press takes the hint down
    EXPECT_FALSE(Application->IsHintShown());
    Application->SetShowHint(false);
    MoveTo(list, 40, 40);
    host->Advance(1000);
    EXPECT_FALSE(Application->IsHintShown());
    Application->SetShowHint(true);
}

class TYellowHint : public THintWindow {
    VCL_DECLARE_CLASS(TYellowHint, THintWindow)
public:
    explicit TYellowHint(TComponent* AOwner) : THintWindow(AOwner) {}
};
VCL_CLASS_INFO(TYellowHint) {}

class TCustomHintControl : public TCustomControl {
public:
    explicit TCustomHintControl(TComponent* AOwner) : TCustomControl(AOwner) {}
protected:
    void CMHintShow(TMessage& Message) override {
        auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
        info->HintWindowClass = TYellowHint::StaticClass();
        info->HintColor = clYellow;
        info->HintPos.Y += 10;
    }
};

TEST_F(ControlsTest, HintInfoChoosesTheHintWindowClassColourAndPlace) {
    auto* c = new TCustomHintControl(form);
    c->SetBounds(300, 200, 60, 30);
    c->SetHint("custom");
    c->SetShowHint(true);
    c->SetParent(form);
    MoveTo(c, 5, 5);
    host->Advance(501);
    ASSERT_TRUE(Application->IsHintShown());
    THintWindow* hw = Application->GetHintWindow();
    EXPECT_TRUE(Is<TYellowHint>(hw));
    TRect r = GetWindowBounds(hw->GetHandle());
    EXPECT_EQ(r.Top, At(c, 5, 5).Y + 30);
    host->ProcessMessages();
    EXPECT_EQ(host->Pixel(r.Left + 2, r.Bottom - 2), ColorToPixel(clYellow));
}

TEST_F(ControlsTest, HintHidesWhenTheMouseLeavesForTheDesktop) {
    edit2->SetHint("City");
    edit2->SetShowHint(true);
    MoveTo(edit2, 10, 10);
    host->Advance(501);
    ASSERT_TRUE(Application->IsHintShown());
    host->MouseMove(780, 580);   // no window of ours gets this move
    host->Advance(150);          // the watch timer notices
    EXPECT_FALSE(Application->IsHintShown());
}

TEST_F(ControlsTest, ApplicationLoopAndMessageBoxGoThroughTheHost) {
    // The box is a window on the host's screen; the host's queued answer presses its button.
    std::vector<String> shown;
    host->ModalInput.push_back([&] {
        shown.push_back(GetWindowText(GetActiveWindow()));
        host->Type("n");
    });
    EXPECT_EQ(Application->MessageBox("Save changes?", "Question", MB_YESNO), IDNO);
    host->MessageBoxAnswers.push_back(IDOK);
    EXPECT_EQ(Application->MessageBox("fa convert error", "", 0), IDOK);
    EXPECT_EQ(shown, (std::vector<String>{"Question"}));
    host->AutoPump = false;
    PostMessage(edit->GetHandle(), WM_CHAR, 'q', 0);
    Application->ProcessMessages();
    EXPECT_EQ(edit->GetText(), "q");
    PostMessage(edit->GetHandle(), WM_CHAR, 'r', 0);
    Application->Run();   // nothing more comes on a headless host: returns
    EXPECT_EQ(edit->GetText(), "qr");
    Application->Terminate();
    EXPECT_TRUE(Application->GetTerminated());
    Application->ProcessMessages();   // takes the WM_QUIT
    host->AutoPump = true;
}

} // namespace
TEST_F(ControlsTest, LongHintsWrapWithinTheScreenAndAreCutWithAnEllipsis) {
    String words;
    for (int i = 0; i < 400; ++i) words += "word" + std::to_string(i) + " ";
    struct Case { const char* Name; String Hint; bool Cut; };
    const Case cases[] = {
        {"one word of 5000 characters", String(5000, 'x'), true},
        {"many words", words, true},
        {"short", "short hint", false},
    };
    const int screenW = Screen->GetWidth(), screenH = Screen->GetHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        edit->SetHint(c.Hint);
        edit->SetShowHint(true);
        MoveTo(form, 300, 250);
        host->Advance(1000);
        MoveTo(edit, 20, 10);
        host->Advance(501);
        ASSERT_TRUE(Application->IsHintShown());
        const TRect hwr = GetWindowBounds(Application->GetHintWindow()->GetHandle());
        EXPECT_LE(hwr.Width(), screenW / HintWidthFraction);
        EXPECT_LE(hwr.Height(), screenH);
        const String shown = Application->GetHintWindow()->GetText();
        EXPECT_EQ(shown.size() < c.Hint.size(), c.Cut);
        if (c.Cut) {
            EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
        }
        host->ProcessMessages();
    }
}

} // namespace vcl::test
