// The platform layer: everything under vcl/, one header per folder.
#pragma once

#include "vcl/rtl/rtl.h"
