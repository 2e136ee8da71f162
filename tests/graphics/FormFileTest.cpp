// Graphics objects in form files: fonts, pens, brushes, colour idents and picture data
// written and read back through the component streaming of vcl/classes.
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Graphics.h"

#include <gtest/gtest.h>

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
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }

private:
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
    std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
    std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
    TColor FColor = clWindow;
};

VCL_CLASS_INFO(TGraphicsHolder) {
    P.Color("Color", &TGraphicsHolder::GetColor, &TGraphicsHolder::SetColor, ColorIdents).Default(clWindow);
    P.Object("Font", &TGraphicsHolder::GetFont, &TGraphicsHolder::SetFont);
    P.Object("Pen", &TGraphicsHolder::GetPen);
    P.Object("Brush", &TGraphicsHolder::GetBrush);
    P.Object("Picture", &TGraphicsHolder::GetPicture, &TGraphicsHolder::SetPicture);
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
    TBitmap* b = h.GetPicture()->GetBitmap();
    b->SetSize(3, 2);
    b->GetCanvas()->SetPixel(1, 1, clRed);
    String text = WriteComponentToText(&h);
    for (const char* line : {"Color = clBtnFace", "Font.Color = clNavy", "Font.Height = -13", "Font.Name = 'Arial'",
                             "Font.Style = [fsBold]", "Pen.Mode = pmXor", "Brush.Style = bsClear", "Picture.Data = {"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    EXPECT_EQ(text.find("Font.Size"), String::npos);       // Height is what is kept
    EXPECT_EQ(text.find("Font.Charset"), String::npos);    // default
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
    EXPECT_EQ(WriteComponentToText(r), text);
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
