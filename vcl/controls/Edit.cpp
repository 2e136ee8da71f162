// Edit.cpp: TCustomEdit — a single-line edit control: text, caret and selection,
// keyboard and mouse editing, clipboard, undo, the EM_* messages, EN_CHANGE.
//
// Selection model: two character positions, FAnchor (where the selection started)
// and FCaret (the moving end, where the caret shows). SelStart = min, SelLength =
// |FCaret - FAnchor|. Every change of text or selection goes through SetSelection /
// ReplaceSelection, which keep 0 <= FAnchor, FCaret <= length.
//
// A change of the text sends WM_COMMAND(EN_CHANGE, the edit's window) to the parent
// window; the parent control reflects it back as CN_COMMAND, whose handling here
// fires Change / OnChange (a parent such as a grid may act on WM_COMMAND first).
//
//   WM_KEYDOWN -> DoKeyDown (OnKeyDown, KeyDown) -> EditKeyDown  (caret keys, Delete, Shift+Ins ...)
//   WM_CHAR    -> DoKeyPress (OnKeyPress, KeyPress) -> EditChar (typing, Backspace, Ctrl+C/X/V/A/Z)
//   mouse      -> caret placement, drag selection, double-click word selection, then
//                 the TControl handling (capture, MouseDown/MouseUp)
#include "vcl/controls/StdCtrls.h"

#include <algorithm>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/graphics/TextShaping.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {
const TEnumInfo TEditCharCaseInfo{"TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"}};

bool IsWordChar(Char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// Caret stops of shaped text (the plain path measures prefixes instead).
TCaretStops StopsOf(TFont* Font, const std::u32string& Shown, UINT Options) {
    HDC dc = GetDC(0);
    auto release = ScopeExit([&] { ReleaseDC(0, dc); });
    detail::FontScope font(dc, Font);
    TCaretStops stops;
    GetTextCaretStops(dc, Utf32ToUtf8(Shown), Options, &stops);
    return stops;
}

std::u32string ApplyCase(std::u32string s, TEditCharCase cc) {
    if (cc == ecNormal) return s;
    String u = Utf32ToUtf8(s);
    return Utf8ToUtf32(cc == ecUpperCase ? AnsiUpperCase(u) : AnsiLowerCase(u));
}
}  // namespace

VCL_CLASS_INFO(TCustomEdit) {}

VCL_CLASS_INFO(TEdit) {
    PublishWinControl(P);
    P.Color("Color", &TEdit::GetColor, &TEdit::SetColor, ColorIdents).Default(clWindow);
    P.Boolean("AutoSelect", &TEdit::GetAutoSelect, &TEdit::SetAutoSelect).Default(true);
    P.Enum("BorderStyle", &TEdit::GetBorderStyle, &TEdit::SetBorderStyle, TControlBorderStyleInfo).Default(bsSingle);
    P.Enum("CharCase", &TEdit::GetCharCase, &TEdit::SetCharCase, TEditCharCaseInfo).Default(ecNormal);
    P.Boolean("HideSelection", &TEdit::GetHideSelection, &TEdit::SetHideSelection).Default(true);
    P.Integer("MaxLength", &TEdit::GetMaxLength, &TEdit::SetMaxLength).Default(0);
    P.Char("PasswordChar", &TEdit::GetPasswordChar, &TEdit::SetPasswordChar).Default(Char(0));
    P.Boolean("ReadOnly", &TEdit::GetReadOnly, &TEdit::SetReadOnly).Default(false);
    P.String("Text", &TEdit::GetText, &TEdit::SetText);
    P.Event("OnChange", &TEdit::GetOnChange, &TEdit::SetOnChange);
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csCaptureMouse, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    FWidth = 121;
    FHeight = 21;
    ResetFormatRect();
}

TCustomEdit::~TCustomEdit() = default;

// ---------------------------------------------------------------------------
// Window
// ---------------------------------------------------------------------------

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        if (FCtl3D) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
    Params.WindowClass.hCursor = LoadCursor(0, IDC_IBEAM);
    AddBiDiModeExStyle(Params.ExStyle);
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    if (!FFormatRectSet) ResetFormatRect();
}

void TCustomEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!FFormatRectSet) ResetFormatRect();
}

void TCustomEdit::ResetFormatRect() {
    TRect c = GetClientRect();
    // One pixel of margin on each side, as the platform edit keeps.
    FFormatRect = Rect(1, 0, std::max(c.Right - 1, 1), c.Bottom);
}

int TCustomEdit::TextHeight() { return detail::MeasureText(nullptr, FFont.get(), "Wg").cy; }

String TCustomEdit::GetTextValue() const { return Utf32ToUtf8(FChars); }

void TCustomEdit::SetTextValue(const String& Value) {
    FText = Value;
    if (HandleAllocated()) {
        // SetText sends CM_TEXTCHANGED itself once this returns.
        FSettingText = true;
        auto restore = ScopeExit([this] { FSettingText = false; });
        SendMessage(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
        return;
    }
    FChars = ApplyCase(Utf8ToUtf32(Value), FCharCase);
    FAnchor = FCaret = 0;
    FScrollX = 0;
    FModified = false;
    FCanUndo = false;
    Change();
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

int TCustomEdit::GetSelStart() const { return std::min(FAnchor, FCaret); }
int TCustomEdit::GetSelLength() const { return std::abs(FCaret - FAnchor); }

void TCustomEdit::SetSelStart(int Value) { SetSelection(Value, Value); }

void TCustomEdit::SetSelLength(int Value) {
    int s = GetSelStart();
    SetSelection(s, s + std::max(Value, 0));
}

String TCustomEdit::GetSelText() const {
    return Utf32ToUtf8(FChars.substr(static_cast<size_t>(GetSelStart()), static_cast<size_t>(GetSelLength())));
}

void TCustomEdit::SetSelText(const String& Value) {
    SaveUndo();
    ReplaceSelection(Utf8ToUtf32(Value), true);
}

void TCustomEdit::SelectAll() { SetSelection(0, static_cast<int>(FChars.size())); }

void TCustomEdit::ClearSelection() {
    if (GetSelLength() == 0) return;
    SaveUndo();
    ReplaceSelection(U"", true);
}

void TCustomEdit::SetMaxLength(int Value) { FMaxLength = std::max(Value, 0); }

void TCustomEdit::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    ScrollCaretIntoView();
}

bool TCustomEdit::Shaped(const std::u32string& Shown) const { return NeedsShaping(Shown) || UseRightToLeftReading(); }

UINT TCustomEdit::ReadingOptions() const { return UseRightToLeftReading() ? UINT(ETO_RTLREADING) : 0u; }

int TCustomEdit::AlignmentLeadX() {
    TAlignment align = FAlignment;   // right-to-left alignment mirrors left and right
    if (UseRightToLeftAlignment() && align != taCenter) align = align == taLeftJustify ? taRightJustify : taLeftJustify;
    if (align == taLeftJustify) return 0;
    const int total = detail::MeasureText(nullptr, FFont.get(), Utf32ToUtf8(DisplayChars())).cx;
    // One pixel is kept at the right for the caret after the last character.
    const int room = FFormatRect.Width() - 1 - total;
    if (room <= 0) return 0;
    return align == taRightJustify ? room : room / 2;
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    Invalidate();
}

void TCustomEdit::SetPasswordChar(Char Value) {
    if (Value == FPasswordChar) return;
    FPasswordChar = Value;
    Invalidate();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FCharCase) return;
    FCharCase = Value;
    std::u32string c = ApplyCase(FChars, Value);
    if (c != FChars) {
        FChars = c;
        NotifyChange();
    }
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    if (Value != bsNone) Value = bsSingle;
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

// ---------------------------------------------------------------------------
// Clipboard and undo
// ---------------------------------------------------------------------------

void TCustomEdit::CopyToClipboard() {
    if (GetSelLength() == 0 || FPasswordChar != 0) return;
    SetClipboardText(GetSelText());
}

void TCustomEdit::CutToClipboard() {
    if (FReadOnly || FPasswordChar != 0) {
        if (FReadOnly) MessageBeep(0);
        return;
    }
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (FReadOnly) {
        MessageBeep(0);
        return;
    }
    String text = GetClipboardText();
    // A single-line edit takes the clipboard's first line.
    size_t nl = text.find_first_of("\r\n");
    if (nl != String::npos) text.resize(nl);
    SaveUndo();
    ReplaceSelection(Utf8ToUtf32(text), true);
}

void TCustomEdit::SaveUndo() {
    FUndoChars = FChars;
    FUndoAnchor = FAnchor;
    FUndoCaret = FCaret;
    FCanUndo = true;
}

void TCustomEdit::Undo() {
    if (!FCanUndo) return;
    std::swap(FChars, FUndoChars);
    std::swap(FAnchor, FUndoAnchor);
    std::swap(FCaret, FUndoCaret);
    int n = static_cast<int>(FChars.size());
    FAnchor = std::clamp(FAnchor, 0, n);
    FCaret = std::clamp(FCaret, 0, n);
    FModified = true;
    ScrollCaretIntoView();
    Invalidate();
    NotifyChange();
}

// ---------------------------------------------------------------------------
// Editing core
// ---------------------------------------------------------------------------

void TCustomEdit::SetSelection(int Anchor, int Caret, bool ScrollToCaret) {
    int n = static_cast<int>(FChars.size());
    Anchor = std::clamp(Anchor, 0, n);
    Caret = std::clamp(Caret, 0, n);
    if (Anchor == FAnchor && Caret == FCaret) return;
    FAnchor = Anchor;
    FCaret = Caret;
    if (ScrollToCaret) ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::ReplaceSelection(const std::u32string& Text, bool Notify) {
    int s = GetSelStart(), l = GetSelLength();
    std::u32string ins = ApplyCase(Text, FCharCase);
    // Control characters do not belong in a single-line edit.
    ins.erase(std::remove_if(ins.begin(), ins.end(), [](Char c) { return c < 32 || c == 127; }), ins.end());
    if (FMaxLength > 0) {
        int room = FMaxLength - (static_cast<int>(FChars.size()) - l);
        if (room < static_cast<int>(ins.size())) {
            ins.resize(static_cast<size_t>(std::max(room, 0)));
            if (HandleAllocated() && GetParent() != nullptr)
                SendMessage(::vcl::GetParent(FHandle), WM_COMMAND, MAKEWPARAM(0, EN_MAXTEXT), static_cast<LPARAM>(FHandle));
        }
    }
    if (l == 0 && ins.empty()) return;
    FChars.replace(static_cast<size_t>(s), static_cast<size_t>(l), ins);
    FAnchor = FCaret = s + static_cast<int>(ins.size());
    FModified = true;
    ScrollCaretIntoView();
    Invalidate();
    if (Notify) NotifyChange();
}

void TCustomEdit::NotifyChange() {
    HWND parent = HandleAllocated() ? ::vcl::GetParent(FHandle) : 0;
    // Only a child window reports to its parent; a top-level edit fires Change itself.
    if (parent && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetWindowLong(FHandle, GWL_ID), EN_CHANGE), static_cast<LPARAM>(FHandle));
    else
        Change();
}

void TCustomEdit::Change() {
    if (FOnChange) FOnChange(this);
}

void TCustomEdit::CNCommand(TMessage& Message) {
    if (HIWORD(Message.WParam) == EN_CHANGE) Change();
}

std::u32string TCustomEdit::DisplayChars() const {
    if (FPasswordChar == 0) return FChars;
    return std::u32string(FChars.size(), FPasswordChar);
}

int TCustomEdit::CharPosToX(int Index) {
    std::u32string shown = DisplayChars();
    Index = std::clamp(Index, 0, static_cast<int>(shown.size()));
    if (Shaped(shown)) return FFormatRect.Left + AlignmentLeadX() + StopsOf(FFont.get(), shown, ReadingOptions()).X[size_t(Index)] - FScrollX;
    int w = detail::MeasureText(nullptr, FFont.get(), Utf32ToUtf8(shown.substr(0, static_cast<size_t>(Index)))).cx;
    int x = FFormatRect.Left + AlignmentLeadX() + w - FScrollX;
    return x;
}

int TCustomEdit::XToCharPos(int X) {
    // Boundary x grows with the index: a binary search for the first boundary at or
    // right of X, then the nearer of it and the one before (bench_controls: a click
    // in a 200-character text).
    int n = static_cast<int>(FChars.size());
    const std::u32string shown = DisplayChars();
    if (Shaped(shown)) {
        // Shaped text: carets are not ordered by x (right-to-left runs); the nearest stop.
        const TCaretStops stops = StopsOf(FFont.get(), shown, ReadingOptions());
        const int x = X - FFormatRect.Left - AlignmentLeadX() + FScrollX;
        int best = 0;
        for (int i = 0; i <= n; ++i)
            if (stops.Stop[size_t(i)] && std::abs(stops.X[size_t(i)] - x) < std::abs(stops.X[size_t(best)] - x)) best = i;
        return best;
    }
    int lo = 0, hi = n;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (CharPosToX(mid) < X) lo = mid + 1;
        else hi = mid;
    }
    if (lo > 0 && std::abs(CharPosToX(lo - 1) - X) <= std::abs(CharPosToX(lo) - X)) return lo - 1;
    return lo;
}

int TCustomEdit::StepCaret(int Pos, int Dir) {
    const int n = static_cast<int>(FChars.size());
    Pos = std::clamp(Pos + Dir, 0, n);
    const std::u32string shown = DisplayChars();
    if (!Shaped(shown)) return Pos;
    const TCaretStops stops = StopsOf(FFont.get(), shown, ReadingOptions());
    while (Pos > 0 && Pos < n && !stops.Stop[size_t(Pos)]) Pos += Dir;
    return Pos;
}

void TCustomEdit::ScrollCaretIntoView() {
    int width = FFormatRect.Width();
    if (width <= 0) return;
    int caretX = CharPosToX(FCaret) - FFormatRect.Left + FScrollX;   // text coordinates
    if (caretX - FScrollX > width - 1) FScrollX = caretX - width + 1 + width / 4;
    if (caretX < FScrollX) FScrollX = std::max(caretX - width / 4, 0);
    int total = detail::MeasureText(nullptr, FFont.get(), Utf32ToUtf8(DisplayChars())).cx;
    if (total - FScrollX < width) FScrollX = std::max(total - width + 1, 0);
    if (FScrollX > caretX) FScrollX = caretX;
    Invalidate();
}

int TCustomEdit::WordStart(int Pos) const {
    while (Pos > 0 && !IsWordChar(FChars[Pos - 1])) --Pos;
    while (Pos > 0 && IsWordChar(FChars[Pos - 1])) --Pos;
    return Pos;
}

int TCustomEdit::WordEnd(int Pos) const {
    int n = static_cast<int>(FChars.size());
    while (Pos < n && IsWordChar(FChars[Pos])) ++Pos;
    while (Pos < n && !IsWordChar(FChars[Pos])) ++Pos;
    return Pos;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TCustomEdit::WMPaint(TMessage& Message) { PaintHandler(Message); }

// The selected clusters highlighted (in a mixed-direction text they need not be
// side by side), the text redrawn in the highlight colour inside each.
void TCustomEdit::PaintShapedSelection(HDC DC, const std::u32string& Shown, int X0, int Y0, int Th, bool Focused) {
    const TCaretStops stops = StopsOf(FFont.get(), Shown, ReadingOptions());
    const size_t s = size_t(GetSelStart()), e = s + size_t(GetSelLength());
    std::vector<std::pair<int, int>> boxes;
    for (size_t i = s; i < e && i < stops.Box.size(); ++i) {
        if (!boxes.empty() && boxes.back() == stops.Box[i]) continue;
        boxes.push_back(stops.Box[i]);
    }
    const String text = Utf32ToUtf8(Shown);
    for (const auto& [l, r] : boxes) {
        TRect sel = Rect(X0 + l, Y0, X0 + r, Y0 + Th);
        detail::FillSolid(DC, sel, Focused ? clHighlight : clBtnFace);
        int saved = SaveDC(DC);
        IntersectClipRect(DC, sel.Left, sel.Top, sel.Right, sel.Bottom);
        SetTextColor(DC, ColorToRGB(Focused ? clHighlightText : clWindowText));
        ExtTextOut(DC, X0, Y0, ReadingOptions(), nullptr, text);
        RestoreDC(DC, saved);
    }
}

void TCustomEdit::PaintWindow(HDC DC) {
    TRect client = GetClientRect();
    bool enabled = GetEnabled();
    detail::FillSolid(DC, client, enabled ? FColor : clBtnFace);
    detail::FontScope font(DC, FFont.get());
    if (!enabled) SetTextColor(DC, ColorToRGB(clGrayText));
    SetBkMode(DC, TRANSPARENT);
    int saved = SaveDC(DC);
    auto restore = ScopeExit([&] { RestoreDC(DC, saved); });
    IntersectClipRect(DC, FFormatRect.Left, FFormatRect.Top, FFormatRect.Right, FFormatRect.Bottom);
    std::u32string shown = DisplayChars();
    String text = Utf32ToUtf8(shown);
    int x0 = FFormatRect.Left + AlignmentLeadX() - FScrollX;
    int y0 = FFormatRect.Top + 1;
    ExtTextOut(DC, x0, y0, ReadingOptions(), nullptr, text);
    bool focused = Focused();
    int th = TextHeight();
    int s = GetSelStart(), l = GetSelLength();
    if (l > 0 && (focused || !FHideSelection) && Shaped(shown)) {
        PaintShapedSelection(DC, shown, x0, y0, th, focused);
    } else if (l > 0 && (focused || !FHideSelection)) {
        int xs = CharPosToX(s), xe = CharPosToX(s + l);
        TRect sel = Rect(xs, y0, xe, y0 + th);
        detail::FillSolid(DC, sel, focused ? clHighlight : clBtnFace);
        SetTextColor(DC, ColorToRGB(focused ? clHighlightText : clWindowText));
        TextOut(DC, xs, y0, Utf32ToUtf8(shown.substr(static_cast<size_t>(s), static_cast<size_t>(l))));
    }
    if (focused) {
        int cx = CharPosToX(FCaret);
        if (cx >= FFormatRect.Right) cx = FFormatRect.Right - 1;
        PatBlt(DC, cx, y0, 1, th, DSTINVERT);
    }
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void TCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(Message.LParam);
        FText = s ? s : "";
        FChars = ApplyCase(Utf8ToUtf32(FText), FCharCase);
        FAnchor = FCaret = 0;
        FScrollX = 0;
        FModified = false;
        FCanUndo = false;
        if (HandleAllocated()) DefWindowProc(FHandle, WM_SETTEXT, 0, Message.LParam);
        Invalidate();
        NotifyChange();
        if (!FSettingText) Perform(CM_TEXTCHANGED, 0, 0);
        Message.Result = 1;
        return;
    }
    case WM_GETTEXT: {
        String t = Utf32ToUtf8(FChars);
        char* buf = reinterpret_cast<char*>(Message.LParam);
        size_t size = Message.WParam;
        if (!buf || size == 0) { Message.Result = 0; return; }
        size_t n = std::min(t.size(), size - 1);
        // Never cut a UTF-8 sequence in half.
        while (n > 0 && n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
        std::copy_n(t.data(), n, buf);
        buf[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        return;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(Utf32ToUtf8(FChars).size());
        return;
    case EM_GETSEL: {
        DWORD s = static_cast<DWORD>(GetSelStart()), e = static_cast<DWORD>(GetSelStart() + GetSelLength());
        if (Message.WParam) *reinterpret_cast<DWORD*>(Message.WParam) = s;
        if (Message.LParam) *reinterpret_cast<DWORD*>(Message.LParam) = e;
        Message.Result = MAKELPARAM(static_cast<int>(s), static_cast<int>(e));
        return;
    }
    case EM_SETSEL: {
        int s = static_cast<int>(static_cast<intptr_t>(Message.WParam));
        int e = static_cast<int>(Message.LParam);
        int n = static_cast<int>(FChars.size());
        if (s < 0) { SetSelection(FCaret, FCaret); return; }
        if (e < 0 || e > n) e = n;
        SetSelection(s, e);
        return;
    }
    case EM_GETRECT:
        if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = FFormatRect;
        return;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (Message.LParam) {
            FFormatRect = *reinterpret_cast<const TRect*>(Message.LParam);
            FFormatRectSet = true;
        } else {
            FFormatRectSet = false;
            ResetFormatRect();
        }
        if (Message.Msg == EM_SETRECT) Invalidate();
        return;
    case EM_SCROLLCARET:
        ScrollCaretIntoView();
        Message.Result = 1;
        return;
    case EM_GETMODIFY: Message.Result = FModified ? 1 : 0; return;
    case EM_SETMODIFY: FModified = Message.WParam != 0; return;
    case EM_REPLACESEL: {
        const char* s = reinterpret_cast<const char*>(Message.LParam);
        if (Message.WParam) SaveUndo();
        ReplaceSelection(Utf8ToUtf32(s ? s : ""), true);
        return;
    }
    case EM_LIMITTEXT: SetMaxLength(static_cast<int>(Message.WParam)); return;
    case EM_GETLIMITTEXT: Message.Result = FMaxLength == 0 ? 0x7FFFFFFE : FMaxLength; return;
    case EM_CANUNDO: Message.Result = FCanUndo ? 1 : 0; return;
    case EM_UNDO: case WM_UNDO: Undo(); Message.Result = 1; return;
    case EM_SETREADONLY: SetReadOnly(Message.WParam != 0); Message.Result = 1; return;
    case EM_POSFROMCHAR: {
        int x = CharPosToX(static_cast<int>(Message.WParam));
        Message.Result = MAKELPARAM(x, FFormatRect.Top);
        return;
    }
    case EM_CHARFROMPOS:
        Message.Result = XToCharPos(GET_X_LPARAM(Message.LParam));
        return;
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: CutToClipboard(); return;
    case WM_PASTE: PasteFromClipboard(); return;
    case WM_CLEAR:
        if (!FReadOnly) ClearSelection();
        return;
    default:
        TWinControl::Dispatch(Message);
        return;
    }
}

void TCustomEdit::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
}

void TCustomEdit::WMKeyDown(TMessage& Message) {
    if (DoKeyDown(Message)) return;
    EditKeyDown(LOWORD(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TCustomEdit::EditKeyDown(WORD Key, TShiftState Shift) {
    bool shift = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    int n = static_cast<int>(FChars.size());
    auto moveTo = [&](int pos) {
        if (shift) SetSelection(FAnchor, pos);
        else SetSelection(pos, pos);
    };
    switch (Key) {
    case VK_LEFT:
        if (!shift && GetSelLength() > 0) moveTo(GetSelStart());
        else moveTo(ctrl ? WordStart(FCaret) : StepCaret(FCaret, -1));
        break;
    case VK_RIGHT:
        if (!shift && GetSelLength() > 0) moveTo(GetSelStart() + GetSelLength());
        else moveTo(ctrl ? WordEnd(FCaret) : StepCaret(FCaret, +1));
        break;
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(n); break;
    case VK_DELETE:
        if (shift) { CutToClipboard(); break; }
        if (FReadOnly) { MessageBeep(0); break; }
        SaveUndo();
        if (GetSelLength() == 0) {
            if (FCaret >= n) break;
            FAnchor = FCaret;
            FCaret = ctrl ? WordEnd(FCaret) : FCaret + 1;
        }
        ReplaceSelection(U"", true);
        break;
    case VK_INSERT:
        if (shift) PasteFromClipboard();
        else if (ctrl) CopyToClipboard();
        break;
    default:
        break;
    }
}

void TCustomEdit::WMChar(TMessage& Message) {
    if (DoKeyPress(Message)) return;
    EditChar(static_cast<Char>(Message.WParam));
}

void TCustomEdit::EditChar(Char Key) {
    switch (Key) {
    case 1: SelectAll(); return;                   // Ctrl+A
    case 3: CopyToClipboard(); return;             // Ctrl+C
    case 22: PasteFromClipboard(); return;         // Ctrl+V
    case 24: CutToClipboard(); return;             // Ctrl+X
    case 26: Undo(); return;                       // Ctrl+Z
    case 8:                                        // Backspace
        if (FReadOnly) { MessageBeep(0); return; }
        if (GetSelLength() == 0) {
            if (FCaret == 0) return;
            SaveUndo();
            FAnchor = GetKeyState(VK_CONTROL) < 0 ? WordStart(FCaret) : FCaret - 1;
        } else {
            SaveUndo();
        }
        ReplaceSelection(U"", true);
        return;
    default:
        break;
    }
    if (Key < 32 || Key == 127) return;            // Enter, Escape, Tab: not text
    if (FReadOnly) {
        MessageBeep(0);
        return;
    }
    if (FMaxLength > 0 && static_cast<int>(FChars.size()) - GetSelLength() >= FMaxLength) {
        MessageBeep(0);
        return;
    }
    SaveUndo();
    ReplaceSelection(std::u32string(1, Key), true);
}

void TCustomEdit::WMSetFocus(TMessage& Message) {
    TWinControl::WMSetFocus(Message);
    ScrollCaretIntoView();
    Invalidate();
}

void TCustomEdit::WMKillFocus(TMessage& Message) {
    TWinControl::WMKillFocus(Message);
    FMouseSelecting = false;
    Invalidate();
}

void TCustomEdit::DoEnter() {
    // Entering by keyboard (not by a click that places the caret) selects everything.
    if (FAutoSelect && !FControlState.Contains(csLButtonDown) && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::WMLButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);   // before the press moves the focus
    FControlState += csLButtonDown;
    if (!Focused() && CanFocus()) SetFocus();
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    int pos = XToCharPos(p.X);
    if (Message.WParam & MK_SHIFT) SetSelection(FAnchor, pos);
    else SetSelection(pos, pos);
    FMouseSelecting = true;
    FWordAnchorStart = FWordAnchorEnd = -1;
    TWinControl::WMLButtonDown(Message);
}

void TCustomEdit::WMLButtonDblClk(TMessage& Message) {
    detail::SendCancelMode(this);   // before the press moves the focus
    FControlState += csLButtonDown;
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    int pos = XToCharPos(p.X);
    int n = static_cast<int>(FChars.size());
    // The word under the point (or the run of separators there), and the blanks after it.
    int s = pos, e = pos;
    bool word = pos < n ? IsWordChar(FChars[pos]) : (pos > 0 && IsWordChar(FChars[pos - 1]));
    if (pos >= n && pos > 0) s = e = pos - 1, e = pos;
    while (s > 0 && IsWordChar(FChars[s - 1]) == word && FChars[s - 1] != ' ') --s;
    while (e < n && IsWordChar(FChars[e]) == word && FChars[e] != ' ') ++e;
    while (e < n && FChars[e] == ' ') ++e;
    SetSelection(s, e);
    FWordAnchorStart = s;
    FWordAnchorEnd = e;
    FMouseSelecting = true;
    TWinControl::WMLButtonDblClk(Message);
}

void TCustomEdit::WMMouseMove(TMessage& Message) {
    if (FMouseSelecting && (Message.WParam & MK_LBUTTON)) {
        int pos = XToCharPos(GET_X_LPARAM(Message.LParam));
        if (FWordAnchorStart >= 0) {
            // Extending a double-click selection keeps whole words.
            if (pos < FWordAnchorStart) SetSelection(FWordAnchorEnd, WordStart(pos + 1 > 0 ? pos + 1 : 0));
            else SetSelection(FWordAnchorStart, std::max(pos, FWordAnchorEnd));
        } else {
            SetSelection(FAnchor, pos);
        }
    }
    TWinControl::WMMouseMove(Message);
}

void TCustomEdit::WMLButtonUp(TMessage& Message) {
    FMouseSelecting = false;
    TWinControl::WMLButtonUp(Message);
}

void TCustomEdit::WMCancelMode(TMessage& Message) {
    FMouseSelecting = false;
    TWinControl::WMCancelMode(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    ScrollCaretIntoView();
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
    TWinControl::CMEnabledChanged(Message);
    Invalidate();
}

}  // namespace vcl
