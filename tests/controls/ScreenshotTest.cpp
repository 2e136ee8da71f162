// Screenshots of the test form on the offscreen host (PNG files under the build
// folder: screenshots/controls/). The pixel checks make sure the pictures show what
// they claim: the classic face colour, a white edit, the selected list item.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

TEST_F(ControlsTest, ScreenshotOfTheFormLooksClassic) {
    edit->SetText("Hello world");
    list->SetItemIndex(2);
    host->ProcessMessages();
    host->SavePng(ShotPath("form.png"));
    TPoint face = At(form, 300, 250);
    EXPECT_EQ(host->Pixel(face.X, face.Y), ColorToPixel(clBtnFace));
    TPoint inEdit = At(edit, 150, 10);
    EXPECT_EQ(host->Pixel(inEdit.X, inEdit.Y), ColorToPixel(clWindow));
    TRect item = list->ItemRect(2);
    TPoint inItem = At(list, item.Right - 3, item.Top + 2);
    EXPECT_EQ(host->Pixel(inItem.X, inItem.Y), ColorToPixel(clHighlight));
}

} // namespace
} // namespace vcl::test
