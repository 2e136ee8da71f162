// ViewerImages: TBitmapImageList, an image list whose pictures a form file
// holds, so a form file can give the grid its title images.
//
// In a form file:
//   object TitleImages: TBitmapImageList
//     Width = 16
//     Height = 16
//     Bitmap = {424D...}      a BMP or PNG file's bytes: the images side by side
//   end
// The strip is cut into Width-wide images (ImgList.h) once the list is loaded,
// with every pixel of MaskColor transparent (clDefault: the strip's
// bottom-left pixel). Broken picture data fails the form file's reading with
// EInvalidGraphic. The bytes read are kept and written back unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/ImgList.h"

namespace viewer {

class TBitmapImageList : public vcl::TImageList {
    VCL_DECLARE_CLASS(TBitmapImageList, vcl::TImageList)
public:
    explicit TBitmapImageList(vcl::TComponent* AOwner) : vcl::TImageList(AOwner) {}

    vcl::TColor GetMaskColor() const { return FMaskColor; }
    void SetMaskColor(vcl::TColor Value) { FMaskColor = Value; }
    // Replaces the images with the strip in Data (BMP or PNG bytes).
    // EInvalidGraphic for data that is neither; the list is then unchanged.
    void LoadStrip(const uint8_t* Data, size_t Size);

protected:
    void DefineProperties(vcl::TFiler* Filer) override;
    void Loaded() override;

private:
    std::vector<uint8_t> FStrip;          // the Bitmap bytes as read; empty = none
    vcl::TColor FMaskColor = vcl::clDefault;
};

// Registers TBitmapImageList for form files (idempotent).
void RegisterViewerImageClasses();

} // namespace viewer
