// Options.cpp: the command-line parser and the --help text (see Options.h).
//
//   main -> ParseArguments -> TakeValue (per option) -> ParseSize
//                          -> the per-command checks at the end
#include "apps/crossweft/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace viewer {

namespace {

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h" || a == "help"; }

// "1024x768" -> 1024, 768 (decimal digits only, each side within the limits).
void ParseSize(const std::string& Text, int& Width, int& Height) {
    const std::string usage = "bad --size '" + Text + "': expected WIDTHxHEIGHT, e.g. 1024x768";
    const size_t x = Text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= Text.size()) throw EUsageError(usage);
    auto side = [&](std::string_view s) {
        if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) throw EUsageError(usage);
        int v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || v < MinRenderSide || v > MaxRenderSide)
            throw EUsageError("bad --size '" + Text + "': each side must be " + std::to_string(MinRenderSide) +
                              " to " + std::to_string(MaxRenderSide) + " pixels");
        return v;
    };
    const std::string_view all(Text);
    Width = side(all.substr(0, x));
    Height = side(all.substr(x + 1));
}

// --scale's factor (0.5 to 5, e.g. 2 or 1.5) as pixels per inch.
int ParseScale(const std::string& Text) {
    double f = 0;
    auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), f);
    if (ec != std::errc() || end != Text.data() + Text.size() || !(f >= 0.5 && f <= 5))
        throw EUsageError("bad --scale '" + Text + "': expected a factor from 0.5 to 5, e.g. 2");
    return int(std::lround(96 * f));
}

} // namespace

bool HasPngExtension(const std::string& Path) {
    if (Path.size() < 5) return false;
    std::string ext = Path.substr(Path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

TViewerOptions ParseArguments(const std::vector<std::string>& Args) {
    TViewerOptions o;
    if (Args.empty()) throw EUsageError("no command given (view, render or design)");
    if (std::any_of(Args.begin(), Args.end(), IsHelp)) return o;   // --help wins wherever it is

    const std::string& command = Args[0];
    if (command == "view") o.Command = TCommand::View;
    else if (command == "render") o.Command = TCommand::Render;
    else if (command == "design") o.Command = TCommand::Design;
    else if (!command.empty() && command[0] == '-') throw EUsageError("the command (view, render or design) comes first, before '" + command + "'");
    else throw EUsageError("unknown command '" + command + "' (view, render or design)");

    bool sizeGiven = false;
    for (size_t i = 1; i < Args.size(); ++i) {
        std::string name = Args[i];
        std::string value;
        bool inlineValue = false;
        if (name.rfind("--", 0) == 0) {
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
                inlineValue = true;
            }
        } else {
            throw EUsageError("unexpected argument '" + name + "'");
        }
        if (name == "--read-only") {
            if (inlineValue) throw EUsageError("--read-only takes no value");
            if (o.ReadOnly) throw EUsageError("--read-only given twice");
            o.ReadOnly = true;
            continue;
        }
        std::string* target = nullptr;
        if (name == "--db") target = &o.DbFile;
        else if (name == "--form") target = &o.FormFile;
        else if (name == "--table") target = &o.Table;
        else if (name == "--out") target = &o.OutFile;
        else if (name == "--script") target = &o.ScriptFile;
        else if (name == "--save") target = &o.SaveFile;
        else if (name == "--save-form") target = &o.SaveFormFile;
        else if (name != "--size" && name != "--scale") throw EUsageError("unknown option '" + name + "'");

        if (!inlineValue) {
            if (i + 1 >= Args.size()) throw EUsageError(name + " needs a value");
            value = Args[++i];
        }
        if (value.empty()) throw EUsageError(name + " needs a value");

        if (name == "--scale") {
            if (o.PixelsPerInch != 0) throw EUsageError("--scale given twice");
            o.PixelsPerInch = ParseScale(value);
        } else if (name == "--size") {
            if (sizeGiven) throw EUsageError("--size given twice");
            sizeGiven = true;
            ParseSize(value, o.Width, o.Height);
        } else {
            if (!target->empty()) throw EUsageError(name + " given twice");
            *target = value;
        }
    }

    if (o.Command != TCommand::Design && !o.SaveFile.empty())
        throw EUsageError("--save is an option of design");
    if (o.Command != TCommand::Render && !o.SaveFormFile.empty())
        throw EUsageError("--save-form is an option of render");
    if (o.Command == TCommand::View) {
        for (auto [given, name] : {std::pair{!o.OutFile.empty(), "--out"}, std::pair{sizeGiven, "--size"},
                                   std::pair{!o.ScriptFile.empty(), "--script"}})
            if (given) throw EUsageError(std::string(name) + " is an option of render, not of view");
    } else if (o.Command == TCommand::Design && o.OutFile.empty()) {
        for (auto [given, name] : {std::pair{sizeGiven, "--size"}, std::pair{!o.ScriptFile.empty(), "--script"},
                                   std::pair{!o.SaveFile.empty(), "--save"}})
            if (given) throw EUsageError(std::string(name) + " needs --out (design without a display)");
    } else {
        if (o.OutFile.empty()) throw EUsageError("render needs --out FILE.png");
        if (!HasPngExtension(o.OutFile)) throw EUsageError("--out '" + o.OutFile + "' must name a .png file");
        if (!sizeGiven) {
            o.Width = o.Command == TCommand::Design ? DefaultDesignWidth : DefaultRenderWidth;
            o.Height = o.Command == TCommand::Design ? DefaultDesignHeight : DefaultRenderHeight;
        }
    }
    return o;
}

std::string HelpText() {
    return R"(crossweft: shows a table of an SQLite database in a banded data grid.

Usage:
  crossweft view   [--db FILE] [--form FILE] [--table NAME] [--read-only]
  crossweft render [--db FILE] [--form FILE] [--table NAME] [--read-only]
                   --out FILE.png [--size WxH] [--script FILE] [--save-form FILE]
  crossweft design [--db FILE] [--form FILE] [--table NAME]
                   [--out FILE.png [--size WxH] [--script FILE] [--save FILE]]
  crossweft --help

Commands:
  view     Opens a window whose grid fills it. Resize the window by its frame;
           close it (or stop the program with Ctrl+C or SIGTERM) to quit.
           Edits are written to the database: a row is saved when you leave
           it, and an edit still open when the window closes is saved then (if
           that fails you are asked whether to discard it; Cancel keeps the
           window open). An error in the window is shown in a message box
           and written to standard error. Without a usable display (DISPLAY
           unset or naming no X server) it fails at once with exit code 1.
  render   The same without a display: lays the window out on a screen of
           WxH pixels, runs the script if one is given, saves an edit still
           open, then writes the screen to FILE.png (also after a failure, to
           show where it happened).

  design   The designer: the form file (or a new form with a grid) in design
           state, connected to the table, with the component palette, the
           object inspector and, from the grid's context menu, the columns
           editor. Ctrl+S saves, Ctrl+Z undoes, Ctrl+Y redoes; closing asks
           about unsaved changes. With --out it runs without a display: the
           script plays in screen coordinates (the main window is at the top,
           the inspector at the left), --save writes the form, and the screen
           goes to FILE.png (default size 1280x800).

Options:
  --db FILE       An existing SQLite database, opened for reading and writing
                  (it is never created). Default: the bundled sample shop.db.
  --table NAME    The table or view to show (a view is read-only). Default:
                  the only one the database has (the sample: orders); with
                  several, render lists them in its error.
  --read-only     Opens the database read-only (SQLite's read-only open);
                  the grid does not edit and the file is never written.
  --form FILE     A form file describing the window and its grid; the grid is
                  connected to the table (samples/orders.dfm and
                  customers.dfm are examples). Default: a banded layout made
                  from the table's columns: the key across the bands, the
                  others in up to three bands, long text last, striped rows.
  --out FILE.png  render: where the picture goes.
  --scale F       The screen's density as a factor of 96 pixels per inch (0.5
                  to 5, e.g. 2 for 192): fonts and forms are scaled by it.
                  Default: the display's (view), 1 (render).
  --size WxH      render: screen and picture size, 64 to 8192 pixels a side
                  (default 1024x640). The window fills the screen.
  --script FILE   render: input to play before the picture is taken.
  --save-form FILE  render: at the end, writes the grid's layout as arranged
                  (columns, bands, widths, heights, templates) as a form file
                  that --form reads back to the same picture (Ctrl+S in the
                  grid does the same; see below).
  --save FILE     design: where Save (and the end of a headless run) writes
                  the form file.

Script lines (render --script; coordinates are pixels in the window's client
area, so the caption and frame are at negative Y):
  move X Y                     the mouse moves there
  click X Y                    left button down and up there
  dblclick X Y                 a double click there
  drag X1 Y1 X2 Y2             button down at X1 Y1, moves, up at X2 Y2
  wheel X Y N [ctrl] [shift] [alt]
                               N wheel notches there (positive: up): a record
                               a notch, ctrl a page, shift sideways
  key NAME [ctrl] [shift] [alt]
                               presses a key: A-Z, 0-9, F1-F12, Enter, Escape,
                               Tab, Backspace, Delete, Insert, Home, End, PageUp,
                               PageDown, Up, Down, Left, Right, Space, Numpad0-9,
                               Add, Subtract, Multiply, Divide, Decimal, Shift,
                               Ctrl, Alt (also Esc, Return, Del, Ins, PgUp, PgDn)
  type TEXT                    types the rest of the line (blanks around it
                               dropped)
  wait MS                      lets MS milliseconds pass (timers fire)
  shot FILE.png                writes the screen as it is now
  close                        the window's close button (an edit that cannot
                               be saved is asked about first)
  A question or message the window asks while a line runs is a dialog on the
  screen: the next lines answer it (key Enter, key Escape, type y, click on a
  button) and shot pictures it. When the script ends with a dialog still
  open, its text goes to standard error and it takes the safe answer (Cancel
  or No; for a plain message OK).
  Blank lines and lines starting with # are skipped. Two clicks at one place
  with no wait between them are a double click, as for a fast hand.
  Relative paths are relative to the current directory.

Keys and mouse in the grid (F1 shows them in a dialog; render scripts use them
with `key` and `click` lines):
  Title click, F6     sort by the column: ascending, again descending, again the
                      table's order (the sort mark shows it); in SQL, the key
                      breaking ties, so large tables stay fast (with an index on
                      the column; without one each page scans the table)
  Ctrl+F              find text or a number in all columns, from the current
                      record on (Enter runs it, Escape closes the line)
  Ctrl+Shift+F        find in the current column
  F3 / Shift+F3       the next / previous match again; "Not found" is said on
                      the status line
  Ctrl+L              filter line: the records matching an expression such as
                      qty > 5 and status = 'pending' (empty: all); a bad one is
                      refused with its position and the old filter stays
  Ctrl+C              copy the selected records (their shown columns in band
                      order, tab-separated, with a title line) or, with none
                      selected, the current cell, to the clipboard
  Ctrl+Shift+C        the same as CSV
  Ctrl+Space, Ctrl+click on the record indicator
                      select a record or leave it out
  Ctrl+S              save the arranged layout as a form file: the --form file
                      (asking first when it is one the viewer did not write),
                      else DB-TABLE.dfm beside the database
  F1                  this list

Exit codes:
  0  done (view: the window was closed)
  1  runtime failure: the database, the table, the form file or a picture
     could not be used, there is no display (view), a script line failed as
     it ran (the message names it), or an open edit could not be saved (it is
     discarded)
  2  bad command line or bad script (the message names the file and line)
)";
}

} // namespace viewer
