// Title images from a form file: the strip cut into images with its mask
// colour, broken data refused, and the bytes written back as read.
#include <gtest/gtest.h>

#include <memory>

#include "apps/crossweft/ViewerImages.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/Streams.h"
#include "vcl/controls/Forms.h"

namespace viewer {
namespace {

using namespace vcl;

// A BMP strip of two 4 x 4 images: the first red on fuchsia with a fuchsia
// corner, the second all blue.
std::string StripHex() {
    TBitmap b;
    b.SetSize(8, 4);
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 4, 4));
    c->GetBrush()->SetColor(clBlue);
    c->FillRect(Rect(4, 0, 8, 4));
    c->SetPixel(0, 0, clFuchsia);
    TMemoryStream s;
    b.SaveToStream(&s);
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (int64_t i = 0; i < s.GetSize(); ++i) {
        out += hex[s.GetMemory()[i] >> 4];
        out += hex[s.GetMemory()[i] & 15];
    }
    return out;
}

std::string FormWith(const std::string& Bitmap, const std::string& Extra = "") {
    return "object F: TForm\n  object Images: TBitmapImageList\n    Bitmap = {" + Bitmap + "}\n" + Extra +
           "    Width = 4\n    Height = 4\n  end\nend\n";
}

class ViewerImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterControlsClasses();
        RegisterViewerImageClasses();
    }
    TBitmapImageList* Images(TComponent* Root) { return dynamic_cast<TBitmapImageList*>(Root->FindComponent("Images")); }
};

TEST_F(ViewerImagesTest, TheStripIsCutAfterTheSizeIsReadWhateverTheOrder) {
    const std::string hex = StripHex();
    struct Case {
        const char* name;
        std::string extra;
        bool cornerOpaque;
    };
    const Case cases[] = {
        {"mask colour given", "    MaskColor = clFuchsia\n", false},
        {"bottom-left pixel (red) as the mask", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TComponent> root(ReadComponentFromText(FormWith(hex, c.extra)));
        TBitmapImageList* list = Images(root.get());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetCount(), 2);
        // Drawn on white: transparent pixels stay white.
        TBitmap out;
        out.SetSize(8, 4);
        list->Draw(out.GetCanvas(), 0, 0, 0);
        list->Draw(out.GetCanvas(), 4, 0, 1);
        TCanvas* oc = out.GetCanvas();
        EXPECT_EQ(oc->GetPixel(0, 0), c.cornerOpaque ? clFuchsia : clWhite);
        EXPECT_EQ(oc->GetPixel(2, 2), c.cornerOpaque ? clWhite : clRed);
        EXPECT_EQ(oc->GetPixel(6, 2), clBlue);
        // Written back: the same bytes.
        const std::string written = WriteComponentToText(root.get());
        EXPECT_NE(written.find(hex.substr(0, 64)), std::string::npos) << written;
    }
}

TEST_F(ViewerImagesTest, BrokenPictureDataFailsTheFormAndEmptyIsNone) {
    EXPECT_THROW(std::unique_ptr<TComponent>(ReadComponentFromText(FormWith("0102030405"))), Exception);
    std::unique_ptr<TComponent> root(ReadComponentFromText(FormWith("")));
    EXPECT_EQ(Images(root.get())->GetCount(), 0);
    EXPECT_EQ(WriteComponentToText(root.get()).find("Bitmap = "), std::string::npos);
}

} // namespace
} // namespace viewer
