// TCanvas over device contexts; TFont/TPen/TBrush behaviour and RTTI.
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/GdiRecorder.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        surface.SetSize(60, 40);
        surface.Fill(surface.BoundsRect(), 0xFFFFFF);
        dc = CreateSurfaceDC(&surface);
        canvas.SetHandle(dc);
    }
    void TearDown() override {
        canvas.SetHandle(nullptr);
        DeleteDC(dc);
    }
    TSurface surface;
    HDC dc = nullptr;
    TCanvas canvas;
};

TEST_F(CanvasFixture, ObjectsAreSelectedWhenNeeded) {
    canvas.GetBrush()->SetColor(clBtnFace);
    canvas.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(surface.Pixel(9, 9), ColorToPixel(clBtnFace));
    EXPECT_EQ(surface.Pixel(10, 9), 0xFFFFFFu);
    canvas.GetPen()->SetColor(clRed);
    canvas.Polyline({{0, 20}, {5, 20}});
    EXPECT_EQ(surface.Pixel(4, 20), 0xFF0000u);
    EXPECT_EQ(surface.Pixel(5, 20), 0xFFFFFFu);   // end point left out
    // The brush sets the background mode: solid -> OPAQUE, clear -> TRANSPARENT.
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // Direct Win32 changes hold until the canvas's object changes again.
    SetBkMode(dc, OPAQUE);
    canvas.FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    canvas.GetFont()->SetColor(clHighlightText);
    canvas.TextWidth("x");
    EXPECT_EQ(GetTextColor(dc), ColorToRGB(clHighlightText));
}

TEST_F(CanvasFixture, XorPenAndSrcInvertCopyModeEraseOnSecondDrawing) {
    for (int x = 0; x < 60; ++x) surface.Fill(Rect(x, 0, x + 1, 40), uint32_t(x * 0x040302));
    TSurface before = surface;
    // Sizing line: dotted XOR pen, saved and restored around the drawing.
    canvas.GetPen()->SetStyle(psDot);
    canvas.GetPen()->SetMode(pmXor);
    canvas.GetPen()->SetColor(clWhite);
    for (int pass = 0; pass < 2; ++pass) canvas.Polyline({{0, 30}, {60, 30}});
    EXPECT_TRUE(surface == before);
    // Dragged title: silver bitmap copied with cmSrcInvert.
    TBitmap silver;
    silver.SetSize(20, 10);
    silver.GetCanvas()->GetBrush()->SetColor(clSilver);
    silver.GetCanvas()->FillRect(Rect(0, 0, 20, 10));
    canvas.SetCopyMode(cmSrcInvert);
    canvas.CopyRect(Rect(5, 5, 25, 15), silver.GetCanvas(), Rect(0, 0, 20, 10));
    EXPECT_EQ(surface.Pixel(5, 5), before.Pixel(5, 5) ^ 0xC0C0C0);
    canvas.CopyRect(Rect(5, 5, 25, 15), silver.GetCanvas(), Rect(0, 0, 20, 10));
    EXPECT_TRUE(surface == before);
    canvas.SetCopyMode(cmSrcCopy);
    canvas.CopyRect(Rect(5, 5, 25, 15), silver.GetCanvas(), Rect(0, 0, 20, 10));
    EXPECT_EQ(surface.Pixel(5, 5), 0xC0C0C0u);
}

TEST_F(CanvasFixture, TextMovesPenPosAndTextRectClips) {
    canvas.TextOut(2, 2, "Hello");
    EXPECT_EQ(canvas.GetPenPos(), Point(2 + canvas.TextWidth("Hello"), 2));
    EXPECT_EQ(canvas.TextHeight("Hello"), canvas.TextExtent("H").cy);
    surface.Fill(surface.BoundsRect(), 0xFFFFFF);
    canvas.GetBrush()->SetColor(clYellow);
    canvas.TextRect(Rect(10, 10, 20, 30), 10, 10, "Clipped caption");
    EXPECT_EQ(surface.Pixel(19, 29), 0xFFFF00u);   // Rect filled
    for (int y = 0; y < 40; ++y) EXPECT_EQ(surface.Pixel(20, y), 0xFFFFFFu) << y;
}

TEST_F(CanvasFixture, ClipRectPixelsAndRecordedCalls) {
    TGdiRecorder rec;
    SetDCRecorder(dc, &rec);
    IntersectClipRect(dc, 5, 5, 15, 15);
    EXPECT_EQ(canvas.GetClipRect(), Rect(5, 5, 15, 15));
    canvas.SetPixel(6, 6, clBlue);
    EXPECT_EQ(canvas.GetPixel(6, 6), clBlue);
    canvas.SetPixel(0, 0, clBlue);                     // clipped
    EXPECT_EQ(surface.Pixel(0, 0), 0xFFFFFFu);
    canvas.GetBrush()->SetColor(clFuchsia);
    canvas.FillRect(Rect(0, 0, 60, 40));
    auto fills = rec.Find("FillRect");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Rect, Rect(0, 0, 60, 40));
    EXPECT_EQ(fills[0].BrushColor, clFuchsia);
}

TEST(CanvasTest, HandleAndLocking) {
    TCanvas c;
    EXPECT_FALSE(c.HandleAllocated());
    EXPECT_THROW(c.GetHandle(), EInvalidOperation);
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    c.Lock();
    c.Lock();                        // recursive
    EXPECT_EQ(c.GetLockCount(), 2);
    EXPECT_TRUE(c.TryLock());
    c.Unlock(); c.Unlock(); c.Unlock();
    EXPECT_EQ(c.GetLockCount(), 0);
    EXPECT_THROW(c.Unlock(), EInvalidOperation);
    // Moving the canvas between DCs gives the old one its stock objects back.
    TSurface s(4, 4);
    HDC a = CreateSurfaceDC(&s), b = CreateSurfaceDC(&s);
    c.SetHandle(a);
    c.GetPen()->SetColor(clRed);
    c.LineTo(3, 0);
    EXPECT_EQ(GetCurrentObject(a, OBJ_PEN), c.GetPen()->GetHandle());
    c.SetHandle(b);
    EXPECT_EQ(GetCurrentObject(a, OBJ_PEN), GetStockObject(BLACK_PEN));
    c.SetHandle(nullptr);
    DeleteDC(a);
    DeleteDC(b);
}

TEST(CanvasTest, BorrowingABitmapsDCLeavesTheBitmapCanvasWorking) {
    // The grid's Paint: its canvas draws into the shared bitmap's DC for a while.
    TBitmap shared;
    shared.SetSize(10, 10);
    TCanvas* own = shared.GetCanvas();
    own->GetBrush()->SetColor(clRed);
    own->FillRect(Rect(0, 0, 10, 10));
    TCanvas grid;
    grid.SetHandle(own->GetHandle());
    grid.GetBrush()->SetColor(clBlue);
    grid.FillRect(Rect(0, 0, 5, 5));
    grid.SetHandle(nullptr);
    own->Rectangle(0, 0, 10, 10);               // interior red again, not the stock white brush
    EXPECT_EQ(shared.GetSurface().Pixel(1, 1), 0xFF0000u);
}

TEST(GraphicsObjectTest, FontSizeHeightChangeAndAssign) {
    TFont f;
    EXPECT_EQ(f.GetHeight(), -11);
    EXPECT_EQ(f.GetSize(), 8);
    int changes = 0;
    f.SetOnChange([&](TObject*) { ++changes; });
    f.SetSize(10);
    EXPECT_EQ(f.GetHeight(), -13);
    f.SetSize(10);                    // unchanged: no event
    f.SetStyle({fsBold, fsItalic});
    EXPECT_EQ(changes, 2);
    LOGFONT lf = f.GetLogFont();
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    TFont g;
    g.SetColor(clRed);
    g.SetName("Arial");
    f.Assign(&g);
    EXPECT_EQ(changes, 3);            // one event for the whole Assign
    EXPECT_EQ(f.GetName(), "Arial");
    EXPECT_EQ(f.GetColor(), clRed);
    EXPECT_TRUE(f.GetStyle().Empty());
    TPen p;
    EXPECT_THROW(f.Assign(&p), EConvertError);
    p.SetWidth(0);
    EXPECT_EQ(p.GetWidth(), 1);
    TBrush b;
    b.SetStyle(bsClear);
    b.SetColor(clRed);                // a colour makes a clear brush solid
    EXPECT_EQ(b.GetStyle(), bsSolid);
}

TEST(GraphicsObjectTest, PublishedPropertiesAndColourIdents) {
    TFont f;
    const TPropInfo* color = GetPropInfo(&f, "Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->Kind, tkColor);
    SetOrdProp(&f, color, static_cast<int32_t>(clBtnFace));
    EXPECT_EQ(f.GetColor(), clBtnFace);
    String ident;
    ASSERT_TRUE(color->Idents->ToIdent(static_cast<int32_t>(clBtnFace), ident));
    EXPECT_EQ(ident, "clBtnFace");
    int64_t v = 0;
    ASSERT_TRUE(color->Idents->FromIdent("clfuchsia", v));
    EXPECT_EQ(v, int64_t(clFuchsia));
    EXPECT_FALSE(GetPropInfo(&f, "Size")->IsStored(&f));   // Height is what form files keep
    const TPropInfo* style = GetPropInfo(&f, "Style");
    SetSetProp(&f, style, "[fsBold,fsUnderline]");
    EXPECT_EQ(f.GetStyle(), (TFontStyles{fsBold, fsUnderline}));
    TPen pen;
    SetEnumProp(&pen, GetPropInfo(&pen, "Mode"), "pmXor");
    EXPECT_EQ(pen.GetMode(), pmXor);
    EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
    EXPECT_EQ(PenModeToRop2(pmNot), R2_NOT);
    TBrush brush;
    EXPECT_EQ(GetEnumProp(&brush, GetPropInfo(&brush, "Style")), "bsSolid");
    const TPropInfo* cs = GetPropInfo(&f, "Charset");
    ASSERT_TRUE(cs->Idents->FromIdent("RUSSIAN_CHARSET", v));
    EXPECT_EQ(v, 204);
}

TEST(ColorTest, SystemColoursIdentsAndStrings) {
    ResetSysColors();
    EXPECT_EQ(clWindow, 0x80000005u);
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xC0C0C0u);
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToPixel(clRed), 0xFF0000u);
    SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    EXPECT_EQ(ColorToPixel(clWindow), 0x010203u);
    ResetSysColors();
    EXPECT_EQ(ColorToString(clFuchsia), "clFuchsia");
    EXPECT_EQ(ColorToString(0x00123456), "$00123456");
    EXPECT_EQ(StringToColor("clWindowText"), clWindowText);
    EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
    EXPECT_EQ(StringToColor("-2147483633"), clBtnFace);   // numbers as older form files store them
    EXPECT_EQ(ColorToRGB(StringToColor("-16777201")), ColorToRGB(clBtnFace));   // 0xFF00000F spelling
    EXPECT_EQ(StringToColor("16777215"), clWhite);
    EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
    EXPECT_THROW(StringToColor("12abc"), EConvertError);
    TColor c;
    EXPECT_TRUE(IdentToColor("CLSILVER", c));
    EXPECT_EQ(c, clSilver);
    EXPECT_EQ(GetSysColor(99), 0u);
}

} // namespace
} // namespace vcl
