// TcwfTemplate: defaults, abstract operations, DisplayText, the event relays,
// RepaintGrid, the watched references and form files. A small concrete template
// (a drop-down over the string fields) stands for the real ones.
#include "cwfTmplt/cwfTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using cwf::TcwfInplaceEdit;
using cwf::TcwfTemplate;

namespace tmpltest {

// A template with a drop-down for string fields. Its control is a top-level
// window, as the real drop-downs are; the value it loads and hands back is
// kept in FLoaded so the relays can be followed.
class TTestTemplate : public TcwfTemplate {
    VCL_DECLARE_CLASS(TTestTemplate, TcwfTemplate)
public:
    explicit TTestTemplate(TComponent* AOwner) : TcwfTemplate(AOwner) {}

    bool SuitableColumn(TColumn* Column) override {
        return Column && Column->GetField() && Column->GetField()->GetDataType() == ftString;
    }
    bool HaveControl() override { return true; }
    void CreateControl() override {
        auto* popup = new TForm(this);
        popup->SetBounds(0, 0, 120, 90);
        FControl = popup;
    }
    void SetEditValue(TColumn* Column, TFont* Font) override {
        Variant v = Column->GetField()->GetAsString();
        DoSetEditValue(Column, v, Font);
        FLoaded = v;
    }
    Variant GetEditValue(bool) override {
        Variant v = FLoaded;
        DoGetEditValue(v);
        return v;
    }

    Variant FLoaded;
};

VCL_CLASS_INFO(TTestTemplate) {}

// Counts repaints; otherwise an ordinary data grid.
class TCountingGrid : public TDBGrid {
public:
    explicit TCountingGrid(TComponent* AOwner) : TDBGrid(AOwner) {}
    void Repaint() override {
        ++Repaints;
        TDBGrid::Repaint();
    }
    int Repaints = 0;
};

// The same for the banded grid, a data grid as well.
class TCountingBands : public cwf::TCrossweft {
public:
    explicit TCountingBands(TComponent* AOwner) : cwf::TCrossweft(AOwner) {}
    void Repaint() override {
        ++Repaints;
        cwf::TCrossweft::Repaint();
    }
    int Repaints = 0;
};

// A template bound to `Stand` as its editor. The editor's class is not known
// here; the pointer is only stored and compared, never followed.
void BindStandIn(TcwfTemplate* T, TComponent* Stand, TColumn* Column, TNotifyEvent OnEndEdit) {
    T->BindInplaceEditComponent(reinterpret_cast<TcwfInplaceEdit*>(Stand), Stand, Column, std::move(OnEndEdit));
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 600);
        RegisterControlsClasses();
        RegisterGridClasses();
        form = new TForm(nullptr);
        form->SetName("TemplateForm");
        form->SetBounds(20, 20, 400, 300);
        data = new TMemDataSet(form);
        data->GetFieldDefs().Add("ID", ftInteger);
        data->GetFieldDefs().Add("Name", ftString, 12);
        source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new TCountingGrid(form);
        grid->SetParent(form);
        grid->SetBounds(8, 8, 360, 200);
        grid->SetDataSource(source);
        idCol = grid->GetColumns()->Add();
        idCol->SetFieldName("ID");
        nameCol = grid->GetColumns()->Add();
        nameCol->SetFieldName("Name");
        data->CreateDataSet();
        data->LoadRecords({{1, "Ada"}, {2, "Grace"}});
        data->First();
        form->Show();
        host->ProcessMessages();
        tpl = new TTestTemplate(form);
        tpl->SetName("Tpl");
    }
    void TearDown() override {
        delete form;
        host.reset();
    }

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TMemDataSet* data = nullptr;
    TDataSource* source = nullptr;
    TCountingGrid* grid = nullptr;
    TColumn* idCol = nullptr;
    TColumn* nameCol = nullptr;
    TTestTemplate* tpl = nullptr;
};

// ---------------------------------------------------------------------------
// Defaults and abstract operations
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, DefaultsOfANewTemplate) {
    EXPECT_TRUE(tpl->GetDefaultDrawing());
    EXPECT_EQ(tpl->GetHint(), "");
    EXPECT_EQ(tpl->GetImages(), nullptr);
    EXPECT_EQ(tpl->GetControl(), nullptr);
    EXPECT_EQ(tpl->GetColumn(), nullptr);
    EXPECT_EQ(tpl->GetInplaceEdit(), nullptr);
    EXPECT_FALSE(tpl->GetOnEndEdit());
    EXPECT_TRUE(tpl->CanEditShow(nameCol));
    EXPECT_FALSE(tpl->EditValueIsMasterField());
    // The hint of a data cell is the Hint property, empty included (the grid
    // then falls back to the field's text).
    EXPECT_EQ(tpl->GetHint(nameCol), "");
    tpl->SetHint("Pick one");
    EXPECT_EQ(tpl->GetHint(nameCol), "Pick one");
    // The key preview leaves the key alone.
    WPARAM key = 13;
    tpl->InplaceEditKeyDownPreview(key, TShiftState{ssAlt});
    EXPECT_EQ(key, 13u);
}

TEST_F(TemplateTest, EveryAbstractOperationRaisesTheAbstractError) {
    auto* bare = new TcwfTemplate(form);
    TFont font;
    struct Case {
        const char* Operation;
        std::function<void()> Call;
    };
    const std::vector<Case> cases = {
        {"CreateControl", [&] { bare->CreateControl(); }},
        {"GetEditValue", [&] { bare->GetEditValue(true); }},
        {"SetEditValue", [&] { bare->SetEditValue(nameCol, &font); }},
        {"HaveControl", [&] { bare->HaveControl(); }},
        {"SuitableColumn", [&] { bare->SuitableColumn(nameCol); }},
        // The default DisplayText asks SuitableColumn first.
        {"DisplayText", [&] { bare->DisplayText(nameCol); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        try {
            c.Call();
            ADD_FAILURE() << "no exception";
        } catch (const EAbstractError& e) {
            EXPECT_EQ(e.Message, "Abstract Error");
        }
    }
    // The operations with a default run without a concrete template.
    EXPECT_TRUE(bare->CanEditShow(nameCol));
    EXPECT_NO_THROW(bare->ControlDropDown(10, 10));
    EXPECT_NO_THROW(bare->ControlCloseUp());
    EXPECT_FALSE(bare->IsOwnedControl(nullptr));
    EXPECT_EQ(bare->GetControl(), nullptr);
}

// ---------------------------------------------------------------------------
// DisplayText
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, DisplayTextIsTheFieldsTextOnlyForASuitableColumn) {
    struct Case {
        const char* What;
        TColumn* Column;
        const char* Expected;
    };
    const Case cases[] = {
        {"suitable column, first record", nameCol, "Ada"},
        {"unsuitable column (integer field)", idCol, ""},
        {"no column", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(tpl->DisplayText(c.Column), c.Expected);
    }
    data->Next();
    EXPECT_EQ(tpl->DisplayText(nameCol), "Grace");
    // A column whose field is gone (dataset closed) no longer suits.
    data->Close();
    EXPECT_EQ(tpl->DisplayText(nameCol), "");
}

// ---------------------------------------------------------------------------
// The hooks the grid calls through the column's template
// ---------------------------------------------------------------------------

// Records the cells it is asked to paint and may keep the editor hidden.
class TPaintingTemplate : public TTestTemplate {
public:
    explicit TPaintingTemplate(TComponent* AOwner) : TTestTemplate(AOwner) { FDefaultDrawing = false; }
    bool CanEditShow(TColumn*) override { return false; }
    void DrawCell(TColumn* Column, TCanvas*, const TRect& Rect, bool Highlight, bool Focused) override {
        Painted.push_back({Column, Rect, Highlight, Focused});
    }
    struct Cell {
        TColumn* Column;
        TRect Rect;
        bool Highlight, Focused;
    };
    std::vector<Cell> Painted;
};

TEST_F(TemplateTest, TheBaseHooksHaveTheDefaultsOfAColumnWithoutTemplate) {
    cwf::TcwfTemplateBase base(nullptr);
    EXPECT_TRUE(base.CanEditShow(nameCol));
    EXPECT_EQ(base.DisplayText(nameCol), "Ada");
    EXPECT_EQ(base.DisplayText(idCol), "1");
    EXPECT_EQ(base.DisplayText(nullptr), "");
    EXPECT_EQ(base.GetHint(nameCol), "");
    EXPECT_TRUE(base.GetDefaultDrawing());
    EXPECT_NO_THROW(base.DrawCell(nameCol, grid->GetCanvas(), TRect{0, 0, 10, 10}, false, false));
}

TEST_F(TemplateTest, TheGridsHooksReachTheTemplatesOverrides) {
    cwf::TcwfTemplateBase* link = tpl;
    EXPECT_EQ(link->DisplayText(idCol), "");   // not suitable: the template's rule
    EXPECT_EQ(link->DisplayText(nameCol), "Ada");
    tpl->SetHint("Pick one");
    EXPECT_EQ(link->GetHint(nameCol), "Pick one");
    EXPECT_TRUE(link->GetDefaultDrawing());
    tpl->SetDefaultDrawing(false);
    EXPECT_FALSE(link->GetDefaultDrawing());
    EXPECT_TRUE(link->CanEditShow(nameCol));

    auto* painting = new TPaintingTemplate(form);
    link = painting;
    EXPECT_FALSE(link->GetDefaultDrawing());
    EXPECT_FALSE(link->CanEditShow(nameCol));
    link->DrawCell(nameCol, grid->GetCanvas(), TRect{1, 2, 30, 18}, true, false);
    ASSERT_EQ(painting->Painted.size(), 1u);
    EXPECT_EQ(painting->Painted[0].Column, nameCol);
    EXPECT_EQ(painting->Painted[0].Rect, (TRect{1, 2, 30, 18}));
    EXPECT_TRUE(painting->Painted[0].Highlight);
    EXPECT_FALSE(painting->Painted[0].Focused);
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, EditValueRelaysLeaveTheValueAloneWithoutHandlers) {
    Variant v = 42;
    tpl->DoGetEditValue(v);
    EXPECT_EQ(v, Variant(42));
    TFont font;
    font.SetSize(9);
    tpl->DoSetEditValue(nameCol, v, &font);
    EXPECT_EQ(v, Variant(42));
    EXPECT_EQ(font.GetSize(), 9);
    EXPECT_NO_THROW(tpl->DoEndEdit());
}

TEST_F(TemplateTest, SetValueHandlerChangesTheStartingValueAndTheFont) {
    std::vector<std::string> log;
    tpl->SetOnSetValue([&](TObject* Sender, TColumn* ACol, Variant& AValue, TFont* AFont) {
        EXPECT_EQ(Sender, tpl);
        EXPECT_EQ(ACol, nameCol);
        log.push_back("set " + AValue.AsString());
        AValue = "Lovelace";
        AFont->SetSize(14);
    });
    TFont font;
    font.SetSize(8);
    tpl->SetEditValue(nameCol, &font);
    EXPECT_EQ(log, std::vector<std::string>{"set Ada"});
    EXPECT_EQ(tpl->FLoaded, Variant("Lovelace"));
    EXPECT_EQ(font.GetSize(), 14);
}

TEST_F(TemplateTest, GetValueHandlerSeesTheBoundColumnAndMayReplaceTheValue) {
    TComponent editor(nullptr);
    BindStandIn(tpl, &editor, nameCol, nullptr);
    tpl->FLoaded = "Ada";
    TColumn* seen = nullptr;
    tpl->SetOnGetValue([&](TObject* Sender, TColumn* ACol, Variant& AValue) {
        EXPECT_EQ(Sender, tpl);
        seen = ACol;
        AValue = AValue.AsString() + "!";
    });
    EXPECT_EQ(tpl->GetEditValue(true), Variant("Ada!"));
    EXPECT_EQ(seen, nameCol);
    tpl->UnbindInplaceEdit();
    // Unbound, the handler gets no column.
    tpl->GetEditValue(false);
    EXPECT_EQ(seen, nullptr);
}

TEST_F(TemplateTest, EndEditReachesTheBoundEditorEvenWhenItUnbindsDuringTheCall) {
    TComponent editor(nullptr);
    std::vector<std::string> log;
    // The capture is large enough to live on the heap, so a handler destroyed
    // while it runs shows up under the sanitizer.
    std::string tag(64, 'e');
    BindStandIn(tpl, &editor, nameCol, [this, &log, tag](TObject* Sender) {
        EXPECT_EQ(Sender, tpl);
        tpl->UnbindInplaceEdit();   // what closing the drop-down may do
        log.push_back("end " + std::to_string(tag.size()));
    });
    tpl->DoEndEdit();
    EXPECT_EQ(log, std::vector<std::string>{"end 64"});
    EXPECT_FALSE(tpl->GetOnEndEdit());
    tpl->DoEndEdit();   // unbound: nothing
    EXPECT_EQ(log.size(), 1u);
}

// ---------------------------------------------------------------------------
// DefaultDrawing and RepaintGrid
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, ChangingDefaultDrawingRepaintsTheFormsGridsOnce) {
    // A second grid of the form that does not use the template, a banded grid,
    // and one owned by another component of the form (not by the form itself).
    auto* other = new TCountingGrid(form);
    other->SetParent(form);
    auto* bands = new TCountingBands(form);
    bands->SetParent(form);
    auto* holder = new TComponent(form);
    auto* nested = new TCountingGrid(holder);
    nested->SetParent(form);
    host->ProcessMessages();

    tpl->SetDefaultDrawing(true);   // unchanged
    EXPECT_EQ(grid->Repaints, 0);
    tpl->SetDefaultDrawing(false);
    EXPECT_FALSE(tpl->GetDefaultDrawing());
    EXPECT_EQ(grid->Repaints, 1);
    EXPECT_EQ(other->Repaints, 1);
    EXPECT_EQ(bands->Repaints, 1);
    EXPECT_EQ(nested->Repaints, 0);
    tpl->SetDefaultDrawing(false);  // unchanged again
    EXPECT_EQ(grid->Repaints, 1);
}

TEST_F(TemplateTest, RepaintGridDoesNothingOutsideAForm) {
    TComponent module(nullptr);   // a data module-like owner
    auto* moduleTemplate = new TTestTemplate(&module);
    moduleTemplate->SetDefaultDrawing(false);
    moduleTemplate->RepaintGrid();
    TTestTemplate orphan(nullptr);
    orphan.SetDefaultDrawing(false);
    orphan.RepaintGrid();
    EXPECT_EQ(grid->Repaints, 0);
    EXPECT_FALSE(moduleTemplate->GetDefaultDrawing());
}

TEST_F(TemplateTest, RepaintGridPaintsTheGridNow) {
    int cells = 0;
    grid->SetOnDrawColumnCell([&](TObject*, const TRect&, int, TColumn*, TGridDrawState) { ++cells; });
    tpl->RepaintGrid();
    EXPECT_EQ(grid->Repaints, 1);
    EXPECT_GT(cells, 0);   // painted synchronously, not only invalidated
}

// ---------------------------------------------------------------------------
// The drop-down control
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, ControlDropsDownAtTheScreenPointKeepingItsSizeAndClosesUp) {
    tpl->CreateControl();
    TWinControl* c = tpl->GetControl();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(tpl->IsOwnedControl(c));
    EXPECT_FALSE(tpl->IsOwnedControl(grid));
    EXPECT_FALSE(tpl->IsOwnedControl(nullptr));

    tpl->ControlDropDown(150, 210);
    TRect r;
    ASSERT_TRUE(GetWindowRect(c->GetHandle(), r));
    EXPECT_EQ(r.Left, 150);
    EXPECT_EQ(r.Top, 210);
    EXPECT_EQ(r.Right - r.Left, 120);
    EXPECT_EQ(r.Bottom - r.Top, 90);
    EXPECT_TRUE(IsWindowVisible(c->GetHandle()));

    tpl->ControlCloseUp();
    EXPECT_FALSE(IsWindowVisible(c->GetHandle()));
    ASSERT_TRUE(GetWindowRect(c->GetHandle(), r));
    EXPECT_EQ(r.Left, 150);   // hidden where it was
}

// ---------------------------------------------------------------------------
// Watched references
// ---------------------------------------------------------------------------

TEST_F(TemplateTest, ImagesAreClearedWhenTheListGoes) {
    // One list of the same form (reported by the form) and one of another owner
    // (reported through free notification).
    auto* sameForm = new TImageList(form);
    tpl->SetImages(sameForm);
    sameForm->Free();
    EXPECT_EQ(tpl->GetImages(), nullptr);

    TComponent module(nullptr);
    auto* elsewhere = new TImageList(&module);
    auto* replaced = new TImageList(&module);
    tpl->SetImages(replaced);
    tpl->SetImages(elsewhere);
    replaced->Free();   // no longer referenced: changes nothing
    EXPECT_EQ(tpl->GetImages(), elsewhere);
    delete elsewhere;   // a plain delete reports too
    EXPECT_EQ(tpl->GetImages(), nullptr);
    module.CheckConsistency();
    form->CheckConsistency();
}

TEST_F(TemplateTest, TheBindingGoesWithTheEditor) {
    auto* editorA = new TComponent(grid);   // editors belong to their grid
    auto* editorB = new TComponent(grid);
    int ends = 0;
    BindStandIn(tpl, editorA, nameCol, [&](TObject*) { ++ends; });
    EXPECT_EQ(tpl->GetInplaceEdit(), reinterpret_cast<TcwfInplaceEdit*>(editorA));
    EXPECT_EQ(tpl->GetColumn(), nameCol);
    tpl->DoEndEdit();
    EXPECT_EQ(ends, 1);

    // Rebinding moves the watch: the first editor going away changes nothing.
    BindStandIn(tpl, editorB, idCol, [&](TObject*) { ends += 10; });
    editorA->Free();
    EXPECT_EQ(tpl->GetColumn(), idCol);
    ASSERT_NE(tpl->GetInplaceEdit(), nullptr);

    // The bound editor going away takes column and end-edit handler with it.
    editorB->Free();
    EXPECT_EQ(tpl->GetInplaceEdit(), nullptr);
    EXPECT_EQ(tpl->GetColumn(), nullptr);
    EXPECT_FALSE(tpl->GetOnEndEdit());
    tpl->DoEndEdit();
    EXPECT_EQ(ends, 1);
    grid->CheckConsistency();
    form->CheckConsistency();
}

TEST_F(TemplateTest, AnEditorOutlivingItsTemplateKeepsNoLinkToIt) {
    auto* editor = new TComponent(grid);
    BindStandIn(tpl, editor, nameCol, nullptr);
    tpl->Free();
    tpl = nullptr;
    grid->CheckConsistency();   // free-notification links are mutual: none left dangling
    editor->Free();
}

TEST_F(TemplateTest, TheControlGoesWithTheTemplateAndIsForgottenWhenFreedAlone) {
    tpl->CreateControl();
    tpl->GetControl()->Free();
    EXPECT_EQ(tpl->GetControl(), nullptr);
    tpl->CreateControl();   // made again on the next need
    EXPECT_NE(tpl->GetControl(), nullptr);
    EXPECT_EQ(tpl->GetControl()->GetOwner(), tpl);
    // Freed with the template (the sanitizer build checks nothing leaks).
}

// ---------------------------------------------------------------------------
// Form files
// ---------------------------------------------------------------------------

TEST(TemplateFormFile, PublishedPropertiesRoundTrip) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(640, 480);
    RegisterControlsClasses();
    RegisterClass<TImageList>();
    RegisterClass<TTestTemplate>();

    // The published properties, in the order they are declared.
    std::vector<std::string> names;
    for (const TPropInfo* p : TcwfTemplate::StaticClass()->Properties()) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Tag", "DefaultDrawing", "Hint", "Images", "OnGetValue",
                                               "OnSetValue"}));

    int gets = 0, sets = 0;
    auto form = std::make_unique<TForm>(nullptr);
    form->RegisterMethod("TplGetValue", cwf::TcwfGetEditValueEvent([&](TObject*, TColumn*, Variant&) { ++gets; }));
    form->RegisterMethod("TplSetValue",
                         cwf::TcwfSetEditValueEvent([&](TObject*, TColumn*, Variant&, TFont*) { ++sets; }));
    const char* text =
        "object Edits: TForm\n"
        "  object Img: TImageList\n"
        "  end\n"
        "  object Tpl: TTestTemplate\n"
        "    DefaultDrawing = False\n"
        "    Hint = 'Choose a name'\n"
        "    Images = Img\n"
        "    OnGetValue = TplGetValue\n"
        "    OnSetValue = TplSetValue\n"
        "  end\n"
        "  object Plain: TTestTemplate\n"
        "  end\n"
        "end\n";
    ReadComponentFromText(text, form.get());
    auto* t = As<TTestTemplate>(form->FindComponent("Tpl"));
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->GetDefaultDrawing());
    EXPECT_EQ(t->GetHint(), "Choose a name");
    EXPECT_EQ(t->GetImages(), form->FindComponent("Img"));
    Variant v;
    t->DoGetEditValue(v);
    t->DoSetEditValue(nullptr, v, nullptr);
    EXPECT_EQ(gets, 1);
    EXPECT_EQ(sets, 1);

    String written = WriteComponentToText(form.get());
    EXPECT_NE(written.find("DefaultDrawing = False"), String::npos) << written;
    EXPECT_NE(written.find("Hint = 'Choose a name'"), String::npos) << written;
    EXPECT_NE(written.find("Images = Img"), String::npos) << written;
    EXPECT_NE(written.find("OnGetValue = TplGetValue"), String::npos) << written;
    EXPECT_NE(written.find("OnSetValue = TplSetValue"), String::npos) << written;
    // A template at its defaults writes none of its own properties.
    size_t plain = written.find("object Plain: TTestTemplate");
    ASSERT_NE(plain, String::npos) << written;
    EXPECT_EQ(written.compare(plain, std::string::npos, "object Plain: TTestTemplate\n  end\nend\n"), 0)
        << written.substr(plain);

    // Read back into a fresh form, the written text gives the same template.
    auto again = std::make_unique<TForm>(nullptr);
    again->RegisterMethod("TplGetValue", cwf::TcwfGetEditValueEvent([&](TObject*, TColumn*, Variant&) { ++gets; }));
    again->RegisterMethod("TplSetValue",
                          cwf::TcwfSetEditValueEvent([&](TObject*, TColumn*, Variant&, TFont*) { ++sets; }));
    ReadComponentFromText(written, again.get());
    auto* t2 = As<TTestTemplate>(again->FindComponent("Tpl"));
    ASSERT_NE(t2, nullptr);
    EXPECT_FALSE(t2->GetDefaultDrawing());
    EXPECT_EQ(t2->GetHint(), "Choose a name");
    EXPECT_EQ(t2->GetImages(), again->FindComponent("Img"));
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    again.reset();
    form.reset();
    host.reset();
}

TEST(TemplateFormFile, ABandedColumnRefersToATemplateUntilItGoes) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(640, 480);
    RegisterControlsClasses();
    cwf::RegisterCrossweftClasses();
    RegisterClass<TTestTemplate>();
    const char* text =
        "object Edits: TForm\n"
        "  object Tpl: TTestTemplate\n"
        "    DefaultDrawing = False\n"
        "  end\n"
        "  object Bands: TCrossweft\n"
        "    Columns = <\n"
        "      item\n"
        "        FieldName = 'Name'\n"
        "        Template = Tpl\n"
        "      end>\n"
        "  end\n"
        "end\n";
    std::unique_ptr<TComponent> form(ReadComponentFromText(text));
    auto* t = As<TTestTemplate>(form->FindComponent("Tpl"));
    auto* g = As<cwf::TCrossweft>(form->FindComponent("Bands"));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(g, nullptr);
    cwf::TcwfColumn* col = g->GetAltColumn(0);
    EXPECT_EQ(col->GetTemplate(), t);
    String written = WriteComponentToText(g);
    // Written on its own, the grid names the template with its form.
    EXPECT_NE(written.find("Template = Edits.Tpl"), String::npos) << written;
    t->Free();
    EXPECT_EQ(col->GetTemplate(), nullptr);
    form.reset();
    host.reset();
}

} // namespace tmpltest
