// The standard property editors: values set as text, written to a form file,
// read back into a new form and shown the same; refused texts; several
// components at once; sub-properties; value lists.
#include <algorithm>

#include "DesignFixture.h"
#include "vcl/classes/Filer.h"

namespace designtest {
namespace {

using namespace vcl;

struct RoundTrip {
    const char* Property;
    const char* Text;       // what the user types
    const char* Shown;      // GetValue afterwards, and after reloading
    const char* FormLine;   // what the form file holds
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.Property << " = " << c.Text; }

const RoundTrip kRoundTrips[] = {
    {"Count", "42", "42", "Count = 42"},
    {"Count", " -7 ", "-7", "Count = -7"},
    {"Big", "9000000000", "9000000000", "Big = 9000000000"},
    {"Active", "true", "True", "Active = True"},
    {"Shade", "SHDARK", "shDark", "Shade = shDark"},
    {"Sides", "[sdTop, sdBottom]", "[sdTop,sdBottom]", "Sides = [sdTop, sdBottom]"},
    {"Ratio", "2.5", "2.5", "Ratio = 2.5"},
    {"Ratio", "0.1", "0.1", "Ratio = 0.1"},
    {"Caption", "Hello, 'world'", "Hello, 'world'", "Caption = 'Hello, ''world'''"},
    {"Key", "Z", "Z", "Key = 'Z'"},
    {"Key", "#9", "#9", "Key = #9"},
    {"Key", "\xC3\xA9", "\xC3\xA9", "Key = '\xC3\xA9'"},
    {"Background", "clBtnFace", "clBtnFace", "Background = clBtnFace"},
    {"Background", "$00123456", "$00123456", "Background = 1193046"},
    {"Target", "target2", "Target2", "Target = Target2"},
};

class PropertyRoundTripTest : public DesignFixture, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PropertyRoundTripTest, SetShownWrittenAndReadBack) {
    const RoundTrip& c = GetParam();
    auto editor = Editor({sample}, c.Property);
    ASSERT_TRUE(editor);
    editor->SetValue(c.Text);
    EXPECT_EQ(editor->GetValue(), c.Shown);
    EXPECT_EQ(modified, 1);

    String text = WriteComponentToText(root);
    EXPECT_NE(text.find(c.FormLine), String::npos) << text;
    std::unique_ptr<TComponent> reloaded(ReadComponentFromText(text));
    TFormDesigner other(reloaded.get());
    auto* copy = reloaded->FindComponent("Sample1");
    ASSERT_TRUE(copy);
    auto again = Editor({copy}, c.Property, &other);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetValue(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropertyRoundTripTest, ::testing::ValuesIn(kRoundTrips));

struct Refused {
    const char* Property;
    const char* Text;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.Property << " = " << c.Text; }

const Refused kRefused[] = {
    {"Count", "abc"},       {"Count", "4294967296"}, {"Count", ""},        {"Big", "1e3"},
    {"Active", "yes"},      {"Shade", "shPurple"},   {"Sides", "[sdUp]"},  {"Ratio", "x1"},
    {"Key", "ab"},          {"Key", ""},             {"Key", "#-1"},       {"Background", "clNoSuchColour"},
    {"Target", "Missing"},  {"Target", "Other1"},    {"Target", "Form1"},  {"Look", "(TLook)"},
};

class PropertyRefusedTest : public DesignFixture, public ::testing::WithParamInterface<Refused> {};

TEST_P(PropertyRefusedTest, RaisesAndChangesNothing) {
    const Refused& c = GetParam();
    String before = WriteComponentToText(root);
    auto editor = Editor({sample}, c.Property);
    ASSERT_TRUE(editor);
    String shown = editor->GetValue();
    EXPECT_THROW(editor->SetValue(c.Text), EPropertyError);
    EXPECT_EQ(editor->GetValue(), shown);
    EXPECT_EQ(WriteComponentToText(root), before);
    EXPECT_EQ(modified, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PropertyRefusedTest, ::testing::ValuesIn(kRefused));

using PropertyEditorTest = DesignFixture;

TEST_F(PropertyEditorTest, ValueListsOfEnumerationBooleanColourAndComponent) {
    auto shade = Editor({sample}, "Shade");
    EXPECT_EQ(Values(*shade), (std::vector<std::string>{"shNone", "shLight", "shDark", "shBlack"}));
    EXPECT_TRUE(shade->GetAttributes().Contains(paValueList));
    EXPECT_EQ(Values(*Editor({sample}, "Active")), (std::vector<std::string>{"False", "True"}));
    auto colours = Values(*Editor({sample}, "Background"));
    EXPECT_NE(std::find(colours.begin(), colours.end(), "clWindow"), colours.end());
    EXPECT_NE(std::find(colours.begin(), colours.end(), "clFuchsia"), colours.end());
    // The form's components of the property's type, in component order: not
    // the other type, not the unnamed one, not the root.
    EXPECT_EQ(Values(*Editor({sample}, "Target")), (std::vector<std::string>{"Target1", "Target2"}));
}

TEST_F(PropertyEditorTest, EditStepsThroughTheValueList) {
    auto shade = Editor({sample}, "Shade");
    shade->Edit();
    EXPECT_EQ(shade->GetValue(), "shLight");
    shade->SetValue("shBlack");
    shade->Edit();
    EXPECT_EQ(shade->GetValue(), "shNone");
}

TEST_F(PropertyEditorTest, ComponentReferenceClearsWithEmptyTextAndFollowsRemoval) {
    auto target = Editor({sample}, "Target");
    target->SetValue("Target1");
    EXPECT_EQ(target->GetValue(), "Target1");
    target->SetValue("");
    EXPECT_EQ(sample->FTarget, nullptr);
    target->SetValue("Target2");
    root->FindComponent("Target2")->Free();
    EXPECT_EQ(target->GetValue(), "");
}

TEST_F(PropertyEditorTest, SetElementsAreSubPropertiesThatKeepTheOtherElements) {
    sample->FSides = TSides{sdLeft};
    auto sides = Editor({sample}, "Sides");
    ASSERT_TRUE(sides->GetAttributes().Contains(paSubProperties));
    auto elements = sides->GetProperties();
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0]->GetName(), "sdLeft");
    EXPECT_EQ(elements[0]->GetValue(), "True");
    elements[2]->SetValue("True");
    EXPECT_EQ(sides->GetValue(), "[sdLeft,sdRight]");
    elements[0]->SetValue("False");
    EXPECT_EQ(sides->GetValue(), "[sdRight]");
    EXPECT_THROW(elements[1]->SetValue("maybe"), EPropertyError);
    EXPECT_NE(WriteComponentToText(root).find("Sides = [sdRight]"), String::npos);
}

TEST_F(PropertyEditorTest, ClassPropertyEditsItsObjectsProperties) {
    auto look = Editor({sample}, "Look");
    EXPECT_EQ(look->GetValue(), "(TLook)");
    EXPECT_TRUE(look->GetAttributes().Contains(paSubProperties));
    auto parts = look->GetProperties();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->GetName(), "Size");
    parts[0]->SetValue("12");
    parts[1]->SetValue("Serif");
    String text = WriteComponentToText(root);
    EXPECT_NE(text.find("Look.Size = 12"), String::npos) << text;
    EXPECT_NE(text.find("Look.Face = 'Serif'"), String::npos) << text;
    EXPECT_EQ(modified, 2);
}

TEST_F(PropertyEditorTest, CollectionPropertyOpensTheCollectionEditorOnce) {
    auto rows = Editor({sample}, "Rows");
    EXPECT_EQ(rows->GetValue(), "(TOwnedCollection)");
    EXPECT_TRUE(rows->GetAttributes().Contains(paDialog));
    rows->Edit();
    rows->Edit();
    ASSERT_EQ(designer->GetCollectionEditorCount(), 1);
    TCollectionEditor* editor = designer->FindCollectionEditor(sample->FRows);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetCaption(), "Editing Sample1.Rows");
}

TEST_F(PropertyEditorTest, SeveralComponentsShareTheirCommonMultiSelectProperties) {
    auto* second = Make<TSampleChild>("Sample2");
    second->FCount = 5;
    auto list = GetComponentProperties({sample, second}, AllPropertyKinds(), designer.get());
    std::vector<std::string> names;
    for (auto& e : list) names.push_back(e->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "Count"), names.end());
    // Neither a collection nor the name can be edited for several components at once.
    EXPECT_EQ(std::find(names.begin(), names.end(), "Rows"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Name"), names.end());
    EXPECT_NE(Editor({sample}, "Name"), nullptr);

    auto count = Editor({sample, second}, "Count");
    EXPECT_FALSE(count->AllEqual());
    count->SetValue("7");
    EXPECT_TRUE(count->AllEqual());
    EXPECT_EQ(sample->FCount, 7);
    EXPECT_EQ(second->FCount, 7);
    EXPECT_EQ(modified, 1);
}

TEST_F(PropertyEditorTest, ASetterThatRaisesOnOneComponentLeavesAllAsTheyWere) {
    auto* second = Make<TSample>("Sample2");
    second->Limit = 50;
    sample->FCount = 3;
    second->FCount = 4;
    auto count = Editor({sample, second}, "Count");
    EXPECT_THROW(count->SetValue("100"), EConvertError);
    EXPECT_EQ(sample->FCount, 3);
    EXPECT_EQ(second->FCount, 4);
    EXPECT_EQ(modified, 0);
}

} // namespace
} // namespace designtest
