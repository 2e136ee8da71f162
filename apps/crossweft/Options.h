// Options: the viewer's command line.
//
//   crossweft view   [--db FILE] [--form FILE] [--table NAME] [--read-only]
//   crossweft render [--db FILE] [--form FILE] [--table NAME] [--read-only] --out FILE.png
//                    [--size WxH] [--script FILE]
//   crossweft design [--db FILE] [--form FILE] [--table NAME]
//                    [--out FILE.png [--size WxH] [--script FILE] [--save FILE]]
//   crossweft --help
//
// ParseArguments checks everything that can be checked without touching a
// file: the command, known options, values present and well formed, options
// that belong to one command only, nothing given twice. Whether the files
// exist is the session's business (Viewer.cpp), so the parser stays a pure
// function that tests drive as a table.
#pragma once

#include <string>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace viewer {

// Exit codes; --help lists them (HelpText).
enum TExitCode {
    ExitOk = 0,        // done; for view: the window was closed
    ExitFailure = 1,   // runtime failure: the database, the form file, a PNG could not be used
    ExitUsage = 2      // bad command line or bad script line (nothing was opened)
};

// A bad command line; Message says what and never starts with "crossweft:".
class EUsageError : public vcl::Exception {
public:
    using Exception::Exception;
};

enum class TCommand { Help, View, Render, Design };

struct TViewerOptions {
    TCommand Command = TCommand::Help;
    std::string DbFile;       // "" : the bundled sample database
    std::string FormFile;     // "" : a default layout made from the table's columns
    std::string Table;        // "" : the only table or view (the sample: "orders")
    bool ReadOnly = false;    // --read-only: SQLite's read-only open, the grid does not edit
    int PixelsPerInch = 0;    // --scale F: 96 x F; 0: the display's (view), 96 (render)
    // render only
    std::string OutFile;      // required; ends in .png
    int Width = 0;            // pixels of the screen and the PNG; 0 until --size or the default
    int Height = 0;
    std::string ScriptFile;   // "" : no input before the picture
    std::string SaveFormFile; // render: "" or where the arranged layout is written at the end
    // design only
    std::string SaveFile;     // "" : Save writes the form file; headless: not saved

    bool operator==(const TViewerOptions&) const = default;
};

// The size render uses when --size is not given.
constexpr int DefaultRenderWidth = 1024;
constexpr int DefaultRenderHeight = 640;
// design --out's screen when --size is not given.
constexpr int DefaultDesignWidth = 1280;
constexpr int DefaultDesignHeight = 800;
// Limits of --size (each side, pixels).
constexpr int MinRenderSide = 64;
constexpr int MaxRenderSide = 8192;

// True for the design command without a display (--out given).
inline bool IsHeadlessDesign(const TViewerOptions& O) { return O.Command == TCommand::Design && !O.OutFile.empty(); }

// Args are the arguments after the program name. Raises EUsageError.
// Render options come back with Width/Height filled (the default when not given).
TViewerOptions ParseArguments(const std::vector<std::string>& Args);

// The --help text (commands, options, script lines, exit codes).
std::string HelpText();

// True when Path ends in ".png" (any case).
bool HasPngExtension(const std::string& Path);

} // namespace viewer
