// The form designer: names and lookups by type, creating and deleting
// components, the selection following removals, the collection editor.
#include "DesignFixture.h"

namespace designtest {
namespace {

using namespace vcl;

using FormDesignerTest = DesignFixture;

TEST_F(FormDesignerTest, ComponentsOfATypeByNameInComponentOrder) {
    std::vector<std::string> targets, all;
    designer->GetComponentNames(TypeInfoOf(TTarget::StaticClass()), [&](const String& S) { targets.push_back(S); });
    designer->GetComponentNames(TypeInfoOf(TComponent::StaticClass()), [&](const String& S) { all.push_back(S); });
    EXPECT_EQ(targets, (std::vector<std::string>{"Target1", "Target2"}));
    EXPECT_EQ(all, (std::vector<std::string>{"Sample1", "Target1", "Other1", "Target2"}));
    EXPECT_EQ(designer->GetComponent("OTHER1"), root->FindComponent("Other1"));
    EXPECT_EQ(designer->GetComponent("form1"), root);
    EXPECT_EQ(designer->GetComponent("Nobody"), nullptr);
    EXPECT_EQ(designer->GetComponent(""), nullptr);
    EXPECT_TRUE(root->GetComponentState().Contains(csDesigning));
    EXPECT_TRUE(sample->GetComponentState().Contains(csDesigning));
}

TEST_F(FormDesignerTest, ATypeNamedMoreNarrowlyThanItsClassTakesOnlyThatNamedLine) {
    TPropType narrow = TypeInfoOf(TComponent::StaticClass());
    narrow.Name = "TTarget";
    std::vector<std::string> names;
    designer->GetComponentNames(narrow, [&](const String& S) { names.push_back(S); });
    EXPECT_EQ(names, (std::vector<std::string>{"Target1", "Target2"}));
}

TEST_F(FormDesignerTest, CreatedComponentsGetTheFirstFreeNameAndTheSelection) {
    Make<TTarget>("Target3");
    TComponent* a = designer->CreateComponent(TTarget::StaticClass());
    TComponent* b = designer->CreateComponent(TSample::StaticClass());
    EXPECT_EQ(a->GetName(), "Target4");
    EXPECT_EQ(b->GetName(), "Sample2");
    EXPECT_EQ(a->GetOwner(), root);
    EXPECT_TRUE(a->GetComponentState().Contains(csDesigning));
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{b});
    EXPECT_EQ(modified, 2);
    EXPECT_THROW(designer->CreateComponent(TLook::StaticClass()), EDesignError);
}

TEST_F(FormDesignerTest, DeleteSelectionFreesSelectedComponentsButNeverTheRoot) {
    TComponent* target = root->FindComponent("Target1");
    designer->SetSelections({sample, target, root});
    designer->DeleteSelection();
    EXPECT_EQ(root->FindComponent("Sample1"), nullptr);
    EXPECT_EQ(root->FindComponent("Target1"), nullptr);
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{root});
    EXPECT_EQ(modified, 1);
    designer->DeleteSelection();
    EXPECT_EQ(modified, 1);
}

TEST_F(FormDesignerTest, AComponentFreedByCodeLeavesTheSelectionWithItsItems) {
    auto* row = sample->FRows->Add();
    TComponent* target = root->FindComponent("Target2");
    designer->SetSelections({row, target});
    int changes = 0;
    designer->OnSelectionChanged = [&] { ++changes; };
    sample->Free();
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{target});
    EXPECT_EQ(changes, 1);
    delete target;
    EXPECT_TRUE(designer->GetSelections().empty());
}

TEST_F(FormDesignerTest, CollectionEditorAddsMovesSelectsAndDeletes) {
    TCollectionEditor* editor = designer->ShowCollectionEditor(sample, sample->FRows, "Rows");
    auto* first = static_cast<TRow*>(editor->Add());
    first->FCaption = "First";
    auto* second = static_cast<TRow*>(editor->Add());
    second->FCaption = "Second";
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{second});
    EXPECT_EQ(editor->GetSelectedIndex(), 1);
    EXPECT_EQ(editor->GetItemText(0), "0 - First");

    editor->Move(1, 0);
    EXPECT_EQ(editor->GetItemText(0), "0 - Second");
    EXPECT_EQ(editor->GetSelectedIndex(), 0);

    editor->Select(1);
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{first});
    // The inspector then edits the item itself.
    auto caption = Editor(designer->GetSelections(), "Caption");
    caption->SetValue("Renamed");
    EXPECT_EQ(first->FCaption, "Renamed");

    editor->Delete(1);
    EXPECT_TRUE(designer->GetSelections().empty());
    EXPECT_EQ(editor->GetItemCount(), 1);
    EXPECT_THROW(editor->Delete(5), EListError);
    EXPECT_THROW(editor->Move(0, 3), EListError);
    EXPECT_EQ(modified, 5);   // two adds, a move, the caption, a delete

    editor->Select(-1);
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{sample});
}

TEST_F(FormDesignerTest, CollectionEditorClosesWhenItsComponentGoes) {
    designer->ShowCollectionEditor(sample, sample->FRows, "Rows");
    ASSERT_EQ(designer->GetCollectionEditorCount(), 1);
    sample->Free();
    EXPECT_EQ(designer->GetCollectionEditorCount(), 0);
}

TEST_F(FormDesignerTest, TheRootGoingLeavesAnEmptyDesigner) {
    designer->SelectComponent(sample);
    delete root;
    root = nullptr;
    EXPECT_EQ(designer->GetRoot(), nullptr);
    EXPECT_TRUE(designer->GetSelections().empty());
    EXPECT_THROW(designer->CreateComponent(TTarget::StaticClass()), EDesignError);
}

} // namespace
} // namespace designtest
