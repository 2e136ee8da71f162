// cwfTemplate: TcwfTemplate, the abstract base of every cell template.
//
// File map (cwfTmplt):
//   cwfTemplate.h / .cpp   TcwfTemplate: published properties, events, the virtual
//                          operations the grid and the in-place editor call, the
//                          abstract ones, RepaintGrid, DisplayText, reference watching
//                                                                          <- this file
//   cwfInplaceEdit.h / .cpp TcwfInplaceEdit, TcwfPopupListBox, RemovePendingMessage,
//                          the grid's editor factory
//   cwfBlob.h / .cpp       TcwfBlob, TcwfGraphic, TcwfMemo: icons, pictures, memo text
//   (later)                the other concrete templates
//
// ---------------------------------------------------------------------------
// What a template is
// ---------------------------------------------------------------------------
// A non-visual component dropped on the grid's form; a column refers to it
// through its Template property. It takes part in three things for that
// column's cells:
//   painting  the grid asks DisplayText, or, when DefaultDrawing is False,
//             lets DrawCell paint the whole cell;
//   hints     the grid asks GetHint for a data cell;
//   editing   the grid's in-place editor binds itself to the template of its
//             current column, forwards mouse and key events, and for a template
//             with a drop-down control shows it under the cell, loads it
//             (SetEditValue) and writes back what it hands out (GetEditValue).
// The base itself draws and edits nothing.
//
// ---------------------------------------------------------------------------
// The contract for a concrete template
// ---------------------------------------------------------------------------
// 1. Every template supplies SuitableColumn and HaveControl.
// 2. A template whose HaveControl is True also supplies CreateControl,
//    SetEditValue and GetEditValue, and its control reports the end of a choice
//    through DoEndEdit:
//    - CreateControl makes a TWinControl descendant owned by the template and
//      stores it in FControl (the control then goes with the template);
//    - SetEditValue(Column, Font) chooses the starting value, passes it and Font
//      through DoSetEditValue before using them, and loads the control;
//    - GetEditValue(Accept) produces the value to write and passes it through
//      DoGetEditValue before returning it;
//    - it overrides ControlDropDown when the control must be configured just
//      before it shows (calling the inherited one to show it), and
//      IsOwnedControl when clicks on the control's children must not close it.
//    A template whose HaveControl is False never has CreateControl,
//    SetEditValue or GetEditValue called.
// 3. A template that paints its cells sets DefaultDrawing to False in its
//    constructor and overrides DrawCell; one that only changes the text
//    overrides DisplayText.
// 4. A template that reacts to clicks or keys in the editor overrides the
//    InplaceEdit* operations and UpdateContents; when it changes the field from
//    there it brackets the change with the editor's AcquireEditModifyLock /
//    EndEditModifyLock and does nothing when the lock is refused.
//
// ---------------------------------------------------------------------------
// Abstract operations and watched references (decided here)
// ---------------------------------------------------------------------------
// - The abstract operations (CreateControl, GetEditValue, SetEditValue,
//   HaveControl, SuitableColumn) have bodies that raise EAbstractError
//   ("Abstract Error"). They are not pure: a template without a drop-down need
//   not write CreateControl, GetEditValue or SetEditValue, and a call that
//   reaches a missing one is a programming error reported at the call.
// - Images: SetImages registers free notification, so an image list of another
//   owner that goes away clears Images (one of the same form is reported by the
//   form anyway). Assignment stays plain otherwise: no repaint.
// - The bound editor: BindInplaceEdit registers free notification on it. When
//   the editor goes away, FInplaceEdit, FColumn and FOnEndEdit are cleared
//   together (FOnEndEdit calls into that editor, so it must not outlive it).
//   The link is mutual, so the editor also hears when the template goes.
// - FControl: a control freed on its own (for instance with the editor it is
//   parented to) tells its owner, the template, which clears FControl; the
//   next drop-down then creates a new one.
#pragma once

#include "cwfBands/cwfTemplateLink.h"
#include "vcl/classes/Classes.h"
#include "vcl/controls/Controls.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/ImgList.h"
#include "vcl/grids/DBGridColumns.h"
#include "vcl/rtl/Events.h"
#include "vcl/rtl/Variant.h"

namespace cwf {

// The grid's in-place editor. It binds templates and reads and writes their
// FColumn, FInplaceEdit and FOnEndEdit.
class TcwfInplaceEdit;

// Lets the application change the value that a drop-down control hands back.
// AValue may be replaced. ACol is the column being edited (may be nullptr).
using TcwfGetEditValueEvent =
    std::function<void(vcl::TObject* Sender, vcl::TColumn* ACol, vcl::Variant& AValue)>;
// Lets the application change the value and the font with which a drop-down
// control is loaded. AValue may be replaced; AFont's properties may be changed
// (AFont may be nullptr when the caller has none).
using TcwfSetEditValueEvent =
    std::function<void(vcl::TObject* Sender, vcl::TColumn* ACol, vcl::Variant& AValue, vcl::TFont* AFont)>;

// The grid reaches CanEditShow, DisplayText, DrawCell, GetHint(Column) and
// GetDefaultDrawing through TcwfTemplateBase, the class a column holds.
class TcwfTemplate : public TcwfTemplateBase {
    VCL_DECLARE_CLASS(TcwfTemplate, TcwfTemplateBase)
    friend class TcwfInplaceEdit;

public:
    // DefaultDrawing True; every reference empty.
    explicit TcwfTemplate(vcl::TComponent* AOwner);

    // ---- virtual operations, in slot order (14-17 and GetDefaultDrawing override
    //      the hooks of TcwfTemplateBase, which the grid calls) ----
    // Columns are the grid's columns (TColumn, or the banded TcwfColumn); a
    // nullptr Column is accepted everywhere and suits no template by default.

    // 1. Shows FControl at screen point (X, Y), on top, without activating it
    //    and without resizing it. Nothing when there is no control yet.
    virtual void ControlDropDown(int X, int Y);
    // 2. Hides FControl without moving, resizing or activating anything.
    //    Nothing when there is no control.
    virtual void ControlCloseUp();
    // 3. Abstract. Creates the drop-down control, owned by the template, into FControl.
    virtual void CreateControl();
    // 4. Abstract. The value the editor writes to the field when Accept is True.
    virtual vcl::Variant GetEditValue(bool Accept);
    // 5. Every key-down, character and system-key-down the editor receives in the
    //    template edit styles, before any other handling. Key is the message's
    //    code: a virtual-key code, or a code point for a character (full width,
    //    so characters beyond U+FFFF pass intact); a change is what the editor
    //    and the grid then see. Default: nothing.
    virtual void InplaceEditKeyDownPreview(vcl::WPARAM& Key, vcl::TShiftState Shift);
    // 6-8. Mouse events of the editor (editor client coordinates, pixels). Default: nothing.
    virtual void InplaceEditMouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    virtual void InplaceEditMouseMove(vcl::TShiftState Shift, int X, int Y);
    virtual void InplaceEditMouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // 9. Before the editor paints its text in esSimpleTemplate (Rect: its
    //    client area); a template may paint there and exclude what it painted
    //    from DC's clip region. Default: nothing.
    virtual void InplaceEditPaintWindow(vcl::TColumn* Column, vcl::HDC DC, const vcl::TRect& Rect);
    // 10. True when Control is the template's drop-down control (never for nullptr):
    //     a cancel-mode notice from it does not close the drop-down.
    virtual bool IsOwnedControl(vcl::TControl* Control);
    // 11. Abstract. Loads the control for Column with the editor's Font before it shows.
    virtual void SetEditValue(vcl::TColumn* Column, vcl::TFont* Font);
    // 12. True: the editor writes GetEditValue's result to the key field of the
    //     column's lookup field instead of to the field's text. Default False.
    virtual bool EditValueIsMasterField();
    // 13. After the editor loaded the cell's text and font, in editor mode. Default: nothing.
    virtual void UpdateContents();
    // 14. False keeps the editor hidden for Column. Default True.
    bool CanEditShow(vcl::TColumn* Column) override;
    // 15. The cell's text; empty makes the grid fall back to the field's display
    //     text. Default: the field's DisplayText when SuitableColumn(Column), else empty.
    vcl::String DisplayText(vcl::TColumn* Column) override;
    // 16. Paints the whole cell when DefaultDrawing is False. Rect is in the
    //     canvas's coordinates (right/bottom excluded); the canvas already carries
    //     the selection colours when Highlight; Focused: the grid's current cell.
    //     Default: nothing.
    void DrawCell(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool Highlight,
                  bool Focused) override;
    // 17. The hint of a data cell; empty makes the grid fall back to the field's
    //     display text. Default: the Hint property.
    vcl::String GetHint(vcl::TColumn* Column) override;
    // 18. Abstract. True: the editor uses the template's drop-down control.
    virtual bool HaveControl();
    // 19. Abstract. Whether the template can serve Column (nullptr never suits).
    virtual bool SuitableColumn(vcl::TColumn* Column);
    // True: the template edits its cells itself (no text editor belongs over
    // them), so the editor binds it under every button style, cbsNone too.
    // Default False.
    virtual bool EditsCellsItself() { return false; }

    // ---- published properties ----
    // True: the grid paints the cell with DisplayText; False: DrawCell paints it.
    bool GetDefaultDrawing() const override { return FDefaultDrawing; }
    // An unchanged value does nothing; a change calls RepaintGrid.
    void SetDefaultDrawing(bool Value);
    // Default hint of the template's data cells. Plain assignment. (A template
    // that overrides GetHint(Column) brings this one back with
    // `using TcwfTemplate::GetHint;`.)
    const vcl::String& GetHint() const { return FHint; }
    void SetHint(const vcl::String& Value) { FHint = Value; }
    // Image list concrete templates draw from; not owned, may be nullptr,
    // cleared when the list is destroyed. Plain assignment: no repaint.
    vcl::TCustomImageList* GetImages() const { return FImages; }
    void SetImages(vcl::TCustomImageList* Value);
    const TcwfGetEditValueEvent& GetOnGetValue() const { return FOnGetValue; }
    void SetOnGetValue(TcwfGetEditValueEvent Value) { FOnGetValue = std::move(Value); }
    const TcwfSetEditValueEvent& GetOnSetValue() const { return FOnSetValue; }
    void SetOnSetValue(TcwfSetEditValueEvent Value) { FOnSetValue = std::move(Value); }

    // ---- operations that are not virtual ----
    // Repaints every data grid (any TCustomDBGrid) that the template's owner owns
    // directly, when that owner is a form; nothing otherwise.
    void RepaintGrid();
    // Passes Value through OnGetValue (Sender this, ACol FColumn) when assigned.
    void DoGetEditValue(vcl::Variant& Value);
    // Passes Value and Font through OnSetValue (Sender this, ACol Column) when assigned.
    void DoSetEditValue(vcl::TColumn* Column, vcl::Variant& Value, vcl::TFont* Font);
    // Fires FOnEndEdit (Sender this) when assigned: the control's user made a choice.
    void DoEndEdit();

    // ---- the editor's binding (called by TcwfInplaceEdit::SetTemplate) ----
    // Binds Editor: FInplaceEdit := Editor, FColumn := Column, FOnEndEdit := OnEndEdit,
    // and watches Editor so that all three are cleared when it is destroyed.
    // Editor is a TcwfInplaceEdit; the editor calls `BindInplaceEdit(this, ...)`.
    template <class TEditor>
    void BindInplaceEdit(TEditor* Editor, vcl::TColumn* Column, vcl::TNotifyEvent OnEndEdit) {
        BindInplaceEditComponent(Editor, Editor, Column, std::move(OnEndEdit));
    }
    // The same, with the editor given twice: as the editor and as the component
    // whose removal clears the binding (both the same object).
    void BindInplaceEditComponent(TcwfInplaceEdit* Editor, vcl::TComponent* EditorComponent, vcl::TColumn* Column,
                                  vcl::TNotifyEvent OnEndEdit);
    // Clears FInplaceEdit, FColumn and FOnEndEdit and stops watching the editor.
    void UnbindInplaceEdit();

    // ---- state the editor and the concrete templates read ----
    vcl::TWinControl* GetControl() const { return FControl; }
    vcl::TColumn* GetColumn() const { return FColumn; }
    TcwfInplaceEdit* GetInplaceEdit() const { return FInplaceEdit; }
    const vcl::TNotifyEvent& GetOnEndEdit() const { return FOnEndEdit; }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // Members in declaration order. Concrete templates and the editor use them directly.

    // The drop-down control CreateControl made; nullptr until then. Owned by the
    // template (as its component), so it goes with the template; cleared when it
    // is freed on its own.
    vcl::TWinControl* FControl = nullptr;
    bool FDefaultDrawing = true;
    // The column the bound editor edits with this template; nullptr while unbound.
    // Not owned. Passed as ACol to OnGetValue.
    vcl::TColumn* FColumn = nullptr;
    vcl::String FHint;
    vcl::TCustomImageList* FImages = nullptr;   // not owned; cleared by Notification
    // The bound editor; nullptr while unbound. Not owned; cleared with FColumn and
    // FOnEndEdit by Notification when the editor is destroyed. Set through
    // BindInplaceEdit, which watches the editor.
    TcwfInplaceEdit* FInplaceEdit = nullptr;
    // Fired by DoEndEdit; the bound editor's TemplateEndEditEvent. Not published.
    vcl::TNotifyEvent FOnEndEdit;
    TcwfGetEditValueEvent FOnGetValue;
    TcwfSetEditValueEvent FOnSetValue;

private:
    // FInplaceEdit seen as a component: what removal notices name. Both are set
    // and cleared together (FInplaceEdit's class is not known in this header).
    vcl::TComponent* FInplaceEditComponent = nullptr;
};

} // namespace cwf
