// TcwfNumPad and its keypad: keys and clicks editing the editor's text at its
// selection, what is refused, what is written at close-up, layout and Size.
#include <cmath>

#include "NumberFixture.h"
#include "vcl/classes/Filer.h"

namespace numtest {

class NumPadInGrid : public NumberEditTest {
public:
    TcwfNumPadControl* Keypad() { return pad->GetNumPadControl(); }
    // The keypad's button of character K.
    TSpeedButton* ButtonOf(Char K) {
        for (int n = 0; n <= bnPeriod; ++n)
            if (TButtonChar[size_t(n)] == K) return Keypad()->Button(TcwfNumButtonName(n));
        return nullptr;
    }
};

TEST_F(NumPadInGrid, KeysEditTheEditorTextAtItsSelection) {
    // Qty 12: the first key replaces the text (shown selected), later ones go
    // in at the caret or over the selection.
    struct Step {
        int SelStart, SelLength;   // -1: as the keypad left it
        const char* Keys;
        const char* Text;
        int Caret;
    };
    const Step steps[] = {
        {-1, -1, "5", "5", 1},
        {-1, -1, "6", "56", 2},
        {1, 0, "7", "576", 2},
        {0, 2, "9", "96", 1},
        {0, 0, "-", "-96", 1},
        {-1, -1, " ", "-96", 1},   // a space changes nothing
    };
    TcwfInplaceEdit* e = DropDown(kQty);
    ASSERT_TRUE(Shown(Keypad()));
    EXPECT_EQ(e->GetText(), "12");
    EXPECT_EQ(e->GetSelLength(), 2);
    EXPECT_TRUE(Keypad()->GetReplaceText());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Keys);
        if (s.SelStart >= 0) {
            e->SetSelStart(s.SelStart);
            e->SetSelLength(s.SelLength);
        }
        host->Type(s.Keys);
        EXPECT_EQ(e->GetText(), s.Text);
        EXPECT_EQ(e->GetSelStart(), s.Caret);
        EXPECT_EQ(e->GetSelLength(), 0);
        EXPECT_TRUE(Shown(Keypad()));
    }
    EXPECT_EQ(host->BeepCount(), 0);
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(Shown(Keypad()));
    EXPECT_EQ(Field("Qty")->GetAsInteger(), -96);
    items->Post();
    EXPECT_EQ(Stored("SELECT Qty FROM Items WHERE ID = 1"), "-96");
}

TEST_F(NumPadInGrid, ClicksTypeTheirCharacterAndTheSeparatorIsTheLocales) {
    grid->GetAltColumn(kPrice)->SetTemplate(pad);
    TcwfInplaceEdit* e = DropDown(kPrice);
    for (Char k : {U'3', U'.', U'7', U'5'}) ClickButton(ButtonOf(k));
    EXPECT_EQ(e->GetText(), "3.75");
    EXPECT_TRUE(Shown(Keypad()));
    EXPECT_TRUE(e->Focused());
    host->PressKey(VK_RETURN);
    items->Post();
    EXPECT_EQ(Stored("SELECT Price FROM Items WHERE ID = 1"), "3.75");
}

TEST_F(NumPadInGrid, AKeyThatMakesNoNumberBeepsAndEndsWithTheLastGoodText) {
    grid->GetAltColumn(kPrice)->SetTemplate(pad);
    struct Case {
        const char* Keys;   // the last one is refused
        const char* Kept;
        double Written;
    };
    const Case cases[] = {
        {"5.2.", "5.2", 5.2},      // a second separator
        {"12-", "12", 12},         // a minus after digits
        {"7x", "7", 7},            // a letter
        {"4\b", "4", 4},           // backspace
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        const int beeps = host->BeepCount();
        TcwfInplaceEdit* e = DropDown(kPrice);
        host->Type(c.Keys);
        EXPECT_EQ(host->BeepCount(), beeps + 1);
        EXPECT_FALSE(Shown(Keypad()));
        EXPECT_EQ(e->GetText(), c.Kept);
        EXPECT_DOUBLE_EQ(Field("Price")->GetAsFloat(), c.Written);
    }
}

TEST_F(NumPadInGrid, ASpaceOnAnEmptyTextOrALoneMinusChangesNothing) {
    items->Last();   // Small is NULL here
    TcwfInplaceEdit* e = DropDown(kSmall);
    EXPECT_EQ(e->GetText(), "");
    host->Type(" ");
    EXPECT_TRUE(Shown(Keypad()));
    EXPECT_EQ(e->GetText(), "");
    host->Type("- ");
    EXPECT_TRUE(Shown(Keypad()));
    EXPECT_EQ(e->GetText(), "-");
    EXPECT_EQ(host->BeepCount(), 0);
    // A lone minus is no number: Enter closes and writes nothing.
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(Shown(Keypad()));
    EXPECT_TRUE(Field("Small")->GetIsNull());
}

TEST_F(NumPadInGrid, EscapeWritesNothingAndGivesTheEditorItsTextBack) {
    TcwfInplaceEdit* e = DropDown(kQty);
    host->Type("99");
    EXPECT_EQ(e->GetText(), "99");
    host->PressKey(VK_ESCAPE);
    EXPECT_FALSE(Shown(Keypad()));
    EXPECT_EQ(Field("Qty")->GetAsInteger(), 12);
    EXPECT_EQ(e->GetText(), "12");
    // Leaving the cell writes nothing either.
    host->PressKey(VK_RETURN);
    items->CheckBrowseMode();
    EXPECT_EQ(Stored("SELECT Qty FROM Items WHERE ID = 1"), "12");
}

TEST_F(NumPadInGrid, AReadOnlyColumnTakesNoKeys) {
    grid->GetAltColumn(kQty)->SetReadOnly(true);
    TcwfInplaceEdit* e = DropDown(kQty);
    ASSERT_TRUE(Shown(Keypad()));
    host->Type("5");
    ClickButton(ButtonOf(U'6'));
    EXPECT_EQ(e->GetText(), "12");
    EXPECT_EQ(host->BeepCount(), 2);
    host->PressKey(VK_RETURN);
    EXPECT_EQ(Field("Qty")->GetAsInteger(), 12);
}

TEST_F(NumPadInGrid, AStartingValueFromOnSetValueIsAppendedTo) {
    pad->SetOnSetValue([](TObject*, TColumn*, Variant& V, TFont*) { V = 12; });
    TcwfInplaceEdit* e = DropDown(kSmall);
    EXPECT_EQ(e->GetText(), "12");
    EXPECT_FALSE(Keypad()->GetReplaceText());
    ClickButton(ButtonOf(U'5'));
    EXPECT_EQ(e->GetText(), "125");
    // OnGetValue sees the text and may change it.
    pad->SetOnGetValue([](TObject*, TColumn*, Variant& V) { V = V.AsString() + "0"; });
    host->PressKey(VK_RETURN);
    EXPECT_EQ(Field("Small")->GetAsInteger(), 1250);
}

TEST_F(NumPadInGrid, ANumberTooLargeForTheFieldIsRefusedWithAClearMessage) {
    TcwfInplaceEdit* e = DropDown(kSmall);
    host->Type("99999");
    try {
        host->PressKey(VK_RETURN);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("The allowed range is -32768 to 32767"), std::string::npos) << ex.what();
    }
    host->ReleaseModifiers();
    EXPECT_EQ(Field("Small")->GetAsInteger(), 7);
    EXPECT_EQ(e->GetText(), "99999");   // the edit is kept
    EXPECT_EQ(items->GetState(), dsEdit);
    // The lock was released: a good number goes in.
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    host->Type("42");
    host->PressKey(VK_RETURN);
    EXPECT_EQ(Field("Small")->GetAsInteger(), 42);
}

TEST_F(NumPadInGrid, SizeSetsTheButtonsAndResizesTheShownKeypadAtOnce) {
    DropDown(kQty);
    TcwfNumPadControl* k = Keypad();
    TBitmap measure;
    measure.GetCanvas()->GetFont()->Assign(k->GetFont());
    const int h8 = measure.GetCanvas()->TextHeight("8") + 4;
    const int w8 = measure.GetCanvas()->TextWidth("8");
    for (int size : {12, 20, 1}) {
        SCOPED_TRACE(size);
        pad->SetSize(size);
        const int s = std::max(static_cast<int>(std::nearbyint((w8 * size - 5) / 4.0)), h8);
        EXPECT_EQ(k->GetWidth(), 3 * s + 5);
        EXPECT_EQ(k->GetHeight(), 4 * s + 5);
        EXPECT_EQ(k->Button(bnSeven)->GetBoundsRect(), Rect(1, 0, 1 + s, s));
        EXPECT_EQ(k->Button(bnSix)->GetBoundsRect(), Rect(2 * (s + 1) + 1, s + 1, 2 * (s + 1) + 1 + s, s + 1 + s));
        EXPECT_EQ(k->Button(bnZero)->GetBoundsRect(), Rect(1, 3 * (s + 1), 1 + 2 * s + 1, 3 * (s + 1) + s));
        EXPECT_EQ(k->Button(bnPeriod)->GetBoundsRect(), Rect(2 * (s + 1) + 1, 3 * (s + 1), 2 * (s + 1) + 1 + s,
                                                             3 * (s + 1) + s));
        EXPECT_EQ(k->Button(bnAdd), nullptr);
        RECT r;
        GetWindowRect(k->GetHandle(), r);
        EXPECT_EQ(r.Right - r.Left, k->GetWidth());
    }
}

TEST(NumPadTemplate, SizeIsStoredWhenNotTwelveAndTheControlNeedsAKeypadOwner) {
    ResetWindowSystem();
    auto host = std::make_unique<TOffscreenHost>(640, 480);
    RegisterClass<TcwfNumPad>();
    auto pad = std::make_unique<TcwfNumPad>(nullptr);
    pad->SetName("Pad");
    EXPECT_EQ(WriteComponentToText(pad.get()).find("Size"), String::npos);
    pad->SetSize(16);
    const String written = WriteComponentToText(pad.get());
    EXPECT_NE(written.find("Size = 16"), String::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written));
    ASSERT_NE(dynamic_cast<TcwfNumPad*>(again.get()), nullptr);
    EXPECT_EQ(dynamic_cast<TcwfNumPad*>(again.get())->GetSize(), 16);
    TcwfCalculator calc(nullptr);
    EXPECT_THROW(TcwfNumPadControl control(&calc), EInvalidCast);
    EXPECT_EQ(calc.GetComponentCount(), 0);
}

} // namespace numtest
