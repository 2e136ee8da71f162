// OffscreenHost.cpp: the headless host (see OffscreenHost.h).
#include "vcl/hosts/OffscreenHost.h"

#include "vcl/rtl/Clock.h"
#include "vcl/rtl/DateTime.h"
#include "vcl/win/Windows.h"

namespace vcl {

TOffscreenHost::TOffscreenHost(int Width, int Height, uint32_t StartTick)
    : screen_{Width, Height}, now_(StartTick) {
    SetHost(this);
    SetTickSource([this] { return now_; });
}

TOffscreenHost::~TOffscreenHost() {
    ResetWindowSystem();
    SetTickSource({});
    SetNowSource({});
    if (GetHost() == this) SetHost(nullptr);
}

void TOffscreenHost::SetWallClock(TDateTime At) {
    const uint32_t startTick = now_;
    SetNowSource([this, At, startTick] { return At + double(uint32_t(now_ - startTick)) / 86400000.0; });
}

void TOffscreenHost::SetScreenSize(int Width, int Height) { screen_ = {std::max(1, Width), std::max(1, Height)}; }

TSurface TOffscreenHost::Screenshot() const {
    TSurface s(screen_.cx, screen_.cy);
    s.Fill(s.BoundsRect(), ColorToPixel(DesktopColor));
    ComposeScreen(s);
    return s;
}

uint32_t TOffscreenHost::Pixel(int X, int Y) const {
    // Topmost window first, so a single pixel does not compose the whole desktop.
    std::vector<HWND> visible = GetVisibleTopLevelWindows();
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        TRect r = GetWindowBounds(*it);
        if (r.Contains({X, Y})) return GetWindowSurface(*it)->Pixel(X - r.Left, Y - r.Top);
    }
    if (X < 0 || Y < 0 || X >= screen_.cx || Y >= screen_.cy) return 0;
    return ColorToPixel(DesktopColor);
}

void TOffscreenHost::SavePng(const std::string& Path) const { Screenshot().SavePng(Path); }

void TOffscreenHost::Pump() {
    if (AutoPump) RunMessagePump();
}

bool TOffscreenHost::ProcessMessages() { return RunMessagePump(); }

void TOffscreenHost::Advance(uint32_t Ms) {
    const uint32_t target = now_ + Ms;
    if (!AutoPump) {   // only time passes; the test pumps itself
        now_ = target;
        return;
    }
    Pump();
    // Each due time on the way, in order; a bound keeps a 1 ms timer from
    // turning a long advance into an endless one.
    for (int guard = 0; guard < 1000000; ++guard) {
        uint32_t next = 0;
        if (!NextTimerDue(next)) break;
        const int32_t untilNext = int32_t(next - now_), untilTarget = int32_t(target - now_);
        if (untilNext > untilTarget) break;
        if (untilNext > 0) now_ = next;
        const uint32_t before = now_;
        RunMessagePump();
        uint32_t again = 0;
        // Nothing fired although a timer is due (it was not ours to take): stop.
        if (NextTimerDue(again) && int32_t(again - before) <= 0) break;
    }
    now_ = target;
    Pump();
}

void TOffscreenHost::SyncModifiers(TShiftState Shift) {
    struct Mod {
        TShiftStateItem item;
        WORD vk;
    };
    for (Mod m : {Mod{ssShift, VK_SHIFT}, Mod{ssCtrl, VK_CONTROL}, Mod{ssAlt, VK_MENU}}) {
        const bool want = Shift.Contains(m.item);
        const bool down = GetAsyncKeyState(m.vk) < 0;
        if (want != down) QueueKey(m.vk, want);
    }
}

void TOffscreenHost::MouseMove(int X, int Y, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueMouseMove({X, Y});
    Pump();
}

void TOffscreenHost::MouseDown(int X, int Y, TMouseButton Button, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueMouseButton({X, Y}, Button, true);
    Pump();
}

void TOffscreenHost::MouseUp(int X, int Y, TMouseButton Button, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueMouseButton({X, Y}, Button, false);
    Pump();
}

void TOffscreenHost::Click(int X, int Y, TMouseButton Button, TShiftState Shift) {
    MouseMove(X, Y, Shift);
    MouseDown(X, Y, Button, Shift);
    MouseUp(X, Y, Button, Shift);
}

void TOffscreenHost::DoubleClick(int X, int Y, TShiftState Shift) {
    Click(X, Y, mbLeft, Shift);
    MouseDown(X, Y, mbLeft, Shift);
    MouseUp(X, Y, mbLeft, Shift);
}

void TOffscreenHost::Wheel(int X, int Y, int Delta, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueMouseWheel({X, Y}, Delta);
    Pump();
}

void TOffscreenHost::KeyDown(WORD Key, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueKey(Key, true);
    Pump();
}

void TOffscreenHost::KeyUp(WORD Key, TShiftState Shift) {
    SyncModifiers(Shift);
    QueueKey(Key, false);
    Pump();
}

void TOffscreenHost::PressKey(WORD Key, TShiftState Shift) {
    KeyDown(Key, Shift);
    KeyUp(Key, Shift);
}

void TOffscreenHost::Char(vcl::Char Character) {
    QueueChar(Character);
    Pump();
}

void TOffscreenHost::Type(const String& Text) {
    // With the pump on, characters go in batches: every message taken scans
    // the input ahead of what its handling posts, so one queue of a long line
    // would cost the square of its length. bench_input's BM_TypeLongLine.
    constexpr size_t kTypeBatch = 64;
    size_t queued = 0;
    for (vcl::Char c : Utf8ToUtf32(Text)) {
        QueueChar(c);
        if (AutoPump && ++queued % kTypeBatch == 0) Pump();
    }
    Pump();
}

void TOffscreenHost::ReleaseModifiers() {
    SyncModifiers({});
    Pump();
}

void TOffscreenHost::Beep(UINT Type) {
    (void)Type;
    ++beeps_;
}

bool TOffscreenHost::WaitForInput() {
    if (!MessageBoxAnswers.empty()) {
        const int answer = MessageBoxAnswers.front();
        MessageBoxAnswers.pop_front();
        const HWND active = GetActiveWindow();
        if (active) PostMessage(active, WM_COMMAND, WPARAM(answer), 0);
        return active != 0;
    }
    if (!ModalInput.empty()) {
        std::function<void()> step = std::move(ModalInput.front());
        ModalInput.pop_front();
        step();
        return true;
    }
    return InputSource && InputSource();
}

} // namespace vcl
