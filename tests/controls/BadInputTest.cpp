// Controls going away or changing state at awkward moments: destroyed while they
// hold the focus, the capture or a shown hint; re-parented, hidden or disabled while
// focused or captured; a calendar given a date outside its range.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

TEST_F(ControlsTest, DestroyingTheFocusedControlReleasesTheFocus) {
    ASSERT_TRUE(edit->Focused());
    HWND h = edit->GetHandle();
    edit->Free();
    edit = nullptr;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(form->GetActiveControl(), nullptr);
    EXPECT_EQ(form->GetFocusedControl(), form);
    EXPECT_EQ(GetFocus(), form->GetHandle());
    host->PressKey(VK_TAB);   // the form still works
    EXPECT_TRUE(list->Focused());
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(ControlsTest, DestroyingAControlWithTheCaptureReleasesIt) {
    Down(okButton, 5, 5);
    ASSERT_EQ(GetCaptureControl(), okButton);
    okButton->Free();
    okButton = nullptr;
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), HWND(0));
    Up(form, 75, 157);   // the release lands nowhere harmful
    EXPECT_TRUE(log.empty());

    Down(list, 10, 5);
    ASSERT_EQ(GetCapture(), list->GetHandle());
    list->Free();
    list = nullptr;
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ControlsTest, DestroyingAHintedControlHidesTheHint) {
    calendar->SetHint("Pick a day");
    calendar->SetShowHint(true);
    MoveTo(calendar, 40, 60);
    host->Advance(501);
    ASSERT_TRUE(Application->IsHintShown());
    calendar->Free();
    calendar = nullptr;
    EXPECT_FALSE(Application->IsHintShown());
    EXPECT_EQ(Application->GetHintControl(), nullptr);
    host->Advance(3000);   // no timer fires for the dead control
    EXPECT_FALSE(Application->IsHintShown());
}

TEST_F(ControlsTest, HidingDisablingOrReparentingTheFocusedControl) {
    struct Case { const char* what; std::function<void(TEdit*)> change; };
    TForm* other = new TForm(nullptr);
    other->SetBounds(600, 300, 150, 100);
    auto cleanup = std::unique_ptr<TForm, void (*)(TForm*)>(other, [](TForm* f) { f->Free(); });
    const Case cases[] = {
        {"hide", [](TEdit* e) { e->SetVisible(false); }},
        {"disable", [](TEdit* e) { e->SetEnabled(false); }},
        {"unparent", [](TEdit* e) { e->SetParent(nullptr); }},
        {"reparent", [other](TEdit* e) { e->SetParent(other); }},
    };
    for (const Case& c : cases) {
        auto* e = new TEdit(form);
        e->SetBounds(300, 240, 80, 21);
        e->SetParent(form);
        e->SetFocus();
        ASSERT_TRUE(e->Focused()) << c.what;
        c.change(e);
        EXPECT_FALSE(e->Focused()) << c.what;
        EXPECT_NE(form->GetActiveControl(), e) << c.what;
        EXPECT_NE(form->GetFocusedControl(), e) << c.what;
        EXPECT_EQ(GetFocus(), form->GetHandle()) << c.what;
        EXPECT_EQ(CheckWindowTree(), "") << c.what;
        e->Free();
    }
}

TEST_F(ControlsTest, HidingOrDisablingReleasesTheCapture) {
    Down(cancelButton, 5, 5);
    ASSERT_EQ(GetCaptureControl(), cancelButton);
    cancelButton->SetVisible(false);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), HWND(0));
    Up(form, 160, 157);
    EXPECT_TRUE(log.empty());   // no click from a release after the button went

    Down(edit, 5, 5);
    ASSERT_EQ(GetCapture(), edit->GetHandle());
    edit->SetEnabled(false);
    EXPECT_EQ(GetCapture(), HWND(0));
}

TEST_F(ControlsTest, ParentCyclesAreRefused) {
    auto* outer = new TWinControl(form);
    outer->SetParent(form);
    auto* inner = new TWinControl(form);
    inner->SetParent(outer);
    EXPECT_THROW(outer->SetParent(inner), EInvalidOperation);
    EXPECT_THROW(outer->SetParent(outer), EInvalidOperation);
    EXPECT_EQ(outer->GetParent(), form);
}

TEST_F(ControlsTest, CalendarOutOfRangeDatesShowTheNearestAllowedOne) {
    calendar->SetMinDate(EncodeDate(2026, 1, 1));
    calendar->SetMaxDate(EncodeDate(2026, 12, 31));
    struct Case { TDateTime in; TDateTime out; };
    const Case cases[] = {
        {EncodeDate(1999, 5, 5), EncodeDate(2026, 1, 1)},
        {EncodeDate(2031, 5, 5), EncodeDate(2026, 12, 31)},
        {EncodeDate(2026, 6, 6), EncodeDate(2026, 6, 6)},
    };
    for (const Case& c : cases) {
        calendar->SetDate(c.in);
        EXPECT_EQ(calendar->GetDate(), c.out);
        int y, m, d;
        DecodeDate(c.out, y, m, d);
        EXPECT_EQ(calendar->GetDisplayMonth(), m);
    }
    SYSTEMTIME st = DateTimeToSystemTime(EncodeDate(2040, 1, 1));
    SendMessage(calendar->GetHandle(), MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 12, 31));
    calendar->ChangeMonth(1);   // nothing to show after the maximum
    EXPECT_EQ(calendar->GetDisplayMonth(), 12);
}

} // namespace
} // namespace vcl::test
