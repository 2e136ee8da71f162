#include "vcl/grids/GridDataLink.h"

// Calls in: the dataset through TDataSource (the notifications), the data grid
// (Modified, Reset, BufferCount, ActiveRecord). Calls out: TGridDataLinkHost.

#include "vcl/rtl/ScopeExit.h"

namespace vcl {

VCL_CLASS_INFO(TGridDataLink) {}

TGridDataLink::TGridDataLink(TGridDataLinkHost* Host) : FHost(Host) {}

void TGridDataLink::Reset() {
    if (FModified) {
        // The host reloads the editor from the field.
        FModified = false;
        FHost->LinkRecordChanged(nullptr);
    } else if (TDataSet* ds = GetDataSet()) {
        if (ds->GetState() == dsEdit || ds->GetState() == dsInsert) ds->Cancel();
    }
}

void TGridDataLink::ActiveChanged() {
    FModified = false;
    FHost->LinkActive(GetActive());
}

void TGridDataLink::CheckBrowseMode() { FHost->LinkCheckBrowseMode(); }

void TGridDataLink::DataSetChanged() {
    FModified = false;
    FHost->LinkDataChanged();
}

void TGridDataLink::DataSetScrolled(int Distance) { FHost->LinkScrolled(Distance); }

void TGridDataLink::EditingChanged() { FHost->LinkEditingChanged(); }

void TGridDataLink::LayoutChanged() {
    FHost->LinkLayoutChanged();
    FHost->LinkDataChanged();
}

void TGridDataLink::RecordChanged(TField* Field) {
    if (FInUpdateData) return;
    FHost->LinkRecordChanged(Field);
    FModified = false;
}

void TGridDataLink::UpdateData() {
    if (!FModified || FInUpdateData) return;
    FInUpdateData = true;
    auto end = ScopeExit([this] { FInUpdateData = false; });
    FHost->LinkUpdateData();
    FModified = false;
}

} // namespace vcl
