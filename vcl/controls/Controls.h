// Controls: TControl, TWinControl, TCustomControl, TGraphicControl and the types
// every control shares.
//
// File map (vcl/controls):
//   Controls.h ........ this header: the control classes and shared types
//     Control.cpp ..... TControl: bounds, parent, visibility, fonts/colours, mouse
//     WinControl.cpp .. TWinControl: handle life, WndProc/dispatch, focus, keys, tab order,
//                       alignment, the wheel; TCustomControl, TGraphicControl, TControlCanvas
//   Forms.h ........... TCustomForm/TForm, TScreen, TApplication, THintWindow
//     Form.cpp ........ forms, ActiveControl, focus bookkeeping, ShowModal, TScreen
//     Application.cpp . message loop, MessageBox, exceptions, hint machinery, THintWindow
//   Dialogs.h ......... message boxes as forms: TMessageForm, MessageDlg (Dialogs.cpp)
//   StdCtrls.h ........ TLabel, TCustomEdit/TEdit, TCustomListBox/TListBox, TButton
//     Label.cpp, Edit.cpp, ListBox.cpp, Button.cpp
//   Buttons.h ......... TSpeedButton (SpeedButton.cpp)
//   ComCtrls.h ........ TMonthCalendar, TMonthCalColors, notification records (MonthCal.cpp)
//   ControlsRegister.cpp  RegisterControlsClasses (the class registry entries; also
//                     run at start-up) and TForm's published properties
//   DragDrop.cpp ...... dragging and docking (BeginDrag, the drag state, DragOver/DragDrop
//                       to the control under the mouse), PopupMenu and WM_CONTEXTMENU
//   Menus.h ........... TMenuItem, TMenu, TPopupMenu (Menus.cpp)
//   ControlsInternal.h/.cpp  helpers of this folder only: capture/focus release,
//                     font selection into a DC, the shared published-property lists
//
// Message flow (one window message, start to end):
//   window system -> TWinControl::MainWndProc
//     -> WndProc (virtual)            key/mouse pre-processing: Tab and dialog keys,
//                                     graphic-child mouse routing, hint tracking
//        -> Dispatch (virtual)        message number -> virtual handler (WMPaint,
//                                     WMSetCursor, CMHintShow, ...); a subclass handles a
//                                     new message by overriding Dispatch
//           -> handler                "inherited" is the base class's handler, which ends
//                                     in DefaultHandler (DefWindowProc for windows)
//   Perform(Msg, W, L) enters at WndProc, also for controls without a window.
//
// Coordinates: a control's Left/Top are in its Parent's client coordinates (for a
// control whose window was made top-level by SetParent(Handle, 0): screen
// coordinates, read back from the window). Rectangles exclude right/bottom.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/Types.h"
#include "vcl/rtl/Events.h"
#include "vcl/rtl/Set.h"
#include "vcl/win/Messages.h"
#include "vcl/win/Paint.h"
#include "vcl/win/Windows.h"

namespace vcl {

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
namespace detail { struct DragManager; }

// ---------------------------------------------------------------------------
// Shared enumerations (fixed ordinals; form files store them by name)
// ---------------------------------------------------------------------------

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata,
                imKata, imChinese, imSHanguel, imHanguel };
using TImeName = String;
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TFormBorderStyle = TBorderStyle;

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
    csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
    csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents
};
using TControlStyle = Set<TControlStyleItem>;
enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
    csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = Set<TControlStateItem>;

// Dragging: dmAutomatic starts a drag on a left press; dkDock drags fire the
// dock events instead of the drag events (there are no dock sites here).
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
// What a DragOver call reports: the drag entered, left or moved over the control.
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

extern const TEnumInfo TAlignInfo;
extern const TEnumInfo TDragModeInfo;
extern const TEnumInfo TDragKindInfo;
// {bsNone, bsSingle}: the border of controls that have one (edits, lists, grids).
extern const TEnumInfo TControlBorderStyleInfo;
extern const TEnumInfo TAnchorKindInfo;
extern const TEnumInfo TTextLayoutInfo;
extern const TEnumInfo TBiDiModeInfo;
extern const TEnumInfo TImeModeInfo;
extern const TEnumInfo TBorderStyleInfo;
extern const TEnumInfo TMouseButtonInfo;
// Cursor idents for RTTI (crDefault ...); colour idents are graphics' ColorIdents.
extern const TIdentMapping CursorIdents;

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyPressEvent = std::function<void(TObject* Sender, Char& Key)>;

// The object a drag carries (made by the drag unless an OnStartDrag/OnStartDock
// handler gives one of its own, which then stays the handler's to free).
class TDragObject : public TObject {
public:
    // The control being dragged; not owned (nullptr once it was freed mid-drag).
    TControl* GetControl() const { return FControl; }
    // Screen coordinates of the last mouse position of the drag.
    TPoint GetDragPos() const { return FDragPos; }
    // The control under the mouse that was last told of the drag; nullptr none.
    TControl* GetDragTarget() const { return FDragTarget; }
    bool GetDropped() const { return FDropped; }

private:
    friend struct detail::DragManager;
    TControl* FControl = nullptr;
    TPoint FDragPos;
    TControl* FDragTarget = nullptr;
    bool FDropped = false;
};
class TDragDockObject : public TDragObject {};

// Source: the dragged control (or the handler's own drag object); X, Y in
// Sender's client coordinates.
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Accept comes in true; the handler clears it to refuse the drop.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
// Target nullptr (and X = Y = 0): the drag was cancelled or nobody accepted it.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;

// Shift state of a key message (Alt from the key data, Shift/Ctrl from the key state).
TShiftState KeyDataToShiftState(LPARAM KeyData);
// Shift state of a mouse message's MK_* flags (Alt from the key state).
TShiftState KeysToShiftState(WPARAM Keys);

// ---------------------------------------------------------------------------
// The hint record (CM_HINTSHOW carries a THintInfo* in LParam)
// ---------------------------------------------------------------------------

struct THintInfo {
    TControl* HintControl = nullptr;
    TClass HintWindowClass = nullptr;   // a THintWindow class
    TPoint HintPos;                     // screen: where the hint window's top-left goes
    int HintMaxWidth = 0;               // pixels
    TColor HintColor = clInfoBk;
    TRect CursorRect;                   // HintControl's client coordinates: the hint stays
                                        // up only while the mouse is inside
    TPoint CursorPos;                   // HintControl's client coordinates
    int ReshowTimeout = 0;              // ms; 0: no reshow
    int HideTimeout = 0;                // ms; the hint hides after this
    String HintStr;
    void* HintData = nullptr;
};

// ---------------------------------------------------------------------------
// TSizeConstraints
// ---------------------------------------------------------------------------

class TSizeConstraints : public TPersistent {
    VCL_DECLARE_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* Control = nullptr) : FControl(Control) {}
    // 0 = no limit. Setting a minimum above a maximum lifts the maximum.
    int GetMinWidth() const { return FMinWidth; }   void SetMinWidth(int Value);
    int GetMinHeight() const { return FMinHeight; } void SetMinHeight(int Value);
    int GetMaxWidth() const { return FMaxWidth; }   void SetMaxWidth(int Value);
    int GetMaxHeight() const { return FMaxHeight; } void SetMaxHeight(int Value);
    // Clamps a size to the limits.
    void Apply(int& Width, int& Height) const;
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

private:
    void Changed();
    TControl* FControl;   // not owned
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

// ---------------------------------------------------------------------------
// IDesignerHook
// ---------------------------------------------------------------------------

// The designer of a form in design state (TCustomForm::SetDesigner): every
// message of a designed control on that form (csDesigning) reaches it first,
// before the drag manager and the control's own handling.
class IDesignerHook {
public:
    virtual ~IDesignerHook() = default;
    // True: the designer took Message; the control never sees it.
    virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
};

// ---------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------

class TControl : public TComponent {
    VCL_DECLARE_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    // ---- parent and geometry (pixels, Parent's client coordinates) ----
    TWinControl* GetParent() const { return FParent; }
    // nullptr takes the control off its parent (a windowed control loses its window).
    virtual void SetParent(TWinControl* AParent);
    int GetLeft() const { return FLeft; }     void SetLeft(int Value);
    int GetTop() const { return FTop; }       void SetTop(int Value);
    int GetWidth() const { return FWidth; }   void SetWidth(int Value);
    int GetHeight() const { return FHeight; } void SetHeight(int Value);
    // The one place bounds change; applies Constraints, moves the window, realigns.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect GetBoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // Bounds, and a font of its own, multiplied by M / D (a form designed at D pixels
    // per inch shown at M); windowed controls scale their children first.
    virtual void ChangeScale(int M, int D);
    // (0, 0, client width, client height).
    virtual TRect GetClientRect() const;
    int GetClientWidth() const { return GetClientRect().Right; }
    int GetClientHeight() const { return GetClientRect().Bottom; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    virtual TPoint GetClientOrigin() const;          // screen position of client (0, 0)
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;
    TAlign GetAlign() const { return FAlign; }        void SetAlign(TAlign Value);
    TAnchors GetAnchors() const { return FAnchors; }  void SetAnchors(TAnchors Value);
    TSizeConstraints* GetConstraints() const { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    virtual void ConstrainedResize(int& NewWidth, int& NewHeight);

    // ---- state ----
    bool GetVisible() const { return FVisible; }      void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and on every parent (windowed controls: the window is shown).
    virtual bool Showing() const;
    virtual bool GetEnabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TControlStyle GetControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState GetControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);
    void BringToFront();
    void SendToBack();

    // ---- appearance ----
    TColor GetColor() const { return FColor; }        void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; } void SetParentColor(bool Value);
    TFont* GetFont() const { return FFont.get(); }    void SetFont(TFont* Value);
    bool GetParentFont() const { return FParentFont; } void SetParentFont(bool Value);
    bool GetCtl3D() const { return FCtl3D; }          void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return FParentCtl3D; } void SetParentCtl3D(bool Value);
    TCursor GetCursor() const { return FCursor; }     void SetCursor(TCursor Value);
    // Caption and Text are the same string (the window text).
    String GetText() const;                           void SetText(const String& Value);
    String GetCaption() const { return GetText(); }   void SetCaption(const String& Value) { SetText(Value); }

    // ---- hints ----
    const String& GetHint() const { return FHint; }   void SetHint(const String& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return FParentShowHint; } void SetParentShowHint(bool Value);

    // ---- bidirectional text ----
    TBiDiMode GetBiDiMode() const { return FBiDiMode; } void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; } void SetParentBiDiMode(bool Value);
    bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
    // True for bdRightToLeft: the control mirrors its layout.
    virtual bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    bool UseRightToLeftScrollBar() const;
    // DT_RIGHT/DT_RTLREADING adjusted for the control's BiDiMode.
    UINT DrawTextBiDiModeFlags(UINT Flags) const;

    // ---- painting ----
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }

    // ---- messages ----
    // Sends a message straight to WndProc; returns its Result.
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    // Routes a message to its handler; unknown messages go to DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // ---- events ----
    TNotifyEvent GetOnClick() const { return FOnClick; }       void SetOnClick(TNotifyEvent V) { FOnClick = std::move(V); }
    TNotifyEvent GetOnDblClick() const { return FOnDblClick; } void SetOnDblClick(TNotifyEvent V) { FOnDblClick = std::move(V); }
    TMouseEvent GetOnMouseDown() const { return FOnMouseDown; } void SetOnMouseDown(TMouseEvent V) { FOnMouseDown = std::move(V); }
    TMouseMoveEvent GetOnMouseMove() const { return FOnMouseMove; } void SetOnMouseMove(TMouseMoveEvent V) { FOnMouseMove = std::move(V); }
    TMouseEvent GetOnMouseUp() const { return FOnMouseUp; }     void SetOnMouseUp(TMouseEvent V) { FOnMouseUp = std::move(V); }
    TNotifyEvent GetOnResize() const { return FOnResize; }     void SetOnResize(TNotifyEvent V) { FOnResize = std::move(V); }

    // ---- dragging and docking (DragDrop.cpp) ----
    // One drag at a time in the process. BeginDrag fires OnStartDrag (dkDock:
    // OnStartDock) at once and captures the mouse; the controls under the
    // mouse get DragOver once it has moved Threshold pixels (-1: 5) or at once
    // when Immediate. Releasing the left button drops on a control that
    // accepted (DragDrop), then OnEndDrag (OnEndDock) fires; the right button,
    // Escape or cancel mode end the drag without a drop. Ignored while a drag runs.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends this control's drag; Drop false cancels it.
    void EndDrag(bool Drop);
    bool Dragging() const;
    TDragMode GetDragMode() const { return FDragMode; }   void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TDragKind GetDragKind() const { return FDragKind; }   void SetDragKind(TDragKind Value) { FDragKind = Value; }
    // Shown while the control under the mouse accepts the drag (else crNoDrop).
    TCursor GetDragCursor() const { return FDragCursor; } void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    // A drop on this control: fires OnDragDrop. X, Y: client coordinates.
    virtual void DragDrop(TObject* Source, int X, int Y);
    TDragDropEvent GetOnDragDrop() const { return FOnDragDrop; }   void SetOnDragDrop(TDragDropEvent V) { FOnDragDrop = std::move(V); }
    TDragOverEvent GetOnDragOver() const { return FOnDragOver; }   void SetOnDragOver(TDragOverEvent V) { FOnDragOver = std::move(V); }
    TEndDragEvent GetOnEndDrag() const { return FOnEndDrag; }      void SetOnEndDrag(TEndDragEvent V) { FOnEndDrag = std::move(V); }
    TStartDragEvent GetOnStartDrag() const { return FOnStartDrag; } void SetOnStartDrag(TStartDragEvent V) { FOnStartDrag = std::move(V); }
    TEndDragEvent GetOnEndDock() const { return FOnEndDock; }      void SetOnEndDock(TEndDragEvent V) { FOnEndDock = std::move(V); }
    TStartDockEvent GetOnStartDock() const { return FOnStartDock; } void SetOnStartDock(TStartDockEvent V) { FOnStartDock = std::move(V); }

    // ---- context menu ----
    // Not owned; cleared when the menu is freed. Shown (when its AutoPopup is
    // on) by WM_CONTEXTMENU, which a right button release asks for.
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // ---- form files ----
    // Inherited values are not written (they come from the parent again).
    bool IsFontStored() const { return !FParentFont; }
    bool IsColorStored() const { return !FParentColor; }
    bool IsShowHintStored() const { return !FParentShowHint; }
    bool IsCtl3DStored() const { return !FParentCtl3D; }
    bool IsBiDiModeStored() const { return !FParentBiDiMode; }
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void Loaded() override;

    virtual void Click();
    virtual void DblClick();

    // Win32 spellings that member names would hide inside control code.
    static HWND SetParent(HWND hWnd, HWND hWndNewParent) { return ::vcl::SetParent(hWnd, hWndNewParent); }
    static HWND GetParent(HWND hWnd) { return ::vcl::GetParent(hWnd); }
    static bool ClientToScreen(HWND hWnd, TPoint& P) { return ::vcl::ClientToScreen(hWnd, P); }
    static bool ScreenToClient(HWND hWnd, TPoint& P) { return ::vcl::ScreenToClient(hWnd, P); }

protected:
    // Mouse virtuals: X, Y in client coordinates. The defaults fire the events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void Resize();
    virtual void Changed();
    // The drag's calls on the control under the mouse and on the source.
    // DragOver: Accept starts false; with OnDragOver assigned it is set true
    // and the handler decides. X, Y: client coordinates.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DoStartDock(TDragDockObject*& DragObject);
    virtual void DoEndDock(TObject* Target, int X, int Y);
    // Repaints the control's area on its parent (graphic controls) or its window.
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    // The text getter/setter behind Caption/Text.
    virtual String GetTextValue() const { return FText; }
    virtual void SetTextValue(const String& Value);
    // A parent's font/colour/... arrived (ParentFont etc. are applied here).
    void ApplyParentFont();
    void ApplyParentColor();

    // ---- message handlers (override and call the inherited one) ----
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMLButtonUp(TMessage& Message);
    virtual void WMLButtonDblClk(TMessage& Message);
    virtual void WMRButtonDown(TMessage& Message);
    virtual void WMRButtonUp(TMessage& Message);
    virtual void WMRButtonDblClk(TMessage& Message);
    virtual void WMMButtonDown(TMessage& Message);
    virtual void WMMButtonUp(TMessage& Message);
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMCancelMode(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMParentShowHintChanged(TMessage& Message);
    virtual void CMParentCtl3DChanged(TMessage& Message);
    virtual void CMParentBiDiModeChanged(TMessage& Message);
    virtual void CMHintShow(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);
    virtual void CMHitTest(TMessage& Message);
    virtual void CMDesignHitTest(TMessage& Message);
    virtual void CMCancelMode(TMessage& Message);
    // LParam: screen position (-1, -1 from the keyboard: the client centre).
    virtual void WMContextMenu(TMessage& Message);

    // Mouse plumbing shared by the button handlers.
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);

    TWinControl* FParent = nullptr;   // not owned; the parent owns the link, not the control
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // Client size of the parent when the anchors were taken (for akRight / akBottom).
    TSize FAnchorParentSize{-1, -1};
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TCursor FCursor = crDefault;
    String FText;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState FControlState;
    int FApplyingParent = 0;   // >0 while a parent's font/colour is being copied in
    int FUpdatingBounds = 0;   // >0 while bounds are read back from the window

    TNotifyEvent FOnClick, FOnDblClick, FOnResize;
    TMouseEvent FOnMouseDown, FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TCursor FDragCursor = crDrag;
    TPopupMenu* FPopupMenu = nullptr;   // not owned; cleared by Notification
    TDragDropEvent FOnDragDrop;
    TDragOverEvent FOnDragOver;
    TEndDragEvent FOnEndDrag, FOnEndDock;
    TStartDragEvent FOnStartDrag;
    TStartDockEvent FOnStartDock;

    friend class TWinControl;
    friend struct detail::DragManager;
    friend class TApplication;
    friend class TCustomForm;
    void FontChangedHandler(TObject* Sender);
};

// The control that receives mouse messages while a button is held over a
// control without a window (its parent holds the window capture). nullptr: none.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The form a control sits on (nullptr when none); ValidParentForm raises
// EInvalidOperation "Control '<name>' has no parent window" instead.
TCustomForm* GetParentForm(const TControl* Control);
TCustomForm* ValidParentForm(const TControl* Control);
// The control whose window is hWnd (nullptr for foreign windows).
TWinControl* FindControl(HWND hWnd);
// The deepest enabled-or-not visible control at a screen point (graphic controls included).
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled);

// ---------------------------------------------------------------------------
// TCreateParams
// ---------------------------------------------------------------------------

struct TWndClassInfo {
    DWORD style = 0;                  // CS_*
    HCURSOR hCursor = 0;
    TColor hbrBackground = clNone;
};

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = 0;
    void* Param = nullptr;
    TWndClassInfo WindowClass;
    String WinClassName;
};

// ---------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------

class TWinControl : public TControl {
    VCL_DECLARE_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;

    // ---- the window ----
    // Creates the window (and its parents') when it does not exist yet.
    HWND GetHandle();
    bool HandleAllocated() const { return FHandle != 0 && IsWindow(FHandle); }
    void HandleNeeded();
    // Destroys and creates the window again (after a style change).
    void RecreateWnd();
    // The window this control's children live in (its own window).
    HWND GetParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value);
    bool Showing() const override;
    TRect GetClientRect() const override;
    TPoint GetClientOrigin() const override;

    // ---- children ----
    int GetControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    // Graphic controls first (bottom to top), then windowed ones.
    TControl* GetControls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    // The child at a client point (top first); graphic children only unless AllowWinControls.
    TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false) const;
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign() { AlignControls(nullptr); }
    // Moves a child to the top (ToFront) or bottom of its z-order list.
    void ReorderChild(TControl* Child, bool ToFront);

    // ---- focus and tab order ----
    virtual bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    bool GetTabStop() const { return FTabStop; }     void SetTabStop(bool Value);
    int GetTabOrder() const;                         void SetTabOrder(int Value);
    // Windowed descendants in tab order (depth first).
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    // The next (or previous) control after CurControl that can take the focus.
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    bool ContainsFocus() const;

    // Form files: the child controls owned by Root, in control order.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    bool IsTabOrderStored() const { return FParent != nullptr; }
    // Applies the TabOrder values read for the children (see SetTabOrder).
    void ChangeScale(int M, int D) override;
    void Loaded() override;

    // ---- input method (accepted and stored; no composition window here) ----
    TImeMode GetImeMode() const { return FImeMode; } void SetImeMode(TImeMode V) { FImeMode = V; }
    const TImeName& GetImeName() const { return FImeName; } void SetImeName(const TImeName& V) { FImeName = V; }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void WndProc(TMessage& Message) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void SetEnabled(bool Value) override;

    // Paints the graphic children over DC (client coordinates of this control);
    // First: paint only controls above it (nullptr: all).
    void PaintControls(HDC DC, TControl* First);
    // BeginPaint, PaintWindow, PaintControls, EndPaint (or just the painting when
    // Message.WParam carries a DC).
    void PaintHandler(TMessage& Message);

    TKeyEvent GetOnKeyDown() const { return FOnKeyDown; }     void SetOnKeyDown(TKeyEvent V) { FOnKeyDown = std::move(V); }
    TKeyEvent GetOnKeyUp() const { return FOnKeyUp; }         void SetOnKeyUp(TKeyEvent V) { FOnKeyUp = std::move(V); }
    TKeyPressEvent GetOnKeyPress() const { return FOnKeyPress; } void SetOnKeyPress(TKeyPressEvent V) { FOnKeyPress = std::move(V); }
    TNotifyEvent GetOnEnter() const { return FOnEnter; }      void SetOnEnter(TNotifyEvent V) { FOnEnter = std::move(V); }
    TMouseWheelEvent GetOnMouseWheel() const { return FOnMouseWheel; } void SetOnMouseWheel(TMouseWheelEvent V) { FOnMouseWheel = std::move(V); }
    TNotifyEvent GetOnExit() const { return FOnExit; }        void SetOnExit(TNotifyEvent V) { FOnExit = std::move(V); }

    // The window procedure the window system calls.
    void MainWndProc(TMessage& Message);

    static HWND SetFocus(HWND hWnd) { return ::vcl::SetFocus(hWnd); }

protected:
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    void CreateHandle();
    void DestroyHandle();
    // Adds WS_EX_RTLREADING / WS_EX_RIGHT / WS_EX_LEFTSCROLLBAR for the BiDiMode.
    void AddBiDiModeExStyle(DWORD& ExStyle) const;
    // Shows or hides the window to match Visible and the parents (creating it on show).
    void UpdateShowing();
    virtual void UpdateControlState();
    // Lays out aligned and anchored children inside the client area.
    virtual void AlignControls(TControl* AControl);
    // Reads the window's rectangle back into Left/Top/Width/Height.
    void UpdateBounds();
    // Paints the client area (the default does nothing; TCustomControl calls Paint).
    virtual void PaintWindow(HDC DC);
    // Key virtuals. Key is a VK_* code (set it to 0 to consume the key) / a character.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(Char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    // The mouse wheel (WM_MOUSEWHEEL): WheelDelta in WHEEL_DELTA units per notch,
    // positive away from the user; MousePos in screen coordinates. OnMouseWheel
    // first; then each whole notch (parts of one add up) calls DoMouseWheelDown
    // or DoMouseWheelUp. False: not used here, the parent gets the message.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    // True when the key was consumed by the form's key preview or the events.
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    // Sends a child's WM_COMMAND / WM_NOTIFY back to it as CN_COMMAND / CN_NOTIFY.
    bool ReflectNotification(TMessage& Message);

    // ---- message handlers ----
    virtual void WMPaint(TMessage& Message);
    virtual void WMEraseBkgnd(TMessage& Message);
    virtual void WMSetCursor(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMSysKeyDown(TMessage& Message);
    virtual void WMSysKeyUp(TMessage& Message);
    virtual void WMSysChar(TMessage& Message);
    virtual void WMSize(TMessage& Message);
    virtual void WMMove(TMessage& Message);
    virtual void WMWindowPosChanged(TMessage& Message);
    virtual void WMCommand(TMessage& Message);
    virtual void WMNotify(TMessage& Message);
    virtual void WMTimer(TMessage& Message);
    virtual void WMHScroll(TMessage& Message);
    virtual void WMVScroll(TMessage& Message);
    virtual void WMGetDlgCode(TMessage& Message);
    virtual void WMNCHitTest(TMessage& Message);
    virtual void WMNCDestroy(TMessage& Message);
    virtual void WMCaptureChanged(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void CNCommand(TMessage& Message);
    virtual void CNNotify(TMessage& Message);
    virtual void CNKeyDown(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    virtual void CMShowingChanged(TMessage& Message);
    virtual void CMDialogKey(TMessage& Message);
    virtual void CMDialogChar(TMessage& Message);
    virtual void CMChildKey(TMessage& Message);
    virtual void CMWantSpecialKey(TMessage& Message);
    void CMEnabledChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;

    String GetTextValue() const override;
    void SetTextValue(const String& Value) override;

    HWND FHandle = 0;          // 0 until CreateHandle; cleared by WM_NCDESTROY
    HWND FParentWindow = 0;    // a foreign parent window (no Parent control), or 0
    bool FShowing = false;     // the window exists and WS_VISIBLE matches Visible and the parents
    bool FTabStop = false;
    TImeMode FImeMode = imDontCare;
    TImeName FImeName;
    int FAlignLevel = 0;       // >0 while DisableAlign is in force
    int FRecreating = 0;
    std::vector<TControl*> FControls;       // graphic children, bottom first (not owned)
    std::vector<TWinControl*> FWinControls; // windowed children, bottom first (not owned)
    std::vector<TWinControl*> FTabList;     // windowed children, tab order; TabOrder = index
    int FLoadedTabOrder = -1;               // TabOrder read while loading, applied by the parent's Loaded; -1 none
    TKeyEvent FOnKeyDown, FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
    TNotifyEvent FOnEnter, FOnExit;
    TMouseWheelEvent FOnMouseWheel;
    int FWheelAccumulator = 0;   // WHEEL_DELTA units not yet a whole notch
    bool FWheelTaken = false;    // the last whole notch was used here

    friend class TControl;
    friend class TCustomForm;
    friend class TApplication;

private:
    void DoDialogKeyPreview(TMessage& Message, bool& Handled);
    void RouteMouseToGraphicChild(TMessage& Message, bool& Handled);
};

// ---------------------------------------------------------------------------
// Canvases bound to a control
// ---------------------------------------------------------------------------

// A canvas that draws on a control: during painting its Handle is the paint DC;
// outside painting, using it gets a DC on the control's window (released by FreeHandle).
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* Control) : FControl(Control) {}
    ~TControlCanvas() override;
    TControl* GetControl() const { return FControl; }
    void FreeHandle();
    // Restricts drawing to the control's bounds when it is a graphic control.
    void UpdateTextFlags() {}

protected:
    void CreateHandle() override;

private:
    TControl* FControl;    // not owned
    HDC FDeviceContext = nullptr;   // from GetDC, when the canvas made its own
    HWND FWindowHandle = 0;
};

// ---------------------------------------------------------------------------
// TCustomControl: a windowed control that paints itself through Canvas
// ---------------------------------------------------------------------------

class TCustomControl : public TWinControl {
    VCL_DECLARE_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // The canvas; during Paint its Handle is the paint DC (valid only then).
    TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
    virtual void Paint();
    void PaintWindow(HDC DC) override;
    void WMPaint(TMessage& Message) override;

    std::unique_ptr<TControlCanvas> FCanvas;
};

// ---------------------------------------------------------------------------
// TGraphicControl: no window; its parent paints it and feeds it mouse input
// ---------------------------------------------------------------------------

class TGraphicControl : public TControl {
    VCL_DECLARE_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() const { return FCanvas.get(); }

protected:
    virtual void Paint();
    void Dispatch(TMessage& Message) override;
    // WParam: the parent's DC, already offset and clipped to this control.
    virtual void WMPaint(TMessage& Message);

    std::unique_ptr<TControlCanvas> FCanvas;
};

} // namespace vcl
