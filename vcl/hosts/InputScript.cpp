// InputScript.cpp: parse every line into an event first, then run them.
#include "vcl/hosts/InputScript.h"

#include <functional>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

namespace {

struct NamedKey {
    const char* name;
    WORD vk;
};
constexpr NamedKey kNames[] = {
    {"return", VK_RETURN},   {"enter", VK_RETURN},     {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
    {"tab", VK_TAB},         {"space", VK_SPACE},      {"backspace", VK_BACK}, {"insert", VK_INSERT},
    {"delete", VK_DELETE},   {"home", VK_HOME},        {"end", VK_END},       {"pageup", VK_PRIOR},
    {"pagedown", VK_NEXT},   {"left", VK_LEFT},        {"right", VK_RIGHT},   {"up", VK_UP},
    {"down", VK_DOWN},       {"add", VK_ADD},          {"subtract", VK_SUBTRACT}, {"multiply", VK_MULTIPLY},
    {"divide", VK_DIVIDE},   {"decimal", VK_DECIMAL},  {"shift", VK_SHIFT},   {"ctrl", VK_CONTROL},
    {"alt", VK_MENU},
};

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

class Parser {
public:
    Parser(int lineNo, std::vector<std::string_view> words) : line_(lineNo), words_(std::move(words)) {}

    [[noreturn]] void Fail(const String& what) const {
        throw EConvertError("input script line " + IntToStr(line_) + ": " + what);
    }
    int Int(size_t i, const char* what) const {
        if (i >= words_.size()) Fail(String("missing ") + what);
        int v = 0;
        if (!TryStrToInt(words_[i], v)) Fail(String(what) + " '" + String(words_[i]) + "' is not a number");
        return v;
    }
    // Optional button at i; returns the index after it.
    size_t Button(size_t i, TMouseButton& b) const {
        b = mbLeft;
        if (i >= words_.size()) return i;
        String w = AnsiLowerCase(words_[i]);
        if (w == "left") b = mbLeft;
        else if (w == "right") b = mbRight;
        else if (w == "middle") b = mbMiddle;
        else return i;
        return i + 1;
    }
    TShiftState Mods(size_t from) const {
        TShiftState s;
        for (size_t i = from; i < words_.size(); ++i) {
            String w = AnsiLowerCase(words_[i]);
            if (w == "shift") s += ssShift;
            else if (w == "ctrl") s += ssCtrl;
            else if (w == "alt") s += ssAlt;
            else Fail("unknown modifier '" + String(words_[i]) + "'");
        }
        return s;
    }
    WORD Key(size_t i) const {
        if (i >= words_.size()) Fail("missing key name");
        WORD vk = VirtualKeyFromName(words_[i]);
        if (vk) return vk;
        int code = 0;
        if (TryStrToInt(words_[i], code) && code > 0 && code < 256) return WORD(code);
        Fail("unknown key '" + String(words_[i]) + "'");
    }

private:
    int line_;
    std::vector<std::string_view> words_;
};

} // namespace

WORD VirtualKeyFromName(std::string_view Name) {
    const String n = AnsiLowerCase(Name);
    if (n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9')))
        return WORD(n[0] >= 'a' ? n[0] - 'a' + 'A' : n[0]);
    int num = 0;
    if (n.size() >= 2 && n[0] == 'f' && TryStrToInt(n.substr(1), num) && num >= 1 && num <= 12)
        return WORD(VK_F1 + num - 1);
    if (n.rfind("numpad", 0) == 0 && n.size() == 7 && n[6] >= '0' && n[6] <= '9') return WORD(VK_NUMPAD0 + (n[6] - '0'));
    for (const NamedKey& k : kNames)
        if (n == k.name) return k.vk;
    return 0;
}

void RunInputScript(TOffscreenHost& Host, std::string_view Script) {
    std::vector<std::function<void()>> events;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= Script.size()) {
        size_t end = Script.find('\n', pos);
        if (end == std::string_view::npos) end = Script.size();
        std::string_view line = Script.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> w = Words(line);
        if (w.empty() || w[0][0] == '#') {
            if (end == Script.size()) break;
            continue;
        }
        Parser p(lineNo, w);
        const String cmd = AnsiLowerCase(w[0]);
        TOffscreenHost* h = &Host;
        if (cmd == "move") {
            int x = p.Int(1, "x"), y = p.Int(2, "y");
            TShiftState m = p.Mods(3);
            events.push_back([=] { h->MouseMove(x, y, m); h->ReleaseModifiers(); });
        } else if (cmd == "down" || cmd == "up" || cmd == "click") {
            int x = p.Int(1, "x"), y = p.Int(2, "y");
            TMouseButton b;
            size_t next = p.Button(3, b);
            TShiftState m = p.Mods(next);
            if (cmd == "down") events.push_back([=] { h->MouseDown(x, y, b, m); h->ReleaseModifiers(); });
            else if (cmd == "up") events.push_back([=] { h->MouseUp(x, y, b, m); h->ReleaseModifiers(); });
            else events.push_back([=] { h->Click(x, y, b, m); h->ReleaseModifiers(); });
        } else if (cmd == "dblclick") {
            int x = p.Int(1, "x"), y = p.Int(2, "y");
            TShiftState m = p.Mods(3);
            events.push_back([=] { h->DoubleClick(x, y, m); h->ReleaseModifiers(); });
        } else if (cmd == "wheel") {
            int x = p.Int(1, "x"), y = p.Int(2, "y"), notches = p.Int(3, "delta");
            if (notches < -1000 || notches > 1000) p.Fail("delta out of range");
            TShiftState m = p.Mods(4);
            events.push_back([=] { h->Wheel(x, y, notches * WHEEL_DELTA, m); h->ReleaseModifiers(); });
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
            WORD vk = p.Key(1);
            TShiftState m = p.Mods(2);
            if (cmd == "key") events.push_back([=] { h->PressKey(vk, m); h->ReleaseModifiers(); });
            else if (cmd == "keydown") events.push_back([=] { h->KeyDown(vk, m); });
            else events.push_back([=] { h->KeyUp(vk, m); h->ReleaseModifiers(); });
        } else if (cmd == "type") {
            size_t at = line.find(w[0]) + w[0].size();
            if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            String text(line.substr(at));
            events.push_back([=] { h->Type(text); });
        } else if (cmd == "advance") {
            int ms = p.Int(1, "milliseconds");
            if (ms < 0) p.Fail("milliseconds must not be negative");
            events.push_back([=] { h->Advance(uint32_t(ms)); });
        } else {
            p.Fail("unknown command '" + String(w[0]) + "'");
        }
        if (end == Script.size()) break;
    }
    for (auto& e : events) e();
}

} // namespace vcl
