// GdiRecorder: a log of the drawing calls made on device contexts, for tests that
// assert coordinates and flags directly instead of (or besides) pixels.
//
// Usage:
//   TGdiRecorder rec;
//   SetDCRecorder(dc, &rec);                           // or TDefaultRecording all(&rec);
//   grid.PaintTo(dc);
//   const TGdiCall* c = rec.FindText("DrawText", "abc");
//   EXPECT_EQ(c->Rect, Rect(14, 1, 64, 19));
//   EXPECT_EQ(c->Flags, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
//   auto fills = rec.Find("FillRect");                 // top-level calls only
//   std::cout << rec.Dump();                            // one ToString() per line
//
// What a call holds. Name is the Win32 function ("FillRect", "Polyline", "LineTo",
// "Rectangle", "Ellipse", "Polygon", "FrameRect", "InvertRect", "PatBlt", "BitBlt",
// "StretchBlt", "SetPixel", "TextOut", "ExtTextOut", "DrawText", "DrawEdge",
// "DrawFrameControl", "DrawFocusRect", "IntersectClipRect", "ExcludeClipRect",
// "SelectClipRgn", "SaveDC", "RestoreDC"), "TransparentBlt" for a transparent bitmap's
// copy, or a higher-level operation ("ImageList.Draw", "Canvas.Draw",
// "Canvas.StretchDraw"). A BitBlt-shaped StretchBlt (same sizes) is named "BitBlt".
// Coordinates are logical, exactly as the caller passed them, before any clipping;
// Origin is the logical-to-device offset in force (viewport - window origin) so a test
// can turn them into device coordinates. The state fields are a snapshot of the DC at
// the call. Calls made from inside a higher-level operation (the blits of an image
// list draw) get Depth = that operation's Depth + 1; Find and FindText look at depth 0
// unless told otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vcl/graphics/Gdi.h"

namespace vcl {

struct TGdiCall {
    std::string Name;
    std::string Target;            // SetDCLabel of the DC, "" when unnamed (bitmaps: "bitmap")
    int DC = 0;                    // the DC's serial number (distinct per DC in the process)
    TRect Rect{};                  // the call's rectangle (destination for blits)
    TRect SrcRect{};               // blits: the source rectangle
    std::vector<TPoint> Points;    // lines, polygons, text and pixel positions
    std::string Text;              // text calls: the text as passed
    uint32_t Flags = 0;            // DT_* / BF_* / DFCS_* / ROP code / ETO_* / region type
    uint32_t Flags2 = 0;           // DrawEdge: edge (BDR_*); DrawFrameControl: type (DFC_*)
    int Index = -1;                // ImageList.Draw: image index; RestoreDC: the argument
    bool Enabled = true;           // ImageList.Draw
    TPoint Origin{};               // device = logical + Origin
    int Depth = 0;
    // DC state when the call was made.
    COLORREF PenColor = 0;
    UINT PenStyle = 0;
    int PenWidth = 1;
    int Rop2 = 13;
    COLORREF BrushColor = 0;       // FillRect/FrameRect: the brush argument
    UINT BrushStyle = 0;
    COLORREF TextColor = 0;
    COLORREF BkColor = 0;
    int BkMode = 2;
    std::string FontName;
    int FontHeight = 0;
    int FontWeight = 400;

    // "DrawText 'abc' (14,1,64,19) flags=$8820 text=$000000" style, for messages.
    std::string ToString() const;
};

class TGdiRecorder {
public:
    const std::vector<TGdiCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    size_t Count() const { return calls_.size(); }

    // Calls named Name at Depth (-1: any depth), in order.
    std::vector<TGdiCall> Find(std::string_view Name, int Depth = 0) const;
    // First call named Name whose Text equals Text; nullptr when none (valid until the
    // next call is recorded).
    const TGdiCall* FindText(std::string_view Name, std::string_view Text, int Depth = 0) const;
    // Calls made on DCs labelled Target, at Depth (-1: any).
    std::vector<TGdiCall> ForTarget(std::string_view Target, int Depth = 0) const;
    // Calls whose names are not in the state/clip group (SaveDC, RestoreDC, *Clip*),
    // i.e. what paints, at Depth (-1: any).
    std::vector<TGdiCall> Paints(int Depth = 0) const;
    std::string Dump(int MaxDepth = 0) const;

    // While paused nothing is appended (drawing still happens).
    bool Paused = false;

    // Used by the DC and higher-level operations.
    void Add(TGdiCall Call);
    int CurrentDepth() const { return depth_; }
    void Enter() { ++depth_; }
    void Leave() { --depth_; }

private:
    std::vector<TGdiCall> calls_;
    int depth_ = 0;
};

// Every DC without a recorder of its own records into Recorder (nullptr stops): for
// tests of code whose DCs they cannot reach (a component's off-screen bitmap).
//   TGdiRecorder rec; TDefaultRecording on(&rec); grid->Repaint(); ... rec.Find(...)
void SetDefaultRecorder(TGdiRecorder* Recorder);
TGdiRecorder* GetDefaultRecorder();
class TDefaultRecording {
public:
    explicit TDefaultRecording(TGdiRecorder* Recorder) : prev_(GetDefaultRecorder()) { SetDefaultRecorder(Recorder); }
    ~TDefaultRecording() { SetDefaultRecorder(prev_); }
    TDefaultRecording(const TDefaultRecording&) = delete;
    TDefaultRecording& operator=(const TDefaultRecording&) = delete;
private:
    TGdiRecorder* prev_;
};

// Records a higher-level operation on DC (nothing when DC has no recorder) and makes
// the DC calls done while it lives one level deeper.
class TGdiRecordScope {
public:
    TGdiRecordScope(HDC DC, TGdiCall Call);
    ~TGdiRecordScope();
    TGdiRecordScope(const TGdiRecordScope&) = delete;
    TGdiRecordScope& operator=(const TGdiRecordScope&) = delete;
private:
    TGdiRecorder* rec_ = nullptr;
};

} // namespace vcl
