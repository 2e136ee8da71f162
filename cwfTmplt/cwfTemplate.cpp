// TcwfTemplate: defaults of the virtual operations, the event relays, RepaintGrid,
// and the watching of the image list, the bound editor and the control.
//
// Who calls in:
//   the grid's painting      DisplayText, DrawCell (when !DefaultDrawing)
//   the grid's hints         GetHint
//   the grid's CanEditShow   CanEditShow
//   TcwfInplaceEdit          BindInplaceEdit / UnbindInplaceEdit (SetTemplate),
//                            CreateControl, SetEditValue, ControlDropDown,
//                            GetEditValue, ControlCloseUp, the InplaceEdit* hooks,
//                            IsOwnedControl, EditValueIsMasterField, UpdateContents
//   concrete templates       DoSetEditValue, DoGetEditValue, DoEndEdit, RepaintGrid
//   TComponent               Notification (removal of Images, the editor, FControl)
#include "cwfTmplt/cwfTemplate.h"

#include "vcl/controls/Forms.h"
#include "vcl/db/Fields.h"
#include "vcl/grids/DBGrids.h"
#include "vcl/win/Windows.h"

namespace cwf {

using namespace vcl;

// Published in declaration order; Name and Tag come from TComponent.
VCL_CLASS_INFO(TcwfTemplate) {
    P.Boolean("DefaultDrawing", &TcwfTemplate::GetDefaultDrawing, &TcwfTemplate::SetDefaultDrawing).Default(true);
    // GetHint is also the virtual hint of a data cell: name the property's overload.
    P.String("Hint", static_cast<const String& (TcwfTemplate::*)() const>(&TcwfTemplate::GetHint),
             &TcwfTemplate::SetHint);
    P.Component("Images", &TcwfTemplate::GetImages, &TcwfTemplate::SetImages);
    P.Event("OnGetValue", &TcwfTemplate::GetOnGetValue, &TcwfTemplate::SetOnGetValue);
    P.Event("OnSetValue", &TcwfTemplate::GetOnSetValue, &TcwfTemplate::SetOnSetValue);
}

TcwfTemplate::TcwfTemplate(TComponent* AOwner) : TcwfTemplateBase(AOwner) {}

// ---------------------------------------------------------------------------
// Virtual operations
// ---------------------------------------------------------------------------

void TcwfTemplate::ControlDropDown(int X, int Y) {
    if (!FControl) return;
    SetWindowPos(FControl->GetHandle(), HWND_TOP, X, Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TcwfTemplate::ControlCloseUp() {
    // No handle means the control never showed: nothing to hide, and asking for
    // the handle here would create a window only to hide it.
    if (!FControl || !FControl->HandleAllocated()) return;
    SetWindowPos(FControl->GetHandle(), 0, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void TcwfTemplate::CreateControl() { AbstractError(); }

Variant TcwfTemplate::GetEditValue(bool) { AbstractError(); }

void TcwfTemplate::InplaceEditKeyDownPreview(WPARAM&, TShiftState) {}

void TcwfTemplate::InplaceEditMouseDown(TMouseButton, TShiftState, int, int) {}

void TcwfTemplate::InplaceEditMouseMove(TShiftState, int, int) {}

void TcwfTemplate::InplaceEditMouseUp(TMouseButton, TShiftState, int, int) {}

void TcwfTemplate::InplaceEditPaintWindow(TColumn*, HDC, const TRect&) {}

bool TcwfTemplate::IsOwnedControl(TControl* Control) {
    // A cancel-mode notice without a sender is nobody's: it must not keep a
    // template without a control from closing.
    return Control != nullptr && Control == FControl;
}

void TcwfTemplate::SetEditValue(TColumn*, TFont*) { AbstractError(); }

bool TcwfTemplate::EditValueIsMasterField() { return false; }

void TcwfTemplate::UpdateContents() {}

bool TcwfTemplate::CanEditShow(TColumn*) { return true; }

String TcwfTemplate::DisplayText(TColumn* Column) {
    if (!SuitableColumn(Column)) return String();
    // A suitable column has a field by the concrete template's own test; a
    // column whose field went away since (dataset closed) still shows nothing
    // rather than failing the paint.
    TField* field = Column ? Column->GetField() : nullptr;
    return field ? field->GetDisplayText() : String();
}

void TcwfTemplate::DrawCell(TColumn*, TCanvas*, const TRect&, bool, bool) {}

String TcwfTemplate::GetHint(TColumn*) { return FHint; }

bool TcwfTemplate::HaveControl() { AbstractError(); }

bool TcwfTemplate::SuitableColumn(TColumn*) { AbstractError(); }

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void TcwfTemplate::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing) return;
    FDefaultDrawing = Value;
    RepaintGrid();
}

void TcwfTemplate::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
}

// ---------------------------------------------------------------------------
// Non-virtual operations
// ---------------------------------------------------------------------------

void TcwfTemplate::RepaintGrid() {
    auto* form = dynamic_cast<TCustomForm*>(GetOwner());
    if (!form) return;
    // Only the form's own components: grids inside other containers that the form
    // does not own directly are left alone. A repaint does not add or remove
    // components, but the count is read each step all the same.
    for (int i = 0; i < form->GetComponentCount(); ++i)
        if (auto* grid = dynamic_cast<TCustomDBGrid*>(form->GetComponents(i))) grid->Repaint();
}

void TcwfTemplate::DoGetEditValue(Variant& Value) {
    if (FOnGetValue) FOnGetValue(this, FColumn, Value);
}

void TcwfTemplate::DoSetEditValue(TColumn* Column, Variant& Value, TFont* Font) {
    if (FOnSetValue) FOnSetValue(this, Column, Value, Font);
}

void TcwfTemplate::DoEndEdit() {
    if (!FOnEndEdit) return;
    // The handler closes the drop-down, which may rebind or unbind this template
    // and so reassign FOnEndEdit while it runs: call a copy.
    TNotifyEvent handler = FOnEndEdit;
    handler(this);
}

// ---------------------------------------------------------------------------
// The editor's binding and the watched references
// ---------------------------------------------------------------------------

void TcwfTemplate::BindInplaceEditComponent(TcwfInplaceEdit* Editor, TComponent* EditorComponent, TColumn* Column,
                                            TNotifyEvent OnEndEdit) {
    if (EditorComponent != FInplaceEditComponent) {
        if (FInplaceEditComponent) FInplaceEditComponent->RemoveFreeNotification(this);
        // Nothing to watch without the component: keep the three together empty.
        if (!EditorComponent) Editor = nullptr;
        if (EditorComponent) EditorComponent->FreeNotification(this);
    }
    FInplaceEditComponent = EditorComponent;
    FInplaceEdit = Editor;
    FColumn = Editor ? Column : nullptr;
    FOnEndEdit = Editor ? std::move(OnEndEdit) : TNotifyEvent();
}

void TcwfTemplate::UnbindInplaceEdit() {
    if (FInplaceEditComponent) FInplaceEditComponent->RemoveFreeNotification(this);
    FInplaceEditComponent = nullptr;
    FInplaceEdit = nullptr;
    FColumn = nullptr;
    FOnEndEdit = nullptr;
}

void TcwfTemplate::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // Pointer comparisons only: with a plain delete the notice comes when only
    // the TComponent part of AComponent is left.
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FControl) FControl = nullptr;
    if (AComponent == FInplaceEditComponent) {
        // FOnEndEdit calls into the editor: it goes with it.
        FInplaceEditComponent = nullptr;
        FInplaceEdit = nullptr;
        FColumn = nullptr;
        FOnEndEdit = nullptr;
    }
}

} // namespace cwf
