// Title drawing: the recorded lines, fill, marks, images, caption and focus
// rectangle of one title in each state and with each grid-line setting, the
// title hint flag, the six resource marks, and a few real pixels.
#include "DrawTestGrid.h"

#include <cstdio>

#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/ImgList.h"

using namespace cwftest;
using State = TCustomCrossweft::TcwfTitleDrawState;
constexpr auto tdFocused = TCustomCrossweft::tdFocused;
constexpr auto tdPushed = TCustomCrossweft::tdPushed;
constexpr auto tdCollapsed = TCustomCrossweft::tdCollapsed;
constexpr auto tdExpanded = TCustomCrossweft::tdExpanded;

namespace {

struct Mark {
    int Index, X, Y;
    bool operator==(const Mark&) const = default;
};

std::string Marks(const std::vector<Mark>& Marks) {
    std::string s;
    for (const Mark& m : Marks) s += "[" + std::to_string(m.Index) + " " + std::to_string(m.X) + "," + std::to_string(m.Y) + "]";
    return s;
}

struct TitleCase {
    const char* Name;
    bool ColLines, RowLines, ExpandIcon;
    State DrawState;
    TcwfSortMark Sort;
    TRect R;
    TRect Fill;
    std::vector<Mark> Expected;   // resource marks drawn, in order
    TRect Text;
    bool Focus;
    TRect FocusRect;
};

class TitlesTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        Open(5);
        column = Add("Name", 64);
        column->GetTitle()->SetCaption("Name");
        column->GetTitleExpanded()->SetCaption("Bar");
        host->ProcessMessages();
        grid->SetMeasures(20, 20);
    }
    // Draws column's title and returns the calls.
    TGdiRecorder Draw(const TRect& R, State S) {
        TGdiRecorder rec;
        TDefaultRecording on(&rec);
        grid->DrawAltTitle(column, R, S);
        return rec;
    }
    std::vector<Mark> ResourceMarks(const TGdiRecorder& Rec) {
        std::vector<Mark> marks;
        for (const TGdiCall& c : Rec.Find("ImageList.Draw"))
            marks.push_back({c.Index, c.Rect.Left, c.Rect.Top});
        return marks;
    }
    TcwfColumn* column = nullptr;
};

TEST_F(TitlesTest, EveryStateAndGridLineSetting) {
    const TRect r{12, 0, 76, 20}, bar{12, 0, 140, 40};
    const TitleCase cases[] = {
        // The two worked examples: a collapsed parent and an expanded parent's bar.
        {"collapsed", true, true, false, State{tdCollapsed}, smNone, r, {12, 0, 76, 19}, {{0, 65, 5}}, {14, 1, 64, 19}, false, {}},
        {"expanded bar", true, true, false, State{tdExpanded}, smNone, bar, {12, 0, 140, 39}, {{1, 128, 5}}, {15, 2, 127, 19}, false, {}},
        {"collapsed icon", true, true, true, State{tdCollapsed}, smNone, r, {12, 0, 76, 19}, {{2, 14, 5}}, {25, 1, 74, 19}, false, {}},
        {"expanded icon", true, true, true, State{tdExpanded}, smNone, bar, {12, 0, 140, 39}, {{3, 15, 5}}, {26, 2, 137, 19}, false, {}},
        // The sort mark sits left of a right-hand arrow.
        {"collapsed sorted", true, true, false, State{tdCollapsed}, smMarkAscending, r, {12, 0, 76, 19}, {{0, 65, 5}, {4, 55, 5}}, {14, 1, 54, 19}, false, {}},
        {"sorted descending", true, true, false, State{}, smMarkDescending, r, {12, 0, 76, 19}, {{5, 65, 5}}, {14, 1, 64, 19}, false, {}},
        // A bar never shows the sort mark nor a focus rectangle.
        {"bar sorted focused", true, true, false, State{tdExpanded, tdFocused}, smMarkAscending, bar, {12, 0, 140, 39}, {{1, 128, 5}}, {15, 2, 127, 19}, false, {}},
        {"plain focused", true, true, false, State{tdFocused}, smNone, r, {12, 0, 76, 19}, {}, {14, 1, 74, 19}, true, {12, 0, 76, 19}},
        {"pushed focused", true, true, false, State{tdFocused, tdPushed}, smNone, r, {12, 0, 76, 19}, {}, {15, 2, 75, 19}, true, {13, 1, 77, 20}},
        {"pushed collapsed", true, true, false, State{tdPushed, tdCollapsed}, smNone, r, {12, 0, 76, 19}, {{0, 66, 6}}, {15, 2, 65, 19}, false, {}},
        // No pushed look without both lines; no row lines: nothing stroked, R filled.
        {"pushed col lines only", true, false, false, State{tdFocused, tdPushed}, smNone, r, {12, 0, 76, 20}, {}, {14, 1, 74, 20}, true, {12, 0, 76, 20}},
        {"pushed row lines only", false, true, false, State{tdFocused, tdPushed}, smNone, r, {12, 0, 76, 19}, {}, {14, 1, 74, 19}, true, {12, 0, 76, 19}},
        {"no lines collapsed", false, false, false, State{tdCollapsed}, smMarkAscending, r, {12, 0, 76, 20}, {{0, 65, 5}, {4, 55, 5}}, {14, 1, 54, 20}, false, {}},
        // Content 8 pixels wide: no arrow, no sort mark. Content 9 high: no marks.
        {"narrow", true, true, false, State{tdCollapsed}, smMarkAscending, {0, 0, 12, 20}, {0, 0, 12, 19}, {}, {2, 1, 10, 19}, false, {}},
        {"width 10 content", true, true, false, State{tdCollapsed}, smMarkAscending, {0, 0, 14, 20}, {0, 0, 14, 19}, {{0, 3, 5}}, {2, 1, 2, 19}, false, {}},
        {"short", true, true, false, State{tdCollapsed}, smMarkAscending, {0, 0, 60, 10}, {0, 0, 60, 9}, {}, {2, 1, 58, 9}, false, {}},
        // A title spanning two bands keeps its marks in its top title-height strip.
        {"two bands", true, true, false, State{tdCollapsed}, smNone, {12, 0, 76, 40}, {12, 0, 76, 39}, {{0, 65, 5}}, {14, 1, 64, 39}, false, {}},
    };
    for (const TitleCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        TDBGridOptions o = grid->GetOptions() - TDBGridOptions{dgColLines, dgRowLines};
        if (tc.ColLines) o.Include(dgColLines);
        if (tc.RowLines) o.Include(dgRowLines);
        grid->SetOptions(o);
        TcwfOptions alt = grid->GetAltOptions() - TcwfOptions{cwfExpandIcon};
        if (tc.ExpandIcon) alt.Include(cwfExpandIcon);
        grid->SetAltOptions(alt);
        column->SetSortMark(tc.Sort);
        grid->SetMeasures(20, 20);
        TGdiRecorder rec = Draw(tc.R, tc.DrawState);

        auto lines = rec.Find("Polyline");
        if (tc.RowLines) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0].Points, (std::vector<TPoint>{{tc.R.Left, tc.R.Top - 1}, {tc.R.Right, tc.R.Top - 1}}));
            EXPECT_EQ(lines[1].Points, (std::vector<TPoint>{{tc.R.Left, tc.R.Bottom - 1}, {tc.R.Right, tc.R.Bottom - 1}}));
            EXPECT_EQ(lines[0].PenColor, RGBOf(grid->GetAltColors()->GetColor(cwfcFixedLine)));
        } else {
            EXPECT_TRUE(lines.empty());
        }
        auto fills = rec.Find("FillRect");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].Rect, tc.Fill);
        EXPECT_EQ(Marks(ResourceMarks(rec)), Marks(tc.Expected));
        const char* caption = tc.DrawState.Contains(tdExpanded) ? "Bar" : "Name";
        const TGdiCall* text = rec.FindText("DrawText", caption);
        ASSERT_NE(text, nullptr) << rec.Dump();
        EXPECT_EQ(text->Rect, tc.Text);
        EXPECT_EQ(text->Flags, UINT(DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX));
        auto focus = rec.Find("DrawFocusRect");
        ASSERT_EQ(focus.size(), tc.Focus ? 1u : 0u);
        if (tc.Focus) {
            EXPECT_EQ(focus[0].Rect, tc.FocusRect);
        }
    }
}

TEST_F(TitlesTest, ExpandedBarUsesTheExpandedTitle) {
    column->GetTitle()->SetColor(clAqua);
    column->GetTitle()->SetAlignment(taLeftJustify);
    column->GetTitleExpanded()->SetColor(clYellow);
    column->GetTitleExpanded()->SetAlignment(taCenter);
    column->GetTitleExpanded()->GetFont()->SetName("DejaVu Serif");
    TGdiRecorder rec = Draw({12, 0, 140, 40}, State{tdExpanded});
    EXPECT_EQ(rec.Find("FillRect")[0].BrushColor, RGBOf(clYellow));
    const TGdiCall* text = rec.FindText("DrawText", "Bar");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Flags & (DT_CENTER | DT_RIGHT), UINT(DT_CENTER));
    EXPECT_EQ(text->FontName, "DejaVu Serif");
    rec = Draw({12, 0, 76, 20}, State{});
    EXPECT_EQ(rec.Find("FillRect")[0].BrushColor, RGBOf(clAqua));
    column->GetTitle()->SetAlignment(taRightJustify);
    rec = Draw({12, 0, 76, 20}, State{});
    EXPECT_EQ(rec.FindText("DrawText", "Name")->Flags & (DT_CENTER | DT_RIGHT), UINT(DT_RIGHT));
}

TEST_F(TitlesTest, TitleImages) {
    std::unique_ptr<TImageList> images(TImageList::CreateSize(16, 16));
    TBitmap picture;
    picture.SetSize(16, 16);
    images->Add(&picture, nullptr);
    images->Add(&picture, nullptr);
    grid->SetImages(images.get());
    const TRect r{12, 0, 76, 20};   // content (14, 0, 74, 19), 19 high
    struct Case {
        const char* Name;
        const char* Caption;
        int Index, ExpandedIndex;
        State S;
        TRect Title;
        int ImageIndex;   // -1: not drawn
        TPoint At;
        int TextLeft;
    } cases[] = {
        {"beside the caption", "Name", 1, -1, State{}, r, 1, {14, 1}, 32},
        {"centred without caption", "", 0, -1, State{}, r, 0, {36, 1}, 54},
        {"index past the list", "Name", 2, -1, State{}, r, -1, {}, 14},
        {"none", "Name", -1, 0, State{}, r, -1, {}, 14},
        {"expanded index", "Name", 1, 0, State{tdExpanded}, {12, 0, 140, 40}, 0, {15, 2}, 33},
        // Content 12 wide: the image needs more than its own width.
        {"too narrow", "Name", 0, -1, State{}, {0, 0, 16, 20}, -1, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        column->GetTitle()->SetCaption(c.Caption);
        column->GetTitleExpanded()->SetCaption(c.Caption);
        column->SetImageIndex(0, c.Index);
        column->SetImageIndex(1, c.ExpandedIndex);
        grid->SetMeasures(20, 20);
        TGdiRecorder rec = Draw(c.Title, c.S);
        std::vector<TGdiCall> draws;   // the 16-pixel images, not the 9-pixel marks
        for (const TGdiCall& d : rec.Find("ImageList.Draw"))
            if (d.Rect.Width() == 16) draws.push_back(d);
        ASSERT_EQ(draws.size(), c.ImageIndex < 0 ? 0u : 1u);
        if (c.ImageIndex >= 0) {
            EXPECT_EQ(draws[0].Index, c.ImageIndex);
            EXPECT_EQ((TPoint{draws[0].Rect.Left, draws[0].Rect.Top}), c.At);
        }
        EXPECT_TRUE(rec.Find("IntersectClipRect").empty());
        auto texts = rec.Find("DrawText");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].Rect.Left, c.TextLeft);
    }
    // An image taller than the content is clipped to its rectangle, and the DC restored.
    std::unique_ptr<TImageList> tall(TImageList::CreateSize(16, 24));
    picture.SetSize(16, 24);
    tall->Add(&picture, nullptr);
    grid->SetImages(tall.get());
    column->GetTitle()->SetCaption("Name");
    column->SetImageIndex(0, 0);
    TGdiRecorder rec = Draw(r, State{});
    auto clips = rec.Find("IntersectClipRect");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].Rect, (TRect{14, 0, 74, 19}));
    EXPECT_EQ(rec.Find("SaveDC").size(), 1u);
    EXPECT_EQ(rec.Find("RestoreDC").size(), 1u);
    grid->SetImages(nullptr);
}

TEST_F(TitlesTest, DisabledGridGreysCaptionAndImages) {
    column->SetSortMark(smMarkAscending);
    column->GetTitle()->GetFont()->SetColor(clMaroon);
    TGdiRecorder rec = Draw({12, 0, 76, 20}, State{tdCollapsed});
    EXPECT_EQ(rec.FindText("DrawText", "Name")->TextColor, RGBOf(clMaroon));
    for (const TGdiCall& c : rec.Find("ImageList.Draw")) EXPECT_TRUE(c.Enabled);
    grid->SetEnabled(false);
    rec = Draw({12, 0, 76, 20}, State{tdCollapsed});
    EXPECT_EQ(rec.FindText("DrawText", "Name")->TextColor, RGBOf(clGrayText));
    auto marks = rec.Find("ImageList.Draw");
    ASSERT_EQ(marks.size(), 2u);
    for (const TGdiCall& c : marks) EXPECT_FALSE(c.Enabled);
}

TEST_F(TitlesTest, TitleHintFollowsTheCaptionWidth) {
    auto* other = Add("ID", 64);
    host->ProcessMessages();
    grid->SetMeasures(20, 20);
    column->GetTitle()->SetCaption("A caption far wider than sixty pixels");
    Draw({12, 0, 76, 20}, State{});
    EXPECT_TRUE(grid->GetTitleHints(column->GetIndex()));
    EXPECT_FALSE(grid->GetTitleHints(other->GetIndex()));
    // The mark's room counts: the caption must fit left of the arrow.
    const int w = grid->GetCanvas()->TextWidth("Wide caption");
    column->GetTitle()->SetCaption("Wide caption");
    Draw({0, 0, w + 4, 20}, State{});
    EXPECT_FALSE(grid->GetTitleHints(column->GetIndex()));
    Draw({0, 0, w + 4, 20}, State{tdCollapsed});
    EXPECT_TRUE(grid->GetTitleHints(column->GetIndex()));
    // Ampersands are shown as they are.
    column->GetTitle()->SetCaption("R&D");
    TGdiRecorder rec = Draw({12, 0, 76, 20}, State{});
    ASSERT_NE(rec.FindText("DrawText", "R&D"), nullptr);
    EXPECT_TRUE(rec.FindText("DrawText", "R&D")->Flags & DT_NOPREFIX);
    EXPECT_FALSE(grid->GetTitleHints(column->GetIndex()));
}

TEST(TitleMarks, SixResourceMarksLoadedOnce) {
    ResetWindowSystem();
    TCrossweft g(nullptr);
    TCustomImageList* marks = g.GetResourceImages();
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->GetCount(), 6);
    EXPECT_EQ(marks->GetWidth(), 9);
    EXPECT_EQ(marks->GetHeight(), 9);
    // Each mark on white: the arrows are solid black with transparent corners,
    // the icons opaque squares, the sort marks hollow (white or grey outline only).
    struct Probe {
        int Index;
        TPoint P;
        TColor Expected;
    } probes[] = {
        {0, {0, 0}, clWhite}, {1, {0, 0}, clWhite}, {0, {4, 4}, clBlack}, {1, {4, 4}, clBlack},
        {2, {4, 4}, clBlack}, {3, {4, 4}, clBlack}, {2, {4, 2}, clBlack}, {3, {4, 2}, clWhite},
        {2, {0, 0}, clGray},  {3, {0, 0}, clGray},
    };
    TBitmap b;
    b.SetSize(9, 9);
    for (const Probe& p : probes) {
        b.GetCanvas()->GetBrush()->SetColor(clWhite);
        b.GetCanvas()->FillRect(TRect{0, 0, 9, 9});
        marks->Draw(b.GetCanvas(), 0, 0, p.Index);
        EXPECT_EQ(ColorToRGB(b.GetCanvas()->GetPixel(p.P.X, p.P.Y)), ColorToRGB(p.Expected))
            << "mark " << p.Index << " at " << p.P.X << "," << p.P.Y;
    }
    for (int index : {4, 5}) {
        b.GetCanvas()->GetBrush()->SetColor(clRed);
        b.GetCanvas()->FillRect(TRect{0, 0, 9, 9});
        marks->Draw(b.GetCanvas(), 0, 0, index);
        int red = 0, other = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) (ColorToRGB(b.GetCanvas()->GetPixel(x, y)) == ColorToRGB(clRed) ? red : other)++;
        EXPECT_GT(red, 40) << "sort mark " << index << " is hollow";
        EXPECT_GT(other, 10) << "sort mark " << index << " has an outline";
    }
}

// Real pixels: a few titles drawn onto a bitmap through the grid's canvas, saved
// to the build folder for a look.
TEST_F(TitlesTest, RendersTitlesToPixels) {
    TBitmap b;
    b.SetSize(300, 100);
    b.GetCanvas()->GetBrush()->SetColor(clWhite);
    b.GetCanvas()->FillRect(TRect{0, 0, 300, 100});
    TCanvas* canvas = grid->GetCanvas();
    canvas->SetHandle(b.GetCanvas()->GetHandle());
    column->GetTitle()->SetColor(clBtnFace);
    column->GetTitleExpanded()->SetColor(clBtnFace);
    column->SetSortMark(smMarkAscending);
    grid->DrawAltTitle(column, {10, 1, 110, 21}, State{tdCollapsed});
    grid->DrawAltTitle(column, {10, 41, 290, 81}, State{tdExpanded});
    column->SetSortMark(smNone);
    grid->DrawAltTitle(column, {120, 1, 220, 21}, State{tdFocused, tdPushed});
    canvas->SetHandle(nullptr);
    SavePngEnlarged(b, "titles.png");
    TCanvas* c = b.GetCanvas();
    const TColor line = ColorToRGB(grid->GetAltColors()->GetColor(cwfcFixedLine));
    EXPECT_EQ(ColorToRGB(c->GetPixel(50, 0)), line);    // top row line
    EXPECT_EQ(ColorToRGB(c->GetPixel(50, 20)), line);   // bottom row line
    EXPECT_EQ(ColorToRGB(c->GetPixel(50, 12)), ColorToRGB(clBtnFace));
    // The arrow at (99, 6): its middle row black from x = 102, transparent before.
    EXPECT_EQ(ColorToRGB(c->GetPixel(101, 10)), ColorToRGB(clBtnFace));
    EXPECT_EQ(ColorToRGB(c->GetPixel(103, 10)), ColorToRGB(clBlack));
    // The focus rectangle of the pushed title, moved by (1, 1), is dotted.
    EXPECT_NE(ColorToRGB(c->GetPixel(150, 2)), ColorToRGB(clBtnFace));
    EXPECT_EQ(ColorToRGB(c->GetPixel(9, 12)), ColorToRGB(clWhite));   // nothing left of R
}

} // namespace
