// The runtime library: exceptions, strings, sets, variants, number and date
// formatting with the locale settings, and the tick clock.
#pragma once

#include "vcl/rtl/Clock.h"
#include "vcl/rtl/DateTime.h"
#include "vcl/rtl/Events.h"
#include "vcl/rtl/FloatFormat.h"
#include "vcl/rtl/FormatSettings.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/rtl/Set.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/Variant.h"
