// System.cpp: the installed host (and the null host used without one),
// system metrics, beeps, message boxes and the clipboard.
#include "vcl/win/Windows.h"

#include <algorithm>
#include <iostream>

#include "vcl/win/WinInternal.h"

namespace vcl {

using namespace win;

namespace {

// Answers when no host is installed: a screen for measuring and placing, an
// in-memory clipboard, nothing shown.
class TNullHost final : public THost {
public:
    TSize GetScreenSize() const override { return {1024, 768}; }
    String GetClipboardText() override { return clipboard_; }
    void SetClipboardText(const String& Text) override { clipboard_ = Text; }

private:
    String clipboard_;
};

TNullHost& NullHost() {
    static TNullHost host;
    return host;
}

} // namespace

namespace win {

THost& Host() {
    THost* h = Sys().host;
    return h ? *h : NullHost();
}

} // namespace win

void SetHost(THost* Host) { Sys().host = Host; }

namespace {
TMessagePump& Pump() {
    static TMessagePump pump;
    return pump;
}
} // namespace

void SetMessagePump(TMessagePump P) { Pump() = std::move(P); }

bool RunMessagePump() {
    if (Pump()) {
        TMessagePump p = Pump();   // the pump may replace itself
        return p();
    }
    return ProcessPendingMessages();
}

THost* GetHost() { return &win::Host(); }

// Classic metrics at 96 DPI.
int GetSystemMetrics(int nIndex) {
    const TSize screen = Host().GetScreenSize();
    switch (nIndex) {
    case SM_CXSCREEN: return screen.cx;
    case SM_CYSCREEN: return screen.cy;
    case SM_CXVSCROLL: return 16;
    case SM_CYHSCROLL: return 16;
    case SM_CYVSCROLL: return 16;
    case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: return 16;
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CYSMCAPTION: return 15;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return screen.cx;
    case SM_CYFULLSCREEN: return screen.cy - 19;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT: return 1;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_SWAPBUTTON: return 0;
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return Sys().doubleClickTime; }

bool SetDoubleClickTime(UINT uInterval) {
    Sys().doubleClickTime = uInterval ? uInterval : 500;
    return true;
}

void Beep() { Host().Beep(MB_OK); }

bool MessageBeep(UINT uType) {
    Host().Beep(uType);
    return true;
}

namespace {
TMessageBoxProc gMessageBoxProc = nullptr;
}

void SetMessageBoxProc(TMessageBoxProc Proc) { gMessageBoxProc = Proc; }

int MessageBox(HWND hWnd, const String& Text, const String& Caption, UINT uType) {
    if (gMessageBoxProc) return gMessageBoxProc(hWnd, Text, Caption, uType);
    const int answer = MessageBoxSafeAnswer(uType);
    std::cerr << Caption << ": " << Text << " [no dialog to ask; answered " << answer << "]\n";
    return answer;
}

std::vector<int> MessageBoxButtons(UINT uType) {
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxEscapeAnswer(UINT uType) {
    const std::vector<int> buttons = MessageBoxButtons(uType);
    for (int id : {IDCANCEL, IDNO, IDOK})
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) return id;
    return buttons.front();
}

int MessageBoxSafeAnswer(UINT uType) {
    const std::vector<int> buttons = MessageBoxButtons(uType);
    const size_t given = (uType & MB_DEFMASK) >> 8;   // 0: MB_DEFBUTTON1 or nothing said
    if (given > 0 && given < buttons.size()) return buttons[given];
    return MessageBoxEscapeAnswer(uType);
}

String GetClipboardText() { return Host().GetClipboardText(); }

void SetClipboardText(const String& Text) { Host().SetClipboardText(Text); }

} // namespace vcl
