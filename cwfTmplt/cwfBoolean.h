// cwfBoolean: TcwfBoolean, the cell template of boolean columns.
//
// Each cell shows one of three states, false / null / true (TcwfBoolAlias), as
// a flat check box (unchecked, greyed, checked) or as the image of Images set
// for that state. A disabled grid greys every box.
//
// Editing is a toggle to the next value of the cycle
//     AllowNull:     null -> true -> false -> null
//     otherwise:     false <-> true            (null -> true)
// on a click or a key on the current cell: the editor opening there (a click
// on the current cell, F2, Enter, a typed character), or, while the editor
// stands over the cell, a left click on it or Space. Moving into the cell with
// the editor up, or reloading it, toggles nothing. The value itself is written
// to the field (never its text, which DisplayValues may leave empty), the
// record stays in edit like after any edit (Escape cancels it, leaving the
// record posts it), and the editor closes again unless it is always shown. A
// read-only column, grid, field or dataset is never toggled, whatever the
// column's button style.
#pragma once

#include <array>
#include <cstdint>

#include "cwfTmplt/cwfTemplate.h"

namespace cwf {

enum TcwfBoolAlias : uint8_t { cwfbFalse, cwfbNull, cwfbTrue };

class TcwfBoolean : public TcwfTemplate {
    VCL_DECLARE_CLASS(TcwfBoolean, TcwfTemplate)
public:
    // DefaultDrawing False; no images; AllowNull False.
    explicit TcwfBoolean(vcl::TComponent* AOwner);

    // ---- overrides ----
    // A column with a boolean field.
    bool SuitableColumn(vcl::TColumn* Column) override;
    bool HaveControl() override { return false; }
    // The editor binds this template under every button style.
    bool EditsCellsItself() override { return true; }
    // Fills Rect, draws the state's image or check box, and the focus rectangle.
    void DrawCell(vcl::TColumn* Column, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool Highlight,
                  bool Focused) override;
    // Toggles when the editor opens on the current cell; an editor that stays
    // over the cell takes no text.
    void UpdateContents() override;
    // Space (the character) toggles and is consumed.
    void InplaceEditKeyDownPreview(vcl::WPARAM& Key, vcl::TShiftState Shift) override;
    // The editor standing over the cell shows the cell, not its text.
    void InplaceEditPaintWindow(vcl::TColumn* Column, vcl::HDC DC, const vcl::TRect& Rect) override;
    // A left press on the editor toggles.
    void InplaceEditMouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

    // ---- published properties ----
    bool GetAllowNull() const { return FNullAllowed; }
    // A change repaints the form's grids.
    void SetAllowNull(bool Value);
    // The image of a state; any negative index is no image (the check box shows).
    int GetImageIndex(TcwfBoolAlias Index) const { return FStateImages[Index]; }
    // A change repaints the form's grids.
    void SetImageIndex(TcwfBoolAlias Index, int Value);

    // ---- own operations ----
    // The state a field shows: true, else null (only with AllowNull), else false.
    TcwfBoolAlias StateOf(vcl::TField* Field) const;
    // A check box in Rect shrunk by 2 pixels; disabled: greyed whatever State.
    void DrawCheckBox(TcwfBoolAlias State, vcl::TCanvas* Canvas, const vcl::TRect& Rect, bool Enabled);
    // The next value of the cycle (Value read as a boolean, null kept apart).
    vcl::Variant InverseValue(const vcl::Variant& Value) const;
    // Shows the text form of Value (from the field's DisplayValues, "t"/"f"
    // without) in the bound editor, hidden, and tells the grid it changed.
    void SetInplaceEditText(const vcl::Variant& Value);
    // Moves the bound column's field to the next value; false when the
    // column, grid or field may not be modified (nothing changes then).
    bool Toggle();

private:
    bool FNullAllowed = false;
    std::array<int32_t, 3> FStateImages{-1, -1, -1};
};

} // namespace cwf
