// What Register puts into the designer: the palette page with its bitmaps,
// the two property editors, and the grid's component editor with its verb.
#include "RegFixture.h"

#include "vcl/classes/Filer.h"

namespace regtest {
namespace {

using namespace vcl;
using namespace cwf;

// The page's buttons in order. A template class joins this list when it joins
// the package's palette table.
const std::vector<std::string> kPaletteOrder = {"TCrossweft",  "TcwfCalendar", "TcwfNumPad", "TcwfCalculator",
                                                 "TcwfBoolean", "TcwfGraphic", "TcwfMemo",    "TcwfParent"};

using RegisterTest = RegFixture;

TEST_F(RegisterTest, PalettePageHoldsTheComponentsInOrder) {
    std::vector<std::string> names;
    for (TClass c : GetPaletteClasses("Crossweft")) names.push_back(c->ClassName());
    EXPECT_EQ(names, kPaletteOrder);
    EXPECT_EQ(FindPalettePage(TcwfTemplate::StaticClass()), "");
    EXPECT_EQ(FindPalettePage(TcwfTemplateBase::StaticClass()), "");
}

TEST_F(RegisterTest, EveryButtonHasItsBitmapOnMagenta) {
    for (TClass c : GetPaletteClasses("Crossweft")) {
        SCOPED_TRACE(c->ClassName());
        TBitmap bitmap;
        ASSERT_TRUE(LoadPaletteBitmap(c, bitmap));
        EXPECT_EQ(bitmap.GetWidth(), 24);
        EXPECT_EQ(bitmap.GetHeight(), 24);
        EXPECT_EQ(bitmap.ScanLine(23)[0] & 0xFFFFFF, 0xFF00FFu);
    }
}

TEST_F(RegisterTest, ColumnPropertiesGetThePackagesEditors) {
    TcwfColumn* column = AddColumn("Customer");
    auto parentName = Editor({column}, "ParentName");
    ASSERT_TRUE(parentName);
    EXPECT_TRUE(dynamic_cast<TcwfParentNameProperty*>(parentName.get()));
    EXPECT_EQ(parentName->GetAttributes(), TPropertyAttributes{paValueList});
    auto templ = Editor({column}, "Template");
    ASSERT_TRUE(templ);
    EXPECT_TRUE(dynamic_cast<TcwfTemplateProperty*>(templ.get()));
    EXPECT_EQ(templ->GetAttributes(), (TPropertyAttributes{paMultiSelect, paValueList, paSortList, paRevertable}));
    // Other string properties of the column keep the standard editor.
    EXPECT_FALSE(dynamic_cast<TcwfParentNameProperty*>(Editor({column}, "FieldName").get()));
}

TEST_F(RegisterTest, UnregisteringTakesEverythingAway) {
    UnregisterGroup(group);
    group = 0;
    EXPECT_TRUE(GetPaletteClasses("Crossweft").empty());
    TcwfColumn* column = AddColumn("Customer");
    EXPECT_FALSE(dynamic_cast<TcwfParentNameProperty*>(Editor({column}, "ParentName").get()));
    EXPECT_FALSE(dynamic_cast<TcwfComponentEditor*>(GetComponentEditor(grid, designer.get()).get()));
}

TEST_F(RegisterTest, GridEditorHasOneVerbThatOpensTheColumnsEditor) {
    auto editor = GetComponentEditor(grid, designer.get());
    ASSERT_TRUE(dynamic_cast<TcwfComponentEditor*>(editor.get()));
    EXPECT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), "Co&lumns Editor...");
    EXPECT_EQ(editor->GetVerb(1), "");
    editor->ExecuteVerb(1);
    EXPECT_EQ(designer->GetCollectionEditorCount(), 0);

    editor->ExecuteVerb(0);
    TCollectionEditor* columns = designer->FindCollectionEditor(grid->GetColumns());
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->GetPropName(), "Columns");
    EXPECT_EQ(columns->GetCaption(), "Editing Crossweft1.Columns");
    editor->Edit();
    EXPECT_EQ(designer->GetCollectionEditorCount(), 1);
}

// Records the properties the walk offers before the component editor's own handling.
class TRecordingGridEditor : public TcwfComponentEditor {
public:
    using TcwfComponentEditor::TcwfComponentEditor;
    std::vector<std::string> Seen;

protected:
    void EditProperty(TPropertyEditor* PropertyEditor, bool& Continue, bool& FreeEditor) override {
        Seen.push_back(PropertyEditor->GetName());
        TcwfComponentEditor::EditProperty(PropertyEditor, Continue, FreeEditor);
    }
};

TEST_F(RegisterTest, TheWalkEndsAtColumns) {
    TRecordingGridEditor editor(grid, designer.get());
    editor.ExecuteVerb(0);
    ASSERT_FALSE(editor.Seen.empty());
    EXPECT_EQ(editor.Seen.back(), "Columns");
    EXPECT_GT(editor.Seen.size(), 1u);
}

TEST_F(RegisterTest, ColumnsEditorAddsAColumnForTheInspectorAndTheFormFile) {
    AddColumn("Customer");
    GetComponentEditor(grid, designer.get())->ExecuteVerb(0);
    TCollectionEditor* columns = designer->FindCollectionEditor(grid->GetColumns());
    auto* added = dynamic_cast<TcwfColumn*>(columns->Add());
    ASSERT_TRUE(added);
    EXPECT_EQ(designer->GetSelections(), TDesignerSelections{added});
    Editor(designer->GetSelections(), "FieldName")->SetValue("Amount");
    auto parentName = Editor(designer->GetSelections(), "ParentName");
    EXPECT_EQ(Values(*parentName), std::vector<std::string>{"Customer"});
    parentName->SetValue("Customer");
    EXPECT_TRUE(designer->GetModified());

    String text = WriteComponentToText(form);
    EXPECT_NE(text.find("ParentName = 'Customer'"), String::npos) << text;
    EXPECT_NE(text.find("FieldName = 'Amount'"), String::npos) << text;
}

} // namespace
} // namespace regtest
