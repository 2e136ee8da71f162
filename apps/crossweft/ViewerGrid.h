// ViewerGrid: the one place the viewer names its grid class.
//
// Everything else in the viewer sees the grid as a TWinControl with a
// published DataSource property, so changing the grid the viewer shows is a
// change to CreateViewerGrid and RegisterViewerGridClasses only.
//
// The default layout (no form file) is made from the dataset's fields by
// PlanDefaultLayout, a pure function the tests drive as a table:
//   - the first field, when it is an integer (the key), spans every band;
//   - the other fields keep their order and are cut into BandCount bands of
//     about equal width (1 band up to 6 fields, 2 up to 14, else 3);
//   - wide text fields (memos, and text whose longest value among the first
//     records is over WideTextChars) go last, so they end the last band;
//   - every band is then filled to the widest one, so the bands end together
//     at the right: its wide text columns take what it lacks, else all its
//     columns share it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/rtl/Events.h"
#include "vcl/win/Windows.h"

namespace vcl {
class TForm;
class TWinControl;
class TDataSource;
} // namespace vcl

namespace viewer {

// What the default layout is made from (no form file given).
struct TViewerLayout {
    // The grid shows the table but does not let it be edited.
    bool ReadOnly = false;
};

// One field as the default layout sees it.
struct TLayoutField {
    std::string Name;
    int Chars = 10;        // characters of its display width
    bool Integer = false;  // an integer field (a key when it comes first)
    bool WideText = false; // a long string or a memo
};

// One column of the planned layout, in Columns order.
struct TLayoutColumn {
    int Field = 0;         // index into the fields given
    int Band = 0;          // first band
    int Size = 1;          // bands spanned
    int Width = 0;         // pixels
};

struct TLayoutPlan {
    int BandCount = 1;
    std::vector<TLayoutColumn> Columns;
};

// Character limits of a column's width in the default layout.
constexpr int MinColumnChars = 4;
constexpr int MaxColumnChars = 24;
constexpr int WideTextChars = 30;   // width of a wide text column before filling

// The default layout of Fields for a font whose digits are CharWidth pixels
// wide. Every field gets exactly one column.
TLayoutPlan PlanDefaultLayout(const std::vector<TLayoutField>& Fields, int CharWidth);

// "customer_id" -> "Customer id": the title a column gets in the default layout.
std::string TitleFromFieldName(const std::string& Name);

// The records come in the order of the table's rowid; when that is the
// column KeyField (an INTEGER PRIMARY KEY), its banded columns get the
// ascending sort mark, unless the grid already shows a sort mark. Other
// grids are left alone.
void MarkRecordOrder(vcl::TWinControl* Grid, const std::string& KeyField);

// Shows the sort mark on Field's columns (descending or ascending) and
// clears it everywhere else; Field "" clears every mark. Other grids are left alone.
void ShowSortMark(vcl::TWinControl* Grid, const std::string& Field, bool Descending);

// Calls Handler with the field name of a clicked title, unless the form file
// gave the grid its own OnTitleClick. False for a grid that has no titles to click.
bool SetTitleClickHandler(vcl::TWinControl* Grid, std::function<void(const std::string& Field)> Handler);

// Calls Handler for every key down the grid gets, after a handler the form
// file gave it (which may have cleared Key).
void ChainKeyHandler(vcl::TWinControl* Grid, std::function<void(vcl::WORD& Key, vcl::TShiftState Shift)> Handler);

// The field name of the grid's current column ("" when none).
std::string CurrentFieldName(vcl::TWinControl* Grid);

// The columns the grid shows, in band order (band by band, left to right in
// each): their field names and titles.
struct TShownColumn {
    std::string Field, Title;
};
std::vector<TShownColumn> ShownColumns(vcl::TWinControl* Grid);
// Bookmarks of the records selected (Ctrl+click on the indicator, Ctrl+Space), in record order.
std::vector<std::string> SelectedRecords(vcl::TWinControl* Grid);
// Ctrl+Space: the current record joins or leaves the selection.
void ToggleCurrentRecordSelected(vcl::TWinControl* Grid);

// Registers the grid classes a form file may name (idempotent).
void RegisterViewerGridClasses();

// Makes the default grid on Form: named "Grid", Align = alClient, connected to
// Source (not owned; must outlive the grid; its dataset open), laid out by
// PlanDefaultLayout with striped rows and hints. Owned by Form.
vcl::TWinControl* CreateViewerGrid(vcl::TForm* Form, vcl::TDataSource* Source, const TViewerLayout& Layout);

} // namespace viewer
