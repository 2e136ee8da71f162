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
#pragma once

#include <vector>

#include "vcl/graphics/Graphics.h"

namespace vcl {

class TCustomImageList : public TComponent {
    VCL_DECLARE_CLASS(TCustomImageList, TComponent)
public:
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

    // Draws image Index with its top-left corner at (X, Y) of Canvas; an index out of
    // range draws nothing. Enabled = false gives the disabled look.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    virtual void Change();

private:
    struct TImage {
        std::vector<uint32_t> Pixels;   // FWidth x FHeight, 0x00RRGGBB
        std::vector<uint8_t> Opaque;    // 1 where drawn
    };
    int AddSlices(TBitmap* Image, const std::function<bool(int x, int y, uint32_t px)>& IsOpaque);
    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    std::vector<TImage> FImages;
    TNotifyEvent FOnChange;
};

class TImageList : public TCustomImageList {
    VCL_DECLARE_CLASS(TImageList, TCustomImageList)
public:
    explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
    static TImageList* CreateSize(int AWidth, int AHeight);
};

} // namespace vcl
