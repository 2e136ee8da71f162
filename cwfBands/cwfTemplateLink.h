// cwfTemplateLink: TcwfTemplateBase, the class a column's Template refers to.
//
// The cell templates themselves (TcwfTemplate and the concrete ones) sit one
// layer up, in cwfTmplt, and derive from this class; the banded grid only needs
// a component class to hold, stream by name and clear on removal. The grid's
// template hooks are added here as virtual operations when the grid calls them.
#pragma once

#include "vcl/classes/Classes.h"

namespace cwf {

class TcwfTemplateBase : public vcl::TComponent {
    VCL_DECLARE_CLASS(TcwfTemplateBase, vcl::TComponent)
public:
    explicit TcwfTemplateBase(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
};

} // namespace cwf
