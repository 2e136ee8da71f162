// Painting: the order and coordinates of what Paint draws on a small banded
// layout (two bands, a column spanning both, one expanded parent), the grid
// lines in their colours, the indicator and its band notches, the shared
// bitmap locked only while painting and released on a throwing draw, the
// repaint on disabling, and a real rendering checked pixel by pixel.
#include "DrawTestGrid.h"

#include <ostream>
#include <stdexcept>

#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"
#include "vcl/win/Windows.h"

namespace vcl {
inline void PrintTo(const TRect& R, std::ostream* os) {
    *os << "(" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << ")";
}
} // namespace vcl

using namespace cwftest;
using State = TCustomCrossweft::TcwfTitleDrawState;

namespace {

struct Drawn {
    std::string What;   // "title", "cell", "indicator"
    int Index;          // Columns index (titles) or grid column
    int Row;            // grid row (-1 for titles)
    TRect R;
    unsigned State;     // titles: the state bits
    int LockCount;      // of the shared bitmap's canvas while drawing
    bool OnBitmap;      // the grid canvas pointed at the bitmap
};

// Logs every title, cell and indicator Paint asks for, in order.
class PaintGrid : public TCrossweft {
public:
    explicit PaintGrid(TComponent* AOwner) : TCrossweft(AOwner) {}
    void DrawAltTitle(TcwfColumn* Column, const TRect& Rect, TcwfTitleDrawState S) override {
        Note("title", Column->GetIndex(), -1, Rect, unsigned(S.Bits()));
        TCrossweft::DrawAltTitle(Column, Rect, S);
    }
    void DrawAltCell(int ACol, int ARow, const TRect& Rect) override {
        Note("cell", ACol, ARow, Rect, 0);
        if (ThrowInCell) throw std::runtime_error("cell");
        TCrossweft::DrawAltCell(ACol, ARow, Rect);
    }
    void DrawAltIndicator(int ARow, const TRect& Rect) override {
        Note("indicator", 0, ARow, Rect, 0);
        TCrossweft::DrawAltIndicator(ARow, Rect);
    }
    void CallPaint() { Paint(); }

    std::vector<Drawn> Log;
    bool ThrowInCell = false;

private:
    void Note(const char* What, int Index, int Row, const TRect& R, unsigned S) {
        TCanvas* bmp = GetSharedBitmap()->GetCanvas();
        Log.push_back({What, Index, Row, R, S, bmp->GetLockCount(), GetCanvas()->GetHandle() == bmp->GetHandle()});
    }
};

class PaintTest : public ::testing::Test, public GridOnForm<PaintGrid> {
protected:
    void SetUp() override {
        MakeForm(Classes::ControlsAndBands, 10, 10, 700, 400, 900, 600);
        MakeData({"P", "A", "B", "C"}, 10);
        MakeGrid(data, 4, 4, 400, 200);
        TcwfColors* colors = grid->GetAltColors();
        colors->SetColorN(cwfcColLine, TColor(0x0000C0));
        colors->SetColorN(cwfcBandLine, TColor(0xC00000));
        colors->SetColorN(cwfcRowLine, TColor(0x00A000));
        colors->SetColorN(cwfcFixedLine, TColor(0x404040));
        colors->SetColorN(cwfcRowBlank, TColor(0xE0E0E0));
        colors->SetColorN(cwfcHeaderBlank, TColor(0x00E0E0));
        form->Show();
        // "p1", "a1", "b1", "c1", ...
        static const char* const initials[] = {"p", "a", "b", "c"};
        Load(3, [](int Field, int Record) { return initials[Field] + std::to_string(Record); });
        grid->SetDataSource(source);
        // P (expanded) holds A (band 0) and B (band 1); C spans both bands.
        Add("P", 10)->GetTitleExpanded()->SetCaption("Parent");
        Add("A", 64, 0, 1, "P")->GetTitle()->SetCaption("A");
        Add("B", 64, 1, 1, "P")->GetTitle()->SetCaption("B");
        Add("C", 50, 0, 2)->GetTitle()->SetCaption("C");
        grid->SetAltOptions(grid->GetAltOptions() + cwfBandLines + cwfBandResize);
        host->ProcessMessages();
    }
    void TearDown() override { Destroy(); }
    // Width is the layout width: the declared width plus the column line.
    TcwfColumn* Add(const char* Field, int Width, int Band = 0, int Size = 1, const char* Parent = nullptr) {
        return AddColumn(Field, Width - 1, Band, Size, Parent);
    }
    // A full repaint, recorded.
    TGdiRecorder PaintAll() {
        TGdiRecorder rec;
        TDefaultRecording on(&rec);
        grid->Log.clear();
        grid->Invalidate();
        host->ProcessMessages();
        return rec;
    }
};


struct LineCall {
    TColor Pen;
    TPoint From, To;
    bool operator==(const LineCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LineCall& L) {
    return os << "pen $" << std::hex << L.Pen << std::dec << " (" << L.From.X << "," << L.From.Y << ")-(" << L.To.X
              << "," << L.To.Y << ")";
}

// 0x00RRGGBB of a colour, as the host's pixels are.
uint32_t Rgb(TColor Color) {
    const uint32_t c = uint32_t(ColorToRGB(Color));
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Measures of the layout, by hand: title rows T = 18, one bar row B = 17,
// bands of 18 pixels (DRH = 36), left fixed width 17 (indicator + strip),
// band area 17 .. 131, header FB = B + 2T = 53.
TEST_F(PaintTest, TitlesCellsAndIndicatorsInOrderAtTheirRectangles) {
    ASSERT_EQ(grid->GetTitleHeight(), 18);
    ASSERT_EQ(grid->GetBarHeight(), 17);
    ASSERT_EQ(grid->GetDefaultRowHeight(), 36);
    ASSERT_EQ(grid->GetLeftFixedWidth(), 17);
    ASSERT_EQ(grid->GetRowHeights(0), 53);
    PaintAll();
    std::vector<Drawn> want = {
        // The expanded parent's whole rectangle first, its children over it.
        {"title", 0, -1, {17, 0, 81, 53}, 1u << TCustomCrossweft::tdExpanded, 1, true},
        {"title", 1, -1, {17, 17, 81, 35}, 0, 1, true},
        {"title", 2, -1, {17, 35, 81, 53}, 0, 1, true},
        {"title", 3, -1, {81, 17, 131, 53}, 0, 1, true},
    };
    // Each row: grid columns 1 .. 4 (1 = the parent, not shown), then 0;
    // rectangles less their right column line and bottom band line.
    for (int row = 1; row <= 3; ++row)
        for (Drawn d : std::vector<Drawn>{{"cell", 2, row, {17, 0, 80, 17}, 0, 1, true},
                                          {"cell", 3, row, {17, 18, 80, 35}, 0, 1, true},
                                          {"cell", 4, row, {81, 0, 130, 35}, 0, 1, true},
                                          {"indicator", 0, row, {0, 0, 16, 35}, 0, 1, true}})
            want.push_back(d);
    ASSERT_EQ(grid->Log.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const Drawn &got = grid->Log[i], &w = want[i];
        EXPECT_EQ(got.What, w.What);
        EXPECT_EQ(got.Index, w.Index);
        EXPECT_EQ(got.Row, w.Row);
        EXPECT_EQ(got.R, w.R);
        EXPECT_EQ(got.State, w.State);
        EXPECT_EQ(got.LockCount, 1);   // locked while drawing ...
        EXPECT_TRUE(got.OnBitmap);      // ... into the bitmap
    }
    // Released afterwards, and the grid canvas is off the bitmap.
    EXPECT_EQ(TCustomCrossweft::GetSharedBitmap()->GetCanvas()->GetLockCount(), 0);
    EXPECT_FALSE(grid->GetCanvas()->HandleAllocated());
    EXPECT_GE(TCustomCrossweft::GetSharedBitmap()->GetWidth(), 131);
    EXPECT_GE(TCustomCrossweft::GetSharedBitmap()->GetHeight(), 53);
}

TEST_F(PaintTest, WindowGetsOnlyFinishedPiecesAndTheBackground) {
    TGdiRecorder rec = PaintAll();
    std::vector<TGdiCall> window;
    for (const TGdiCall& c : rec.Paints())
        if (c.Target != "bitmap") window.push_back(c);
    struct Piece {
        const char* Name;
        TRect R, Src;
        COLORREF Brush;
    } want[] = {
        {"BitBlt", {0, 0, 131, 53}, {0, 0, 131, 53}, 0},       // header
        {"BitBlt", {0, 53, 131, 89}, {0, 0, 131, 36}, 0},      // rows 1 .. 3
        {"BitBlt", {0, 89, 131, 125}, {0, 0, 131, 36}, 0},
        {"BitBlt", {0, 125, 131, 161}, {0, 0, 131, 36}, 0},
        // the client area ends at 380, left of the record scroll bar
        {"FillRect", {131, 0, 380, 161}, {}, RGBOf(clWindow)},   // right of the bands
        {"FillRect", {0, 161, 380, 180}, {}, RGBOf(clWindow)},   // below the last record
    };
    ASSERT_EQ(window.size(), std::size(want)) << rec.Dump();
    for (size_t i = 0; i < window.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window[i].Name, want[i].Name);
        EXPECT_EQ(window[i].Rect, want[i].R);
        if (want[i].Brush) {
            EXPECT_EQ(window[i].BrushColor, want[i].Brush);
        } else {
            EXPECT_EQ(window[i].SrcRect, want[i].Src);
        }
    }
}

// Lines of the header (after the titles) and of the row template, in order.
TEST_F(PaintTest, HeaderAndRowTemplateLinesInTheirColours) {
    TGdiRecorder rec = PaintAll();
    std::vector<TGdiCall> bmp = rec.ForTarget("bitmap");
    const TColor fixed = TColor(0x404040), col = TColor(0x0000C0), band = TColor(0xC00000), rowLine = TColor(0x00A000);
    auto linesAfter = [&](size_t From) {
        std::vector<LineCall> lines;
        for (size_t i = From; i < bmp.size() && bmp[i].Name == "Polyline"; ++i)
            lines.push_back({TColor(bmp[i].PenColor), bmp[i].Points[0], bmp[i].Points[1]});
        return lines;
    };
    // The header starts with the blank fill; its lines follow the left fixed area's edge.
    ASSERT_EQ(bmp[0].Name, "FillRect");
    EXPECT_EQ(bmp[0].Rect, (TRect{0, 0, 131, 53}));
    EXPECT_EQ(bmp[0].BrushColor, RGBOf(TColor(0x00E0E0)));
    size_t edge = 0;
    while (edge < bmp.size() && bmp[edge].Name != "DrawEdge") ++edge;
    ASSERT_LT(edge, bmp.size());
    EXPECT_EQ(bmp[edge].Rect, (TRect{0, 0, 16, 52}));
    EXPECT_EQ(bmp[edge - 1].Rect, (TRect{0, 0, 17, 53}));   // FixedColor fill before it
    const std::vector<LineCall> header = {
        {fixed, {16, 0}, {16, 53}}, {fixed, {130, 0}, {130, 53}}, {fixed, {0, 52}, {131, 52}}};
    EXPECT_EQ(linesAfter(edge + 1), header);

    size_t blank = 0;
    while (blank < bmp.size() && !(bmp[blank].Name == "FillRect" && bmp[blank].BrushColor == RGBOf(TColor(0xE0E0E0))))
        ++blank;
    ASSERT_LT(blank, bmp.size());
    EXPECT_EQ(bmp[blank].Rect, (TRect{0, 0, 131, 36}));
    // Per shown column, its data rectangle moved by (-1, -1): column lines left
    // and right, band lines above and on its last pixel row.
    const std::vector<LineCall> tmpl = {
        {col, {16, -1}, {16, 18}},  {col, {80, -1}, {80, 18}},  {band, {16, -1}, {81, -1}}, {band, {16, 17}, {81, 17}},
        {col, {16, 17}, {16, 36}},  {col, {80, 17}, {80, 36}},  {band, {16, 17}, {81, 17}}, {band, {16, 35}, {81, 35}},
        {col, {80, -1}, {80, 36}},  {col, {130, -1}, {130, 36}}, {band, {80, -1}, {131, -1}}, {band, {80, 35}, {131, 35}},
        {col, {130, 0}, {130, 36}},  // the end of the rows
        {rowLine, {17, 35}, {131, 35}},
    };
    EXPECT_EQ(linesAfter(blank + 1), tmpl);

    // Without band lines only the column lines and the row line remain; without
    // row lines no band line either.
    grid->SetAltOptions(grid->GetAltOptions() - cwfBandLines);
    rec = PaintAll();
    for (const TGdiCall& c : rec.Find("Polyline")) EXPECT_NE(c.PenColor, RGBOf(band));
    grid->SetAltOptions(grid->GetAltOptions() + cwfBandLines);
    grid->SetOptions(grid->GetOptions() - dgRowLines);
    rec = PaintAll();
    for (const TGdiCall& c : rec.Find("Polyline")) {
        EXPECT_NE(c.PenColor, RGBOf(band));
        EXPECT_NE(c.PenColor, RGBOf(rowLine));
    }
    // Without column lines: no vertical line anywhere and cells reach the full
    // width (the layout drops the line pixels: the fixed area is 16 wide, A 63).
    grid->SetOptions(grid->GetOptions() + dgRowLines - dgColLines);
    rec = PaintAll();
    for (const TGdiCall& c : rec.Find("Polyline")) EXPECT_NE(c.Points[0].X, c.Points[1].X) << c.ToString();
    bool sawA = false;
    for (const Drawn& d : grid->Log)
        if (d.What == "cell" && d.Index == 2) {
            EXPECT_EQ(d.R, (TRect{16, 0, 79, 17}));
            sawA = true;
        }
    EXPECT_TRUE(sawA);
}

TEST_F(PaintTest, IndicatorNotchesOnlyInTheCurrentRecordsRow) {
    TGdiRecorder rec = PaintAll();
    // Row by row (each ends with its BitBlt): the band edges in the strip 10 .. 16.
    std::vector<std::vector<std::pair<TRect, uint32_t>>> notches(1);
    std::vector<int> marks(1, 0);
    for (const TGdiCall& c : rec.Paints()) {
        if (c.Target != "bitmap") {
            notches.emplace_back();
            marks.push_back(0);
            continue;
        }
        if (c.Name == "DrawEdge" && (c.Flags == BF_BOTTOM || c.Flags == BF_TOP)) notches.back().push_back({c.Rect, c.Flags});
        if (c.Name == "Polygon") ++marks.back();
    }
    // Pieces: header, row 1 (current record), row 2, row 3.
    ASSERT_GE(notches.size(), 4u);
    const std::vector<std::pair<TRect, uint32_t>> want = {{{10, -1, 16, 17}, BF_BOTTOM},
                                                          {{10, 17, 16, 17}, BF_TOP},
                                                          {{10, 17, 16, 35}, BF_BOTTOM},
                                                          {{10, 35, 16, 35}, BF_TOP}};
    EXPECT_EQ(notches[1], want);
    EXPECT_TRUE(notches[2].empty());
    EXPECT_TRUE(notches[3].empty());
    EXPECT_EQ(marks[1], 1);   // the current-record mark
    EXPECT_EQ(marks[2], 0);

    // The strip is FixedColor, the record mark left of it; the raised edge on the whole cell.
    grid->Log.clear();
    TGdiRecorder direct;
    {
        TBitmap bmp;
        bmp.SetSize(20, 40);
        grid->GetCanvas()->SetHandle(bmp.GetCanvas()->GetHandle());
        auto off = ScopeExit([&] { grid->GetCanvas()->SetHandle(nullptr); });
        TDefaultRecording on(&direct);
        grid->DrawAltIndicator(2, TRect{0, 0, 16, 35});
    }
    auto fills = direct.Find("FillRect");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].Rect, (TRect{0, 0, 10, 35}));   // the base's indicator cell
    EXPECT_EQ(fills[1].Rect, (TRect{10, 0, 16, 35}));  // the strip
    EXPECT_EQ(fills[1].BrushColor, RGBOf(grid->GetFixedColor()));
    auto edges = direct.Find("DrawEdge");
    ASSERT_EQ(edges.size(), 1u);   // not the current record: no notches
    EXPECT_EQ(edges[0].Flags, uint32_t(BF_RECT));

    // Without both grid lines the notches are mono; without the strip none at all.
    grid->SetOptions(grid->GetOptions() - dgRowLines);
    rec = PaintAll();
    int mono = 0;
    for (const TGdiCall& c : rec.Find("DrawEdge")) {
        EXPECT_NE(c.Flags, uint32_t(BF_RECT));
        if (c.Flags & BF_MONO) ++mono;
    }
    EXPECT_EQ(mono, 4);
    grid->SetAltOptions(grid->GetAltOptions() - cwfBandResize);
    rec = PaintAll();
    for (const TGdiCall& c : rec.Find("DrawEdge")) EXPECT_FALSE(c.Flags & (BF_TOP | BF_BOTTOM)) << c.ToString();
}

TEST_F(PaintTest, ThrowingDrawLeavesCanvasOnTheWindowAndBitmapUnlocked) {
    HDC dc = GetDC(grid->GetHandle());
    grid->GetCanvas()->SetHandle(dc);
    grid->ThrowInCell = true;
    EXPECT_THROW(grid->CallPaint(), std::runtime_error);
    EXPECT_EQ(grid->GetCanvas()->GetHandle(), dc);
    EXPECT_EQ(TCustomCrossweft::GetSharedBitmap()->GetCanvas()->GetLockCount(), 0);
    grid->GetCanvas()->SetHandle(nullptr);
    ReleaseDC(grid->GetHandle(), dc);
    // The bitmap still serves a normal paint.
    grid->ThrowInCell = false;
    PaintAll();
    EXPECT_EQ(grid->Log.size(), 16u);
}

TEST_F(PaintTest, ClipDecidesRowsAndCells) {
    // A region ending exactly at the header's bottom also repaints the first row
    // (its cells lie outside it: none is drawn).
    PaintAll();
    TGdiRecorder rec;
    {
        TDefaultRecording on(&rec);
        grid->Log.clear();
        TRect r{0, 0, 400, 53};
        InvalidateRect(grid->GetHandle(), &r, false);
        host->ProcessMessages();
    }
    std::vector<TRect> copies;
    for (const TGdiCall& c : rec.Find("BitBlt")) copies.push_back(c.Rect);
    EXPECT_EQ(copies, (std::vector<TRect>{{0, 0, 131, 53}, {0, 53, 131, 89}}));
    for (const Drawn& d : grid->Log) EXPECT_EQ(d.What, "title");
    // A region below the last row: only the background fills.
    rec.Clear();
    {
        TDefaultRecording on(&rec);
        grid->Log.clear();
        TRect r{0, 170, 400, 180};
        InvalidateRect(grid->GetHandle(), &r, false);
        host->ProcessMessages();
    }
    EXPECT_TRUE(grid->Log.empty());
    EXPECT_TRUE(rec.Find("BitBlt").empty());
    for (const TGdiCall& c : rec.Paints())
        if (c.Target != "bitmap") {
            EXPECT_EQ(c.Name, "FillRect");
        }
}

TEST_F(PaintTest, TitleStatesFocusPushAndCollapse) {
    constexpr unsigned focused = 1u << TCustomCrossweft::tdFocused, pushed = 1u << TCustomCrossweft::tdPushed,
                       collapsed = 1u << TCustomCrossweft::tdCollapsed;
    grid->SetAltOptions(grid->GetAltOptions() + cwfTitleFocusRect + cwfTitlePush);
    grid->SetFocus();
    host->ProcessMessages();
    ASSERT_EQ(form->GetActiveControl(), grid);
    grid->SetCol(2);   // A
    ASSERT_EQ(grid->GetCol(), 2);
    grid->SetPushedIndex(3);        // C
    PaintAll();
    std::vector<std::pair<int, unsigned>> titles;
    for (const Drawn& d : grid->Log)
        if (d.What == "title") titles.push_back({d.Index, d.State});
    EXPECT_EQ(titles, (std::vector<std::pair<int, unsigned>>{
                          {0, 1u << TCustomCrossweft::tdExpanded}, {1, focused}, {2, 0}, {3, pushed}}));
    // Without the focus option no title is focused; a collapsed parent is a
    // title of its own and its children are not drawn.
    grid->SetAltOptions(grid->GetAltOptions() - cwfTitleFocusRect);
    grid->GetAltColumn(0)->SetExpanded(false);
    host->ProcessMessages();
    PaintAll();
    titles.clear();
    for (const Drawn& d : grid->Log)
        if (d.What == "title") titles.push_back({d.Index, d.State});
    EXPECT_EQ(titles, (std::vector<std::pair<int, unsigned>>{{0, collapsed}, {3, pushed}}));
}

TEST_F(PaintTest, WithoutTitlesRowsStartAtTheTop) {
    grid->SetOptions(grid->GetOptions() - dgTitles);
    ASSERT_EQ(grid->GetFixedRows(), 0);
    TGdiRecorder rec = PaintAll();
    for (const Drawn& d : grid->Log) EXPECT_NE(d.What, "title");
    auto copies = rec.Find("BitBlt");
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies[0].Rect, (TRect{0, 0, 131, 36}));
    EXPECT_EQ(grid->Log.front().Row, 0);   // grid row 0 is the first record
}

TEST_F(PaintTest, DisablingRepaintsEverything) {
    PaintAll();
    grid->Log.clear();
    grid->SetEnabled(false);
    host->ProcessMessages();
    EXPECT_EQ(grid->Log.size(), 16u);   // every title, cell and indicator
}

TEST_F(PaintTest, RendersToPixels) {
    grid->SetAltOptions(grid->GetAltOptions() + cwfStripedRows);
    grid->GetAltColors()->SetColorN(cwfcStripe0, TColor(0xF0FFF0));
    grid->GetAltColors()->SetColorN(cwfcStripe1, TColor(0xFFF0F0));
    grid->Invalidate();
    host->ProcessMessages();
    host->SavePng(std::string(CW_BUILD_DIR) + "/paint_grid.png");
    const TPoint o = grid->ClientToScreen(TPoint{0, 0});
    auto px = [&](int X, int Y) { return host->Pixel(o.X + X, o.Y + Y); };
    {
        // The band area and a little beyond, enlarged, to look at.
        TBitmap part;
        part.SetSize(200, 180);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint32_t c = px(x, y);
                part.GetCanvas()->SetPixel(x, y, TColor(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)));
            }
        SavePngEnlarged(part, "paint_grid_x4.png", 4);
    }
    struct Probe {
        const char* What;
        int X, Y;
        TColor Color;
    } probes[] = {
        {"column line", 80, 53 + 5, TColor(0x0000C0)},
        {"column line, band 1", 80, 53 + 25, TColor(0x0000C0)},
        {"band line", 70, 53 + 17, TColor(0xC00000)},
        {"row line", 70, 53 + 35, TColor(0x00A000)},
        {"fixed line", 16, 53 + 30, TColor(0x404040)},
        {"header line", 100, 52, TColor(0x404040)},
        {"rows end line", 130, 53 + 10, TColor(0x0000C0)},
        {"right of the bands", 200, 100, clWindow},
        {"below the rows", 50, 170, clWindow},
        {"strip", 12, 89 + 10, clBtnFace},
        {"parent bar", 72, 15, clBtnFace},
    };
    for (const Probe& p : probes) EXPECT_EQ(px(p.X, p.Y), Rgb(p.Color)) << p.What;
    // Stripes alternate by record, in both bands and the two-band column.
    const uint32_t s0 = Rgb(TColor(0xF0FFF0)), s1 = Rgb(TColor(0xFFF0F0));
    for (int x : {70, 120}) {
        const uint32_t r1 = px(x, 53 + 12), r2 = px(x, 89 + 12);
        EXPECT_TRUE((r1 == s0 && r2 == s1) || (r1 == s1 && r2 == s0)) << std::hex << r1 << " " << r2;
        EXPECT_EQ(px(x, 125 + 12), r1);
    }
    EXPECT_EQ(px(70, 53 + 30), px(70, 53 + 12));   // band 1 of the same record
}

} // namespace
