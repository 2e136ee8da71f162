// The designer's interfaces in one include (file map: DesignIntf.h).
#pragma once

#include "vcl/designer/CollectionEditor.h"
#include "vcl/designer/CompEdits.h"
#include "vcl/designer/DesignIntf.h"
#include "vcl/designer/FormDesigner.h"
#include "vcl/designer/Packages.h"
#include "vcl/designer/Palette.h"
#include "vcl/designer/PropEdits.h"
