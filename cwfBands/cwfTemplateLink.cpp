#include "cwfBands/cwfTemplateLink.h"

#include "vcl/db/Fields.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfTemplateBase) {}

bool TcwfTemplateBase::CanEditShow(TColumn*) { return true; }

String TcwfTemplateBase::DisplayText(TColumn* Column) {
    TField* field = Column ? Column->GetField() : nullptr;
    return field ? field->GetDisplayText() : String();
}

void TcwfTemplateBase::DrawCell(TColumn*, TCanvas*, const TRect&, bool, bool) {}

String TcwfTemplateBase::GetHint(TColumn*) { return String(); }

bool TcwfTemplateBase::GetDefaultDrawing() const { return true; }

} // namespace cwf
