// The cell templates and the in-place editor in one include.
#pragma once

#include "cwfTmplt/cwfBlob.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "cwfTmplt/cwfTemplate.h"
