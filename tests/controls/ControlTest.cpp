// TControl / TWinControl mechanics: handles and CreateParams, message dispatch and
// "inherited", graphic-child mouse routing, bounds, alignment and anchors, and the
// properties inherited from the parent.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

// A control that records which handler ran and lets a test see "inherited".
class TProbe : public TCustomControl {
public:
    explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) { FTabStop = true; }
    std::vector<std::string> seen;
    DWORD extraStyle = 0;
    int paints = 0;
    static constexpr UINT WM_PROBE = WM_USER + 7;

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomControl::CreateParams(Params);
        Params.Style |= extraStyle;
    }
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == WM_PROBE) {
            seen.push_back("probe");
            Message.Result = 42;
            return;
        }
        TCustomControl::Dispatch(Message);
    }
    void CMHintShow(TMessage& Message) override {
        seen.push_back("hintshow");
        TCustomControl::CMHintShow(Message);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
        seen.push_back("down " + std::to_string(X) + "," + std::to_string(Y) + (Shift.Contains(ssDouble) ? " dbl" : ""));
        TCustomControl::MouseDown(Button, Shift, X, Y);
    }
    void KeyDown(WORD& Key, TShiftState Shift) override {
        seen.push_back("key " + std::to_string(Key) + (Shift.Contains(ssShift) ? " shift" : ""));
        TCustomControl::KeyDown(Key, Shift);
    }
    void Paint() override { ++paints; }
};

class TGraphicProbe : public TGraphicControl {
public:
    explicit TGraphicProbe(TComponent* AOwner) : TGraphicControl(AOwner) {}
    std::vector<std::string> seen;
protected:
    void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
        seen.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
    }
    void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
        seen.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
    }
    void MouseMove(TShiftState, int X, int Y) override { seen.push_back("move " + std::to_string(X) + "," + std::to_string(Y)); }
};

TEST_F(ControlsTest, HandleCreatedFromCreateParamsWhenShown) {
    auto* p = new TProbe(form);
    p->extraStyle = WS_BORDER;
    p->SetBounds(10, 240, 50, 30);
    EXPECT_FALSE(p->HandleAllocated());
    p->SetParent(form);   // the form shows, so the child's window is created now
    ASSERT_TRUE(p->HandleAllocated());
    HWND h = p->GetHandle();
    EXPECT_EQ(GetParent(h), form->GetHandle());
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_BORDER);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(GetWindowBounds(h), Rect(10, 240, 60, 270));
    EXPECT_EQ(p->GetClientWidth(), 48);   // the border takes a pixel on each side
    EXPECT_TRUE(p->Showing());

    p->RecreateWnd();
    EXPECT_TRUE(p->HandleAllocated());
    EXPECT_NE(p->GetHandle(), h);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(CheckWindowTree(), "");
}

TEST_F(ControlsTest, PerformDispatchesToOverriddenHandlersAndInherited) {
    auto* p = new TProbe(form);
    p->SetParent(form);
    EXPECT_EQ(p->Perform(TProbe::WM_PROBE, 0, 0), 42);
    THintInfo info;
    EXPECT_EQ(p->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(SendMessage(p->GetHandle(), TProbe::WM_PROBE, 0, 0), 42);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"probe", "hintshow", "probe"}));
    // A message nobody handles reaches the window's default procedure.
    EXPECT_EQ(p->Perform(WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(ControlsTest, MouseAndKeysReachTheVirtuals) {
    auto* p = new TProbe(form);
    p->SetBounds(300, 200, 60, 40);
    p->SetParent(form);
    Click(p, 45, 30);
    host->Advance(1000);   // the next press is not part of a double click
    DoubleClick(p, 7, 8);
    p->SetFocus();
    host->KeyDown(VK_F5, {ssShift});
    host->ReleaseModifiers();
    ASSERT_GE(p->seen.size(), 4u);
    EXPECT_EQ(p->seen[0], "down 45,30");
    EXPECT_EQ(p->seen[1], "down 7,8");
    EXPECT_EQ(p->seen[2], "down 7,8 dbl");
    EXPECT_EQ(p->seen.back(), "key 116 shift");
}

TEST_F(ControlsTest, GraphicChildGetsMouseFromItsParentWithCapture) {
    auto* g = new TGraphicProbe(form);
    g->SetBounds(300, 200, 40, 20);
    g->SetParent(form);
    Down(g, 3, 4);
    EXPECT_EQ(GetCaptureControl(), g);
    EXPECT_EQ(GetCapture(), form->GetHandle());
    TPoint outside = At(g, 100, 50);
    host->MouseMove(outside.X, outside.Y);   // captured: still reaches the graphic control
    host->MouseUp(outside.X, outside.Y);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(g->seen, (std::vector<std::string>{"down 3,4", "move 100,50", "up 100,50"}));
}

TEST_F(ControlsTest, ConstraintsAlignAndAnchors) {
    auto* top = new TProbe(form);
    top->SetHeight(20);
    top->SetAlign(alTop);
    top->SetParent(form);
    auto* anchored = new TProbe(form);
    anchored->SetBounds(400, 200, 50, 20);
    anchored->SetAnchors({akRight, akBottom});
    anchored->SetParent(form);
    auto* stretched = new TProbe(form);
    stretched->SetBounds(10, 250, 100, 20);
    stretched->SetAnchors({akLeft, akTop, akRight});
    stretched->SetParent(form);
    stretched->GetConstraints()->SetMaxWidth(130);

    int cw = form->GetClientWidth();
    EXPECT_EQ(top->GetBoundsRect(), Rect(0, 0, cw, 20));
    form->SetBounds(40, 30, 560, 330);   // 40 wider, 30 higher
    EXPECT_EQ(top->GetWidth(), cw + 40);
    EXPECT_EQ(anchored->GetLeft(), 440);
    EXPECT_EQ(anchored->GetTop(), 230);
    EXPECT_EQ(stretched->GetWidth(), 130);   // 140 wanted, MaxWidth 130
    EXPECT_EQ(stretched->GetLeft(), 10);
}

TEST_F(ControlsTest, FontColorAndShowHintFollowTheParentUntilSet) {
    form->GetFont()->SetSize(12);
    EXPECT_EQ(edit->GetFont()->GetSize(), 12);
    EXPECT_TRUE(edit->GetParentFont());
    edit->GetFont()->SetStyle({fsBold});
    EXPECT_FALSE(edit->GetParentFont());
    form->GetFont()->SetSize(10);
    EXPECT_EQ(edit->GetFont()->GetSize(), 12);   // its own font now
    EXPECT_EQ(nameLabel->GetFont()->GetSize(), 10);

    form->SetColor(clTeal);
    EXPECT_EQ(nameLabel->GetColor(), clTeal);    // labels take the parent colour
    EXPECT_EQ(edit->GetColor(), clWindow);       // edits have their own
    form->SetShowHint(true);
    EXPECT_TRUE(list->GetShowHint());
    list->SetShowHint(false);
    EXPECT_FALSE(list->GetParentShowHint());
}

TEST_F(ControlsTest, BiDiModeAddsExtendedStylesAndFlipsText) {
    auto* p = new TProbe(form);
    p->SetBiDiMode(bdRightToLeft);
    p->SetParent(form);
    DWORD ex = static_cast<DWORD>(GetWindowLong(edit->GetHandle(), GWL_EXSTYLE));
    EXPECT_FALSE(ex & WS_EX_RTLREADING);
    edit->SetBiDiMode(bdRightToLeft);
    ex = static_cast<DWORD>(GetWindowLong(edit->GetHandle(), GWL_EXSTYLE));
    EXPECT_TRUE(ex & WS_EX_RTLREADING);
    EXPECT_TRUE(ex & WS_EX_RIGHT);
    EXPECT_TRUE(edit->UseRightToLeftAlignment());
    EXPECT_EQ(edit->DrawTextBiDiModeFlags(DT_LEFT) & DT_RIGHT, UINT(DT_RIGHT));
    EXPECT_EQ(edit->DrawTextBiDiModeFlags(DT_RIGHT) & DT_RIGHT, 0u);
    edit->SetBiDiMode(bdRightToLeftNoAlign);
    EXPECT_FALSE(edit->UseRightToLeftAlignment());
}

class TCanvasUser : public TCustomControl {
public:
    explicit TCanvasUser(TComponent* AOwner) : TCustomControl(AOwner) {}
    using TCustomControl::GetCanvas;
    int paints = 0;
protected:
    void Paint() override {
        ++paints;
        GetCanvas()->GetBrush()->SetColor(clWhite);
        GetCanvas()->FillRect(GetClientRect());
    }
};

TEST_F(ControlsTest, CanvasDrawsOutsidePaintAndDuringPaint) {
    auto* c = new TCanvasUser(form);
    c->SetBounds(300, 200, 40, 30);
    c->SetParent(form);
    host->ProcessMessages();
    EXPECT_EQ(c->paints, 1);
    TPoint p = At(c, 10, 10);
    EXPECT_EQ(host->Pixel(p.X, p.Y), ColorToPixel(clWhite));
    // Outside painting the canvas gets a DC on the window (feedback drawing).
    c->GetCanvas()->GetBrush()->SetColor(clRed);
    c->GetCanvas()->FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(host->Pixel(p.X, p.Y), ColorToPixel(clRed));
    c->Invalidate();
    host->ProcessMessages();
    EXPECT_EQ(c->paints, 2);
    EXPECT_EQ(host->Pixel(p.X, p.Y), ColorToPixel(clWhite));
    c->GetCanvas()->GetBrush()->SetColor(clBlue);
    c->GetCanvas()->FillRect(Rect(0, 0, 20, 20));   // again after a paint
    EXPECT_EQ(host->Pixel(p.X, p.Y), ColorToPixel(clBlue));
}

TEST_F(ControlsTest, CursorComesFromTheControlUnderTheMouseOrTheScreen) {
    MoveTo(edit, 20, 10);
    EXPECT_EQ(host->GetShownCursor(), crIBeam);   // the edit's class cursor
    nameLabel->SetCursor(crHandPoint);
    MoveTo(nameLabel, 3, 3);                      // a graphic control: its parent asks it
    EXPECT_EQ(host->GetShownCursor(), crHandPoint);
    MoveTo(form, 300, 250);
    EXPECT_EQ(host->GetShownCursor(), crArrow);
    list->SetCursor(crCross);
    MoveTo(list, 20, 20);
    EXPECT_EQ(host->GetShownCursor(), crCross);
    Screen->SetCursor(crHourGlass);               // the application-wide cursor wins
    MoveTo(list, 22, 22);
    EXPECT_EQ(host->GetShownCursor(), crHourGlass);
    Screen->SetCursor(crDefault);
    MoveTo(list, 24, 24);
    EXPECT_EQ(host->GetShownCursor(), crCross);
}

TEST_F(ControlsTest, ImeModeAndNameAreAccepted) {
    edit->SetImeMode(imClose);
    edit->SetImeName("Default IME");
    EXPECT_EQ(edit->GetImeMode(), imClose);
    EXPECT_EQ(edit->GetImeName(), "Default IME");
}

// Regression: a windowed child freed with plain delete stayed in its parent's
// list and was freed a second time with the form.
TEST_F(ControlsTest, AWindowedChildDeletedDirectlyLeavesItsParent) {
    const int before = form->GetControlCount();
    delete edit2;
    edit2 = nullptr;
    EXPECT_EQ(form->GetControlCount(), before - 1);
    for (int i = 0; i < form->GetControlCount(); ++i) EXPECT_NE(form->GetControls(i)->GetName(), "CityEdit");
    host->ProcessMessages();
}

} // namespace
} // namespace vcl::test
