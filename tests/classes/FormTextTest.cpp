// FormText: every syntax form, malformed text with line numbers, print/parse
// round trips, and the real-world form files of the shared test data.
#include "vcl/classes/FormText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vcl;

namespace {

TFormValue ValueOf(const char* Text) {
    TFormObject o = ParseForm(String("object X: T\n  P = ") + Text + "\nend\n");
    EXPECT_EQ(o.Properties.size(), 1u);
    return o.Properties.at(0).Value;
}

// The shared folder beside the repository; CW_SHARED_DIR in the environment
// overrides it (a worktree that does not sit beside ../shared).
std::filesystem::path FormsDir() {
    const char* env = std::getenv("CW_SHARED_DIR");
    return std::filesystem::path(env && *env ? env : CW_SHARED_DIR) / "testdata" / "forms";
}

String ReadFile(const std::filesystem::path& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(FormText, ScalarValues) {
    struct Case { const char* Text; TFormValueKind Kind; int64_t Integer; const char* Str; };
    const Case cases[] = {
        {"42", fvInteger, 42, ""},
        {"-11", fvInteger, -11, ""},
        {"+7", fvInteger, 7, ""},
        {"$FF", fvInteger, 255, ""},
        {"$80000005", fvInteger, 0x80000005LL, ""},
        {"-$10", fvInteger, -16, ""},
        {"9223372036854775807", fvInteger, INT64_MAX, ""},
        {"clWindow", fvIdent, 0, "clWindow"},
        {"DataModule1.Source", fvIdent, 0, "DataModule1.Source"},
        {"True", fvIdent, 0, "True"},
        {"'Tahoma'", fvString, 0, "Tahoma"},
        {"''", fvString, 0, ""},
        {"'it''s'", fvString, 0, "it's"},
        {"'a'#13#10'b'", fvString, 0, "a\r\nb"},
        {"#55180#53944", fvString, 0, "\xED\x9E\x8C\xED\x8A\xB8"},
        {"#$41'x'", fvString, 0, "Ax"},
        {"'one ' +\n    'two'", fvString, 0, "one two"},
        {"'Gr\xC3\xBC\xC3\x9F'", fvString, 0, "Gr\xC3\xBC\xC3\x9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TFormValue v = ValueOf(c.Text);
        EXPECT_EQ(v.Kind, c.Kind);
        if (c.Kind == fvInteger) EXPECT_EQ(v.Integer, c.Integer);
        else EXPECT_EQ(v.Text, c.Str);
    }
}

TEST(FormText, FloatsKeepValueAndSuffix) {
    EXPECT_EQ(ValueOf("0.5").Float, 0.5L);
    EXPECT_EQ(ValueOf("50.000000000000000000").Float, 50.0L);
    EXPECT_EQ(ValueOf("-1.5E3").Float, -1500.0L);
    EXPECT_EQ(ValueOf("2E-2").Kind, fvFloat);
    TFormValue cur = ValueOf("12.5c");
    EXPECT_EQ(cur.FloatSuffix, 'c');
    EXPECT_EQ(cur.Float, 12.5L);
}

TEST(FormText, StructuredValues) {
    TFormValue set = ValueOf("[fsBold, fsItalic]");
    EXPECT_EQ(set.Kind, fvSet);
    EXPECT_EQ(set.Elements, (std::vector<String>{"fsBold", "fsItalic"}));
    EXPECT_TRUE(ValueOf("[]").Elements.empty());

    TFormValue list = ValueOf("(\n 'a'\n 'b' +\n 'c'\n 3 (1 2))");
    ASSERT_EQ(list.List.size(), 4u);
    EXPECT_EQ(list.List[1].Text, "bc");
    EXPECT_EQ(list.List[3].List.size(), 2u);
    EXPECT_TRUE(ValueOf("()").List.empty());

    TFormValue coll = ValueOf("<\n item\n  Width = 5\n  Title.Caption = 'x'\n end\n item [3]\n end>");
    ASSERT_EQ(coll.Items.size(), 2u);
    EXPECT_EQ(coll.Items[0].Properties[1].Name, "Title.Caption");
    EXPECT_TRUE(coll.Items[1].HasOrder);
    EXPECT_EQ(coll.Items[1].Order, 3);
    EXPECT_TRUE(ValueOf("<>").Items.empty());

    TFormValue bin = ValueOf("{\n  0A0b\n  FF}");
    EXPECT_EQ(bin.Kind, fvBinary);
    EXPECT_EQ(bin.Text, String("\x0A\x0B\xFF"));
}

TEST(FormText, ObjectHeadersAndNesting) {
    const char* text =
        "\xEF\xBB\xBFinherited Frame1: TFrame1\n"
        "  object Box: TCheckBox[3]\n"
        "    object TSynGutterLineNumber\n"
        "    end\n"
        "  end\n"
        "  inline Sub: TSubFrame [0]\r\n"
        "    End = 1\r\n"
        "  END\r\n"
        "end\n";
    TFormObject root = ParseForm(text);
    EXPECT_EQ(root.Kind, okInherited);
    EXPECT_EQ(root.Name, "Frame1");
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Order, 3);
    EXPECT_EQ(root.Children[0].Line, 2);
    EXPECT_EQ(root.Children[0].Children[0].Name, "");
    EXPECT_EQ(root.Children[0].Children[0].ClassName, "TSynGutterLineNumber");
    EXPECT_EQ(root.Children[1].Kind, okInline);
    EXPECT_EQ(root.Children[1].Order, 0);
    ASSERT_EQ(root.Children[1].Properties.size(), 1u);   // a property may be named "End"
    EXPECT_EQ(root.Children[1].Properties[0].Line, 7);
}

TEST(FormText, MalformedTextNamesTheLine) {
    struct Case { const char* Text; const char* Message; };
    const Case cases[] = {
        {"", "Line 1: 'object' expected"},
        {"object X: T\n  P = 1\n", "Line 3: 'end' expected"},
        {"object X: T\n  P 1\nend", "Line 2: '=' expected"},
        {"object X: T\n  P = 'abc\nend", "Line 2: unterminated string"},
        {"object X: T\n  P = 'a' +\n\n  Q = 1\nend", "Line 4: string expected after '+'"},
        {"object X: T\n  P = 12abc\nend", "Line 2: invalid number"},
        {"object X: T\n  P = 99999999999999999999\nend", "Line 2: integer out of range"},
        {"object X: T\n  P = $11112222333344445\nend", "Line 2: integer out of range"},
        {"object X: T\n  P = [a b]\nend", "Line 2: ',' or ']' expected"},
        {"object X: T\n  P = [a,]\nend", "Line 2: set element expected"},
        {"object X: T\n  P = (1 2\nend", "Line 3: ')' expected"},
        {"object X: T\n  P = <\n  thing\n  >\nend", "Line 3: 'item' or '>' expected"},
        {"object X: T\n  P = {0A0}\nend", "Line 2: odd number of hexadecimal digits in binary data"},
        {"object X: T\n  P = {0AZZ}\nend", "Line 2: invalid binary data"},
        {"object X: T\n  P = #1114112\nend", "Line 2: invalid character code"},
        {"object X: T\n  P = 1e99999\nend", "Line 2: float out of range"},
        {"object X: T [x]\nend", "Line 1: integer expected"},
        {"object X: T\nend\nobject Y: T\nend", "Line 3: text after the end of the root object"},
        {"object X: T\n  P = ?\nend", "Line 2: value expected, found '?'"},
        {"object : T\nend", "Line 1: object name or class name expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ParseForm(c.Text);
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(FormText, DeepNestingIsRefusedNotOverflowed) {
    String deep = "object X: T\n  P = " + String(100000, '(') + "\nend";
    EXPECT_THROW(ParseForm(deep), EParserError);
    String objects;
    for (int i = 0; i < 5000; ++i) objects += "object A: T\n";
    EXPECT_THROW(ParseForm(objects), EParserError);
}

TEST(FormText, PrintThenParseGivesTheSameTree) {
    const char* text =
        "object Form1: TForm1\n"
        "  Caption = 'It''s a '#13#10'test'#0\n"
        "  Long = '0123456789012345678901234567890123456789012345678901234567890123456789\xC3\xA9xyz'\n"
        "  Ratio = 0.1\n"
        "  Whole = 50.000\n"
        "  Cur = 1.25c\n"
        "  Style = [fsBold, fsItalic]\n"
        "  Items.Strings = (\n    'a'\n    'b')\n"
        "  Columns = <\n    item\n      Title.Font.Style = []\n    end\n    item [2]\n    end>\n"
        "  Empty = <>\n"
        "  Data = {\n    00FF7F}\n"
        "  Neg = -2147483648\n"
        "  object Panel1: TPanel [1]\n"
        "    object TNameless\n"
        "    end\n"
        "  end\n"
        "end\n";
    TFormObject tree = ParseForm(text);
    String printed = PrintForm(tree);
    TFormObject again = ParseForm(printed);
    EXPECT_EQ(again, tree);
    EXPECT_EQ(PrintForm(again), printed);   // the canonical form is a fixed point
    EXPECT_NE(printed.find("' +\n"), String::npos);   // the long string was split
    EXPECT_NE(printed.find("Whole = 50.0\n"), String::npos);
    EXPECT_NE(printed.find("'It''s a '#13#10'test'#0"), String::npos);
}

TEST(FormText, SharedTestdataFilesRoundTrip) {
    std::filesystem::path dir = FormsDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared test data at " << dir << " (a clone without ../shared)";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        String ext = entry.path().extension().string();
        if (ext != ".dfm" && ext != ".lfm") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        TFormObject tree;
        ASSERT_NO_THROW(tree = ParseForm(ReadFile(entry.path())));
        EXPECT_FALSE(tree.ClassName.empty());
        TFormObject again = ParseForm(PrintForm(tree));
        EXPECT_EQ(again, tree);
    }
    EXPECT_EQ(files, 30);
}
