// Buttons: TSpeedButton — a button without a window (painted and fed mouse input by
// its parent), with an optional latched Down state in a group.
// (File map: Controls.h. SpeedButton.cpp.)
//
// States while the mouse works it:
//   up --left press--> pressed (drawn down, FDragging)
//   pressed --mouse leaves--> drawn up (still FDragging) --comes back--> drawn down
//   release inside -> Click (and, with GroupIndex, Down toggles / latches); outside -> nothing
#pragma once

#include "vcl/controls/Controls.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TGraphicControl {
    VCL_DECLARE_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);

    // Pixels from the left edge to the caption; -1 centres it.
    int GetMargin() const { return FMargin; }        void SetMargin(int Value);
    int GetSpacing() const { return FSpacing; }      void SetSpacing(int Value);
    TButtonLayout GetLayout() const { return FLayout; } void SetLayout(TButtonLayout Value);
    // Buttons with the same non-zero GroupIndex on one parent latch exclusively.
    int GetGroupIndex() const { return FGroupIndex; } void SetGroupIndex(int Value);
    bool GetDown() const { return FDown; }           void SetDown(bool Value);
    bool GetAllowAllUp() const { return FAllowAllUp; } void SetAllowAllUp(bool Value);
    bool GetFlat() const { return FFlat; }           void SetFlat(bool Value);
    // The look it is drawn with now (bsDown while held over, bsExclusive while latched).
    TButtonState GetState() const { return FState; }
    // Presses the button from code (as a click).
    void Click() override;
    // Draws the button pressed (True) or up again (False) from code, as a held
    // mouse press does, for a key that stands for the button; a latched, held
    // or disabled button keeps its look.
    void ShowPressed(bool Value);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMCancelMode(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;

private:
    void UpdateExclusive();
    void SetState(TButtonState Value);

    int FMargin = -1;
    int FSpacing = 4;
    TButtonLayout FLayout = blGlyphLeft;
    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    bool FDragging = false;       // the left button went down on it and is still held
    bool FMouseInControl = false;
    TButtonState FState = bsUp;
};

// Sent to the siblings of a button that latched Down (WParam: group index,
// LParam: the button); they release.
inline constexpr UINT CM_BUTTONPRESSED_GROUP = CM_BUTTONPRESSED;

} // namespace vcl
