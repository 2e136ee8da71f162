// TCustomEdit: typing, caret keys and selection by keys, mouse and double click,
// clipboard through the host, undo, MaxLength and ReadOnly, the EM_* messages,
// WM_SETTEXT/WM_GETTEXT and EN_CHANGE to the parent.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

class TChangeWatcher : public TCustomControl {
public:
    explicit TChangeWatcher(TComponent* AOwner) : TCustomControl(AOwner) {}
    std::vector<std::pair<WORD, HWND>> commands;
protected:
    void WMCommand(TMessage& Message) override {
        commands.emplace_back(HIWORD(Message.WParam), static_cast<HWND>(Message.LParam));
        TCustomControl::WMCommand(Message);
    }
};

TEST_F(ControlsTest, TypingAndSelectingWithKeys) {
    host->Type("Hello world");
    EXPECT_EQ(edit->GetText(), "Hello world");
    EXPECT_EQ(edit->GetSelStart(), 11);
    for (int i = 0; i < 5; ++i) host->PressKey(VK_LEFT, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetSelText(), "world");
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelLength(), 5);
    host->Type("there");   // replaces the selection
    EXPECT_EQ(edit->GetText(), "Hello there");
    host->PressKey(VK_HOME);
    host->PressKey(VK_RIGHT, {ssCtrl, ssShift});   // one word
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetSelText(), "Hello ");
    host->PressKey(VK_DELETE);
    EXPECT_EQ(edit->GetText(), "there");
    host->PressKey(VK_END);
    host->PressKey(VK_BACK);
    EXPECT_EQ(edit->GetText(), "ther");
    host->PressKey('Z', {ssCtrl});   // undo the backspace
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetText(), "there");
    EXPECT_EQ(log.back(), "change there");
}

TEST_F(ControlsTest, ClipboardGoesThroughTheHost) {
    host->Type("copy me");
    host->PressKey('A', {ssCtrl});
    host->PressKey('C', {ssCtrl});
    host->ReleaseModifiers();
    EXPECT_EQ(host->GetClipboardText(), "copy me");
    host->PressKey(VK_TAB, {ssShift});   // to edit2
    host->ReleaseModifiers();
    host->PressKey('V', {ssCtrl});
    host->PressKey('V', {ssCtrl});
    host->ReleaseModifiers();
    EXPECT_EQ(edit2->GetText(), "copy mecopy me");
    host->SetClipboardText("line one\nline two");
    edit2->SelectAll();
    host->PressKey(VK_INSERT, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(edit2->GetText(), "line one");   // a single-line edit takes the first line
    edit2->SetSelStart(0);
    edit2->SetSelLength(4);
    host->PressKey('X', {ssCtrl});
    host->ReleaseModifiers();
    EXPECT_EQ(edit2->GetText(), " one");
    EXPECT_EQ(host->GetClipboardText(), "line");
}

TEST_F(ControlsTest, MouseClickDragAndDoubleClickSelect) {
    edit->SetText("alpha beta gamma");
    int xBeta = edit->CharPosToX(6), xGamma = edit->CharPosToX(11);
    Click(edit, xBeta, 10);
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelLength(), 0);
    Down(edit, xBeta, 10);
    MoveTo(edit, xGamma, 10);
    Up(edit, xGamma, 10);
    EXPECT_EQ(edit->GetSelText(), "beta ");
    host->Advance(1000);
    DoubleClick(edit, edit->CharPosToX(13), 10);   // inside "gamma"
    EXPECT_EQ(edit->GetSelText(), "gamma");
    host->Advance(1000);
    DoubleClick(edit, edit->CharPosToX(2), 10);   // "alpha" and the blank after it
    EXPECT_EQ(edit->GetSelText(), "alpha ");
    TPoint p = At(edit, 2, 10);
    host->MouseDown(p.X, p.Y, mbLeft, {ssShift});
    host->MouseUp(p.X, p.Y, mbLeft, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetSelStart(), 0);
}

TEST_F(ControlsTest, MaxLengthAndReadOnly) {
    edit->SetMaxLength(5);
    host->Type("abcdefgh");
    EXPECT_EQ(edit->GetText(), "abcde");
    int beeps = host->BeepCount();
    host->Type("x");
    EXPECT_GT(host->BeepCount(), beeps);
    host->SetClipboardText("12345");
    edit->SetSelStart(2);
    edit->SetSelLength(1);
    host->PressKey('V', {ssCtrl});   // room for one character only
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetText(), "ab1de");
    edit->SetReadOnly(true);
    host->Type("zz");
    host->PressKey(VK_BACK);
    host->PressKey(VK_DELETE);
    EXPECT_EQ(edit->GetText(), "ab1de");
    host->PressKey(VK_LEFT);   // moving is still allowed
    EXPECT_EQ(edit->GetSelStart(), 2);
}

TEST_F(ControlsTest, EditMessagesAndChangeNotification) {
    auto* watcher = new TChangeWatcher(form);
    watcher->SetBounds(300, 220, 200, 40);
    watcher->SetParent(form);
    auto* inner = new TEdit(form);
    inner->SetParent(watcher);
    inner->SetBounds(2, 2, 150, 21);
    int changes = 0;
    inner->SetOnChange([&](TObject*) { ++changes; });
    HWND h = inner->GetHandle();

    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("from WM_SETTEXT"));
    EXPECT_EQ(inner->GetText(), "from WM_SETTEXT");
    ASSERT_EQ(watcher->commands.size(), 1u);
    EXPECT_EQ(watcher->commands[0], std::make_pair(EN_CHANGE, h));
    EXPECT_EQ(changes, 1);   // reflected back as CN_COMMAND

    char buf[8];
    EXPECT_EQ(SendMessage(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)), 7);
    EXPECT_STREQ(buf, "from WM");
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 15);

    SendMessage(h, EM_SETSEL, 5, -1);
    DWORD s = 0, e = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(s, 5u);
    EXPECT_EQ(e, 15u);
    SendMessage(h, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(" here"));
    EXPECT_EQ(inner->GetText(), "from  here");
    EXPECT_EQ(changes, 2);

    TRect area = Rect(2, 2, 100, 17);
    SendMessage(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&area));
    TRect got;
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got, area);
    inner->SetText(std::string(60, 'w'));
    inner->SetSelStart(60);
    SendMessage(h, EM_SCROLLCARET, 0, 0);
    EXPECT_GT(inner->GetScrollOffset(), 0);
    int caretX = inner->CharPosToX(60);
    EXPECT_GE(caretX, area.Left);
    EXPECT_LT(caretX, area.Right);
    SendMessage(h, EM_SETSEL, 0, 0);
    SendMessage(h, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(inner->GetScrollOffset(), 0);
}

TEST_F(ControlsTest, NonAsciiTextCountsCodePoints) {
    host->Type("Grüße");
    EXPECT_EQ(edit->GetText(), "Grüße");
    EXPECT_EQ(edit->GetSelStart(), 5);
    host->PressKey(VK_LEFT, {ssShift});
    host->PressKey(VK_LEFT, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetSelText(), "ße");
}

TEST_F(ControlsTest, CaretStepsThroughShapedRightToLeftText) {
    edit->SetText("\xD8\xA8\xD9\x8A\xD8\xAA");   // beh yeh teh, joined
    host->PressKey(VK_HOME);
    // Each step to the next letter moves the caret leftwards over the joined word.
    std::vector<int> xs{edit->CharPosToX(0)};
    for (int i = 1; i <= 3; ++i) {
        host->PressKey(VK_RIGHT);
        EXPECT_EQ(edit->GetSelStart(), i);
        xs.push_back(edit->CharPosToX(i));
        EXPECT_LT(xs[size_t(i)], xs[size_t(i) - 1]) << "step " << i;
    }
    // A click at a caret stop puts the caret there.
    for (int i = 0; i <= 3; ++i) {
        Click(edit, xs[size_t(i)], 10);
        EXPECT_EQ(edit->GetSelStart(), i);
    }
    // Shift+Right selects the first letter: the rightmost one.
    host->PressKey(VK_HOME);
    host->PressKey(VK_RIGHT, {ssShift});
    host->ReleaseModifiers();
    EXPECT_EQ(edit->GetSelText(), "\xD8\xA8");
}

TEST_F(ControlsTest, BiDiModeMirrorsAlignmentAndReadingOrder) {
    struct Case {
        TBiDiMode Mode;
        bool RightAligned, EndLeftOfStart;   // "abc!" read right to left shows "!abc"
    };
    const Case cases[] = {
        {bdLeftToRight, false, false},
        {bdRightToLeft, true, true},
        {bdRightToLeftReadingOnly, false, true},
        {bdRightToLeftNoAlign, false, true},
    };
    for (const Case& c : cases) {
        edit->SetBiDiMode(c.Mode);
        edit->SetText("abc!");
        const int start = edit->CharPosToX(0), end = edit->CharPosToX(4);
        EXPECT_EQ(end < start, c.EndLeftOfStart) << int(c.Mode);
        EXPECT_EQ(std::min(start, end) > edit->GetClientWidth() / 2, c.RightAligned) << int(c.Mode);
    }
}

TEST_F(ControlsTest, CaretNeverStopsBetweenALetterAndItsAccent) {
    edit->SetText("ae\xCC\x81" "b");   // a, e + combining acute, b
    host->PressKey(VK_HOME);
    const int expected[] = {1, 3, 4};
    for (int pos : expected) {
        host->PressKey(VK_RIGHT);
        EXPECT_EQ(edit->GetSelStart(), pos);
    }
    for (int pos : {3, 1, 0}) {
        host->PressKey(VK_LEFT);
        EXPECT_EQ(edit->GetSelStart(), pos);
    }
    EXPECT_EQ(edit->CharPosToX(2), edit->CharPosToX(1));
}

} // namespace
} // namespace vcl::test
