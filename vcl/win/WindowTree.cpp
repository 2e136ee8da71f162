// WindowTree.cpp: windows as a tree — creation and destruction, parent and
// owner links, z-order, styles, placement, visibility, coordinates, and the
// tree checker.
//
//   CreateWindowEx ....... link into the tree, WM_NCCREATE / WM_CREATE / WM_SIZE / WM_MOVE
//   DestroyWindow ........ owned windows, release focus/capture (Input.cpp), WM_DESTROY,
//                          WM_NCDESTROY, unlink
//   SetWindowPos ......... WM_WINDOWPOSCHANGING, apply, Reorder/NormalizeTopLevels,
//                          exposure and invalidation (Paint.cpp), WM_WINDOWPOSCHANGED,
//                          activation
//   ShowWindow / EnableWindow / SetParent / SetWindowLong
//   CheckWindowTree / ResetWindowSystem
#include "vcl/win/Windows.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <functional>

#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace win {

WindowSystem& Sys() {
    static WindowSystem system;
    return system;
}

Window* Find(HWND h) {
    if (h == 0) return nullptr;
    auto& m = Sys().windows;
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second.get();
}

WindowPtr FindShared(HWND h) {
    if (h == 0) return nullptr;
    auto& m = Sys().windows;
    auto it = m.find(h);
    return it == m.end() ? nullptr : it->second;
}

Window* RootOf(Window* w) {
    while (w && w->parent) w = Find(w->parent);
    return w;
}

bool IsDescendantOrSelf(HWND ancestor, HWND h) {
    for (Window* w = Find(h); w; w = Find(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

bool IsVisibleChain(const Window* w) {
    for (; w; w = Find(w->parent))
        if (!w->Visible()) return false;
    return true;
}

bool IsEnabledChain(const Window* w) {
    for (; w; w = Find(w->parent))
        if (!w->Enabled()) return false;
    return true;
}

std::vector<HWND>& SiblingList(Window* w) {
    if (w->parent) return Find(w->parent)->children;
    return Sys().topLevels;
}

void NotifyTopLevelChanged(Window* w) {
    if (w && w->IsTopLevel()) Host().TopLevelChanged(w->handle);
}

void CheckInDebug() {
#ifndef NDEBUG
    String problem = CheckWindowTree();
    assert(problem.empty() && "window tree broken");
    (void)problem;
#endif
}

} // namespace win

namespace {

bool IsTopmost(const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; }

// Keeps the top-level z-order valid: topmost windows above all others, and every
// owned window above its owner (within its band).
void NormalizeTopLevels() {
    auto& list = Sys().topLevels;
    std::stable_partition(list.begin(), list.end(), [](HWND h) { return IsTopmost(Find(h)); });
    for (size_t guard = 0; guard < list.size() * list.size() + 1; ++guard) {
        bool changed = false;
        for (size_t i = 0; i < list.size() && !changed; ++i) {
            Window* w = Find(list[i]);
            Window* o = Find(w->owner);
            if (!o || IsTopmost(o) != IsTopmost(w)) continue;
            auto ownerIt = std::find(list.begin(), list.end(), o->handle);
            size_t j = size_t(ownerIt - list.begin());
            if (j < i) {   // the owner is above the owned window: lift it just above
                HWND h = list[i];
                list.erase(list.begin() + long(i));
                list.insert(list.begin() + long(j), h);
                changed = true;
            }
        }
        if (!changed) break;
    }
}

void InsertTopLevel(HWND h) {
    auto& list = Sys().topLevels;
    list.insert(list.begin(), h);
    NormalizeTopLevels();
}

// Moves w in its sibling list according to a SetWindowPos insert-after value.
void Reorder(Window* w, HWND after) {
    auto& list = SiblingList(w);
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
    size_t at = 0;
    if (w->IsTopLevel()) {
        if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
        else if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) w->exStyle &= ~WS_EX_TOPMOST;
    }
    if (after == HWND_BOTTOM) {
        at = list.size();
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        at = 0;
        if (after == HWND_NOTOPMOST)
            while (at < list.size() && IsTopmost(Find(list[at]))) ++at;
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        at = it == list.end() ? 0 : size_t(it - list.begin()) + 1;
    }
    list.insert(list.begin() + long(at), w->handle);
    if (w->IsTopLevel()) NormalizeTopLevels();
}

// Can a click or SetWindowPos make this top-level window the active one? A
// top-level window still styled WS_CHILD (a drop-down made top-level with
// SetParent(h, 0)) never is, as it never is on the platform either.
bool Activatable(const Window* w) {
    return w->IsTopLevel() && !(w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOACTIVATE);
}

void CollectSubtree(Window* w, std::vector<HWND>& out) {
    out.push_back(w->handle);
    for (HWND c : w->children)
        if (Window* cw = Find(c)) CollectSubtree(cw, out);
}

TSize ClientSize(const Window* w) {
    TRect c = ClientRectInWindow(w);
    return {c.Width(), c.Height()};
}

// Client origin in the parent's client coordinates (what WM_MOVE reports).
TPoint ClientOriginInParent(const Window* w) {
    TRect c = ClientRectInWindow(w);
    return {w->rect.Left + c.Left, w->rect.Top + c.Top};
}

// After a style change that may change the frame: a new client size is told
// with WM_WINDOWPOSCHANGED (DefWindowProc sends WM_SIZE), the frame redrawn.
void FrameChanged(Window* w, TSize oldClient, TPoint oldOrigin) {
    HWND h = w->handle;
    InvalidateWhole(w, false);
    TSize nowClient = ClientSize(w);
    TPoint nowOrigin = ClientOriginInParent(w);
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (nowClient == oldClient) flags |= SWP_NOCLIENTSIZE;
    if (nowOrigin == oldOrigin) flags |= SWP_NOCLIENTMOVE;
    if ((flags & SWP_NOCLIENTSIZE) && (flags & SWP_NOCLIENTMOVE)) return;
    WINDOWPOS wp{h, 0, w->rect.Left, w->rect.Top, w->rect.Width(), w->rect.Height(), flags};
    Send(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&wp));
}

} // namespace

void win::ChangeStyle(Window* w, DWORD newStyle) {
    if (w->style == newStyle) return;
    TSize oldClient = ClientSize(w);
    TPoint oldOrigin = ClientOriginInParent(w);
    w->style = newStyle;
    FrameChanged(w, oldClient, oldOrigin);
}

// ---------------------------------------------------------------------------
// Creating and destroying
// ---------------------------------------------------------------------------

HWND CreateWindowEx(const TCreateWindowParams& p) {
    WindowSystem& s = Sys();
    Window* parent = nullptr;
    HWND owner = 0;
    if (p.Style & WS_CHILD) {
        parent = Find(p.WndParent);
        if (!parent) return 0;
    } else if (p.WndParent) {
        Window* o = RootOf(Find(p.WndParent));
        if (!o) return 0;
        owner = o->handle;
    }

    // A top-level window needs a surface of its size: refuse what cannot be
    // allocated before anything is linked (raises EOutOfResources).
    if (!parent) CheckSurfaceSize(std::max(1, p.Width), std::max(1, p.Height));

    auto w = std::make_shared<Window>();
    w->handle = s.nextHandle++;
    w->parent = parent ? parent->handle : 0;
    w->owner = owner;
    w->style = p.Style & ~WS_VISIBLE;
    w->exStyle = p.ExStyle;
    w->classStyle = p.ClassStyle;
    w->id = p.Id;
    w->background = p.Background;
    w->cursor = p.Cursor;
    w->text = p.Caption;
    w->proc = p.WndProc;
    w->rect = Bounds(p.X, p.Y, std::max(0, p.Width), std::max(0, p.Height));
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) w->bars[bar].nMax = 100;
    HWND h = w->handle;
    s.windows[h] = w;
    if (parent) parent->children.insert(parent->children.begin(), h);
    else InsertTopLevel(h);
    if (!parent) EnsureSurface(w.get());
    CheckInDebug();

    TCreateStruct cs{h, p.WndParent, p.Style, p.ExStyle, p.X, p.Y, p.Width, p.Height, &w->text, p.Param};
    try {
        if (Send(w.get(), WM_NCCREATE, 0, LPARAM(&cs)) == 0 || !Find(h)) {
            DestroyWindow(h);
            return 0;
        }
        if (Send(w.get(), WM_CREATE, 0, LPARAM(&cs)) == -1 || !Find(h)) {
            DestroyWindow(h);
            return 0;
        }
        TSize client = ClientSize(w.get());
        Send(w.get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.cx, client.cy));
        TPoint origin = ClientOriginInParent(w.get());
        Send(w.get(), WM_MOVE, 0, MAKELPARAM(origin.X, origin.Y));
        if (!Find(h)) return 0;
        if (p.Style & WS_VISIBLE) ShowWindow(h, (p.Style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    } catch (...) {
        // A half-created window is not left behind.
        try {
            DestroyWindow(h);
        } catch (...) {
        }
        throw;
    }
    return Find(h) ? h : 0;
}

bool DestroyWindow(HWND hWnd) {
    WindowPtr keep = FindShared(hWnd);
    if (!keep || keep->destroying) return false;
    WindowSystem& s = Sys();

    // Owned windows go first, as on the platform.
    // A procedure that throws does not stop the destruction: every window
    // still gets its messages and goes; the first exception is raised after.
    std::exception_ptr failure;
    auto guarded = [&](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<HWND> owned;
    for (HWND t : s.topLevels)
        if (Find(t)->owner == hWnd) owned.push_back(t);
    for (HWND t : owned) guarded([&] { DestroyWindow(t); });
    if (!Find(hWnd)) {
        if (failure) std::rethrow_exception(failure);
        return true;
    }

    std::vector<HWND> subtree;
    CollectSubtree(keep.get(), subtree);
    for (HWND h : subtree) Find(h)->destroying = true;

    // Focus, capture, tracking and activation leave the subtree before any
    // WM_DESTROY, so handlers see a consistent system.
    guarded([&] { OnWindowDestroyed(keep.get()); });

    // What the window covered is shown again.
    if (keep->Visible() && IsVisibleChain(keep.get())) {
        if (keep->IsTopLevel()) {
            keep->style &= ~WS_VISIBLE;
            NotifyTopLevelChanged(keep.get());
        } else {
            TRegion area = VisibleWindowRegion(keep.get());
            keep->style &= ~WS_VISIBLE;
            ExposeRootArea(RootOf(keep.get()), area, hWnd);
        }
    }

    auto deliver = [&](HWND h, UINT msg) {
        guarded([&] {
            if (WindowPtr w = FindShared(h)) Send(w.get(), msg, 0, 0);
        });
    };
    for (HWND h : subtree) deliver(h, WM_DESTROY);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) deliver(*it, WM_NCDESTROY);

    // Unlink: the root of the subtree from its sibling list, then every handle.
    if (Find(hWnd) && (keep->parent == 0 || Find(keep->parent))) {
        auto& list = SiblingList(keep.get());
        list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
    }
    for (HWND h : subtree) {
        OnCaretOwnerDestroyed(h);
        if (s.trackLeave == h) s.trackLeave = 0;
        RemoveTimersOf(h);
        RemoveWindowFromQueue(h);
        s.windows.erase(h);
    }
    // Any owned window created during destruction loses its owner.
    for (HWND t : s.topLevels)
        if (Window* tw = Find(t); tw && !Find(tw->owner)) tw->owner = 0;
    if (keep->parent == 0) Host().TopLevelChanged(hWnd);
    CheckInDebug();
    if (failure) std::rethrow_exception(failure);
    return true;
}

bool IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

TWndMethod SetWindowProc(HWND hWnd, TWndMethod Proc) {
    Window* w = Find(hWnd);
    if (!w) return {};
    TWndMethod old = std::move(w->proc);
    w->proc = std::move(Proc);
    return old;
}

// ---------------------------------------------------------------------------
// The window tree
// ---------------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    if (w->parent) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return 0;
}

HWND GetDesktopWindow() { return 0; }

HWND SetParent(HWND hWnd, HWND hWndNewParent) {
    WindowPtr w = FindShared(hWnd);
    if (!w) return 0;
    Window* np = Find(hWndNewParent);
    if (hWndNewParent && !np) return 0;
    if (np && IsDescendantOrSelf(hWnd, hWndNewParent)) return 0;
    HWND old = w->parent;
    if (old == hWndNewParent) return old;

    if (IsVisibleChain(w.get())) {
        if (w->IsTopLevel()) {
            w->style &= ~WS_VISIBLE;           // leave the screen while relinked
            NotifyTopLevelChanged(w.get());
            w->style |= WS_VISIBLE;
        } else {
            TRegion area = VisibleWindowRegion(w.get());
            ExposeRootArea(RootOf(w.get()), area, hWnd);
        }
    }
    if (!np) CheckSurfaceSize(std::max(1, w->rect.Width()), std::max(1, w->rect.Height()));
    Window* oldRoot = RootOf(w.get());
    auto& list = SiblingList(w.get());
    list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
    if (np) {
        w->parent = hWndNewParent;
        w->owner = 0;
        w->surface.reset();
        np->children.insert(np->children.begin(), hWnd);
    } else {
        // A child made top-level stays above (and goes with) its old top-level window.
        w->owner = (oldRoot && oldRoot != w.get()) ? oldRoot->handle : w->owner;
        w->parent = 0;
        InsertTopLevel(hWnd);
        EnsureSurface(w.get());
    }
    InvalidateWhole(w.get(), true);
    NotifyTopLevelChanged(w.get());
    // Moved under a hidden or disabled window: it cannot keep the focus or capture.
    if (!IsVisibleChain(w.get()) || !IsEnabledChain(w.get())) OnWindowHiddenOrDisabled(w.get(), false);
    CheckInDebug();
    return old;
}

HWND GetAncestor(HWND hWnd, UINT gaFlags) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    switch (gaFlags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return RootOf(w)->handle;
    case GA_ROOTOWNER: {
        Window* r = RootOf(w);
        while (Window* o = Find(r->owner)) r = o;
        return r->handle;
    }
    default: return 0;
    }
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    if (uCmd == GW_OWNER) return w->owner;
    if (uCmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    auto& list = SiblingList(w);
    auto it = std::find(list.begin(), list.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it + 1) < list.end() ? *(it + 1) : 0;
    case GW_HWNDPREV: return it > list.begin() ? *(it - 1) : 0;
    default: return 0;
    }
}

HWND GetTopWindow(HWND hWnd) {
    if (hWnd == 0) return Sys().topLevels.empty() ? 0 : Sys().topLevels.front();
    return GetWindow(hWnd, GW_CHILD);
}

bool IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->handle != hWndParent && IsDescendantOrSelf(hWndParent, hWnd);
}

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------

LPARAM GetWindowLong(HWND hWnd, int nIndex) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    switch (nIndex) {
    case GWL_STYLE: return LPARAM(w->style);
    case GWL_EXSTYLE: return LPARAM(w->exStyle);
    case GWL_ID: return w->id;
    case GWL_USERDATA: return w->userData;
    default: return 0;
    }
}

LPARAM SetWindowLong(HWND hWnd, int nIndex, LPARAM dwNewLong) {
    Window* w = Find(hWnd);
    if (!w) return 0;
    LPARAM old = GetWindowLong(hWnd, nIndex);
    TSize oldClient = ClientSize(w);
    TPoint oldOrigin = ClientOriginInParent(w);
    switch (nIndex) {
    case GWL_STYLE: w->style = DWORD(dwNewLong); break;
    case GWL_EXSTYLE: w->exStyle = DWORD(dwNewLong); break;
    case GWL_ID: w->id = dwNewLong; return old;
    case GWL_USERDATA: w->userData = dwNewLong; return old;
    default: return 0;
    }
    if (w->IsTopLevel()) NormalizeTopLevels();
    FrameChanged(w, oldClient, oldOrigin);
    return old;
}

DWORD GetClassStyle(HWND hWnd) {
    Window* w = Find(hWnd);
    return w ? w->classStyle : 0;
}

void SetClassStyle(HWND hWnd, DWORD Style) {
    if (Window* w = Find(hWnd)) w->classStyle = Style;
}

String GetWindowText(HWND hWnd) {
    Window* w = Find(hWnd);
    if (!w) return {};
    LRESULT n = SendMessage(hWnd, WM_GETTEXTLENGTH, 0, 0);
    if (n <= 0) return {};
    String buf(size_t(n) + 1, '\0');
    LRESULT got = SendMessage(hWnd, WM_GETTEXT, WPARAM(buf.size()), LPARAM(buf.data()));
    buf.resize(size_t(std::clamp<LRESULT>(got, 0, n)));
    return buf;
}

bool SetWindowText(HWND hWnd, const String& Text) {
    if (!Find(hWnd)) return false;
    return SendMessage(hWnd, WM_SETTEXT, 0, LPARAM(Text.c_str())) != 0;
}

// ---------------------------------------------------------------------------
// Placement and visibility
// ---------------------------------------------------------------------------

bool SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    WindowPtr w = FindShared(hWnd);
    if (!w) return false;
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
    if (uFlags & SWP_NOMOVE) { wp.x = w->rect.Left; wp.y = w->rect.Top; }
    if (uFlags & SWP_NOSIZE) { wp.cx = w->rect.Width(); wp.cy = w->rect.Height(); }
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        Send(w.get(), WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
        if (!Find(hWnd)) return false;
    }
    UINT flags = wp.flags & ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE);
    TRect newRect = w->rect;
    if (!(flags & SWP_NOMOVE)) newRect = Bounds(wp.x, wp.y, newRect.Width(), newRect.Height());
    if (!(flags & SWP_NOSIZE)) newRect.Right = newRect.Left + std::max(0, wp.cx),
                               newRect.Bottom = newRect.Top + std::max(0, wp.cy);
    // Refused before anything changes (EOutOfResources), so the window keeps its place.
    if (w->IsTopLevel()) CheckSurfaceSize(std::max(1, newRect.Width()), std::max(1, newRect.Height()));

    const bool wasVisible = IsVisibleChain(w.get());
    TRegion oldArea;
    if (wasVisible && !w->IsTopLevel()) oldArea = VisibleWindowRegion(w.get());
    const TRect oldRect = w->rect;
    const TSize oldClient = ClientSize(w.get());
    const TPoint oldOrigin = ClientOriginInParent(w.get());
    std::vector<HWND> oldOrder = SiblingList(w.get());

    w->rect = newRect;
    if (!(flags & SWP_NOZORDER)) Reorder(w.get(), wp.hwndInsertAfter);
    bool shown = false, hidden = false;
    if ((flags & SWP_SHOWWINDOW) && !w->Visible()) { w->style |= WS_VISIBLE; shown = true; }
    if ((flags & SWP_HIDEWINDOW) && w->Visible()) { w->style &= ~WS_VISIBLE; hidden = true; }
    const bool moved = oldRect.Left != newRect.Left || oldRect.Top != newRect.Top;
    const bool sized = oldRect.Width() != newRect.Width() || oldRect.Height() != newRect.Height();
    const bool restacked = SiblingList(w.get()) != oldOrder;
    if (w->IsTopLevel() && sized) EnsureSurface(w.get());
    const bool nowVisible = IsVisibleChain(w.get());
    if (hidden) OnWindowHiddenOrDisabled(w.get(), false);
    CheckInDebug();

    if (!(flags & SWP_NOREDRAW) || (sized && w->IsTopLevel())) {
        // A resized top-level surface has lost its pixels, so it is always repainted.
        if (!w->IsTopLevel() && wasVisible && !(flags & SWP_NOREDRAW)) {
            TRegion exposed = oldArea;
            if (nowVisible) exposed.Subtract(VisibleWindowRegion(w.get()));
            ExposeRootArea(RootOf(w.get()), exposed, hWnd);
        }
        if (nowVisible && (shown || moved || sized || restacked || (flags & SWP_FRAMECHANGED))) {
            if (!w->IsTopLevel() || shown || sized || (flags & SWP_FRAMECHANGED))
                InvalidateWhole(w.get(), true);
        }
    }
    if (w->IsTopLevel() && (moved || sized || shown || hidden || restacked)) NotifyTopLevelChanged(w.get());

    WINDOWPOS done{hWnd, wp.hwndInsertAfter, newRect.Left, newRect.Top, newRect.Width(), newRect.Height(), flags};
    if (ClientSize(w.get()) == oldClient) done.flags |= SWP_NOCLIENTSIZE;
    if (ClientOriginInParent(w.get()) == oldOrigin) done.flags |= SWP_NOCLIENTMOVE;
    Send(w.get(), WM_WINDOWPOSCHANGED, 0, LPARAM(&done));
    if (!Find(hWnd)) return true;

    WindowSystem& s = Sys();
    if (nowVisible && Activatable(w.get()) && !(flags & SWP_NOACTIVATE) &&
        (shown || !(flags & SWP_NOZORDER)) && s.active != hWnd)
        SetActiveWindow(hWnd);
    if (hidden && w->IsTopLevel() && s.active == hWnd) {
        Window* o = Find(w->owner);
        SetActiveWindow(o && IsVisibleChain(o) ? o->handle : 0);
    }
    return true;
}

bool MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, bool bRepaint) {
    return SetWindowPos(hWnd, 0, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

bool BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = Find(hWnd);
    if (!w) return false;
    const bool was = w->Visible();
    const bool hide = nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED ||
                      nCmdShow == SW_SHOWMINNOACTIVE;
    if (hide) {
        if (!was) return false;
        SendMessage(hWnd, WM_SHOWWINDOW, 0, 0);
        SetWindowPos(hWnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return was;
    }
    if (!was) SendMessage(hWnd, WM_SHOWWINDOW, 1, 0);
    w = Find(hWnd);
    if (!w) return was;
    UINT flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE || !w->IsTopLevel())
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    return was;
}

bool IsWindowVisible(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && IsVisibleChain(w);
}

bool EnableWindow(HWND hWnd, bool bEnable) {
    Window* w = Find(hWnd);
    if (!w) return false;
    const bool wasDisabled = !w->Enabled();
    if (bEnable == !wasDisabled) return wasDisabled;
    if (bEnable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        OnWindowHiddenOrDisabled(w, true);
    }
    if ((w = Find(hWnd))) {
        w->ncDirty = true;    // scroll bars look different when disabled
        SendMessage(hWnd, WM_ENABLE, bEnable ? 1 : 0, 0);
    }
    return wasDisabled;
}

bool IsWindowEnabled(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->Enabled();
}

bool IsIconic(HWND hWnd) { return (GetWindowLong(hWnd, GWL_STYLE) & WS_MINIMIZE) != 0; }
bool IsZoomed(HWND hWnd) { return (GetWindowLong(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0; }

// ---------------------------------------------------------------------------
// Coordinates
// ---------------------------------------------------------------------------

bool GetWindowRect(HWND hWnd, TRect& Rect) {
    Window* w = Find(hWnd);
    if (!w) return false;
    TPoint o = WindowOriginOnScreen(w);
    Rect = Bounds(o.X, o.Y, w->rect.Width(), w->rect.Height());
    return true;
}

bool GetClientRect(HWND hWnd, TRect& Rect) {
    Window* w = Find(hWnd);
    if (!w) return false;
    TSize s = ClientSize(w);
    Rect = {0, 0, s.cx, s.cy};
    return true;
}

TRect GetWindowBounds(HWND hWnd) {
    Window* w = Find(hWnd);
    return w ? w->rect : TRect{};
}

bool ClientToScreen(HWND hWnd, TPoint& Point) {
    Window* w = Find(hWnd);
    if (!w) return false;
    TPoint o = ClientOriginOnScreen(w);
    Point.X += o.X;
    Point.Y += o.Y;
    return true;
}

bool ScreenToClient(HWND hWnd, TPoint& Point) {
    Window* w = Find(hWnd);
    if (!w) return false;
    TPoint o = ClientOriginOnScreen(w);
    Point.X -= o.X;
    Point.Y -= o.Y;
    return true;
}

void MapWindowPoints(HWND hWndFrom, HWND hWndTo, TPoint* Points, int cPoints) {
    TPoint from{}, to{};
    if (Window* f = Find(hWndFrom)) from = ClientOriginOnScreen(f);
    if (Window* t = Find(hWndTo)) to = ClientOriginOnScreen(t);
    for (int i = 0; i < cPoints; ++i) {
        Points[i].X += from.X - to.X;
        Points[i].Y += from.Y - to.Y;
    }
}

namespace {

HWND DeepestChildAt(Window* w, TPoint screenPt) {
    TPoint co = ClientOriginOnScreen(w);
    TRect client = ClientRectInWindow(w);
    if (!Bounds(co.X, co.Y, client.Width(), client.Height()).Contains(screenPt)) return w->handle;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (!cw->Visible()) continue;
        TPoint o = WindowOriginOnScreen(cw);
        if (Bounds(o.X, o.Y, cw->rect.Width(), cw->rect.Height()).Contains(screenPt))
            return DeepestChildAt(cw, screenPt);
    }
    return w->handle;
}

} // namespace

HWND WindowFromPoint(TPoint Point) {
    for (HWND t : Sys().topLevels) {
        Window* w = Find(t);
        if (w->Visible() && w->rect.Contains(Point)) return DeepestChildAt(w, Point);
    }
    return 0;
}

HWND ChildWindowFromPoint(HWND hWndParent, TPoint Point) {
    Window* w = Find(hWndParent);
    if (!w) return 0;
    TRect client = ClientRectInWindow(w);
    if (!TRect{0, 0, client.Width(), client.Height()}.Contains(Point)) return 0;
    for (HWND c : w->children) {
        Window* cw = Find(c);
        if (cw->Visible() && cw->rect.Contains(Point)) return c;
    }
    return hWndParent;
}

// ---------------------------------------------------------------------------
// Checking
// ---------------------------------------------------------------------------

String CheckWindowTree() {
    WindowSystem& s = Sys();
    auto name = [](HWND h) { return IntToHex(int64_t(h), 5); };
    for (auto& [h, w] : s.windows) {
        if (w->handle != h) return "handle mismatch for " + name(h);
        auto& list = w->parent ? (Find(w->parent) ? Find(w->parent)->children : s.topLevels) : s.topLevels;
        if (w->parent && !Find(w->parent)) return "window " + name(h) + " has a dead parent";
        if (std::count(list.begin(), list.end(), h) != 1)
            return "window " + name(h) + " is not listed exactly once by its parent";
        for (HWND c : w->children) {
            Window* cw = Find(c);
            if (!cw) return "window " + name(h) + " lists a dead child";
            if (cw->parent != h) return "child " + name(c) + " names another parent";
        }
        if (w->owner) {
            Window* o = Find(w->owner);
            if (!o) return "window " + name(h) + " has a dead owner";
            if (!w->IsTopLevel()) return "child " + name(h) + " has an owner";
        }
        if (w->IsTopLevel() != bool(w->surface)) return "surface of " + name(h) + " does not match its level";
        int depth = 0;
        for (Window* a = w.get(); a; a = Find(a->parent))
            if (++depth > int(s.windows.size())) return "cycle through " + name(h);
        for (const ScrollBarState& b : w->bars) {
            if (b.nMin > b.nMax || int64_t(b.nPage) > int64_t(b.nMax) - b.nMin + 1 || b.nPos < b.nMin ||
                b.nPos > std::max(b.nMin, b.MaxPos()))
                return "scroll information of " + name(h) + " out of range";
        }
    }
    bool seenNormal = false;
    for (HWND t : s.topLevels) {
        Window* w = Find(t);
        if (!w) return "z-order lists dead window " + name(t);
        if (w->parent) return "z-order lists child " + name(t);
        if (!IsTopmost(w)) seenNormal = true;
        else if (seenNormal) return "topmost window " + name(t) + " below a normal one";
    }
    for (size_t i = 0; i < s.topLevels.size(); ++i) {
        Window* w = Find(s.topLevels[i]);
        Window* o = Find(w->owner);
        if (!o || IsTopmost(o) != IsTopmost(w)) continue;
        auto at = std::find(s.topLevels.begin(), s.topLevels.end(), o->handle);
        if (size_t(at - s.topLevels.begin()) < i) return "owned window " + name(w->handle) + " below its owner";
    }
    if (s.focus && !Find(s.focus)) return "focus names a dead window";
    if (s.capture && !Find(s.capture)) return "capture names a dead window";
    if (s.active && !Find(s.active)) return "active window is dead";
    if (s.active && !Find(s.active)->IsTopLevel()) return "active window is a child";
    if (s.caret.owner && !Find(s.caret.owner)) return "caret owned by a dead window";
    if (s.track.hwnd && !Find(s.track.hwnd)) return "scroll tracking of a dead window";
    if (s.frame.hwnd && !Find(s.frame.hwnd)) return "frame tracking of a dead window";
    if (s.trackLeave && !Find(s.trackLeave)) return "mouse-leave tracking of a dead window";
    return {};
}

void ResetWindowSystem() {
    WindowSystem& s = Sys();
    StopScrollTracking(false);
    while (!s.topLevels.empty()) {
        HWND t = s.topLevels.back();
        if (!DestroyWindow(t)) s.topLevels.pop_back();
    }
    s.windows.clear();
    s.queue.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    s.timers.clear();
    s.focus = s.active = s.capture = 0;
    std::fill(std::begin(s.keyState), std::end(s.keyState), uint8_t(0));
    s.lastClick = {};
    s.doubleClickTime = 500;
    s.cursorPos = {};
    for (auto& [dc, rec] : s.dcs) DeleteDC(dc);
    s.dcs.clear();
    s.cursor = 0;
    s.shownShape = crArrow;
    s.caret = {};
    s.trackLeave = 0;
    s.frame = {};
}

} // namespace vcl
