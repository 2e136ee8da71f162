#include "apps/crossweft/ViewerCommands.h"

#include "apps/crossweft/ViewerGrid.h"
#include "vcl/db/SqliteDataSet.h"

// Call flow:
//   TViewerSession -> InstallCommands -> OnTitleClickOf / key hook (ViewerGrid)
//   title click, F6 -> SortByField -> NextSortStep -> TSqliteDataSet::SetSortOrder
//                                  -> ShowSortMark / MarkRecordOrder (ViewerGrid)

using namespace vcl;

namespace viewer {

TSortStep NextSortStep(const std::string& SortedField, bool Descending, const std::string& Field) {
    if (!SameText(SortedField, Field)) return TSortStep::Ascending;
    return Descending ? TSortStep::TableOrder : TSortStep::Descending;
}

void SortByField(TWinControl* Grid, TSqliteDataSet* DataSet, const std::string& KeyField, const std::string& Field) {
    if (Field.empty()) return;
    const TSortStep step = NextSortStep(DataSet->GetSortFieldName(), DataSet->GetSortDescending(), Field);
    if (step == TSortStep::TableOrder) DataSet->SetSortOrder("", false);
    else DataSet->SetSortOrder(Field, step == TSortStep::Descending);
    ShowSortMark(Grid, step == TSortStep::TableOrder ? std::string() : Field, step == TSortStep::Descending);
    if (step == TSortStep::TableOrder) MarkRecordOrder(Grid, KeyField);
}

void InstallCommands(TWinControl* Grid, TSqliteDataSet* DataSet, const std::string& KeyField) {
    if (!Grid || !DataSet) return;
    SetTitleClickHandler(Grid, [=](const std::string& Field) { SortByField(Grid, DataSet, KeyField, Field); });
    ChainKeyHandler(Grid, [=](WORD& Key, TShiftState Shift) {
        if (Key == SortKey && Shift.Empty()) {
            SortByField(Grid, DataSet, KeyField, CurrentFieldName(Grid));
            Key = 0;
        }
    });
}

} // namespace viewer
