// cwfErrors: where the banded grid takes its failures from: the base grid's
// EInvalidGridOperation and its resource strings SIndexOutOfRange,
// STooManyDeleted and SGridTooLarge (vcl/grids/Grids.h).
#pragma once

#include "vcl/grids/Grids.h"
