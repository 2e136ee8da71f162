// Viewer.cpp: the session, the two commands and Main (see Viewer.h).
//
//   Main -> ParseArguments -> RunView | RunRender
//     view      -> ExecViewProgram (crossweft) | RunView (crossweft-view, ViewerWindow.cpp)
//     RunRender -> LoadScript -> TOffscreenHost -> TViewerSession -> ShowSession
//                  -> RunScript -> FinishEdit -> SavePng
//   TViewerSession -> OpenDatabase -> LoadFormFile -> OpenTable
//                                  | OpenTable -> MakeDefaultForm (CreateViewerGrid)
#include "apps/crossweft/Viewer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "apps/crossweft/Designer.h"
#include "apps/crossweft/Script.h"
#include "apps/crossweft/ViewerCommands.h"
#include "apps/crossweft/ViewerGrid.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/Sqlite.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/hosts/OffscreenHost.h"

#ifndef CW_SAMPLE_DB
#define CW_SAMPLE_DB ""
#endif

namespace viewer {

using namespace vcl;
namespace fs = std::filesystem;

namespace {

// The session's form: SaveForm leaves out the components every session makes.
class TViewerForm : public TForm {
public:
    using TForm::TForm;
    std::vector<TComponent*> NotWritten;   // not owned
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
        TForm::GetChildren([&](TComponent* c) {
            if (std::find(NotWritten.begin(), NotWritten.end(), c) == NotWritten.end()) Proc(c);
        }, Root);
    }
};

void RegisterEverything() {
    RegisterControlsClasses();
    RegisterDBClasses();
    RegisterViewerGridClasses();
    RegisterGraphicsClasses();   // TImageList: the forms' title images
    // The banded grid edits through its own in-place editor.
    cwf::InstallCrossweftInplaceEdit();
}

// The tables and views a user can open, by name.
std::vector<std::string> TableNames(TSqliteDatabase& Db) {
    TSqliteStatement list(Db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' "
                              "ESCAPE '\\' ORDER BY name");
    std::vector<std::string> names;
    while (list.Step()) names.push_back(list.ColumnText(0));
    return names;
}

std::string JoinNames(const std::vector<std::string>& Names) {
    std::string out;
    for (const std::string& n : Names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "(none)" : out;
}

// The column that is the rowid of Table (the one INTEGER PRIMARY KEY), or "".
std::string RowidColumn(TSqliteDatabase& Db, const std::string& Table) {
    TSqliteStatement info(Db, "SELECT name, upper(type), pk FROM pragma_table_info(?)");
    info.BindText(1, Table);
    std::string key;
    int keys = 0;
    while (info.Step())
        if (info.ColumnInt64(2) > 0) {
            ++keys;
            key = info.ColumnText(1) == "INTEGER" ? info.ColumnText(0) : "";
        }
    return keys == 1 ? key : "";
}

// Every component Root owns, depth first (a frame's components too).
void CollectComponents(TComponent* Root, std::vector<TComponent*>& Out) {
    for (int i = 0; i < Root->GetComponentCount(); ++i) {
        TComponent* c = Root->GetComponents(i);
        Out.push_back(c);
        CollectComponents(c, Out);
    }
}

// The published DataSource property of C (a component reference to a data
// source), or nullptr.
const TPropInfo* DataSourceProperty(TComponent* C) {
    const TPropInfo* p = GetPropInfo(C, "DataSource");
    if (!p || p->Kind != tkComponent || !p->PropClass() || !p->PropClass()->InheritsFrom(TDataSource::StaticClass()))
        return nullptr;
    return p;
}



// The first-frame mark for bench/bench_viewer.cpp: when CROSSWEFT_FIRST_FRAME_FD
// names an open pipe (a decimal number, nothing else), the monotonic clock in
// nanoseconds is written to it once, as one decimal line, right after the
// first frame was painted. Anything else is ignored: a descriptor that is not a
// pipe may be the database file itself.
void MarkFirstFrame() {
    const char* fdText = std::getenv("CROSSWEFT_FIRST_FRAME_FD");
    if (!fdText || !*fdText) return;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(fdText, &end, 10);
    if (errno || *end || fd < 3 || fd > 1 << 20) return;
    struct stat st {};
    if (fstat(int(fd), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string line = std::to_string(int64_t(now.tv_sec) * 1000000000 + now.tv_nsec) + "\n";
    // A reader that went away costs nothing but the mark.
    [[maybe_unused]] const ssize_t written = write(int(fd), line.data(), line.size());
}

} // namespace

void ShowSession(TViewerSession& S) {
    S.GetForm()->Show();
    // A form file's controls were aligned while it loaded, before the form
    // had the size it is shown at.
    S.GetForm()->Realign();
    if (S.GetGrid() && S.GetGrid()->CanFocus()) S.GetForm()->SetActiveControl(S.GetGrid());
}

void AskBeforeDiscarding(TViewerSession& S) {
    S.GetForm()->SetOnClose([s = &S](TObject*, TCloseAction& Action) {
        std::string error;
        if (s->FinishEdit(error)) return;
        const int answer = Application->MessageBox(
            "The edit could not be saved:\n" + error +
                "\n\nOK discards the edit and closes the window; Cancel keeps the window open to correct it.",
            "crossweft", MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
        if (answer == IDOK) s->CancelEdit();
        else Action = caNone;
    });
}

std::string SampleDatabasePath(std::vector<std::string>* Looked) {
    std::vector<fs::path> places;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) places.push_back(exe.parent_path() / ".." / ".." / "samples" / "shop.db");
    if (*CW_SAMPLE_DB) places.emplace_back(CW_SAMPLE_DB);
    for (const fs::path& p : places) {
        if (Looked) Looked->push_back(p.lexically_normal().string());
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
    }
    return {};
}

// ---------------------------------------------------------------------------
// TViewerSession
// ---------------------------------------------------------------------------

TViewerSession::TViewerSession(const TViewerOptions& Options) {
    RegisterEverything();
    FForm = new TViewerForm(nullptr);
    try {
        OpenDatabase(Options);
        if (Options.FormFile.empty()) {
            OpenTable("");
            MakeDefaultForm();
        } else {
            // The form may give the table persistent fields (lookups among them)
            // through `inherited ViewerTable`: the table opens after it.
            LoadFormFile(Options.FormFile);
            OpenTable(Options.FormFile);
        }
        FFormTarget = !Options.FormFile.empty()
                          ? Options.FormFile
                          : (fs::path(FDbFile).parent_path() / (fs::path(FDbFile).stem().string() + "-" + FTable + ".dfm")).string();
        FCommands = std::make_unique<TViewerCommands>(FForm, FGrid, FDataSet, FRowidColumn);
        FCommands->SetSaveHandler([this](const std::string& File) { SaveForm(File); }, FFormTarget);
    } catch (...) {
        FForm->Free();
        FForm = nullptr;
        throw;
    }
}

TViewerSession::~TViewerSession() {
    FCommands.reset();
    if (!FForm) return;
    // The grid goes before the data it shows; closing the connection closes the
    // dataset (an open edit is dropped, as documented).
    FForm->Free();
}

void TViewerSession::OpenDatabase(const TViewerOptions& Options) {
    if (Options.DbFile.empty()) {
        std::vector<std::string> looked;
        FDbFile = SampleDatabasePath(&looked);
        if (FDbFile.empty()) {
            std::string where;
            for (const std::string& p : looked) where += "\n  " + p;
            throw EViewerError("the sample database shop.db is missing; looked for it at:" + where +
                               "\nbuild it (cmake --build build) or give --db FILE");
        }
    } else {
        FDbFile = Options.DbFile;
        std::error_code ec;
        if (!fs::exists(FDbFile, ec)) throw EViewerError(FDbFile + ": no such database file (--db opens existing files only)");
        if (!fs::is_regular_file(FDbFile, ec)) throw EViewerError(FDbFile + ": not a regular file");
    }
    FConnection = new TSqliteConnection(FForm);
    FConnection->SetName("ViewerConnection");
    FConnection->SetDatabaseName(FDbFile);
    FConnection->SetCreateIfMissing(false);
    FConnection->SetReadOnly(Options.ReadOnly);
    FDataSet = new TSqliteDataSet(FForm);
    FDataSet->SetName("ViewerTable");
    FSource = new TDataSource(FForm);
    FSource->SetName("ViewerSource");
    FSource->SetDataSet(FDataSet);
    try {
        FConnection->Open();
        TSqliteDatabase& db = FConnection->Database();
        // The schema is read here, so a file that is not a database fails now.
        FTable = ChooseTable(Options, TableNames(db));
        FRowidColumn = RowidColumn(db, FTable);
        FDataSet->SetConnection(FConnection);
        FDataSet->SetTableName(FTable);
        FDataSet->SetReadOnly(Options.ReadOnly);
    } catch (const EViewerError&) {
        throw;
    } catch (const std::exception& e) {
        throw EViewerError(FDbFile + ": " + e.what());
    }
}

std::string TViewerSession::ChooseTable(const TViewerOptions& Options, const std::vector<std::string>& Tables) const {
    std::string wanted = Options.Table;
    if (wanted.empty() && Options.DbFile.empty()) wanted = DefaultTable;
    if (wanted.empty()) {
        if (Tables.size() == 1) return Tables.front();
        if (Tables.empty()) throw EViewerError(FDbFile + ": the database has no tables");
        throw EViewerError(FDbFile + ": several tables; choose one with --table: " + JoinNames(Tables));
    }
    // SQLite's names ignore case: the schema's spelling is the one used.
    for (const std::string& t : Tables)
        if (SameText(t, wanted)) return t;
    throw EViewerError(FDbFile + ": no table '" + wanted + "'; the tables are: " + JoinNames(Tables));
}

void TViewerSession::SaveForm(const std::string& File) {
    // The parts every session makes itself are not written (references to
    // them are, by name: a session reading the file has them).
    auto* form = static_cast<TViewerForm*>(FForm);
    form->NotWritten = {FConnection, FDataSet, FSource};
    if (FCommands)
        for (TComponent* c : FCommands->OwnComponents()) form->NotWritten.push_back(c);
    std::string text;
    try {
        text = WriteComponentToText(FForm);
    } catch (const std::exception& e) {
        throw EViewerError(File + ": the layout could not be written: " + e.what());
    }
    try {
        WriteFileReplacing(File, text);   // a failed write never leaves half a form file
    } catch (const std::exception& e) {
        throw EViewerError(File + ": cannot be written: " + e.what());
    }
}

void TViewerSession::OpenTable(const std::string& FormFile) {
    if (FDataSet->GetActive()) return;
    try {
        FDataSet->Open();
    } catch (const std::exception& e) {
        if (FormFile.empty()) throw EViewerError(FDbFile + ": " + e.what());
        throw EViewerError(FormFile + ": table '" + FTable + "' of " + FDbFile + " does not open with this form: " + e.what());
    }
    ShowDeclaredDecimals();
}

void TViewerSession::ShowDeclaredDecimals() {
    for (int i = 0; i < FDataSet->GetFieldCount(); ++i) {
        auto* f = dynamic_cast<TFloatField*>(FDataSet->GetFields().GetField(i));
        if (!f || f->GetDataType() != ftBCD || !f->GetDisplayFormat().empty()) continue;
        const int scale = FDataSet->GetDeclaredScale(f->GetFieldName());
        if (scale < 0) continue;
        // Grouped and with the separators of the user's locale (FormatFloat).
        f->SetDisplayFormat("#,##0" + (scale > 0 ? "." + std::string(size_t(std::min(scale, 18)), '0') : std::string()));
    }
}

void TViewerSession::MakeDefaultForm() {
    FForm->SetName("ViewerForm");
    FForm->SetCaption(DefaultCaption());
    MarkReadOnlyInCaption();
    FForm->SetBounds(0, 0, DefaultViewWidth, DefaultViewHeight);
    TViewerLayout layout;
    layout.ReadOnly = FConnection->GetReadOnly();
    FGrid = CreateViewerGrid(FForm, FSource, layout);
    MarkRecordOrder(FGrid, FRowidColumn);
}

std::string TViewerSession::DefaultCaption() const {
    return "crossweft \xE2\x80\x94 " + fs::path(FDbFile).filename().string() + ": " + FTable;
}

void TViewerSession::MarkReadOnlyInCaption() {
    // The table cannot be edited (its dataset refuses to start an edit); the
    // title says why before anyone tries.
    if (FConnection->GetOpenedReadOnly()) FForm->SetCaption(FForm->GetCaption() + " (read-only)");
}

void TViewerSession::LoadFormFile(const std::string& FileName) {
    std::error_code ec;
    if (!fs::is_regular_file(FileName, ec)) throw EViewerError(FileName + ": no such form file");
    try {
        ReadComponentFromFile(FileName, FForm);
    } catch (const std::exception& e) {
        throw EViewerError(FileName + ": " + e.what());
    }
    if (FForm->GetCaption().empty()) FForm->SetCaption(DefaultCaption());
    MarkReadOnlyInCaption();

    // Connect what the file left unconnected; the first windowed one is the grid.
    std::vector<TComponent*> all;
    CollectComponents(FForm, all);
    int dataAware = 0;
    for (TComponent* c : all) {
        const TPropInfo* p = DataSourceProperty(c);
        if (!p) continue;
        ++dataAware;
        if (!GetObjectProp(c, p)) SetObjectProp(c, p, FSource);
        if (!FGrid && GetObjectProp(c, p) == FSource)
            if (auto* w = dynamic_cast<TWinControl*>(c)) FGrid = w;
    }
    if (!dataAware)
        throw EViewerError(FileName + ": the form has no component with a DataSource property to show the table in");
    if (!FGrid)
        throw EViewerError(FileName + ": no control of the form shows ViewerSource (each DataSource names another source)");
    MarkRecordOrder(FGrid, FRowidColumn);
}

bool TViewerSession::FinishEdit(std::string& Error) {
    if (!FDataSet || !FDataSet->GetActive()) return true;
    try {
        // Stores the editor's text (UpdateRecord), then posts when modified.
        FDataSet->CheckBrowseMode();
        return true;
    } catch (const std::exception& e) {
        Error = e.what();
        return false;
    }
}

void TViewerSession::CancelEdit() {
    if (FDataSet && (FDataSet->GetState() == dsEdit || FDataSet->GetState() == dsInsert)) FDataSet->Cancel();
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

int RunRender(const TViewerOptions& Options, std::ostream& Err) {
    // The script is checked before anything is opened.
    std::vector<TScriptCommand> script;
    if (!Options.ScriptFile.empty()) {
        try {
            script = LoadScript(Options.ScriptFile);
        } catch (const EScriptError& e) {
            Err << "crossweft: " << e.Message << "\n";
            return ExitUsage;
        }
    }
    TOffscreenHost host(Options.Width, Options.Height);
    SetScreenPixelsPerInch(Options.PixelsPerInch ? Options.PixelsPerInch : 96);
    TViewerSession session(Options);
    session.GetForm()->SetBounds(0, 0, Options.Width, Options.Height);
    AskBeforeDiscarding(session);
    ShowSession(session);
    host.ProcessMessages();
    MarkFirstFrame();
    // What a window leaves for after its first frame (the grid's record count
    // for its scroll bar) runs as it would on a screen a moment later.
    host.Advance(1);

    int code = ExitOk;
    try {
        RunScript(script, host, session.GetForm()->GetHandle(), Options.ScriptFile);
    } catch (const EScriptRunError& e) {
        Err << "crossweft: " << e.Message << "\n";
        code = ExitFailure;
    }
    std::string error;
    if (code == ExitOk && !session.FinishEdit(error)) {
        Err << "crossweft: the open edit could not be saved and was discarded: " << error << "\n";
        code = ExitFailure;
    }
    if (code != ExitOk) session.CancelEdit();
    if (!Options.SaveFormFile.empty()) {
        try {
            session.SaveForm(Options.SaveFormFile);
        } catch (const EViewerError& e) {
            Err << "crossweft: " << e.Message << "\n";
            code = ExitFailure;
        }
    }
    host.ProcessMessages();
    try {
        host.SavePng(Options.OutFile);
    } catch (const std::exception& e) {
        Err << "crossweft: " << Options.OutFile << ": " << e.what() << "\n";
        return ExitFailure;
    }
    return code;
}

int ExecViewProgram(const TViewerOptions&, const std::vector<std::string>& Args, std::ostream& Err) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path program = (ec ? fs::path() : self.parent_path()) / ViewProgramName;
    if (ec || !fs::is_regular_file(program, ec)) {
        Err << "crossweft: the window program " << program.string() << " is missing (build it with the viewer)\n";
        return ExitFailure;
    }
    std::vector<std::string> args{program.string()};
    args.insert(args.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Err.flush();
    execv(program.c_str(), argv.data());
    Err << "crossweft: " << program.string() << ": cannot run it: " << std::strerror(errno) << "\n";
    return ExitFailure;
}

int Main(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err, TViewRunner RunViewCommand) {
    // A write past the file-size limit then fails with an I/O error that the
    // post reports like any other, instead of the signal ending the program
    // and losing the edit.
    std::signal(SIGXFSZ, SIG_IGN);
    TViewerOptions options;
    try {
        options = ParseArguments(Args);
    } catch (const EUsageError& e) {
        Err << "crossweft: " << e.Message << "\nRun 'crossweft --help' for the commands and options.\n";
        return ExitUsage;
    }
    try {
        switch (options.Command) {
        case TCommand::Help: Out << HelpText(); return ExitOk;
        case TCommand::View: return RunViewCommand(options, Args, Err);
        case TCommand::Render: return RunRender(options, Err);
        case TCommand::Design:
            if (IsHeadlessDesign(options)) return RunDesignHeadless(options, Err);
            return RunViewCommand(options, Args, Err);
        }
    } catch (const std::exception& e) {
        Err << "crossweft: " << e.what() << "\n";
        return ExitFailure;
    }
    return ExitFailure;
}

} // namespace viewer
