// Memo.cpp: TCustomMemo — layout of the visual lines, painting, keys and mouse.
//
//   Set/GetTextValue, Replace -> TextChanged (lines invalid, OnChange) -> ScrollToCaret
//   GetVisualLines: paragraphs at "\n", each wrapped at the last space that fits
//                   (a word wider than the line is cut where it stops fitting)
//   KeyDown: arrows, Home/End, Page keys, Delete, Ctrl+A; KeyPress: characters,
//            Enter (a line break), Backspace
//   MouseDown: the caret to the point (Shift extends the selection)
#include "vcl/controls/Memo.h"

#include <algorithm>

#include "vcl/controls/ControlsInternal.h"

namespace vcl {

VCL_CLASS_INFO(TCustomMemo) {}

VCL_CLASS_INFO(TMemo) {
    PublishWinControl(P);
    P.Boolean("ReadOnly", &TMemo::GetReadOnly, &TMemo::SetReadOnly).Default(false);
    P.Boolean("WordWrap", &TMemo::GetWordWrap, &TMemo::SetWordWrap).Default(true);
    P.String("Text", &TMemo::GetText, &TMemo::SetText);
    P.Event("OnChange", &TMemo::GetOnChange, &TMemo::SetOnChange);
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csCaptureMouse, csOpaque};
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 185, 89);
}

String TCustomMemo::GetTextValue() const { return Utf32ToUtf8(FChars); }

void TCustomMemo::SetTextValue(const String& Value) {
    std::u32string chars;
    for (Char c : Utf8ToUtf32(Value))
        if (c != '\r') chars.push_back(c);
    FChars = std::move(chars);
    FAnchor = FCaret = 0;
    FTopLine = 0;
    FModified = false;
    TextChanged();
}

void TCustomMemo::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    FLinesValid = false;
    Invalidate();
}

void TCustomMemo::SetSelection(int Start, int Length) {
    const int n = int(FChars.size());
    Start = std::clamp(Start, 0, n);
    FAnchor = Start;
    FCaret = std::clamp(Start + std::max(0, Length), 0, n);
    FGoalX = -1;
    ScrollToCaret();
    Invalidate();
}

String TCustomMemo::GetSelText() const {
    return Utf32ToUtf8(FChars.substr(size_t(GetSelStart()), size_t(GetSelLength())));
}

TRect TCustomMemo::TextArea() {
    TRect r = GetClientRect();
    InflateRect(r, -4, -4);   // the 2-pixel sunken border and a 2-pixel margin
    return r;
}

TCanvas* TCustomMemo::GetCanvasForMeasure() {
    if (!FMeasure) {
        FMeasure = std::make_unique<TBitmap>();
        FMeasure->GetCanvas()->GetFont()->Assign(GetFont());
    }
    return FMeasure->GetCanvas();
}

void TCustomMemo::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    if (FMeasure) FMeasure->GetCanvas()->GetFont()->Assign(GetFont());
    FLinesValid = false;
    Invalidate();
}

int TCustomMemo::LineHeight() { return std::max(1, GetCanvasForMeasure()->TextHeight("Ag")); }

const std::vector<TCustomMemo::TVisualLine>& TCustomMemo::GetVisualLines() {
    if (FLinesValid) return FLines;
    FLines.clear();
    TCanvas* c = GetCanvasForMeasure();
    const int width = std::max(1, TextArea().Width());
    auto fits = [&](int From, int To) { return c->TextWidth(Utf32ToUtf8(FChars.substr(size_t(From), size_t(To - From)))) <= width; };
    const int n = int(FChars.size());
    int start = 0;
    while (true) {
        int end = start;
        while (end < n && FChars[size_t(end)] != '\n') ++end;   // the paragraph [start, end)
        int from = start;
        while (FWordWrap && from < end && !fits(from, end)) {
            // The longest prefix that fits, then back to its last space.
            int lo = from + 1, hi = end;
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (fits(from, mid)) lo = mid; else hi = mid - 1;
            }
            int cut = lo;
            for (int i = lo; i > from; --i)
                if (FChars[size_t(i - 1)] == ' ') { cut = i; break; }
            FLines.push_back({from, cut});
            from = cut;
        }
        FLines.push_back({from, end});
        if (end >= n) break;
        start = end + 1;
    }
    FLinesValid = true;
    return FLines;
}

int TCustomMemo::LineOfPos(int Pos) {
    const auto& lines = GetVisualLines();
    for (int i = int(lines.size()) - 1; i > 0; --i)
        if (Pos >= lines[size_t(i)].Start) return i;
    return 0;
}

int TCustomMemo::XOfPos(int Line, int Pos) {
    const TVisualLine l = GetVisualLines()[size_t(Line)];
    return TextArea().Left +
           GetCanvasForMeasure()->TextWidth(Utf32ToUtf8(FChars.substr(size_t(l.Start), size_t(Pos - l.Start))));
}

int TCustomMemo::PosFromPoint(int X, int Y) {
    const auto& lines = GetVisualLines();
    const int line = std::clamp(FTopLine + (Y - TextArea().Top) / LineHeight(), 0, int(lines.size()) - 1);
    const TVisualLine l = lines[size_t(line)];
    int best = l.Start, bestDist = std::abs(XOfPos(line, l.Start) - X);
    for (int p = l.Start + 1; p <= l.End; ++p) {
        const int d = std::abs(XOfPos(line, p) - X);
        if (d < bestDist) { best = p; bestDist = d; }
    }
    return best;
}

void TCustomMemo::Resize() {
    FLinesValid = false;
    TCustomControl::Resize();
}

void TCustomMemo::TextChanged() {
    FLinesValid = false;
    ScrollToCaret();
    Invalidate();
    if (FOnChange) FOnChange(this);
}

void TCustomMemo::ScrollToCaret() {
    const int line = LineOfPos(FCaret);
    const int shown = std::max(1, TextArea().Height() / LineHeight());
    if (line < FTopLine) FTopLine = line;
    else if (line >= FTopLine + shown) FTopLine = line - shown + 1;
}

void TCustomMemo::Replace(const std::u32string& Text) {
    if (FReadOnly) return;
    const int start = GetSelStart();
    FChars.replace(size_t(start), size_t(GetSelLength()), Text);
    FAnchor = FCaret = start + int(Text.size());
    FGoalX = -1;
    FModified = true;
    TextChanged();
}

void TCustomMemo::MoveCaret(int Pos, bool Extend) {
    FCaret = std::clamp(Pos, 0, int(FChars.size()));
    if (!Extend) FAnchor = FCaret;
    ScrollToCaret();
    Invalidate();
}

void TCustomMemo::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift), ctrl = Shift.Contains(ssCtrl);
    const auto& lines = GetVisualLines();
    const int line = LineOfPos(FCaret);
    auto vertical = [&](int Lines) {
        if (FGoalX < 0) FGoalX = XOfPos(line, FCaret);
        const int target = std::clamp(line + Lines, 0, int(lines.size()) - 1);
        const int goal = FGoalX;
        MoveCaret(PosFromPoint(goal, TextArea().Top + (target - FTopLine) * LineHeight()), extend);
        FGoalX = goal;
    };
    switch (Key) {
    case VK_LEFT: MoveCaret(FCaret - 1, extend); FGoalX = -1; break;
    case VK_RIGHT: MoveCaret(FCaret + 1, extend); FGoalX = -1; break;
    case VK_UP: vertical(-1); break;
    case VK_DOWN: vertical(1); break;
    case VK_PRIOR: vertical(-std::max(1, TextArea().Height() / LineHeight())); break;
    case VK_NEXT: vertical(std::max(1, TextArea().Height() / LineHeight())); break;
    case VK_HOME: MoveCaret(ctrl ? 0 : lines[size_t(line)].Start, extend); FGoalX = -1; break;
    case VK_END: MoveCaret(ctrl ? int(FChars.size()) : lines[size_t(line)].End, extend); FGoalX = -1; break;
    case VK_DELETE:
        if (GetSelLength() == 0 && FCaret < int(FChars.size())) FAnchor = FCaret + 1;
        Replace(U"");
        break;
    case 'A':
        if (ctrl) SelectAll();
        return;
    default: return;
    }
    Key = 0;
}

void TCustomMemo::KeyPress(Char& Key) {
    TCustomControl::KeyPress(Key);
    if (Key == 0) return;
    if (Key == '\b') {
        if (GetSelLength() == 0 && FCaret > 0) FAnchor = FCaret - 1;
        Replace(U"");
    } else if (Key == '\r' || Key == '\n') {
        Replace(U"\n");
    } else if (Key >= ' ' && Key != 0x7F) {
        Replace(std::u32string(1, Key));
    } else {
        return;
    }
    Key = 0;
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        MoveCaret(PosFromPoint(X, Y), Shift.Contains(ssShift));
        FGoalX = -1;
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomMemo::WMGetDlgCode(TMessage& Message) {
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
}

void TCustomMemo::Paint() {
    TCanvas* c = GetCanvas();
    TRect client = GetClientRect();
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(client);
    DrawEdge(c->GetHandle(), client, EDGE_SUNKEN, BF_RECT);
    const TRect area = TextArea();
    c->GetFont()->Assign(GetFont());
    const auto& lines = GetVisualLines();
    const int lh = LineHeight(), selStart = GetSelStart(), selEnd = selStart + GetSelLength();
    HDC dc = c->GetHandle();
    SaveDC(dc);
    IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
    for (int i = FTopLine; i < int(lines.size()); ++i) {
        const int y = area.Top + (i - FTopLine) * lh;
        if (y >= area.Bottom) break;
        const TVisualLine l = lines[size_t(i)];
        // The selected part of the line, highlighted under its text.
        const int a = std::clamp(selStart, l.Start, l.End), b = std::clamp(selEnd, l.Start, l.End);
        if (a < b) {
            c->GetBrush()->SetColor(clHighlight);
            c->FillRect(Rect(XOfPos(i, a), y, XOfPos(i, b), y + lh));
        }
        c->GetBrush()->SetStyle(bsClear);
        for (int p = l.Start; p < l.End;) {
            const bool sel = p >= a && p < b;
            int q = p;
            while (q < l.End && (q >= a && q < b) == sel) ++q;
            c->GetFont()->SetColor(sel ? clHighlightText : GetFont()->GetColor());
            c->TextOut(XOfPos(i, p), y, Utf32ToUtf8(FChars.substr(size_t(p), size_t(q - p))));
            p = q;
        }
        c->GetBrush()->SetStyle(bsSolid);
    }
    if (Focused()) {
        const int line = LineOfPos(FCaret);
        const int y = area.Top + (line - FTopLine) * lh;
        const int x = XOfPos(line, FCaret);
        c->GetPen()->SetColor(clWindowText);
        c->MoveTo(x, y);
        c->LineTo(x, y + lh);
    }
    RestoreDC(dc, -1);
}

} // namespace vcl
