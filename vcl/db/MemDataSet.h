// TMemDataSet: a dataset whose records live in memory. Define FieldDefs, then
// Open (or CreateDataSet); the records survive Close and Open again while the
// definitions stay the same. Every navigation step is O(1); inserting or
// deleting in the middle costs O(n) once (the record list moves).
#pragma once

#include "vcl/db/DataSet.h"
#include "vcl/db/MemRecordSource.h"

namespace vcl {

class TMemDataSet : public TDataSet {
    VCL_DECLARE_CLASS(TMemDataSet, TDataSet)
public:
    explicit TMemDataSet(TComponent* AOwner);
    ~TMemDataSet() override;

    // Drops every record and opens with the current FieldDefs.
    void CreateDataSet();
    // Removes every record (the dataset stays open when it was).
    void EmptyDataSet();
    // Adds records at the end without edit states or events: for loading.
    // Values follow FieldDefs order (short lists are padded with nulls) and
    // are converted to the definitions' types; a value that does not convert
    // raises EDatabaseError naming its row and field, and nothing is added.
    void LoadRecords(const std::vector<std::vector<Variant>>& Rows);

protected:
    TRecordSource* OpenSource() override;
    void CloseSource() override {}

private:
    TMemRecordSource FStore;
    String FDefsSignature;   // the FieldDefs the stored records were made for
    String Signature();
};

} // namespace vcl
