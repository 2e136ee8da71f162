// MonthCal.cpp: TMonthCalendar and TMonthCalColors.
//
// Layout (client coordinates, all from the font):
//   +--------------------------------------------+  TitleH: [<]  Month Year  [>]
//   | Sun Mon Tue Wed Thu Fri Sat                |  DayNamesH (a line under the names)
//   | 29  30   1   2   3   4   5                 |  6 rows of CellH; trailing days grey
//   | ...                                        |
//   | [] Today: 12/24/2026                       |  TodayH (ShowToday)
//   +--------------------------------------------+
// With WeekNumbers a column of WeekW stands left of the days (ISO weeks).
//
// Page: the six weeks shown start at PageStart() = the last EffectiveFirstDayOfWeek on or
// before the 1st of the displayed month (a whole week earlier when the 1st falls on it,
// so the previous month always shows, as the platform control does).
#include "vcl/controls/ComCtrls.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

const TEnumInfo TCalDayOfWeekInfo{"TCalDayOfWeek", {"dowMonday", "dowTuesday", "dowWednesday", "dowThursday",
                                                    "dowFriday", "dowSaturday", "dowSunday", "dowLocaleDefault"}};

namespace {

// TCalDayOfWeek (Monday = 0) <-> DayOfWeek (Sunday = 1 .. Saturday = 7).
int CalToPlatform(TCalDayOfWeek d) { return (static_cast<int>(d) + 1) % 7 + 1; }

TDate Trunc(TDateTime d) { return std::floor(d); }

}  // namespace

TCalDayOfWeek LocaleFirstDayOfWeek() {
    static const TCalDayOfWeek cached = [] {
        locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
        if (!loc) return dowSunday;
        auto freeLoc = ScopeExit([&] { freelocale(loc); });
        // week_1stday is a date (yyyymmdd as a number); first_weekday counts from it (1 = that day).
        auto base = static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, loc)));
        int first = *nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, loc);
        TDateTime d = 0;
        if (!TryEncodeDate(static_cast<int>(base / 10000), static_cast<int>(base / 100 % 100), static_cast<int>(base % 100), d))
            return dowSunday;
        int dow = DayOfWeek(d);                                  // 1 = Sunday
        int platform = (dow - 1 + std::max(first, 1) - 1) % 7;   // 0 = Sunday
        return static_cast<TCalDayOfWeek>((platform + 6) % 7);   // Monday = 0
    }();
    return cached;
}

int IsoWeekNumber(TDateTime Date) {
    TDate d = Trunc(Date);
    int isoDow = (DayOfWeek(d) + 5) % 7;     // Monday = 0
    TDate thursday = d - isoDow + 3;         // the week belongs to the year of its Thursday
    int y, m, day;
    DecodeDate(thursday, y, m, day);
    TDate jan1 = EncodeDate(y, 1, 1);
    return static_cast<int>((thursday - jan1) / 7) + 1;
}

// ---------------------------------------------------------------------------
// TMonthCalColors
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMonthCalColors) {
    P.Color("BackColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_BACKGROUND).Default(clWindow);
    P.Color("TextColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_TEXT).Default(clWindowText);
    P.Color("TitleBackColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_TITLEBK).Default(clActiveCaption);
    P.Color("TitleTextColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_TITLETEXT).Default(clWhite);
    P.Color("MonthBackColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_MONTHBK).Default(clWhite);
    P.Color("TrailingTextColor", &TMonthCalColors::GetColor, &TMonthCalColors::SetColor, ColorIdents).Indexed(MCSC_TRAILINGTEXT).Default(clInactiveCaptionText);
}

TMonthCalColors::TMonthCalColors(TMonthCalendar* AOwner)
    : FOwner(AOwner), FColors{clWindow, clWindowText, clActiveCaption, clWhite, clWhite, clInactiveCaptionText} {}

TColor TMonthCalColors::GetColor(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FColors.size())) return clNone;
    return FColors[static_cast<size_t>(Index)];
}

void TMonthCalColors::SetColor(int Index, TColor Value) {
    if (Index < 0 || Index >= static_cast<int>(FColors.size())) return;
    if (FColors[static_cast<size_t>(Index)] == Value) return;
    FColors[static_cast<size_t>(Index)] = Value;
    if (FOwner) FOwner->ColorsChanged();
}

void TMonthCalColors::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TMonthCalColors*>(Source)) {
        for (int i = 0; i < 6; ++i) SetColor(i, s->GetColor(i));
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent* TMonthCalColors::GetOwner() const { return FOwner; }

// ---------------------------------------------------------------------------
// TMonthCalendar: properties
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMonthCalendar) {
    PublishWinControl(P);
    P.Boolean("AutoSize", &TMonthCalendar::GetAutoSize, &TMonthCalendar::SetAutoSize).Default(false);
    P.Object("CalColors", &TMonthCalendar::GetCalColors, &TMonthCalendar::SetCalColors);
    P.Color("Color", &TMonthCalendar::GetColor, &TMonthCalendar::SetColor, ColorIdents).Default(clWindow);
    P.Float("Date", &TMonthCalendar::GetDate, &TMonthCalendar::SetDate);
    P.Enum("FirstDayOfWeek", &TMonthCalendar::GetFirstDayOfWeek, &TMonthCalendar::SetFirstDayOfWeek, TCalDayOfWeekInfo)
        .Default(dowLocaleDefault);
    P.Float("MaxDate", &TMonthCalendar::GetMaxDate, &TMonthCalendar::SetMaxDate);
    P.Float("MinDate", &TMonthCalendar::GetMinDate, &TMonthCalendar::SetMinDate);
    P.Boolean("ShowToday", &TMonthCalendar::GetShowToday, &TMonthCalendar::SetShowToday).Default(true);
    P.Boolean("ShowTodayCircle", &TMonthCalendar::GetShowTodayCircle, &TMonthCalendar::SetShowTodayCircle).Default(true);
    P.Boolean("WeekNumbers", &TMonthCalendar::GetWeekNumbers, &TMonthCalendar::SetWeekNumbers).Default(false);
    P.Event("OnChange", &TMonthCalendar::GetOnChange, &TMonthCalendar::SetOnChange);
}

TMonthCalendar::TMonthCalendar(TComponent* AOwner)
    : TCustomControl(AOwner), FCalColors(std::make_unique<TMonthCalColors>(this)),
      FBoldFont(std::make_unique<TFont>()) {
    // No csClickEvents: OnClick comes from MCN_SELECT, not from every release.
    FControlStyle = {csCaptureMouse, csDoubleClicks, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    FDateTime = Date();
    int d;
    DecodeDate(FDateTime, FDisplayYear, FDisplayMonth, d);
    TSize s = MinClientSize();
    FWidth = s.cx + 4;
    FHeight = s.cy + 4;
}

TMonthCalendar::~TMonthCalendar() = default;

TDate TMonthCalendar::GetDate() const { return Trunc(FDateTime); }

TDate TMonthCalendar::ClampDate(TDate Value) const {
    if (FMinDate != 0 && Value < Trunc(FMinDate)) Value = Trunc(FMinDate);
    if (FMaxDate != 0 && Value > Trunc(FMaxDate)) Value = Trunc(FMaxDate);
    return Value;
}

void TMonthCalendar::SetDateTime(TDateTime Value) {
    TDate day = ClampDate(Trunc(Value));
    TDateTime v = day == Trunc(Value) ? Value : day;
    int y, m, d;
    DecodeDate(day, y, m, d);   // raises EConvertError for dates outside years 1..9999
    FDateTime = v;
    FDisplayYear = y;
    FDisplayMonth = m;
    Invalidate();
}

void TMonthCalendar::SetDate(TDate Value) { SetDateTime(Trunc(Value)); }

const char* const sDateTimeMin = "Date is less than minimum of %s";
const char* const sDateTimeMax = "Date exceeds maximum of %s";

void TMonthCalendar::SetMinDate(TDate Value) {
    if (FMaxDate != 0 && Value != 0 && Trunc(Value) > Trunc(FMaxDate))
        throw EMonthCalError(Format(sDateTimeMax, {DateToStr(FMaxDate)}));
    FMinDate = Value;
    RangeChanged();
}

void TMonthCalendar::SetMaxDate(TDate Value) {
    if (FMinDate != 0 && Value != 0 && Trunc(Value) < Trunc(FMinDate))
        throw EMonthCalError(Format(sDateTimeMin, {DateToStr(FMinDate)}));
    FMaxDate = Value;
    RangeChanged();
}

void TMonthCalendar::SetDateRange(TDate Min, TDate Max) {
    if (Min != 0 && Max != 0 && Trunc(Min) > Trunc(Max)) throw EMonthCalError(Format(sDateTimeMax, {DateToStr(Max)}));
    FMinDate = Min;
    FMaxDate = Max;
    RangeChanged();
}

void TMonthCalendar::RangeChanged() {
    if (ClampDate(GetDate()) != GetDate()) SetDate(ClampDate(GetDate()));
    Invalidate();
}

void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek Value) {
    if (Value == FFirstDayOfWeek) return;
    FFirstDayOfWeek = Value;
    Invalidate();
}

TCalDayOfWeek TMonthCalendar::EffectiveFirstDayOfWeek() const {
    return FFirstDayOfWeek == dowLocaleDefault ? LocaleFirstDayOfWeek() : FFirstDayOfWeek;
}

void TMonthCalendar::SetShowToday(bool Value) {
    if (Value == FShowToday) return;
    FShowToday = Value;
    ApplyAutoSize();
    Invalidate();
}

void TMonthCalendar::SetShowTodayCircle(bool Value) {
    if (Value == FShowTodayCircle) return;
    FShowTodayCircle = Value;
    Invalidate();
}

void TMonthCalendar::SetWeekNumbers(bool Value) {
    if (Value == FWeekNumbers) return;
    FWeekNumbers = Value;
    ApplyAutoSize();
    Invalidate();
}

void TMonthCalendar::SetAutoSize(bool Value) {
    FAutoSize = Value;
    ApplyAutoSize();
}

TDate TMonthCalendar::GetToday() const { return FToday != 0 ? Trunc(FToday) : Trunc(Date()); }

void TMonthCalendar::SetToday(TDate Value) {
    FToday = Value;
    Invalidate();
}

void TMonthCalendar::Loaded() {
    TCustomControl::Loaded();
    ApplyAutoSize();
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

TMonthCalendar::TLayout TMonthCalendar::Layout() {
    FBoldFont->Assign(FFont.get());
    FBoldFont->SetStyle(FFont->GetStyle() + fsBold);
    TLayout l;
    TSize digits = detail::MeasureText(nullptr, FBoldFont.get(), "00");
    int nameW = 0;
    for (const String& n : FormatSettings().ShortDayNames)
        nameW = std::max(nameW, detail::MeasureText(nullptr, FFont.get(), n).cx);
    int th = digits.cy;
    l.CellW = std::max(digits.cx, nameW) + 8;
    l.CellH = th + 3;
    l.TitleH = th + 10;
    l.DayNamesH = th + 4;
    l.TodayH = FShowToday ? th + 8 : 0;
    l.WeekW = FWeekNumbers ? digits.cx + 8 : 0;
    l.GridLeft = 4 + l.WeekW;
    l.GridTop = l.TitleH + l.DayNamesH;
    l.Width = l.GridLeft + 7 * l.CellW + 4;
    l.Height = l.GridTop + 6 * l.CellH + 2 + l.TodayH;
    return l;
}

TSize TMonthCalendar::MinClientSize() {
    TLayout l = Layout();
    return {l.Width, l.Height};
}

void TMonthCalendar::ApplyAutoSize() {
    if (!FAutoSize || GetComponentState().Contains(csLoading)) return;
    TSize s = MinClientSize();
    int ncW = 4, ncH = 4;
    if (HandleAllocated()) {
        TRect c = GetClientRect();
        ncW = FWidth - c.Right;
        ncH = FHeight - c.Bottom;
    }
    SetBounds(FLeft, FTop, s.cx + ncW, s.cy + ncH);
}

TDate TMonthCalendar::PageStart() {
    TDate first = EncodeDate(FDisplayYear, FDisplayMonth, 1);
    int firstCol = CalToPlatform(EffectiveFirstDayOfWeek());   // 1 = Sunday
    int back = (DayOfWeek(first) - firstCol + 7) % 7;
    if (back == 0) back = 7;
    return first - back;
}

TDate TMonthCalendar::PageDate(int Row, int Col) { return PageStart() + Row * 7 + Col; }

TRect TMonthCalendar::PrevButtonRect() {
    TLayout l = Layout();
    int s = l.TitleH - 6;
    return Bounds(4, 3, s + 4, s);
}

TRect TMonthCalendar::NextButtonRect() {
    TLayout l = Layout();
    int s = l.TitleH - 6;
    return Bounds(l.Width - 4 - (s + 4), 3, s + 4, s);
}

TRect TMonthCalendar::TodayRect() {
    TLayout l = Layout();
    if (!FShowToday) return {};
    int top = l.GridTop + 6 * l.CellH + 2;
    return Rect(l.GridLeft, top, l.Width - 4, top + l.TodayH);
}

TRect TMonthCalendar::DayRect(TDate Date) {
    TLayout l = Layout();
    int offset = static_cast<int>(Trunc(Date) - PageStart());
    if (offset < 0 || offset >= 42) return {};
    int row = offset / 7, col = offset % 7;
    return Bounds(l.GridLeft + col * l.CellW, l.GridTop + row * l.CellH, l.CellW, l.CellH);
}

TMonthCalendar::THitPart TMonthCalendar::HitTest(TPoint Pos, TDate* DateOut) {
    TLayout l = Layout();
    if (PtInRect(PrevButtonRect(), Pos)) return htPrevButton;
    if (PtInRect(NextButtonRect(), Pos)) return htNextButton;
    if (Pos.Y >= 0 && Pos.Y < l.TitleH) return htTitle;
    if (Pos.Y < l.GridTop) return Pos.Y >= l.TitleH ? htDayName : htNone;
    if (PtInRect(TodayRect(), Pos)) return htToday;
    int gridBottom = l.GridTop + 6 * l.CellH;
    if (Pos.Y >= gridBottom) return htNone;
    if (FWeekNumbers && Pos.X >= 4 && Pos.X < l.GridLeft) return htWeekNumber;
    if (Pos.X < l.GridLeft || Pos.X >= l.GridLeft + 7 * l.CellW) return htNone;
    int row = (Pos.Y - l.GridTop) / l.CellH, col = (Pos.X - l.GridLeft) / l.CellW;
    if (DateOut) *DateOut = PageDate(row, col);
    return htDay;
}

// ---------------------------------------------------------------------------
// Selection by the user, notifications
// ---------------------------------------------------------------------------

void TMonthCalendar::UserSelect(TDate Value, bool Select) {
    Value = ClampDate(Trunc(Value));
    int y, m, d;
    DecodeDate(Value, y, m, d);
    bool changed = Value != GetDate();
    bool monthChanged = y != FDisplayYear || m != FDisplayMonth;
    if (changed) FDateTime = Value;
    FDisplayYear = y;
    FDisplayMonth = m;
    if (changed || monthChanged) Invalidate();
    if (changed) SendNotify(MCN_SELCHANGE);
    if (Select) SendNotify(MCN_SELECT);
}

void TMonthCalendar::ChangeMonth(int Delta) {
    int y, m, d;
    DecodeDate(GetDate(), y, m, d);
    int months = FDisplayYear * 12 + (FDisplayMonth - 1) + Delta;
    int ny = months / 12, nm = months % 12 + 1;
    if (ny < 1 || ny > 9999) return;
    TDate target = EncodeDate(ny, nm, std::min(d, DaysInMonth(ny, nm)));
    TDate clamped = ClampDate(target);
    int cy, cm, cd;
    DecodeDate(clamped, cy, cm, cd);
    if (cy != ny || cm != nm) {
        // The month lies wholly outside the range: nothing to show there.
        if ((clamped > target && Delta < 0) || (clamped < target && Delta > 0)) return;
    }
    UserSelect(clamped, false);
}

void TMonthCalendar::SendNotify(int Code) {
    NMSELCHANGE nm;
    nm.nmhdr.hwndFrom = HandleAllocated() ? FHandle : 0;
    nm.nmhdr.idFrom = HandleAllocated() ? static_cast<uintptr_t>(GetWindowLong(FHandle, GWL_ID)) : 0;
    nm.nmhdr.code = Code;
    nm.stSelStart = DateTimeToSystemTime(GetDate());
    nm.stSelEnd = nm.stSelStart;
    HWND parent = HandleAllocated() ? ::vcl::GetParent(FHandle) : 0;
    if (parent && FindControl(parent))
        SendMessage(parent, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    else
        Perform(CN_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void TMonthCalendar::CNNotify(TMessage& Message) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(Message.LParam);
    if (!hdr) return;
    if (hdr->code == MCN_SELCHANGE && FOnChange) FOnChange(this);
    else if (hdr->code == MCN_SELECT) Click();
}

// ---------------------------------------------------------------------------
// Window and messages
// ---------------------------------------------------------------------------

void TMonthCalendar::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FCtl3D) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
    AddBiDiModeExStyle(Params.ExStyle);
}

void TMonthCalendar::CreateWnd() {
    TCustomControl::CreateWnd();
    ApplyAutoSize();
}

void TMonthCalendar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case MCM_GETCURSEL:
        if (Message.LParam) *reinterpret_cast<SYSTEMTIME*>(Message.LParam) = DateTimeToSystemTime(GetDate());
        Message.Result = 1;
        return;
    case MCM_SETCURSEL:
        if (Message.LParam) SetDate(SystemTimeToDateTime(*reinterpret_cast<const SYSTEMTIME*>(Message.LParam)));
        Message.Result = 1;
        return;
    case MCM_GETMINREQRECT: {
        TSize s = MinClientSize();
        if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = Rect(0, 0, s.cx, s.cy);
        Message.Result = 1;
        return;
    }
    case MCM_SETTODAY:
        SetToday(Message.LParam ? SystemTimeToDateTime(*reinterpret_cast<const SYSTEMTIME*>(Message.LParam)) : 0);
        return;
    case MCM_GETTODAY:
        if (Message.LParam) *reinterpret_cast<SYSTEMTIME*>(Message.LParam) = DateTimeToSystemTime(GetToday());
        Message.Result = 1;
        return;
    case WM_MOUSEACTIVATE:
        if (HandleAllocated() && ::vcl::GetParent(FHandle) != 0 && !(GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)) {
            Message.Result = MA_NOACTIVATE;
            return;
        }
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

void TMonthCalendar::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TMonthCalendar::WMKeyDown(TMessage& Message) {
    if (DoKeyDown(Message)) return;
    CalendarKeyDown(LOWORD(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TMonthCalendar::CalendarKeyDown(WORD Key, TShiftState Shift) {
    TDate d = GetDate();
    int y, m, day;
    DecodeDate(d, y, m, day);
    switch (Key) {
    case VK_LEFT: UserSelect(d - 1, false); break;
    case VK_RIGHT: UserSelect(d + 1, false); break;
    case VK_UP: UserSelect(d - 7, false); break;
    case VK_DOWN: UserSelect(d + 7, false); break;
    case VK_PRIOR: ChangeMonth(Shift.Contains(ssCtrl) ? -12 : -1); break;
    case VK_NEXT: ChangeMonth(Shift.Contains(ssCtrl) ? 12 : 1); break;
    case VK_HOME: UserSelect(EncodeDate(y, m, 1), false); break;
    case VK_END: UserSelect(EncodeDate(y, m, DaysInMonth(y, m)), false); break;
    default: break;
    }
}

void TMonthCalendar::WMLButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);   // before the press moves the focus
    // A child calendar takes the focus; a drop-down one leaves it with its owner.
    if (HandleAllocated() && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) && ::vcl::GetParent(FHandle) != 0 &&
        !Focused() && CanFocus())
        SetFocus();
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    TDate d = 0;
    THitPart part = HitTest(p, &d);
    TCustomControl::WMLButtonDown(Message);
    switch (part) {
    case htPrevButton:
    case htNextButton:
        FPressedButton = part;
        FButtonInside = true;
        ChangeMonth(part == htPrevButton ? -1 : 1);
        if (HandleAllocated()) SetTimer(FHandle, kRepeatTimer, 500);
        Invalidate();
        break;
    case htDay:
    case htToday:
        // A day outside the range is refused, also today's: selecting it would
        // pick the nearest allowed day, which nobody clicked.
        if (part == htToday) d = GetToday();
        if (ClampDate(d) != d) {
            MessageBeep(0);
            break;
        }
        UserSelect(d, true);
        break;
    default:
        break;
    }
}

void TMonthCalendar::WMLButtonDblClk(TMessage& Message) { WMLButtonDown(Message); }

void TMonthCalendar::WMLButtonUp(TMessage& Message) {
    if (FPressedButton != htNone) {
        FPressedButton = htNone;
        if (HandleAllocated()) KillTimer(FHandle, kRepeatTimer);
        Invalidate();
    }
    TCustomControl::WMLButtonUp(Message);
}

void TMonthCalendar::WMTimer(TMessage& Message) {
    if (Message.WParam != kRepeatTimer) {
        TCustomControl::WMTimer(Message);
        return;
    }
    if (FPressedButton == htNone) {
        KillTimer(FHandle, kRepeatTimer);
        return;
    }
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    TRect b = FPressedButton == htPrevButton ? PrevButtonRect() : NextButtonRect();
    if (PtInRect(b, p)) ChangeMonth(FPressedButton == htPrevButton ? -1 : 1);
    SetTimer(FHandle, kRepeatTimer, 250);   // faster once repeating
}

void TMonthCalendar::WMCancelMode(TMessage& Message) {
    if (FPressedButton != htNone) {
        FPressedButton = htNone;
        if (HandleAllocated()) KillTimer(FHandle, kRepeatTimer);
        Invalidate();
    }
    TCustomControl::WMCancelMode(Message);
}

void TMonthCalendar::WMSetFocus(TMessage& Message) {
    TCustomControl::WMSetFocus(Message);
    Invalidate();
}

void TMonthCalendar::WMKillFocus(TMessage& Message) {
    TCustomControl::WMKillFocus(Message);
    Invalidate();
}

void TMonthCalendar::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    ApplyAutoSize();
}

void TMonthCalendar::CMEnabledChanged(TMessage& Message) {
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TMonthCalendar::Paint() {
    HDC dc = FCanvas->GetHandle();
    TLayout l = Layout();
    TRect client = GetClientRect();
    bool enabled = GetEnabled();
    const TMonthCalColors& c = *FCalColors;
    detail::FillSolid(dc, client, c.GetBackColor());
    SetBkMode(dc, TRANSPARENT);

    // -- the title: month and year between the two buttons --
    TRect title = Rect(2, 2, l.Width - 2, l.TitleH - 1);
    detail::FillSolid(dc, title, c.GetTitleBackColor());
    {
        detail::FontScope f(dc, FBoldFont.get());
        SetTextColor(dc, ColorToRGB(c.GetTitleTextColor()));
        String caption = FormatSettings().LongMonthNames[static_cast<size_t>(FDisplayMonth - 1)] + " " +
                         IntToStr(FDisplayYear);
        TRect t = title;
        DrawText(dc, caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (THitPart part : {htPrevButton, htNextButton}) {
        TRect b = part == htPrevButton ? PrevButtonRect() : NextButtonRect();
        UINT state = (part == htPrevButton ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT);
        if (FPressedButton == part) state |= DFCS_PUSHED;
        if (!enabled) state |= DFCS_INACTIVE;
        DrawFrameControl(dc, b, DFC_SCROLL, state);
    }

    // -- weekday names, and the line under them --
    TCalDayOfWeek first = EffectiveFirstDayOfWeek();
    {
        detail::FontScope f(dc, FFont.get());
        SetTextColor(dc, ColorToRGB(enabled ? c.GetTitleBackColor() : clGrayText));
        for (int col = 0; col < 7; ++col) {
            int platform = (CalToPlatform(first) - 1 + col) % 7;   // 0 = Sunday
            TRect r = Bounds(l.GridLeft + col * l.CellW, l.TitleH, l.CellW, l.DayNamesH - 2);
            DrawText(dc, FormatSettings().ShortDayNames[static_cast<size_t>(platform)], r,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    detail::FillSolid(dc, Rect(l.GridLeft, l.GridTop - 2, l.GridLeft + 7 * l.CellW, l.GridTop - 1), clBtnShadow);

    // -- the days --
    TDate today = GetToday();
    TDate selected = GetDate();
    TDate start = PageStart();
    detail::FontScope f(dc, FFont.get());
    for (int row = 0; row < 6; ++row) {
        if (FWeekNumbers) {
            TRect wr = Bounds(4, l.GridTop + row * l.CellH, l.WeekW - 4, l.CellH);
            SetTextColor(dc, ColorToRGB(c.GetTitleBackColor()));
            TDate rowStart = start + row * 7;
            TDate thursday = rowStart + ((3 - (static_cast<int>(first))) + 7) % 7;
            DrawText(dc, IntToStr(IsoWeekNumber(thursday)), wr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        for (int col = 0; col < 7; ++col) {
            TDate d = start + row * 7 + col;
            int y, m, day;
            DecodeDate(d, y, m, day);
            TRect r = Bounds(l.GridLeft + col * l.CellW, l.GridTop + row * l.CellH, l.CellW, l.CellH);
            bool inMonth = y == FDisplayYear && m == FDisplayMonth;
            bool inRange = !((FMinDate != 0 && d < Trunc(FMinDate)) || (FMaxDate != 0 && d > Trunc(FMaxDate)));
            TColor text = inMonth ? c.GetTextColor() : c.GetTrailingTextColor();
            if (!inRange || !enabled) text = clGrayText;
            if (d == selected && inMonth) {
                TRect s = r;
                InflateRect(s, -1, 0);
                detail::FillSolid(dc, s, enabled ? c.GetTitleBackColor() : clBtnFace);
                text = enabled ? c.GetTitleTextColor() : clGrayText;
                if (Focused()) DrawFocusRect(dc, s);
            }
            SetTextColor(dc, ColorToRGB(text));
            TRect t = r;
            t.Right -= 4;
            DrawText(dc, IntToStr(day), t, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            if (d == today && FShowTodayCircle && inMonth) {
                HBRUSH red = CreateSolidBrush(ColorToRGB(clRed));
                FrameRect(dc, r, red);
                DeleteObject(red);
            }
        }
    }

    // -- the Today line --
    if (FShowToday) {
        TRect tr = TodayRect();
        int mark = l.CellH - 4;
        TRect box = Bounds(tr.Left + 2, tr.Top + (tr.Height() - mark) / 2, l.CellW - 4, mark);
        if (FShowTodayCircle) {
            HBRUSH red = CreateSolidBrush(ColorToRGB(clRed));
            FrameRect(dc, box, red);
            DeleteObject(red);
        }
        detail::FontScope bold(dc, FBoldFont.get());
        SetTextColor(dc, ColorToRGB(enabled ? c.GetTextColor() : clGrayText));
        TRect t = tr;
        t.Left = box.Right + 6;
        DrawText(dc, "Today: " + DateToStr(today), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

}  // namespace vcl
