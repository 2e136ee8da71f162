// ControlsInternal.h: helpers shared by the files of vcl/controls (not public).
#pragma once

#include "vcl/controls/Controls.h"
#include "vcl/controls/ControlsPublish.h"
#include "vcl/controls/Menus.h"

namespace vcl::detail {

// A control going away: a drag it runs is cancelled without events, and it
// stops being the drag's target.
void ForgetDragControl(TControl* Control);

// The process's one drag (DragDrop.cpp). Message: true when the drag took
// Message (the control's own handling is skipped).
struct DragManager {
    static bool Message(TControl* Control, TMessage& Message);
    static void Begin(TControl* Source, bool Immediate, int Threshold);
    static void MoveTo(TPoint ScreenPos);
    static void Done(bool Drop);
    static TControl* Source();
    static void Forget(TControl* Control);
};

// A key message while a popup menu is shown goes to the menu (Menus.cpp):
// true when the menu took it.
bool PopupMenuKeyMessage(TMessage& Message);

// Drops the capture when Control (or a control inside it) holds it.
void ForgetCaptureControl(TControl* Control);
TControl* RawCaptureControl();
// Control is about to be hidden, disabled or taken off its parent: the focus
// leaves it (the form's ActiveControl is cleared when it lies inside), the
// capture is released, and a hint shown for it is taken down.
void LeaveFocusAndCapture(TControl* Control);
// A press on Sender: its form's active control gets CM_CANCELMODE(Sender).
void SendCancelMode(TControl* Sender);

// Selects Font's handle and text colour into DC for one scope.
class FontScope {
public:
    FontScope(HDC DC, TFont* Font);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
    COLORREF oldColor_;
};

// Fills R with a solid colour (system colours allowed).
void FillSolid(HDC DC, const TRect& R, TColor Color);
// Width and height of Text in Font (a screen DC when DC is nullptr).
TSize MeasureText(HDC DC, TFont* Font, std::string_view Text);

}  // namespace vcl::detail
