// The built viewer program, run as a user runs it: exit codes and messages,
// the rendered picture, a scripted edit landing in (a copy of) the database,
// and a real window under a private X server that closes with exit code 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "vcl/db/Sqlite.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/Colors.h"

#ifdef CW_HAVE_X11
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace viewer {
namespace {

using namespace vcl;
namespace fs = std::filesystem;

fs::path TestDir() {
    const fs::path dir = fs::path(CW_BUILD_DIR) / "apps-tests" / "program";
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TRun {
    int code = -1;   // exit code; -1 when it did not exit by itself
    std::string out, err;
};

// Starts the viewer with Args (stdout/stderr to files); returns its pid.
pid_t Start(const std::vector<std::string>& Args, const std::string& Tag) {
    const fs::path out = TestDir() / (Tag + ".out"), err = TestDir() / (Tag + ".err");
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        std::string exe = CW_VIEWER_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = Args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for the viewer to exit (killing it after 60 s so a hang fails the test
// instead of the whole run).
TRun Finish(pid_t Pid, const std::string& Tag) {
    TRun r;
    int status = 0;
    for (int i = 0; i < 6000; ++i) {
        if (waitpid(Pid, &status, WNOHANG) == Pid) {
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (r.code == -1 && kill(Pid, 0) == 0) {
        kill(Pid, SIGKILL);
        waitpid(Pid, &status, 0);
    }
    r.out = ReadAll(TestDir() / (Tag + ".out"));
    r.err = ReadAll(TestDir() / (Tag + ".err"));
    return r;
}

TRun Viewer(const std::vector<std::string>& Args, const std::string& Tag) { return Finish(Start(Args, Tag), Tag); }

TSurface LoadPng(const fs::path& p) {
    const std::string bytes = ReadAll(p);
    return DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

int64_t QtyOf(const std::string& Db, int Id) {
    TSqliteDatabase db(Db, TSqliteOpenMode::ReadOnly);
    TSqliteStatement q(db, "SELECT qty FROM orders WHERE id = ?");
    q.BindInt64(1, Id);
    EXPECT_TRUE(q.Step());
    return q.ColumnInt64(0);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(CW_SAMPLE_DB)) GTEST_SKIP() << CW_SAMPLE_DB << " was not built (is sqlite3 installed?)";
        tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        copy = (TestDir() / (tag + ".db")).string();
        fs::copy_file(CW_SAMPLE_DB, copy, fs::copy_options::overwrite_existing);
    }
    std::string Path(const std::string& Name) const { return (TestDir() / (tag + "-" + Name)).string(); }
    std::string Script(const std::string& Text) const {
        const std::string p = Path("script.txt");
        std::ofstream(p) << Text;
        return p;
    }
    std::string tag, copy;
};

TEST_F(ProgramTest, RenderWithoutOptionsDrawsTheSampleAtTheAskedSize) {
    const std::string png = Path("sample.png");
    fs::remove(png);
    const TRun r = Viewer({"render", "--out", png, "--size", "800x480"}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(fs::exists(png));
    const TSurface s = LoadPng(png);
    EXPECT_EQ(s.Width(), 800);
    EXPECT_EQ(s.Height(), 480);
    // A grid, not an empty window: the cells' white and the titles' grey both show.
    int white = 0, face = 0;
    for (int y = 0; y < s.Height(); y += 4)
        for (int x = 0; x < s.Width(); x += 4) {
            const uint32_t p = s.Pixel(x, y);
            white += p == ColorToPixel(clWindow);
            face += p == ColorToPixel(clBtnFace);
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(face, 100);
}

TEST_F(ProgramTest, ExitCodesAndMessages) {
    const std::string missing = Path("missing.db");
    fs::remove(missing);
    const std::string png = Path("x.png");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string inErr;
    };
    const Case cases[] = {
        {{}, 2, "crossweft: no command given (view or render)\nRun 'crossweft --help'"},
        {{"render", "--out", png, "--size", "12x12"}, 2, "bad --size '12x12'"},
        {{"view", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"render", "--out", png, "--script", Script("click 1 2\nkey Hyper\n")}, 2, "script.txt:2: unknown key name 'Hyper'"},
        {{"render", "--out", png, "--script", Path("no-script.txt")}, 2, "no-script.txt: cannot read the script file"},
        {{"render", "--out", png, "--db", missing}, 1, missing + ": no such database file"},
        {{"render", "--out", png, "--db", copy, "--table", "nope"}, 1, "no table 'nope'; the tables are: customers, orders, products"},
        {{"render", "--out", (TestDir() / "no-folder" / "x.png").string(), "--db", copy}, 1, "no-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const TRun r = Viewer(c.args, tag);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(missing)) << "a missing --db was created";

    const TRun help = Viewer({"--help"}, tag);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// Client coordinates of the default layout at 1024x640: the qty column's
// cells start near x 470; rows are 18 pixels from y 22.
TEST_F(ProgramTest, AScriptedEditIsInTheDatabaseAfterwards) {
    const int64_t sampleQty = QtyOf(CW_SAMPLE_DB, 2);
    ASSERT_EQ(QtyOf(copy, 2), sampleQty);
    const std::string before = Path("clicked.png"), typed = Path("typed.png"), png = Path("after.png");
    const std::string script = Script("# the second order's qty\n"
                                      "click 516 46\n"
                                      "shot " + before + "\n"
                                      "type 42\n"
                                      "shot " + typed + "\n"
                                      "key Enter\n"
                                      "key Down\n"
                                      "wait 600\n");
    const TRun r = Viewer({"render", "--db", copy, "--script", script, "--out", png}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), 42);
    EXPECT_EQ(QtyOf(copy, 1), QtyOf(CW_SAMPLE_DB, 1)) << "another row changed";
    EXPECT_EQ(QtyOf(copy, 3), QtyOf(CW_SAMPLE_DB, 3)) << "another row changed";
    EXPECT_EQ(QtyOf(CW_SAMPLE_DB, 2), sampleQty) << "the build's sample was written";
    for (const std::string& p : {before, typed, png}) EXPECT_TRUE(fs::exists(p)) << p;
    // The shots differ: each shows its step.
    EXPECT_FALSE(LoadPng(before) == LoadPng(typed));
    EXPECT_FALSE(LoadPng(typed) == LoadPng(png));
}

TEST_F(ProgramTest, AnEditLeftOpenIsPostedAndOneThatFailsIsNot) {
    const std::string png = Path("open.png");
    TRun r = Viewer({"render", "--db", copy, "--script", Script("click 516 64\ntype 77\n"), "--out", png}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 3), 77);

    r = Viewer({"render", "--db", copy, "--script", Script("click 516 46\ntype lots\n"), "--out", png}, tag);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the open edit could not be saved and was discarded"), std::string::npos) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
    EXPECT_TRUE(fs::exists(png)) << "the picture of the moment is still written";

    // Moving off the row posts; a value the field refuses stops the script at its line.
    r = Viewer({"render", "--db", copy, "--script", Script("click 516 46\ntype lots\nkey Down\nclick 1 1\n"), "--out", png},
               tag);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.txt:3: "), std::string::npos) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
}

TEST_F(ProgramTest, AFormFileNamesTheGrid) {
    const std::string png = Path("form.png");
    const std::string form = (fs::path(CW_SOURCE_DIR) / "tests" / "apps" / "data" / "orders-grid.dfm").string();
    const TRun r = Viewer({"render", "--db", copy, "--form", form, "--out", png, "--size", "640x360"}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    const TSurface s = LoadPng(png);
    EXPECT_EQ(s.Width(), 640);
    EXPECT_EQ(s.Height(), 360);
}

#ifdef CW_HAVE_X11
// A private X server for one test.
class Xvfb {
public:
    Xvfb() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) {
            problem = "Xvfb is not installed";
            return;
        }
        for (int n = 200 + int(getpid() % 50); n < 300; ++n) {
            if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
            display = ":" + std::to_string(n);
            socket = "/tmp/.X11-unix/X" + std::to_string(n);
            break;
        }
        pid = fork();
        if (pid == 0) {
            execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        struct stat st;
        for (int i = 0; i < 400 && stat(socket.c_str(), &st) != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (stat(socket.c_str(), &st) != 0) problem = "Xvfb did not start on " + display;
    }
    ~Xvfb() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string problem, display, socket;
    pid_t pid = -1;
};

// The first mapped top-level window of the server that has a size.
Window FindShownWindow(Display* d, XWindowAttributes& attrs) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            if (XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable && attrs.width > 100)
                found = children[i];
        if (children) XFree(children);
    }
    return found;
}

// The window's pixels as the X server shows them.
TSurface GrabWindow(Display* d, Window w, int Width, int Height) {
    TSurface out;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!img) return out;
    out.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) out.SetPixel(x, y, uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
}

int CountPixels(const TSurface& s, uint32_t Pixel) {
    int n = 0;
    for (int y = 0; y < s.Height(); y += 2)
        for (int x = 0; x < s.Width(); x += 2) n += s.Pixel(x, y) == Pixel;
    return n;
}

// A mouse event sent to the viewer's window, at window coordinates.
void SendMouse(Display* d, Window w, int Type, int X, int Y, unsigned State) {
    XEvent e{};
    e.xany.type = Type;
    if (Type == MotionNotify) {
        e.xmotion.window = w;
        e.xmotion.root = DefaultRootWindow(d);
        e.xmotion.x = X, e.xmotion.y = Y;
        e.xmotion.state = State;
        e.xmotion.same_screen = True;
    } else {
        e.xbutton.window = w;
        e.xbutton.root = DefaultRootWindow(d);
        e.xbutton.x = X, e.xbutton.y = Y;
        e.xbutton.button = Button1;
        e.xbutton.state = State;
        e.xbutton.same_screen = True;
    }
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

TEST_F(ProgramTest, ViewShowsTheGridFollowsTheFrameAndClosingExitsZero) {
    Xvfb x;
    if (!x.problem.empty()) GTEST_SKIP() << x.problem;
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const pid_t viewer = Start({"view", "--db", copy}, tag);
    unsetenv("DISPLAY");
    Display* d = XOpenDisplay(x.display.c_str());
    ASSERT_NE(d, nullptr);
    XWindowAttributes attrs{};
    Window w = 0;
    for (int i = 0; i < 1000 && !w; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w = FindShownWindow(d, attrs);
        if (waitpid(viewer, nullptr, WNOHANG) == viewer) break;
    }
    ASSERT_NE(w, 0u) << ReadAll(TestDir() / (tag + ".err"));
    // The default window, centred on the 1024x768 screen.
    EXPECT_EQ(attrs.width, 1024);
    EXPECT_EQ(attrs.height, 640);
    EXPECT_EQ(attrs.y, 64);

    // What it shows: the grid's cells and titles (waiting for the first upload).
    TSurface shown;
    for (int i = 0; i < 500; ++i) {
        shown = GrabWindow(d, w, attrs.width, attrs.height);
        if (CountPixels(shown, ColorToPixel(clWindow)) > 1000) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    shown.SavePng(Path("window.png"));
    EXPECT_GT(CountPixels(shown, ColorToPixel(clWindow)), 1000);
    EXPECT_GT(CountPixels(shown, ColorToPixel(clBtnFace)), 100);

    // The user drags the frame's bottom-right corner 300 by 200 pixels in. The
    // pointer really moves there (SDL places a button where the pointer is).
    XWarpPointer(d, None, w, 0, 0, 0, 0, 1022, 638);
    XFlush(d);
    for (int i = 0; i < 20; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SendMouse(d, w, ButtonPress, 1022, 638, 0);
    for (int i = 1; i <= 6; ++i) SendMouse(d, w, MotionNotify, 1022 - 50 * i, 638 - 33 * i, Button1Mask);
    SendMouse(d, w, MotionNotify, 722, 438, Button1Mask);
    SendMouse(d, w, ButtonRelease, 722, 438, Button1Mask);
    for (int i = 0; i < 500; ++i) {
        XGetWindowAttributes(d, w, &attrs);
        if (attrs.width == 724) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(attrs.width, 724);
    EXPECT_EQ(attrs.height, 440);
    // The grid followed: its horizontal scroll bar runs along the new bottom,
    // where the cells of a row were before.
    // (A row of cells is white but for its lines; the bar is face grey and a
    // dithered track.)
    auto faceInRow = [](const TSurface& s, int y) {
        int n = 0;
        for (int x = 0; x < 724; ++x) n += s.Pixel(x, y) == ColorToPixel(clBtnFace);
        return n;
    };
    const int scrollBarY = 440 - 4 - 8;
    EXPECT_LT(faceInRow(shown, scrollBarY), 100) << "a row of cells before";
    for (int i = 0; i < 500; ++i) {
        shown = GrabWindow(d, w, attrs.width, attrs.height);
        if (faceInRow(shown, scrollBarY) > 300) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(faceInRow(shown, scrollBarY), 300) << "the scroll bar after";
    shown.SavePng(Path("window-resized.png"));

    // The window manager's close: WM_DELETE_WINDOW.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    const TRun r = Finish(viewer, tag);
    XCloseDisplay(d);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

void SendKey(Display* d, Window w, KeySym Sym) {
    for (int type : {KeyPress, KeyRelease}) {
        XEvent e{};
        e.xkey.type = type;
        e.xkey.window = w;
        e.xkey.root = DefaultRootWindow(d);
        e.xkey.keycode = XKeysymToKeycode(d, Sym);
        e.xkey.same_screen = True;
        XSendEvent(d, w, False, NoEventMask, &e);
    }
    XFlush(d);
}

TEST_F(ProgramTest, ViewEndsLikeAClosedWindowOnSigtermAndKeepsTheOpenEdit) {
    Xvfb x;
    if (!x.problem.empty()) GTEST_SKIP() << x.problem;
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const pid_t viewer = Start({"view", "--db", copy}, tag);
    unsetenv("DISPLAY");
    Display* d = XOpenDisplay(x.display.c_str());
    ASSERT_NE(d, nullptr);
    XWindowAttributes attrs{};
    Window w = 0;
    for (int i = 0; i < 1000 && !w; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        w = FindShownWindow(d, attrs);
    }
    ASSERT_NE(w, 0u);
    // The second order's qty (window coordinates: client + the 4-pixel frame
    // and the caption), then "9" typed and left open.
    // Each step waits until the window shows its effect, so the signal comes
    // after the typing has been handled.
    auto waitForChange = [&](const TSurface& Before) {
        for (int i = 0; i < 500; ++i) {
            const TSurface now = GrabWindow(d, w, attrs.width, attrs.height);
            if (!(now == Before)) return now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the window did not change";
        return Before;
    };
    TSurface shown;
    for (int i = 0; i < 500 && CountPixels(shown, ColorToPixel(clWindow)) < 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        shown = GrabWindow(d, w, attrs.width, attrs.height);
    }
    XWarpPointer(d, None, w, 0, 0, 0, 0, 520, 69);
    SendMouse(d, w, ButtonPress, 520, 69, 0);
    SendMouse(d, w, ButtonRelease, 520, 69, Button1Mask);
    shown = waitForChange(shown);
    SendKey(d, w, XK_9);
    waitForChange(shown);
    XCloseDisplay(d);
    kill(viewer, SIGTERM);
    const TRun r = Finish(viewer, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), 9);
}
#endif

} // namespace
} // namespace viewer
