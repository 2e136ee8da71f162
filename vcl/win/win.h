// The window system: messages and their values, windows and the queue,
// painting and scroll bars, and the host interface.
#pragma once

#include "vcl/win/Host.h"
#include "vcl/win/Messages.h"
#include "vcl/win/Paint.h"
#include "vcl/win/Windows.h"
