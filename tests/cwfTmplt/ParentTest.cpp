// TcwfParent: the summary of a parent's children in painting, hints and the
// editor, over a banded grid whose columns nest.
#include <gtest/gtest.h>

#include <string>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "tests/cwfBands/GridOnForm.h"
#include "vcl/db/Fields.h"
#include "vcl/rtl/FormatSettings.h"
#include "vcl/win/Windows.h"

namespace parenttest {

using namespace vcl;
using namespace cwf;

// Columns in collection order:
//   P (parent of A, N, E), A, N (parent of C, D), C, D, E, Lone (a parent template, no children)
class ParentTest : public ::testing::Test, public cwftest::GridOnForm<TCrossweft> {
public:
    void SetUp() override {
        MakeForm(Classes::Bands, 20, 20, 700, 400, 900, 600);
        MakeData({"P", "A", "N", "C", "D", "E", "Lone"}, 20);
        MakeGrid(data, 8, 8, 660, 300);
        summary = new TcwfParent(form);
        P = AddColumn("P", 200);
        AddColumn("A", 60, 0, 1, "P");
        N = AddColumn("N", 60, 0, 1, "P");
        AddColumn("C", 60, 0, 1, "N");
        AddColumn("D", 60, 0, 1, "N");
        AddColumn("E", 60, 0, 1, "P");
        Lone = AddColumn("Lone", 80);
        for (TcwfColumn* c : {P, N, Lone}) c->SetTemplate(summary);
        Open(3, NamePlusNumber());
        Show();
    }
    void TearDown() override { Destroy(); }
    void SetText(const char* Field, const char* Text) {
        data->Edit();
        data->FieldByName(Field)->SetAsString(Text);
        data->Post();
    }

    TcwfParent* summary = nullptr;
    TcwfColumn* P = nullptr;
    TcwfColumn* N = nullptr;
    TcwfColumn* Lone = nullptr;
};

TEST_F(ParentTest, TheSummaryJoinsTheChildrenRecursively) {
    struct Case {
        const char* what;
        char separator;
        std::vector<std::pair<const char*, const char*>> texts;   // field, text
        const char* expected;
    };
    const Case cases[] = {
        {"nested parents", ',', {}, "(A1, (C1, D1), E1)"},
        {"another list separator", ';', {}, "(A1; (C1; D1); E1)"},
        {"an empty child keeps its place", ',', {{"A", ""}}, "(, (C1, D1), E1)"},
        {"a nested parent whose children are empty", ',', {{"C", ""}, {"D", ""}}, "(A1, , E1)"},
        {"every child empty", ',', {{"A", ""}, {"C", ""}, {"D", ""}, {"E", ""}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data->First();
        for (const auto& [field, text] : c.texts) SetText(field, text);
        TFormatSettings settings = FormatSettings();
        settings.ListSeparator = c.separator;
        FormatSettingsScope scope(settings);
        EXPECT_EQ(summary->GetText(P), c.expected);
        EXPECT_EQ(summary->DisplayText(P), c.expected);
        // The cell paints the summary; without one, the parent's own text.
        const std::string shown = summary->DisplayText(P).empty() ? data->FieldByName("P")->GetDisplayText()
                                                                  : summary->DisplayText(P);
        EXPECT_EQ(shown, *c.expected ? c.expected : "P1");
        for (const auto& [field, text] : c.texts) SetText(field, (std::string(field) + "1").c_str());
    }
}

TEST_F(ParentTest, AChildParentWithoutChildrenGivesItsOwnText) {
    // E becomes a parent-template column without children of its own.
    grid->GetAltColumn(5)->SetTemplate(summary);
    EXPECT_EQ(summary->GetText(P), "(A1, (C1, D1), E1)");
    // A child without a field adds an empty entry.
    grid->GetAltColumn(1)->SetFieldName("");
    EXPECT_EQ(summary->GetText(P), "(, (C1, D1), E1)");
}

TEST_F(ParentTest, SuitabilityHintAndEditor) {
    EXPECT_TRUE(summary->SuitableColumn(P));
    EXPECT_TRUE(summary->SuitableColumn(N));
    EXPECT_FALSE(summary->SuitableColumn(Lone));
    EXPECT_FALSE(summary->SuitableColumn(nullptr));
    EXPECT_EQ(summary->DisplayText(Lone), "");   // the grid shows Lone's own field
    EXPECT_EQ(summary->GetHint(P), "(A1, (C1, D1), E1)");
    summary->SetHint("Group");
    EXPECT_EQ(summary->GetHint(P), "Group");
    EXPECT_FALSE(summary->CanEditShow(P));
    P->SetButtonStyle(cbsEllipsis);
    EXPECT_TRUE(summary->CanEditShow(P));
    EXPECT_FALSE(summary->CanEditShow(nullptr));
}

TEST_F(ParentTest, TheEditorShowsTheSummaryAndNeverWritesIt) {
    P->SetButtonStyle(cbsEllipsis);
    P->SetExpanded(false);   // collapsed, the parent has cells of its own
    Lone->SetButtonStyle(cbsEllipsis);
    grid->SetFocus();
    grid->SetSelectedIndex(P->GetIndex());
    host->PressKey(VK_F2);
    TInplaceEdit* editor = grid->GetInplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->GetVisible());
    EXPECT_EQ(editor->GetText(), "(A1, (C1, D1), E1)");
    host->Type("x");      // read-only: typing changes nothing
    host->Char(13);       // Enter commits what there is
    host->PressKey(VK_DOWN);
    data->First();
    EXPECT_EQ(data->FieldByName("P")->GetAsString(), "P1");
    EXPECT_EQ(data->GetState(), dsBrowse);

    // Without a summary the editor edits the parent's own field as usual.
    grid->SetSelectedIndex(Lone->GetIndex());
    host->PressKey(VK_F2);
    ASSERT_TRUE(editor->GetVisible());
    EXPECT_EQ(editor->GetText(), "Lone1");
    EXPECT_FALSE(editor->GetReadOnly());
    host->PressKey(VK_END);
    host->Type("x");
    host->PressKey(VK_DOWN);
    data->First();
    EXPECT_EQ(data->FieldByName("Lone")->GetAsString(), "Lone1x");
}

} // namespace parenttest
