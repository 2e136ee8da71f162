// NonClient.cpp: the frame around the client area — its geometry, hit
// testing, drawing — and the window's scroll bars (information, drawing,
// tracking a press).
//
// Layout of a window, outside in (pixels):
//
//   +-- frame: WS_THICKFRAME 4, WS_DLGFRAME / WS_EX_DLGMODALFRAME 3, WS_BORDER 1
//   |   +-- caption (WS_CAPTION): SM_CYCAPTION high, below the top frame
//   |   |   +-- edge: WS_EX_CLIENTEDGE 2 (sunken), WS_EX_STATICEDGE 1
//   |   |   |   +-- scroll bars: vertical SM_CXVSCROLL wide on the right (left
//   |   |   |   |   with WS_EX_LEFTSCROLLBAR), horizontal SM_CYHSCROLL high at
//   |   |   |   |   the bottom; with both, a size box fills the corner
//   |   |   |   |   +-- client area
//
//   FrameInsets / NonClientInsets / ClientRectInWindow ... the geometry
//   NonClientHitTest .................................... WM_NCHITTEST's default
//   DrawNonClient / DrawScrollBar ....................... WM_NCPAINT's default
//   Get/SetScrollInfo and friends ....................... public (Paint.h)
//   StartScrollTracking (DefWindowProc, WM_NCLBUTTONDOWN on a bar)
//     -> ScrollTrackMouse (Input.cpp routes the mouse here while tracking)
//     -> repeat timer (system timer) -> StopScrollTracking (SB_ENDSCROLL)
//   StartFrameTracking (WM_NCLBUTTONDOWN on the caption, a thick frame or the
//     close button) -> FrameTrackMouse (moves / sizes; the close button sends
//     WM_SYSCOMMAND SC_CLOSE at a release over it) -> StopFrameTracking
#include "vcl/win/Paint.h"

#include <algorithm>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace {

constexpr int kCaptionHeight = 18;      // the bar; SM_CYCAPTION adds its bottom line
constexpr int kMinThumb = 8;            // thumbs never get shorter
constexpr int kSizingCorner = 16;       // thick-frame corners size both ways
constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 50;

int FrameWidth(const Window* w) {
    if (w->style & WS_THICKFRAME) return 4;
    if ((w->style & WS_DLGFRAME) || (w->exStyle & WS_EX_DLGMODALFRAME)) return 3;
    if (w->style & WS_BORDER) return 1;
    return 0;
}

bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

int EdgeWidth(const Window* w) {
    if (w->exStyle & WS_EX_CLIENTEDGE) return 2;
    if (w->exStyle & WS_EX_STATICEDGE) return 1;
    return 0;
}

// Along-the-bar coordinate of a window point.
int Along(int bar, TPoint p) { return bar == SB_HORZ ? p.X : p.Y; }
int Start(int bar, const TRect& r) { return bar == SB_HORZ ? r.Left : r.Top; }
int End(int bar, const TRect& r) { return bar == SB_HORZ ? r.Right : r.Bottom; }

TScrollBarParts ComputeParts(const Window* w, int bar) {
    TScrollBarParts p;
    if (!HasBar(w, bar)) return p;
    const Insets f = FrameInsets(w);
    const int W = w->rect.Width(), H = w->rect.Height();
    const int cxv = GetSystemMetrics(SM_CXVSCROLL), cyh = GetSystemMetrics(SM_CYHSCROLL);
    const bool leftBar = (w->exStyle & WS_EX_LEFTSCROLLBAR) != 0;
    const bool hasV = HasBar(w, SB_VERT), hasH = HasBar(w, SB_HORZ);
    if (bar == SB_HORZ) {
        p.Bar = Rect(f.left + (leftBar && hasV ? cxv : 0), H - f.bottom - cyh,
                     W - f.right - (!leftBar && hasV ? cxv : 0), H - f.bottom);
    } else {
        int left = leftBar ? f.left : W - f.right - cxv;
        p.Bar = Rect(left, f.top, left + cxv, H - f.bottom - (hasH ? cyh : 0));
    }
    if (p.Bar.IsEmpty()) return p;
    p.Visible = true;
    const ScrollBarState& s = w->bars[bar];
    const int len = bar == SB_HORZ ? p.Bar.Width() : p.Bar.Height();
    const int arrow = std::min(bar == SB_HORZ ? GetSystemMetrics(SM_CXHSCROLL) : GetSystemMetrics(SM_CYVSCROLL),
                               len / 2);
    if (bar == SB_HORZ) {
        p.ArrowLow = Rect(p.Bar.Left, p.Bar.Top, p.Bar.Left + arrow, p.Bar.Bottom);
        p.ArrowHigh = Rect(p.Bar.Right - arrow, p.Bar.Top, p.Bar.Right, p.Bar.Bottom);
        p.Track = Rect(p.ArrowLow.Right, p.Bar.Top, p.ArrowHigh.Left, p.Bar.Bottom);
    } else {
        p.ArrowLow = Rect(p.Bar.Left, p.Bar.Top, p.Bar.Right, p.Bar.Top + arrow);
        p.ArrowHigh = Rect(p.Bar.Left, p.Bar.Bottom - arrow, p.Bar.Right, p.Bar.Bottom);
        p.Track = Rect(p.Bar.Left, p.ArrowLow.Bottom, p.Bar.Right, p.ArrowHigh.Top);
    }
    p.Enabled = w->Enabled() && !s.arrowsDisabled && s.Scrollable();
    if (!p.Enabled) return p;
    const int trackLen = bar == SB_HORZ ? p.Track.Width() : p.Track.Height();
    const int64_t range = int64_t(s.nMax) - s.nMin + 1;
    int thumbLen = s.nPage ? int(std::max<int64_t>(int64_t(trackLen) * s.nPage / range, kMinThumb))
                           : GetSystemMetrics(SM_CXHTHUMB);
    if (thumbLen > trackLen) return p;   // no room: arrows only
    const ScrollTrack& t = Sys().track;
    const bool dragging = t.hwnd == w->handle && t.bar == bar && t.part == ScrollTrack::Thumb;
    const int pos = dragging ? s.nTrackPos : s.nPos;
    const int64_t span = int64_t(s.MaxPos()) - s.nMin;
    const int offset = span > 0 ? int((int64_t(pos) - s.nMin) * (trackLen - thumbLen) / span) : 0;
    const int t0 = Start(bar, p.Track) + offset;
    p.Thumb = bar == SB_HORZ ? Rect(t0, p.Track.Top, t0 + thumbLen, p.Track.Bottom)
                             : Rect(p.Track.Left, t0, p.Track.Right, t0 + thumbLen);
    return p;
}

HBRUSH TrackBrush(bool pressed) {
    // The classic track: a 50% dither of highlight and face (dark while pressed).
    static HBRUSH normal = nullptr, dark = nullptr;
    HBRUSH& b = pressed ? dark : normal;
    if (!b) {
        HBITMAP bmp = CreateSurfaceBitmap(8, 8);
        TSurface* s = GetBitmapSurface(bmp);
        uint32_t a = ColorToPixel(pressed ? cl3DDkShadow : clBtnHighlight);
        uint32_t c = ColorToPixel(pressed ? clBtnShadow : clBtnFace);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) s->SetPixel(x, y, ((x + y) & 1) ? c : a);
        b = CreatePatternBrush(bmp);
        DeleteObject(bmp);
    }
    return b;
}

void DrawBarInto(HDC dc, const Window* w, int bar, const TScrollBarParts& p) {
    if (!p.Visible) return;
    const ScrollTrack& t = Sys().track;
    const bool tracking = t.hwnd == w->handle && t.bar == bar && t.pressed;
    auto pressed = [&](ScrollTrack::Part part) { return tracking && t.part == part; };
    const UINT inactive = p.Enabled ? 0u : UINT(DFCS_INACTIVE);
    TRect r = p.ArrowLow;
    DrawFrameControl(dc, r, DFC_SCROLL, UINT(bar == SB_HORZ ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) | inactive |
                                            (pressed(ScrollTrack::ArrowLow) ? DFCS_PUSHED | DFCS_FLAT : 0));
    r = p.ArrowHigh;
    DrawFrameControl(dc, r, DFC_SCROLL, UINT(bar == SB_HORZ ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) | inactive |
                                            (pressed(ScrollTrack::ArrowHigh) ? DFCS_PUSHED | DFCS_FLAT : 0));
    SetBrushOrgEx(dc, 0, 0, nullptr);
    if (p.Thumb.IsEmpty()) {
        FillRect(dc, p.Track, TrackBrush(false));
        return;
    }
    TRect low = p.Track, high = p.Track;
    if (bar == SB_HORZ) {
        low.Right = p.Thumb.Left;
        high.Left = p.Thumb.Right;
    } else {
        low.Bottom = p.Thumb.Top;
        high.Top = p.Thumb.Bottom;
    }
    FillRect(dc, low, TrackBrush(pressed(ScrollTrack::PageLow)));
    FillRect(dc, high, TrackBrush(pressed(ScrollTrack::PageHigh)));
    r = p.Thumb;
    DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

HFONT CaptionFont() {
    static HFONT font = nullptr;
    if (!font) {
        LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        font = CreateFontIndirect(lf);
    }
    return font;
}

void SendScroll(Window* w, int bar, WORD code, int pos) {
    Send(w, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

WORD CodeOf(ScrollTrack::Part part) {
    switch (part) {
    case ScrollTrack::ArrowLow: return SB_LINEUP;
    case ScrollTrack::ArrowHigh: return SB_LINEDOWN;
    case ScrollTrack::PageLow: return SB_PAGEUP;
    case ScrollTrack::PageHigh: return SB_PAGEDOWN;
    default: return SB_THUMBTRACK;
    }
}

// Is the mouse (window coordinates) over the part being tracked? Page parts
// shrink as the thumb moves towards the mouse, so page repeats stop there.
bool OverPart(const TScrollBarParts& p, int bar, ScrollTrack::Part part, TPoint m) {
    switch (part) {
    case ScrollTrack::ArrowLow: return p.ArrowLow.Contains(m);
    case ScrollTrack::ArrowHigh: return p.ArrowHigh.Contains(m);
    case ScrollTrack::PageLow:
        return p.Track.Contains(m) && !p.Thumb.IsEmpty() && Along(bar, m) < Start(bar, p.Thumb);
    case ScrollTrack::PageHigh:
        return p.Track.Contains(m) && !p.Thumb.IsEmpty() && Along(bar, m) >= End(bar, p.Thumb);
    default: return false;
    }
}

void RepeatTick() {
    WindowSystem& s = Sys();
    Window* w = Find(s.track.hwnd);
    if (!w) return;
    // Switch from the first delay to the repeat rate.
    KillSystemTimer(s.track.repeatTimer);
    s.track.repeatTimer = SetSystemTimer(w->handle, kRepeatMs, RepeatTick);
    TScrollBarParts p = ComputeParts(w, s.track.bar);
    s.track.pressed = OverPart(p, s.track.bar, s.track.part, s.track.lastMouse);
    if (s.track.pressed) SendScroll(w, s.track.bar, CodeOf(s.track.part), 0);
    if ((w = Find(s.track.hwnd))) DrawScrollBar(w, s.track.bar);
}

TPoint ToWindow(const Window* w, TPoint screen) {
    TPoint o = WindowOriginOnScreen(w);
    return {screen.X - o.X, screen.Y - o.Y};
}

} // namespace

namespace win {

Insets FrameInsets(const Window* w) {
    const int f = FrameWidth(w) + EdgeWidth(w);
    Insets r{f, f, f, f};
    if (HasCaption(w)) r.top += GetSystemMetrics(SM_CYCAPTION);
    return r;
}

Insets NonClientInsets(const Window* w) {
    Insets r = FrameInsets(w);
    if (HasBar(w, SB_VERT)) {
        if (w->exStyle & WS_EX_LEFTSCROLLBAR) r.left += GetSystemMetrics(SM_CXVSCROLL);
        else r.right += GetSystemMetrics(SM_CXVSCROLL);
    }
    if (HasBar(w, SB_HORZ)) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

TRect ClientRectInWindow(const Window* w) {
    const Insets in = NonClientInsets(w);
    const int W = w->rect.Width(), H = w->rect.Height();
    const int left = std::min(in.left, W), top = std::min(in.top, H);
    return Rect(left, top, std::max(left, W - in.right), std::max(top, H - in.bottom));
}

TPoint WindowOriginInRoot(const Window* w) {
    if (w->IsTopLevel()) return {0, 0};
    TPoint pc = ClientOriginInRoot(Find(w->parent));
    return {pc.X + w->rect.Left, pc.Y + w->rect.Top};
}

TPoint ClientOriginInRoot(const Window* w) {
    TPoint o = WindowOriginInRoot(w);
    TRect c = ClientRectInWindow(w);
    return {o.X + c.Left, o.Y + c.Top};
}

TPoint WindowOriginOnScreen(const Window* w) {
    const Window* root = RootOf(const_cast<Window*>(w));
    TPoint o = WindowOriginInRoot(w);
    return {root->rect.Left + o.X, root->rect.Top + o.Y};
}

TPoint ClientOriginOnScreen(const Window* w) {
    TPoint o = WindowOriginOnScreen(w);
    TRect c = ClientRectInWindow(w);
    return {o.X + c.Left, o.Y + c.Top};
}

bool HasBar(const Window* w, int bar) {
    return (w->style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

LRESULT NonClientHitTest(Window* w, TPoint screenPt) {
    const TPoint p = ToWindow(w, screenPt);
    const int W = w->rect.Width(), H = w->rect.Height();
    if (!Rect(0, 0, W, H).Contains(p)) return HTNOWHERE;
    if (ClientRectInWindow(w).Contains(p)) return HTCLIENT;
    if (ComputeParts(w, SB_HORZ).Bar.Contains(p)) return HTHSCROLL;
    if (ComputeParts(w, SB_VERT).Bar.Contains(p)) return HTVSCROLL;
    const int f = FrameWidth(w);
    if ((w->style & WS_THICKFRAME) && !Rect(f, f, W - f, H - f).Contains(p)) {
        const bool left = p.X < kSizingCorner, right = p.X >= W - kSizingCorner;
        const bool top = p.Y < kSizingCorner, bottom = p.Y >= H - kSizingCorner;
        if (p.Y < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.Y >= H - f) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.X < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (HasCaption(w) && p.Y >= f && p.Y < f + kCaptionHeight) {
        if ((w->style & WS_SYSMENU) && p.X >= W - f - 2 - 16 && p.X < W - f - 2) return HTCLOSE;
        return HTCAPTION;
    }
    return HTBORDER;
}

void DrawNonClient(Window* w) {
    w->ncDirty = false;
    if (ClientRectInWindow(w) == Rect(0, 0, w->rect.Width(), w->rect.Height())) return;
    HDC dc = CreateWindowDC(w, false, nullptr, false);
    TRect client = ClientRectInWindow(w);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    TRect r = Rect(0, 0, w->rect.Width(), w->rect.Height());

    // Frame.
    const int f = FrameWidth(w);
    if (f >= 3) {
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int i = 2; i < f; ++i) {
            FrameRect(dc, r, GetSysColorBrush(COLOR_BTNFACE));
            InflateRect(r, -1, -1);
        }
    } else if (f == 1) {
        FrameRect(dc, r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(r, -1, -1);
    }
    // Caption.
    if (HasCaption(w)) {
        const bool active = RootOf(w)->handle == Sys().active;
        TRect cap = Rect(r.Left, r.Top, r.Right, r.Top + kCaptionHeight);
        FillRect(dc, cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        TRect line = Rect(r.Left, cap.Bottom, r.Right, r.Top + GetSystemMetrics(SM_CYCAPTION));
        FillRect(dc, line, GetSysColorBrush(COLOR_BTNFACE));
        TRect text = cap;
        text.Left += 3;
        if (w->style & WS_SYSMENU) {
            TRect close = Rect(cap.Right - 2 - 16, cap.Top + 2, cap.Right - 2, cap.Top + 2 + 14);
            DrawFrameControl(dc, close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
            text.Right = close.Left - 2;
        }
        HGDIOBJ oldFont = SelectObject(dc, static_cast<HGDIOBJ>(CaptionFont()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(active ? clCaptionText : clInactiveCaptionText));
        DrawText(dc, w->text, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        r.Top += GetSystemMetrics(SM_CYCAPTION);
    }
    // Edge.
    if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    else if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    // Scroll bars and the size box between them.
    TScrollBarParts h = ComputeParts(w, SB_HORZ), v = ComputeParts(w, SB_VERT);
    DrawBarInto(dc, w, SB_HORZ, h);
    DrawBarInto(dc, w, SB_VERT, v);
    if (h.Visible && v.Visible) {
        TRect box = Rect(v.Bar.Left, h.Bar.Top, v.Bar.Right, h.Bar.Bottom);
        FillRect(dc, box, GetSysColorBrush(COLOR_BTNFACE));
    }
    ReleaseWindowDC(dc);
}

void DrawScrollBar(Window* w, int bar) {
    TScrollBarParts p = ComputeParts(w, bar);
    if (!p.Visible) return;
    HDC dc = CreateWindowDC(w, false, nullptr, false);
    IntersectClipRect(dc, p.Bar.Left, p.Bar.Top, p.Bar.Right, p.Bar.Bottom);
    DrawBarInto(dc, w, bar, p);
    ReleaseWindowDC(dc);
}

bool StartScrollTracking(Window* w, LRESULT hit, TPoint screenPt) {
    const int bar = hit == HTHSCROLL ? SB_HORZ : SB_VERT;
    TScrollBarParts p = ComputeParts(w, bar);
    if (!p.Enabled) return false;
    const TPoint m = ToWindow(w, screenPt);
    ScrollTrack t;
    t.hwnd = w->handle;
    t.bar = bar;
    if (p.ArrowLow.Contains(m)) t.part = ScrollTrack::ArrowLow;
    else if (p.ArrowHigh.Contains(m)) t.part = ScrollTrack::ArrowHigh;
    else if (!p.Thumb.IsEmpty() && p.Thumb.Contains(m)) t.part = ScrollTrack::Thumb;
    else if (OverPart(p, bar, ScrollTrack::PageLow, m)) t.part = ScrollTrack::PageLow;
    else if (OverPart(p, bar, ScrollTrack::PageHigh, m)) t.part = ScrollTrack::PageHigh;
    else return false;
    t.pressed = true;
    t.thumbGrabOffset = Along(bar, m) - Start(bar, p.Thumb);
    t.thumbStartPos = w->bars[bar].nPos;
    t.lastMouse = m;
    const HWND h = w->handle;
    SetCapture(h);
    if (!Find(h)) return false;
    WindowSystem& s = Sys();
    s.track = t;
    w->bars[bar].nTrackPos = w->bars[bar].nPos;
    if (t.part != ScrollTrack::Thumb) {
        s.track.repeatTimer = SetSystemTimer(h, kFirstRepeatMs, RepeatTick);
        SendScroll(w, bar, CodeOf(t.part), 0);
    }
    if ((w = Find(h))) DrawScrollBar(w, bar);
    return true;
}

void ScrollTrackMouse(TPoint screenPt, bool buttonUp) {
    WindowSystem& s = Sys();
    Window* w = Find(s.track.hwnd);
    if (!w) {
        StopScrollTracking(false);
        return;
    }
    const int bar = s.track.bar;
    const TPoint m = ToWindow(w, screenPt);
    s.track.lastMouse = m;
    TScrollBarParts p = ComputeParts(w, bar);
    if (s.track.part == ScrollTrack::Thumb) {
        ScrollBarState& b = w->bars[bar];
        const int trackLen = End(bar, p.Track) - Start(bar, p.Track);
        const int thumbLen = End(bar, p.Thumb) - Start(bar, p.Thumb);
        const int usable = trackLen - thumbLen;
        const int64_t span = int64_t(b.MaxPos()) - b.nMin;
        int pos = b.nMin;
        if (usable > 0) {
            const int64_t px = Along(bar, m) - s.track.thumbGrabOffset - Start(bar, p.Track);
            pos = int(b.nMin + (px * span + (px >= 0 ? usable / 2 : -usable / 2)) / usable);
        }
        pos = std::clamp(pos, b.nMin, std::max(b.nMin, b.MaxPos()));
        const HWND h = w->handle;
        if (pos != b.nTrackPos) {
            b.nTrackPos = pos;
            DrawScrollBar(w, bar);
            SendScroll(w, bar, SB_THUMBTRACK, pos);
            if (!(w = Find(h)) || s.track.hwnd != h) return;
        }
        if (buttonUp) {
            SendScroll(w, bar, SB_THUMBPOSITION, w->bars[bar].nTrackPos);
            StopScrollTracking(true);
        }
        return;
    }
    const bool over = OverPart(p, bar, s.track.part, m);
    if (over != s.track.pressed) {
        s.track.pressed = over;
        DrawScrollBar(w, bar);
    }
    if (buttonUp) StopScrollTracking(true);
}

void StopScrollTracking(bool notify) {
    WindowSystem& s = Sys();
    ScrollTrack t = s.track;
    if (!t.hwnd) return;
    s.track = {};
    KillSystemTimer(t.repeatTimer);
    if (Window* w = Find(t.hwnd)) w->bars[t.bar].nTrackPos = w->bars[t.bar].nPos;
    if (s.capture == t.hwnd) ReleaseCapture();
    if (Window* w = Find(t.hwnd); w && notify) SendScroll(w, t.bar, SB_ENDSCROLL, 0);
    if (Window* w = Find(t.hwnd)) DrawScrollBar(w, t.bar);
}

bool StartFrameTracking(Window* w, LRESULT hit, TPoint screenPt) {
    const bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (w->style & WS_THICKFRAME);
    if (!w->IsTopLevel() || !(hit == HTCAPTION || hit == HTCLOSE || sizing)) return false;
    const HWND h = w->handle;
    SetCapture(h);
    if (!Find(h)) return false;
    TRect r;
    GetWindowRect(h, r);
    Sys().frame = {h, hit, screenPt, r};
    return true;
}

void FrameTrackMouse(TPoint screenPt, bool buttonUp) {
    FrameTrack t = Sys().frame;
    Window* w = Find(t.hwnd);
    if (!w) {
        StopFrameTracking();
        return;
    }
    const int dx = screenPt.X - t.start.X, dy = screenPt.Y - t.start.Y;
    if (t.hit == HTCLOSE) {
        if (buttonUp) {
            StopFrameTracking();
            if (NonClientHitTest(w, screenPt) == HTCLOSE) Send(w, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(screenPt.X, screenPt.Y));
        }
        return;
    }
    TRect r = t.startRect;
    if (t.hit == HTCAPTION) {
        OffsetRect(r, dx, dy);
    } else {
        const int minW = GetSystemMetrics(SM_CXMIN), minH = GetSystemMetrics(SM_CYMIN);
        if (t.hit == HTLEFT || t.hit == HTTOPLEFT || t.hit == HTBOTTOMLEFT) r.Left = std::min(r.Left + dx, r.Right - minW);
        if (t.hit == HTRIGHT || t.hit == HTTOPRIGHT || t.hit == HTBOTTOMRIGHT) r.Right = std::max(r.Right + dx, r.Left + minW);
        if (t.hit == HTTOP || t.hit == HTTOPLEFT || t.hit == HTTOPRIGHT) r.Top = std::min(r.Top + dy, r.Bottom - minH);
        if (t.hit == HTBOTTOM || t.hit == HTBOTTOMLEFT || t.hit == HTBOTTOMRIGHT) r.Bottom = std::max(r.Bottom + dy, r.Top + minH);
    }
    if (r != w->rect) SetWindowPos(t.hwnd, 0, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (buttonUp) StopFrameTracking();
}

void StopFrameTracking() {
    WindowSystem& s = Sys();
    const HWND h = s.frame.hwnd;
    if (!h) return;
    s.frame = {};
    if (s.capture == h) ReleaseCapture();
}

} // namespace win

// ---------------------------------------------------------------------------
// Scroll bar information
// ---------------------------------------------------------------------------

namespace {

ScrollBarState* BarOf(HWND h, int bar, Window** out = nullptr) {
    Window* w = Find(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    if (out) *out = w;
    return &w->bars[bar];
}

void ShowBar(Window* w, int bar, bool show) {
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    ChangeStyle(w, show ? (w->style | bit) : (w->style & ~bit));
}

} // namespace

bool GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO& Info) {
    ScrollBarState* b = BarOf(hWnd, nBar);
    if (!b) return false;
    if (Info.fMask & SIF_RANGE) {
        Info.nMin = b->nMin;
        Info.nMax = b->nMax;
    }
    if (Info.fMask & SIF_PAGE) Info.nPage = b->nPage;
    if (Info.fMask & SIF_POS) Info.nPos = b->nPos;
    if (Info.fMask & SIF_TRACKPOS) Info.nTrackPos = b->nTrackPos;
    return true;
}

int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO& Info, bool bRedraw) {
    Window* w = nullptr;
    ScrollBarState* b = BarOf(hWnd, nBar, &w);
    if (!b) return 0;
    if (Info.fMask & SIF_RANGE) {
        b->nMin = Info.nMin;
        b->nMax = std::max(Info.nMin, Info.nMax);
    }
    if (Info.fMask & SIF_PAGE) b->nPage = Info.nPage;
    b->nPage = UINT(std::clamp<int64_t>(b->nPage, 0, int64_t(b->nMax) - b->nMin + 1));
    if (Info.fMask & SIF_POS) b->nPos = Info.nPos;
    b->nPos = std::clamp(b->nPos, b->nMin, std::max(b->nMin, b->MaxPos()));
    const ScrollTrack& t = Sys().track;
    const bool dragging = t.hwnd == hWnd && t.bar == nBar && t.part == ScrollTrack::Thumb;
    if (!dragging) b->nTrackPos = b->nPos;
    if (Info.fMask & (SIF_RANGE | SIF_PAGE)) {
        b->disableNoScroll = (Info.fMask & SIF_DISABLENOSCROLL) != 0;
        const bool want = b->Scrollable() || b->disableNoScroll;
        if (want != HasBar(w, nBar)) {
            ShowBar(w, nBar, want);
            if (!(w = Find(hWnd))) return 0;
            b = &w->bars[nBar];
        }
    }
    if (bRedraw && HasBar(w, nBar)) DrawScrollBar(w, nBar);
    return b->nPos;
}

int GetScrollPos(HWND hWnd, int nBar) {
    ScrollBarState* b = BarOf(hWnd, nBar);
    return b ? b->nPos : 0;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, bool bRedraw) {
    ScrollBarState* b = BarOf(hWnd, nBar);
    if (!b) return 0;
    int old = b->nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(hWnd, nBar, si, bRedraw);
    return old;
}

bool SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, bool bRedraw) {
    if (!BarOf(hWnd, nBar)) return false;
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(hWnd, nBar, si, bRedraw);
    return true;
}

bool GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos) {
    ScrollBarState* b = BarOf(hWnd, nBar);
    if (!b) return false;
    if (lpMinPos) *lpMinPos = b->nMin;
    if (lpMaxPos) *lpMaxPos = b->nMax;
    return true;
}

bool ShowScrollBar(HWND hWnd, int wBar, bool bShow) {
    Window* w = Find(hWnd);
    if (!w) return false;
    if (wBar == SB_HORZ || wBar == SB_BOTH) ShowBar(w, SB_HORZ, bShow);
    if ((w = Find(hWnd)) && (wBar == SB_VERT || wBar == SB_BOTH)) ShowBar(w, SB_VERT, bShow);
    return true;
}

bool EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
    Window* w = Find(hWnd);
    if (!w) return false;
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        if (!(wSBflags == UINT(bar) || wSBflags == UINT(SB_BOTH))) continue;
        w->bars[bar].arrowsDisabled = wArrows == ESB_DISABLE_BOTH;
        if (w->bars[bar].arrowsDisabled && Sys().track.hwnd == hWnd && Sys().track.bar == bar)
            StopScrollTracking(true);
        if ((w = Find(hWnd))) DrawScrollBar(w, bar);
    }
    return true;
}

TScrollBarParts GetScrollBarParts(HWND hWnd, int nBar) {
    Window* w = Find(hWnd);
    if (!w || (nBar != SB_HORZ && nBar != SB_VERT)) return {};
    return ComputeParts(w, nBar);
}

} // namespace vcl
