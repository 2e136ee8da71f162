// Test windows that log what they receive, on an offscreen host.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "vcl/graphics/Gdi.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/win.h"

namespace vcl::test {

// A window whose procedure logs every message, lets the test intercept it
// (OnMessage returns true when it handled the message), and otherwise paints
// its client area in Color and passes the rest to DefWindowProc.
struct TTestWindow {
    HWND Handle = 0;
    TColor Color = clWhite;
    std::vector<TMessage> Log;
    std::vector<TRect> PaintRects;   // rcPaint of every WM_PAINT
    std::function<bool(TMessage&)> OnMessage;

    int Count(UINT msg) const {
        int n = 0;
        for (const TMessage& m : Log) n += m.Msg == msg;
        return n;
    }
    const TMessage* Last(UINT msg) const {
        for (auto it = Log.rbegin(); it != Log.rend(); ++it)
            if (it->Msg == msg) return &*it;
        return nullptr;
    }
    // The messages received, filtered to those in `only` (all when empty).
    std::vector<UINT> Sequence(std::initializer_list<UINT> only = {}) const {
        std::vector<UINT> out;
        for (const TMessage& m : Log)
            if (only.size() == 0 || std::find(only.begin(), only.end(), m.Msg) != only.end()) out.push_back(m.Msg);
        return out;
    }
    void Clear() {
        Log.clear();
        PaintRects.clear();
    }

    void Proc(TMessage& m) {
        if (m.Msg == WM_NCCREATE) Handle = reinterpret_cast<const TCreateStruct*>(m.LParam)->Handle;
        Log.push_back(m);
        if (OnMessage && OnMessage(m)) return;
        if (m.Msg == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(Handle, ps);
            PaintRects.push_back(ps.rcPaint);
            TRect client;
            GetClientRect(Handle, client);
            HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
            FillRect(dc, client, b);
            DeleteObject(b);
            EndPaint(Handle, ps);
            return;
        }
        m.Result = DefWindowProc(Handle, m.Msg, m.WParam, m.LParam);
    }
};

// The fixture: an 800 x 600 offscreen desktop and helpers that create windows.
class WinTest : public ::testing::Test {
protected:
    TOffscreenHost host{800, 600};
    std::vector<std::unique_ptr<TTestWindow>> windows;

    TTestWindow& Make(TCreateWindowParams p, TColor color = clWhite) {
        auto w = std::make_unique<TTestWindow>();
        w->Color = color;
        TTestWindow* raw = w.get();
        p.WndProc = [raw](TMessage& m) { raw->Proc(m); };
        windows.push_back(std::move(w));
        HWND h = CreateWindowEx(p);
        EXPECT_NE(h, HWND(0));
        EXPECT_EQ(raw->Handle, h);
        return *raw;
    }
    // A visible top-level window at screen (x, y).
    TTestWindow& TopLevel(int x, int y, int w, int h, DWORD style = WS_POPUP, DWORD exStyle = 0,
                          HWND owner = 0, TColor color = clWhite) {
        TCreateWindowParams p;
        p.Style = style | WS_VISIBLE;
        p.ExStyle = exStyle;
        p.ClassStyle = CS_DBLCLKS;
        p.X = x, p.Y = y, p.Width = w, p.Height = h;
        p.WndParent = owner;
        return Make(p, color);
    }
    // A visible child at (x, y) of parent's client area.
    TTestWindow& Child(HWND parent, int x, int y, int w, int h, DWORD style = 0, DWORD exStyle = 0,
                       TColor color = clWhite) {
        TCreateWindowParams p;
        p.Style = WS_CHILD | WS_VISIBLE | style;
        p.ExStyle = exStyle;
        p.ClassStyle = CS_DBLCLKS;
        p.X = x, p.Y = y, p.Width = w, p.Height = h;
        p.WndParent = parent;
        return Make(p, color);
    }
    void TearDown() override {
        EXPECT_EQ(CheckWindowTree(), "");
        ResetWindowSystem();
    }
};

} // namespace vcl::test
