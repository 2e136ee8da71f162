// Forms: TCustomForm / TForm (top-level windows, ActiveControl, focus bookkeeping,
// ShowModal), TScreen, TApplication (message loop, MessageBox, exceptions, the
// hint machinery) and THintWindow. (File map: Controls.h.)
//
// Hints, as TApplication runs them:
//   mouse moves over control C (TControl::WndProc -> HintMouseMessage)
//     C differs from the last hint control, or the mouse left the last CursorRect:
//       hide a shown hint; start the pause (HintPause, or HintShortPause right after a
//       hint was up)
//   the pause ends (WM_TIMER on the application's window) -> ActivateHint:
//       THintInfo{HintControl = C, CursorPos (C's client), CursorRect = C's client rect,
//       HintStr = C's Hint up to '|', HintPos under the cursor, HintMaxWidth, ...}
//       C->Perform(CM_HINTSHOW, 0, &info); Result 0 and a non-empty HintStr show the hint
//       window; CursorRect is remembered either way, so a refused hint is asked again
//       only after the mouse leaves that rectangle
//   shown hint: hidden when the mouse leaves CursorRect (checked on every move and by a
//       watch timer), after HideTimeout (HintHidePause), on a button or key press, or
//       when C is hidden, disabled or destroyed.
#pragma once

#include <memory>
#include <vector>

#include "vcl/controls/Controls.h"

namespace vcl {

class THintWindow;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// What a modal form answers (ShowModal): the Win32 IDOK ... IDNO values.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = IDOK;
inline constexpr TModalResult mrCancel = IDCANCEL;
inline constexpr TModalResult mrAbort = IDABORT;
inline constexpr TModalResult mrRetry = IDRETRY;
inline constexpr TModalResult mrIgnore = IDIGNORE;
inline constexpr TModalResult mrYes = IDYES;
inline constexpr TModalResult mrNo = IDNO;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter,
                 poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
extern const TEnumInfo TPositionInfo;

// ---------------------------------------------------------------------------
// TCustomForm
// ---------------------------------------------------------------------------

class TCustomForm : public TWinControl {
    VCL_DECLARE_CLASS(TCustomForm, TWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void BeforeDestruction() override;

    // The control that has (or gets, when the form is activated) the focus; nullptr: none.
    // Setting it raises EInvalidOperation "Cannot focus a disabled or invisible window"
    // for a control that cannot take the focus.
    TWinControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* Control);
    // Makes Control active and, when the form shows, gives it the window focus.
    void FocusControl(TWinControl* Control);
    // Control is going away or hidden: the active control is dropped when it lies inside.
    void DefocusControl(TControl* Control);
    // Called from WM_SETFOCUS: Enter/Exit notices; false when focusing was refused.
    bool SetFocusedControl(TWinControl* Control);
    TWinControl* GetFocusedControl() const { return FFocusedControl; }
    // A mouse button went down on Sender: the active control gets CM_CANCELMODE
    // (LParam: Sender) so it can close a drop-down the press was not meant for.
    void SendCancelMode(TControl* Sender);
    bool GetActive() const { return FActive; }
    // The designer that sees the messages of the form's designed controls;
    // nullptr: none (not owned).
    IDesignerHook* GetDesigner() const { return FDesigner; }
    void SetDesigner(IDesignerHook* Value) { FDesigner = Value; }

    bool GetKeyPreview() const { return FKeyPreview; } void SetKeyPreview(bool V) { FKeyPreview = V; }
    TFormBorderStyle GetBorderStyle() const { return FBorderStyle; } void SetBorderStyle(TFormBorderStyle Value);
    TPosition GetPosition() const { return FPosition; } void SetPosition(TPosition V) { FPosition = V; }
    TNotifyEvent GetOnCreate() const { return FOnCreate; } void SetOnCreate(TNotifyEvent V) { FOnCreate = std::move(V); }
    TNotifyEvent GetOnShow() const { return FOnShow; } void SetOnShow(TNotifyEvent V) { FOnShow = std::move(V); }
    TNotifyEvent GetOnHide() const { return FOnHide; } void SetOnHide(TNotifyEvent V) { FOnHide = std::move(V); }
    TCloseEvent GetOnClose() const { return FOnClose; } void SetOnClose(TCloseEvent V) { FOnClose = std::move(V); }
    TNotifyEvent GetOnActivate() const { return FOnActivate; } void SetOnActivate(TNotifyEvent V) { FOnActivate = std::move(V); }

    // Shows the form and activates it (the active control gets the focus).
    void Show();
    // Visible as form files set it: while loading it is kept until Loaded, so
    // the form shows once its controls exist.
    void SetVisibleFromFile(bool Value);
    void Close();
    void Release();

    // ---- modal use ----
    // Shows the form with every other form disabled and handles messages until
    // ModalResult is set (a button, Close: mrCancel), then hides it and gives the
    // activation back. When no more input can come (a headless host with nothing
    // left to play, or WM_QUIT) the answer is ModalInputEnded's.
    TModalResult ShowModal();
    bool IsModal() const { return FModal; }
    // Scaled: a form read from a file designed at another PixelsPerInch than the
    // screen's is scaled to the screen when loaded (96 when the file gives none).
    int GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { if (Value > 0) FPixelsPerInch = Value; }
    bool GetScaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    using TWinControl::DoKeyDown;
    using TWinControl::DoKeyPress;
    using TWinControl::DoKeyUp;
    bool Showing() const override;
    // Form files: the owned components without a parent first, then the controls.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Loaded() override;
    void ChangeScale(int M, int D) override;
    void Dispatch(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;
    void CMShowingChanged(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void CMVisibleChanged(TMessage& Message) override;
    virtual void WMActivate(TMessage& Message);
    virtual void WMClose(TMessage& Message);
    virtual void Activate();
    virtual void Deactivate();
    void SetWindowFocus();
    // The modal loop ran out of input: the answer to take (mrCancel here).
    virtual TModalResult ModalInputEnded();

    TWinControl* FActiveControl = nullptr;   // not owned; a descendant; cleared by DefocusControl
    TWinControl* FFocusedControl = nullptr;  // not owned; the control whose window has the focus
    IDesignerHook* FDesigner = nullptr;     // not owned
    bool FActive = false;
    bool FKeyPreview = false;
    bool FVisibleWhenLoaded = false;   // Visible = True read while loading; applied by Loaded
    int FPixelsPerInch = 96;           // the density its pixel values are at (the screen's once scaled)
    bool FScaled = true;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    bool FModal = false;                     // inside ShowModal
    TModalResult FModalResult = mrNone;      // set to end ShowModal
    TNotifyEvent FOnCreate, FOnShow, FOnHide, FOnActivate, FOnDeactivate;
    TCloseEvent FOnClose;
};

class TForm : public TCustomForm {
    VCL_DECLARE_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// ---------------------------------------------------------------------------
// TScreen
// ---------------------------------------------------------------------------

class TScreen : public TComponent {
    VCL_DECLARE_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    int GetWidth() const;            // pixels (the host's screen)
    int GetHeight() const;
    int GetPixelsPerInch() const { return GetScreenPixelsPerInch(); }
    // A cursor for the whole application (crDefault: each control's own).
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    HCURSOR GetCursors(TCursor Index) const { return CursorFromShape(Index); }
    TCustomForm* GetActiveForm() const;
    TWinControl* GetActiveControl() const;
    int GetFormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* GetForms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }
    TFont* GetHintFont() const { return FHintFont.get(); }
    // The input method and keyboard layout defaults (no IME on this platform).
    const TImeName& GetDefaultIme() const { return FDefaultIme; }
    uintptr_t GetDefaultKbLayout() const { return 0; }

    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);

private:
    TCursor FCursor = crDefault;
    std::vector<TCustomForm*> FForms;   // not owned; every form alive, creation order
    std::unique_ptr<TFont> FHintFont;
    TImeName FDefaultIme;
};

// ---------------------------------------------------------------------------
// THintWindow
// ---------------------------------------------------------------------------

// TApplication's hints wrap at the screen's width divided by this.
constexpr int HintWidthFraction = 2;

class THintWindow : public TCustomControl {
    VCL_DECLARE_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);
    // The size a hint needs: text wrapped at MaxWidth (at most the screen's
    // width; words longer than a line are broken), plus the border and margins,
    // at most the screen's height (Left/Top are 0). The text is ShownText(AHint).
    virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
    // Shows ShownText(AHint) at Rect (screen coordinates) above every window,
    // without activating.
    virtual void ActivateHint(TRect Rect, const String& AHint);
    // AHint cut after MaxHintChars characters, with an ellipsis.
    static String ShownText(const String& AHint);
    static constexpr int MaxHintChars = 1000;
    // Hides the hint window.
    void ReleaseHandle();
    bool IsHintShown() const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& Message) override;
};

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------

using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TApplication : public TComponent {
    VCL_DECLARE_CLASS(TApplication, TComponent)
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Processes queued messages until the queue is empty (paints and due timers too).
    void ProcessMessages();
    // Waits for and handles one message; false when none will come (headless host) or
    // WM_QUIT arrived.
    bool HandleMessage();
    // Handles messages until Terminate (or WM_QUIT, or no more input on a headless host).
    void Run();
    void Terminate();
    bool GetTerminated() const { return FTerminated; }
    // A message box of this window system (Dialogs.h), modal over the active
    // form; returns IDOK, IDYES, ... Flags: MB_* buttons, icon and MB_DEFBUTTONn.
    int MessageBox(const String& Text, const String& Caption, UINT Flags);
    // The window title of message boxes without a caption of their own.
    const String& GetTitle() const { return FTitle; } void SetTitle(const String& V) { FTitle = V; }

    // ---- errors ----
    // An exception escaped an event: OnException when assigned, else ShowException.
    void HandleException(TObject* Sender, const std::exception& E);
    // The exception's message in an error box.
    void ShowException(const std::exception& E);
    TExceptionEvent GetOnException() const { return FOnException; } void SetOnException(TExceptionEvent V) { FOnException = std::move(V); }
    TCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCustomForm* Form) { FMainForm = Form; }

    // ---- hints ----
    bool GetShowHint() const { return FShowHint; }   void SetShowHint(bool Value);
    int GetHintPause() const { return FHintPause; }   void SetHintPause(int V) { FHintPause = std::max(V, 0); }
    int GetHintShortPause() const { return FHintShortPause; } void SetHintShortPause(int V) { FHintShortPause = std::max(V, 0); }
    int GetHintHidePause() const { return FHintHidePause; } void SetHintHidePause(int V) { FHintHidePause = std::max(V, 0); }
    TColor GetHintColor() const { return FHintColor; } void SetHintColor(TColor V) { FHintColor = V; }
    TShowHintEvent GetOnShowHint() const { return FOnShowHint; } void SetOnShowHint(TShowHintEvent V) { FOnShowHint = std::move(V); }
    // The hint window (created on first use; owned by the application). A hint
    // whose THintInfo names another THintWindow class gets a window of that class.
    THintWindow* GetHintWindow(TClass WindowClass = nullptr);
    bool IsHintShown() const;
    TControl* GetHintControl() const { return FHintControl; }
    // The shown hint's text (empty when none).
    const String& GetCurrentHint() const { return FCurrentHint; }
    // Takes a shown hint down and forgets the hint control.
    void CancelHint();
    // Shows the hint for the control under the cursor now (what the pause's end does).
    void ActivateHint(TPoint CursorPos);
    void HideHint();

    // Called by controls (TControl::WndProc and friends).
    void HintMouseMessage(TControl* Control, TMessage& Message);
    void ControlHidden(TControl* Control);
    // The mouse left Window's client area (WM_MOUSELEAVE).
    void MouseLeftWindow(TWinControl* Window);
    void ControlDestroyed(TControl* Control);

private:
    void EnsureHandle();
    void AppWndProc(TMessage& Message);
    void StartHintTimer(int Interval);
    void StopHintTimer();
    bool ControlShowsHints(TControl* Control) const;

    // Timer identifiers on the application window.
    static constexpr uintptr_t kHintPauseTimer = 1;   // the pause before a hint shows
    static constexpr uintptr_t kHintHideTimer = 2;    // HideTimeout of a shown hint
    static constexpr uintptr_t kHintWatchTimer = 3;   // checks the cursor while a hint shows
    static constexpr UINT kHintWatchInterval = 100;   // ms

    HWND FHandle = 0;                 // hidden utility window that receives the hint timers
    bool FTerminated = false;
    TCustomForm* FMainForm = nullptr; // not owned
    String FTitle;
    TExceptionEvent FOnException;
    bool FShowHint = true;
    int FHintPause = 500;             // ms
    int FHintShortPause = 50;         // ms
    int FHintHidePause = 2500;        // ms
    TColor FHintColor = clInfoBk;
    TShowHintEvent FOnShowHint;
    THintWindow* FHintWindow = nullptr;   // owned (component of the application); of FHintWindowClass
    TClass FHintWindowClass = nullptr;    // the class FHintWindow was made from
    TControl* FHintControl = nullptr;     // not owned; the control the pause runs for
    TControl* FMouseControl = nullptr;    // not owned; the control under the mouse
    bool FHintActive = false;             // a hint window shows
    bool FHintPending = false;            // the pause timer runs
    bool FHintWasActive = false;          // the last hint was taken down by moving on
    TRect FHintCursorRect;                // screen coordinates; valid when FHintRectValid
    bool FHintRectValid = false;
    String FCurrentHint;
};

// The process's application and screen objects (created at start-up, never null
// while controls exist).
extern TApplication* Application;
extern TScreen* Screen;

// The part of a hint before '|' (the short hint) and after it (the long one).
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

// Registers every control class of this layer for form files (idempotent).
void RegisterControlsClasses();

} // namespace vcl
