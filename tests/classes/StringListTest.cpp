// TStrings / TStringList: editing, Text, CommaText, Values, sorting, events, objects.
#include "vcl/classes/StringList.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {
std::vector<String> Items(const TStrings& S) {
    std::vector<String> v;
    for (int i = 0; i < S.GetCount(); ++i) v.push_back(S.Get(i));
    return v;
}
} // namespace

TEST(StringList, EditingAndIndexErrors) {
    TStringList s;
    s.Add("b");
    s.Insert(0, "a");
    s.Add("c");
    EXPECT_EQ(Items(s), (std::vector<String>{"a", "b", "c"}));
    EXPECT_EQ(s.IndexOf("B"), 1);   // case-insensitive by default
    EXPECT_EQ(s.IndexOf("x"), -1);
    s.SetCaseSensitive(true);
    EXPECT_EQ(s.IndexOf("B"), -1);
    s.Delete(1);
    s.Move(1, 0);
    EXPECT_EQ(Items(s), (std::vector<String>{"c", "a"}));
    s.Exchange(0, 1);
    s.SetStrings(1, "z");
    EXPECT_EQ(Items(s), (std::vector<String>{"a", "z"}));
    EXPECT_THROW(s.Get(2), EListError);
    EXPECT_THROW(s.Delete(-1), EListError);
    EXPECT_THROW(s.Insert(5, "x"), EListError);
    try {
        s.Get(7);
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (7)");
    }
}

TEST(StringList, TextSplitsEveryLineBreakKind) {
    TStringList s;
    s.SetText("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(Items(s), (std::vector<String>{"one", "two", "three", "four"}));
    EXPECT_EQ(s.GetText(), "one\ntwo\nthree\nfour\n");
    s.SetText("a\n\nb\n");
    EXPECT_EQ(Items(s), (std::vector<String>{"a", "", "b"}));
    s.SetText("");
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetText(), "");
}

TEST(StringList, CommaTextQuotesAndSplits) {
    struct Case { const char* Text; std::vector<String> Items; const char* Back; };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"a b,c", {"a", "b", "c"}, "a,b,c"},   // unquoted blanks separate too
        {"\"a b\",\"say \"\"hi\"\"\"", {"a b", "say \"hi\""}, "\"a b\",\"say \"\"hi\"\"\""},
        {"a,,b", {"a", "", "b"}, "a,\"\",b"},
        {"a,", {"a", ""}, "a,\"\""},
        {"  x  ,  y  ", {"x", "y"}, "x,y"},
        {"", {}, ""},
        {"a\tb\x01" "c", {"a", "b", "c"}, "a,b,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TStringList s;
        s.SetCommaText(c.Text);
        EXPECT_EQ(Items(s), c.Items);
        EXPECT_EQ(s.GetCommaText(), c.Back);
    }
    // A NUL byte separates like a blank (it used to stop the scan from advancing).
    TStringList nul;
    nul.SetCommaText(String("a\0b", 3));
    EXPECT_EQ(Items(nul), (std::vector<String>{"a", "b"}));
    nul.Clear();
    nul.Add(String("x\0y", 3));
    TStringList back;
    back.SetCommaText(nul.GetCommaText());
    EXPECT_EQ(Items(back), Items(nul));

    TStringList one;
    one.Add("");
    EXPECT_EQ(one.GetCommaText(), "\"\"");
    TStringList semi;
    semi.SetDelimiter(';');
    semi.SetDelimitedText("a b;c");
    EXPECT_EQ(Items(semi), (std::vector<String>{"a", "b", "c"}));
}

TEST(StringList, NameValuePairs) {
    TStringList s;
    s.SetText("Host=example\nPort=80\nnoequals");
    EXPECT_EQ(s.GetValue("port"), "80");
    EXPECT_EQ(s.GetNames(0), "Host");
    EXPECT_EQ(s.GetNames(2), "");
    EXPECT_EQ(s.IndexOfName("HOST"), 0);
    s.SetValue("Port", "8080");
    s.SetValue("User", "me");
    s.SetValue("Host", "");
    EXPECT_EQ(Items(s), (std::vector<String>{"Port=8080", "noequals", "User=me"}));
}

TEST(StringList, SortedFindAndDuplicates) {
    TStringList s;
    s.SetText("pear\nApple\nfig");
    s.SetSorted(true);
    EXPECT_EQ(Items(s), (std::vector<String>{"Apple", "fig", "pear"}));
    EXPECT_EQ(s.Add("banana"), 1);
    int index = -1;
    EXPECT_TRUE(s.Find("FIG", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(s.Find("grape", index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(s.IndexOf("PEAR"), 3);
    EXPECT_EQ(s.Add("apple"), 0);   // dupIgnore: the existing index
    EXPECT_EQ(s.GetCount(), 4);
    s.SetDuplicates(dupError);
    EXPECT_THROW(s.Add("Fig"), EListError);
    s.SetDuplicates(dupAccept);
    s.Add("fig");
    EXPECT_EQ(s.GetCount(), 5);
    EXPECT_THROW(s.Insert(0, "x"), EListError);
    EXPECT_THROW(s.SetStrings(0, "x"), EListError);
}

TEST(StringList, CustomSortAndEvents) {
    TStringList s;
    int changes = 0, changings = 0;
    s.SetOnChange([&](TObject*) { ++changes; });
    s.SetOnChanging([&](TObject*) { ++changings; });
    s.Add("ccc");
    s.Add("a");
    s.Add("bb");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(changings, 3);
    s.BeginUpdate();
    s.Add("dddd");
    s.Delete(0);
    s.EndUpdate();
    EXPECT_EQ(changes, 4);   // one notice for the bracket
    s.CustomSort([](TStringList* L, int i, int j) {
        return static_cast<int>(L->Get(i).size()) - static_cast<int>(L->Get(j).size());
    });
    EXPECT_EQ(Items(s), (std::vector<String>{"a", "bb", "dddd"}));
}

TEST(StringList, ObjectsAssignAndOwnership) {
    TStringList s;
    s.SetOwnsObjects(true);
    s.AddObject("one", new TObject());
    s.AddObject("two", new TObject());
    TObject* second = s.GetObject(1);
    EXPECT_EQ(s.IndexOfObject(second), 1);
    s.Move(1, 0);                       // the object moves with its string, alive
    EXPECT_EQ(s.GetObject(0), second);
    s.Delete(1);                        // frees "one"'s object (the sanitizer checks)

    TStringList copy;
    copy.Add("old");
    copy.Assign(&s);
    EXPECT_EQ(Items(copy), (std::vector<String>{"two"}));
    EXPECT_EQ(copy.GetObject(0), second);   // shared, not owned by the copy
    EXPECT_TRUE(copy.Equals(&s));
    TCollection notStrings(nullptr);
    EXPECT_THROW(copy.Assign(&notStrings), EConvertError);
    EXPECT_EQ(copy.GetCount(), 1);
}
