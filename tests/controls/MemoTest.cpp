// TMemo: typing with line breaks, wrapping at words, caret keys across lines,
// the mouse, selection, read-only, and the text it hands back.
#include "ControlsFixture.h"

#include "vcl/controls/Memo.h"

namespace vcl::test {
namespace {

class MemoTest : public ControlsTest {
public:
    void SetUp() override {
        ControlsTest::SetUp();
        memo = new TMemo(form);
        memo->SetParent(form);
        memo->SetBounds(10, 200, 160, 80);
        memo->SetOnChange([this](TObject*) { ++changes; });
        host->ProcessMessages();
        Click(memo, 20, 10);
        host->ProcessMessages();
    }
    TMemo* memo = nullptr;
    int changes = 0;
};

TEST_F(MemoTest, EnterBreaksLinesAndCaretKeysCrossThem) {
    ASSERT_TRUE(memo->Focused());
    host->Type("first");
    host->PressKey(VK_RETURN);
    host->Type("second line");
    EXPECT_EQ(memo->GetText(), "first\nsecond line");
    EXPECT_EQ(memo->GetVisualLines().size(), 2u);
    host->PressKey(VK_UP);                     // to the end of "first" (shorter line)
    EXPECT_EQ(memo->GetCaretPos(), 5);
    host->PressKey(VK_HOME);
    host->PressKey(VK_DOWN);
    EXPECT_EQ(memo->GetCaretPos(), 6);         // the start of "second line"
    host->PressKey(VK_END, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(memo->GetSelText(), "second line");
    host->Type("2");
    EXPECT_EQ(memo->GetText(), "first\n2");
    host->PressKey(VK_LEFT);
    host->PressKey(VK_BACK);                   // joins the lines
    EXPECT_EQ(memo->GetText(), "first2");
    host->PressKey(VK_DELETE);
    EXPECT_EQ(memo->GetText(), "first");
    EXPECT_TRUE(memo->GetModified());
    EXPECT_GT(changes, 0);
    // Tab leaves the memo; Enter does not.
    host->PressKey(VK_TAB);
    EXPECT_FALSE(memo->Focused());
}

TEST_F(MemoTest, LongTextWrapsAtWordsAndScrollsToTheCaret) {
    std::string words;
    for (int i = 0; i < 8; ++i) words += "one two three four five six seven eight nine ten ";
    memo->SetText(words + "\r\nend");
    EXPECT_EQ(memo->GetText(), words + "\nend");
    const auto& lines = memo->GetVisualLines();
    // More lines than the 80-pixel memo shows.
    ASSERT_GT(int(lines.size()) * memo->LineHeight(), 80);
    const std::u32string text = Utf8ToUtf32(memo->GetText());
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // Every wrapped line ends after a space, or at a line break.
        const int end = lines[i].End;
        EXPECT_TRUE(text[size_t(end) - 1] == ' ' || text[size_t(end)] == '\n') << i;
    }
    EXPECT_EQ(memo->GetTopLine(), 0);
    memo->SetSelection(int(text.size()), 0);   // the caret to the last line
    EXPECT_GT(memo->GetTopLine(), 0);
    // A click lands on the character under the mouse.
    const int h = memo->LineHeight();
    Click(memo, 5, 5 + h / 2);
    EXPECT_EQ(memo->GetCaretPos(), memo->GetVisualLines()[size_t(memo->GetTopLine())].Start);
}

TEST_F(MemoTest, ReadOnlyKeepsTheText) {
    memo->SetText("fixed");
    memo->SetReadOnly(true);
    host->Type("x");
    host->PressKey(VK_BACK);
    host->PressKey(VK_RETURN);
    EXPECT_EQ(memo->GetText(), "fixed");
    EXPECT_FALSE(memo->GetModified());
}

} // namespace
} // namespace vcl::test
