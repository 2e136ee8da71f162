// The banded grid on a form on the offscreen host, over an in-memory dataset,
// with the header measures a test can pin: the drawing tests draw single titles
// and cells into rectangles they choose and read the recorded DC calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GridOnForm.h"
#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/ControlsInternal.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/GdiRecorder.h"
#include "vcl/hosts/OffscreenHost.h"

namespace cwftest {

using namespace vcl;
using namespace cwf;

class DrawGrid : public TCrossweft {
public:
    explicit DrawGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    // Pins the header measures the layout would derive.
    void SetMeasures(int TitleHeight, int BarHeight) {
        FTitleHeight = TitleHeight;
        FBarHeight = BarHeight;
    }
    int GetBufferCount() { return GetDataLink()->GetBufferCount(); }
};

class DrawFixture : public ::testing::Test, public GridOnForm<DrawGrid> {
protected:
    void SetUp() override {
        MakeForm(Classes::ControlsAndBands, 10, 10, 700, 400, 900, 600);
        MakeData({"ID", "Name"}, 40);
        MakeGrid(data, 4, 4, 600, 300);
        Show();
    }
    void TearDown() override { Destroy(); }
    // Rows records: ID "1".."Rows", Name "N1"..
    void Open(int Rows = 100) { GridOnForm::Open(Rows, NumberThenInitials()); }
    TcwfColumn* Add(const char* Field, int Width = 64) { return AddColumn(Field, Width); }
};

// Writes Bitmap, enlarged Scale times, as a PNG file under the build folder.
inline void SavePngEnlarged(TBitmap& Bitmap, const std::string& Name, int Scale = 3) {
    TBitmap big;
    big.SetSize(Bitmap.GetWidth() * Scale, Bitmap.GetHeight() * Scale);
    big.GetCanvas()->StretchDraw(TRect{0, 0, big.GetWidth(), big.GetHeight()}, &Bitmap);
    std::vector<uint8_t> png = EncodePng(big.GetSurface());
    std::FILE* f = std::fopen((std::string(CW_BUILD_DIR) + "/" + Name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
}

inline COLORREF RGBOf(TColor Color) { return COLORREF(ColorToRGB(Color)); }

} // namespace cwftest
