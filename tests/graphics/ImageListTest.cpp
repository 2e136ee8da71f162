// TCustomImageList: masks, slicing, enabled and disabled drawing, recording.
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/graphics/ImgList.h"

#include <gtest/gtest.h>

#include <memory>

namespace vcl {
namespace {

class ImageListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSysColors();
        arrow.LoadFromResourceName(HInstance, "TEST_TESTARROW");
        target.SetSize(40, 20);
        target.GetCanvas()->GetBrush()->SetColor(clSilver);
        target.GetCanvas()->FillRect(Rect(0, 0, 40, 20));
    }
    uint32_t At(int x, int y) { return target.GetSurface().Pixel(x, y); }
    TBitmap arrow, target;
};

TEST_F(ImageListFixture, AddMaskedDrawsOnlyOpaquePixels) {
    std::unique_ptr<TImageList> list(TImageList::CreateSize(9, 9));
    EXPECT_EQ(list->AddMasked(&arrow, clFuchsia), 0);
    EXPECT_EQ(list->GetCount(), 1);
    list->Draw(target.GetCanvas(), 10, 5, 0, true);
    EXPECT_EQ(At(12, 9), 0x000000u);      // arrow pixel (2, 4)
    EXPECT_EQ(At(10, 5), 0xC0C0C0u);      // fuchsia: background shows
    EXPECT_EQ(At(16, 9), 0x000000u);      // tip (6, 4)
    EXPECT_EQ(At(17, 9), 0xC0C0C0u);
    list->Draw(target.GetCanvas(), 0, 0, 5, true);   // out of range: nothing
    EXPECT_EQ(At(2, 4), 0xC0C0C0u);
}

TEST_F(ImageListFixture, DisabledImagesAreEmbossedGrey) {
    std::unique_ptr<TImageList> list(TImageList::CreateSize(9, 9));
    list->AddMasked(&arrow, clDefault);   // the bottom-left pixel: fuchsia
    list->Draw(target.GetCanvas(), 10, 5, 0, false);
    EXPECT_EQ(At(12, 9), ColorToPixel(clBtnShadow));       // the shape in shadow ...
    EXPECT_EQ(At(17, 10), ColorToPixel(clBtnHighlight));   // ... its highlight one pixel right/down
    EXPECT_EQ(At(10, 5), 0xC0C0C0u);
    int black = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) black += At(x, y) == 0;
    EXPECT_EQ(black, 0);
}

TEST_F(ImageListFixture, WideBitmapsSliceAndMasksWork) {
    TBitmap strip;
    strip.SetSize(20, 4);             // two full images and a 2-pixel remainder
    strip.GetCanvas()->GetBrush()->SetColor(clRed);
    strip.GetCanvas()->FillRect(Rect(0, 0, 20, 4));
    TBitmap mask;
    mask.SetSize(20, 4);
    mask.GetCanvas()->GetBrush()->SetColor(clBlack);
    mask.GetCanvas()->FillRect(Rect(0, 0, 20, 4));
    mask.GetCanvas()->GetBrush()->SetColor(clWhite);
    mask.GetCanvas()->FillRect(Rect(0, 0, 1, 4));   // first column transparent
    std::unique_ptr<TCustomImageList> list(TCustomImageList::CreateSize(9, 4));
    EXPECT_EQ(list->Add(&strip, &mask), 0);
    EXPECT_EQ(list->GetCount(), 3);
    list->Draw(target.GetCanvas(), 0, 0, 0);
    EXPECT_EQ(At(0, 0), 0xC0C0C0u);
    EXPECT_EQ(At(1, 0), 0xFF0000u);
    list->Draw(target.GetCanvas(), 20, 0, 2);
    EXPECT_EQ(At(21, 0), 0xFF0000u);
    EXPECT_EQ(At(22, 0), 0xC0C0C0u);        // beyond the remainder: transparent
    list->Delete(1);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_THROW(list->Delete(5), EInvalidOperation);
    TBitmap out;
    list->GetBitmap(0, &out);
    EXPECT_EQ(out.GetWidth(), 9);
    EXPECT_EQ(out.GetSurface().Pixel(0, 0), 0xFF00FFu);
    list->SetWidth(4);                      // new size clears
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ImageListFixture, DrawIsRecordedWithIndexAndPosition) {
    std::unique_ptr<TImageList> list(TImageList::CreateSize(9, 9));
    list->AddMasked(&arrow, clFuchsia);
    TGdiRecorder rec;
    HDC dc = target.GetCanvas()->GetHandle();
    SetDCRecorder(dc, &rec);
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 13, 20);
    list->Draw(target.GetCanvas(), 10, 5, 0, false);
    RestoreDC(dc, -1);
    SetDCRecorder(dc, nullptr);
    auto draws = rec.Find("ImageList.Draw");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Index, 0);
    EXPECT_EQ(draws[0].Points.front(), Point(10, 5));
    EXPECT_FALSE(draws[0].Enabled);
    EXPECT_EQ(At(13, 9), 0xC0C0C0u);        // clipped away
    EXPECT_EQ(At(12, 9), ColorToPixel(clBtnShadow));
}

} // namespace
} // namespace vcl
