// The cell templates and the in-place editor in one include.
#pragma once

#include "cwfTmplt/cwfInplaceEdit.h"
#include "cwfTmplt/cwfTemplate.h"
#include "cwfTmplt/cwfBoolean.h"
#include "cwfTmplt/cwfParent.h"
