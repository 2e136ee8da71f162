// TMonthCalendar: the page of six weeks, month buttons, keyboard navigation, day
// clicks with MCN_SELCHANGE / MCN_SELECT (SYSTEMTIME selections through CN_NOTIFY),
// MinDate/MaxDate, FirstDayOfWeek, ISO week numbers, AutoSize, CalColors.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

// A parent that records the notifications it sees and lets them reflect.
class TNotifyWatcher : public TCustomControl {
public:
    explicit TNotifyWatcher(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<std::string> seen;
protected:
    void WMNotify(TMessage& Message) override {
        auto* nm = reinterpret_cast<const NMSELCHANGE*>(Message.LParam);
        const char* what = nm->nmhdr.code == MCN_SELCHANGE ? "selchange" : nm->nmhdr.code == MCN_SELECT ? "select" : "other";
        seen.push_back(std::string(what) + " " + std::to_string(nm->stSelStart.wYear) + "-" +
                       std::to_string(nm->stSelStart.wMonth) + "-" + std::to_string(nm->stSelStart.wDay));
        TCustomControl::WMNotify(Message);
    }
};

std::string Ymd(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

TEST_F(ControlsTest, CalendarPageStartsOnTheFirstDayOfWeek) {
    // December 2026 starts on a Tuesday; with Sunday first the page starts Nov 29.
    EXPECT_EQ(Ymd(calendar->DayRect(EncodeDate(2026, 11, 29)).IsEmpty() ? 0 : EncodeDate(2026, 11, 29)), "2026-11-29");
    TRect first = calendar->DayRect(EncodeDate(2026, 11, 29));
    TDate hit = 0;
    EXPECT_EQ(calendar->HitTest(Point(first.Left + 2, first.Top + 2), &hit), TMonthCalendar::htDay);
    EXPECT_EQ(Ymd(hit), "2026-11-29");
    calendar->SetFirstDayOfWeek(dowMonday);
    TRect monday = calendar->DayRect(EncodeDate(2026, 11, 30));
    calendar->HitTest(Point(monday.Left + 2, monday.Top + 2), &hit);
    EXPECT_EQ(Ymd(hit), "2026-11-30");
    EXPECT_EQ(monday.Left, first.Left);
    EXPECT_NE(calendar->EffectiveFirstDayOfWeek(), dowLocaleDefault);
    calendar->SetFirstDayOfWeek(dowLocaleDefault);
    EXPECT_EQ(calendar->EffectiveFirstDayOfWeek(), LocaleFirstDayOfWeek());
}

TEST_F(ControlsTest, CalendarDayClickNotifiesSelChangeThenSelect) {
    auto* watcher = new TNotifyWatcher(form);
    watcher->SetBounds(250, 0, 260, 250);
    watcher->SetParent(form);
    calendar->SetParent(watcher);
    calendar->SetBounds(0, 0, calendar->GetWidth(), calendar->GetHeight());
    host->ProcessMessages();
    TRect r = calendar->DayRect(EncodeDate(2026, 12, 9));
    Click(calendar, r.Left + 3, r.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-09");
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"selchange 2026-12-9", "select 2026-12-9"}));
    EXPECT_EQ(log, (std::vector<std::string>{"exit edit", "calendar change 12/9/2026", "calendar select 12/9/2026"}));
    // A trailing day of the next month selects it and shows that month.
    TRect next = calendar->DayRect(EncodeDate(2027, 1, 2));
    Click(calendar, next.Left + 3, next.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2027-01-02");
    EXPECT_EQ(calendar->GetDisplayMonth(), 1);
    // Clicking the selected day again selects without a change.
    watcher->seen.clear();
    TRect same = calendar->DayRect(EncodeDate(2027, 1, 2));
    host->Advance(1000);
    Click(calendar, same.Left + 3, same.Top + 3);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"select 2027-1-2"}));
}

TEST_F(ControlsTest, CalendarMonthButtonsAndKeyboard) {
    TRect nextBtn = calendar->NextButtonRect();
    Click(calendar, nextBtn.Left + 3, nextBtn.Top + 3);
    EXPECT_EQ(calendar->GetDisplayMonth(), 1);
    EXPECT_EQ(calendar->GetDisplayYear(), 2027);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2027-01-24");   // the same day, next month
    TRect prevBtn = calendar->PrevButtonRect();
    host->Advance(1000);
    Click(calendar, prevBtn.Left + 3, prevBtn.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-24");
    EXPECT_TRUE(calendar->Focused());

    struct Case { WORD key; TShiftState shift; const char* expected; };
    const Case cases[] = {
        {VK_RIGHT, {}, "2026-12-25"}, {VK_DOWN, {}, "2027-01-01"}, {VK_LEFT, {}, "2026-12-31"},
        {VK_UP, {}, "2026-12-24"},    {VK_HOME, {}, "2026-12-01"}, {VK_END, {}, "2026-12-31"},
        {VK_PRIOR, {}, "2026-11-30"}, {VK_NEXT, {ssCtrl}, "2027-11-30"},
        {VK_END, {ssCtrl}, "2027-11-30"}, {VK_HOME, {ssCtrl}, "2027-11-01"},   // one month shown
        {VK_PRIOR, {ssCtrl}, "2026-11-01"}, {VK_NEXT, {}, "2026-12-01"},
    };
    for (const Case& c : cases) {
        host->PressKey(c.key, c.shift);
        host->ReleaseModifiers();
        EXPECT_EQ(Ymd(calendar->GetDate()), c.expected) << "key " << c.key;
    }
    // Holding a month button repeats on the virtual clock.
    calendar->SetDate(EncodeDate(2026, 12, 24));
    TRect nb = calendar->NextButtonRect();
    Down(calendar, nb.Left + 3, nb.Top + 3);
    host->Advance(500 + 250 + 10);   // first repeat after 500 ms, then every 250 ms
    Up(calendar, nb.Left + 3, nb.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2027-03-24");
}

TEST_F(ControlsTest, CalendarRangeKeepsTheDateInside) {
    calendar->SetMinDate(EncodeDate(2026, 12, 10));
    calendar->SetMaxDate(EncodeDate(2026, 12, 20));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-20");   // 24 was outside: nearest allowed
    calendar->SetDate(EncodeDate(2020, 1, 1));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-10");
    calendar->SetDateTime(EncodeDate(2026, 12, 15) + 0.5);
    EXPECT_EQ(calendar->GetDateTime(), EncodeDate(2026, 12, 15) + 0.5);
    EXPECT_EQ(calendar->GetDate(), EncodeDate(2026, 12, 15));
    calendar->SetFocus();
    for (int i = 0; i < 10; ++i) host->PressKey(VK_RIGHT);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-20");
    TRect outside = calendar->DayRect(EncodeDate(2026, 12, 3));
    Click(calendar, outside.Left + 3, outside.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-20");
    EXPECT_THROW(calendar->SetMinDate(EncodeDate(2027, 1, 1)), EMonthCalError);
    EXPECT_THROW(calendar->SetMaxDate(EncodeDate(2026, 1, 1)), EMonthCalError);
    EXPECT_EQ(calendar->GetMinDate(), EncodeDate(2026, 12, 10));   // unchanged
    calendar->SetMinDate(EncodeDate(2026, 12, 20));   // equal limits are fine
    calendar->SetMaxDate(0);
    calendar->SetMinDate(0);
    calendar->SetDate(EncodeDate(2030, 6, 1));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2030-06-01");
}

TEST_F(ControlsTest, CalendarRangeSetAsAPairIgnoresTheOldOne) {
    calendar->SetDateRange(EncodeDate(2026, 12, 10), EncodeDate(2026, 12, 20));
    // Wholly before the old range: one limit after the other would clash with it.
    calendar->SetDateRange(EncodeDate(2020, 1, 1), EncodeDate(2020, 2, 1));
    EXPECT_EQ(Ymd(calendar->GetMinDate()), "2020-01-01");
    EXPECT_EQ(Ymd(calendar->GetDate()), "2020-02-01");
    calendar->SetDateRange(EncodeDate(2030, 1, 1), 0);   // 0: no maximum
    EXPECT_EQ(Ymd(calendar->GetDate()), "2030-01-01");
    try {
        calendar->SetDateRange(EncodeDate(2026, 2, 2), EncodeDate(2026, 2, 1));
        ADD_FAILURE() << "no error";
    } catch (const EMonthCalError& e) {
        EXPECT_EQ(String(e.what()), "Date exceeds maximum of " + DateToStr(EncodeDate(2026, 2, 1)));
    }
    EXPECT_EQ(Ymd(calendar->GetMinDate()), "2030-01-01");   // unchanged
    EXPECT_EQ(calendar->GetMaxDate(), 0);
    try {
        calendar->SetMinDate(0);
        calendar->SetMaxDate(EncodeDate(2026, 3, 1));
        calendar->SetMinDate(EncodeDate(2026, 3, 2));
        ADD_FAILURE() << "no error";
    } catch (const EMonthCalError& e) {
        EXPECT_EQ(String(e.what()), Format(sDateTimeMax, {DateToStr(EncodeDate(2026, 3, 1))}));
    }
}

TEST_F(ControlsTest, CalendarWeekNumbersTodayAndAutoSize) {
    struct Case { int y, m, d, week; };
    const Case cases[] = {{2026, 1, 1, 1}, {2021, 1, 3, 53}, {2024, 12, 30, 1}, {2026, 12, 31, 53}, {2027, 1, 4, 1}};
    for (const Case& c : cases) EXPECT_EQ(IsoWeekNumber(EncodeDate(c.y, c.m, c.d)), c.week) << c.y << "-" << c.m << "-" << c.d;
    int w = calendar->GetWidth();
    calendar->SetWeekNumbers(true);
    EXPECT_GT(calendar->GetWidth(), w);   // AutoSize makes room for the column
    int h = calendar->GetHeight();
    calendar->SetShowToday(false);
    EXPECT_LT(calendar->GetHeight(), h);
    EXPECT_EQ(calendar->GetClientWidth(), calendar->MinClientSize().cx);
    calendar->SetShowToday(true);
    calendar->SetDate(EncodeDate(2027, 5, 5));
    TRect today = calendar->TodayRect();
    Click(calendar, today.Left + 20, today.Top + 3);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-24");
}

TEST_F(ControlsTest, CalColorsHaveSixIndexedColours) {
    TMonthCalColors* c = calendar->GetCalColors();
    EXPECT_EQ(c->GetBackColor(), clWindow);
    EXPECT_EQ(c->GetTrailingTextColor(), clInactiveCaptionText);
    c->SetColor(MCSC_TITLEBK, clMaroon);
    EXPECT_EQ(c->GetTitleBackColor(), clMaroon);
    c->SetColor(9, clRed);   // no such colour: nothing stored
    EXPECT_EQ(c->GetColor(9), clNone);
    TMonthCalColors other(nullptr);
    other.Assign(c);
    EXPECT_EQ(other.GetTitleBackColor(), clMaroon);
    TFont notColors;
    EXPECT_THROW(other.Assign(&notColors), EConvertError);
    EXPECT_THROW(other.Assign(nullptr), EConvertError);
    host->ProcessMessages();
    TPoint title = At(calendar, calendar->GetClientWidth() / 2, 4);
    EXPECT_EQ(host->Pixel(title.X, title.Y), ColorToPixel(clMaroon));
}

} // namespace
} // namespace vcl::test
