// Drop-down windows built on these classes the way the grid's editors build them:
// CreateParams with WS_POPUP / WS_BORDER / WS_EX_TOOLWINDOW / WS_EX_TOPMOST /
// CS_SAVEBITS and the BiDi style, then SetParent(Handle, 0) to make the window
// top-level, shown at screen coordinates with SetWindowPos.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

class TPopupCalendar : public TMonthCalendar {
public:
    explicit TPopupCalendar(TComponent* AOwner) : TMonthCalendar(AOwner) {}
    std::vector<std::string> notes;
protected:
    void CreateParams(TCreateParams& Params) override {
        TMonthCalendar::CreateParams(Params);
        Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER;
        Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        AddBiDiModeExStyle(Params.ExStyle);
        Params.WindowClass.style |= CS_SAVEBITS;
    }
    void CNNotify(TMessage& Message) override {
        TMonthCalendar::CNNotify(Message);
        auto* nm = reinterpret_cast<const NMSELCHANGE*>(Message.LParam);
        notes.push_back(nm->nmhdr.code == MCN_SELECT ? "select" : "selchange");
    }
};

class TPopupList : public TCustomListBox {
public:
    explicit TPopupList(TComponent* AOwner) : TCustomListBox(AOwner) {}
    bool LooksFocused() const { return FShowsFocus; }
protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomListBox::CreateParams(Params);
        Params.Style |= WS_BORDER;
        Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
        AddBiDiModeExStyle(Params.ExStyle);
        Params.WindowClass.style = CS_SAVEBITS;
    }
    void CreateWnd() override {
        TCustomListBox::CreateWnd();
        SetParent(GetHandle(), 0);
        TMessage m;
        m.Msg = WM_SETFOCUS;
        DefaultHandler(m);   // looks focused; the keyboard focus stays where it is
    }
};

TEST_F(ControlsTest, PopupCalendarIsTopLevelAtScreenCoordinates) {
    auto* pop = new TPopupCalendar(form);
    pop->SetVisible(false);
    pop->SetParent(edit);
    pop->SetToday(EncodeDate(2026, 12, 24));
    pop->SetDate(EncodeDate(2026, 12, 24));
    pop->HandleNeeded();
    pop->SetAutoSize(true);
    HWND h = pop->GetHandle();
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    EXPECT_EQ(style & ~DWORD(WS_VISIBLE | WS_DISABLED | WS_TABSTOP), DWORD(0x84800000));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)), DWORD(0x88));
    EXPECT_TRUE(GetClassStyle(h) & CS_SAVEBITS);
    EXPECT_FALSE(IsWindowVisible(h));

    TPoint below = edit->ClientToScreen(Point(0, edit->GetHeight()));
    SetWindowPos(h, HWND_TOP, below.X, below.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetWindowBounds(h).TopLeft(), below);
    EXPECT_EQ(pop->GetLeft(), below.X);   // read back from the window: screen coordinates
    EXPECT_EQ(GetFocus(), edit->GetHandle());
    host->ProcessMessages();
    host->SavePng(ShotPath("dropdown-calendar.png"));
    // Its border is drawn where it was placed, over the form.
    EXPECT_EQ(host->Pixel(below.X, below.Y), ColorToPixel(clWindowFrame));

    TRect r = pop->DayRect(EncodeDate(2026, 12, 15));
    Click(pop, r.Left + 3, r.Top + 3);
    EXPECT_EQ(pop->notes, (std::vector<std::string>{"selchange", "select"}));
    EXPECT_EQ(pop->GetDate(), EncodeDate(2026, 12, 15));
    SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(h));
    // The editor (its parent) going destroys the popup window with it.
    edit->Free();
    edit = nullptr;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(ControlsTest, PopupListLooksFocusedWithoutTakingTheFocus) {
    auto* pop = new TPopupList(form);
    pop->SetVisible(false);
    pop->SetParent(edit);
    pop->GetItems()->SetCommaText("One,Two,Three");
    pop->SetItemIndex(1);
    pop->SetBounds(0, 0, 100, 4 + 3 * pop->GetItemHeight());
    HWND h = pop->GetHandle();
    EXPECT_EQ(GetAncestor(h, GA_PARENT), HWND(0));
    EXPECT_TRUE(pop->LooksFocused());
    TPoint below = edit->ClientToScreen(Point(0, edit->GetHeight()));
    SetWindowPos(h, HWND_TOP, below.X, below.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    std::vector<int> ups;
    pop->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int Y) { ups.push_back(Y); });
    int ih = pop->GetItemHeight();
    Click(pop, 10, 2 * ih + 2);
    EXPECT_EQ(pop->GetItemIndex(), 2);
    EXPECT_EQ(ups.size(), 1u);
    EXPECT_EQ(GetFocus(), edit->GetHandle());   // the editor keeps the keyboard
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
}

} // namespace
} // namespace vcl::test
