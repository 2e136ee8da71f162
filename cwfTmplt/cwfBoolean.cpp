#include "cwfTmplt/cwfBoolean.h"

// Calls in: the grid's painting (DrawCell), the in-place editor (UpdateContents
// after a load, the key preview, the mouse press), the form files (the
// published properties). Calls out: the column's field, the editor's lock, the
// grid's editor mode, the image list, DrawFrameControl.

#include "cwfBands/cwfGrid.h"
#include "cwfTmplt/cwfInplaceEdit.h"
#include "vcl/db/Fields.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

VCL_CLASS_INFO(TcwfBoolean) {
    // False is what a new boolean template has, so False is its default: True,
    // set by the user, is what gets written and read back.
    P.Boolean("DefaultDrawing", &TcwfBoolean::GetDefaultDrawing, &TcwfBoolean::SetDefaultDrawing).Default(false);
    P.Boolean("AllowNull", &TcwfBoolean::GetAllowNull, &TcwfBoolean::SetAllowNull).Default(false);
    const auto get = [](TcwfBoolean* T, int Index) { return T->GetImageIndex(TcwfBoolAlias(Index)); };
    const auto set = [](TcwfBoolean* T, int Index, int Value) { T->SetImageIndex(TcwfBoolAlias(Index), Value); };
    P.Integer("ImageIndexFalse", get, set).Indexed(cwfbFalse).Default(-1);
    P.Integer("ImageIndexNull", get, set).Indexed(cwfbNull).Default(-1);
    P.Integer("ImageIndexTrue", get, set).Indexed(cwfbTrue).Default(-1);
}

namespace {

// DrawFrameControl states of cwfbFalse, cwfbNull, cwfbTrue (DFCS_FLAT added when drawn).
constexpr UINT kCheckStates[3] = {DFCS_BUTTONCHECK, DFCS_INACTIVE, DFCS_CHECKED};

} // namespace

TcwfBoolean::TcwfBoolean(TComponent* AOwner) : TcwfTemplate(AOwner) { SetDefaultDrawing(false); }

bool TcwfBoolean::SuitableColumn(TColumn* Column) {
    TField* field = Column ? Column->GetField() : nullptr;
    return field && field->GetDataType() == ftBoolean;
}

void TcwfBoolean::SetAllowNull(bool Value) {
    if (Value == FNullAllowed) return;
    FNullAllowed = Value;
    RepaintGrid();
}

void TcwfBoolean::SetImageIndex(TcwfBoolAlias Index, int Value) {
    if (Index > cwfbTrue || FStateImages[Index] == Value) return;
    FStateImages[Index] = Value;
    RepaintGrid();
}

TcwfBoolAlias TcwfBoolean::StateOf(TField* Field) const {
    if (Field->GetAsBoolean()) return cwfbTrue;
    if (FNullAllowed && Field->GetIsNull()) return cwfbNull;
    return cwfbFalse;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TcwfBoolean::DrawCell(TColumn* Column, TCanvas* Canvas, const TRect& Rect, bool, bool Focused) {
    Canvas->FillRect(Rect);
    if (SuitableColumn(Column)) {
        const TcwfBoolAlias state = StateOf(Column->GetField());
        TCustomDBGrid* grid = Column->GetGrid();
        const bool enabled = !grid || grid->GetEnabled();
        const int index = FStateImages[state];
        TCustomImageList* images = FImages;
        if (images && index >= 0 && index < images->GetCount() && images->GetWidth() <= Rect.Width() &&
            images->GetHeight() <= Rect.Height())
            images->Draw(Canvas, Rect.Left + (Rect.Width() - images->GetWidth()) / 2,
                         Rect.Top + (Rect.Height() - images->GetHeight()) / 2, index, enabled);
        else
            DrawCheckBox(state, Canvas, Rect, enabled);
    }
    if (Focused) DrawFocusRect(Canvas->GetHandle(), Rect);
}

void TcwfBoolean::DrawCheckBox(TcwfBoolAlias State, TCanvas* Canvas, const TRect& Rect, bool Enabled) {
    TRect r = Rect;
    InflateRect(r, -2, -2);
    if (!Enabled) State = cwfbNull;
    DrawFrameControl(Canvas->GetHandle(), r, DFC_BUTTON, kCheckStates[State] | DFCS_FLAT);
}

// ---------------------------------------------------------------------------
// The toggle
// ---------------------------------------------------------------------------

Variant TcwfBoolean::InverseValue(const Variant& Value) const {
    if (Value.IsNull() || Value.IsEmpty()) return Variant(true);
    if (Value.AsBoolean()) return Variant(false);
    return FNullAllowed ? Variant::Null() : Variant(true);
}

void TcwfBoolean::SetInplaceEditText(const Variant& Value) {
    if (!FInplaceEdit || !FColumn) return;
    String trueText = "t", falseText = "f";
    if (auto* field = dynamic_cast<TBooleanField*>(FColumn->GetField()); field && !field->GetDisplayValues().empty()) {
        const String& values = field->GetDisplayValues();
        const size_t semicolon = values.find(';');
        trueText = values.substr(0, std::min<size_t>(semicolon, 255));
        falseText = semicolon == String::npos ? String() : values.substr(semicolon + 1, 255);
    }
    const HWND edit = FInplaceEdit->GetHandle();
    TRect none = Rect(0, 0, 0, 0);
    SendMessage(edit, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&none));
    const String text = Value.IsNull() ? String() : Value.AsBoolean() ? trueText : falseText;
    SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (TCustomGrid* grid = FInplaceEdit->GetGrid(); grid && grid->HandleAllocated())
        SendMessage(grid->GetHandle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), static_cast<LPARAM>(edit));
}

bool TcwfBoolean::Toggle() {
    TcwfInplaceEdit* editor = FInplaceEdit;
    TColumn* column = FColumn;
    TCustomDBGrid* grid = column ? column->GetGrid() : nullptr;
    // The lock asks the grid too; the column's and the grid's own flags are
    // checked first, so no text ever reaches a read-only cell's editor.
    if (!editor || !grid || !SuitableColumn(column) || grid->GetReadOnly() || column->GetReadOnly()) return false;
    if (!editor->AcquireEditModifyLock()) return false;
    {
        auto release = ScopeExit([editor] { editor->EndEditModifyLock(); });
        TField* field = column->GetField();
        const Variant next = InverseValue(field->GetAsVariant());
        SetInplaceEditText(next);
        // The value itself: a DisplayValues part may be empty, and an empty
        // text reads back as null.
        field->SetAsVariant(next);
    }
    // Closed again, except where the editor is always up.
    if (!grid->GetOptions().Contains(dgAlwaysShowEditor)) grid->SetEditorMode(false);
    if (auto* alt = dynamic_cast<TCustomCrossweft*>(grid); alt && alt->HandleAllocated()) {
        TRect r;
        int buttonHeight = 0;
        alt->InplaceEditAltRect(r, buttonHeight);
        InvalidateRect(alt->GetHandle(), &r, false);
        alt->Update();
    }
    return true;
}

void TcwfBoolean::UpdateContents() {
    TCustomGrid* grid = FInplaceEdit ? FInplaceEdit->GetGrid() : nullptr;
    // Only when editing starts here: a move or a reload of the editor leaves the value.
    if (grid && grid->GetEditorMode() && grid->GetEditorOpening()) Toggle();
    if (FInplaceEdit) FInplaceEdit->SetReadOnly(true);
}

void TcwfBoolean::InplaceEditPaintWindow(TColumn* Column, HDC DC, const TRect& Rect) {
    if (!FInplaceEdit || !SuitableColumn(Column)) return;
    TCanvas canvas;
    canvas.SetHandle(DC);
    canvas.GetBrush()->SetColor(FInplaceEdit->GetColor());
    DrawCell(Column, &canvas, Rect, false, true);
    canvas.SetHandle(nullptr);
    ExcludeClipRect(DC, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
}

void TcwfBoolean::InplaceEditKeyDownPreview(WPARAM& Key, TShiftState) {
    if (Key == ' ' && FInplaceEdit && FInplaceEdit->GetPreviewMessage() == WM_CHAR) {
        Toggle();
        Key = 0;
    }
}

void TcwfBoolean::InplaceEditMouseDown(TMouseButton Button, TShiftState Shift, int, int) {
    if (Button == mbLeft && !Shift.Contains(ssDouble)) Toggle();
}

} // namespace cwf
