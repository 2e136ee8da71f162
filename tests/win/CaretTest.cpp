// The caret's blinking block, mouse-leave tracking, and WM_SETREDRAW.
#include "WinTestSupport.h"

namespace vcl::test {
namespace {

class Caret : public WinTest {
protected:
    void SetUp() override {
        edit = &TopLevel(100, 100, 200, 40, WS_POPUP, 0, 0, clWhite);
        host.ProcessMessages();
    }
    // The block covers (x, y) .. (x + 1, y + 15) in client coordinates.
    uint32_t At(int x, int y) const { return host.Pixel(100 + x, 100 + y); }
    TTestWindow* edit = nullptr;
};

TEST_F(Caret, ShownBlinksMovesAndHides) {
    ASSERT_TRUE(CreateCaret(edit->Handle, nullptr, 2, 16));
    SetCaretPos(10, 5);
    EXPECT_FALSE(IsCaretDrawn()) << "a new caret starts hidden";
    ShowCaret(edit->Handle);
    EXPECT_EQ(At(10, 5), ColorToPixel(clBlack));
    EXPECT_EQ(At(11, 20), ColorToPixel(clBlack));
    EXPECT_EQ(At(12, 5), ColorToPixel(clWhite));
    host.Advance(GetCaretBlinkTime());
    EXPECT_EQ(At(10, 5), ColorToPixel(clWhite));
    host.Advance(GetCaretBlinkTime());
    EXPECT_EQ(At(10, 5), ColorToPixel(clBlack));
    // Moving erases the old block and draws the new one.
    SetCaretPos(50, 5);
    EXPECT_EQ(At(10, 5), ColorToPixel(clWhite));
    EXPECT_EQ(At(50, 5), ColorToPixel(clBlack));
    // Painting over it leaves it drawn, not erased by a stale inversion.
    InvalidateRect(edit->Handle, nullptr, true);
    host.ProcessMessages();
    EXPECT_EQ(At(50, 5), ColorToPixel(clBlack));
    EXPECT_EQ(At(10, 5), ColorToPixel(clWhite));
    // Hiding nests.
    HideCaret(edit->Handle);
    HideCaret(edit->Handle);
    EXPECT_EQ(At(50, 5), ColorToPixel(clWhite));
    ShowCaret(edit->Handle);
    host.Advance(2000);
    EXPECT_EQ(At(50, 5), ColorToPixel(clWhite));
    ShowCaret(edit->Handle);
    EXPECT_EQ(At(50, 5), ColorToPixel(clBlack));
    // Scrolling takes the block away and puts it back where it was.
    ScrollWindowEx(edit->Handle, -20, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    EXPECT_EQ(At(30, 5), ColorToPixel(clWhite));
    EXPECT_EQ(At(50, 5), ColorToPixel(clBlack));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(At(50, 5), ColorToPixel(clWhite));
    EXPECT_FALSE(ShowCaret(edit->Handle));
}

TEST_F(Caret, GoesWithItsWindow) {
    CreateCaret(edit->Handle, nullptr, 1, 10);
    ShowCaret(edit->Handle);
    DestroyWindow(edit->Handle);
    EXPECT_EQ(GetCaretOwner(), HWND(0));
    host.Advance(2000);   // no blinking into a dead window
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(WinTest, MouseLeaveIsPostedOnceWhenTheMouseLeaves) {
    TTestWindow& form = TopLevel(0, 0, 300, 200);
    TTestWindow& button = Child(form.Handle, 10, 10, 50, 20);
    host.MouseMove(20, 15);
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = button.Handle;
    EXPECT_TRUE(TrackMouseEvent(t));
    host.MouseMove(25, 18);
    EXPECT_EQ(button.Count(WM_MOUSELEAVE), 0);
    host.MouseMove(100, 100);
    EXPECT_EQ(button.Count(WM_MOUSELEAVE), 1);
    host.MouseMove(500, 500);   // the desktop
    EXPECT_EQ(button.Count(WM_MOUSELEAVE), 1);
    // Leaving to the desktop counts too; cancelling stops it.
    host.MouseMove(20, 15);
    TrackMouseEvent(t);
    host.MouseMove(500, 500);
    EXPECT_EQ(button.Count(WM_MOUSELEAVE), 2);
    host.MouseMove(20, 15);
    TrackMouseEvent(t);
    t.dwFlags = TME_LEAVE | TME_CANCEL;
    TrackMouseEvent(t);
    host.MouseMove(100, 100);
    EXPECT_EQ(button.Count(WM_MOUSELEAVE), 2);
}

TEST_F(WinTest, SetRedrawOffDefersPainting) {
    TTestWindow& list = TopLevel(0, 0, 100, 100);
    host.ProcessMessages();
    list.Clear();
    SendMessage(list.Handle, WM_SETREDRAW, 0, 0);
    InvalidateRect(list.Handle, nullptr, true);
    host.ProcessMessages();
    EXPECT_EQ(list.Count(WM_PAINT), 0);
    EXPECT_TRUE(IsWindowVisible(list.Handle));
    SendMessage(list.Handle, WM_SETREDRAW, 1, 0);
    host.ProcessMessages();
    EXPECT_EQ(list.Count(WM_PAINT), 1);
}

} // namespace
} // namespace vcl::test
