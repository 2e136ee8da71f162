// TCollection / TCollectionItem: list operations, IDs, update brackets, Assign.
#include "vcl/classes/Classes.h"

#include <gtest/gtest.h>

#include "TestClasses.h"

using namespace vcl;
using namespace cwtest;

namespace {

struct CollectionFixture : ::testing::Test {
    TTestWidget Owner{nullptr};
    TTestColumns& Cols = *Owner.GetColumns();
    TTestColumn* AddNamed(const char* Name) {
        auto* c = static_cast<TTestColumn*>(Cols.Add());
        c->SetFieldName(Name);
        return c;
    }
    std::vector<String> Names() const {
        std::vector<String> v;
        for (int i = 0; i < Cols.GetCount(); ++i) v.push_back(Cols.ItemAs<TTestColumn>(i)->GetFieldName());
        return v;
    }
};

} // namespace

TEST_F(CollectionFixture, AddInsertDeleteKeepIndexesAndIDs) {
    AddNamed("A");
    AddNamed("B");
    AddNamed("C");
    EXPECT_EQ(Cols.GetCount(), 3);
    EXPECT_EQ(Cols.GetItem(2)->GetIndex(), 2);
    EXPECT_EQ(Cols.GetItem(0)->GetCollection(), &Cols);
    EXPECT_EQ(Cols.GetItem(0)->GetOwner(), &Cols);
    EXPECT_EQ(Cols.GetOwner(), &Owner);

    auto* x = static_cast<TTestColumn*>(Cols.Insert(1));
    x->SetFieldName("X");
    EXPECT_EQ(Names(), (std::vector<String>{"A", "X", "B", "C"}));
    EXPECT_EQ(x->GetID(), 3);

    Cols.Delete(0);
    EXPECT_EQ(Names(), (std::vector<String>{"X", "B", "C"}));
    EXPECT_EQ(AddNamed("D")->GetID(), 4);   // IDs are never reused
    EXPECT_EQ(Cols.FindItemID(1)->GetIndex(), 1);
    EXPECT_EQ(Cols.FindItemID(0), nullptr);
    Cols.CheckConsistency();

    EXPECT_THROW(Cols.GetItem(4), EListError);
    EXPECT_THROW(Cols.Delete(-1), EListError);
    EXPECT_THROW(Cols.Insert(9), EListError);

    delete Cols.GetItem(1);   // deleting an item takes it out
    EXPECT_EQ(Names(), (std::vector<String>{"X", "C", "D"}));
    Cols.Clear();
    EXPECT_EQ(Cols.GetCount(), 0);
    Cols.CheckConsistency();
}

TEST_F(CollectionFixture, SetIndexIsAListMove) {
    for (const char* n : {"A", "B", "C", "D", "E"}) AddNamed(n);
    struct Case { int From, To; std::vector<String> Expected; };
    const Case cases[] = {
        {0, 4, {"B", "C", "D", "E", "A"}},   // to the back
        {4, 0, {"A", "B", "C", "D", "E"}},   // to the front
        {1, 3, {"A", "C", "D", "B", "E"}},
        {3, 3, {"A", "C", "D", "B", "E"}},   // no move
    };
    for (const Case& c : cases) {
        Cols.GetItem(c.From)->SetIndex(c.To);
        EXPECT_EQ(Names(), c.Expected) << c.From << "->" << c.To;
        Cols.CheckConsistency();
    }
    EXPECT_THROW(Cols.GetItem(0)->SetIndex(5), EListError);
    EXPECT_THROW(Cols.GetItem(0)->SetIndex(-1), EListError);
    EXPECT_EQ(Names(), cases[3].Expected);
}

TEST_F(CollectionFixture, UpdatesReachTheOwnerOnceAfterABracket) {
    AddNamed("A");
    Cols.Updates.clear();
    auto* a = Cols.ItemAs<TTestColumn>(0);
    a->SetWidth(10);   // one item changed
    ASSERT_EQ(Cols.Updates.size(), 1u);
    EXPECT_EQ(Cols.Updates[0], a);

    Cols.Updates.clear();
    Cols.BeginUpdate();
    Cols.BeginUpdate();
    AddNamed("B");
    a->SetWidth(20);
    Cols.GetItem(1)->SetIndex(0);
    Cols.EndUpdate();
    EXPECT_TRUE(Cols.Updates.empty());
    Cols.EndUpdate();
    ASSERT_EQ(Cols.Updates.size(), 1u);
    EXPECT_EQ(Cols.Updates[0], nullptr);   // the whole collection
    Cols.EndUpdate();   // unbalanced: ignored
    EXPECT_EQ(Cols.Updates.size(), 1u);
}

TEST_F(CollectionFixture, AssignCopiesItemsAndRejectsOthers) {
    AddNamed("A")->GetTitle()->SetCaption("Alpha");
    AddNamed("B")->Band = 2;
    TTestWidget other(nullptr);
    TTestColumns& copy = *other.GetColumns();
    static_cast<TTestColumn*>(copy.Add())->SetFieldName("old");
    copy.Updates.clear();
    copy.Assign(&Cols);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.ItemAs<TTestColumn>(0)->GetTitle()->GetCaption(), "Alpha");
    EXPECT_EQ(copy.ItemAs<TTestColumn>(1)->Band, 2);
    EXPECT_EQ(copy.Updates.size(), 1u);   // one Update for the whole Assign

    TTestFont font;
    EXPECT_THROW(copy.Assign(&font), EConvertError);
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST_F(CollectionFixture, ItemsMoveBetweenCollections) {
    auto* a = AddNamed("A");
    TTestWidget other(nullptr);
    a->SetCollection(other.GetColumns());
    EXPECT_EQ(Cols.GetCount(), 0);
    EXPECT_EQ(other.GetColumns()->GetItem(0), a);
    a->SetCollection(nullptr);
    EXPECT_EQ(a->GetIndex(), -1);
    delete a;
    AddNamed("Z");
    Cols.Add();
    EXPECT_EQ(Cols.GetItem(0)->GetDisplayName(), "Z");
    EXPECT_EQ(Cols.GetItem(1)->GetDisplayName(), "TTestColumn");   // the default: the class name
}
