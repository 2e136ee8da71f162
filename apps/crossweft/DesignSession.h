// DesignSession: the database and the form being designed.
//
// The form is always made afresh from form text (opening a file, undo, redo):
// a TForm that owns the three components a form file may refer to
// (ViewerConnection, ViewerTable, ViewerSource: the same as the viewer's, so
// what is designed here is what `crossweft view --form` shows), then the text
// read into it, then the table opened. The text a form gives back (FormText)
// writes those three as `inherited` with only what the form changed; what
// designing itself changes (the form shown, the table open, components with
// no DataSource connected to ViewerSource as the viewer does) is not written.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "apps/crossweft/Options.h"
#include "vcl/graphics/Types.h"

namespace vcl {
class TForm;
class TComponent;
class TDataSource;
} // namespace vcl

namespace viewer {

class TDesignSession {
public:
    // Opens the database and the table of Options (the same defaults as the
    // viewer's), then the form file, or a new form with an empty grid.
    // EViewerError naming the file (and the line) when any of it fails;
    // nothing stays open then.
    explicit TDesignSession(const TViewerOptions& Options);
    ~TDesignSession();
    TDesignSession(const TDesignSession&) = delete;
    TDesignSession& operator=(const TDesignSession&) = delete;

    vcl::TForm* GetForm() const { return FForm; }
    vcl::TDataSource* GetSource() const { return FSource; }
    // The form as a form file now.
    std::string FormText() const;
    // Replaces the form by one read from Text (EViewerError naming Origin on
    // failure; the form in place stays then).
    void LoadText(const std::string& Text, const std::string& Origin);
    // Moves the form's window right and down into Area when it starts left of
    // or above it (the designer's own windows are there); FormText writes the
    // file's place as long as the form stays where it was moved.
    void PlaceWithin(const vcl::TRect& Area);
    // The components every form has (they are not deleted in the designer).
    bool IsFixed(const vcl::TComponent* Component) const;
    // Writes the form file (EViewerError naming the file on failure). A form
    // as it was opened is written as the bytes it was read from.
    void Save(const std::string& FileName) const;
    const std::string& GetDbFile() const { return FDbFile; }
    const std::string& GetTable() const { return FTable; }

private:
    struct Parts;
    // A form with the fixed components, not opened; the caller owns it.
    vcl::TForm* MakeBaseForm(Parts* Out) const;
    void OpenTable(const std::string& Origin);
    void Adopt(vcl::TForm* Form, const Parts& P);
    void ConnectUnassigned(vcl::TForm* Form, vcl::TDataSource* Source);

    std::string FDbFile, FTable;
    std::string FOpenedBytes;   // the form file as read ("" for a new form)
    std::string FOpenedText;    // FormText() right after opening it
    vcl::TForm* FForm = nullptr;   // owned
    std::set<std::string> FConnected;   // names (lower case) connected by ConnectUnassigned
    bool FFileVisible = false;
    vcl::TPoint FFilePos;                   // Left, Top as read, when PlaceWithin moved it
    std::optional<vcl::TPoint> FShownPos;   // where PlaceWithin put it     // the form's Visible as read (it is shown to be designed)
    vcl::TDataSource* FSource = nullptr;
    vcl::TComponent* FConnection = nullptr;
    vcl::TComponent* FDataSet = nullptr;
};

// The text of a new form: an empty grid on a form of the default size.
std::string NewFormText();

} // namespace viewer
