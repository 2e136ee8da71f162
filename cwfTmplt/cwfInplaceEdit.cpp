#include "cwfTmplt/cwfInplaceEdit.h"

// Calls in: the grid (CreateEditor through the factory installed below; Move ->
// UpdateContents, BoundsChanged; Hide), the window system (keys, mouse, focus,
// cancel mode, paint), the lists (OnMouseUp), the bound template (FOnEndEdit ->
// TemplateEndEditEvent; AcquireEditModifyLock / EndEditModifyLock).
// Calls out: the grid's InplaceEditAltRect, SelectedIndex, Columns, EditorMode,
// AltOptions, EditButtonClick, KeyDown (through the base editor); the column's
// ButtonStyle, PickList, DropDownRows, ReadOnly, Font, Field; the template's
// hooks; the fields' lookup properties.

#include <algorithm>
#include <exception>

#include "cwfBands/cwfGrid.h"
#include "vcl/controls/ComCtrls.h"
#include "vcl/controls/Forms.h"
#include "vcl/db/DataSet.h"
#include "vcl/db/Fields.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfPopupListBox) {}
VCL_CLASS_INFO(TcwfInplaceEdit) {}

// ---------------------------------------------------------------------------
// The editor factory (see TCustomCrossweft::CreateEditor)
// ---------------------------------------------------------------------------

namespace {

TInplaceEdit* MakeCrossweftEditor(TCustomCrossweft* Grid) { return new TcwfInplaceEdit(Grid); }

// Installs the factory when the program starts. cwfTmplt/CMakeLists.txt makes
// every program that links this library keep this object file (a static
// library member nobody names would otherwise be left out, initialiser and all).
const bool gInstalled = [] {
    InstallCrossweftInplaceEdit();
    return true;
}();

} // namespace

void InstallCrossweftInplaceEdit() { SetCrossweftEditorFactory(&MakeCrossweftEditor); }

} // namespace cwf

// The symbol the link option names (extern "C": one unmangled name).
extern "C" const bool* cwfInplaceEditLinkAnchor() { return &cwf::gInstalled; }

namespace cwf {

// ---------------------------------------------------------------------------
// RemovePendingMessage
// ---------------------------------------------------------------------------

void RemovePendingMessage(HWND Wnd, UINT Msg) {
    MSG m;
    if (PeekMessage(m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
}

// ---------------------------------------------------------------------------
// TcwfPopupListBox
// ---------------------------------------------------------------------------

TcwfPopupListBox::TcwfPopupListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TcwfPopupListBox::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // A window at screen coordinates over everything (the platform's top-level
    // kind is WS_POPUP), with a thin border instead of the sunken one.
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    AddBiDiModeExStyle(Params.ExStyle);
    Params.WindowClass.style = CS_SAVEBITS;
}

void TcwfPopupListBox::CreateWnd() {
    inherited::CreateWnd();
    TControl::SetParent(GetHandle(), 0);
    // Shows the selection as focused while the keyboard focus stays in the editor.
    TMessage focus{WM_SETFOCUS, 0, 0, 0};
    TCustomListBox::DefaultHandler(focus);
}

void TcwfPopupListBox::KeyPress(Char& Key) {
    if (Key == 8 || Key == 27) {
        FSearchText.clear();
    } else if (Key >= 32 && Key <= 255) {
        const DWORD now = GetTickCount();
        if (static_cast<int32_t>(now - FSearchTime) > SearchPause) FSearchText.clear();
        FSearchTime = now;
        if (static_cast<int>(Utf8Length(FSearchText)) < MaxSearchLength) FSearchText += Utf8Encode(Key);
        SendMessage(GetHandle(), LB_SELECTSTRING, 0xFFFF, reinterpret_cast<LPARAM>(FSearchText.c_str()));
        Key = 0;
    }
    inherited::KeyPress(Key);
}

void TcwfPopupListBox::WndProc(TMessage& Message) {
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    inherited::WndProc(Message);
}

void TcwfPopupListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    inherited::MouseUp(Button, Shift, X, Y);
    if (auto* editor = dynamic_cast<TcwfInplaceEdit*>(GetOwner()))
        editor->CloseUp(X >= 0 && X < GetWidth() && Y >= 0 && Y < GetHeight());
}

// ---------------------------------------------------------------------------
// TcwfInplaceEdit: construction and state
// ---------------------------------------------------------------------------

TcwfInplaceEdit::TcwfInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {
    FDataListSource = new TDataSource(this);
    FButtonWidth = GetSystemMetrics(SM_CXVSCROLL);
}

TcwfInplaceEdit::~TcwfInplaceEdit() {
    // The bound template must not keep calling into a gone editor. Templates
    // bound before it hear of the removal through their free notification.
    if (FBoundTemplate && FBoundTemplate->GetInplaceEdit() == this) FBoundTemplate->UnbindInplaceEdit();
    FBoundTemplate = nullptr;
}

TCustomCrossweft* TcwfInplaceEdit::AltGrid() const { return dynamic_cast<TCustomCrossweft*>(GetGrid()); }

TColumn* TcwfInplaceEdit::CurrentColumn() const {
    TCustomCrossweft* grid = AltGrid();
    if (!grid) return nullptr;
    const int i = grid->GetSelectedIndex();
    TDBGridColumns* columns = grid->GetColumns();
    return i >= 0 && i < columns->GetCount() ? columns->GetItem(i) : nullptr;
}

void TcwfInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // Pointer comparisons only: the component may be half destroyed.
    if (static_cast<TComponent*>(FActiveList) == AComponent ||
        (FBoundTemplate && AComponent == FBoundTemplate && FActiveList == FBoundTemplate->FControl)) {
        FActiveList = nullptr;
        FListVisible = false;
    }
    if (AComponent == FBoundTemplate) FBoundTemplate = nullptr;
    if (AComponent == FPickListBox) FPickListBox = nullptr;
    if (AComponent == FDataList) FDataList = nullptr;
    if (AComponent == FDataListSource) FDataListSource = nullptr;
}

// ---------------------------------------------------------------------------
// Style and template
// ---------------------------------------------------------------------------

void TcwfInplaceEdit::UpdateContents() {
    TCustomCrossweft* grid = AltGrid();
    TColumn* column = CurrentColumn();
    TcwfEditStyle style = esSimple;
    auto* altColumn = dynamic_cast<TcwfColumn*>(column);
    auto* tmpl = altColumn ? dynamic_cast<TcwfTemplate*>(altColumn->GetTemplate()) : nullptr;
    TField* field = column ? column->GetField() : nullptr;
    if (column) switch (column->GetButtonStyle()) {
        case cbsAuto:
            if (tmpl) {
                SetTemplate(tmpl);
                style = tmpl->HaveControl() ? esControlTemplate : esSimpleTemplate;
            } else if (field && field->GetFieldKind() == fkLookup) {
                TDataSet* ds = field->GetDataSet();
                TField* master = ds ? ds->FindField(field->GetKeyFields()) : nullptr;
                TGridDataLink* link = grid ? grid->GetDataLink() : nullptr;
                const bool columnReadOnly =
                    column->GetAssignedValues().Contains(cvReadOnly) && column->GetReadOnly();
                if (master && master->GetCanModify() && !columnReadOnly && !field->GetReadOnly() && link &&
                    link->GetActive() && !link->GetReadOnly())
                    style = esDataList;
            } else if (field) {
                if (column->GetPickList()->GetCount() > 0 && !column->GetReadOnly()) style = esPickList;
                else if (field->GetDataType() == ftReference || field->GetDataType() == ftDataSet) style = esEllipsis;
            }
            break;
        case cbsEllipsis:
            if (tmpl) {
                SetTemplate(tmpl);
                style = esEllipsisTemplate;
            } else {
                style = esEllipsis;
            }
            break;
        case cbsNone:
            if (tmpl && tmpl->EditsCellsItself()) {
                SetTemplate(tmpl);
                style = esSimpleTemplate;
            }
            break;
        }
    if (style != esSimpleTemplate && style != esEllipsisTemplate && style != esControlTemplate) SetTemplate(nullptr);
    SetEditStyle(style);
    inherited::UpdateContents();
    if (column) GetFont()->Assign(column->GetFont());
    if (FBoundTemplate && grid && grid->GetEditorMode()) FBoundTemplate->UpdateContents();
}

void TcwfInplaceEdit::SetTemplate(TcwfTemplate* Value) {
    if (FBoundTemplate) {
        if (TWinControl* control = FBoundTemplate->FControl) {
            control->SetVisible(false);
            // A hidden control is no longer a shown drop-down.
            if (FListVisible && FActiveList == control) FListVisible = false;
        }
        // A template left bound to this editor keeps watching it (the link is
        // mutual), so its links are cleared when the editor goes.
        if (!Value) FBoundTemplate->UnbindInplaceEdit();
    }
    FBoundTemplate = Value;
    if (!Value) return;
    // Another editor that has Value bound lets go of it first. One whose link
    // is only left over from an earlier binding keeps its current template.
    if (TcwfInplaceEdit* other = Value->FInplaceEdit; other && other != this && other->FBoundTemplate == Value)
        other->SetTemplate(nullptr);
    Value->BindInplaceEdit(this, CurrentColumn(), [this](TObject* Sender) { TemplateEndEditEvent(Sender); });
    Value->FreeNotification(this);
}

template <class List>
List* TcwfInplaceEdit::AdoptList(List* L) {
    L->SetVisible(false);
    L->SetParent(this);
    L->SetOnMouseUp([this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) { ListMouseUp(S, B, Sh, X, Y); });
    return L;
}

void TcwfInplaceEdit::SetEditStyle(TcwfEditStyle Value) {
    FEditStyle = Value;
    switch (Value) {
    case esPickList:
        if (!FPickListBox) {
            FPickListBox = AdoptList(new TcwfPopupListBox(this));
            FPickListBox->SetIntegralHeight(true);
            FPickListBox->SetItemHeight(11);
        }
        FActiveList = FPickListBox;
        break;
    case esDataList:
        if (!FDataList) FDataList = AdoptList(new TPopupDataList(this));
        FActiveList = FDataList;
        break;
    case esControlTemplate:
        FActiveList = nullptr;
        if (FBoundTemplate) {
            if (!FBoundTemplate->FControl) FBoundTemplate->CreateControl();
            if (TWinControl* control = FBoundTemplate->FControl) {
                control->SetVisible(false);
                control->SetParent(this);
                FBoundTemplate->FOnEndEdit = [this](TObject* Sender) { TemplateEndEditEvent(Sender); };
            }
            FActiveList = FBoundTemplate->FControl;
        }
        break;
    default:
        FActiveList = nullptr;
        break;
    }
    TColumn* column = CurrentColumn();
    SetReadOnly(column && column->GetReadOnly());
    Repaint();
}

// ---------------------------------------------------------------------------
// Placing and painting
// ---------------------------------------------------------------------------

TRect TcwfInplaceEdit::ButtonRect() const {
    TCustomCrossweft* grid = AltGrid();
    if (grid && grid->UseRightToLeftAlignment()) return Rect(0, 0, FButtonWidth, FButtonHeight);
    return Rect(GetWidth() - FButtonWidth, 0, GetWidth(), FButtonHeight);
}

bool TcwfInplaceEdit::OverButton(TPoint P) const { return PtInRect(ButtonRect(), P); }

void TcwfInplaceEdit::BoundsChanged() {
    TCustomCrossweft* grid = AltGrid();
    if (!grid) return;
    TRect r;
    grid->InplaceEditAltRect(r, FButtonHeight);
    if (r.IsEmpty()) {
        Hide();
        return;
    }
    SetWindowPos(GetHandle(), 0, r.Left, r.Top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOREDRAW);
    TRect text = Rect(2, 2, GetWidth() - 2, GetHeight());
    if (FEditStyle != esSimple) text.Right -= FButtonWidth;
    SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
    // Moved without redrawing: the editor paints once, at its new place.
    TWinControl::Invalidate();
}

void TcwfInplaceEdit::PaintWindow(HDC DC) {
    if (FEditStyle != esSimple) {
        TRect b = ButtonRect();
        switch (FEditStyle) {
        case esPickList: case esDataList: case esControlTemplate: {
            UINT state = 0;
            if (!FActiveList) state = DFCS_INACTIVE;
            else if (FButtonPressed) state = DFCS_PUSHED | DFCS_FLAT;
            TRect r = b;
            DrawFrameControl(DC, r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
            break;
        }
        case esEllipsis: case esEllipsisTemplate: {
            TRect r = b;
            DrawEdge(DC, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | (FButtonPressed ? UINT(BF_FLAT) : 0u));
            const int w = FButtonWidth / 8 > 0 ? FButtonWidth / 8 : 1;
            const int p = FButtonPressed ? 1 : 0;
            const int x = b.Left + (b.Right - b.Left) / 2 - 1 + p;
            const int y = b.Top + (b.Bottom - b.Top) / 2 - 1 + p;
            PatBlt(DC, x - 2 * w, y, w, w, BLACKNESS);
            PatBlt(DC, x, y, w, w, BLACKNESS);
            PatBlt(DC, x + 2 * w, y, w, w, BLACKNESS);
            break;
        }
        default:
            // esSimpleTemplate: the area is only reserved; a template that
            // paints its cells may paint the editor too.
            if (FBoundTemplate) FBoundTemplate->InplaceEditPaintWindow(CurrentColumn(), DC, GetClientRect());
            break;
        }
        ExcludeClipRect(DC, b.Left, b.Top, b.Right, b.Bottom);
    }
    inherited::PaintWindow(DC);
}

// ---------------------------------------------------------------------------
// Button tracking
// ---------------------------------------------------------------------------

void TcwfInplaceEdit::TrackButton(int X, int Y) {
    const bool pressed = PtInRect(ButtonRect(), Point(X, Y));
    if (pressed == FButtonPressed) return;
    FButtonPressed = pressed;
    if (HandleAllocated()) {
        TRect b = ButtonRect();
        InvalidateRect(GetHandle(), &b, false);
    }
}

void TcwfInplaceEdit::StopTracking() {
    if (!FButtonTracking) return;
    TrackButton(-1, -1);
    FButtonTracking = false;
    SetMouseCapture(false);
}

// ---------------------------------------------------------------------------
// Drop-down
// ---------------------------------------------------------------------------

void TcwfInplaceEdit::DropDown() {
    if (FListVisible || !FActiveList) return;
    if (FEditStyle != esControlTemplate) FActiveList->SetWidth(GetWidth());
    TColumn* column = CurrentColumn();
    TField* field = column ? column->GetField() : nullptr;
    if (FActiveList == FDataList) {
        FDataList->SetColor(GetColor());
        FDataList->GetFont()->Assign(GetFont());
        if (column) FDataList->SetRowCount(column->GetDropDownRows());
        if (field) {
            FDataListSource->SetDataSet(field->GetLookupDataSet());
            FDataList->SetKeyField(field->GetLookupKeyFields());
            FDataList->SetListField(field->GetLookupResultField());
            FDataList->SetListSource(FDataListSource);
            TField* master = field->GetDataSet() ? field->GetDataSet()->FindField(field->GetKeyFields()) : nullptr;
            FDataList->SetKeyValue(master ? master->GetAsVariant() : Variant::Null());
        }
    } else if (FActiveList == FPickListBox) {
        FPickListBox->SetColor(GetColor());
        FPickListBox->GetFont()->Assign(GetFont());
        if (column) FPickListBox->GetItems()->Assign(column->GetPickList());
        const int rows = column ? column->GetDropDownRows() : 7;
        const int count = FPickListBox->GetItems()->GetCount();
        const int itemHeight = FPickListBox->GetItemHeight();
        FPickListBox->SetHeight(count >= rows ? itemHeight * rows + 4 : count * itemHeight + 4);
        if (!field || field->GetIsNull()) FPickListBox->SetItemIndex(-1);
        else FPickListBox->SetItemIndex(FPickListBox->GetItems()->IndexOf(field->GetEditText()));
        // Wide enough for its widest item.
        FPickListBox->HandleNeeded();
        int widest = FPickListBox->GetClientWidth();
        TCanvas* canvas = FPickListBox->GetCanvas();
        canvas->SetFont(FPickListBox->GetFont());
        for (int i = 0; i < count; ++i) widest = std::max(widest, canvas->TextWidth(FPickListBox->GetItems()->Get(i)));
        FPickListBox->SetClientWidth(widest);
    } else if (FBoundTemplate) {
        FBoundTemplate->SetEditValue(column, GetFont());
    }
    if (!FActiveList) return;   // a template may drop its control while loading it
    const TPoint p = GetParent() ? GetParent()->ClientToScreen(Point(GetLeft(), GetTop())) : Point(GetLeft(), GetTop());
    HWND h = FActiveList->GetHandle();
    int x = p.X + GetWidth() - FActiveList->GetWidth();
    if (x < 0) x = p.X;
    int y = p.Y + GetHeight();
    if (y + FActiveList->GetHeight() > GetSystemMetrics(SM_CYSCREEN)) y = p.Y - FActiveList->GetHeight();
    if (FEditStyle == esControlTemplate && FBoundTemplate) FBoundTemplate->ControlDropDown(x, y);
    else SetWindowPos(h, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FListVisible = true;
    Invalidate();
    ::vcl::SetFocus(GetHandle());
}

void TcwfInplaceEdit::CloseUp(bool Accept) {
    if (!FListVisible) return;
    if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
    Variant value;   // unassigned: not the same as null
    // A template that fails to hand out its value still closes: a drop-down
    // that cannot close would be stuck over the grid. The failure goes on.
    std::exception_ptr failure;
    try {
        if (FActiveList && FActiveList == FDataList) {
            value = FDataList->GetKeyValue();
        } else if (FActiveList && FActiveList == FPickListBox) {
            const int i = FPickListBox->GetItemIndex();
            if (i >= 0) value = FPickListBox->GetItems()->Get(i);
        } else if (FBoundTemplate && FEditStyle == esControlTemplate) {
            value = FBoundTemplate->GetEditValue(Accept);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const bool fromDataList = FActiveList && FActiveList == FDataList;
    if (FEditStyle == esControlTemplate && FBoundTemplate) FBoundTemplate->ControlCloseUp();
    else if (FActiveList && FActiveList->HandleAllocated())
        SetWindowPos(FActiveList->GetHandle(), 0, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    FListVisible = false;
    if (FDataList) FDataList->SetListSource(nullptr);
    if (FDataListSource) FDataListSource->SetDataSet(nullptr);
    if (failure) {
        Invalidate();
        std::rethrow_exception(failure);
    }
    if (Accept) {
        TColumn* column = CurrentColumn();
        TField* field = column ? column->GetField() : nullptr;
        if (fromDataList || (FBoundTemplate && FBoundTemplate->EditValueIsMasterField())) {
            // A field without a key field (not a lookup) has no master to write.
            TDataSet* ds = field ? field->GetDataSet() : nullptr;
            TField* master = ds ? ds->FindField(field->GetKeyFields()) : nullptr;
            if (master && master->GetCanModify()) {
                ds->Edit();
                master->SetAsVariant(value);
            }
        } else if (field && !value.IsNull() && EditCanModify()) {
            // A date goes in as a date: its text would pass through the short
            // date format and back. The field's own value is not written again.
            if (value.VarType() == TVarType::varDate) {
                if (field->GetIsNull() || field->GetAsVariant() != value) field->SetAsVariant(value);
            } else {
                field->SetEditText(value.IsEmpty() ? String() : VarToStr(value));
            }
        }
    }
    Invalidate();
}

void TcwfInplaceEdit::DoDropDownKeys(WORD& Key, TShiftState Shift) {
    switch (Key) {
    case VK_RETURN: case VK_ESCAPE:
        if (FListVisible && !Shift.Contains(ssAlt)) {
            CloseUp(Key == VK_RETURN);
            Key = 0;
        }
        break;
    case VK_UP: case VK_DOWN:
        if (Shift.Contains(ssAlt)) {
            if (FListVisible) CloseUp(true);
            else DropDown();
            Key = 0;
        }
        break;
    default:
        break;
    }
}

void TcwfInplaceEdit::ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft) return;
    CloseUp(FActiveList && PtInRect(FActiveList->GetClientRect(), Point(X, Y)));
}

void TcwfInplaceEdit::TemplateEndEditEvent(TObject* Sender) {
    if (FBoundTemplate && Sender == static_cast<TObject*>(FBoundTemplate)) CloseUp(true);
}

// ---------------------------------------------------------------------------
// The edit-modify lock
// ---------------------------------------------------------------------------

bool TcwfInplaceEdit::AcquireEditModifyLock() {
    if (FEditModifyLock != 0) return false;
    bool allowed = false;
    try {
        allowed = EditCanModify();
    } catch (const std::exception&) {
        return false;
    }
    // Held only when granted: callers end only a granted lock, so a refused
    // one counted here would stay held and refuse every later request.
    if (allowed) ++FEditModifyLock;
    return allowed;
}

void TcwfInplaceEdit::EndEditModifyLock() {
    if (FEditModifyLock > 0) --FEditModifyLock;
}

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void TcwfInplaceEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN: case WM_CHAR: case WM_SYSKEYDOWN: {
        const TShiftState shift = KeyDataToShiftState(Message.LParam);
        if ((FEditStyle == esSimpleTemplate || FEditStyle == esControlTemplate) && FBoundTemplate) {
            WPARAM key = Message.WParam;
            FPreviewMessage = Message.Msg;
            auto done = ScopeExit([this] { FPreviewMessage = 0; });
            FBoundTemplate->InplaceEditKeyDownPreview(key, shift);
            Message.WParam = key;
        }
        if (FEditStyle == esPickList || FEditStyle == esDataList || FEditStyle == esControlTemplate) {
            // Characters beyond the 16-bit range are no drop-down keys.
            if (Message.WParam <= 0xFFFF) {
                WORD key = static_cast<WORD>(Message.WParam);
                const bool closing = Message.Msg != WM_CHAR && FListVisible && (key == VK_RETURN || key == VK_ESCAPE);
                // The key closed the drop-down (or its close-up failed, the field
                // refusing the value): its queued character must not reach the
                // grid as a second Enter (ending the edit) or Escape.
                auto dropChar = ScopeExit([&] {
                    if (closing && (key == 0 || std::uncaught_exceptions() > 0) && HandleAllocated())
                        RemovePendingMessage(GetHandle(), WM_CHAR);
                });
                DoDropDownKeys(key, shift);
                Message.WParam = key;
            }
            if (Message.WParam != 0 && FListVisible && FActiveList) {
                Message.Result = SendMessage(FActiveList->GetHandle(), Message.Msg, Message.WParam, Message.LParam);
                return;
            }
        }
        if (Message.WParam == 0) return;   // consumed
        break;
    }
    case WM_LBUTTONDBLCLK:
        // No word selection under the button.
        if (FEditStyle != esSimple && OverButton(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))))
            return;
        break;
    case WM_SETCURSOR:
        if (FEditStyle != esSimple) {
            TPoint p;
            GetCursorPos(p);
            if (OverButton(ScreenToClient(p))) {
                ::vcl::SetCursor(LoadCursor(0, IDC_ARROW));
                Message.Result = 1;
                return;
            }
        }
        break;
    case WM_CANCELMODE:
        StopTracking();
        break;
    default:
        break;
    }
    inherited::WndProc(Message);
}

void TcwfInplaceEdit::KeyDown(WORD& Key, TShiftState Shift) {
    if ((FEditStyle == esEllipsis || FEditStyle == esEllipsisTemplate) && Key == VK_RETURN &&
        Shift == TShiftState{ssCtrl}) {
        if (TCustomCrossweft* grid = AltGrid()) grid->EditButtonClick();
        // The Enter's character is already queued: it must not reach the grid.
        if (HandleAllocated()) RemovePendingMessage(GetHandle(), WM_CHAR);
        Key = 0;
        return;
    }
    inherited::KeyDown(Key, Shift);
}

bool TcwfInplaceEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (auto* list = dynamic_cast<TCustomListBox*>(FActiveList); list && FListVisible) {
        list->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WheelDelta), MAKELPARAM(MousePos.X, MousePos.Y));
        return true;
    }
    return TInplaceEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TcwfInplaceEdit::KeyPress(Char& Key) {
    TCustomCrossweft* grid = AltGrid();
    const bool enterLikeTab = grid && grid->GetAltOptions().Contains(cwfEnterLikeTab) && Key == 13 &&
                              grid->GetEditorMode() && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
    inherited::KeyPress(Key);
    if (enterLikeTab && !grid->GetEditorMode()) {
        WORD tab = VK_TAB;
        KeyDown(tab, GetKeyState(VK_SHIFT) < 0 ? TShiftState{ssShift} : TShiftState{});
    }
}

// ---------------------------------------------------------------------------
// Mouse and focus
// ---------------------------------------------------------------------------

void TcwfInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FEditStyle != esSimple && FEditStyle != esSimpleTemplate && OverButton(Point(X, Y))) {
        if (FListVisible) {
            CloseUp(false);
        } else {
            SetMouseCapture(true);
            FButtonTracking = true;
            TrackButton(X, Y);
            if (FActiveList) DropDown();
        }
    } else if (FEditStyle == esSimpleTemplate && FBoundTemplate) {
        FBoundTemplate->InplaceEditMouseDown(Button, Shift, X, Y);
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TcwfInplaceEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (FButtonTracking) {
        TrackButton(X, Y);
        if (FListVisible && FActiveList) {
            const TPoint listPoint = FActiveList->ScreenToClient(ClientToScreen(Point(X, Y)));
            if (PtInRect(FActiveList->GetClientRect(), listPoint)) {
                StopTracking();
                SendMessage(FActiveList->GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(listPoint.X, listPoint.Y));
                return;
            }
        }
    } else if (FEditStyle == esSimpleTemplate && FBoundTemplate) {
        FBoundTemplate->InplaceEditMouseMove(Shift, X, Y);
    }
    inherited::MouseMove(Shift, X, Y);
}

void TcwfInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool wasPressed = FButtonPressed;
    StopTracking();
    if (Button == mbLeft && (FEditStyle == esEllipsis || FEditStyle == esEllipsisTemplate) && wasPressed)
        if (TCustomCrossweft* grid = AltGrid()) grid->EditButtonClick();
    if (FEditStyle == esSimpleTemplate && FBoundTemplate) FBoundTemplate->InplaceEditMouseUp(Button, Shift, X, Y);
    inherited::MouseUp(Button, Shift, X, Y);
}

void TcwfInplaceEdit::CMCancelMode(TMessage& Message) {
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    if (sender == this || (sender && sender == FActiveList)) return;
    if (!FBoundTemplate || !FBoundTemplate->IsOwnedControl(sender)) CloseUp(false);
}

void TcwfInplaceEdit::WMKillFocus(TMessage& Message) {
    inherited::WMKillFocus(Message);
    const HWND to = reinterpret_cast<HWND>(Message.WParam);
    if (FBoundTemplate) {
        auto* calendar = dynamic_cast<TMonthCalendar*>(FBoundTemplate->FControl);
        if (calendar && calendar->HandleAllocated() && calendar->GetHandle() == to) return;
    }
    CloseUp(false);
}

} // namespace cwf
