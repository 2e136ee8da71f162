// ImgList: image storage, masks and the enabled / disabled drawing.
//
//   Add / AddMasked -> AddSlices (one TImage per Width-wide slice)
//   Draw            -> records "ImageList.Draw", then plots opaque pixels through the
//                      canvas's DC (clip and origin honoured), or the embossed shape
//   DefineProperties("Bitmap") -> FReadStrip -> Loaded -> CutStrip (the list's images)
//                              <- SaveStrip (the kept bytes, or the images as a PNG)
#include "vcl/graphics/ImgList.h"

#include <unordered_set>

#include "vcl/classes/Filer.h"
#include "vcl/classes/Streams.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/GdiInternal.h"
#include "vcl/graphics/GdiRecorder.h"

namespace vcl {

VCL_CLASS_INFO(TCustomImageList) {}

VCL_CLASS_INFO(TImageList) {
    P.Color("BkColor", &TImageList::GetBkColor, &TImageList::SetBkColor, ColorIdents).Default(clNone);
    P.Integer("Height", &TImageList::GetHeight, &TImageList::SetHeight).Default(16);
    P.Boolean("Masked", &TImageList::GetMasked, &TImageList::SetMasked).Default(true);
    P.Color("MaskColor", &TImageList::GetMaskColor, &TImageList::SetMaskColor, ColorIdents).Default(clDefault);
    P.Integer("Width", &TImageList::GetWidth, &TImageList::SetWidth).Default(16);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList* TCustomImageList::CreateSize(int AWidth, int AHeight) {
    auto* list = new TCustomImageList(nullptr);
    list->SetWidth(AWidth);
    list->SetHeight(AHeight);
    return list;
}

TImageList* TImageList::CreateSize(int AWidth, int AHeight) {
    auto* list = new TImageList(nullptr);
    list->SetWidth(AWidth);
    list->SetHeight(AHeight);
    return list;
}

void TCustomImageList::Change() { if (FOnChange) FOnChange(this); }

void TCustomImageList::SetWidth(int Value) {
    if (Value < 1) Value = 1;
    if (Value == FWidth) return;
    CheckSurfaceSize(Value, FHeight);
    FWidth = Value;
    Clear();
}

void TCustomImageList::SetHeight(int Value) {
    if (Value < 1) Value = 1;
    if (Value == FHeight) return;
    CheckSurfaceSize(FWidth, Value);
    FHeight = Value;
    Clear();
}

void TCustomImageList::ImagesChanged() {
    FStrip.clear();
    Change();
}

void TCustomImageList::SetMaskColor(TColor Value) {
    if (Value == FMaskColor) return;
    FMaskColor = Value;
    // The kept bytes would read back with the new colour as transparent; from now
    // on the images themselves are written. While reading, Loaded cuts with it.
    if (!GetComponentState().Contains(csLoading)) FStrip.clear();
}

void TCustomImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    ImagesChanged();
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Image list index out of range");
    FImages.erase(FImages.begin() + Index);
    ImagesChanged();
}

int TCustomImageList::AddSlices(TBitmap* Image, const std::function<bool(int, int, uint32_t)>& IsOpaque) {
    if (!Image || Image->GetEmpty()) return -1;
    const TSurface& s = Image->GetSurface();
    int slices = std::max(1, (s.Width() + FWidth - 1) / FWidth);
    const int64_t imagePixels = int64_t(FWidth) * FHeight;
    if ((int64_t(GetCount()) + slices) * imagePixels > MaxImageListPixels)
        throw EInvalidGraphic("Image list " + (GetName().empty() ? String(ClassName()) : GetName()) + ": " +
                              IntToStr(int64_t(GetCount()) + slices) + " images of " + IntToStr(FWidth) + " x " +
                              IntToStr(FHeight) + " pixels are more than the " + IntToStr(MaxImageListPixels) +
                              " pixels a list may hold");
    int first = GetCount();
    for (int k = 0; k < slices; ++k) {
        TImage img;
        img.Pixels.assign(size_t(FWidth) * FHeight, 0);
        img.Opaque.assign(size_t(FWidth) * FHeight, 0);
        for (int y = 0; y < FHeight && y < s.Height(); ++y)
            for (int x = 0; x < FWidth; ++x) {
                int sx = k * FWidth + x;
                if (sx >= s.Width()) break;
                uint32_t px = s.Pixel(sx, y);
                size_t i = size_t(y) * FWidth + x;
                img.Pixels[i] = px;
                img.Opaque[i] = IsOpaque(sx, y, px) ? 1 : 0;
            }
        FImages.push_back(std::move(img));
    }
    ImagesChanged();
    return first;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    const TSurface* mask = Mask && !Mask->GetEmpty() ? &Mask->GetSurface() : nullptr;
    return AddSlices(Image, [mask](int x, int y, uint32_t) {
        if (!mask || x >= mask->Width() || y >= mask->Height()) return true;
        return mask->Pixel(x, y) != 0xFFFFFF;   // white mask pixels are transparent
    });
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    if (!Image || Image->GetEmpty()) return -1;
    TColor c = MaskColor == clDefault ? Image->GetTransparentColor() : MaskColor;
    uint32_t key = ColorToPixel(c);
    return AddSlices(Image, [key](int, int, uint32_t px) { return px != key; });
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    if (!Image || Index < 0 || Index >= GetCount()) return;
    Image->SetSize(FWidth, FHeight);
    TSurface& s = Image->GetSurface();
    uint32_t back = ColorToPixel(FBkColor == clNone ? clFuchsia : FBkColor);
    const TImage& img = FImages[size_t(Index)];
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            size_t i = size_t(y) * FWidth + x;
            s.SetPixel(x, y, img.Opaque[i] ? img.Pixels[i] : back);
        }
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    if (!Canvas) return;
    HDC dc = Canvas->GetHandle();
    TGdiCall call;
    call.Name = "ImageList.Draw";
    call.Points = {{X, Y}};
    call.Rect = Bounds(X, Y, FWidth, FHeight);
    call.Index = Index;
    call.Enabled = Enabled;
    TGdiRecordScope scope(dc, std::move(call));
    if (Index < 0 || Index >= GetCount()) return;
    const TImage& img = FImages[size_t(Index)];
    const bool masked = FMasked || FBkColor == clNone;
    const uint32_t back = ColorToPixel(FBkColor);
    if (Enabled) {
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                size_t i = size_t(y) * FWidth + x;
                if (img.Opaque[i] || !masked) PlotLogical(*dc, X + x, Y + y, img.Opaque[i] ? img.Pixels[i] : back);
            }
        return;
    }
    // Disabled: the embossed shape of the image's non-white opaque pixels.
    auto inShape = [&](int x, int y) {
        size_t i = size_t(y) * FWidth + x;
        return img.Opaque[i] && img.Pixels[i] != 0xFFFFFF;
    };
    const uint32_t light = ColorToPixel(clBtnHighlight), shadow = ColorToPixel(clBtnShadow);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            if (inShape(x, y)) PlotLogical(*dc, X + x + 1, Y + y + 1, light);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            if (inShape(x, y)) PlotLogical(*dc, X + x, Y + y, shadow);
}

// ---------------------------------------------------------------------------
// The strip in form files
// ---------------------------------------------------------------------------

void TCustomImageList::CutStrip(TBitmap& Strip, std::vector<uint8_t> Bytes) {
    // The old images come back if cutting fails (memory), so the list never ends half cut.
    std::vector<TImage> saved;
    saved.swap(FImages);
    int first;
    try {
        first = AddMasked(&Strip, FMaskColor);   // tells OnChange when it adds
    } catch (...) {
        FImages.swap(saved);
        throw;
    }
    if (first < 0 && !saved.empty()) ImagesChanged();
    FStrip = std::move(Bytes);
}

void TCustomImageList::LoadStrip(const uint8_t* Data, size_t Size) {
    TBitmap strip;
    strip.LoadFromBytes(Data, Size);   // raises before anything changes
    CutStrip(strip, std::vector<uint8_t>(Data, Data + Size));
}

std::vector<uint8_t> TCustomImageList::SaveStrip() const {
    if (FImages.empty()) return {};
    if (!FStrip.empty()) return FStrip;
    // A key no opaque pixel has, so the strip reads back to the same images.
    std::unordered_set<uint32_t> used;
    for (const TImage& img : FImages)
        for (size_t i = 0; i < img.Pixels.size(); ++i)
            if (img.Opaque[i]) used.insert(img.Pixels[i]);
    uint32_t key;
    int rows = FHeight;
    if (FMaskColor != clDefault) {
        key = ColorToPixel(FMaskColor);
        if (used.count(key))
            throw EInvalidGraphic("Image list " + GetName() +
                                  ": an opaque pixel has the mask colour, the images cannot be written");
    } else {
        if (used.size() >= 0x1000000u)
            throw EInvalidGraphic("Image list " + GetName() + ": every colour is opaque somewhere, no mask colour is left");
        // An odd step visits every colour, so this finds the unused one.
        key = ColorToPixel(clFuchsia);
        while (used.count(key)) key = (key + 0x070707u) & 0xFFFFFF;
        ++rows;   // the bottom-left pixel names the key
    }
    const int count = GetCount();
    CheckSurfaceSize(int(std::min<int64_t>(int64_t(FWidth) * count, kMaxSurfaceSide + 1)), rows);
    TSurface s(FWidth * count, rows);
    s.Fill(s.BoundsRect(), key);
    for (int k = 0; k < count; ++k) {
        const TImage& img = FImages[size_t(k)];
        for (int y = 0; y < FHeight; ++y)
            for (int x = 0; x < FWidth; ++x) {
                size_t i = size_t(y) * FWidth + x;
                if (img.Opaque[i]) s.SetPixel(k * FWidth + x, y, img.Pixels[i]);
            }
    }
    return EncodePng(s);
}

bool TCustomImageList::SameImages(const TCustomImageList& Other) const {
    return FWidth == Other.FWidth && FHeight == Other.FHeight && FImages == Other.FImages;
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
    inherited::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TCustomImageList*>(Filer->GetAncestor());
    // Against an ancestor with images, an empty list writes an empty block (read: no images).
    const bool hasData = ancestor ? !SameImages(*ancestor) : !FImages.empty();
    TReader* reader = dynamic_cast<TReader*>(Filer);
    Filer->DefineBinaryProperty(
        "Bitmap",
        [this, reader](TStream* Stream) {
            std::vector<uint8_t> bytes(size_t(Stream->GetSize() - Stream->GetPosition()));
            if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), int64_t(bytes.size()));
            std::unique_ptr<TBitmap> strip;
            if (!bytes.empty()) {
                strip = std::make_unique<TBitmap>();
                strip->LoadFromBytes(bytes.data(), bytes.size());   // raises before anything changes
            }
            FReadStrip.swap(bytes);
            FReadBitmap = std::move(strip);
            FHasReadStrip = true;
            FReader = reader;
        },
        [this](TStream* Stream) {
            std::vector<uint8_t> bytes = SaveStrip();
            Stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
        },
        hasData);
}

void TCustomImageList::Loaded() {
    inherited::Loaded();
    if (!FHasReadStrip) return;
    std::vector<uint8_t> bytes;
    bytes.swap(FReadStrip);
    std::unique_ptr<TBitmap> strip = std::move(FReadBitmap);
    FHasReadStrip = false;
    TReader* reader = FReader;
    FReader = nullptr;
    if (!strip) {   // Bitmap = {}: no images
        Clear();
        return;
    }
    const String name = GetName().empty() ? String(ClassName()) : GetName();
    // What the list will keep: Width-wide slices of the strip, 5 bytes a pixel.
    const int64_t slices = std::max(1, (strip->GetWidth() + FWidth - 1) / FWidth);
    if (reader) reader->ChargeAllocation(slices * FWidth * FHeight * 5, "Image list " + name);
    CutStrip(*strip, std::move(bytes));
}

} // namespace vcl

namespace vcl {

void RegisterGraphicsClasses() {
    RegisterClasses({TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass(), TPicture::StaticClass(),
                     TBitmap::StaticClass(), TImageList::StaticClass()});
}

} // namespace vcl
