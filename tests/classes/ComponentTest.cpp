// TPersistent and TComponent: Assign errors, ownership, names, state,
// notifications, free notification, destruction, the method table.
#include "vcl/classes/Classes.h"

#include <gtest/gtest.h>

#include "TestClasses.h"

using namespace vcl;
using namespace cwtest;

namespace {

// Records every notification it receives.
class TWatcher : public TComponent {
    VCL_DECLARE_CLASS(TWatcher, TComponent)
public:
    explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
    struct Notice {
        TComponent* Component;
        TOperation Operation;
        bool WasWidget;   // dynamic type seen by the receiver
    };
    std::vector<Notice> Log;
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (AComponent != this) Log.push_back({AComponent, Operation, dynamic_cast<TTestWidget*>(AComponent) != nullptr});
    }
};
VCL_CLASS_INFO(TWatcher) {}

} // namespace

TEST(Persistent, AssignErrorNamesBothClasses) {
    TTestFont font;
    TTestTitle title;
    try {
        font.Assign(&title);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TTestTitle to a TTestFont");
    }
    try {
        font.Assign(nullptr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a nil to a TTestFont");
    }
    TTestFont other;
    other.SetSize(20);
    font.Assign(&other);
    EXPECT_EQ(font.GetSize(), 20);
}

TEST(Persistent, EventHandlerNames) {
    TTestFont font;
    EXPECT_EQ(font.GetEventHandlerName("OnClick"), "");
    font.SetEventHandlerName("OnClick", "Button1Click");
    EXPECT_EQ(font.GetEventHandlerName("onclick"), "Button1Click");
    font.SetEventHandlerName("OnClick", "");
    EXPECT_EQ(font.GetEventHandlerName("OnClick"), "");
}

TEST(Component, OwnerListsAndDeletesComponents) {
    auto* form = new TTestForm(nullptr);
    auto* a = new TTestWidget(form);
    auto* b = new TTestWidget(form);
    EXPECT_EQ(form->GetComponentCount(), 2);
    EXPECT_EQ(form->GetComponents(1), b);
    EXPECT_EQ(b->GetComponentIndex(), 1);
    EXPECT_THROW(form->GetComponents(2), EListError);
    EXPECT_THROW(form->GetComponents(-1), EListError);

    b->SetComponentIndex(0);
    EXPECT_EQ(form->GetComponents(0), b);

    delete a;   // removes itself from its owner
    EXPECT_EQ(form->GetComponentCount(), 1);

    TComponent other(nullptr);
    other.InsertComponent(b);   // takes it over from form
    EXPECT_EQ(b->GetOwner(), &other);
    EXPECT_EQ(form->GetComponentCount(), 0);
    other.RemoveComponent(b);
    EXPECT_EQ(b->GetOwner(), nullptr);
    form->InsertComponent(b);
    delete form;   // deletes b too (the sanitizer build checks nothing leaks)
}

TEST(Component, NamesAreIdentifiersUniqueWithinOwner) {
    TTestForm form(nullptr);
    auto* a = new TTestWidget(&form);
    auto* b = new TTestWidget(&form);
    a->SetName("Edit1");
    EXPECT_EQ(form.FindComponent("EDIT1"), a);
    EXPECT_EQ(form.FindComponent(""), nullptr);

    struct Case { const char* Name; bool Ok; };
    const Case cases[] = {
        {"Edit2", true}, {"_x9", true}, {"", true},
        {"9lives", false}, {"two words", false}, {"a.b", false}, {"edit1", false}, {"EDIT1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        String before = b->GetName();
        if (c.Ok) {
            b->SetName(c.Name);
            EXPECT_EQ(b->GetName(), c.Name);
        } else {
            EXPECT_THROW(b->SetName(c.Name), EComponentError);
            EXPECT_EQ(b->GetName(), before);
        }
    }
    // Renaming to a different case of its own name is fine.
    a->SetName("EDIT1");
    EXPECT_EQ(a->GetName(), "EDIT1");
    // The lookup follows renames and removals.
    a->SetName("Other");
    EXPECT_EQ(form.FindComponent("edit1"), nullptr);
    EXPECT_EQ(form.FindComponent("OTHER"), a);
    form.RemoveComponent(a);
    EXPECT_EQ(form.FindComponent("Other"), nullptr);
    form.InsertComponent(a);
    EXPECT_EQ(form.FindComponent("other"), a);
    a->SetName("Edit1");
    form.CheckConsistency();

    // A named component cannot join an owner that already has the name.
    TTestWidget stray(nullptr);
    stray.SetName("Edit1");
    EXPECT_THROW(form.InsertComponent(&stray), EComponentError);
    EXPECT_EQ(stray.GetOwner(), nullptr);

    try {
        b->SetName("1x");
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "'1x' is not a valid component name");
    }
    try {
        b->SetName("Edit1");
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "A component named Edit1 already exists");
    }
}

TEST(Component, InsertAndRemoveNotifyEveryComponentOfTheOwner) {
    TTestForm form(nullptr);
    auto* w1 = new TWatcher(&form);
    auto* w2 = new TWatcher(&form);
    auto* x = new TTestWidget(&form);
    ASSERT_EQ(w1->Log.size(), 2u);   // w2 and x inserted
    EXPECT_EQ(w1->Log[1].Component, x);
    EXPECT_EQ(w1->Log[1].Operation, opInsert);
    ASSERT_EQ(w2->Log.size(), 1u);

    x->Free();   // notices go out while x is whole
    ASSERT_EQ(w1->Log.size(), 3u);
    EXPECT_EQ(w1->Log[2].Component, x);
    EXPECT_EQ(w1->Log[2].Operation, opRemove);
    EXPECT_TRUE(w1->Log[2].WasWidget);
    EXPECT_EQ(w2->Log.back().Operation, opRemove);

    auto* y = new TTestWidget(&form);
    delete y;    // plain delete still notifies (pointer identity only)
    EXPECT_EQ(w1->Log.back().Component, y);
    EXPECT_EQ(w1->Log.back().Operation, opRemove);
}

TEST(Component, ReferencesAreClearedWhenTheTargetGoes) {
    TTestForm form(nullptr);
    auto* grid = new TTestWidget(&form);
    auto* target = new TTestWidget(&form);
    grid->SetBuddy(target);
    auto* col = static_cast<TTestColumn*>(grid->GetColumns()->Add());
    col->SetLink(target);
    target->Free();
    EXPECT_EQ(grid->GetBuddy(), nullptr);
    EXPECT_EQ(col->GetLink(), nullptr);
}

TEST(Component, FreeNotificationAcrossOwners) {
    auto* formA = new TTestForm(nullptr);
    auto* formB = new TTestForm(nullptr);
    auto* user = new TTestWidget(formA);
    auto* target = new TTestWidget(formB);
    user->SetBuddy(target);   // registers the free notification
    EXPECT_TRUE(target->GetComponentState().Contains(csFreeNotification));
    user->CheckConsistency();
    target->CheckConsistency();
    delete formB;
    EXPECT_EQ(user->GetBuddy(), nullptr);
    user->CheckConsistency();

    // The link is mutual: the user going first leaves no dangling entry behind.
    auto* formC = new TTestForm(nullptr);
    auto* target2 = new TTestWidget(formC);
    user->SetBuddy(target2);
    delete formA;
    delete formC;   // must not notify the deleted user

    // Within one owner no link is needed: leaving the owner is a removal
    // notice to every component of it, so no reference outlives a move.
    TTestForm one(nullptr), two(nullptr);
    auto* holder = new TTestWidget(&one);
    auto* moving = new TTestWidget(&one);
    holder->SetBuddy(moving);
    two.InsertComponent(moving);
    EXPECT_EQ(holder->GetBuddy(), nullptr);

    // RemoveFreeNotification breaks the link.
    TTestWidget p(nullptr), q(nullptr);
    p.SetBuddy(&q);
    p.RemoveFreeNotification(&q);
    {
        TTestWidget r(nullptr);
        p.SetBuddy(&r);
    }
    EXPECT_EQ(p.GetBuddy(), nullptr);
}

TEST(Component, DestructionStateAndOrder) {
    std::vector<String> seen;
    struct TProbe : TComponent {
        std::vector<String>* Seen;
        TProbe(TComponent* o, std::vector<String>* s, const char* n) : TComponent(o), Seen(s) { SetName(n); }
        ~TProbe() override {
            Seen->push_back(GetName() + (GetComponentState().Contains(csDestroying) ? "+" : "-") +
                            (GetOwner() && GetOwner()->GetComponentState().Contains(csDestroying) ? "o" : ""));
        }
    };
    auto* root = new TProbe(nullptr, &seen, "Root");
    new TProbe(root, &seen, "A");
    new TProbe(root, &seen, "B");
    root->Free();
    // The root's own destructor body runs first; owned components go last first,
    // each already marked csDestroying by the root.
    EXPECT_EQ(seen, (std::vector<String>{"Root+", "B+o", "A+o"}));
}

TEST(Component, DesigningReachesOwnedComponents) {
    TTestForm form(nullptr);
    auto* a = new TTestWidget(&form);
    form.SetDesigning(true);
    EXPECT_TRUE(a->GetComponentState().Contains(csDesigning));
    auto* b = new TTestWidget(&form);   // joins a designed owner
    EXPECT_TRUE(b->GetComponentState().Contains(csDesigning));
    form.SetDesigning(false, false);
    EXPECT_FALSE(form.GetComponentState().Contains(csDesigning));
    EXPECT_TRUE(a->GetComponentState().Contains(csDesigning));
}

TEST(Component, NamePathsOfComponentsItemsAndCollections) {
    TTestForm form(nullptr);
    form.SetName("Form1");
    auto* grid = new TTestWidget(&form);
    grid->SetName("Grid1");
    grid->GetColumns()->Add();
    grid->GetColumns()->Add();
    EXPECT_EQ(grid->GetNamePath(), "Grid1");
    EXPECT_EQ(grid->GetColumns()->GetNamePath(), "Grid1.Columns");
    EXPECT_EQ(grid->GetColumns()->GetItem(1)->GetNamePath(), "Grid1.Columns[1]");
}

TEST(Component, MethodTableBindsEventsByName) {
    TTestForm form(nullptr);
    auto* button = new TTestWidget(&form);
    int clicks = 0;
    form.RegisterMethod("ButtonClick", TNotifyEvent([&](TObject*) { ++clicks; }));
    form.RegisterMethod("Wrong", std::function<void(int)>([](int) {}));

    form.BindEvent(button, "OnClick", "ButtonClick");
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetEventHandlerName("OnClick"), "ButtonClick");

    EXPECT_THROW(form.BindEvent(button, "OnClick", "Missing"), EMethodNotFound);
    EXPECT_THROW(form.BindEvent(button, "OnClick", "Wrong"), EReadError);
    EXPECT_THROW(form.BindEvent(button, "Width", "ButtonClick"), EReadError);
    EXPECT_EQ(button->GetEventHandlerName("OnClick"), "ButtonClick");   // unchanged by failures

    form.BindEvent(button, "OnClick", "");
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetEventHandlerName("OnClick"), "");
}

TEST(Component, LoadedClearsLoading) {
    TTestWidget w(nullptr);
    w.Loaded();
    EXPECT_FALSE(w.GetComponentState().Contains(csLoading));
    EXPECT_EQ(w.LoadedCalls, 1);
}
