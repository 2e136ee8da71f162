// TDBGrid in form files, and the events and hooks a form's code uses.
#include "DBGridFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "vcl/classes/Filer.h"
#include "vcl/classes/FormText.h"
#include "vcl/graphics/ImgList.h"

using namespace vcl;

namespace gridtest {

TEST_F(DBGridTest, ReadsColumnsFromAFormFileAndWritesOnlyWhatIsSet) {
    RegisterClass<TDataSource>();
    const char* text =
        "object People: TForm\n"
        "  Left = 30\n"
        "  Top = 30\n"
        "  Width = 400\n"
        "  Height = 300\n"
        "  Caption = 'People'\n"
        "  object Src: TDataSource\n"
        "  end\n"
        "  object PeopleGrid: TDBGrid\n"
        "    Left = 4\n"
        "    Top = 4\n"
        "    Width = 360\n"
        "    Height = 220\n"
        "    DataSource = Src\n"
        "    Options = [dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs]\n"
        "    Columns = <\n"
        "      item\n"
        "        FieldName = 'Name'\n"
        "        Title.Caption = 'Customer'\n"
        "        Width = 120\n"
        "      end\n"
        "      item\n"
        "        Color = clYellow\n"
        "        FieldName = 'ID'\n"
        "      end>\n"
        "  end\n"
        "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text));
    auto* g = As<TDBGrid>(root->FindComponent("PeopleGrid"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetDataSource(), root->FindComponent("Src"));
    EXPECT_EQ(g->GetOptions(), (TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs}));
    TDBGridColumns* cols = g->GetColumns();
    ASSERT_EQ(cols->GetCount(), 2);
    EXPECT_EQ(cols->GetState(), csCustomized);
    EXPECT_EQ(cols->GetItem(0)->GetTitle()->GetCaption(), "Customer");
    EXPECT_EQ(cols->GetItem(0)->GetWidth(), 120);
    EXPECT_EQ(cols->GetItem(1)->GetColor(), clYellow);
    EXPECT_EQ(g->GetColCount(), 3);   // laid out after loading: two columns and the indicator
    EXPECT_EQ(g->GetColWidths(1), 120);

    // Written back: the set column values and nothing at its default; reading
    // that again writes the same text.
    String written = WriteComponentToText(root.get());
    EXPECT_NE(written.find("Title.Caption = 'Customer'"), String::npos) << written;
    EXPECT_NE(written.find("Color = clYellow"), String::npos) << written;
    EXPECT_NE(written.find("Width = 120"), String::npos) << written;
    EXPECT_EQ(written.find("ButtonStyle"), String::npos) << written;
    EXPECT_EQ(written.find("Alignment"), String::npos) << written;
    EXPECT_EQ(written.find("DropDownRows"), String::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written));
    auto* g2 = As<TDBGrid>(again->FindComponent("PeopleGrid"));
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->GetColumns()->GetItem(0)->GetWidth(), 120);
    EXPECT_EQ(g2->GetDataSource(), again->FindComponent("Src"));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
}

// A grid that follows its form's font writes no font of its own, so it still
// follows it after a reload; one with a font of its own keeps that font.
TEST_F(DBGridTest, AGridWritesItsFontOnlyWhenItHasItsOwn) {
    for (bool parentFont : {true, false}) {
        SCOPED_TRACE(parentFont);
        std::unique_ptr<TForm> f(new TForm(nullptr));
        f->SetName("Host");
        f->GetFont()->SetSize(14);
        auto* g = new TDBGrid(f.get());
        g->SetName("Grid");
        g->SetParent(f.get());
        if (!parentFont) g->GetFont()->SetSize(9);
        ASSERT_EQ(g->GetParentFont(), parentFont);
        const String written = WriteComponentToText(f.get());
        EXPECT_EQ(written.find("    Font.") != String::npos, !parentFont) << written;
        std::unique_ptr<TComponent> back(ReadComponentFromText(written));
        auto* g2 = As<TDBGrid>(back->FindComponent("Grid"));
        ASSERT_NE(g2, nullptr);
        EXPECT_EQ(g2->GetParentFont(), parentFont);
        EXPECT_EQ(g2->GetFont()->GetSize(), parentFont ? 14 : 9);
        EXPECT_EQ(WriteComponentToText(back.get()), written);
    }
}

// The designer's placing of non-visual components (as real forms hold it:
// DataSource1 at 136, 24) is read, written after their own properties, and
// kept through a round trip; positions a form file cannot hold are refused
// with the line.
TEST_F(DBGridTest, NonVisualComponentsKeepTheirDesignPositions) {
    RegisterClass<TDataSource>();
    RegisterClass<TImageList>();
    const char* text =
        "object Form1: TForm\n"
        "  object DataSource1: TDataSource\n"
        "    AutoEdit = False\n"
        "    Left = 136\n"
        "    Top = 24\n"
        "  end\n"
        "  object Images: TImageList\n"
        "    Left = -8\n"
        "  end\n"
        "  object Unplaced: TDataSource\n"
        "  end\n"
        "end\n";
    std::unique_ptr<TComponent> root(ReadComponentFromText(text));
    const struct {
        const char* Name;
        int Left, Top;
    } cases[] = {{"DataSource1", 136, 24}, {"Images", -8, 0}, {"Unplaced", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TComponent* comp = root->FindComponent(c.Name);
        ASSERT_NE(comp, nullptr);
        EXPECT_EQ(static_cast<int16_t>(comp->GetDesignInfo() & 0xFFFF), c.Left);
        EXPECT_EQ(static_cast<int16_t>(static_cast<uint32_t>(comp->GetDesignInfo()) >> 16), c.Top);
    }
    // The form's own lines come first; the components' come back as read.
    const String saved = WriteComponentToText(root.get());
    const String components = String(text).substr(String(text).find("  object DataSource1"));
    ASSERT_GE(saved.size(), components.size());
    EXPECT_EQ(saved.substr(saved.size() - components.size()), components) << saved;
    std::unique_ptr<TComponent> again(ReadComponentFromText(saved));
    EXPECT_EQ(WriteComponentToText(again.get()), saved);
    for (const char* bad : {"40000", "-32769"}) {
        SCOPED_TRACE(bad);
        try {
            std::unique_ptr<TComponent> r(
                ReadComponentFromText(std::string("object F: TForm\n  object S: TDataSource\n    Top = ") + bad + "\n  end\nend\n"));
            ADD_FAILURE() << "read";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.what()).find("Line 3:"), std::string::npos) << e.what();
        }
    }
}

// The placing of every data source and image list in the real-world forms,
// read and written back as the file has it.
TEST_F(DBGridTest, DesignPositionsOfRealFormsRoundTrip) {
    RegisterClass<TDataSource>();
    RegisterClass<TImageList>();
    const char* env = std::getenv("CW_SHARED_DIR");
    const std::filesystem::path dir = std::filesystem::path(env && *env ? env : CW_SHARED_DIR) / "testdata" / "forms";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared test data at " << dir;
    String components;   // the placed non-visual components of every file, as one form's text
    int count = 0;
    std::function<void(const TFormObject&)> collect = [&](const TFormObject& Node) {
        const bool isSource = SameText(Node.ClassName, "TDataSource");   // Lazarus files also spell it TDatasource
        if (isSource || SameText(Node.ClassName, "TImageList")) {
            String lines;
            for (const TFormProperty& p : Node.Properties)
                if ((SameText(p.Name, "Left") || SameText(p.Name, "Top")) && p.Value.Kind == fvInteger)
                    lines += "    " + String(SameText(p.Name, "Left") ? "Left" : "Top") + " = " + IntToStr(p.Value.Integer) + "\n";
            if (!lines.empty())
                components += "  object N" + IntToStr(count++) + (isSource ? ": TDataSource\n" : ": TImageList\n") + lines + "  end\n";
        }
        for (const TFormObject& child : Node.Children) collect(child);
    };
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const String ext = entry.path().extension().string();
        if (ext != ".dfm" && ext != ".lfm") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        collect(ParseForm(text.str()));
    }
    ASSERT_GT(count, 0);
    std::unique_ptr<TComponent> root(ReadComponentFromText("object F: TForm\n" + components + "end\n"));
    const String saved = WriteComponentToText(root.get());
    ASSERT_GE(saved.size(), components.size() + 4);
    EXPECT_EQ(saved.substr(saved.size() - components.size() - 4), components + "end\n");
}

TEST_F(DBGridTest, ColumnEventsFireAroundAColumnChange) {
    Load(5);
    grid->SetOnColEnter([this](TObject*) { log.push_back("enter " + std::to_string(grid->GetSelectedIndex())); });
    grid->SetOnColExit([this](TObject*) { log.push_back("exit " + std::to_string(grid->GetSelectedIndex())); });
    grid->SetFocus();
    host->PressKey(VK_RIGHT);
    host->PressKey(VK_TAB);
    host->PressKey(VK_TAB);        // the last column: on to the next record's first
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"exit 0", "enter 1", "exit 1", "enter 2", "exit 2", "enter 0"}));
    grid->SetSelectedField(data->FieldByName("Price"));
    EXPECT_EQ(grid->GetSelectedIndex(), 2);
    EXPECT_EQ(grid->GetSelectedField(), data->FieldByName("Price"));
}

TEST_F(DBGridTest, DrawEventsSeeEveryVisibleCellWithItsRecord) {
    Load(3);
    std::vector<std::string> drawn;
    grid->SetOnDrawColumnCell([&](TObject*, const TRect&, int DataCol, TColumn* Column, TGridDrawState) {
        if (DataCol == 1) drawn.push_back(Column->GetField()->GetAsString());
    });
    int dataCells = 0;
    grid->SetOnDrawDataCell([&](TObject*, const TRect&, TField*, TGridDrawState) { ++dataCells; });
    grid->Invalidate();
    host->ProcessMessages();
    EXPECT_EQ(drawn, (std::vector<std::string>{"Name1", "Name2", "Name3"}));
    EXPECT_EQ(dataCells, 9);
    EXPECT_EQ(CurrentId(), 1);   // painting put the current record back

    // Customized columns: only the column event.
    grid->GetColumns()->SetState(csCustomized);
    drawn.clear();
    dataCells = 0;
    grid->Invalidate();
    host->ProcessMessages();
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(dataCells, 0);
}

TEST_F(DBGridTest, CtrlDeleteAsksFirst) {
    Load(4);
    grid->SetFocus();
    host->PressKey(VK_DOWN);
    // The question is a window the user answers with the keys: No (Escape),
    // Yes (its access key), and nobody (the safe No).
    int asked = 0;
    auto answer = [&](auto press) {
        host->ModalInput.push_back([&, press] {
            ++asked;
            EXPECT_NE(Screen->GetActiveForm(), grid->GetParent());
            press();
        });
    };
    answer([&] { host->PressKey(VK_ESCAPE); });
    host->PressKey(VK_DELETE, {ssCtrl});
    EXPECT_EQ(data->GetRecordCount(), 4);
    EXPECT_EQ(asked, 1);
    host->PressKey(VK_DELETE, {ssCtrl});   // nothing queued: the safe answer
    EXPECT_EQ(data->GetRecordCount(), 4);
    answer([&] { host->Type("y"); });
    host->PressKey(VK_DELETE, {ssCtrl});
    EXPECT_EQ(data->GetRecordCount(), 3);
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(asked, 2);
    // Without dgConfirmDelete nothing is asked.
    grid->SetOptions(grid->GetOptions() - dgConfirmDelete);
    host->PressKey(VK_DELETE, {ssCtrl});
    EXPECT_EQ(data->GetRecordCount(), 2);
    EXPECT_EQ(asked, 2);
}

TEST_F(DBGridTest, RowSelectHighlightsTheWholeRecord) {
    Load(5);
    grid->SetOptions(grid->GetOptions() + dgRowSelect);
    grid->SetFocus();
    host->PressKey(VK_DOWN);
    host->ProcessMessages();
    for (int c = 1; c < grid->GetColCount(); ++c) {
        TPoint m = Mid(c, 2);
        EXPECT_EQ(PixelAt(grid->CellRect(c, 2).Left + 1, m.Y), ColorToPixel(clHighlight)) << "column " << c;
    }
    TPoint other = Mid(1, 1);
    EXPECT_EQ(PixelAt(grid->CellRect(1, 1).Left + 1, other.Y), ColorToPixel(clWindow));
    host->PressKey(VK_F2);
    EXPECT_FALSE(grid->GetEditorMode() && grid->GetInplaceEditor() && grid->GetInplaceEditor()->GetVisible());
}

} // namespace gridtest

namespace gridtest {

class ButtonGrid : public TDBGrid {
public:
    using TDBGrid::TDBGrid;
    void PressEditButton() { EditButtonClick(); }
};

TEST_F(DBGridTest, EditButtonClickFiresItsEvent) {
    auto* g = new ButtonGrid(form);
    int clicks = 0;
    g->SetOnEditButtonClick([&](TObject* Sender) { EXPECT_EQ(Sender, g); ++clicks; });
    g->PressEditButton();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DBGridTest, OnKeyDownFiresOnceAndMayTakeTheKey) {
    Load(5);
    int calls = 0;
    grid->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState) {
        ++calls;
        if (Key == VK_UP) Key = 0;   // taken: the grid does not move
    });
    grid->SetFocus();
    host->PressKey(VK_DOWN);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CurrentId(), 2);
    host->PressKey(VK_UP);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(CurrentId(), 2);
}

TEST_F(DBGridTest, MultiSelectCollectsRecordsWithCtrlClick) {
    Load(6);
    grid->SetOptions(grid->GetOptions() + dgMultiSelect);
    ClickCell(1, 2);
    TPoint p = Mid(1, 4);
    TPoint s = At(p.X, p.Y);
    host->Click(s.X, s.Y, mbLeft, {ssCtrl});
    EXPECT_EQ(CurrentId(), 4);
    EXPECT_EQ(grid->GetSelectedRows()->GetCount(), 2);
    EXPECT_TRUE(grid->GetSelectedRows()->GetCurrentRowSelected());
    host->Advance(1000);                        // not a double click
    host->Click(s.X, s.Y, mbLeft, {ssCtrl});   // again: out of the selection
    EXPECT_EQ(grid->GetSelectedRows()->GetCount(), 1);
    ClickCell(1, 5);                            // a plain click starts over
    EXPECT_EQ(grid->GetSelectedRows()->GetCount(), 1);
    grid->SetOptions(grid->GetOptions() - dgMultiSelect);
    EXPECT_EQ(grid->GetSelectedRows()->GetCount(), 0);
}

TEST_F(DBGridTest, AlwaysShowEditorKeepsTheEditorOnTheCurrentCell) {
    Load(5);
    grid->SetOptions(grid->GetOptions() + dgAlwaysShowEditor);
    grid->SetFocus();
    host->ProcessMessages();
    ASSERT_NE(grid->GetInplaceEditor(), nullptr);
    EXPECT_TRUE(grid->GetInplaceEditor()->GetVisible());
    host->PressKey(VK_DOWN);
    EXPECT_TRUE(grid->GetInplaceEditor()->GetVisible());
    EXPECT_EQ(grid->GetInplaceEditor()->GetText(), "2");
    EXPECT_EQ(grid->GetInplaceEditor()->GetBoundsRect(), grid->CellRect(1, 2));
}

TEST_F(DBGridTest, WithoutDefaultDrawingOnlyTheEventsPaint) {
    Load(3);
    grid->SetDefaultDrawing(false);
    int cells = 0;
    grid->SetOnDrawColumnCell([&](TObject* Sender, const TRect& R, int DataCol, TColumn* Column, TGridDrawState State) {
        ++cells;
        auto* g = static_cast<TCustomDBGrid*>(Sender);
        if (DataCol == 1) {
            g->GetCanvas()->GetBrush()->SetColor(clLime);
            g->DefaultDrawColumnCell(R, DataCol, Column, State);
        }
    });
    grid->Invalidate();
    host->ProcessMessages();
    EXPECT_EQ(cells, 9);
    TPoint name = Mid(2, 1);
    EXPECT_EQ(PixelAt(grid->CellRect(2, 1).Right - 2, name.Y), ColorToPixel(clLime));
}

TEST_F(DBGridTest, LeavingTheGridDropsAnUntouchedInsert) {
    Load(3);
    auto* other = new TEdit(form);
    other->SetParent(form);
    other->SetBounds(8, 264, 100, 21);
    grid->SetFocus();
    host->PressKey(VK_INSERT);
    ASSERT_EQ(data->GetState(), dsInsert);
    other->SetFocus();
    host->ProcessMessages();
    EXPECT_EQ(data->GetState(), dsBrowse);
    EXPECT_EQ(data->GetRecordCount(), 3);
}

TEST_F(DBGridTest, AbsurdColumnWidthsInAFormFileAreRefusedWithTheirLine) {
    for (const char* width : {"2147483647", "-2", "40000"}) {
        SCOPED_TRACE(width);
        const std::string text = std::string("object G: TDBGrid\n  Columns = <\n    item\n      FieldName = 'Name'\n      Width = ") +
                                 width + "\n    end>\nend\n";
        try {
            std::unique_ptr<TComponent> root(ReadComponentFromText(text));
            ADD_FAILURE() << "read a column " << width << " pixels wide";
        } catch (const EReadError& e) {
            EXPECT_NE(std::string(e.Message).find("Line 5"), std::string::npos) << e.Message;
            EXPECT_NE(std::string(e.Message).find("Column width"), std::string::npos) << e.Message;
        }
    }
}

} // namespace gridtest
