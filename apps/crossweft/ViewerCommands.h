// ViewerCommands: what the user asks of the grid beyond browsing and editing.
//
//   sort   a title click, or F6 on the current column: ascending, again
//          descending, again the table's order. The dataset sorts in SQL
//          (TSqliteDataSet::SetSortOrder); the sort mark shows the order.
//
// InstallCommands hooks the grid's title clicks and keys, chaining a key
// handler the form file gave it.
#pragma once

#include <string>

namespace vcl {
class TWinControl;
class TSqliteDataSet;
} // namespace vcl

namespace viewer {

// The key that sorts by the current column.
constexpr unsigned SortKey = 0x75;   // VK_F6

// Sort state of one click on the titles of Field, given the current order.
enum class TSortStep { Ascending, Descending, TableOrder };
TSortStep NextSortStep(const std::string& SortedField, bool Descending, const std::string& Field);

// Grid and DataSet are not owned and must outlive the hooks (the session's
// form owns both). KeyField: the column the table's order follows ("" when
// none), which gets the ascending mark in table order.
void InstallCommands(vcl::TWinControl* Grid, vcl::TSqliteDataSet* DataSet, const std::string& KeyField);

// Sorts DataSet by one step on Field and shows the marks on Grid.
void SortByField(vcl::TWinControl* Grid, vcl::TSqliteDataSet* DataSet, const std::string& KeyField, const std::string& Field);

} // namespace viewer
