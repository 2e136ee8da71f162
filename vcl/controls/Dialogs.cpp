// Dialogs.cpp: message boxes as forms of this window system (see Dialogs.h).
//
//   MessageDlg / ShowMessage -> CreateMessageDialog -> TMessageForm -> ShowModal
//   MessageBoxDialog (Application->MessageBox, ::MessageBox) -> TMessageForm -> ShowModal
//   TMessageForm: TMessageIcon (drawn), TLabel (wrapped text), TButton row; Arrange
//                 measures the text and places them
//   ShowModal ran out of input -> ModalInputEnded: the safe answer, text to stderr
#include "vcl/controls/Dialogs.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

// Measures, in pixels, of the classic message box.
constexpr int kMargin = 12;          // around the contents
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;         // icon to text
constexpr int kTextMaxWidth = 380;   // the text wraps here
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextToButtons = 16;
constexpr int kMinClientWidth = 260;   // a short message still gets a box of some width

struct TButtonText {
    TModalResult result;
    const char* caption;
};
constexpr TButtonText kButtonTexts[] = {
    {mrOk, "OK"},          {mrCancel, "Cancel"},  {mrYes, "&Yes"},    {mrNo, "&No"},
    {mrAbort, "&Abort"},   {mrRetry, "&Retry"},   {mrIgnore, "&Ignore"},
};

String CaptionOf(TModalResult Result) {
    for (const TButtonText& b : kButtonTexts)
        if (b.result == Result) return b.caption;
    return "OK";
}

String TitleOf(TMsgDlgType Type) {
    switch (Type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application && !Application->GetTitle().empty() ? Application->GetTitle() : String("Message");
    }
}

// The icon left of the text: a red disc with a cross (error), a yellow
// triangle with "!" (warning), a blue disc with "i" or "?".
class TMessageIcon : public TGraphicControl {
public:
    TMessageIcon(TComponent* AOwner, TMsgDlgType Type) : TGraphicControl(AOwner), FType(Type) {
        FWidth = kIconSize;
        FHeight = kIconSize;
    }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        const int s = kIconSize;
        if (FType == mtWarning) {
            c->GetPen()->SetColor(TColor(0x00106090));
            c->GetBrush()->SetColor(TColor(0x0030D0F8));
            c->Polygon({Point(s / 2, 1), Point(s - 1, s - 3), Point(0, s - 3)});
            Mark("!", clBlack, 2);
            return;
        }
        const bool error = FType == mtError;
        c->GetPen()->SetColor(error ? TColor(0x00101080) : TColor(0x00803010));
        c->GetBrush()->SetColor(error ? TColor(0x002020D0) : TColor(0x00C86020));
        c->Ellipse(0, 0, s, s);
        if (error) {
            c->GetPen()->SetColor(clWhite);
            c->GetPen()->SetWidth(3);
            c->MoveTo(10, 10), c->LineTo(s - 10, s - 10);
            c->MoveTo(s - 11, 10), c->LineTo(9, s - 10);
            c->GetPen()->SetWidth(1);
            return;
        }
        Mark(FType == mtConfirmation ? "?" : "i", clWhite, 0);
    }

private:
    // A bold character centred on the icon (Down: pixels lower).
    void Mark(const String& Text, TColor Color, int Down) {
        TCanvas* c = GetCanvas();
        c->GetFont()->SetName("DejaVu Sans");
        c->GetFont()->SetHeight(-20);
        c->GetFont()->SetStyle({fsBold});
        c->GetFont()->SetColor(Color);
        c->GetBrush()->SetStyle(bsClear);
        const TSize size = c->TextExtent(Text);
        c->TextOut((kIconSize - size.cx) / 2, (kIconSize - size.cy) / 2 + Down, Text);
        c->GetBrush()->SetStyle(bsSolid);
    }
    TMsgDlgType FType;
};

bool HasIcon(TMsgDlgType Type) { return Type != mtCustom; }

// Wrapped at blanks; a word longer than the line is broken too, so no text
// makes the box wider than the screen.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT;

class TMessageText : public TGraphicControl {
public:
    explicit TMessageText(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetFont()->Assign(GetFont());
        c->GetBrush()->SetStyle(bsClear);
        TRect r = GetClientRect();
        HDC dc = c->GetHandle();
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, GetCaption(), r, kTextFormat);
    }
};

} // namespace

TModalResult ModalResultOf(TMsgDlgBtn Button) {
    switch (Button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    }
    return mrOk;
}

// ---------------------------------------------------------------------------
// TMessageForm
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMessageForm) {}

TMessageForm::TMessageForm(TComponent* AOwner, const String& Msg, const String& Caption, TMsgDlgType DlgType,
                           const std::vector<TModalResult>& Buttons, int DefaultIndex, bool Explicit)
    : TForm(AOwner), FMessage(Msg), FDlgType(DlgType) {
    const std::vector<TModalResult> answers = Buttons.empty() ? std::vector<TModalResult>{mrOk} : Buttons;
    DefaultIndex = std::clamp(DefaultIndex, 0, int(answers.size()) - 1);
    SetBorderStyle(bsDialog);
    SetCaption(Caption);
    SetKeyPreview(false);
    FCancelResult = answers.front();
    for (TModalResult r : {mrCancel, mrNo, mrOk})
        if (std::find(answers.begin(), answers.end(), r) != answers.end()) {
            FCancelResult = r;
            break;
        }
    FSafeResult = Explicit ? answers[size_t(DefaultIndex)] : FCancelResult;

    TMessageIcon* icon = nullptr;
    if (HasIcon(DlgType)) {
        icon = new TMessageIcon(this, DlgType);
        icon->SetParent(this);
    }
    auto* text = new TMessageText(this);
    text->SetCaption(Msg);
    text->SetParent(this);
    for (size_t i = 0; i < answers.size(); ++i) {
        auto* b = new TButton(this);
        b->SetCaption(CaptionOf(answers[i]));
        b->SetModalResult(answers[i]);
        b->SetDefault(int(i) == DefaultIndex);
        b->SetCancel(answers[i] == FCancelResult);
        b->SetParent(this);
        FButtons.push_back(b);
    }
    Arrange(icon, text);
    FActiveControl = FButtons[size_t(DefaultIndex)];   // focused when the form shows
}

void TMessageForm::Arrange(TControl* Icon, TControl* Text) {
    HandleNeeded();
    // The text: wrapped at kTextMaxWidth, one line at least.
    TRect textRect = Rect(0, 0, kTextMaxWidth, 0);
    {
        HDC dc = GetDC(0);
        auto release = ScopeExit([&] { ReleaseDC(0, dc); });
        detail::FontScope font(dc, Text->GetFont());
        DrawText(dc, FMessage.empty() ? String(" ") : FMessage, textRect, DT_CALCRECT | kTextFormat);
        textRect.Right = std::min(textRect.Right, kTextMaxWidth);
    }
    const int textLeft = Icon ? kMargin + kIconSize + kIconGap : kMargin;
    const int contentHeight = std::max(textRect.Height(), Icon ? kIconSize : 0);
    // A short text sits level with the middle of the icon.
    const int textTop = kMargin + (contentHeight - textRect.Height()) / 2;
    const int buttonsWidth = int(FButtons.size()) * kButtonWidth + (int(FButtons.size()) - 1) * kButtonGap;
    const int clientWidth =
        std::max({textLeft + textRect.Width() + kMargin, buttonsWidth + 2 * kMargin, kMinClientWidth});
    const int buttonsTop = kMargin + contentHeight + kTextToButtons;
    SetClientWidth(clientWidth);
    SetClientHeight(buttonsTop + kButtonHeight + kMargin);
    if (Icon) Icon->SetBounds(kMargin, kMargin, kIconSize, kIconSize);
    Text->SetBounds(textLeft, textTop, textRect.Width() + 1, textRect.Height());
    int x = (clientWidth - buttonsWidth) / 2;
    for (TButton* b : FButtons) {
        b->SetBounds(x, buttonsTop, kButtonWidth, kButtonHeight);
        x += kButtonWidth + kButtonGap;
    }
    // Centred over the active form, else on the screen, and kept on the screen.
    TRect over = Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (Screen && Screen->GetActiveForm() && Screen->GetActiveForm() != this) {
        TCustomForm* f = Screen->GetActiveForm();
        over = Rect(f->GetLeft(), f->GetTop(), f->GetLeft() + f->GetWidth(), f->GetTop() + f->GetHeight());
    }
    const int left = std::clamp(over.Left + (over.Width() - GetWidth()) / 2, 0,
                                std::max(0, GetSystemMetrics(SM_CXSCREEN) - GetWidth()));
    const int top = std::clamp(over.Top + (over.Height() - GetHeight()) / 2, 0,
                               std::max(0, GetSystemMetrics(SM_CYSCREEN) - GetHeight()));
    SetBounds(left, top, GetWidth(), GetHeight());
}

TButton* TMessageForm::FindButton(TModalResult Result) const {
    for (TButton* b : FButtons)
        if (b->GetModalResult() == Result) return b;
    return nullptr;
}

TModalResult TMessageForm::ModalInputEnded() {
    std::cerr << GetCaption() << ": " << FMessage << "\n  [no answer came; taking \"" << CaptionOf(FSafeResult)
              << "\"]\n";
    return FSafeResult;
}

// WM_COMMAND with a button's answer (what a host or another program sends to
// answer the box) presses that button; an answer the box does not offer is ignored.
void TMessageForm::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_COMMAND && Message.LParam == 0) {
        if (TButton* b = FindButton(TModalResult(LOWORD(Message.WParam)))) b->Click();
        return;
    }
    if (Message.Msg == WM_CLOSE && IsModal()) {   // the caption's close button: Escape's answer
        SetModalResult(FCancelResult);
        return;
    }
    TForm::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// The functions
// ---------------------------------------------------------------------------

namespace {

std::vector<TModalResult> AnswersOf(TMsgDlgButtons Buttons) {
    std::vector<TModalResult> out;
    for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore})
        if (Buttons.Contains(b)) out.push_back(ModalResultOf(b));
    return out;
}

TMessageForm* MakeDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int DefaultResult,
                         bool Explicit, const String& Caption) {
    const std::vector<TModalResult> answers = AnswersOf(Buttons);
    int index = 0;
    auto at = [&](TModalResult r) { return int(std::find(answers.begin(), answers.end(), r) - answers.begin()); };
    if (Explicit && at(DefaultResult) < int(answers.size())) index = at(DefaultResult);
    else if (at(mrOk) < int(answers.size())) index = at(mrOk);
    else if (at(mrYes) < int(answers.size())) index = at(mrYes);
    else Explicit = false;
    return new TMessageForm(nullptr, Msg, Caption.empty() ? TitleOf(DlgType) : Caption, DlgType, answers, index,
                            Explicit);
}

int RunDialog(TMessageForm* Form) {
    std::unique_ptr<TMessageForm> owner(Form);
    return Form->ShowModal();
}

TMsgDlgType TypeOfFlags(UINT Flags) {
    switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR: return mtError;
    case MB_ICONQUESTION: return mtConfirmation;
    case MB_ICONWARNING: return mtWarning;
    case MB_ICONINFORMATION: return mtInformation;
    default: return mtCustom;
    }
}

} // namespace

TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  const String& Caption) {
    return MakeDialog(Msg, DlgType, Buttons, mrNone, false, Caption);
}

TMessageForm* CreateMessageDialog(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                  TMsgDlgBtn DefaultButton, const String& Caption) {
    return MakeDialog(Msg, DlgType, Buttons, ModalResultOf(DefaultButton), true, Caption);
}

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
    return RunDialog(CreateMessageDialog(Msg, DlgType, Buttons));
}

int MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int, TMsgDlgBtn DefaultButton) {
    return RunDialog(CreateMessageDialog(Msg, DlgType, Buttons, DefaultButton));
}

void ShowMessage(const String& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }

int MessageBoxDialog(const String& Text, const String& Caption, UINT Flags) {
    const std::vector<int> answers = MessageBoxButtons(Flags);
    const int given = int((Flags & MB_DEFMASK) >> 8);
    const bool explicitDefault = given > 0 && given < int(answers.size());
    return RunDialog(new TMessageForm(nullptr, Text, Caption.empty() ? TitleOf(TypeOfFlags(Flags)) : Caption,
                                      TypeOfFlags(Flags), answers, explicitDefault ? given : 0, explicitDefault));
}

} // namespace vcl
