// The built viewer program, run as a user runs it: exit codes and messages,
// the rendered picture, a scripted edit landing in (a copy of) the database,
// and a real window under a private X server that closes with exit code 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "cwfBands/cwfColors.h"
#include "tests/apps/AppTestSupport.h"
#include "vcl/db/Sqlite.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/graphics/Colors.h"

#ifdef CW_HAVE_X11
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/PrivateXServer.h"
#endif

namespace viewer {
namespace {

using namespace vcl;
namespace fs = std::filesystem;

fs::path TestDir() { return AppTestDir("program"); }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TRun {
    int code = -1;   // exit code; -1 when it did not exit by itself
    std::string out, err;
};

// Starts the viewer with Args (stdout/stderr to files) in the folder Cwd
// ("": this one), files limited to FileSizeLimit bytes; returns its pid.
pid_t Start(const std::vector<std::string>& Args, const std::string& Tag, const std::string& Cwd = "",
            rlim_t FileSizeLimit = RLIM_INFINITY) {
    const fs::path out = TestDir() / (Tag + ".out"), err = TestDir() / (Tag + ".err");
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // never outlives a test that crashed
        if (!Cwd.empty() && chdir(Cwd.c_str()) != 0) _exit(126);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        if (FileSizeLimit != RLIM_INFINITY) {
            rlimit limit{FileSizeLimit, FileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        }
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
    if (Pid <= 0) return r;   // waitpid(-1) would take any child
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

// Pixels of one colour, every second one in each direction.
int CountPixels(const TSurface& s, uint32_t Pixel) {
    int n = 0;
    for (int y = 0; y < s.Height(); y += 2)
        for (int x = 0; x < s.Width(); x += 2) n += s.Pixel(x, y) == Pixel;
    return n;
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
        {{}, 2, "crossweft: no command given (view, render or design)\nRun 'crossweft --help'"},
        {{"render", "--out", png, "--size", "12x12"}, 2, "bad --size '12x12'"},
        {{"view", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"render", "--out", png, "--script", Script("click 1 2\nkey Hyper\n")}, 2, "script.txt:2: unknown key name 'Hyper'"},
        {{"render", "--out", png, "--script", Path("no-script.txt")}, 2, "no-script.txt: cannot read the script file"},
        {{"render", "--out", png, "--db", missing}, 1, missing + ": no such database file"},
        {{"render", "--out", png, "--db", copy, "--table", "nope"}, 1, "no table 'nope'; the tables are: customers, orders, products"},
        {{"render", "--out", png, "--db", copy}, 1, "several tables; choose one with --table: customers, orders, products"},
        {{"render", "--out", (TestDir() / "no-folder" / "x.png").string(), "--db", copy, "--table", "orders"}, 1, "no-folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const TRun r = Viewer(c.args, tag);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(missing)) << "a missing --db was created";

    {   // view and design without a display to open a window on fail at once: no
        // DISPLAY, one naming no server (SDL then falls back to drivers that show
        // nothing), or SDL held to X11.
        const char* display = getenv("DISPLAY");
        const char* driver = getenv("SDL_VIDEODRIVER");
        const std::string savedDisplay = display ? display : "", savedDriver = driver ? driver : "";
        struct Env {
            const char* display;   // nullptr: unset
            const char* driver;
        };
        // A display number far above any a server picks (Xvfb -displayfd takes the lowest free one).
        const std::string noServer = ":64999";
        for (const auto& [command, said] : {std::pair{"view", "crossweft: no display to open a window on"},
                                            std::pair{"design", "crossweft: no display to open the designer on"}}) {
            for (Env e : {Env{nullptr, "x11"}, Env{nullptr, nullptr}, Env{noServer.c_str(), nullptr}}) {
                SCOPED_TRACE(std::string(command) + " DISPLAY=" + (e.display ? e.display : "(unset)"));
                e.display ? setenv("DISPLAY", e.display, 1) : unsetenv("DISPLAY");
                e.driver ? setenv("SDL_VIDEODRIVER", e.driver, 1) : unsetenv("SDL_VIDEODRIVER");
                const TRun r = Viewer({command, "--db", copy, "--table", "orders"}, tag);   // a hang is killed and fails
                EXPECT_EQ(r.code, 1);
                EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
            }
        }
        display ? setenv("DISPLAY", savedDisplay.c_str(), 1) : unsetenv("DISPLAY");
        driver ? setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1) : unsetenv("SDL_VIDEODRIVER");
    }

    const TRun help = Viewer({"--help"}, tag);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Exit codes:"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// Client coordinates of the default banded layout of orders at 1024x640: two
// header bands to y 38, then records of two 18-pixel bands; qty ends the
// first band at x 481..575 (the second order's qty cell is at y 74..91).
// A click on a record's id and five steps right reach its qty.
const std::string ToQty = "key Right\nkey Right\nkey Right\nkey Right\nkey Right\n";
TEST_F(ProgramTest, AScriptedEditIsInTheDatabaseAfterwards) {
    const int64_t sampleQty = QtyOf(CW_SAMPLE_DB, 2);
    ASSERT_EQ(QtyOf(copy, 2), sampleQty);
    const std::string before = Path("clicked.png"), typed = Path("typed.png"), png = Path("after.png");
    const std::string script = Script("# the second order's qty\n"
                                      "click 60 82\n" + ToQty +
                                      "shot " + before + "\n"
                                      "type 42\n"
                                      "shot " + typed + "\n"
                                      "key Enter\n"
                                      "key Down\n"
                                      "wait 600\n");
    const TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script", script, "--out", png}, tag);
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

// (id, qty) of every order whose qty differs between two databases.
std::vector<std::pair<int64_t, int64_t>> ChangedQty(const std::string& Db, const std::string& Base) {
    TSqliteDatabase db(Db, TSqliteOpenMode::ReadWrite);
    TSqliteStatement attach(db, "ATTACH DATABASE ? AS base");
    attach.BindText(1, Base);
    attach.Step();
    TSqliteStatement q(db, "SELECT o.id, o.qty FROM main.orders o JOIN base.orders b ON b.id = o.id "
                           "WHERE o.qty IS NOT b.qty ORDER BY o.id");
    std::vector<std::pair<int64_t, int64_t>> out;
    while (q.Step()) out.emplace_back(q.ColumnInt64(0), q.ColumnInt64(1));
    return out;
}

TEST_F(ProgramTest, AScriptedSessionScrollsResizesAColumnAndEditsWithAShotOfEachStep) {
    const std::string scrolled = Path("1-scrolled.png"), resized = Path("2-resized.png"), posted = Path("3-posted.png");
    const std::string script = Script("click 300 100\n"
                                      "key PageDown\n"
                                      "key PageDown\n"
                                      "shot " + scrolled + "\n"
                                      "# qty's title edge 60 pixels to the right\n"
                                      "drag 575 10 635 10\n"
                                      "shot " + resized + "\n"
                                      "click 60 82\n" + ToQty +
                                      "type 4242\n"
                                      "key Enter\n"
                                      "key Down\n"
                                      "shot " + posted + "\n");
    const TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script", script, "--out", Path("end.png")}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    // One order changed, on a page the scrolling reached.
    const auto changed = ChangedQty(copy, CW_SAMPLE_DB);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_GT(changed[0].first, 16) << "the edit landed on the first page (16 records)";
    EXPECT_EQ(changed[0].second, 4242);
    const TSurface a = LoadPng(scrolled), b = LoadPng(resized), c = LoadPng(posted);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == c);
}

// The sample session on the banded sample form, as samples/README.md shows it:
// every step has its picture, each differs from the one before, the title
// moved, and the one edit is in the database afterwards.
TEST_F(ProgramTest, TheSampleSessionScrollsResizesMovesAndEdits) {
    const fs::path dir = TestDir() / "session";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path samples = fs::path(CW_SOURCE_DIR) / "samples";
    const TRun r = Finish(Start({"render", "--form", (samples / "orders.dfm").string(), "--db", copy, "--table", "orders", "--script",
                                 (samples / "session.script").string(), "--out", "5-end.png"},
                                tag, dir.string()),
                          tag);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const char* steps[] = {"0-start.png", "1-scrolled.png", "2-resized.png", "3-moved.png", "4-edited.png"};
    std::vector<TSurface> shots;
    for (const char* step : steps) {
        ASSERT_TRUE(fs::exists(dir / step)) << step;
        shots.push_back(LoadPng(dir / step));
        if (shots.size() > 1) {
            EXPECT_FALSE(shots[shots.size() - 2] == shots.back()) << step << " shows no change";
        }
    }
    // The right end of the Shipped title in the first header band (client 640,
    // 28; the picture adds the frame and caption), clear of its caption, is a
    // title before the move and the header's blank after it.
    const uint32_t titleFace = shots[2].Pixel(644, 51), after = shots[3].Pixel(644, 51);
    EXPECT_EQ(titleFace, ColorToPixel(clBtnFace));
    EXPECT_EQ(after, ColorToPixel(clBtnShadow));
    const auto changed = ChangedQty(copy, CW_SAMPLE_DB);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_pair(int64_t(15), int64_t(7)));
}

TEST_F(ProgramTest, AnEditLeftOpenIsPostedAndOneThatFailsIsNot) {
    const std::string png = Path("open.png");
    TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script", Script("click 60 118\n" + ToQty + "type 77\n"), "--out", png}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 3), 77);

    r = Viewer({"render", "--db", copy, "--table", "orders", "--script", Script("click 60 82\n" + ToQty + "type 5-5\n"), "--out", png}, tag);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the open edit could not be saved and was discarded"), std::string::npos) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
    EXPECT_TRUE(fs::exists(png)) << "the picture of the moment is still written";

    // Moving off the row posts; a value the field refuses stops the script at its line.
    r = Viewer({"render", "--db", copy, "--table", "orders", "--script", Script("click 60 82\n" + ToQty + "type 5-5\nkey Down\nclick 1 1\n"), "--out", png},
               tag);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script.txt:8: "), std::string::npos) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
}

bool OrderExists(const std::string& Db, int Id) {
    TSqliteDatabase db(Db, TSqliteOpenMode::ReadOnly);
    TSqliteStatement q(db, "SELECT count(*) FROM orders WHERE id = ?");
    q.BindInt64(1, Id);
    EXPECT_TRUE(q.Step());
    return q.ColumnInt64(0) == 1;
}

// Ctrl+Delete asks in a dialog on the virtual screen, which the next lines
// answer; a script that ends first gets the safe No and the question on stderr.
TEST_F(ProgramTest, CtrlDeleteAsksAndTheScriptAnswers) {
    struct Case {
        const char* answer;   // the script lines after Ctrl+Delete
        bool deleted;
    };
    const Case cases[] = {
        {"key Escape\n", false}, {"type n\n", false}, {"key Tab\nkey Enter\n", false}, {"", false},
        {"key Enter\n", true},   {"type y\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::copy_file(CW_SAMPLE_DB, copy, fs::copy_options::overwrite_existing);
        const std::string shot = Path("question.png");
        fs::remove(shot);
        const TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script",
                               Script("click 60 82\nkey Del ctrl\nshot " + shot + "\n" + c.answer), "--out",
                               Path("after.png")},
                              tag);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(OrderExists(copy, 2), !c.deleted);
        EXPECT_TRUE(OrderExists(copy, 1));
        const bool unanswered = std::string(c.answer).empty();
        EXPECT_EQ(r.err.find("Confirm: Delete record?") != std::string::npos, unanswered) << r.err;
        // The question is on the screen while it waits: the shot differs from the end.
        EXPECT_FALSE(LoadPng(shot) == LoadPng(Path("after.png")));
    }
}

// Closing with an edit the database refuses asks (a warning on the screen):
// Cancel and an unanswered question keep the window and the edit (which the
// end of the run then reports), OK drops it and the window closes.
TEST_F(ProgramTest, CloseWithAnEditThatCannotBeSavedAsksFirst) {
    struct Case {
        const char* answer;
        bool windowStays;
        bool stillAsking;   // at the last shot: nothing answered it (OK has no access key)
        int code;
    };
    const Case cases[] = {
        {"key Escape\n", true, false, 1},
        {"", true, true, 1},
        {"key Tab\nkey Enter\n", false, false, 0},
        {"type o\n", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fs::copy_file(CW_SAMPLE_DB, copy, fs::copy_options::overwrite_existing);
        const std::string asked = Path("close-asked.png"), after = Path("close-after.png");
        const TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script",
                               Script("click 60 82\n" + ToQty + "type 5-5\nclose\nshot " + asked + "\n" + c.answer +
                                      "shot " + after + "\n"),
                               "--out", Path("close-end.png")},
                              tag);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
        // The window (its white cells) is still there or gone.
        const TSurface shown = LoadPng(after);
        EXPECT_EQ(CountPixels(shown, ColorToPixel(clWindow)) > 1000, c.windowStays);
        EXPECT_EQ(LoadPng(asked) == shown, c.stillAsking);
        EXPECT_EQ(r.err.find("no answer came") != std::string::npos, c.stillAsking) << r.err;
        if (c.code != 0) {
            EXPECT_NE(r.err.find("the open edit could not be saved and was discarded"), std::string::npos) << r.err;
        }
    }
}

// The wheel in a script: three notches down from the second order reach the
// fifth (its qty is edited there); Shift turns the bands sideways.
TEST_F(ProgramTest, TheWheelMovesRecordsAndShiftMovesTheBandsSideways) {
    TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--script",
                     Script("click 60 82\n" + ToQty + "wheel 300 200 -3\ntype 42\nkey Enter\nkey Up\n"), "--out",
                     Path("wheel.png")},
                    tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 5), 42);
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
    const std::string before = Path("bands-before.png"), after = Path("bands-after.png");
    r = Viewer({"render", "--db", copy, "--table", "orders", "--size", "400x300", "--script",
                Script("shot " + before + "\nwheel 200 100 -4 shift\nshot " + after + "\nwheel 200 100 4 shift\n"),
                "--out", Path("bands-back.png")},
               tag);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(LoadPng(before) == LoadPng(after)) << "the bands did not move";
    EXPECT_TRUE(LoadPng(before) == LoadPng(Path("bands-back.png"))) << "and back";
}

TEST_F(ProgramTest, AWritePastTheFileSizeLimitFailsThePostInsteadOfKillingTheViewer) {
    // The journal's first page passes the limit: SIGXFSZ, unless ignored.
    const std::string png = Path("limited.png");
    const pid_t pid = Start({"render", "--db", copy, "--table", "orders", "--script", Script("click 60 82\n" + ToQty + "type 42\nkey Enter\n"),
                             "--out", png},
                            tag, "", 2048);
    const TRun r = Finish(pid, tag);
    EXPECT_EQ(r.code, 1) << "ended by a signal; stderr: " << r.err;
    EXPECT_NE(r.err.find("I/O error"), std::string::npos) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
    TSqliteDatabase db(copy, TSqliteOpenMode::ReadOnly);
    TSqliteStatement check(db, "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.ColumnText(0), "ok");
}

// Render's start-up: crossweft does not load SDL (and what SDL loads); view
// runs in crossweft-view beside it, and without that program says so.
TEST_F(ProgramTest, RenderStartsWithoutTheWindowLibrariesAndViewNeedsItsProgram) {
    std::string libs;
    if (FILE* p = popen(("ldd " + std::string(CW_VIEWER_EXE) + " 2>&1").c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) libs += buf;
        pclose(p);
    }
    ASSERT_NE(libs.find("libsqlite3"), std::string::npos) << libs;
    EXPECT_EQ(libs.find("libSDL2"), std::string::npos) << libs;
    EXPECT_TRUE(fs::exists(fs::path(CW_VIEWER_EXE).parent_path() / "crossweft-view"));

    const fs::path alone = TestDir() / "alone";
    fs::create_directories(alone);
    fs::copy_file(CW_VIEWER_EXE, alone / "crossweft", fs::copy_options::overwrite_existing);
    const std::string exe = (alone / "crossweft").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int e = open((TestDir() / (tag + "-alone.err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(e, 2);
        execl(exe.c_str(), exe.c_str(), "view", "--db", copy.c_str(), "--table", "orders", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = ReadAll(TestDir() / (tag + "-alone.err"));
    EXPECT_NE(err.find("crossweft: the window program " + (alone / "crossweft-view").string() + " is missing"),
              std::string::npos)
        << err;
}

// The benchmark's first-frame mark: one clock reading on the pipe it names;
// any other descriptor (the database's, say) or text is left alone.
TEST_F(ProgramTest, TheFirstFrameMarkGoesToAPipeOnly) {
    const std::string png = Path("mark.png");
    const std::string before = ReadAll(copy);
    struct Case {
        std::string value;   // "pipe": the write end of a pipe this test reads
        bool mark;
    };
    const Case cases[] = {{"pipe", true}, {"3", false}, {"4", false}, {"5", false}, {"x3", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Only the named pipe reaches the viewer; otherwise the test's own pipe
        // (close-on-exec) just shows that nothing was written to it.
        int fds[2] = {-1, -1};
        ASSERT_EQ(pipe2(fds, c.value == "pipe" ? 0 : O_CLOEXEC), 0);
        setenv("CROSSWEFT_FIRST_FRAME_FD", c.value == "pipe" ? std::to_string(fds[1]).c_str() : c.value.c_str(), 1);
        const pid_t pid = Start({"render", "--db", copy, "--table", "orders", "--out", png}, tag);
        unsetenv("CROSSWEFT_FIRST_FRAME_FD");
        close(fds[1]);
        std::string text;
        char buf[128];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        close(fds[0]);
        const TRun r = Finish(pid, tag);
        EXPECT_EQ(r.code, 0) << r.err;
        if (c.mark) {
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text.back(), '\n');
            EXPECT_GT(std::stoll(text), 0);
        } else {
            EXPECT_EQ(text, "");
        }
        EXPECT_TRUE(ReadAll(copy) == before) << "the database file changed";
    }
}

TEST_F(ProgramTest, AFormFileNamesTheGrid) {
    const std::string png = Path("form.png");
    const std::string form = (fs::path(CW_SOURCE_DIR) / "tests" / "apps" / "data" / "orders-grid.dfm").string();
    const TRun r = Viewer({"render", "--db", copy, "--table", "orders", "--form", form, "--out", png, "--size", "640x360"}, tag);
    EXPECT_EQ(r.code, 0) << r.err;
    const TSurface s = LoadPng(png);
    EXPECT_EQ(s.Width(), 640);
    EXPECT_EQ(s.Height(), 360);
}

#ifdef CW_HAVE_X11
// Xlib's default handler exits the process on any error (a window that SDL
// replaced, say), which would leave the children behind: errors are counted.
int gXErrors = 0;
int CountXError(Display*, XErrorEvent*) {
    ++gXErrors;
    return 0;
}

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

// The window's pixels as the X server shows them (empty when it cannot be read).
TSurface GrabWindow(Display* d, Window w, int Width, int Height) {
    TSurface out;
    if (!w) return out;
    XImage* img = XGetImage(d, w, 0, 0, unsigned(Width), unsigned(Height), AllPlanes, ZPixmap);
    if (!img) return out;
    out.SetSize(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) out.SetPixel(x, y, uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
}

// `crossweft view` on a private X server, seen through Xlib. The viewer is
// killed (if it still runs) and the display closed on every way out.
class ViewSession {
public:
    ViewSession(const std::vector<std::string>& Args, const std::string& Tag) : tag_(Tag) {
        if (!x_.Problem.empty()) return;
        pid_ = Start(Args, Tag);   // DISPLAY names the private server now
        XSetErrorHandler(CountXError);
        d = XOpenDisplay(x_.Name.c_str());
    }
    ~ViewSession() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (d) XCloseDisplay(d);
    }
    const std::string& Problem() const { return x_.Problem; }

    // Waits for the viewer's window and its first picture (the grid's white).
    bool WaitForWindow() {
        if (!d) return false;
        for (int i = 0; i < 1000; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            w = FindShownWindow(d, attrs);
            if (w && CountPixels(Grab(), ColorToPixel(clWindow)) > 1000) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The window now; it is looked up again when it cannot be read.
    TSurface Grab() {
        TSurface s = GrabWindow(d, w, attrs.width, attrs.height);
        if (s.Width() == 0 && (w = FindShownWindow(d, attrs)) != 0) s = GrabWindow(d, w, attrs.width, attrs.height);
        return s;
    }
    // Waits until the window differs from Before; returns what it shows then.
    TSurface WaitForChange(const TSurface& Before) {
        for (int i = 0; i < 500; ++i) {
            const TSurface now = Grab();
            if (now.Width() && !(now == Before)) return now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the window did not change";
        return Before;
    }
    // Waits until the window has shown the same picture for 150 ms; returns it.
    TSurface Settle() {
        TSurface last = Grab();
        for (int still = 0, i = 0; still < 3 && i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const TSurface now = Grab();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        return last;
    }
    // The window manager's close: WM_DELETE_WINDOW.
    void Close() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
    }
    void Signal(int Sig) {
        if (pid_ > 0) kill(pid_, Sig);
    }
    TRun Finish() {
        TRun r = ::viewer::Finish(pid_, tag_);
        pid_ = -1;
        return r;
    }
    std::string Err() const { return ReadAll(TestDir() / (tag_ + ".err")); }

    Display* d = nullptr;
    Window w = 0;
    XWindowAttributes attrs{};

private:
    cwtest::PrivateXServer x_{1024, 768};
    std::string tag_;
    pid_t pid_ = -1;
};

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
    ViewSession v({"view", "--db", copy, "--table", "orders"}, tag);
    if (!v.Problem().empty()) GTEST_SKIP() << v.Problem();
    ASSERT_TRUE(v.WaitForWindow()) << v.Err();
    // The default window, centred on the 1024x768 screen, showing the grid.
    EXPECT_EQ(v.attrs.width, 1024);
    EXPECT_EQ(v.attrs.height, 640);
    EXPECT_EQ(v.attrs.y, 64);
    TSurface shown = v.Grab();
    shown.SavePng(Path("window.png"));
    EXPECT_GT(CountPixels(shown, ColorToPixel(clWindow)), 1000);
    EXPECT_GT(CountPixels(shown, ColorToPixel(clBtnFace)), 100);

    // The user drags the frame's bottom-right corner 300 by 200 pixels in. The
    // pointer really moves there (SDL places a button where the pointer is).
    XWarpPointer(v.d, None, v.w, 0, 0, 0, 0, 1022, 638);
    SendMouse(v.d, v.w, ButtonPress, 1022, 638, 0);
    for (int i = 1; i <= 6; ++i) SendMouse(v.d, v.w, MotionNotify, 1022 - 50 * i, 638 - 33 * i, Button1Mask);
    SendMouse(v.d, v.w, MotionNotify, 722, 438, Button1Mask);
    SendMouse(v.d, v.w, ButtonRelease, 722, 438, Button1Mask);
    XWindowAttributes now{};
    for (int i = 0; i < 500; ++i) {
        if (XGetWindowAttributes(v.d, v.w, &now) && now.width == 724) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(now.width, 724);
    EXPECT_EQ(now.height, 440);
    v.attrs = now;
    // The grid followed: its horizontal scroll bar runs along the new bottom,
    // where the cells of a row were before. (A row of cells is white but for
    // its lines; the bar is face grey and a dithered track.)
    auto faceInRow = [](const TSurface& s, int y) {
        int n = 0;
        for (int x = 0; x < std::min(724, s.Width()); ++x) n += s.Pixel(x, y) == ColorToPixel(clBtnFace);
        return n;
    };
    const int scrollBarY = 440 - 4 - 8;
    EXPECT_LT(faceInRow(shown, scrollBarY), 100) << "a row of cells before";
    for (int i = 0; i < 500; ++i) {
        shown = v.Grab();
        if (shown.Height() > scrollBarY && faceInRow(shown, scrollBarY) > 300) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(shown.Height(), scrollBarY);
    EXPECT_GT(faceInRow(shown, scrollBarY), 300) << "the scroll bar after";
    shown.SavePng(Path("window-resized.png"));

    v.Close();
    const TRun r = v.Finish();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(ProgramTest, ViewShowsTheSampleFormWhereItsFileSays) {
    const std::string form = (fs::path(CW_SOURCE_DIR) / "samples" / "orders.dfm").string();
    ViewSession v({"view", "--db", copy, "--table", "orders", "--form", form}, tag);
    if (!v.Problem().empty()) GTEST_SKIP() << v.Problem();
    ASSERT_TRUE(v.WaitForWindow()) << v.Err();
    // orders.dfm: Left 60, Top 40, Width 600, Height 640 on the 1024 x 768 screen.
    EXPECT_EQ(v.attrs.x, 60);
    EXPECT_EQ(v.attrs.y, 40);
    EXPECT_EQ(v.attrs.width, 600);
    EXPECT_EQ(v.attrs.height, 640);
    const TSurface shown = v.Grab();
    shown.SavePng(Path("form-window.png"));
    // Striped rows: both stripe colours show.
    EXPECT_GT(CountPixels(shown, ColorToPixel(clWindow)), 1000);
    EXPECT_GT(CountPixels(shown, ColorToPixel(cwf::TcwfColors::DefaultColor(cwf::cwfcStripe1))), 1000);
    v.Close();
    const TRun r = v.Finish();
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
    ViewSession v({"view", "--db", copy, "--table", "orders"}, tag);
    if (!v.Problem().empty()) GTEST_SKIP() << v.Problem();
    ASSERT_TRUE(v.WaitForWindow()) << v.Err();
    // The second order's id, five steps right to its qty (window coordinates:
    // client + the 4-pixel frame and the caption), then "9" typed and left
    // open. Each step waits until the window shows its effect, so the signal
    // comes after the typing.
    TSurface shown = v.Grab();
    XWarpPointer(v.d, None, v.w, 0, 0, 0, 0, 64, 105);
    SendMouse(v.d, v.w, ButtonPress, 64, 105, 0);
    SendMouse(v.d, v.w, ButtonRelease, 64, 105, Button1Mask);
    shown = v.WaitForChange(shown);
    for (int i = 0; i < 5; ++i) SendKey(v.d, v.w, XK_Right);
    v.WaitForChange(shown);
    shown = v.Settle();
    SendKey(v.d, v.w, XK_9);
    v.WaitForChange(shown);
    v.Signal(SIGTERM);
    const TRun r = v.Finish();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), 9);
}
// A key going down or up with the modifier State (ShiftMask, ControlMask).
void SendKeyEvent(Display* d, Window w, KeySym Sym, int Type, unsigned State) {
    XEvent e{};
    e.xkey.type = Type;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(d);
    e.xkey.keycode = XKeysymToKeycode(d, Sym);
    e.xkey.state = State;
    e.xkey.same_screen = True;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

// The shown top-level windows other than Main (a hint may be among them).
std::vector<Window> OtherWindows(Display* d, Window Main) {
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned n = 0;
    std::vector<Window> found;
    XWindowAttributes attrs{};
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n; ++i)
            if (children[i] != Main && XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable)
                found.push_back(children[i]);
        if (children) XFree(children);
    }
    return found;
}

// Under a plain X server (no window manager, nothing SDL could show its own
// boxes with) Ctrl+Delete shows the viewer's dialog as a window of its own:
// Escape keeps the record, Enter (Yes) deletes it.
TEST_F(ProgramTest, ViewAsksBeforeDeletingInADialogOfItsOwn) {
    ViewSession v({"view", "--db", copy, "--table", "orders"}, tag);
    if (!v.Problem().empty()) GTEST_SKIP() << v.Problem();
    ASSERT_TRUE(v.WaitForWindow()) << v.Err();
    TSurface shown = v.Grab();
    XWarpPointer(v.d, None, v.w, 0, 0, 0, 0, 64, 105);   // the second order
    SendMouse(v.d, v.w, ButtonPress, 64, 105, 0);
    SendMouse(v.d, v.w, ButtonRelease, 64, 105, Button1Mask);
    v.WaitForChange(shown);
    auto ask = [&]() -> Window {
        SendKeyEvent(v.d, v.w, XK_Control_L, KeyPress, 0);
        SendKeyEvent(v.d, v.w, XK_Delete, KeyPress, ControlMask);
        SendKeyEvent(v.d, v.w, XK_Delete, KeyRelease, ControlMask);
        SendKeyEvent(v.d, v.w, XK_Control_L, KeyRelease, ControlMask);
        for (int i = 0; i < 500; ++i) {
            for (Window box : OtherWindows(v.d, v.w)) {
                // The one showing the question icon's blue.
                XWindowAttributes a{};
                if (!XGetWindowAttributes(v.d, box, &a)) continue;
                const TSurface s = GrabWindow(v.d, box, a.width, a.height);
                if (CountPixels(s, 0x2060C8) > 20) {
                    s.SavePng(Path("question.png"));
                    return box;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    };
    auto gone = [&](Window box) {
        XWindowAttributes a{};
        for (int i = 0; i < 500; ++i) {
            if (!XGetWindowAttributes(v.d, box, &a) || a.map_state != IsViewable) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    Window box = ask();
    ASSERT_NE(box, Window(0)) << "no dialog appeared; " << v.Err();
    SendKey(v.d, box, XK_Escape);
    ASSERT_TRUE(gone(box));
    EXPECT_TRUE(OrderExists(copy, 2));
    box = ask();
    ASSERT_NE(box, Window(0)) << v.Err();
    SendKey(v.d, box, XK_Return);
    ASSERT_TRUE(gone(box));
    for (int i = 0; i < 1000 && OrderExists(copy, 2); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(OrderExists(copy, 2));
    EXPECT_TRUE(OrderExists(copy, 3));
    v.Close();
    const TRun r = v.Finish();
    EXPECT_EQ(r.code, 0) << r.err;
}

// The dialog window other than Main showing at least 20 pixels of Colour (0
// when none comes).
Window WaitForDialog(Display* d, Window Main, uint32_t Colour, const std::string& Shot) {
    for (int i = 0; i < 500; ++i) {
        for (Window box : OtherWindows(d, Main)) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(d, box, &a)) continue;
            const TSurface s = GrabWindow(d, box, a.width, a.height);
            if (CountPixels(s, Colour) > 20) {
                s.SavePng(Shot);
                return box;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

bool WaitGone(Display* d, Window Box) {
    XWindowAttributes a{};
    for (int i = 0; i < 500; ++i) {
        if (!XGetWindowAttributes(d, Box, &a) || a.map_state != IsViewable) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A value the database cannot take: leaving the row shows the error in a box
// (and on stderr) and the edit stays; closing the window then asks, Cancel
// keeps it open, OK drops the edit and the window closes.
TEST_F(ProgramTest, ViewShowsErrorsInABoxAndAsksBeforeDroppingAnEdit) {
    ViewSession v({"view", "--db", copy, "--table", "orders"}, tag);
    if (!v.Problem().empty()) GTEST_SKIP() << v.Problem();
    ASSERT_TRUE(v.WaitForWindow()) << v.Err();
    TSurface shown = v.Grab();
    XWarpPointer(v.d, None, v.w, 0, 0, 0, 0, 64, 105);
    SendMouse(v.d, v.w, ButtonPress, 64, 105, 0);
    SendMouse(v.d, v.w, ButtonRelease, 64, 105, Button1Mask);
    shown = v.WaitForChange(shown);
    for (int i = 0; i < 5; ++i) SendKey(v.d, v.w, XK_Right);
    v.WaitForChange(shown);
    shown = v.Settle();
    for (KeySym k : {XK_5, XK_minus, XK_5}) SendKey(v.d, v.w, k);
    v.WaitForChange(shown);
    v.Settle();
    SendKey(v.d, v.w, XK_Down);
    const uint32_t errorRed = 0xD02020;
    Window box = WaitForDialog(v.d, v.w, errorRed, Path("error.png"));
    ASSERT_NE(box, Window(0)) << "no error box; " << v.Err();
    EXPECT_NE(v.Err().find("5-5"), std::string::npos) << v.Err();
    SendKey(v.d, box, XK_Return);
    ASSERT_TRUE(WaitGone(v.d, box));

    const uint32_t warningYellow = 0xF8D030;
    v.Close();
    box = WaitForDialog(v.d, v.w, warningYellow, Path("close-question.png"));
    ASSERT_NE(box, Window(0)) << "no question on close; " << v.Err();
    SendKey(v.d, box, XK_Escape);   // Cancel
    ASSERT_TRUE(WaitGone(v.d, box));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(v.d, v.w, &a) && a.map_state == IsViewable) << "Cancel closed the window";

    v.Close();
    box = WaitForDialog(v.d, v.w, warningYellow, Path("close-question.png"));
    ASSERT_NE(box, Window(0)) << v.Err();
    // From Cancel (the default) to OK: Return only once the box shows OK focused,
    // so that a slow machine cannot take Return before Tab is through.
    XWindowAttributes ba{};
    ASSERT_TRUE(XGetWindowAttributes(v.d, box, &ba));
    const TSurface cancelFocused = GrabWindow(v.d, box, ba.width, ba.height);
    SendKey(v.d, box, XK_Tab);
    for (int i = 0; i < 500 && GrabWindow(v.d, box, ba.width, ba.height) == cancelFocused; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SendKey(v.d, box, XK_Return);
    const TRun r = v.Finish();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(QtyOf(copy, 2), QtyOf(CW_SAMPLE_DB, 2));
}

#endif

} // namespace
} // namespace viewer
