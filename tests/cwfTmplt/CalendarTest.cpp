// TcwfCalendar end to end: a banded grid over an SQLite table with DATE,
// DATETIME and TIME columns, the calendar dropped under the editor by injected
// keys and clicks; what a pick, Enter and Escape write; the range and its
// errors; changes while dropped down; focus; form files; the colour set.
#include <algorithm>

#include "EditorFixture.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/StdCtrls.h"

namespace edittest {
namespace {

std::string Ymd(TDateTime d) { return FormatDateTime("yyyy-mm-dd", d); }

class CalendarTest : public ::testing::Test, public cwftest::GridOnForm<TEditGrid> {
public:
    static constexpr int kOrdered = 0, kStamp = 1, kAt = 2;

    void SetUp() override {
        savedFormat = FormatSettings();
        MakeForm(Classes::Bands, 20, 20, 620, 400, 800, 600);
        host->SetWallClock(EncodeDate(2026, 12, 24) + 0.5);
        conn = new TSqliteConnection(form);
        conn->SetDatabaseName(file.Path());
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE Orders (ID INTEGER PRIMARY KEY, Ordered DATE, Stamp DATETIME, At TIME)");
        conn->ExecSQL("INSERT INTO Orders VALUES (1, '2026-12-10', '2026-12-10 14:30:00', '08:15:00'), "
                      "(2, NULL, NULL, NULL), (3, '1950-06-15', '1950-06-15 09:00:00', NULL)");
        orders = new TSqliteDataSet(form);
        orders->SetConnection(conn);
        orders->SetTableName("Orders");
        MakeGrid(orders, 8, 8, 560, 300);
        // The first column is wider than the calendar: right edges align.
        AddColumn("Ordered", 300);
        AddColumn("Stamp", 110);
        AddColumn("At", 110);
        cal = new TcwfCalendar(form);
        cal->SetName("Cal");
        Col(kOrdered)->SetTemplate(cal);
        Col(kStamp)->SetTemplate(cal);
        grid->SetDataSource(source);
        orders->Open();
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(10, 330, 120, 22);
        Show();
    }
    void TearDown() override {
        Destroy();
        FormatSettings() = savedFormat;
    }

    // A fresh form over a fresh database.
    void Restart() {
        TearDown();
        std::remove(file.Path().c_str());
        SetUp();
    }
    TcwfColumn* Col(int Index) { return grid->GetAltColumn(Index); }
    TField* Field(const char* Name) { return orders->FieldByName(Name); }
    TcwfInplaceEdit* Editor() { return dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor()); }
    TcwfCalendarControl* Calendar() { return cal->Calendar(); }
    // The editor on column Index of record Record (1-based), opened with F2.
    TcwfInplaceEdit* Edit(int Index, int Record = 1) {
        orders->First();
        orders->MoveBy(Record - 1);
        grid->SetFocus();
        grid->SetSelectedIndex(Index);
        host->PressKey(VK_F2);
        host->ProcessMessages();
        return Editor();
    }
    TcwfCalendarControl* DropDown(int Index, int Record = 1) {
        Edit(Index, Record);
        host->PressKey(VK_DOWN, {ssAlt});
        host->ReleaseModifiers();
        return Calendar();
    }
    TRect ScreenBounds(TWinControl* C) {
        TRect r;
        GetWindowRect(C->GetHandle(), r);
        return r;
    }
    bool Shown(TWinControl* C) { return C && C->HandleAllocated() && IsWindowVisible(C->GetHandle()); }
    // A click on Day of the shown page.
    void ClickDay(TDate Day) {
        TRect r = Calendar()->DayRect(Day);
        ASSERT_FALSE(r.IsEmpty()) << Ymd(Day) << " is not on the page";
        const TPoint p = Calendar()->ClientToScreen(Point(r.Left + 3, r.Top + 3));
        host->Click(p.X, p.Y);
    }
    // What the database file holds for a column of record ID.
    String Stored(const char* Column, int Id) {
        auto* q = new TSqliteDataSet(nullptr);
        q->SetConnection(conn);
        q->SetSQL(String("SELECT CAST(") + Column + " AS TEXT) FROM Orders WHERE ID = " + IntToStr(Id));
        q->Open();
        String s = q->GetFields().GetField(0)->GetAsString();
        delete q;
        return s;
    }

    TFormatSettings savedFormat;
    testsupport::TempDbFile file{"cw_calendar"};
    TSqliteConnection* conn = nullptr;
    TSqliteDataSet* orders = nullptr;
    TcwfCalendar* cal = nullptr;
    TEdit* other = nullptr;
};

// ---------------------------------------------------------------------------
// Dropping down
// ---------------------------------------------------------------------------

TEST_F(CalendarTest, DropsDownUnderTheCellOrAboveItAtTheScreensBottom) {
    struct Case {
        const char* Name;
        bool ByButton;
        bool AtBottom;
    };
    const Case cases[] = {{"Alt+Down", false, false}, {"the button", true, false}, {"at the bottom", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfInplaceEdit* e = Edit(kOrdered);
        ASSERT_EQ(e->GetEditStyle(), esControlTemplate);
        if (c.AtBottom) host->SetScreenSize(800, ScreenBounds(e).Bottom + 40);
        if (c.ByButton) {
            TRect b = e->ButtonRect();
            const TPoint p = e->ClientToScreen(Point((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2));
            host->Click(p.X, p.Y);
        } else {
            host->PressKey(VK_DOWN, {ssAlt});
            host->ReleaseModifiers();
        }
        TcwfCalendarControl* calendar = Calendar();
        ASSERT_TRUE(Shown(calendar));
        const TRect er = ScreenBounds(e), cr = ScreenBounds(calendar);
        if (c.AtBottom) EXPECT_EQ(cr.Bottom, er.Top);
        else EXPECT_EQ(cr.Top, er.Bottom);
        EXPECT_EQ(cr.Right, er.Right);
        // One month's size, as the template's appearance needs it.
        EXPECT_EQ(calendar->GetClientWidth(), calendar->MinClientSize().cx);
        EXPECT_EQ(calendar->GetClientHeight(), calendar->MinClientSize().cy);
        // A top-level tool window over everything, owned through the editor.
        EXPECT_NE(GetParent(calendar->GetHandle()), HWND(0));
        const auto style = static_cast<DWORD>(GetWindowLong(calendar->GetHandle(), GWL_STYLE));
        EXPECT_EQ(style & (WS_POPUP | WS_CHILD | WS_BORDER), DWORD(WS_POPUP | WS_BORDER));
        const auto exStyle = static_cast<DWORD>(GetWindowLong(calendar->GetHandle(), GWL_EXSTYLE));
        EXPECT_EQ(exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), DWORD(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
        EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-10");
        EXPECT_EQ(GetFocus(), e->GetHandle());
    }
}

TEST_F(CalendarTest, ANullDateOpensOnTheHostsToday) {
    TcwfCalendarControl* calendar = DropDown(kStamp, 2);
    ASSERT_TRUE(Shown(calendar));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-24");
    host->PressKey(VK_ESCAPE);
    EXPECT_TRUE(Field("Stamp")->GetIsNull());
}

TEST_F(CalendarTest, AStartValueClearedByOnSetValueOpensOnToday) {
    cal->SetOnSetValue([](TObject*, TColumn*, Variant& V, TFont*) { V = Variant::Null(); });
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    ASSERT_TRUE(Shown(calendar));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-24");
}

TEST_F(CalendarTest, OnSetValueChangesTheStartAndOnGetValueTheResult) {
    cal->SetOnSetValue([](TObject*, TColumn*, Variant& V, TFont* F) {
        V = Variant::FromDate(EncodeDate(2026, 12, 1));
        F->SetSize(14);
    });
    cal->SetOnGetValue([](TObject*, TColumn*, Variant& V) { V = Variant::FromDate(V.AsDateTime() + 1); });
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-01");
    EXPECT_EQ(calendar->GetFont()->GetSize(), 14);
    host->PressKey(VK_RETURN);
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-02");
}

// ---------------------------------------------------------------------------
// What a close-up writes
// ---------------------------------------------------------------------------

TEST_F(CalendarTest, ClickingADayWritesItInTheColumnsStoredFormAndCloses) {
    struct Case {
        const char* Name;
        int Column;
        const char* FieldName;
        const char* Stored;
    };
    const Case cases[] = {{"DATE", kOrdered, "Ordered", "2026-12-17"},
                          {"DATETIME loses its time", kStamp, "Stamp", "2026-12-17 00:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfCalendarControl* calendar = DropDown(c.Column);
        ASSERT_TRUE(Shown(calendar));
        ClickDay(EncodeDate(2026, 12, 17));
        EXPECT_FALSE(Shown(calendar));
        EXPECT_FALSE(Editor()->GetListVisible());
        EXPECT_TRUE(grid->GetEditorMode());
        EXPECT_EQ(GetFocus(), Editor()->GetHandle());
        EXPECT_EQ(Field(c.FieldName)->GetAsDateTime(), EncodeDate(2026, 12, 17));
        host->PressKey(VK_DOWN);   // posted by moving on, as any edit
        EXPECT_EQ(orders->GetState(), dsBrowse);
        EXPECT_EQ(Stored(c.FieldName, 1), c.Stored);
    }
}

TEST_F(CalendarTest, APickInAReadOnlyColumnWritesAndShowsNothing) {
    Col(kOrdered)->SetReadOnly(true);
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    ASSERT_TRUE(Shown(calendar));
    const String before = Editor()->GetText();
    ClickDay(EncodeDate(2026, 12, 17));
    EXPECT_FALSE(Shown(calendar));
    EXPECT_EQ(Editor()->GetText(), before);
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-10");
}

TEST_F(CalendarTest, EnterAcceptsAndEscapeCancels) {
    struct Case {
        const char* Name;
        int Column;
        const char* FieldName;
        WORD Browse;   // a key before the closing one (0: none)
        WORD Close;
        const char* Stored;
    };
    const Case cases[] = {
        {"Enter after a day to the right", kOrdered, "Ordered", VK_RIGHT, VK_RETURN, "2026-12-11"},
        {"Enter after a month on", kOrdered, "Ordered", VK_NEXT, VK_RETURN, "2027-01-10"},
        {"Escape keeps the value", kOrdered, "Ordered", VK_RIGHT, VK_ESCAPE, "2026-12-10"},
        {"Escape keeps the time", kStamp, "Stamp", VK_LEFT, VK_ESCAPE, "2026-12-10 14:30:00"},
        {"Enter without a pick keeps the time", kStamp, "Stamp", 0, VK_RETURN, "2026-12-10 14:30:00"},
        {"Enter after a week on writes that day at midnight", kStamp, "Stamp", VK_DOWN, VK_RETURN,
         "2026-12-17 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfCalendarControl* calendar = DropDown(c.Column);
        ASSERT_TRUE(Shown(calendar));
        if (c.Browse) host->PressKey(c.Browse);
        host->PressKey(c.Close);
        EXPECT_FALSE(Shown(calendar));
        // Its character did not reach the grid as a second key: still editing.
        EXPECT_TRUE(grid->GetEditorMode());
        EXPECT_EQ(GetFocus(), Editor()->GetHandle());
        if (orders->GetState() == dsEdit) orders->Post();
        EXPECT_EQ(Stored(c.FieldName, 1), c.Stored);
    }
}

TEST_F(CalendarTest, DatesGoInAsDatesNotThroughTheirText) {
    struct Case {
        const char* Name;
        const char* ShortDateFormat;
    };
    // A two-digit year reads 1950 back as 2050; month names do not read back.
    const Case cases[] = {{"two-digit year", "M/d/yy"}, {"month names", "d mmmm yyyy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        FormatSettings().ShortDateFormat = c.ShortDateFormat;
        DropDown(kOrdered, 3);
        host->PressKey(VK_RIGHT);
        host->PressKey(VK_RETURN);
        EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "1950-06-16");
        orders->Post();
        EXPECT_EQ(Stored("Ordered", 3), "1950-06-16");
    }
}

TEST_F(CalendarTest, EnterInTheFocusedCalendarReachesTheEditorOnce) {
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    ASSERT_TRUE(Shown(calendar));
    ::vcl::SetFocus(calendar->GetHandle());
    ASSERT_EQ(GetFocus(), calendar->GetHandle());
    host->PressKey(VK_RIGHT);   // the calendar's own key
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-11");
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(Shown(calendar));
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-11");
    // The Enter's character did not end the edit as a second Enter.
    EXPECT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(GetFocus(), Editor()->GetHandle());
    // Escape from the focused calendar cancels.
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ::vcl::SetFocus(calendar->GetHandle());
    host->PressKey(VK_RIGHT);
    host->PressKey(VK_ESCAPE);
    EXPECT_FALSE(Shown(calendar));
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-11");
    EXPECT_TRUE(grid->GetEditorMode());
}

TEST_F(CalendarTest, AnEntersKeyDownAndCharacterAtTheCalendarCountOnce) {
    // Where the character goes to the window of the key-down (the calendar),
    // it must not reach the editor as a second Enter once the drop-down closed.
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    ASSERT_TRUE(Shown(calendar));
    SendMessage(calendar->GetHandle(), WM_KEYDOWN, VK_RIGHT, 1);
    SendMessage(calendar->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    SendMessage(calendar->GetHandle(), WM_CHAR, 13, 1);
    EXPECT_FALSE(Shown(calendar));
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-11");
    EXPECT_TRUE(grid->GetEditorMode());
    EXPECT_EQ(std::count(grid->GridKeys.begin(), grid->GridKeys.end(), WORD(VK_RETURN)), 0);
}

TEST_F(CalendarTest, FocusGivenToAnotherControlStaysThereAndNothingIsWritten) {
    struct Case {
        const char* Name;
        bool CalendarFocused;
        bool ByClick;
    };
    const Case cases[] = {{"from the editor, by code", false, false},
                          {"from the editor, by a click", false, true},
                          {"from the calendar, by code", true, false},
                          {"from the calendar, by a click", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        TcwfCalendarControl* calendar = DropDown(kOrdered);
        if (c.CalendarFocused) ::vcl::SetFocus(calendar->GetHandle());
        host->PressKey(VK_RIGHT);
        if (c.ByClick) {
            const TPoint p = other->ClientToScreen(Point(5, 5));
            host->Click(p.X, p.Y);
        } else {
            other->SetFocus();
        }
        host->ProcessMessages();
        EXPECT_FALSE(Shown(calendar));
        EXPECT_FALSE(Editor()->GetListVisible());
        EXPECT_EQ(GetFocus(), other->GetHandle());
        EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-10");
    }
}

// ---------------------------------------------------------------------------
// The range
// ---------------------------------------------------------------------------

TEST_F(CalendarTest, DaysOutsideTheRangeCannotBePicked) {
    cal->SetMinDate(EncodeDate(2026, 12, 5));
    cal->SetMaxDate(EncodeDate(2026, 12, 20));
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    for (TDate outside : {EncodeDate(2026, 12, 3), EncodeDate(2026, 12, 22)}) {
        SCOPED_TRACE(Ymd(outside));
        const int beeps = host->BeepCount();
        ClickDay(outside);
        EXPECT_TRUE(Shown(calendar));
        EXPECT_EQ(host->BeepCount(), beeps + 1);
    }
    // Today (the 24th) lies outside too: the Today line picks nothing.
    cal->SetShowToday(true);
    const int beeps = host->BeepCount();
    const TRect today = calendar->TodayRect();
    const TPoint t = calendar->ClientToScreen(Point(today.Left + 20, today.Top + 3));
    host->Click(t.X, t.Y);
    EXPECT_TRUE(Shown(calendar));
    EXPECT_EQ(host->BeepCount(), beeps + 1);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-10");
    for (int i = 0; i < 20; ++i) host->PressKey(VK_RIGHT);   // stops at the maximum
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-20");
    ClickDay(EncodeDate(2026, 12, 15));
    EXPECT_FALSE(Shown(calendar));
    EXPECT_EQ(Ymd(Field("Ordered")->GetAsDateTime()), "2026-12-15");
}

TEST_F(CalendarTest, TheStartDateIsKeptInsideTheRangeOfThisDropDown) {
    // The control keeps the last drop-down's range until this one loads it.
    cal->SetMinDate(EncodeDate(2026, 12, 1));
    cal->SetMaxDate(EncodeDate(2026, 12, 5));
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-05");
    host->PressKey(VK_ESCAPE);
    cal->SetMaxDate(0);
    cal->SetMinDate(0);
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-10");
    EXPECT_EQ(calendar->GetMinDate(), 0);
    EXPECT_EQ(calendar->GetMaxDate(), 0);
}

TEST_F(CalendarTest, LimitsAreCheckedAgainstEachOtherWithTheirTexts) {
    const TDate lo = EncodeDate(2026, 12, 10), hi = EncodeDate(2026, 12, 20);
    struct Case {
        const char* Name;
        TDate Min, Max;        // set first (0: left at 0)
        bool SetMin;           // then this limit ...
        TDate Value;           // ... to this value
        const char* Message;   // nullptr: accepted; else the message's format
        TDate Argument;        // ... and its argument
    };
    const Case cases[] = {
        {"minimum above the maximum", 0, hi, true, hi + 1, sDateTimeMax, hi},
        {"maximum below the minimum", lo, 0, false, lo - 1, sDateTimeMin, lo},
        {"minimum equal to the maximum", 0, hi, true, hi, nullptr, 0},
        {"maximum equal to the minimum", lo, 0, false, lo, nullptr, 0},
        {"any minimum without a maximum", 0, 0, true, hi + 100, nullptr, 0},
        {"any maximum without a minimum", 0, 0, false, 1, nullptr, 0},
        {"no maximum while a minimum is set", lo, 0, false, 0, nullptr, 0},
        {"no minimum while a maximum is set", 0, hi, true, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TcwfCalendar t(nullptr);
        if (c.Min) t.SetMinDate(c.Min);
        if (c.Max) t.SetMaxDate(c.Max);
        auto set = [&] { c.SetMin ? t.SetMinDate(c.Value) : t.SetMaxDate(c.Value); };
        if (!c.Message) {
            EXPECT_NO_THROW(set());
            EXPECT_EQ(c.SetMin ? t.GetMinDate() : t.GetMaxDate(), c.Value);
            continue;
        }
        try {
            set();
            ADD_FAILURE() << "no error";
        } catch (const EMonthCalError& e) {
            EXPECT_EQ(String(e.what()), Format(c.Message, {DateToStr(c.Argument)}));
        }
        EXPECT_EQ(t.GetMinDate(), c.Min);   // nothing stored
        EXPECT_EQ(t.GetMaxDate(), c.Max);
    }
    EXPECT_EQ(Format(sDateTimeMax, {DateToStr(hi)}), "Date exceeds maximum of " + DateToStr(hi));
    EXPECT_EQ(Format(sDateTimeMin, {DateToStr(lo)}), "Date is less than minimum of " + DateToStr(lo));
}

// ---------------------------------------------------------------------------
// Changes while dropped down
// ---------------------------------------------------------------------------

TEST_F(CalendarTest, ColoursLimitsAndAppearanceChangeTheShownCalendarAtOnce) {
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    ASSERT_TRUE(Shown(calendar));
    cal->GetCalColors()->SetTitleBackColor(clMaroon);
    host->ProcessMessages();
    const TPoint title = calendar->ClientToScreen(Point(calendar->GetClientWidth() / 2, 4));
    EXPECT_EQ(host->Pixel(title.X, title.Y), ColorToPixel(clMaroon));
    EXPECT_EQ(calendar->GetCalColors()->GetTitleBackColor(), clMaroon);

    cal->SetMinDate(EncodeDate(2026, 12, 15));
    EXPECT_EQ(calendar->GetMinDate(), EncodeDate(2026, 12, 15));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2026-12-15");
    cal->SetMaxDate(EncodeDate(2026, 12, 18));
    EXPECT_EQ(calendar->GetMaxDate(), EncodeDate(2026, 12, 18));
    // A new range wholly before the old one, minimum first as the template's own checks want.
    cal->SetMinDate(EncodeDate(2020, 1, 1));
    cal->SetMaxDate(EncodeDate(2020, 2, 1));
    EXPECT_EQ(Ymd(calendar->GetDate()), "2020-02-01");

    const int width = calendar->GetWidth();
    cal->SetWeekNumbers(true);
    EXPECT_GT(calendar->GetWidth(), width);
    cal->SetFirstDayOfWeek(dowWednesday);
    EXPECT_EQ(calendar->EffectiveFirstDayOfWeek(), dowWednesday);
    cal->SetShowToday(true);
    EXPECT_FALSE(calendar->TodayRect().IsEmpty());
    EXPECT_TRUE(Shown(calendar));
}

// ---------------------------------------------------------------------------
// Columns, colours, form files
// ---------------------------------------------------------------------------

TEST_F(CalendarTest, OnlyDateAndDateTimeColumnsSuit) {
    struct Case {
        int Column;
        bool Suits;
    };
    const Case cases[] = {{kOrdered, true}, {kStamp, true}, {kAt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Col(c.Column)->GetFieldName());
        EXPECT_EQ(cal->SuitableColumn(Col(c.Column)), c.Suits);
    }
    EXPECT_FALSE(cal->SuitableColumn(nullptr));
    orders->First();
    EXPECT_EQ(cal->DisplayText(Col(kAt)), "");
    EXPECT_EQ(cal->DisplayText(Col(kOrdered)), Field("Ordered")->GetDisplayText());
}

TEST_F(CalendarTest, ColourSetsAssignColourByColourAndRefuseOthers) {
    TcwfCalendar second(nullptr);
    TcwfCalendarColors* c = second.GetCalColors();
    EXPECT_EQ(c->GetTitleBackColor(), clBtnFace);
    EXPECT_EQ(c->GetMonthBackColor(), clWindow);
    const TColor colours[6] = {clRed, clGreen, clBlue, clYellow, clAqua, clFuchsia};
    for (int i = 0; i < 6; ++i) cal->GetCalColors()->SetColor(i, colours[i]);
    cal->GetCalColors()->SetColor(6, clBlack);   // no such colour
    EXPECT_EQ(cal->GetCalColors()->GetColor(6), clNone);
    second.SetCalColors(cal->GetCalColors());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c->GetColor(i), colours[i]) << i;
    TMonthCalColors plain(nullptr);
    c->Assign(&plain);
    EXPECT_EQ(c->GetTitleBackColor(), plain.GetTitleBackColor());

    TFont font;
    struct Case {
        TPersistent* Source;
        const char* Message;
    };
    const Case cases[] = {{nullptr, "Cannot assign a nil to a TcwfCalendarColors"},
                          {&font, "Cannot assign a TFont to a TcwfCalendarColors"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Message);
        try {
            c->Assign(k.Source);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), k.Message);
        }
        EXPECT_EQ(c->GetTitleBackColor(), plain.GetTitleBackColor());
    }
    // The control gets the six colours when it is made.
    for (int i = 0; i < 6; ++i) cal->GetCalColors()->SetColor(i, colours[i]);
    TcwfCalendarControl* calendar = DropDown(kOrdered);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(calendar->GetCalColors()->GetColor(i), colours[i]) << i;
}

TEST(CalendarFormFile, EveryPropertyIsStoredAndTheLimitsAreCheckedAsAPair) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(640, 480);
    RegisterControlsClasses();
    cwf::RegisterCrossweftClasses();
    RegisterCalendarClasses();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Dates");
    auto* t = new TcwfCalendar(form.get());
    t->SetName("Cal");
    t->SetFirstDayOfWeek(dowMonday);
    t->SetMinDate(EncodeDate(2021, 1, 1));
    t->SetMaxDate(EncodeDate(2027, 12, 31));
    t->SetShowToday(true);
    t->SetShowTodayCircle(true);
    t->SetWeekNumbers(true);
    t->GetCalColors()->SetTitleBackColor(clNavy);
    const String written = WriteComponentToText(form.get());
    EXPECT_NE(written.find("CalColors.TitleBackColor = clNavy"), String::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written));
    auto* t2 = dynamic_cast<TcwfCalendar*>(again->FindComponent("Cal"));
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->GetFirstDayOfWeek(), dowMonday);
    EXPECT_EQ(t2->GetMinDate(), EncodeDate(2021, 1, 1));
    EXPECT_EQ(t2->GetMaxDate(), EncodeDate(2027, 12, 31));
    EXPECT_TRUE(t2->GetShowToday() && t2->GetShowTodayCircle() && t2->GetWeekNumbers());
    EXPECT_EQ(t2->GetCalColors()->GetTitleBackColor(), clNavy);
    EXPECT_EQ(WriteComponentToText(again.get()), written);

    // The limits have no default: a template without them still writes both.
    auto* bare = new TcwfCalendar(form.get());
    bare->SetName("Bare");
    const String bareText = WriteComponentToText(form.get());
    const size_t at = bareText.find("object Bare");
    EXPECT_NE(bareText.find("MaxDate = 0", at), String::npos) << bareText;
    EXPECT_NE(bareText.find("MinDate = 0", at), String::npos) << bareText;

    // Read into the loaded form: MaxDate comes first and lies before the old
    // minimum; the pair itself is fine.
    const String earlier = "object Dates: TForm\n  inherited Cal: TcwfCalendar\n    MaxDate = " +
                           FloatToStr(EncodeDate(2010, 12, 31)) + "\n    MinDate = " +
                           FloatToStr(EncodeDate(2010, 1, 1)) + "\n  end\nend\n";
    ReadComponentFromText(earlier, again.get());
    EXPECT_EQ(t2->GetMinDate(), EncodeDate(2010, 1, 1));
    EXPECT_EQ(t2->GetMaxDate(), EncodeDate(2010, 12, 31));

    // A pair that is wrong in itself does not load; the reader names the line.
    const String wrong = "object Wrong: TForm\n  object Cal: TcwfCalendar\n    MaxDate = " +
                         FloatToStr(EncodeDate(2010, 1, 1)) + "\n    MinDate = " +
                         FloatToStr(EncodeDate(2010, 12, 31)) + "\n  end\nend\n";
    try {
        delete ReadComponentFromText(wrong);
        ADD_FAILURE() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_NE(String(e.what()).find(Format(sDateTimeMax, {DateToStr(EncodeDate(2010, 1, 1))})), String::npos)
            << e.what();
        EXPECT_EQ(String(e.what()).rfind("Line 2:", 0), 0u) << e.what();
    }
    again.reset();
    form.reset();
    host.reset();
}

} // namespace
} // namespace edittest
