// ViewerCommands: what the user asks of the grid beyond browsing and editing.
//
//   sort    a title click, or F6 on the current column: ascending, again
//           descending, again the table's order; the sort mark shows it. The
//           dataset sorts in SQL (TSqliteDataSet::SetSortOrder).
//   find    Ctrl+F (all columns) / Ctrl+Shift+F (the current column) opens
//           the command line at the bottom; Enter finds the next record from
//           the current one, F3 / Shift+F3 the next / previous again. In SQL
//           with bound parameters (TSqliteDataSet::FindNext); "not found" is
//           said on the status line.
//   filter  Ctrl+L opens the command line with the dataset's Filter; Enter
//           applies it (empty: no filter). A bad expression is refused with
//           its position on the status line and the old filter stays.
//   copy    Ctrl+C: the selected records (Ctrl+click on the indicator or
//           Ctrl+Space selects), their shown columns in band order, as
//           tab-separated text with a title line; without a selection the
//           current cell's text. Ctrl+Shift+C: the same as CSV. To the clipboard.
//   save    Ctrl+S: the layout as arranged, as a form file (the session
//           writes it); a file the viewer did not write is overwritten only
//           after a Yes.
//   help    F1: a dialog listing these keys.
//
// Escape in the command line closes it; the grid has the keyboard again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {
class TForm;
class TWinControl;
class TComponent;
class TEdit;
class TLabel;
class TSqliteDataSet;
} // namespace vcl

namespace viewer {

// The keys (VK_* codes) of the commands above that have one of their own.
constexpr unsigned SortKey = 0x75;   // VK_F6
constexpr unsigned HelpKey = 0x70;   // VK_F1

// Sort state after one click on the titles of Field, given the current order.
enum class TSortStep { Ascending, Descending, TableOrder };
TSortStep NextSortStep(const std::string& SortedField, bool Descending, const std::string& Field);

// Sorts DataSet by one step on Field and shows the marks on Grid. KeyField:
// the column the table's order follows ("" when none), marked ascending in
// table order.
void SortByField(vcl::TWinControl* Grid, vcl::TSqliteDataSet* DataSet, const std::string& KeyField, const std::string& Field);

// Rows[0] is the title line. Tab-separated: tabs and line breaks in a value
// become blanks, lines end in "\n". CSV (RFC 4180): a value holding a comma,
// a quote or a line break is quoted, its quotes doubled; lines end in "\r\n".
enum class TCopyFormat { Tsv, Csv };
std::string RowsAsText(const std::vector<std::vector<std::string>>& Rows, TCopyFormat Format);

// The help dialog's text (also in --help).
std::string CommandKeysText();

class TViewerCommands {
public:
    // Hooks Grid's title clicks and keys (after a key handler the form file
    // gave it) and adds the hidden command and status lines to Form. None is
    // owned; all must outlive this object (the session frees it first).
    TViewerCommands(vcl::TForm* Form, vcl::TWinControl* Grid, vcl::TSqliteDataSet* DataSet, const std::string& KeyField);

    enum class TMode { None, FindAll, FindColumn, Filter };
    TMode GetMode() const { return FMode; }
    // The status line's text ("" when hidden).
    std::string GetStatus() const;

    // What the keys do, for callers other than the keyboard.
    void OpenLine(TMode Mode);
    void CloseLine();
    // Runs the line's text (Enter).
    void RunLine();
    // F3 / Shift+F3: the last search again; false when nothing was found.
    bool FindAgain(bool Backward);
    // Ctrl+C / Ctrl+Shift+C: what they put on the clipboard.
    std::string CopyText(TCopyFormat Format);
    // Ctrl+S calls Save(Target); an existing Target this object did not
    // write (a --form file, say) is replaced only after a Yes.
    void SetSaveHandler(std::function<void(const std::string&)> Save, const std::string& Target);
    // Ctrl+S; false when not saved (refused, failed: the status line says why).
    bool SaveLayout();
    // The components this object added to the form.
    std::vector<vcl::TComponent*> OwnComponents() const;

private:
    void GridKey(unsigned short& Key, bool Shift, bool Ctrl);
    void SetStatus(const std::string& Text);
    void Relayout();

    vcl::TForm* FForm;
    vcl::TWinControl* FGrid;
    vcl::TSqliteDataSet* FDataSet;
    std::string FKeyField;
    vcl::TEdit* FLine = nullptr;      // owned by FForm
    vcl::TLabel* FStatus = nullptr;   // owned by FForm
    TMode FMode = TMode::None;
    std::string FFindText, FFindField;   // the last search; FFindField "" = all columns
    std::function<void(const std::string&)> FSave;
    std::string FSaveTarget;
    bool FSaveWritten = false;           // FSaveTarget holds what this session wrote
};

} // namespace viewer
