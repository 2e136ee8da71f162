// ImgList: image storage, masks and the enabled / disabled drawing.
//
//   Add / AddMasked -> AddSlices (one TImage per Width-wide slice)
//   Draw            -> records "ImageList.Draw", then plots opaque pixels through the
//                      canvas's DC (clip and origin honoured), or the embossed shape
#include "vcl/graphics/ImgList.h"

#include "vcl/graphics/GdiInternal.h"
#include "vcl/graphics/GdiRecorder.h"

namespace vcl {

VCL_CLASS_INFO(TCustomImageList) {}

VCL_CLASS_INFO(TImageList) {
    P.Color("BkColor", &TImageList::GetBkColor, &TImageList::SetBkColor, ColorIdents).Default(clNone);
    P.Integer("Height", &TImageList::GetHeight, &TImageList::SetHeight).Default(16);
    P.Boolean("Masked", &TImageList::GetMasked, &TImageList::SetMasked).Default(true);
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

void TCustomImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Change();
}

void TCustomImageList::Delete(int Index) {
    if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Image list index out of range");
    FImages.erase(FImages.begin() + Index);
    Change();
}

int TCustomImageList::AddSlices(TBitmap* Image, const std::function<bool(int, int, uint32_t)>& IsOpaque) {
    if (!Image || Image->GetEmpty()) return -1;
    const TSurface& s = Image->GetSurface();
    int slices = std::max(1, (s.Width() + FWidth - 1) / FWidth);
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
    Change();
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

} // namespace vcl

namespace vcl {

void RegisterGraphicsClasses() {
    RegisterClasses({TFont::StaticClass(), TPen::StaticClass(), TBrush::StaticClass(), TPicture::StaticClass(),
                     TBitmap::StaticClass(), TImageList::StaticClass()});
}

} // namespace vcl
