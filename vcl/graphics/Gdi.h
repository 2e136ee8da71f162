// Gdi: device contexts and the Win32-named drawing API over pixel surfaces.
//
// Files of this module:
//   Gdi.h / Gdi.cpp        objects (pens, brushes, fonts, bitmaps, regions), DC creation,
//                          DC state, SaveDC/RestoreDC, clipping, recording
//   GdiPaint.cpp           FillRect, FrameRect, PatBlt, BitBlt, StretchBlt, pixels,
//                          lines (pens, dots, R2 modes), Rectangle
//   GdiText.cpp            TextOut, ExtTextOut, text extents and metrics, DrawText
//   GdiEdges.cpp           DrawEdge, DrawFrameControl, DrawFocusRect (classic 3-D look)
//   Fonts.h / Fonts.cpp    FreeType faces found through fontconfig, glyph cache
//   GdiRecorder.h          the call recorder tests read
//
// Usage (the window system):
//   TSurface& top = window.Surface();                       // one per top-level window
//   TRegion vis = childVisibleRegion;                       // child client coordinates
//   vis.Intersect(updateRegion);                            // inside WM_PAINT
//   HDC dc = CreateSurfaceDC(&top, childOffsetInTop, &vis); // device (0,0) = child's (0,0)
//   ... paint ...
//   DeleteDC(dc);
//   top.Scroll(area, 0, -20);                               // ScrollWindowEx moves pixels
//   HDC screen = CreateCompatibleDC(nullptr);               // GetDC(0): measuring text
//
// Usage (drawing):
//   HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
//   FillRect(dc, Rect(0, 0, 10, 10), b);                    // pixels 0..9 x 0..9
//   DeleteObject(b);
//   HPEN old = SelectObject(dc, CreatePen(PS_DOT, 1, 0));
//   SetROP2(dc, R2_XORPEN);
//   MoveToEx(dc, 0, 5, nullptr); LineTo(dc, 50, 5);         // pixel (50, 5) is not drawn
//   DeleteObject(SelectObject(dc, old));
//
// Coordinates. Logical coordinates (what callers pass) become device coordinates by
//   device = logical - window origin + viewport origin      (SetWindowOrgEx / SetViewportOrgEx)
// and device coordinates become surface pixels by adding the DC's device origin (set at
// creation; a child window's offset in its top-level surface). Clip regions
// (SelectClipRgn) are in device coordinates, IntersectClipRect / ExcludeClipRect /
// RectVisible / GetClipBox take logical ones. What a DC can paint is
//   visible region (creation, device coords) ∩ clip region (if any) ∩ surface.
//
// Pixel rules (GDI's): rectangles hold left/top, not right/bottom; a line leaves out
// its end point; dotted pens start their pattern at each MoveToEx and keep it across
// LineTo; in OPAQUE background mode the gaps of styled pens and hatches are painted in
// the background colour; FillRect ignores the ROP2 mode, Rectangle and lines use it.
//
// Objects. Create* returns a handle owned by the caller, freed by DeleteObject. A DC
// holds its own reference to what is selected into it, so deleting a selected object is
// safe: it lives until deselected. Stock objects (GetStockObject, GetSysColorBrush)
// are never freed. Handles are plain pointers; using one after the last reference went
// is a caller error (the sanitizer build reports it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Region.h"
#include "vcl/graphics/Surface.h"
#include "vcl/graphics/Types.h"

namespace vcl {

class TDeviceContext;
class TGdiRecorder;
class TFontFace;

// ---------------------------------------------------------------------------
// GDI objects
// ---------------------------------------------------------------------------

enum class TGdiObjectKind { Pen, Brush, Font, Bitmap, Region };

struct TGdiObject {
    explicit TGdiObject(TGdiObjectKind k) : Kind(k) {}
    virtual ~TGdiObject() = default;
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;
    const TGdiObjectKind Kind;
    int RefCount = 1;       // the creator's reference + one per DC (or saved state) selecting it
    bool Stock = false;     // never freed
    bool Deleted = false;   // DeleteObject was called; freed when RefCount reaches 0
};

struct LOGPEN {
    UINT lopnStyle = 0;     // PS_*
    int lopnWidth = 1;      // pixels; 0 means 1
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = 0;       // BS_*
    COLORREF lbColor = 0;
    int lbHatch = 0;        // HS_* for BS_HATCHED
};

struct LOGFONT {
    int lfHeight = -11;     // < 0: character (em) height in pixels; > 0: cell height; 0: default
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 400;     // FW_NORMAL; >= 600 selects a bold face
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 1;  // DEFAULT_CHARSET
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;  // DEFAULT_PITCH / FIXED_PITCH / VARIABLE_PITCH
    std::string lfFaceName = "MS Sans Serif";
    bool operator==(const LOGFONT&) const = default;
};

struct TGdiPen : TGdiObject {
    TGdiPen() : TGdiObject(TGdiObjectKind::Pen) {}
    LOGPEN Log;
};
struct TGdiBrush : TGdiObject {
    TGdiBrush() : TGdiObject(TGdiObjectKind::Brush) {}
    LOGBRUSH Log;
    std::shared_ptr<const TSurface> Pattern;  // BS_PATTERN: tiled from the brush origin
};
struct TGdiFont : TGdiObject {
    TGdiFont() : TGdiObject(TGdiObjectKind::Font) {}
    LOGFONT Log;
    std::shared_ptr<TFontFace> Face;  // resolved on first use
};
struct TGdiBitmap : TGdiObject {
    TGdiBitmap() : TGdiObject(TGdiObjectKind::Bitmap) {}
    TSurface Surface;
};
struct TGdiRegion : TGdiObject {
    TGdiRegion() : TGdiObject(TGdiObjectKind::Region) {}
    TRegion Region;
};

using HGDIOBJ = TGdiObject*;
using HPEN = TGdiPen*;
using HBRUSH = TGdiBrush*;
using HFONT = TGdiFont*;
using HBITMAP = TGdiBitmap*;
using HRGN = TGdiRegion*;
using HDC = TDeviceContext*;

enum : UINT {
    PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
    PS_INSIDEFRAME = 6, PS_STYLE_MASK = 0xF
};
enum : UINT { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum : int {
    HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
    HS_DIAGCROSS = 5
};
enum : int { FW_DONTCARE = 0, FW_THIN = 100, FW_LIGHT = 300, FW_NORMAL = 400, FW_MEDIUM = 500,
             FW_SEMIBOLD = 600, FW_BOLD = 700, FW_HEAVY = 900 };
enum : uint8_t { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
enum : int {
    WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
    NULL_BRUSH = 5, HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
    SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17
};

HPEN CreatePen(UINT Style, int Width, COLORREF Color);
HPEN CreatePenIndirect(const LOGPEN& Log);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
HBRUSH CreateBrushIndirect(const LOGBRUSH& Log);
// A brush tiling a copy of Bitmap's pixels.
HBRUSH CreatePatternBrush(HBITMAP Bitmap);
HFONT CreateFontIndirect(const LOGFONT& Log);
// A 32-bit bitmap of Width x Height black pixels. Sizes above the surface limits raise
// EOutOfResources. The DC argument only exists for the Win32 spelling.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);
HBITMAP CreateSurfaceBitmap(int Width, int Height);
// The bitmap's pixels; valid while the bitmap lives.
TSurface* GetBitmapSurface(HBITMAP Bitmap);

HGDIOBJ GetStockObject(int Index);
// A stock solid brush in system colour Index, following SetSysColor changes.
HBRUSH GetSysColorBrush(int Index);

// Frees the caller's reference. False for nullptr or an already deleted object;
// stock objects are kept (true).
BOOL DeleteObject(HGDIOBJ Obj);

bool GetObject(HPEN Pen, LOGPEN& Log);
bool GetObject(HBRUSH Brush, LOGBRUSH& Log);
bool GetObject(HFONT Font, LOGFONT& Log);

// Selects Obj into DC and returns the object it replaces (nullptr on failure, for
// regions, which SelectObject copies into the clip region like SelectClipRgn, and when
// the replaced object had been deleted while selected and is freed now).
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Obj);
inline HPEN SelectObject(HDC DC, HPEN Obj) { return static_cast<HPEN>(SelectObject(DC, static_cast<HGDIOBJ>(Obj))); }
inline HBRUSH SelectObject(HDC DC, HBRUSH Obj) { return static_cast<HBRUSH>(SelectObject(DC, static_cast<HGDIOBJ>(Obj))); }
inline HFONT SelectObject(HDC DC, HFONT Obj) { return static_cast<HFONT>(SelectObject(DC, static_cast<HGDIOBJ>(Obj))); }
inline HBITMAP SelectObject(HDC DC, HBITMAP Obj) { return static_cast<HBITMAP>(SelectObject(DC, static_cast<HGDIOBJ>(Obj))); }
enum : UINT { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7 };
HGDIOBJ GetCurrentObject(HDC DC, UINT Type);

// Regions ------------------------------------------------------------------
enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
HRGN CreateRectRgn(int Left, int Top, int Right, int Bottom);
HRGN CreateRectRgnIndirect(const TRect& R);
HRGN CreateRegion(const TRegion& R);
// Dest = Src1 op Src2 (Src2 unused for RGN_COPY); returns the region type.
int CombineRgn(HRGN Dest, HRGN Src1, HRGN Src2, int Mode);
int OffsetRgn(HRGN Rgn, int dx, int dy);
BOOL SetRectRgn(HRGN Rgn, int Left, int Top, int Right, int Bottom);
BOOL PtInRegion(HRGN Rgn, int X, int Y);
BOOL RectInRegion(HRGN Rgn, const TRect& R);
BOOL EqualRgn(HRGN A, HRGN B);
int GetRgnBox(HRGN Rgn, TRect* R);
TRegion* GetRegion(HRGN Rgn);   // the region's rectangles; valid while it lives

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

// A DC drawing into Surface (not owned; it must outlive the DC). Device pixel (0, 0) is
// surface pixel DeviceOrigin. Visible (device coordinates, copied) limits what can be
// painted; nullptr means everything from the origin to the surface's edges.
HDC CreateSurfaceDC(TSurface* Surface, TPoint DeviceOrigin = {}, const TRegion* Visible = nullptr);
// Replaces the visible region (nullptr: unlimited) or the device origin of a surface DC;
// the window system calls these when it reuses a DC for another paint.
void SetDCVisibleRegion(HDC DC, const TRegion* Visible);
void SetDCDeviceOrigin(HDC DC, TPoint DeviceOrigin);
// A memory DC: it draws into the bitmap selected into it (initially a 1 x 1 stock
// bitmap). DC may be nullptr. CreateCompatibleDC(nullptr) is also the screen context
// for measuring text.
HDC CreateCompatibleDC(HDC DC);
BOOL DeleteDC(HDC DC);
TSurface* GetDCSurface(HDC DC);
TPoint GetDCDeviceOrigin(HDC DC);

// State ---------------------------------------------------------------------
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int {
    R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5,
    R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11,
    R2_MERGENOTPEN = 12, R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16
};
enum : UINT {
    TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
    TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24
};
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

COLORREF SetTextColor(HDC DC, COLORREF Color);   // returns the previous value
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
int SetROP2(HDC DC, int Mode);
int GetROP2(HDC DC);
UINT SetTextAlign(HDC DC, UINT Align);
UINT GetTextAlign(HDC DC);
BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL OffsetViewportOrgEx(HDC DC, int dx, int dy, TPoint* Old);
BOOL GetViewportOrgEx(HDC DC, TPoint* P);
BOOL SetWindowOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetWindowOrgEx(HDC DC, TPoint* P);
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetCurrentPositionEx(HDC DC, TPoint* P);
int SetStretchBltMode(HDC DC, int Mode);   // accepted; stretching is nearest-neighbour

// Saves pen, brush, font, colours, modes, origins, position and clip region; returns
// the new save depth (1 for the first save). RestoreDC(DC, n) with n > 0 goes back to
// the state saved by the call that returned n; n < 0 pops -n states. False when there
// is no such state.
int SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, int Saved);

// Clipping ------------------------------------------------------------------
// Rgn (device coordinates) is copied; nullptr removes the clip region.
int SelectClipRgn(HDC DC, HRGN Rgn);
int ExtSelectClipRgn(HDC DC, HRGN Rgn, int Mode);
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int OffsetClipRgn(HDC DC, int dx, int dy);
// Bounding box of what can be painted, in logical coordinates.
int GetClipBox(HDC DC, TRect* R);
// Copies the clip region (device coordinates) into Rgn: 1, or 0 when there is none.
int GetClipRgn(HDC DC, HRGN Rgn);
// True when some pixel of R (logical) can be painted.
BOOL RectVisible(HDC DC, const TRect& R);
BOOL PtVisible(HDC DC, int X, int Y);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// Raster operations (BitBlt / PatBlt / TCanvas.CopyMode): the Win32 values.
enum : DWORD {
    SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062
};

// Fills R with Brush (ROP2 ignored); returns true also when nothing was visible.
int FillRect(HDC DC, const TRect& R, HBRUSH Brush);
// A one-pixel frame just inside R in Brush.
int FrameRect(HDC DC, const TRect& R, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect& R);
// The rectangle (X, Y, X + W, Y + H) combined with the selected brush by Rop.
BOOL PatBlt(HDC DC, int X, int Y, int W, int H, DWORD Rop);
// Copies W x H pixels from (SX, SY) of Src to (X, Y) of DC, combined by Rop with the
// destination (and the selected brush of DC for pattern ROPs). Src may be DC itself.
// Src pixels outside Src's surface read as black.
BOOL BitBlt(HDC DC, int X, int Y, int W, int H, HDC Src, int SX, int SY, DWORD Rop);
// As BitBlt, scaling SW x SH source pixels into W x H (nearest neighbour). A negative
// size mirrors: the rectangle runs from the given pixel backwards (SX, SX - 1, ...), so
// (SX = width - 1, SW = -width) flips a whole bitmap.
BOOL StretchBlt(HDC DC, int X, int Y, int W, int H, HDC Src, int SX, int SY, int SW, int SH, DWORD Rop);
// Sets one pixel (ignores ROP2); returns the colour set or CLR_INVALID when clipped.
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);
// The pixel's colour, or CLR_INVALID outside the visible area.
COLORREF GetPixel(HDC DC, int X, int Y);

// Lines with the selected pen and the ROP2 mode; the end point is left out.
BOOL LineTo(HDC DC, int X, int Y);
BOOL Polyline(HDC DC, const TPoint* Points, int Count);
// Outline with the pen, interior with the brush, both through ROP2. With PS_NULL the
// filled area is (Left, Top, Right - 1, Bottom - 1), as in GDI.
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
// The ellipse inscribed in the rectangle: a one-pixel outline with the pen, the
// interior with the brush (pens wider than 1 draw 1 pixel wide here).
BOOL Ellipse(HDC DC, int Left, int Top, int Right, int Bottom);
// Fills the polygon (alternate rule) with the brush and outlines it with the pen.
BOOL Polygon(HDC DC, const TPoint* Points, int Count);

// Text ----------------------------------------------------------------------
struct TEXTMETRIC {
    int tmHeight = 0;            // ascent + descent, pixels
    int tmAscent = 0;
    int tmDescent = 0;
    int tmInternalLeading = 0;   // tmHeight - em height
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 400;
    uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
};
enum : UINT { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_RTLREADING = 0x80 };

BOOL GetTextMetrics(HDC DC, TEXTMETRIC* TM);
// Width and height (tmHeight) of Text in the selected font; control characters (tab,
// CR, LF) take no room.
BOOL GetTextExtentPoint32(HDC DC, std::string_view Text, TSize* Size);
std::string GetTextFace(HDC DC);     // the face actually used (after fontconfig)
// Caret stops of one line of text in the selected font, by code point: X[i] is the
// caret's x before code point i (i = 0..n) from the text's left edge, Stop[i] false
// inside a cluster (a ligature, a letter and its marks), Box[i] the x range of the
// cluster drawing code point i (i < n). Options: ETO_RTLREADING.
struct TCaretStops {
    std::vector<int> X;
    std::vector<bool> Stop;
    std::vector<std::pair<int, int>> Box;
    int Width = 0;
};
// The text's first strongly directional character reads right to left (Hebrew,
// Arabic ...): a cell showing it asks for DT_RTLREADING to keep its own reading order.
bool TextReadsRightToLeft(std::string_view Text);
BOOL GetTextCaretStops(HDC DC, std::string_view Text, UINT Options, TCaretStops* Out);
// Text is UTF-8. Uses the text alignment, text colour, background mode and colour.
BOOL TextOut(HDC DC, int X, int Y, std::string_view Text);
// Options: ETO_OPAQUE fills R with the background colour first, ETO_CLIPPED clips to R.
// Dx (may be nullptr) gives the advance of each code point.
BOOL ExtTextOut(HDC DC, int X, int Y, UINT Options, const TRect* R, std::string_view Text, const int* Dx = nullptr);

enum : UINT {
    DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80,
    DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
    DT_INTERNAL = 0x1000, DT_EDITCONTROL = 0x2000, DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000, DT_MODIFYSTRING = 0x10000, DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000, DT_NOFULLWIDTHCHARBREAK = 0x80000, DT_HIDEPREFIX = 0x100000,
    DT_PREFIXONLY = 0x200000
};
// Formats Text (UTF-8; Count bytes, or all when Count < 0) into R. Returns the text
// height in pixels (with DT_VCENTER/DT_BOTTOM: the offset from R.Top to the bottom of
// the text). DT_CALCRECT draws nothing and sets R.Right/R.Bottom to the text's extent.
// Notes on the flags:
//   DT_SINGLELINE  CR and LF do not break lines; DT_VCENTER / DT_BOTTOM apply.
//   DT_WORDBREAK   wraps at blanks; a word wider than R overflows, unless DT_EDITCONTROL,
//                  which breaks it between characters and shows no partly visible
//                  last line.
//   DT_END_ELLIPSIS / DT_WORD_ELLIPSIS  a single line wider than R, or the last visible
//                  line when lines are left out below it, ends in "...".
//   DT_PATH_ELLIPSIS  keeps the text after the last '/' or '\' and shortens the front.
//   DT_EXPANDTABS  tab stops every 8 average character widths (DT_TABSTOP: bits 8-15
//                  give the count); without it a tab is an ordinary glyph.
//   prefixes       "&x" shows x underlined, "&&" shows "&"; DT_NOPREFIX shows the text
//                  as it is, DT_HIDEPREFIX drops the '&' without underline,
//                  DT_PREFIXONLY draws only the underlines.
//   DT_MODIFYSTRING is ignored (the text is read-only).
//   DT_RTLREADING  right-to-left paragraph order for the bidirectional text (alignment
//                  is unchanged); without it the paragraph reads left to right.
//   shaping        text with code points from U+0300 up is shaped and reordered; wrapping,
//                  ellipses and DT_EDITCONTROL breaks fall between clusters only.
int DrawText(HDC DC, std::string_view Text, int Count, TRect& R, UINT Format);
inline int DrawText(HDC DC, std::string_view Text, TRect& R, UINT Format) { return DrawText(DC, Text, -1, R, Format); }

// Where DrawText would put each line (DT_CALCRECT ignored): the line's text after
// prefix handling and ellipses, its box (logical; left/top of the first glyph cell to
// the end of the line, one line high) and the indexes (code points) of underlined
// accelerator characters. For tests and for code that needs line positions.
struct TTextLine {
    std::string Text;
    TRect Box{};
    std::vector<int> Underlined;
};
std::vector<TTextLine> LayoutDrawText(HDC DC, std::string_view Text, const TRect& R, UINT Format);

// Edges and frame controls ----------------------------------------------------
enum : UINT {
    BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4, BDR_SUNKENINNER = 0x8,
    BDR_OUTER = 0x3, BDR_INNER = 0xC, BDR_RAISED = 0x5, BDR_SUNKEN = 0xA,
    EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9
};
enum : UINT {
    BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8,
    BF_TOPLEFT = 0x3, BF_TOPRIGHT = 0x6, BF_BOTTOMLEFT = 0x9, BF_BOTTOMRIGHT = 0xC, BF_RECT = 0xF,
    BF_DIAGONAL = 0x10, BF_MIDDLE = 0x800, BF_SOFT = 0x1000, BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000, BF_MONO = 0x8000
};
// Classic 3-D edges in the system colours:
//   raised outer: top/left COLOR_3DLIGHT, bottom/right COLOR_3DDKSHADOW
//   raised inner: top/left COLOR_BTNHIGHLIGHT, bottom/right COLOR_BTNSHADOW
//   sunken outer: top/left COLOR_BTNSHADOW, bottom/right COLOR_BTNHIGHLIGHT
//   sunken inner: top/left COLOR_3DDKSHADOW, bottom/right COLOR_3DLIGHT
// BF_SOFT swaps the two top/left colours of a raised edge (push buttons); BF_FLAT draws
// COLOR_BTNSHADOW outside and COLOR_BTNFACE inside; BF_MONO draws COLOR_WINDOWFRAME
// outside and COLOR_WINDOW inside. The top/right and bottom/left corner pixels belong
// to the right and bottom sides. BF_MIDDLE fills the interior (COLOR_BTNFACE, or
// COLOR_WINDOW with BF_MONO); BF_ADJUST shrinks R to the interior. Sides are drawn also
// for an empty R (a BF_TOP edge on a zero-height rectangle is one line at R.Top).
// BF_DIAGONAL edges are not drawn (nothing here uses them).
BOOL DrawEdge(HDC DC, TRect& R, UINT Edge, UINT Flags);

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4, DFC_POPUPMENU = 5 };
enum : UINT {
    DFCS_BUTTONCHECK = 0x0, DFCS_BUTTONRADIOIMAGE = 0x1, DFCS_BUTTONRADIOMASK = 0x2,
    DFCS_BUTTONRADIO = 0x4, DFCS_BUTTON3STATE = 0x8, DFCS_BUTTONPUSH = 0x10,
    DFCS_SCROLLUP = 0x0, DFCS_SCROLLDOWN = 0x1, DFCS_SCROLLLEFT = 0x2, DFCS_SCROLLRIGHT = 0x3,
    DFCS_SCROLLCOMBOBOX = 0x5, DFCS_SCROLLSIZEGRIP = 0x8, DFCS_SCROLLSIZEGRIPRIGHT = 0x10,
    DFCS_CAPTIONCLOSE = 0x0, DFCS_CAPTIONMIN = 0x1, DFCS_CAPTIONMAX = 0x2,
    DFCS_CAPTIONRESTORE = 0x3, DFCS_CAPTIONHELP = 0x4,
    DFCS_MENUARROW = 0x0, DFCS_MENUCHECK = 0x1, DFCS_MENUBULLET = 0x2, DFCS_MENUARROWRIGHT = 0x4,
    DFCS_INACTIVE = 0x100, DFCS_PUSHED = 0x200, DFCS_CHECKED = 0x400, DFCS_TRANSPARENT = 0x800,
    DFCS_HOT = 0x1000, DFCS_ADJUSTRECT = 0x2000, DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000
};
// Check boxes (13 x 13 centred, smaller rectangles scale), radio buttons, push buttons,
// scroll-bar arrows, the combo-box arrow, size grips and caption buttons in the classic
// look. DFCS_INACTIVE greys, DFCS_PUSHED presses (face shifts by 1), DFCS_FLAT and
// DFCS_MONO give one-pixel borders, DFCS_CHECKED checks.
BOOL DrawFrameControl(HDC DC, TRect& R, UINT Type, UINT State);

// Inverts every other pixel of R's one-pixel border (a dotted XOR); drawing it again
// at the same place restores the pixels. Corners are inverted once.
BOOL DrawFocusRect(HDC DC, const TRect& R);

// ---------------------------------------------------------------------------
// Recording (see GdiRecorder.h)
// ---------------------------------------------------------------------------

// Every drawing call on DC is appended to Recorder (not owned; nullptr stops).
// Several DCs may share one recorder, so the log keeps the order across them.
void SetDCRecorder(HDC DC, TGdiRecorder* Recorder);
TGdiRecorder* GetDCRecorder(HDC DC);
// A name for DC that recorded calls carry in Target ("window", "bitmap" ...).
void SetDCLabel(HDC DC, std::string Label);

} // namespace vcl
