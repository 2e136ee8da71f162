// The offscreen host's own services: screen size, the composed desktop and its
// PNG, the clock, clipboard, beeps, message boxes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "vcl/graphics/Codecs.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/win.h"

namespace vcl {
namespace {

HWND Solid(int x, int y, int w, int h, TColor color, DWORD exStyle = 0) {
    TCreateWindowParams p;
    p.Style = WS_POPUP | WS_VISIBLE;
    p.ExStyle = exStyle;
    p.X = x, p.Y = y, p.Width = w, p.Height = h;
    p.Background = color;   // DefWindowProc erases with it, then validates
    return CreateWindowEx(p);
}

TEST(OffscreenHost, ScreenSizeIsTheSystemMetric) {
    TOffscreenHost host(640, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    host.SetScreenSize(1280, 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(host.Screenshot().Width(), 1280);
}

TEST(OffscreenHost, DesktopComposesTopLevelWindowsInZOrder) {
    TOffscreenHost host(200, 100);
    Solid(10, 10, 50, 50, clRed);
    HWND blue = Solid(40, 20, 50, 50, clBlue);
    HWND top = Solid(0, 0, 20, 20, clLime, WS_EX_TOPMOST);
    host.ProcessMessages();
    EXPECT_EQ(host.Pixel(45, 30), ColorToPixel(clBlue));
    EXPECT_EQ(host.Pixel(15, 15), ColorToPixel(clLime));
    EXPECT_EQ(host.Pixel(150, 90), ColorToPixel(host.DesktopColor));
    SetWindowPos(blue, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(host.Pixel(45, 30), ColorToPixel(clRed));
    // The PNG holds the same pixels.
    const std::string path = std::string(CW_BUILD_DIR) + "/offscreen-host-desktop.png";
    host.SavePng(path);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TSurface back = DecodePng(bytes.data(), bytes.size());
    EXPECT_TRUE(back == host.Screenshot());
    (void)top;
}

TEST(OffscreenHost, ClockStartsWhereAskedAndOnlyAdvancesWhenTold) {
    TOffscreenHost host(100, 100, 5000);
    EXPECT_EQ(GetTickCount(), 5000u);
    host.ProcessMessages();
    EXPECT_EQ(GetTickCount(), 5000u);
    host.Advance(250);
    EXPECT_EQ(GetTickCount(), 5250u);
}

TEST(OffscreenHost, ClipboardBeepsAndMessageBoxes) {
    TOffscreenHost host;
    SetClipboardText("copied \xE2\x82\xAC");
    EXPECT_EQ(GetClipboardText(), "copied \xE2\x82\xAC");
    Beep();
    MessageBeep(MB_ICONERROR);
    EXPECT_EQ(host.BeepCount(), 2);
}

// What a modal loop gets when it waits: queued answers (WM_COMMAND to the
// active window), then the queued steps, then the input source, then nothing.
TEST(OffscreenHost, ModalInputComesInOrderAndThenEnds) {
    TOffscreenHost host;
    std::vector<String> log;
    HWND h = 0;
    TCreateWindowParams p;
    p.Style = WS_POPUP | WS_VISIBLE;
    p.Width = p.Height = 50;
    p.WndProc = [&](TMessage& m) {
        if (m.Msg == WM_NCCREATE) h = reinterpret_cast<const TCreateStruct*>(m.LParam)->Handle;
        if (m.Msg == WM_COMMAND) log.push_back("command " + std::to_string(m.WParam));
        m.Result = DefWindowProc(h, m.Msg, m.WParam, m.LParam);
    };
    CreateWindowEx(p);
    SetActiveWindow(h);
    host.MessageBoxAnswers = {IDNO};
    host.ModalInput.push_back([&] { log.push_back("step"); });
    int sourced = 0;
    host.InputSource = [&] { return ++sourced <= 1; };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(WaitMessage());
        ProcessPendingMessages();
    }
    EXPECT_FALSE(WaitMessage());
    EXPECT_EQ(log, (std::vector<String>{"command 7", "step"}));
    EXPECT_EQ(sourced, 2);
}

// Without the controls layer's dialog a box asks nobody: the answer is the safe one.
TEST(OffscreenHost, AMessageBoxWithoutADialogTakesTheSafeAnswer) {
    TOffscreenHost host;
    struct Case {
        UINT flags;
        int answer;
    };
    for (Case c : {Case{MB_OK, IDOK}, Case{MB_YESNO, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL},
                   Case{MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
                   Case{MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO}, Case{MB_ABORTRETRYIGNORE, IDABORT},
                   Case{MB_RETRYCANCEL | MB_DEFBUTTON1, IDCANCEL}, Case{MB_OKCANCEL | MB_DEFBUTTON4, IDCANCEL}})
        EXPECT_EQ(MessageBox(0, "Save?", "Grid", c.flags), c.answer) << std::hex << c.flags;
}

TEST(OffscreenHost, UninstallingRestoresTheNullHost) {
    {
        TOffscreenHost host(300, 200);
        Solid(0, 0, 10, 10, clRed);
        EXPECT_EQ(GetHost(), &host);
    }
    EXPECT_EQ(GetTopWindow(0), HWND(0)) << "windows went with the host";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(CheckWindowTree(), "");
}

} // namespace
} // namespace vcl
