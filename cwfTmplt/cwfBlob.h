// cwfBlob: the blob templates. TcwfBlob (icons, display styles, the choice
// between icon and contents, the in-place editor rule), TcwfGraphic (pictures
// of graphic fields) and TcwfMemo (the text of memo and string fields).
//
// What a cell shows:
//   DisplayStyle  bdsNone      the icon
//                 bdsSelected  the contents in highlighted cells, else the icon
//                 bdsAll       the contents in every cell
//   at design time always the icon. The icon says whether the field holds data:
//   image 0 for no data (null, or empty bytes or text), image 1 for data, from
//   Images at ImageIndexClear / ImageIndexContents when those are >= 0 and name
//   an image of the list, else the built-in ones. When the contents cannot be
//   shown (a disabled grid for pictures, an empty memo, a broken picture) the
//   icon stands in.
//
// Pictures are shrunk to fit the cell, keeping their proportions, never
// enlarged, centred. They come from the shared TPictureCache (PictureCache.h),
// so a repaint decodes nothing that an earlier paint at that size decoded. A
// picture that cannot be decoded shows the data icon, and the cell's hint gives
// the reason; the grid paints on without raising.
//
// The in-place editor shows only for columns whose ButtonStyle is cbsEllipsis
// (edit style esEllipsisTemplate): the ellipsis fires the grid's
// OnEditButtonClick, where the application opens its own blob editor.
//
// Built-in icons: the most derived class's LoadResourceImage supplies them. C++
// would reach TcwfBlob's own operation from TcwfBlob's constructor, so the
// image list is made on first use instead, when the object is complete.
#pragma once

#include <memory>

#include "cwfTmplt/cwfTemplate.h"
#include "vcl/graphics/PictureCache.h"

namespace cwf {

enum TcwfBlobDisplayStyle { bdsNone, bdsSelected, bdsAll };
extern const vcl::TEnumInfo TcwfBlobDisplayStyleInfo;

class TcwfBlob : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfBlob, TcwfTemplate)
public:
    // DefaultDrawing False (stored so in form files), bdsNone, both indexes -1.
    explicit TcwfBlob(vcl::TComponent* AOwner);
    ~TcwfBlob() override;

    // ---- virtual operations added to the template's ----
    // 1. Paints the field's contents into Rect; false: the icon is to be drawn instead.
    virtual bool DrawCellBlob(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect) = 0;
    // 2. Loads the built-in icon for Index (0: no data, 1: data) into Bitmap
    //    (not nullptr) from the package's bitmaps; EResNotFound names a missing one.
    virtual void LoadResourceImage(vcl::TBitmap*& Bitmap, int Index) = 0;

    // ---- published properties ----
    // Plain field: no repaint; the next paint shows the new style.
    TcwfBlobDisplayStyle GetDisplayStyle() const { return FBlobDisplay; }
    void SetDisplayStyle(TcwfBlobDisplayStyle Value) { FBlobDisplay = Value; }
    // Image of Images for cells without data (Index 0) and with data (1); < 0: built in.
    int GetImageIndex(int Index) const { return Index == 0 ? FClearImage : FContentsImage; }
    // An unchanged value does nothing; a change calls RepaintGrid.
    void SetImageIndex(int Index, int Value);
    int GetImageIndexClear() const { return FClearImage; }
    void SetImageIndexClear(int Value) { SetImageIndex(0, Value); }
    int GetImageIndexContents() const { return FContentsImage; }
    void SetImageIndexContents(int Value) { SetImageIndex(1, Value); }

    // The two built-in icons (owned; made on first use through LoadResourceImage).
    vcl::TCustomImageList* GetResourceImages();

    // Draws the icon for Column's field centred in Rect; nothing when the column
    // does not suit, or when Rect is not wider than the image and at least as high.
    void DrawImage(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect);

    // ---- overrides ----
    // Fills Rect with the canvas's brush, then the icon or the contents (see the
    // top), then the focus rectangle when Focused.
    void DrawCell(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool Highlight,
                  bool Focused) override;
    // True only for a column whose ButtonStyle is cbsEllipsis.
    bool CanEditShow(vcl::TColumn* Column) override;
    bool HaveControl() override { return false; }

protected:
    // Whether Column's field holds data: not null, and not empty.
    virtual bool HoldsData(vcl::TField* Field);

    std::unique_ptr<vcl::TCustomImageList> FResourceImages;   // nullptr until first use
    TcwfBlobDisplayStyle FBlobDisplay = bdsNone;
    int FClearImage = -1;
    int FContentsImage = -1;
};

class TcwfGraphic : public TcwfBlob {
    VCL_DECLARE_CLASS(TcwfGraphic, TcwfBlob)
public:
    explicit TcwfGraphic(vcl::TComponent* AOwner);
    ~TcwfGraphic() override;

    // "PICTURECLEAR" for 0, "PICTURE" for any other index.
    void LoadResourceImage(vcl::TBitmap*& Bitmap, int Index) override;
    // A column with a field of type ftGraphic.
    bool SuitableColumn(vcl::TColumn* Column) override;
    // The picture shrunk to fit Rect (never enlarged), centred. No picture (a null
    // or empty field): true, nothing drawn. False (the icon) in a disabled grid,
    // for a column that does not suit, and for a picture that cannot be decoded.
    bool DrawCellBlob(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect) override;
    // For a picture that cannot be decoded: the reason; else the template's Hint.
    vcl::String GetHint(vcl::TColumn* Column) override;
    using TcwfTemplate::GetHint;

    // The picture last painted, as drawn (the field's picture fitted to its cell).
    vcl::TPicture* GetPicture() const { return FPicture.get(); }

    // Where a W x H picture is drawn in Rect: shrunk to fit keeping its
    // proportions, never enlarged, centred; empty for an empty picture or Rect.
    static vcl::TRect FitRect(int W, int H, const vcl::TRect& Rect);

protected:
    bool HoldsData(vcl::TField* Field) override;

private:
    // The cache's entry for Field's bytes; nullptr for no bytes.
    vcl::TPictureCache::TRef PictureOf(vcl::TField* Field);
    std::unique_ptr<vcl::TPicture> FPicture;
};

class TcwfMemo : public TcwfBlob {
    VCL_DECLARE_CLASS(TcwfMemo, TcwfBlob)
public:
    explicit TcwfMemo(vcl::TComponent* AOwner);

    // "MEMOCLEAR" for 0, "MEMO" for any other index.
    void LoadResourceImage(vcl::TBitmap*& Bitmap, int Index) override;
    // A column with a field of type ftString or ftMemo.
    bool SuitableColumn(vcl::TColumn* Column) override;
    // The text wrapped at words into Rect less 2 pixels a side, from the top; the
    // last visible line ends in "..." when the text goes on. False (the icon) for
    // an empty text or a column that does not suit. Also in a disabled grid.
    bool DrawCellBlob(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect) override;
};

// Registers TcwfGraphic and TcwfMemo with the class registry (idempotent).
void RegisterBlobTemplates();

} // namespace cwf
