// DragDrop.cpp: dragging and docking between controls, and the context menu.
//
// One drag runs at a time in the process (the state below). Its life:
//
//   idle --BeginDrag / dmAutomatic left press--> armed   OnStartDrag|OnStartDock,
//                                                          mouse captured by the source
//   armed --mouse moved Threshold px (or Immediate)--> moving
//   moving --each move--> the control under the mouse gets DragOver:
//                         dsDragLeave to the old one, dsDragEnter / dsDragMove
//   armed|moving --left release--> done(drop)  DragDrop on an accepting target
//   armed|moving --right press, Escape (to any control), cancel mode, the
//                  capture taken by another window, EndDrag(false)--> done(cancel)
//   done: the target is told dsDragLeave when it gets no drop; then
//         OnEndDrag|OnEndDock(target or nullptr) on the source; back to idle.
//
// A control that is freed during a drag is forgotten: a freed source ends the
// drag without events, a freed target stops being the target.
//
// Calls in: TControl::WndProc (every message, first), BeginDrag/EndDrag, the
// control destructors (ForgetDragControl). Calls out: FindDragTarget, the
// capture (SetCaptureControl), the cursor, the controls' drag virtuals.
#include "vcl/controls/Controls.h"

#include <cstdlib>

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/Menus.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

namespace {

constexpr int DefaultDragThreshold = 5;   // pixels, VCL's Mouse.DragThreshold

struct DragStateData {
    TControl* Source = nullptr;     // the dragged control; nullptr = idle
    TDragObject* Object = nullptr;  // the drag object (valid while Source is set)
    bool OwnsObject = false;        // made here (else a start handler's own)
    TDragKind Kind = dkDrag;
    bool Moving = false;            // past the threshold: targets are told
    int Threshold = DefaultDragThreshold;
    TPoint StartPos;                // screen
    TControl* Target = nullptr;     // last control told of the drag; nullptr none
    bool Accepted = false;          // Target's last answer
    bool TakingCapture = false;     // Begin moves the capture to the source
};

DragStateData gDrag;
// The source of a drag whose end is being reported; nullptr once it is freed
// (a drop handler may free it) or when no end is being reported.
TControl* gEndingSource = nullptr;

// What DragOver and DragDrop receive as Source: the control for a drag object
// made here, else the handler's own object.
TObject* SourceArgument() {
    if (gDrag.OwnsObject) return gDrag.Source;
    return gDrag.Object;
}

TPoint ScreenToClientOf(TControl* C, TPoint P) { return C->ScreenToClient(P); }

}  // namespace

namespace detail {

TControl* DragManager::Source() { return gDrag.Source; }

void DragManager::Begin(TControl* Source, bool Immediate, int Threshold) {
    if (gDrag.Source || !Source) return;
    gDrag = DragStateData{};
    gDrag.Kind = Source->FDragKind;
    gDrag.Threshold = Threshold < 0 ? DefaultDragThreshold : Threshold;
    GetCursorPos(gDrag.StartPos);
    // The start handler may give its own object; it stays the handler's.
    TDragObject* object = nullptr;
    if (gDrag.Kind == dkDock) {
        TDragDockObject* dock = nullptr;
        Source->DoStartDock(dock);
        object = dock;
    } else {
        Source->DoStartDrag(object);
    }
    gDrag.OwnsObject = object == nullptr;
    if (!object) object = gDrag.Kind == dkDock ? new TDragDockObject() : new TDragObject();
    object->FControl = Source;
    object->FDragPos = gDrag.StartPos;
    gDrag.Object = object;
    gDrag.Source = Source;
    // A press the source is still handling (BeginDrag from OnMouseDown)
    // becomes the drag: its release will not reach the source as a click.
    Source->FControlState -= csClicked;
    Source->FControlState -= csLButtonDown;
    gDrag.TakingCapture = true;
    SetCaptureControl(Source);
    gDrag.TakingCapture = false;
    // Without the mouse (no window to capture it: a control off its form) the
    // drag could never end by itself, and it would block every other one.
    if (GetCaptureControl() != Source) {
        Done(false);
        return;
    }
    if (Immediate) {
        gDrag.Moving = true;
        MoveTo(gDrag.StartPos);
    }
}

void DragManager::MoveTo(TPoint ScreenPos) {
    if (!gDrag.Source) return;
    if (!gDrag.Moving) {
        if (std::abs(ScreenPos.X - gDrag.StartPos.X) < gDrag.Threshold &&
            std::abs(ScreenPos.Y - gDrag.StartPos.Y) < gDrag.Threshold)
            return;
        gDrag.Moving = true;
    }
    gDrag.Object->FDragPos = ScreenPos;
    TControl* target = FindDragTarget(ScreenPos, false);
    TObject* source = SourceArgument();
    if (target != gDrag.Target) {
        if (TControl* old = gDrag.Target) {
            gDrag.Target = nullptr;
            gDrag.Accepted = false;
            const TPoint p = ScreenToClientOf(old, ScreenPos);
            bool ignored = false;
            old->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
            if (!gDrag.Source) return;   // a handler ended the drag
        }
        gDrag.Target = target;
        gDrag.Object->FDragTarget = target;
        if (target) {
            const TPoint p = ScreenToClientOf(target, ScreenPos);
            bool accept = false;
            target->DragOver(source, p.X, p.Y, dsDragEnter, accept);
            if (!gDrag.Source) return;
            gDrag.Accepted = gDrag.Target == target && accept;
        }
    } else if (target) {
        const TPoint p = ScreenToClientOf(target, ScreenPos);
        bool accept = false;
        target->DragOver(source, p.X, p.Y, dsDragMove, accept);
        if (!gDrag.Source) return;
        gDrag.Accepted = gDrag.Target == target && accept;
    }
    SetCursor(CursorFromShape(gDrag.Accepted ? gDrag.Source->FDragCursor : crNoDrop));
}

void DragManager::Done(bool Drop) {
    if (!gDrag.Source) return;
    // Back to idle first: the handlers below may start the next drag.
    const DragStateData drag = gDrag;
    gDrag = DragStateData{};
    if (GetCaptureControl() == drag.Source) SetCaptureControl(nullptr);
    std::unique_ptr<TDragObject> owned(drag.OwnsObject ? drag.Object : nullptr);
    TObject* source = drag.OwnsObject ? static_cast<TObject*>(drag.Source) : drag.Object;
    const TPoint pos = drag.Object->FDragPos;
    TControl* target = drag.Moving && drag.Accepted && Drop ? drag.Target : nullptr;
    TPoint targetPos{0, 0};
    gEndingSource = drag.Source;
    auto ended = ScopeExit([] { gEndingSource = nullptr; });
    if (target) {
        targetPos = ScreenToClientOf(target, pos);
        drag.Object->FDropped = true;
        target->DragDrop(source, targetPos.X, targetPos.Y);
    } else if (drag.Target) {
        const TPoint p = ScreenToClientOf(drag.Target, pos);
        bool ignored = false;
        drag.Target->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
    }
    if (!gEndingSource) return;   // the handler freed the source: nobody to tell
    drag.Object->FDragTarget = target;
    if (drag.Kind == dkDock) drag.Source->DoEndDock(target, targetPos.X, targetPos.Y);
    else drag.Source->DoEndDrag(target, targetPos.X, targetPos.Y);
}

bool DragManager::Message(TControl* Control, TMessage& Message) {
    // Escape cancels the drag whichever control has the focus.
    if (gDrag.Source && Message.Msg == WM_KEYDOWN && LOWORD(Message.WParam) == VK_ESCAPE) {
        Done(false);
        return true;
    }
    // Another window took the mouse (a popup, a message box): the drag ends.
    if (gDrag.Source && Message.Msg == WM_CAPTURECHANGED && !gDrag.TakingCapture) {
        auto* holder = dynamic_cast<TWinControl*>(gDrag.Source);
        if (!holder) holder = gDrag.Source->GetParent();
        if (Control == holder && holder->HandleAllocated() &&
            static_cast<HWND>(Message.LParam) != holder->GetHandle())
            Done(false);
        return false;
    }
    if (gDrag.Source != Control) {
        const bool leftPress = Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK;
        if (!leftPress || gDrag.Source || Control->FDragMode != dmAutomatic ||
            Control->GetComponentState().Contains(csDesigning))
            return false;
        Begin(Control, false, -1);
        return true;
    }
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        MoveTo(Control->ClientToScreen(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))));
        return true;
    case WM_LBUTTONUP:
        MoveTo(Control->ClientToScreen(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam))));
        Done(true);
        return true;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_RBUTTONUP:
        return true;
    case WM_RBUTTONDOWN: case WM_CANCELMODE:
        Done(false);
        return true;
    default:
        return false;
    }
}

void ForgetDragControl(TControl* Control) { DragManager::Forget(Control); }

void DragManager::Forget(TControl* Control) {
    if (gEndingSource == Control) gEndingSource = nullptr;
    if (gDrag.Source == Control) {
        if (GetCaptureControl() == Control) SetCaptureControl(nullptr);
        if (gDrag.OwnsObject) {
            delete gDrag.Object;
        } else {
            gDrag.Object->FControl = nullptr;   // the handler's object outlives the source
            gDrag.Object->FDragTarget = nullptr;
        }
        gDrag = DragStateData{};
        return;
    }
    if (gDrag.Source && gDrag.Target == Control) {
        gDrag.Target = nullptr;
        gDrag.Accepted = false;
        gDrag.Object->FDragTarget = nullptr;
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TControl: dragging
// ---------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) { detail::DragManager::Begin(this, Immediate, Threshold); }

void TControl::EndDrag(bool Drop) {
    if (Dragging()) detail::DragManager::Done(Drop);
}

bool TControl::Dragging() const { return detail::DragManager::Source() == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (FOnDragOver) {
        Accept = true;
        FOnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (FOnDragDrop) FOnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (FOnStartDrag) FOnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (FOnEndDrag) FOnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
    if (FOnStartDock) FOnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    if (FOnEndDock) FOnEndDock(this, Target, X, Y);
}

// ---------------------------------------------------------------------------
// TControl: the context menu
// ---------------------------------------------------------------------------

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (Value == FPopupMenu) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::WMContextMenu(TMessage& Message) {
    if (!FPopupMenu || !FPopupMenu->GetAutoPopup() || GetComponentState().Contains(csDesigning)) {
        // On to the parent: a window's DefWindowProc sends it there.
        if (dynamic_cast<TWinControl*>(this)) DefaultHandler(Message);
        else if (FParent) Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
        return;
    }
    TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    if (p.X == -1 && p.Y == -1) p = ClientToScreen(Point(GetClientWidth() / 2, GetClientHeight() / 2));
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(p.X, p.Y);
    Message.Result = 1;
}

}  // namespace vcl
