#include "cwfTmplt/cwfNumButtons.h"

// Calls in: the concrete drop-downs (construction, MakeButtons, CellSide,
// PlaceButtons, ShowKeyPressed), the buttons (OnClick -> ButtonClick), the
// font (OnChange -> FontChanged), the window system (WM_MOUSEACTIVATE,
// WM_TIMER). Calls out: KeyPress and LayoutButtons of the concrete control.

#include <cmath>

#include "vcl/db/Fields.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

std::array<Char, NumButtonCount> TButtonChar{U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8',
                                             U'9', U'.', U'+', U'-', U'*', U'/', U'C', U'='};

namespace {
// The timer that takes a typed key's pressed look away again.
constexpr uintptr_t kKeyPressedTimer = 1;

// Rounds to the nearest integer, halves to the even one.
int RoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }
} // namespace

VCL_CLASS_INFO(TcwfNumDropDown) {}

TcwfNumDropDown::TcwfNumDropDown(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clBtnShadow);
    FOldFontChange = GetFont()->GetOnChange();
    GetFont()->SetOnChange([this](TObject* Sender) { FontChanged(Sender); });
}

void TcwfNumDropDown::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // A window at screen coordinates over everything (the platform's
    // top-level kind is WS_POPUP), with a one-pixel border.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    AddBiDiModeExStyle(Params.ExStyle);
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TcwfNumDropDown::CreateWnd() {
    inherited::CreateWnd();
    TControl::SetParent(GetHandle(), 0);
}

void TcwfNumDropDown::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        // A click works the buttons; the editor keeps the focus.
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_TIMER:
        if (Message.WParam == kKeyPressedTimer) {
            ReleaseKeyPressed();
            return;
        }
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TcwfNumDropDown::MakeButtons(TcwfNumButtonName First, TcwfNumButtonName Last,
                                  const std::array<std::array<int32_t, 2>, NumButtonCount>& Cells, int Margin) {
    for (int b = 0; b < NumButtonCount; ++b) {
        FButtons[size_t(b)].ButtonRow = Cells[size_t(b)][0];
        FButtons[size_t(b)].ButtonCol = Cells[size_t(b)][1];
    }
    for (int b = First; b <= Last; ++b) {
        auto* button = new TSpeedButton(this);
        button->SetParent(this);
        button->SetTag(b);
        button->SetMargin(Margin);
        button->SetCaption(Utf8Encode(TButtonChar[size_t(b)]));
        button->SetOnClick([this](TObject* Sender) { ButtonClick(Sender); });
        FButtons[size_t(b)].SpeedButton = button;
    }
}

void TcwfNumDropDown::ButtonClick(TObject* Sender) {
    auto* button = dynamic_cast<TComponent*>(Sender);
    if (!button || button->GetTag() < 0 || button->GetTag() >= NumButtonCount) return;
    Char key = TButtonChar[size_t(button->GetTag())];
    FInClick = true;
    auto done = ScopeExit([this] { FInClick = false; });
    KeyPress(key);
}

void TcwfNumDropDown::FontChanged(TObject* Sender) {
    if (FOldFontChange) FOldFontChange(Sender);
    LayoutButtons();
}

int TcwfNumDropDown::CellSide(int Chars, int* DisplayHeight) const {
    HDC dc = GetDC(0);
    TCanvas canvas;
    canvas.SetHandle(dc);
    auto release = ScopeExit([&] {
        canvas.SetHandle(nullptr);
        ReleaseDC(0, dc);
    });
    canvas.GetFont()->Assign(GetFont());
    const int h8 = canvas.TextHeight("8") + 4;
    const int w = canvas.TextWidth("8") * Chars;
    if (DisplayHeight) *DisplayHeight = RoundEven(canvas.TextHeight("0") * 1.5);
    return std::max(RoundEven((w - 5) / 4.0), h8);
}

void TcwfNumDropDown::PlaceButtons(int S, int Top) {
    for (const TcwfNumButton& b : FButtons)
        if (b.SpeedButton) b.SpeedButton->SetBounds(b.ButtonCol * (S + 1) + 1, Top + b.ButtonRow * (S + 1), S, S);
    if (TSpeedButton* zero = FButtons[bnZero].SpeedButton) zero->SetWidth(2 * S + 1);
}

void TcwfNumDropDown::ShowKeyPressed(Char Key) {
    if (FInClick) return;
    TSpeedButton* pressed = nullptr;
    for (const TcwfNumButton& b : FButtons)
        if (b.SpeedButton && TButtonChar[size_t(b.SpeedButton->GetTag())] == Key) pressed = b.SpeedButton;
    if (!pressed) return;
    if (pressed != FKeyPressed) ReleaseKeyPressed();
    FKeyPressed = pressed;
    pressed->ShowPressed(true);
    if (HandleAllocated()) SetTimer(GetHandle(), kKeyPressedTimer, KeyPressedLook);
}

void TcwfNumDropDown::ReleaseKeyPressed() {
    if (HandleAllocated()) KillTimer(GetHandle(), kKeyPressedTimer);
    if (FKeyPressed) FKeyPressed->ShowPressed(false);
    FKeyPressed = nullptr;
}

bool IsOnDropDown(TControl* Control, TWinControl* DropDown) {
    return Control && DropDown && Control->GetParent() == DropDown;
}

bool IsNumericColumn(TColumn* Column) {
    TField* field = Column ? Column->GetField() : nullptr;
    if (!field) return false;
    switch (field->GetDataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftLargeint:
        return true;
    default:
        return false;
    }
}

} // namespace cwf
