// DefWindowProc.cpp: what a window does with a message its procedure passes on.
//
//   creation ........... WM_NCCREATE accepts
//   frame .............. WM_NCHITTEST, WM_NCPAINT, WM_NCACTIVATE (NonClient.cpp)
//   scroll bars ........ WM_NCLBUTTONDOWN/DBLCLK on a bar starts tracking
//   caption, frame .... WM_NCLBUTTONDOWN moves, sizes, or presses the close button
//                        (WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE)
//   painting ........... WM_PAINT validates through BeginPaint/EndPaint,
//                        WM_ERASEBKGND fills with the window's background
//   cursor ............. WM_SETCURSOR: the parent first, then the class cursor for
//                        HTCLIENT, sizing arrows on a thick frame
//   activation/focus ... WM_MOUSEACTIVATE (parent first), WM_ACTIVATE focuses
//   modes .............. WM_CANCELMODE ends scroll tracking and releases the capture
//   text ............... WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH
//   placement .......... WM_WINDOWPOSCHANGED sends WM_MOVE and WM_SIZE
//   other .............. WM_MOUSEWHEEL and WM_CONTEXTMENU go to the parent, a
//                        right button release asks for WM_CONTEXTMENU, Alt+F4
//                        closes a top-level window, WM_CLOSE destroys,
//                        WM_SETREDRAW switches painting off and on
#include "vcl/win/Windows.h"

#include <cstring>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace {

TCursor SizingShape(LRESULT hit) {
    switch (hit) {
    case HTLEFT: case HTRIGHT: return crSizeWE;
    case HTTOP: case HTBOTTOM: return crSizeNS;
    case HTTOPLEFT: case HTBOTTOMRIGHT: return crSizeNWSE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: return crSizeNESW;
    default: return crArrow;
    }
}

} // namespace

namespace win {

void DefWindowProcMsg(Window* w, TMessage& m) {
    const HWND h = w->handle;
    m.Result = 0;
    switch (m.Msg) {
    case WM_NCCREATE:
        m.Result = 1;
        break;
    case WM_NCHITTEST:
        m.Result = NonClientHitTest(w, {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
        break;
    case WM_NCPAINT:
        DrawNonClient(w);
        break;
    case WM_NCACTIVATE:
        if ((w->style & WS_CAPTION) == WS_CAPTION) DrawNonClient(w);
        m.Result = 1;
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (m.WParam == WPARAM(HTHSCROLL) || m.WParam == WPARAM(HTVSCROLL))
            StartScrollTracking(w, LRESULT(m.WParam), {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
        else if (m.Msg == WM_NCLBUTTONDOWN)
            StartFrameTracking(w, LRESULT(m.WParam), {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
        break;
    case WM_SYSCOMMAND:
        if ((m.WParam & 0xFFF0) == SC_CLOSE) Send(w, WM_CLOSE, 0, 0);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, ps);
        EndPaint(h, ps);
        break;
    }
    case WM_ERASEBKGND:
        if (w->background != clNone && m.WParam) {
            HDC dc = reinterpret_cast<HDC>(m.WParam);
            TRect client;
            GetClientRect(h, client);
            HBRUSH b = CreateSolidBrush(ColorToRGB(w->background));
            FillRect(dc, client, b);
            DeleteObject(b);
            m.Result = 1;
        }
        break;
    case WM_SETCURSOR: {
        if (w->parent) {
            if (Send(Find(w->parent), WM_SETCURSOR, m.WParam, m.LParam)) {
                m.Result = 1;
                break;
            }
            if (!Find(h)) break;
        }
        if (HWND(m.WParam) != h) break;   // asked on behalf of a child: leave it to the child
        const LRESULT hit = LRESULT(SHORT(m.LParamLo()));
        const UINT mouseMsg = m.LParamHi();
        if (hit == HTERROR) {
            if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN)
                MessageBeep(0);
            break;
        }
        if (hit == HTCLIENT) SetCursor(w->cursor ? w->cursor : CursorFromShape(crArrow));
        else SetCursor(CursorFromShape((w->style & WS_THICKFRAME) ? SizingShape(hit) : crArrow));
        m.Result = 1;
        break;
    }
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            m.Result = Send(Find(w->parent), WM_MOUSEACTIVATE, m.WParam, m.LParam);
            if (m.Result) break;
        }
        m.Result = (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
        break;
    case WM_ACTIVATE:
        if (m.WParamLo() != WA_INACTIVE) {
            HWND focus = GetFocus();
            if (!focus || !IsDescendantOrSelf(h, focus)) SetFocus(h);
        }
        break;
    case WM_CANCELMODE:
        if (Sys().track.hwnd == h) StopScrollTracking(true);
        if (Sys().frame.hwnd == h) StopFrameTracking();
        if (GetCapture() == h) ReleaseCapture();
        break;
    case WM_SETTEXT:
        w->text = m.LParam ? reinterpret_cast<const char*>(m.LParam) : "";
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            w->ncDirty = true;
            if (IsVisibleChain(w)) DrawNonClient(w);
        }
        m.Result = 1;
        break;
    case WM_GETTEXT: {
        if (m.WParam == 0 || !m.LParam) break;
        char* out = reinterpret_cast<char*>(m.LParam);
        size_t n = std::min(size_t(m.WParam) - 1, w->text.size());
        std::memcpy(out, w->text.data(), n);
        out[n] = '\0';
        m.Result = LRESULT(n);
        break;
    }
    case WM_GETTEXTLENGTH:
        m.Result = LRESULT(w->text.size());
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
        TRect c = ClientRectInWindow(w);
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.Left + c.Left, w->rect.Top + c.Top));
        if (Find(h) && !(wp->flags & SWP_NOCLIENTSIZE))
            Send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
        break;
    }
    case WM_RBUTTONUP: {
        // A right click asks for a context menu at the screen point.
        TPoint pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
        ClientToScreen(h, pt);
        Send(w, WM_CONTEXTMENU, h, MAKELPARAM(pt.X, pt.Y));
        break;
    }
    case WM_CONTEXTMENU:
        if (w->parent) m.Result = Send(Find(w->parent), WM_CONTEXTMENU, m.WParam, m.LParam);
        break;
    case WM_SYSKEYDOWN:
        if (m.WParam == VK_F4 && (m.LParam & KF_ALTDOWN_BIT)) {
            Window* root = RootOf(w);
            if (!(root->style & WS_CHILD)) Send(root, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    case WM_MOUSEWHEEL:
        if (w->parent) m.Result = Send(Find(w->parent), WM_MOUSEWHEEL, m.WParam, m.LParam);
        break;
    case WM_CLOSE:
        DestroyWindow(h);
        break;
    case WM_SETREDRAW:
        // Off: WM_PAINT waits (invalidations collect); on: painting resumes.
        w->noRedraw = m.WParam == 0;
        break;
    default:
        break;
    }
}

} // namespace win

LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowPtr w = FindShared(hWnd);
    if (!w) return 0;
    TMessage m{Msg, wParam, lParam, 0};
    DefWindowProcMsg(w.get(), m);
    return m.Result;
}

} // namespace vcl
