#include "cwfBands/cwfTemplateLink.h"

namespace cwf {

VCL_CLASS_INFO(TcwfTemplateBase) {}

} // namespace cwf
