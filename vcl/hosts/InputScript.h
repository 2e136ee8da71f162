// InputScript: input for the offscreen host written as text, one event a line
// (the viewer's `render --script FILE`, tests that read better as a script).
//
//   # comment                    blank lines and '#' lines are skipped
//   move X Y [MODS]              mouse move to screen point (X, Y)
//   down X Y [BUTTON] [MODS]     BUTTON: left (default), right, middle
//   up X Y [BUTTON] [MODS]
//   click X Y [BUTTON] [MODS]    move, press, release
//   dblclick X Y [MODS]          two left clicks
//   wheel X Y DELTA [MODS]       DELTA in notches (120 units each), negative = towards the user
//   key NAME [MODS]              press and release; NAME a key name (below) or a number
//   keydown NAME [MODS]
//   keyup NAME [MODS]
//   type TEXT                    the rest of the line, one WM_CHAR per character
//   advance MS                   the virtual clock moves on (timers fire)
//
//   MODS: any of shift, ctrl, alt (held during that event, released after).
//   Key names (case-insensitive): A..Z, 0..9, F1..F12, Return/Enter, Escape/Esc,
//   Tab, Space, Backspace, Insert, Delete, Home, End, PageUp, PageDown, Left,
//   Right, Up, Down, Add, Subtract, Multiply, Divide, Decimal, Numpad0..Numpad9,
//   Shift, Ctrl, Alt.
//
// The whole script is checked before any event runs: a malformed line raises
// EConvertError "input script line N: ..." and nothing has happened.
#pragma once

#include <string_view>

#include "vcl/hosts/OffscreenHost.h"

namespace vcl {

void RunInputScript(TOffscreenHost& Host, std::string_view Script);
// The VK_* code of a key name as the script spells it; 0 when unknown.
WORD VirtualKeyFromName(std::string_view Name);

} // namespace vcl
