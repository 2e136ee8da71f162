// ComCtrls: TMonthCalendar — a one-month calendar (title with previous/next month
// buttons, weekday row, six weeks of days, optional ISO week numbers and a "Today"
// line) — its colour set TMonthCalColors, and the notification records it sends.
// (File map: Controls.h. MonthCal.cpp.)
//
// Notifications: a selection change (keys, month buttons, a click) sends
// WM_NOTIFY(NMSELCHANGE{code MCN_SELCHANGE}) to the parent window; a click on a day
// or on the "Today" line then sends MCN_SELECT. A parent control reflects both back
// to the calendar as CN_NOTIFY (a top-level calendar without a parent window gets
// CN_NOTIFY directly). The calendar's date is already the new one when they arrive.
#pragma once

#include <array>
#include <memory>

#include "vcl/controls/Controls.h"
#include "vcl/rtl/DateTime.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EMonthCalError, Exception);

using TDate = TDateTime;

// Range errors of month calendars; one argument, the limit as DateToStr shows it.
extern const char* const sDateTimeMin;   // "Date is less than minimum of %s"
extern const char* const sDateTimeMax;   // "Date exceeds maximum of %s"

// ---------------------------------------------------------------------------
// Notification records (WM_NOTIFY / CN_NOTIFY carry a pointer in LParam)
// ---------------------------------------------------------------------------

struct NMHDR {
    HWND hwndFrom = 0;       // the control's window
    uintptr_t idFrom = 0;    // its GWL_ID
    int code = 0;            // MCN_*
};

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

inline constexpr int MCN_FIRST = -750;
inline constexpr int MCN_SELCHANGE = MCN_FIRST + 1;   // -749
inline constexpr int MCN_SELECT = MCN_FIRST + 4;      // -746

// Month calendar messages (platform values).
inline constexpr UINT MCM_FIRST = 0x1000;
inline constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;      // LParam: SYSTEMTIME*
inline constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;      // LParam: const SYSTEMTIME*
inline constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;  // LParam: TRect*
inline constexpr UINT MCM_SETTODAY = MCM_FIRST + 12;      // LParam: const SYSTEMTIME* (nullptr: the system date)
inline constexpr UINT MCM_GETTODAY = MCM_FIRST + 13;      // LParam: SYSTEMTIME*

// Colour indexes of TMonthCalColors (the platform's MCSC_* values).
inline constexpr int MCSC_BACKGROUND = 0;
inline constexpr int MCSC_TEXT = 1;
inline constexpr int MCSC_TITLEBK = 2;
inline constexpr int MCSC_TITLETEXT = 3;
inline constexpr int MCSC_MONTHBK = 4;
inline constexpr int MCSC_TRAILINGTEXT = 5;

enum TCalDayOfWeek { dowMonday, dowTuesday, dowWednesday, dowThursday, dowFriday, dowSaturday, dowSunday,
                     dowLocaleDefault };
extern const TEnumInfo TCalDayOfWeekInfo;

// The first day of the week of the process locale (LC_TIME); never dowLocaleDefault.
TCalDayOfWeek LocaleFirstDayOfWeek();
// ISO 8601 week number (1..53) of a date.
int IsoWeekNumber(TDateTime Date);

class TMonthCalendar;

// ---------------------------------------------------------------------------
// TMonthCalColors
// ---------------------------------------------------------------------------

class TMonthCalColors : public TPersistent {
    VCL_DECLARE_CLASS(TMonthCalColors, TPersistent)
public:
    // Owner: the calendar that shows the colours (may be nullptr).
    explicit TMonthCalColors(TMonthCalendar* AOwner = nullptr);

    // Index: MCSC_* (0..5); other indexes read clNone and store nothing.
    virtual TColor GetColor(int Index) const;
    virtual void SetColor(int Index, TColor Value);
    TColor GetBackColor() const { return GetColor(MCSC_BACKGROUND); }
    void SetBackColor(TColor V) { SetColor(MCSC_BACKGROUND, V); }
    TColor GetTextColor() const { return GetColor(MCSC_TEXT); }
    void SetTextColor(TColor V) { SetColor(MCSC_TEXT, V); }
    TColor GetTitleBackColor() const { return GetColor(MCSC_TITLEBK); }
    void SetTitleBackColor(TColor V) { SetColor(MCSC_TITLEBK, V); }
    TColor GetTitleTextColor() const { return GetColor(MCSC_TITLETEXT); }
    void SetTitleTextColor(TColor V) { SetColor(MCSC_TITLETEXT, V); }
    TColor GetMonthBackColor() const { return GetColor(MCSC_MONTHBK); }
    void SetMonthBackColor(TColor V) { SetColor(MCSC_MONTHBK, V); }
    TColor GetTrailingTextColor() const { return GetColor(MCSC_TRAILINGTEXT); }
    void SetTrailingTextColor(TColor V) { SetColor(MCSC_TRAILINGTEXT, V); }

    // From another TMonthCalColors; anything else raises EConvertError.
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

protected:
    TMonthCalendar* FOwner;   // not owned
    std::array<TColor, 6> FColors;
};

// ---------------------------------------------------------------------------
// TMonthCalendar
// ---------------------------------------------------------------------------

class TMonthCalendar : public TCustomControl {
    VCL_DECLARE_CLASS(TMonthCalendar, TCustomControl)
public:
    explicit TMonthCalendar(TComponent* AOwner);
    ~TMonthCalendar() override;

    // The selected date (no time of day). Dates outside MinDate..MaxDate are
    // replaced by the nearest allowed one.
    TDate GetDate() const;
    void SetDate(TDate Value);
    // The selected date with the time of day it was given.
    TDateTime GetDateTime() const { return FDateTime; }
    void SetDateTime(TDateTime Value);
    // 0 = no limit. A minimum above a non-zero maximum (or the reverse) raises
    // EMonthCalError and changes nothing.
    TDate GetMinDate() const { return FMinDate; }
    void SetMinDate(TDate Value);
    TDate GetMaxDate() const { return FMaxDate; }
    void SetMaxDate(TDate Value);
    // Both limits at once, checked only against each other (never against the
    // old ones): EMonthCalError sDateTimeMax when both are non-zero and
    // Min > Max, and nothing changes.
    void SetDateRange(TDate Min, TDate Max);
    TCalDayOfWeek GetFirstDayOfWeek() const { return FFirstDayOfWeek; }
    void SetFirstDayOfWeek(TCalDayOfWeek Value);
    // The weekday column 0 shows (dowLocaleDefault resolved).
    TCalDayOfWeek EffectiveFirstDayOfWeek() const;
    bool GetShowToday() const { return FShowToday; }          void SetShowToday(bool Value);
    bool GetShowTodayCircle() const { return FShowTodayCircle; } void SetShowTodayCircle(bool Value);
    bool GetWeekNumbers() const { return FWeekNumbers; }      void SetWeekNumbers(bool Value);
    // True: the calendar keeps the size one month needs.
    bool GetAutoSize() const { return FAutoSize; }            void SetAutoSize(bool Value);
    TMonthCalColors* GetCalColors() const { return FCalColors.get(); }
    void SetCalColors(TMonthCalColors* Value) { FCalColors->Assign(Value); }
    // "Today" for the marker and the Today line (0: the system date).
    TDate GetToday() const;
    void SetToday(TDate Value);
    // The month shown (1..12) and its year.
    int GetDisplayMonth() const { return FDisplayMonth; }
    int GetDisplayYear() const { return FDisplayYear; }
    // Shows another month (Delta months from the shown one); the selection moves
    // with it (same day, clamped) and MCN_SELCHANGE follows.
    void ChangeMonth(int Delta);
    // The size one month needs, client area (pixels).
    TSize MinClientSize();

    // Geometry, client coordinates (for tests and for hit testing).
    enum THitPart { htNone, htTitle, htPrevButton, htNextButton, htDayName, htWeekNumber, htDay, htToday };
    THitPart HitTest(TPoint Pos, TDate* DateOut = nullptr);
    TRect DayRect(TDate Date);          // empty when the date is not on the shown page
    TRect PrevButtonRect();
    TRect NextButtonRect();
    TRect TodayRect();

    TNotifyEvent GetOnChange() const { return FOnChange; } void SetOnChange(TNotifyEvent V) { FOnChange = std::move(V); }

    // Called by TMonthCalColors when a colour changed.
    void ColorsChanged() { Invalidate(); }

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void CNNotify(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void Loaded() override;

    // The platform control's own key handling (after OnKeyDown / KeyDown).
    virtual void CalendarKeyDown(WORD Key, TShiftState Shift);

private:
    struct TLayout {
        int CellW = 0, CellH = 0;    // one day cell
        int TitleH = 0;              // the title bar
        int DayNamesH = 0;           // the weekday row, its line included
        int TodayH = 0;              // the Today line (0 when hidden)
        int WeekW = 0;               // the week-number column (0 when hidden)
        int GridLeft = 0, GridTop = 0;
        int Width = 0, Height = 0;   // the whole calendar
    };
    TLayout Layout();
    // The date shown in row/column (row 0..5, col 0..6) of the displayed page.
    TDate PageDate(int Row, int Col);
    TDate PageStart();
    TDate ClampDate(TDate Value) const;
    // Selects Value as the user did (keys, buttons, clicks): clamps, shows its
    // month, sends MCN_SELCHANGE when the date changed, and MCN_SELECT when Select.
    void UserSelect(TDate Value, bool Select);
    void SendNotify(int Code);
    void ApplyAutoSize();
    // Keeps the selection inside MinDate..MaxDate and repaints.
    void RangeChanged();
    void RepeatButton(THitPart Part);

    std::unique_ptr<TMonthCalColors> FCalColors;
    TDateTime FDateTime = 0;      // the selection, time of day kept
    TDate FMinDate = 0;           // 0: no minimum
    TDate FMaxDate = 0;           // 0: no maximum
    TDate FToday = 0;             // 0: the system date
    int FDisplayYear = 0;         // the month shown
    int FDisplayMonth = 0;
    TCalDayOfWeek FFirstDayOfWeek = dowLocaleDefault;
    bool FShowToday = true;
    bool FShowTodayCircle = true;
    bool FWeekNumbers = false;
    bool FAutoSize = false;
    THitPart FPressedButton = htNone;   // the month button held down (repeats on a timer)
    bool FButtonInside = false;         // the mouse is over the held button
    std::unique_ptr<TFont> FBoldFont;
    TNotifyEvent FOnChange;

    static constexpr uintptr_t kRepeatTimer = 1;
};

} // namespace vcl
