// DesignSurface: the mouse and keys on a form in design state — selection
// with grab handles, moving and sizing controls, placing a palette class,
// non-visual components as icons, the context menu of the component editor's
// verbs, Delete. (File map of the folder: see DesignIntf.h.)
//
// A press on a designed control asks it first (CM_DESIGNHITTEST): when it
// takes the point (a grid's title or sizing line) the press, the moves and
// the release go to the control as at run time; otherwise the surface selects
// and drags. Every gesture is bracketed by OnGesture(true/false), so the form
// is recorded once per gesture, whatever the control changed.
//
//   idle --press on a control--> moving (the selection follows the mouse)
//   idle --press on a grab handle--> sizing (that control's edge follows)
//   idle --press the control takes--> passing (messages go to the control)
//   any --release--> idle (OnGesture(false))
//   placing (SetPlacing) --press on the form--> a new component there, idle
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "vcl/controls/Forms.h"
#include "vcl/controls/Menus.h"
#include "vcl/designer/CompEdits.h"
#include "vcl/designer/FormDesigner.h"

namespace vcl {

class TGrabHandle;
class TComponentIcon;

class TDesignSurface : public IDesignerHook {
public:
    // Becomes Form's designer (Form is Designer's root); neither is owned,
    // both outlive the surface.
    TDesignSurface(TFormDesigner* Designer, TCustomForm* Form);
    ~TDesignSurface() override;
    TDesignSurface(const TDesignSurface&) = delete;
    TDesignSurface& operator=(const TDesignSurface&) = delete;

    // The class the next press on the form creates (nullptr: select).
    void SetPlacing(TClass AClass) { FPlacing = AClass; }
    TClass GetPlacing() const { return FPlacing; }
    // Handles and icons follow the selection and the form's components.
    void Update();
    bool IsDesignMsg(TControl* Sender, TMessage& Message) override;

    // Where a non-visual component's icon is (form client pixels).
    TPoint IconPos(TComponent* Component) const;
    void SetIconPos(TComponent* Component, TPoint Pos);
    // The grab handles shown (8 per selected control), for tests.
    int GetHandleCount() const { return FShownHandles; }
    TPopupMenu* GetContextMenu() const { return FMenu.get(); }

    std::function<void(bool Starts)> OnGesture;      // a change may start / has ended
    std::function<void(TComponent*)> OnCreated;      // placed, before the gesture ends
    std::function<void()> OnPlaced;                  // placing is over
    std::function<bool(TComponent*)> IsFixed;        // never deleted
    std::function<void(WORD Key, TShiftState Shift)> OnKey;   // keys the surface leaves

    // Called by the handles and icons.
    void BeginSize(int Edge, TControl* Target, TPoint Screen);
    void BeginIconDrag(TComponent* Component, TPoint Screen, bool Toggle);
    void DragTo(TPoint Screen);
    void EndDrag();
    void ShowContextMenu(TComponent* Component, TPoint Screen);

private:
    enum class TMode { Idle, Moving, Sizing, Icon, Passing };
    struct Start {
        TControl* Control;
        TRect Bounds;
    };
    bool MouseMessage(TControl* Sender, TMessage& Message);
    bool KeyMessage(TMessage& Message);
    void Press(TControl* Sender, TPoint Client, TPoint Screen, TShiftState Shift);
    void Place(TPoint Screen);
    void Pass(TControl* Sender, TMessage& Message);
    void BeginGesture();
    void EndGesture();
    void Select(TComponent* Component, bool Toggle);
    void DeleteSelection();
    TComponent* Designed(TControl* Sender) const;
    TPoint FormPoint(TPoint Screen) const;
    std::vector<TControl*> SelectedControls() const;

    TFormDesigner* FDesigner;
    TCustomForm* FForm;
    TClass FPlacing = nullptr;
    TMode FMode = TMode::Idle;
    TControl* FPassTarget = nullptr;
    bool FForwarding = false;
    int FEdge = 0;
    TPoint FDown;
    std::vector<Start> FStarts;
    TComponent* FIconTarget = nullptr;
    TPoint FIconStart;
    bool FGesture = false;
    std::vector<std::unique_ptr<TGrabHandle>> FHandles;   // shown: the first FShownHandles
    int FShownHandles = 0;
    std::vector<std::unique_ptr<TComponentIcon>> FIcons;
    std::map<String, TPoint> FIconPos;   // by component name (names survive a reload)
    std::unique_ptr<TPopupMenu> FMenu;
    std::unique_ptr<TComponentEditor> FMenuEditor;
};

} // namespace vcl
