// TSpeedButton: the pressed look follows the held mouse; a release inside clicks once;
// Margin, Tag, grouped Down latching; disabled buttons ignore the mouse.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

TEST_F(ControlsTest, SpeedButtonPressedWhileHeldOverIt) {
    Down(okButton, 10, 10);
    EXPECT_EQ(okButton->GetState(), bsDown);
    MoveTo(okButton, 200, 10);   // dragged off: drawn up
    EXPECT_EQ(okButton->GetState(), bsUp);
    MoveTo(okButton, 20, 12);    // back on: down again
    EXPECT_EQ(okButton->GetState(), bsDown);
    Up(okButton, 20, 12);
    EXPECT_EQ(okButton->GetState(), bsUp);
    EXPECT_EQ(log, (std::vector<std::string>{"click OK"}));
    // A release outside is no click.
    Down(cancelButton, 5, 5);
    Up(cancelButton, -20, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"click OK"}));
    // Buttons never take the focus.
    EXPECT_TRUE(edit->Focused());
}

TEST_F(ControlsTest, SpeedButtonGroupLatchesAndTagIsKept) {
    okButton->SetGroupIndex(1);
    cancelButton->SetGroupIndex(1);
    okButton->SetTag(7);
    EXPECT_EQ(okButton->GetTag(), 7);
    Click(okButton, 5, 5);
    EXPECT_TRUE(okButton->GetDown());
    EXPECT_EQ(okButton->GetState(), bsExclusive);
    Click(cancelButton, 5, 5);
    EXPECT_TRUE(cancelButton->GetDown());
    EXPECT_FALSE(okButton->GetDown());
    Click(cancelButton, 5, 5);   // AllowAllUp false: stays down
    EXPECT_TRUE(cancelButton->GetDown());
    cancelButton->SetAllowAllUp(true);
    Click(cancelButton, 5, 5);
    EXPECT_FALSE(cancelButton->GetDown());
}

TEST_F(ControlsTest, DisabledSpeedButtonIgnoresTheMouse) {
    okButton->SetEnabled(false);
    Click(okButton, 5, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(okButton->GetState(), bsDisabled);
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(ControlsTest, MouseEnterAndLeaveReachGraphicControls) {
    std::vector<std::string> seen;
    class TTracker : public TSpeedButton {
    public:
        TTracker(TComponent* o, std::vector<std::string>& s) : TSpeedButton(o), seen(s) {}
        std::vector<std::string>& seen;
    protected:
        void CMMouseEnter(TMessage& M) override { seen.push_back("enter"); TSpeedButton::CMMouseEnter(M); }
        void CMMouseLeave(TMessage& M) override { seen.push_back("leave"); TSpeedButton::CMMouseLeave(M); }
    };
    auto* b = new TTracker(form, seen);
    b->SetBounds(300, 240, 60, 22);
    b->SetFlat(true);
    b->SetParent(form);
    MoveTo(b, 5, 5);
    MoveTo(b, 10, 6);
    MoveTo(form, 250, 250);    // onto the form: leave
    MoveTo(b, 5, 5);
    host->MouseMove(790, 590); // out to the desktop: leave as well
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

} // namespace
} // namespace vcl::test
