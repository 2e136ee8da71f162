#include "vcl/db/Filter.h"

#include <cctype>

// Call flow:
//   TDataSet::SetFilter / SetFiltered -> ParseFilter (Lexer -> Parser)
//   TMemRecordSource view rebuild     -> FilterMatches -> Eval (three-valued)
//   TSqliteSourceBase::PrepareStatements -> FilterToSql (quoted names, ?N values)

namespace vcl {

namespace {

enum TTok { tkEnd, tkLParen, tkRParen, tkOp, tkText, tkNumber, tkName, tkKeyword };

struct TToken {
    TTok Kind = tkEnd;
    String Text;     // operator, literal text, name, or upper-case keyword
    size_t Pos = 0;  // 1-based position in the filter text
};

[[noreturn]] void Fail(const String& What, size_t Pos) {
    throw EDatabaseError(Format("Filter: %s at position %d", {What, static_cast<int64_t>(Pos)}));
}

std::vector<TToken> Lex(const String& S) {
    std::vector<TToken> out;
    size_t i = 0;
    while (true) {
        while (i < S.size() && std::isspace(static_cast<unsigned char>(S[i]))) ++i;
        TToken t;
        t.Pos = i + 1;
        if (i >= S.size()) { out.push_back(t); return out; }
        const char c = S[i];
        if (c == '(' || c == ')') {
            t.Kind = c == '(' ? tkLParen : tkRParen;
            ++i;
        } else if (c == '=' || c == '<' || c == '>') {
            t.Kind = tkOp;
            t.Text = c;
            ++i;
            if (i < S.size() && ((c == '<' && (S[i] == '>' || S[i] == '=')) || (c == '>' && S[i] == '='))) t.Text += S[i++];
        } else if (c == '\'') {
            t.Kind = tkText;
            ++i;
            while (true) {
                if (i >= S.size()) Fail("unterminated text", t.Pos);
                if (S[i] == '\'') {
                    if (i + 1 < S.size() && S[i + 1] == '\'') { t.Text += '\''; i += 2; continue; }
                    ++i;
                    break;
                }
                t.Text += S[i++];
            }
        } else if (c == '[') {
            t.Kind = tkName;
            size_t end = S.find(']', i + 1);
            if (end == String::npos) Fail("unterminated [name]", t.Pos);
            t.Text = S.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   (c == '-' && i + 1 < S.size() && (std::isdigit(static_cast<unsigned char>(S[i + 1])) || S[i + 1] == '.'))) {
            t.Kind = tkNumber;
            t.Text += S[i++];
            while (i < S.size() && (std::isdigit(static_cast<unsigned char>(S[i])) || S[i] == '.' || S[i] == 'e' || S[i] == 'E' ||
                                    ((S[i] == '+' || S[i] == '-') && (S[i - 1] == 'e' || S[i - 1] == 'E'))))
                t.Text += S[i++];
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            while (i < S.size() && (std::isalnum(static_cast<unsigned char>(S[i])) || S[i] == '_' ||
                                    static_cast<unsigned char>(S[i]) >= 0x80))
                t.Text += S[i++];
            const String up = AnsiUpperCase(t.Text);
            for (const char* k : {"AND", "OR", "NOT", "IS", "NULL", "LIKE", "TRUE", "FALSE"})
                if (up == k) { t.Kind = tkKeyword; t.Text = up; }
            if (t.Kind != tkKeyword) t.Kind = tkName;
        } else {
            Fail(Format("unexpected character '%s'", {String(1, c)}), t.Pos);
        }
        out.push_back(t);
    }
}

class TParser {
public:
    TParser(const String& Text, const TFilterFields& Fields) : FTokens(Lex(Text)), FFields(Fields) {}

    std::unique_ptr<TFilterNode> Parse() {
        auto n = ParseOr();
        if (Peek().Kind != tkEnd) Fail("unexpected '" + Describe(Peek()) + "'", Peek().Pos);
        return n;
    }

private:
    std::vector<TToken> FTokens;
    size_t FAt = 0;
    int FDepth = 0;   // NOTs and parentheses open around the current token
    const TFilterFields& FFields;

    const TToken& Peek() const { return FTokens[FAt]; }
    TToken Next() { return FTokens[FAt < FTokens.size() - 1 ? FAt++ : FAt]; }
    bool Keyword(const char* K) {
        if (Peek().Kind == tkKeyword && Peek().Text == K) { ++FAt; return true; }
        return false;
    }
    static String Describe(const TToken& T) {
        return T.Kind == tkEnd ? String("end") : T.Kind == tkLParen ? String("(") : T.Kind == tkRParen ? String(")") : T.Text;
    }

    // A chain "x OR y OR z" is one node with a child per term, so a long chain
    // costs no depth anywhere (parse, evaluation, SQL, freeing).
    template <class TTerm>
    std::unique_ptr<TFilterNode> Chain(TFilterNode::TKind Kind, const char* Keyword_, TTerm Term) {
        auto first = Term();
        if (Peek().Kind != tkKeyword || Peek().Text != Keyword_) return first;
        auto n = std::make_unique<TFilterNode>();
        n->Kind = Kind;
        n->Children.push_back(std::move(first));
        while (Keyword(Keyword_)) n->Children.push_back(Term());
        return n;
    }
    std::unique_ptr<TFilterNode> ParseOr() {
        return Chain(TFilterNode::fnOr, "OR", [this] { return ParseAnd(); });
    }
    std::unique_ptr<TFilterNode> ParseAnd() {
        return Chain(TFilterNode::fnAnd, "AND", [this] { return ParseNot(); });
    }
    // Each NOT and each parenthesis nests one level deeper.
    void Enter(size_t Pos) {
        if (++FDepth > MaxFilterDepth)
            Fail(Format("nested more than %d deep", {static_cast<int64_t>(MaxFilterDepth)}), Pos);
    }
    std::unique_ptr<TFilterNode> ParseNot() {
        if (Peek().Kind == tkKeyword && Peek().Text == "NOT") {
            Enter(Peek().Pos);
            Next();
            auto n = std::make_unique<TFilterNode>();
            n->Kind = TFilterNode::fnNot;
            n->Children.push_back(ParseNot());
            --FDepth;
            return n;
        }
        if (Peek().Kind == tkLParen) {
            // A parenthesis opens a group unless it is an operand: groups only here.
            Enter(Peek().Pos);
            Next();
            auto n = ParseOr();
            if (Peek().Kind != tkRParen) Fail("')' expected", Peek().Pos);
            Next();
            --FDepth;
            return n;
        }
        return ParseCompare();
    }
    TFilterNode::TOperand ParseOperand() {
        TToken t = Next();
        TFilterNode::TOperand o;
        switch (t.Kind) {
        case tkName:
            o.FieldDef = FFields.IndexOf(t.Text);
            if (o.FieldDef < 0) Fail("unknown field '" + t.Text + "'", t.Pos);
            break;
        case tkText: o.Literal = Variant(t.Text); break;
        case tkNumber: {
            int64_t i;
            Extended f;
            if (TryStrToInt64(t.Text, i)) o.Literal = Variant(static_cast<long long>(i));
            else {
                // Numbers in a filter are written with '.', whatever the locale.
                TFormatSettings fs = FormatSettings();
                fs.DecimalSeparator = '.';
                FormatSettingsScope scope(fs);
                if (!TryStrToFloat(t.Text, f)) Fail("bad number '" + t.Text + "'", t.Pos);
                o.Literal = Variant(static_cast<double>(f));
            }
            break;
        }
        case tkKeyword:
            if (t.Text == "TRUE" || t.Text == "FALSE") { o.Literal = Variant(t.Text == "TRUE"); break; }
            [[fallthrough]];
        default: Fail("a field or a value expected, not '" + Describe(t) + "'", t.Pos);
        }
        return o;
    }
    void ConvertLiteral(TFilterNode::TOperand& Literal, const TFilterNode::TOperand& Field, size_t Pos) {
        if (Literal.FieldDef >= 0 || Field.FieldDef < 0) return;
        try {
            Literal.Literal = FFields.Convert(Field.FieldDef, Literal.Literal);
        } catch (const Exception& e) {
            Fail("'" + VarToStr(Literal.Literal) + "' does not fit its field (" + e.Message + ")", Pos);
        }
    }
    std::unique_ptr<TFilterNode> ParseCompare() {
        auto n = std::make_unique<TFilterNode>();
        const size_t pos = Peek().Pos;
        n->Left = ParseOperand();
        if (Keyword("IS")) {
            n->Kind = Keyword("NOT") ? TFilterNode::fnIsNotNull : TFilterNode::fnIsNull;
            if (!Keyword("NULL")) Fail("NULL expected", Peek().Pos);
            return n;
        }
        n->Kind = TFilterNode::fnCompare;
        TToken op = Next();
        if (op.Kind == tkKeyword && op.Text == "LIKE") n->Op = TFilterNode::opLike;
        else if (op.Kind != tkOp) Fail("a comparison expected, not '" + Describe(op) + "'", op.Pos);
        else if (op.Text == "=") n->Op = TFilterNode::opEq;
        else if (op.Text == "<>") n->Op = TFilterNode::opNe;
        else if (op.Text == "<") n->Op = TFilterNode::opLt;
        else if (op.Text == ">") n->Op = TFilterNode::opGt;
        else if (op.Text == "<=") n->Op = TFilterNode::opLe;
        else n->Op = TFilterNode::opGe;
        n->Right = ParseOperand();
        if (n->Op == TFilterNode::opLike) {
            for (TFilterNode::TOperand* o : {&n->Left, &n->Right})
                if (o->FieldDef < 0) o->Literal = Variant(VarToStr(o->Literal));
        } else {
            ConvertLiteral(n->Right, n->Left, pos);
            ConvertLiteral(n->Left, n->Right, pos);
        }
        return n;
    }
};

// ---------------------------------------------------------------------------
// Evaluation
// ---------------------------------------------------------------------------

enum TTruth { tvFalse, tvTrue, tvUnknown };

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// SQLite's LIKE: % and _, ASCII letters without regard to case.
bool Like(std::string_view S, std::string_view P) {
    size_t s = 0, p = 0, starP = String::npos, starS = 0;
    while (s < S.size()) {
        if (p < P.size() && (P[p] == '_' || Fold(P[p]) == Fold(S[s]))) {
            if (P[p] == '_') {   // one character: a whole UTF-8 sequence
                s += static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(S[s])));
                ++p;
                continue;
            }
            ++s; ++p;
        } else if (p < P.size() && P[p] == '%') {
            starP = p++;
            starS = s;
        } else if (starP != String::npos) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < P.size() && P[p] == '%') ++p;
    return p == P.size();
}

TTruth Eval(const TFilterNode& N, const TFilter& F, const std::vector<Variant>& V) {
    auto value = [&](const TFilterNode::TOperand& o) -> const Variant& {
        return o.FieldDef >= 0 ? V[static_cast<size_t>(o.FieldDef)] : o.Literal;
    };
    switch (N.Kind) {
    case TFilterNode::fnOr:
    case TFilterNode::fnAnd: {
        // OR: one true term decides, else any unknown; AND the same with false.
        const TTruth decides = N.Kind == TFilterNode::fnOr ? tvTrue : tvFalse;
        TTruth result = N.Kind == TFilterNode::fnOr ? tvFalse : tvTrue;
        for (const auto& child : N.Children) {
            const TTruth t = Eval(*child, F, V);
            if (t == decides) return decides;
            if (t == tvUnknown) result = tvUnknown;
        }
        return result;
    }
    case TFilterNode::fnNot: {
        TTruth a = Eval(*N.Children[0], F, V);
        return a == tvUnknown ? tvUnknown : a == tvTrue ? tvFalse : tvTrue;
    }
    case TFilterNode::fnIsNull: return VarIsClear(value(N.Left)) ? tvTrue : tvFalse;
    case TFilterNode::fnIsNotNull: return VarIsClear(value(N.Left)) ? tvFalse : tvTrue;
    case TFilterNode::fnCompare: break;
    }
    const Variant& l = value(N.Left);
    const Variant& r = value(N.Right);
    if (VarIsClear(l) || VarIsClear(r)) return tvUnknown;
    if (N.Op == TFilterNode::opLike) return Like(VarToStr(l), VarToStr(r)) ? tvTrue : tvFalse;
    int c;
    try {
        if (l.VarType() == TVarType::varString && r.VarType() == TVarType::varString)
            c = F.Options.Contains(foCaseInsensitive) ? AnsiCompareText(l.AsString(), r.AsString())
                                                      : l.AsString().compare(r.AsString());
        else c = l.Compare(r);
    } catch (const Exception&) {
        return tvUnknown;
    }
    switch (N.Op) {
    case TFilterNode::opEq: return c == 0 ? tvTrue : tvFalse;
    case TFilterNode::opNe: return c != 0 ? tvTrue : tvFalse;
    case TFilterNode::opLt: return c < 0 ? tvTrue : tvFalse;
    case TFilterNode::opGt: return c > 0 ? tvTrue : tvFalse;
    case TFilterNode::opLe: return c <= 0 ? tvTrue : tvFalse;
    default: return c >= 0 ? tvTrue : tvFalse;
    }
}

// The SQL under construction and how deeply its parentheses nest: SQLite's
// parser refuses an expression nested about forty levels (its stack holds a
// hundred entries), so the text is kept below MaxFilterSqlNesting levels.
struct TSqlOut {
    const TFilter& F;
    const std::vector<String>& Cols;
    int First;
    std::vector<std::pair<int, Variant>>& Params;
    String Text;
    int Depth = 0;
    void Open() {
        if (++Depth > MaxFilterSqlNesting)
            throw EDatabaseError(Format("Filter: nested too deeply to run as SQL (more than %d levels)",
                                        {static_cast<int64_t>(MaxFilterSqlNesting)}));
        Text += "(";
    }
    void Close() {
        --Depth;
        Text += ")";
    }
};

void ToSql(const TFilterNode& N, TSqlOut& Out);

// Terms [From, To) of a chain: runs of up to kFlatTerms terms written flat
// ("a OR b OR c", which SQLite's parser reduces as it goes), the runs grouped
// the same way, so a chain of n terms nests log_kFlatTerms(n) levels and its
// expression tree stays far below SQLite's thousand levels.
constexpr size_t kFlatTerms = 32;
void ChainToSql(const TFilterNode& N, size_t From, size_t To, TSqlOut& Out) {
    if (To - From == 1) return ToSql(*N.Children[From], Out);
    size_t step = 1;
    while (step * kFlatTerms < To - From) step *= kFlatTerms;
    const char* joint = N.Kind == TFilterNode::fnOr ? " OR " : " AND ";
    Out.Open();
    for (size_t at = From; at < To; at += step) {
        if (at != From) Out.Text += joint;
        ChainToSql(N, at, std::min(To, at + step), Out);
    }
    Out.Close();
}

void ToSql(const TFilterNode& N, TSqlOut& Out) {
    auto operand = [&](const TFilterNode::TOperand& o, int OtherField) {
        if (o.FieldDef >= 0) return Out.Cols[static_cast<size_t>(o.FieldDef)];
        Out.Params.emplace_back(OtherField, o.Literal);
        return "?" + IntToStr(Out.First + static_cast<int64_t>(Out.Params.size()) - 1);
    };
    switch (N.Kind) {
    case TFilterNode::fnOr:
    case TFilterNode::fnAnd:
        ChainToSql(N, 0, N.Children.size(), Out);
        return;
    case TFilterNode::fnNot: {
        // NOT NOT x is x in three-valued logic too: pairs cost no nesting.
        const TFilterNode* inner = N.Children[0].get();
        bool negate = true;
        while (inner->Kind == TFilterNode::fnNot) {
            inner = inner->Children[0].get();
            negate = !negate;
        }
        if (!negate) return ToSql(*inner, Out);
        Out.Open();
        Out.Text += "NOT ";
        ToSql(*inner, Out);
        Out.Close();
        return;
    }
    case TFilterNode::fnIsNull:
    case TFilterNode::fnIsNotNull:
        Out.Open();
        Out.Text += operand(N.Left, -1) + (N.Kind == TFilterNode::fnIsNull ? " IS NULL" : " IS NOT NULL");
        Out.Close();
        return;
    case TFilterNode::fnCompare: break;
    }
    static const char* const ops[] = {"=", "<>", "<", ">", "<=", ">=", "LIKE"};
    String l = operand(N.Left, N.Right.FieldDef);
    String r = operand(N.Right, N.Left.FieldDef);
    String collate = Out.F.Options.Contains(foCaseInsensitive) && N.Op != TFilterNode::opLike ? " COLLATE NOCASE" : "";
    Out.Open();
    Out.Text += l + " " + ops[N.Op] + " " + r + collate;
    Out.Close();
}

} // namespace

std::shared_ptr<const TFilter> ParseFilter(const String& Text, TFilterOptions Options, const TFilterFields& Fields) {
    auto f = std::make_shared<TFilter>();
    f->Options = Options;
    TParser p(Text, Fields);
    f->Root = p.Parse();
    return f;
}

bool FilterMatches(const TFilter& Filter, const std::vector<Variant>& Values) {
    return !Filter.Root || Eval(*Filter.Root, Filter, Values) == tvTrue;
}

String FilterToSql(const TFilter& Filter, const std::vector<String>& ColumnSql, int FirstParam,
                   std::vector<std::pair<int, Variant>>& Params) {
    TSqlOut out{Filter, ColumnSql, FirstParam, Params, String()};
    if (Filter.Root) ToSql(*Filter.Root, out);
    return out.Text;
}

} // namespace vcl
