// The cell templates and the in-place editor in one include.
#pragma once

#include "cwfTmplt/cwfBlob.h"
#include "cwfTmplt/cwfBoolean.h"
#include "cwfTmplt/cwfCalculator.h"
#include "cwfTmplt/cwfCalendar.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "cwfTmplt/cwfNumButtons.h"
#include "cwfTmplt/cwfNumPad.h"
#include "cwfTmplt/cwfParent.h"
#include "cwfTmplt/cwfTemplate.h"
