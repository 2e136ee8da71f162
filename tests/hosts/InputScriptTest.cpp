// Input scripts: each command reaches the windows as the host call would; a
// bad script is refused whole, naming the line.
#include <gtest/gtest.h>

#include "vcl/hosts/InputScript.h"
#include "vcl/win/win.h"

namespace vcl {
namespace {

struct Logged {
    HWND handle = 0;
    std::vector<TMessage> log;
    HWND Create(DWORD style, int x, int y, int w, int h, HWND parent) {
        TCreateWindowParams p;
        p.Style = style | WS_VISIBLE;
        p.ClassStyle = CS_DBLCLKS;
        p.X = x, p.Y = y, p.Width = w, p.Height = h;
        p.WndParent = parent;
        p.WndProc = [this](TMessage& m) {
            if (m.Msg == WM_NCCREATE) handle = reinterpret_cast<const TCreateStruct*>(m.LParam)->Handle;
            log.push_back(m);
            m.Result = DefWindowProc(handle, m.Msg, m.WParam, m.LParam);
        };
        return CreateWindowEx(p);
    }
    std::vector<std::pair<UINT, WPARAM>> Keys() const {
        std::vector<std::pair<UINT, WPARAM>> out;
        for (const TMessage& m : log)
            if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_SYSKEYDOWN) out.push_back({m.Msg, m.WParam});
        return out;
    }
    int Count(UINT msg) const {
        int n = 0;
        for (const TMessage& m : log) n += m.Msg == msg;
        return n;
    }
};

TEST(InputScript, DrivesTheWindows) {
    Logged form, edit;   // outlive the host, which destroys the windows
    TOffscreenHost host(400, 300);
    form.Create(WS_POPUP, 0, 0, 400, 300, 0);
    edit.Create(WS_CHILD, 10, 10, 100, 20, form.handle);
    SetFocus(edit.handle);
    SetTimer(edit.handle, 5, 100);
    RunInputScript(host, "# a small session\n"
                         "click 20 15\n"
                         "dblclick 30 15 shift\n"
                         "type hé there\r\n"
                         "key Return\n"
                         "key a ctrl\n"
                         "\n"
                         "key Down alt\n"
                         "wheel 50 50 -2\n"
                         "advance 250");
    EXPECT_EQ(edit.Count(WM_LBUTTONDOWN), 2);
    EXPECT_EQ(edit.Count(WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(edit.Count(WM_TIMER), 2);
    std::vector<std::pair<UINT, WPARAM>> chars;
    for (auto k : edit.Keys())
        if (k.first == WM_CHAR) chars.push_back(k);
    std::vector<std::pair<UINT, WPARAM>> expected = {{WM_CHAR, 'h'}, {WM_CHAR, 0xE9}, {WM_CHAR, ' '}, {WM_CHAR, 't'},
                                                     {WM_CHAR, 'h'}, {WM_CHAR, 'e'}, {WM_CHAR, 'r'}, {WM_CHAR, 'e'},
                                                     {WM_CHAR, 13},  {WM_CHAR, 1}};
    EXPECT_EQ(chars, expected);
    bool altDown = false;
    for (auto k : edit.Keys()) altDown |= k.first == WM_SYSKEYDOWN && k.second == VK_DOWN;
    EXPECT_TRUE(altDown);
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "modifiers are released after each line";
    const TMessage* wheel = nullptr;
    for (const TMessage& m : form.log)
        if (m.Msg == WM_MOUSEWHEEL) wheel = &m;
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->WParam), -240);
}

TEST(InputScript, BadScriptsAreRefusedWholeNamingTheLine) {
    Logged form;
    TOffscreenHost host(400, 300);
    form.Create(WS_POPUP, 0, 0, 400, 300, 0);
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"click 10 10\njump 1 2", "input script line 2: unknown command 'jump'"},
        {"click 10", "input script line 1: missing y"},
        {"move 10 ten", "input script line 1: y 'ten' is not a number"},
        {"click 1 1 left hyper", "input script line 1: unknown modifier 'hyper'"},
        {"\n\nkey NoSuchKey", "input script line 3: unknown key 'NoSuchKey'"},
        {"advance -5", "input script line 1: milliseconds must not be negative"},
        {"wheel 1 1 99999", "input script line 1: delta out of range"},
    };
    for (const Case& c : cases) {
        form.log.clear();
        try {
            RunInputScript(host, c.script);
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_EQ(form.Count(WM_LBUTTONDOWN) + form.Count(WM_MOUSEMOVE), 0) << "nothing ran: " << c.script;
    }
    EXPECT_EQ(VirtualKeyFromName("F11"), VK_F11);
    EXPECT_EQ(VirtualKeyFromName("numpad7"), VK_NUMPAD7);
    EXPECT_EQ(VirtualKeyFromName("pagedown"), VK_NEXT);
    EXPECT_EQ(VirtualKeyFromName("F13"), 0);
}

} // namespace
} // namespace vcl
