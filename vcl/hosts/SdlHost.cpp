// SdlHost.cpp: the SDL2 host (see SdlHost.h).
//
//   Run -> ProcessEvents -> HandleEvent (SDL -> Queue*) -> RunMessagePump -> Present
//                        -> WaitForInput (SDL_WaitEventTimeout until the next timer)
//   Present: visible top-level windows -> SDL windows (create, place, stack, upload)
#include "vcl/hosts/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "vcl/win/Windows.h"

namespace vcl {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    WORD vk;
};

constexpr KeyPair kKeys[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},       {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},       {SDLK_UP, VK_UP},             {SDLK_DOWN, VK_DOWN},
    {SDLK_HOME, VK_HOME},         {SDLK_END, VK_END},           {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_INSERT, VK_INSERT},     {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_LSHIFT},     {SDLK_RSHIFT, VK_RSHIFT},     {SDLK_LCTRL, VK_LCONTROL},
    {SDLK_RCTRL, VK_RCONTROL},    {SDLK_LALT, VK_LMENU},        {SDLK_RALT, VK_RMENU},
    {SDLK_LGUI, VK_LWIN},         {SDLK_RGUI, VK_RWIN},         {SDLK_APPLICATION, VK_APPS},
    {SDLK_CAPSLOCK, VK_CAPITAL},  {SDLK_NUMLOCKCLEAR, VK_NUMLOCK}, {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_PAUSE, VK_PAUSE},       {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_KP_0, VK_NUMPAD0},      {SDLK_KP_1, VK_NUMPAD1},      {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},      {SDLK_KP_4, VK_NUMPAD4},      {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},      {SDLK_KP_7, VK_NUMPAD7},      {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},      {SDLK_KP_PLUS, VK_ADD},       {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_DIVIDE, VK_DIVIDE}, {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_SEMICOLON, VK_OEM_1},   {SDLK_EQUALS, VK_OEM_PLUS},   {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},   {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},   {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7},
};

SDL_SystemCursor SystemCursorOf(TCursor shape) {
    switch (shape) {
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crHourGlass: case crSQLWait: return SDL_SYSTEM_CURSOR_WAIT;
    case crAppStart: return SDL_SYSTEM_CURSOR_WAITARROW;
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeWE: case crVSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crSizeNS: case crHSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case crNo: case crNoDrop: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

bool IsPopup(HWND h) {
    const LPARAM ex = GetWindowLong(h, GWL_EXSTYLE);
    return (ex & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW)) != 0 || (GetWindowLong(h, GWL_STYLE) & WS_CHILD) != 0;
}

} // namespace

WORD SdlKeyToVirtualKey(int SdlKey) {
    if (SdlKey >= SDLK_a && SdlKey <= SDLK_z) return WORD('A' + (SdlKey - SDLK_a));
    if (SdlKey >= SDLK_0 && SdlKey <= SDLK_9) return WORD('0' + (SdlKey - SDLK_0));
    if (SdlKey >= SDLK_F1 && SdlKey <= SDLK_F12) return WORD(VK_F1 + (SdlKey - SDLK_F1));
    for (const KeyPair& k : kKeys)
        if (k.sdl == SdlKey) return k.vk;
    return 0;
}

namespace {

// SDL's drivers that show nothing anyone can see: SDL falls back to them when
// no display answers, and a window there would run unseen.
bool IsInvisibleDriver(const char* Name) {
    const String name = Name ? Name : "";
    return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

// Starts SDL video on a display someone can see; "" or why not (then stopped again).
String StartVisibleVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return String("SDL video is not available: ") + SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!IsInvisibleDriver(driver)) return String();
    const char* display = std::getenv("DISPLAY");
    String why = display && *display ? String("DISPLAY=") + display + " names no X server SDL could open"
                                     : String("DISPLAY is not set");
    why += String("; SDL fell back to its '") + (driver ? driver : "") + "' driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return why;
}

} // namespace

int TSdlHost::DisplayPixelsPerInch() const {
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0 || !(dpi >= 48 && dpi <= 480)) return 96;
    return int(dpi + 0.5f);
}

bool TSdlHost::VideoAvailable(String* Why) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !IsInvisibleDriver(SDL_GetCurrentVideoDriver());
    const String why = StartVisibleVideo();
    if (!why.empty()) {
        if (Why) *Why = why;
        return false;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

TSdlHost::TSdlHost() {
    // The close button is the window's WM_CLOSE, which may refuse (a form asks
    // first); SDL must not also end the program when it was the last window.
    // Signals (SIGINT, SIGTERM) still arrive as SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const String why = StartVisibleVideo();
    if (!why.empty()) throw Exception(why);
    SDL_StartTextInput();
    SetHost(this);
}

TSdlHost::~TSdlHost() {
    ResetWindowSystem();
    for (auto& [h, s] : shown_)
        if (s.window) SDL_DestroyWindow(s.window);
    shown_.clear();
    for (auto& [shape, c] : cursors_) SDL_FreeCursor(c);
    if (GetHost() == this) SetHost(nullptr);
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TSize TSdlHost::GetScreenSize() const {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0) return {1024, 768};
    return {r.w, r.h};
}

void TSdlHost::TopLevelChanged(HWND hWnd) {
    auto it = shown_.find(hWnd);
    if (it != shown_.end()) it->second.dirty = true;
}

void TSdlHost::SurfaceChanged(HWND hWnd, const TRect& Rect) {
    (void)Rect;
    auto it = shown_.find(hWnd);
    if (it != shown_.end()) it->second.dirty = true;
}

void TSdlHost::CursorChanged(TCursor Shape) {
    if (Shape == crNone) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SystemCursor id = SystemCursorOf(Shape);
    SDL_Cursor*& c = cursors_[int(id)];
    if (!c) c = SDL_CreateSystemCursor(id);
    if (c) SDL_SetCursor(c);
}

void TSdlHost::CaptureChanged(HWND hWnd) { SDL_CaptureMouse(hWnd ? SDL_TRUE : SDL_FALSE); }

void TSdlHost::Beep(UINT Type) {
    (void)Type;
    ++beeps_;
}

String TSdlHost::GetClipboardText() {
    char* text = SDL_GetClipboardText();
    String out = text ? text : "";
    SDL_free(text);
    return out;
}

void TSdlHost::SetClipboardText(const String& Text) { SDL_SetClipboardText(Text.c_str()); }

HWND TSdlHost::HwndOfWindowId(uint32_t id) const {
    for (const auto& [h, s] : shown_)
        if (s.window && SDL_GetWindowID(s.window) == id) return h;
    return 0;
}

TPoint TSdlHost::ToScreen(uint32_t windowId, int x, int y) const {
    HWND h = HwndOfWindowId(windowId);
    auto it = shown_.find(h);
    if (it == shown_.end()) return {x, y};
    return {it->second.placed.Left + x, it->second.placed.Top + y};
}

// SDL knows the real modifier state; a key released while another program had
// the keyboard would otherwise stay down for GetKeyState.
void TSdlHost::SyncModifiers() {
    const SDL_Keymod mod = SDL_GetModState();
    struct Mod {
        int mask;
        WORD vk;
    };
    for (Mod m : {Mod{KMOD_SHIFT, VK_SHIFT}, Mod{KMOD_CTRL, VK_CONTROL}, Mod{KMOD_ALT, VK_MENU}}) {
        const bool sdlDown = (mod & m.mask) != 0;
        if (!sdlDown && GetAsyncKeyState(m.vk) < 0) QueueKey(m.vk, false);
    }
}

void TSdlHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        lastMouse_ = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
        QueueMouseMove(lastMouse_);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        TMouseButton b = e.button.button == SDL_BUTTON_RIGHT ? mbRight
                         : e.button.button == SDL_BUTTON_MIDDLE ? mbMiddle
                                                                : mbLeft;
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
            e.button.button != SDL_BUTTON_MIDDLE)
            break;
        SyncModifiers();
        lastMouse_ = ToScreen(e.button.windowID, e.button.x, e.button.y);
        QueueMouseButton(lastMouse_, b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // A high-resolution wheel (or a touchpad) reports parts of a notch: they
        // go on as parts of WHEEL_DELTA, which the window that gets them adds up.
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        const int delta = int(std::lround(notches * WHEEL_DELTA));
        if (delta) QueueMouseWheel(lastMouse_, delta);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const WORD vk = SdlKeyToVirtualKey(e.key.keysym.sym);
        if (vk) QueueKey(vk, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        for (Char c : Utf8ToUtf32(e.text.text)) QueueChar(c);
        break;
    case SDL_WINDOWEVENT: {
        HWND h = HwndOfWindowId(e.window.windowID);
        if (!h) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: PostMessage(h, WM_CLOSE, 0, 0); break;
        case SDL_WINDOWEVENT_EXPOSED: shown_[h].dirty = true; break;
        case SDL_WINDOWEVENT_MOVED: {
            // Moved by the window manager: follow it.
            Shown& s = shown_[h];
            if (s.placed.Left != e.window.data1 || s.placed.Top != e.window.data2) {
                OffsetRect(s.placed, e.window.data1 - s.placed.Left, e.window.data2 - s.placed.Top);
                SetWindowPos(h, 0, e.window.data1, e.window.data2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!IsPopup(h) && GetActiveWindow() != h) SetActiveWindow(h);
            break;
        default: break;
        }
        break;
    }
    case SDL_QUIT:
        PostQuitMessage(0);
        break;
    default:
        break;
    }
}

void TSdlHost::Present() {
    const std::vector<HWND> visible = GetVisibleTopLevelWindows();
    // Windows that went away or were hidden.
    for (auto it = shown_.begin(); it != shown_.end();) {
        const bool alive = IsWindow(it->first);
        const bool isVisible = std::find(visible.begin(), visible.end(), it->first) != visible.end();
        if (!alive) {
            if (it->second.window) SDL_DestroyWindow(it->second.window);
            it = shown_.erase(it);
            continue;
        }
        if (!isVisible && it->second.visible) {
            SDL_HideWindow(it->second.window);
            it->second.visible = false;
        }
        ++it;
    }
    bool restack = visible != stack_;
    for (HWND h : visible) {
        Shown& s = shown_[h];
        TRect r;
        GetWindowRect(h, r);
        const int w = std::max(1, r.Width()), ht = std::max(1, r.Height());
        if (!s.window) {
            Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
            if (IsPopup(h)) flags |= SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_POPUP_MENU;
            s.window = SDL_CreateWindow(GetWindowText(h).c_str(), r.Left, r.Top, w, ht, flags);
            if (!s.window) continue;
            // A window shown while another is disabled is that one's modal
            // dialog: the window manager keeps it above its owner.
            if (!IsPopup(h))
                for (HWND other : visible)
                    if (other != h && !IsPopup(other) && !IsWindowEnabled(other) && shown_[other].window) {
                        SDL_SetWindowModalFor(s.window, shown_[other].window);
                        break;
                    }
            s.placed = r;
            s.dirty = true;
            restack = true;
        }
        if (s.placed != r) {
            if (s.placed.Left != r.Left || s.placed.Top != r.Top) SDL_SetWindowPosition(s.window, r.Left, r.Top);
            if (s.placed.Width() != r.Width() || s.placed.Height() != r.Height()) SDL_SetWindowSize(s.window, w, ht);
            s.placed = r;
            s.dirty = true;
        }
        if (!s.visible) {
            SDL_ShowWindow(s.window);
            s.visible = true;
            s.dirty = true;
            restack = true;
        }
    }
    if (restack) {
        for (HWND h : visible)
            if (shown_[h].window) SDL_RaiseWindow(shown_[h].window);
        stack_ = visible;
    }
    for (HWND h : visible) {
        Shown& s = shown_[h];
        if (!s.window || !s.dirty) continue;
        const TSurface* src = GetWindowSurface(h);
        SDL_Surface* dst = SDL_GetWindowSurface(s.window);
        if (!src || !dst) continue;
        const int w = std::min(src->Width(), dst->w), ht = std::min(src->Height(), dst->h);
        // Rows in screen order straight from the surface's row table: a surface
        // scrolled by rotating its rows is shown without being reordered first.
        if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
        if (dst->format->format == SDL_PIXELFORMAT_RGB888) {
            src->CopyRowsTo(static_cast<uint32_t*>(dst->pixels), size_t(dst->pitch) / 4, w, ht);
        } else {
            for (int y = 0; y < ht; ++y)
                SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_RGB888, src->Row(y), src->Stride() * 4, dst->format->format,
                                  static_cast<uint8_t*>(dst->pixels) + size_t(y) * size_t(dst->pitch), dst->pitch);
        }
        if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
        SDL_UpdateWindowSurface(s.window);
        s.dirty = false;
    }
}

SDL_Window* TSdlHost::WindowOf(HWND hWnd) const {
    auto it = shown_.find(hWnd);
    return it == shown_.end() || !it->second.visible ? nullptr : it->second.window;
}

bool TSdlHost::ProcessEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    const bool running = RunMessagePump();
    Present();
    return running;
}

bool TSdlHost::WaitForInput() {
    Present();
    uint32_t due = 0;
    int timeout = 1000;
    if (NextTimerDue(due)) timeout = std::clamp(int(int32_t(due - GetTickCount())), 0, 1000);
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeout)) {
        HandleEvent(e);
        while (SDL_PollEvent(&e)) HandleEvent(e);
    }
    return true;
}

int TSdlHost::Run() {
    for (;;) {
        if (!ProcessEvents()) {
            MSG m;
            PeekMessage(m, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
            return int(m.wParam);
        }
        if (GetVisibleTopLevelWindows().empty()) return 0;
        WaitForInput();
    }
}

} // namespace vcl
