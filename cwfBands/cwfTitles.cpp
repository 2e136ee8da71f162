#include "cwfBands/cwfGrid.h"

// Calls in: the constructor (LoadResourceImages), Paint (DrawAltTitle, once per
// title or expanded-parent bar it decides to show, into the rectangle that
// cwfGeometry.cpp computed).
//   DrawAltTitle -> lines and fill, marks (FResourceImages), Images, DrawText,
//                   DrawFocusRect, SetTitleHints (cwfGrid.cpp)
//   LoadResourceImages -> TBitmap::LoadFromResourceName, TImageList::AddMasked
// Calls out: the canvas and image lists only; no geometry is computed here.

#include "vcl/graphics/Gdi.h"
#include "vcl/rtl/ScopeExit.h"

namespace cwf {

using namespace vcl;

namespace {

// The marks, in the order of their image indexes (a = index in FResourceImages).
constexpr const char* ResourceImageNames[] = {"ARROWCOLLAPSED", "ARROWEXPANDED", "ICONCOLLAPSED",
                                              "ICONEXPANDED",   "SORTASCENDING", "SORTDESCENDING"};
constexpr int ArrowCollapsedImage = 0, ArrowExpandedImage = 1, IconOffset = 2;   // + ArrowCollapsed/Expanded
constexpr int SortAscendingImage = 4, SortDescendingImage = 5;

UINT AlignmentFlag(TAlignment Value) {
    switch (Value) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

} // namespace

// DrawText on the canvas's DC in the canvas's font and font colour. The canvas
// selects its objects lazily, only for its own drawing calls, so a direct Win32
// call selects them itself and puts the DC's back.
void TCustomCrossweft::DrawCanvasText(TCanvas* Canvas, const String& Text, TRect Rect, UINT Flags) {
    HDC dc = Canvas->GetHandle();
    HGDIOBJ oldFont = SelectObject(dc, Canvas->GetFont()->GetHandle());
    const COLORREF oldColor = SetTextColor(dc, COLORREF(ColorToRGB(Canvas->GetFont()->GetColor())));
    DrawText(dc, Text, Rect, Flags);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
}

void TCustomCrossweft::LoadResourceImages() {
    if (FResourceImages) return;
    // The temporary bitmap is freed on every path (a missing resource raises out
    // of the constructor); the list is only kept once all six are in it.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromResourceName(HInstance, ResourceImageNames[0]);
    std::unique_ptr<TImageList> list(TImageList::CreateSize(bitmap->GetWidth(), bitmap->GetHeight()));
    list->AddMasked(bitmap.get(), clFuchsia);
    for (int index = 1; index < int(std::size(ResourceImageNames)); ++index) {
        bitmap->LoadFromResourceName(HInstance, ResourceImageNames[index]);
        list->AddMasked(bitmap.get(), clFuchsia);
    }
    FResourceImages = std::move(list);
}

void TCustomCrossweft::DrawAltTitle(TcwfColumn* Column, const TRect& Rect, TcwfTitleDrawState State) {
    TCanvas* canvas = GetCanvas();
    const bool expanded = State.Contains(tdExpanded);
    TColumnTitle* title = expanded ? Column->GetTitleExpanded() : Column->GetTitle();
    const TDBGridOptions options = GetOptions();   // the user's, with the line options
    const bool rowLines = options.Contains(dgRowLines);

    // ---- lines and fill: F = the filled rectangle (R less its bottom line) ----
    TRect fill = Rect;
    canvas->GetPen()->SetColor(FColorSet->GetColor(cwfcFixedLine));
    if (rowLines) {
        canvas->Polyline({TPoint{Rect.Left, Rect.Top - 1}, TPoint{Rect.Right, Rect.Top - 1}});
        canvas->Polyline({TPoint{Rect.Left, Rect.Bottom - 1}, TPoint{Rect.Right, Rect.Bottom - 1}});
        fill.Bottom -= 1;
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(title->GetColor());
    canvas->FillRect(fill);

    // ---- content rectangle C and its height H (pixels) ----
    // A title spanning several bands keeps its content in its top title-height
    // strip; an expanded parent's bar keeps it inside the bar, inset by 1.
    TRect content = fill;
    int contentHeight = GetTitleHeight() - Rect.Height() + fill.Height();
    if (expanded) {
        content.Bottom = content.Top + GetBarHeight();
        InflateRect(content, -1, -1);
        contentHeight = content.Height();
    }
    const int markHeight = FResourceImages->GetHeight(), markWidth = FResourceImages->GetWidth();
    const int markOffset = contentHeight > markHeight ? (contentHeight - markHeight) / 2 : 0;
    int imageOffset = 0;
    if (FImageList && contentHeight > FImageList->GetHeight())
        imageOffset = (contentHeight - FImageList->GetHeight()) / 2;

    // ---- pushed look (only with both grid lines) ----
    TRect focusRect = content;
    if (State.Contains(tdPushed) && options.Contains(dgColLines) && rowLines) {
        OffsetRect(content, 1, 1);
        focusRect = content;
        content.Bottom -= 1;
    }
    content.Left += 2;
    content.Right -= 2;

    // ---- marks ----
    if (markHeight < content.Height()) {
        if ((State.Contains(tdCollapsed) || expanded) && markWidth < content.Width()) {
            int index = expanded ? ArrowExpandedImage : ArrowCollapsedImage;
            const int y = content.Top + markOffset;
            if (GetAltOptions().Contains(cwfExpandIcon)) {
                const int x = content.Left;
                FResourceImages->Draw(canvas, x, y, index + IconOffset, GetEnabled());
                content.Left = x + markWidth + 2;
            } else {
                const int x = content.Right - markWidth;
                FResourceImages->Draw(canvas, x, y, index, GetEnabled());
                content.Right = x - 1;
            }
        }
        if (Column->GetSortMark() != smNone && !expanded && markWidth < content.Width()) {
            const int x = content.Right - markWidth;
            FResourceImages->Draw(canvas, x, content.Top + markOffset,
                                  Column->GetSortMark() == smMarkAscending ? SortAscendingImage : SortDescendingImage,
                                  GetEnabled());
            content.Right = x - 1;
        }
    }

    // ---- title image ----
    const String caption = title->GetCaption();
    const int imageIndex = expanded ? Column->GetImageIndexExpanded() : Column->GetImageIndex();
    if (FImageList && imageIndex >= 0 && imageIndex < FImageList->GetCount() &&
        FImageList->GetWidth() < content.Width()) {
        TRect image = content;
        if (caption.empty()) image.Left += (content.Width() - FImageList->GetWidth()) / 2;
        image.Top = content.Top + imageOffset;
        content.Left = image.Left + FImageList->GetWidth() + 2;
        if (content.Height() < FImageList->GetHeight()) {
            // An image taller than the content is clipped to its rectangle.
            HDC dc = canvas->GetHandle();
            const int saved = SaveDC(dc);
            auto restore = ScopeExit([&] { RestoreDC(dc, saved); });
            IntersectClipRect(dc, image.Left, image.Top, image.Right, image.Bottom);
            FImageList->Draw(canvas, image.Left, image.Top, imageIndex, GetEnabled());
        } else {
            FImageList->Draw(canvas, image.Left, image.Top, imageIndex, GetEnabled());
        }
    }

    // ---- caption: one top-aligned line, ampersands as they are ----
    canvas->GetFont()->Assign(title->GetFont());
    if (!GetEnabled()) canvas->GetFont()->SetColor(clGrayText);
    content.Top += 1;
    DrawCanvasText(canvas, caption, content,
                   AlignmentFlag(title->GetAlignment()) | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);

    if (State.Contains(tdFocused) && !expanded) DrawFocusRect(canvas->GetHandle(), focusRect);

    // A cut-off caption gets a title hint.
    SetTitleHints(Column->GetIndex(), canvas->TextWidth(caption) > content.Width());
}

} // namespace cwf
