// Mouse and keyboard of the banded grid, end to end: input injected on the
// offscreen host reaches a real grid on a form over an in-memory dataset.
// The own state machine (clicks, pushing, moving with its inverted feedback and
// timer, sizing a column's Size, expanding), drops into bands and the error of
// a child dropped above its parent, auto-scroll, the finished base drags and
// double-click fitting, and the keys along the band order.
#include "cwfBands/cwfGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "GridOnForm.h"
#include "vcl/grids/Grids.h"
#include "vcl/hosts/OffscreenHost.h"
#include "vcl/win/Windows.h"

using namespace vcl;
using namespace cwf;

namespace {

// Counts the move timer's ticks as they reach the grid.
class InputGrid : public TCrossweft {
public:
    explicit InputGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    int MoveTicks = 0;
    void WMTimer(TMessage& Message) override {
        if (Message.WParam == MoveTimerId) ++MoveTicks;
        TCrossweft::WMTimer(Message);
    }
};

// Keeps what the windows report as changed on their surfaces (what a real
// screen host uploads).
class DamageHost : public TOffscreenHost {
public:
    DamageHost() : TOffscreenHost(900, 600) {}
    std::vector<TRect> Damage;
    void SurfaceChanged(HWND hWnd, const TRect& Rect) override {
        Damage.push_back(Rect);
        TOffscreenHost::SurfaceChanged(hWnd, Rect);
    }
};

class InputTest : public ::testing::Test, public cwftest::GridOnForm<InputGrid, DamageHost> {
protected:
    void SetUp() override {
        MakeForm(Classes::Bands, 10, 10, 700, 400);
        MakeData({"A", "B", "C", "D", "E", "F"}, 30);
        MakeGrid(data, 4, 4, 500, 250);
        Show();
        grid->SetOnTitleClick([this](TColumn* c) { titleClicks.push_back(c->GetIndex()); });
        grid->SetOnCellClick([this](TColumn* c) { cellClicks.push_back(c->GetIndex()); });
        grid->SetOnColumnMoved([this](TObject*, int From, int To) { moves.push_back({From, To}); });
    }
    void TearDown() override { Destroy(); }
    // Rows records; field values "<field><record>" ("A1", "B1", ...).
    void Open(int Rows = 20) {
        Load(Rows, NamePlusNumber());
        grid->SetDataSource(source);
        grid->SetFocus();
        host->ProcessMessages();
    }
    // Width is the layout width: the declared width plus the column line.
    TcwfColumn* Add(const char* Field, int Width, int Band = 0, int Size = 1, const char* Parent = nullptr) {
        TcwfColumn* c = AddColumn(Field, Width - 1, Band, Size, Parent);
        host->ProcessMessages();
        return c;
    }
    TcwfColumn* Col(int colIndex) { return grid->GetAltColumn(colIndex); }
    void Options(std::initializer_list<TcwfOption> Add) {
        TcwfOptions o = grid->GetAltOptions();
        for (TcwfOption x : Add) o += x;
        grid->SetAltOptions(o);
        host->ProcessMessages();
    }

    // ---- input in the grid's client coordinates ----
    TPoint Scr(int X, int Y) { return grid->ClientToScreen(TPoint{X, Y}); }
    void Move(int X, int Y) { const TPoint p = Scr(X, Y); host->MouseMove(p.X, p.Y); }
    // A press long after the last one: never half of a double click.
    void Down(int X, int Y, TMouseButton B = mbLeft) {
        host->Advance(1000);
        Move(X, Y);
        const TPoint p = Scr(X, Y);
        host->MouseDown(p.X, p.Y, B);
    }
    void Up(int X, int Y, TMouseButton B = mbLeft) { const TPoint p = Scr(X, Y); host->MouseUp(p.X, p.Y, B); }
    void Click(int X, int Y) { Down(X, Y); Up(X, Y); }
    void DoubleClick(int X, int Y) { const TPoint p = Scr(X, Y); host->DoubleClick(p.X, p.Y); }
    void Key(WORD K, TShiftState S = {}) { host->PressKey(K, S); }

    TRect Title(int colIndex) { return grid->CalcTitleAltRect(Col(colIndex)); }
    static TPoint Mid(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    // The grid's client area of the desktop, pixel by pixel.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> px;
        const TPoint o = Scr(0, 0);
        for (int y = 0; y < grid->GetClientHeight(); ++y)
            for (int x = 0; x < grid->GetClientWidth(); ++x) px.push_back(host->Pixel(o.X + x, o.Y + y));
        return px;
    }
    // "" when A and B (Pixels() of the same grid) agree; else the box of the
    // differing pixels and their count.
    std::string Differ(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
        if (A.size() != B.size()) return "sizes differ";
        const int w = grid->GetClientWidth();
        int n = 0, l = INT_MAX, t = INT_MAX, r = -1, b = -1;
        for (size_t i = 0; i < A.size(); ++i) {
            if (A[i] == B[i]) continue;
            const int x = int(i) % w, y = int(i) / w;
            ++n;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
        if (n == 0) return "";
        return std::to_string(n) + " pixels in (" + std::to_string(l) + ", " + std::to_string(t) + ") - (" +
               std::to_string(r) + ", " + std::to_string(b) + ")";
    }
    uint32_t PixelAt(int X, int Y) {
        const TPoint p = Scr(X, Y);
        return host->Pixel(p.X, p.Y);
    }
    // The pixels a full repaint gives now.
    std::vector<uint32_t> Repainted() {
        grid->Invalidate();
        host->ProcessMessages();
        return Pixels();
    }
    ::testing::AssertionResult Idle() {
        if (grid->GetAltGridState() != cwfsNormal) return ::testing::AssertionFailure() << "own state not normal";
        if (grid->GetGridState() != gsNormal) return ::testing::AssertionFailure() << "base state not normal";
        if (grid->GetLayoutLock() != 0) return ::testing::AssertionFailure() << "layout still locked";
        const String fault = grid->CheckBands();
        if (!fault.empty()) return ::testing::AssertionFailure() << fault;
        return ::testing::AssertionSuccess();
    }

    std::vector<int> titleClicks, cellClicks;
    std::vector<std::pair<int, int>> moves;
};

// ---- clicks and pushing ----

TEST_F(InputTest, ATitleClickNeedsAStillMouseAndRunTime) {
    Open();
    Add("A", 64);
    Add("B", 64);
    struct Case {
        int DX, DY;
        bool Designing;
        TMouseButton Button;
        size_t Clicks;
    } cases[] = {{0, 0, false, mbLeft, 1},
                 {1, 0, false, mbLeft, 0},
                 {0, 1, false, mbLeft, 0},
                 {0, 0, true, mbLeft, 0},
                 {0, 0, false, mbRight, 0}};   // other buttons press the title too, but never click
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.DX) + "," + std::to_string(c.DY) + (c.Designing ? " designing" : "") +
                     (c.Button == mbRight ? " right" : ""));
        titleClicks.clear();
        grid->SetDesigning(c.Designing);
        grid->SetSelectedIndex(0);
        data->SetRecNo(3);
        host->ProcessMessages();
        const TPoint m = Mid(Title(1));
        Down(m.X, m.Y, c.Button);
        EXPECT_EQ(grid->GetAltGridState(), cwfsColPreMoving);
        EXPECT_EQ(grid->GetDragIndex(), 1);
        Move(m.X + c.DX, m.Y + c.DY);
        Up(m.X + c.DX, m.Y + c.DY, c.Button);
        ASSERT_EQ(titleClicks.size(), c.Clicks);
        if (c.Clicks) {
            EXPECT_EQ(titleClicks[0], 1);
        }
        // A title press selects no cell.
        EXPECT_EQ(grid->GetSelectedIndex(), 0);
        EXPECT_EQ(data->GetRecNo(), 3);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(moves.empty());
    }
}

TEST_F(InputTest, ADataClickSelectsTheCellUnderTheBandedRectangle) {
    Open();
    Add("A", 64);
    Add("B", 80, 1);
    Add("C", 50, 0, 2);
    // Grid column 2 (B) of the third record row: grid row 3.
    const TPoint m = Mid(grid->CellAltRect(2, 3));
    Click(m.X, m.Y);
    EXPECT_EQ(grid->GetSelectedIndex(), 1);
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "A3");
    ASSERT_EQ(cellClicks.size(), 1u);
    EXPECT_EQ(cellClicks[0], 1);
    // C spans both bands: its lower half selects it too.
    const TRect c = grid->CellAltRect(3, 1);
    Click(c.Left + 5, c.Bottom - 3);
    EXPECT_EQ(grid->GetSelectedIndex(), 2);
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "A1");
    EXPECT_EQ(cellClicks.size(), 2u);
    EXPECT_TRUE(titleClicks.empty());
}

TEST_F(InputTest, APressedTitleLooksPushedOnlyWhileTheMouseIsOverIt) {
    Open();
    Add("A", 64);
    Add("B", 64);
    Options({cwfTitlePush});   // no cwfColumnAltResize: the title cannot move
    const TRect r = Title(0);
    const TPoint m = Mid(r);
    Down(m.X, m.Y);
    EXPECT_EQ(grid->GetPushedIndex(), 0);
    const std::vector<uint32_t> pushed = Pixels();
    Move(Mid(Title(1)).X, m.Y);   // over another title, far beyond 3 pixels
    EXPECT_EQ(grid->GetAltGridState(), cwfsColPreMoving);
    EXPECT_EQ(grid->GetPushedIndex(), -1);
    EXPECT_NE(host->GetShownCursor(), crSizeAll);
    Move(m.X + 10, m.Y);
    EXPECT_EQ(grid->GetPushedIndex(), 0);
    EXPECT_EQ(Differ(Pixels(), pushed), "");   // pushed again, nothing drawn on top
    Up(m.X + 10, m.Y);
    EXPECT_EQ(grid->GetPushedIndex(), -1);
    EXPECT_TRUE(titleClicks.empty());
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(Idle());
}

// ---- moving a title ----

TEST_F(InputTest, AMoveStartsBeyondThreePixelsWithInvertedFeedbackThatErasesExactly) {
    Open();
    Add("A", 64);
    Add("B", 64);
    Add("C", 64);
    Options({cwfColumnAltResize});
    const TRect r = Title(1);
    const TPoint m = Mid(r);
    Down(m.X, m.Y);
    const std::vector<uint32_t> before = Pixels();
    Move(m.X + 3, m.Y - 3);
    EXPECT_EQ(grid->GetAltGridState(), cwfsColPreMoving);
    EXPECT_EQ(Differ(Pixels(), before), "");
    host->Damage.clear();
    Move(m.X + 4, m.Y);
    ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
    EXPECT_EQ(host->GetShownCursor(), crSizeAll);
    // The host hears of the inverted pixels (a real screen shows them).
    EXPECT_FALSE(host->Damage.empty());
    const TRect moved = grid->GetDragRect();
    EXPECT_EQ(moved, (TRect{r.Left + 4, r.Top, r.Right + 4, r.Bottom}));
    // The title XOR silver (away from the marker), the marker XOR white.
    const TPoint inTitle{moved.Right - 6, moved.Top + 3};
    EXPECT_EQ(PixelAt(inTitle.X, inTitle.Y), before[size_t(inTitle.Y * grid->GetClientWidth() + inTitle.X)] ^ 0xC0C0C0u);
    // B dropped 4 pixels right of its place goes behind A: the marker straddles A's right edge.
    const int edge = Title(0).Right;
    const uint32_t marked = PixelAt(edge - 4, r.Bottom - 2);
    EXPECT_EQ(marked, before[size_t((r.Bottom - 2) * grid->GetClientWidth() + edge - 4)] ^ 0xFFFFFFu);
    EXPECT_EQ(PixelAt(edge - 5, r.Bottom - 2), before[size_t((r.Bottom - 2) * grid->GetClientWidth() + edge - 5)]);
    host->SavePng(std::string(CW_BUILD_DIR) + "/input-title-moving.png");

    // The canvases are left as they were.
    EXPECT_EQ(grid->GetCanvas()->GetCopyMode(), cmSrcCopy);
    EXPECT_EQ(TCustomCrossweft::GetSharedBitmap()->GetCanvas()->GetLockCount(), 0);

    // Timer 2 ticks every 60 ms while moving.
    host->Advance(180);
    EXPECT_EQ(grid->MoveTicks, 3);
    // Moving on erases the old feedback before drawing the new.
    Move(m.X + 30, m.Y + 2);
    EXPECT_EQ(grid->GetDragRect().Left, r.Left + 30);
    Move(m.X + 4, m.Y);
    std::vector<uint32_t> again = Pixels();
    Move(m.X + 6, m.Y + 1);
    Move(m.X + 4, m.Y);
    EXPECT_EQ(Differ(Pixels(), again), "");

    // Back within 3 pixels: feedback erased, default cursor, no more ticks.
    Move(m.X + 2, m.Y + 3);
    EXPECT_EQ(grid->GetAltGridState(), cwfsColPreMoving);
    EXPECT_EQ(Differ(Pixels(), before), "");
    EXPECT_NE(host->GetShownCursor(), crSizeAll);
    const int ticks = grid->MoveTicks;
    host->Advance(300);
    EXPECT_EQ(grid->MoveTicks, ticks);
    Up(m.X + 2, m.Y + 3);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(titleClicks.empty());
    EXPECT_EQ(grid->GetColumns()->GetItem(1)->GetFieldName(), "B");
    EXPECT_TRUE(Idle());
}

TEST_F(InputTest, AMoveNeedsColumnAltResizeOrDesignMode) {
    Open();
    Add("A", 64);
    Add("B", 64);
    struct Case {
        bool AltResize, Designing;
        TcwfGridState During;
    } cases[] = {{false, false, cwfsColPreMoving}, {true, false, cwfsColMoving}, {false, true, cwfsColMoving}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.AltResize ? "alt resize" : "") + (c.Designing ? " designing" : ""));
        TcwfOptions o = grid->GetAltOptions();
        if (c.AltResize) o += cwfColumnAltResize;
        else o -= cwfColumnAltResize;
        grid->SetAltOptions(o);
        grid->SetDesigning(c.Designing);
        host->ProcessMessages();
        const TPoint m = Mid(Title(0));
        Down(m.X, m.Y);
        Move(m.X, m.Y + 4);
        EXPECT_EQ(grid->GetAltGridState(), c.During);
        // Back where it started: a move becomes a press again.
        Move(m.X, m.Y);
        Up(m.X, m.Y);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(moves.empty());
    }
}

struct DropCase {
    const char* Name;
    int Top;            // the dropped title's top: band 1's header + 2, under the header, above the grid
    int Band;           // expected Band of A; -1: unchanged
    int BandCount;
};

TEST_F(InputTest, ATitleDroppedOnABandOrUnderTheLastOneMovesThereWithOneNotice) {
    Open();
    Add("A", 64);
    Add("B", 64);
    Add("C", 64, 1);
    Options({cwfColumnAltResize});
    const int T = grid->GetTitleHeight();
    const int header = grid->GetRowHeights(0);
    ASSERT_EQ(header, 2 * T);
    const DropCase cases[] = {
        {"on band 1", T + 2, 1, 2},
        {"under the header", header + 2, 2, 3},
        {"too far under the header", header + T + 1, -1, 2},
        {"above the grid", -T - 5, -1, 2},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->GetColumns()->Clear();
        Add("A", 64);
        Add("B", 64);
        Add("C", 64, 1);
        moves.clear();
        const TRect r = Title(0);
        const TPoint m = Mid(r);
        Down(m.X, m.Y);
        // Drop A right of C (C ends at 64 in band 1).
        const int x = m.X + Title(2).Right + 10 - r.Left;
        const int y = m.Y + c.Top - r.Top;
        Move(x, y);
        ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
        Up(x, y);
        EXPECT_TRUE(Idle());
        TcwfColumn* a = nullptr;
        for (int i = 0; i < grid->GetColumns()->GetCount(); ++i)
            if (Col(i)->GetFieldName() == "A") a = Col(i);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(grid->GetBandCount(), c.BandCount);
        if (c.Band < 0) {
            EXPECT_EQ(a->GetBand(), 0);
            EXPECT_EQ(a->GetIndex(), 0);
            EXPECT_TRUE(moves.empty());
            continue;
        }
        EXPECT_EQ(a->GetBand(), c.Band);
        EXPECT_EQ(a->GetLayoutBand(), c.Band);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].first, 0);
        EXPECT_EQ(moves[0].second, a->GetIndex());
        // Right of C (0 .. 64) in band 1, packed against it.
        if (c.Band == 1) {
            EXPECT_EQ(a->GetLayoutLeft(), 64);
        }
    }
}

TEST_F(InputTest, AChildDroppedAboveItsParentIsRefusedAndLeavesEverythingConsistent) {
    Open();
    Add("Q", 64);
    Add("P", 64, 1);
    Add("X", 64, 0, 1, "P");   // X sits in P's band: layout band 1
    Add("Y", 64, 0, 1, "P");
    Options({cwfColumnAltResize});
    TcwfColumn* x = Col(2);
    ASSERT_EQ(x->GetFieldName(), "X");
    ASSERT_EQ(x->GetLayoutBand(), 1);
    ASSERT_GT(Col(1)->GetShowState(), 0);   // P: a bar over X and Y
    const int offset = x->GetOffset();
    const TRect r = Title(2);
    const TPoint m = Mid(r);
    Down(m.X, m.Y);
    // Into band 0, above P's first band: relative band 0 - 1 wraps to 255.
    const int y = m.Y - r.Top + 1;
    Move(m.X + 20, y);
    ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
    const TPoint s = Scr(m.X + 20, y);
    try {
        host->MouseUp(s.X, s.Y);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), "Parented size out of range");
    }
    EXPECT_TRUE(Idle());
    EXPECT_EQ(x->GetBand(), 0);
    EXPECT_EQ(x->GetOffset(), offset);
    EXPECT_EQ(x->GetIndex(), 2);
    EXPECT_EQ(x->GetLayoutBand(), 1);
    EXPECT_TRUE(moves.empty());
    // The timer is gone and the feedback erased: the window shows a plain repaint.
    const int ticks = grid->MoveTicks;
    host->Advance(300);
    EXPECT_EQ(grid->MoveTicks, ticks);
    host->ProcessMessages();
    const std::vector<uint32_t> now = Pixels();
    EXPECT_EQ(Differ(now, Repainted()), "");
    // The grid goes on working: the next press is an ordinary one.
    Click(Mid(Title(0)).X, Mid(Title(0)).Y);
    EXPECT_EQ(titleClicks.size(), 1u);

    // Under the header, a band below the parent's: relative band 2 - 1.
    const TRect again = Title(2);
    const TPoint a = Mid(again);
    Down(a.X, a.Y);
    const int under = a.Y - again.Top + grid->GetRowHeights(0) + 2;
    Move(a.X + 20, under);
    Up(a.X + 20, under);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(x->GetBand(), 1);
    EXPECT_EQ(x->GetLayoutBand(), 2);
    EXPECT_EQ(x->GetParentColumn(), Col(1));
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(InputTest, LosingTheCaptureEndsAnOwnDragWithoutChangingAnything) {
    Open();
    Add("A", 64);
    Add("B", 64, 1);
    Options({cwfColumnAltResize, cwfTitlePush});
    struct Case {
        const char* Name;
        bool BottomEdge;   // press on A's bottom sizing zone, else on its middle
        int DY;            // then the mouse moves down this far
        TcwfGridState During;
    } cases[] = {
        {"moving", false, 30, cwfsColMoving},
        {"pressed", false, 0, cwfsColPreMoving},
        {"sizing", true, 20, cwfsColSizing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRect r = Title(0);
        const TPoint p = c.BottomEdge ? TPoint{r.Left + 10, r.Bottom - 2} : Mid(r);
        host->Advance(1000);
        Move(p.X, p.Y);
        host->ProcessMessages();
        const std::vector<uint32_t> before = Pixels();
        const TPoint s = Scr(p.X, p.Y);
        host->MouseDown(s.X, s.Y);
        Move(p.X, p.Y + c.DY);
        ASSERT_EQ(grid->GetAltGridState(), c.During);
        SendMessage(grid->GetHandle(), WM_CANCELMODE, 0, 0);
        host->ProcessMessages();
        EXPECT_EQ(Differ(Pixels(), before), "");   // feedback erased, push ended
        EXPECT_TRUE(Idle());
        EXPECT_EQ(grid->GetPushedIndex(), -1);
        const int ticks = grid->MoveTicks;
        host->Advance(200);
        EXPECT_EQ(grid->MoveTicks, ticks);
        Up(p.X, p.Y + c.DY);
        EXPECT_TRUE(moves.empty());
        EXPECT_TRUE(titleClicks.empty());
        EXPECT_EQ(Col(0)->GetFieldName(), "A");
        EXPECT_EQ(Col(0)->GetSize(), 1);
    }
}

TEST_F(InputTest, AnotherButtonPressedDuringAMoveStartsOverWithoutLeftoverFeedback) {
    Open();
    Add("A", 64);
    Add("B", 64);
    Options({cwfColumnAltResize});
    const TPoint a = Mid(Title(0)), b = Mid(Title(1));
    Down(a.X, a.Y);
    const std::vector<uint32_t> before = Pixels();
    Move(a.X + 10, a.Y);
    ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
    Move(b.X, b.Y);
    const TPoint s = Scr(b.X, b.Y);
    host->MouseDown(s.X, s.Y, mbRight);
    EXPECT_EQ(grid->GetAltGridState(), cwfsColPreMoving);
    EXPECT_EQ(grid->GetDragIndex(), 1);
    EXPECT_EQ(Differ(Pixels(), before), "");
    const int ticks = grid->MoveTicks;
    host->Advance(200);
    EXPECT_EQ(grid->MoveTicks, ticks);
    host->MouseUp(s.X, s.Y, mbRight);
    Up(b.X, b.Y);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(titleClicks.empty());
    EXPECT_EQ(Differ(Pixels(), before), "");
}

TEST_F(InputTest, PixelsScrolledSidewaysMatchAFreshPaint) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E", "F"}) Add(f, 150);
    // Odd and even distances; the current cell's dotted focus rectangle moves too.
    for (int offset : {101, 64, 0}) {
        SCOPED_TRACE(offset);
        SendMessage(grid->GetHandle(), WM_HSCROLL, static_cast<WPARAM>((offset << 16) | SB_THUMBTRACK), 0);
        host->ProcessMessages();
        ASSERT_EQ(grid->GetHorzOffset(), -offset);
        const std::vector<uint32_t> scrolled = Pixels();   // before the repaint below
        EXPECT_EQ(Differ(scrolled, Repainted()), "");
    }
}

// Shift+wheel scrolls the bands sideways a scroll-bar line a notch, within
// the band area; the plain wheel moves by records and leaves them where they are.
TEST_F(InputTest, ShiftWheelScrollsTheBandsSideways) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E", "F"}) Add(f, 150);
    const int minOffset = grid->GetClientWidth() - grid->GetLeftFixedWidth() - grid->GetBandWidth();
    SendMessage(grid->GetHandle(), WM_HSCROLL, SB_LINEDOWN, 0);
    const int line = -grid->GetHorzOffset();
    ASSERT_GT(line, 0);
    SendMessage(grid->GetHandle(), WM_HSCROLL, SB_TOP, 0);
    const TPoint p = Scr(100, 60);
    auto wheel = [&](int Notches, TShiftState Shift) {
        host->Wheel(p.X, p.Y, Notches * WHEEL_DELTA, Shift);
        host->ReleaseModifiers();
    };
    wheel(-2, {ssShift});
    EXPECT_EQ(grid->GetHorzOffset(), -2 * line);
    wheel(1, {ssShift});
    EXPECT_EQ(grid->GetHorzOffset(), -line);
    wheel(5, {ssShift});
    EXPECT_EQ(grid->GetHorzOffset(), 0);
    wheel(-100, {ssShift});
    EXPECT_EQ(grid->GetHorzOffset(), minOffset);
    wheel(-3, {});
    EXPECT_EQ(grid->GetHorzOffset(), minOffset);
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "A4");
    EXPECT_EQ(Differ(Pixels(), Repainted()), "");
}

TEST_F(InputTest, AutoScrollFollowsTheDraggedTitleWithinTheBandArea) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E", "F"}) Add(f, 150);
    Options({cwfColumnAltResize});
    const int client = grid->GetClientWidth(), lfw = grid->GetLeftFixedWidth();
    const int bw = grid->GetBandWidth();
    ASSERT_EQ(bw, 900);
    const int minOffset = client - lfw - bw;
    // One digit of the grid's font per tick.
    TBitmap measure;
    measure.GetCanvas()->GetFont()->Assign(grid->GetFont());
    const int step = measure.GetCanvas()->TextWidth("0");
    ASSERT_GT(step, 0);

    const TPoint m = Mid(Title(0));
    Down(m.X, m.Y);
    Move(client - 20, m.Y);   // the title's right edge is past the client edge
    ASSERT_EQ(grid->GetAltGridState(), cwfsColMoving);
    host->Advance(60);
    EXPECT_EQ(grid->GetHorzOffset(), -step);
    host->Advance(120);
    EXPECT_EQ(grid->GetHorzOffset(), -3 * step);
    host->Advance(60 * 400);
    EXPECT_EQ(grid->GetHorzOffset(), minOffset);   // never beyond the band area's end

    // Past the left edge of the band area: back towards 0, never beyond.
    Move(lfw - 40, m.Y);
    host->Advance(60);
    EXPECT_EQ(grid->GetHorzOffset(), minOffset + step);
    host->Advance(60 * 400);
    EXPECT_EQ(grid->GetHorzOffset(), 0);

    // Dropped above the grid: nothing moves, no feedback stays behind, and
    // what the scrolls moved matches a full repaint (the current cell's focus
    // rectangle included).
    Move(m.X, -200);
    Up(m.X, -200);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(moves.empty());
    host->ProcessMessages();
    const std::vector<uint32_t> dropped = Pixels();   // before the repaint below
    EXPECT_EQ(Differ(dropped, Repainted()), "");

    // Scrolled to the end and dropped there: A goes last, its offset counted
    // in band-area pixels.
    Down(m.X, m.Y);
    Move(client - 20, m.Y);
    host->Advance(60 * 400);
    ASSERT_EQ(grid->GetHorzOffset(), minOffset);
    Up(client - 20, m.Y);
    EXPECT_TRUE(Idle());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(0, 5));
    EXPECT_EQ(Col(5)->GetFieldName(), "A");
    EXPECT_EQ(Col(5)->GetLayoutLeft(), bw - 150);
}

// ---- sizing a column's Size, expanding ----

TEST_F(InputTest, DraggingATitlesBottomEdgeSetsTheBandsItSpans) {
    Open();
    Options({cwfColumnAltResize});
    const int T = grid->GetTitleHeight();
    struct Case {
        int Band;      // of the sized column
        int DropY;     // where the bottom edge is let go
        int Size;
    } cases[] = {
        {0, 2 * T - 2, 2},   // nearest boundary: under band 1
        {0, T + T / 2 - 1, 1},
        {1, 2, 1},           // above its own band's top: never less than 1
        {0, 3 * T + 1, 3},   // under the header: a band more than there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DropY);
        grid->GetColumns()->Clear();
        Add("A", 64, c.Band);
        Add("B", 64, 1);
        Add("C", 64, 0);
        const TRect r = Title(0);
        // Hovering the bottom zone shows the sizing cursor.
        Move(r.Left + 10, r.Bottom - 2);
        EXPECT_EQ(host->GetShownCursor(), crVSplit);
        const std::vector<uint32_t> before = Pixels();
        Down(r.Left + 10, r.Bottom - 2);
        ASSERT_EQ(grid->GetAltGridState(), cwfsColSizing);
        EXPECT_NE(Differ(Pixels(), before), "");   // the line
        Move(r.Left + 12, c.DropY - 2);
        EXPECT_EQ(grid->GetDragRect().Bottom, c.DropY);
        Up(r.Left + 12, c.DropY - 2);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Col(0)->GetSize(), c.Size);
        EXPECT_TRUE(titleClicks.empty());
    }
}

TEST_F(InputTest, TheSizingLineFollowsTheMouseAndErasesBehindItself) {
    Open();
    Options({cwfColumnAltResize});
    Add("A", 64);
    Add("B", 64, 1);
    const TRect r = Title(0);
    TPen* pen = grid->GetCanvas()->GetPen();
    pen->SetStyle(psDash);
    pen->SetWidth(2);
    Down(r.Left + 10, r.Bottom - 2);
    const std::vector<uint32_t> at = Pixels();
    host->Damage.clear();
    Move(r.Left + 10, r.Bottom + 6);
    EXPECT_NE(Differ(Pixels(), at), "");
    EXPECT_FALSE(host->Damage.empty());
    EXPECT_EQ(pen->GetMode(), pmCopy);
    EXPECT_EQ(pen->GetStyle(), psDash);
    EXPECT_EQ(pen->GetWidth(), 2);
    Move(r.Left + 10, r.Bottom - 2);
    EXPECT_EQ(Differ(Pixels(), at), "");
    Up(r.Left + 10, r.Bottom - 2);
    EXPECT_EQ(Col(0)->GetSize(), 1);
    EXPECT_TRUE(Idle());
}

TEST_F(InputTest, APressOnAnExpandButtonTogglesTheParentAndIsUsedUp) {
    Open();
    Add("P", 64);
    Add("A", 64, 0, 1, "P");
    Add("B", 64, 1, 1, "P");
    Col(0)->SetExpanded(false);
    host->ProcessMessages();
    ASSERT_EQ(Col(0)->GetShowState(), 0);
    TRect r = Title(0);
    Down(r.Right - 5, r.Top + 5);
    EXPECT_EQ(grid->GetAltGridState(), cwfsExpandCollapse);
    EXPECT_TRUE(Col(0)->GetExpanded());
    EXPECT_EQ(GetCapture(), HWND(0));
    Up(r.Right - 5, r.Top + 5);
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(titleClicks.empty());
    // The expanded parent's bar has the button that collapses it.
    r = Title(0);
    ASSERT_GT(Col(0)->GetShowState(), 0);
    Click(r.Right - 5, r.Top + 2);
    EXPECT_FALSE(Col(0)->GetExpanded());
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(titleClicks.empty());
}

// ---- the base drags: column width, band height ----

TEST_F(InputTest, DraggingATitlesRightEdgeSetsTheColumnsWidth) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E"}) Add(f, 150);
    struct Case {
        int ColIndex, Offset;   // the column, HorzOffset while dragging
        int DX;
        int Width;
    } cases[] = {
        {0, 0, 20, 169},
        {0, 0, -30, 119},
        {0, 0, 0, 149},
        {0, 0, -148, 149},   // 1 pixel or less: unchanged
        {3, -200, 15, 164},  // scrolled: the width is still from the column's own left edge
        {4, -300, -50, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ColIndex) + " by " + std::to_string(c.DX));
        for (int i = 0; i < 5; ++i) Col(i)->SetWidth(149);
        host->ProcessMessages();
        grid->SetHorzOffset(c.Offset);
        host->ProcessMessages();
        ASSERT_EQ(grid->GetHorzOffset(), c.Offset);
        const TRect r = Title(c.ColIndex);
        Move(r.Right - 1, r.Top + 8);
        EXPECT_EQ(host->GetShownCursor(), crHSplit);
        Down(r.Right - 1, r.Top + 8);
        EXPECT_EQ(grid->GetGridState(), gsColSizing);
        EXPECT_EQ(grid->GetAltGridState(), cwfsNormal);
        Move(r.Right - 1 + c.DX, r.Top + 8);
        Up(r.Right - 1 + c.DX, r.Top + 8);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Col(c.ColIndex)->GetWidth(), c.Width);
        EXPECT_EQ(grid->GetColWidths(c.ColIndex + 1), 1);   // the mapping is back
        EXPECT_TRUE(titleClicks.empty());
    }
}

TEST_F(InputTest, DraggingABandsBottomEdgeSetsItsHeightRoundedWithDiscreteHeights) {
    Open();
    Options({cwfBandResize});
    Add("A", 64);
    Add("B", 64, 1);
    const int D = grid->GetDefaultBandHeight();
    ASSERT_GT(D, 4);
    struct Case {
        bool Discrete;
        int Dragged;   // pixels the band is dragged to
        int Height;    // 0: unchanged
        int Record = 1;
    } cases[] = {
        {true, D / 2 - 1, D},             // rounds to 0: one band height
        {true, 1, 0},                     // 1 pixel or less: unchanged
        {true, D + D / 2 + 1, 2 * D},
        {true, 2 * D + D / 2 - 1, 2 * D},
        {false, D + 5, D + 5},
        {false, 3, 3},
        {false, 1, 0},
        {false, D + 7, D + 7, 3},         // the current record in the third row
        {true, D / 2 + 1, D, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Dragged) + (c.Discrete ? " discrete" : "") + " record " +
                     std::to_string(c.Record));
        TcwfOptions o = grid->GetAltOptions();
        if (c.Discrete) o += cwfDiscreteBandHeight;
        else o -= cwfDiscreteBandHeight;
        grid->SetAltOptions(o);
        grid->SetBandHeights(0, D);
        grid->SetBandHeights(1, D);
        data->SetRecNo(c.Record);
        host->ProcessMessages();
        const int header = grid->GetRowHeights(0);
        const int rowTop = header + grid->GetDataLink()->GetActiveRecord() * 2 * D;
        ASSERT_EQ(rowTop, header + (c.Record - 1) * 2 * D);
        // Band 1's bottom edge in another record's row is no sizing zone.
        const int otherRow = c.Record == 1 ? rowTop + 2 * D : header;
        Down(3, otherRow + 2 * D - 1);
        EXPECT_EQ(grid->GetGridState(), gsNormal);
        Up(3, otherRow + 2 * D - 1);
        data->SetRecNo(c.Record);
        host->ProcessMessages();
        // Band 1's bottom edge in the current record's row.
        const int bottom = rowTop + 2 * D - 1;
        Move(3, bottom);
        EXPECT_EQ(host->GetShownCursor(), crVSplit);
        Down(3, bottom);
        ASSERT_EQ(grid->GetGridState(), gsRowSizing);
        Move(3, rowTop + D + c.Dragged - 1);
        Up(3, rowTop + D + c.Dragged - 1);
        EXPECT_TRUE(Idle());
        EXPECT_EQ(grid->GetBandHeights(1), c.Height ? c.Height : D);
        EXPECT_EQ(grid->GetBandHeights(0), D);
        // The base rows follow the bands.
        EXPECT_EQ(grid->GetRowHeights(0), header);
        EXPECT_EQ(grid->GetDefaultRowHeight(), D + (c.Height ? c.Height : D));
        EXPECT_EQ(grid->GetRowHeights(1), grid->GetDefaultRowHeight());
    }
}

// ---- double-click fitting ----

TEST_F(InputTest, ADoubleClickOnATitlesRightEdgeFitsTheWidestBufferedText) {
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back({std::string(i == 3 ? "wide wide text" : "x"), "b", "", "", "", ""});
    rows[39][0] = std::string("far wider text than any other");   // not buffered
    data->CreateDataSet();
    data->LoadRecords(rows);
    data->First();
    data->MoveBy(1);
    grid->SetDataSource(source);
    host->ProcessMessages();
    Add("A", 40);
    TcwfColumn* none = Add("", 40);   // neither field nor template
    ASSERT_EQ(none->GetField(), nullptr);
    ASSERT_LT(grid->GetDataLink()->GetRecordCount(), 40);

    TBitmap measure;
    measure.GetCanvas()->GetFont()->Assign(Col(0)->GetFont());
    const int expected = measure.GetCanvas()->TextWidth("wide wide text") + 5;
    const int active = grid->GetDataLink()->GetActiveRecord();
    TRect r = Title(0);
    // The second press of a double click fits; neither mouse state changes.
    Click(r.Right - 1, r.Top + 8);
    EXPECT_EQ(Col(0)->GetWidth(), 39);
    const TPoint edge = Scr(r.Right - 1, r.Top + 8);
    host->MouseDown(edge.X, edge.Y);
    EXPECT_EQ(Col(0)->GetWidth(), expected);
    EXPECT_EQ(grid->GetAltGridState(), cwfsNormal);
    EXPECT_EQ(grid->GetGridState(), gsNormal);
    host->MouseUp(edge.X, edge.Y);
    EXPECT_TRUE(titleClicks.empty());   // fitting is no title click
    // Elsewhere on the title a double click is two clicks.
    DoubleClick(Mid(Title(0)).X, Mid(Title(0)).Y);
    EXPECT_EQ(titleClicks, std::vector<int>({0, 0}));
    EXPECT_EQ(grid->GetDataLink()->GetActiveRecord(), active);
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "x");   // still the second record
    EXPECT_TRUE(Idle());

    r = Title(1);
    DoubleClick(r.Right - 1, r.Top + 8);
    EXPECT_EQ(none->GetWidth(), 39);
    EXPECT_TRUE(Idle());
}

TEST_F(InputTest, ADoubleClickOnABandsBottomEdgeRoundsItToWholeBandHeights) {
    Open();
    Options({cwfBandResize});
    Add("A", 64);
    Add("B", 64, 1);
    // DefaultBandHeight pinned (17: a classic 8-point font); the font's own
    // comes back only with the next layout.
    struct Case {
        int D, Height, Fitted;
    } cases[] = {
        {17, 25, 17},   // 1.47 -> 1
        {17, 26, 34},   // 1.53 -> 2
        {17, 0, 17},
        {17, 51, 51},
        {17, 42, 34},   // 2.47 -> 2
        {17, 5, 17},
        {16, 24, 32},   // 1.5 -> 2: halves go to even
        {16, 40, 32},   // 2.5 -> 2
        {16, 8, 16},    // 0.5 -> 0, at least one band height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Height) + " / " + std::to_string(c.D));
        grid->SetDefaultBandHeight(c.D);
        ASSERT_EQ(grid->GetDefaultBandHeight(), c.D);
        grid->SetBandHeights(0, c.Height);
        host->ProcessMessages();
        // Band 0's bottom edge in the current record's row.
        const int y = grid->GetRowHeights(0) + c.Height - 1;
        DoubleClick(3, y);
        EXPECT_EQ(grid->GetBandHeights(0), c.Fitted);
        EXPECT_TRUE(Idle());
    }
}

TEST_F(InputTest, TheDesignerHearsOfWhatTheMouseChanged) {
    Open();
    Options({cwfBandResize});
    int updates = 0;
    grid->SetOnDesignerUpdate([&](TObject*) { ++updates; });
    struct Case {
        const char* Name;
        std::function<void()> Act;
        bool Told;
    } cases[] = {
        {"expand", [&] { Click(Title(0).Right - 5, Title(0).Top + 5); }, true},
        {"move", [&] {
             const TPoint m = Mid(Title(3));
             Down(m.X, m.Y);
             Move(m.X + 30, m.Y);
             Up(m.X + 30, m.Y);
         }, true},
        {"width", [&] {
             const TRect r = Title(3);
             Down(r.Right - 1, r.Top + 5);
             Move(r.Right + 9, r.Top + 5);
             Up(r.Right + 9, r.Top + 5);
         }, true},
        {"band fit", [&] { DoubleClick(3, grid->GetRowHeights(0) + grid->GetBandHeights(0) - 1); }, true},
        {"a click", [&] { Click(Mid(Title(3)).X, Mid(Title(3)).Y); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->GetColumns()->Clear();
        Add("P", 64);
        Add("A", 64, 0, 1, "P");
        Add("B", 64, 1, 1, "P");
        Add("Q", 64);
        Col(0)->SetExpanded(false);
        grid->SetBandHeights(0, grid->GetDefaultBandHeight() + 6);
        grid->SetDesigning(true);
        host->ProcessMessages();
        updates = 0;
        c.Act();
        EXPECT_TRUE(Idle());
        if (c.Told) EXPECT_GE(updates, 1);
        else EXPECT_EQ(updates, 0);
        grid->SetDesigning(false);
    }
}

// ---- keys ----

TEST_F(InputTest, TabAndShiftTabFollowTheBandOrderAcrossRecords) {
    Open();
    // Band order: B (band 0), C (band 0), A (band 1); grid order A B C.
    Add("A", 64, 1);
    Add("B", 64);
    Add("C", 64);
    struct Case {
        int FromRecord, FromCol;
        bool Back;
        int ToRecord, ToCol;   // column index
    } cases[] = {
        {1, 1, false, 1, 2},
        {1, 2, false, 1, 0},   // to a grid column before it, in the same record
        {1, 0, false, 2, 1},   // last of the chain: the next record's first
        {2, 1, true, 1, 0},    // first of the chain: the previous record's last
        {2, 0, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.FromRecord) + ":" + std::to_string(c.FromCol) + (c.Back ? " back" : ""));
        data->SetRecNo(c.FromRecord);
        grid->SetSelectedIndex(c.FromCol);
        host->ProcessMessages();
        Key(VK_TAB, c.Back ? TShiftState{ssShift} : TShiftState{});
        EXPECT_EQ(data->GetRecNo(), c.ToRecord);
        EXPECT_EQ(grid->GetSelectedIndex(), c.ToCol);
        EXPECT_EQ(grid->GetPendingCol(), 0);
        for (int i = 0; i < grid->GetColCount(); ++i) EXPECT_TRUE(grid->GetTabStops(i)) << i;
    }
}

TEST_F(InputTest, ArrowsHomeAndEndFollowTheBandChain) {
    Open();
    Add("A", 64, 1);
    Add("B", 64);
    Add("C", 64);
    struct Case {
        int From;
        WORD Key;
        TShiftState Shift;
        bool RowSelect;
        int To;
    } cases[] = {
        {1, VK_RIGHT, {ssCtrl}, false, 0},   // the chain's last, not the grid's
        {0, VK_LEFT, {ssCtrl}, false, 1},
        {2, VK_RIGHT, {}, false, 0},
        {0, VK_LEFT, {}, false, 2},
        {1, VK_END, {}, false, 0},
        {0, VK_HOME, {}, false, 1},
        {0, VK_RIGHT, {}, false, 0},         // already last
        {1, VK_END, {}, true, 2},            // row select: left to the base grid (its last column)
        {1, VK_RIGHT, {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " key " + std::to_string(c.Key));
        TDBGridOptions o = grid->GetOptions();
        if (c.RowSelect) o += dgRowSelect;
        else o -= dgRowSelect;
        grid->SetOptions(o);
        grid->SetSelectedIndex(c.From);
        host->ProcessMessages();
        Key(c.Key, c.Shift);
        EXPECT_EQ(grid->GetSelectedIndex(), c.To);
        EXPECT_EQ(data->GetRecNo(), 1);
    }
}

TEST_F(InputTest, CtrlKeypadPlusExpandsAndMinusCollapsesTheParent) {
    Open();
    Add("P", 64);
    Add("A", 64, 0, 1, "P");
    Add("B", 64, 1, 1, "P");
    Add("Q", 64);
    Col(0)->SetExpanded(false);
    host->ProcessMessages();
    struct Case {
        int From;
        WORD Key;
        bool Expanded;   // P afterwards
    } cases[] = {
        {0, VK_ADD, true},         // P collapsed and current
        {1, VK_SUBTRACT, false},   // A: its parent collapses
        {3, VK_ADD, false},        // Q has no children
        {3, VK_SUBTRACT, false},   // Q is top level
        {0, VK_SUBTRACT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.From) + " key " + std::to_string(c.Key));
        if (c.From == 1) Col(0)->SetExpanded(true);
        host->ProcessMessages();
        grid->SetSelectedIndex(c.From);
        Key(c.Key, {ssCtrl});
        EXPECT_EQ(Col(0)->GetExpanded(), c.Expanded);
        EXPECT_TRUE(Idle());
    }
    // Without Ctrl the keys are not the grid's.
    grid->SetSelectedIndex(0);
    Key(VK_ADD);
    EXPECT_FALSE(Col(0)->GetExpanded());
}

TEST_F(InputTest, OnKeyDownFiresOncePerKey) {
    Open();
    Add("A", 64);
    Add("B", 64, 1);
    int calls = 0;
    WORD counted = 0;
    // The modifiers go down as keys of their own: only the key itself counts.
    grid->SetOnKeyDown([&](TObject*, WORD& K, TShiftState) { calls += K == counted; });
    struct Case {
        WORD Key;
        TShiftState Shift;
    } cases[] = {{VK_RIGHT, {}}, {VK_DOWN, {}}, {VK_TAB, {}}, {VK_TAB, {ssShift}}, {VK_HOME, {}},
                 {VK_LEFT, {ssCtrl}}, {VK_ADD, {ssCtrl}}, {'X', {}}, {VK_F2, {}}, {VK_ESCAPE, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        calls = 0;
        counted = c.Key;
        Key(c.Key, c.Shift);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(grid->GetOnKeyDown());
    }
    // A key while the data link is inactive reaches only OnKeyDown.
    data->Close();
    host->ProcessMessages();
    calls = 0;
    counted = VK_RIGHT;
    Key(VK_RIGHT);
    EXPECT_EQ(calls, 1);
}

TEST_F(InputTest, AKeyThatFailsPutsBackWhatItChangedForTheBase) {
    Open();
    Add("A", 64, 1);
    Add("B", 64);
    Add("C", 64);
    Options({cwfAppendCtrlIns});
    int calls = 0;
    grid->SetOnKeyDown([&](TObject*, WORD& K, TShiftState) { calls += K == VK_TAB || K == VK_DOWN; });
    data->SetBeforeScroll([](TDataSet*) { throw EDatabaseError("no scrolling"); });
    struct Case {
        const char* Name;
        WORD Key;
    } cases[] = {{"Tab at the chain's end (tab stops cleared)", VK_TAB}, {"Down (editing taken away)", VK_DOWN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        grid->SetSelectedIndex(0);   // A: last of the chain B C A
        calls = 0;
        EXPECT_THROW(Key(c.Key), EDatabaseError);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(grid->GetOnKeyDown());
        for (int i = 0; i < grid->GetColCount(); ++i) EXPECT_TRUE(grid->GetTabStops(i)) << i;
        EXPECT_EQ(grid->GetPendingCol(), 0);
        EXPECT_EQ(grid->GetSelectedIndex(), 0);
        EXPECT_EQ(data->GetRecNo(), 1);
        host->ReleaseModifiers();
    }
    // Editing is back: the base appends on Down at the end without the option.
    data->SetBeforeScroll(nullptr);
    grid->SetAltOptions(grid->GetAltOptions() - cwfAppendCtrlIns);
    data->Last();
    host->ProcessMessages();
    Key(VK_DOWN);
    EXPECT_EQ(data->GetState(), dsInsert);
}

TEST_F(InputTest, CtrlInsAppendsAndDownOnTheLastRecordDoesNotWithTheOption) {
    Open(5);
    Add("A", 64);
    Add("B", 64);
    struct Case {
        const char* Name;
        bool Option, ReadOnlyGrid, ReadOnlyData;
        WORD Key;
        TShiftState Shift;
        TDataSetState State;
    } cases[] = {
        {"ctrl+ins", true, false, false, VK_INSERT, {ssCtrl}, dsInsert},
        {"ctrl+ins without the option", false, false, false, VK_INSERT, {ssCtrl}, dsBrowse},
        {"ctrl+ins, read-only grid", true, true, false, VK_INSERT, {ssCtrl}, dsBrowse},
        {"ctrl+ins, read-only dataset", true, false, true, VK_INSERT, {ssCtrl}, dsBrowse},
        {"down on the last", true, false, false, VK_DOWN, {}, dsBrowse},
        {"down on the last without the option", false, false, false, VK_DOWN, {}, dsInsert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (data->GetState() != dsBrowse) data->Cancel();
        TcwfOptions o = grid->GetAltOptions();
        if (c.Option) o += cwfAppendCtrlIns;
        else o -= cwfAppendCtrlIns;
        grid->SetAltOptions(o);
        grid->SetReadOnly(c.ReadOnlyGrid);
        data->SetReadOnly(c.ReadOnlyData);
        data->SetRecNo(c.Key == VK_DOWN ? 5 : 2);
        host->ProcessMessages();
        Key(c.Key, c.Shift);
        EXPECT_EQ(data->GetState(), c.State);
        EXPECT_TRUE(grid->GetOptions().Contains(dgEditing));
        data->SetReadOnly(false);
    }
    // The appended record goes to the end of the dataset, not before the current one.
    data->Cancel();
    grid->SetAltOptions(grid->GetAltOptions() + cwfAppendCtrlIns);
    data->SetRecNo(2);
    host->ProcessMessages();
    Key(VK_INSERT, {ssCtrl});
    ASSERT_EQ(data->GetState(), dsInsert);
    data->FieldByName("A")->SetAsString("new");
    data->Post();
    data->Last();
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "new");
    data->Prior();
    EXPECT_EQ(data->FieldByName("A")->GetAsString(), "A5");
}

TEST_F(InputTest, EnteringAColumnScrollsItIntoView) {
    Open();
    for (const char* f : {"A", "B", "C", "D", "E"}) Add(f, 150);
    const int client = grid->GetClientWidth(), lfw = grid->GetLeftFixedWidth();
    ASSERT_EQ(grid->GetHorzOffset(), 0);
    grid->SetSelectedIndex(0);
    Key(VK_END);
    EXPECT_EQ(grid->GetSelectedIndex(), 4);
    EXPECT_EQ(grid->GetHorzOffset(), client - 4 * 150 - 150 - lfw);
    Key(VK_LEFT);
    EXPECT_EQ(grid->GetSelectedIndex(), 3);
    EXPECT_EQ(grid->GetHorzOffset(), client - 4 * 150 - 150 - lfw);   // already in view
    Key(VK_HOME);
    EXPECT_EQ(grid->GetHorzOffset(), 0);
    // A click on the visible part of a column cut at the right edge.
    ASSERT_LT(client, lfw + 4 * 150);
    Click(client - 5, grid->GetRowHeights(0) + 3);
    EXPECT_EQ(grid->GetSelectedIndex(), 3);
    EXPECT_EQ(grid->GetHorzOffset(), client - 3 * 150 - 150 - lfw);
    Key(VK_HOME);
    // A column wider than the client is shown from its left edge.
    Col(2)->SetWidth(client + 100);
    host->ProcessMessages();
    grid->SetSelectedIndex(2);
    EXPECT_EQ(grid->GetHorzOffset(), -300);
}

} // namespace
