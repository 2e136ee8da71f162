// cwfTemplateLink: TcwfTemplateBase, the class a column's Template refers to.
//
// The cell templates themselves (TcwfTemplate and the concrete ones) sit one
// layer up, in cwfTmplt, and derive from this class. The grid holds a column's
// template by this class, streams it by name, clears it on removal, and calls
// the hooks below for that column's cells; the defaults are what a column
// without a template gets. The class holds no state of its own.
#pragma once

#include "vcl/classes/Classes.h"
#include "vcl/grids/DBGridColumns.h"

namespace cwf {

class TcwfTemplateBase : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcwfTemplateBase, vcl::TComponent)
public:
    explicit TcwfTemplateBase(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}

    // Column may be nullptr in every hook.
    // False keeps the in-place editor hidden for Column. Default true.
    virtual bool CanEditShow(vcl::TColumn* Column);
    // The cell's text. Default: the field's display text ("" without a field).
    virtual vcl::String DisplayText(vcl::TColumn* Column);
    // Paints the whole cell when GetDefaultDrawing() is false. Rect is in the
    // canvas's coordinates (right/bottom excluded); the canvas already carries
    // the selection colours when Highlight; Focused: the grid's current cell.
    // Default: nothing.
    virtual void DrawCell(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool Highlight,
                          bool Focused);
    // The hint of a data cell; "" makes the grid fall back to the field's text. Default "".
    virtual vcl::String GetHint(vcl::TColumn* Column);
    // True: the grid paints the cell with DisplayText; false: DrawCell paints it. Default true.
    virtual bool GetDefaultDrawing() const;
};

} // namespace cwf
