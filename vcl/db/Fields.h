// The field family: a TField reads and writes one value of its dataset's
// current record (or of the buffered record a data link made active), and
// converts it to and from text for display and editing.
//
//   TField                    the value as Variant / string / number / date / boolean
//   ├── TStringField          ftString (Size = longest text, for display widths)
//   ├── TNumericField         DisplayFormat / EditFormat, right-aligned
//   │   ├── TIntegerField     ftInteger; TSmallintField ftSmallint; TWordField ftWord;
//   │   │                     TAutoIncField ftAutoInc
//   │   ├── TLargeintField    ftLargeint
//   │   ├── TFloatField       ftFloat, Precision; TCurrencyField ftCurrency
//   │   └── TBCDField         ftBCD (Size = decimals)
//   ├── TBooleanField         DisplayValues "yes;no"
//   ├── TDateTimeField        ftDateTime, DisplayFormat; TDateField ftDate; TTimeField ftTime
//   ├── TBlobField            ftBlob bytes; TMemoField ftMemo (text); TGraphicField ftGraphic
//   └── TReferenceField       ftReference; TDataSetField ftDataSet (values shown, not edited)
//   TFieldDef / TFieldDefs    what the dataset's store declares (name, type, size, required)
//   TFields                   the dataset's fields in their display order
//
// Values. Every field stores a Variant of one kind (its *canonical* kind):
// text for strings and blobs, Int64 for integers, Double for floats, Boolean,
// Date for date-times; Null for no value. Writing converts to that kind and
// raises EConvertError (value unchanged) when it cannot. A value read from a
// store that is not of the canonical kind (text in an INTEGER column) is kept
// and shown as it is.
//
// Text. DisplayText is what a grid paints, Text / EditText what an editor
// shows; OnGetText replaces both. Setting Text goes through OnSetText when
// assigned, else the field's own parsing (empty text is null for every kind
// but strings).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/classes/Streams.h"
#include "vcl/db/DBCommon.h"
#include "vcl/rtl/Events.h"
#include "vcl/rtl/Variant.h"

namespace vcl {

class TDataSet;
class TField;
class TFields;

using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, String& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const String& Text)>;

class TField : public TComponent {
    VCL_DECLARE_CLASS(TField, TComponent)
public:
    explicit TField(TComponent* AOwner);
    ~TField() override;

    // ---- identity ----
    // The dataset the field belongs to (not owned); nullptr when none. Setting
    // it adds the field to that dataset's Fields (only while it is closed).
    TDataSet* GetDataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    const String& GetFieldName() const { return FFieldName; }
    void SetFieldName(const String& Value);
    TFieldType GetDataType() const { return FDataType; }
    TFieldKind GetFieldKind() const { return FFieldKind; }
    void SetFieldKind(TFieldKind Value);
    bool GetCalculated() const { return FFieldKind == fkCalculated; }
    void SetCalculated(bool Value) { SetFieldKind(Value ? fkCalculated : fkData); }
    bool GetLookup() const { return FFieldKind == fkLookup; }
    // 1-based number of the field definition a data field reads; 0 for other kinds
    // and while the dataset is closed.
    int GetFieldNo() const { return FFieldNo; }
    // Position in the dataset's Fields (display order), -1 without a dataset.
    int GetIndex() const;
    void SetIndex(int Value);
    // Strings: the longest text; BCD: the decimals; 0 for other types.
    int GetSize() const { return FSize; }
    void SetSize(int Value);

    // ---- value ----
    Variant GetAsVariant() const;
    void SetAsVariant(const Variant& Value);
    Variant GetValue() const { return GetAsVariant(); }
    void SetValue(const Variant& Value) { SetAsVariant(Value); }
    virtual String GetAsString() const;
    virtual void SetAsString(const String& Value);
    int GetAsInteger() const;               // EConvertError when out of 32-bit range
    void SetAsInteger(int Value) { SetAsVariant(Variant(Value)); }
    int64_t GetAsLargeInt() const;
    void SetAsLargeInt(int64_t Value) { SetAsVariant(Variant(static_cast<long long>(Value))); }
    double GetAsFloat() const;
    void SetAsFloat(double Value) { SetAsVariant(Variant(Value)); }
    double GetAsCurrency() const { return GetAsFloat(); }
    void SetAsCurrency(double Value) { SetAsFloat(Value); }
    virtual bool GetAsBoolean() const;
    void SetAsBoolean(bool Value) { SetAsVariant(Variant(Value)); }
    TDateTime GetAsDateTime() const;
    void SetAsDateTime(TDateTime Value) { SetAsVariant(Variant::FromDate(Value)); }
    bool GetIsNull() const;
    bool IsNull() const { return GetIsNull(); }
    void Clear() { SetAsVariant(Variant::Null()); }

    // ---- text ----
    String GetDisplayText() const;
    String GetText() const;
    void SetText(const String& Value);
    String GetEditText() const;
    void SetEditText(const String& Value) { SetText(Value); }
    // Defaults to FieldName.
    String GetDisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const String& Value);
    // Characters; defaults by type (the size of a string).
    int GetDisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultDisplayWidth(); }
    void SetDisplayWidth(int Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    const String& GetEditMask() const { return FEditMask; }
    void SetEditMask(const String& Value) { FEditMask = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);

    // ---- editing ----
    // A character typed into an editor of this field can be part of a value:
    // any character here; numbers take digits and a sign (floats also the
    // locale's decimal separator and an exponent).
    virtual bool IsValidChar(Char InputChar) const;
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    bool GetRequired() const { return FRequired; }
    void SetRequired(bool Value) { FRequired = Value; }
    // Not read-only, of a kind that stores values (data, internal calc, or a
    // lookup whose key fields can be modified), and the dataset can be modified.
    bool GetCanModify() const;
    // Raises EDatabaseError "Field 'X' cannot be modified" unless CanModify.
    void FocusControl();

    // ---- lookup fields (FieldKind fkLookup) ----
    // The value is LookupResultField of the LookupDataSet record whose
    // LookupKeyFields equal this dataset's KeyFields (";"-separated lists).
    TDataSet* GetLookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDataSet* Value);
    const String& GetKeyFields() const { return FKeyFields; }
    void SetKeyFields(const String& Value) { FKeyFields = Value; RefreshLookupList(); }
    const String& GetLookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const String& Value) { FLookupKeyFields = Value; RefreshLookupList(); }
    const String& GetLookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const String& Value) { FLookupResultField = Value; RefreshLookupList(); }
    // When set, each key is looked up once and remembered until RefreshLookupList.
    bool GetLookupCache() const { return FLookupCache; }
    void SetLookupCache(bool Value) { FLookupCache = Value; RefreshLookupList(); }
    void RefreshLookupList() { FLookupCacheMap.clear(); }

    // ---- events ----
    TFieldNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TFieldNotifyEvent Value) { FOnChange = std::move(Value); }
    // Called before a value is stored; raising rejects it.
    TFieldNotifyEvent GetOnValidate() const { return FOnValidate; }
    void SetOnValidate(TFieldNotifyEvent Value) { FOnValidate = std::move(Value); }
    TFieldGetTextEvent GetOnGetText() const { return FOnGetText; }
    void SetOnGetText(TFieldGetTextEvent Value) { FOnGetText = std::move(Value); }
    TFieldSetTextEvent GetOnSetText() const { return FOnSetText; }
    void SetOnSetText(TFieldSetTextEvent Value) { FOnSetText = std::move(Value); }

    virtual bool IsBlob() const { return false; }
    // True when the value a Variant holds can be stored (converted) by this field.
    bool IsValidValue(const Variant& Value) const;
    // Value as this field stores it (Null for Null or Unassigned); raises
    // EConvertError / EDatabaseError when it does not convert.
    Variant ConvertValue(const Variant& Value) const;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    // In form files a field is written inside its dataset's object.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    // Attaches the field to Value when it is a dataset (form-file reading).
    void SetParentComponent(TComponent* Value) override;

protected:
    // Whether an empty text is a value (strings, blobs) rather than null.
    virtual bool EmptyTextIsValue() const { return false; }
    // Converts Value to the field's canonical kind; EConvertError when it cannot.
    virtual Variant Canonical(const Variant& Value) const { return Value; }
    // The text of a non-null value; DisplayText selects DisplayFormat over EditFormat.
    virtual String FormatValue(const Variant& Value, bool DisplayText) const;
    // Parses Text (not empty) into a value; EConvertError when it does not parse.
    virtual Variant ParseText(const String& Text) const;
    virtual int DefaultDisplayWidth() const { return 10; }
    void SetDataType(TFieldType Value) { FDataType = Value; }
    // Tells the dataset a display property changed (deLayoutChange).
    void PropertyChanged(bool LayoutAffected);

    int FSize = 0;
    TAlignment FAlignment = taLeftJustify;

private:
    friend class TDataSet;
    friend class TFields;
    friend struct TFieldDef;
    TDataSet* FDataSet = nullptr;          // not owned; the dataset lists this field
    String FFieldName;
    TFieldType FDataType = ftUnknown;
    TFieldKind FFieldKind = fkData;
    int FFieldNo = 0;                      // set by TDataSet::BindFields while open
    int FCalcSlot = -1;                    // index into TRecordBuffer::Calc; set by BindFields
    String FDisplayLabel;
    int FDisplayWidth = 0;                 // 0 = DefaultDisplayWidth()
    String FEditMask;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FRequired = false;
    bool FDefaultField = false;            // created by the dataset from its field definitions
    TDataSet* FLookupDataSet = nullptr;    // not owned; cleared by Notification
    String FKeyFields, FLookupKeyFields, FLookupResultField;
    bool FLookupCache = false;
    std::unordered_map<String, Variant> FLookupCacheMap;   // result = FLookupCacheMap[encoded key values]
    TFieldNotifyEvent FOnChange, FOnValidate;
    TFieldGetTextEvent FOnGetText;
    TFieldSetTextEvent FOnSetText;
};

class TStringField : public TField {
    VCL_DECLARE_CLASS(TStringField, TField)
public:
    explicit TStringField(TComponent* AOwner);
    String GetAsString() const override;
    void SetAsString(const String& Value) override;
protected:
    Variant Canonical(const Variant& Value) const override;
    Variant ParseText(const String& Text) const override { return Variant(Text); }
    bool EmptyTextIsValue() const override { return true; }
    // The size, at most 64 characters: a column declared without a length
    // (Size 255) should not open a grid column wider than the screen.
    int DefaultDisplayWidth() const override { return GetSize() > 0 ? std::min(GetSize(), 64) : 20; }
};

class TNumericField : public TField {
    VCL_DECLARE_CLASS(TNumericField, TField)
public:
    explicit TNumericField(TComponent* AOwner);
    // Number formats ("#,##0.00"; "0.0;-0.0;zero"); empty: the type's default text.
    const String& GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; PropertyChanged(false); }
    const String& GetEditFormat() const { return FEditFormat; }
    void SetEditFormat(const String& Value) { FEditFormat = Value; PropertyChanged(false); }
protected:
    String FormatValue(const Variant& Value, bool DisplayText) const override;
    // The text without a format.
    virtual String PlainText(const Variant& Value, bool DisplayText) const = 0;
private:
    String FDisplayFormat, FEditFormat;
};

class TIntegerField : public TNumericField {
    VCL_DECLARE_CLASS(TIntegerField, TNumericField)
public:
    explicit TIntegerField(TComponent* AOwner);
    // Accepted range; both 0 means the type's own range.
    int64_t GetMinValue() const { return FMinValue; }
    void SetMinValue(int64_t Value) { FMinValue = Value; }
    int64_t GetMaxValue() const { return FMaxValue; }
    void SetMaxValue(int64_t Value) { FMaxValue = Value; }
    bool IsValidChar(Char InputChar) const override;
protected:
    TIntegerField(TComponent* AOwner, TFieldType Type, int64_t Lo, int64_t Hi);
    Variant Canonical(const Variant& Value) const override;
    Variant ParseText(const String& Text) const override;
    String PlainText(const Variant& Value, bool DisplayText) const override;
    int DefaultDisplayWidth() const override { return 11; }
private:
    int64_t FTypeLo, FTypeHi;
    int64_t FMinValue = 0, FMaxValue = 0;
};

class TSmallintField : public TIntegerField {
    VCL_DECLARE_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* AOwner);
protected:
    int DefaultDisplayWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    VCL_DECLARE_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* AOwner);
protected:
    int DefaultDisplayWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
    VCL_DECLARE_CLASS(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* AOwner);
};

class TLargeintField : public TIntegerField {
    VCL_DECLARE_CLASS(TLargeintField, TIntegerField)
public:
    explicit TLargeintField(TComponent* AOwner);
protected:
    int DefaultDisplayWidth() const override { return 15; }
};

class TFloatField : public TNumericField {
    VCL_DECLARE_CLASS(TFloatField, TNumericField)
public:
    explicit TFloatField(TComponent* AOwner);
    // Significant digits of the default text (2..15).
    int GetPrecision() const { return FPrecision; }
    void SetPrecision(int Value);
    // Shown as money (two decimals with separators) when no DisplayFormat.
    bool GetCurrency() const { return FCurrency; }
    void SetCurrency(bool Value) { FCurrency = Value; PropertyChanged(false); }
    bool IsValidChar(Char InputChar) const override;
protected:
    Variant Canonical(const Variant& Value) const override;
    Variant ParseText(const String& Text) const override;
    String PlainText(const Variant& Value, bool DisplayText) const override;
private:
    int FPrecision = 15;
    bool FCurrency = false;
};

class TCurrencyField : public TFloatField {
    VCL_DECLARE_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* AOwner);
};

class TBCDField : public TFloatField {
    VCL_DECLARE_CLASS(TBCDField, TFloatField)
public:
    explicit TBCDField(TComponent* AOwner);
protected:
    Variant Canonical(const Variant& Value) const override;
    String PlainText(const Variant& Value, bool DisplayText) const override;
};

class TBooleanField : public TField {
    VCL_DECLARE_CLASS(TBooleanField, TField)
public:
    explicit TBooleanField(TComponent* AOwner);
    // "true text;false text". Empty: shown as "True"/"False", and the texts
    // "t"/"f" (and "true"/"false") are read back. Case is ignored when reading.
    const String& GetDisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const String& Value);
    bool GetAsBoolean() const override;
protected:
    Variant Canonical(const Variant& Value) const override;
    String FormatValue(const Variant& Value, bool DisplayText) const override;
    Variant ParseText(const String& Text) const override;
    int DefaultDisplayWidth() const override;
private:
    String FDisplayValues;
    String FTrueText, FFalseText;   // split from FDisplayValues
};

class TDateTimeField : public TField {
    VCL_DECLARE_CLASS(TDateTimeField, TField)
public:
    explicit TDateTimeField(TComponent* AOwner);
    // A FormatDateTime format; empty: the locale's short date / long time.
    const String& GetDisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const String& Value) { FDisplayFormat = Value; PropertyChanged(false); }
protected:
    TDateTimeField(TComponent* AOwner, TFieldType Type);
    Variant Canonical(const Variant& Value) const override;
    String FormatValue(const Variant& Value, bool DisplayText) const override;
    Variant ParseText(const String& Text) const override;
    int DefaultDisplayWidth() const override { return 18; }
private:
    String FDisplayFormat;
};

class TDateField : public TDateTimeField {
    VCL_DECLARE_CLASS(TDateField, TDateTimeField)
public:
    explicit TDateField(TComponent* AOwner);
protected:
    int DefaultDisplayWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
    VCL_DECLARE_CLASS(TTimeField, TDateTimeField)
public:
    explicit TTimeField(TComponent* AOwner);
protected:
    int DefaultDisplayWidth() const override { return 10; }
};

class TBlobField : public TField {
    VCL_DECLARE_CLASS(TBlobField, TField)
public:
    explicit TBlobField(TComponent* AOwner);
    bool IsBlob() const override { return true; }
    // The bytes (empty for null).
    String GetAsBytes() const;
    void SetAsBytes(const String& Bytes) { SetAsVariant(Variant(Bytes)); }
    int64_t GetBlobSize() const { return static_cast<int64_t>(GetAsBytes().size()); }
    // The bytes without a copy (empty for null), for a data field of a dataset;
    // false otherwise (GetAsBytes then). Valid until the dataset's record
    // buffers change.
    bool PeekBytes(std::string_view& Bytes) const;
    // Writes the bytes at the stream's position (nothing for null).
    void SaveToStream(TStream* Stream) const;
    // Reads the rest of the stream, from its position, as the new value.
    void LoadFromStream(TStream* Stream);
protected:
    TBlobField(TComponent* AOwner, TFieldType Type);
    // Dest an IStreamPersist (a TPicture): loads the bytes into it (no bytes for
    // null); Dest a TStrings: its text. Errors of Dest's loading reach the caller.
    void AssignTo(TPersistent* Dest) override;
    Variant Canonical(const Variant& Value) const override;
    bool EmptyTextIsValue() const override { return true; }
    // "(BLOB)" / "(blob)" for null; memos show their text when edited.
    String FormatValue(const Variant& Value, bool DisplayText) const override;
    Variant ParseText(const String& Text) const override { return Variant(Text); }
};

class TMemoField : public TBlobField {
    VCL_DECLARE_CLASS(TMemoField, TBlobField)
public:
    explicit TMemoField(TComponent* AOwner);
protected:
    String FormatValue(const Variant& Value, bool DisplayText) const override;
};

class TGraphicField : public TBlobField {
    VCL_DECLARE_CLASS(TGraphicField, TBlobField)
public:
    explicit TGraphicField(TComponent* AOwner);
};

class TReferenceField : public TField {
    VCL_DECLARE_CLASS(TReferenceField, TField)
public:
    explicit TReferenceField(TComponent* AOwner);
protected:
    TReferenceField(TComponent* AOwner, TFieldType Type);
    String FormatValue(const Variant& Value, bool DisplayText) const override;
};

class TDataSetField : public TReferenceField {
    VCL_DECLARE_CLASS(TDataSetField, TReferenceField)
public:
    explicit TDataSetField(TComponent* AOwner);
};

// The field class a dataset creates for a definition of type Type; nullptr
// when no class stores that type.
TField* CreateFieldOfType(TFieldType Type, TComponent* Owner);

// ---------------------------------------------------------------------------
// Field definitions
// ---------------------------------------------------------------------------

struct TFieldDef {
    String Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    int FieldNo = 0;     // 1-based position
    // A field of the matching class with this definition's name, size and
    // Required flag, attached to DataSet and owned by Owner.
    TField* CreateField(TComponent* Owner, TDataSet* DataSet) const;
};

class TFieldDefs {
public:
    TFieldDefs() = default;
    TFieldDefs(const TFieldDefs&) = delete;
    TFieldDefs& operator=(const TFieldDefs&) = delete;

    // Raises EDatabaseError for an empty or duplicate name (case-insensitive).
    TFieldDef& Add(const String& Name, TFieldType DataType, int Size = 0, bool Required = false);
    void Clear() { FItems.clear(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // EListError when Index is out of range.
    TFieldDef& GetItem(int Index);
    const TFieldDef& GetItem(int Index) const;
    // -1 when absent (case-insensitive).
    int IndexOf(std::string_view Name) const;
    TFieldDef* Find(std::string_view Name);

private:
    std::vector<std::unique_ptr<TFieldDef>> FItems;
};

// The dataset's fields in display order. Not owning: a field is owned by its
// Owner component (the dataset for the fields it made itself).
class TFields {
public:
    explicit TFields(TDataSet* DataSet) : FDataSet(DataSet) {}
    int GetCount() const { return static_cast<int>(FList.size()); }
    // EListError when Index is out of range.
    TField* GetField(int Index) const;
    TField* operator[](int Index) const { return GetField(Index); }
    // nullptr when absent (case-insensitive).
    TField* FindField(std::string_view Name) const;
    // EDatabaseError "Field 'Name' not found".
    TField* FieldByName(std::string_view Name) const;
    int IndexOf(const TField* Field) const;
    // Fields whose FieldNo is FieldNo (1-based); nullptr when none.
    TField* FieldByNumber(int FieldNo) const;

private:
    friend class TDataSet;
    friend class TField;
    TDataSet* FDataSet;
    std::vector<TField*> FList;   // display order
};

} // namespace vcl
