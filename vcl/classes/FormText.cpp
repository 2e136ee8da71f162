// FormText: recursive-descent parser and canonical printer of the text form format.
//
//   ParseForm -> Parser::Root -> Object -> Property -> Value -> String | Number | Set
//                                                            | List | Collection | Binary
//   PrintForm -> PrintObject -> PrintProperty -> PrintValue -> PrintString
//
// The parser works on bytes and counts lines as it skips blanks; every nested
// construct passes a depth so hostile input ends in EParserError, never in a
// stack overflow.
#include "vcl/classes/FormText.h"

#include <charconv>
#include <cmath>

namespace vcl {

// ---------------------------------------------------------------------------
// Tree equality (lines ignored)
// ---------------------------------------------------------------------------

bool TFormItem::operator==(const TFormItem& O) const {
    return HasOrder == O.HasOrder && (!HasOrder || Order == O.Order) && Properties == O.Properties;
}

bool TFormValue::operator==(const TFormValue& O) const {
    if (Kind != O.Kind) return false;
    switch (Kind) {
    case fvInteger: return Integer == O.Integer;
    case fvFloat: return Float == O.Float && FloatSuffix == O.FloatSuffix;
    case fvString:
    case fvIdent:
    case fvBinary: return Text == O.Text;
    case fvSet: return Elements == O.Elements;
    case fvList: return List == O.List;
    case fvCollection: return Items == O.Items;
    }
    return false;
}

bool TFormProperty::operator==(const TFormProperty& O) const { return Name == O.Name && Value == O.Value; }

bool TFormObject::operator==(const TFormObject& O) const {
    return Kind == O.Kind && Name == O.Name && ClassName == O.ClassName && Order == O.Order &&
           Properties == O.Properties && Children == O.Children;
}

TFormValue TFormValue::MakeInteger(int64_t V) {
    TFormValue v;
    v.Kind = fvInteger;
    v.Integer = V;
    return v;
}
TFormValue TFormValue::MakeFloat(long double V) {
    TFormValue v;
    v.Kind = fvFloat;
    v.Float = V;
    return v;
}
TFormValue TFormValue::MakeString(String V) {
    TFormValue v;
    v.Kind = fvString;
    v.Text = std::move(V);
    return v;
}
TFormValue TFormValue::MakeIdent(String V) {
    TFormValue v;
    v.Kind = fvIdent;
    v.Text = std::move(V);
    return v;
}

// ---------------------------------------------------------------------------
// Parser
// ---------------------------------------------------------------------------

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsIdentStart(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

class Parser {
public:
    explicit Parser(std::string_view Text) : s(Text) {
        if (s.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
    }

    TFormObject Root() {
        SkipBlanks();
        TFormObject root = Object(0);
        SkipBlanks();
        if (!AtEnd()) Error("text after the end of the root object");
        return root;
    }

private:
    std::string_view s;
    size_t pos = 0;
    int line = 1;

    [[noreturn]] void Error(const String& What) const { throw EParserError("Line " + IntToStr(line) + ": " + What); }

    bool AtEnd() const { return pos >= s.size(); }
    char Peek(size_t K = 0) const { return pos + K < s.size() ? s[pos + K] : '\0'; }

    void SkipBlanks() {
        while (!AtEnd()) {
            char c = s[pos];
            if (c == '\n') ++line;
            else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') break;
            ++pos;
        }
    }

    void Expect(char C, const char* What) {
        SkipBlanks();
        if (Peek() != C) Error(String(What) + " expected");
        ++pos;
    }

    String Ident(bool AllowDots) {
        size_t start = pos;
        while (!AtEnd() && (IsIdentChar(s[pos]) || (AllowDots && s[pos] == '.' && IsIdentStart(Peek(1))))) ++pos;
        return String(s.substr(start, pos - start));
    }

    // The word Kw at pos, not followed by an identifier character, and (so a
    // property may carry a keyword's name) not followed by "=" or ".".
    bool KeywordHere(std::string_view Kw) const {
        if (s.size() - pos < Kw.size() || !SameText(s.substr(pos, Kw.size()), Kw)) return false;
        size_t p = pos + Kw.size();
        if (p < s.size() && IsIdentChar(s[p])) return false;
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || s[p] == '\n')) ++p;
        return p >= s.size() || (s[p] != '=' && s[p] != '.');
    }

    int64_t SmallInt() {
        SkipBlanks();
        bool neg = false;
        if (Peek() == '-') {
            neg = true;
            ++pos;
        }
        if (!IsDigit(Peek())) Error("integer expected");
        int64_t v = 0;
        while (IsDigit(Peek())) {
            v = v * 10 + (s[pos++] - '0');
            if (v > INT32_MAX) Error("integer out of range");
        }
        return neg ? -v : v;
    }

    TFormObject Object(int Depth) {
        if (Depth > MaxFormDepth) Error("objects nested too deeply");
        TFormObject o;
        o.Line = line;
        if (KeywordHere("object")) o.Kind = okObject;
        else if (KeywordHere("inherited")) o.Kind = okInherited;
        else if (KeywordHere("inline")) o.Kind = okInline;
        else Error("'object' expected");
        pos += o.Kind == okObject ? 6 : o.Kind == okInherited ? 9 : 6;
        SkipBlanks();
        if (!IsIdentStart(Peek())) Error("object name or class name expected");
        String first = Ident(true);
        SkipBlanks();
        if (Peek() == ':') {
            ++pos;
            SkipBlanks();
            if (!IsIdentStart(Peek())) Error("class name expected");
            o.Name = first;
            o.ClassName = Ident(true);
        } else {
            o.ClassName = first;
        }
        SkipBlanks();
        if (Peek() == '[') {
            ++pos;
            int64_t order = SmallInt();
            if (order < 0) Error("child order must not be negative");
            o.Order = static_cast<int>(order);
            Expect(']', "']'");
        }
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Error("'end' expected");
            if (KeywordHere("end")) {
                pos += 3;
                break;
            }
            if (KeywordHere("object") || KeywordHere("inherited") || KeywordHere("inline"))
                o.Children.push_back(Object(Depth + 1));
            else
                o.Properties.push_back(Property(Depth + 1));
        }
        return o;
    }

    TFormProperty Property(int Depth) {
        TFormProperty p;
        p.Line = line;
        if (!IsIdentStart(Peek())) Error("property name expected");
        p.Name = Ident(true);
        Expect('=', "'='");
        SkipBlanks();
        p.Value = Value(Depth + 1);
        return p;
    }

    TFormValue Value(int Depth) {
        if (Depth > MaxFormDepth) Error("values nested too deeply");
        TFormValue v;
        v.Line = line;
        char c = Peek();
        if (c == '\'' || c == '#') {
            v.Kind = fvString;
            v.Text = StringValue();
        } else if (c == '-' || c == '+' || c == '$' || IsDigit(c)) {
            Number(v);
        } else if (c == '[') {
            v.Kind = fvSet;
            SetValue(v);
        } else if (c == '(') {
            v.Kind = fvList;
            ++pos;
            for (;;) {
                SkipBlanks();
                if (Peek() == ')') {
                    ++pos;
                    break;
                }
                if (AtEnd()) Error("')' expected");
                v.List.push_back(Value(Depth + 1));
            }
        } else if (c == '<') {
            v.Kind = fvCollection;
            ++pos;
            Collection(v, Depth);
        } else if (c == '{') {
            v.Kind = fvBinary;
            ++pos;
            Binary(v);
        } else if (IsIdentStart(c)) {
            v.Kind = fvIdent;
            v.Text = Ident(true);
        } else {
            Error(AtEnd() ? String("value expected") : "value expected, found '" + String(1, c) + "'");
        }
        return v;
    }

    String StringValue() {
        String text;
        for (;;) {
            if (Peek() == '\'') {
                ++pos;
                for (;;) {
                    if (AtEnd() || s[pos] == '\n' || s[pos] == '\r') Error("unterminated string");
                    if (s[pos] == '\'') {
                        if (Peek(1) == '\'') {
                            text += '\'';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    text += s[pos++];
                }
            } else {   // '#'
                ++pos;
                uint32_t code = 0;
                if (Peek() == '$') {
                    ++pos;
                    if (!IsHexDigit(Peek())) Error("character code expected");
                    while (IsHexDigit(Peek())) {
                        code = code * 16 + static_cast<uint32_t>(HexValue(s[pos++]));
                        if (code > 0x10FFFF) Error("invalid character code");
                    }
                } else {
                    if (!IsDigit(Peek())) Error("character code expected");
                    while (IsDigit(Peek())) {
                        code = code * 10 + static_cast<uint32_t>(s[pos++] - '0');
                        if (code > 0x10FFFF) Error("invalid character code");
                    }
                }
                AppendUtf8(text, static_cast<Char>(code));
            }
            // Pieces join when adjacent, or across a "+" (possibly at a line end).
            if (Peek() == '\'' || Peek() == '#') continue;
            size_t savePos = pos;
            int saveLine = line;
            SkipBlanks();
            if (Peek() == '+') {
                ++pos;
                SkipBlanks();
                if (Peek() != '\'' && Peek() != '#') Error("string expected after '+'");
                continue;
            }
            pos = savePos;
            line = saveLine;
            return text;
        }
    }

    void Number(TFormValue& v) {
        size_t start = pos;
        bool neg = false;
        if (Peek() == '-' || Peek() == '+') {
            neg = Peek() == '-';
            ++pos;
        }
        if (Peek() == '$') {
            ++pos;
            if (!IsHexDigit(Peek())) Error("hexadecimal digits expected");
            uint64_t u = 0;
            int digits = 0;
            while (IsHexDigit(Peek())) {
                if (++digits > 16) Error("integer out of range");
                u = u * 16 + static_cast<uint64_t>(HexValue(s[pos++]));
            }
            v.Kind = fvInteger;
            v.Integer = neg ? static_cast<int64_t>(0 - u) : static_cast<int64_t>(u);
        } else {
            if (!IsDigit(Peek())) Error("number expected");
            while (IsDigit(Peek())) ++pos;
            bool isFloat = false;
            if (Peek() == '.' && IsDigit(Peek(1))) {
                isFloat = true;
                ++pos;
                while (IsDigit(Peek())) ++pos;
            }
            if ((Peek() == 'e' || Peek() == 'E') &&
                (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
                isFloat = true;
                pos += 2;
                while (IsDigit(Peek())) ++pos;
            }
            const char* first = s.data() + start + (s[start] == '+' ? 1 : 0);
            const char* last = s.data() + pos;
            if (isFloat) {
                v.Kind = fvFloat;
                auto r = std::from_chars(first, last, v.Float);
                if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v.Float)) Error("float out of range");
                char c = static_cast<char>(Peek() | 0x20);
                if ((c == 's' || c == 'c' || c == 'd') && !IsIdentChar(Peek(1))) {
                    v.FloatSuffix = c;
                    ++pos;
                }
            } else {
                v.Kind = fvInteger;
                auto r = std::from_chars(first, last, v.Integer);
                if (r.ec != std::errc() || r.ptr != last) Error("integer out of range");
            }
        }
        if (IsIdentChar(Peek()) || Peek() == '.') Error("invalid number");
    }

    void SetValue(TFormValue& v) {
        ++pos;
        SkipBlanks();
        if (Peek() == ']') {
            ++pos;
            return;
        }
        for (;;) {
            SkipBlanks();
            if (IsIdentStart(Peek())) {
                v.Elements.push_back(Ident(false));
            } else if (IsDigit(Peek())) {
                size_t start = pos;
                while (IsDigit(Peek())) ++pos;
                if (pos - start > 9) Error("set element out of range");
                v.Elements.emplace_back(s.substr(start, pos - start));
            } else {
                Error("set element expected");
            }
            SkipBlanks();
            if (Peek() == ']') {
                ++pos;
                return;
            }
            if (Peek() != ',') Error("',' or ']' expected");
            ++pos;
        }
    }

    void Collection(TFormValue& v, int Depth) {
        for (;;) {
            SkipBlanks();
            if (Peek() == '>') {
                ++pos;
                return;
            }
            if (!KeywordHere("item")) Error("'item' or '>' expected");
            TFormItem item;
            item.Line = line;
            pos += 4;
            SkipBlanks();
            if (Peek() == '[') {
                ++pos;
                item.HasOrder = true;
                item.Order = SmallInt();
                Expect(']', "']'");
            }
            for (;;) {
                SkipBlanks();
                if (AtEnd()) Error("'end' expected");
                if (KeywordHere("end")) {
                    pos += 3;
                    break;
                }
                item.Properties.push_back(Property(Depth + 1));
            }
            v.Items.push_back(std::move(item));
        }
    }

    void Binary(TFormValue& v) {
        int high = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Error("'}' expected");
            char c = s[pos++];
            if (c == '}') break;
            if (!IsHexDigit(c)) Error("invalid binary data");
            if (high < 0) {
                high = HexValue(c);
            } else {
                v.Text += static_cast<char>((high << 4) | HexValue(c));
                high = -1;
            }
        }
        if (high >= 0) Error("odd number of hexadecimal digits in binary data");
    }
};

// ---------------------------------------------------------------------------
// Printer
// ---------------------------------------------------------------------------

constexpr size_t kStringChunk = 64;   // bytes of text per quoted piece before a "+" break
constexpr size_t kBinaryLine = 32;    // bytes per line of a binary block

void Indent(String& out, int Level) { out.append(static_cast<size_t>(Level) * 2, ' '); }

void PrintValue(String& out, const TFormValue& v, int Level);

void PrintString(String& out, const String& text, int Level) {
    if (text.empty()) {
        out += "''";
        return;
    }
    bool quoted = false;
    size_t runLength = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 32) {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += '#';
            out += IntToStr(c);
            continue;
        }
        // Break long text at a code-point boundary.
        if (quoted && runLength >= kStringChunk && (c & 0xC0) != 0x80) {
            out += "' +\n";
            Indent(out, Level + 1);
            out += '\'';
            runLength = 0;
        }
        if (!quoted) {
            out += '\'';
            quoted = true;
            runLength = 0;
        }
        if (c == '\'') out += "''";
        else out += static_cast<char>(c);
        ++runLength;
    }
    if (quoted) out += '\'';
}

String FloatText(long double f) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    String t(buf, r.ptr);
    if (t.find_first_of(".eE") == String::npos) t += ".0";
    for (char& c : t)
        if (c == 'e') c = 'E';
    return t;
}

void PrintProperty(String& out, const TFormProperty& p, int Level) {
    Indent(out, Level);
    out += p.Name;
    out += " = ";
    PrintValue(out, p.Value, Level);
    out += '\n';
}

void PrintValue(String& out, const TFormValue& v, int Level) {
    switch (v.Kind) {
    case fvInteger: out += IntToStr(v.Integer); break;
    case fvFloat:
        if (!std::isfinite(v.Float)) throw EWriteError("A float value that is not a number cannot be written");
        out += FloatText(v.Float);
        if (v.FloatSuffix) out += v.FloatSuffix;
        break;
    case fvString: PrintString(out, v.Text, Level); break;
    case fvIdent: out += v.Text; break;
    case fvSet:
        out += '[';
        for (size_t i = 0; i < v.Elements.size(); ++i) {
            if (i) out += ", ";
            out += v.Elements[i];
        }
        out += ']';
        break;
    case fvList:
        out += '(';
        for (const TFormValue& e : v.List) {
            out += '\n';
            Indent(out, Level + 1);
            PrintValue(out, e, Level + 1);
        }
        out += ')';
        break;
    case fvCollection:
        out += '<';
        for (const TFormItem& item : v.Items) {
            out += '\n';
            Indent(out, Level + 1);
            out += "item";
            if (item.HasOrder) out += " [" + IntToStr(item.Order) + "]";
            out += '\n';
            for (const TFormProperty& p : item.Properties) PrintProperty(out, p, Level + 2);
            Indent(out, Level + 1);
            out += "end";
        }
        out += '>';
        break;
    case fvBinary: {
        static const char* hex = "0123456789ABCDEF";
        out += '{';
        for (size_t i = 0; i < v.Text.size(); ++i) {
            if (i % kBinaryLine == 0) {
                out += '\n';
                Indent(out, Level + 1);
            }
            auto b = static_cast<unsigned char>(v.Text[i]);
            out += hex[b >> 4];
            out += hex[b & 15];
        }
        out += '}';
        break;
    }
    }
}

void PrintObject(String& out, const TFormObject& o, int Level) {
    Indent(out, Level);
    out += o.Kind == okObject ? "object " : o.Kind == okInherited ? "inherited " : "inline ";
    if (!o.Name.empty()) out += o.Name + ": ";
    out += o.ClassName;
    if (o.Order >= 0) out += " [" + IntToStr(o.Order) + "]";
    out += '\n';
    for (const TFormProperty& p : o.Properties) PrintProperty(out, p, Level + 1);
    for (const TFormObject& c : o.Children) PrintObject(out, c, Level + 1);
    Indent(out, Level);
    out += "end\n";
}

} // namespace

TFormObject ParseForm(std::string_view Text) { return Parser(Text).Root(); }

String PrintForm(const TFormObject& Root) {
    String out;
    PrintObject(out, Root, 0);
    return out;
}

String PrintFormValue(const TFormValue& Value, int Level) {
    String out;
    PrintValue(out, Value, Level);
    return out;
}

} // namespace vcl
