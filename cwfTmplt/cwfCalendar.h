// cwfCalendar: TcwfCalendar, the cell template of date columns, its colour set
// TcwfCalendarColors, and its drop-down TcwfCalendarControl, a month calendar
// that lives as a top-level popup under the grid's in-place editor.
//
// File map (cwfTmplt): cwfTemplate (the base), cwfInplaceEdit (the editor),
// cwfCalendar (this file).
//
// One drop-down, as the editor runs it:
//   DropDown  -> SetEditValue     the field's date (today when null or not a
//                                 date), through OnSetValue, and the font
//             -> ControlDropDown  window, AutoSize, appearance, the range, the
//                                 start date again (kept inside the range), show
//   the user  -> a day click      MCN_SELECT -> DoEndEdit -> CloseUp(true)
//             -> Enter / Escape   handed to the editor -> CloseUp(accept)
//   CloseUp   -> GetEditValue     the shown day as a date (no text round trip;
//                                 the field's own value when the day is the
//                                 field's day), through OnGetValue; the editor
//                                 gets the focus back only from the calendar
//
// Limits: 0 means "no limit", and a limit of 0 is never checked. Each setter
// checks the new limit against the other one; while a form file is read the
// pair is checked once, when loading ends (MaxDate is read before MinDate).
#pragma once

#include <array>

#include "cwfTmplt/cwfTemplate.h"
#include "vcl/controls/ComCtrls.h"

namespace cwf {

class TcwfCalendar;

// The template's colour set. Index i of each colour is also its index in the
// month calendar's colour set (MCSC_*), so a running calendar follows at once.
class TcwfCalendarColors : public vcl::TMonthCalColors {
    VCL_DECLARE_CLASS(TcwfCalendarColors, vcl::TMonthCalColors)
public:
    // Template: the calendar template owning the set (not owned; may be nullptr).
    explicit TcwfCalendarColors(TcwfTemplate* Template);

    // Index 0..5; another index reads clNone and stores nothing.
    vcl::TColor GetColor(int Index) const override;
    // Stores the colour, then sets the same index of the owner template's
    // calendar control, when it has one.
    void SetColor(int Index, vcl::TColor Value) override;
    // Copies all six colours to the owner template's calendar control.
    void SetCalendarColors();
    // From any month-calendar colour set, colour by colour through SetColor;
    // anything else raises EConvertError SAssignError and changes nothing.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override;

private:
    vcl::TMonthCalendar* OwnerCalendar() const;

    TcwfTemplate* FOwnerTemplate;
    std::array<vcl::TColor, 6> FCalColors;   // BackColor .. TrailingTextColor
};

// The drop-down: a month calendar as a top-level tool window. Owned by its
// template, which is how it finds the editor it serves.
class TcwfCalendarControl : public vcl::TMonthCalendar {
    VCL_DECLARE_CLASS(TcwfCalendarControl, vcl::TMonthCalendar)
public:
    explicit TcwfCalendarControl(vcl::TComponent* AOwner);

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    // Enter and Escape key-downs go on to the editor, which closes accepting or
    // cancelling; their characters do not, so the editor sees each key once.
    void WndProc(vcl::TMessage& Message) override;
    // MCN_SELCHANGE: the date follows the selection; MCN_SELECT ends the edit.
    void CNNotify(vcl::TMessage& Message) override;
    // Focus going to a window outside the calendar: to nowhere, the editor
    // takes it back; to another window, the drop-down closes without writing
    // and the focus stays where the user put it.
    void WMKillFocus(vcl::TMessage& Message) override;

private:
    TcwfCalendar* OwnerTemplate() const;
};

class TcwfCalendar : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfCalendar, TcwfTemplate)
public:
    explicit TcwfCalendar(vcl::TComponent* AOwner);
    ~TcwfCalendar() override;

    // ---- published properties ----
    TcwfCalendarColors* GetCalColors() const { return FCalendarColors; }
    // Copies Value's colours (the template keeps its own set).
    void SetCalColors(TcwfCalendarColors* Value);
    vcl::TCalDayOfWeek GetFirstDayOfWeek() const { return FWeekStart; }
    void SetFirstDayOfWeek(vcl::TCalDayOfWeek Value);
    // Limits as date-time numbers; 0: none. EMonthCalError (sDateTimeMin /
    // sDateTimeMax with the other limit) when the new limit is non-zero and
    // lies beyond a non-zero other one; nothing is stored then.
    vcl::TDate GetMaxDate() const { return FUpperDate; }
    void SetMaxDate(vcl::TDate Value);
    vcl::TDate GetMinDate() const { return FLowerDate; }
    void SetMinDate(vcl::TDate Value);
    bool GetShowToday() const { return FTodayShown; }
    void SetShowToday(bool Value);
    bool GetShowTodayCircle() const { return FTodayCircled; }
    void SetShowTodayCircle(bool Value);
    bool GetWeekNumbers() const { return FWeekNumbersShown; }
    void SetWeekNumbers(bool Value);

    // ---- template operations ----
    void CreateControl() override;
    void ControlDropDown(int X, int Y) override;
    void SetEditValue(vcl::TColumn* Column, vcl::TFont* Font) override;
    vcl::Variant GetEditValue(bool Accept) override;
    bool HaveControl() override { return true; }
    // A column with a date or date-time field (not a time).
    bool SuitableColumn(vcl::TColumn* Column) override;

    // The calendar control, once the editor asked for it; nullptr before.
    TcwfCalendarControl* Calendar() const;

protected:
    // The limits read from a form file are checked as a pair here.
    void Loaded() override;

private:
    bool Loading() const { return GetComponentState().Contains(vcl::csLoading); }
    // Raises when both limits are set and Lower > Upper (only for loading).
    void CheckRange(vcl::TDate Lower, vcl::TDate Upper) const;
    // Loads the control's size, appearance, range and start date.
    void ControlDropDownSetup();

    // Members in declaration order.
    TcwfCalendarColors* FCalendarColors;   // owned
    vcl::TCalDayOfWeek FWeekStart = vcl::dowLocaleDefault;
    vcl::TDate FUpperDate = 0;   // 0: no maximum
    vcl::TDate FLowerDate = 0;   // 0: no minimum
    bool FTodayShown = false;
    bool FTodayCircled = false;
    bool FWeekNumbersShown = false;
    // Set by SetEditValue for the drop-down that follows: the date to show,
    // and the field's value it came from (null when none), which GetEditValue
    // hands back unchanged when the user's day is the field's own day.
    vcl::TDateTime FStartDate = 0;
    vcl::Variant FFieldValue;
};

// Makes TcwfCalendar (and its control) known to form files. Harmless twice.
void RegisterCalendarClasses();

} // namespace cwf
