// cwfErrors: the grid exception class and the grid resource strings the banded
// grid raises with (EInvalidGridOperation; SIndexOutOfRange, STooManyDeleted,
// SGridTooLarge).
//
// FIXME-LAYER: these are the base grid's (vcl/grids/Grids.h). While that header
// is not on the branch, the same names are declared here in namespace vcl with
// the same texts; once it is, this header is just an include of it.
#pragma once

#if __has_include("vcl/grids/Grids.h")
#include "vcl/grids/Grids.h"
#else
#define CWF_OWN_GRID_ERRORS 1
#include "vcl/rtl/SysUtils.h"

namespace vcl {

VCL_DECLARE_EXCEPTION(EInvalidGridOperation, Exception);

extern const char* const SIndexOutOfRange;   // "Grid index out of range"
extern const char* const STooManyDeleted;    // "Too many rows or columns deleted"
extern const char* const SGridTooLarge;      // "Grid too large for operation"

} // namespace vcl
#endif
