// The value lists of a column's ParentName and Template.
#include "RegFixture.h"

#include "vcl/classes/Filer.h"

namespace regtest {
namespace {

using namespace vcl;
using namespace cwf;

struct Col {
    const char* Field;
    int Parent;   // column index of the parent, -1: none
};

struct ParentNameCase {
    const char* Label;
    std::vector<Col> Columns;
    int Edited;                          // the column whose list is asked for
    std::vector<std::string> Offered;
};

void PrintTo(const ParentNameCase& c, std::ostream* os) { *os << c.Label; }

const ParentNameCase kParentNames[] = {
    {"a parent offers none of its subtree", {{"A", -1}, {"B", 0}, {"C", 1}, {"D", -1}, {"E", -1}}, 0, {"D", "E"}},
    {"a child offers its parent but not its own child", {{"A", -1}, {"B", 0}, {"C", 1}, {"D", -1}, {"E", -1}}, 1, {"A", "D", "E"}},
    {"a grandchild gets every other column", {{"A", -1}, {"B", 0}, {"C", 1}, {"D", -1}, {"E", -1}}, 2, {"A", "B", "D", "E"}},
    {"a column without a field name is not offered", {{"A", -1}, {"", -1}, {"D", -1}}, 2, {"A"}},
    {"a name whose first column is a child is not offered", {{"A", -1}, {"B", 0}, {"B", -1}}, 0, {}},
    {"a name comes once, for its first column", {{"A", -1}, {"B", 0}, {"B", -1}}, 2, {"A", "B"}},
    {"names differing in case are one name", {{"Amount", -1}, {"AMOUNT", -1}, {"X", -1}}, 2, {"Amount"}},
    {"a column alone has nothing to offer", {{"A", -1}}, 0, {}},
};

class ParentNameListTest : public RegFixture, public ::testing::WithParamInterface<ParentNameCase> {};

TEST_P(ParentNameListTest, OffersExactlyTheNamesThatMakeAParent) {
    const ParentNameCase& c = GetParam();
    std::vector<TcwfColumn*> columns;
    for (const Col& col : c.Columns) {
        TcwfColumn* made = AddColumn(col.Field);
        if (col.Parent >= 0) made->SetParentColumn(columns[static_cast<size_t>(col.Parent)]);
        columns.push_back(made);
    }
    TcwfColumn* edited = columns[static_cast<size_t>(c.Edited)];
    auto editor = Editor({edited}, "ParentName");
    ASSERT_TRUE(editor);
    std::vector<std::string> offered = Values(*editor);
    EXPECT_EQ(offered, c.Offered);

    // Every offered name, once chosen, makes a column of that name the parent.
    TcwfColumn* original = edited->GetParentColumn();
    for (const std::string& name : offered) {
        SCOPED_TRACE(name);
        editor->SetValue(name);
        ASSERT_TRUE(edited->GetParentColumn());
        EXPECT_TRUE(SameText(edited->GetParentColumn()->GetFieldName(), name));
        edited->SetParentColumn(original);
    }
}

INSTANTIATE_TEST_SUITE_P(Hierarchies, ParentNameListTest, ::testing::ValuesIn(kParentNames));

// The same editor for a column that the platform nests below an object field.
class TNestedParentName : public TcwfParentNameProperty {
public:
    using TcwfParentNameProperty::TcwfParentNameProperty;
    int Depth = 1;

protected:
    int PlatformDepth(TcwfColumn*) const override { return Depth; }
};

using ValueListsTest = RegFixture;

TEST_F(ValueListsTest, SubColumnOfAnObjectFieldGetsNoParentNames) {
    AddColumn("A");
    TcwfColumn* b = AddColumn("B");
    TNestedParentName editor(designer.get(), 1);
    editor.SetPropEntry(0, b, GetPropInfo(b, "ParentName"));
    EXPECT_TRUE(Values(editor).empty());
    editor.Depth = 0;
    EXPECT_EQ(Values(editor), std::vector<std::string>{"A"});
}

TEST_F(ValueListsTest, ColumnWithoutACollectionGetsNoParentNames) {
    TcwfColumn loose(nullptr);
    loose.SetFieldName("Loose");
    TcwfParentNameProperty editor(designer.get(), 1);
    editor.SetPropEntry(0, &loose, GetPropInfo(&loose, "ParentName"));
    EXPECT_TRUE(Values(editor).empty());
}

TEST_F(ValueListsTest, ParentNameIsNotShownForSeveralColumns) {
    TcwfColumn* a = AddColumn("A");
    TcwfColumn* b = AddColumn("B");
    EXPECT_EQ(Editor({a, b}, "ParentName"), nullptr);
    EXPECT_NE(Editor({a, b}, "Template"), nullptr);
}

class TemplateListTest : public RegFixture {
protected:
    void SetUp() override {
        RegFixture::SetUp();
        customer = AddColumn("Customer");
        shipped = AddColumn("Shipped");
        amount = AddColumn("Amount");
        due = AddColumn("Due");
        unbound = AddColumn("");
        Make<TDateLikeTemplate>("Calendar1");
        Make<TNumberLikeTemplate>("Calculator1");
        Make<TDateLikeTemplate>("Calendar2");
        // Not of the property's type: a bare template link and a template of another form.
        Make<TcwfTemplateBase>("Plain1");
        elsewhere = new TDateLikeTemplate(nullptr);
        elsewhere->SetName("Calendar9");
    }
    void TearDown() override {
        delete elsewhere;
        RegFixture::TearDown();
    }
    template <class T>
    T* Make(const char* Name) {
        auto* t = new T(form);
        t->SetName(Name);
        return t;
    }
    std::vector<std::string> Offered(const TDesignerSelections& Columns) { return Values(*Editor(Columns, "Template")); }

    TcwfColumn *customer, *shipped, *amount, *due, *unbound;
    TDateLikeTemplate* elsewhere = nullptr;
};

TEST_F(TemplateListTest, OffersTheFormsTemplatesThatSuitTheColumn) {
    EXPECT_EQ(Offered({shipped}), (std::vector<std::string>{"Calendar1", "Calendar2"}));
    EXPECT_EQ(Offered({amount}), std::vector<std::string>{"Calculator1"});
    EXPECT_TRUE(Offered({customer}).empty());
    EXPECT_TRUE(Offered({unbound}).empty());
}

TEST_F(TemplateListTest, SeveralColumnsGetTheTemplatesThatSuitThemAll) {
    EXPECT_EQ(Offered({shipped, due}), (std::vector<std::string>{"Calendar1", "Calendar2"}));
    EXPECT_TRUE(Offered({shipped, amount}).empty());
}

TEST_F(TemplateListTest, ChosenTemplateIsStoredInTheFormFile) {
    auto editor = Editor({shipped, due}, "Template");
    editor->SetValue("Calendar2");
    EXPECT_EQ(shipped->GetTemplate(), form->FindComponent("Calendar2"));
    EXPECT_EQ(due->GetTemplate(), form->FindComponent("Calendar2"));
    EXPECT_EQ(editor->GetValue(), "Calendar2");
    EXPECT_THROW(editor->SetValue("Plain1"), EPropertyError);
    EXPECT_THROW(editor->SetValue("Calendar9"), EPropertyError);
    String text = WriteComponentToText(form);
    EXPECT_NE(text.find("Template = Calendar2"), String::npos) << text;
    editor->SetValue("");
    EXPECT_EQ(shipped->GetTemplate(), nullptr);
}

} // namespace
} // namespace regtest
