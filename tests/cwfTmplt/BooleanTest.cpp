// TcwfBoolean end to end: a banded grid over an SQLite table with boolean
// columns, driven through injected input on the offscreen host; then the check
// box's pixels against the platform's own drawing, and the form file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfTmplt.h"
#include "tests/cwfBands/GridOnForm.h"
#include "tests/support/TempDbFile.h"
#include "vcl/classes/Filer.h"
#include "vcl/db/Fields.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/win/Windows.h"

namespace booltest {

using namespace vcl;
using namespace cwf;

// Tasks: Name, Done (the template's column), Note. Done holds false, true and null.
class BooleanTest : public ::testing::Test, public cwftest::GridOnForm<TCrossweft> {
public:
    static constexpr int kName = 0, kDone = 1, kNote = 2;

    void SetUp() override {
        MakeForm(Classes::Bands, 20, 20, 620, 400, 800, 600);
        conn = new TSqliteConnection(form);
        conn->SetDatabaseName(file.Path());
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE Tasks (ID INTEGER PRIMARY KEY, Name TEXT, Done BOOLEAN, Note TEXT)");
        conn->ExecSQL("INSERT INTO Tasks VALUES (1, 'Wash', 0, 'n1'), (2, 'Dry', 1, 'n2'), (3, 'Fold', NULL, 'n3')");
        // Declining a record whose note says so shows how a failed post is reported.
        conn->ExecSQL("CREATE TRIGGER NoDone BEFORE UPDATE ON Tasks WHEN NEW.Note = 'locked' "
                      "BEGIN SELECT RAISE(ABORT, 'locked tasks stay as they are'); END");
        tasks = new TSqliteDataSet(form);
        tasks->SetConnection(conn);
        tasks->SetTableName("Tasks");
        tpl = new TcwfBoolean(form);
        tpl->SetName("Check");
        MakeGrid(tasks, 8, 8, 560, 300);
        for (const char* name : {"Name", "Done", "Note"}) AddColumn(name, 110);
        Col(kDone)->SetTemplate(tpl);
        grid->SetDataSource(source);
        tasks->Open();
        Show();
        grid->SetFocus();
    }
    void TearDown() override { Destroy(); }

    TcwfColumn* Col(int Index) { return grid->GetAltColumn(Index); }
    TField* Done() { return tasks->FieldByName("Done"); }
    // The Done field as "true", "false" or "null".
    std::string DoneState() {
        if (Done()->GetIsNull()) return "null";
        return Done()->GetAsBoolean() ? "true" : "false";
    }
    // Record Id made current with the Done cell, by the keyboard.
    void GoTo(int Id) {
        while (tasks->FieldByName("ID")->GetAsInteger() > Id) host->PressKey(VK_UP);
        while (tasks->FieldByName("ID")->GetAsInteger() < Id) host->PressKey(VK_DOWN);
        grid->SetSelectedIndex(kDone);
    }
    // Screen point in the middle of column Index of the current record.
    TPoint CellCentre(int Index) {
        TRect r = grid->CellAltRect(Index + 1, grid->GetRow());
        return grid->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }
    // A click of its own, not the second of a double click.
    void ClickCell(int Index) {
        host->Advance(1000);
        TPoint p = CellCentre(Index);
        host->Click(p.X, p.Y);
    }
    void PressSpace() {
        host->KeyDown(VK_SPACE);
        host->Char(' ');
        host->KeyUp(VK_SPACE);
    }
    // What the database file holds for Done of record Id: "1", "0" or "NULL".
    String Stored(int Id) {
        auto* q = new TSqliteDataSet(nullptr);
        q->SetConnection(conn);
        q->SetSQL("SELECT quote(Done) FROM Tasks WHERE ID = " + std::to_string(Id));
        q->Open();
        String s = q->GetFields().GetField(0)->GetAsString();
        delete q;
        return s;
    }

    testsupport::TempDbFile file{"cw_boolean"};
    TSqliteConnection* conn = nullptr;
    TSqliteDataSet* tasks = nullptr;
    TcwfBoolean* tpl = nullptr;
};

TEST_F(BooleanTest, ClickAndSpaceWalkTheCycle) {
    struct Case {
        const char* what;
        bool allowNull;
        bool space;   // else a click on the current cell
        std::vector<std::string> states;   // from null, after each toggle
    };
    const Case cases[] = {
        {"clicks with null", true, false, {"true", "false", "null", "true"}},
        {"Space with null", true, true, {"true", "false", "null", "true"}},
        {"clicks without null", false, false, {"true", "false", "true", "false"}},
        {"Space without null", false, true, {"true", "false", "true", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tpl->SetAllowNull(c.allowNull);
        GoTo(3);
        ASSERT_EQ(DoneState(), "null");
        for (const std::string& expected : c.states) {
            if (c.space) PressSpace();
            else ClickCell(kDone);
            EXPECT_EQ(DoneState(), expected);
            EXPECT_FALSE(grid->GetEditorMode());   // the editor closed again
        }
        EXPECT_EQ(tasks->GetState(), dsEdit);
        host->PressKey(VK_ESCAPE);   // undo the record's edit for the next case
        EXPECT_EQ(DoneState(), "null");
    }
}

TEST_F(BooleanTest, OnlyAClickOrKeyOnTheCurrentCellToggles) {
    GoTo(1);
    grid->SetSelectedIndex(kName);
    ClickCell(kDone);   // a click that makes the cell current only moves
    EXPECT_EQ(DoneState(), "false");
    EXPECT_EQ(grid->GetSelectedIndex(), kDone);
    host->PressKey(VK_F2);   // a key that opens the editor there toggles
    EXPECT_EQ(DoneState(), "true");

    // With the editor always up, moving along the row passes the check box by.
    grid->SetOptions(grid->GetOptions() + TDBGridOptions{dgAlwaysShowEditor});
    grid->SetSelectedIndex(kName);
    host->PressKey(VK_TAB);
    host->PressKey(VK_TAB);
    EXPECT_EQ(grid->GetSelectedIndex(), kNote);
    host->PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(grid->GetSelectedIndex(), kDone);
    EXPECT_EQ(DoneState(), "true");
    // The editor over it shows the checked box, not the field's text.
    TInplaceEdit* editor = grid->GetInplaceEditor();
    ASSERT_TRUE(editor->GetVisible());
    host->ProcessMessages();
    const TSurface screen = host->Screenshot();
    int highlighted = 0, ink = 0;
    for (int y = 0; y < editor->GetHeight(); ++y)
        for (int x = 0; x < editor->GetWidth(); ++x) {
            const TPoint p = editor->ClientToScreen(Point(x, y));
            highlighted += screen.Pixel(p.X, p.Y) == ColorToPixel(clHighlight);
            ink += screen.Pixel(p.X, p.Y) == ColorToPixel(clWindowText);
        }
    EXPECT_EQ(highlighted, 0) << "the selected text of the editor shows";
    EXPECT_GT(ink, 10) << "no check mark";
    host->Type("false");   // the editor takes no text
    EXPECT_EQ(editor->GetText(), grid->GetInplaceEditor()->GetText());
    EXPECT_EQ(editor->GetText().find("false"), String::npos);
    // ... and a click on the editor over it, or Space, toggles.
    ClickCell(kDone);
    EXPECT_EQ(DoneState(), "false");
    PressSpace();
    EXPECT_EQ(DoneState(), "true");
    EXPECT_TRUE(grid->GetInplaceEditor()->GetVisible());
}

TEST_F(BooleanTest, ReadOnlyCellsNeverToggle) {
    struct Case {
        const char* what;
        std::function<void(BooleanTest*)> set;
        bool toggles;
    };
    const Case cases[] = {
        {"a read-only column", [](BooleanTest* t) { t->Col(kDone)->SetReadOnly(true); }, false},
        {"a read-only grid", [](BooleanTest* t) { t->grid->SetReadOnly(true); }, false},
        {"a read-only field", [](BooleanTest* t) { t->Done()->SetReadOnly(true); }, false},
        {"no editing", [](BooleanTest* t) { t->grid->SetOptions(t->grid->GetOptions() - TDBGridOptions{dgEditing}); },
         false},
        {"no button", [](BooleanTest* t) { t->Col(kDone)->SetButtonStyle(cbsNone); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(this);
        GoTo(1);
        ClickCell(kDone);
        EXPECT_EQ(DoneState(), c.toggles ? "true" : "false");
        PressSpace();
        EXPECT_EQ(DoneState(), "false");
        EXPECT_EQ(tasks->GetState(), c.toggles ? dsEdit : dsBrowse);
        host->PressKey(VK_ESCAPE);
        Col(kDone)->SetReadOnly(false);
        Col(kDone)->SetButtonStyle(cbsAuto);
        grid->SetReadOnly(false);
        Done()->SetReadOnly(false);
        grid->SetOptions(grid->GetOptions() + TDBGridOptions{dgEditing});
    }
}

TEST_F(BooleanTest, AToggleIsPostedOrUndoneLikeAnyEdit) {
    GoTo(1);
    ClickCell(kDone);
    EXPECT_EQ(Stored(1), "0");   // still the record's edit
    host->PressKey(VK_DOWN);     // leaving the record posts it
    EXPECT_EQ(tasks->GetState(), dsBrowse);
    EXPECT_EQ(Stored(1), "1");

    PressSpace();                // record 2: true -> false
    EXPECT_EQ(DoneState(), "false");
    host->PressKey(VK_ESCAPE);   // cancels the record's edit
    EXPECT_EQ(DoneState(), "true");
    EXPECT_EQ(tasks->GetState(), dsBrowse);
    host->PressKey(VK_DOWN);
    EXPECT_EQ(Stored(2), "1");

    // A post the database refuses keeps the toggle and says why.
    tpl->SetAllowNull(true);
    GoTo(3);
    grid->SetSelectedIndex(kNote);
    host->PressKey(VK_F2);
    host->PressKey(VK_END);
    host->PressKey(VK_BACK);
    host->PressKey(VK_BACK);
    host->Type("locked");
    host->PressKey(VK_TAB, {ssShift});
    ClickCell(kDone);
    EXPECT_EQ(DoneState(), "true");
    try {
        host->PressKey(VK_UP);
        ADD_FAILURE() << "the refused post reported nothing";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("locked tasks stay as they are"), std::string::npos) << e.what();
    }
    EXPECT_EQ(tasks->GetState(), dsEdit);
    EXPECT_EQ(DoneState(), "true");
    EXPECT_EQ(Stored(3), "NULL");
}

TEST_F(BooleanTest, TheValueIsWrittenWhateverTheDisplayValues) {
    struct Case {
        const char* values;
        const char* trueText;
        const char* falseText;
    };
    const Case cases[] = {{"", "t", "f"}, {"Yes;No", "Yes", "No"}, {"Yes", "Yes", ""}, {";No", "", "No"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        static_cast<TBooleanField*>(Done())->SetDisplayValues(c.values);
        GoTo(1);
        ClickCell(kDone);
        EXPECT_EQ(DoneState(), "true");
        EXPECT_EQ(grid->GetInplaceEditor()->GetText(), c.trueText);
        ClickCell(kDone);
        EXPECT_EQ(DoneState(), "false");   // not null, though the false text may be empty
        EXPECT_EQ(grid->GetInplaceEditor()->GetText(), c.falseText);
        host->PressKey(VK_DOWN);
        EXPECT_EQ(Stored(1), "0");
        ClickCell(kDone);   // record 2: true -> false
        ClickCell(kDone);
        EXPECT_EQ(DoneState(), "true");
        host->PressKey(VK_UP);
        EXPECT_EQ(Stored(2), "1");
    }
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

// The cell drawn by the template on one bitmap, the platform's drawing on another.
class CheckBoxPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(400, 300);
        form = new TForm(nullptr);
        data = new TMemDataSet(form);
        data->GetFieldDefs().Add("Flag", ftBoolean);
        data->CreateDataSet();
        data->LoadRecords({{Variant(false)}, {Variant::Null()}, {Variant(true)}});
        data->First();
        source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new TCrossweft(form);
        grid->SetParent(form);
        grid->SetDataSource(source);
        column = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
        column->SetFieldName("Flag");
        tpl = new TcwfBoolean(form);
        images = new TImageList(form);
        images->SetWidth(8);
        images->SetHeight(8);
        for (TColor c : {clRed, clLime, clBlue}) {
            TBitmap b;
            b.SetWidth(8);
            b.SetHeight(8);
            b.GetCanvas()->GetBrush()->SetColor(c);
            b.GetCanvas()->FillRect(Rect(0, 0, 8, 8));
            images->Add(&b, nullptr);
        }
    }
    void TearDown() override {
        delete form;
        host.reset();
    }
    // The cell of record Record drawn by the template into a fresh bitmap.
    std::unique_ptr<TBitmap> Drawn(int Record, const TRect& Cell, bool Focused = false) {
        data->First();
        data->MoveBy(Record);
        auto b = Blank();
        tpl->DrawCell(column, b->GetCanvas(), Cell, false, Focused);
        return b;
    }
    // A window-coloured bitmap with, when Flags is not ~0, the platform's check box in Box.
    std::unique_ptr<TBitmap> Blank(const TRect& Box = Rect(0, 0, 0, 0), UINT Flags = ~0u) {
        auto b = std::make_unique<TBitmap>();
        b->SetWidth(40);
        b->SetHeight(30);
        b->GetCanvas()->GetBrush()->SetColor(clWindow);
        b->GetCanvas()->FillRect(Rect(0, 0, 40, 30));
        if (Flags != ~0u) {
            TRect r = Box;
            DrawFrameControl(b->GetCanvas()->GetHandle(), r, DFC_BUTTON, Flags);
        }
        return b;
    }
    static int Differences(TBitmap* A, TBitmap* B) {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) n += A->GetCanvas()->GetPixel(x, y) != B->GetCanvas()->GetPixel(x, y);
        return n;
    }

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TMemDataSet* data = nullptr;
    TDataSource* source = nullptr;
    TCrossweft* grid = nullptr;
    TcwfColumn* column = nullptr;
    TcwfBoolean* tpl = nullptr;
    TImageList* images = nullptr;
};

TEST_F(CheckBoxPixels, EachStateIsThePlatformsCheckBox) {
    const TRect cell = Rect(5, 4, 35, 26);
    const TRect box = Rect(7, 6, 33, 24);
    struct Case {
        const char* what;
        int record;
        bool allowNull;
        bool enabled;
        UINT flags;
    };
    const Case cases[] = {
        {"false", 0, true, true, DFCS_BUTTONCHECK | DFCS_FLAT},
        {"null", 1, true, true, DFCS_INACTIVE | DFCS_FLAT},
        {"true", 2, true, true, DFCS_CHECKED | DFCS_FLAT},
        {"null without AllowNull", 1, false, true, DFCS_BUTTONCHECK | DFCS_FLAT},
        {"true in a disabled grid", 2, true, false, DFCS_INACTIVE | DFCS_FLAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tpl->SetAllowNull(c.allowNull);
        grid->SetEnabled(c.enabled);
        auto drawn = Drawn(c.record, cell);
        auto expected = Blank(box, c.flags);
        EXPECT_EQ(Differences(drawn.get(), expected.get()), 0);
    }
    // The states differ from each other, so the comparison means something.
    EXPECT_GT(Differences(Blank(box, DFCS_BUTTONCHECK | DFCS_FLAT).get(), Blank(box, DFCS_CHECKED | DFCS_FLAT).get()),
              0);
    EXPECT_GT(Differences(Blank(box, DFCS_BUTTONCHECK | DFCS_FLAT).get(), Blank(box, DFCS_INACTIVE | DFCS_FLAT).get()),
              0);
}

TEST_F(CheckBoxPixels, ImagesShowCentredWhenSetAndTheyFit) {
    tpl->SetImages(images);
    tpl->SetImageIndex(cwfbFalse, 0);
    tpl->SetImageIndex(cwfbNull, -5);   // any negative index: no image
    tpl->SetImageIndex(cwfbTrue, 2);
    tpl->SetAllowNull(true);
    const TRect cell = Rect(5, 4, 35, 26);   // 30 x 22: the 8 x 8 image at (16, 11)
    struct Case {
        const char* what;
        int record;
        TRect cell;
        TColor centre;   // at the image's middle; clNone: the check box is drawn
    };
    const Case cases[] = {
        {"false image", 0, cell, clRed},
        {"true image", 2, cell, clBlue},
        {"null has no image", 1, cell, clNone},
        {"an image exactly as large as the cell", 2, Rect(10, 10, 18, 18), clBlue},
        {"an image larger than the cell", 2, Rect(10, 10, 17, 18), clNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawn = Drawn(c.record, c.cell);
        const int x = c.cell.Left + (c.cell.Width() - 8) / 2, y = c.cell.Top + (c.cell.Height() - 8) / 2;
        if (c.centre != clNone) {
            EXPECT_EQ(drawn->GetCanvas()->GetPixel(x + 4, y + 4), ColorToRGB(c.centre));
            EXPECT_EQ(drawn->GetCanvas()->GetPixel(x, y), ColorToRGB(c.centre));
            EXPECT_EQ(drawn->GetCanvas()->GetPixel(x - 1, y), ColorToRGB(clWindow));
        } else {
            TRect box = c.cell;
            InflateRect(box, -2, -2);
            const UINT state = c.record == 1 ? DFCS_INACTIVE : DFCS_CHECKED;
            EXPECT_EQ(Differences(drawn.get(), Blank(box, state | DFCS_FLAT).get()), 0);
        }
    }
    // A disabled grid draws the image in its disabled look.
    grid->SetEnabled(false);
    auto disabled = Drawn(2, cell);
    EXPECT_NE(disabled->GetCanvas()->GetPixel(20, 15), ColorToRGB(clBlue));
    EXPECT_NE(disabled->GetCanvas()->GetPixel(20, 15), ColorToRGB(clWindow));
}

TEST_F(CheckBoxPixels, TheFocusedCellHasTheFocusRectangle) {
    const TRect cell = Rect(5, 4, 35, 26);
    auto focused = Drawn(0, cell, true);
    auto expected = Blank(Rect(7, 6, 33, 24), DFCS_BUTTONCHECK | DFCS_FLAT);
    TRect r = cell;
    DrawFocusRect(expected->GetCanvas()->GetHandle(), r);
    EXPECT_EQ(Differences(focused.get(), expected.get()), 0);
    EXPECT_GT(Differences(focused.get(), Drawn(0, cell).get()), 0);
}

// ---------------------------------------------------------------------------
// Properties and form files
// ---------------------------------------------------------------------------

// Counts repaints; otherwise the banded grid.
class TCountingGrid : public TCrossweft {
public:
    explicit TCountingGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    void Repaint() override {
        ++Repaints;
        TCrossweft::Repaint();
    }
    int Repaints = 0;
};

TEST(BooleanProperties, ChangesRepaintTheFormsGridsAndSameValuesDoNot) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(400, 300);
    auto* form = new TForm(nullptr);
    auto* grid = new TCountingGrid(form);
    grid->SetParent(form);
    auto* tpl = new TcwfBoolean(form);
    EXPECT_FALSE(tpl->GetDefaultDrawing());
    struct Case {
        const char* what;
        std::function<void()> set;
        int repaints;
    };
    const Case cases[] = {
        {"AllowNull unchanged", [&] { tpl->SetAllowNull(false); }, 0},
        {"AllowNull", [&] { tpl->SetAllowNull(true); }, 1},
        {"ImageIndexFalse unchanged", [&] { tpl->SetImageIndex(cwfbFalse, -1); }, 0},
        {"ImageIndexFalse", [&] { tpl->SetImageIndex(cwfbFalse, 0); }, 1},
        {"ImageIndexNull unchanged", [&] { tpl->SetImageIndex(cwfbNull, -1); }, 0},
        {"ImageIndexNull", [&] { tpl->SetImageIndex(cwfbNull, 1); }, 1},
        {"ImageIndexTrue unchanged", [&] { tpl->SetImageIndex(cwfbTrue, -1); }, 0},
        {"ImageIndexTrue", [&] { tpl->SetImageIndex(cwfbTrue, 2); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->Repaints = 0;
        c.set();
        EXPECT_EQ(grid->Repaints, c.repaints);
    }
    EXPECT_TRUE(tpl->GetAllowNull());
    EXPECT_EQ(tpl->GetImageIndex(cwfbNull), 1);
    delete form;
    host.reset();
}

TEST(BooleanFormFile, EveryPropertyRoundTripsByteForByte) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(640, 480);
    RegisterControlsClasses();
    RegisterCrossweftClasses();
    RegisterClass<TImageList>();
    RegisterClass<TcwfBoolean>();
    auto form = std::make_unique<TForm>(nullptr);
    const char* text =
        "object Edits: TForm\n"
        "  object Marks: TImageList\n"
        "  end\n"
        "  object Check: TcwfBoolean\n"
        "    DefaultDrawing = True\n"
        "    Hint = 'Done?'\n"
        "    Images = Marks\n"
        "    AllowNull = True\n"
        "    ImageIndexFalse = 0\n"
        "    ImageIndexNull = 1\n"
        "    ImageIndexTrue = 2\n"
        "  end\n"
        "  object Plain: TcwfBoolean\n"
        "  end\n"
        "end\n";
    ReadComponentFromText(text, form.get());
    auto* t = As<TcwfBoolean>(form->FindComponent("Check"));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->GetDefaultDrawing());
    EXPECT_TRUE(t->GetAllowNull());
    EXPECT_EQ(t->GetImages(), form->FindComponent("Marks"));
    EXPECT_EQ(t->GetImageIndex(cwfbFalse), 0);
    EXPECT_EQ(t->GetImageIndex(cwfbNull), 1);
    EXPECT_EQ(t->GetImageIndex(cwfbTrue), 2);
    // The form's own properties come first; the components as they were read.
    const String written = WriteComponentToText(form.get());
    const size_t components = written.find("  object Marks");
    ASSERT_NE(components, String::npos) << written;
    EXPECT_EQ(written.substr(components), String(text).substr(String(text).find("  object Marks")));
    auto again = std::make_unique<TForm>(nullptr);
    ReadComponentFromText(written, again.get());
    EXPECT_EQ(WriteComponentToText(again.get()), written);
    again.reset();
    form.reset();
    host.reset();
}

} // namespace booltest
