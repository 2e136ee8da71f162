// The graphics layer's exception classes.
#pragma once

#include "vcl/rtl/SysUtils.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);           // bad or unsupported image data
VCL_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);  // an operation the graphic cannot do
VCL_DECLARE_EXCEPTION(EResNotFound, Exception);              // "Resource X not found"

} // namespace vcl
