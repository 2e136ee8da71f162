// Canvas: TCanvas over a device context.
//
//   drawing method -> Changing -> RequiredState(bits) -> the Gdi.h call -> Changed
//   RequiredState   selects Font (+ text colour), Pen (+ ROP2), Brush (+ background
//                   colour and mode) into the DC when their bit is clear
//   Pen/Brush/Font observers clear their bit on every change
//   SetHandle       deselects from the old DC (stock objects back) and clears all bits
#include "vcl/graphics/Graphics.h"

#include "vcl/graphics/GdiRecorder.h"

namespace vcl {

VCL_CLASS_INFO(TCanvas) {}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    FFont->SetObserver([this] { FState &= ~csFontValid; });
    FPen->SetObserver([this] { FState &= ~csPenValid; });
    FBrush->SetObserver([this] { FState &= ~csBrushValid; });
}

TCanvas::~TCanvas() {
    DeselectHandles();
}

void TCanvas::DeselectHandles() {
    // Only what is still ours goes back to the stock objects: another canvas may have
    // selected its own objects into a shared DC (a bitmap's) in the meantime.
    if (FHandle) {
        if (GetCurrentObject(FHandle, OBJ_PEN) == FPen->GetHandle())
            SelectObject(FHandle, static_cast<HPEN>(GetStockObject(BLACK_PEN)));
        if (GetCurrentObject(FHandle, OBJ_BRUSH) == FBrush->GetHandle())
            SelectObject(FHandle, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (GetCurrentObject(FHandle, OBJ_FONT) == FFont->GetHandle())
            SelectObject(FHandle, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    FState &= ~(csFontValid | csPenValid | csBrushValid);
}

HDC TCanvas::GetHandle() {
    if (!FHandle) CreateHandle();
    return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
    if (Value == FHandle) return;
    DeselectHandles();
    FHandle = Value;
    FState = Value ? csHandleValid : 0;
}

void TCanvas::CreateHandle() {
    throw EInvalidOperation("Canvas does not allow drawing");
}

void TCanvas::RequiredState(int Bits) {
    if ((Bits & csHandleValid) && !(FState & csHandleValid)) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
        FState |= csHandleValid;
    }
    // An object counts as selected only while the DC still holds it: a canvas sharing
    // this DC may have put its own there.
    if ((Bits & csFontValid) && FHandle) {
        if (!(FState & csFontValid) || GetCurrentObject(FHandle, OBJ_FONT) != FFont->GetHandle()) {
            SelectObject(FHandle, FFont->GetHandle());
            SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
            FState |= csFontValid;
        }
    }
    if ((Bits & csPenValid) && FHandle) {
        if (!(FState & csPenValid) || GetCurrentObject(FHandle, OBJ_PEN) != FPen->GetHandle()) {
            SelectObject(FHandle, FPen->GetHandle());
            SetROP2(FHandle, PenModeToRop2(FPen->GetMode()));
            FState |= csPenValid;
        }
    }
    if ((Bits & csBrushValid) && FHandle) {
        if (!(FState & csBrushValid) || GetCurrentObject(FHandle, OBJ_BRUSH) != FBrush->GetHandle()) {
            SelectObject(FHandle, FBrush->GetHandle());
            SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
            SetBkMode(FHandle, FBrush->GetStyle() == bsSolid ? OPAQUE : TRANSPARENT);
            FState |= csBrushValid;
        }
    }
}

void TCanvas::Refresh() { DeselectHandles(); }

void TCanvas::Changing() { if (FOnChanging) FOnChanging(this); }
void TCanvas::Changed() { if (FOnChange) FOnChange(this); }

TRect TCanvas::GetClipRect() {
    RequiredState(csHandleValid);
    TRect r;
    GetClipBox(FHandle, &r);
    return r;
}

TPoint TCanvas::GetPenPos() {
    RequiredState(csHandleValid);
    TPoint p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

void TCanvas::SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }

TColor TCanvas::GetPixel(int X, int Y) {
    RequiredState(csHandleValid);
    return ::vcl::GetPixel(FHandle, X, Y);
}

void TCanvas::SetPixel(int X, int Y, TColor Value) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    ::vcl::SetPixel(FHandle, X, Y, ColorToRGB(Value));
    Changed();
}

void TCanvas::FillRect(const TRect& Rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::vcl::FillRect(FHandle, Rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::vcl::FrameRect(FHandle, Rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::vcl::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polyline(const TPoint* Points, int Count) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::vcl::Polyline(FHandle, Points, Count);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::vcl::Ellipse(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, int Count) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::vcl::Polygon(FHandle, Points, Count);
    Changed();
}

void TCanvas::MoveTo(int X, int Y) {
    RequiredState(csHandleValid);
    MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    ::vcl::LineTo(FHandle, X, Y);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ::vcl::DrawFocusRect(FHandle, Rect);
    Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOut(FHandle, X, Y, UINT(FTextFlags), nullptr, Text, nullptr);
    MoveToEx(FHandle, X + TextExtent(Text).cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, int X, int Y, const String& Text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = ETO_CLIPPED | UINT(FTextFlags);
    if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(FHandle, X, Y, options, &Rect, Text, nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
    RequiredState(csHandleValid | csFontValid);
    TSize s;
    GetTextExtentPoint32(FHandle, Text, &s);
    return s;
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    HDC src = Canvas->GetHandle();
    Canvas->RequiredState(csHandleValid | csBrushValid);
    StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
               Source.Width(), Source.Height(), DWORD(FCopyMode));
    Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty()) return;
    TRect r = Bounds(X, Y, Graphic->GetWidth(), Graphic->GetHeight());
    Changing();
    RequiredState(csHandleValid);
    TGdiCall call;
    call.Name = "Canvas.Draw";
    call.Rect = r;
    call.Flags = DWORD(FCopyMode);
    TGdiRecordScope scope(FHandle, std::move(call));
    Graphic->Draw(this, r);
    Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic || Graphic->GetEmpty()) return;
    Changing();
    RequiredState(csHandleValid);
    TGdiCall call;
    call.Name = "Canvas.StretchDraw";
    call.Rect = Rect;
    call.Flags = DWORD(FCopyMode);
    TGdiRecordScope scope(FHandle, std::move(call));
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::Lock() {
    FLock.lock();
    ++FLockCount;
}

void TCanvas::Unlock() {
    if (FLockCount <= 0) throw EInvalidOperation("Canvas is not locked");
    --FLockCount;
    FLock.unlock();
}

bool TCanvas::TryLock() {
    if (!FLock.try_lock()) return false;
    ++FLockCount;
    return true;
}

} // namespace vcl
