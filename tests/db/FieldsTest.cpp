// Fields and the data source on their own, over a small memory dataset:
// number formats, ranges, boolean texts, blobs and streams, text events,
// display properties that reach the links, and the source's switches.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "vcl/classes/Streams.h"

using namespace vcl;
using namespace dbtest;

namespace {

class Fields : public ::testing::Test {
protected:
    void SetUp() override {
        DS = new TMemDataSet(&Owner);
        DS->SetName("Things");
        TFieldDefs& d = DS->GetFieldDefs();
        d.Add("N", ftFloat);
        d.Add("Small", ftSmallint);
        d.Add("Flag", ftBoolean);
        d.Add("Data", ftBlob);
        d.Add("Label", ftString, 12);
        DS->LoadRecords({{Variant(1.0), Variant(1), Variant(true), Variant::Null(), Variant("one")}});
        Source = new TDataSource(&Owner);
        Source->SetDataSet(DS);
        Link.SetDataSource(Source);
    }
    void TearDown() override { Link.SetDataSource(nullptr); }
    TComponent Owner{nullptr};
    TMemDataSet* DS = nullptr;
    TDataSource* Source = nullptr;
    TRecordingLink Link;
};

TEST_F(Fields, NumberFormats) {
    FormatSettingsScope scope(DefaultFormatSettings());
    DS->Open();
    auto* n = static_cast<TFloatField*>(DS->FieldByName("N"));
    DS->Edit();
    struct Case { const char* Format; double Value; const char* Text; };
    const Case cases[] = {
        {"0.00", 3.14159, "3.14"}, {"#,##0", 1234567, "1,234,567"}, {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.0;(0.0)", -2.5, "(2.5)"}, {"0.0;-0.0;'zero'", 0, "zero"}, {"#.##", 0.5, ".5"}, {"000", 7, "007"},
        {"0.00 'kg'", 2, "2.00 kg"}, {"0", -0.4, "0"}, {"0.###", 1.23456, "1.235"}, {"0.###", 2, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        n->SetDisplayFormat(c.Format);
        n->SetAsFloat(c.Value);
        EXPECT_EQ(n->GetDisplayText(), c.Text);
    }
    n->SetDisplayFormat("");
    n->SetEditFormat("0.000");
    n->SetAsFloat(2.5);
    EXPECT_EQ(n->GetDisplayText(), "2.5");
    EXPECT_EQ(n->GetText(), "2.500");
    n->SetPrecision(3);
    n->SetAsFloat(1234.5678);
    EXPECT_EQ(n->GetDisplayText(), "1.23E3");
    DS->Cancel();
}

TEST_F(Fields, NumberTextsFollowTheLocale) {
    TFormatSettings fs = DefaultFormatSettings();
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    FormatSettingsScope scope(fs);
    DS->Open();
    auto* n = static_cast<TFloatField*>(DS->FieldByName("N"));
    DS->Edit();
    n->SetText("2,5");
    EXPECT_DOUBLE_EQ(n->GetAsFloat(), 2.5);
    EXPECT_EQ(n->GetText(), "2,5");
    n->SetDisplayFormat("#,##0.00");
    n->SetAsFloat(1234.5);
    EXPECT_EQ(n->GetDisplayText(), "1.234,50");
    EXPECT_THROW(n->SetText("2.5.1"), EConvertError);
    DS->Cancel();
}

TEST_F(Fields, IntegerRanges) {
    DS->Open();
    TField* small = DS->FieldByName("Small");
    DS->Edit();
    EXPECT_THROW(small->SetAsInteger(40000), EDatabaseError);
    EXPECT_EQ(small->GetAsInteger(), 1);
    small->SetAsFloat(2.6);   // rounded
    EXPECT_EQ(small->GetAsInteger(), 3);
    small->SetAsVariant(Variant("  "));   // an empty text clears a number
    EXPECT_TRUE(small->IsNull());
    DS->FieldByName("Label")->SetAsVariant(Variant(""));
    EXPECT_FALSE(DS->FieldByName("Label")->IsNull());   // but is a string's value
    static_cast<TIntegerField*>(small)->SetMinValue(0);
    static_cast<TIntegerField*>(small)->SetMaxValue(10);
    EXPECT_THROW(small->SetAsInteger(11), EDatabaseError);
    small->SetAsInteger(10);
    EXPECT_EQ(small->GetDisplayWidth(), 6);
    DS->Cancel();
}

// What an editor may let through per field type.
TEST_F(Fields, ValidCharactersFollowTheTypeAndTheLocale) {
    TFormatSettings fs = DefaultFormatSettings();
    fs.DecimalSeparator = ',';
    FormatSettingsScope scope(fs);
    DS->Open();
    TField* n = DS->FieldByName("N");
    TField* small = DS->FieldByName("Small");
    TField* flag = DS->FieldByName("Flag");
    TField* text = DS->FieldByName("Label");
    struct Case {
        TField* field;
        const char32_t* accepted;
        const char32_t* refused;
    };
    const Case cases[] = {
        {small, U"0123456789+-", U"., eExa\u00e9"},
        {n, U"0123456789+-,eE", U". xa$"},
        {flag, U"TtFfYyNn01 ", U""},
        {text, U"a1.,- \u00e9\u20ac", U""},
    };
    for (const Case& c : cases) {
        for (const char32_t* p = c.accepted; *p; ++p)
            EXPECT_TRUE(c.field->IsValidChar(*p)) << c.field->GetFieldName() << " U+" << std::hex << uint32_t(*p);
        for (const char32_t* p = c.refused; *p; ++p)
            EXPECT_FALSE(c.field->IsValidChar(*p)) << c.field->GetFieldName() << " U+" << std::hex << uint32_t(*p);
    }
}

TEST_F(Fields, BooleanTextsWithoutSeparator) {
    DS->Open();
    auto* flag = static_cast<TBooleanField*>(DS->FieldByName("Flag"));
    flag->SetDisplayValues("Checked");
    EXPECT_EQ(flag->GetDisplayText(), "Checked");
    EXPECT_EQ(flag->GetDisplayWidth(), 7);
    DS->Edit();
    flag->SetAsBoolean(false);
    EXPECT_EQ(flag->GetDisplayText(), "");   // no false text
    flag->SetText("checked");
    EXPECT_TRUE(flag->GetAsBoolean());
    flag->SetAsVariant(Variant(0));
    EXPECT_FALSE(flag->GetAsBoolean());
    EXPECT_FALSE(flag->IsNull());
    DS->Cancel();
}

TEST_F(Fields, BlobsHoldBytesThroughStreams) {
    DS->Open();
    auto* data = static_cast<TBlobField*>(DS->FieldByName("Data"));
    EXPECT_TRUE(data->IsNull());
    EXPECT_EQ(data->GetDisplayText(), "");
    const String bytes("\x89PNG\0\r\n\xff", 8);
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), 8);
    in.SetPosition(0);
    DS->Edit();
    data->LoadFromStream(&in);
    DS->Post();
    EXPECT_EQ(data->GetBlobSize(), 8);
    EXPECT_EQ(data->GetDisplayText(), "(BLOB)");
    TMemoryStream out;
    data->SaveToStream(&out);
    ASSERT_EQ(out.GetSize(), 8);
    EXPECT_EQ(String(reinterpret_cast<const char*>(out.GetMemory()), 8), bytes);
    DS->Close();
    DS->Open();
    EXPECT_EQ(DS->FieldByName("Data")->GetAsString(), bytes);   // kept across Close/Open
}

TEST_F(Fields, TextEventsReplaceConversions) {
    DS->Open();
    TField* label = DS->FieldByName("Label");
    label->SetOnGetText([](TField* f, String& Text, bool Display) { Text = (Display ? "<" : "[") + f->GetAsString() + (Display ? ">" : "]"); });
    String received;
    label->SetOnSetText([&](TField* f, const String& Text) { received = Text; f->SetAsString(AnsiUpperCase(Text)); });
    EXPECT_EQ(label->GetDisplayText(), "<one>");
    EXPECT_EQ(label->GetText(), "[one]");
    DS->Edit();
    label->SetText("two");
    EXPECT_EQ(received, "two");
    EXPECT_EQ(label->GetAsString(), "TWO");
    DS->Cancel();
}

TEST_F(Fields, DisplayChangesReachTheLinks) {
    DS->Open();
    Link.Take();
    TField* label = DS->FieldByName("Label");
    label->SetVisible(false);
    label->SetDisplayLabel("Caption");
    label->SetIndex(0);
    label->SetAlignment(taCenter);
    EXPECT_EQ(Link.Take(), (std::vector<std::string>{"Layout", "Layout", "Layout", "Changed"}));
    EXPECT_EQ(DS->GetFields()[0], label);
    EXPECT_EQ(label->GetDisplayLabel(), "Caption");
    label->SetVisible(false);   // unchanged: nothing
    EXPECT_TRUE(Link.Take().empty());
}

TEST_F(Fields, NamesAndDefinitionsAreChecked) {
    DS->Open();
    try {
        DS->FieldByName("Nope");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(String(e.Message), "Things: Field 'Nope' not found");
    }
    EXPECT_EQ(DS->FindField("nope"), nullptr);
    EXPECT_EQ(DS->FindField("label"), DS->FieldByName("Label"));
    EXPECT_THROW(DS->GetFieldDefs().Add("label", ftString), EDatabaseError);
    EXPECT_THROW(DS->FieldByName("N")->SetFieldName("Other"), EDatabaseError);   // only while closed
    DS->Close();
    // A persistent field of the wrong kind stops Open and leaves the dataset closed.
    auto* wrong = new TStringField(&Owner);
    wrong->SetFieldName("N");
    wrong->SetDataSet(DS);
    EXPECT_THROW(DS->Open(), EDatabaseError);
    EXPECT_FALSE(DS->GetActive());
    EXPECT_FALSE(Link.GetActive());
    wrong->Free();
    DS->Open();
    EXPECT_EQ(DS->GetFieldCount(), 5);
}

TEST_F(Fields, DataSourceSwitches) {
    int dataChanges = 0, stateChanges = 0;
    TField* changed = nullptr;
    Source->SetOnDataChange([&](TObject*, TField* f) { ++dataChanges; changed = f; });
    Source->SetOnStateChange([&](TObject*) { ++stateChanges; });
    DS->Open();
    EXPECT_EQ(stateChanges, 1);
    Source->SetAutoEdit(false);
    EXPECT_FALSE(Link.Edit());
    EXPECT_EQ(DS->GetState(), dsBrowse);
    Source->SetAutoEdit(true);
    EXPECT_TRUE(Link.Edit());
    EXPECT_EQ(stateChanges, 2);
    DS->FieldByName("Label")->SetAsString("x");
    EXPECT_EQ(changed, DS->FieldByName("Label"));
    EXPECT_GT(dataChanges, 0);
    Link.SetReadOnly(true);
    EXPECT_FALSE(Link.GetEditing());
    Link.SetReadOnly(false);
    DS->Cancel();
    Link.Take();
    Source->SetEnabled(false);
    EXPECT_FALSE(Link.GetActive());
    EXPECT_EQ(Source->GetState(), dsInactive);
    DS->Refresh();
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Active"});   // only the switch itself
    Source->SetEnabled(true);
    EXPECT_TRUE(Link.GetActive());
    // Freeing the dataset leaves the source and its links inactive, not dangling.
    DS->Free();
    EXPECT_EQ(Source->GetDataSet(), nullptr);
    EXPECT_FALSE(Link.GetActive());
}

} // namespace

namespace {

TEST(MemDataSetKeys, AutoIncFieldsNumberNewRecords) {
    TComponent owner(nullptr);
    auto* ds = new TMemDataSet(&owner);
    ds->GetFieldDefs().Add("ID", ftAutoInc);
    ds->GetFieldDefs().Add("Name", ftString, 10);
    ds->CreateDataSet();
    ds->AppendRecord({Variant::Null(), Variant("a")});
    ds->AppendRecord({Variant(10), Variant("b")});   // an explicit value is kept
    ds->AppendRecord({Variant::Null(), Variant("c")});
    EXPECT_EQ(ds->FieldByName("ID")->GetAsInteger(), 11);
    ds->First();
    EXPECT_EQ(ds->FieldByName("ID")->GetAsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("ID")->GetDataType(), ftAutoInc);
}

} // namespace

namespace {

TEST(MemDataSetLoading, ValuesAreConvertedOrNothingIsLoaded) {
    TComponent owner(nullptr);
    auto* ds = new TMemDataSet(&owner);
    ds->GetFieldDefs().Add("N", ftInteger);
    ds->GetFieldDefs().Add("D", ftDate);
    ds->LoadRecords({{Variant("12"), Variant::FromDate(45000.75)}});
    EXPECT_THROW(ds->LoadRecords({{Variant(1)}, {Variant("twelve")}}), EDatabaseError);
    EXPECT_THROW(ds->LoadRecords({{Variant(1), Variant(2), Variant(3)}}), EDatabaseError);
    ds->Open();
    EXPECT_EQ(ds->GetRecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("N")->GetAsVariant().VarType(), TVarType::varInteger);
    EXPECT_EQ(ds->FieldByName("D")->GetAsDateTime(), 45000.0);
}

} // namespace
