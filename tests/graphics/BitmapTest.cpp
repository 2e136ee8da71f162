// TBitmap, TPicture and the resource registry.
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Resources.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace vcl {
namespace {

TEST(BitmapTest, ResizeKeepsPixelsAndCanvasFollows) {
    TBitmap b;
    EXPECT_TRUE(b.GetEmpty());
    b.SetSize(4, 3);
    EXPECT_EQ(b.GetSurface().Pixel(3, 2), 0xFFFFFFu);   // new pixels are white
    TCanvas* c = b.GetCanvas();
    c->GetBrush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 4, 3));
    b.SetWidth(6);                                     // grow while the DC is selected
    EXPECT_EQ(b.GetSurface().Pixel(3, 2), 0xFF0000u);
    EXPECT_EQ(b.GetSurface().Pixel(5, 2), 0xFFFFFFu);
    c->FillRect(Rect(0, 0, 6, 3));                     // the canvas sees the new size
    EXPECT_EQ(b.GetSurface().Pixel(5, 2), 0xFF0000u);
    EXPECT_EQ(c->GetClipRect(), Rect(0, 0, 6, 3));
    b.SetHeight(1);
    EXPECT_EQ(b.GetHeight(), 1);
    EXPECT_EQ(b.ScanLine(0)[5], 0xFF0000u);
    EXPECT_THROW(b.ScanLine(1), EInvalidGraphicOperation);
    EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), EOutOfResources);
    EXPECT_EQ(b.GetWidth(), 6);
}

TEST(BitmapTest, StreamsFilesAndAssign) {
    TBitmap b;
    b.SetSize(5, 4);
    b.GetCanvas()->GetPen()->SetColor(clBlue);
    b.GetCanvas()->Polyline({{0, 0}, {5, 4}});
    TMemoryStream m;
    b.SaveToStream(&m);
    m.SetPosition(0);
    TBitmap c;
    c.LoadFromStream(&m);
    EXPECT_TRUE(c.GetSurface() == b.GetSurface());
    std::string path = std::string(CW_BUILD_DIR) + "/graphics-bitmap-test.bmp";
    b.SaveToFile(path);
    TBitmap d;
    d.LoadFromFile(path);
    EXPECT_TRUE(d.GetSurface() == b.GetSurface());
    std::remove(path.c_str());
    TBitmap e;
    e.Assign(&b);
    EXPECT_TRUE(e.GetSurface() == b.GetSurface());
    // Broken data leaves the bitmap as it was.
    const uint8_t broken[] = {'B', 'M', 0, 0};
    EXPECT_THROW(e.LoadFromBytes(broken, sizeof broken), EInvalidGraphic);
    EXPECT_EQ(e.GetWidth(), 5);
    EXPECT_THROW(e.LoadFromFile("/nonexistent/file.bmp"), EStreamError);
}

TEST(BitmapTest, ResourcesLoadByNameAndMissingOnesAreNamed) {
    TBitmap b;
    b.LoadFromResourceName(HInstance, "test_testarrow");   // names ignore case
    ASSERT_EQ(b.GetWidth(), 9);
    ASSERT_EQ(b.GetHeight(), 9);
    EXPECT_EQ(b.GetSurface().Pixel(0, 0), 0xFF00FFu);      // fuchsia background
    EXPECT_EQ(b.GetSurface().Pixel(2, 4), 0x000000u);      // the arrow
    EXPECT_EQ(b.GetTransparentColor(), clFuchsia);         // bottom-left pixel
    try {
        b.LoadFromResourceName(HInstance, "NOSUCHBITMAP");
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_NE(std::string(e.what()).find("NOSUCHBITMAP"), std::string::npos);
    }
    EXPECT_EQ(b.GetWidth(), 9);
    auto names = GetResourceNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "TEST_TESTARROW"), names.end());
    static const uint8_t blob[] = {1, 2, 3};
    RegisterResource("Tiny", blob, sizeof blob);
    EXPECT_EQ(LoadResourceData("TINY").Size, 3u);
    UnregisterResource("tiny");
    EXPECT_THROW(LoadResourceData("TINY"), EResNotFound);
}

TEST(BitmapTest, DrawAndStretchDrawOntoACanvas) {
    TBitmap src;
    src.LoadFromResourceName(HInstance, "TEST_TESTARROW");
    TBitmap dst;
    dst.SetSize(30, 30);
    TGdiRecorder rec;
    SetDCRecorder(dst.GetCanvas()->GetHandle(), &rec);
    dst.GetCanvas()->Draw(1, 2, &src);
    EXPECT_EQ(dst.GetSurface().Pixel(1, 2), 0xFF00FFu);
    EXPECT_EQ(dst.GetSurface().Pixel(3, 6), 0x000000u);
    src.SetTransparent(true);
    dst.GetCanvas()->FillRect(Rect(0, 0, 30, 30));
    dst.GetCanvas()->Draw(1, 2, &src);
    EXPECT_EQ(dst.GetSurface().Pixel(1, 2), 0xFFFFFFu);    // transparent pixel left out
    EXPECT_EQ(dst.GetSurface().Pixel(3, 6), 0x000000u);
    src.SetTransparent(false);
    dst.GetCanvas()->StretchDraw(Rect(0, 0, 18, 18), &src);
    EXPECT_EQ(dst.GetSurface().Pixel(5, 8), 0x000000u);    // (2, 4) doubled
    auto draws = rec.Find("Canvas.Draw");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Rect, Rect(1, 2, 10, 11));
    auto blits = rec.Find("BitBlt", 1);                    // inside Canvas.Draw
    EXPECT_EQ(blits.size(), 1u);
    EXPECT_EQ(rec.Find("StretchBlt", 1).size(), 1u);
    SetDCRecorder(dst.GetCanvas()->GetHandle(), nullptr);
}

TEST(BitmapTest, DefaultRecorderSeesDCsTheTestCannotReach) {
    TGdiRecorder rec;
    TSurface window(20, 10);
    HDC wdc = CreateSurfaceDC(&window);
    SetDCLabel(wdc, "window");
    TGdiRecorder own;
    SetDCRecorder(wdc, &own);               // a DC's own recorder wins
    {
        TDefaultRecording all(&rec);
        TBitmap off;                         // like a component's private off-screen bitmap
        off.SetSize(20, 10);
        off.GetCanvas()->FillRect(Rect(0, 0, 20, 10));
        BitBlt(wdc, 0, 0, 20, 10, off.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    }
    ASSERT_EQ(rec.ForTarget("bitmap").size(), 1u);
    EXPECT_EQ(rec.ForTarget("bitmap")[0].Name, "FillRect");
    EXPECT_EQ(rec.Count(), 1u);
    ASSERT_EQ(own.Count(), 1u);
    EXPECT_EQ(own.Calls()[0].Name, "BitBlt");
    EXPECT_NE(own.Calls()[0].DC, rec.Calls()[0].DC);
    EXPECT_EQ(GetDefaultRecorder(), nullptr);
    DeleteDC(wdc);
}

TEST(PictureTest, BytesBecomeABitmapOrNoGraphic) {
    TSurface s(3, 2);
    s.Fill(s.BoundsRect(), 0x336699);
    std::vector<uint8_t> bmp = EncodeBmp(s), png = EncodePng(s);
    TPicture p;
    int changes = 0;
    p.SetOnChange([&](TObject*) { ++changes; });
    p.LoadFromBytes(bmp.data(), bmp.size());
    ASSERT_NE(dynamic_cast<TBitmap*>(p.GetGraphic()), nullptr);
    EXPECT_EQ(p.GetWidth(), 3);
    p.LoadFromBytes(png.data(), png.size());
    ASSERT_NE(dynamic_cast<TBitmap*>(p.GetGraphic()), nullptr);
    EXPECT_EQ(p.GetBitmap()->GetSurface().Pixel(2, 1), 0x336699u);
    EXPECT_EQ(changes, 2);
    // Broken but recognised data: an error, and the picture keeps what it had.
    std::vector<uint8_t> cut(png.begin(), png.begin() + 30);
    EXPECT_THROW(p.LoadFromBytes(cut.data(), cut.size()), EInvalidGraphic);
    EXPECT_EQ(p.GetWidth(), 3);
    // Bytes that are no picture: an error naming that, the picture unchanged.
    const uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
    try {
        p.LoadFromBytes(text, sizeof text);
        ADD_FAILURE() << "no error for text";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.Message).find("Unknown picture format"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(p.GetWidth(), 3);
    // Empty data: no graphic.
    p.LoadFromBytes(nullptr, 0);
    EXPECT_EQ(p.GetGraphic(), nullptr);
    EXPECT_EQ(p.GetWidth(), 0);
    // Bitmap gives an empty bitmap to fill; Assign copies.
    p.GetBitmap()->SetSize(2, 2);
    TPicture q;
    q.Assign(&p);
    ASSERT_NE(q.GetGraphic(), nullptr);
    EXPECT_NE(q.GetGraphic(), p.GetGraphic());
    EXPECT_EQ(q.GetWidth(), 2);
    q.Assign(nullptr);
    EXPECT_EQ(q.GetGraphic(), nullptr);
    TMemoryStream m;
    m.WriteBuffer(bmp.data(), int64_t(bmp.size()));
    m.SetPosition(0);
    q.LoadFromStream(&m);
    EXPECT_EQ(q.GetHeight(), 2);
}

} // namespace
} // namespace vcl
