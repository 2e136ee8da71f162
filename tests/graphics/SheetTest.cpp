// Renders a sheet of every primitive, edge style, frame control and a few fonts to
// <build>/graphics-sheet.png, for a person to look at. The assertions only check that
// each cell of the sheet was painted.
#include "vcl/graphics/Gdi.h"
#include "vcl/graphics/ImgList.h"

#include <gtest/gtest.h>

#include <string>

namespace vcl {
namespace {

TEST(SheetTest, RendersEveryPrimitiveToPng) {
    TSurface s(760, 760);
    HDC dc = CreateSurfaceDC(&s);
    FillRect(dc, s.BoundsRect(), GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);

    auto label = [&](int x, int y, const char* text) {
        TRect r = Rect(x, y, x + 170, y + 14);
        DrawText(dc, text, r, DT_SINGLELINE | DT_NOPREFIX);
    };

    // Row 1: edges.
    struct EdgeCase { UINT edge, flags; const char* name; };
    const EdgeCase edges[] = {
        {EDGE_RAISED, BF_RECT | BF_MIDDLE, "EDGE_RAISED"}, {EDGE_SUNKEN, BF_RECT, "EDGE_SUNKEN"},
        {EDGE_ETCHED, BF_RECT, "EDGE_ETCHED"}, {EDGE_BUMP, BF_RECT, "EDGE_BUMP"},
        {BDR_RAISEDINNER, BF_RECT, "BDR_RAISEDINNER"}, {EDGE_RAISED, BF_RECT | BF_FLAT, "BF_FLAT"},
        {EDGE_RAISED, BF_RECT | BF_MONO, "BF_MONO"}, {EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE, "BF_SOFT"},
    };
    int x = 10;
    for (const EdgeCase& e : edges) {
        TRect r = Rect(x, 10, x + 80, 40);
        DrawEdge(dc, r, e.edge, e.flags);
        label(x, 44, e.name);
        x += 92;
    }

    // Row 2: frame controls.
    struct FcCase { UINT type, state; const char* name; };
    const FcCase fcs[] = {
        {DFC_BUTTON, DFCS_BUTTONCHECK, "check"}, {DFC_BUTTON, DFCS_CHECKED, "checked"},
        {DFC_BUTTON, DFCS_INACTIVE, "inactive"}, {DFC_BUTTON, DFCS_CHECKED | DFCS_FLAT, "flat checked"},
        {DFC_BUTTON, DFCS_FLAT, "flat"}, {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, "radio"},
        {DFC_BUTTON, DFCS_BUTTONPUSH, "push"}, {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, "pushed"},
        {DFC_SCROLL, DFCS_SCROLLCOMBOBOX, "combo"}, {DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED | DFCS_FLAT, "combo pushed"},
        {DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE, "combo inactive"}, {DFC_SCROLL, DFCS_SCROLLUP, "up"},
        {DFC_SCROLL, DFCS_SCROLLDOWN, "down"}, {DFC_SCROLL, DFCS_SCROLLLEFT, "left"},
        {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_INACTIVE, "right inactive"}, {DFC_SCROLL, DFCS_SCROLLSIZEGRIP, "grip"},
        {DFC_CAPTION, DFCS_CAPTIONCLOSE, "close"}, {DFC_CAPTION, DFCS_CAPTIONMAX, "max"},
    };
    x = 10;
    int y = 70;
    for (const FcCase& f : fcs) {
        TRect r = (f.state & DFCS_BUTTONPUSH) ? Rect(x, y, x + 60, y + 23) : Rect(x, y, x + 17, y + 17);
        if (f.type == DFC_BUTTON && !(f.state & DFCS_BUTTONPUSH)) r = Rect(x, y, x + 13, y + 13);
        DrawFrameControl(dc, r, f.type, f.state);
        label(x, y + 26, f.name);
        x += 92;
        if (x > 700) { x = 10; y += 50; }
    }

    // Row 3: lines, rectangles, focus rectangles, XOR.
    y = 230;
    HPEN solid = CreatePen(PS_SOLID, 1, 0);
    HPEN dot = CreatePen(PS_DOT, 1, 0);
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(128, 0, 0));
    HPEN old = SelectObject(dc, solid);
    TPoint zig[] = {{10, y}, {60, y + 40}, {110, y}, {160, y + 40}};
    Polyline(dc, zig, 4);
    SelectObject(dc, dot);
    MoveToEx(dc, 10, y + 50, nullptr);
    LineTo(dc, 160, y + 50);
    SelectObject(dc, wide);
    MoveToEx(dc, 10, y + 60, nullptr);
    LineTo(dc, 160, y + 75);
    SelectObject(dc, solid);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    HBRUSH oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 180, y, 260, y + 40);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 128));
    SelectObject(dc, hatch);
    SetBkMode(dc, OPAQUE);
    Rectangle(dc, 270, y, 350, y + 40);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, oldBrush);
    FillRect(dc, Rect(360, y, 440, y + 40), GetSysColorBrush(COLOR_WINDOW));
    DrawFocusRect(dc, Rect(364, y + 4, 436, y + 36));
    FillRect(dc, Rect(450, y, 530, y + 40), GetSysColorBrush(COLOR_HIGHLIGHT));
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, static_cast<HPEN>(GetStockObject(WHITE_PEN)));
    MoveToEx(dc, 450, y + 20, nullptr);
    LineTo(dc, 530, y + 20);
    SetROP2(dc, R2_COPYPEN);
    HBRUSH lime = CreateSolidBrush(RGB(0, 255, 0));
    HBRUSH before = SelectObject(dc, lime);
    SelectObject(dc, solid);
    Ellipse(dc, 590, y, 660, y + 40);
    TPoint star[] = {{690, y}, {700, y + 40}, {670, y + 14}, {710, y + 14}, {680, y + 40}};
    Polygon(dc, star, 5);
    SelectObject(dc, before);
    DeleteObject(lime);
    label(590, y + 44, "Ellipse / Polygon");
    PatBlt(dc, 540, y, 30, 40, BLACKNESS);
    PatBlt(dc, 550, y + 10, 10, 20, DSTINVERT);
    label(10, y + 80, "Polyline / psDot / wide");
    label(180, y + 44, "Rectangle / hatch");
    label(360, y + 44, "DrawFocusRect / XOR");
    SelectObject(dc, old);
    DeleteObject(solid); DeleteObject(dot); DeleteObject(wide); DeleteObject(yellow); DeleteObject(hatch);

    // Row 4: fonts and DrawText.
    y = 340;
    struct FontCase { const char* face; int height; int weight; bool italic; bool underline; };
    const FontCase fonts[] = {
        {"MS Sans Serif", -11, FW_NORMAL, false, false}, {"Arial", -13, FW_BOLD, false, false},
        {"Times New Roman", -16, FW_NORMAL, true, false}, {"Courier New", -13, FW_NORMAL, false, true},
        {"DejaVu Sans", -20, FW_BOLD, true, false},
    };
    for (const FontCase& f : fonts) {
        LOGFONT lf;
        lf.lfFaceName = f.face; lf.lfHeight = f.height; lf.lfWeight = f.weight;
        lf.lfItalic = f.italic; lf.lfUnderline = f.underline;
        HFONT font = CreateFontIndirect(lf);
        HFONT of = SelectObject(dc, font);
        std::string text = std::string(f.face) + " " + std::to_string(-f.height) + "px: The quick brown fox 0123456789 &Accel";
        TRect r = Rect(10, y, 500, y + 30);
        DrawText(dc, text, r, DT_SINGLELINE);
        y += -f.height + 8;
        SelectObject(dc, of);
        DeleteObject(font);
    }
    // A grid cell like the banded grid paints: highlight, ellipsis, focus.
    y += 6;
    TRect cell = Rect(10, y, 150, y + 18);
    FillRect(dc, cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TRect t = cell;
    InflateRect(t, -2, -2);
    DrawText(dc, "A caption much too long for its cell", t, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    DrawFocusRect(dc, cell);
    SetTextColor(dc, 0);
    TRect memo = Rect(170, y, 330, y + 44);
    FillRect(dc, memo, GetSysColorBrush(COLOR_WINDOW));
    TRect mt = memo;
    InflateRect(mt, -2, -2);
    DrawText(dc, "Wrapped text in a two-band cell that ends in an ellipsis when it does not fit", mt,
             DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    TRect tabs = Rect(350, y, 600, y + 18);
    FillRect(dc, tabs, GetSysColorBrush(COLOR_WINDOW));
    DrawText(dc, "tab\tstops\tevery\t8", tabs, DT_SINGLELINE | DT_EXPANDTABS | DT_CENTER | DT_VCENTER);

    // A classic window with a small grid: caption, 3-D titles, cells, a check box
    // column, a combo button, the selection and its focus rectangle, an image list
    // drawn enabled and disabled.
    {
        TRect win = Rect(10, 540, 420, 750);
        DrawEdge(dc, win, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        InflateRect(win, -1, -1);
        TRect caption = Rect(win.Left, win.Top, win.Right, win.Top + 18);
        FillRect(dc, caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
        LOGFONT bold;
        bold.lfWeight = FW_BOLD;
        HFONT bf = CreateFontIndirect(bold);
        HFONT of = SelectObject(dc, bf);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        TRect ct = caption;
        ct.Left += 4;
        DrawText(dc, "Customers", ct, DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, of);
        DeleteObject(bf);
        SetTextColor(dc, 0);
        TRect close = Rect(caption.Right - 18, caption.Top + 2, caption.Right - 2, caption.Top + 16);
        DrawFrameControl(dc, close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
        TRect client = Rect(win.Left + 4, caption.Bottom + 4, win.Right - 4, win.Bottom - 4);
        DrawEdge(dc, client, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        FillRect(dc, client, GetSysColorBrush(COLOR_WINDOW));
        const char* titles[] = {"Name", "City", "Active", "Category"};
        const int widths[] = {120, 100, 50, 110};
        HPEN silver = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
        HPEN oldPen = SelectObject(dc, silver);
        int left = client.Left;
        for (int c = 0; c < 4; ++c) {
            TRect t = Rect(left, client.Top, left + widths[c], client.Top + 18);
            FillRect(dc, t, GetSysColorBrush(COLOR_BTNFACE));
            TRect e = t;
            DrawEdge(dc, e, BDR_RAISEDINNER, BF_RECT);
            InflateRect(t, -2, -1);
            DrawText(dc, titles[c], t, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            left += widths[c];
        }
        const char* rows[][2] = {{"Ann Archer", "Amsterdam"}, {"Bob Brown & Sons", "Berlin"},
                                 {"Carla Castellanos-Villanueva", "Cartagena"}, {"Dan Dunn", "Dublin"}};
        for (int r = 0; r < 4; ++r) {
            int top = client.Top + 18 + r * 18;
            left = client.Left;
            for (int c = 0; c < 4; ++c) {
                TRect cell = Rect(left, top, left + widths[c] - 1, top + 17);
                bool selected = r == 1 && c == 0;
                FillRect(dc, cell, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
                SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
                TRect t = cell;
                InflateRect(t, -2, -2);
                if (c < 2) DrawText(dc, rows[r][c], t, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
                if (c == 2) {
                    TRect box = cell;
                    InflateRect(box, -2, -2);
                    DrawFrameControl(dc, box, DFC_BUTTON, DFCS_FLAT | (r % 2 ? UINT(DFCS_CHECKED) : r == 2 ? UINT(DFCS_INACTIVE) : 0u));
                }
                if (c == 3) {
                    DrawText(dc, "Retail", t, DT_SINGLELINE | DT_NOPREFIX);
                    if (r == 2) {
                        TRect b = Rect(cell.Right - 16, cell.Top, cell.Right, cell.Bottom);
                        DrawFrameControl(dc, b, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
                    }
                }
                if (selected) DrawFocusRect(dc, cell);
                MoveToEx(dc, cell.Right, top, nullptr);
                LineTo(dc, cell.Right, top + 18);
                MoveToEx(dc, cell.Left, cell.Bottom, nullptr);
                LineTo(dc, cell.Right + 1, cell.Bottom);
                left += widths[c];
            }
        }
        SetTextColor(dc, 0);
        SelectObject(dc, oldPen);
        DeleteObject(silver);
    }
    {
        // Image list: a 16 x 16 icon drawn enabled and disabled.
        TBitmap icon;
        icon.SetSize(16, 16);
        TCanvas* c = icon.GetCanvas();
        c->GetBrush()->SetColor(clFuchsia);
        c->FillRect(Rect(0, 0, 16, 16));
        c->GetBrush()->SetColor(clWhite);
        c->GetPen()->SetColor(clGray);
        c->Rectangle(2, 1, 13, 15);
        c->GetPen()->SetColor(clNavy);
        for (int y = 4; y < 13; y += 2) c->Polyline({{4, y}, {11, y}});
        std::unique_ptr<TImageList> list(TImageList::CreateSize(16, 16));
        list->AddMasked(&icon, clFuchsia);
        TCanvas target;
        target.SetHandle(dc);
        list->Draw(&target, 440, 560, 0, true);
        list->Draw(&target, 470, 560, 0, false);
        target.SetHandle(nullptr);
        label(440, 580, "image list: enabled / disabled");
    }

    std::string path = std::string(CW_BUILD_DIR) + "/graphics-sheet.png";
    s.SavePng(path);
    // The edges and frame controls four times enlarged, to check single pixels.
    TSurface zoom(760, 520);
    HDC zdc = CreateSurfaceDC(&zoom);
    StretchBlt(zdc, 0, 0, 760, 520, dc, 0, 0, 190, 130, SRCCOPY);
    zoom.SavePng(std::string(CW_BUILD_DIR) + "/graphics-sheet-zoom.png");
    StretchBlt(zdc, 0, 0, 760, 520, dc, 0, 60, 190, 130, SRCCOPY);
    zoom.SavePng(std::string(CW_BUILD_DIR) + "/graphics-sheet-zoom2.png");
    StretchBlt(zdc, 0, 0, 760, 520, dc, 190, 60, 190, 130, SRCCOPY);
    zoom.SavePng(std::string(CW_BUILD_DIR) + "/graphics-sheet-zoom3.png");
    DeleteDC(zdc);
    DeleteDC(dc);
    // Every labelled area has something besides the face colour.
    uint32_t face = ColorToPixel(clBtnFace);
    for (TRect probe : {Rect(10, 10, 90, 40), Rect(10, 70, 27, 87), Rect(10, 230, 160, 270), Rect(10, 340, 300, 352)}) {
        bool painted = false;
        for (int yy = probe.Top; yy < probe.Bottom && !painted; ++yy)
            for (int xx = probe.Left; xx < probe.Right; ++xx) painted |= s.Pixel(xx, yy) != face;
        EXPECT_TRUE(painted) << probe.Left << "," << probe.Top;
    }
}

} // namespace
} // namespace vcl
