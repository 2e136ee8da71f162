#include "vcl/db/MemDataSet.h"

namespace vcl {

VCL_CLASS_INFO(TMemDataSet) {}

TMemDataSet::TMemDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TMemDataSet::~TMemDataSet() { Close(); }

String TMemDataSet::Signature() {
    String s;
    for (int i = 0; i < GetFieldDefs().GetCount(); ++i) {
        const TFieldDef& d = GetFieldDefs().GetItem(i);
        s += AnsiUpperCase(d.Name) + ':' + IntToStr(d.DataType) + ';';
    }
    return s;
}

TRecordSource* TMemDataSet::OpenSource() {
    if (GetFieldDefs().GetCount() == 0) throw EDatabaseError("A memory dataset needs field definitions before it opens");
    String sig = Signature();
    if (sig != FDefsSignature) {
        FStore.Reset(GetFieldDefs().GetCount());
        FDefsSignature = sig;
    }
    FStore.SetReadOnly(false);
    return &FStore;
}

void TMemDataSet::CreateDataSet() {
    Close();
    FStore.Reset(GetFieldDefs().GetCount());
    FDefsSignature = Signature();
    Open();
}

void TMemDataSet::EmptyDataSet() {
    const bool active = GetActive();
    if (active) CheckBrowseMode();
    FStore.Reset(GetFieldDefs().GetCount());
    if (active) Refresh();
}

void TMemDataSet::LoadRecords(const std::vector<std::vector<Variant>>& Rows) {
    if (GetActive()) CheckBrowseMode();
    String sig = Signature();
    if (sig != FDefsSignature) {
        FStore.Reset(GetFieldDefs().GetCount());
        FDefsSignature = sig;
    }
    for (const auto& r : Rows) FStore.Append(r);
    if (GetActive()) Refresh();
}

} // namespace vcl
