// The designer end to end (crossweft design --script ... --out ... --save, run
// through Main as the program runs it) and its parts over a designed form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/crossweft/Designer.h"
#include "apps/crossweft/Viewer.h"
#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTemplate.h"
#include "tests/apps/AppTestSupport.h"
#include "vcl/controls/Forms.h"
#include "vcl/designer/CollectionEditorWindow.h"
#include "vcl/designer/DesignSurface.h"
#include "vcl/designer/FormDesigner.h"
#include "vcl/designer/ObjectInspector.h"
#include "vcl/designer/Palette.h"
#include "vcl/designer/PaletteBar.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Messages.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {
namespace {

namespace fs = std::filesystem;
using namespace vcl;

std::string ReadFile(const fs::path& Name) {
    std::ifstream in(Name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Data(const char* Name) { return std::string(CW_SOURCE_DIR) + "/tests/apps/data/" + Name; }

struct TRun {
    int Code = -1;
    std::string Err;
};

// Err holds what Main wrote to its error stream, then what the process wrote
// to standard error meanwhile (an unanswered message box says itself there).
TRun Crossweft(const std::vector<std::string>& Args) {
    std::ostringstream out, err;
    TRun r;
    testing::internal::CaptureStderr();
    r.Code = Main(Args, out, err, [](const TViewerOptions&, const std::vector<std::string>&, std::ostream&) { return 99; });
    r.Err = err.str() + testing::internal::GetCapturedStderr();
    return r;
}

size_t Count(const std::string& Text, const std::string& What) {
    size_t n = 0;
    for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + 1)) ++n;
    return n;
}

class DesignerRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (SampleDatabasePath().empty()) GTEST_SKIP() << "the sample database was not built";
        dir = AppTestDir("designer") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
    }
    std::string File(const std::string& Name) const { return (dir / Name).string(); }
    std::string Script(const std::string& Text) const {
        std::ofstream(File("script.txt")) << Text;
        return File("script.txt");
    }
    fs::path dir;
};

// The main scenario, with undo and redo at its end: a grid placed from the
// palette, three columns by the columns editor, two made children of the
// third by ParentName's value list, a title dragged into a second band. What
// the viewer then shows of the saved file is what it shows of the same layout
// written by hand.
TEST_F(DesignerRun, AGridDesignedWithTheMouseIsSavedAndShownByTheViewer) {
    struct Case {
        const char* Name;
        const char* Tail;   // script lines after the scenario
        bool SecondBand;
    };
    const Case cases[] = {
        {"as designed", "", true},
        {"undone", "click 138 58\n", false},
        {"undone and redone", "click 138 58\nclick 192 58\n", true},
        {"undone twice, redone twice", "click 138 58\nclick 138 58\nclick 192 58\nclick 192 58\n", true},
    };
    const std::string scenario = ReadFile(Data("design-columns.script"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string saved = File(std::string(c.Name) + ".dfm");
        const TRun r = Crossweft({"design", "--form", Data("empty-form.dfm"), "--script", Script(scenario + c.Tail), "--out",
                            File("design.png"), "--save", saved});
        ASSERT_EQ(r.Code, ExitOk) << r.Err;
        const std::string text = ReadFile(saved);
        EXPECT_EQ(Count(text, "ParentName = 'id'"), 2u) << text;
        EXPECT_EQ(Count(text, "FieldName = "), 3u) << text;
        EXPECT_EQ(text.find("Band = 1") != std::string::npos, c.SecondBand) << text;
        EXPECT_NE(text.find("DataSource = ViewerSource"), std::string::npos) << text;
        EXPECT_EQ(text.find("ViewerConnection"), std::string::npos) << "unchanged fixed components are not written";
        if (!c.SecondBand) continue;
        ASSERT_EQ(Crossweft({"render", "--form", saved, "--out", File("saved.png"), "--size", "720x480"}).Code, ExitOk);
        ASSERT_EQ(Crossweft({"render", "--form", Data("designed-orders.dfm"), "--out", File("expected.png"), "--size", "720x480"}).Code,
                  ExitOk);
        const std::string a = ReadFile(File("saved.png")), b = ReadFile(File("expected.png"));
        const TSurface sa = DecodePng(reinterpret_cast<const uint8_t*>(a.data()), a.size());
        const TSurface sb = DecodePng(reinterpret_cast<const uint8_t*>(b.data()), b.size());
        ASSERT_EQ(sa.Width(), sb.Width());
        ASSERT_EQ(sa.Height(), sb.Height());
        int differing = 0;
        for (int y = 0; y < sa.Height(); ++y)
            for (int x = 0; x < sa.Width(); ++x) differing += sa.Pixel(x, y) != sb.Pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(DesignerRun, AFormSavedUnchangedIsItsFileAndADesignedOneReadsBackTheSame) {
    for (const std::string& form : {std::string(CW_SOURCE_DIR) + "/samples/orders.dfm", Data("empty-form.dfm")}) {
        SCOPED_TRACE(form);
        const std::string saved = File("saved.dfm");
        ASSERT_EQ(Crossweft({"design", "--form", form, "--out", File("d.png"), "--save", saved}).Code, ExitOk);
        EXPECT_EQ(ReadFile(saved), ReadFile(form));
    }
    const std::string first = File("first.dfm"), second = File("second.dfm");
    ASSERT_EQ(Crossweft({"design", "--form", Data("empty-form.dfm"), "--script", Script(ReadFile(Data("design-columns.script"))),
                   "--out", File("d.png"), "--save", first})
                  .Code,
              ExitOk);
    ASSERT_EQ(Crossweft({"design", "--form", first, "--out", File("d.png"), "--save", second}).Code, ExitOk);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

// Bad input opens nothing (no picture) and says what and where.
TEST_F(DesignerRun, AFormThatDoesNotReadOpensNothingAndSaysWhere) {
    std::ofstream(File("broken.dfm")) << "object F: TForm\n  Width = \nend\n";
    struct Case {
        std::string Form;
        std::vector<std::string> Said;
    };
    const Case cases[] = {
        {File("broken.dfm"), {"broken.dfm", "Line 4: 'end' expected"}},
        {Data("unknown-class.dfm"), {"unknown-class.dfm", "TNoSuchGrid"}},
        {File("missing.dfm"), {"missing.dfm", "no such form file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Form);
        fs::remove(File("d.png"));
        const TRun r = Crossweft({"design", "--form", c.Form, "--out", File("d.png")});
        EXPECT_EQ(r.Code, ExitFailure);
        for (const std::string& s : c.Said) EXPECT_NE(r.Err.find(s), std::string::npos) << s << " in " << r.Err;
        EXPECT_FALSE(fs::exists(File("d.png")));
    }
}

// The inspector's rows for the form (selected when the designer opens): Name
// at 138, Tag at 156. A value the property refuses is reported, the old one stays.
TEST_F(DesignerRun, ARefusedValueIsReportedAndTheOldOneStays) {
    struct Case {
        const char* Row;   // the y of the row
        const char* Typed;
        const char* Said;
        const char* Kept;
    };
    const Case cases[] = {
        {"138", "1bad", "1bad", "object OrdersForm: TForm"},   // the Name setter refuses it
        {"156", "abc", "abc", "object OrdersForm: TForm"},     // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::string saved = File("saved.dfm");
        const TRun r = Crossweft({"design", "--form", Data("empty-form.dfm"), "--out", File("d.png"), "--save", saved, "--script",
                            Script(std::string("click 200 ") + c.Row + "\ntype " + c.Typed + "\nkey enter\n")});
        EXPECT_EQ(r.Code, ExitOk) << r.Err;
        EXPECT_NE(r.Err.find("no answer came"), std::string::npos) << r.Err;   // the box, unanswered
        EXPECT_NE(r.Err.find(c.Said), std::string::npos) << r.Err;
        EXPECT_EQ(ReadFile(saved), ReadFile(Data("empty-form.dfm")));
    }
}

// A date column's Template from its value list, after the main scenario: the
// template is placed from its palette button, then order_date's Template row
// gets the drop-down's first value. The template is the palette's
// kDateTemplate class, else the first of its classes that suits a date column
// (skipped when the palette has none). Where things are is asked of a
// designer made in-process the same way, so the script follows the palette's
// order.
constexpr const char* kDateTemplate = "TcwfCalendar";

// Stands in for a date template while the palette has none: suits date fields.
class TDateStampTemplate : public cwf::TcwfTemplate {
    VCL_DECLARE_CLASS(TDateStampTemplate, cwf::TcwfTemplate)
public:
    explicit TDateStampTemplate(TComponent* AOwner) : cwf::TcwfTemplate(AOwner) {}
    bool SuitableColumn(TColumn* Column) override { return Column->GetField() && Column->GetField()->GetDataType() == ftDate; }
};
VCL_CLASS_INFO(TDateStampTemplate) {}

TEST_F(DesignerRun, ADateColumnTakesATemplateFromItsValueList) {
    TOffscreenHost host(DefaultDesignWidth, DefaultDesignHeight);
    // The package first, so the stand-in comes after its buttons.
    { TDesignerApp first(TViewerOptions{}, ""); }
    int standIn = 0;
    const auto ownTemplate = [&] {
        for (TClass c : GetPaletteClasses("Crossweft"))
            if (c->InheritsFrom(cwf::TcwfTemplate::StaticClass()) && c != TDateStampTemplate::StaticClass()) return;
        standIn = RunRegister([] { RegisterComponents("Crossweft", {TDateStampTemplate::StaticClass()}); });
    };
    ownTemplate();
    auto unregister = ScopeExit([&] {
        if (standIn) UnregisterGroup(standIn);
    });
    TViewerOptions o;
    o.Command = TCommand::Design;
    TDesignerApp app(o, "");
    app.Show(DefaultDesignWidth, DefaultDesignHeight);
    host.ProcessMessages();
    auto* grid = static_cast<cwf::TCrossweft*>(app.GetDesigner()->GetComponent("Crossweft1"));
    TColumn* date = nullptr;
    for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
        if (grid->GetColumns()->GetItem(i)->GetFieldName() == "order_date") date = grid->GetColumns()->GetItem(i);
    ASSERT_NE(date, nullptr);
    const std::vector<TClass> classes = GetPaletteClasses("Crossweft");
    int button = -1;
    String name;
    for (size_t i = 0; i < classes.size(); ++i) {
        if (!classes[i]->InheritsFrom(cwf::TcwfTemplate::StaticClass())) continue;
        auto* t = static_cast<cwf::TcwfTemplate*>(app.GetDesigner()->CreateComponent(classes[i]));
        const bool suits = t->SuitableColumn(date);
        if (suits && (button < 0 || SameText(classes[i]->ClassName(), kDateTemplate))) {
            button = int(i) + 1;   // 0 is the arrow
            name = t->GetName();
        }
    }
    ASSERT_GE(button, 0) << "no template on the palette suits a date column";
    // The new template's name on the designed form: the first of its class.
    name = name.substr(0, name.size() - 1) + "1";

    TPaletteBar* palette = app.GetPalette();
    const TRect b = palette->ButtonRect(button);
    const TPoint press = palette->ClientToScreen({(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
    app.GetDesigner()->SelectComponent(date);
    TObjectInspector* inspector = app.GetInspector();
    ASSERT_TRUE(inspector->ChooseRow("Template"));
    const TPoint row = inspector->ClientToScreen(
        {0, TObjectInspector::HeaderHeight + inspector->GetChosenRow() * TObjectInspector::RowHeight + 9});
    std::ostringstream tail;
    tail << "click " << press.X << " " << press.Y << "\n"
         << "click 900 540\n"                                       // the form, right of the icons
         << "click 1060 183\n"                                      // order_date in the columns editor
         << "click 200 " << row.Y << "\nclick 277 " << row.Y << "\n"   // its Template row, the drop-down
         << "click 160 " << row.Y + TObjectInspector::RowHeight << "\n";
    const std::string saved = File("template.dfm");
    const TRun r = Crossweft({"design", "--form", Data("empty-form.dfm"), "--script",
                              Script(ReadFile(Data("design-columns.script")) + tail.str()), "--out", File("d.png"),
                              "--save", saved});
    ASSERT_EQ(r.Code, ExitOk) << r.Err;
    const std::string text = ReadFile(saved);
    EXPECT_NE(text.find("object " + name + ": "), std::string::npos) << text;
    EXPECT_NE(text.find("Template = " + name), std::string::npos) << text;
    EXPECT_EQ(Count(text, "Template = "), 1u) << "only the date column took it";
}

// ---------------------------------------------------------------------------
// The parts, in-process
// ---------------------------------------------------------------------------

class DesignerParts : public ::testing::Test {
protected:
    void SetUp() override {
        if (SampleDatabasePath().empty()) GTEST_SKIP() << "the sample database was not built";
        TViewerOptions o;
        o.Command = TCommand::Design;
        app = std::make_unique<TDesignerApp>(o, (AppTestDir("designer") / "parts.dfm").string());
        app->Show(1280, 800);
        host.ProcessMessages();
    }
    TFormDesigner* Designer() const { return app->GetDesigner(); }
    TComponent* Find(const char* Name) const { return Designer()->GetComponent(Name); }
    TOffscreenHost host{1280, 800};
    std::unique_ptr<TDesignerApp> app;
};

TEST_F(DesignerParts, ThePaletteShowsWhatRegisterPutOnItsPage) {
    TPaletteBar* palette = app->GetPalette();
    ASSERT_FALSE(palette->GetPages().empty());
    EXPECT_EQ(palette->GetPage(), "Crossweft");
    EXPECT_EQ(palette->GetButtonCount(), 1 + int(GetPaletteClasses("Crossweft").size()));
}

TEST_F(DesignerParts, SeveralSelectedEditTheirCommonPropertiesTogether) {
    Designer()->CreateComponent(cwf::TCrossweft::StaticClass());
    TComponent* a = Find("Crossweft1");
    TComponent* b = Find("Crossweft2");
    ASSERT_TRUE(a && b);
    Designer()->SetSelections({a, b});
    TObjectInspector* inspector = app->GetInspector();
    EXPECT_FALSE(inspector->ChooseRow("Name")) << "no two components share a name";
    ASSERT_TRUE(inspector->ChooseRow("Width"));
    inspector->Apply("222");
    EXPECT_EQ(static_cast<TControl*>(a)->GetWidth(), 222);
    EXPECT_EQ(static_cast<TControl*>(b)->GetWidth(), 222);
    EXPECT_EQ(app->GetSurface()->GetHandleCount(), 16);
    EXPECT_TRUE(app->GetModified());
    // One step: undone, both are as they were.
    app->Undo();
    EXPECT_NE(static_cast<TControl*>(Find("Crossweft1"))->GetWidth(), 222);
}

TEST_F(DesignerParts, ClassPropertiesOpenIntoTheirParts) {
    Designer()->SelectComponent(Find("Crossweft1"));
    TObjectInspector* inspector = app->GetInspector();
    for (const char* path : {"Font", "Options", "AltColors"}) {
        SCOPED_TRACE(path);
        const int rows = inspector->GetRowCount();
        ASSERT_TRUE(inspector->ChooseRow(path));
        const int row = inspector->GetChosenRow();
        const TRect r = Bounds(0, TObjectInspector::HeaderHeight + row * TObjectInspector::RowHeight, 12, 12);
        TPoint p = inspector->ClientToScreen({r.Left + 6, r.Top + 8});
        host.Click(p.X, p.Y);
        EXPECT_GT(inspector->GetRowCount(), rows);
        EXPECT_EQ(inspector->GetRowPath(row + 1).rfind(std::string(path) + ".", 0), 0u) << inspector->GetRowPath(row + 1);
        host.Click(p.X, p.Y);
        EXPECT_EQ(inspector->GetRowCount(), rows);
    }
}

TEST_F(DesignerParts, DeleteTakesTheSelectionButNeverTheFixedComponents) {
    TForm* form = app->GetSession().GetForm();
    Designer()->SetSelections({Find("Crossweft1"), Find("ViewerTable")});
    host.PressKey(VK_DELETE, {});
    EXPECT_EQ(Find("Crossweft1"), nullptr);
    EXPECT_NE(Find("ViewerTable"), nullptr);
    EXPECT_EQ(Designer()->GetSelections(), TDesignerSelections{form});
    app->Undo();
    EXPECT_NE(Find("Crossweft1"), nullptr);
}

TEST_F(DesignerParts, ClosingWithUnsavedChangesAsks) {
    struct Case {
        int Answer;
        bool Closes;
        bool Saved;
    };
    for (const Case c : {Case{IDCANCEL, false, false}, Case{IDNO, true, false}, Case{IDYES, true, true}}) {
        SCOPED_TRACE(c.Answer);
        fs::remove(app->GetFileName());
        EXPECT_TRUE(app->CloseQuery()) << "nothing to ask about before a change";
        Designer()->SelectComponent(Find("Crossweft1"));
        app->GetInspector()->ChooseRow("Left");
        app->GetInspector()->Apply(IntToStr(static_cast<TControl*>(Find("Crossweft1"))->GetLeft() + 5));
        host.MessageBoxAnswers.push_back(c.Answer);
        EXPECT_EQ(app->CloseQuery(), c.Closes);
        EXPECT_EQ(fs::exists(app->GetFileName()), c.Saved);
        if (!c.Saved) app->Undo();
    }
}

// A press the grid takes (CM_DESIGNHITTEST) works the grid as at run time; any
// other press moves it. Either is one undo step.
TEST_F(DesignerParts, TheGridTakesItsOwnPressesAndTheSurfaceTheOthers) {
    auto* grid = static_cast<cwf::TCrossweft*>(Find("Crossweft1"));
    // Columns of its own, so the grid has titles to size.
    grid->GetColumns()->RebuildColumns();
    app->Record();
    host.ProcessMessages();
    TPoint taken{-1, -1}, left{-1, -1};
    for (int y = 0; y < 40 && taken.X < 0; ++y)
        for (int x = 20; x < grid->GetClientWidth() && taken.X < 0; ++x)
            if (grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(x, y)) == 1) taken = {x, y};
    ASSERT_GE(taken.X, 0) << "no sizing zone in the titles";
    for (int y = grid->GetClientHeight() / 2, x = 40; left.X < 0 && x < grid->GetClientWidth(); ++x)
        if (grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(x, y)) == 0) left = {x, y};
    struct Case {
        TPoint At;
        bool GridMoves;
    };
    for (const Case c : {Case{taken, false}, Case{left, true}}) {
        SCOPED_TRACE(c.GridMoves);
        grid = static_cast<cwf::TCrossweft*>(Find("Crossweft1"));
        const std::string before = app->GetSession().FormText();
        const int gridLeft = grid->GetLeft();
        const TPoint from = grid->ClientToScreen(c.At);
        host.MouseMove(from.X, from.Y);
        host.MouseDown(from.X, from.Y);
        for (int i = 1; i <= 6; ++i) host.MouseMove(from.X + 5 * i, from.Y + (c.GridMoves ? 0 : 2 * i));
        host.MouseUp(from.X + 30, from.Y + (c.GridMoves ? 0 : 12));
        host.ProcessMessages();
        EXPECT_NE(app->GetSession().FormText(), before);
        EXPECT_EQ(grid->GetLeft() != gridLeft, c.GridMoves);
        app->Undo();
        EXPECT_EQ(app->GetSession().FormText(), before);
        host.Advance(1000);
    }
}

TEST_F(DesignerParts, SaveAsAsksForTheFileAndWritesIt) {
    const fs::path target = AppTestDir("designer") / "saved-as.dfm";
    fs::remove(target);
    Designer()->SelectComponent(Find("Crossweft1"));
    app->GetInspector()->ChooseRow("Top");
    app->GetInspector()->Apply("33");
    app->AskSaveAs();
    host.ProcessMessages();
    ASSERT_NE(app->GetSaveAsWindow(), nullptr);
    host.PressKey('A', {ssCtrl});
    host.PressKey(VK_DELETE);
    host.Type(target.string());
    host.PressKey(VK_RETURN);
    host.ProcessMessages();
    ASSERT_TRUE(fs::exists(target));
    EXPECT_NE(ReadFile(target).find("Top = 33"), std::string::npos);
    EXPECT_EQ(app->GetFileName(), target.string());
    EXPECT_FALSE(app->GetModified());
    EXPECT_FALSE(app->GetSaveAsWindow()->GetVisible());
}

TEST_F(DesignerParts, AColumnChosenInTheColumnsEditorIsInTheInspector) {
    auto* grid = static_cast<cwf::TCrossweft*>(Find("Crossweft1"));
    Designer()->SelectComponent(grid);
    ASSERT_TRUE(app->GetInspector()->ChooseRow("Columns"));
    // The collection property's dialog: the columns editor.
    TObjectInspector* inspector = app->GetInspector();
    const int row = inspector->GetChosenRow();
    const TPoint button = inspector->ClientToScreen(
        {inspector->GetClientWidth() - 6, TObjectInspector::HeaderHeight + row * TObjectInspector::RowHeight + 8});
    host.Click(button.X, button.Y);
    TCollectionEditorWindow* window = app->GetCollectionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetList()->GetItems()->GetCount(), 0)
        << "default columns are not the user's: " << window->GetList()->GetItems()->GetStrings(0);
    const TPoint add = window->ClientToScreen({20, 12});   // the Add button
    host.Click(add.X, add.Y);
    host.Advance(1000);
    host.Click(add.X, add.Y);
    EXPECT_EQ(window->GetList()->GetItems()->GetCount(), 2);
    window->GetEditor()->Select(0);
    EXPECT_EQ(grid->GetColumns()->GetCount(), 2);
    EXPECT_EQ(Designer()->GetSelections(), TDesignerSelections{grid->GetColumns()->GetItem(0)});
    EXPECT_TRUE(inspector->ChooseRow("FieldName"));
    EXPECT_FALSE(inspector->ChooseRow("Name"));
    // An undo makes the form again; the editor comes back over the new grid.
    app->Undo();
    ASSERT_NE(app->GetCollectionWindow(), nullptr);
    EXPECT_EQ(app->GetCollectionWindow()->GetList()->GetItems()->GetCount(), 1);
    EXPECT_EQ(app->GetCollectionWindow()->GetEditor()->GetComponent(), Find("Crossweft1"));
}

} // namespace
} // namespace viewer
