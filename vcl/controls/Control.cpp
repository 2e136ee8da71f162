// Control.cpp: TControl — bounds, parent link, visibility and enabled state, the
// inherited appearance properties (font, colour, Ctl3D, hints, BiDiMode), mouse
// input and the base message handlers.
//
//   SetBounds ............ constraints -> fields -> window move (TWinControl) -> realign
//   SetParent ............ RemoveControl / InsertControl on the parents; focus and
//                          capture are given up when the control leaves a form
//   WndProc .............. hint tracking on mouse moves, then Dispatch
//   Dispatch ............. message number -> WM*/CM* handler (switch below)
//   WM*Button* ........... capture (csCaptureMouse), csClicked, MouseDown/MouseUp, Click
//   (dragging, PopupMenu and WM_CONTEXTMENU: DragDrop.cpp)
#include "vcl/controls/Controls.h"

#include "vcl/controls/ControlsInternal.h"
#include "vcl/controls/Forms.h"
#include "vcl/rtl/ScopeExit.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Shared type information
// ---------------------------------------------------------------------------

const TEnumInfo TAlignInfo{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
const TEnumInfo TAnchorKindInfo{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
const TEnumInfo TTextLayoutInfo{"TTextLayout", {"tlTop", "tlCenter", "tlBottom"}};
const TEnumInfo TBiDiModeInfo{"TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
const TEnumInfo TImeModeInfo{"TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                                          "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"}};
const TEnumInfo TBorderStyleInfo{"TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
const TEnumInfo TControlBorderStyleInfo{"TBorderStyle", {"bsNone", "bsSingle"}};
const TEnumInfo TDragModeInfo{"TDragMode", {"dmManual", "dmAutomatic"}};
const TEnumInfo TDragKindInfo{"TDragKind", {"dkDrag", "dkDock"}};
const TEnumInfo TMouseButtonInfo{"TMouseButton", {"mbLeft", "mbRight", "mbMiddle"}};

namespace {
struct CursorName { TCursor Value; const char* Name; };
constexpr CursorName kCursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"}, {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"}};
}  // namespace

const TIdentMapping CursorIdents{
    "TCursor",
    [](int64_t Value, String& Ident) {
        for (const auto& c : kCursorNames)
            if (c.Value == Value) { Ident = c.Name; return true; }
        return false;
    },
    [](std::string_view Ident, int64_t& Value) {
        for (const auto& c : kCursorNames)
            if (SameText(Ident, c.Name)) { Value = c.Value; return true; }
        return false;
    }};

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
    if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
    if ((KeyData & KF_ALTDOWN_BIT) != 0 || GetKeyState(VK_MENU) < 0) s += ssAlt;
    return s;
}

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s += ssShift;
    if (Keys & MK_CONTROL) s += ssCtrl;
    if (Keys & MK_LBUTTON) s += ssLeft;
    if (Keys & MK_RBUTTON) s += ssRight;
    if (Keys & MK_MBUTTON) s += ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s += ssAlt;
    return s;
}

// ---------------------------------------------------------------------------
// Capture of controls without a window
// ---------------------------------------------------------------------------

namespace {
TControl* gCaptureControl = nullptr;   // not owned; cleared when it goes away
}

TControl* GetCaptureControl() {
    // A capture control whose parent lost the window capture has lost it too.
    if (gCaptureControl) {
        TWinControl* holder = dynamic_cast<TWinControl*>(gCaptureControl);
        if (!holder) holder = gCaptureControl->GetParent();
        if (!holder || !holder->HandleAllocated() || ::vcl::GetCapture() != holder->GetHandle())
            gCaptureControl = nullptr;
    }
    return gCaptureControl;
}

void SetCaptureControl(TControl* Control) {
    // Cleared first: the WM_CAPTURECHANGED that ReleaseCapture sends must not find it.
    gCaptureControl = nullptr;
    ReleaseCapture();
    if (!Control) return;
    TWinControl* holder = dynamic_cast<TWinControl*>(Control);
    if (!holder) holder = Control->GetParent();
    if (!holder || !holder->HandleAllocated()) return;
    ::vcl::SetCapture(holder->GetHandle());
    gCaptureControl = Control;
}

namespace detail {
void ForgetCaptureControl(TControl* Control) {
    if (gCaptureControl && (gCaptureControl == Control ||
                            (dynamic_cast<TWinControl*>(Control) &&
                             static_cast<TWinControl*>(Control)->ContainsControl(gCaptureControl)))) {
        gCaptureControl = nullptr;
        ReleaseCapture();
    }
}
TControl* RawCaptureControl() { return gCaptureControl; }
}  // namespace detail

TCustomForm* GetParentForm(const TControl* Control) {
    const TControl* c = Control;
    while (c && c->GetParent()) c = c->GetParent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

TCustomForm* ValidParentForm(const TControl* Control) {
    TCustomForm* f = GetParentForm(Control);
    if (!f) {
        String name = Control ? Control->GetName() : String();
        throw EInvalidOperation(Format("Control '%s' has no parent window", {name}));
    }
    return f;
}

// ---------------------------------------------------------------------------
// TSizeConstraints
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TSizeConstraints) {
    P.Integer("MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    P.Integer("MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    P.Integer("MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    P.Integer("MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TSizeConstraints::SetMinWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    Changed();
}
void TSizeConstraints::SetMinHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    Changed();
}
void TSizeConstraints::SetMaxWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Changed();
}
void TSizeConstraints::SetMaxHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Changed();
}
void TSizeConstraints::Apply(int& Width, int& Height) const {
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
}
void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinWidth = s->FMinWidth; FMinHeight = s->FMinHeight;
        FMaxWidth = s->FMaxWidth; FMaxHeight = s->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}
TPersistent* TSizeConstraints::GetOwner() const { return FControl; }
void TSizeConstraints::Changed() {
    if (FControl && !FControl->GetComponentState().Contains(csLoading))
        FControl->SetBounds(FControl->GetLeft(), FControl->GetTop(), FControl->GetWidth(), FControl->GetHeight());
}

// ---------------------------------------------------------------------------
// TControl: construction and destruction
// ---------------------------------------------------------------------------

VCL_CLASS_INFO(TControl) {
    // TControl publishes nothing itself; descendants publish what they show.
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
    FFont->SetOnChange([this](TObject* Sender) { FontChangedHandler(Sender); });
}

TControl::~TControl() {
    // Plain delete path (Free runs BeforeDestruction first).
    detail::ForgetDragControl(this);
    detail::ForgetCaptureControl(this);
    if (Application) Application->ControlDestroyed(this);
    if (FParent) FParent->RemoveControl(this);
    FFont->SetOnChange(nullptr);
}

void TControl::BeforeDestruction() {
    TComponent::BeforeDestruction();
    detail::ForgetDragControl(this);
    detail::ForgetCaptureControl(this);
    if (Application) Application->ControlDestroyed(this);
    if (FParent) SetParent(nullptr);
}

// ---------------------------------------------------------------------------
// Parent and geometry
// ---------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (auto* self = dynamic_cast<TWinControl*>(this); self && AParent && self->ContainsControl(AParent))
        throw EInvalidOperation("A control cannot be the parent of one of its parents");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
void TControl::SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
void TControl::SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
void TControl::SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }

void TControl::ConstrainedResize(int& NewWidth, int& NewHeight) {
    FConstraints->Apply(NewWidth, NewHeight);
    NewWidth = std::max(NewWidth, 0);
    NewHeight = std::max(NewHeight, 0);
}

void TControl::ChangeScale(int M, int D) {
    if (M == D || M <= 0 || D <= 0) return;
    auto scale = [&](int v) { return int((int64_t(v) * M + (v < 0 ? -D : D) / 2) / D); };
    if (!FParentFont && FFont->GetHeightGiven()) FFont->SetHeight(scale(FFont->GetHeight()));
    SetBounds(scale(FLeft), scale(FTop), scale(FWidth), scale(FHeight));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ConstrainedResize(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // A graphic control repaints where it was and where it goes.
    bool visibleHere = FVisible && FParent && FParent->HandleAllocated();
    if (visibleHere) InvalidateControl(true, false);
    bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft; FTop = ATop; FWidth = AWidth; FHeight = AHeight;
    if (FParent && FUpdatingBounds == 0) FAnchorParentSize = {-1, -1};
    if (visibleHere) InvalidateControl(true, false);
    if (resized) Resize();
    if (FParent && FAlign != alNone) FParent->AlignControls(this);
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int Value) { SetWidth(FWidth - GetClientWidth() + Value); }
void TControl::SetClientHeight(int Value) { SetHeight(FHeight - GetClientHeight() + Value); }

TPoint TControl::GetClientOrigin() const {
    if (!FParent) return Point(FLeft, FTop);
    TPoint p = FParent->GetClientOrigin();
    return Point(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint o = GetClientOrigin();
    return Point(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint o = GetClientOrigin();
    return Point(P.X - o.X, P.Y - o.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    if (FParent && !GetComponentState().Contains(csLoading)) FParent->AlignControls(this);
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    FAnchorParentSize = {-1, -1};
}

void TControl::Resize() {
    if (FOnResize) FOnResize(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    if (!Value) detail::LeaveFocusAndCapture(this);
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    if (!Value) detail::LeaveFocusAndCapture(this);
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::GetMouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
    if (GetMouseCapture() == Value) return;
    if (Value) SetCaptureControl(this);
    else SetCaptureControl(nullptr);
}

void TControl::BringToFront() {
    if (FParent) FParent->ReorderChild(this, true);
}

void TControl::SendToBack() {
    if (FParent) FParent->ReorderChild(this, false);
}

// ---------------------------------------------------------------------------
// Appearance and inheritance from the parent
// ---------------------------------------------------------------------------

void TControl::SetColor(TColor Value) {
    if (Value == FColor) {
        if (FApplyingParent == 0) FParentColor = false;
        return;
    }
    FColor = Value;
    if (FApplyingParent == 0) FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (Value) ApplyParentColor();
}

void TControl::ApplyParentColor() {
    if (!FParentColor || !FParent) return;
    ++FApplyingParent;
    auto restore = ScopeExit([this] { --FApplyingParent; });
    SetColor(FParent->GetColor());
}

void TControl::SetFont(TFont* Value) { FFont->Assign(Value); }

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) ApplyParentFont();
}

void TControl::ApplyParentFont() {
    if (!FParentFont || !FParent) return;
    ++FApplyingParent;
    auto restore = ScopeExit([this] { --FApplyingParent; });
    FFont->Assign(FParent->GetFont());
}

void TControl::FontChangedHandler(TObject*) {
    if (FApplyingParent == 0) FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetCtl3D(bool Value) {
    if (FApplyingParent == 0) FParentCtl3D = false;
    if (Value == FCtl3D) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        w->NotifyControls(CM_PARENTCTL3DCHANGED);
        if (w->HandleAllocated()) w->RecreateWnd();
    }
}

void TControl::SetParentCtl3D(bool Value) {
    if (Value == FParentCtl3D) return;
    FParentCtl3D = Value;
    if (Value && FParent) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

String TControl::GetText() const { return GetTextValue(); }

void TControl::SetText(const String& Value) {
    if (Value == GetTextValue()) return;
    SetTextValue(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetTextValue(const String& Value) { FText = Value; }

void TControl::SetShowHint(bool Value) {
    FParentShowHint = false;
    if (Value == FShowHint) return;
    FShowHint = Value;
    if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (Value && FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (FApplyingParent == 0) FParentBiDiMode = false;
    if (Value == FBiDiMode) return;
    FBiDiMode = Value;
    Perform(CM_BIDIMODECHANGED, 0, 0);
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
        w->NotifyControls(CM_PARENTBIDIMODECHANGED);
        if (w->HandleAllocated()) w->RecreateWnd();
    }
    Invalidate();
}

void TControl::SetParentBiDiMode(bool Value) {
    if (Value == FParentBiDiMode) return;
    FParentBiDiMode = Value;
    if (Value && FParent) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::UseRightToLeftScrollBar() const {
    return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
}

UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
    if (UseRightToLeftAlignment()) {
        if ((Flags & (DT_CENTER | DT_RIGHT)) == 0) Flags |= DT_RIGHT;
        else if (Flags & DT_RIGHT) Flags &= ~DT_RIGHT;
    }
    if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
    return Flags;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
    TRect r = GetBoundsRect();
    InvalidateRect(FParent->FHandle, &r, !IsOpaque);
}

void TControl::Invalidate() {
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    Invalidate();
    FParent->Update();
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m;
    m.Msg = Msg;
    m.WParam = WParam;
    m.LParam = LParam;
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    if (GetComponentState().Contains(csDesigning))
        if (TCustomForm* form = GetParentForm(this))
            if (IDesignerHook* designer = form->GetDesigner(); designer && designer->IsDesignMsg(this, Message)) return;
    // A running drag takes the source's mouse and key messages; dmAutomatic
    // turns a left press into a drag.
    if (detail::DragManager::Message(this, Message)) return;
    if (detail::PopupMenuKeyMessage(Message)) return;
    if (Message.Msg == WM_MOUSEMOVE && Application) Application->HintMouseMessage(this, Message);
    else if ((Message.Msg >= WM_LBUTTONDOWN && Message.Msg <= WM_MBUTTONDBLCLK) && Application)
        Application->CancelHint();
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DESIGNHITTEST: CMDesignHitTest(Message); break;
    case CM_CANCELMODE: CMCancelMode(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FText.size());
        break;
    case WM_GETTEXT: {
        // WParam: buffer size in bytes (terminating zero included); Result: bytes copied.
        char* buf = reinterpret_cast<char*>(Message.LParam);
        size_t size = Message.WParam;
        if (!buf || size == 0) { Message.Result = 0; break; }
        size_t n = std::min(FText.size(), size - 1);
        std::copy_n(FText.data(), n, buf);
        buf[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_SETTEXT: {
        const char* s = reinterpret_cast<const char*>(Message.LParam);
        FText = s ? s : "";
        Perform(CM_TEXTCHANGED, 0, 0);
        Message.Result = 1;
        break;
    }
    default:
        break;
    }
}

void TControl::CMHintShow(TMessage& Message) { (void)Message; }

void TControl::CMMouseEnter(TMessage& Message) {
    if (FParent) FParent->Perform(CM_MOUSEENTER, 0, Message.LParam);
}

void TControl::CMMouseLeave(TMessage& Message) {
    if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam);
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = 1; }
void TControl::CMDesignHitTest(TMessage& Message) { Message.Result = 0; }
void TControl::CMCancelMode(TMessage& Message) { (void)Message; }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage&) {
    // A graphic control's area on the parent changes.
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
    if (FParentFont) ApplyParentFont();
}

void TControl::CMParentColorChanged(TMessage&) {
    if (FParentColor) ApplyParentColor();
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (FParentShowHint && FParent) {
        FShowHint = FParent->GetShowHint();
        if (auto* w = dynamic_cast<TWinControl*>(this)) w->NotifyControls(CM_PARENTSHOWHINTCHANGED);
    }
}

void TControl::CMParentCtl3DChanged(TMessage&) {
    if (FParentCtl3D && FParent) {
        ++FApplyingParent;
        auto restore = ScopeExit([this] { --FApplyingParent; });
        SetCtl3D(FParent->GetCtl3D());
    }
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (FParentBiDiMode && FParent) {
        ++FApplyingParent;
        auto restore = ScopeExit([this] { --FApplyingParent; });
        SetBiDiMode(FParent->GetBiDiMode());
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (FParent) {
        if (FParentFont) ApplyParentFont();
        if (FParentColor) ApplyParentColor();
        if (FParentShowHint) FShowHint = FParent->GetShowHint();
    }
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

namespace detail {
void SendCancelMode(TControl* Sender) {
    if (TCustomForm* form = GetParentForm(Sender)) form->SendCancelMode(Sender);
}
}  // namespace detail

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, x, y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
    MouseUp(Button, KeysToShiftState(Message.WParam), x, y);
}

void TControl::WMLButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState += csClicked;
    FControlState += csLButtonDown;
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    detail::SendCancelMode(this);
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) DblClick();
    FControlState += csLButtonDown;
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    bool clicked = FControlState.Contains(csClicked);
    FControlState -= csClicked;
    FControlState -= csLButtonDown;
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (clicked) {
        TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        if (PtInRect(GetClientRect(), p)) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);
    DoMouseDown(Message, mbRight, {});
}
void TControl::WMRButtonUp(TMessage& Message) {
    // The release asks for the context menu first (a window's DefWindowProc
    // sends WM_CONTEXTMENU; a control without a window asks itself).
    if (dynamic_cast<TWinControl*>(this)) {
        DefaultHandler(Message);
    } else {
        const TPoint p = ClientToScreen(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
        Perform(WM_CONTEXTMENU, 0, MAKELPARAM(p.X, p.Y));
    }
    DoMouseUp(Message, mbRight);
}
void TControl::WMRButtonDblClk(TMessage& Message) {
    detail::SendCancelMode(this);
    DoMouseDown(Message, mbRight, {ssDouble});
}
void TControl::WMMButtonDown(TMessage& Message) {
    detail::SendCancelMode(this);
    DoMouseDown(Message, mbMiddle, Message.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble} : TShiftState{});
}
void TControl::WMMButtonUp(TMessage& Message) { DoMouseUp(Message, mbMiddle); }

void TControl::WMMouseMove(TMessage& Message) {
    MouseMove(KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

void TControl::WMCancelMode(TMessage&) {
    FControlState -= csClicked;
    FControlState -= csLButtonDown;
    if (GetMouseCapture()) SetMouseCapture(false);
}

}  // namespace vcl
