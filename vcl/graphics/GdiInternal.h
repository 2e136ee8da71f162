// GdiInternal: the device context's data, shared by the Gdi*.cpp files of this folder.
// Not part of the public interface: other layers use the functions of Gdi.h.
#pragma once

#include <string>
#include <vector>

#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/GdiRecorder.h"

namespace vcl {

// A counted reference to a GDI object (AddRef on copy, release on destruction).
template <typename T>
class TGdiRef {
public:
    TGdiRef() = default;
    explicit TGdiRef(T* p) : p_(p) { if (p_) ++p_->RefCount; }
    TGdiRef(const TGdiRef& o) : p_(o.p_) { if (p_) ++p_->RefCount; }
    TGdiRef& operator=(const TGdiRef& o) { TGdiRef t(o); std::swap(p_, t.p_); return *this; }
    ~TGdiRef() { Reset(); }
    void Reset();
    T* get() const { return p_; }
    T* operator->() const { return p_; }
private:
    T* p_ = nullptr;
};

void ReleaseGdiObject(TGdiObject* obj);

template <typename T>
void TGdiRef<T>::Reset() {
    if (p_) { T* p = p_; p_ = nullptr; ReleaseGdiObject(p); }
}

// Everything SaveDC keeps.
struct TDCState {
    TGdiRef<TGdiPen> Pen;
    TGdiRef<TGdiBrush> Brush;
    TGdiRef<TGdiFont> Font;
    COLORREF TextColor = 0x000000;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    UINT TextAlign = 0;
    TPoint ViewportOrg{};
    TPoint WindowOrg{};
    TPoint BrushOrg{};
    TPoint CurrentPos{};       // logical
    bool HasClip = false;
    TRegion Clip;              // device coordinates; meaningful when HasClip
};

class TDeviceContext {
public:
    // Target: a surface DC draws into Surface; a memory DC into the selected bitmap.
    TSurface* Surface = nullptr;
    bool IsMemory = false;
    TGdiRef<TGdiBitmap> Bitmap;      // memory DCs
    TPoint DeviceOrigin{};           // surface pixel of device (0, 0)
    bool HasVisible = false;
    TRegion Visible;                 // device coordinates

    TDCState State;
    std::vector<TDCState> Saved;     // Saved[i] was pushed by the SaveDC that returned i + 1
    int PenPhase = 0;                // position in the dash pattern; reset by MoveToEx

    TGdiRecorder* Recorder = nullptr;    // SetDCRecorder; nullptr: the default recorder, if any
    std::string Label;
    const int Id = NextId();             // TGdiCall::DC

    // logical -> device -> surface
    TPoint LogicalToDeviceOffset() const {
        return {State.ViewportOrg.X - State.WindowOrg.X, State.ViewportOrg.Y - State.WindowOrg.Y};
    }
    TPoint LogicalToSurfaceOffset() const {
        TPoint d = LogicalToDeviceOffset();
        return {d.X + DeviceOrigin.X, d.Y + DeviceOrigin.Y};
    }
    // The device-coordinate area a DC can ever paint (before the clip region).
    TRegion DeviceArea() const;
    // What can be painted, in surface coordinates (cached; see InvalidateClip).
    const TRegion& SurfaceClip() const;
    void InvalidateClip() { clipValid_ = false; }

    TGdiRecorder* ActiveRecorder() const { return Recorder ? Recorder : DefaultRecorder(); }
    bool Recording() const { TGdiRecorder* r = ActiveRecorder(); return r && !r->Paused; }
    // A call with Name, the state snapshot and Origin filled in.
    TGdiCall MakeCall(const char* Name) const;
    void Record(TGdiCall c) { if (Recording()) ActiveRecorder()->Add(std::move(c)); }
    static TGdiRecorder* DefaultRecorder();
    static int NextId();

private:
    mutable bool clipValid_ = false;
    mutable const TSurface* clipSurface_ = nullptr;
    mutable uint32_t clipGeneration_ = 0;
    mutable TRegion clip_;
};

// Shared helpers of the paint files ------------------------------------------------

// Calls Fn(rect) for each part of SurfRect (surface coordinates) the DC may paint.
template <typename Fn>
void ForEachClipped(const TDeviceContext& dc, const TRect& SurfRect, Fn&& fn) {
    const TRegion& clip = dc.SurfaceClip();
    for (const TRect& c : clip.Rects()) {
        if (c.Top >= SurfRect.Bottom) break;
        TRect r{};
        if (IntersectRect(r, c, SurfRect)) fn(r);
    }
}

// Fills a logical rectangle with one pixel value, clipped, no ROP.
void FillLogical(TDeviceContext& dc, const TRect& LogicalRect, uint32_t Pixel);
// The same for a single logical pixel.
void PlotLogical(TDeviceContext& dc, int X, int Y, uint32_t Pixel);
// Inverts the pixels of a logical rectangle, clipped.
void InvertLogical(TDeviceContext& dc, const TRect& LogicalRect);

// The face of the DC's selected font (resolved and cached on first use).
TFontFace& SelectedFace(TDeviceContext& dc);

// Pixel value of a COLORREF (0x00BBGGRR -> 0x00RRGGBB).
constexpr uint32_t RefToPixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace vcl
