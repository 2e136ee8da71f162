// The event types shared by every layer. An event is a callback bound to an
// object (a lambda capturing it); it is fired only when assigned.
#pragma once

#include <functional>

#include "vcl/rtl/Set.h"

namespace vcl {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Keyboard modifiers and mouse buttons held during an input event.
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

} // namespace vcl
