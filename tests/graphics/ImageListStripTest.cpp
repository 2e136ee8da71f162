// TImageList in form files: the strip cut into images with its mask colour,
// broken data refused with the list unchanged, the bytes read written back as
// read, and images added in code written as a strip that reads back the same.
#include "vcl/classes/Filer.h"
#include "vcl/classes/Streams.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/ImgList.h"

#include <gtest/gtest.h>

#include <memory>

namespace vcl {
namespace {

// A root that owns the list, as a form does.
class TImagesHolder : public TComponent {
    VCL_DECLARE_CLASS(TImagesHolder, TComponent)
public:
    explicit TImagesHolder(TComponent* AOwner) : TComponent(AOwner) {}
};

VCL_CLASS_INFO(TImagesHolder) {}

std::string Hex(const std::vector<uint8_t>& Bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (uint8_t b : Bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// Two 4 x 4 images side by side: the first red on fuchsia with a fuchsia corner,
// the second all blue.
TSurface StripSurface() {
    TSurface s(8, 4);
    s.Fill(Rect(0, 0, 4, 4), ColorToPixel(clRed));
    s.Fill(Rect(4, 0, 8, 4), ColorToPixel(clBlue));
    s.SetPixel(0, 0, ColorToPixel(clFuchsia));
    return s;
}

std::string StripHex() { return Hex(EncodeBmp(StripSurface())); }

// Kind "inherited" reads into the list a given root already has.
std::string FormWith(const std::string& Bitmap, const std::string& Extra = "", const std::string& Kind = "object") {
    return "object F: TImagesHolder\n  " + Kind + " Images: TImageList\n    Bitmap = {" + Bitmap + "}\n" + Extra +
           "    Width = 4\n    Height = 4\n  end\nend\n";
}

// The Bitmap block of a written form, hex digits only.
std::string BitmapBlock(const std::string& Text) {
    size_t at = Text.find("Bitmap = {");
    if (at == std::string::npos) return "";
    size_t end = Text.find('}', at);
    std::string out;
    for (size_t i = at + 10; i < end; ++i)
        if (std::isxdigit(static_cast<unsigned char>(Text[i]))) out += Text[i];
    return out;
}

// Image Index as pixels with transparent ones as -1: GetBitmap over black and
// over white differ exactly where the image is transparent.
std::vector<int64_t> ImagePixels(TCustomImageList* List, int Index) {
    TColor saved = List->GetBkColor();
    TBitmap onBlack, onWhite;
    List->SetBkColor(clBlack);
    List->GetBitmap(Index, &onBlack);
    List->SetBkColor(clWhite);
    List->GetBitmap(Index, &onWhite);
    List->SetBkColor(saved);
    std::vector<int64_t> out;
    for (int y = 0; y < List->GetHeight(); ++y)
        for (int x = 0; x < List->GetWidth(); ++x) {
            uint32_t b = onBlack.GetSurface().Pixel(x, y), w = onWhite.GetSurface().Pixel(x, y);
            out.push_back(b == w ? int64_t(b) : -1);
        }
    return out;
}

class ImageListStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGraphicsClasses();
        RegisterClass<TImagesHolder>();
    }
    static TImageList* Images(TComponent* Root) { return dynamic_cast<TImageList*>(Root->FindComponent("Images")); }
};

TEST_F(ImageListStripTest, TheStripIsCutAfterTheSizeIsReadWhateverTheOrder) {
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
        TImageList* list = Images(root.get());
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
        EXPECT_EQ(BitmapBlock(WriteComponentToText(root.get())), hex);
    }
}

TEST_F(ImageListStripTest, BrokenPictureDataFailsTheFormAtItsLineAndEmptyIsNone) {
    try {
        std::unique_ptr<TComponent>(ReadComponentFromText(FormWith("0102030405")));
        ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Line 3: Error reading Images.Bitmap: ", 0), 0u) << e.what();
    }
    std::unique_ptr<TComponent> root(ReadComponentFromText(FormWith("")));
    EXPECT_EQ(Images(root.get())->GetCount(), 0);
    EXPECT_EQ(WriteComponentToText(root.get()).find("Bitmap = "), std::string::npos);
}

TEST_F(ImageListStripTest, ReadDataRoundTripsByteForByte) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"24-bit BMP", EncodeBmp(StripSurface())},
        {"4-bit BMP", EncodeBmp(StripSurface(), 4)},
        {"PNG", EncodePng(StripSurface())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hex = Hex(c.bytes);
        std::unique_ptr<TComponent> first(ReadComponentFromText(FormWith(hex, "    MaskColor = clFuchsia\n")));
        ASSERT_EQ(Images(first.get())->GetCount(), 2);
        const std::string saved = WriteComponentToText(first.get());
        EXPECT_EQ(BitmapBlock(saved), hex);
        std::unique_ptr<TComponent> second(ReadComponentFromText(saved));
        EXPECT_EQ(WriteComponentToText(second.get()), saved);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(ImagePixels(Images(second.get()), i), ImagePixels(Images(first.get()), i));
    }
}

// Images with a fuchsia pixel that is opaque (added with a mask bitmap), and an
// opaque bottom-left corner: neither may turn transparent on the way through.
TEST_F(ImageListStripTest, ImagesAddedInCodeAreWrittenAndReadBackPixelEqual) {
    const struct {
        const char* name;
        TColor maskColor;
    } cases[] = {
        {"clDefault: a free colour, named by an extra bottom row", clDefault},
        {"a mask colour no opaque pixel has", clLime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TImagesHolder holder(nullptr);
        holder.SetName("F");
        auto* list = new TImageList(&holder);
        list->SetName("Images");
        list->SetWidth(4);
        list->SetHeight(4);
        list->SetMaskColor(c.maskColor);
        TBitmap image, mask;
        image.SetSize(8, 4);
        image.GetSurface().CopyFrom(StripSurface(), Rect(0, 0, 8, 4), 0, 0);   // (0, 0) fuchsia
        mask.SetSize(8, 4);   // white: transparent
        mask.GetSurface().Fill(Rect(0, 0, 8, 4), 0xFFFFFF);
        mask.GetSurface().Fill(Rect(0, 0, 2, 4), 0x000000);                     // opaque, corner too
        mask.GetSurface().Fill(Rect(4, 1, 8, 3), 0x000000);
        ASSERT_EQ(list->Add(&image, &mask), 0);
        const std::string saved = WriteComponentToText(&holder);
        ASSERT_NE(BitmapBlock(saved), "") << saved;
        std::unique_ptr<TComponent> back(ReadComponentFromText(saved));
        TImageList* read = Images(back.get());
        ASSERT_EQ(read->GetCount(), 2);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(ImagePixels(read, i), ImagePixels(list, i)) << "image " << i;
        EXPECT_EQ(ImagePixels(read, 0)[0], int64_t(0xFF00FF));   // the opaque fuchsia corner
        EXPECT_EQ(ImagePixels(read, 0)[2], -1);
        // What was read is written back as read.
        EXPECT_EQ(WriteComponentToText(back.get()), saved);
    }
}

// After the images change, the kept bytes would show the old ones: the current
// images are written instead.
TEST_F(ImageListStripTest, ChangedImagesAreWrittenNotTheBytesRead) {
    const std::string hex = StripHex();
    const struct {
        const char* name;
        void (*change)(TImageList*);
        int count;
    } cases[] = {
        {"Delete", [](TImageList* l) { l->Delete(0); }, 1},
        {"Add", [](TImageList* l) {
             TBitmap b;
             b.SetSize(4, 4);   // white, all opaque
             l->AddMasked(&b, clFuchsia);
         }, 3},
        {"MaskColor", [](TImageList* l) { l->SetMaskColor(clLime); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TComponent> root(ReadComponentFromText(FormWith(hex, "    MaskColor = clFuchsia\n")));
        TImageList* list = Images(root.get());
        c.change(list);
        const std::string saved = WriteComponentToText(root.get());
        EXPECT_NE(BitmapBlock(saved), hex);
        std::unique_ptr<TComponent> back(ReadComponentFromText(saved));
        ASSERT_EQ(Images(back.get())->GetCount(), c.count);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(ImagePixels(Images(back.get()), i), ImagePixels(list, i));
    }
}

TEST_F(ImageListStripTest, BrokenDataLeavesTheListAsItWas) {
    std::vector<uint8_t> bmp = EncodeBmp(StripSurface());
    std::vector<uint8_t> png = EncodePng(StripSurface());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"neither BMP nor PNG", {1, 2, 3, 4, 5}},
        {"BMP cut short", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60)},
        {"PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read into a form whose list already holds images, and loaded directly.
        std::unique_ptr<TComponent> root(ReadComponentFromText(FormWith(StripHex(), "    MaskColor = clFuchsia\n")));
        TImageList* list = Images(root.get());
        const std::vector<int64_t> before = ImagePixels(list, 0);
        const std::string savedBefore = WriteComponentToText(root.get());
        EXPECT_THROW(ReadComponentFromText(FormWith(Hex(c.bytes), "", "inherited"), root.get()), EReadError);
        EXPECT_THROW(list->LoadStrip(c.bytes.data(), c.bytes.size()), EInvalidGraphic);
        EXPECT_EQ(list->GetCount(), 2);
        EXPECT_EQ(ImagePixels(list, 0), before);
        EXPECT_EQ(WriteComponentToText(root.get()), savedBefore);
    }
}

TEST_F(ImageListStripTest, AnOpaquePixelOfTheMaskColourCannotBeWritten) {
    TImagesHolder holder(nullptr);
    auto* list = new TImageList(&holder);
    list->SetName("Images");
    TBitmap image;
    image.SetSize(16, 16);
    image.GetSurface().Fill(Rect(0, 0, 16, 16), ColorToPixel(clLime));
    list->Add(&image, nullptr);
    list->SetMaskColor(clLime);
    EXPECT_THROW(WriteComponentToText(&holder), EInvalidGraphic);
    list->SetMaskColor(clDefault);
    EXPECT_NE(BitmapBlock(WriteComponentToText(&holder)), "");
}

TEST_F(ImageListStripTest, AgainstAnAncestorOnlyDifferentImagesAreWritten) {
    auto make = [](TImagesHolder& h, int images) {
        h.SetName("F");
        auto* list = new TImageList(&h);
        list->SetName("Images");
        TBitmap b;
        b.SetSize(16 * images, 16);
        list->AddMasked(&b, clNone);
    };
    TImagesHolder ancestor(nullptr), same(nullptr), fewer(nullptr), none(nullptr);
    make(ancestor, 2);
    make(same, 2);
    make(fewer, 1);
    make(none, 0);
    EXPECT_EQ(WriteComponentToText(&same, &ancestor).find("Bitmap"), std::string::npos);
    EXPECT_NE(BitmapBlock(WriteComponentToText(&fewer, &ancestor)), "");
    // No images against an ancestor with some: an empty block, read as no images.
    const std::string cleared = WriteComponentToText(&none, &ancestor);
    EXPECT_NE(cleared.find("Bitmap = {"), std::string::npos) << cleared;
    ReadComponentFromText(cleared, &ancestor);
    EXPECT_EQ(Images(&ancestor)->GetCount(), 0);
}

// A holder of Count image lists, each of Width x Height images cut from Strip.
std::string FormOfLists(int Count, int Width, int Height, const TSurface& Strip) {
    std::string text = "object F: TImagesHolder\n";
    for (int k = 1; k <= Count; ++k)
        text += "  object Images" + std::to_string(k) + ": TImageList\n    Width = " + std::to_string(Width) +
                "\n    Height = " + std::to_string(Height) + "\n    Bitmap = {" + Hex(EncodePng(Strip)) + "}\n  end\n";
    return text + "end\n";
}

TEST_F(ImageListStripTest, WhatAListAndAFormFileMayMakeTheProcessHoldIsBounded) {
    struct Case {
        const char* name;
        std::string text;
        int64_t budget;         // bytes for the whole read; 0: the default
        const char* refused;    // part of the error, nullptr when the form reads
    };
    const Case cases[] = {
        // A 1-pixel-high strip cut into 32768 images of 1 x 32768: gigabytes from a few bytes.
        {"tall images from a flat strip", FormOfLists(1, 1, 32768, TSurface(32768, 1)), 0, "Images1"},
        {"lists within the budget", FormOfLists(2, 64, 64, TSurface(64, 64)), 2 * 64 * 64 * 5, nullptr},
        {"one list past the budget", FormOfLists(3, 64, 64, TSurface(64, 64)), 2 * 64 * 64 * 5, "Images3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMaxReadAllocation(c.budget);
        try {
            std::unique_ptr<TComponent> root(ReadComponentFromText(c.text));
            EXPECT_EQ(c.refused, nullptr);
            EXPECT_EQ(Images(root.get()), nullptr);   // the lists are named Images<k>
        } catch (const Exception& e) {
            ASSERT_NE(c.refused, nullptr) << e.Message;
            EXPECT_NE(std::string(e.Message).find(c.refused), std::string::npos) << e.Message;
        }
    }
    SetMaxReadAllocation(0);
    // Added in code, the list's own bound holds as well, and nothing is added.
    std::unique_ptr<TCustomImageList> list(TCustomImageList::CreateSize(1, 32768));
    TBitmap strip;
    strip.SetSize(32768, 1);
    EXPECT_THROW(list->Add(&strip, nullptr), EInvalidGraphic);
    EXPECT_EQ(list->GetCount(), 0);
}

} // namespace
} // namespace vcl
