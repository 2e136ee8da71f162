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
    host.MessageBoxAnswers = {IDNO};
    EXPECT_EQ(MessageBox(0, "Save?", "Grid", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "Done", "Grid", MB_OK), IDOK);
    EXPECT_EQ(host.MessageBoxLog, (std::vector<String>{"Grid: Save?", "Grid: Done"}));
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
