// TcwfCalendar, TcwfCalendarColors and TcwfCalendarControl (see cwfCalendar.h).
//
// Who calls in:
//   TcwfInplaceEdit      CreateControl (first esControlTemplate), SetEditValue,
//                        ControlDropDown, GetEditValue (each close-up)
//   the reader           the setters, then Loaded (the pair of limits)
//   the month calendar   CNNotify (MCN_SELCHANGE, MCN_SELECT), WndProc (keys),
//                        WMKillFocus
#include "cwfTmplt/cwfCalendar.h"

#include <cmath>

#include "cwfTmplt/cwfInplaceEdit.h"
#include "vcl/db/DB.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

// ---------------------------------------------------------------------------
// TcwfCalendarColors
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TcwfCalendarColors) {
    using C = TcwfCalendarColors;
    P.Color("BackColor", &C::GetColor, &C::SetColor, ColorIdents).Indexed(MCSC_BACKGROUND).Default(clWindow);
    P.Color("TextColor", &C::GetColor, &C::SetColor, ColorIdents).Indexed(MCSC_TEXT).Default(clWindowText);
    P.Color("TitleBackColor", &C::GetColor, &C::SetColor, ColorIdents).Indexed(MCSC_TITLEBK).Default(clBtnFace);
    P.Color("TitleTextColor", &C::GetColor, &C::SetColor, ColorIdents).Indexed(MCSC_TITLETEXT).Default(clWhite);
    P.Color("MonthBackColor", &C::GetColor, &C::SetColor, ColorIdents).Indexed(MCSC_MONTHBK).Default(clWindow);
    P.Color("TrailingTextColor", &C::GetColor, &C::SetColor, ColorIdents)
        .Indexed(MCSC_TRAILINGTEXT)
        .Default(clInactiveCaptionText);
}

TcwfCalendarColors::TcwfCalendarColors(TcwfTemplate* Template)
    : TMonthCalColors(nullptr),
      FOwnerTemplate(Template),
      FCalColors{clWindow, clWindowText, clBtnFace, clWhite, clWindow, clInactiveCaptionText} {}

TColor TcwfCalendarColors::GetColor(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FCalColors.size())) return clNone;
    return FCalColors[static_cast<size_t>(Index)];
}

TMonthCalendar* TcwfCalendarColors::OwnerCalendar() const {
    return FOwnerTemplate ? dynamic_cast<TMonthCalendar*>(FOwnerTemplate->GetControl()) : nullptr;
}

void TcwfCalendarColors::SetColor(int Index, TColor Value) {
    if (Index < 0 || Index >= static_cast<int>(FCalColors.size())) return;
    FCalColors[static_cast<size_t>(Index)] = Value;
    if (TMonthCalendar* calendar = OwnerCalendar()) calendar->GetCalColors()->SetColor(Index, Value);
}

void TcwfCalendarColors::SetCalendarColors() {
    if (!OwnerCalendar()) return;
    for (int i = 0; i < static_cast<int>(FCalColors.size()); ++i) SetColor(i, FCalColors[static_cast<size_t>(i)]);
}

void TcwfCalendarColors::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TMonthCalColors*>(Source);
    if (!source)
        throw EConvertError(Format(SAssignError, {Source ? Source->ClassName() : String("nil"), ClassName()}));
    for (int i = 0; i < static_cast<int>(FCalColors.size()); ++i) SetColor(i, source->GetColor(i));
}

TPersistent* TcwfCalendarColors::GetOwner() const { return FOwnerTemplate; }

// ---------------------------------------------------------------------------
// TcwfCalendarControl
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TcwfCalendarControl) { (void)P; }

TcwfCalendarControl::TcwfCalendarControl(TComponent* AOwner) : TMonthCalendar(AOwner) {}

TcwfCalendar* TcwfCalendarControl::OwnerTemplate() const { return dynamic_cast<TcwfCalendar*>(GetOwner()); }

void TcwfCalendarControl::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // A window at screen coordinates over everything, never activated.
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    AddBiDiModeExStyle(Params.ExStyle);
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TcwfCalendarControl::WndProc(TMessage& Message) {
    inherited::WndProc(Message);
    const WORD code = LOWORD(Message.WParam);
    // Key-downs only: the character of the same key would reach the editor (or,
    // once the drop-down closed, the grid) as a second Enter or Escape.
    if ((Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) || (code != VK_RETURN && code != VK_ESCAPE)) return;
    TcwfCalendar* tmpl = OwnerTemplate();
    TcwfInplaceEdit* editor = tmpl ? tmpl->GetInplaceEdit() : nullptr;
    if (!editor || !editor->HandleAllocated()) return;
    // A key the editor keeps (Alt+Enter) comes back here from it: once is enough.
    static bool forwarding = false;
    if (forwarding) return;
    forwarding = true;
    auto done = ScopeExit([] { forwarding = false; });
    SendMessage(editor->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
}

void TcwfCalendarControl::CNNotify(TMessage& Message) {
    inherited::CNNotify(Message);
    const auto* nm = reinterpret_cast<const NMSELCHANGE*>(Message.LParam);
    if (!nm) return;
    switch (nm->nmhdr.code) {
    case MCN_SELCHANGE: {
        const SYSTEMTIME& st = nm->stSelStart;
        if (st.wYear != 0 || st.wMonth != 0 || st.wDay != 0) SetDateTime(SystemTimeToDateTime(st));
        break;
    }
    case MCN_SELECT:
        if (TcwfCalendar* tmpl = OwnerTemplate()) tmpl->DoEndEdit();
        break;
    default:
        break;
    }
}

void TcwfCalendarControl::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    const HWND to = reinterpret_cast<HWND>(Message.WParam);
    if (to && HandleAllocated() && (to == GetHandle() || IsChild(GetHandle(), to))) return;
    TcwfCalendar* tmpl = OwnerTemplate();
    TcwfInplaceEdit* editor = tmpl ? tmpl->GetInplaceEdit() : nullptr;
    if (!editor || !editor->HandleAllocated() || to == editor->GetHandle()) return;
    if (!to) {
        if (editor->CanFocus()) editor->SetFocus();
        return;
    }
    // The user went elsewhere: as when the editor itself loses the focus.
    editor->CloseUp(false);
}

// ---------------------------------------------------------------------------
// TcwfCalendar: properties
// ---------------------------------------------------------------------------

// Published in declaration order. The limits have no default: always written.
VCL_CLASS_INFO(TcwfCalendar) {
    P.Object("CalColors", &TcwfCalendar::GetCalColors, &TcwfCalendar::SetCalColors);
    P.Enum("FirstDayOfWeek", &TcwfCalendar::GetFirstDayOfWeek, &TcwfCalendar::SetFirstDayOfWeek, TCalDayOfWeekInfo)
        .Default(dowLocaleDefault);
    P.Float("MaxDate", &TcwfCalendar::GetMaxDate, &TcwfCalendar::SetMaxDate).NoDefault();
    P.Float("MinDate", &TcwfCalendar::GetMinDate, &TcwfCalendar::SetMinDate).NoDefault();
    P.Boolean("ShowToday", &TcwfCalendar::GetShowToday, &TcwfCalendar::SetShowToday).Default(false);
    P.Boolean("ShowTodayCircle", &TcwfCalendar::GetShowTodayCircle, &TcwfCalendar::SetShowTodayCircle)
        .Default(false);
    P.Boolean("WeekNumbers", &TcwfCalendar::GetWeekNumbers, &TcwfCalendar::SetWeekNumbers).Default(false);
}

TcwfCalendar::TcwfCalendar(TComponent* AOwner)
    : TcwfTemplate(AOwner), FCalendarColors(new TcwfCalendarColors(this)), FFieldValue(Variant::Null()) {}

TcwfCalendar::~TcwfCalendar() { delete FCalendarColors; }

TcwfCalendarControl* TcwfCalendar::Calendar() const { return dynamic_cast<TcwfCalendarControl*>(FControl); }

void TcwfCalendar::SetCalColors(TcwfCalendarColors* Value) {
    if (Value != FCalendarColors) FCalendarColors->Assign(Value);
}

void TcwfCalendar::SetFirstDayOfWeek(TCalDayOfWeek Value) {
    FWeekStart = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetFirstDayOfWeek(Value);
}

void TcwfCalendar::SetShowToday(bool Value) {
    FTodayShown = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetShowToday(Value);
}

void TcwfCalendar::SetShowTodayCircle(bool Value) {
    FTodayCircled = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetShowTodayCircle(Value);
}

void TcwfCalendar::SetWeekNumbers(bool Value) {
    FWeekNumbersShown = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetWeekNumbers(Value);
}

// While a form file is read the other limit may still be the old one (MaxDate
// comes first): the pair is checked in Loaded instead.
void TcwfCalendar::SetMaxDate(TDate Value) {
    if (!Loading() && Value != 0 && FLowerDate != 0 && Value < FLowerDate)
        throw EMonthCalError(Format(sDateTimeMin, {DateToStr(FLowerDate)}));
    FUpperDate = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetDateRange(FLowerDate, FUpperDate);
}

void TcwfCalendar::SetMinDate(TDate Value) {
    if (!Loading() && Value != 0 && FUpperDate != 0 && Value > FUpperDate)
        throw EMonthCalError(Format(sDateTimeMax, {DateToStr(FUpperDate)}));
    FLowerDate = Value;
    if (TcwfCalendarControl* c = Calendar()) c->SetDateRange(FLowerDate, FUpperDate);
}

void TcwfCalendar::CheckRange(TDate Lower, TDate Upper) const {
    if (Lower != 0 && Upper != 0 && Lower > Upper)
        throw EMonthCalError(GetName() + ".MinDate " + DateToStr(Lower) + ": " +
                             Format(sDateTimeMax, {DateToStr(Upper)}));
}

void TcwfCalendar::Loaded() {
    inherited::Loaded();
    CheckRange(FLowerDate, FUpperDate);
}

// ---------------------------------------------------------------------------
// TcwfCalendar: the drop-down
// ---------------------------------------------------------------------------

bool TcwfCalendar::SuitableColumn(TColumn* Column) {
    TField* field = Column ? Column->GetField() : nullptr;
    return field && (field->GetDataType() == ftDate || field->GetDataType() == ftDateTime);
}

void TcwfCalendar::CreateControl() {
    FControl = new TcwfCalendarControl(this);
    FCalendarColors->SetCalendarColors();
}

void TcwfCalendar::SetEditValue(TColumn* Column, TFont* Font) {
    TField* field = SuitableColumn(Column) ? Column->GetField() : nullptr;
    FFieldValue = field && !field->GetIsNull() ? Variant::FromDate(field->GetAsDateTime()) : Variant::Null();
    Variant value = FFieldValue.IsNull() ? Variant::FromDate(Date()) : FFieldValue;
    DoSetEditValue(Column, value, Font);
    // A handler that clears the value leaves today, as a null field does.
    FStartDate = value.IsNull() || value.IsEmpty() ? Date() : value.AsDateTime();
    TcwfCalendarControl* calendar = Calendar();
    if (!calendar) return;
    calendar->SetDate(FStartDate);
    if (Font) calendar->GetFont()->Assign(Font);
    // The editor places the drop-down by its size before ControlDropDown runs:
    // the size must already be the one this drop-down shows with.
    ControlDropDownSetup();
}

void TcwfCalendar::ControlDropDownSetup() {
    TcwfCalendarControl* calendar = Calendar();
    if (!calendar) return;
    calendar->HandleNeeded();
    calendar->SetAutoSize(true);
    calendar->SetFirstDayOfWeek(FWeekStart);
    calendar->SetShowToday(FTodayShown);
    calendar->SetShowTodayCircle(FTodayCircled);
    calendar->SetWeekNumbers(FWeekNumbersShown);
    // Both limits at once: one after the other could clash with the old pair.
    calendar->SetDateRange(FLowerDate, FUpperDate);
    // Loaded before the range was: now kept inside this one.
    calendar->SetDate(FStartDate);
}

void TcwfCalendar::ControlDropDown(int X, int Y) {
    ControlDropDownSetup();
    inherited::ControlDropDown(X, Y);
}

Variant TcwfCalendar::GetEditValue(bool Accept) {
    TcwfCalendarControl* calendar = Calendar();
    const TDate day = calendar ? calendar->GetDate() : std::floor(FStartDate);
    // The day itself, not its text: a short date format may not read back what
    // it wrote. The field's day unchanged hands back the field's own value, so
    // its time of day is not overwritten with midnight.
    Variant value = Variant::FromDate(day);
    if (!FFieldValue.IsNull() && std::floor(FFieldValue.AsDateTime()) == day) value = FFieldValue;
    DoGetEditValue(value);
    // A read-only column takes no value: its editor must not show one either.
    if (Accept && FInplaceEdit && !FInplaceEdit->GetReadOnly()) FInplaceEdit->SetText(VarToStr(value));
    // Only a focus inside the calendar goes back to the editor; one the user
    // gave to another control stays there.
    if (FInplaceEdit && calendar && calendar->HandleAllocated()) {
        const HWND focus = GetFocus();
        if (focus && (focus == calendar->GetHandle() || IsChild(calendar->GetHandle(), focus))) FInplaceEdit->SetFocus();
    }
    return value;
}

void RegisterCalendarClasses() { RegisterClasses({TcwfCalendar::StaticClass(), TcwfCalendarControl::StaticClass()}); }

} // namespace cwf
