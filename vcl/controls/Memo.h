// Memo: TCustomMemo / TMemo, a multi-line edit control — text in lines wrapped
// at words to the client width, a caret and a selection, keyboard and mouse
// editing, a vertical scroll that keeps the caret in view.
//
// Usage:
//   auto* memo = new TMemo(form);
//   memo->SetParent(form);
//   memo->SetBounds(8, 8, 300, 120);
//   memo->SetText("first line\nsecond line");
//   ... the user edits ...
//   String text = memo->GetText();          // lines joined by "\n"
//
// Characters are code points; positions are character indexes into the text,
// 0 .. length, where a line break counts as one character ("\r\n" given to
// SetText becomes "\n").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/Controls.h"
#include "vcl/graphics/Graphics.h"

namespace vcl {

class TCustomMemo : public TCustomControl {
    VCL_DECLARE_CLASS(TCustomMemo, TCustomControl)
public:
    explicit TCustomMemo(TComponent* AOwner);

    // ---- text and selection ----
    int GetSelStart() const { return std::min(FAnchor, FCaret); }
    int GetSelLength() const { return std::abs(FCaret - FAnchor); }
    // Selects Length characters from Start (both clamped to the text).
    void SetSelection(int Start, int Length);
    String GetSelText() const;
    void SelectAll() { SetSelection(0, int(FChars.size())); }
    // The caret's character position.
    int GetCaretPos() const { return FCaret; }
    bool GetReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }
    bool GetModified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }
    // Text is wrapped at words to the client width (default true); false wraps at line breaks only.
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    // ---- layout (client coordinates, pixels) ----
    // The visual lines: [Start, End) character ranges; the line break itself is
    // in no line. At least one (empty) line.
    struct TVisualLine {
        int Start, End;
    };
    const std::vector<TVisualLine>& GetVisualLines();
    // The first visual line shown at the top.
    int GetTopLine() const { return FTopLine; }
    int LineHeight();
    // The visual line holding character position Pos (at a wrap, the later line).
    int LineOfPos(int Pos);
    // The character position nearest to client point (X, Y).
    int PosFromPoint(int X, int Y);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent V) { FOnChange = std::move(V); }

protected:
    void Paint() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMGetDlgCode(TMessage& Message) override;
    void Resize() override;
    String GetTextValue() const override;
    void SetTextValue(const String& Value) override;

private:
    // Replaces the selection by Text and puts the caret after it.
    void Replace(const std::u32string& Text);
    void MoveCaret(int Pos, bool Extend);
    void ScrollToCaret();
    void TextChanged();
    // Text area: the client less the border and a 2-pixel margin.
    TRect TextArea();
    int XOfPos(int Line, int Pos);
    // A canvas with the memo's font for measuring outside painting.
    TCanvas* GetCanvasForMeasure();
    void CMFontChanged(TMessage& Message) override;

    std::u32string FChars;
    int FAnchor = 0, FCaret = 0;   // selection = [min, max) of the two; FCaret is where the caret shows
    int FTopLine = 0;
    int FGoalX = -1;               // pixels: where Up/Down aim, kept across lines of different length
    bool FReadOnly = false;
    bool FModified = false;
    bool FWordWrap = true;
    std::vector<TVisualLine> FLines;
    bool FLinesValid = false;      // FLines matches FChars, the font and the width
    TNotifyEvent FOnChange;
    std::unique_ptr<TBitmap> FMeasure;   // created on first measuring
};

class TMemo : public TCustomMemo {
    VCL_DECLARE_CLASS(TMemo, TCustomMemo)
public:
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

} // namespace vcl
