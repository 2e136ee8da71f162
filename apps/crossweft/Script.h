// Script: input for `crossweft render --script FILE`, parsed up front and then
// played on the offscreen host.
//
//   ParseScript (text -> commands; the first bad line raises EScriptError)
//   RunScript   (commands -> host input in the window's client coordinates)
//
// One command a line; words are separated by blanks; blank lines and lines
// whose first non-blank character is '#' are skipped:
//   move X Y | click X Y | dblclick X Y | drag X1 Y1 X2 Y2 | wheel X Y N [ctrl] [shift] [alt]
//   key NAME [ctrl] [shift] [alt] | type TEXT | wait MS | shot FILE.png | close
// `type` and `shot` take the rest of the line (inner blanks kept, the blanks
// around it dropped). Command words, key names and modifiers ignore case.
// The whole script is checked before anything runs, so a bad line never leaves
// half an input sequence behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/rtl/Events.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/win/Windows.h"

namespace vcl { class TOffscreenHost; }

namespace viewer {

// A bad script line: Message is "FILE:LINE: what is wrong".
class EScriptError : public vcl::Exception {
public:
    using Exception::Exception;
};
// A command that failed while it ran (a window procedure or a shot raised):
// Message is "FILE:LINE: " and the original message.
class EScriptRunError : public vcl::Exception {
public:
    using Exception::Exception;
};

enum class TScriptOp { Move, Click, DblClick, Drag, Wheel, Key, Type, Wait, Shot, Close };

struct TScriptCommand {
    TScriptOp Op = TScriptOp::Move;
    int Line = 0;                // 1-based line in the file
    int X = 0, Y = 0;            // client pixels (move, click, dblclick, wheel; drag's start)
    int X2 = 0, Y2 = 0;          // drag's end
    int Notches = 0;             // wheel; positive: away from the user (up)
    vcl::WORD Key = 0;           // key: a VK_* code
    vcl::TShiftState Shift;      // key, wheel: ssCtrl, ssShift, ssAlt
    uint32_t Ms = 0;             // wait
    std::string Text;            // type: the text; shot: the file name

    bool operator==(const TScriptCommand&) const = default;
};

// The largest `wait` (one hour of virtual time) and coordinate magnitude.
constexpr uint32_t MaxWaitMs = 3600000;
constexpr int MaxCoordinate = 100000;

// FileName only names the script in messages. Raises EScriptError.
std::vector<TScriptCommand> ParseScript(std::string_view Text, const std::string& FileName);
// Reads and parses a file; a file that cannot be read is an EScriptError too.
std::vector<TScriptCommand> LoadScript(const std::string& FileName);

// The VK_* code of a key name ("Enter", "pgdn", "F5", "a"): the offscreen
// host's key names (VirtualKeyFromName) plus Del, Ins, PgUp, PgDn and Apps;
// 0 when unknown.
vcl::WORD KeyCodeOfName(std::string_view Name);

// Plays Commands on Host, converting client coordinates of Window (a top-level
// window) to the screen; `shot` saves Host's screen. FileName names the script
// in messages. The first command that raises stops the script with
// EScriptRunError naming its line; modifiers are released on every path.
// A dialog opened by a command is answered by the commands after it (`key
// Enter`, `type n`, `click X Y`, and `shot` pictures it); when the script ends
// first, the dialog takes its safe answer and writes its text to stderr.
void RunScript(const std::vector<TScriptCommand>& Commands, vcl::TOffscreenHost& Host, vcl::HWND Window,
               const std::string& FileName);

} // namespace viewer
