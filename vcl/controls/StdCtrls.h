// StdCtrls: TLabel, TCustomEdit/TEdit (single-line editing) and
// TCustomListBox/TListBox, with the edit and list-box messages they answer.
// (File map: Controls.h. Label.cpp, Edit.cpp, ListBox.cpp.)
//
// These controls carry their own "system" behaviour: what a platform edit or list
// box does in its window procedure runs here in the control's default handling,
// after the class library's part (KeyDown/KeyPress events, MouseDown ...), so an
// OnKeyDown that sets Key to 0, or a subclass handler that does not call the
// inherited one, keeps the default behaviour from happening.
#pragma once

#include <memory>

#include "vcl/classes/StringList.h"
#include "vcl/controls/Controls.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Edit messages and notifications (platform values)
// ---------------------------------------------------------------------------

inline constexpr UINT EM_GETSEL = 0x00B0;       // WParam: DWORD* start, LParam: DWORD* end; Result: MAKELONG(start, end)
inline constexpr UINT EM_SETSEL = 0x00B1;       // WParam: start, LParam: end (-1: the end; start -1: no selection)
inline constexpr UINT EM_GETRECT = 0x00B2;      // LParam: TRect* (the formatting rectangle)
inline constexpr UINT EM_SETRECT = 0x00B3;      // LParam: const TRect* (and repaint)
inline constexpr UINT EM_SETRECTNP = 0x00B4;    // LParam: const TRect* (no repaint)
inline constexpr UINT EM_SCROLLCARET = 0x00B7;
inline constexpr UINT EM_GETMODIFY = 0x00B8;
inline constexpr UINT EM_SETMODIFY = 0x00B9;
inline constexpr UINT EM_REPLACESEL = 0x00C2;   // LParam: const char* (UTF-8)
inline constexpr UINT EM_LIMITTEXT = 0x00C5;    // WParam: characters (0: no limit)
inline constexpr UINT EM_CANUNDO = 0x00C6;
inline constexpr UINT EM_UNDO = 0x00C7;
inline constexpr UINT EM_SETREADONLY = 0x00CF;
inline constexpr UINT EM_POSFROMCHAR = 0x00D6;  // WParam: character index; Result: MAKELONG(x, y)
inline constexpr UINT EM_CHARFROMPOS = 0x00D7;  // LParam: MAKELPARAM(x, y); Result: character index
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;
inline constexpr WORD EN_UPDATE = 0x0400;
inline constexpr WORD EN_MAXTEXT = 0x0501;

// List box messages and notifications (platform values).
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;       // WParam: index, LParam: char* (large enough)
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;  // WParam: start index (-1 / 0xFFFF: from the top), LParam: const char*
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;   // WParam: index, LParam: TRect*
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9; // LParam: MAKELPARAM(x, y); Result: index (high word 1 outside)
inline constexpr LRESULT LB_ERR = -1;
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;

// ---------------------------------------------------------------------------
// TCustomLabel / TLabel
// ---------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
    VCL_DECLARE_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; } void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return FLayout; }      void SetLayout(TTextLayout Value);
    // Fits the bounds to the caption (keeping the right edge for right-justified text).
    bool GetAutoSize() const { return FAutoSize; }         void SetAutoSize(bool Value);
    // True: the parent shows through; the label does not fill its background.
    bool GetTransparent() const { return FTransparent; }   void SetTransparent(bool Value);
    bool GetWordWrap() const { return FWordWrap; }         void SetWordWrap(bool Value);
    // True: "&x" underlines x.
    bool GetShowAccelChar() const { return FShowAccelChar; } void SetShowAccelChar(bool Value);
    TWinControl* GetFocusControl() const { return FFocusControl; } void SetFocusControl(TWinControl* Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    void Paint() override;
    // The DrawText flags for the caption (alignment, wrapping, prefixes, BiDi).
    UINT TextFlags() const;
    void AdjustBounds();
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMHitTest(TMessage& Message) override;

    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FAutoSize = true;
    bool FTransparent = false;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;   // not owned; cleared by Notification
};

class TLabel : public TCustomLabel {
    VCL_DECLARE_CLASS(TLabel, TCustomLabel)
public:
    explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

// ---------------------------------------------------------------------------
// TButton
// ---------------------------------------------------------------------------

// A push button that takes the focus. A click, Space, or its access key ("&Yes":
// the character after '&', typed) presses it; Enter presses the focused button,
// or the Default one when the focus is on no button; Escape presses the Cancel
// one. A press sets the parent form's ModalResult (when ModalResult is not
// mrNone), then runs OnClick.
class TButton : public TCustomControl {
    VCL_DECLARE_CLASS(TButton, TCustomControl)
public:
    explicit TButton(TComponent* AOwner);

    bool GetDefault() const { return FDefault; }  void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }    void SetCancel(bool Value) { FCancel = Value; }
    int GetModalResult() const { return FModalResult; } void SetModalResult(int Value) { FModalResult = Value; }
    void Click() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(Char& Key) override;
    void CMDialogKey(TMessage& Message) override;
    void CMDialogChar(TMessage& Message) override;
    void CMEnter(TMessage& Message) override;
    void CMExit(TMessage& Message) override;
    // True while this button answers Enter: it has the focus, or it is the
    // Default one and no button has the focus.
    bool IsActiveDefault() const;
    void InvalidateSiblingButtons();

    bool FDefault = false;
    bool FCancel = false;
    int FModalResult = 0;
    bool FPushed = false;     // drawn pressed: the mouse is held over it, or Space is down
    bool FTracking = false;   // the left button went down on it and is still held
};

// True when Key is the access character of Caption ("&Yes": 'y' or 'Y').
bool IsAccel(Char Key, const String& Caption);

// ---------------------------------------------------------------------------
// TCustomEdit / TEdit
// ---------------------------------------------------------------------------

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
    VCL_DECLARE_CLASS(TCustomEdit, TWinControl)
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    // ---- text and selection (character = code point) ----
    int GetSelStart() const;             void SetSelStart(int Value);
    int GetSelLength() const;            void SetSelLength(int Value);
    String GetSelText() const;           void SetSelText(const String& Value);
    void SelectAll();
    void ClearSelection();
    // The text as edited (no edit mask here, so the same as Text).
    String GetEditText() const { return GetText(); }
    void SetEditText(const String& Value) { SetText(Value); }
    void Clear() { SetText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void Undo();
    bool GetCanUndo() const { return FCanUndo; }
    // The caret's character position (the moving end of the selection).
    int GetCaretPos() const { return FCaret; }
    // 0: no limit. Longer text that is typed or pasted is cut at the limit.
    int GetMaxLength() const { return FMaxLength; } void SetMaxLength(int Value);
    // A text narrower than the box sits at its left, right or centre; a wider
    // one scrolls as left-justified text does.
    TAlignment GetAlignment() const { return FAlignment; } void SetAlignment(TAlignment Value);
    bool GetReadOnly() const { return FReadOnly; }  void SetReadOnly(bool Value);
    bool GetModified() const { return FModified; }  void SetModified(bool Value) { FModified = Value; }
    bool GetAutoSelect() const { return FAutoSelect; } void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    bool GetHideSelection() const { return FHideSelection; } void SetHideSelection(bool Value);
    Char GetPasswordChar() const { return FPasswordChar; } void SetPasswordChar(Char Value);
    TEditCharCase GetCharCase() const { return FCharCase; } void SetCharCase(TEditCharCase Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; } void SetBorderStyle(TBorderStyle Value);
    // The formatting rectangle (client coordinates): where the text is drawn and clipped.
    TRect GetFormatRect() const { return FFormatRect; }
    // Horizontal scroll of the text in pixels (0 = the first character at the left edge).
    int GetScrollOffset() const { return FScrollX; }
    // Client x of the left edge of character Index (0 .. length).
    int CharPosToX(int Index);
    // Pixels the text starts right of the format rectangle's left (alignment).
    int AlignmentLeadX();
    // Text drawn and measured through the shaper: beyond the plain path, or read right to left.
    bool Shaped(const std::u32string& Shown) const;
    UINT ReadingOptions() const;   // ETO_RTLREADING for a right-to-left reading order
    // The character boundary nearest to client x.
    int XToCharPos(int X);
    // Pos moved by Dir (+1 / -1) to the next caret stop: never inside a cluster.
    int StepCaret(int Pos, int Dir);
    void PaintShapedSelection(HDC DC, const std::u32string& Shown, int X0, int Y0, int Th, bool Focused);

    TNotifyEvent GetOnChange() const { return FOnChange; } void SetOnChange(TNotifyEvent V) { FOnChange = std::move(V); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    virtual void Change();
    void DoEnter() override;
    void Dispatch(TMessage& Message) override;
    String GetTextValue() const override;
    void SetTextValue(const String& Value) override;

    void WMPaint(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void WMChar(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMCancelMode(TMessage& Message) override;
    void CNCommand(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

    // The platform edit's own handling of a key / character / mouse action.
    virtual void EditKeyDown(WORD Key, TShiftState Shift);
    virtual void EditChar(Char Key);

private:
    void ResetFormatRect();
    void SetSelection(int Anchor, int Caret, bool ScrollToCaret = true);
    // Replaces the selection by Text (typed, pasted or EM_REPLACESEL); honours MaxLength.
    void ReplaceSelection(const std::u32string& Text, bool Notify);
    void NotifyChange();
    void ScrollCaretIntoView();
    std::u32string DisplayChars() const;   // the text as shown (password characters)
    int WordStart(int Pos) const;
    int WordEnd(int Pos) const;
    void SaveUndo();
    int TextHeight();

    std::u32string FChars;          // the text, one code point per element
    int FAnchor = 0;                // selection = [min(FAnchor, FCaret), max(...)); character indexes
    int FCaret = 0;
    int FScrollX = 0;               // pixels the text is scrolled to the left
    TAlignment FAlignment = taLeftJustify;
    TRect FFormatRect;              // client coordinates; set by EM_SETRECT(NP) or from the client size
    bool FFormatRectSet = false;    // FFormatRect came from EM_SETRECT(NP)
    int FMaxLength = 0;
    bool FReadOnly = false;
    bool FModified = false;
    bool FAutoSelect = true;
    bool FHideSelection = true;
    Char FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    TBorderStyle FBorderStyle = bsSingle;
    bool FMouseSelecting = false;   // the left button is held and drags the selection
    int FWordAnchorStart = -1;      // word selection from a double click: the word's span
    int FWordAnchorEnd = -1;
    bool FCanUndo = false;
    std::u32string FUndoChars;
    int FUndoAnchor = 0, FUndoCaret = 0;
    bool FSettingText = false;
    TNotifyEvent FOnChange;
};

class TEdit : public TCustomEdit {
    VCL_DECLARE_CLASS(TEdit, TCustomEdit)
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---------------------------------------------------------------------------
// TCustomListBox / TListBox
// ---------------------------------------------------------------------------

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum TOwnerDrawStateItem { odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault };
using TOwnerDrawState = Set<TOwnerDrawStateItem>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

class TCustomListBox : public TWinControl {
    VCL_DECLARE_CLASS(TCustomListBox, TWinControl)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* GetItems() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    // -1: no item selected. Out-of-range values select nothing.
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // Pixels per item: the font's line height for lbStandard, the stored value otherwise.
    int GetItemHeight() const;
    void SetItemHeight(int Value);
    // True: the height is cut to whole items.
    bool GetIntegralHeight() const { return FIntegralHeight; } void SetIntegralHeight(bool Value);
    int GetTopIndex() const { return FTopIndex; }  void SetTopIndex(int Value);
    bool GetSorted() const { return FSorted; }     void SetSorted(bool Value);
    TListBoxStyle GetStyle() const { return FStyle; } void SetStyle(TListBoxStyle Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; } void SetBorderStyle(TBorderStyle Value);
    // Items that fit in the client area (at least 1).
    int VisibleItemCount() const;
    // Client rectangle of item Index (empty height 0 when Index is out of range).
    TRect ItemRect(int Index) const;
    // The item at a client point; -1 outside the items (unless Existing is false:
    // then the nearest row, clamped to the list).
    int ItemAtPos(TPoint Pos, bool Existing) const;
    void Clear() { FItems->Clear(); }
    TCanvas* GetCanvas() const { return FCanvas.get(); }
    TDrawItemEvent GetOnDrawItem() const { return FOnDrawItem; } void SetOnDrawItem(TDrawItemEvent V) { FOnDrawItem = std::move(V); }
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void PaintWindow(HDC DC) override;
    void Dispatch(TMessage& Message) override;
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    void DefaultHandler(TMessage& Message) override;

    void WMPaint(TMessage& Message) override;
    void WMKeyDown(TMessage& Message) override;
    void WMChar(TMessage& Message) override;
    void WMGetDlgCode(TMessage& Message) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMVScroll(TMessage& Message) override;
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    static constexpr int kWheelItems = 3;   // items scrolled per wheel notch
    void WMSize(TMessage& Message) override;
    void CNCommand(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

    // The platform list box's own handling.
    virtual void ListKeyDown(WORD Key, TShiftState Shift);
    virtual void ListChar(Char Key);

    // Whether the list shows itself as focused (set by WM_SETFOCUS / WM_KILLFOCUS
    // reaching the default handling, so a drop-down list can look focused while the
    // keyboard focus stays elsewhere).
    bool FShowsFocus = false;

private:
    void ItemsChanged(TObject* Sender);
    // Selects Index (by the user): scrolls it into view and notifies LBN_SELCHANGE.
    void SelectByUser(int Index);
    void MakeVisible(int Index);
    void UpdateScrollBar();
    int FindPrefix(const String& Prefix, int StartAfter, bool Exact) const;
    void NotifyParent(WORD Code);

    std::unique_ptr<TStringList> FItems;
    std::unique_ptr<TControlCanvas> FCanvas;
    int FItemIndex = -1;       // index into FItems, -1 = none
    int FTopIndex = 0;         // first visible item
    int FItemHeight = 16;      // owner-draw item height (pixels)
    bool FIntegralHeight = false;
    bool FSorted = false;
    TListBoxStyle FStyle = lbStandard;
    TBorderStyle FBorderStyle = bsSingle;
    bool FTracking = false;    // the left button is held: the selection follows the mouse
    TDrawItemEvent FOnDrawItem;
};

class TListBox : public TCustomListBox {
    VCL_DECLARE_CLASS(TListBox, TCustomListBox)
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

} // namespace vcl
