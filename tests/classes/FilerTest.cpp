// TReader / TWriter: component trees to and from form files — round trips,
// ancestors, DefineProperties, references, events, bad input and cleanup.
#include "vcl/classes/Filer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "TestClasses.h"

using namespace vcl;
using namespace cwtest;

namespace {

struct FilerFixture : ::testing::Test {
    void SetUp() override { RegisterTestClasses(); }
    int Clicks = 0;

    std::unique_ptr<TTestForm> NewRoot() {
        auto form = std::make_unique<TTestForm>(nullptr);
        form->RegisterMethod("Form1Click", TNotifyEvent([this](TObject*) { ++Clicks; }));
        return form;
    }

    // A tree with every kind of property, nesting, collections, forward and
    // backward references, DefineProperties entries and an event.
    std::unique_ptr<TTestForm> MakeTree() {
        auto form = NewRoot();
        form->SetName("Form1");
        form->SetCaption("Main 'window'\r\n");
        form->SetWidth(640);
        form->BandCount = 3;
        form->BandHeights = {17, 40, 17};
        form->Blob = String("\x01\x02\xFF", 3);

        auto* panel = new TTestPanel(form.get());
        panel->SetName("Panel1");
        panel->SetAlign(alClient);
        panel->SetStyle({fsBold});
        auto* edit = new TTestChild(form.get());
        edit->SetName("Edit1");
        edit->SetParentComponent(panel);
        edit->SetBig(int64_t(1) << 40);
        edit->SetRatio(0.1);
        edit->SetAccel(U'\u00E9');
        edit->SetVisible(false);
        edit->SetColor(0, 0x0000FF);   // clRed
        edit->SetColor(1, 0x123456);
        edit->SetTag(-7);

        auto* grid = new TTestWidget(form.get());
        grid->SetName("Grid1");
        grid->SetBuddy(edit);
        grid->GetFont()->SetStyle({fsItalic, fsStrikeOut});
        grid->GetFont()->SetSize(12);
        grid->GetLines()->SetText("first\nsecond line\n\nlast");
        auto* c0 = static_cast<TTestColumn*>(grid->GetColumns()->Add());
        c0->SetFieldName("ID");
        c0->SetWidth(30);
        c0->GetTitle()->SetCaption("Id");
        c0->GetTitle()->GetFont()->SetStyle({fsBold});
        c0->Band = 1;
        c0->Size = 2;
        c0->SetLink(edit);
        auto* c1 = static_cast<TTestColumn*>(grid->GetColumns()->Add());
        form->BindEvent(grid, "OnClick", "Form1Click");

        auto* grid2 = new TTestWidget(form.get());
        grid2->SetName("Grid2");
        grid2->SetBuddy(grid);
        c1->SetLink(grid2);   // a reference to a component written later
        return form;
    }
};

} // namespace

TEST_F(FilerFixture, WriteReadWriteIsByteIdentical) {
    auto tree = MakeTree();
    String first = WriteComponentToText(tree.get());
    auto copy = NewRoot();
    ReadComponentFromText(first, copy.get());
    String second = WriteComponentToText(copy.get());
    EXPECT_EQ(second, first);
    copy->CheckConsistency();

    // The values arrived where they belong.
    auto* grid = dynamic_cast<TTestWidget*>(copy->FindComponent("Grid1"));
    auto* edit = dynamic_cast<TTestChild*>(copy->FindComponent("Edit1"));
    auto* panel = dynamic_cast<TTestPanel*>(copy->FindComponent("Panel1"));
    ASSERT_TRUE(grid && edit && panel);
    EXPECT_EQ(edit->GetParentComponent(), panel);
    EXPECT_EQ(grid->GetBuddy(), edit);
    EXPECT_EQ(grid->GetColumns()->ItemAs<TTestColumn>(1)->GetLink(), copy->FindComponent("Grid2"));
    EXPECT_EQ(grid->GetColumns()->ItemAs<TTestColumn>(0)->GetTitle()->GetFont()->GetStyle(), TStyle{fsBold});
    EXPECT_EQ(grid->GetColumns()->ItemAs<TTestColumn>(0)->Size, 2);
    EXPECT_EQ(copy->BandHeights, (std::vector<int>{17, 40, 17}));
    EXPECT_EQ(grid->GetLines()->GetText(), "first\nsecond line\n\nlast\n");
    EXPECT_NE(first.find("Lines.Strings = (\n      'first'\n      'second line'\n      ''\n      'last')"), String::npos);
    EXPECT_EQ(copy->Blob, String("\x01\x02\xFF", 3));
    EXPECT_EQ(copy->GetCaption(), "Main 'window'\r\n");
    EXPECT_EQ(edit->GetAccel(), U'\u00E9');
    EXPECT_EQ(edit->GetBig(), int64_t(1) << 40);
    EXPECT_EQ(edit->GetTag(), -7);
    EXPECT_DOUBLE_EQ(edit->GetRatio(), 0.1);
    EXPECT_EQ(grid->GetEventHandlerName("OnClick"), "Form1Click");
    grid->Click();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(FilerFixture, WriterFormat) {
    // Defaults are left out; declaration order, then DefineProperties entries.
    auto form = NewRoot();
    form->SetName("F");
    auto* w = new TTestWidget(form.get());
    w->SetName("W");
    w->SetStyle({fsBold, fsItalic});
    w->SetColor(1, 0);   // clBlack through the idents
    w->SetCaption("-");  // its stored predicate says no
    w->BandCount = 2;
    auto* col = static_cast<TTestColumn*>(w->GetColumns()->Add());
    col->GetTitle()->SetCaption("A");
    col->Band = 3;
    w->GetColumns()->Add();
    EXPECT_EQ(WriteComponentToText(form.get()),
              "object F: TTestForm\n"
              "  object W: TTestWidget\n"
              "    Style = [fsBold, fsItalic]\n"
              "    ForeColor = clBlack\n"
              "    Columns = <\n"
              "      item\n"
              "        Title.Caption = 'A'\n"
              "        Band = 3\n"
              "      end\n"
              "      item\n"
              "      end>\n"
              "    BandCount = 2\n"
              "  end\n"
              "end\n");
}

TEST_F(FilerFixture, ReadingAppliesWhileLoadingResolvesThenCallsLoadedInOrder) {
    const char* text =
        "object Form1: TTestForm\n"
        "  object B: TTestWidget\n"
        "    Width = 10\n"
        "    Buddy = C\n"
        "  end\n"
        "  object C: TTestWidget\n"
        "    Width = 20\n"
        "  end\n"
        "end\n";
    auto form = NewRoot();
    ReadComponentFromText(text, form.get());
    auto* b = dynamic_cast<TTestWidget*>(form->FindComponent("B"));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->WidthSetWhileLoading);
    EXPECT_TRUE(b->BuddyResolvedAtLoaded);   // references are fixed before Loaded
    EXPECT_EQ(b->LoadedCalls, 1);
    EXPECT_EQ(form->LoadedCalls, 1);
    EXPECT_FALSE(b->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(form->GetComponentState().Contains(csReading));
    EXPECT_EQ(form->GetName(), "Form1");
}

TEST_F(FilerFixture, RootCreatedFromItsClassName) {
    std::unique_ptr<TComponent> root(ReadComponentFromText("object P: TTestPanel\n  Width = 5\nend\n"));
    ASSERT_TRUE(Is<TTestPanel>(root.get()));
    EXPECT_EQ(static_cast<TTestPanel*>(root.get())->GetWidth(), 5);
}

TEST_F(FilerFixture, ChildOrderAndNamelessObjects) {
    const char* text =
        "object F: TTestForm\n"
        "  object P: TTestPanel\n"
        "    object A: TTestChild\n"
        "    end\n"
        "    object B: TTestChild [0]\n"
        "    end\n"
        "    object TTestChild\n"
        "      Width = 3\n"
        "    end\n"
        "  end\n"
        "end\n";
    auto form = NewRoot();
    ReadComponentFromText(text, form.get());
    auto* p = dynamic_cast<TTestPanel*>(form->FindComponent("P"));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Children.size(), 3u);
    EXPECT_EQ(p->Children[0]->GetName(), "B");
    EXPECT_EQ(p->Children[1]->GetName(), "A");
    EXPECT_EQ(p->Children[2]->GetName(), "");
    EXPECT_EQ(p->Children[2]->GetWidth(), 3);
}

namespace {
// A form whose constructor makes a component, as a designed ancestor would.
class TTestDerivedForm : public TTestForm {
    VCL_DECLARE_CLASS(TTestDerivedForm, TTestForm)
public:
    explicit TTestDerivedForm(TComponent* AOwner) : TTestForm(AOwner) {
        SetName("Derived");
        Header = new TTestWidget(this);
        Header->SetName("Header");
        Header->SetWidth(200);
        Header->BandCount = 4;
        static_cast<TTestColumn*>(Header->GetColumns()->Add())->Band = 5;
    }
    TTestWidget* Header;
};
VCL_CLASS_INFO(TTestDerivedForm) {}
} // namespace

TEST_F(FilerFixture, AncestorWritesOnlyDifferences) {
    RegisterClass<TTestDerivedForm>();
    TTestDerivedForm ancestor(nullptr);
    TTestDerivedForm form(nullptr);
    EXPECT_EQ(WriteComponentToText(&form, &ancestor), "inherited Derived: TTestDerivedForm\n  inherited Header: TTestWidget\n  end\nend\n");

    form.Header->SetCaption("Top");
    form.Header->BandCount = 1;   // differs from the ancestor's 4, equals the plain default
    auto* extra = new TTestWidget(&form);
    extra->SetName("Extra");
    extra->BandCount = 4;
    String text = WriteComponentToText(&form, &ancestor);
    EXPECT_EQ(text,
              "inherited Derived: TTestDerivedForm\n"
              "  inherited Header: TTestWidget\n"
              "    Caption = 'Top'\n"
              "    BandCount = 1\n"
              "  end\n"
              "  object Extra: TTestWidget\n"
              "    BandCount = 4\n"
              "  end\n"
              "end\n");

    // Read into a fresh instance of the ancestor class, then write again.
    TTestDerivedForm copy(nullptr);
    ReadComponentFromText(text, &copy);
    EXPECT_EQ(copy.Header->GetCaption(), "Top");
    EXPECT_EQ(copy.Header->BandCount, 1);
    EXPECT_EQ(WriteComponentToText(&copy, &ancestor), text);

    // The column's Band compares with the ancestor's column when there is one.
    TWriter writer;
    auto* col = form.Header->GetColumns()->ItemAs<TTestColumn>(0);
    auto* ancestorCol = ancestor.Header->GetColumns()->ItemAs<TTestColumn>(0);
    EXPECT_TRUE(writer.WriteProperties(col, ancestorCol).empty());
    std::vector<TFormProperty> noAncestor = writer.WriteProperties(col, nullptr);
    ASSERT_EQ(noAncestor.size(), 1u);
    EXPECT_EQ(noAncestor[0].Name, "Band");
    col->Band = 0;
    std::vector<TFormProperty> changed = writer.WriteProperties(col, ancestorCol);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].Value.Integer, 0);
}

TEST_F(FilerFixture, BadInputRaisesWithLineAndNameAndFreesWhatWasRead) {
    struct Case {
        const char* Text;
        const char* Message;   // expected substring
        enum { Read, ClassNotFound, Parser, Method } Kind;
    };
    const Case cases[] = {
        {"object F: TTestForm\n  object A: TTestWidget\n  end\n  object B: TNoSuchThing\n  end\nend\n",
         "Line 4: Class TNoSuchThing not found", Case::ClassNotFound},
        {"object F: TTestForm\n  object A: TTestWidget\n    Colour = 1\n  end\nend\n",
         "Line 3: Error reading A.Colour: Property Colour does not exist", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n    Width = 'wide'\n  end\nend\n",
         "Line 3: Error reading A.Width: Invalid property value", Case::Read},
        {"object F: TTestForm\n  Width = 4294967296\nend\n", "Line 2: Error reading F.Width: Integer out of range", Case::Read},
        {"object F: TTestForm\n  Align = alMiddle\nend\n", "Line 2: Error reading F.Align: Invalid property value", Case::Read},
        {"object F: TTestForm\n  Style = [fsBold, fsHuge]\nend\n", "Invalid set element fsHuge", Case::Read},
        {"object F: TTestForm\n  Visible = 1\nend\n", "Line 2: Error reading F.Visible", Case::Read},
        {"object F: TTestForm\n  Caption = Hello\nend\n", "Error reading F.Caption: Invalid property value", Case::Read},
        {"object F: TTestForm\n  Accel = 'ab'\nend\n", "Error reading F.Accel", Case::Read},
        {"object F: TTestForm\n  Font.Weight = 3\nend\n", "Error reading F.Font.Weight: Property Weight does not exist", Case::Read},
        {"object F: TTestForm\n  Buddy.Width = 3\nend\n", "Error reading F.Buddy.Width: Property Buddy is not assigned", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n    Buddy = Nobody\n  end\nend\n",
         "Line 3: Error reading A.Buddy: Component Nobody not found", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n    Columns = <\n      item\n        Link = Ghost\n      end>\n  end\nend\n",
         "Line 5: Error reading A.Columns[0].Link: Component Ghost not found", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n    Columns = <\n      item\n        Size = 'x'\n      end>\n  end\nend\n",
         "Line 5: Error reading A.Columns[0].Size: Integer expected", Case::Read},
        {"object F: TTestForm\n  BandHeights = (1 2 'x')\nend\n", "Line 2: Error reading F.BandHeights: Integer expected", Case::Read},
        {"object F: TTestForm\n  BandCount = (1)\nend\n", "Error reading F.BandCount: Integer expected", Case::Read},
        {"object F: TTestForm\n  Blob = 12\nend\n", "Error reading F.Blob: Binary data expected", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n    Buddy = F\n  end\n  object P: TTestPanel\n    Buddy = A.Font\n  end\nend\n",
         "Component A.Font not found", Case::Read},
        {"object F: TTestForm\n  object A: TTestWidget\n  end\n  object A: TTestWidget\n  end\nend\n",
         "Line 4: A component named A already exists", Case::Read},
        {"object F: TTestForm\n  object 9: TTestWidget\n  end\nend\n", "Line 2: object name or class name expected", Case::Parser},
        {"object F: TTestForm\n  OnClick = NoHandler\nend\n", "Line 2: Error reading F.OnClick: Method NoHandler not found", Case::Method},
        {"object F: TTestForm\n  OnClick = 5\nend\n", "Line 2: Error reading F.OnClick: Invalid property value", Case::Read},
        {"object F: TTestForm\n  object X: TTestColumn\n  end\nend\n", "Line 2: Class TTestColumn is not a component class", Case::Read},
        {"object F: TTestForm\n  inherited Missing: TTestWidget\n  end\nend\n", "Line 2: Inherited component Missing not found", Case::Read},
        {"object F: TTestForm\n  Columns = <\n    item\n      Title = 1\n    end>\nend\n",
         "Line 4: Error reading F.Columns[0].Title: Invalid property value", Case::Read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        auto form = NewRoot();
        try {
            ReadComponentFromText(c.Text, form.get());
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_NE(String(e.what()).find(c.Message), String::npos) << e.what();
            EXPECT_EQ(c.Kind == Case::Parser, dynamic_cast<const EParserError*>(&e) != nullptr);
            EXPECT_EQ(c.Kind == Case::Method, dynamic_cast<const EMethodNotFound*>(&e) != nullptr);
            EXPECT_NE(c.Kind, Case::ClassNotFound);
        } catch (const EClassNotFound& e) {
            EXPECT_EQ(c.Kind, Case::ClassNotFound);
            EXPECT_NE(String(e.what()).find(c.Message), String::npos) << e.what();
        }
        // Nothing half-read stays behind; the given root is usable again.
        EXPECT_EQ(form->GetComponentCount(), 0);
        form->CheckConsistency();
        EXPECT_FALSE(form->GetComponentState().Contains(csLoading));
        EXPECT_FALSE(form->GetComponentState().Contains(csReading));
    }
}

TEST_F(FilerFixture, SetterExceptionsBecomeReadErrorsAndNothingLeaks) {
    TTestWidget::FailWidthSetter = true;
    auto reset = [] { TTestWidget::FailWidthSetter = false; };
    try {
        // The root is created from its class name and must be freed with its children.
        ReadComponentFromText("object F: TTestForm\n  object A: TTestPanel\n    object B: TTestChild\n      Width = 3\n    end\n  end\nend\n");
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Line 4: Error reading B.Width: Width refused");
    }
    reset();
}

TEST_F(FilerFixture, ListAndValueMisuseInDefineProperties) {
    // A reader procedure that leaves values in its list, or reads too many.
    struct TBadList : TTestForm {
        explicit TBadList(TComponent* o) : TTestForm(o) {}
        void DefineProperties(TFiler* Filer) override {
            Filer->DefineProperty("Half", [](TReader* R) { R->ReadListBegin(); R->ReadInteger(); R->ReadListEnd(); },
                                  nullptr, false);
            Filer->DefineProperty("Greedy", [](TReader* R) { R->ReadInteger(); R->ReadInteger(); }, nullptr, false);
            Filer->DefineProperty("Lazy", [](TReader*) {}, nullptr, false);
            Filer->DefineProperty("Two", nullptr, [](TWriter* W) { W->WriteInteger(1); W->WriteInteger(2); }, Two);
            Filer->DefineProperty("Open", nullptr, [](TWriter* W) { W->WriteListBegin(); }, Open);
        }
        bool Two = false, Open = false;
    };
    const std::pair<const char*, const char*> reads[] = {
        {"object F: TTestForm\n  Half = (1 2)\nend\n", "End of list expected"},
        {"object F: TTestForm\n  Greedy = 1\nend\n", "Integer expected, found the end of the value"},
        {"object F: TTestForm\n  Lazy = 1\nend\n", "Value not read"},
    };
    for (const auto& [text, message] : reads) {
        TBadList form(nullptr);
        try {
            ReadComponentFromText(text, &form);
            ADD_FAILURE() << text;
        } catch (const EReadError& e) {
            EXPECT_NE(String(e.what()).find(message), String::npos) << e.what();
        }
    }
    TBadList form(nullptr);
    form.Two = true;
    EXPECT_THROW(WriteComponentToText(&form), EWriteError);
    form.Two = false;
    form.Open = true;
    EXPECT_THROW(WriteComponentToText(&form), EWriteError);
}

TEST_F(FilerFixture, ReferencesToOtherRootsAndUnnamedTargets) {
    TTestForm data(nullptr);
    data.SetName("Data");
    auto* source = new TTestWidget(&data);
    source->SetName("Source");

    auto form = NewRoot();
    form->SetName("Form1");
    auto* w = new TTestWidget(form.get());
    w->SetName("W");
    w->SetBuddy(source);
    String text = WriteComponentToText(form.get());
    EXPECT_NE(text.find("Buddy = Data.Source"), String::npos);

    auto copy = NewRoot();
    EXPECT_THROW(ReadComponentFromText(text, copy.get()), EReadError);   // no global lookup yet
    SetFindGlobalComponent([&](std::string_view name) -> TComponent* { return SameText(name, "Data") ? &data : nullptr; });
    ReadComponentFromText(text, copy.get());
    SetFindGlobalComponent(nullptr);
    EXPECT_EQ(dynamic_cast<TTestWidget*>(copy->FindComponent("W"))->GetBuddy(), source);

    source->SetName("");
    EXPECT_THROW(WriteComponentToText(form.get()), EWriteError);
}

TEST_F(FilerFixture, FilesAndStreams) {
    auto tree = MakeTree();
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("cw_filer_" + std::to_string(::getpid()) + ".dfm");
    WriteComponentToFile(path.string(), tree.get());
    auto copy = NewRoot();
    ReadComponentFromFile(path.string(), copy.get());
    EXPECT_EQ(WriteComponentToText(copy.get()), WriteComponentToText(tree.get()));

    // A tree that cannot be written leaves the existing file untouched.
    auto* unnamed = new TTestWidget(tree.get());
    dynamic_cast<TTestWidget*>(tree->FindComponent("Grid2"))->SetBuddy(unnamed);
    EXPECT_THROW(WriteComponentToFile(path.string(), tree.get()), EWriteError);
    EXPECT_EQ(WriteComponentToText(ReadComponentFromFile(path.string(), NewRoot().get())), WriteComponentToText(copy.get()));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp~"));
    delete unnamed;
    {
        TFileStream bad(path.string(), fmCreate);
        String text = "object F: TTestForm\n  object X: TNope\n  end\nend\n";
        bad.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    }
    try {
        ReadComponentFromFile(path.string());
        ADD_FAILURE();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(String(e.what()), path.string() + ": Line 2: Class TNope not found");
    }
    std::filesystem::remove(path);
    EXPECT_THROW(ReadComponentFromFile(path.string(), copy.get()), EFOpenError);

    TMemoryStream stream;
    stream.WriteComponent(tree.get());
    stream.SetPosition(0);
    auto fromStream = NewRoot();
    stream.ReadComponent(fromStream.get());
    EXPECT_EQ(fromStream->FindComponent("Grid1")->ClassName(), "TTestWidget");
}

TEST_F(FilerFixture, SharedTestdataNeedsItsClasses) {
    const char* env = std::getenv("CW_SHARED_DIR");
    std::filesystem::path dir = std::filesystem::path(env && *env ? env : CW_SHARED_DIR) / "testdata" / "forms";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared test data at " << dir << " (a clone without ../shared)";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        String ext = entry.path().extension().string();
        if (ext != ".dfm" && ext != ".lfm") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        TFormObject tree = ParseForm(ss.str());
        String expected = "Line " + IntToStr(tree.Line) + ": Class " + tree.ClassName + " not found";
        try {
            ReadComponentFromText(ss.str());
            ADD_FAILURE() << "loaded without its classes";
        } catch (const EClassNotFound& e) {
            EXPECT_EQ(String(e.what()), expected);
        }
    }
}

namespace {
// A frame whose constructor makes a component, as a designed frame would.
class TTestFrame : public TTestWidget {
    VCL_DECLARE_CLASS(TTestFrame, TTestWidget)
public:
    explicit TTestFrame(TComponent* AOwner) : TTestWidget(AOwner) {
        SetWidth(300);
        Inner = new TTestWidget(this);
        Inner->SetName("Inner");
    }
    TTestWidget* Inner;
};
VCL_CLASS_INFO(TTestFrame) {}
} // namespace

TEST_F(FilerFixture, InlineFramesWriteOnlyWhatDiffersFromAFreshFrame) {
    RegisterClass<TTestFrame>();
    auto form = NewRoot();
    form->SetName("Form1");
    auto* other = new TTestWidget(form.get());
    other->SetName("Inner");   // the same name as the frame's own component
    auto* frame = new TTestFrame(form.get());
    frame->SetName("Frame1");
    frame->SetInline(true);
    frame->Inner->SetCaption("changed");
    frame->Inner->SetBuddy(other);   // a root component shadowed by the frame's
    auto* extra = new TTestWidget(frame);
    extra->SetName("Extra");
    extra->SetBuddy(frame->Inner);
    String text = WriteComponentToText(form.get());
    EXPECT_EQ(text,
              "object Form1: TTestForm\n"
              "  object Inner: TTestWidget\n"
              "  end\n"
              "  inline Frame1: TTestFrame\n"
              "    inherited Inner: TTestWidget\n"
              "      Caption = 'changed'\n"
              "      Buddy = Form1.Inner\n"
              "    end\n"
              "    object Extra: TTestWidget\n"
              "      Buddy = Inner\n"
              "    end\n"
              "  end\n"
              "end\n");
    auto copy = NewRoot();
    ReadComponentFromText(text, copy.get());
    auto* frameCopy = dynamic_cast<TTestFrame*>(copy->FindComponent("Frame1"));
    ASSERT_TRUE(frameCopy);
    EXPECT_TRUE(frameCopy->GetComponentState().Contains(csInline));
    EXPECT_EQ(frameCopy->Inner->GetCaption(), "changed");
    EXPECT_EQ(frameCopy->Inner->GetBuddy(), copy->FindComponent("Inner"));
    auto* extraCopy = dynamic_cast<TTestWidget*>(frameCopy->FindComponent("Extra"));
    ASSERT_TRUE(extraCopy);
    EXPECT_EQ(extraCopy->GetBuddy(), frameCopy->Inner);
    EXPECT_EQ(WriteComponentToText(copy.get()), text);
}

namespace {
// One DefineProperty list holding a value of every kind the filers offer.
class TMixedForm : public TTestForm {
public:
    explicit TMixedForm(TComponent* AOwner) : TTestForm(AOwner) {}
    bool Has = false;
    int64_t Big = 0;
    bool Flag = false;
    long double Real = 0;
    String Text, Ident;
    Char Letter = 0;
    uint64_t Styles = 0;
    String Bytes;
    TFormValueKind NextKind = fvString;

protected:
    void DefineProperties(TFiler* Filer) override {
        Filer->DefineProperty(
            "Mixed",
            [this](TReader* R) {
                R->ReadListBegin();
                NextKind = R->NextValue();
                Big = R->ReadInt64();
                Flag = R->ReadBoolean();
                Real = R->ReadFloat();
                Text = R->ReadString();
                Ident = R->ReadIdent();
                Letter = R->ReadChar();
                Styles = R->ReadSet(TStyleInfo);
                Bytes = R->ReadBinary();
                R->ReadListEnd();
            },
            [this](TWriter* W) {
                W->WriteListBegin();
                W->WriteInteger(Big);
                W->WriteBoolean(Flag);
                W->WriteFloat(Real);
                W->WriteString(Text);
                W->WriteIdent(Ident);
                W->WriteChar(Letter);
                W->WriteSet(TStyleInfo, Styles);
                W->WriteBinary(Bytes);
                W->WriteListEnd();
            },
            Has);
    }
};
} // namespace

TEST_F(FilerFixture, EveryValueKindThroughDefineProperties) {
    TMixedForm form(nullptr);
    form.Has = true;
    form.Big = -(int64_t(1) << 50);
    form.Flag = true;
    form.Real = 2.5e-7L;
    form.Text = "x'y";
    form.Ident = "DataModule1.Table";
    form.Letter = U'\u20AC';
    form.Styles = 0b0101;
    form.Bytes = String("\x00\x10", 2);
    String text = WriteComponentToText(&form);
    EXPECT_NE(text.find("Mixed = (\n    -1125899906842624\n    True\n    2.5E-07\n    'x''y'\n    DataModule1.Table\n"
                        "    '\xE2\x82\xAC'\n    [fsBold, fsUnderline]\n    {\n      0010})"),
              String::npos)
        << text;
    TMixedForm copy(nullptr);
    ReadComponentFromText(text, &copy);
    EXPECT_EQ(copy.NextKind, fvInteger);
    EXPECT_EQ(copy.Big, form.Big);
    EXPECT_TRUE(copy.Flag);
    EXPECT_EQ(copy.Real, form.Real);
    EXPECT_EQ(copy.Text, form.Text);
    EXPECT_EQ(copy.Ident, form.Ident);
    EXPECT_EQ(copy.Letter, form.Letter);
    EXPECT_EQ(copy.Styles, form.Styles);
    EXPECT_EQ(copy.Bytes, form.Bytes);

    // Each reader call refuses a value of another kind, naming it.
    const std::pair<const char*, const char*> wrong[] = {
        {"(x True 1.0 'a' I 'c' [] {})", "Integer expected"},
        {"(1 'True' 1.0 'a' I 'c' [] {})", "Boolean expected"},
        {"(1 True I 'a' I 'c' [] {})", "Float expected"},
        {"(1 True 1 I I 'c' [] {})", "String expected"},
        {"(1 True 1 'a' 'I' 'c' [] {})", "Identifier expected"},
        {"(1 True 1 'a' I 'cd' [] {})", "Character expected"},
        {"(1 True 1 'a' I 'c' [fsHuge] {})", "Invalid set element fsHuge"},
        {"(1 True 1 'a' I 'c' [] 5)", "Binary data expected"},
    };
    for (const auto& [list, message] : wrong) {
        TMixedForm bad(nullptr);
        try {
            ReadComponentFromText(String("object F: TTestForm\n  Mixed = ") + list + "\nend\n", &bad);
            ADD_FAILURE() << list;
        } catch (const EReadError& e) {
            EXPECT_NE(String(e.what()).find(String("Error reading F.Mixed: ") + message), String::npos) << e.what();
        }
    }

    TMixedForm invalid(nullptr);
    invalid.Has = true;
    invalid.Ident = "not an ident";
    EXPECT_THROW(WriteComponentToText(&invalid), EWriteError);
    invalid.Ident = "ok";
    invalid.Real = std::numeric_limits<long double>::infinity();
    EXPECT_THROW(WriteComponentToText(&invalid), EWriteError);
}

namespace {
class TFailLoaded : public TTestWidget {
    VCL_DECLARE_CLASS(TFailLoaded, TTestWidget)
public:
    explicit TFailLoaded(TComponent* AOwner) : TTestWidget(AOwner) {}
    void Loaded() override {
        TTestWidget::Loaded();
        throw EConvertError("Loaded refused");
    }
};
VCL_CLASS_INFO(TFailLoaded) {}
} // namespace

TEST_F(FilerFixture, AFailingLoadedLeavesTheCompleteTreeNotLoading) {
    RegisterClass<TFailLoaded>();
    auto form = NewRoot();
    const char* text =
        "object F: TTestForm\n"
        "  object A: TFailLoaded\n"
        "  end\n"
        "  object B: TTestWidget\n"
        "  end\n"
        "end\n";
    // Still a read error, naming the line of the component that failed.
    try {
        ReadComponentFromText(text, form.get());
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(String(e.what()), "Line 2: Error loading A: Loaded refused");
    }
    ASSERT_EQ(form->GetComponentCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(form->GetComponents(i)->GetComponentState().Contains(csLoading));
    EXPECT_FALSE(form->GetComponentState().Contains(csReading));
    // With the root created by the reader, everything goes with it.
    EXPECT_THROW(ReadComponentFromText(text), EReadError);
}
