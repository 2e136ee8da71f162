// The viewer's command line: what each accepted line gives, and the message of
// each rejected one.
#include <gtest/gtest.h>

#include "apps/crossweft/Options.h"

namespace viewer {
namespace {

using Args = std::vector<std::string>;

TViewerOptions View(std::string Db = "", std::string Form = "", std::string Table = "") {
    TViewerOptions o;
    o.Command = TCommand::View;
    o.DbFile = std::move(Db);
    o.FormFile = std::move(Form);
    o.Table = std::move(Table);
    return o;
}

TViewerOptions Design(std::string Form = "", std::string Out = "", std::string Script = "", std::string Save = "") {
    TViewerOptions o;
    o.Command = TCommand::Design;
    o.FormFile = std::move(Form);
    o.OutFile = std::move(Out);
    if (!o.OutFile.empty()) {
        o.Width = DefaultDesignWidth;
        o.Height = DefaultDesignHeight;
    }
    o.ScriptFile = std::move(Script);
    o.SaveFile = std::move(Save);
    return o;
}

TViewerOptions Render(std::string Out, int W = DefaultRenderWidth, int H = DefaultRenderHeight, std::string Script = "",
                      std::string Db = "", std::string Table = "") {
    TViewerOptions o;
    o.Command = TCommand::Render;
    o.OutFile = std::move(Out);
    o.Width = W;
    o.Height = H;
    o.ScriptFile = std::move(Script);
    o.DbFile = std::move(Db);
    o.Table = std::move(Table);
    return o;
}

TEST(ViewerOptions, AcceptedCommandLines) {
    struct Case {
        Args args;
        TViewerOptions expected;
    };
    TViewerOptions formView = View("", "f.dfm");
    auto scaled = [](TViewerOptions o, int ppi) { o.PixelsPerInch = ppi; return o; };
    const Case cases[] = {
        {{"view"}, View()},
        {{"view", "--db", "a.db"}, View("a.db")},
        {{"view", "--db=a.db", "--table=customers"}, View("a.db", "", "customers")},
        {{"view", "--table", "products", "--form", "f.dfm", "--db", "x y.db"}, View("x y.db", "f.dfm", "products")},
        {{"view", "--form=f.dfm"}, formView},
        {{"render", "--out", "o.png", "--scale", "2"}, scaled(Render("o.png"), 192)},
        {{"view", "--scale=1.5"}, scaled(View(), 144)},
        {{"render", "--out", "o.png", "--save-form", "f.dfm"}, [] { TViewerOptions o = Render("o.png"); o.SaveFormFile = "f.dfm"; return o; }()},
        {{"view", "--read-only", "--db", "a.db"}, [] { TViewerOptions o = View("a.db"); o.ReadOnly = true; return o; }()},
        {{"render", "--out", "o.png"}, Render("o.png")},
        {{"render", "--out=O.PNG", "--size", "800x600"}, Render("O.PNG", 800, 600)},
        {{"render", "--size=64X8192", "--out", "o.png"}, Render("o.png", 64, 8192)},
        {{"render", "--out", "o.png", "--script", "s.txt", "--db", "a.db", "--table", "t"},
         Render("o.png", DefaultRenderWidth, DefaultRenderHeight, "s.txt", "a.db", "t")},
        {{"design"}, Design()},
        {{"design", "--form", "f.dfm"}, Design("f.dfm")},
        {{"design", "--out", "d.png", "--script", "s.txt", "--save", "n.dfm"}, Design("", "d.png", "s.txt", "n.dfm")},
        // --help wins wherever it stands, even after a mistake.
        {{"--help"}, TViewerOptions{}},
        {{"-h"}, TViewerOptions{}},
        {{"help"}, TViewerOptions{}},
        {{"render", "--bogus", "--help"}, TViewerOptions{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(ParseArguments(c.args), c.expected);
    }
}

TEST(ViewerOptions, RejectedCommandLinesSayWhatIsWrong) {
    struct Case {
        Args args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "no command given (view, render or design)"},
        {{"show"}, "unknown command 'show' (view, render or design)"},
        {{"--db", "a.db", "view"}, "the command (view, render or design) comes first, before '--db'"},
        {{"view", "a.db"}, "unexpected argument 'a.db'"},
        {{"view", "-d"}, "unexpected argument '-d'"},
        {{"view", "--database", "a.db"}, "unknown option '--database'"},
        {{"view", "--db"}, "--db needs a value"},
        {{"view", "--read-only=yes"}, "--read-only takes no value"},
        {{"view", "--save-form", "f.dfm"}, "--save-form is an option of render"},
        {{"view", "--read-only", "--read-only"}, "--read-only given twice"},
        {{"view", "--db="}, "--db needs a value"},
        {{"view", "--db", ""}, "--db needs a value"},
        {{"view", "--db", "a", "--db", "b"}, "--db given twice"},
        {{"view", "--table=a", "--table=a"}, "--table given twice"},
        {{"view", "--out", "o.png"}, "--out is an option of render, not of view"},
        {{"view", "--size", "100x100"}, "--size is an option of render, not of view"},
        {{"view", "--script", "s"}, "--script is an option of render, not of view"},
        {{"render", "--out", "o.png", "--save", "f.dfm"}, "--save is an option of design"},
        {{"design", "--script", "s"}, "--script needs --out (design without a display)"},
        {{"design", "--save", "f.dfm"}, "--save needs --out (design without a display)"},
        {{"design", "--out", "d.jpg"}, "--out 'd.jpg' must name a .png file"},
        {{"render"}, "render needs --out FILE.png"},
        {{"render", "--size", "100x100"}, "render needs --out FILE.png"},
        {{"render", "--out", "o.jpg"}, "--out 'o.jpg' must name a .png file"},
        {{"render", "--out", ".png"}, "--out '.png' must name a .png file"},
        {{"render", "--out", "o.png", "--size", "100"}, "bad --size '100': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--scale", "0.1"}, "bad --scale '0.1': expected a factor from 0.5 to 5, e.g. 2"},
        {{"render", "--out", "o.png", "--scale", "2x"}, "bad --scale '2x': expected a factor from 0.5 to 5, e.g. 2"},
        {{"view", "--scale", "2", "--scale", "1"}, "--scale given twice"},
        {{"render", "--out", "o.png", "--size", "x100"}, "bad --size 'x100': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--size", "100x"}, "bad --size '100x': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--size", "-100x100"}, "bad --size '-100x100': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--size", "1e3x100"}, "bad --size '1e3x100': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--size", "100x100x1"}, "bad --size '100x100x1': expected WIDTHxHEIGHT, e.g. 1024x768"},
        {{"render", "--out", "o.png", "--size", "63x100"}, "bad --size '63x100': each side must be 64 to 8192 pixels"},
        {{"render", "--out", "o.png", "--size", "100x8193"}, "bad --size '100x8193': each side must be 64 to 8192 pixels"},
        {{"render", "--out", "o.png", "--size", "99999999999x100"},
         "bad --size '99999999999x100': each side must be 64 to 8192 pixels"},
        {{"render", "--out", "o.png", "--size", "100x100", "--size", "100x100"}, "--size given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            ParseArguments(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const EUsageError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
}

TEST(ViewerOptions, HelpNamesEveryCommandOptionScriptLineAndExitCode) {
    const std::string help = HelpText();
    for (const char* word : {"crossweft view", "crossweft render", "--db FILE", "--table NAME", "--form FILE",
                             "--out FILE.png", "--size WxH", "--script FILE", "move X Y", "click X Y", "dblclick X Y",
                             "drag X1 Y1 X2 Y2", "key NAME [ctrl] [shift] [alt]", "type TEXT", "wait MS",
                             "shot FILE.png", "--read-only", "Title click, F6", "Ctrl+F", "Ctrl+Shift+F",
                             "F3 / Shift+F3", "Ctrl+L", "Ctrl+C", "Ctrl+Shift+C", "Ctrl+S", "--save-form FILE", "F1", "  0  ", "  1  ", "  2  "})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

} // namespace
} // namespace viewer
