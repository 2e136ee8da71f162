// cwfErrors: the grid exception class and the grid resource strings the banded
// grid raises with (EInvalidGridOperation; SIndexOutOfRange, STooManyDeleted,
// SGridTooLarge).
//
// FIXME-LAYER: these are the base grid's (vcl/grids/Grids.h). Until that header
// is on the grids branch they are declared here, in namespace vcl under the
// same names, so that switching to the real ones is a one-line include change.
#pragma once

#include "vcl/rtl/SysUtils.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

extern const char* const SIndexOutOfRange;   // "Grid index out of range"
extern const char* const STooManyDeleted;    // "Too many rows or columns deleted"
extern const char* const SGridTooLarge;      // "Grid too large for operation"

} // namespace vcl
