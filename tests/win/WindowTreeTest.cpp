// The window tree: parents and owners, z-order, placement, coordinates,
// destruction, and handles that name no window.
#include "WinTestSupport.h"

namespace vcl::test {
namespace {

// The values other layers store and compare.
static_assert((WS_POPUP | WS_CLIPSIBLINGS | WS_BORDER) == 0x84800000);
static_assert((WS_EX_TOOLWINDOW | WS_EX_TOPMOST) == 0x88);
static_assert(CS_SAVEBITS == 0x800 && CS_DBLCLKS == 0x8);
static_assert(WM_HSCROLL == 0x114 && WM_TIMER == 0x113 && WM_SETCURSOR == 0x20 && WM_NCHITTEST == 0x84);
static_assert(CM_BASE == 0xB000 && CM_CANCELMODE == 0xB004 && CM_ENABLEDCHANGED == 0xB00C &&
              CM_FONTCHANGED == 0xB00E && CM_SHOWINGCHANGED == 0xB019 && CM_DESIGNHITTEST == 0xB01C &&
              CM_HINTSHOW == 0xB030);
static_assert(CN_NOTIFY == 0xBC4E);
static_assert(VK_INSERT == 45 && VK_ADD == 107 && VK_SUBTRACT == 109 && VK_TAB == 9);
static_assert(SWP_NOSIZE + SWP_NOACTIVATE + SWP_SHOWWINDOW == 0x51);

using WindowTree = WinTest;

TEST_F(WindowTree, ChildrenAndOwnedWindowsLinkToTheirParents) {
    TTestWindow& form = TopLevel(100, 100, 300, 200, WS_POPUP | WS_BORDER);
    TTestWindow& child = Child(form.Handle, 10, 10, 50, 20);
    TTestWindow& popup = TopLevel(0, 0, 40, 40, WS_POPUP, WS_EX_TOOLWINDOW, child.Handle);
    EXPECT_EQ(GetParent(child.Handle), form.Handle);
    EXPECT_EQ(GetAncestor(child.Handle, GA_ROOT), form.Handle);
    EXPECT_EQ(GetWindow(popup.Handle, GW_OWNER), form.Handle);   // the owner is the top-level window
    EXPECT_EQ(GetParent(popup.Handle), form.Handle);              // a popup's parent is its owner
    EXPECT_TRUE(IsChild(form.Handle, child.Handle));
    EXPECT_FALSE(IsChild(form.Handle, popup.Handle));
    EXPECT_EQ(GetTopWindow(0), popup.Handle);
}

TEST_F(WindowTree, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
    TTestWindow& a = TopLevel(0, 0, 100, 100);
    TTestWindow& drop = TopLevel(0, 0, 50, 50, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, a.Handle);
    TTestWindow& b = TopLevel(10, 10, 100, 100);
    TTestWindow& owned = TopLevel(20, 20, 30, 30, WS_POPUP, 0, a.Handle);
    EXPECT_EQ(GetTopWindow(0), drop.Handle);
    BringWindowToTop(b.Handle);
    EXPECT_EQ(GetTopWindow(0), drop.Handle) << "a normal window does not rise above a topmost one";
    BringWindowToTop(a.Handle);
    // a is raised with its owned window kept above it.
    EXPECT_EQ(GetWindow(drop.Handle, GW_HWNDNEXT), owned.Handle);
    EXPECT_EQ(GetWindow(owned.Handle, GW_HWNDNEXT), a.Handle);
    EXPECT_EQ(GetWindow(a.Handle, GW_HWNDNEXT), b.Handle);
    SetWindowPos(a.Handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a.Handle, GW_HWNDNEXT), HWND(0));
    EXPECT_EQ(GetWindow(a.Handle, GW_HWNDPREV), b.Handle);
    EXPECT_EQ(GetWindow(b.Handle, GW_HWNDPREV), owned.Handle) << "owned stays above its owner";
}

TEST_F(WindowTree, DropDownShownAtScreenPointWithoutActivation) {
    // The drop-down pattern: a child made top-level, then shown at a screen point.
    TTestWindow& form = TopLevel(100, 100, 300, 200, WS_POPUP | WS_BORDER);
    TTestWindow& editor = Child(form.Handle, 20, 30, 100, 20);
    TCreateWindowParams p;
    p.Style = WS_CHILD | WS_BORDER;
    p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    p.ClassStyle = CS_SAVEBITS;
    p.Width = 120, p.Height = 80;
    p.WndParent = editor.Handle;
    TTestWindow& drop = Make(p, clYellow);
    SetActiveWindow(form.Handle);
    EXPECT_EQ(SetParent(drop.Handle, 0), editor.Handle);
    EXPECT_EQ(GetAncestor(drop.Handle, GA_PARENT), HWND(0));
    EXPECT_FALSE(IsWindowVisible(drop.Handle));

    TPoint p0{0, 20};
    ClientToScreen(editor.Handle, p0);   // under the editor
    EXPECT_EQ(p0, (TPoint{121, 151}));
    SetWindowPos(drop.Handle, HWND_TOP, p0.X, p0.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    host.ProcessMessages();
    TRect r;
    GetWindowRect(drop.Handle, r);
    EXPECT_EQ(r, Rect(121, 151, 241, 231));
    EXPECT_TRUE(IsWindowVisible(drop.Handle));
    EXPECT_EQ(GetActiveWindow(), form.Handle);
    EXPECT_EQ(GetTopWindow(0), drop.Handle);
    // Composed above the form: the yellow client shows over the form's white.
    EXPECT_EQ(host.Pixel(130, 160), ColorToPixel(clYellow));
    EXPECT_EQ(host.Pixel(130, 240), ColorToPixel(clWhite));

    SetWindowPos(drop.Handle, 0, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    EXPECT_FALSE(IsWindowVisible(drop.Handle));
    form.Clear();
    host.ProcessMessages();
    EXPECT_EQ(form.Count(WM_PAINT), 0) << "hiding a top-level window damages nothing beneath";
    EXPECT_EQ(host.Pixel(130, 160), ColorToPixel(clWhite));
}

TEST_F(WindowTree, SetParentRefusesCycles) {
    TTestWindow& form = TopLevel(0, 0, 200, 200);
    TTestWindow& a = Child(form.Handle, 0, 0, 100, 100);
    TTestWindow& b = Child(a.Handle, 0, 0, 50, 50);
    EXPECT_EQ(SetParent(a.Handle, b.Handle), HWND(0));
    EXPECT_EQ(SetParent(a.Handle, a.Handle), HWND(0));
    EXPECT_EQ(GetParent(a.Handle), form.Handle);
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(WindowTree, ClientCoordinatesAccountForFrames) {
    struct Case {
        DWORD style, exStyle;
        TPoint clientOrigin;   // screen position of client (0, 0) for a window at (100, 50)
        TSize clientSize;      // of a 200 x 100 window
    } cases[] = {
        {0, 0, {100, 50}, {200, 100}},
        {WS_BORDER, 0, {101, 51}, {198, 98}},
        {0, WS_EX_CLIENTEDGE, {102, 52}, {196, 96}},
        {WS_BORDER, WS_EX_CLIENTEDGE, {103, 53}, {194, 94}},
        {WS_BORDER | WS_HSCROLL, 0, {101, 51}, {198, 98 - 16}},
        {WS_CAPTION, 0, {103, 53 + 19}, {194, 94 - 19}},
        {WS_THICKFRAME | WS_VSCROLL, 0, {104, 54}, {192 - 16, 92}},
    };
    for (const Case& c : cases) {
        TTestWindow& w = TopLevel(100, 50, 200, 100, WS_POPUP | c.style, c.exStyle);
        TPoint p{0, 0};
        ClientToScreen(w.Handle, p);
        TRect client;
        GetClientRect(w.Handle, client);
        EXPECT_EQ(p, c.clientOrigin) << std::hex << c.style << " " << c.exStyle;
        EXPECT_EQ((TSize{client.Width(), client.Height()}), c.clientSize) << std::hex << c.style;
        ScreenToClient(w.Handle, p);
        EXPECT_EQ(p, (TPoint{0, 0}));
        DestroyWindow(w.Handle);
    }
    // A child inside a bordered parent.
    TTestWindow& form = TopLevel(100, 50, 200, 100, WS_POPUP | WS_BORDER);
    TTestWindow& child = Child(form.Handle, 10, 20, 50, 30, 0, WS_EX_CLIENTEDGE);
    TPoint p{0, 0};
    ClientToScreen(child.Handle, p);
    EXPECT_EQ(p, (TPoint{113, 73}));
    TPoint q{5, 5};
    MapWindowPoints(child.Handle, form.Handle, &q, 1);
    EXPECT_EQ(q, (TPoint{17, 27}));
    EXPECT_EQ(WindowFromPoint({115, 75}), child.Handle);
    EXPECT_EQ(WindowFromPoint({105, 55}), form.Handle);
    EXPECT_EQ(WindowFromPoint({5, 5}), HWND(0));
}

TEST_F(WindowTree, SetWindowPosReportsMoveAndSize) {
    TTestWindow& form = TopLevel(0, 0, 300, 300);
    TTestWindow& c = Child(form.Handle, 10, 10, 50, 50, WS_BORDER);
    c.Clear();
    SetWindowPos(c.Handle, 0, 20, 30, 80, 40, SWP_NOZORDER);
    EXPECT_EQ(c.Sequence({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    EXPECT_EQ(c.Last(WM_MOVE)->LParam, MAKELPARAM(21, 31));   // client origin in the parent
    EXPECT_EQ(c.Last(WM_SIZE)->LParam, MAKELPARAM(78, 38));
    c.Clear();
    SetWindowPos(c.Handle, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(c.Count(WM_SIZE) + c.Count(WM_MOVE), 0);
    // WM_WINDOWPOSCHANGING may change the placement.
    c.OnMessage = [](TMessage& m) {
        if (m.Msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(m.LParam)->cx = 33;
        return false;
    };
    SetWindowPos(c.Handle, 0, 0, 0, 99, 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(GetWindowBounds(c.Handle).Width(), 33);
}

TEST_F(WindowTree, VisibilityFollowsAncestors) {
    TTestWindow& form = TopLevel(0, 0, 300, 300);
    TTestWindow& c = Child(form.Handle, 10, 10, 50, 50);
    EXPECT_TRUE(IsWindowVisible(c.Handle));
    EXPECT_TRUE(ShowWindow(form.Handle, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(c.Handle));
    EXPECT_EQ(GetWindowLong(c.Handle, GWL_STYLE) & WS_VISIBLE, LPARAM(WS_VISIBLE));
    EXPECT_EQ(form.Last(WM_SHOWWINDOW)->WParam, 0u);
    EXPECT_FALSE(ShowWindow(form.Handle, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(c.Handle));
}

TEST_F(WindowTree, DestroyOrderAndStaleHandles) {
    std::vector<std::pair<HWND, UINT>> order;
    TTestWindow& form = TopLevel(0, 0, 300, 300);
    TTestWindow& a = Child(form.Handle, 0, 0, 100, 100);
    TTestWindow& b = Child(a.Handle, 0, 0, 50, 50);
    TTestWindow& owned = TopLevel(0, 0, 10, 10, WS_POPUP, 0, form.Handle);
    for (TTestWindow* w : {&form, &a, &b, &owned})
        w->OnMessage = [&order, w](TMessage& m) {
            if (m.Msg == WM_DESTROY || m.Msg == WM_NCDESTROY) order.push_back({w->Handle, m.Msg});
            return false;
        };
    const HWND hForm = form.Handle, hA = a.Handle, hB = b.Handle, hOwned = owned.Handle;
    EXPECT_TRUE(DestroyWindow(hForm));
    std::vector<std::pair<HWND, UINT>> expected = {
        {hOwned, WM_DESTROY}, {hOwned, WM_NCDESTROY},
        {hForm, WM_DESTROY},  {hA, WM_DESTROY},  {hB, WM_DESTROY},
        {hB, WM_NCDESTROY},   {hA, WM_NCDESTROY}, {hForm, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {hForm, hA, hB, hOwned}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(SendMessage(h, WM_USER, 1, 2), 0);
        EXPECT_FALSE(PostMessage(h, WM_USER, 1, 2));
        EXPECT_EQ(SetTimer(h, 1, 10), 0u);
        EXPECT_EQ(SetFocus(h), HWND(0));
        EXPECT_EQ(SetCapture(h), HWND(0));
        EXPECT_FALSE(SetWindowPos(h, 0, 0, 0, 1, 1, 0));
        EXPECT_FALSE(DestroyWindow(h));
        EXPECT_EQ(GetDC(h), nullptr);
        EXPECT_FALSE(InvalidateRect(h, nullptr, true));
        EXPECT_EQ(ScrollWindowEx(h, 1, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE), ERROR_REGION);
    }
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(WindowTree, WindowDestroyedInsideItsOwnMessage) {
    TTestWindow& form = TopLevel(0, 0, 300, 300);
    form.OnMessage = [&](TMessage& m) {
        if (m.Msg == WM_USER) {
            DestroyWindow(form.Handle);
            m.Result = 7;
            return true;
        }
        return false;
    };
    const HWND h = form.Handle;
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 7);
    EXPECT_FALSE(IsWindow(h));
    PostMessage(h, WM_USER, 0, 0);   // ignored
    host.ProcessMessages();
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(WindowTree, CreationCancelledByTheProcedure) {
    TCreateWindowParams p;
    p.Style = WS_POPUP;
    p.WndProc = [](TMessage& m) { m.Result = m.Msg == WM_CREATE ? -1 : 1; };
    EXPECT_EQ(CreateWindowEx(p), HWND(0));
    p.Style = WS_CHILD;
    p.WndParent = 0x7777777;   // no such parent
    p.WndProc = {};
    EXPECT_EQ(CreateWindowEx(p), HWND(0));
    EXPECT_EQ(CheckWindowTree(), "");
    EXPECT_EQ(GetTopWindow(0), HWND(0));
}

TEST_F(WindowTree, TextThroughMessages) {
    TTestWindow& w = TopLevel(0, 0, 100, 50, WS_POPUP | WS_CAPTION);
    EXPECT_TRUE(SetWindowText(w.Handle, "Grid \xC3\xA9" "dit"));
    EXPECT_EQ(GetWindowText(w.Handle), "Grid \xC3\xA9" "dit");
    char small[5];
    EXPECT_EQ(SendMessage(w.Handle, WM_GETTEXT, sizeof small, LPARAM(small)), 4);
    EXPECT_STREQ(small, "Grid");
}

} // namespace
} // namespace vcl::test

namespace vcl::test {
namespace {

TEST_F(WindowTree, HugeTopLevelWindowsAreRefusedBeforeAnythingChanges) {
    TCreateWindowParams p;
    p.Style = WS_POPUP;
    p.Width = 100000, p.Height = 100000;
    EXPECT_THROW(CreateWindowEx(p), EOutOfResources);
    EXPECT_EQ(GetTopWindow(0), HWND(0));
    TTestWindow& w = TopLevel(10, 10, 100, 50);
    EXPECT_THROW(SetWindowPos(w.Handle, 0, 0, 0, 100000, 100000, SWP_NOZORDER), EOutOfResources);
    EXPECT_EQ(GetWindowBounds(w.Handle), Rect(10, 10, 110, 60));
    // A child has no surface of its own: any size is fine.
    TTestWindow& c = Child(w.Handle, 0, 0, 10, 10);
    EXPECT_TRUE(SetWindowPos(c.Handle, 0, 0, 0, 100000, 100000, SWP_NOZORDER));
    EXPECT_THROW(SetParent(c.Handle, 0), EOutOfResources);
    EXPECT_EQ(GetParent(c.Handle), w.Handle);
    host.ProcessMessages();
    EXPECT_EQ(CheckWindowTree(), "");
}

} // namespace
} // namespace vcl::test
