// TCustomListBox: selection by mouse and keys, character search, LB_SELECTSTRING
// from a start index, scrolling, IntegralHeight, OnClick only for the user's choices.
#include "ControlsFixture.h"

#include "vcl/controls/ControlsInternal.h"

namespace vcl::test {
namespace {

TEST_F(ControlsTest, ListBoxMouseAndKeyboard) {
    int ih = list->GetItemHeight();
    Click(list, 20, ih * 1 + 2);
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_TRUE(list->Focused());
    host->PressKey(VK_DOWN);
    EXPECT_EQ(list->GetItemIndex(), 2);
    host->PressKey(VK_END);
    EXPECT_EQ(list->GetItemIndex(), 11);
    EXPECT_EQ(list->GetTopIndex(), 12 - list->VisibleItemCount());   // scrolled to show it
    host->PressKey(VK_HOME);
    EXPECT_EQ(list->GetItemIndex(), 0);
    EXPECT_EQ(list->GetTopIndex(), 0);
    host->PressKey(VK_UP);   // already at the top: no change, no click
    EXPECT_EQ(log, (std::vector<std::string>{"exit edit", "enter list", "click list 1", "click list 2", "click list 11",
                                             "click list 0"}));
    list->SetItemIndex(4);   // from code: no click
    EXPECT_EQ(log.back(), "click list 0");
}

TEST_F(ControlsTest, ListBoxTypedCharactersJumpToTheNextMatch) {
    list->SetFocus();
    host->Type("b");
    EXPECT_EQ(list->GetItems()->Get(list->GetItemIndex()), "Banana");
    host->Type("b");
    EXPECT_EQ(list->GetItems()->Get(list->GetItemIndex()), "Blueberry");
    host->Type("b");   // wraps to the first match
    EXPECT_EQ(list->GetItems()->Get(list->GetItemIndex()), "Banana");
    host->Type("q");   // nothing starts with q: unchanged
    EXPECT_EQ(list->GetItems()->Get(list->GetItemIndex()), "Banana");
}

TEST_F(ControlsTest, ListBoxSelectStringSearchesFromTheStartIndex) {
    struct Case { WPARAM start; const char* prefix; LRESULT expected; };
    const Case cases[] = {
        {0xFFFF, "ap", 0},          // the 16-bit -1: from the top, case-insensitive
        {WPARAM(-1), "Apr", 1},
        {0, "ap", 1},               // after item 0
        {1, "ap", 0},               // wraps around
        {0xFFFF, "elder", 6},
        {0xFFFF, "", 0},            // every item starts with the empty prefix
        {0xFFFF, "zucchini", LB_ERR},
        {5, "Mango", 11},
    };
    for (const Case& c : cases) {
        list->SetItemIndex(3);
        LRESULT r = SendMessage(list->GetHandle(), LB_SELECTSTRING, c.start, reinterpret_cast<LPARAM>(c.prefix));
        EXPECT_EQ(r, c.expected) << c.prefix << " from " << c.start;
        EXPECT_EQ(list->GetItemIndex(), c.expected == LB_ERR ? 3 : c.expected) << c.prefix;
    }
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_GETCOUNT, 0, 0), 12);
    EXPECT_EQ(SendMessage(list->GetHandle(), LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("fig")), 7);
}

TEST_F(ControlsTest, ListBoxScrollsAndKeepsIntegralHeight) {
    HWND h = list->GetHandle();
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(h, SB_VERT, si);
    EXPECT_EQ(si.nMax, 11);
    EXPECT_EQ(si.nPage, UINT(list->VisibleItemCount()));
    SendMessage(h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(list->GetTopIndex(), 1);
    SendMessage(h, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list->GetTopIndex(), 12 - list->VisibleItemCount());
    // The wheel: three items a notch, parts of a notch adding up, never past the ends.
    SendMessage(h, WM_VSCROLL, SB_TOP, 0);
    list->SetFocus();
    const TPoint p = At(list, 5, 5);
    host->Wheel(p.X, p.Y, -WHEEL_DELTA);
    EXPECT_EQ(list->GetTopIndex(), 3);
    host->Wheel(p.X, p.Y, WHEEL_DELTA / 3);
    host->Wheel(p.X, p.Y, WHEEL_DELTA / 3);
    EXPECT_EQ(list->GetTopIndex(), 3);
    host->Wheel(p.X, p.Y, WHEEL_DELTA / 3);
    EXPECT_EQ(list->GetTopIndex(), 0);
    host->Wheel(p.X, p.Y, -10 * WHEEL_DELTA);
    EXPECT_EQ(list->GetTopIndex(), 12 - list->VisibleItemCount());
    list->SetIntegralHeight(true);
    list->SetHeight(100);
    EXPECT_EQ(list->GetClientHeight() % list->GetItemHeight(), 0);
    list->GetItems()->Clear();
    EXPECT_EQ(list->GetItemIndex(), -1);
    EXPECT_EQ(list->GetTopIndex(), 0);
}

TEST_F(ControlsTest, ListBoxCanvasMeasuresInTheListFont) {
    list->GetFont()->SetSize(14);
    int expected = detail::MeasureText(nullptr, list->GetFont(), "Elderberry").cx;
    EXPECT_EQ(list->GetCanvas()->TextWidth("Elderberry"), expected);
    EXPECT_EQ(list->GetItemHeight(), detail::MeasureText(nullptr, list->GetFont(), "Wg").cy);
}

TEST_F(ControlsTest, ListBoxMouseUpEventReportsThePoint) {
    std::vector<std::string> ups;
    list->SetOnMouseUp([&](TObject*, TMouseButton b, TShiftState, int X, int Y) {
        ups.push_back(std::to_string(int(b)) + ":" + std::to_string(X) + "," + std::to_string(Y));
    });
    Click(list, 30, 3);
    EXPECT_EQ(ups, (std::vector<std::string>{"0:30,3"}));
}

} // namespace
} // namespace vcl::test
