// One behaviour, three stores: every test here runs on TMemDataSet,
// TSqliteDataSet and TPgDataSet (on the test server) over the same sample records.
#include <gtest/gtest.h>

#include "DbTestSupport.h"
#include "vcl/rtl/DateTime.h"

using namespace vcl;
using namespace dbtest;

namespace {

constexpr double kMs = 1.0 / 86400000.0;   // one millisecond as a TDateTime

using TBackendFactory = std::unique_ptr<TBackend> (*)();

class DataSetConformance : public ::testing::TestWithParam<TBackendFactory> {
protected:
    void SetUp() override {
        B = GetParam()();
        if (!B) GTEST_SKIP() << "no PostgreSQL test server (ctest starts one: scripts/pg-test-cluster)";
        DS = B->People();
        Source = std::make_unique<TDataSource>(nullptr);
        Source->SetDataSet(DS);
        Link.SetDataSource(Source.get());
        Link.SetBufferCount(5);
    }
    void TearDown() override {
        if (!B) return;
        if (DS->GetActive()) { EXPECT_EQ(DS->CheckDataSet(), ""); }
        Link.SetDataSource(nullptr);
        Source.reset();
    }
    void Open() {
        DS->Open();
        Link.Take();
    }
    int64_t Id() { return DS->FieldByName("ID")->GetAsLargeInt(); }
    // Record number of the link's first row; a scroll by d moves it by d.
    int64_t LinkFirstRecNo() { return DS->GetRecNo() - Link.GetActiveRecord(); }

    std::unique_ptr<TBackend> B;
    TDataSet* DS = nullptr;
    std::unique_ptr<TDataSource> Source;
    TRecordingLink Link;
};

std::string BackendName(const ::testing::TestParamInfo<TBackendFactory>& Info) {
    return Info.param == &MakeMemBackend ? "Mem" : Info.param == &MakeSqliteBackend ? "Sqlite" : "Pg";
}

INSTANTIATE_TEST_SUITE_P(Stores, DataSetConformance,
                         ::testing::Values(&MakeMemBackend, &MakeSqliteBackend, &MakePgBackend), BackendName);

// ---------------------------------------------------------------------------
// Navigation and the window's notifications
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, OpenShowsFirstWindowAndActivatesLinks) {
    DS->Open();
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Active"});
    EXPECT_TRUE(Link.GetActive());
    EXPECT_EQ(DS->GetState(), dsBrowse);
    EXPECT_TRUE(DS->GetBOF());
    EXPECT_FALSE(DS->GetEOF());
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);
    EXPECT_EQ(Link.GetRecordCount(), 5);
    EXPECT_EQ(Link.GetActiveRecord(), 0);
    EXPECT_EQ(DS->GetRecNo(), 1);
    EXPECT_EQ(Id(), 1);
    DS->Close();
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Active"});
    EXPECT_FALSE(Link.GetActive());
    EXPECT_EQ(Link.GetRecordCount(), 0);
}

TEST_P(DataSetConformance, MovesReportHowFarTheLinkWindowScrolled) {
    Open();
    struct Step { int Distance; int64_t RecNo; int ActiveRecord; bool Bof, Eof; };
    // From record 1 with a 5-row link window.
    const Step steps[] = {
        {1, 2, 1, false, false},     // inside the window: Scrolled(0)
        {3, 5, 4, false, false},     // to the last row
        {1, 6, 4, false, false},     // one record enters: Scrolled(1)
        {2, 8, 4, false, false},
        {-3, 5, 1, false, false},    // back inside
        {-2, 3, 0, false, false},    // the first row leaves upward: Scrolled(-1)
        {20, 23, 4, false, false},   // more than a window
        {-20, 3, 0, false, false},
        {-5, 1, 0, true, false},     // runs into the start
        {100, 50, 4, false, true},   // runs into the end
        {-1, 49, 3, false, false},
        {1, 50, 4, false, false},
        {1, 50, 4, false, true},     // at the last record: EOF, nothing moves
        {-49, 1, 0, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("MoveBy(" + std::to_string(s.Distance) + ") to " + std::to_string(s.RecNo));
        const int64_t firstBefore = LinkFirstRecNo();
        DS->MoveBy(s.Distance);
        EXPECT_EQ(DS->GetRecNo(), s.RecNo);
        EXPECT_EQ(Id(), s.RecNo);
        EXPECT_EQ(Link.GetActiveRecord(), s.ActiveRecord);
        EXPECT_EQ(DS->GetBOF(), s.Bof);
        EXPECT_EQ(DS->GetEOF(), s.Eof);
        EXPECT_EQ(Link.GetRecordCount(), 5);
        auto calls = Link.Take();
        const int64_t scrolled = LinkFirstRecNo() - firstBefore;
        if (s.RecNo == 50 && s.Distance == 100) {
            // The skip ran past the end: the window was rebuilt from the end.
            EXPECT_EQ(calls, std::vector<std::string>{"Changed"});
        } else if (s.Eof && s.Distance == 1) {
            EXPECT_TRUE(calls.empty() || calls == std::vector<std::string>{"Scrolled(0)"});
        } else {
            EXPECT_EQ(calls, std::vector<std::string>{"Scrolled(" + std::to_string(scrolled) + ")"});
        }
        EXPECT_EQ(DS->CheckDataSet(), "");
    }
}

TEST_P(DataSetConformance, NextAtTheEndSetsEofThenDoesNothing) {
    Open();
    DS->Last();
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Changed"});
    EXPECT_TRUE(DS->GetEOF());
    EXPECT_EQ(DS->GetRecNo(), kPeopleRows);
    EXPECT_EQ(Link.GetActiveRecord(), 4);
    DS->Next();
    EXPECT_TRUE(Link.Take().empty());
    int visited = 0;
    for (DS->First(); !DS->GetEOF(); DS->Next()) ++visited;
    EXPECT_EQ(visited, kPeopleRows);
    DS->First();
    EXPECT_TRUE(DS->GetBOF());
    EXPECT_EQ(Id(), 1);
}

TEST_P(DataSetConformance, ActiveRecordReadsOtherBufferedRecords) {
    Open();
    DS->MoveBy(7);                      // window shows records 4..8, current 8
    ASSERT_EQ(Link.GetActiveRecord(), 4);
    const TBookmarkStr current = DS->GetBookmark();
    for (int row = 0; row < Link.GetRecordCount(); ++row) {
        Link.SetActiveRecord(row);
        EXPECT_EQ(Id(), 4 + row);
        EXPECT_EQ(DS->FieldByName("Name")->GetDisplayText(), "Name" + std::to_string(4 + row));
    }
    // A row past the filled buffers reads as no record.
    Link.SetBufferCount(60);
    Link.SetActiveRecord(55);
    EXPECT_TRUE(DS->FieldByName("ID")->IsNull());
    EXPECT_EQ(DS->GetBookmark(), "");
    Link.SetActiveRecord(Link.GetActiveRecord());
    Link.SetBufferCount(5);
    Link.SetActiveRecord(4);
    EXPECT_EQ(DS->GetBookmark(), current);
    EXPECT_EQ(Id(), 8);
}

TEST_P(DataSetConformance, BufferCountGrowsFromTheEndBackwards) {
    Open();
    DS->Last();
    Link.Take();
    Link.SetBufferCount(10);
    EXPECT_TRUE(Link.Take().empty());   // the link that asked repaints by itself
    EXPECT_EQ(Link.GetRecordCount(), 10);
    EXPECT_EQ(Link.GetActiveRecord(), 9);
    Link.SetActiveRecord(0);
    EXPECT_EQ(Id(), kPeopleRows - 9);
    Link.SetActiveRecord(9);
    // A second, one-row link follows the current record.
    TRecordingLink one;
    one.SetDataSource(Source.get());
    EXPECT_EQ(one.Take(), std::vector<std::string>{"Active"});
    EXPECT_EQ(one.GetRecordCount(), 1);
    EXPECT_EQ(one.GetActiveRecord(), 0);
    DS->Prior();
    EXPECT_EQ(one.Take(), std::vector<std::string>{"Scrolled(-1)"});
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Scrolled(0)"});
    EXPECT_EQ(one.GetActiveRecord(), 0);
    EXPECT_EQ(DS->CheckDataSet(), "");
    one.SetDataSource(nullptr);
}

TEST_P(DataSetConformance, DisableControlsDefersToOneChange) {
    Open();
    DS->DisableControls();
    DS->MoveBy(12);
    DS->Edit();
    DS->FieldByName("Name")->SetAsString("x");
    DS->Cancel();
    EXPECT_TRUE(Link.Take().empty());
    DS->EnableControls();
    auto calls = Link.Take();
    EXPECT_EQ(calls.back(), "Changed");
    EXPECT_EQ(Link.GetActiveRecord(), 4);
    EXPECT_EQ(Id(), 13);
}

// ---------------------------------------------------------------------------
// Bookmarks
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, BookmarksCompareInRecordOrderAndReturn) {
    Open();
    DS->MoveBy(2);
    const TBookmarkStr b3 = DS->GetBookmark();
    DS->MoveBy(37);
    const TBookmarkStr b40 = DS->GetBookmark();
    DS->Last();
    const TBookmarkStr b50 = DS->GetBookmark();
    EXPECT_LT(DS->CompareBookmarks(b3, b40), 0);
    EXPECT_GT(DS->CompareBookmarks(b50, b40), 0);
    EXPECT_EQ(DS->CompareBookmarks(b40, b40), 0);
    EXPECT_GT(DS->CompareBookmarks("", b3), 0);   // no record sorts last
    EXPECT_LT(DS->CompareBookmarks(b50, ""), 0);
    EXPECT_EQ(DS->CompareBookmarks("", ""), 0);
    DS->SetBookmark(b3);
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(Link.Take().back(), "Changed");
    DS->SetBookmark(b40);
    EXPECT_EQ(Id(), 40);
    EXPECT_EQ(DS->GetRecNo(), 40);
    EXPECT_TRUE(DS->BookmarkValid(b40));
    EXPECT_FALSE(DS->BookmarkValid(""));
    EXPECT_FALSE(DS->BookmarkValid("garbage"));
    EXPECT_THROW(DS->SetBookmark("garbage"), EDatabaseError);
    EXPECT_EQ(Id(), 40);
    // A bookmark of a deleted record is no longer valid.
    DS->Delete();
    EXPECT_FALSE(DS->BookmarkValid(b40));
}

TEST_P(DataSetConformance, BufferedRowsAreInBookmarkOrder) {
    Open();
    DS->MoveBy(20);
    int previous = Link.GetActiveRecord();
    TBookmarkStr last;
    for (int row = 0; row < Link.GetBufferCount(); ++row) {
        Link.SetActiveRecord(row);
        TBookmarkStr b = DS->GetBookmark();
        if (row > 0) { EXPECT_LT(DS->CompareBookmarks(last, b), 0); }
        last = b;
    }
    Link.SetActiveRecord(previous);
}

// ---------------------------------------------------------------------------
// Editing
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, EditPostNotifiesAndStores) {
    Open();
    DS->MoveBy(3);
    Link.Take();
    DS->Edit();
    EXPECT_EQ(DS->GetState(), dsEdit);
    EXPECT_TRUE(Link.GetEditing());
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Editing"});
    DS->FieldByName("Name")->SetText("Changed");
    EXPECT_EQ(Link.Take(), std::vector<std::string>{"Record(Name)"});
    EXPECT_TRUE(DS->GetModified());
    Link.OnUpdateData = [&] { DS->FieldByName("Price")->SetAsFloat(99.5); };
    DS->Post();
    auto calls = Link.Take();
    EXPECT_EQ(calls.front(), "UpdateData");   // controls store their edits first
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Editing"), calls.end());
    EXPECT_EQ(DS->GetState(), dsBrowse);
    EXPECT_EQ(Id(), 4);
    EXPECT_EQ(Link.GetActiveRecord(), 3);     // the row did not move
    B->Reopen();
    ASSERT_TRUE(DS->Locate("ID", Variant(4)));
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "Changed");
    EXPECT_DOUBLE_EQ(DS->FieldByName("Price")->GetAsFloat(), 99.5);
}

TEST_P(DataSetConformance, CancelRestoresTheRecord) {
    Open();
    DS->Edit();
    DS->FieldByName("Name")->SetAsString("Temp");
    DS->FieldByName("Price")->Clear();
    DS->Cancel();
    EXPECT_EQ(DS->GetState(), dsBrowse);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "Name1");
    EXPECT_DOUBLE_EQ(DS->FieldByName("Price")->GetAsFloat(), 1.5);
    EXPECT_FALSE(DS->GetModified());
}

TEST_P(DataSetConformance, WritingOutsideEditStatesFails) {
    Open();
    EXPECT_THROW(DS->FieldByName("Name")->SetAsString("x"), EDatabaseError);
    EXPECT_THROW(DS->Post(), EDatabaseError);
    DS->Close();
    EXPECT_THROW(DS->Next(), EDatabaseError);
    EXPECT_THROW(DS->Edit(), EDatabaseError);
}

TEST_P(DataSetConformance, NavigatingPostsAModifiedRecordAndCancelsAnUntouchedOne) {
    Open();
    DS->Edit();
    DS->FieldByName("Name")->SetAsString("Moved away");
    DS->Next();
    EXPECT_EQ(DS->GetState(), dsBrowse);
    DS->Prior();
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "Moved away");
    DS->Insert();
    DS->Next();   // nothing typed: the new record is dropped
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);
}

TEST_P(DataSetConformance, InsertPostCancel) {
    Open();
    DS->MoveBy(9);   // record 10
    DS->SetOnNewRecord([](TDataSet* d) { d->FieldByName("CatID")->SetAsInteger(2); });
    DS->Insert();
    EXPECT_EQ(DS->GetState(), dsInsert);
    EXPECT_EQ(DS->GetBookmark(), "");
    EXPECT_FALSE(DS->GetModified());
    EXPECT_EQ(DS->FieldByName("CatID")->GetAsInteger(), 2);
    EXPECT_TRUE(DS->FieldByName("Name")->IsNull());
    EXPECT_EQ(Link.GetRecordCount(), 5);
    DS->FieldByName("ID")->SetAsInteger(1000);
    DS->FieldByName("Name")->SetAsString("Inserted");
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows + 1);
    EXPECT_EQ(Id(), 1000);
    EXPECT_NE(DS->GetBookmark(), "");
    EXPECT_GT(DS->GetRecNo(), 0);
    // Cancel of an insert returns to the record that was current.
    DS->First();
    DS->MoveBy(2);
    DS->Insert();
    DS->FieldByName("Name")->SetAsString("never");
    DS->Cancel();
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(DS->GetRecNo(), 3);
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows + 1);
    EXPECT_FALSE(DS->Locate("Name", Variant("never")));
}

TEST_P(DataSetConformance, AppendGoesToTheEnd) {
    Open();
    DS->Append();
    EXPECT_EQ(Link.GetActiveRecord(), 4);   // the new row is the last of a full window
    DS->FieldByName("ID")->SetAsInteger(500);
    DS->FieldByName("Name")->SetAsString("Appended");
    DS->Post();
    EXPECT_EQ(Id(), 500);
    EXPECT_EQ(DS->GetRecNo(), kPeopleRows + 1);
    DS->Last();
    EXPECT_EQ(Id(), 500);
    DS->AppendRecord({Variant(501), Variant("Second")});
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows + 2);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "Second");
}

TEST_P(DataSetConformance, ResizingTheLinkDuringAnInsertKeepsTheNewRecord) {
    Open();
    DS->MoveBy(20);
    DS->Append();
    DS->FieldByName("Name")->SetAsString("growing");
    Link.SetBufferCount(12);   // the grid grew while the new row is open
    EXPECT_EQ(DS->GetState(), dsInsert);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "growing");
    EXPECT_EQ(DS->CheckDataSet(), "");
    Link.SetBufferCount(3);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "growing");
    Link.SetBufferCount(12);
    DS->Post();
    EXPECT_EQ(Link.GetRecordCount(), 12);
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "growing");
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows + 1);
}

TEST_P(DataSetConformance, DeleteMakesTheNextRecordCurrent) {
    Open();
    DS->MoveBy(4);   // record 5
    DS->Delete();
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows - 1);
    EXPECT_EQ(Id(), 6);
    EXPECT_EQ(DS->GetRecNo(), 5);   // the next record takes the number
    EXPECT_EQ(Link.Take().back(), "Changed");
    DS->Last();
    DS->Delete();
    EXPECT_EQ(Id(), kPeopleRows - 1);   // no next: the previous one
    EXPECT_EQ(DS->GetRecNo(), kPeopleRows - 2);
    DS->MoveBy(-10);
    DS->Delete();
    EXPECT_EQ(DS->GetRecNo(), kPeopleRows - 12);
    EXPECT_EQ(Id(), kPeopleRows - 10);
    B->Reopen();
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows - 3);
    EXPECT_FALSE(DS->Locate("ID", Variant(5)));
}

TEST_P(DataSetConformance, DeleteEverythingLeavesAnEmptyDataSet) {
    Open();
    while (!DS->IsEmpty()) DS->Delete();
    EXPECT_EQ(DS->GetRecordCount(), 0);
    EXPECT_TRUE(DS->GetBOF());
    EXPECT_TRUE(DS->GetEOF());
    EXPECT_EQ(Link.GetRecordCount(), 0);
    EXPECT_THROW(DS->Delete(), EDatabaseError);
    DS->Append();
    DS->FieldByName("Name")->SetAsString("alone");
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), 1);
    EXPECT_EQ(Link.GetRecordCount(), 1);
}

TEST_P(DataSetConformance, RequiredAndReadOnlyFields) {
    DS->FieldByName("Name")->SetRequired(true);
    DS->FieldByName("ID")->SetReadOnly(true);
    Open();
    EXPECT_THROW(DS->FieldByName("ID")->SetAsInteger(1), EDatabaseError);   // not even in browse
    DS->Edit();
    EXPECT_FALSE(DS->FieldByName("ID")->GetCanModify());
    EXPECT_THROW(DS->FieldByName("ID")->SetAsInteger(7), EDatabaseError);
    DS->FieldByName("Name")->Clear();
    EXPECT_THROW(DS->Post(), EDatabaseError);
    EXPECT_EQ(DS->GetState(), dsEdit);
    DS->Cancel();
    DS->SetReadOnly(true);
    EXPECT_FALSE(DS->GetCanModify());
    EXPECT_THROW(DS->Edit(), EDatabaseError);
}

TEST_P(DataSetConformance, ValidateCanRejectAValue) {
    Open();
    DS->FieldByName("Price")->SetOnValidate([](TField* f) {
        if (f->GetAsFloat() < 0) throw EDatabaseError("negative");
    });
    DS->Edit();
    EXPECT_THROW(DS->FieldByName("Price")->SetAsFloat(-1), EDatabaseError);
    EXPECT_DOUBLE_EQ(DS->FieldByName("Price")->GetAsFloat(), 1.5);
    DS->Cancel();
}

TEST_P(DataSetConformance, EventsComeInOrderAndBeforeEventsCanAbort) {
    std::vector<std::string> log;
    auto note = [&](const char* what) { return [&log, what](TDataSet*) { log.push_back(what); }; };
    DS->SetBeforeOpen(note("BeforeOpen"));
    DS->SetAfterOpen(note("AfterOpen"));
    DS->SetBeforeScroll(note("BeforeScroll"));
    DS->SetAfterScroll(note("AfterScroll"));
    DS->SetBeforeEdit(note("BeforeEdit"));
    DS->SetAfterEdit(note("AfterEdit"));
    DS->SetBeforeInsert(note("BeforeInsert"));
    DS->SetAfterInsert(note("AfterInsert"));
    DS->SetOnNewRecord(note("OnNewRecord"));
    DS->SetBeforeCancel(note("BeforeCancel"));
    DS->SetAfterCancel(note("AfterCancel"));
    DS->SetAfterPost(note("AfterPost"));
    DS->SetBeforeDelete(note("BeforeDelete"));
    DS->SetAfterDelete(note("AfterDelete"));
    DS->SetBeforeClose(note("BeforeClose"));
    DS->SetAfterClose(note("AfterClose"));
    bool refusePost = true;
    DS->SetBeforePost([&](TDataSet*) {
        log.push_back("BeforePost");
        if (refusePost) throw EDatabaseError("refused");
    });
    using V = std::vector<std::string>;
    auto take = [&] { V v = std::move(log); log.clear(); return v; };
    DS->Open();
    EXPECT_EQ(take(), (V{"BeforeOpen", "AfterOpen"}));
    DS->Next();
    EXPECT_EQ(take(), (V{"BeforeScroll", "AfterScroll"}));
    DS->Edit();
    DS->FieldByName("Name")->SetAsString("x");
    EXPECT_EQ(take(), (V{"BeforeEdit", "AfterEdit"}));
    EXPECT_THROW(DS->Post(), EDatabaseError);
    EXPECT_EQ(DS->GetState(), dsEdit);
    refusePost = false;
    DS->Post();
    EXPECT_EQ(take(), (V{"BeforePost", "BeforePost", "AfterPost"}));
    DS->Insert();
    EXPECT_EQ(take(), (V{"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}));
    DS->Cancel();
    EXPECT_EQ(take(), (V{"BeforeCancel", "AfterCancel"}));
    DS->SetBeforeDelete([&](TDataSet*) { throw EDatabaseError("keep it"); });
    EXPECT_THROW(DS->Delete(), EDatabaseError);
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);
    DS->SetBeforeDelete(note("BeforeDelete"));
    DS->Delete();
    EXPECT_EQ(take(), (V{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    DS->Close();
    EXPECT_EQ(take(), (V{"BeforeClose", "AfterClose"}));
}

// ---------------------------------------------------------------------------
// Searching, lookup and calculated fields
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, LocateAndLookup) {
    Open();
    EXPECT_TRUE(DS->Locate("Name", Variant("Name17")));
    EXPECT_EQ(Id(), 17);
    EXPECT_TRUE(DS->Locate("name", Variant("NAME3"), {loCaseInsensitive}));
    EXPECT_EQ(Id(), 3);
    EXPECT_TRUE(DS->Locate("Name", Variant("Name4"), {loPartialKey}));
    EXPECT_EQ(Id(), 4);   // Name4 before Name40..49
    EXPECT_TRUE(DS->Locate("CatID;Active", {Variant(2), Variant(true)}));
    EXPECT_EQ(Id(), 2);
    EXPECT_TRUE(DS->Locate("Price", Variant::Null()));
    EXPECT_EQ(Id(), 6);
    EXPECT_FALSE(DS->Locate("Name", Variant("nobody")));
    EXPECT_EQ(Id(), 6);
    DS->First();
    EXPECT_EQ(DS->Lookup("ID", Variant(30), "Name").AsString(), "Name30");
    EXPECT_TRUE(DS->Lookup("ID", Variant(999), "Name").IsNull());
    EXPECT_EQ(Id(), 1);   // Lookup does not move
    EXPECT_THROW(DS->Locate("Missing", Variant(1)), EDatabaseError);
}

TEST_P(DataSetConformance, LookupAndCalculatedFields) {
    TDataSet* cats = B->Categories();
    cats->Open();
    auto* catName = new TStringField(DS->GetOwner());
    catName->SetFieldName("CatName");
    catName->SetFieldKind(fkLookup);
    catName->SetLookupDataSet(cats);
    catName->SetKeyFields("CatID");
    catName->SetLookupKeyFields("ID");
    catName->SetLookupResultField("Name");
    catName->SetLookupCache(true);
    catName->SetDataSet(DS);
    auto* twice = new TFloatField(DS->GetOwner());
    twice->SetFieldName("Twice");
    twice->SetCalculated(true);
    twice->SetDataSet(DS);
    int calcCalls = 0;
    DS->SetOnCalcFields([&](TDataSet* d) {
        ++calcCalls;
        EXPECT_EQ(d->GetState(), dsCalcFields);
        TField* price = d->FieldByName("Price");
        if (!price->IsNull()) d->FieldByName("Twice")->SetAsFloat(price->GetAsFloat() * 2);
    });
    Open();
    EXPECT_EQ(catName->GetAsString(), "Cat1");
    EXPECT_DOUBLE_EQ(twice->GetAsFloat(), 3.0);
    EXPECT_FALSE(twice->GetCanModify());
    DS->MoveBy(4);
    EXPECT_EQ(catName->GetDisplayText(), "Cat2");   // record 5: CatID 2
    Link.SetActiveRecord(0);                         // row 0 shows record 1: CatID 1
    EXPECT_EQ(catName->GetDisplayText(), "Cat1");
    Link.SetActiveRecord(4);
    DS->Next();
    EXPECT_TRUE(twice->IsNull());                    // record 6 has no price
    // Editing a key changes the lookup value; writing the lookup field sets the key.
    DS->Edit();
    DS->FieldByName("CatID")->SetAsInteger(3);
    EXPECT_EQ(catName->GetAsString(), "Cat3");
    catName->SetAsString("Cat1");
    EXPECT_EQ(DS->FieldByName("CatID")->GetAsInteger(), 1);
    EXPECT_THROW(catName->SetAsString("NoSuchCat"), EDatabaseError);
    DS->FieldByName("Price")->SetAsFloat(10);
    EXPECT_DOUBLE_EQ(twice->GetAsFloat(), 20.0);     // recalculated after the change
    EXPECT_THROW(twice->SetAsFloat(1), EDatabaseError);
    DS->Post();
    EXPECT_EQ(catName->GetAsString(), "Cat1");
    EXPECT_GT(calcCalls, 0);
    EXPECT_EQ(DS->GetState(), dsBrowse);
    // The lookup dataset's removal clears the reference.
    cats->Free();
    EXPECT_EQ(catName->GetLookupDataSet(), nullptr);
    DS->Refresh();
    EXPECT_TRUE(catName->IsNull());
}

// ---------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, FiltersSelectRecords) {
    TFormatSettings fs = DefaultFormatSettings();
    FormatSettingsScope scope(fs);
    Open();
    // Expected IDs from the sample's own rules (PeopleRow).
    auto ids = [](auto pred) {
        std::vector<int64_t> out;
        for (int i = 0; i < kPeopleRows; ++i)
            if (pred(i)) out.push_back(i + 1);
        return out;
    };
    auto hasPrice = [](int i) { return i != 5; };
    struct Case { const char* Filter; std::vector<int64_t> Ids; };
    const Case cases[] = {
        {"Price > 30 AND Active = TRUE", ids([&](int i) { return hasPrice(i) && (i + 1) * 1.5 > 30 && i % 2 == 1; })},
        {"name like 'NAME1%'", ids([](int i) { return std::to_string(i + 1).front() == '1'; })},
        {"Price IS NULL", {6}},
        {"NOT (Price > 3)", {1, 2}},                         // the null price is neither
        {"Born >= '1/10/2000' AND CatID <> 2", ids([](int i) { return i >= 9 && i % 3 + 1 != 2; })},
        {"(ID < 3 OR ID > 48) AND [Name] <> 'Name49'", {1, 2, 50}},
        {"Name = 'x'' OR ''1''=''1'", {}},                 // one text value, quotes and all
        {"ID = ID AND Price <= 1.5", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter);
        DS->SetFilter(c.Filter);
        DS->SetFiltered(true);
        EXPECT_EQ(DS->GetRecordCount(), static_cast<int64_t>(c.Ids.size()));
        std::vector<int64_t> seen;
        for (DS->First(); !DS->GetEOF(); DS->Next()) seen.push_back(Id());
        EXPECT_EQ(seen, c.Ids);
        if (!c.Ids.empty()) {
            DS->Last();
            EXPECT_EQ(Id(), c.Ids.back());
            EXPECT_EQ(DS->GetRecNo(), static_cast<int64_t>(c.Ids.size()));
            EXPECT_EQ(DS->Locate("ID", Variant(c.Ids.front())), true);
            EXPECT_EQ(DS->GetRecNo(), 1);
        }
        EXPECT_EQ(DS->CheckDataSet(), "");
        DS->SetFiltered(false);
        EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);
    }
}

TEST_P(DataSetConformance, BadFiltersAreRefusedAndChangeNothing) {
    Open();
    DS->SetFilter("CatID = 1");
    DS->SetFiltered(true);
    const int64_t count = DS->GetRecordCount();
    const char* bad[] = {
        "Name = 'a'; DROP TABLE People", "Missing = 1", "Name =", "(ID = 1", "ID = 'abc'", "Name LIKE", "'unterminated",
        "ID = 1) OR (1 = 1", "",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        if (*b == '\0') continue;
        EXPECT_THROW(DS->SetFilter(b), EDatabaseError);
        EXPECT_EQ(DS->GetFilter(), "CatID = 1");
        EXPECT_EQ(DS->GetRecordCount(), count);
    }
    try {
        DS->SetFilter("CatID = 1 AND Nope > 2");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(String(e.Message).find("unknown field 'Nope' at position 15"), String::npos) << e.Message;
    }
    DS->SetFilter("");   // an empty filter lets everything through
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);
    B->Reopen();
    EXPECT_EQ(DS->GetRecordCount(), kPeopleRows);   // the table is intact
}

TEST_P(DataSetConformance, FilterOptionsAndEditsUnderAFilter) {
    Open();
    DS->SetFilter("Name = 'NAME3'");
    DS->SetFiltered(true);
    EXPECT_EQ(DS->GetRecordCount(), 0);
    DS->SetFilterOptions({foCaseInsensitive});
    EXPECT_EQ(DS->GetRecordCount(), 1);
    DS->SetFilterOptions({});
    DS->SetFilter("CatID = 1");
    const int64_t count = DS->GetRecordCount();
    DS->Append();
    DS->FieldByName("ID")->SetAsInteger(700);
    DS->FieldByName("CatID")->SetAsInteger(2);   // does not pass the filter
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), count);
    EXPECT_FALSE(DS->Locate("ID", Variant(700)));
    DS->Append();
    DS->FieldByName("ID")->SetAsInteger(701);
    DS->FieldByName("CatID")->SetAsInteger(1);
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), count + 1);
    EXPECT_EQ(Id(), 701);
    // An edit that takes the record out of the filter takes it out of view.
    DS->First();
    const int64_t leaving = Id();
    DS->Edit();
    DS->FieldByName("CatID")->SetAsInteger(3);
    DS->Post();
    EXPECT_EQ(DS->GetRecordCount(), count);
    EXPECT_NE(Id(), leaving);
    EXPECT_EQ(DS->CheckDataSet(), "");
    DS->SetFiltered(false);
    EXPECT_TRUE(DS->Locate("ID", Variant(700)));
    EXPECT_TRUE(DS->Locate("ID", Variant(leaving)));
    EXPECT_EQ(DS->FieldByName("CatID")->GetAsInteger(), 3);
}

// ---------------------------------------------------------------------------
// Values, texts, nulls
// ---------------------------------------------------------------------------

TEST_P(DataSetConformance, BooleanDisplayValues) {
    Open();
    auto* active = static_cast<TBooleanField*>(DS->FieldByName("Active"));
    DS->MoveBy(1);   // record 2: Active true
    EXPECT_EQ(active->GetDisplayText(), "True");
    active->SetDisplayValues("yes;no");
    EXPECT_EQ(active->GetDisplayText(), "yes");
    EXPECT_EQ(active->GetText(), "yes");
    DS->Edit();
    struct Case { const char* DisplayValues; const char* Text; int Expected; };   // 1 true, 0 false, -1 null
    const Case cases[] = {
        {"yes;no", "no", 0}, {"yes;no", "YES", 1}, {"yes;no", "", -1}, {"yes;no", " no ", 0},
        {"", "t", 1}, {"", "f", 0}, {"", "True", 1}, {"", "", -1},
        {"Ja;Nein", "Nein", 0}, {"on", "on", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DisplayValues) + " <- '" + c.Text + "'");
        active->SetDisplayValues(c.DisplayValues);
        active->SetText(c.Text);
        if (c.Expected < 0) { EXPECT_TRUE(active->IsNull()); }
        else EXPECT_EQ(active->GetAsBoolean(), c.Expected == 1);
        EXPECT_EQ(active->GetDisplayText(), c.Expected < 0 ? "" : active->GetText());
    }
    active->SetDisplayValues("yes;no");
    active->SetAsBoolean(true);
    EXPECT_THROW(active->SetText("maybe"), EConvertError);
    EXPECT_TRUE(active->GetAsBoolean());   // unchanged
    active->SetText("no");
    DS->Post();
    B->Reopen();
    ASSERT_TRUE(DS->Locate("ID", Variant(2)));
    EXPECT_FALSE(DS->FieldByName("Active")->GetAsBoolean());
    EXPECT_FALSE(DS->FieldByName("Active")->IsNull());
}

TEST_P(DataSetConformance, DateTexts) {
    TFormatSettings fs = DefaultFormatSettings();
    fs.ShortDateFormat = "M/d/yyyy";
    fs.DateSeparator = '/';
    FormatSettingsScope scope(fs);
    Open();
    TField* born = DS->FieldByName("Born");
    TField* stamp = DS->FieldByName("Stamp");
    DS->MoveBy(2);   // record 3
    EXPECT_EQ(born->GetDisplayText(), "1/3/2000");
    EXPECT_EQ(born->GetAsDateTime(), EncodeDate(2000, 1, 3));
    static_cast<TDateTimeField*>(born)->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(born->GetDisplayText(), "2000-01-03");
    EXPECT_EQ(born->GetText(), "1/3/2000");   // editing keeps the short date
    EXPECT_NEAR(stamp->GetAsDateTime(), EncodeDate(2020, 6, 17) + EncodeTime(8, 30, 0, 0), kMs);
    DS->Edit();
    born->SetText("12/25/2023");
    EXPECT_EQ(born->GetAsDateTime(), EncodeDate(2023, 12, 25));
    EXPECT_THROW(born->SetText("31/31/2023"), EConvertError);
    EXPECT_EQ(born->GetAsDateTime(), EncodeDate(2023, 12, 25));
    stamp->SetAsDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0));
    born->SetText("");
    EXPECT_TRUE(born->IsNull());
    born->SetAsDateTime(EncodeDate(1999, 12, 31) + EncodeTime(12, 0, 0, 0));   // a date field keeps the day only
    DS->Post();
    B->Reopen();
    ASSERT_TRUE(DS->Locate("ID", Variant(3)));
    EXPECT_EQ(DS->FieldByName("Born")->GetAsDateTime(), EncodeDate(1999, 12, 31));
    EXPECT_NEAR(DS->FieldByName("Stamp")->GetAsDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0), kMs);
}

TEST_P(DataSetConformance, NullsReadAsEmptyAndPersist) {
    Open();
    ASSERT_TRUE(DS->Locate("ID", Variant(6)));
    TField* price = DS->FieldByName("Price");
    EXPECT_TRUE(price->IsNull());
    EXPECT_EQ(price->GetDisplayText(), "");
    EXPECT_EQ(price->GetAsFloat(), 0.0);
    EXPECT_TRUE(price->GetAsVariant().IsNull());
    EXPECT_TRUE(DS->FieldByName("Active")->IsNull());
    EXPECT_FALSE(DS->FieldByName("Active")->GetAsBoolean());
    DS->Edit();
    DS->FieldByName("Notes")->Clear();
    DS->FieldByName("Name")->SetAsString("");   // an empty text is a value, not null
    DS->Post();
    B->Reopen();
    ASSERT_TRUE(DS->Locate("ID", Variant(6)));
    EXPECT_TRUE(DS->FieldByName("Notes")->IsNull());
    EXPECT_FALSE(DS->FieldByName("Name")->IsNull());
    EXPECT_EQ(DS->FieldByName("Name")->GetAsString(), "");
}

TEST_P(DataSetConformance, NumbersConvertOrRefuse) {
    FormatSettingsScope scope(DefaultFormatSettings());
    Open();
    TField* price = DS->FieldByName("Price");
    TField* id = DS->FieldByName("ID");
    EXPECT_EQ(price->GetAlignment(), taRightJustify);
    EXPECT_EQ(DS->FieldByName("Name")->GetAlignment(), taLeftJustify);
    DS->Edit();
    price->SetAsString("2.25");
    EXPECT_DOUBLE_EQ(price->GetAsFloat(), 2.25);
    EXPECT_THROW(price->SetAsString("abc"), EConvertError);
    EXPECT_DOUBLE_EQ(price->GetAsFloat(), 2.25);
    EXPECT_THROW(id->SetAsString("12x"), EConvertError);
    id->SetAsVariant(Variant("42"));
    EXPECT_EQ(id->GetAsInteger(), 42);
    static_cast<TNumericField*>(price)->SetDisplayFormat("#,##0.00");
    price->SetAsFloat(1234.5);
    EXPECT_EQ(price->GetDisplayText(), "1,234.50");
    EXPECT_EQ(price->GetText(), "1234.5");
    DS->Cancel();
}

TEST_P(DataSetConformance, MemosHoldTheirText) {
    Open();
    TField* notes = DS->FieldByName("Notes");
    EXPECT_EQ(notes->GetDataType(), ftMemo);
    EXPECT_TRUE(notes->IsBlob());
    EXPECT_EQ(notes->GetAsString(), "note 1");
    EXPECT_EQ(notes->GetDisplayText(), "(MEMO)");
    DS->Edit();
    const String text(100000, 'm');
    notes->SetAsString(text);
    DS->Post();
    B->Reopen();
    EXPECT_EQ(DS->FieldByName("Notes")->GetAsString(), text);
}

} // namespace
