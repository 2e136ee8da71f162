#include "vcl/db/MemDataSet.h"

#include <memory>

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
    std::vector<int> autoInc;
    for (int i = 0; i < GetFieldDefs().GetCount(); ++i)
        if (GetFieldDefs().GetItem(i).DataType == ftAutoInc) autoInc.push_back(i);
    FStore.SetAutoIncColumns(std::move(autoInc));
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
    // Convert everything first, so a bad value adds nothing.
    const int n = GetFieldDefs().GetCount();
    std::vector<std::unique_ptr<TField>> converters;
    for (int i = 0; i < n; ++i) converters.emplace_back(CreateFieldOfType(GetFieldDefs().GetItem(i).DataType, nullptr));
    std::vector<std::vector<Variant>> converted;
    converted.reserve(Rows.size());
    for (size_t r = 0; r < Rows.size(); ++r) {
        if (static_cast<int>(Rows[r].size()) > n)
            throw EDatabaseError(Format("Row %d has %d values for %d fields", {static_cast<int64_t>(r), static_cast<int64_t>(Rows[r].size()), n}));
        std::vector<Variant> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const Variant v = i < static_cast<int>(Rows[r].size()) ? Rows[r][static_cast<size_t>(i)] : Variant::Null();
            try {
                row.push_back(converters[static_cast<size_t>(i)] ? converters[static_cast<size_t>(i)]->ConvertValue(v) : v);
            } catch (const Exception& e) {
                throw EDatabaseError(Format("Row %d, field '%s': %s", {static_cast<int64_t>(r), GetFieldDefs().GetItem(i).Name, e.Message}));
            }
        }
        converted.push_back(std::move(row));
    }
    for (auto& r : converted) FStore.Append(std::move(r));
    if (GetActive()) Refresh();
}

} // namespace vcl
