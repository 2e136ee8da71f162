// The value lists of a column's ParentName and Template.
//
//   the inspector -> GetValues -> the column hierarchy (cwfBands/cwfColumn.h),
//   the designer's components (IDesigner), TcwfTemplate::SuitableColumn
#include "cwfReg/cwfReg.h"

#include <vector>

#include "cwfBands/cwfColumn.h"
#include "cwfTmplt/cwfTemplate.h"
#include "vcl/classes/StringList.h"

namespace cwf {

using namespace vcl;

namespace {

// Column is Root or lies below it in the hierarchy.
bool IsWithin(TcwfColumn* Column, TcwfColumn* Root) {
    for (TcwfColumn* c = Column; c; c = c->GetParentColumn())
        if (c == Root) return true;
    return false;
}

// The column SetParentName picks for Name: the first with that field name.
TcwfColumn* FirstNamed(TCollection* Columns, const String& Name) {
    for (int colIndex = 0; colIndex < Columns->GetCount(); ++colIndex) {
        auto* c = dynamic_cast<TcwfColumn*>(Columns->GetItem(colIndex));
        if (c && AnsiCompareText(c->GetFieldName(), Name) == 0) return c;
    }
    return nullptr;
}

} // namespace

TPropertyAttributes TcwfParentNameProperty::GetAttributes() { return {paValueList}; }

int TcwfParentNameProperty::PlatformDepth(TcwfColumn* Column) const { return Column->TColumn::Depth(); }

// A name is offered only when choosing it makes a parent: an empty name would
// clear the parent instead, and a name whose first column is C or below C
// would be refused by the setter without a word. Only the first column of a
// name passes, so each name comes once.
void TcwfParentNameProperty::GetValues(const TGetStrProc& Proc) {
    auto* column = dynamic_cast<TcwfColumn*>(GetComponent(0));
    if (!column || PlatformDepth(column) > 0) return;
    TCollection* columns = column->GetCollection();
    if (!columns) return;
    for (int colIndex = 0; colIndex < columns->GetCount(); ++colIndex) {
        auto* x = dynamic_cast<TcwfColumn*>(columns->GetItem(colIndex));
        if (!x || x->GetFieldName().empty()) continue;
        TcwfColumn* target = FirstNamed(columns, x->GetFieldName());
        if (target != x || IsWithin(target, column)) continue;
        Proc(x->GetFieldName());
    }
}

void TcwfTemplateProperty::GetValues(const TGetStrProc& Proc) {
    if (!GetDesigner()) return;
    std::vector<TColumn*> columns;
    for (int i = 0; i < GetPropCount(); ++i)
        if (auto* c = dynamic_cast<TColumn*>(GetComponent(i))) columns.push_back(c);
    if (columns.empty()) return;
    TStringList names;
    GetDesigner()->GetComponentNames(GetPropType(), [&names](const String& S) { names.Add(S); });
    for (int i = 0; i < names.GetCount(); ++i) {
        auto* templ = dynamic_cast<TcwfTemplate*>(GetDesigner()->GetComponent(names.GetStrings(i)));
        if (!templ) continue;
        bool suitsAll = true;
        for (TColumn* c : columns) suitsAll = suitsAll && templ->SuitableColumn(c);
        if (suitsAll) Proc(names.GetStrings(i));
    }
}

} // namespace cwf
