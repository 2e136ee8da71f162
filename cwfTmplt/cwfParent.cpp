#include "cwfTmplt/cwfParent.h"

// Calls in: the grid's painting and hints (DisplayText, GetHint), the grid's
// CanEditShow, the in-place editor (UpdateContents after a load). Calls out:
// the column hierarchy, the children's fields and templates, FormatSettings.

#include "cwfBands/cwfColumn.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "vcl/db/Fields.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/rtl/FormatSettings.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfParent) {}

TcwfParent::TcwfParent(TComponent* AOwner) : TcwfTemplate(AOwner) {}

std::vector<TcwfColumn*> TcwfParent::ChildrenOf(TColumn* Column) {
    std::vector<TcwfColumn*> children;
    auto* parent = dynamic_cast<TcwfColumn*>(Column);
    TDBGridColumns* columns = parent ? parent->GetColumns() : nullptr;
    if (!columns || !parent->GetGrid()) return children;
    for (int i = parent->GetIndex() + 1; i < columns->GetCount(); ++i)
        if (auto* c = dynamic_cast<TcwfColumn*>(columns->GetItem(i)); c && c->GetParentColumn() == parent)
            children.push_back(c);
    return children;
}

bool TcwfParent::SuitableColumn(TColumn* Column) { return !ChildrenOf(Column).empty(); }

String TcwfParent::ChildText(TcwfColumn* Child) {
    // A nested parent with children gives its summary; one without shows its
    // own field in its cell, so that is what it gives too.
    if (auto* nested = dynamic_cast<TcwfParent*>(Child->GetTemplate()); nested && nested->SuitableColumn(Child))
        return nested->GetText(Child);
    TField* field = Child->GetField();
    if (!field) return String();
    switch (field->GetFieldKind()) {
    case fkData: case fkCalculated: case fkLookup: case fkInternalCalc:
        return field->GetDisplayText();
    default:
        return String();
    }
}

String TcwfParent::GetText(TColumn* Column) {
    const std::vector<TcwfColumn*> children = ChildrenOf(Column);
    String result, separator;
    bool allEmpty = true;
    for (TcwfColumn* child : children) {
        const String text = ChildText(child);
        result += separator;
        result += text;
        separator = String(1, FormatSettings().ListSeparator) + " ";
        if (!text.empty()) allEmpty = false;
    }
    if (allEmpty) return String();
    return "(" + result + ")";
}

// A column without children has an empty summary: no need to look for them twice.
String TcwfParent::DisplayText(TColumn* Column) { return GetText(Column); }

String TcwfParent::GetHint(TColumn* Column) {
    String hint = TcwfTemplate::GetHint(Column);
    if (hint.empty() && Column) hint = GetText(Column);
    return hint;
}

bool TcwfParent::CanEditShow(TColumn* Column) { return Column && Column->GetButtonStyle() == cbsEllipsis; }

void TcwfParent::UpdateContents() {
    if (!FInplaceEdit) return;
    const String text = GetText(FColumn);
    // Without a summary the cell shows the parent's own field: the editor
    // keeps that text, editable as usual.
    if (text.empty()) return;
    SendMessage(FInplaceEdit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The summary is no edit of the parent's field.
    FInplaceEdit->SetReadOnly(true);
    FInplaceEdit->SetModified(false);
}

} // namespace cwf
