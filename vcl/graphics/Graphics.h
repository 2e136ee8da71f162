// Graphics: the persistent drawing objects — TFont, TPen, TBrush, TCanvas, TGraphic,
// TBitmap, TPicture — over the device-context API of Gdi.h.
//
// File map (vcl/graphics):
//   Types.h, Colors.h/.cpp, Region.h/.cpp   geometry, TColor and the palette, regions
//   Surface.h/.cpp, Codecs.h, Bmp.cpp, Png.cpp   pixels, BMP and PNG
//   Gdi.h, Gdi*.cpp, Fonts.h/.cpp, GdiRecorder.h   device contexts and primitives
//   Graphics.h  <- this file: GraphicsObjects.cpp (TFont, TPen, TBrush),
//               Canvas.cpp (TCanvas), Bitmap.cpp (TGraphic, TBitmap, TPicture)
//   Resources.h/.cpp   named byte blobs compiled into the program
//   ImgList.h/.cpp     TCustomImageList, TImageList
//   graphics.h         everything above
//
// Usage:
//   TBitmap bmp;
//   bmp.SetSize(100, 20);
//   TCanvas* c = bmp.GetCanvas();
//   c->GetBrush()->SetColor(clBtnFace);
//   c->FillRect(Rect(0, 0, 100, 20));
//   c->GetFont()->SetStyle({fsBold});
//   c->TextOut(2, 2, "Caption");
//   window->CopyRect(Rect(0, 0, 100, 20), c, Rect(0, 0, 100, 20));
//
//   TCanvas screen;                        // a canvas over a DC it does not own
//   screen.SetHandle(GetDC(0)); ... screen.SetHandle(nullptr); ReleaseDC(0, dc);
//
// Canvas state. A canvas selects its Pen, Brush and Font into its device context
// lazily, before the first drawing call that needs them after a change (as VCL's
// RequiredState): the font also sets the text colour; the brush sets the background
// colour and mode (OPAQUE for bsSolid, else TRANSPARENT); the pen sets the ROP2
// mode. Win32 calls made on Handle directly (SetBkMode, DrawText) therefore hold
// until the canvas's next change of the object concerned.
//
// Lifetime. A canvas does not own a handle given to SetHandle; it deselects its
// objects when the handle changes or the canvas goes. A bitmap's canvas owns its
// memory DC. Graphics objects own their GDI handles and recreate them on change.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/classes/Streams.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GraphicsErrors.h"
#include "vcl/graphics/Types.h"
#include "vcl/rtl/Events.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Enumerations and their RTTI names
// ---------------------------------------------------------------------------

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

extern const TEnumInfo TFontStyleInfo;
extern const TEnumInfo TFontPitchInfo;
extern const TEnumInfo TFontQualityInfo;
extern const TEnumInfo TPenStyleInfo;
extern const TEnumInfo TPenModeInfo;
extern const TEnumInfo TBrushStyleInfo;
// TColor <-> "clXXX" for published colour properties (P.Color(..., ColorIdents)).
extern const TIdentMapping ColorIdents;
// Font charsets <-> "DEFAULT_CHARSET" etc.
extern const TIdentMapping CharsetIdents;

using TFontCharset = uint8_t;
enum : uint8_t {
    ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2, MAC_CHARSET = 77, SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129, JOHAB_CHARSET = 130, GB2312_CHARSET = 134, CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161, TURKISH_CHARSET = 162, VIETNAMESE_CHARSET = 163, HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178, BALTIC_CHARSET = 186, RUSSIAN_CHARSET = 204, THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238, OEM_CHARSET = 255
};

// TCanvas.CopyMode: raster operation codes (the Win32 values).
using TCopyMode = int32_t;
constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
    cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
    cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
    cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
    cmWhiteness = WHITENESS;

// Pixels per inch of the screen (96 until a host says otherwise, 48 to 480): fonts in
// points, TFont.Size <-> Height, and the scaling of forms designed at another density.
int GetScreenPixelsPerInch();
void SetScreenPixelsPerInch(int Value);

// ---------------------------------------------------------------------------
// TGraphicsObject: common base of TFont, TPen, TBrush
// ---------------------------------------------------------------------------

class TGraphicsObject : public TPersistent {
    VCL_DECLARE_CLASS(TGraphicsObject, TPersistent)
public:
    // Fired after every change (also by Assign, once).
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    // Tells observers (a canvas) apart from the user's OnChange.
    using TObserver = std::function<void()>;
    void SetObserver(TObserver Value) { FObserver = std::move(Value); }

protected:
    virtual void Changed();
    TNotifyEvent FOnChange;
    TObserver FObserver;
};

// ---------------------------------------------------------------------------
// TFont
// ---------------------------------------------------------------------------

class TFont : public TGraphicsObject {
    VCL_DECLARE_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;

    // Default: "MS Sans Serif" (resolved by fontconfig), 8 points (Height -11 at 96 PPI),
    // clWindowText, no style, DEFAULT_CHARSET, fpDefault.
    const String& GetName() const { return FName; }
    void SetName(const String& Value);
    // Points at the screen's pixels per inch: Size = -Height * 72 / PPI rounded; Height < 0.
    int GetSize() const;
    void SetSize(int Value);
    // Pixels: < 0 the character height, > 0 the cell height (as LOGFONT.lfHeight).
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value);
    // False while the height is the default of the density the font was made at:
    // scaling a form leaves such fonts alone.
    bool GetHeightGiven() const { return FHeightGiven; }
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset Value);
    // Kept for form files; text is always drawn anti-aliased.
    TFontQuality GetQuality() const { return FQuality; }
    void SetQuality(TFontQuality Value);
    // Tenths of a degree, kept for form files; text is always drawn horizontally.
    int GetOrientation() const { return FOrientation; }
    void SetOrientation(int Value);

    // The GDI font (owned; recreated after a change). Valid until the next change.
    HFONT GetHandle();
    LOGFONT GetLogFont() const;

    void Assign(TPersistent* Source) override;

private:
    void FreeHandle();
    String FName = "MS Sans Serif";
    int FHeight = -11;
    bool FHeightGiven = false;   // set by SetHeight / SetSize (a form file's, or code's)
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontQuality FQuality = fqDefault;
    int FOrientation = 0;
    HFONT FHandle = nullptr;
};

// ---------------------------------------------------------------------------
// TPen, TBrush
// ---------------------------------------------------------------------------

class TPen : public TGraphicsObject {
    VCL_DECLARE_CLASS(TPen, TGraphicsObject)
public:
    TPen();
    ~TPen() override;
    TColor GetColor() const { return FColor; }     // default clBlack
    void SetColor(TColor Value);
    TPenStyle GetStyle() const { return FStyle; }  // default psSolid
    void SetStyle(TPenStyle Value);
    TPenMode GetMode() const { return FMode; }     // default pmCopy
    void SetMode(TPenMode Value);
    int GetWidth() const { return FWidth; }        // pixels, default 1; values < 1 become 1
    void SetWidth(int Value);
    HPEN GetHandle();
    void Assign(TPersistent* Source) override;
private:
    void FreeHandle();
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    int FWidth = 1;
    HPEN FHandle = nullptr;
};

// The ROP2 code of a pen mode (pmCopy -> R2_COPYPEN, pmXor -> R2_XORPEN, ...).
int PenModeToRop2(TPenMode Mode);

class TBrush : public TGraphicsObject {
    VCL_DECLARE_CLASS(TBrush, TGraphicsObject)
public:
    TBrush();
    ~TBrush() override;
    TColor GetColor() const { return FColor; }        // default clWhite
    void SetColor(TColor Value);
    TBrushStyle GetStyle() const { return FStyle; }   // default bsSolid
    void SetStyle(TBrushStyle Value);
    HBRUSH GetHandle();
    void Assign(TPersistent* Source) override;
private:
    void FreeHandle();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
};

// ---------------------------------------------------------------------------
// TCanvas
// ---------------------------------------------------------------------------

class TGraphic;

class TCanvas : public TPersistent {
    VCL_DECLARE_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The device context. Reading it when none is set calls CreateHandle, which a
    // plain canvas cannot do: EInvalidOperation "Canvas does not allow drawing".
    HDC GetHandle();
    // Attaches DC (not owned; nullptr detaches). The old DC gets its objects back.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // Raster operation of CopyRect and Draw (default cmSrcCopy).
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
    // Bounding box of what can be painted, in logical coordinates (GetClipBox).
    TRect GetClipRect();
    TPoint GetPenPos();
    void SetPenPos(TPoint Value);
    // GetPixel/SetPixel; a pixel outside the visible area reads as CLR_INVALID.
    TColor GetPixel(int X, int Y);
    void SetPixel(int X, int Y, TColor Value);
    // ExtTextOut options TextOut uses (ETO_*); default 0.
    int GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(int Value) { FTextFlags = Value; }

    // Drawing. Rectangles hold left/top, not right/bottom; lines leave out their end.
    void FillRect(const TRect& Rect);                 // Brush, ignores Pen.Mode
    void FrameRect(const TRect& Rect);                // one pixel of Brush inside Rect
    void Rectangle(int X1, int Y1, int X2, int Y2);   // Pen outline, Brush interior
    void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Polyline(const TPoint* Points, int Count);
    void Polyline(std::initializer_list<TPoint> Points) { Polyline(Points.begin(), int(Points.size())); }
    void Polyline(const std::vector<TPoint>& Points) { Polyline(Points.data(), int(Points.size())); }
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Polygon(const TPoint* Points, int Count);
    void Polygon(std::initializer_list<TPoint> Points) { Polygon(Points.begin(), int(Points.size())); }
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void DrawFocusRect(const TRect& Rect);
    // Text at (X, Y) (top-left by default); PenPos moves to the text's end.
    void TextOut(int X, int Y, const String& Text);
    // Text at (X, Y) clipped to Rect, Rect filled with Brush first unless bsClear.
    void TextRect(const TRect& Rect, int X, int Y, const String& Text);
    TSize TextExtent(const String& Text);
    int TextWidth(const String& Text) { return TextExtent(Text).cx; }
    int TextHeight(const String& Text) { return TextExtent(Text).cy; }
    // Copies Source's Src rectangle into Dest (stretching), combined by CopyMode.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // Draws Graphic with its natural size at (X, Y), or stretched into Rect.
    void Draw(int X, int Y, TGraphic* Graphic);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);

    // A real recursive lock (several grids share one off-screen bitmap).
    void Lock();
    void Unlock();             // EInvalidOperation without a matching Lock
    bool TryLock();
    int GetLockCount() const { return FLockCount; }

    // Deselects the canvas's objects so the next drawing selects them afresh.
    void Refresh();

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    TNotifyEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

protected:
    // Called when Handle is read while none is set; must call SetHandle or raise.
    virtual void CreateHandle();
    // Fired around every drawing operation.
    virtual void Changing();
    virtual void Changed();

private:
    enum TCanvasStateBit { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
    void RequiredState(int Bits);
    void DeselectHandles();

    HDC FHandle = nullptr;
    int FState = 0;            // TCanvasStateBit: which objects are selected into FHandle
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    TCopyMode FCopyMode = cmSrcCopy;
    int FTextFlags = 0;
    std::recursive_mutex FLock;
    int FLockCount = 0;
    TNotifyEvent FOnChange, FOnChanging;
};

// ---------------------------------------------------------------------------
// TGraphic, TBitmap, TPicture
// ---------------------------------------------------------------------------

class TGraphic : public TPersistent {
    VCL_DECLARE_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;
    virtual bool GetEmpty() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    // Raise EInvalidGraphic for data they cannot read; the graphic is unchanged then.
    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    friend class TCanvas;
    friend class TPicture;
    // Draws the graphic stretched into Rect of ACanvas.
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void Changed();
    // Form files: Glyph.Data = { ... } — the graphic's own data format (ReadData /
    // WriteData), written when the graphic is not empty.
    void DefineProperties(TFiler* Filer) override;
    virtual void ReadData(TStream* Stream) = 0;
    virtual void WriteData(TStream* Stream) = 0;
    bool FTransparent = false;
    bool FModified = false;
    TNotifyEvent FOnChange;
};

// Module handle for LoadFromResourceName: every resource of the program is in one
// registry (Resources.h), so any value names it; HInstance is the conventional one.
using HINSTANCE = uintptr_t;
constexpr HINSTANCE HInstance = 0;

class TBitmap : public TGraphic {
    VCL_DECLARE_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    ~TBitmap() override;

    bool GetEmpty() const override;
    int GetWidth() const override;
    int GetHeight() const override;
    // Resizing keeps the pixels that stay inside; new pixels are white. Sizes above
    // the surface limits raise EOutOfResources.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void SetSize(int AWidth, int AHeight);

    // The bitmap's canvas (owned, created on first use; draws into the pixels).
    TCanvas* GetCanvas();
    HBITMAP GetHandle() const { return FHandle; }
    TSurface& GetSurface() { return *GetBitmapSurface(FHandle); }
    const TSurface& GetSurface() const { return *GetBitmapSurface(FHandle); }
    // Row Y of the pixels (0x00RRGGBB each), top-down.
    uint32_t* ScanLine(int Y);

    // BMP (any depth) or PNG data; EInvalidGraphic for anything else or broken data.
    void LoadFromStream(TStream* Stream) override;
    void LoadFromBytes(const uint8_t* Data, size_t Size);
    // 24-bit BMP.
    void SaveToStream(TStream* Stream) override;
    // A bitmap compiled into the program (Resources.h); EResNotFound names a missing one.
    void LoadFromResourceName(HINSTANCE Instance, const String& ResName);

    // Kept for form files and code that sets it; 32-bit surfaces have no palette.
    bool GetIgnorePalette() const { return FIgnorePalette; }
    void SetIgnorePalette(bool Value) { FIgnorePalette = Value; }
    // With Transparent, Draw leaves out pixels of TransparentColor; clDefault (the
    // default) means the bottom-left pixel.
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor Value);

    void Assign(TPersistent* Source) override;

protected:
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    // A 32-bit little-endian byte count, then a BMP (or PNG) file of that size.
    void ReadData(TStream* Stream) override;
    void WriteData(TStream* Stream) override;

private:
    void ResizeTo(int AWidth, int AHeight);
    HBITMAP FHandle = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    bool FIgnorePalette = false;
    TColor FTransparentColor = clDefault;
};

class TPicture : public TPersistent, public IStreamPersist {
    VCL_DECLARE_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    // The graphic (owned; nullptr when empty). SetGraphic copies Value.
    TGraphic* GetGraphic() const { return FGraphic.get(); }
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap; an empty or non-bitmap picture gets a new empty bitmap.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
    int GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
    int GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

    // BMP, PNG and JPEG are recognised by their signature and become a TBitmap;
    // empty data leaves no graphic. Anything else, and broken data, raises
    // EInvalidGraphic naming the reason and leaves the picture unchanged.
    // Assigning a blob field loads its bytes this way (a null field: no graphic).
    void LoadFromBytes(const uint8_t* Data, size_t Size);
    void LoadFromStream(TStream* Stream) override;
    // The graphic's own format (a bitmap: BMP); nothing without a graphic.
    void SaveToStream(TStream* Stream) override;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    // nullptr clears; a TPicture or TGraphic is copied; others ask Source->AssignTo.
    void Assign(TPersistent* Source) override;

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
    // Form files: Picture.Data = { class name, graphic data } (see Bitmap.cpp).
    void DefineProperties(TFiler* Filer) override;

private:
    void Changed();
    void Replace(std::unique_ptr<TGraphic> G);
    std::unique_ptr<TGraphic> FGraphic;
    TNotifyEvent FOnChange;
};

// Registers TFont, TPen, TBrush, TPicture, TBitmap and TImageList with the class
// registry (idempotent), so form files can create and name them.
void RegisterGraphicsClasses();

} // namespace vcl
