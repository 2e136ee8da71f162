// XScreen: what an X server shows, read back for comparison with the offscreen
// rendering. Needs Xlib (tests define CW_HAVE_X11 when pkg-config finds x11).
//
//   int mismatches = cwtest::WaitForScreen(x.Name, expected, [&] { host.ProcessEvents(); });
#pragma once

#ifdef CW_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "vcl/graphics/Surface.h"

namespace cwtest {

// The top-left Width x Height pixels of the root window as 0x00RRGGBB; false
// when the server cannot be reached.
inline bool GrabScreen(const std::string& DisplayName, int Width, int Height, vcl::TSurface& Out) {
    Display* d = XOpenDisplay(DisplayName.c_str());
    if (!d) return false;
    XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!img) {
        XCloseDisplay(d);
        return false;
    }
    Out.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) Out.SetPixel(x, y, uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    XCloseDisplay(d);
    return true;
}

// Mapping and drawing are asynchronous in the X server: pumps, reads the screen
// again until it equals Expected (at most about 2 s), and gives the number of
// differing pixels of the last look (-1 when the server could not be read).
// Shot receives that last look.
inline int WaitForScreen(const std::string& DisplayName, const vcl::TSurface& Expected,
                         const std::function<void()>& Pump, vcl::TSurface& Shot) {
    int mismatches = -1;
    for (int attempt = 0; attempt < 100 && mismatches != 0; ++attempt) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!GrabScreen(DisplayName, Expected.Width(), Expected.Height(), Shot)) return -1;
        mismatches = 0;
        for (int y = 0; y < Expected.Height(); ++y)
            for (int x = 0; x < Expected.Width(); ++x) mismatches += Shot.Pixel(x, y) != Expected.Pixel(x, y);
    }
    return mismatches;
}

} // namespace cwtest
#endif
