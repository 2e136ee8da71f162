// TcwfCalculator and its control: key sequences and what the display shows
// after each key, the arithmetic in 80 bits, layout from the font, and the
// whole road from the editor's drop-down to the database.
#include <cmath>
#include <cstring>
#include <vector>

#include "NumberFixture.h"
#include "vcl/classes/Filer.h"
#include "vcl/db/MemDataSet.h"
#include "vcl/controls/Forms.h"

namespace numtest {

// The calculator on its own: the template on a form, its control made and
// loaded as the editor does before a drop-down.
class CalculatorKeys : public ::testing::Test {
public:
    void SetUp() override {
        ResetWindowSystem();
        host = std::make_unique<TOffscreenHost>(800, 600);
        form = new TForm(nullptr);
        calc = new TcwfCalculator(form);
    }
    void TearDown() override {
        delete form;
        host.reset();
    }
    // Makes the control with DisplayLength Chars and loads Start.
    TcwfCalculatorControl* Load(int Chars, Variant Start) {
        calc->SetDisplayLength(Chars);
        if (!calc->GetControl()) calc->CreateControl();
        calc->SetOnSetValue([Start](TObject*, TColumn*, Variant& V, TFont*) { V = Start; });
        calc->SetEditValue(nullptr, nullptr);
        return calc->GetCalculatorControl();
    }
    // Each key of Keys into the control; the display after each.
    std::vector<std::string> Press(const std::string& Keys) {
        std::vector<std::string> shown;
        for (char k : Keys) {
            Char key = static_cast<unsigned char>(k);
            calc->GetCalculatorControl()->KeyPress(key);
            shown.push_back(calc->GetCalculatorControl()->GetDisplayText());
        }
        return shown;
    }
    static bool SameBits(Extended A, Extended B) { return std::memcmp(&A, &B, 10) == 0; }

    std::unique_ptr<TOffscreenHost> host;
    TForm* form = nullptr;
    TcwfCalculator* calc = nullptr;
};

TEST_F(CalculatorKeys, SequencesShowTheirDisplayAfterEachKeyAndHoldTheirValue) {
    struct Case {
        const char* Name;
        int Chars;
        Variant Start;
        const char* Keys;
        std::vector<std::string> Shown;   // after each key
        Extended Value;
    };
    const std::string hashes5(7, '#');
    const Case cases[] = {
        {"add", 15, 0, "12+3=", {"1", "12", "12", "3", "15"}, 15},
        {"divide by zero is ignored", 15, 0, "1/0=", {"1", "1", "0", "1"}, 1},
        {"a third cut to the display", 15, 0, "1/3=", {"1", "1", "3", "0.3333333333333"}, 1.0L / 3},
        {"no leading zeros after clear", 15, 0, "C00.05", {"0", "0", "0", "0.", "0.0", "0.05"}, 0.05L},
        {"minus after clear starts a number", 15, 0, "C-5", {"0", "-0", "-5"}, -5},
        {"minus subtracts", 15, 0, "5-3=", {"5", "5", "3", "2"}, 2},
        {"the last of two operators counts", 15, 0, "5+*3=", {"5", "5", "5", "3", "15"}, 15},
        {"equals twice computes once", 15, 0, "5+3==", {"5", "5", "3", "8", "8"}, 8},
        {"a chain runs left to right", 15, 0, "2+3*4-6/2=", {"2", "2", "3", "5", "4", "20", "6", "14", "2", "7"}, 7},
        {"a clear in a chain starts over", 15, 0, "7*6C2+2=", {"7", "7", "6", "0", "2", "2", "2", "4"}, 4},
        {"between -1 and 0 keeps the minus", 15, 0, "C-0.5", {"0", "-0", "-0", "-0.", "-0.5"}, -0.5L},
        {"a result between -1 and 0", 15, 0, "1-1.5=", {"1", "1", "1", "1.", "1.5", "-0.5"}, -0.5L},
        {"digits stop when the display is full", 15, 0, "12345678901234",
         {"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567", "12,345,678", "123,456,789", "1,234,567,890",
          "12,345,678,901", "123,456,789,012", "123,456,789,012", "123,456,789,012"},
         123456789012.0L},
        {"the digit that opens a group is ignored when it does not fit", 4, 0, "99999", {"9", "99", "999", "999", "999"},
         999},
        {"an integer part too long shows #", 15, 0, "999999999999*1000=",
         {"9", "99", "999", "9,999", "99,999", "999,999", "9,999,999", "99,999,999", "999,999,999", "9,999,999,999",
          "99,999,999,999", "999,999,999,999", "999,999,999,999", "1", "10", "100", "1,000", std::string(17, '#')},
         999999999999000.0L},
        {"a separator far right shows #", 5, 0, "9999*10/8=",
         {"9", "99", "999", "9,999", "9,999", "1", "10", hashes5, "8", hashes5}, 12498.75L},
        {"an exponent keeps its exponent", 15, 0, "123456789012*123456789012=",
         {"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567", "12,345,678", "123,456,789", "1,234,567,890",
          "12,345,678,901", "123,456,789,012", "123,456,789,012", "1", "12", "123", "1,234", "12,345", "123,456",
          "1,234,567", "12,345,678", "123,456,789", "1,234,567,890", "12,345,678,901", "123,456,789,012",
          "1.524157875E+22"},
         123456789012.0L * 123456789012.0L},
        {"a display of no characters shows one", 0, 0, "55C", {"5", "5", "0"}, 0},
        {"a loaded value continues with an operator", 15, 10, "+3=", {"10", "3", "13"}, 13},
        {"a loaded value is replaced by a number", 15, 10, "5=", {"5", "5"}, 5},
        {"a loaded fraction shows in full", 15, 12.5, "*2=", {"12.5", "2", "25"}, 25},
        {"a loaded value minus", 15, 10, "-4=", {"10", "4", "6"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Load(c.Chars, c.Start);
        EXPECT_EQ(Press(c.Keys), c.Shown);
        TcwfCalculatorControl* control = calc->GetCalculatorControl();
        EXPECT_TRUE(SameBits(control->GetValue(), c.Value)) << static_cast<double>(control->GetValue());
        EXPECT_EQ(control->GetReadoutLabel()->GetCaption(), control->GetDisplayText());
        // A fresh control for the next case (DisplayLength is read when it is made).
        delete control;
    }
}

TEST_F(CalculatorKeys, TheStateOfAnEarlierDropDownDoesNotCarryOver) {
    // Each earlier edit ends in another state; the same keys on the same
    // start then give the same result.
    for (const char* earlier : {"12", "12+", "12=", "C", "C-"}) {
        SCOPED_TRACE(earlier);
        Load(15, 0);
        Press(earlier);
        Load(15, 10);
        Press("+3=");
        EXPECT_TRUE(SameBits(calc->GetCalculatorControl()->GetValue(), 13));
        Load(15, 10);
        EXPECT_EQ(Press("-"), std::vector<std::string>{"10"});
    }
}

TEST_F(CalculatorKeys, AnOverflowLeavesEverythingAsItWasAndSaysSo) {
    TcwfCalculatorControl* c = Load(15, 1e4932L);
    EXPECT_EQ(c->GetDisplayText(), "1E+4932");
    EXPECT_EQ(Press("*2"), (std::vector<std::string>{"1E+4932", "2"}));
    // "=" raises: the second operand stays the one typed, still to multiply.
    // The message box, answered by nobody, takes its safe answer and says its text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Press("="), std::vector<std::string>{"2"});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Floating point overflow"), std::string::npos) << said;
    EXPECT_EQ(c->GetOperationState(), osInput);
    EXPECT_EQ(c->GetOperator(), opMultiplication);
    EXPECT_TRUE(SameBits(c->GetAccumulator(), 1e4932L));
    // Again "=": the same overflow, not the operand written as the result.
    testing::internal::CaptureStderr();
    Press("=");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Floating point overflow"), std::string::npos);
    EXPECT_TRUE(SameBits(c->GetValue(), 2));
    // Dividing instead works from the same state.
    EXPECT_EQ(Press("C5/2="), (std::vector<std::string>{"0", "5", "5", "2", "2.5"}));
}

TEST_F(CalculatorKeys, TheDecimalButtonTypesTheLocaleSeparator) {
    TFormatSettings comma = FormatSettings();
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    FormatSettingsScope scope(comma);
    TcwfCalculatorControl* c = Load(15, 0);
    EXPECT_EQ(c->Button(bnPeriod)->GetCaption(), ",");
    c->Button(bnOne)->Click();
    c->Button(bnPeriod)->Click();
    c->Button(bnFive)->Click();
    EXPECT_EQ(c->GetDisplayText(), "1,5");
    // "." types the separator too.
    EXPECT_EQ(Press("C2.25*4000="), (std::vector<std::string>{"0", "2", "2,", "2,2", "2,25", "2,25", "4", "40", "400",
                                                             "4.000", "9.000"}));
    delete c;
}

TEST_F(CalculatorKeys, TheButtonsAndTheDisplayFollowTheFont) {
    TcwfCalculatorControl* c = Load(15, 0);
    c->GetFont()->SetSize(12);
    // Measured as the control does: on the screen with its font.
    TBitmap measure;
    measure.GetCanvas()->GetFont()->Assign(c->GetFont());
    const int h8 = measure.GetCanvas()->TextHeight("8") + 4;
    const int w = measure.GetCanvas()->TextWidth("8") * 15;
    const int d = static_cast<int>(std::nearbyint(measure.GetCanvas()->TextHeight("0") * 1.5));
    const int s = std::max(static_cast<int>(std::nearbyint((w - 5) / 4.0)), h8);
    EXPECT_EQ(c->GetWidth(), 4 * s + 6);
    EXPECT_EQ(c->GetHeight(), d + 5 * s + 6);
    EXPECT_EQ(c->GetReadoutLabel()->GetBoundsRect(), Rect(0, 0, c->GetWidth() - 5, d - 1));
    EXPECT_EQ(c->GetBackLabel()->GetBoundsRect(), Rect(0, 0, c->GetWidth(), d - 1));
    struct Place {
        TcwfNumButtonName Button;
        int Col, Row, Wide, High;
    };
    const Place places[] = {
        {bnClear, 0, 0, 1, 1}, {bnDiv, 1, 0, 1, 1}, {bnMult, 2, 0, 1, 1}, {bnSubt, 3, 0, 1, 1},
        {bnSeven, 0, 1, 1, 1}, {bnNine, 2, 1, 1, 1}, {bnAdd, 3, 1, 1, 2}, {bnFour, 0, 2, 1, 1},
        {bnOne, 0, 3, 1, 1},   {bnThree, 2, 3, 1, 1}, {bnEnter, 3, 3, 1, 2}, {bnZero, 0, 4, 2, 1},
        {bnPeriod, 2, 4, 1, 1},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(static_cast<int>(p.Button));
        TSpeedButton* b = c->Button(p.Button);
        EXPECT_EQ(b->GetBoundsRect(), Rect(p.Col * (s + 1) + 1, d + p.Row * (s + 1), p.Col * (s + 1) + 1 + p.Wide * s +
                                                                                          (p.Wide - 1),
                                           d + p.Row * (s + 1) + p.High * s + (p.High - 1)));
        EXPECT_EQ(b->GetCaption(), Utf8Encode(TButtonChar[p.Button]));
    }
}

TEST_F(CalculatorKeys, DisplayLengthIsStoredInFormFiles) {
    RegisterClass<TcwfCalculator>();
    calc->SetName("Calc");
    calc->SetDisplayLength(20);
    calc->SetHint("Compute");
    const String written = WriteComponentToText(calc);
    EXPECT_NE(written.find("DisplayLength = 20"), String::npos) << written;
    std::unique_ptr<TComponent> again(ReadComponentFromText(written));
    auto* read = dynamic_cast<TcwfCalculator*>(again.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDisplayLength(), 20);
    EXPECT_EQ(read->GetHint(), "Compute");
    // The default is written too: it has no declared default.
    calc->SetDisplayLength(15);
    EXPECT_NE(WriteComponentToText(calc).find("DisplayLength = 15"), String::npos);
}

// ---------------------------------------------------------------------------
// In the grid
// ---------------------------------------------------------------------------

using CalculatorInGrid = NumberEditTest;

TEST_F(CalculatorInGrid, KeysAndClicksGiveTheSameDisplaysAndTheResultReachesTheDatabase) {
    struct Case {
        const char* Keys;
        std::vector<std::string> Shown;
        const char* Stored;
    };
    const Case cases[] = {
        {"12+3=", {"1", "12", "12", "3", "15"}, "15"},
        {"1/3=", {"1", "1", "3", "0.3333333333333"}, "0.333333333333333"},
        {"C-0.5=", {"0", "-0", "-0", "-0.", "-0.5", "-0.5"}, "-0.5"},
    };
    for (bool clicks : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Keys) + (clicks ? " clicked" : " typed"));
            TcwfInplaceEdit* e = DropDown(kPrice);
            TcwfCalculatorControl* control = calc->GetCalculatorControl();
            ASSERT_TRUE(Shown(control));
            EXPECT_EQ(e->GetActiveList(), control);
            // Under the editor, right edges aligned.
            const TPoint editor = e->ClientToScreen(Point(0, 0));
            EXPECT_EQ(control->GetClientOrigin().X - 1 + control->GetWidth(), editor.X + e->GetWidth());
            EXPECT_EQ(control->GetClientOrigin().Y - 1, editor.Y + e->GetHeight());
            std::vector<std::string> shown;
            for (char k : std::string(c.Keys)) {
                if (clicks) {
                    TSpeedButton* b = nullptr;
                    for (int n = 0; n < NumButtonCount; ++n)
                        if (TButtonChar[size_t(n)] == Char(k)) b = control->Button(TcwfNumButtonName(n));
                    ClickButton(b);
                } else {
                    host->Char(static_cast<unsigned char>(k));
                }
                shown.push_back(control->GetDisplayText());
            }
            EXPECT_EQ(shown, c.Shown);
            EXPECT_FALSE(Shown(control));   // "=" closed it
            EXPECT_FALSE(e->GetListVisible());
            items->Post();
            EXPECT_EQ(Stored("SELECT Price FROM Items WHERE ID = 1"), c.Stored);
        }
}

TEST_F(CalculatorInGrid, EnterActsAsEqualsOnce) {
    TcwfInplaceEdit* e = DropDown(kPrice);
    host->Type("7*6");
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_DOUBLE_EQ(Field("Price")->GetAsFloat(), 42);
    items->Post();
    EXPECT_EQ(Stored("SELECT Price FROM Items WHERE ID = 1"), "42");
}

TEST_F(CalculatorInGrid, AWholeResultReachesAnIntegerFieldWithAllItsDigits) {
    grid->GetAltColumn(kQty)->SetTemplate(calc);
    DropDown(kQty);
    host->Type("1000000*1000000007=");
    EXPECT_EQ(Field("Qty")->GetAsString(), "1000000007000000");
    items->Post();
    EXPECT_EQ(Stored("SELECT Qty FROM Items WHERE ID = 1"), "1000000007000000");
}

TEST_F(CalculatorInGrid, EscapeLeavesTheFieldUnchanged) {
    TcwfInplaceEdit* e = DropDown(kPrice);
    host->Type("99+1");
    host->PressKey(VK_ESCAPE);
    EXPECT_FALSE(e->GetListVisible());
    EXPECT_FALSE(Shown(calc->GetControl()));
    EXPECT_DOUBLE_EQ(Field("Price")->GetAsFloat(), 2.5);
    EXPECT_EQ(e->GetText(), "2.5");
    // The next drop-down starts anew.
    host->PressKey(VK_DOWN, {ssAlt});
    host->ReleaseModifiers();
    ASSERT_TRUE(Shown(calc->GetControl()));
    EXPECT_EQ(calc->GetCalculatorControl()->GetDisplayText(), "0");
}

TEST_F(CalculatorInGrid, ATypedKeyShowsItsButtonPressedForAMoment) {
    DropDown(kPrice);
    TSpeedButton* seven = calc->GetCalculatorControl()->Button(bnSeven);
    host->Char(U'7');
    EXPECT_EQ(seven->GetState(), bsDown);
    host->Advance(TcwfNumDropDown::KeyPressedLook + 10);
    EXPECT_EQ(seven->GetState(), bsUp);
    // A click keeps the drop-down open and the focus in the editor.
    ClickButton(seven);
    EXPECT_TRUE(Shown(calc->GetControl()));
    EXPECT_TRUE(Editor()->Focused());
    EXPECT_EQ(calc->GetCalculatorControl()->GetDisplayText(), "77");
}

TEST_F(CalculatorInGrid, TwoQuickClicksOnOneButtonTypeItTwice) {
    DropDown(kPrice);
    TSpeedButton* one = calc->GetCalculatorControl()->Button(bnOne);
    const TPoint p = one->ClientToScreen(Point(4, 4));
    host->Click(p.X, p.Y);
    host->Click(p.X, p.Y);
    EXPECT_EQ(calc->GetCalculatorControl()->GetDisplayText(), "11");
}

TEST_F(CalculatorInGrid, AClickOnTheDisplayKeepsTheCalculatorOpen) {
    DropDown(kPrice);
    host->Type("12");
    TLabel* readout = calc->GetCalculatorControl()->GetReadoutLabel();
    const TPoint p = readout->ClientToScreen(Point(5, 5));
    host->Click(p.X, p.Y);
    EXPECT_TRUE(Shown(calc->GetControl()));
    host->Type("=");
    EXPECT_DOUBLE_EQ(Field("Price")->GetAsFloat(), 12);
}

TEST_F(CalculatorInGrid, AValueTheFieldCannotHoldIsRefusedWithAClearMessage) {
    // An integer field and a fraction, a float field and a number beyond its range.
    grid->GetAltColumn(kQty)->SetTemplate(calc);
    DropDown(kQty);
    host->Type("7/2");
    try {
        host->Type("=");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("'3.5' is not a valid integer value"), std::string::npos) << ex.what();
    }
    EXPECT_FALSE(calc->GetControl()->GetVisible() && Shown(calc->GetControl()));
    EXPECT_EQ(Field("Qty")->GetAsInteger(), 12);
    EXPECT_EQ(items->GetState(), dsEdit);

    calc->SetOnSetValue([](TObject*, TColumn*, Variant& V, TFont*) { V = 1e400L; });
    DropDown(kPrice);
    try {
        host->Type("=");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("Price"), std::string::npos) << ex.what();
    }
    EXPECT_DOUBLE_EQ(Field("Price")->GetAsFloat(), 2.5);
}

TEST_F(NumberEditTest, BothTemplatesSuitNumericFieldsOnly) {
    auto* data = new TMemDataSet(form);
    const TFieldType types[] = {ftSmallint, ftInteger, ftWord, ftFloat, ftCurrency, ftBCD, ftLargeint,
                                ftAutoInc, ftString, ftBoolean, ftDate};
    for (TFieldType t : types) data->GetFieldDefs().Add("F" + IntToStr(int(t)), t, t == ftString ? 10 : 0);
    data->CreateDataSet();
    auto* numbers = new TDataSource(form);
    numbers->SetDataSet(data);
    auto* other = new TCrossweft(form);
    other->SetParent(form);
    other->SetDataSource(numbers);
    for (TFieldType t : types) {
        SCOPED_TRACE(int(t));
        auto* c = static_cast<TcwfColumn*>(other->GetColumns()->Add());
        c->SetFieldName("F" + IntToStr(int(t)));
        ASSERT_NE(c->GetField(), nullptr);
        const bool numeric = t != ftAutoInc && t != ftString && t != ftBoolean && t != ftDate;
        EXPECT_EQ(calc->SuitableColumn(c), numeric);
        EXPECT_EQ(pad->SuitableColumn(c), numeric);
    }
    EXPECT_FALSE(calc->SuitableColumn(nullptr));
    EXPECT_FALSE(pad->SuitableColumn(other->GetColumns()->Add()));   // no field
}

} // namespace numtest
