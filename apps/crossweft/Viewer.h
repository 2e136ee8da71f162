// Viewer: one run of the viewer program.
//
// File map (apps/crossweft):
//   Options.h/.cpp ... the command line and --help
//   Script.h/.cpp .... render scripts: parsing, playing on the offscreen host
//   ViewerGrid.h/.cpp  the grid class the viewer shows (the one place it is named)
//   ViewerCommands.h/.cpp  sort (title click, F6) and the other commands
//   Viewer.h/.cpp .... this: the session (database, table, form), render, Main
//   ViewerWindow.cpp . view: the SDL window (only in crossweft-view)
//   DesignSession, Designer, DesignerWindow  `design` (see Designer.h)
//   main.cpp, main-view.cpp  the two programs: crossweft (render, --help; execs
//                      crossweft-view for view, so render never loads SDL) and
//                      crossweft-view (everything)
//
// A session, in order:
//   1. the database file: --db (must exist) or the bundled sample; opened for
//      reading and writing (read-only with --read-only), never created;
//   2. the table or view: --table, else the only one there is (the sample:
//      "orders"); checked against the schema so a wrong name, or none among
//      several, gets the list of the tables there are;
//   3. the form: the form file (read into a fresh TForm, whose own components
//      ViewerConnection, ViewerTable and ViewerSource the file may refer to,
//      and `inherited ViewerTable` may give persistent fields, lookups among
//      them; every component with an unassigned DataSource property is
//      connected to ViewerSource), then the table is opened; or the table is
//      opened and a default form made whose grid (CreateViewerGrid) fills it.
//      The column the records come in (the rowid key) gets the ascending sort
//      mark;
//   4. the host runs it (view: SdlHost until the window closes; render:
//      OffscreenHost, the script, the picture);
//   5. an edit still open is posted (FinishEdit); view asks before discarding
//      one that cannot be posted, render reports it and exits 1.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/crossweft/Options.h"

// Declared only: users of the session need no more than the names.
namespace vcl {
class TForm;
class TWinControl;
class TDataSource;
class TSqliteConnection;
class TSqliteDataSet;
} // namespace vcl

namespace viewer {

class TViewerCommands;

// A runtime failure (exit code 1); Message names the file it is about.
class EViewerError : public vcl::Exception {
public:
    using Exception::Exception;
};

// The bundled sample database: next to the program's build folder
// (<exe dir>/../../samples/shop.db), else where this build put it. "" when
// neither exists; Looked (may be nullptr) gets the places tried.
std::string SampleDatabasePath(std::vector<std::string>* Looked = nullptr);

// The table shown when --table is not given.
inline constexpr const char* DefaultTable = "orders";

class TViewerSession {
public:
    // Steps 1-3 above. A host must be installed first (the form's windows are
    // made on it). Raises EViewerError; nothing is left open on failure.
    explicit TViewerSession(const TViewerOptions& Options);
    // Frees the form and closes the database (an open edit is discarded:
    // call FinishEdit first).
    ~TViewerSession();
    TViewerSession(const TViewerSession&) = delete;
    TViewerSession& operator=(const TViewerSession&) = delete;

    vcl::TForm* GetForm() const { return FForm; }
    // The control that shows the table (the form's active control).
    vcl::TWinControl* GetGrid() const { return FGrid; }
    vcl::TSqliteDataSet* GetDataSet() const { return FDataSet; }
    // nullptr when the session failed to open.
    TViewerCommands* GetCommands() const { return FCommands.get(); }
    const std::string& GetDbFile() const { return FDbFile; }
    const std::string& GetTable() const { return FTable; }

    // Posts an edit in progress (the grid's editor text is stored into its
    // field first). True when nothing was pending or the post worked; false
    // with Error set when it failed, the dataset then still holds the edit.
    bool FinishEdit(std::string& Error);
    // Drops an edit in progress.
    void CancelEdit();
    // Writes the form as arranged now (without the viewer's own connection,
    // table, source and command line, which every session makes) to File as
    // a form file --form reads back. Raises EViewerError naming the file.
    void SaveForm(const std::string& File);
    // Where Ctrl+S saves: the --form file, else <db dir>/<db name>-<table>.dfm.
    const std::string& GetFormTarget() const { return FFormTarget; }

private:
    void OpenDatabase(const TViewerOptions& Options);
    // The table to open: --table, else the only one, else (the sample) orders.
    std::string ChooseTable(const TViewerOptions& Options, const std::vector<std::string>& Tables) const;
    void LoadFormFile(const std::string& FileName);
    // Opens the table; a failure names FormFile when there is one.
    void OpenTable(const std::string& FormFile);
    void MakeDefaultForm();
    // DECIMAL(p, s) columns show s decimals (unless a form file gave a DisplayFormat).
    void ShowDeclaredDecimals();
    // "crossweft — <file>: <table>"; with " (read-only)" appended for a
    // database that opened without write access.
    std::string DefaultCaption() const;
    void MarkReadOnlyInCaption();

    std::string FDbFile, FTable, FFormTarget;
    std::string FRowidColumn;                     // the records' order; "" when not a column
    vcl::TForm* FForm = nullptr;                  // owned; owns everything below
    vcl::TSqliteConnection* FConnection = nullptr;
    vcl::TSqliteDataSet* FDataSet = nullptr;
    vcl::TDataSource* FSource = nullptr;
    vcl::TWinControl* FGrid = nullptr;            // not owned (the form owns it)
    std::unique_ptr<TViewerCommands> FCommands;   // sort, find, filter, help; freed before the form
};

// The size of the view window without a form file, before it is fitted to the screen.
constexpr int DefaultViewWidth = 1024;
constexpr int DefaultViewHeight = 640;

// Shows the session's form and gives the grid the keyboard.
void ShowSession(TViewerSession& S);
// Closing the session's form posts an open edit; when that fails a box asks:
// OK discards the edit and the form closes, Cancel (also the safe answer)
// keeps it open with the edit.
void AskBeforeDiscarding(TViewerSession& S);

// The two commands; each returns its exit code and reports failures on Err.
// RunView is in ViewerWindow.cpp (crossweft-view only).
int RunView(const TViewerOptions& Options, std::ostream& Err);
int RunRender(const TViewerOptions& Options, std::ostream& Err);

// How Main runs `view`: Args are the program's arguments.
using TViewRunner = int (*)(const TViewerOptions& Options, const std::vector<std::string>& Args, std::ostream& Err);
// The window program, next to crossweft.
inline constexpr const char* ViewProgramName = "crossweft-view";
// Replaces the process with ViewProgramName beside this program, given Args;
// returns (exit code 1, the reason on Err) only when that cannot be done.
int ExecViewProgram(const TViewerOptions& Options, const std::vector<std::string>& Args, std::ostream& Err);

// The whole program: Args without the program name.
int Main(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err, TViewRunner RunViewCommand);

} // namespace viewer
