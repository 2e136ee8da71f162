// Script.cpp: parsing and playing render scripts (see Script.h).
//
//   LoadScript -> ParseScript -> SplitWords, ParseLine -> Number / KeyCodeOfName
//   RunScript  -> ToScreen (client -> screen of the window) -> TOffscreenHost input
#include "apps/crossweft/Script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "vcl/hosts/InputScript.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {

using namespace vcl;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

struct Word {
    std::string_view Text;
    size_t Offset;   // where it starts in the line
};

std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

// Short spellings on top of the offscreen host's key names.
struct KeyAlias {
    const char* name;
    WORD vk;
};

constexpr KeyAlias kKeyAliases[] = {
    {"del", VK_DELETE}, {"ins", VK_INSERT}, {"pgup", VK_PRIOR}, {"pgdn", VK_NEXT}, {"apps", VK_APPS},
};

// Parses one script line (already known not to be blank or a comment).
class LineParser {
public:
    LineParser(std::string_view line, const std::string& file, int number)
        : line_(line), file_(file), number_(number), words_(SplitWords(line)) {}

    TScriptCommand Parse() {
        TScriptCommand c;
        c.Line = number_;
        const std::string op = Lower(words_[0].Text);
        if (op == "move" || op == "click" || op == "dblclick") {
            c.Op = op == "move" ? TScriptOp::Move : op == "click" ? TScriptOp::Click : TScriptOp::DblClick;
            Arguments(op, 2, "X Y");
            c.X = Coordinate(1, "X");
            c.Y = Coordinate(2, "Y");
        } else if (op == "drag") {
            c.Op = TScriptOp::Drag;
            Arguments(op, 4, "X1 Y1 X2 Y2");
            c.X = Coordinate(1, "X1");
            c.Y = Coordinate(2, "Y1");
            c.X2 = Coordinate(3, "X2");
            c.Y2 = Coordinate(4, "Y2");
        } else if (op == "wheel") {
            c.Op = TScriptOp::Wheel;
            if (words_.size() < 4 || words_.size() > 7)
                Fail("wheel takes 3 arguments (X Y N) and up to three modifiers (ctrl, shift, alt), got " +
                     std::to_string(words_.size() - 1));
            c.X = Coordinate(1, "X");
            c.Y = Coordinate(2, "Y");
            c.Notches = Number(3, "N", -100, 100);
            if (c.Notches == 0) Fail("wheel needs a non-zero number of notches");
            c.Shift = Modifiers(4);
        } else if (op == "key") {
            c.Op = TScriptOp::Key;
            if (words_.size() < 2 || words_.size() > 5)
                Fail("key takes a key name and up to three modifiers (ctrl, shift, alt), got " +
                     std::to_string(words_.size() - 1) + " arguments");
            c.Key = KeyCodeOfName(words_[1].Text);
            if (!c.Key) Fail("unknown key name '" + std::string(words_[1].Text) + "'");
            c.Shift = Modifiers(2);
        } else if (op == "type") {
            c.Op = TScriptOp::Type;
            c.Text = Rest();
            if (c.Text.empty()) Fail("type needs the text to type");
        } else if (op == "wait") {
            c.Op = TScriptOp::Wait;
            Arguments(op, 1, "MS");
            c.Ms = uint32_t(Number(1, "MS", 0, int(MaxWaitMs)));
        } else if (op == "shot") {
            c.Op = TScriptOp::Shot;
            c.Text = Rest();
            if (c.Text.empty()) Fail("shot needs a file name (FILE.png)");
            if (c.Text.size() < 5 || Lower(c.Text.substr(c.Text.size() - 4)) != ".png")
                Fail("shot file '" + c.Text + "' must end in .png");
        } else if (op == "close") {
            c.Op = TScriptOp::Close;
            if (words_.size() != 1) Fail("close takes no arguments");
        } else {
            Fail("unknown command '" + std::string(words_[0].Text) +
                 "' (move, click, dblclick, drag, wheel, key, type, wait, shot, close)");
        }
        return c;
    }

private:
    // The words from From on: ctrl, shift, alt, each at most once.
    TShiftState Modifiers(size_t From) const {
        TShiftState shift;
        for (size_t i = From; i < words_.size(); ++i) {
            const std::string m = Lower(words_[i].Text);
            const TShiftStateItem item = m == "ctrl" ? ssCtrl : m == "shift" ? ssShift : m == "alt" ? ssAlt : ssDouble;
            if (item == ssDouble) Fail("unknown modifier '" + std::string(words_[i].Text) + "' (ctrl, shift or alt)");
            if (shift.Contains(item)) Fail("modifier '" + m + "' given twice");
            shift.Include(item);
        }
        return shift;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw EScriptError(file_ + ":" + std::to_string(number_) + ": " + what);
    }

    void Arguments(const std::string& op, size_t count, const char* names) const {
        const size_t given = words_.size() - 1;
        if (given != count)
            Fail(op + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments") + " (" + names +
                 "), got " + std::to_string(given));
    }

    // A decimal integer (optional sign) within [lo, hi].
    int Number(size_t index, const char* name, int lo, int hi) const {
        const std::string_view w = words_[index].Text;
        std::string_view digits = w;
        if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
        long long v = 0;
        const bool digitsOnly = !digits.empty() && digits.size() <= 12 &&
                                std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digitsOnly) Fail("bad number '" + std::string(w) + "' for " + name);
        std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (w[0] == '-') v = -v;
        if (v < lo || v > hi)
            Fail(std::string(name) + " " + std::string(w) + " is out of range (" + std::to_string(lo) + " to " +
                 std::to_string(hi) + ")");
        return int(v);
    }

    int Coordinate(size_t index, const char* name) const { return Number(index, name, -MaxCoordinate, MaxCoordinate); }

    // Everything after the command word, blanks around it removed.
    std::string Rest() const {
        if (words_.size() < 2) return {};
        return std::string(Trim(line_.substr(words_[1].Offset)));
    }

    std::string_view line_;
    const std::string& file_;
    int number_;
    std::vector<Word> words_;
};

} // namespace

WORD KeyCodeOfName(std::string_view Name) {
    const std::string n = Lower(Name);
    for (const KeyAlias& k : kKeyAliases)
        if (n == k.name) return k.vk;
    return VirtualKeyFromName(n);
}

std::vector<TScriptCommand> ParseScript(std::string_view Text, const std::string& FileName) {
    std::vector<TScriptCommand> out;
    int number = 0;
    size_t pos = 0;
    while (pos <= Text.size()) {
        size_t end = Text.find('\n', pos);
        if (end == std::string_view::npos) end = Text.size();
        const std::string_view line = Text.substr(pos, end - pos);
        ++number;
        pos = end + 1;
        if (line.find('\0') != std::string_view::npos)
            throw EScriptError(FileName + ":" + std::to_string(number) + ": the line holds a NUL byte");
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            if (end == Text.size()) break;
            continue;
        }
        out.push_back(LineParser(line, FileName, number).Parse());
        if (end == Text.size()) break;
    }
    return out;
}

std::vector<TScriptCommand> LoadScript(const std::string& FileName) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EScriptError(FileName + ": cannot read the script file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw EScriptError(FileName + ": cannot read the script file");
    return ParseScript(text.str(), FileName);
}

namespace {

void RunCommand(const TScriptCommand& c, TOffscreenHost& Host, HWND Window) {
    // Client coordinates are converted when each command runs: an earlier
    // command may have moved or resized the window.
    auto toScreen = [&](int x, int y) {
        TPoint p{x, y};
        ClientToScreen(Window, p);
        return p;
    };
    switch (c.Op) {
    case TScriptOp::Move: {
        const TPoint p = toScreen(c.X, c.Y);
        Host.MouseMove(p.X, p.Y);
        break;
    }
    case TScriptOp::Click: {
        const TPoint p = toScreen(c.X, c.Y);
        Host.Click(p.X, p.Y);
        break;
    }
    case TScriptOp::DblClick: {
        const TPoint p = toScreen(c.X, c.Y);
        Host.DoubleClick(p.X, p.Y);
        break;
    }
    case TScriptOp::Drag: {
        // Moves in steps, so whatever watches the drag (a sizing line, a
        // moved title) sees it pass the places in between.
        const TPoint from = toScreen(c.X, c.Y);
        const TPoint delta{c.X2 - c.X, c.Y2 - c.Y};
        Host.MouseMove(from.X, from.Y);
        Host.MouseDown(from.X, from.Y);
        constexpr int kSteps = 8;
        for (int i = 1; i <= kSteps; ++i)
            Host.MouseMove(from.X + delta.X * i / kSteps, from.Y + delta.Y * i / kSteps);
        Host.MouseUp(from.X + delta.X, from.Y + delta.Y);
        break;
    }
    case TScriptOp::Wheel: {
        const TPoint p = toScreen(c.X, c.Y);
        Host.MouseMove(p.X, p.Y);
        Host.Wheel(p.X, p.Y, c.Notches * WHEEL_DELTA, c.Shift);
        Host.ReleaseModifiers();
        break;
    }
    case TScriptOp::Key:
        Host.PressKey(c.Key, c.Shift);
        Host.ReleaseModifiers();   // so the next line types without them
        break;
    case TScriptOp::Type: Host.Type(c.Text); break;
    case TScriptOp::Wait: Host.Advance(c.Ms); break;
    case TScriptOp::Shot: Host.SavePng(c.Text); break;
    case TScriptOp::Close:   // the caption's close button
        PostMessage(Window, WM_CLOSE, 0, 0);
        Host.ProcessMessages();
        break;
    }
}

} // namespace

void RunScript(const std::vector<TScriptCommand>& Commands, TOffscreenHost& Host, HWND Window,
               const std::string& FileName) {
    size_t next = 0;
    auto playNext = [&] {
        const TScriptCommand& c = Commands[next++];
        try {
            RunCommand(c, Host, Window);
        } catch (const EScriptRunError&) {
            throw;   // a line played inside this one (for its dialog) failed: that line is named
        } catch (const std::exception& e) {
            EScriptRunError failure(FileName + ":" + std::to_string(c.Line) + ": " + e.what());
            // The first failure is the one reported; releasing the keys is
            // only tidying up after it.
            try {
                Host.ReleaseModifiers();
            } catch (const std::exception&) {
            }
            throw failure;
        }
    };
    // A dialog a line opens runs its own loop inside that line; it plays the
    // following lines until it is answered. Once the script is over it takes
    // its safe answer.
    Host.InputSource = [&] {
        if (next >= Commands.size()) return false;
        playNext();
        return true;
    };
    auto stop = ScopeExit([&] { Host.InputSource = nullptr; });
    while (next < Commands.size()) playNext();
}

} // namespace viewer
