// DesignSession.cpp: the designed form and its database (see DesignSession.h).
//
//   TDesignSession -> CheckDatabase -> LoadText(file or NewFormText)
//   LoadText -> MakeBaseForm -> ReadComponentFromText -> OpenTable -> Adopt
//   FormText -> TWriter::WriteDescendent(form, a base form) -> PrintForm
#include "apps/crossweft/DesignSession.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "apps/crossweft/Viewer.h"
#include "apps/crossweft/ViewerGrid.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DB.h"
#include "vcl/db/Sqlite.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {

using namespace vcl;
namespace fs = std::filesystem;

struct TDesignSession::Parts {
    TSqliteConnection* Connection = nullptr;
    TSqliteDataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
};

namespace {

std::string ReadWholeFile(const std::string& FileName) {
    std::error_code ec;
    if (!fs::is_regular_file(FileName, ec)) throw EViewerError(FileName + ": no such form file");
    std::ifstream in(FileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw EViewerError(FileName + ": cannot read the form file");
    return text.str();
}

} // namespace

std::string NewFormText() {
    return "object Form1: TForm\n"
           "  Left = 300\n"
           "  Top = 100\n"
           "  Width = 720\n"
           "  Height = 480\n"
           "  Caption = 'Form1'\n"
           "  object Crossweft1: TCrossweft\n"
           "    Left = 8\n"
           "    Top = 8\n"
           "    Width = 680\n"
           "    Height = 400\n"
           "    DataSource = ViewerSource\n"
           "  end\n"
           "end\n";
}

TDesignSession::TDesignSession(const TViewerOptions& Options) {
    RegisterControlsClasses();
    RegisterDBClasses();
    RegisterViewerGridClasses();
    RegisterGraphicsClasses();
    if (Options.DbFile.empty()) {
        FDbFile = SampleDatabasePath();
        if (FDbFile.empty()) throw EViewerError("the sample database shop.db is missing; give --db FILE");
    } else {
        FDbFile = Options.DbFile;
        std::error_code ec;
        if (!fs::is_regular_file(FDbFile, ec))
            throw EViewerError(FDbFile + ": no such database file (--db opens existing files only)");
    }
    FTable = Options.Table.empty() ? DefaultTable : Options.Table;
    if (Options.FormFile.empty()) {
        LoadText(NewFormText(), "the new form");
    } else {
        FOpenedBytes = ReadWholeFile(Options.FormFile);
        LoadText(FOpenedBytes, Options.FormFile);
        FOpenedText = FormText();
    }
}

TDesignSession::~TDesignSession() {
    if (FForm) FForm->Free();
}

TForm* TDesignSession::MakeBaseForm(Parts* Out) const {
    auto* form = new TForm(nullptr);
    Parts p;
    p.Connection = new TSqliteConnection(form);
    p.Connection->SetName("ViewerConnection");
    p.Connection->SetDatabaseName(FDbFile);
    p.Connection->SetCreateIfMissing(false);
    p.DataSet = new TSqliteDataSet(form);
    p.DataSet->SetName("ViewerTable");
    p.DataSet->SetConnection(p.Connection);
    p.DataSet->SetTableName(FTable);
    p.Source = new TDataSource(form);
    p.Source->SetName("ViewerSource");
    p.Source->SetDataSet(p.DataSet);
    if (Out) *Out = p;
    return form;
}

void TDesignSession::LoadText(const std::string& Text, const std::string& Origin) {
    Parts parts;
    TForm* form = MakeBaseForm(&parts);
    form->SetDesigning(true, true);
    try {
        try {
            parts.Connection->Open();
            if (!parts.Connection->Database().TableExists(FTable))
                throw EViewerError(FDbFile + ": no table '" + FTable + "'");
        } catch (const EViewerError&) {
            throw;
        } catch (const std::exception& e) {
            throw EViewerError(FDbFile + ": " + e.what());
        }
        try {
            ReadComponentFromText(Text, form);
        } catch (const std::exception& e) {
            throw EViewerError(Origin + ": " + e.what());
        }
        ConnectUnassigned(form, parts.Source);
        try {
            if (!parts.DataSet->GetActive()) parts.DataSet->Open();
        } catch (const std::exception& e) {
            throw EViewerError(Origin + ": table '" + FTable + "' of " + FDbFile + " does not open with this form: " +
                               e.what());
        }
    } catch (...) {
        form->Free();
        throw;
    }
    Adopt(form, parts);
}

// What the viewer connects to ViewerSource is connected here too, so the
// designed grid shows the records; FormText leaves those links out again.
void TDesignSession::ConnectUnassigned(TForm* Form, TDataSource* Source) {
    FConnected.clear();
    for (int i = 0; i < Form->GetComponentCount(); ++i) {
        TComponent* c = Form->GetComponents(i);
        const TPropInfo* p = GetPropInfo(c, "DataSource");
        if (!p || p->Kind != tkComponent || !p->PropClass() || !p->PropClass()->InheritsFrom(TDataSource::StaticClass()))
            continue;
        if (GetObjectProp(c, p)) continue;
        SetObjectProp(c, p, Source);
        FConnected.insert(AnsiLowerCase(c->GetName()));
    }
}

void TDesignSession::Adopt(TForm* Form, const Parts& P) {
    if (FForm) FForm->Free();
    FShownPos.reset();
    FForm = Form;
    FFileVisible = Form->GetVisible();
    FConnection = P.Connection;
    FDataSet = P.DataSet;
    FSource = P.Source;
}

bool TDesignSession::IsFixed(const TComponent* Component) const {
    return Component == FConnection || Component == FDataSet || Component == FSource;
}

void TDesignSession::PlaceWithin(const TRect& Area) {
    const int left = FForm->GetLeft(), top = FForm->GetTop();
    const int x = std::max(left, Area.Left), y = std::max(top, Area.Top);
    if (x == left && y == top) return;
    FFilePos = {left, top};
    FShownPos = {x, y};
    FForm->SetBounds(x, y, FForm->GetWidth(), FForm->GetHeight());
}

std::string TDesignSession::FormText() const {
    // A form the designer moved out of its windows' way is written where its
    // file put it, unless it was moved since.
    const bool placed = FShownPos && FForm->GetLeft() == FShownPos->X && FForm->GetTop() == FShownPos->Y;
    if (placed) FForm->SetBounds(FFilePos.X, FFilePos.Y, FForm->GetWidth(), FForm->GetHeight());
    auto back = ScopeExit([&] {
        if (placed) FForm->SetBounds(FShownPos->X, FShownPos->Y, FForm->GetWidth(), FForm->GetHeight());
    });
    // The fixed components are compared with a form that has them as they are
    // made; the form itself is written as an object of its own.
    std::unique_ptr<TForm, void (*)(TForm*)> base(MakeBaseForm(nullptr), [](TForm* f) { f->Free(); });
    TWriter writer;
    TFormObject tree = writer.WriteDescendent(FForm, base.get());
    tree.Kind = okObject;
    // The designer shows the form whatever its Visible says.
    if (!FFileVisible)
        std::erase_if(tree.Properties, [](const TFormProperty& p) { return SameText(p.Name, "Visible"); });
    // The table is open while it is designed, whatever the form says.
    for (TFormObject& c : tree.Children)
        if (c.Kind == okInherited && SameText(c.Name, "ViewerTable"))
            std::erase_if(c.Properties, [](const TFormProperty& p) { return SameText(p.Name, "Active"); });
    for (TFormObject& c : tree.Children)
        if (FConnected.count(AnsiLowerCase(c.Name)))
            std::erase_if(c.Properties, [](const TFormProperty& p) {
                return SameText(p.Name, "DataSource") && SameText(p.Value.Text, "ViewerSource");
            });
    std::erase_if(tree.Children, [](const TFormObject& c) {
        return c.Kind == okInherited && c.Properties.empty() && c.Children.empty();
    });
    return PrintForm(tree);
}

void TDesignSession::Save(const std::string& FileName) const {
    // A form saved as it was opened keeps its file as written, whatever
    // order or spelling its author used.
    std::string text = FormText();
    if (text == FOpenedText) text = FOpenedBytes;
    try {
        WriteFileReplacing(FileName, text);
    } catch (const std::exception& e) {
        throw EViewerError(FileName + ": cannot write the form file: " + e.what());
    }
}

} // namespace viewer
