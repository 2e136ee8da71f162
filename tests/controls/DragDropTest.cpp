// Dragging between the controls of the test form: automatic drags from a
// press, the threshold, DragOver states, drops, refusals and cancels, dock
// drags, the handler's own drag object, and controls freed mid-drag.
#include "ControlsFixture.h"

namespace vcl::test {
namespace {

class DragTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        list->SetDragMode(dmAutomatic);
        list->SetOnStartDrag([this](TObject*, TDragObject*&) { log.push_back("start"); });
        list->SetOnEndDrag([this](TObject*, TObject* Target, int X, int Y) {
            log.push_back("end " + NameOf(Target) + " " + IntToStr(X) + "," + IntToStr(Y));
        });
        Accepting(edit, true);
    }
    static std::string NameOf(TObject* O) {
        auto* c = dynamic_cast<TComponent*>(O);
        return c ? c->GetName() : "nil";
    }
    static const char* StateName(TDragState State) {
        return State == dsDragEnter ? "enter" : State == dsDragLeave ? "leave" : "move";
    }
    // Target logs every DragOver (answering Accept) and every drop.
    void Accepting(TControl* Target, bool Accept) {
        Target->SetOnDragOver([this, Target, Accept](TObject*, TObject* Source, int X, int Y, TDragState State,
                                                     bool& Accepted) {
            EXPECT_TRUE(Accepted);   // comes in true
            Accepted = Accept;
            log.push_back("over " + Target->GetName() + " " + StateName(State) + " " + IntToStr(X) + "," +
                          IntToStr(Y) + " from " + NameOf(Source));
        });
        Target->SetOnDragDrop([this, Target](TObject*, TObject* Source, int X, int Y) {
            log.push_back("drop " + Target->GetName() + " " + IntToStr(X) + "," + IntToStr(Y) + " from " +
                          NameOf(Source));
        });
    }
};

TEST_F(DragTest, AnAutomaticDragDropsOnAnAcceptingControl) {
    list->SetOnClick([this](TObject*) { log.push_back("click list"); });
    Down(list, 10, 10);
    EXPECT_TRUE(list->Dragging());
    MoveTo(list, 13, 12);   // under the threshold: nobody is told
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    MoveTo(edit, 20, 5);
    EXPECT_EQ(host->GetShownCursor(), crDrag);
    MoveTo(edit, 25, 6);
    Up(edit, 25, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over NameEdit enter 20,5 from FruitList",
                                             "over NameEdit move 25,6 from FruitList",
                                             "over NameEdit move 25,6 from FruitList",
                                             "drop NameEdit 25,6 from FruitList", "end NameEdit 25,6"}));
    // The press became the drag: no click, no selection, and the mouse is free again.
    EXPECT_EQ(list->GetItemIndex(), -1);
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(DragTest, MovingFromOneTargetToAnotherTellsBoth) {
    Accepting(nameLabel, true);   // a control without a window
    Down(list, 10, 10);
    MoveTo(edit, 5, 5);
    MoveTo(nameLabel, 2, 3);
    Up(nameLabel, 2, 3);
    // The one left hears where the mouse is now, in its own coordinates.
    const TPoint left = edit->ScreenToClient(At(nameLabel, 2, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over NameEdit enter 5,5 from FruitList",
                                             "over NameEdit leave " + IntToStr(left.X) + "," + IntToStr(left.Y) +
                                                 " from FruitList",
                                             "over NameLabel enter 2,3 from FruitList",
                                             "over NameLabel move 2,3 from FruitList",
                                             "drop NameLabel 2,3 from FruitList", "end NameLabel 2,3"}));
}

// Every way a drag can end without a drop: the source hears of no target.
enum NoDropFinish { ClickOnly, OverTheForm, OverARefusingControl, PressEscape, PressRightButton, EndDragFalse };
struct NoDropCase {
    const char* Name;
    NoDropFinish Finish;
    std::vector<std::string> Expected;
};

class DragEndsWithoutDrop : public DragTest, public ::testing::WithParamInterface<NoDropCase> {};

TEST_P(DragEndsWithoutDrop, TheSourceHearsOfNoTarget) {
    Accepting(edit2, false);
    Down(list, 10, 10);
    switch (GetParam().Finish) {
    case ClickOnly: Up(list, 10, 10); break;
    case OverTheForm:   // no OnDragOver there
        MoveTo(form, 300, 250);
        Up(form, 300, 250);
        break;
    case OverARefusingControl:
        MoveTo(edit2, 20, 5);
        EXPECT_EQ(host->GetShownCursor(), crNoDrop);
        Up(edit2, 20, 5);
        break;
    case PressEscape:
        MoveTo(edit, 20, 5);
        host->KeyDown(VK_ESCAPE);
        break;
    case PressRightButton: {
        MoveTo(edit, 20, 5);
        const TPoint p = At(edit, 20, 5);
        host->MouseDown(p.X, p.Y, mbRight);
        break;
    }
    case EndDragFalse:
        MoveTo(edit, 20, 5);
        list->EndDrag(false);
        break;
    }
    EXPECT_EQ(log, GetParam().Expected);
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

const std::vector<std::string> LeftTheEdit{"start", "over NameEdit enter 20,5 from FruitList",
                                           "over NameEdit leave 20,5 from FruitList", "end nil 0,0"};

INSTANTIATE_TEST_SUITE_P(
    Table, DragEndsWithoutDrop,
    ::testing::Values(NoDropCase{"ClickWithoutMoving", ClickOnly, {"start", "end nil 0,0"}},
                      NoDropCase{"ReleasedOverAControlWithoutDragOver", OverTheForm, {"start", "end nil 0,0"}},
                      NoDropCase{"ReleasedOverARefusingControl", OverARefusingControl,
                                 {"start", "over CityEdit enter 20,5 from FruitList",
                                  "over CityEdit move 20,5 from FruitList", "over CityEdit leave 20,5 from FruitList",
                                  "end nil 0,0"}},
                      NoDropCase{"Escape", PressEscape, LeftTheEdit},
                      NoDropCase{"RightButton", PressRightButton, LeftTheEdit},
                      NoDropCase{"EndDragFalse", EndDragFalse, LeftTheEdit}),
    [](const ::testing::TestParamInfo<NoDropCase>& Info) { return std::string(Info.param.Name); });

TEST_F(DragTest, BeginDragFromOnMouseDownLeavesNoPressBehind) {
    nameLabel->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) {
        nameLabel->BeginDrag(false);
    });
    nameLabel->SetOnClick([this](TObject*) { log.push_back("click label"); });
    nameLabel->SetOnEndDrag([this](TObject*, TObject* Target, int, int) { log.push_back("end " + NameOf(Target)); });
    Down(nameLabel, 3, 3);
    ASSERT_TRUE(nameLabel->Dragging());
    MoveTo(edit, 20, 5);
    Up(edit, 20, 5);
    EXPECT_EQ(log.back(), "end NameEdit");
    // The press that started the drag is over: a stray release is no click,
    // and the next click is one click.
    log.clear();
    Up(nameLabel, 3, 3);
    EXPECT_EQ(log, (std::vector<std::string>{}));
    nameLabel->SetOnMouseDown(nullptr);
    host->Advance(1000);   // not a double click with the first press
    Click(nameLabel, 3, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"click label"}));
}

TEST_F(DragTest, AnotherWindowTakingTheMouseEndsTheDrag) {
    Down(list, 10, 10);
    MoveTo(edit, 20, 5);
    SetCapture(edit2->GetHandle());   // a popup or a message box would
    EXPECT_FALSE(list->Dragging());
    EXPECT_EQ(log.back(), "end nil 0,0");
    ReleaseCapture();
}

TEST_F(DragTest, DockDragsFireTheDockEvents) {
    list->SetDragKind(dkDock);
    list->SetOnStartDock([this](TObject*, TDragDockObject*&) { log.push_back("start dock"); });
    list->SetOnEndDock([this](TObject*, TObject* Target, int, int) { log.push_back("end dock " + NameOf(Target)); });
    Down(list, 10, 10);
    MoveTo(edit, 20, 5);
    Up(edit, 20, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"start dock", "over NameEdit enter 20,5 from FruitList",
                                             "over NameEdit move 20,5 from FruitList",
                                             "drop NameEdit 20,5 from FruitList", "end dock NameEdit"}));
}

TEST_F(DragTest, AHandlersDragObjectIsTheSourceAndStaysTheHandlers) {
    TDragObject own;
    list->SetOnStartDrag([&](TObject*, TDragObject*& DragObject) { DragObject = &own; });
    TObject* dropped = nullptr;
    edit->SetOnDragDrop([&](TObject*, TObject* Source, int, int) { dropped = Source; });
    Down(list, 10, 10);
    MoveTo(edit, 20, 5);
    EXPECT_EQ(own.GetControl(), list);
    EXPECT_EQ(own.GetDragTarget(), edit);
    Up(edit, 20, 5);
    EXPECT_EQ(dropped, &own);
    EXPECT_TRUE(own.GetDropped());
    EXPECT_EQ(own.GetDragPos(), edit->ClientToScreen(Point(20, 5)));
}

TEST_F(DragTest, BeginDragFromCodeAndOneDragAtATime) {
    MoveTo(edit, 30, 4);
    list->BeginDrag(true);   // at once: the control under the mouse is told
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over NameEdit enter 30,4 from FruitList"}));
    edit2->BeginDrag(true);  // ignored while the list drags
    EXPECT_FALSE(edit2->Dragging());
    list->EndDrag(true);
    EXPECT_EQ(log.back(), "end NameEdit 30,4");
    EXPECT_EQ(log[log.size() - 2], "drop NameEdit 30,4 from FruitList");
    // A control off any form cannot hold the mouse: its drag ends at once.
    log.clear();
    TEdit loose(nullptr);
    loose.SetOnStartDrag([this](TObject*, TDragObject*&) { log.push_back("start loose"); });
    loose.SetOnEndDrag([this](TObject*, TObject* Target, int, int) { log.push_back("end loose " + NameOf(Target)); });
    loose.BeginDrag(true);
    EXPECT_FALSE(loose.Dragging());
    EXPECT_EQ(log, (std::vector<std::string>{"start loose", "end loose nil"}));
    list->BeginDrag(false);
    EXPECT_TRUE(list->Dragging());
    list->EndDrag(false);
}

TEST_F(DragTest, ControlsFreedDuringADragAreForgotten) {
    Down(list, 10, 10);
    MoveTo(edit, 20, 5);
    delete edit;   // the target goes
    edit = nullptr;
    Up(form, 300, 250);
    EXPECT_EQ(log.back(), "end nil 0,0");
    // A source that goes ends its drag silently.
    log.clear();
    Down(list, 10, 10);
    MoveTo(list, 40, 40);
    delete list;
    list = nullptr;
    EXPECT_EQ(GetCaptureControl(), nullptr);
    host->MouseMove(100, 100);
    host->MouseUp(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // A drop handler that frees the source: the end is not reported to it.
    log.clear();
    edit2->SetDragMode(dmAutomatic);
    edit2->SetOnEndDrag([this](TObject*, TObject*, int, int) { log.push_back("end CityEdit"); });
    nameLabel->SetOnDragOver([](TObject*, TObject*, int, int, TDragState, bool&) {});
    nameLabel->SetOnDragDrop([this](TObject*, TObject*, int, int) {
        log.push_back("drop");
        delete edit2;
        edit2 = nullptr;
    });
    Down(edit2, 5, 5);
    MoveTo(nameLabel, 2, 2);
    Up(nameLabel, 2, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"drop"}));
    okButton->BeginDrag(true);   // a new drag can start
    EXPECT_TRUE(okButton->Dragging());
    okButton->EndDrag(false);
}

} // namespace
} // namespace vcl::test
