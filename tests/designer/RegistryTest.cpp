// Which editor the designer uses: the most specific registration wins, groups
// take their registrations away again; component editors by class.
#include "DesignFixture.h"

namespace designtest {
namespace {

using namespace vcl;

template <int N>
class TMarked : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
};
template <int N>
class TMarkedClass : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
};

struct Reg {
    enum Kind { StringType, LookType, FancyType } Type;
    TClass (*Class)();      // nullptr: any class
    const char* Name;       // "": any name
    int Editor;             // which TMarked<N> / TMarkedClass<N>
};

TPropertyEditorClass EditorOf(int N, bool ClassKind) {
    switch (N) {
    case 1: return ClassKind ? PropertyEditorClass<TMarkedClass<1>>() : PropertyEditorClass<TMarked<1>>();
    case 2: return ClassKind ? PropertyEditorClass<TMarkedClass<2>>() : PropertyEditorClass<TMarked<2>>();
    case 3: return ClassKind ? PropertyEditorClass<TMarkedClass<3>>() : PropertyEditorClass<TMarked<3>>();
    default: return nullptr;
    }
}

struct LookupCase {
    const char* Label;
    std::vector<Reg> Registrations;   // in registration order
    const char* Property;             // of a TSampleChild
    int Winner;                       // 0: none registered matches
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.Label; }

TClass Sample() { return TSample::StaticClass(); }
TClass SampleChild() { return TSampleChild::StaticClass(); }
TClass Target() { return TTarget::StaticClass(); }

const LookupCase kLookups[] = {
    {"name and class over type alone", {{Reg::StringType, Sample, "Caption", 1}, {Reg::StringType, nullptr, "", 2}}, "Caption", 1},
    {"name and class over a later type alone", {{Reg::StringType, nullptr, "", 2}, {Reg::StringType, Sample, "Caption", 1}}, "Caption", 1},
    {"name over class alone", {{Reg::StringType, Sample, "", 2}, {Reg::StringType, nullptr, "Caption", 1}}, "Caption", 1},
    {"descendant class over ancestor", {{Reg::StringType, SampleChild, "Caption", 1}, {Reg::StringType, Sample, "Caption", 2}}, "Caption", 1},
    {"descendant class over earlier ancestor", {{Reg::StringType, Sample, "Caption", 2}, {Reg::StringType, SampleChild, "Caption", 1}}, "Caption", 1},
    {"later over earlier", {{Reg::StringType, Sample, "Caption", 2}, {Reg::StringType, Sample, "Caption", 3}}, "Caption", 3},
    {"another class does not match", {{Reg::StringType, Target, "Caption", 1}}, "Caption", 0},
    {"another name does not match", {{Reg::StringType, Sample, "Title", 1}}, "Caption", 0},
    {"another type does not match", {{Reg::StringType, nullptr, "Count", 1}}, "Count", 0},
    {"a class type covers its descendants", {{Reg::LookType, nullptr, "", 1}}, "Fancy", 1},
    {"the closer class type wins", {{Reg::FancyType, nullptr, "", 2}, {Reg::LookType, nullptr, "", 1}}, "Fancy", 2},
    {"a descendant type does not cover its ancestor", {{Reg::FancyType, nullptr, "", 2}}, "Look", 0},
};

class EditorLookupTest : public DesignFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(EditorLookupTest, MostSpecificRegistrationWins) {
    const LookupCase& c = GetParam();
    int group = RunRegister([&] {
        for (const Reg& r : c.Registrations) {
            TPropType type = r.Type == Reg::StringType ? TypeInfoOf(tkString, "string")
                             : r.Type == Reg::LookType ? TypeInfoOf(TLook::StaticClass())
                                                       : TypeInfoOf(TFancyLook::StaticClass());
            RegisterPropertyEditor(type, r.Class ? r.Class() : nullptr, r.Name, EditorOf(r.Editor, r.Type != Reg::StringType));
        }
    });
    const TPropInfo* prop = GetPropInfo(TSampleChild::StaticClass(), c.Property);
    bool classKind = prop->Kind == tkClass;
    EXPECT_EQ(FindRegisteredEditor(prop, TSampleChild::StaticClass()), EditorOf(c.Winner, classKind));

    UnregisterGroup(group);
    EXPECT_EQ(FindRegisteredEditor(prop, TSampleChild::StaticClass()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rules, EditorLookupTest, ::testing::ValuesIn(kLookups));

using RegistryTest = DesignFixture;

TEST_F(RegistryTest, RegisteredEditorIsTheOneTheInspectorGets) {
    int group = RunRegister([] {
        RegisterPropertyEditor(TypeInfoOf(tkString, "string"), TSample::StaticClass(), "Caption",
                               PropertyEditorClass<TMarked<1>>());
    });
    EXPECT_TRUE(dynamic_cast<TMarked<1>*>(Editor({sample}, "Caption").get()));
    UnregisterGroup(group);
    auto standard = Editor({sample}, "Caption");
    EXPECT_FALSE(dynamic_cast<TMarked<1>*>(standard.get()));
    EXPECT_TRUE(dynamic_cast<TStringProperty*>(standard.get()));
}

TEST_F(RegistryTest, ARegisterThatRaisesLeavesNothingBehind) {
    const TPropInfo* caption = GetPropInfo(TSample::StaticClass(), "Caption");
    EXPECT_THROW(RunRegister([] {
                     RegisterPropertyEditor(TypeInfoOf(tkString, "string"), nullptr, "Caption",
                                            PropertyEditorClass<TMarked<1>>());
                     throw EDesignError("half way");
                 }),
                 EDesignError);
    EXPECT_EQ(FindRegisteredEditor(caption, TSample::StaticClass()), nullptr);
}

class TVerbs : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    int GetVerbCount() override { return 2; }
    String GetVerb(int Index) override { return Index == 0 ? "First" : "Second"; }
    void ExecuteVerb(int Index) override { Executed.push_back(Index); }
    std::vector<int> Executed;
};
class TOtherVerbs : public TVerbs {
public:
    using TVerbs::TVerbs;
};

TEST_F(RegistryTest, ComponentEditorOfTheNearestClassLaterOverEarlier) {
    auto* child = Make<TSampleChild>("Child1");
    int group = RunRegister([] {
        RegisterComponentEditor(TSample::StaticClass(), ComponentEditorClass<TVerbs>());
        RegisterComponentEditor(TComponent::StaticClass(), ComponentEditorClass<TOtherVerbs>());
    });
    auto forSample = GetComponentEditor(sample, designer.get());
    EXPECT_TRUE(dynamic_cast<TVerbs*>(forSample.get()) && !dynamic_cast<TOtherVerbs*>(forSample.get()));
    auto forChild = GetComponentEditor(child, designer.get());
    EXPECT_TRUE(dynamic_cast<TVerbs*>(forChild.get()) && !dynamic_cast<TOtherVerbs*>(forChild.get()));
    EXPECT_TRUE(dynamic_cast<TOtherVerbs*>(GetComponentEditor(root->FindComponent("Target1"), designer.get()).get()));

    int later = RunRegister([] { RegisterComponentEditor(TSample::StaticClass(), ComponentEditorClass<TOtherVerbs>()); });
    EXPECT_TRUE(dynamic_cast<TOtherVerbs*>(GetComponentEditor(sample, designer.get()).get()));

    UnregisterGroup(later);
    UnregisterGroup(group);
    auto standard = GetComponentEditor(sample, designer.get());
    EXPECT_TRUE(dynamic_cast<TDefaultEditor*>(standard.get()));
    EXPECT_EQ(standard->GetVerbCount(), 0);
}

TEST_F(RegistryTest, EditRunsTheFirstVerb) {
    TVerbs verbs(sample, designer.get());
    verbs.Edit();
    EXPECT_EQ(verbs.Executed, std::vector<int>{0});
}

// Records the walk; stops at StopAt and keeps the editor of KeepName.
class TWalker : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    std::vector<std::string> Seen;
    std::string StopAt, KeepName;
    TPropertyEditor* Kept = nullptr;

protected:
    void EditProperty(TPropertyEditor* Editor, bool& Continue, bool& FreeEditor) override {
        Seen.push_back(Editor->GetName());
        if (Editor->GetName() == KeepName) {
            FreeEditor = false;
            Kept = Editor;
        }
        if (Editor->GetName() == StopAt) Continue = false;
    }
};

TEST_F(RegistryTest, DefaultEditorWalksThePublishedPropertiesUntilToldToStop) {
    TWalker walker(sample, designer.get());
    walker.StopAt = "Ratio";
    walker.KeepName = "Shade";
    walker.Edit();
    EXPECT_EQ(walker.Seen, (std::vector<std::string>{"Name", "Tag", "Count", "Big", "Active", "Shade", "Sides", "Ratio"}));
    // The kept editor still works: it stays with the component editor.
    ASSERT_TRUE(walker.Kept);
    walker.Kept->SetValue("shDark");
    EXPECT_EQ(sample->FShade, shDark);
}

} // namespace
} // namespace designtest
