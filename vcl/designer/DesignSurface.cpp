// The design surface.
//
//   TControl::WndProc (a designed control) -> IsDesignMsg -> MouseMessage | KeyMessage
//     MouseMessage -> Press -> Place | Pass | Select + moving
//                  -> DragTo / EndDrag (moves while the form holds the mouse)
//   TGrabHandle mouse -> BeginSize / DragTo / EndDrag
//   TComponentIcon mouse -> BeginIconDrag / DragTo / EndDrag
//   the right button -> ShowContextMenu (the component editor's verbs)
#include "vcl/designer/DesignSurface.h"

#include <algorithm>

#include "vcl/designer/Palette.h"

namespace vcl {

namespace {

constexpr int kHandle = 6;        // grab handle side
constexpr int kIconSide = 28;     // a non-visual component's icon
constexpr int kIconWidth = 100;    // with its name under it
constexpr int kIconHeight = 44;
constexpr int kMinSide = 8;       // a control is not sized below this

bool IsMouse(UINT Msg) { return Msg >= WM_MOUSEMOVE && Msg <= WM_MBUTTONDBLCLK; }
bool IsKey(UINT Msg) { return Msg >= WM_KEYDOWN && Msg <= WM_SYSCHAR; }

TPoint LParamPoint(LPARAM L) { return {GET_X_LPARAM(L), GET_Y_LPARAM(L)}; }

} // namespace

// One of the eight squares round a selected control: Edge 0 top left, then
// clockwise (1 top, 2 top right, 3 right, 4 bottom right, 5 bottom, 6 bottom left, 7 left).
class TGrabHandle : public TCustomControl {
public:
    explicit TGrabHandle(TDesignSurface* Surface) : TCustomControl(nullptr), FSurface(Surface) {}
    void SetTarget(TControl* Target, int Edge, bool Single) {
        FTarget = Target;
        FEdge = Edge;
        FSingle = Single;
        Invalidate();
    }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetColor(FSingle ? clBlack : clGray);
        c->FillRect(GetClientRect());
    }
    void MouseDown(TMouseButton Button, TShiftState, int X, int Y) override {
        if (Button == mbLeft && FSingle) FSurface->BeginSize(FEdge, FTarget, ClientToScreen({X, Y}));
    }
    void MouseMove(TShiftState, int X, int Y) override { FSurface->DragTo(ClientToScreen({X, Y})); }
    void MouseUp(TMouseButton, TShiftState, int, int) override { FSurface->EndDrag(); }

private:
    TDesignSurface* FSurface;
    TControl* FTarget = nullptr;
    int FEdge = 0;
    bool FSingle = true;
};

// A non-visual component on the form: its palette bitmap (or a plain box)
// and its name.
class TComponentIcon : public TCustomControl {
public:
    explicit TComponentIcon(TDesignSurface* Surface) : TCustomControl(nullptr), FSurface(Surface) {}
    void SetTarget(TComponent* Target, bool Selected) {
        if (Target != FTarget) FHasBitmap = LoadPaletteBitmap(Target->ClassType(), FBitmap);
        FTarget = Target;
        FSelected = Selected;
        Invalidate();
    }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        const TRect all = GetClientRect();
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(all);
        const TRect box = Bounds((all.Width() - kIconSide) / 2, 0, kIconSide, kIconSide);
        c->GetBrush()->SetColor(FSelected ? clHighlight : clBtnShadow);
        c->FrameRect(box);
        if (FHasBitmap) {
            c->Draw(box.Left + (kIconSide - FBitmap.GetWidth()) / 2, box.Top + (kIconSide - FBitmap.GetHeight()) / 2,
                    &FBitmap);
        } else {
            // No bitmap: the class's initials ("SD" for TSqliteDataSet).
            c->GetBrush()->SetColor(clWindow);
            c->FillRect(Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2));
            String initials;
            const String cls = FTarget->ClassName();
            for (size_t i = 1; i < cls.size() && initials.size() < 2; ++i)
                if (cls[i] >= 'A' && cls[i] <= 'Z') initials += cls[i];
            c->GetFont()->SetColor(clNavy);
            c->TextOut(box.Left + (kIconSide - c->TextWidth(initials)) / 2, box.Top + 7, initials);
        }
        c->GetBrush()->SetColor(clBtnFace);
        c->GetFont()->SetColor(FSelected ? clHighlight : clWindowText);
        const String name = FTarget->GetName();
        c->TextOut(std::max(0, (all.Width() - c->TextWidth(name)) / 2), kIconSide + 1, name);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        if (Button == mbLeft) FSurface->BeginIconDrag(FTarget, ClientToScreen({X, Y}), Shift.Contains(ssShift));
        else if (Button == mbRight) FSurface->ShowContextMenu(FTarget, ClientToScreen({X, Y}));
    }
    void MouseMove(TShiftState, int X, int Y) override { FSurface->DragTo(ClientToScreen({X, Y})); }
    void MouseUp(TMouseButton, TShiftState, int, int) override { FSurface->EndDrag(); }

private:
    TDesignSurface* FSurface;
    TComponent* FTarget = nullptr;
    bool FSelected = false;
    TBitmap FBitmap;
    bool FHasBitmap = false;
};

TDesignSurface::TDesignSurface(TFormDesigner* Designer, TCustomForm* Form) : FDesigner(Designer), FForm(Form) {
    FForm->SetDesigner(this);
    Update();
}

TDesignSurface::~TDesignSurface() {
    FHandles.clear();
    FIcons.clear();
    FMenu.reset();
    if (FForm->GetDesigner() == this) FForm->SetDesigner(nullptr);
}

// ---- what is shown ----

std::vector<TControl*> TDesignSurface::SelectedControls() const {
    std::vector<TControl*> out;
    for (TPersistent* p : FDesigner->GetSelections())
        if (auto* c = dynamic_cast<TControl*>(p); c && c != FForm) out.push_back(c);
    return out;
}

TPoint TDesignSurface::FormPoint(TPoint Screen) const { return FForm->ScreenToClient(Screen); }

TPoint TDesignSurface::IconPos(TComponent* Component) const {
    auto it = FIconPos.find(AnsiLowerCase(Component->GetName()));
    if (it != FIconPos.end()) return it->second;
    // Unplaced ones line up along the form's bottom edge, in component order.
    int slot = 0;
    for (int i = 0; i < FForm->GetComponentCount() && FForm->GetComponents(i) != Component; ++i) {
        TComponent* c = FForm->GetComponents(i);
        if (!dynamic_cast<TControl*>(c) && !c->HasParent() && !FIconPos.count(AnsiLowerCase(c->GetName()))) ++slot;
    }
    // Rows from the bottom up, as many to a row as the form is wide.
    const int perRow = std::max(1, (FForm->GetClientWidth() - 8) / (kIconWidth + 4));
    return {8 + slot % perRow * (kIconWidth + 4),
            std::max(0, FForm->GetClientHeight() - (slot / perRow + 1) * (kIconHeight + 4))};
}

void TDesignSurface::SetIconPos(TComponent* Component, TPoint Pos) { FIconPos[AnsiLowerCase(Component->GetName())] = Pos; }

// The handles and icons are kept and moved, never freed while the surface
// lives: the one whose mouse handler runs may be the one that moves.
void TDesignSurface::Update() {
    const TDesignerSelections selection = FDesigner->GetSelections();
    size_t icons = 0;
    for (int i = 0; i < FForm->GetComponentCount(); ++i) {
        TComponent* c = FForm->GetComponents(i);
        if (dynamic_cast<TControl*>(c) || c->HasParent()) continue;
        if (icons == FIcons.size()) {
            FIcons.push_back(std::make_unique<TComponentIcon>(this));
            FIcons.back()->SetParent(FForm);
        }
        TComponentIcon* icon = FIcons[icons++].get();
        icon->SetTarget(c, std::find(selection.begin(), selection.end(), c) != selection.end());
        const TPoint p = IconPos(c);
        icon->SetBounds(p.X, p.Y, kIconWidth, kIconHeight);
        icon->SetVisible(true);
        icon->BringToFront();
    }
    for (size_t i = icons; i < FIcons.size(); ++i) FIcons[i]->SetVisible(false);

    const std::vector<TControl*> controls = SelectedControls();
    size_t handles = 0;
    for (TControl* c : controls) {
        const TPoint tl = FormPoint(c->GetParent() ? c->GetParent()->ClientToScreen({c->GetLeft(), c->GetTop()})
                                                   : TPoint{c->GetLeft(), c->GetTop()});
        const int w = c->GetWidth(), h = c->GetHeight();
        const TPoint at[8] = {{0, 0}, {w / 2, 0}, {w, 0}, {w, h / 2}, {w, h}, {w / 2, h}, {0, h}, {0, h / 2}};
        for (int e = 0; e < 8; ++e) {
            if (handles == FHandles.size()) {
                FHandles.push_back(std::make_unique<TGrabHandle>(this));
                FHandles.back()->SetParent(FForm);
            }
            TGrabHandle* handle = FHandles[handles++].get();
            handle->SetTarget(c, e, controls.size() == 1);
            handle->SetBounds(tl.X + at[e].X - kHandle / 2, tl.Y + at[e].Y - kHandle / 2, kHandle, kHandle);
            handle->SetVisible(true);
            handle->BringToFront();
        }
    }
    FShownHandles = int(handles);
    for (size_t i = handles; i < FHandles.size(); ++i) FHandles[i]->SetVisible(false);
    // The surface's own windows come last in the tab order, so the designed
    // controls keep the orders a form file gives them.
    const int last = FForm->GetControlCount();
    for (auto& icon : FIcons) icon->SetTabOrder(last);
    for (auto& handle : FHandles) handle->SetTabOrder(last);
}

// ---- messages ----

TComponent* TDesignSurface::Designed(TControl* Sender) const {
    // A control inside a designed one (a grid's editor) stands for the first
    // of its parents that the form owns.
    for (TControl* c = Sender; c; c = c->GetParent())
        if (c == FForm || c->GetOwner() == FForm) return c;
    return FForm;
}

bool TDesignSurface::IsDesignMsg(TControl* Sender, TMessage& Message) {
    if (FForwarding) return false;
    if (IsMouse(Message.Msg)) return MouseMessage(Sender, Message);
    if (IsKey(Message.Msg)) return KeyMessage(Message);
    if (Message.Msg == WM_CONTEXTMENU) return true;
    // The designed form's close button does not end its design.
    if (Message.Msg == WM_CLOSE && Sender == FForm) return true;
    // A designed control never becomes the form's active one: the keys its
    // window gets come here all the same.
    if ((Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) && Sender != FForm) return true;
    return false;
}

bool TDesignSurface::MouseMessage(TControl* Sender, TMessage& Message) {
    const TPoint client = LParamPoint(Message.LParam);
    const TPoint screen = Sender->ClientToScreen(client);
    if (FMode == TMode::Passing) {
        if (Sender == FPassTarget || Message.Msg == WM_LBUTTONUP) Pass(FPassTarget, Message);
        if (Message.Msg == WM_LBUTTONUP) {
            FMode = TMode::Idle;
            FPassTarget = nullptr;
            EndGesture();
        }
        return true;
    }
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: Press(Sender, client, screen, KeysToShiftState(Message.WParam)); return true;
    case WM_MOUSEMOVE:
        if (FMode != TMode::Idle) DragTo(screen);
        else if (Sender != FForm) Pass(Sender, Message);   // the control's own cursor over its sizing lines
        return true;
    case WM_LBUTTONUP: EndDrag(); return true;
    case WM_LBUTTONDBLCLK: {
        TComponent* c = Designed(Sender);
        if (c == FForm) return true;
        std::unique_ptr<TComponentEditor> editor = GetComponentEditor(c, FDesigner);
        BeginGesture();
        editor->Edit();
        EndGesture();
        return true;
    }
    case WM_RBUTTONUP: ShowContextMenu(Designed(Sender), screen); return true;
    default: return true;
    }
}

void TDesignSurface::Pass(TControl* Sender, TMessage& Message) {
    FForwarding = true;
    try {
        Message.Result = Sender->Perform(Message.Msg, Message.WParam, Message.LParam);
    } catch (...) {
        FForwarding = false;
        throw;
    }
    FForwarding = false;
}

void TDesignSurface::Press(TControl* Sender, TPoint Client, TPoint Screen, TShiftState Shift) {
    if (FPlacing) {
        Place(Screen);
        return;
    }
    TComponent* target = Designed(Sender);
    auto* control = dynamic_cast<TControl*>(target);
    if (control && control != FForm && control == Sender && Sender->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(Client.X, Client.Y))) {
        const TDesignerSelections s = FDesigner->GetSelections();
        if (s.size() != 1 || s[0] != control) Select(control, false);
        FMode = TMode::Passing;
        FPassTarget = control;
        BeginGesture();
        TMessage down;
        down.Msg = WM_LBUTTONDOWN;
        down.WParam = MK_LBUTTON;
        down.LParam = MAKELPARAM(Client.X, Client.Y);
        Pass(control, down);
        return;
    }
    const TDesignerSelections s = FDesigner->GetSelections();
    const bool selected = std::find(s.begin(), s.end(), target) != s.end();
    if (Shift.Contains(ssShift) || !selected) Select(target, Shift.Contains(ssShift));
    if (target == FForm) return;
    FMode = TMode::Moving;
    FDown = Screen;
    FStarts.clear();
    for (TControl* c : SelectedControls()) FStarts.push_back({c, c->GetBoundsRect()});
    BeginGesture();
    FForm->SetMouseCapture(true);
}

void TDesignSurface::Place(TPoint Screen) {
    TClass placing = FPlacing;
    FPlacing = nullptr;
    const TPoint at = FormPoint(Screen);
    BeginGesture();
    try {
        TComponent* c = FDesigner->CreateComponent(placing);
        if (auto* control = dynamic_cast<TControl*>(c)) control->SetBounds(at.X, at.Y, control->GetWidth(), control->GetHeight());
        else SetIconPos(c, {std::max(0, at.X - kIconWidth / 2), std::max(0, at.Y - kIconSide / 2)});
        if (OnCreated) OnCreated(c);
    } catch (...) {
        EndGesture();
        if (OnPlaced) OnPlaced();
        throw;
    }
    EndGesture();
    Update();
    if (OnPlaced) OnPlaced();
}

void TDesignSurface::BeginSize(int Edge, TControl* Target, TPoint Screen) {
    FMode = TMode::Sizing;
    FEdge = Edge;
    FDown = Screen;
    FStarts = {{Target, Target->GetBoundsRect()}};
    BeginGesture();
}

void TDesignSurface::BeginIconDrag(TComponent* Component, TPoint Screen, bool Toggle) {
    const TDesignerSelections s = FDesigner->GetSelections();
    if (Toggle || std::find(s.begin(), s.end(), Component) == s.end()) Select(Component, Toggle);
    FMode = TMode::Icon;
    FDown = Screen;
    FIconTarget = Component;
    FIconStart = IconPos(Component);
}

void TDesignSurface::DragTo(TPoint Screen) {
    const int dx = Screen.X - FDown.X, dy = Screen.Y - FDown.Y;
    switch (FMode) {
    case TMode::Moving:
        for (const Start& s : FStarts) s.Control->SetBounds(s.Bounds.Left + dx, s.Bounds.Top + dy, s.Bounds.Width(), s.Bounds.Height());
        break;
    case TMode::Sizing: {
        TRect r = FStarts[0].Bounds;
        if (FEdge == 0 || FEdge == 6 || FEdge == 7) r.Left = std::min(r.Left + dx, r.Right - kMinSide);
        if (FEdge >= 2 && FEdge <= 4) r.Right = std::max(r.Right + dx, r.Left + kMinSide);
        if (FEdge <= 2) r.Top = std::min(r.Top + dy, r.Bottom - kMinSide);
        if (FEdge >= 4 && FEdge <= 6) r.Bottom = std::max(r.Bottom + dy, r.Top + kMinSide);
        FStarts[0].Control->SetBoundsRect(r);
        break;
    }
    case TMode::Icon:
        SetIconPos(FIconTarget, {FIconStart.X + dx, FIconStart.Y + dy});
        break;
    default: return;
    }
    Update();
}

void TDesignSurface::EndDrag() {
    if (FMode == TMode::Idle) return;
    const TMode mode = FMode;
    FMode = TMode::Idle;
    if (mode == TMode::Moving) FForm->SetMouseCapture(false);
    if (mode != TMode::Icon) EndGesture();
    Update();
}

void TDesignSurface::BeginGesture() {
    if (FGesture) return;
    FGesture = true;
    if (OnGesture) OnGesture(true);
}

void TDesignSurface::EndGesture() {
    if (!FGesture) return;
    FGesture = false;
    if (OnGesture) OnGesture(false);
}

void TDesignSurface::Select(TComponent* Component, bool Toggle) {
    TDesignerSelections s = Toggle ? FDesigner->GetSelections() : TDesignerSelections{};
    auto it = std::find(s.begin(), s.end(), Component);
    if (it != s.end()) s.erase(it);
    else s.push_back(Component);
    // The form is selected alone.
    if (s.size() > 1) s.erase(std::remove(s.begin(), s.end(), static_cast<TPersistent*>(FForm)), s.end());
    FDesigner->SetSelections(s);
    Update();
}

// ---- keys and the menu ----

bool TDesignSurface::KeyMessage(TMessage& Message) {
    if (Message.Msg != WM_KEYDOWN) return true;
    const WORD key = LOWORD(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (key == VK_DELETE) {
        DeleteSelection();
    } else if (key == VK_APPS || (key == VK_F10 && shift.Contains(ssShift))) {
        // The context menu from the keyboard: the first selected component's.
        const TDesignerSelections s = FDesigner->GetSelections();
        auto* c = s.empty() ? nullptr : dynamic_cast<TComponent*>(s[0]);
        if (!c) return true;
        auto* control = dynamic_cast<TControl*>(c);
        const TPoint at = control && control != FForm
                              ? control->ClientToScreen({control->GetWidth() / 2, control->GetHeight() / 2})
                              : FForm->ClientToScreen(IconPos(c));
        ShowContextMenu(c, at);
    } else if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && shift.Contains(ssCtrl)) {
        const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0, dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
        BeginGesture();
        for (TControl* c : SelectedControls()) {
            if (shift.Contains(ssShift)) c->SetBounds(c->GetLeft(), c->GetTop(), std::max(kMinSide, c->GetWidth() + dx), std::max(kMinSide, c->GetHeight() + dy));
            else c->SetBounds(c->GetLeft() + dx, c->GetTop() + dy, c->GetWidth(), c->GetHeight());
        }
        EndGesture();
        Update();
    } else if (OnKey) {
        OnKey(key, shift);
    }
    return true;
}

void TDesignSurface::DeleteSelection() {
    TDesignerSelections s = FDesigner->GetSelections();
    s.erase(std::remove_if(s.begin(), s.end(), [this](TPersistent* p) {
                auto* c = dynamic_cast<TComponent*>(p);
                return !c || c == FForm || (IsFixed && IsFixed(c));
            }),
            s.end());
    if (s.empty()) return;
    for (auto& h : FHandles) h->SetVisible(false);
    for (auto& i : FIcons) i->SetVisible(false);
    FDesigner->SetSelections(s);
    BeginGesture();
    FDesigner->DeleteSelection();
    EndGesture();
    FDesigner->SelectComponent(FForm);
    Update();
}

void TDesignSurface::ShowContextMenu(TComponent* Component, TPoint Screen) {
    const TDesignerSelections s = FDesigner->GetSelections();
    if (std::find(s.begin(), s.end(), Component) == s.end()) Select(Component, false);
    FMenuEditor = GetComponentEditor(Component, FDesigner);
    if (!FMenu) FMenu = std::make_unique<TPopupMenu>(nullptr);
    FMenu->GetItems()->Clear();
    auto add = [this](const String& Caption, std::function<void()> Run) {
        auto* item = new TMenuItem(FMenu.get());
        item->SetCaption(Caption);
        item->SetOnClick([this, Run](TObject*) {
            BeginGesture();
            try {
                Run();
            } catch (...) {
                EndGesture();
                throw;
            }
            EndGesture();
            Update();
        });
        FMenu->GetItems()->Add(item);
    };
    for (int i = 0; i < FMenuEditor->GetVerbCount(); ++i)
        add(FMenuEditor->GetVerb(i), [this, i] { FMenuEditor->ExecuteVerb(i); });
    if (Component != FForm && !(IsFixed && IsFixed(Component))) add("&Delete", [this] { DeleteSelection(); });
    FMenu->Popup(Screen.X, Screen.Y);
}

} // namespace vcl
