// Forms with these controls round-trip through the form-file reader and writer,
// which work only through the published-property registry.
#include "ControlsFixture.h"

#include "vcl/classes/Filer.h"
#include "vcl/classes/FormText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace vcl::test {
namespace {

const char* const kForm = R"(object DialogForm: TForm
  Left = 120
  Top = 80
  Width = 300
  Height = 200
  Caption = 'Order'
  Color = clBtnFace
  ShowHint = True
  object TitleLabel: TLabel
    Left = 8
    Top = 8
    Caption = 'Customer:'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object CustomerEdit: TEdit
    Left = 80
    Top = 4
    Width = 150
    Height = 21
    MaxLength = 20
    TabOrder = 0
    Text = 'ACME'
  end
  object ItemList: TListBox
    Left = 80
    Top = 30
    Width = 150
    Height = 60
    Items.Strings = (
      'Bolts'
      'Nuts')
    TabOrder = 1
  end
  object GoButton: TSpeedButton
    Left = 80
    Top = 96
    Width = 60
    Height = 22
    Caption = 'Go'
    Margin = 2
  end
  object DueCalendar: TMonthCalendar
    Left = 8
    Top = 120
    FirstDayOfWeek = dowMonday
    WeekNumbers = True
    CalColors.TitleBackColor = clMaroon
    TabOrder = 2
  end
end
)";

TEST_F(ControlsTest, FormFileCreatesControlsWithTheirProperties) {
    TComponent* root = ReadComponentFromText(kForm);
    auto* f = dynamic_cast<TForm*>(root);
    ASSERT_NE(f, nullptr);
    auto cleanup = std::unique_ptr<TForm, void (*)(TForm*)>(f, [](TForm* x) { x->Free(); });
    EXPECT_EQ(f->GetCaption(), "Order");
    auto* e = dynamic_cast<TEdit*>(f->FindComponent("CustomerEdit"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetParent(), f);
    EXPECT_EQ(e->GetText(), "ACME");
    EXPECT_EQ(e->GetMaxLength(), 20);
    EXPECT_TRUE(e->GetShowHint());   // from the form through ParentShowHint
    auto* l = dynamic_cast<TListBox*>(f->FindComponent("ItemList"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetItems()->GetCommaText(), "Bolts,Nuts");
    auto* b = dynamic_cast<TSpeedButton*>(f->FindComponent("GoButton"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetMargin(), 2);
    auto* c = dynamic_cast<TMonthCalendar*>(f->FindComponent("DueCalendar"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetFirstDayOfWeek(), dowMonday);
    EXPECT_TRUE(c->GetWeekNumbers());
    EXPECT_EQ(c->GetCalColors()->GetTitleBackColor(), clMaroon);
    auto* t = dynamic_cast<TLabel*>(f->FindComponent("TitleLabel"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_GT(t->GetWidth(), 0);   // AutoSize after loading

    String text = WriteComponentToText(f);
    EXPECT_NE(text.find("object CustomerEdit: TEdit"), String::npos);
    EXPECT_NE(text.find("MaxLength = 20"), String::npos);
    EXPECT_NE(text.find("FirstDayOfWeek = dowMonday"), String::npos);
    EXPECT_EQ(text.find("AutoSelect"), String::npos);   // defaults are not written
    TComponent* again = ReadComponentFromText(text);
    auto cleanup2 = std::unique_ptr<TComponent, void (*)(TComponent*)>(again, [](TComponent* x) { x->Free(); });
    auto* e2 = dynamic_cast<TEdit*>(again->FindComponent("CustomerEdit"));
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->GetText(), "ACME");
}

TEST_F(ControlsTest, FormFileWithAnUnknownPropertyFails) {
    const char* bad = "object F: TForm\n  object E: TEdit\n    Colour = clRed\n  end\nend\n";
    EXPECT_THROW(ReadComponentFromText(bad), EReadError);
}

// Regression: a form file naming its ActiveControl failed to load, since the
// form being read is not shown and its controls cannot take the focus yet.
TEST_F(ControlsTest, FormFileActiveControlIsFocusedWhenTheFormShows) {
    const char* text = "object F: TForm\n  ActiveControl = E2\n  object E1: TEdit\n    TabOrder = 0\n  end\n"
                       "  object E2: TEdit\n    Top = 30\n    TabOrder = 1\n  end\nend\n";
    std::unique_ptr<TComponent, void (*)(TComponent*)> root(ReadComponentFromText(text),
                                                           [](TComponent* x) { x->Free(); });
    auto* f = dynamic_cast<TForm*>(root.get());
    ASSERT_NE(f, nullptr);
    auto* e2 = dynamic_cast<TEdit*>(f->FindComponent("E2"));
    EXPECT_EQ(f->GetActiveControl(), e2);
    f->Show();
    host->ProcessMessages();
    EXPECT_TRUE(e2->Focused());
    // Outside loading the check stays: a hidden control is refused.
    e2->SetVisible(false);
    EXPECT_THROW(f->SetActiveControl(e2), EInvalidOperation);
}

using FormPtr = std::unique_ptr<TComponent, void (*)(TComponent*)>;
FormPtr ReadForm(const String& Text) { return FormPtr(ReadComponentFromText(Text), [](TComponent* x) { x->Free(); }); }

// Edits E1, E2, E3 in creation order with the TabOrder lines given ("" for none).
String ThreeEdits(const char* const (&Orders)[3]) {
    String text = "object F: TForm\n";
    for (int i = 0; i < 3; ++i) {
        text += "  object E" + IntToStr(i + 1) + ": TEdit\n";
        if (*Orders[i]) text += String("    TabOrder = ") + Orders[i] + "\n";
        text += "  end\n";
    }
    return text + "end\n";
}

// Tab orders are applied once every control is read: orders that run against
// the creation order come back as written, and the file writes back the same.
TEST_F(ControlsTest, FormFileTabOrdersAreAppliedWhenLoadingEnds) {
    const struct {
        const char* Orders[3];
        int Expected[3];
    } cases[] = {
        {{"2", "1", "0"}, {2, 1, 0}},
        {{"1", "2", "0"}, {1, 2, 0}},
        {{"2", "", "1"}, {2, 0, 1}},    // one without: the place left
        {{"0", "0", "9"}, {0, 1, 2}},   // a clash and one past the end: in creation order
    };
    for (const auto& c : cases) {
        const String text = ThreeEdits(c.Orders);
        SCOPED_TRACE(text);
        FormPtr root = ReadForm(text);
        for (int i = 0; i < 3; ++i) {
            auto* e = dynamic_cast<TEdit*>(root->FindComponent("E" + IntToStr(i + 1)));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->GetTabOrder(), c.Expected[i]) << "E" << i + 1;
        }
        const String saved = WriteComponentToText(root.get());
        EXPECT_EQ(WriteComponentToText(ReadForm(saved).get()), saved);
    }
}

// The tab orders of real-world forms: every group of siblings whose TabOrder
// values are a permutation, rebuilt as edits in the file's creation order,
// loads with the orders the file gives.
TEST_F(ControlsTest, FormFileTabOrdersOfRealFormsComeBackAsWritten) {
    const char* env = std::getenv("CW_SHARED_DIR");
    const std::filesystem::path dir = std::filesystem::path(env && *env ? env : CW_SHARED_DIR) / "testdata" / "forms";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared test data at " << dir;
    std::function<void(const TFormObject&)> check = [&](const TFormObject& Node) {
        std::vector<int64_t> orders;
        for (const TFormObject& child : Node.Children)
            for (const TFormProperty& p : child.Properties)
                if (SameText(p.Name, "TabOrder") && p.Value.Kind == fvInteger) orders.push_back(p.Value.Integer);
        std::vector<int64_t> sorted = orders;
        std::sort(sorted.begin(), sorted.end());
        bool permutation = sorted.size() >= 2;
        for (size_t i = 0; i < sorted.size(); ++i) permutation = permutation && sorted[i] == static_cast<int64_t>(i);
        if (permutation) {
            SCOPED_TRACE("children of line " + std::to_string(Node.Line));
            String text = "object F: TForm\n";
            for (size_t i = 0; i < orders.size(); ++i)
                text += "  object E" + IntToStr(static_cast<int64_t>(i)) + ": TEdit\n    TabOrder = " + IntToStr(orders[i]) + "\n  end\n";
            FormPtr root = ReadForm(text + "end\n");
            for (size_t i = 0; i < orders.size(); ++i)
                EXPECT_EQ(dynamic_cast<TEdit*>(root->FindComponent("E" + IntToStr(static_cast<int64_t>(i))))->GetTabOrder(),
                          orders[i]);
        }
        for (const TFormObject& child : Node.Children) check(child);
    };
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const String ext = entry.path().extension().string();
        if (ext != ".dfm" && ext != ".lfm") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        check(ParseForm(text.str()));
    }
}

// A form written while shown reads back shown; a hidden one stays hidden.
TEST_F(ControlsTest, FormFileKeepsWhetherTheFormWasShown) {
    const char* const text = "object F: TForm\n  object E1: TEdit\n    TabOrder = 0\n  end\nend\n";
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        FormPtr root = ReadForm(text);
        auto* f = dynamic_cast<TForm*>(root.get());
        ASSERT_NE(f, nullptr);
        if (shown) f->Show();
        host->ProcessMessages();
        const String saved = WriteComponentToText(f);
        EXPECT_EQ(saved.find("Visible = True") != String::npos, shown) << saved;
        FormPtr back = ReadForm(saved);
        auto* g = dynamic_cast<TForm*>(back.get());
        ASSERT_NE(g, nullptr);
        host->ProcessMessages();
        EXPECT_EQ(g->GetVisible(), shown);
        EXPECT_EQ(g->Showing(), shown);
        EXPECT_EQ(WriteComponentToText(g), saved);
    }
}

TEST_F(ControlsTest, ScaledFormsFollowTheScreensPixelsPerInch) {
    struct Case {
        int Screen;
        const char* Header;   // the form's density lines
        int M, D;             // pixel values are multiplied by M / D
        int ExpectPpi;
    };
    const Case cases[] = {
        {96, "", 1, 1, 96},
        {192, "", 2, 1, 192},
        {192, "  PixelsPerInch = 96\n", 2, 1, 192},
        {96, "  PixelsPerInch = 120\n", 4, 5, 96},   // designed at 120: shrinks on a 96 screen
        {144, "  PixelsPerInch = 120\n", 6, 5, 144},
        {192, "  Scaled = False\n", 1, 1, 96},
    };
    for (const Case& c : cases) {
        SetScreenPixelsPerInch(c.Screen);
        FormPtr root = ReadForm(std::string("object F: TForm\n  Left = 30\n  Width = 300\n  Height = 200\n") + c.Header +
                                "  Font.Height = -12\n  object E: TEdit\n    Left = 40\n    Width = 100\n"
                                "    Height = 21\n  end\nend\n");
        SetScreenPixelsPerInch(96);
        auto* form = static_cast<TForm*>(root.get());
        auto* edit = static_cast<TEdit*>(form->FindComponent("E"));
        const std::string name = std::to_string(c.Screen) + " " + c.Header;
        EXPECT_EQ(edit->GetWidth(), std::lround(100.0 * c.M / c.D)) << name;
        EXPECT_EQ(edit->GetLeft(), std::lround(40.0 * c.M / c.D)) << name;
        EXPECT_EQ(edit->GetFont()->GetHeight(), std::lround(-12.0 * c.M / c.D)) << name;   // the form's font, inherited
        EXPECT_EQ(form->GetWidth(), std::lround(300.0 * c.M / c.D)) << name;
        EXPECT_EQ(form->GetLeft(), 30) << name;   // the form keeps its place
        EXPECT_EQ(form->GetPixelsPerInch(), c.ExpectPpi) << name;
    }
    // A font the file leaves at its default is made at the screen's density already.
    SetScreenPixelsPerInch(192);
    FormPtr plain = ReadForm("object F: TForm\n  object E: TEdit\n  end\nend\n");
    EXPECT_EQ(static_cast<TForm*>(plain.get())->GetFont()->GetHeight(), -21);
    EXPECT_EQ(static_cast<TEdit*>(plain->FindComponent("E"))->GetFont()->GetHeight(), -21);
    // Fonts in points follow the screen.
    TFont f;
    EXPECT_EQ(f.GetSize(), 8);
    EXPECT_EQ(f.GetHeight(), -21);
    f.SetSize(10);
    EXPECT_EQ(f.GetHeight(), -27);
    SetScreenPixelsPerInch(96);
    EXPECT_EQ(TFont().GetHeight(), -11);
}

} // namespace
} // namespace vcl::test
