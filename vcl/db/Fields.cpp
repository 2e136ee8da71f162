#include "vcl/db/Fields.h"

#include <cmath>
#include <cstdio>

#include "vcl/classes/StringList.h"
#include "vcl/db/DataSet.h"
#include "vcl/db/SqliteSource.h"
#include "vcl/rtl/DateTime.h"
#include "vcl/rtl/FloatFormat.h"

// Call flow:
//   controls / code -> TField::GetAsXxx -> GetAsVariant -> TDataSet::ReadFieldValue
//   controls / code -> TField::SetAsXxx / SetText -> Canonical / ParseText
//                   -> TDataSet::WriteFieldValue (state checks, events)
//   grids           -> GetDisplayText / GetText -> FormatValue (per class) -> OnGetText

namespace vcl {

namespace {

String FieldError(const TField* F, const String& What) { return Format("Field '%s' %s", {F->GetFieldName(), What}); }

// Number formats: sections "positive;negative;zero", placeholders 0 (digit
// always shown) and # (digit when significant), one '.', ',' for thousands,
// quoted or other characters copied before or after the number.
String FormatFloat(const String& Fmt, double Value) {
    std::vector<String> sections(1);
    char quote = 0;
    for (char c : Fmt) {
        if (quote) { if (c == quote) quote = 0; sections.back() += c; continue; }
        if (c == '"' || c == '\'') { quote = c; sections.back() += c; continue; }
        if (c == ';') { sections.emplace_back(); continue; }
        sections.back() += c;
    }
    String section = sections[0];
    bool negative = Value < 0;
    bool dropSign = false;
    if (Value == 0 && sections.size() > 2 && !sections[2].empty()) section = sections[2];
    else if (negative && sections.size() > 1 && !sections[1].empty()) { section = sections[1]; dropSign = true; }
    String prefix, suffix;
    int intZeros = 0, decZeros = 0, decHashes = 0;
    bool seenPoint = false, seenDigit = false, thousands = false;
    quote = 0;
    for (char c : section) {
        if (quote) { if (c == quote) { quote = 0; continue; } (seenDigit ? suffix : prefix) += c; continue; }
        if (c == '"' || c == '\'') { quote = c; continue; }
        if (c == '0' || c == '#') {
            seenDigit = true;
            if (seenPoint) (c == '0' ? decZeros : decHashes)++;
            else if (c == '0') ++intZeros;
            continue;
        }
        if (c == '.' && !seenPoint) { seenPoint = true; seenDigit = true; continue; }
        if (c == ',' && !seenPoint) { thousands = true; continue; }
        (seenDigit ? suffix : prefix) += c;
    }
    if (!seenDigit) return prefix;   // a section of text only ("'zero'")
    const int decimals = decZeros + decHashes;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(Value));
    String digits = buf;
    String intPart = digits.substr(0, digits.find('.'));
    String fracPart = digits.find('.') == String::npos ? "" : digits.substr(digits.find('.') + 1);
    while (static_cast<int>(fracPart.size()) > decZeros && !fracPart.empty() && fracPart.back() == '0') fracPart.pop_back();
    if (intPart == "0" && intZeros == 0) intPart.clear();
    while (static_cast<int>(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
    const TFormatSettings& fs = FormatSettings();
    if (thousands) {
        String grouped;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            grouped += intPart[static_cast<size_t>(i)];
            if ((n - 1 - i) % 3 == 0 && i != n - 1) grouped += fs.ThousandSeparator;
        }
        intPart = grouped;
    }
    String number = intPart;
    if (!fracPart.empty()) number += fs.DecimalSeparator + fracPart;
    if (number.empty()) number = "0";
    bool isZero = std::fabs(Value) < 0.5 * std::pow(10.0, -decimals);
    String sign = negative && !dropSign && !isZero ? "-" : "";
    return sign + prefix + number + suffix;
}

String ParseError(const String& Text, const char* Kind) { return Format("'%s' is not a valid %s", {Text, Kind}); }

} // namespace

// ---------------------------------------------------------------------------
// TField
// ---------------------------------------------------------------------------

const TEnumInfo TFieldKindInfo{"TFieldKind", {"fkData", "fkCalculated", "fkLookup", "fkInternalCalc"}};

VCL_CLASS_INFO(TField) {
    P.Enum("Alignment", &TField::GetAlignment, &TField::SetAlignment, TAlignmentInfo).Default(taLeftJustify);
    P.String("DisplayLabel", [](TField* f) { return f->FDisplayLabel; }, &TField::SetDisplayLabel);
    P.Integer("DisplayWidth", [](TField* f) { return f->FDisplayWidth; }, &TField::SetDisplayWidth).Default(0);
    P.String("EditMask", [](TField* f) { return f->GetEditMask(); }, &TField::SetEditMask);
    P.Enum("FieldKind", &TField::GetFieldKind, &TField::SetFieldKind, TFieldKindInfo).Default(fkData);
    P.String("FieldName", [](TField* f) { return f->GetFieldName(); }, &TField::SetFieldName);
    P.String("KeyFields", [](TField* f) { return f->GetKeyFields(); }, &TField::SetKeyFields);
    P.Boolean("LookupCache", &TField::GetLookupCache, &TField::SetLookupCache).Default(false);
    P.Component("LookupDataSet", &TField::GetLookupDataSet, &TField::SetLookupDataSet);
    P.String("LookupKeyFields", [](TField* f) { return f->GetLookupKeyFields(); }, &TField::SetLookupKeyFields);
    P.String("LookupResultField", [](TField* f) { return f->GetLookupResultField(); }, &TField::SetLookupResultField);
    P.Boolean("ReadOnly", &TField::GetReadOnly, &TField::SetReadOnly).Default(false);
    P.Boolean("Required", &TField::GetRequired, &TField::SetRequired).Default(false);
    P.Integer("Size", &TField::GetSize, &TField::SetSize).Default(0);
    P.Boolean("Visible", &TField::GetVisible, &TField::SetVisible).Default(true);
    P.Event("OnChange", &TField::GetOnChange, &TField::SetOnChange);
    P.Event("OnGetText", &TField::GetOnGetText, &TField::SetOnGetText);
    P.Event("OnSetText", &TField::GetOnSetText, &TField::SetOnSetText);
    P.Event("OnValidate", &TField::GetOnValidate, &TField::SetOnValidate);
}

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::~TField() {
    if (FDataSet) FDataSet->RemoveField(this);
    if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
}

void TField::SetDataSet(TDataSet* Value) {
    if (Value == FDataSet) return;
    if (FDataSet) {
        FDataSet->CheckInactive();
        FDataSet->RemoveField(this);
    }
    if (Value) {
        Value->CheckInactive();
        Value->AddField(this);
    }
}

void TField::SetFieldName(const String& Value) {
    if (Value == FFieldName) return;
    if (FDataSet) {
        FDataSet->CheckInactive();
        TField* other = FDataSet->FindField(Value);
        if (other && other != this) throw EDatabaseError(Format("Duplicate field name '%s'", {Value}));
    }
    FFieldName = Value;
}

void TField::SetFieldKind(TFieldKind Value) {
    if (Value == FFieldKind) return;
    if (FDataSet) FDataSet->CheckInactive();
    FFieldKind = Value;
}

int TField::GetIndex() const { return FDataSet ? FDataSet->FFields.IndexOf(this) : -1; }

void TField::SetIndex(int Value) {
    if (!FDataSet) return;
    auto& list = FDataSet->FFields.FList;
    int cur = GetIndex();
    Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (cur == Value) return;
    list.erase(list.begin() + cur);
    list.insert(list.begin() + Value, this);
    PropertyChanged(true);
}

void TField::SetSize(int Value) {
    if (FDataSet) FDataSet->CheckInactive();
    FSize = Value;
}

void TField::SetDisplayLabel(const String& Value) {
    if (Value == FDisplayLabel) return;
    FDisplayLabel = Value;
    PropertyChanged(true);
}

void TField::SetDisplayWidth(int Value) {
    if (Value == FDisplayWidth) return;
    FDisplayWidth = Value;
    PropertyChanged(true);
}

void TField::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    PropertyChanged(false);
}

void TField::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    PropertyChanged(true);
}

void TField::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    PropertyChanged(false);
}

void TField::PropertyChanged(bool LayoutAffected) {
    if (FDataSet && FDataSet->GetActive()) FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

void TField::SetLookupDataSet(TDataSet* Value) {
    if (Value == FLookupDataSet) return;
    if (Value == FDataSet && Value) throw EDatabaseError("A lookup field cannot look up its own dataset");
    if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
    FLookupDataSet = Value;
    if (Value) Value->FreeNotification(this);
    RefreshLookupList();
}

void TField::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLookupDataSet) {
        FLookupDataSet = nullptr;
        RefreshLookupList();
    }
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(TComponent* Value) {
    if (auto* ds = dynamic_cast<TDataSet*>(Value)) SetDataSet(ds);
}

bool TField::IsValidChar(Char) const { return true; }

namespace {
bool IsDigitOrSign(Char C) { return (C >= U'0' && C <= U'9') || C == U'+' || C == U'-'; }
}  // namespace

bool TIntegerField::IsValidChar(Char InputChar) const { return IsDigitOrSign(InputChar); }

bool TFloatField::IsValidChar(Char InputChar) const {
    return IsDigitOrSign(InputChar) || InputChar == Char(static_cast<unsigned char>(FormatSettings().DecimalSeparator)) ||
           InputChar == U'e' || InputChar == U'E';
}

bool TField::GetCanModify() const {
    if (FReadOnly || !FDataSet || !FDataSet->GetCanModify()) return false;
    if (FFieldKind == fkData || FFieldKind == fkInternalCalc) return true;
    if (FFieldKind == fkLookup) {
        if (!FLookupDataSet || FKeyFields.empty()) return false;
        try {
            for (TField* k : FDataSet->FieldList(FKeyFields))
                if (!k->GetCanModify()) return false;
        } catch (const EDatabaseError&) {
            return false;
        }
        return true;
    }
    return false;
}

void TField::FocusControl() {
    if (FDataSet) FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(this));
}

Variant TField::GetAsVariant() const {
    if (!FDataSet) return Variant::Null();
    return FDataSet->ReadFieldValue(this);
}

Variant TField::ConvertValue(const Variant& Value) const {
    if (VarIsClear(Value)) return Variant::Null();
    // An empty text is no number, date or boolean: it clears them.
    if (Value.VarType() == TVarType::varString && !EmptyTextIsValue() && Trim(Value.AsString()).empty())
        return Variant::Null();
    return Canonical(Value);
}

void TField::SetAsVariant(const Variant& Value) {
    if (!FDataSet) throw EDatabaseError(FieldError(this, "has no dataset"));
    FDataSet->WriteFieldValue(this, ConvertValue(Value));
}

bool TField::IsValidValue(const Variant& Value) const {
    try {
        ConvertValue(Value);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

String TField::GetAsString() const {
    Variant v = GetAsVariant();
    if (VarIsClear(v)) return "";
    try {
        return FormatValue(v, false);
    } catch (const Exception&) {
        return VarToStr(v);
    }
}

void TField::SetAsString(const String& Value) {
    if (Value.empty()) Clear();
    else SetAsVariant(ParseText(Value));
}

int TField::GetAsInteger() const {
    int64_t v = GetAsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) throw EConvertError(FieldError(this, "holds a value out of the Integer range"));
    return static_cast<int>(v);
}

int64_t TField::GetAsLargeInt() const {
    Variant v = GetAsVariant();
    if (VarIsClear(v)) return 0;
    if (v.VarType() == TVarType::varDouble || v.VarType() == TVarType::varExtended)
        return static_cast<int64_t>(std::llround(static_cast<double>(v.AsFloat())));
    return v.AsInteger();
}

double TField::GetAsFloat() const {
    Variant v = GetAsVariant();
    return VarIsClear(v) ? 0.0 : static_cast<double>(v.AsFloat());
}

bool TField::GetAsBoolean() const {
    Variant v = GetAsVariant();
    return VarIsClear(v) ? false : v.AsBoolean();
}

TDateTime TField::GetAsDateTime() const {
    Variant v = GetAsVariant();
    if (VarIsClear(v)) return 0;
    if (v.VarType() == TVarType::varString) {
        TDateTime dt;
        if (TryIsoToDateTime(v.AsString(), dt)) return dt;
        return StrToDateTime(v.AsString());
    }
    return v.AsDateTime();
}

bool TField::GetIsNull() const { return VarIsClear(GetAsVariant()); }

String TField::FormatValue(const Variant& Value, bool) const { return VarToStr(Value); }

Variant TField::ParseText(const String& Text) const { return Variant(Text); }

String TField::GetDisplayText() const {
    Variant v = GetAsVariant();
    String text;
    if (!VarIsClear(v)) {
        try {
            text = FormatValue(v, true);
        } catch (const Exception&) {
            text = VarToStr(v);   // a stored value of another kind is shown as it is
        }
    }
    if (FOnGetText) FOnGetText(const_cast<TField*>(this), text, true);
    return text;
}

String TField::GetText() const {
    Variant v = GetAsVariant();
    String text;
    if (!VarIsClear(v)) {
        try {
            text = FormatValue(v, false);
        } catch (const Exception&) {
            text = VarToStr(v);
        }
    }
    if (FOnGetText) FOnGetText(const_cast<TField*>(this), text, false);
    return text;
}

String TField::GetEditText() const { return GetText(); }

void TField::SetText(const String& Value) {
    if (FOnSetText) FOnSetText(this, Value);
    else SetAsString(Value);
}

// ---------------------------------------------------------------------------
// TStringField
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TStringField) {}

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
    SetDataType(ftString);
    FSize = 20;
}

String TStringField::GetAsString() const {
    Variant v = GetAsVariant();
    return VarIsClear(v) ? String() : v.AsString();
}

void TStringField::SetAsString(const String& Value) { SetAsVariant(Variant(Value)); }

Variant TStringField::Canonical(const Variant& Value) const { return Variant(Value.AsString()); }

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TNumericField) {
    P.String("DisplayFormat", [](TNumericField* f) { return f->GetDisplayFormat(); }, &TNumericField::SetDisplayFormat);
    P.String("EditFormat", [](TNumericField* f) { return f->GetEditFormat(); }, &TNumericField::SetEditFormat);
}

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { FAlignment = taRightJustify; }

String TNumericField::FormatValue(const Variant& Value, bool DisplayText) const {
    const String& fmt = DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
    if (fmt.empty() || (!DisplayText && FEditFormat.empty())) return PlainText(Value, DisplayText);
    return FormatFloat(fmt, static_cast<double>(Value.AsFloat()));
}

VCL_CLASS_INFO(TIntegerField) {
    P.Int64("MaxValue", &TIntegerField::GetMaxValue, &TIntegerField::SetMaxValue);
    P.Int64("MinValue", &TIntegerField::GetMinValue, &TIntegerField::SetMinValue);
}

TIntegerField::TIntegerField(TComponent* AOwner) : TIntegerField(AOwner, ftInteger, INT32_MIN, INT32_MAX) {}

TIntegerField::TIntegerField(TComponent* AOwner, TFieldType Type, int64_t Lo, int64_t Hi)
    : TNumericField(AOwner), FTypeLo(Lo), FTypeHi(Hi) {
    SetDataType(Type);
}

Variant TIntegerField::Canonical(const Variant& Value) const {
    int64_t v;
    switch (Value.VarType()) {
    case TVarType::varString: {
        String t = Trim(Value.AsString());
        if (!TryStrToInt64(t, v)) throw EConvertError(ParseError(Value.AsString(), "integer value"));
        break;
    }
    case TVarType::varDouble:
    case TVarType::varExtended: {
        long double d = Value.AsFloat();
        if (!std::isfinite(static_cast<double>(d)) || d < -9.2e18L || d > 9.2e18L)
            throw EConvertError(FieldError(this, "cannot hold that number"));
        v = std::llround(static_cast<double>(d));
        break;
    }
    default: v = Value.AsInteger();
    }
    int64_t lo = FTypeLo, hi = FTypeHi;
    if (FMinValue != 0 || FMaxValue != 0) { lo = std::max(lo, FMinValue); hi = std::min(hi, FMaxValue); }
    if (v < lo || v > hi)
        throw EDatabaseError(Format("%s is not a valid value for field '%s'. The allowed range is %s to %s",
                                    {IntToStr(v), GetFieldName(), IntToStr(lo), IntToStr(hi)}));
    return Variant(static_cast<long long>(v));
}

Variant TIntegerField::ParseText(const String& Text) const { return Canonical(Variant(Text)); }

String TIntegerField::PlainText(const Variant& Value, bool) const {
    if (Value.VarType() == TVarType::varString) return Value.AsString();
    if (Value.VarType() == TVarType::varDouble) return FloatToStr(Value.AsFloat());
    return IntToStr(Value.AsInteger());
}

VCL_CLASS_INFO(TSmallintField) {}
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}
VCL_CLASS_INFO(TWordField) {}
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}
VCL_CLASS_INFO(TAutoIncField) {}
TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner, ftAutoInc, INT64_MIN, INT64_MAX) {}
VCL_CLASS_INFO(TLargeintField) {}
TLargeintField::TLargeintField(TComponent* AOwner) : TIntegerField(AOwner, ftLargeint, INT64_MIN, INT64_MAX) {}

VCL_CLASS_INFO(TFloatField) {
    P.Boolean("Currency", &TFloatField::GetCurrency, &TFloatField::SetCurrency).Default(false);
    P.Integer("Precision", &TFloatField::GetPrecision, &TFloatField::SetPrecision).Default(15);
}

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { SetDataType(ftFloat); }

void TFloatField::SetPrecision(int Value) {
    Value = std::clamp(Value, 2, 15);
    if (Value == FPrecision) return;
    FPrecision = Value;
    PropertyChanged(false);
}

Variant TFloatField::Canonical(const Variant& Value) const {
    Extended e;
    if (Value.VarType() == TVarType::varString) {
        if (!TryStrToFloat(Trim(Value.AsString()), e)) throw EConvertError(ParseError(Value.AsString(), "floating point value"));
    } else {
        e = Value.AsFloat();
    }
    // The field holds a double: a larger 80-bit number would be stored as infinity.
    const double d = static_cast<double>(e);
    if (!std::isfinite(d)) throw EConvertError(FieldError(this, "cannot hold that number"));
    return Variant(d);
}

Variant TFloatField::ParseText(const String& Text) const { return Canonical(Variant(Text)); }

String TFloatField::PlainText(const Variant& Value, bool DisplayText) const {
    if (Value.VarType() == TVarType::varString) return Value.AsString();
    Extended v = Value.AsFloat();
    if (FCurrency) return FloatToStrF(v, DisplayText ? ffNumber : ffFixed, FPrecision, 2);
    return FloatToStrF(v, ffGeneral, FPrecision, 0);
}

VCL_CLASS_INFO(TCurrencyField) {}
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
    SetDataType(ftCurrency);
    SetCurrency(true);
}

VCL_CLASS_INFO(TBCDField) {}
TBCDField::TBCDField(TComponent* AOwner) : TFloatField(AOwner) {
    SetDataType(ftBCD);
    FSize = 4;
}

Variant TBCDField::Canonical(const Variant& Value) const {
    Variant v = TFloatField::Canonical(Value);
    double scale = std::pow(10.0, std::clamp(GetSize(), 0, 15));
    return Variant(std::round(static_cast<double>(v.AsFloat()) * scale) / scale);
}

String TBCDField::PlainText(const Variant& Value, bool DisplayText) const {
    if (Value.VarType() == TVarType::varString || GetCurrency()) return TFloatField::PlainText(Value, DisplayText);
    return FloatToStrF(Value.AsFloat(), ffGeneral, 15, 0);
}

// ---------------------------------------------------------------------------
// TBooleanField
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TBooleanField) {
    P.String("DisplayValues", [](TBooleanField* f) { return f->GetDisplayValues(); }, &TBooleanField::SetDisplayValues);
}

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftBoolean); }

void TBooleanField::SetDisplayValues(const String& Value) {
    // Split at the first ';' (or after 255 characters when there is none):
    // the true text before it, at most 255 characters of false text after it.
    FDisplayValues = Value;
    size_t p = Value.find(';');
    if (p == String::npos) {
        FTrueText = Value.substr(0, 255);
        FFalseText.clear();
    } else {
        FTrueText = Value.substr(0, p);
        FFalseText = Value.substr(p + 1, 255);
    }
    PropertyChanged(false);
}

bool TBooleanField::GetAsBoolean() const {
    Variant v = GetAsVariant();
    if (VarIsClear(v)) return false;
    if (v.VarType() == TVarType::varString) return ParseText(v.AsString()).AsBoolean();
    return v.AsBoolean();
}

Variant TBooleanField::Canonical(const Variant& Value) const {
    if (Value.VarType() == TVarType::varString) return ParseText(Value.AsString());
    return Variant(Value.AsBoolean());
}

String TBooleanField::FormatValue(const Variant& Value, bool) const {
    bool b = Value.VarType() == TVarType::varString ? ParseText(Value.AsString()).AsBoolean() : Value.AsBoolean();
    if (FDisplayValues.empty()) return b ? "True" : "False";
    return b ? FTrueText : FFalseText;
}

Variant TBooleanField::ParseText(const String& Text) const {
    String t = Trim(Text);
    if (t.empty()) return Variant::Null();
    if (FDisplayValues.empty()) {
        if (SameText(t, "t") || SameText(t, "true")) return Variant(true);
        if (SameText(t, "f") || SameText(t, "false")) return Variant(false);
    } else {
        if (!FTrueText.empty() && SameText(t, Trim(FTrueText))) return Variant(true);
        if (!FFalseText.empty() && SameText(t, Trim(FFalseText))) return Variant(false);
    }
    throw EConvertError(Format("'%s' is not a valid boolean value for field '%s'", {Text, GetFieldName()}));
}

int TBooleanField::DefaultDisplayWidth() const {
    if (FDisplayValues.empty()) return 5;
    return static_cast<int>(std::max(Utf8Length(FTrueText), Utf8Length(FFalseText)));
}

// ---------------------------------------------------------------------------
// Dates and times
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TDateTimeField) {
    P.String("DisplayFormat", [](TDateTimeField* f) { return f->GetDisplayFormat(); }, &TDateTimeField::SetDisplayFormat);
}

TDateTimeField::TDateTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftDateTime) {}
TDateTimeField::TDateTimeField(TComponent* AOwner, TFieldType Type) : TField(AOwner) { SetDataType(Type); }

Variant TDateTimeField::Canonical(const Variant& Value) const {
    TDateTime dt;
    if (Value.VarType() == TVarType::varString) {
        dt = ParseText(Value.AsString()).AsDateTime();
    } else {
        dt = Value.AsDateTime();
    }
    if (GetDataType() == ftDate) dt = std::trunc(dt);
    else if (GetDataType() == ftTime) dt = std::fabs(dt - std::trunc(dt));
    return Variant::FromDate(dt);
}

String TDateTimeField::FormatValue(const Variant& Value, bool DisplayText) const {
    if (Value.VarType() == TVarType::varString) return Value.AsString();
    TDateTime dt = Value.AsDateTime();
    if (DisplayText && !FDisplayFormat.empty()) return FormatDateTime(FDisplayFormat, dt);
    switch (GetDataType()) {
    case ftDate: return DateToStr(dt);
    case ftTime: return TimeToStr(dt);
    default: return DateTimeToStr(dt);
    }
}

Variant TDateTimeField::ParseText(const String& Text) const {
    String t = Trim(Text);
    if (t.empty()) return Variant::Null();
    TDateTime dt;
    bool ok;
    switch (GetDataType()) {
    case ftDate: ok = TryStrToDate(t, dt); break;
    case ftTime: ok = TryStrToTime(t, dt); break;
    default: ok = TryStrToDateTime(t, dt) || TryStrToDate(t, dt); break;
    }
    if (!ok && !TryIsoToDateTime(t, dt)) {
        const char* kind = GetDataType() == ftDate ? "date" : GetDataType() == ftTime ? "time" : "date and time";
        throw EConvertError(ParseError(Text, kind));
    }
    return Variant::FromDate(dt);
}

VCL_CLASS_INFO(TDateField) {}
TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner, ftDate) {}
VCL_CLASS_INFO(TTimeField) {}
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner, ftTime) {}

// ---------------------------------------------------------------------------
// Blobs
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TBlobField) {}
TBlobField::TBlobField(TComponent* AOwner) : TBlobField(AOwner, ftBlob) {}
TBlobField::TBlobField(TComponent* AOwner, TFieldType Type) : TField(AOwner) { SetDataType(Type); }

String TBlobField::GetAsBytes() const {
    Variant v = GetAsVariant();
    return VarIsClear(v) ? String() : v.AsString();
}

bool TBlobField::PeekBytes(std::string_view& Bytes) const {
    const Variant* v = GetDataSet() ? GetDataSet()->PeekFieldValue(this) : nullptr;
    if (!v) return false;
    const String* s = v->StringPointer();
    if (!s && !VarIsClear(*v)) return false;
    Bytes = s ? std::string_view(*s) : std::string_view();
    return true;
}

Variant TBlobField::Canonical(const Variant& Value) const { return Variant(Value.AsString()); }

void TBlobField::SaveToStream(TStream* Stream) const {
    if (!Stream) throw EDatabaseError(FieldError(this, "cannot be saved to no stream"));
    const String bytes = GetAsBytes();
    if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TBlobField::LoadFromStream(TStream* Stream) {
    if (!Stream) throw EDatabaseError(FieldError(this, "cannot be loaded from no stream"));
    const int64_t n = Stream->GetSize() - Stream->GetPosition();
    String bytes(static_cast<size_t>(std::max<int64_t>(n, 0)), '\0');
    if (n > 0) Stream->ReadBuffer(bytes.data(), n);
    SetAsBytes(bytes);
}

void TBlobField::AssignTo(TPersistent* Dest) {
    if (auto* target = dynamic_cast<IStreamPersist*>(Dest)) {
        TMemoryStream bytes;
        SaveToStream(&bytes);
        bytes.SetPosition(0);
        target->LoadFromStream(&bytes);
        return;
    }
    if (auto* strings = dynamic_cast<TStrings*>(Dest)) {
        strings->SetText(GetAsString());
        return;
    }
    TField::AssignTo(Dest);
}

String TBlobField::FormatValue(const Variant& Value, bool DisplayText) const {
    if (!DisplayText) return Value.AsString();
    return GetDataType() == ftGraphic ? "(GRAPHIC)" : "(BLOB)";
}

VCL_CLASS_INFO(TMemoField) {}
TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner, ftMemo) {}

String TMemoField::FormatValue(const Variant& Value, bool DisplayText) const {
    return DisplayText ? String("(MEMO)") : Value.AsString();
}

VCL_CLASS_INFO(TGraphicField) {}
TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner, ftGraphic) {}

VCL_CLASS_INFO(TReferenceField) {}
TReferenceField::TReferenceField(TComponent* AOwner) : TReferenceField(AOwner, ftReference) {}
TReferenceField::TReferenceField(TComponent* AOwner, TFieldType Type) : TField(AOwner) { SetDataType(Type); }
String TReferenceField::FormatValue(const Variant& Value, bool DisplayText) const {
    if (DisplayText) return GetDataType() == ftDataSet ? "(DATASET)" : "(REFERENCE)";
    return VarToStr(Value);
}

VCL_CLASS_INFO(TDataSetField) {}
TDataSetField::TDataSetField(TComponent* AOwner) : TReferenceField(AOwner, ftDataSet) {}

TField* CreateFieldOfType(TFieldType Type, TComponent* Owner) {
    switch (Type) {
    case ftString: case ftFixedChar: case ftWideString: return new TStringField(Owner);
    case ftSmallint: return new TSmallintField(Owner);
    case ftInteger: return new TIntegerField(Owner);
    case ftWord: return new TWordField(Owner);
    case ftAutoInc: return new TAutoIncField(Owner);
    case ftLargeint: return new TLargeintField(Owner);
    case ftBoolean: return new TBooleanField(Owner);
    case ftFloat: return new TFloatField(Owner);
    case ftCurrency: return new TCurrencyField(Owner);
    case ftBCD: return new TBCDField(Owner);
    case ftDate: return new TDateField(Owner);
    case ftTime: return new TTimeField(Owner);
    case ftDateTime: return new TDateTimeField(Owner);
    case ftBlob: case ftBytes: case ftVarBytes: case ftTypedBinary: return new TBlobField(Owner);
    case ftMemo: case ftFmtMemo: return new TMemoField(Owner);
    case ftGraphic: return new TGraphicField(Owner);
    case ftReference: return new TReferenceField(Owner);
    case ftDataSet: return new TDataSetField(Owner);
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// TFieldDef / TFieldDefs / TFields
// ---------------------------------------------------------------------------

TField* TFieldDef::CreateField(TComponent* Owner, TDataSet* DataSet) const {
    TField* f = CreateFieldOfType(DataType, Owner);
    if (!f) throw EDatabaseError(Format("Field '%s' is of an unsupported type (%s)", {Name, FieldTypeName(DataType)}));
    try {
        f->FFieldName = Name;
        if (DataType == ftString || DataType == ftFixedChar || DataType == ftWideString || DataType == ftBCD)
            f->FSize = Size;
        f->FRequired = Required;
        if (DataSet) f->SetDataSet(DataSet);
    } catch (...) {
        delete f;
        throw;
    }
    return f;
}

TFieldDef& TFieldDefs::Add(const String& Name, TFieldType DataType, int Size, bool Required) {
    if (Name.empty()) throw EDatabaseError("A field definition needs a name");
    if (IndexOf(Name) >= 0) throw EDatabaseError(Format("Duplicate field name '%s'", {Name}));
    auto d = std::make_unique<TFieldDef>();
    d->Name = Name;
    d->DataType = DataType;
    d->Size = Size;
    d->Required = Required;
    d->FieldNo = GetCount() + 1;
    FItems.push_back(std::move(d));
    return *FItems.back();
}

TFieldDef& TFieldDefs::GetItem(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
    return *FItems[static_cast<size_t>(Index)];
}

const TFieldDef& TFieldDefs::GetItem(int Index) const { return const_cast<TFieldDefs*>(this)->GetItem(Index); }

int TFieldDefs::IndexOf(std::string_view Name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)]->Name, Name)) return i;
    return -1;
}

TFieldDef* TFieldDefs::Find(std::string_view Name) {
    int i = IndexOf(Name);
    return i < 0 ? nullptr : FItems[static_cast<size_t>(i)].get();
}

TField* TFields::GetField(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FList[static_cast<size_t>(Index)];
}

TField* TFields::FindField(std::string_view Name) const {
    for (TField* f : FList)
        if (SameText(f->GetFieldName(), Name)) return f;
    return nullptr;
}

TField* TFields::FieldByName(std::string_view Name) const {
    TField* f = FindField(Name);
    if (!f) {
        String prefix = FDataSet && !FDataSet->GetName().empty() ? FDataSet->GetName() + ": " : String();
        throw EDatabaseError(prefix + Format("Field '%s' not found", {String(Name)}));
    }
    return f;
}

int TFields::IndexOf(const TField* Field) const {
    for (size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == Field) return static_cast<int>(i);
    return -1;
}

TField* TFields::FieldByNumber(int FieldNo) const {
    for (TField* f : FList)
        if (f->GetFieldNo() == FieldNo) return f;
    return nullptr;
}

} // namespace vcl
