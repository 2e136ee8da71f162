#include "vcl/grids/PopupDataList.h"

// Calls in: the in-place editor (properties, SetWindowPos to show and hide).
// Calls out: the list dataset (navigation with its controls disabled), TCustomListBox.

#include "vcl/rtl/ScopeExit.h"

namespace vcl {

VCL_CLASS_INFO(TPopupDataList) {}

TPopupDataList::TPopupDataList(TComponent* AOwner) : TCustomListBox(AOwner) {
    SetVisible(false);
    SetTabStop(false);
    // A thin popup border instead of the sunken one; the height is exact items.
    SetBorderStyle(bsNone);
    SetIntegralHeight(false);
    UpdateHeight();
}

TPopupDataList::~TPopupDataList() {
    if (FListSource) FListSource->RemoveFreeNotification(this);
}

void TPopupDataList::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle = (Params.ExStyle & ~WS_EX_CLIENTEDGE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TPopupDataList::CreateWnd() {
    inherited::CreateWnd();
    // A list over the cell, in screen coordinates: not clipped by its parent.
    TControl::SetParent(GetHandle(), 0);
}

void TPopupDataList::WndProc(TMessage& Message) {
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    inherited::WndProc(Message);
}

void TPopupDataList::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && static_cast<TComponent*>(FListSource) == AComponent) {
        FListSource = nullptr;
        FKeys.clear();
        GetItems()->Clear();
    }
}

void TPopupDataList::SetListSource(TDataSource* Value) {
    if (Value == FListSource) return;
    if (FListSource) FListSource->RemoveFreeNotification(this);
    FListSource = Value;
    if (Value) Value->FreeNotification(this);
    RefreshItems();
}

void TPopupDataList::SetKeyField(const String& Value) {
    if (Value == FKeyField) return;
    FKeyField = Value;
    RefreshItems();
}

void TPopupDataList::SetListField(const String& Value) {
    if (Value == FListField) return;
    FListField = Value;
    RefreshItems();
}

void TPopupDataList::RefreshItems() {
    Variant selected = GetKeyValue();
    FKeys.clear();
    GetItems()->Clear();
    UpdateHeight();
    TDataSet* ds = FListSource ? FListSource->GetDataSet() : nullptr;
    if (!ds || !ds->GetActive() || FKeyField.empty()) return;
    TField* key = ds->FindField(FKeyField);
    TField* list = ds->FindField(FListField.empty() ? FKeyField : FListField);
    if (!key || !list) return;
    // Walk the records without the dataset's other controls seeing it move.
    ds->DisableControls();
    TBookmarkStr here = ds->GetBookmark();
    auto restore = ScopeExit([ds, here] {
        if (!here.empty() && ds->BookmarkValid(here)) ds->GotoBookmark(here);
        ds->EnableControls();
    });
    for (ds->First(); !ds->GetEOF(); ds->Next()) {
        FKeys.push_back(key->GetAsVariant());
        GetItems()->Add(list->GetDisplayText());
    }
    UpdateHeight();
    SetKeyValue(selected);
}

Variant TPopupDataList::GetKeyValue() const {
    int i = GetItemIndex();
    if (i < 0 || i >= static_cast<int>(FKeys.size())) return Variant::Null();
    return FKeys[static_cast<size_t>(i)];
}

void TPopupDataList::SetKeyValue(const Variant& Value) {
    for (size_t i = 0; i < FKeys.size(); ++i)
        if (!FKeys[i].IsNull() && !Value.IsNull() && !Value.IsEmpty() && FKeys[i] == Value) {
            SetItemIndex(static_cast<int>(i));
            return;
        }
    SetItemIndex(-1);
}

void TPopupDataList::SetRowCount(int Value) {
    FRowCount = Value < 1 ? 1 : Value;
    UpdateHeight();
}

void TPopupDataList::UpdateHeight() {
    // A list with fewer items than RowCount is only as high as its items (at
    // least one row), as the pick list is; two pixels of border around them.
    const int count = GetItems()->GetCount();
    const int rows = count > 0 && count < FRowCount ? count : FRowCount;
    SetHeight(rows * GetItemHeight() + 2);
}

} // namespace vcl
