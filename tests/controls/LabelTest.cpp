// TLabel: AutoSize (keeping the right edge of right-justified text), Layout and
// Alignment placing the caption, Transparent leaving the parent's pixels, accelerator
// characters; TEdit's PasswordChar and CharCase.
#include "ControlsFixture.h"

#include "vcl/controls/ControlsInternal.h"

namespace vcl::test {
namespace {

// The bounding box of pixels in R (client coordinates of C) that differ from Back.
TRect InkBox(TOffscreenHost& host, TControl* C, const TRect& R, uint32_t Back) {
    TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            TPoint s = C->ClientToScreen(Point(x, y));
            if (host.Pixel(s.X, s.Y) != Back) {
                box.Left = std::min(box.Left, x); box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1); box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    return box;
}

TEST_F(ControlsTest, LabelAutoSizeKeepsTheRightEdgeOfRightJustifiedText) {
    status->SetAlignment(taRightJustify);
    int right = status->GetLeft() + status->GetWidth();
    status->SetCaption("A much longer status text");
    EXPECT_EQ(status->GetLeft() + status->GetWidth(), right);
    status->SetAlignment(taLeftJustify);
    int left = status->GetLeft();
    status->SetCaption("Short");
    EXPECT_EQ(status->GetLeft(), left);
    EXPECT_EQ(status->GetHeight(), detail::MeasureText(nullptr, status->GetFont(), "Wg").cy);
}

TEST_F(ControlsTest, LabelLayoutAndAlignmentPlaceTheCaption) {
    status->SetAutoSize(false);
    status->SetBounds(12, 220, 200, 40);
    status->SetColor(clWhite);
    status->SetCaption("Mid");
    uint32_t white = ColorToPixel(clWhite);
    struct Case { TAlignment a; TTextLayout l; const char* where; };
    const Case cases[] = {{taLeftJustify, tlTop, "top-left"}, {taCenter, tlCenter, "centre"},
                          {taRightJustify, tlBottom, "bottom-right"}};
    for (const Case& c : cases) {
        status->SetAlignment(c.a);
        status->SetLayout(c.l);
        host->ProcessMessages();
        TRect ink = InkBox(*host, status, Rect(0, 0, 200, 40), white);
        ASSERT_LT(ink.Left, ink.Right) << c.where;
        int cx = (ink.Left + ink.Right) / 2, cy = (ink.Top + ink.Bottom) / 2;
        if (c.a == taLeftJustify) { EXPECT_LT(cx, 40) << c.where; }
        if (c.a == taCenter) { EXPECT_NEAR(cx, 100, 10) << c.where; }
        if (c.a == taRightJustify) { EXPECT_GT(cx, 160) << c.where; }
        if (c.l == tlTop) { EXPECT_LT(cy, 12) << c.where; }
        if (c.l == tlCenter) { EXPECT_NEAR(cy, 20, 4) << c.where; }
        if (c.l == tlBottom) { EXPECT_GT(cy, 28) << c.where; }
    }
}

TEST_F(ControlsTest, TransparentLabelLeavesTheParentVisible) {
    status->SetAutoSize(false);
    status->SetBounds(12, 220, 100, 20);
    status->SetColor(clYellow);
    host->ProcessMessages();
    TPoint corner = At(status, 95, 18);
    EXPECT_EQ(host->Pixel(corner.X, corner.Y), ColorToPixel(clYellow));
    status->SetTransparent(true);
    host->ProcessMessages();
    EXPECT_EQ(host->Pixel(corner.X, corner.Y), ColorToPixel(clBtnFace));
}

TEST_F(ControlsTest, EditPasswordCharAndCharCase) {
    edit->SetCharCase(ecUpperCase);
    host->Type("secret");
    EXPECT_EQ(edit->GetText(), "SECRET");
    edit->SetPasswordChar('*');
    edit->SelectAll();
    host->PressKey('C', {ssCtrl});   // a password is not copied
    host->ReleaseModifiers();
    EXPECT_EQ(host->GetClipboardText(), "");
    int starWidth = detail::MeasureText(nullptr, edit->GetFont(), "******").cx;
    EXPECT_EQ(edit->CharPosToX(6) - edit->CharPosToX(0), starWidth);
}

} // namespace
} // namespace vcl::test
