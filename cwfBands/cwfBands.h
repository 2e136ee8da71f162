// The banded grid in one include: its column, colours and options, extents,
// layout engine and the grid classes TCustomCrossweft / TCrossweft.
#pragma once

#include "cwfBands/cwfColors.h"
#include "cwfBands/cwfColumn.h"
#include "vcl/grids/Grids.h"
#include "cwfBands/cwfExtents.h"
#include "cwfBands/cwfGrid.h"
#include "cwfBands/cwfLayout.h"
#include "cwfBands/cwfTemplateLink.h"
