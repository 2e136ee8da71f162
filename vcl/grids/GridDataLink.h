// GridDataLink: the data grid's link to its data source.
//
// The link's buffer window is the grid's record rows: BufferCount = the rows
// the grid can show, RecordCount = the records in them, ActiveRecord = the
// current record's row (data row r is grid row r + FixedRows). Painting moves
// ActiveRecord to read another row and puts it back.
//
// Notifications (dataset -> link -> host), in the order the dataset sends them:
//   ActiveChanged     -> LinkActive(Active)        the dataset opened or closed
//   LayoutChanged     -> LinkLayoutChanged         fields were added or changed
//   DataSetChanged    -> LinkDataChanged           the window was rebuilt
//   DataSetScrolled   -> LinkScrolled(Distance)    the window moved by Distance records
//   RecordChanged     -> LinkRecordChanged(Field)  a field value (nullptr: the record)
//   EditingChanged    -> LinkEditingChanged        dsEdit / dsInsert entered or left
//   UpdateData        -> LinkUpdateData            store the editor's text into the field
//   CheckBrowseMode   -> LinkCheckBrowseMode       before the record changes
// RecordChanged caused by the host's own LinkUpdateData is not sent back.
#pragma once

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"

namespace vcl {

class TGridDataLinkHost {
public:
    virtual ~TGridDataLinkHost() = default;
    virtual void LinkActive(bool Value) = 0;
    virtual void LinkLayoutChanged() = 0;
    virtual void LinkDataChanged() = 0;
    virtual void LinkScrolled(int Distance) = 0;
    virtual void LinkRecordChanged(TField* Field) = 0;
    virtual void LinkEditingChanged() = 0;
    virtual void LinkUpdateData() = 0;
    virtual void LinkCheckBrowseMode() {}
};

class TGridDataLink : public TDataLink {
    VCL_DECLARE_CLASS(TGridDataLink, TDataLink)
public:
    // Host (not null) owns the link.
    explicit TGridDataLink(TGridDataLinkHost* Host);

    TGridDataLinkHost* GetGrid() const { return FHost; }
    // The editor holds text not yet stored in its field; cleared by Reset and
    // after UpdateData stored it.
    bool GetModified() const { return FModified; }
    void Modified() { FModified = true; }
    // Escape: with modified text, reload it from the field; otherwise cancel
    // the dataset's edit or insert.
    void Reset();
    // True while the host's LinkUpdateData runs.
    bool GetInUpdateData() const { return FInUpdateData; }

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void DataSetChanged() override;
    void DataSetScrolled(int Distance) override;
    void EditingChanged() override;
    void LayoutChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    TGridDataLinkHost* FHost;   // not owned; owns this
    bool FModified = false;
    bool FInUpdateData = false;
};

} // namespace vcl
