// ViewerImages.cpp: TBitmapImageList (see ViewerImages.h).
#include "apps/crossweft/ViewerImages.h"

#include "vcl/classes/Filer.h"
#include "vcl/classes/Streams.h"

namespace viewer {

using namespace vcl;

VCL_CLASS_INFO(TBitmapImageList) {
    P.Color("MaskColor", &TBitmapImageList::GetMaskColor, &TBitmapImageList::SetMaskColor, ColorIdents)
        .Default(clDefault);
}

void TBitmapImageList::LoadStrip(const uint8_t* Data, size_t Size) {
    TBitmap strip;
    strip.LoadFromBytes(Data, Size);   // raises before anything changes
    Clear();
    AddMasked(&strip, FMaskColor);
}

void TBitmapImageList::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Bitmap",
        [this](TStream* Stream) {
            FStrip.resize(size_t(Stream->GetSize() - Stream->GetPosition()));
            if (!FStrip.empty()) Stream->ReadBuffer(FStrip.data(), int64_t(FStrip.size()));
        },
        [this](TStream* Stream) { Stream->WriteBuffer(FStrip.data(), int64_t(FStrip.size())); }, !FStrip.empty());
}

void TBitmapImageList::Loaded() {
    inherited::Loaded();
    // Width, Height and MaskColor are all read by now, whatever their order in the file.
    if (!FStrip.empty()) LoadStrip(FStrip.data(), FStrip.size());
}

void RegisterViewerImageClasses() { RegisterClass(TBitmapImageList::StaticClass()); }

} // namespace viewer
