#include "cwfBands/cwfErrors.h"

#ifdef CWF_OWN_GRID_ERRORS
namespace vcl {

const char* const SIndexOutOfRange = "Grid index out of range";
const char* const STooManyDeleted = "Too many rows or columns deleted";
const char* const SGridTooLarge = "Grid too large for operation";

} // namespace vcl
#endif
