// TcwfGraphic and TcwfMemo over an SQLite table of pictures (BMP, PNG, JPEG,
// null, empty, broken) and memo texts: the icon rule, the display styles, the
// fitting, the memo text, Images, the editor rule, form files, and a grid that
// keeps painting over broken pictures.
#include "cwfTmplt/cwfBlob.h"
#include "cwfTmplt/cwfInplaceEdit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "cwfBands/cwfGrid.h"
#include "tests/cwfBands/GridOnForm.h"
#include "tests/support/TempDbFile.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/Fields.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/graphics/Resources.h"
#include "vcl/win/Windows.h"

namespace blobtest {

using namespace vcl;
using namespace cwf;

std::string Hex(const std::vector<uint8_t>& Bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "X'";
    for (uint8_t b : Bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s + "'";
}

TSurface Flat(int W, int H, uint32_t Colour) {
    TSurface s(W, H);
    s.Fill(s.BoundsRect(), Colour);
    return s;
}

std::vector<uint8_t> AbsurdJpeg() {
    std::vector<uint8_t> j = EncodeJpeg(Flat(16, 16, 0x808080));
    for (size_t i = 2; i + 9 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] == 0xC0) {
            j[i + 5] = 0xEA; j[i + 6] = 0x60;   // 60000 high
            j[i + 7] = 0xEA; j[i + 8] = 0x60;   // 60000 wide
            break;
        }
    return j;
}

// Records, in ID order (the row number is the ID).
enum Row { kBmp = 1, kPng, kJpeg, kNull, kEmpty, kText, kCutJpeg, kHuge, kSmall };

class BlobTest : public ::testing::Test, public cwftest::GridOnForm<TCrossweft> {
public:
    void SetUp() override {
        MakeForm(Classes::Bands, 0, 0, 700, 500, 800, 600);
        RegisterBlobTemplates();
        TPictureCache::Shared().Clear();
        conn = new TSqliteConnection(form);
        conn->SetDatabaseName(file.Path());
        conn->SetCreateIfMissing(true);
        conn->Open();
        conn->ExecSQL("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Photo GRAPHIC, Notes CLOB)");
        const std::vector<uint8_t> jpeg = EncodeJpeg(Flat(80, 60, 0x0000FF), 90);
        const std::string rows[] = {
            Hex(EncodeBmp(Flat(100, 50, 0xFF0000))) + ", 'bmp'",
            Hex(EncodePng(Flat(10, 10, 0x00FF00))) + ", 'png'",
            Hex(jpeg) + ", " + std::string("'") + kLongText + "'",
            "NULL, NULL",
            "X'', ''",
            "X'68656C6C6F', 'text'",
            Hex(std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() * 2 / 3))) + ", 'cut'",
            Hex(AbsurdJpeg()) + ", 'huge'",
            Hex(EncodePng(Flat(10, 10, 0x00FF00))) + ", 'small'",
        };
        for (const std::string& r : rows) conn->ExecSQL("INSERT INTO Items (Photo, Notes) VALUES (" + r + ")");
        items = new TSqliteDataSet(form);
        items->SetConnection(conn);
        items->SetTableName("Items");
        graphic = new TcwfGraphic(form);
        memo = new TcwfMemo(form);
        MakeGrid(items, 0, 0, 600, 400);
        photoCol = AddColumn("Photo", 120);
        notesCol = AddColumn("Notes", 120);
        photoCol->SetTemplate(graphic);
        notesCol->SetTemplate(memo);
        grid->SetDataSource(source);
        items->Open();
        Show();
        canvasBitmap.SetSize(200, 100);
    }
    void TearDown() override { Destroy(); }

    void GoTo(int Id) {
        items->First();
        items->MoveBy(Id - 1);
    }
    // Draws Column's cell of record Id into Cell of a bitmap, recording the calls.
    TGdiRecorder Draw(TcwfBlob* T, TcwfColumn* Column, int Id, TRect Cell, bool Highlight = false) {
        GoTo(Id);
        TGdiRecorder rec;
        TCanvas* c = canvasBitmap.GetCanvas();
        c->GetBrush()->SetColor(clWhite);
        c->FillRect(Rect(0, 0, 200, 100));
        SetDCRecorder(c->GetHandle(), &rec);
        T->DrawCell(Column, c, Cell, Highlight, false);
        SetDCRecorder(c->GetHandle(), nullptr);
        return rec;
    }
    // The icon index drawn, -1 for none.
    static int Icon(const TGdiRecorder& Rec) {
        auto draws = Rec.Find("ImageList.Draw");
        return draws.empty() ? -1 : draws[0].Index;
    }
    static bool Pictured(const TGdiRecorder& Rec) { return !Rec.Find("Canvas.StretchDraw").empty(); }

    static constexpr const char* kLongText =
        "A memo that is much longer than its cell: it goes on over several lines, "
        "far more than the cell can show, and so its last visible line ends in an ellipsis.";

    testsupport::TempDbFile file{"cw_blob"};
    TSqliteConnection* conn = nullptr;
    TSqliteDataSet* items = nullptr;
    TcwfGraphic* graphic = nullptr;
    TcwfMemo* memo = nullptr;
    TcwfColumn* photoCol = nullptr;
    TcwfColumn* notesCol = nullptr;
    TBitmap canvasBitmap;
};

TEST_F(BlobTest, TheDescendantsIconsAreLoaded) {
    // Each template's list holds its own class's resources, also when it is made
    // by the class registry as a form file does.
    std::unique_ptr<TComponent> made(GetClass("TcwfMemo")->CreateComponent(nullptr));
    const struct {
        TcwfBlob* T;
        const char* clear;
        const char* data;
    } cases[] = {{graphic, "PICTURECLEAR", "PICTURE"}, {memo, "MEMOCLEAR", "MEMO"},
                 {static_cast<TcwfBlob*>(made.get()), "MEMOCLEAR", "MEMO"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        TCustomImageList* list = c.T->GetResourceImages();
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetWidth(), 16);
        EXPECT_EQ(list->GetHeight(), 14);
        for (int i = 0; i < 2; ++i) {
            TBitmap expected;
            expected.LoadFromResourceName(HInstance, i == 0 ? c.clear : c.data);
            TBitmap drawn;
            drawn.SetSize(16, 14);
            drawn.GetCanvas()->GetBrush()->SetColor(TColor(0xFF00FF));
            drawn.GetCanvas()->FillRect(Rect(0, 0, 16, 14));
            list->Draw(drawn.GetCanvas(), 0, 0, i);
            EXPECT_EQ(drawn.GetSurface(), expected.GetSurface());
        }
    }
}

TEST_F(BlobTest, TheIconSaysWhetherTheFieldHoldsData) {
    const struct {
        Row id;
        int photoIcon, notesIcon;
    } cases[] = {
        {kBmp, 1, 1}, {kNull, 0, 0},
        {kEmpty, 0, 0},   // empty bytes and an empty text that is not null: no data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Icon(Draw(graphic, photoCol, c.id, Rect(0, 0, 40, 20))), c.photoIcon);
        EXPECT_EQ(Icon(Draw(memo, notesCol, c.id, Rect(0, 0, 40, 20))), c.notesIcon);
    }
    // Centred: (40 - 16) / 2, (20 - 14) / 2; only when wider than the icon and
    // at least as high.
    const TGdiRecorder rec = Draw(graphic, photoCol, kBmp, Rect(10, 10, 50, 30));
    EXPECT_EQ(rec.Find("ImageList.Draw")[0].Points[0], Point(22, 13));
    EXPECT_EQ(Icon(Draw(graphic, photoCol, kBmp, Rect(0, 0, 16, 20))), -1);
    EXPECT_EQ(Icon(Draw(graphic, photoCol, kBmp, Rect(0, 0, 17, 14))), 1);
    EXPECT_EQ(Icon(Draw(graphic, photoCol, kBmp, Rect(0, 0, 17, 13))), -1);
    // A column the template does not suit: the background only.
    const TGdiRecorder wrong = Draw(memo, photoCol, kBmp, Rect(0, 0, 40, 20));
    EXPECT_EQ(Icon(wrong), -1);
    EXPECT_EQ(wrong.Find("FillRect").size(), 1u);
}

TEST_F(BlobTest, DisplayStylesChooseBetweenIconAndContents) {
    const struct {
        const char* name;
        TcwfBlobDisplayStyle style;
        bool highlight, designing;
        bool contents;
    } cases[] = {
        {"none", bdsNone, true, false, false},
        {"selected, highlighted", bdsSelected, true, false, true},
        {"selected, other row", bdsSelected, false, false, false},
        {"all", bdsAll, false, false, true},
        {"all at design time", bdsAll, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (TcwfBlob* t : {static_cast<TcwfBlob*>(graphic), static_cast<TcwfBlob*>(memo)}) {
            t->SetDisplayStyle(c.style);
            t->SetDesigning(c.designing, false);
            TcwfColumn* col = t == graphic ? photoCol : notesCol;
            const TGdiRecorder rec = Draw(t, col, kBmp, Rect(0, 0, 60, 40), c.highlight);
            const bool contents = t == graphic ? Pictured(rec) : !rec.Find("DrawText").empty();
            EXPECT_EQ(contents, c.contents);
            EXPECT_EQ(Icon(rec), c.contents ? -1 : 1);
        }
    }
    graphic->SetDesigning(false, false);
    memo->SetDesigning(false, false);
    // A null picture shows an empty cell with bdsAll; an empty memo the clear icon.
    graphic->SetDisplayStyle(bdsAll);
    memo->SetDisplayStyle(bdsAll);
    const TGdiRecorder nullPhoto = Draw(graphic, photoCol, kNull, Rect(0, 0, 60, 40));
    EXPECT_EQ(Icon(nullPhoto), -1);
    EXPECT_FALSE(Pictured(nullPhoto));
    EXPECT_EQ(Icon(Draw(memo, notesCol, kEmpty, Rect(0, 0, 60, 40))), 0);
    EXPECT_EQ(Icon(Draw(memo, notesCol, kNull, Rect(0, 0, 60, 40))), 0);
    // The focused cell gets the focus rectangle over all of it, last.
    GoTo(kBmp);
    TGdiRecorder rec;
    TCanvas* c = canvasBitmap.GetCanvas();
    SetDCRecorder(c->GetHandle(), &rec);
    graphic->DrawCell(photoCol, c, Rect(0, 0, 60, 40), true, true);
    SetDCRecorder(c->GetHandle(), nullptr);
    ASSERT_FALSE(rec.Calls().empty());
    EXPECT_EQ(rec.Calls().back().Name, "DrawFocusRect");
    EXPECT_EQ(rec.Calls().back().Rect, Rect(0, 0, 60, 40));
}

TEST_F(BlobTest, PicturesShrinkToFitKeepingProportionsAndNeverGrow) {
    const struct {
        const char* name;
        int w, h;
        TRect cell, target;
    } cases[] = {
        {"100 x 50 into 40 x 40", 100, 50, Rect(0, 0, 40, 40), Rect(0, 10, 40, 30)},
        {"10 x 10 into 40 x 40: not enlarged", 10, 10, Rect(0, 0, 40, 40), Rect(15, 15, 25, 25)},
        {"tall into wide", 50, 100, Rect(10, 20, 110, 60), Rect(50, 20, 70, 60)},
        {"exactly the cell", 40, 40, Rect(0, 0, 40, 40), Rect(0, 0, 40, 40)},
        {"zero width picture", 0, 50, Rect(0, 0, 40, 40), TRect{}},
        {"zero height picture", 50, 0, Rect(0, 0, 40, 40), TRect{}},
        {"empty cell", 100, 50, Rect(5, 5, 5, 40), TRect{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TcwfGraphic::FitRect(c.w, c.h, c.cell), c.target);
    }
    // Through the template, from the database: the 100 x 50 BMP in a 40 x 40 cell.
    graphic->SetDisplayStyle(bdsAll);
    const TGdiRecorder rec = Draw(graphic, photoCol, kBmp, Rect(0, 0, 40, 40));
    ASSERT_TRUE(Pictured(rec));
    EXPECT_EQ(rec.Find("Canvas.StretchDraw")[0].Rect, Rect(0, 10, 40, 30));
    EXPECT_EQ(graphic->GetPicture()->GetWidth(), 40);
    EXPECT_EQ(graphic->GetPicture()->GetHeight(), 20);
    EXPECT_TRUE(graphic->GetPicture()->GetBitmap()->GetIgnorePalette());
    EXPECT_EQ(Draw(graphic, photoCol, kSmall, Rect(0, 0, 40, 40)).Find("Canvas.StretchDraw")[0].Rect,
              Rect(15, 15, 25, 25));
}

TEST_F(BlobTest, EveryFormatFromTheDatabaseIsDrawn) {
    graphic->SetDisplayStyle(bdsAll);
    const struct {
        Row id;
        uint32_t colour;
    } cases[] = {{kBmp, 0xFF0000}, {kPng, 0x00FF00}, {kJpeg, 0x0000FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Draw(graphic, photoCol, c.id, Rect(0, 0, 40, 40));
        const uint32_t px = canvasBitmap.GetSurface().Pixel(20, 20);
        for (int sh = 0; sh < 24; sh += 8)
            EXPECT_NEAR(int((px >> sh) & 0xFF), int((c.colour >> sh) & 0xFF), 24) << std::hex << px;
    }
    // The platform's own road: a picture assigned from the field.
    const struct {
        Row id;
        int w;
    } loads[] = {{kBmp, 100}, {kPng, 10}, {kJpeg, 80}, {kNull, 0}, {kEmpty, 0}};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.id);
        GoTo(l.id);
        TPicture p;
        p.Assign(photoCol->GetField());
        EXPECT_EQ(p.GetWidth(), l.w);
        EXPECT_EQ(p.GetGraphic() == nullptr, l.w == 0);
    }
}

TEST_F(BlobTest, ABrokenPictureShowsTheDataIconAndItsReasonAsTheHint) {
    graphic->SetDisplayStyle(bdsAll);
    graphic->SetHint("a picture");
    const struct {
        Row id;
        const char* reason;
    } cases[] = {
        {kText, "Unknown picture format"},
        {kCutJpeg, "Premature end of JPEG file"},
        {kHuge, "60000 x 60000 is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        // Loading on its own raises, naming the reason.
        GoTo(c.id);
        TPicture p;
        EXPECT_THROW(p.Assign(photoCol->GetField()), EInvalidGraphic);
        // The template draws the data icon, twice without decoding again.
        EXPECT_EQ(Icon(Draw(graphic, photoCol, c.id, Rect(0, 0, 60, 40))), 1);
        const int64_t decodes = TPictureCache::Shared().GetDecodes();
        EXPECT_EQ(Icon(Draw(graphic, photoCol, c.id, Rect(0, 0, 60, 40))), 1);
        EXPECT_EQ(TPictureCache::Shared().GetDecodes(), decodes);
        GoTo(c.id);
        EXPECT_NE(graphic->GetHint(photoCol).find(c.reason), std::string::npos) << graphic->GetHint(photoCol);
    }
    GoTo(kBmp);
    EXPECT_EQ(graphic->GetHint(photoCol), "a picture");
    // Through the grid's own hints: the cell of the record that is no picture.
    grid->SetShowHint(true);
    grid->SetAltOptions(grid->GetAltOptions() + cwfCellHint);
    items->First();
    host->ProcessMessages();
    const TRect cell = grid->CellAltRect(photoCol->GetIndex() + 1, kText);
    Application->CancelHint();
    host->MouseMove(790, 590);
    const TPoint p = grid->ClientToScreen(Point(cell.Left + 4, cell.Top + 4));
    host->MouseMove(p.X, p.Y);
    host->Advance(1000);
    ASSERT_TRUE(Application->IsHintShown());
    EXPECT_NE(Application->GetCurrentHint().find("Unknown picture format"), std::string::npos)
        << Application->GetCurrentHint();
    Application->CancelHint();
    // The whole grid paints over every record without raising.
    EXPECT_NO_THROW({
        grid->Invalidate();
        grid->Repaint();
        host->ProcessMessages();
    });
}

TEST_F(BlobTest, PicturesAreNotShownInADisabledGridButMemoTextIs) {
    graphic->SetDisplayStyle(bdsAll);
    memo->SetDisplayStyle(bdsAll);
    grid->SetEnabled(false);
    const TGdiRecorder photo = Draw(graphic, photoCol, kBmp, Rect(0, 0, 60, 40));
    EXPECT_FALSE(Pictured(photo));
    ASSERT_EQ(Icon(photo), 1);
    EXPECT_FALSE(photo.Find("ImageList.Draw")[0].Enabled);
    EXPECT_FALSE(Draw(memo, notesCol, kJpeg, Rect(0, 0, 60, 40)).Find("DrawText").empty());
}

TEST_F(BlobTest, MemoTextWrapsInsideTheMarginsAndEndsInAnEllipsis) {
    memo->SetDisplayStyle(bdsAll);
    const TRect cell = Rect(0, 0, 150, 34);
    const TGdiRecorder rec = Draw(memo, notesCol, kJpeg, cell);
    const auto calls = rec.Find("DrawText");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Rect, Rect(2, 2, 148, 32));
    EXPECT_EQ(calls[0].Flags, UINT(DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS));
    const TSurface withEllipsis = canvasBitmap.GetSurface();
    // The same text drawn without the ellipsis: the first line matches, the last
    // visible line does not (it ends in "...").
    TCanvas* c = canvasBitmap.GetCanvas();
    c->FillRect(Rect(0, 0, 200, 100));
    TRect r = calls[0].Rect;
    HDC dc = c->GetHandle();
    SelectObject(dc, c->GetFont()->GetHandle());
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, kLongText, r, DT_WORDBREAK | DT_EDITCONTROL);
    const TSurface plain = canvasBitmap.GetSurface();
    const int lineH = c->TextHeight("Ag");
    auto band = [](const TSurface& s, int Top, int Bottom) {
        std::vector<uint32_t> px;
        for (int y = Top; y < Bottom; ++y)
            for (int x = 0; x < 150; ++x) px.push_back(s.Pixel(x, y));
        return px;
    };
    EXPECT_EQ(band(withEllipsis, 2, 2 + lineH), band(plain, 2, 2 + lineH));
    EXPECT_NE(band(withEllipsis, 2 + lineH, 2 + 2 * lineH), band(plain, 2 + lineH, 2 + 2 * lineH));
    // A cell narrower than its margins draws no text at all.
    EXPECT_TRUE(Draw(memo, notesCol, kJpeg, Rect(10, 0, 14, 34)).Find("DrawText").empty());
}

TEST_F(BlobTest, ImagesOverrideTheBuiltInIcons) {
    auto* images = new TImageList(form);
    images->SetWidth(8);
    images->SetHeight(8);
    TBitmap b;
    b.SetSize(8, 8);
    for (int i = 0; i < 4; ++i) images->Add(&b, nullptr);
    graphic->SetImages(images);
    const struct {
        const char* name;
        int clear, contents;
        Row id;
        int icon, width;   // index drawn, and the image width it is centred by
    } cases[] = {
        {"contents 3, data", -1, 3, kBmp, 3, 8},
        {"contents 3, null: built in", -1, 3, kNull, 0, 16},
        {"clear 2, null", 2, 3, kNull, 2, 8},
        {"beyond the list: built in", 9, 4, kNull, 0, 16},
        {"beyond the list, data", 9, 4, kBmp, 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graphic->SetImageIndexClear(c.clear);
        graphic->SetImageIndexContents(c.contents);
        const TGdiRecorder rec = Draw(graphic, photoCol, c.id, Rect(0, 0, 40, 40));
        EXPECT_EQ(Icon(rec), c.icon);
        EXPECT_EQ(rec.Find("ImageList.Draw")[0].Points[0].X, (40 - c.width) / 2);
    }
    // Without Images the indexes do not matter.
    graphic->SetImages(nullptr);
    EXPECT_EQ(Icon(Draw(graphic, photoCol, kBmp, Rect(0, 0, 40, 40))), 1);
}

TEST_F(BlobTest, TheEditorShowsOnlyWithTheEllipsisButton) {
    const struct {
        TColumnButtonStyle style;
        bool editor;
    } cases[] = {{cbsAuto, false}, {cbsEllipsis, true}, {cbsNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        photoCol->SetButtonStyle(c.style);
        EXPECT_EQ(graphic->CanEditShow(photoCol), c.editor);
        grid->SetFocus();
        grid->SetSelectedIndex(0);
        grid->SetEditorMode(true);
        host->ProcessMessages();
        auto* editor = dynamic_cast<TcwfInplaceEdit*>(grid->GetInplaceEditor());
        const bool shown = editor && editor->HandleAllocated() && IsWindowVisible(editor->GetHandle());
        EXPECT_EQ(shown, c.editor);
        if (c.editor) {
            EXPECT_EQ(editor->GetEditStyle(), esEllipsisTemplate);
        }
        grid->SetEditorMode(false);
    }
    EXPECT_FALSE(graphic->CanEditShow(nullptr));
    EXPECT_FALSE(graphic->HaveControl());
}

TEST_F(BlobTest, PropertiesGoToFormFilesAndBack) {
    graphic->SetName("Photos");
    graphic->SetDisplayStyle(bdsSelected);
    graphic->SetImageIndexClear(2);
    graphic->SetImageIndexContents(5);
    const std::string text = WriteComponentToText(graphic);
    for (const char* line : {"DefaultDrawing = False", "DisplayStyle = bdsSelected", "ImageIndexClear = 2",
                             "ImageIndexContents = 5"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    memo->SetName("Notes");
    const std::string plain = WriteComponentToText(memo);
    EXPECT_EQ(plain.find("DisplayStyle"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("ImageIndex"), std::string::npos) << plain;
    std::unique_ptr<TComponent> back(ReadComponentFromText(text));
    auto* g = dynamic_cast<TcwfGraphic*>(back.get());
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->GetDefaultDrawing());
    EXPECT_EQ(g->GetDisplayStyle(), bdsSelected);
    EXPECT_EQ(g->GetImageIndexClear(), 2);
    EXPECT_EQ(g->GetImageIndexContents(), 5);
}

} // namespace blobtest
