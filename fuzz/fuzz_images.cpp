// Fuzzes picture decoding. The first byte picks what reads the rest:
//   0  DecodeImage (BMP or PNG by signature)
//   1  an image list cutting the rest as its strip; two more bytes give Width
//      and Height (1..64)
//   2  the same strip inside form text (Bitmap = {hex}) read by the reader
//   3  a picture's form data ("Data" of TPicture: class name, byte count, file)
// A refused input raises one of the platform's exceptions; a decoded image is
// within the pixel limit, and an image list within its own bound.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "vcl/classes/Filer.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/ImgList.h"

namespace fuzz {

class TPictureHolder : public vcl::TComponent {
    VCL_DECLARE_CLASS(TPictureHolder, vcl::TComponent)
public:
    explicit TPictureHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    vcl::TPicture* GetPicture() { return &FPicture; }
    void SetPicture(vcl::TPicture* Value) { FPicture.Assign(Value); }
private:
    vcl::TPicture FPicture;
};
VCL_CLASS_INFO(TPictureHolder) { P.Object("Picture", &TPictureHolder::GetPicture, &TPictureHolder::SetPicture); }

std::string Hex(const uint8_t* Data, size_t Size) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < Size; ++i) {
        out += digits[Data[i] >> 4];
        out += digits[Data[i] & 15];
    }
    return out;
}

void Check(bool Ok, const char* What) {
    if (!Ok) {
        std::fprintf(stderr, "fuzz_images: %s\n", What);
        std::abort();
    }
}

void ReadForm(const std::string& Text) {
    try {
        std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentFromText(Text));
        if (auto* list = dynamic_cast<vcl::TCustomImageList*>(root->FindComponent("L")))
            Check(int64_t(list->GetCount()) * list->GetWidth() * list->GetHeight() <= vcl::TCustomImageList::MaxImageListPixels,
                  "an image list past its bound");
    } catch (const vcl::Exception&) {
        // refused with a message: a filer or graphics error
    }
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vcl::RegisterGraphicsClasses();
    vcl::RegisterClass<fuzz::TPictureHolder>();
    vcl::RegisterClass<vcl::TComponent>();
    // Large enough for every format path, small enough to keep runs quick.
    vcl::SetMaxImagePixels(int64_t(1) << 22);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace fuzz;
    if (Size < 1) return 0;
    const uint8_t mode = Data[0] % 4;
    ++Data;
    --Size;
    if (mode == 0) {
        try {
            vcl::TSurface s = vcl::DecodeImage(Data, Size);
            Check(int64_t(s.Width()) * s.Height() <= vcl::GetMaxImagePixels(), "an image past the pixel limit");
        } catch (const vcl::EInvalidGraphic&) {
        }
        return 0;
    }
    if (Size < 2) return 0;
    const int width = 1 + Data[0] % 64, height = 1 + Data[1] % 64;
    Data += 2;
    Size -= 2;
    if (mode == 1) {
        std::unique_ptr<vcl::TCustomImageList> list(vcl::TCustomImageList::CreateSize(width, height));
        try {
            list->LoadStrip(Data, Size);
            Check(int64_t(list->GetCount()) * width * height <= vcl::TCustomImageList::MaxImageListPixels,
                  "an image list past its bound");
            list->SaveStrip();
        } catch (const vcl::EInvalidGraphic&) {
        }
    } else if (mode == 2) {
        ReadForm("object F: TComponent\n  object L: TImageList\n    Width = " + std::to_string(width) + "\n    Height = " +
                 std::to_string(height) + "\n    Bitmap = {" + Hex(Data, Size) + "}\n  end\nend\n");
    } else {
        ReadForm("object P: TPictureHolder\n  Picture.Data = {" + Hex(Data, Size) + "}\nend\n");
    }
    return 0;
}
