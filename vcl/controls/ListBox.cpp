// ListBox.cpp: TCustomListBox — a single-selection list: items, selection, the
// vertical scroll bar, keyboard and mouse selection, prefix search, LB_* messages.
//
// Index spaces: an item index is a position in Items (0 .. Count-1, -1 = none); a
// row is a visible line (row 0 shows item FTopIndex). Item i is drawn at
//   y = (i - FTopIndex) * ItemHeight     (client coordinates)
//
// User selection (keys, mouse, typed characters, LB_SELECTSTRING) notifies the
// parent with WM_COMMAND(LBN_SELCHANGE); the reflected CN_COMMAND fires Click.
// Setting ItemIndex from code notifies nobody.
#include "vcl/controls/StdCtrls.h"

#include <algorithm>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {
const TEnumInfo TListBoxStyleInfo{"TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"}};
const TEnumInfo TListBorderStyleInfo{"TBorderStyle", {"bsNone", "bsSingle"}};

bool StartsWithText(const String& S, const String& Prefix) {
    if (Prefix.size() > S.size()) return false;
    return AnsiCompareText(S.substr(0, Prefix.size()), Prefix) == 0;
}
}  // namespace

VCL_CLASS_INFO(TCustomListBox) {}

VCL_CLASS_INFO(TListBox) {
    PublishWinControl(P);
    P.Color("Color", &TListBox::GetColor, &TListBox::SetColor, ColorIdents).Default(clWindow);
    P.Enum("BorderStyle", &TListBox::GetBorderStyle, &TListBox::SetBorderStyle, TListBorderStyleInfo).Default(bsSingle);
    P.Boolean("IntegralHeight", &TListBox::GetIntegralHeight, &TListBox::SetIntegralHeight).Default(false);
    P.Integer("ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight).Default(16);
    P.Object("Items", &TListBox::GetItems, &TListBox::SetItems);
    P.Boolean("Sorted", &TListBox::GetSorted, &TListBox::SetSorted).Default(false);
    P.Enum("Style", &TListBox::GetStyle, &TListBox::SetStyle, TListBoxStyleInfo).Default(lbStandard);
    P.Event("OnDrawItem", &TListBox::GetOnDrawItem, &TListBox::SetOnDrawItem);
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TStringList>()), FCanvas(std::make_unique<TControlCanvas>(this)) {
    FControlStyle = {csSetCaption, csDoubleClicks, csCaptureMouse, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    FWidth = 121;
    FHeight = 97;
    FItems->SetOnChange([this](TObject* Sender) { ItemsChanged(Sender); });
}

TCustomListBox::~TCustomListBox() { FItems->SetOnChange(nullptr); }

// ---------------------------------------------------------------------------
// Window and geometry
// ---------------------------------------------------------------------------

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
    if (FBorderStyle == bsSingle) {
        if (FCtl3D) Params.ExStyle |= WS_EX_CLIENTEDGE;
        else Params.Style |= WS_BORDER;
    }
    AddBiDiModeExStyle(Params.ExStyle);
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    FCanvas->GetFont()->Assign(FFont.get());   // item widths are measured on the canvas
    if (FIntegralHeight) SetBounds(FLeft, FTop, FWidth, FHeight);
    UpdateScrollBar();
}

int TCustomListBox::GetItemHeight() const {
    if (FStyle != lbStandard) return FItemHeight;
    return std::max(detail::MeasureText(nullptr, FFont.get(), "Wg").cy, 1);
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || Value == FItemHeight) return;
    FItemHeight = Value;
    if (FStyle != lbStandard) {
        UpdateScrollBar();
        Invalidate();
    }
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (Value == FIntegralHeight) return;
    FIntegralHeight = Value;
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (Value != bsNone) Value = bsSingle;
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    String sel = FItemIndex >= 0 ? FItems->Get(FItemIndex) : String();
    FItems->SetSorted(Value);
    if (FItemIndex >= 0) FItemIndex = FItems->IndexOf(sel);
}

void TCustomListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (FIntegralHeight) {
        int frame = HandleAllocated() ? FHeight - GetClientHeight() : (FBorderStyle == bsSingle ? 4 : 0);
        int ih = GetItemHeight();
        int rows = std::max((AHeight - frame) / ih, 1);
        AHeight = rows * ih + frame;
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    UpdateScrollBar();
}

int TCustomListBox::VisibleItemCount() const {
    return std::max(GetClientHeight() / GetItemHeight(), 1);
}

TRect TCustomListBox::ItemRect(int Index) const {
    if (Index < 0 || Index >= FItems->GetCount()) return Rect(0, 0, GetClientWidth(), 0);
    int ih = GetItemHeight();
    int y = (Index - FTopIndex) * ih;
    return Rect(0, y, GetClientWidth(), y + ih);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) const {
    int ih = GetItemHeight();
    int n = FItems->GetCount();
    int row = Pos.Y >= 0 ? Pos.Y / ih : -1 - (-Pos.Y - 1) / ih;
    int index = FTopIndex + row;
    if (!Existing) return n == 0 ? -1 : std::clamp(index, 0, n - 1);
    if (Pos.X < 0 || Pos.X >= GetClientWidth() || Pos.Y < 0 || index < 0 || index >= n) return -1;
    return index;
}

// ---------------------------------------------------------------------------
// Selection and scrolling
// ---------------------------------------------------------------------------

void TCustomListBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= FItems->GetCount()) Value = -1;
    if (Value == FItemIndex) return;
    TRect old = ItemRect(FItemIndex);
    FItemIndex = Value;
    if (HandleAllocated()) {
        InvalidateRect(FHandle, &old, false);
        MakeVisible(Value);
        TRect now = ItemRect(Value);
        InvalidateRect(FHandle, &now, false);
    }
}

void TCustomListBox::SelectByUser(int Index) {
    int n = FItems->GetCount();
    if (n == 0) return;
    Index = std::clamp(Index, 0, n - 1);
    MakeVisible(Index);
    if (Index == FItemIndex) return;
    SetItemIndex(Index);
    NotifyParent(LBN_SELCHANGE);
}

void TCustomListBox::NotifyParent(WORD Code) {
    HWND parent = HandleAllocated() ? ::vcl::GetParent(FHandle) : 0;
    if (parent && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD))
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetWindowLong(FHandle, GWL_ID), Code), static_cast<LPARAM>(FHandle));
    else
        Perform(CN_COMMAND, MAKEWPARAM(0, Code), static_cast<LPARAM>(FHandle));
}

void TCustomListBox::CNCommand(TMessage& Message) {
    switch (HIWORD(Message.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

void TCustomListBox::SetTopIndex(int Value) {
    int n = FItems->GetCount();
    int maxTop = std::max(n - VisibleItemCount(), 0);
    Value = std::clamp(Value, 0, maxTop);
    if (Value == FTopIndex) return;
    FTopIndex = Value;
    UpdateScrollBar();
    Invalidate();
}

void TCustomListBox::MakeVisible(int Index) {
    if (Index < 0) return;
    int rows = VisibleItemCount();
    if (Index < FTopIndex) SetTopIndex(Index);
    else if (Index >= FTopIndex + rows) SetTopIndex(Index - rows + 1);
}

void TCustomListBox::UpdateScrollBar() {
    if (!HandleAllocated()) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(FItems->GetCount() - 1, 0);
    si.nPage = static_cast<UINT>(VisibleItemCount());
    si.nPos = FTopIndex;
    SetScrollInfo(FHandle, SB_VERT, si, true);
}

void TCustomListBox::ItemsChanged(TObject*) {
    int n = FItems->GetCount();
    if (FItemIndex >= n) FItemIndex = -1;
    int maxTop = std::max(n - VisibleItemCount(), 0);
    if (FTopIndex > maxTop) FTopIndex = maxTop;
    UpdateScrollBar();
    Invalidate();
}

int TCustomListBox::FindPrefix(const String& Prefix, int StartAfter, bool Exact) const {
    int n = FItems->GetCount();
    if (n == 0) return -1;
    int start = (StartAfter < 0 || StartAfter >= n) ? -1 : StartAfter;
    for (int step = 1; step <= n; ++step) {
        int i = (start + step) % n;
        const String s = FItems->Get(i);
        if (Exact ? AnsiCompareText(s, Prefix) == 0 : StartsWithText(s, Prefix)) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TCustomListBox::WMPaint(TMessage& Message) { PaintHandler(Message); }

void TCustomListBox::PaintWindow(HDC DC) {
    TRect client = GetClientRect();
    detail::FillSolid(DC, client, FColor);
    int n = FItems->GetCount();
    int rows = VisibleItemCount() + 1;
    FCanvas->SetHandle(DC);
    auto release = ScopeExit([this] { FCanvas->SetHandle(nullptr); });
    for (int i = FTopIndex; i < n && i < FTopIndex + rows; ++i) {
        TRect r = ItemRect(i);
        if (!RectVisible(DC, r)) continue;
        TOwnerDrawState state;
        if (i == FItemIndex) state += odSelected;
        if (!GetEnabled()) state += odDisabled;
        if (i == FItemIndex && FShowsFocus) state += odFocused;
        DrawItem(i, r, state);
    }
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (FOnDrawItem && FStyle != lbStandard) {
        FOnDrawItem(this, Index, Rect, State);
        return;
    }
    HDC dc = FCanvas->GetHandle();
    bool selected = State.Contains(odSelected);
    detail::FillSolid(dc, Rect, selected ? clHighlight : FColor);
    detail::FontScope font(dc, FFont.get());
    if (selected) SetTextColor(dc, ColorToRGB(clHighlightText));
    if (State.Contains(odDisabled)) SetTextColor(dc, ColorToRGB(clGrayText));
    SetBkMode(dc, TRANSPARENT);
    TRect t = Rect;
    t.Left += 2;
    DrawText(dc, FItems->Get(Index), t, DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
    if (State.Contains(odFocused)) DrawFocusRect(dc, Rect);
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void TCustomListBox::Dispatch(TMessage& Message) {
    int n = FItems->GetCount();
    auto index = [&] { return static_cast<int>(static_cast<intptr_t>(Message.WParam)); };
    switch (Message.Msg) {
    case LB_GETCOUNT: Message.Result = n; return;
    case LB_GETCURSEL: Message.Result = FItemIndex; return;
    case LB_SETCURSEL:
        SetItemIndex(index());
        Message.Result = index() >= 0 && index() < n ? index() : LB_ERR;
        return;
    case LB_GETTOPINDEX: Message.Result = FTopIndex; return;
    case LB_SETTOPINDEX: SetTopIndex(index()); return;
    case LB_GETITEMHEIGHT: Message.Result = GetItemHeight(); return;
    case LB_SETITEMHEIGHT: SetItemHeight(static_cast<int>(Message.LParam)); return;
    case LB_GETTEXTLEN:
        Message.Result = index() >= 0 && index() < n ? static_cast<LRESULT>(FItems->Get(index()).size()) : LB_ERR;
        return;
    case LB_GETTEXT: {
        if (index() < 0 || index() >= n || !Message.LParam) { Message.Result = LB_ERR; return; }
        String s = FItems->Get(index());
        char* buf = reinterpret_cast<char*>(Message.LParam);
        std::copy(s.begin(), s.end(), buf);
        buf[s.size()] = 0;
        Message.Result = static_cast<LRESULT>(s.size());
        return;
    }
    case LB_ADDSTRING:
        Message.Result = FItems->Add(reinterpret_cast<const char*>(Message.LParam));
        return;
    case LB_INSERTSTRING: {
        int i = index() < 0 || index() > n ? n : index();
        FItems->Insert(i, reinterpret_cast<const char*>(Message.LParam));
        Message.Result = i;
        return;
    }
    case LB_DELETESTRING:
        if (index() < 0 || index() >= n) { Message.Result = LB_ERR; return; }
        FItems->Delete(index());
        Message.Result = FItems->GetCount();
        return;
    case LB_RESETCONTENT: FItems->Clear(); return;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        // The start index is the item after which the search begins; -1 (also as the
        // 16-bit 0xFFFF) searches from the top. The search wraps around.
        int start = (Message.WParam == 0xFFFF || static_cast<intptr_t>(Message.WParam) == -1) ? -1 : index();
        const char* s = reinterpret_cast<const char*>(Message.LParam);
        int found = FindPrefix(s ? s : "", start, Message.Msg == LB_FINDSTRINGEXACT);
        if (found >= 0 && Message.Msg == LB_SELECTSTRING) {
            SetItemIndex(found);
            MakeVisible(found);
        }
        Message.Result = found >= 0 ? found : LB_ERR;
        return;
    }
    case LB_GETITEMRECT:
        if (index() < 0 || index() >= n || !Message.LParam) { Message.Result = LB_ERR; return; }
        *reinterpret_cast<TRect*>(Message.LParam) = ItemRect(index());
        Message.Result = 1;
        return;
    case LB_ITEMFROMPOINT: {
        TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        int i = ItemAtPos(p, true);
        Message.Result = i >= 0 ? i : MAKELPARAM(ItemAtPos(p, false), 1);
        return;
    }
    case WM_MOUSEACTIVATE:
        // A list shown as a top-level drop-down must not take activation from its form.
        if (HandleAllocated() && ::vcl::GetParent(FHandle) == 0 && (GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
            Message.Result = MA_NOACTIVATE;
            return;
        }
        break;
    default:
        break;
    }
    TWinControl::Dispatch(Message);
}

void TCustomListBox::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS) {
        FShowsFocus = true;
        Invalidate();
    } else if (Message.Msg == WM_KILLFOCUS) {
        FShowsFocus = false;
        Invalidate();
    }
    TWinControl::DefaultHandler(Message);
}

void TCustomListBox::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

void TCustomListBox::WMKeyDown(TMessage& Message) {
    if (DoKeyDown(Message)) return;
    ListKeyDown(LOWORD(Message.WParam), KeyDataToShiftState(Message.LParam));
}

void TCustomListBox::ListKeyDown(WORD Key, TShiftState) {
    int n = FItems->GetCount();
    if (n == 0) return;
    int cur = FItemIndex;
    int page = std::max(VisibleItemCount() - 1, 1);
    switch (Key) {
    case VK_UP: SelectByUser(cur < 0 ? 0 : cur - 1); break;
    case VK_DOWN: SelectByUser(cur < 0 ? 0 : cur + 1); break;
    case VK_PRIOR: SelectByUser(cur < 0 ? 0 : cur - page); break;
    case VK_NEXT: SelectByUser(cur < 0 ? 0 : cur + page); break;
    case VK_HOME: SelectByUser(0); break;
    case VK_END: SelectByUser(n - 1); break;
    default: break;
    }
}

void TCustomListBox::WMChar(TMessage& Message) {
    if (DoKeyPress(Message)) return;
    ListChar(static_cast<Char>(Message.WParam));
}

void TCustomListBox::ListChar(Char Key) {
    // The platform list box jumps to the next item that starts with a typed character.
    if (Key < 32) return;
    int found = FindPrefix(Utf8Encode(Key), FItemIndex, false);
    if (found >= 0) SelectByUser(found);
}

void TCustomListBox::WMLButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);   // before the press moves the focus
    // Only a child list takes the focus; a drop-down list leaves it where it is.
    if (HandleAllocated() && (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) && ::vcl::GetParent(FHandle) != 0 &&
        !Focused() && CanFocus())
        SetFocus();
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    int i = ItemAtPos(p, true);
    if (i >= 0) SelectByUser(i);
    FTracking = true;
    TWinControl::WMLButtonDown(Message);
}

void TCustomListBox::WMLButtonDblClk(TMessage& Message) {
    detail::SendCancelMode(this);   // before the press moves the focus
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    int i = ItemAtPos(p, true);
    if (i >= 0) {
        SelectByUser(i);
        NotifyParent(LBN_DBLCLK);
    }
    FTracking = true;
    // The double click itself was reported as LBN_DBLCLK; the base handler only tracks the button.
    FControlState += csLButtonDown;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TCustomListBox::WMMouseMove(TMessage& Message) {
    if (FTracking && (Message.WParam & MK_LBUTTON)) {
        TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        // Dragging past the top or bottom scrolls by selecting the next item out there.
        SelectByUser(ItemAtPos(p, false));
    }
    TWinControl::WMMouseMove(Message);
}

void TCustomListBox::WMLButtonUp(TMessage& Message) {
    FTracking = false;
    TWinControl::WMLButtonUp(Message);
}

void TCustomListBox::WMVScroll(TMessage& Message) {
    int page = std::max(VisibleItemCount() - 1, 1);
    switch (LOWORD(Message.WParam)) {
    case SB_LINEUP: SetTopIndex(FTopIndex - 1); break;
    case SB_LINEDOWN: SetTopIndex(FTopIndex + 1); break;
    case SB_PAGEUP: SetTopIndex(FTopIndex - page); break;
    case SB_PAGEDOWN: SetTopIndex(FTopIndex + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopIndex(static_cast<SHORT>(HIWORD(Message.WParam))); break;
    case SB_TOP: SetTopIndex(0); break;
    case SB_BOTTOM: SetTopIndex(FItems->GetCount()); break;
    default: break;
    }
}

// Three items a notch, as desktop lists scroll.
bool TCustomListBox::DoMouseWheelDown(TShiftState, TPoint) {
    SetTopIndex(FTopIndex + kWheelItems);
    return true;
}

bool TCustomListBox::DoMouseWheelUp(TShiftState, TPoint) {
    SetTopIndex(std::max(0, FTopIndex - kWheelItems));
    return true;
}

void TCustomListBox::WMSize(TMessage& Message) {
    TWinControl::WMSize(Message);
    UpdateScrollBar();
}

void TCustomListBox::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    FCanvas->GetFont()->Assign(FFont.get());
    if (FIntegralHeight) SetBounds(FLeft, FTop, FWidth, FHeight);
    UpdateScrollBar();
}

}  // namespace vcl
