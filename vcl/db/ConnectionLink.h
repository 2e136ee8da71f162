// The link between a dataset and the connection it reads through, for the
// connection components of this layer: the connection lists its datasets (it
// closes them before it closes), and each hears when the other is freed.
#pragma once

#include <algorithm>
#include <vector>

namespace vcl {

// Moves DataSet from the connection in Slot to Value (either may be nullptr).
// List names the connection's list of datasets; the caller forms the member
// pointer, so a connection may keep that list private to its datasets.
template <class TDS, class TConn>
void RelinkDataSet(TDS* DataSet, TConn*& Slot, TConn* Value, std::vector<TDS*> TConn::*List) {
    if (Slot) {
        std::vector<TDS*>& list = Slot->*List;
        list.erase(std::remove(list.begin(), list.end(), DataSet), list.end());
        Slot->RemoveFreeNotification(DataSet);
    }
    Slot = Value;
    if (Value) {
        (Value->*List).push_back(DataSet);
        Value->FreeNotification(DataSet);
    }
}

} // namespace vcl
