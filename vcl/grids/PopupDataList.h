// PopupDataList: TPopupDataList, the drop-down list of a lookup field.
//
// It shows the ListField of every record of ListSource's dataset and keeps
// each record's KeyField value beside it; KeyValue is the key of the
// selected item. The owner (an in-place editor) parents it, sets RowCount,
// ListSource, KeyField, ListField and KeyValue, then shows it as a top-level
// window under the cell (SetWindowPos with SWP_SHOWWINDOW) and reads
// KeyValue back when it closes. A release of the left button fires OnMouseUp
// (the owner then closes the list).
#pragma once

#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/db/DB.h"
#include "vcl/controls/StdCtrls.h"

namespace vcl {

class TPopupDataList : public TCustomListBox {
    VCL_DECLARE_CLASS(TPopupDataList, TCustomListBox)
public:
    explicit TPopupDataList(TComponent* AOwner);
    ~TPopupDataList() override;

    // Not owned; the items are read again whenever it or the field names change.
    TDataSource* GetListSource() const { return FListSource; }
    void SetListSource(TDataSource* Value);
    const String& GetKeyField() const { return FKeyField; }
    void SetKeyField(const String& Value);
    const String& GetListField() const { return FListField; }
    void SetListField(const String& Value);
    // The selected item's key; Null when nothing is selected. Setting a key
    // that no item has selects nothing.
    Variant GetKeyValue() const;
    void SetKeyValue(const Variant& Value);
    // Items shown at once: the height becomes RowCount items plus the border,
    // or all the items when there are fewer (at least one row).
    int GetRowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    // Reads the items from the dataset (first to last, the current record kept).
    void RefreshItems();

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // A click in the list does not activate it: the editor under the cell
    // keeps the focus (and its list open) while the list takes the click.
    void WndProc(TMessage& Message) override;

private:
    void UpdateHeight();
    TDataSource* FListSource = nullptr;   // not owned; cleared by Notification
    String FKeyField, FListField;
    int FRowCount = 7;
    std::vector<Variant> FKeys;           // key = FKeys[item index]
};

} // namespace vcl
