// The cell templates in one include.
#pragma once

#include "cwfTmplt/cwfTemplate.h"
