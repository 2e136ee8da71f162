// Render scripts: the commands each line gives, the message of each bad line
// (file and line number), and playing a script on a plain window of the
// offscreen host (client coordinates, modifiers, the clock, shots).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "apps/crossweft/Script.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/win.h"

namespace viewer {
namespace {

using namespace vcl;

TScriptCommand Cmd(TScriptOp Op, int Line) {
    TScriptCommand c;
    c.Op = Op;
    c.Line = Line;
    return c;
}
TScriptCommand At(TScriptOp Op, int Line, int X, int Y) {
    TScriptCommand c = Cmd(Op, Line);
    c.X = X;
    c.Y = Y;
    return c;
}

TEST(ViewerScript, EachCommandParses) {
    std::vector<TScriptCommand> expected;
    expected.push_back(At(TScriptOp::Move, 1, 10, 20));
    expected.push_back(At(TScriptOp::Click, 2, -5, 0));
    expected.push_back(At(TScriptOp::DblClick, 3, 100000, -100000));
    TScriptCommand d = At(TScriptOp::Drag, 4, 1, 2);
    d.X2 = 3, d.Y2 = 4;
    expected.push_back(d);
    TScriptCommand w = At(TScriptOp::Wheel, 5, 7, 8);
    w.Notches = -3;
    w.Shift = {ssShift};
    expected.push_back(w);
    TScriptCommand k = Cmd(TScriptOp::Key, 6);
    k.Key = VK_RETURN;
    expected.push_back(k);
    k = Cmd(TScriptOp::Key, 7);
    k.Key = 'C';
    k.Shift = {ssCtrl, ssShift, ssAlt};
    expected.push_back(k);
    TScriptCommand t = Cmd(TScriptOp::Type, 8);
    t.Text = "Zoë  and # friends";
    expected.push_back(t);
    TScriptCommand wt = Cmd(TScriptOp::Wait, 9);
    wt.Ms = 600;
    expected.push_back(wt);
    TScriptCommand s = Cmd(TScriptOp::Shot, 12);
    s.Text = "out dir/step 1.PNG";
    expected.push_back(s);
    s = Cmd(TScriptOp::Close, 13);
    expected.push_back(s);

    const std::string text =
        "move 10 20\n"
        "CLICK -5 +0\n"
        "  dblclick\t100000 -100000  \n"
        "drag 1 2 3 4\n"
        "wheel 7 8 -3 shift\n"
        "key enter\n"
        "key c alt Shift CTRL\r\n"
        "type   Zoë  and # friends  \n"
        "wait 600\n"
        "\n"
        "   # a comment\n"
        "shot out dir/step 1.PNG\n"
        "Close";   // no newline at the end
    EXPECT_EQ(ParseScript(text, "s.txt"), expected);
    EXPECT_TRUE(ParseScript("", "s.txt").empty());
    EXPECT_TRUE(ParseScript("\n\n# only comments\n", "s.txt").empty());
}

TEST(ViewerScript, KeyNames) {
    struct Case {
        const char* name;
        WORD vk;
    };
    const Case cases[] = {
        {"Enter", VK_RETURN}, {"return", VK_RETURN}, {"ESC", VK_ESCAPE}, {"escape", VK_ESCAPE},
        {"Tab", VK_TAB},      {"backspace", VK_BACK}, {"del", VK_DELETE}, {"Insert", VK_INSERT},
        {"home", VK_HOME},    {"End", VK_END},       {"PgUp", VK_PRIOR}, {"pagedown", VK_NEXT},
        {"up", VK_UP},        {"Down", VK_DOWN},     {"left", VK_LEFT},  {"RIGHT", VK_RIGHT},
        {"space", VK_SPACE},  {"a", 'A'},            {"Z", 'Z'},         {"0", '0'},
        {"9", '9'},           {"F1", VK_F1},         {"f12", VK_F12},    {"F13", 0},
        {"F0", 0},            {"F", 'F'},              {"f01", VK_F1},     {"ctrl", VK_CONTROL},
        {"é", 0},             {"-", 0},              {"enterx", 0},      {"", 0},
        {"numpad7", VK_NUMPAD7}, {"Add", VK_ADD},    {"apps", VK_APPS},  {"PGDN", VK_NEXT},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeOfName(c.name), c.vk) << c.name;
}

TEST(ViewerScript, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1 2", "s.txt:1: unknown command 'jump' (move, click, dblclick, drag, wheel, key, type, wait, shot, close)"},
        {"close now", "s.txt:1: close takes no arguments"},
        {"\n\n# c\nclick 1", "s.txt:4: click takes 2 arguments (X Y), got 1"},
        {"move 1 2 3", "s.txt:1: move takes 2 arguments (X Y), got 3"},
        {"dblclick", "s.txt:1: dblclick takes 2 arguments (X Y), got 0"},
        {"drag 1 2 3", "s.txt:1: drag takes 4 arguments (X1 Y1 X2 Y2), got 3"},
        {"wheel 1 2", "s.txt:1: wheel takes 3 arguments (X Y N) and up to three modifiers (ctrl, shift, alt), got 2"},
        {"wheel 1 2 3 hyper", "s.txt:1: unknown modifier 'hyper' (ctrl, shift or alt)"},
        {"wait", "s.txt:1: wait takes 1 argument (MS), got 0"},
        {"wait 1 2", "s.txt:1: wait takes 1 argument (MS), got 2"},
        {"click 1 x", "s.txt:1: bad number 'x' for Y"},
        {"click 1.5 2", "s.txt:1: bad number '1.5' for X"},
        {"click 0x10 2", "s.txt:1: bad number '0x10' for X"},
        {"click - 2", "s.txt:1: bad number '-' for X"},
        {"click 1 2px", "s.txt:1: bad number '2px' for Y"},
        {"drag 1 2 3 four", "s.txt:1: bad number 'four' for Y2"},
        {"click 100001 0", "s.txt:1: X 100001 is out of range (-100000 to 100000)"},
        {"click 0 99999999999999", "s.txt:1: bad number '99999999999999' for Y"},
        {"wait -1", "s.txt:1: MS -1 is out of range (0 to 3600000)"},
        {"wait 3600001", "s.txt:1: MS 3600001 is out of range (0 to 3600000)"},
        {"wait soon", "s.txt:1: bad number 'soon' for MS"},
        {"wheel 1 2 0", "s.txt:1: wheel needs a non-zero number of notches"},
        {"wheel 1 2 101", "s.txt:1: N 101 is out of range (-100 to 100)"},
        {"key", "s.txt:1: key takes a key name and up to three modifiers (ctrl, shift, alt), got 0 arguments"},
        {"key a ctrl shift alt ctrl", "s.txt:1: key takes a key name and up to three modifiers (ctrl, shift, alt), got 5 arguments"},
        {"key Foo", "s.txt:1: unknown key name 'Foo'"},
        {"key a meta", "s.txt:1: unknown modifier 'meta' (ctrl, shift or alt)"},
        {"key a ctrl Ctrl", "s.txt:1: modifier 'ctrl' given twice"},
        {"type", "s.txt:1: type needs the text to type"},
        {"type   \t", "s.txt:1: type needs the text to type"},
        {"shot", "s.txt:1: shot needs a file name (FILE.png)"},
        {"shot out.jpg", "s.txt:1: shot file 'out.jpg' must end in .png"},
        {"shot .png", "s.txt:1: shot file '.png' must end in .png"},
        {"move 1 2\nclick 3 4\nwait 5\nbogus", "s.txt:4: unknown command 'bogus' (move, click, dblclick, drag, wheel, key, type, wait, shot, close)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseScript(c.text, "s.txt");
            ADD_FAILURE() << "accepted";
        } catch (const EScriptError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    try {
        ParseScript(std::string_view("move 1 2\ntype a\0b\n", 19), "s.txt");
        ADD_FAILURE() << "accepted a NUL byte";
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message, "s.txt:2: the line holds a NUL byte");
    }
}

TEST(ViewerScript, LoadScriptReadsTheFileAndNamesIt) {
    const std::filesystem::path dir = std::filesystem::path(CW_BUILD_DIR) / "apps-tests";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "load.txt").string();
    std::ofstream(path) << "# two lines\nwait 5\nclick 1 two\n";
    try {
        LoadScript(path);
        ADD_FAILURE() << "accepted";
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message, path + ":3: bad number 'two' for Y");
    }
    try {
        LoadScript((dir / "missing.txt").string());
        ADD_FAILURE() << "read a missing file";
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message, (dir / "missing.txt").string() + ": cannot read the script file");
    }
}

// A captioned top-level window that logs its input in client coordinates.
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(400, 300);
        TCreateWindowParams p;
        p.Caption = "script";
        p.Style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
        p.ClassStyle = CS_DBLCLKS;
        p.X = 30, p.Y = 20, p.Width = 200, p.Height = 150;
        p.Background = clWhite;
        p.WndProc = [this](TMessage& m) { Log(m); };
        window = CreateWindowEx(p);
        SetFocus(window);
        host->ProcessMessages();
        log.clear();
    }
    void TearDown() override {
        host.reset();
        ResetWindowSystem();
    }

    void Log(TMessage& m) {
        auto xy = [&] { return std::to_string(SHORT(m.LParamLo())) + "," + std::to_string(SHORT(m.LParamHi())); };
        auto mods = [] {
            std::string s;
            if (GetKeyState(VK_CONTROL) < 0) s += "+ctrl";
            if (GetKeyState(VK_SHIFT) < 0) s += "+shift";
            if (GetKeyState(VK_MENU) < 0) s += "+alt";
            return s;
        };
        switch (m.Msg) {
        case WM_NCCREATE: window = reinterpret_cast<TCreateStruct*>(m.LParam)->Handle; break;
        case WM_MOUSEMOVE: lastMove = xy(); ++moves; break;
        case WM_LBUTTONDOWN: log.push_back("down " + xy()); break;
        case WM_LBUTTONUP: log.push_back("up " + xy()); break;
        case WM_LBUTTONDBLCLK: log.push_back("dbl " + xy()); break;
        case WM_MOUSEWHEEL: log.push_back("wheel " + std::to_string(GET_WHEEL_DELTA_WPARAM(m.WParam))); break;
        case WM_KEYDOWN:
            if (m.WParam != VK_CONTROL && m.WParam != VK_SHIFT && m.WParam != VK_MENU)
                log.push_back("key " + std::to_string(m.WParam) + mods());
            break;
        case WM_SYSKEYDOWN:
            if (m.WParam != VK_MENU) log.push_back("syskey " + std::to_string(m.WParam) + mods());
            break;
        case WM_CHAR: log.push_back("char " + std::to_string(m.WParam) + mods()); break;
        case WM_TIMER: log.push_back("timer at " + std::to_string(GetTickCount())); break;
        default: break;
        }
        m.Result = DefWindowProc(window, m.Msg, m.WParam, m.LParam);
    }

    std::unique_ptr<TOffscreenHost> host;
    HWND window = 0;
    std::vector<std::string> log;
    std::string lastMove;
    int moves = 0;
};

TEST_F(ScriptRunTest, InputArrivesInClientCoordinates) {
    RunScript(ParseScript("move 5 6\nclick 10 20\nwait 1000\ndblclick 40 30\nwheel 1 1 -2", "s.txt"), *host, window, "s.txt");
    EXPECT_EQ(lastMove, "1,1");
    const std::vector<std::string> expected = {"down 10,20", "up 10,20", "down 40,30", "up 40,30",
                                               "dbl 40,30",  "up 40,30", "wheel -240"};
    EXPECT_EQ(log, expected);
}

TEST_F(ScriptRunTest, DragMovesThroughTheWayBetween) {
    RunScript(ParseScript("drag 10 10 90 50", "s.txt"), *host, window, "s.txt");
    EXPECT_EQ(log, (std::vector<std::string>{"down 10,10", "up 90,50"}));
    EXPECT_EQ(lastMove, "90,50");
    EXPECT_GE(moves, 8);
}

TEST_F(ScriptRunTest, KeysCarryTheirModifiersAndTypingDoesNot) {
    RunScript(ParseScript("key Down\nkey a ctrl shift\ntype hé\nkey F4 alt", "s.txt"), *host, window, "s.txt");
    // Ctrl+A also translates to the control character 1, as the system does.
    const std::vector<std::string> expected = {
        "key " + std::to_string(VK_DOWN), "key 65+ctrl+shift", "char 1+ctrl+shift", "char 104", "char 233",
        "syskey " + std::to_string(VK_F4) + "+alt"};
    EXPECT_EQ(log, expected);
    EXPECT_GE(GetKeyState(VK_MENU), 0) << "alt stays down after the script";
}

TEST_F(ScriptRunTest, WaitFiresTimersOnTheVirtualClock) {
    SetTimer(window, 7, 300);
    const uint32_t start = GetTickCount();
    RunScript(ParseScript("wait 299\nwait 1\nwait 650", "s.txt"), *host, window, "s.txt");
    EXPECT_EQ(log, (std::vector<std::string>{"timer at " + std::to_string(start + 300),
                                             "timer at " + std::to_string(start + 600),
                                             "timer at " + std::to_string(start + 900)}));
    EXPECT_EQ(GetTickCount(), start + 950);
}

TEST_F(ScriptRunTest, ShotWritesTheScreenAndAFailureNamesTheLine) {
    const std::filesystem::path dir = std::filesystem::path(CW_BUILD_DIR) / "apps-tests";
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "script-shot.png").string();
    std::filesystem::remove(shot);
    RunScript(ParseScript("shot " + shot, "s.txt"), *host, window, "s.txt");
    std::ifstream in(shot, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TSurface picture = DecodePng(bytes.data(), bytes.size());
    EXPECT_TRUE(picture == host->Screenshot());
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 300);

    const std::string bad = (dir / "no such dir" / "x.png").string();
    try {
        RunScript(ParseScript("wait 1\nshot " + bad + "\nclick 1 1", "s.txt"), *host, window, "s.txt");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const EScriptRunError& e) {
        EXPECT_EQ(e.Message.rfind("s.txt:2: ", 0), 0u) << e.Message;
    }
    EXPECT_TRUE(log.empty()) << "the line after the failure ran";
}

TEST_F(ScriptRunTest, AnExceptionFromTheWindowStopsTheScriptAtItsLine) {
    TCreateWindowParams p;
    p.Style = WS_POPUP | WS_VISIBLE;
    p.X = 250, p.Y = 200, p.Width = 50, p.Height = 50;
    auto self = std::make_shared<HWND>(0);
    p.WndProc = [self](TMessage& m) {
        if (m.Msg == WM_NCCREATE) *self = reinterpret_cast<TCreateStruct*>(m.LParam)->Handle;
        if (m.Msg == WM_LBUTTONDOWN) throw Exception("refused");
        m.Result = DefWindowProc(*self, m.Msg, m.WParam, m.LParam);
    };
    HWND thrower = CreateWindowEx(p);
    try {
        RunScript(ParseScript("move 0 0\nclick 10 10\nclick 10 10", "s.txt"), *host, thrower, "s.txt");
        ADD_FAILURE() << "the exception was swallowed";
    } catch (const EScriptRunError& e) {
        EXPECT_EQ(e.Message, "s.txt:2: refused");
    }
}

} // namespace
} // namespace viewer
