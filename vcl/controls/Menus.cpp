// Menus.cpp: TMenuItem's item list and form-file structure, TMenu, TPopupMenu
// and its window.
//   TMenuItem::Insert/Delete ...... the parent links (an item has one parent item)
//   GetChildren/SetParentComponent  nested item objects in form files
//   TPopupMenu::Popup ............. OnPopup -> TPopupMenuWindow::ShowAt
//   TPopupMenuWindow .............. rows, painting, the hot row, mouse and keys
//   PopupMenuKeyMessage ........... keys to the shown menu (from TControl::WndProc)
// Calls in: application code, form files, TControl::WMContextMenu (DragDrop.cpp).
#include "vcl/controls/Menus.h"

#include <algorithm>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

// ---------------------------------------------------------------------------
// TPopupMenuWindow: the shown menu
// ---------------------------------------------------------------------------

// One row per visible item of the menu's root, top to bottom. Row index space:
// 0 .. rows-1 (not item indexes: hidden items have no row).
class TPopupMenuWindow : public TCustomControl {
    VCL_DECLARE_CLASS(TPopupMenuWindow, TCustomControl)
public:
    explicit TPopupMenuWindow(TPopupMenu* Menu);
    ~TPopupMenuWindow() override;
    // Builds the rows and shows them at screen X, Y, holding the mouse. False
    // when there is no visible item (nothing is shown).
    bool ShowAt(int X, int Y);
    void Close();
    bool Shown() const { return FShown; }
    TRect RowRect(int Row) const;   // client pixels; empty outside 0 .. rows-1
    // A key while the menu is shown; every key is the menu's then.
    void MenuKey(WORD Key);
    void ItemGone(const TMenuItem* Item);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMCaptureChanged(TMessage& Message) override;

private:
    struct RowInfo {
        TMenuItem* Item;
        int Top, Height;   // client pixels
        bool Separator;    // Caption "-"
    };
    int RowAt(int X, int Y) const;   // -1: none
    bool Choosable(int Row) const;
    void SetHot(int Row);
    void Choose(int Row);            // closes, then clicks the row's item

    static constexpr int CheckAreaPx = 20;   // left of the captions: the check mark
    static constexpr int RightMarginPx = 20;
    static constexpr int SeparatorPx = 8;

    TPopupMenu* FMenu;       // not owned; owns this window
    std::vector<RowInfo> FRows;
    int FHot = -1;           // row index; -1 none
    bool FShown = false;
};

namespace {
TPopupMenuWindow* gShownMenu = nullptr;   // the one menu shown; nullptr none
}  // namespace

VCL_CLASS_INFO(TPopupMenuWindow) {}

TPopupMenuWindow::TPopupMenuWindow(TPopupMenu* Menu) : TCustomControl(nullptr), FMenu(Menu) {
    // The menu handles its own capture: the base's press/release capture would
    // end it on every release.
    FControlStyle -= csCaptureMouse;
    FVisible = false;
    FColor = clMenu;
}

TPopupMenuWindow::~TPopupMenuWindow() {
    if (gShownMenu == this) gShownMenu = nullptr;
    FShown = false;
    if (HandleAllocated() && GetCapture() == FHandle) ReleaseCapture();
}

void TPopupMenuWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.WndParent = 0;
}

bool TPopupMenuWindow::ShowAt(int X, int Y) {
    if (gShownMenu && gShownMenu != this) gShownMenu->Close();   // one menu at a time
    FRows.clear();
    FHot = -1;
    const int textPx = detail::MeasureText(nullptr, FFont.get(), "Wg").cy;
    int widthPx = 0, topPx = 0;
    TMenuItem* root = FMenu->GetItems();
    for (int i = 0; i < root->GetCount(); ++i) {
        TMenuItem* item = root->GetItem(i);
        if (!item->GetVisible()) continue;
        const bool separator = item->GetCaption() == "-";
        const int heightPx = separator ? SeparatorPx : textPx + 6;
        FRows.push_back({item, topPx, heightPx, separator});
        topPx += heightPx;
        if (!separator) widthPx = std::max(widthPx, detail::MeasureText(nullptr, FFont.get(), item->GetCaption()).cx);
    }
    if (FRows.empty()) return false;
    const int border = 1;   // WS_BORDER
    const int w = CheckAreaPx + widthPx + RightMarginPx + 2 * border, h = topPx + 2 * border;
    // On the screen: moved left / up where the menu would leave it.
    X = std::max(0, std::min(X, GetSystemMetrics(SM_CXSCREEN) - w));
    Y = std::max(0, std::min(Y, GetSystemMetrics(SM_CYSCREEN) - h));
    HandleNeeded();
    ++FUpdatingBounds;
    {
        auto restore = ScopeExit([this] { --FUpdatingBounds; });
        FLeft = X; FTop = Y; FWidth = w; FHeight = h;
    }
    SetWindowPos(FHandle, HWND_TOPMOST, X, Y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FShown = true;
    gShownMenu = this;
    SetCapture(FHandle);
    Invalidate();
    return true;
}

void TPopupMenuWindow::Close() {
    if (!FShown) return;
    FShown = false;   // first: releasing the capture below reports back here
    if (gShownMenu == this) gShownMenu = nullptr;
    if (HandleAllocated()) {
        if (GetCapture() == FHandle) ReleaseCapture();
        SetWindowPos(FHandle, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FHot = -1;
}

TRect TPopupMenuWindow::RowRect(int Row) const {
    if (Row < 0 || Row >= static_cast<int>(FRows.size())) return TRect();
    const RowInfo& r = FRows[static_cast<size_t>(Row)];
    return Rect(0, r.Top, GetClientWidth(), r.Top + r.Height);
}

int TPopupMenuWindow::RowAt(int X, int Y) const {
    if (X < 0 || X >= GetClientWidth()) return -1;
    for (size_t row = 0; row < FRows.size(); ++row)
        if (Y >= FRows[row].Top && Y < FRows[row].Top + FRows[row].Height) return static_cast<int>(row);
    return -1;
}

bool TPopupMenuWindow::Choosable(int Row) const {
    if (Row < 0 || Row >= static_cast<int>(FRows.size())) return false;
    const auto& r = FRows[static_cast<size_t>(Row)];
    return !r.Separator && r.Item->GetEnabled();
}

void TPopupMenuWindow::SetHot(int Row) {
    if (!Choosable(Row)) Row = -1;
    if (Row == FHot) return;
    FHot = Row;
    Invalidate();
}

void TPopupMenuWindow::Choose(int Row) {
    if (!Choosable(Row)) return;
    TMenuItem* item = FRows[static_cast<size_t>(Row)].Item;
    Close();   // first: the item's handler may pop a menu up again
    item->Click();
}

void TPopupMenuWindow::ItemGone(const TMenuItem* Item) {
    for (const RowInfo& r : FRows)
        if (r.Item == Item) {
            Close();
            FRows.clear();
            return;
        }
}

void TPopupMenuWindow::Paint() {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(clMenu);
    canvas->FillRect(GetClientRect());
    for (size_t row = 0; row < FRows.size(); ++row) {
        const RowInfo& r = FRows[row];
        const TRect rowRect = RowRect(static_cast<int>(row));
        if (r.Separator) {
            const int midY = r.Top + r.Height / 2 - 1;
            canvas->GetPen()->SetColor(clBtnShadow);
            canvas->MoveTo(2, midY);
            canvas->LineTo(rowRect.Right - 2, midY);
            canvas->GetPen()->SetColor(clBtnHighlight);
            canvas->MoveTo(2, midY + 1);
            canvas->LineTo(rowRect.Right - 2, midY + 1);
            continue;
        }
        const bool hot = static_cast<int>(row) == FHot;
        if (hot) {
            canvas->GetBrush()->SetColor(clHighlight);
            canvas->FillRect(rowRect);
        }
        const TColor textColor = !r.Item->GetEnabled() ? clGrayText : hot ? clHighlightText : clMenuText;
        if (r.Item->GetChecked()) {
            // A check mark in the left area.
            const int cx = CheckAreaPx / 2 - 3, cy = r.Top + r.Height / 2;
            canvas->GetPen()->SetColor(textColor);
            for (int d = 0; d < 2; ++d) {
                canvas->MoveTo(cx, cy - 1 + d);
                canvas->LineTo(cx + 2, cy + 1 + d);
                canvas->LineTo(cx + 7, cy - 4 + d);
            }
        }
        HDC dc = canvas->GetHandle();
        detail::FontScope font(dc, FFont.get());
        SetTextColor(dc, COLORREF(ColorToRGB(textColor)));
        SetBkMode(dc, TRANSPARENT);
        TRect textRect = Rect(CheckAreaPx, r.Top, rowRect.Right - RightMarginPx / 2, r.Top + r.Height);
        DrawText(dc, r.Item->GetCaption(), textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void TPopupMenuWindow::MouseMove(TShiftState, int X, int Y) { SetHot(RowAt(X, Y)); }

void TPopupMenuWindow::MouseDown(TMouseButton, TShiftState, int X, int Y) {
    // A press outside the menu closes it (the press is not passed on).
    if (!PtInRect(GetClientRect(), Point(X, Y))) Close();
}

void TPopupMenuWindow::MouseUp(TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbLeft) Choose(RowAt(X, Y));
}

void TPopupMenuWindow::WMCaptureChanged(TMessage& Message) {
    TCustomControl::WMCaptureChanged(Message);
    if (FShown && static_cast<HWND>(Message.LParam) != FHandle) Close();
}

void TPopupMenuWindow::MenuKey(WORD Key) {
    const int rows = static_cast<int>(FRows.size());
    auto step = [&](int Delta) {
        int row = FHot;
        for (int tries = 0; tries < rows; ++tries) {
            row = FHot < 0 && tries == 0 ? (Delta > 0 ? 0 : rows - 1) : (row + Delta + rows) % rows;
            if (Choosable(row)) {
                SetHot(row);
                return;
            }
        }
    };
    switch (Key) {
    case VK_DOWN: step(1); break;
    case VK_UP: step(-1); break;
    case VK_RETURN: Choose(FHot); break;
    case VK_ESCAPE: Close(); break;
    default: break;
    }
}

namespace detail {
bool PopupMenuKeyMessage(TMessage& Message) {
    if (!gShownMenu) return false;
    switch (Message.Msg) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        gShownMenu->MenuKey(LOWORD(Message.WParam));
        return true;
    case WM_CHAR: case WM_SYSCHAR: case WM_KEYUP: case WM_SYSKEYUP:
        return true;   // the menu has the keyboard while it is shown
    default:
        return false;
    }
}
}  // namespace detail

// ---------------------------------------------------------------------------
// TMenuItem
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMenuItem) {
    P.String("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    P.Boolean("Checked", &TMenuItem::GetChecked, &TMenuItem::SetChecked).Default(false);
    P.Boolean("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(true);
    P.String("Hint", &TMenuItem::GetHint, &TMenuItem::SetHint);
    P.Integer("ShortCut", &TMenuItem::GetShortCut, &TMenuItem::SetShortCut).Default(0);
    P.Boolean("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(true);
    P.Event("OnClick", &TMenuItem::GetOnClick, &TMenuItem::SetOnClick);
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    if (gShownMenu) gShownMenu->ItemGone(this);
    // Each sub-item takes itself out of FItems (and out of its owner's list).
    while (!FItems.empty()) FItems.back()->Free();
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Click() {
    if (FEnabled && FOnClick) FOnClick(this);
}

TMenuItem* TMenuItem::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EMenuError("Menu index out of range");
    return FItems[static_cast<size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->FParent || Item->FMenu) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > GetCount()) throw EMenuError("Menu index out of range");
    // A cycle (an item under one of its own sub-items) would free itself twice.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == Item) throw EMenuError("Menu inserted twice");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = GetItem(Index);
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
}

void TMenuItem::Remove(TMenuItem* Item) {
    const int index = IndexOf(Item);
    if (index >= 0) Delete(index);
}

void TMenuItem::Clear() {
    while (!FItems.empty()) FItems.back()->Free();
}

TMenu* TMenuItem::GetMenu() const {
    const TMenuItem* item = this;
    while (item->FParent) item = item->FParent;
    return item->FMenu;
}

TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        if (item->GetOwner() == Root) Proc(item);
}

// ---------------------------------------------------------------------------
// TMenu, TPopupMenu
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TMenu) {}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    // The items go now, while the menu is whole (their owner may outlive it).
    FItems->Clear();
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

VCL_CLASS_INFO(TPopupMenu) {
    P.Boolean("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    P.Event("OnPopup", &TPopupMenu::GetOnPopup, &TPopupMenu::SetOnPopup);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
    FWindow.reset();
    SetPopupComponent(nullptr);
}

TWinControl* TPopupMenu::GetPopupWindow() const { return FWindow && FWindow->Shown() ? FWindow.get() : nullptr; }

TRect TPopupMenu::GetItemScreenRect(int Index) const {
    if (!GetPopupWindow()) return TRect();
    TRect r = FWindow->RowRect(Index);
    if (r.IsEmpty()) return r;
    const TPoint origin = FWindow->ClientToScreen(Point(0, 0));
    return Rect(r.Left + origin.X, r.Top + origin.Y, r.Right + origin.X, r.Bottom + origin.Y);
}

void TPopupMenu::CloseUp() {
    if (FWindow) FWindow->Close();
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
    if (Value == FPopupComponent) return;
    if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = Value;
    if (Value) Value->FreeNotification(this);
}

void TPopupMenu::Popup(int X, int Y) {
    FPopupPoint = Point(X, Y);
    if (FOnPopup) FOnPopup(this);
    if (!FWindow) FWindow = std::make_unique<TPopupMenuWindow>(this);
    FWindow->ShowAt(X, Y);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

} // namespace vcl
