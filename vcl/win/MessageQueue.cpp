// MessageQueue.cpp: sending, posting and taking messages; WM_QUIT; timers.
//
//   SendMessage -> Send ........... calls the window procedure (a copy of it, so
//                                   a procedure may replace itself or destroy its
//                                   window while it runs)
//   PostMessage / PostInput ....... append to the queue
//   PeekMessage ................... the order of a message's sources:
//                                   1. posted messages (in order)
//                                   2. WM_QUIT (any filter)
//                                   3. input events (Input.cpp turns them into messages)
//                                   4. WM_PAINT (Paint.cpp picks the window)
//                                   5. WM_TIMER of a due timer; system timers run here
//   DispatchMessage ............... delivery, with recovery when a procedure throws
#include "vcl/win/Windows.h"

#include <algorithm>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace win {

LRESULT Send(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w) return 0;
    WindowPtr keep = FindShared(w->handle);
    if (!keep) return 0;
    TMessage m{msg, wp, lp, 0};
    if (keep->proc) {
        TWndMethod proc = keep->proc;
        proc(m);
    } else {
        DefWindowProcMsg(keep.get(), m);
    }
    return m.Result;
}

void PostInput(QueueItem item) {
    item.time = GetTickCount();
    auto& q = Sys().queue;
    // Moves that nobody has taken yet collapse into the newest one, as on the
    // platform: a slow window is not flooded with stale positions.
    if (item.kind == QueueItem::MouseMove && !q.empty() && q.back().kind == QueueItem::MouseMove) {
        q.back() = std::move(item);
        return;
    }
    q.push_back(std::move(item));
}

uintptr_t SetSystemTimer(HWND h, uint32_t elapse, std::function<void()> proc) {
    WindowSystem& s = Sys();
    uintptr_t id = s.nextSystemTimer++;
    s.timers.push_back({h, id, std::max<uint32_t>(1, elapse), GetTickCount() + std::max<uint32_t>(1, elapse),
                        std::move(proc)});
    return id;
}

void KillSystemTimer(uintptr_t id) {
    auto& t = Sys().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.systemProc && x.id == id; }),
            t.end());
}

void RemoveWindowFromQueue(HWND h) {
    auto& q = Sys().queue;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const QueueItem& i) { return i.kind == QueueItem::Posted && i.msg.hwnd == h; }),
            q.end());
}

void RemoveTimersOf(HWND h) {
    auto& t = Sys().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == h; }), t.end());
}

void RecoverAfterException() {
    WindowSystem& s = Sys();
    // Paint contexts left open by the failed handler.
    std::vector<HDC> open;
    for (auto& [dc, rec] : s.dcs)
        if (rec.paintDc) open.push_back(dc);
    for (HDC dc : open) ReleaseWindowDC(dc);
    StopScrollTracking(false);
    Sys().frame = {};
    ReleaseCaptureSilently();
}

} // namespace win

namespace {

bool InRange(UINT message, UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (message >= lo && message <= hi);
}

bool RangeMeets(UINT lo, UINT hi, UINT a, UINT b) {
    if (lo == 0 && hi == 0) return true;
    return !(hi < a || lo > b);
}

bool WindowMatches(HWND filter, HWND target) {
    if (filter == 0) return true;
    if (filter == HWND(-1)) return target == 0;
    return filter == target;
}

// Could an input event of this kind produce a message in [lo, hi]? Lets a
// filtered peek skip events without resolving them.
bool InputMayMatch(const QueueItem& i, UINT lo, UINT hi) {
    switch (i.kind) {
    case QueueItem::MouseMove:
    case QueueItem::MouseButton:
    case QueueItem::MouseWheel:
        return RangeMeets(lo, hi, WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK) ||
               RangeMeets(lo, hi, WM_MOUSEFIRST, WM_MOUSELAST);
    case QueueItem::Key: return RangeMeets(lo, hi, WM_KEYDOWN, WM_SYSKEYUP);
    case QueueItem::Character: return RangeMeets(lo, hi, WM_CHAR, WM_SYSCHAR);
    default: return false;
    }
}

void NoteTaken(const MSG& m) {
    Sys().lastMessageTime = m.time;
    Sys().lastMessagePos = m.pt;
}

int32_t TicksUntil(uint32_t due, uint32_t now) { return int32_t(due - now); }

} // namespace

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return Send(Find(hWnd), Msg, wParam, lParam);
}

LRESULT SendMessage(HWND hWnd, TMessage& Message) {
    Message.Result = Send(Find(hWnd), Message.Msg, Message.WParam, Message.LParam);
    return Message.Result;
}

bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != 0 && !Find(hWnd)) return false;
    WindowSystem& s = Sys();
    QueueItem item;
    item.kind = QueueItem::Posted;
    item.msg = {hWnd, Msg, wParam, lParam, GetTickCount(), s.cursorPos};
    s.queue.push_back(item);
    return true;
}

void PostQuitMessage(int nExitCode) {
    Sys().quitPosted = true;
    Sys().quitCode = nExitCode;
}

namespace {
bool PeekMessageImpl(MSG& Msg, HWND hWnd, UINT lo, UINT hi, UINT wRemoveMsg);
} // namespace

bool PeekMessage(MSG& Msg, HWND hWnd, UINT lo, UINT hi, UINT wRemoveMsg) {
    // Taking input sends messages (hit tests, cursors, activation, scroll bar
    // tracking) and runs system timers: a procedure may throw from here too.
    try {
        return PeekMessageImpl(Msg, hWnd, lo, hi, wRemoveMsg);
    } catch (...) {
        RecoverAfterException();
        throw;
    }
}

namespace {

bool PeekMessageImpl(MSG& Msg, HWND hWnd, UINT lo, UINT hi, UINT wRemoveMsg) {
    WindowSystem& s = Sys();
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    // Taking an input event for its effects, or running a system timer, may
    // post messages: the search then starts again from the top.
    for (int restarts = 0; restarts < 100000; ++restarts) {
        // 1. Posted messages.
        for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
            if (it->kind != QueueItem::Posted) continue;
            if (!WindowMatches(hWnd, it->msg.hwnd) || !InRange(it->msg.message, lo, hi)) continue;
            Msg = it->msg;
            if (remove) {
                s.queue.erase(it);
                NoteTaken(Msg);
            }
            return true;
        }
        // 2. WM_QUIT, whatever the filter.
        if (s.quitPosted) {
            Msg = {0, WM_QUIT, WPARAM(s.quitCode), 0, GetTickCount(), s.cursorPos};
            if (remove) s.quitPosted = false;
            return true;
        }
        // 3. Input. Resolving may send messages (WM_NCHITTEST, WM_SETCURSOR, ...).
        bool restart = false;
        for (size_t i = 0; i < s.queue.size() && !restart; ++i) {
            if (!s.queue[i].IsInput() || !InputMayMatch(s.queue[i], lo, hi)) continue;
            QueueItem item = s.queue[i];
            MSG m;
            bool consumed = false;
            if (!ResolveInput(item, m, false, consumed)) {
                if (remove && hWnd == 0 && lo == 0 && hi == 0) {
                    // Nothing would receive it (tracking, desktop): take it for its effects.
                    s.queue.erase(s.queue.begin() + long(i));
                    ResolveInput(item, m, true, consumed);
                    restart = true;
                }
                continue;
            }
            if (!WindowMatches(hWnd, m.hwnd) || !InRange(m.message, lo, hi)) continue;
            if (!remove) {
                Msg = m;
                return true;
            }
            s.queue.erase(s.queue.begin() + long(i));
            if (ResolveInput(item, m, true, consumed)) {
                Msg = m;
                NoteTaken(Msg);
                return true;
            }
            restart = true;   // eaten (activation, disabled window): look again
        }
        if (restart) continue;
        // 4. WM_PAINT.
        if (InRange(WM_PAINT, lo, hi) && hWnd != HWND(-1)) {
            for (int guard = 0; guard < 100000; ++guard) {
                Window* w = NextWindowNeedingPaint(hWnd, !remove);
                if (!w) break;
                if (w->update.IsEmpty()) {
                    // Only the frame is due: drawn here, the window gets no WM_PAINT.
                    ForceValidate(w);
                    continue;
                }
                Msg = {w->handle, WM_PAINT, 0, 0, GetTickCount(), s.cursorPos};
                if (remove) NoteTaken(Msg);
                return true;
            }
        }
        // 5. Timers: the most overdue one first.
        if (InRange(WM_TIMER, lo, hi) && hWnd != HWND(-1)) {
            const uint32_t now = GetTickCount();
            Timer* best = nullptr;
            for (Timer& t : s.timers) {
                if (TicksUntil(t.due, now) > 0) continue;
                if (!t.systemProc && !WindowMatches(hWnd, t.hwnd)) continue;
                if (!best || TicksUntil(t.due, now) < TicksUntil(best->due, now)) best = &t;
            }
            if (best && best->systemProc) {
                if (!remove) return false;
                best->due = now + best->elapse;
                std::function<void()> proc = best->systemProc;
                proc();
                continue;
            }
            if (best) {
                Msg = {best->hwnd, WM_TIMER, best->id, 0, now, s.cursorPos};
                if (remove) {
                    best->due = now + best->elapse;
                    NoteTaken(Msg);
                }
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace

bool GetMessage(MSG& Msg, HWND hWnd, UINT lo, UINT hi) {
    for (;;) {
        if (PeekMessage(Msg, hWnd, lo, hi, PM_REMOVE)) return Msg.message != WM_QUIT;
        if (!Host().WaitForInput()) {
            Msg = {};
            return false;
        }
    }
}

bool TranslateMessage(const MSG& Msg) {
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return false;
    Char ch = 0;
    switch (Msg.wParam) {
    case VK_RETURN: ch = 13; break;
    case VK_ESCAPE: ch = 27; break;
    case VK_BACK: ch = 8; break;
    case VK_TAB: ch = 9; break;
    default:
        if (Msg.wParam >= 'A' && Msg.wParam <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0)
            ch = Char(Msg.wParam - 'A' + 1);
    }
    if (ch == 0) return false;
    return PostMessage(Msg.hwnd, Msg.message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, Msg.lParam);
}

LRESULT DispatchMessage(const MSG& Msg) {
    WindowPtr w = FindShared(Msg.hwnd);
    if (!w) return 0;
    try {
        if (Msg.message == WM_PAINT) {
            const int before = w->beginPaintCount;
            LRESULT r = Send(w.get(), WM_PAINT, 0, 0);
            // A procedure that never called BeginPaint would get WM_PAINT forever.
            if (Find(Msg.hwnd) && w->beginPaintCount == before) ForceValidate(w.get());
            return r;
        }
        return Send(w.get(), Msg.message, Msg.wParam, Msg.lParam);
    } catch (...) {
        RecoverAfterException();
        throw;
    }
}

bool ProcessPendingMessages() {
    MSG m;
    // Bounded so a window that invalidates itself in every WM_PAINT, or a
    // timer faster than the clock, cannot hang the caller.
    for (int guard = 0; guard < 100000 && PeekMessage(m, 0, 0, 0, PM_REMOVE); ++guard) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            return false;
        }
        TranslateMessage(m);
        DispatchMessage(m);
    }
    return true;
}

bool WaitMessage() { return Host().WaitForInput(); }

DWORD GetMessageTime() { return Sys().lastMessageTime; }
TPoint GetMessagePos() { return Sys().lastMessagePos; }

bool HasPendingInput() {
    WindowSystem& s = Sys();
    if (s.quitPosted) return true;
    return std::any_of(s.queue.begin(), s.queue.end(), [](const QueueItem& i) { return i.IsInput(); });
}

// ---------------------------------------------------------------------------
// Timers
// ---------------------------------------------------------------------------

uintptr_t SetTimer(HWND hWnd, uintptr_t nIDEvent, UINT uElapse) {
    if (!Find(hWnd)) return 0;
    const uint32_t elapse = std::max<UINT>(1, uElapse);
    const uint32_t due = GetTickCount() + elapse;
    for (Timer& t : Sys().timers) {
        if (!t.systemProc && t.hwnd == hWnd && t.id == nIDEvent) {
            t.elapse = elapse;
            t.due = due;
            return nIDEvent ? nIDEvent : 1;
        }
    }
    Sys().timers.push_back({hWnd, nIDEvent, elapse, due, {}});
    return nIDEvent ? nIDEvent : 1;
}

bool KillTimer(HWND hWnd, uintptr_t uIDEvent) {
    auto& t = Sys().timers;
    auto it = std::remove_if(t.begin(), t.end(),
                             [&](const Timer& x) { return !x.systemProc && x.hwnd == hWnd && x.id == uIDEvent; });
    bool found = it != t.end();
    t.erase(it, t.end());
    return found;
}

bool NextTimerDue(uint32_t& Tick) {
    const uint32_t now = GetTickCount();
    bool any = false;
    for (const Timer& t : Sys().timers) {
        if (!any || TicksUntil(t.due, now) < TicksUntil(Tick, now)) Tick = t.due;
        any = true;
    }
    return any;
}

} // namespace vcl
