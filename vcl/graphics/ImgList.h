// ImgList: TCustomImageList / TImageList — equal-sized images with masks, drawn
// normally or in the classic disabled look.
//
// Usage:
//   std::unique_ptr<TImageList> list(TImageList::CreateSize(9, 9));
//   TBitmap b; b.LoadFromResourceName(HInstance, "ARROWCOLLAPSED");
//   int index = list->AddMasked(&b, clFuchsia);   // fuchsia pixels become transparent
//   list->Draw(canvas, 65, 5, index, grid->GetEnabled());
//
// Storage: one image per index, Width x Height pixels plus a mask (true = opaque).
// A bitmap wider than Width adds one image per Width-wide slice (left to right);
// a slice narrower than Width is padded with transparent pixels, rows beyond the
// bitmap's height are transparent.
// Disabled look: the opaque pixels that are not white form a shape drawn once in
// clBtnHighlight one pixel right and down, then in clBtnShadow in place (an
// embossed grey image, as classic toolbars show disabled buttons).
// Draw records "ImageList.Draw" (Index, Points = {(X, Y)}, Enabled) on the canvas's
// device context when it records.
//
// In a form file the images are one strip, a BMP or PNG file's bytes:
//   object TitleImages: TImageList
//     Width = 16
//     Height = 16
//     MaskColor = clFuchsia   (clDefault, the default: the strip's bottom-left pixel)
//     Bitmap = {424D...}
//   end
// The strip is cut into Width-wide images (as Add does) once the list is loaded, so
// the order of the properties does not matter; every pixel of MaskColor is
// transparent. Broken data fails the reading with EInvalidGraphic and leaves the
// images as they were. The bytes read are written back unchanged until the images
// change (or MaskColor does); images added in code are written as a new PNG strip
// whose transparent pixels have a colour no opaque pixel has — with MaskColor
// clDefault the strip gets one extra row of that colour at the bottom (below
// Height, so it is not part of any image). An empty list writes no Bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vcl/graphics/Graphics.h"

namespace vcl {

class TReader;

class TCustomImageList : public TComponent {
    VCL_DECLARE_CLASS(TCustomImageList, TComponent)
public:
    // The most pixels all images of one list may hold together (Count x Width x
    // Height): adding past it raises EInvalidGraphic naming the list and adds
    // nothing. Each pixel keeps 5 bytes (colour and mask).
    static constexpr int64_t MaxImageListPixels = int64_t(16) << 20;

    explicit TCustomImageList(TComponent* AOwner);
    // A list without owner for AWidth x AHeight images (the caller owns it).
    static TCustomImageList* CreateSize(int AWidth, int AHeight);

    int GetWidth() const { return FWidth; }
    // Changing the size clears the list (as VCL's).
    void SetWidth(int Value);
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value);
    int GetCount() const { return int(FImages.size()); }
    bool GetMasked() const { return FMasked; }
    void SetMasked(bool Value) { FMasked = Value; }
    // Colour behind images drawn without mask (clNone: transparent where masked).
    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor Value) { FBkColor = Value; }
    // The colour a form file's strip has in its transparent pixels (see above).
    TColor GetMaskColor() const { return FMaskColor; }
    void SetMaskColor(TColor Value);

    // Adds Image (sliced, see above); Mask (may be nullptr) marks transparent pixels
    // white. Returns the index of the first image added, -1 when nothing was added.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Adds Image with every pixel of MaskColor transparent (clDefault: the image's
    // bottom-left pixel).
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Delete(int Index);    // EInvalidOperation for an index out of range
    void Clear();
    // Copies image Index into Image (resized to Width x Height; transparent pixels
    // get BkColor, or clFuchsia with clNone).
    void GetBitmap(int Index, TBitmap* Image);

    // Replaces the images with the strip in Data (BMP or PNG bytes), cut with
    // MaskColor, and keeps the bytes to write back. EInvalidGraphic for data that
    // is neither; the list is then unchanged.
    void LoadStrip(const uint8_t* Data, size_t Size);
    // The strip a form file gets: the bytes read while the images are untouched,
    // else the images encoded (see above); empty for an empty list. EInvalidGraphic
    // when MaskColor is set and an opaque pixel has that colour (it would read back
    // transparent).
    std::vector<uint8_t> SaveStrip() const;

    // Draws image Index with its top-left corner at (X, Y) of Canvas; an index out of
    // range draws nothing. Enabled = false gives the disabled look.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void Change();
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

private:
    struct TImage {
        std::vector<uint32_t> Pixels;   // FWidth x FHeight, 0x00RRGGBB
        std::vector<uint8_t> Opaque;    // 1 where drawn
        bool operator==(const TImage&) const = default;
    };
    int AddSlices(TBitmap* Image, const std::function<bool(int x, int y, uint32_t px)>& IsOpaque);
    // Every change of FImages goes through here: the kept strip no longer shows them.
    void ImagesChanged();
    void CutStrip(TBitmap& Strip, std::vector<uint8_t> Bytes);
    bool SameImages(const TCustomImageList& Other) const;
    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    TColor FMaskColor = clDefault;
    std::vector<TImage> FImages;
    // The strip FImages were cut from, written back as is; empty when the images
    // were added in code or changed since (then SaveStrip encodes them).
    std::vector<uint8_t> FStrip;
    // A form file's Bitmap while it is read: decoded as it is read (a broken
    // one fails at its own line), cut in Loaded, when Width, Height and
    // MaskColor are all known. FReadBitmap is null for an empty Bitmap.
    std::vector<uint8_t> FReadStrip;
    std::unique_ptr<TBitmap> FReadBitmap;
    bool FHasReadStrip = false;
    TReader* FReader = nullptr;   // the read FReadStrip came from, until Loaded (charged there)
    TNotifyEvent FOnChange;
};

class TImageList : public TCustomImageList {
    VCL_DECLARE_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
    static TImageList* CreateSize(int AWidth, int AHeight);
};

} // namespace vcl
