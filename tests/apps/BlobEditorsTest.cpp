// The viewer's default layout over the sample products: picture and memo
// columns get their templates and an ellipsis, the memo editor writes its text
// into the field, and a picture file is stored only when it is a picture.
#include "apps/crossweft/BlobEditors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/crossweft/Viewer.h"
#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfBlob.h"
#include "tests/apps/AppTestSupport.h"
#include "vcl/controls/Buttons.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Memo.h"
#include "vcl/db/DB.h"
#include "vcl/db/Sqlite.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/hosts/OffscreenHost.h"

namespace viewer {
namespace {

using namespace vcl;
namespace fs = std::filesystem;

class BlobEditorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string sample = SampleDatabasePath();
        if (sample.empty()) GTEST_SKIP() << "the sample database was not built";
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(1000, 700);
        const fs::path dir = AppTestDir("blob-editors");
        copy = (dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db")).string();
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
        TViewerOptions o;
        o.Command = TCommand::Render;
        o.DbFile = copy;
        o.Table = "products";
        session = std::make_unique<TViewerSession>(o);
        session->GetForm()->SetBounds(0, 0, 1000, 700);
        session->GetForm()->Show();
        host->ProcessMessages();
        grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
        ASSERT_NE(grid, nullptr);
    }
    void TearDown() override {
        session.reset();
        host.reset();
        ResetWindowSystem();
    }
    cwf::TcwfColumn* Column(const char* Field) {
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
            if (grid->GetAltColumn(i)->GetFieldName() == Field) return grid->GetAltColumn(i);
        return nullptr;
    }
    TField* Field(const char* Name) { return grid->GetDataSource()->GetDataSet()->FieldByName(Name); }
    std::string WriteFile(const char* Name, const std::string& Bytes) {
        const std::string path = (AppTestDir("blob-editors") / Name).string();
        std::ofstream(path, std::ios::binary) << Bytes;
        return path;
    }

    std::string copy;
    std::unique_ptr<TOffscreenHost> host;
    std::unique_ptr<TViewerSession> session;
    cwf::TCrossweft* grid = nullptr;
};

TEST_F(BlobEditorsTest, PictureAndMemoColumnsGetTheirTemplates) {
    const struct {
        const char* field;
        bool picture, memo;
    } cases[] = {{"photo", true, false}, {"picture", true, false}, {"details", false, true},
                 {"description", false, true}, {"name", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        cwf::TcwfColumn* col = Column(c.field);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(dynamic_cast<cwf::TcwfGraphic*>(col->GetTemplate()) != nullptr, c.picture);
        EXPECT_EQ(dynamic_cast<cwf::TcwfMemo*>(col->GetTemplate()) != nullptr, c.memo);
        EXPECT_EQ(col->GetButtonStyle(), c.picture || c.memo ? cbsEllipsis : cbsAuto);
    }
}

TEST_F(BlobEditorsTest, TheEllipsisOpensTheMemoEditorWhichSavesIntoTheField) {
    grid->SetSelectedIndex(Column("details")->GetIndex());
    grid->EditButtonClick();
    host->ProcessMessages();
    TForm* editor = nullptr;
    for (int i = 0; i < session->GetForm()->GetComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(session->GetForm()->GetComponents(i))) editor = f;
    ASSERT_NE(editor, nullptr);
    auto* memo = dynamic_cast<TMemo*>(editor->FindComponent("Memo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->GetText(), Field("details")->GetAsString());
    memo->SetText("A new text\nover two lines");
    // The first speed button saves.
    for (int i = 0; i < editor->GetComponentCount(); ++i)
        if (auto* b = dynamic_cast<TSpeedButton*>(editor->GetComponents(i))) {
            b->Click();
            break;
        }
    host->ProcessMessages();
    EXPECT_EQ(Field("details")->GetAsString(), "A new text\nover two lines");
}

TEST_F(BlobEditorsTest, OnlyPictureFilesAreLoaded) {
    TField* photo = Field("photo");
    const std::string before = photo->GetAsString();
    const std::vector<uint8_t> jpeg = EncodeJpeg(TSurface(40, 30));
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } bad[] = {
        {"notes.txt", "just some text", "Unknown picture format"},
        {"cut.jpg", std::string(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2)), "Premature end"},
        {"empty.png", "", "empty"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        try {
            LoadPictureFile(photo, WriteFile(c.name, c.bytes));
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(std::string(e.Message).find(c.reason), std::string::npos) << e.Message;
        }
        EXPECT_EQ(photo->GetAsString(), before);
    }
    EXPECT_THROW(LoadPictureFile(photo, (AppTestDir("blob-editors") / "missing.png").string()), Exception);
    const std::vector<uint8_t> png = EncodePng(TSurface(8, 8));
    LoadPictureFile(photo, WriteFile("good.png", std::string(png.begin(), png.end())));
    EXPECT_EQ(photo->GetAsString(), std::string(png.begin(), png.end()));
}

TEST_F(BlobEditorsTest, ABlobColumnIsAPictureColumnWhenItsRecordsHoldPictures) {
    session.reset();
    const std::string db = (AppTestDir("blob-editors") / "blobs.db").string();
    fs::remove(db);
    {
        TSqliteDatabase d(db, TSqliteOpenMode::ReadWriteCreate);
        d.Exec("CREATE TABLE things (id INTEGER PRIMARY KEY, img BLOB, raw BLOB)");
        const std::vector<uint8_t> png = EncodePng(TSurface(4, 4));
        TSqliteStatement ins(d, "INSERT INTO things (img, raw) VALUES (?, ?)");
        for (int i = 0; i < 3; ++i) {
            if (i == 1) ins.BindNull(1);   // a record without a picture does not count against it
            else ins.BindBlob(1, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
            ins.BindBlob(2, i == 2 ? std::string_view(reinterpret_cast<const char*>(png.data()), png.size())
                                   : std::string_view("\x01\x02\x03", 3));
            ins.Step();
            ins.Reset();
        }
    }
    TViewerOptions o;
    o.Command = TCommand::Render;
    o.DbFile = db;
    o.Table = "things";
    session = std::make_unique<TViewerSession>(o);
    grid = dynamic_cast<cwf::TCrossweft*>(session->GetGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(dynamic_cast<cwf::TcwfGraphic*>(Column("img")->GetTemplate()), nullptr);
    EXPECT_EQ(Column("raw")->GetTemplate(), nullptr);
    auto* t = dynamic_cast<cwf::TcwfGraphic*>(Column("img")->GetTemplate());
    EXPECT_TRUE(t->SuitableColumn(Column("img")));
}

} // namespace
} // namespace viewer
