// cwfParent: TcwfParent, the cell template of parent columns.
//
// A parent's cell shows a summary of its children: their display texts in
// collection order, in parentheses, separated by the locale's list separator
// and a space. A child that is itself a parent with children gives its own
// parenthesised summary; any other child (a parent without children too) gives
// the text its cell shows. With a comma: children x, "" and a parent over y1
// and y2 give "(x, , (y1, y2))"; children whose texts are all empty give "".
//
// The children of C are the later columns of C's grid (collection order)
// whose parent is C; earlier ones never count.
//
// The editor appears over a parent only with cbsEllipsis (for the grid's
// edit-button event); it then shows the summary, read-only, and never writes
// it into the parent's own field.
#pragma once

#include <vector>

#include "cwfTmplt/cwfTemplate.h"

namespace cwf {

class TcwfColumn;

class TcwfParent : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfParent, TcwfTemplate)
public:
    explicit TcwfParent(vcl::TComponent* AOwner);

    // The summary of Column's children ("" without a grid or children, or
    // when every child's text is empty). Uses no state of the template.
    vcl::String GetText(vcl::TColumn* Column);
    // Column's children, in collection order.
    static std::vector<TcwfColumn*> ChildrenOf(vcl::TColumn* Column);

    // ---- overrides ----
    // A banded column with at least one child.
    bool SuitableColumn(vcl::TColumn* Column) override;
    bool HaveControl() override { return false; }
    // The summary; "" when the column does not suit (the field's text shows).
    vcl::String DisplayText(vcl::TColumn* Column) override;
    // The Hint property, else the summary.
    vcl::String GetHint(vcl::TColumn* Column) override;
    using TcwfTemplate::GetHint;
    // Only with the ellipsis button.
    bool CanEditShow(vcl::TColumn* Column) override;
    // A non-empty summary replaces the editor's text, read-only and unmodified.
    void UpdateContents() override;

private:
    // What Child contributes to its parent's summary.
    vcl::String ChildText(TcwfColumn* Child);
};

} // namespace cwf
