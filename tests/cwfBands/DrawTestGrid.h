// The banded grid on a form on the offscreen host, over an in-memory dataset,
// with the header measures a test can pin: the drawing tests draw single titles
// and cells into rectangles they choose and read the recorded DC calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/Controls.h"
#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/MemDataSet.h"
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

class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(900, 600);
        RegisterControlsClasses();
        RegisterCrossweftClasses();
        form = new TForm(nullptr);
        form->SetBounds(10, 10, 700, 400);
        data = new TMemDataSet(form);
        for (const char* name : {"ID", "Name"}) data->GetFieldDefs().Add(name, ftString, 40);
        source = new TDataSource(form);
        source->SetDataSet(data);
        grid = new DrawGrid(form);
        grid->SetParent(form);
        grid->SetBounds(4, 4, 600, 300);
        form->Show();
        host->ProcessMessages();
    }
    void TearDown() override {
        delete form;
        host.reset();
    }
    // Rows records: ID "1".."Rows", Name "N1"..
    void Open(int Rows = 100) {
        std::vector<std::vector<Variant>> rows;
        for (int i = 1; i <= Rows; ++i) rows.push_back({std::to_string(i), "N" + std::to_string(i)});
        data->CreateDataSet();
        data->LoadRecords(rows);
        data->First();
        grid->SetDataSource(source);
        host->ProcessMessages();
    }
    TcwfColumn* Add(const char* Field, int Width = 64) {
        auto* c = static_cast<TcwfColumn*>(grid->GetColumns()->Add());
        c->SetFieldName(Field);
        c->SetWidth(Width);
        return c;
    }

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TMemDataSet* data = nullptr;
    TDataSource* source = nullptr;
    DrawGrid* grid = nullptr;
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
