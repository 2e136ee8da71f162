// Graphics objects in form files: fonts, pens, brushes, colour idents and picture data
// written and read back through the component streaming of vcl/classes.
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vcl {
namespace {

class TGraphicsHolder : public TComponent {
    VCL_DECLARE_CLASS(TGraphicsHolder, TComponent)
public:
    explicit TGraphicsHolder(TComponent* AOwner) : TComponent(AOwner) {}
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TPen* GetPen() const { return FPen.get(); }
    TBrush* GetBrush() const { return FBrush.get(); }
    TPicture* GetPicture() const { return FPicture.get(); }
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
    std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
    TColor FColor = clWindow;
};

VCL_CLASS_INFO(TGraphicsHolder) {
    P.Color("Color", &TGraphicsHolder::GetColor, &TGraphicsHolder::SetColor, ColorIdents).Default(clWindow);
    P.Object("Font", &TGraphicsHolder::GetFont, &TGraphicsHolder::SetFont);
    P.Object("Pen", &TGraphicsHolder::GetPen);
    P.Object("Brush", &TGraphicsHolder::GetBrush);
    P.Object("Picture", &TGraphicsHolder::GetPicture, &TGraphicsHolder::SetPicture);
    P.Object("Glyph", &TGraphicsHolder::GetGlyph, &TGraphicsHolder::SetGlyph);
}

TEST(FormFileTest, GraphicsObjectsRoundTrip) {
    RegisterGraphicsClasses();
    RegisterClass<TGraphicsHolder>();
    TGraphicsHolder h(nullptr);
    h.SetName("Holder1");
    h.SetColor(clBtnFace);
    h.GetFont()->SetName("Arial");
    h.GetFont()->SetSize(10);
    h.GetFont()->SetStyle({fsBold});
    h.GetFont()->SetColor(clNavy);
    h.GetPen()->SetMode(pmXor);
    h.GetBrush()->SetStyle(bsClear);
    h.GetFont()->SetQuality(fqNonAntialiased);
    h.GetGlyph()->SetSize(4, 4);
    h.GetGlyph()->GetCanvas()->SetPixel(3, 3, clLime);
    TBitmap* b = h.GetPicture()->GetBitmap();
    b->SetSize(3, 2);
    b->GetCanvas()->SetPixel(1, 1, clRed);
    String text = WriteComponentToText(&h);
    for (const char* line : {"Color = clBtnFace", "Font.Color = clNavy", "Font.Height = -13", "Font.Name = 'Arial'",
                             "Font.Style = [fsBold]", "Font.Quality = fqNonAntialiased", "Pen.Mode = pmXor",
                             "Brush.Style = bsClear", "Picture.Data = {", "Glyph.Data = {"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("Font.Size"), String::npos);       // Height is what is kept
    EXPECT_NE(text.find("Font.Charset = DEFAULT_CHARSET"), String::npos);   // a font is written whole
    EXPECT_EQ(text.find("Font.Pitch"), String::npos);                       // default
    EXPECT_EQ(text.find("Pen.Width"), String::npos);

    std::unique_ptr<TComponent> back(ReadComponentFromText(text));
    auto* r = dynamic_cast<TGraphicsHolder*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetColor(), clBtnFace);
    EXPECT_EQ(r->GetFont()->GetName(), "Arial");
    EXPECT_EQ(r->GetFont()->GetHeight(), -13);
    EXPECT_EQ(r->GetFont()->GetStyle(), TFontStyles{fsBold});
    EXPECT_EQ(r->GetFont()->GetColor(), clNavy);
    EXPECT_EQ(r->GetPen()->GetMode(), pmXor);
    EXPECT_EQ(r->GetBrush()->GetStyle(), bsClear);
    ASSERT_NE(dynamic_cast<TBitmap*>(r->GetPicture()->GetGraphic()), nullptr);
    EXPECT_TRUE(r->GetPicture()->GetBitmap()->GetSurface() == b->GetSurface());
    EXPECT_TRUE(r->GetGlyph()->GetSurface() == h.GetGlyph()->GetSurface());
    EXPECT_EQ(r->GetFont()->GetQuality(), fqNonAntialiased);
    EXPECT_EQ(WriteComponentToText(r), text);
}

// The first "<Key> = { ... }" block of a real form file, as its hex text.
std::string FirstBlock(const std::string& text, const std::string& key) {
    size_t at = text.find(key + " = {");
    if (at == std::string::npos) return "";
    size_t start = at + key.size() + 4, end = text.find('}', start);
    return text.substr(start, end - start);
}

TEST(FormFileTest, RealGlyphAndPictureDataLoad) {
    namespace fs = std::filesystem;
    const char* shared = std::getenv("CW_SHARED_DIR");   // overrides the build's guess
    fs::path dir = fs::path(shared ? shared : CW_SHARED_DIR) / "testdata" / "forms";
    if (!fs::exists(dir)) GTEST_SKIP() << "no shared form files at " << dir;
    RegisterClass<TGraphicsHolder>();
    int loaded = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream f(entry.path());
        std::stringstream ss;
        ss << f.rdbuf();
        for (const char* key : {"Glyph.Data", "Picture.Data"}) {
            std::string hex = FirstBlock(ss.str(), key);
            if (hex.empty()) continue;
            std::string text = "object Holder1: TGraphicsHolder\n  " + std::string(key) + " = {" + hex + "}\nend\n";
            std::unique_ptr<TComponent> c(ReadComponentFromText(text));
            auto* h = dynamic_cast<TGraphicsHolder*>(c.get());
            ASSERT_NE(h, nullptr);
            bool empty = std::string(key) == "Glyph.Data" ? h->GetGlyph()->GetEmpty() : h->GetPicture()->GetWidth() == 0;
            EXPECT_FALSE(empty) << key << " of " << entry.path();
            ++loaded;
        }
    }
    if (loaded == 0) GTEST_SKIP() << "no Glyph.Data or Picture.Data in the shared form files";
}

TEST(FormFileTest, BrokenPictureDataIsAReadError) {
    RegisterClass<TGraphicsHolder>();
    const char* text =
        "object Holder1: TGraphicsHolder\n"
        "  Picture.Data = {\n"
        "    07544269746D6170FFFFFF00424D}\n"
        "end\n";
    try {
        std::unique_ptr<TComponent> c(ReadComponentFromText(text));
        FAIL() << "read a truncated bitmap";
    } catch (const Exception& e) {
        SUCCEED() << e.what();
        EXPECT_NE(std::string(e.what()).find("bitmap"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace vcl
