// Paint.cpp: surfaces, visible regions, update regions and WM_PAINT,
// device contexts, ScrollWindowEx, and composing the screen.
//
//   Coordinates here: "root" = the top-level window's surface (0, 0 = its
//   top-left corner, frame included); "client" = a window's client area.
//
//   VisibleWindowRegion / VisibleClientRegion ... what a window may paint (root)
//   InvalidateClient / InvalidateWhole .......... grow update regions
//   ExposeRootArea .............................. a window moved or vanished:
//                                                 everything under it repaints
//   NextWindowNeedingPaint (PeekMessage) ........ who gets WM_PAINT next
//   BeginPaint -> WM_NCPAINT, WM_ERASEBKGND, DC clipped to the update region
//   CreateWindowDC / ReleaseWindowDC ............ GetDC, BeginPaint, frame drawing
//   ScrollWindowEx .............................. copy pixels, move the update
//                                                 region, invalidate the exposed part
#include "vcl/win/Paint.h"

#include <functional>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace win {

TRegion VisibleWindowRegion(const Window* w) {
    if (!IsVisibleChain(w)) return {};
    TPoint o = WindowOriginInRoot(w);
    TRegion r(Bounds(o.X, o.Y, w->rect.Width(), w->rect.Height()));
    for (const Window* c = w; c->parent;) {
        const Window* p = Find(c->parent);
        TPoint pc = ClientOriginInRoot(p);
        TRect pcr = ClientRectInWindow(p);
        r.Intersect(Bounds(pc.X, pc.Y, pcr.Width(), pcr.Height()));
        for (HWND sib : p->children) {     // siblings above c clip it
            if (sib == c->handle) break;
            const Window* sw = Find(sib);
            if (!sw->Visible()) continue;
            TPoint so = WindowOriginInRoot(sw);
            r.Subtract(Bounds(so.X, so.Y, sw->rect.Width(), sw->rect.Height()));
        }
        c = p;
    }
    const Window* root = RootOf(const_cast<Window*>(w));
    r.Intersect(Bounds(0, 0, root->rect.Width(), root->rect.Height()));
    return r;
}

TRegion VisibleClientRegion(const Window* w) {
    TRegion r = VisibleWindowRegion(w);
    if (r.IsEmpty()) return r;
    TPoint co = ClientOriginInRoot(w);
    TRect client = ClientRectInWindow(w);
    r.Intersect(Bounds(co.X, co.Y, client.Width(), client.Height()));
    for (HWND c : w->children) {
        const Window* cw = Find(c);
        if (!cw->Visible()) continue;
        TPoint o = WindowOriginInRoot(cw);
        r.Subtract(Bounds(o.X, o.Y, cw->rect.Width(), cw->rect.Height()));
    }
    return r;
}

void InvalidateClient(Window* w, const TRegion& clientRgn, bool erase) {
    TRect client = ClientRectInWindow(w);
    TRegion r = clientRgn;
    r.Intersect(Rect(0, 0, client.Width(), client.Height()));
    if (r.IsEmpty()) return;
    w->update.Union(r);
    if (erase) w->updateErase = true;
}

void InvalidateWhole(Window* w, bool withChildren) {
    TRect client = ClientRectInWindow(w);
    InvalidateClient(w, TRegion(Rect(0, 0, client.Width(), client.Height())), true);
    if (client != Rect(0, 0, w->rect.Width(), w->rect.Height())) w->ncDirty = true;
    if (withChildren)
        for (HWND c : w->children)
            if (Window* cw = Find(c)) InvalidateWhole(cw, true);
}

void ExposeRootArea(Window* root, const TRegion& rootRgn, HWND exceptSubtree) {
    if (!root || rootRgn.IsEmpty()) return;
    std::function<void(Window*)> visit = [&](Window* w) {
        if (w->handle == exceptSubtree || !w->Visible()) return;
        TPoint wo = WindowOriginInRoot(w);
        TRegion inWindow = rootRgn;
        inWindow.Intersect(Bounds(wo.X, wo.Y, w->rect.Width(), w->rect.Height()));
        if (inWindow.IsEmpty()) return;
        TPoint co = ClientOriginInRoot(w);
        TRect client = ClientRectInWindow(w);
        TRegion inClient = inWindow;
        inClient.Intersect(Bounds(co.X, co.Y, client.Width(), client.Height()));
        TRegion frame = inWindow;
        frame.Subtract(inClient);
        if (!frame.IsEmpty()) w->ncDirty = true;
        inClient.Offset(-co.X, -co.Y);
        InvalidateClient(w, inClient, true);
        for (HWND c : w->children)
            if (Window* cw = Find(c)) visit(cw);
    };
    visit(root);
}

void EnsureSurface(Window* top) {
    const int w = std::max(1, top->rect.Width()), h = std::max(1, top->rect.Height());
    if (top->surface && top->surface->Width() == w && top->surface->Height() == h) return;
    // A new object, so a DC still out on the old one draws harmlessly into it.
    auto s = std::make_shared<TSurface>(w, h);
    s->Fill(s->BoundsRect(), ColorToPixel(clBtnFace));
    if (top->surface) s->CopyFrom(*top->surface, top->surface->BoundsRect(), 0, 0);
    top->surface = std::move(s);
}

HDC CreateWindowDC(Window* w, bool client, const TRegion* clip, bool paintDc) {
    Window* root = RootOf(w);
    EnsureSurface(root);
    TRegion vis = client ? VisibleClientRegion(w) : VisibleWindowRegion(w);
    if (clip) vis.Intersect(*clip);
    TPoint origin = client ? ClientOriginInRoot(w) : WindowOriginInRoot(w);
    TRect damage = vis.Bounds();
    vis.Offset(-origin.X, -origin.Y);
    HDC dc = CreateSurfaceDC(root->surface.get(), origin, &vis);
    if (w->recorder) {
        SetDCRecorder(dc, w->recorder);
        SetDCLabel(dc, client ? "window" : "frame");
    }
    DcRecord rec;
    rec.surface = root->surface;
    rec.hwnd = w->handle;
    rec.paintDc = paintDc;
    rec.damage = damage;
    rec.root = root->handle;
    Sys().dcs[dc] = rec;
    return dc;
}

void ReleaseWindowDC(HDC dc) {
    auto& dcs = Sys().dcs;
    auto it = dcs.find(dc);
    if (it == dcs.end()) return;
    DcRecord rec = it->second;
    dcs.erase(it);
    DeleteDC(dc);
    Window* root = Find(rec.root);
    if (root && root->surface == rec.surface && !rec.damage.IsEmpty()) SurfaceDamaged(root, rec.damage);
}

void SurfaceDamaged(Window* root, const TRect& rectInRoot) {
    if (root && root->IsTopLevel() && root->Visible()) Host().SurfaceChanged(root->handle, rectInRoot);
}

Window* NextWindowNeedingPaint(HWND filter, bool clientOnly) {
    Window* found = nullptr;
    std::function<bool(Window*)> visit = [&](Window* w) -> bool {
        if (!w->Visible() || w->noRedraw) return false;
        if ((filter == 0 || filter == w->handle) && (!w->update.IsEmpty() || (w->ncDirty && !clientOnly))) {
            found = w;
            return true;
        }
        for (HWND c : w->children)
            if (visit(Find(c))) return true;
        return false;
    };
    for (HWND t : Sys().topLevels)
        if (visit(Find(t))) break;
    return found;
}

void ForceValidate(Window* w) {
    w->update.Clear();
    w->updateErase = false;
    if (w->ncDirty) {
        w->ncDirty = false;
        Send(w, WM_NCPAINT, 1, 0);
    }
}

} // namespace win

// ---------------------------------------------------------------------------
// Invalidation and WM_PAINT
// ---------------------------------------------------------------------------

bool InvalidateRect(HWND hWnd, const TRect* Rect, bool bErase) {
    if (hWnd == 0) {
        for (HWND t : Sys().topLevels) InvalidateWhole(Find(t), true);
        return true;
    }
    Window* w = Find(hWnd);
    if (!w) return false;
    TRect client = ClientRectInWindow(w);
    InvalidateClient(w, TRegion(Rect ? *Rect : vcl::Rect(0, 0, client.Width(), client.Height())), bErase);
    return true;
}

bool InvalidateRgn(HWND hWnd, HRGN hRgn, bool bErase) {
    Window* w = Find(hWnd);
    if (!w) return false;
    if (!hRgn) return InvalidateRect(hWnd, nullptr, bErase);
    InvalidateClient(w, *GetRegion(hRgn), bErase);
    return true;
}

bool ValidateRect(HWND hWnd, const TRect* Rect) {
    Window* w = Find(hWnd);
    if (!w) return false;
    if (Rect) w->update.Subtract(*Rect);
    else w->update.Clear();
    if (w->update.IsEmpty()) w->updateErase = false;
    return true;
}

bool GetUpdateRect(HWND hWnd, TRect* Rect, bool bErase) {
    (void)bErase;
    Window* w = Find(hWnd);
    if (!w) return false;
    if (Rect) *Rect = w->update.Bounds();
    return !w->update.IsEmpty();
}

int GetUpdateRgn(HWND hWnd, HRGN hRgn, bool bErase) {
    (void)bErase;
    Window* w = Find(hWnd);
    if (!w || !hRgn) return ERROR_REGION;
    *GetRegion(hRgn) = w->update;
    if (w->update.IsEmpty()) return NULLREGION;
    return w->update.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT& Paint) {
    Paint = {};
    WindowPtr w = FindShared(hWnd);
    if (!w) return nullptr;
    if (w->ncDirty) {
        w->ncDirty = false;
        Send(w.get(), WM_NCPAINT, 1, 0);
        if (!Find(hWnd)) return nullptr;
    }
    CaretSuspend(hWnd);   // EndPaint puts it back
    TRegion update = w->update;
    const bool erase = w->updateErase;
    w->update.Clear();
    w->updateErase = false;
    ++w->beginPaintCount;
    Paint.rcPaint = update.Bounds();
    TPoint co = ClientOriginInRoot(w.get());
    update.Offset(co.X, co.Y);
    HDC dc = CreateWindowDC(w.get(), true, &update, true);
    Paint.hdc = dc;
    Paint.fErase = erase;
    if (erase) Paint.fErase = Send(w.get(), WM_ERASEBKGND, WPARAM(dc), 0) == 0;
    return dc;
}

bool EndPaint(HWND hWnd, const PAINTSTRUCT& Paint) {
    if (!Paint.hdc) return false;
    ReleaseWindowDC(Paint.hdc);
    CaretResume(hWnd);
    return true;
}

bool UpdateWindow(HWND hWnd) {
    WindowPtr w = FindShared(hWnd);
    if (!w) return false;
    if (!IsVisibleChain(w.get())) return true;
    if (w->update.IsEmpty()) {
        if (w->ncDirty) ForceValidate(w.get());
        return true;
    }
    const int before = w->beginPaintCount;
    Send(w.get(), WM_PAINT, 0, 0);
    if (Find(hWnd) && w->beginPaintCount == before) ForceValidate(w.get());
    return true;
}

bool RedrawWindow(HWND hWnd, const TRect* Rect, HRGN hRgn, UINT Flags) {
    Window* w = Find(hWnd);
    if (!w) return false;
    std::function<void(Window*, bool)> apply = [&](Window* x, bool top) {
        TRect client = ClientRectInWindow(x);
        TRegion r = !top || (!Rect && !hRgn) ? TRegion(vcl::Rect(0, 0, client.Width(), client.Height()))
                    : hRgn                   ? *GetRegion(hRgn)
                                             : TRegion(*Rect);
        if (Flags & RDW_INVALIDATE) InvalidateClient(x, r, (Flags & RDW_ERASE) != 0);
        if (Flags & RDW_VALIDATE) x->update.Subtract(r);
        if (Flags & RDW_FRAME) x->ncDirty = true;
        if (Flags & RDW_ALLCHILDREN)
            for (HWND c : x->children) apply(Find(c), false);
    };
    apply(w, true);
    if (Flags & RDW_UPDATENOW) {
        std::function<void(HWND)> update = [&](HWND h) {
            UpdateWindow(h);
            if ((Flags & RDW_ALLCHILDREN) && Find(h))
                for (HWND c : std::vector<HWND>(Find(h)->children)) update(c);
        };
        update(hWnd);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Device contexts
// ---------------------------------------------------------------------------

HDC GetDC(HWND hWnd) {
    if (hWnd == 0) {
        HDC dc = CreateCompatibleDC(nullptr);
        Sys().dcs[dc] = DcRecord{};
        return dc;
    }
    Window* w = Find(hWnd);
    return w ? CreateWindowDC(w, true, nullptr, false) : nullptr;
}

HDC GetWindowDC(HWND hWnd) {
    if (hWnd == 0) return GetDC(0);
    Window* w = Find(hWnd);
    return w ? CreateWindowDC(w, false, nullptr, false) : nullptr;
}

void SetWindowRecorder(HWND hWnd, TGdiRecorder* Recorder) {
    if (Window* w = Find(hWnd)) w->recorder = Recorder;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    (void)hWnd;
    if (!Sys().dcs.count(hDC)) return 0;
    ReleaseWindowDC(hDC);
    return 1;
}

// ---------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------

int ScrollWindowEx(HWND hWnd, int dx, int dy, const TRect* prcScroll, const TRect* prcClip, HRGN hrgnUpdate,
                   TRect* prcUpdate, UINT flags) {
    Window* w = Find(hWnd);
    if (!w) return ERROR_REGION;
    TRect clientInWin = ClientRectInWindow(w);
    const TRect client = Rect(0, 0, clientInWin.Width(), clientInWin.Height());
    TRect scroll = client, clip = client;
    if (prcScroll) IntersectRect(scroll, *prcScroll, client);
    if (prcClip) IntersectRect(clip, *prcClip, client);
    TRect area;   // the pixels that may change
    IntersectRect(area, scroll, clip);

    const TPoint co = ClientOriginInRoot(w);
    TRegion vis = VisibleClientRegion(w);
    vis.Offset(-co.X, -co.Y);
    CaretSuspend(hWnd);   // the block must not move with the pixels
    struct Resume {
        HWND h;
        ~Resume() { CaretResume(h); }
    } resume{hWnd};

    // Destination pixels whose source is a visible pixel of the scrolled area.
    TRegion source = vis;
    source.Intersect(scroll);
    TRegion moved = source;
    moved.Offset(dx, dy);
    moved.Intersect(area);
    moved.Intersect(vis);
    TRegion exposed = vis;
    exposed.Intersect(area);
    exposed.Subtract(moved);

    if (!moved.IsEmpty() && (dx != 0 || dy != 0) && area == scroll && vis.ContainsRect(scroll)) {
        // The common case (a grid scrolling its unobscured body): one move in place.
        Window* root = RootOf(w);
        TRect r = scroll;
        OffsetRect(r, co.X, co.Y);
        root->surface->Scroll(r, dx, dy);
        TRect damage = moved.Bounds();
        OffsetRect(damage, co.X, co.Y);
        SurfaceDamaged(root, damage);
    } else if (!moved.IsEmpty() && (dx != 0 || dy != 0)) {
        Window* root = RootOf(w);
        TSurface& surface = *root->surface;
        TRect srcBounds = moved.Bounds();
        OffsetRect(srcBounds, -dx + co.X, -dy + co.Y);   // root coordinates of the sources
        TSurface copy(srcBounds.Width(), srcBounds.Height());
        copy.CopyFrom(surface, srcBounds, 0, 0);
        for (const TRect& r : moved.Rects()) {
            TRect src = r;
            OffsetRect(src, -dx + co.X - srcBounds.Left, -dy + co.Y - srcBounds.Top);
            surface.CopyFrom(copy, src, r.Left + co.X, r.Top + co.Y);
        }
        TRect damage = moved.Bounds();
        OffsetRect(damage, co.X, co.Y);
        SurfaceDamaged(root, damage);
    }

    // The update region inside the area moves with the pixels.
    TRegion pending = w->update;
    pending.Intersect(area);
    if (!pending.IsEmpty()) {
        w->update.Subtract(area);
        pending.Offset(dx, dy);
        pending.Intersect(area);
        w->update.Union(pending);
    }
    if (flags & SW_INVALIDATE) InvalidateClient(w, exposed, (flags & SW_ERASE) != 0);
    if (hrgnUpdate) *GetRegion(hrgnUpdate) = exposed;
    if (prcUpdate) *prcUpdate = exposed.Bounds();

    if (flags & SW_SCROLLCHILDREN) {
        for (HWND c : std::vector<HWND>(w->children)) {
            Window* cw = Find(c);
            if (!cw) continue;
            if (prcScroll && !RectsIntersect(cw->rect, scroll)) continue;
            SetWindowPos(c, 0, cw->rect.Left + dx, cw->rect.Top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (exposed.IsEmpty()) return NULLREGION;
    return exposed.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool ScrollWindow(HWND hWnd, int XAmount, int YAmount, const TRect* Rect, const TRect* ClipRect) {
    return ScrollWindowEx(hWnd, XAmount, YAmount, Rect, ClipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (Rect ? 0 : SW_SCROLLCHILDREN)) != ERROR_REGION;
}

// ---------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------

std::vector<HWND> GetVisibleTopLevelWindows() {
    std::vector<HWND> out;
    auto& list = Sys().topLevels;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Find(*it)->Visible()) out.push_back(*it);
    return out;
}

const TSurface* GetWindowSurface(HWND hWnd) {
    Window* w = Find(hWnd);
    return w && w->IsTopLevel() ? w->surface.get() : nullptr;
}

void ComposeScreen(TSurface& Screen) {
    for (HWND h : GetVisibleTopLevelWindows()) {
        Window* w = Find(h);
        Screen.CopyFrom(*w->surface, Rect(0, 0, w->rect.Width(), w->rect.Height()), w->rect.Left, w->rect.Top);
    }
}

} // namespace vcl
