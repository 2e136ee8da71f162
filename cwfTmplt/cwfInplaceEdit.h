// cwfInplaceEdit: TcwfInplaceEdit, the banded grid's in-place editor, and
// TcwfPopupListBox, its pick-list window.
//
// File map (cwfTmplt): cwfTemplate.h / .cpp (TcwfTemplate), cwfInplaceEdit.h /
// .cpp (this file: the editor, the pick list, RemovePendingMessage and the
// editor factory the grid's CreateEditor uses).
//
// The editor is the base TInplaceEdit (text editing, navigation keys to the
// grid) placed on the banded cell rectangle, with an optional button at the
// right edge (the left one with right-to-left alignment) and three kinds of
// drop-down, chosen per column by UpdateContents:
//
//   style               button          drop-down (FActiveList)   template
//   esSimple            none            none                      no
//   esEllipsis          ellipsis        none (click: the grid's   no
//                                       EditButtonClick)
//   esPickList          combo arrow     FPickListBox              no
//   esDataList          combo arrow     FDataList (lookup)        no
//   esSimpleTemplate    area reserved   none                      yes: keys and mouse forwarded
//   esEllipsisTemplate  ellipsis        none                      yes: nothing forwarded
//   esControlTemplate   combo arrow     the template's FControl   yes: keys forwarded
//
// Drop-down: hidden -> DropDown (button press, Alt+Up/Down) -> shown as a
// top-level window at screen coordinates, under the editor (above it at the
// screen's bottom), right edges aligned (left edges when that would leave the
// screen) -> CloseUp(Accept) (Enter, Escape, Alt+Up/Down, button press, a
// release in the list, focus loss, cancel mode, the template's DoEndEdit).
// Only CloseUp(true) writes: the lookup key to the key field, a template value
// marked as master-field value to the key field, else the text to the field.
//
// Button tracking: idle -> (left press over the button) captured, the pressed
// look follows the mouse -> (release, WM_CANCELMODE, or the mouse entering the
// open drop-down, which then gets the press) idle.
#pragma once

#include <cstdint>

#include "cwfTmplt/cwfTemplate.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/db/DB.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/grids/PopupDataList.h"

namespace cwf {

class TCustomCrossweft;

// Ordinals fixed (see the table above).
enum TcwfEditStyle : uint8_t {
    esSimple, esEllipsis, esPickList, esDataList, esSimpleTemplate, esEllipsisTemplate, esControlTemplate
};

// Removes one queued Msg for Wnd from the thread's queue; a WM_QUIT removed on
// the way is posted again with its exit code.
void RemovePendingMessage(vcl::HWND Wnd, vcl::UINT Msg);

// The pick list: a thin-bordered top-level list box that looks focused while
// the keyboard focus stays in the editor, with incremental search.
class TcwfPopupListBox : public vcl::TCustomListBox {
    VCL_DECLARE_CLASS(TcwfPopupListBox, vcl::TCustomListBox)
public:
    explicit TcwfPopupListBox(vcl::TComponent* AOwner);

    // Search text so far (at most 32 characters) and the tick of its last key.
    const vcl::String& GetSearchText() const { return FSearchText; }
    static constexpr int MaxSearchLength = 32;
    // A pause longer than this (milliseconds) starts a new search.
    static constexpr int32_t SearchPause = 2000;

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void CreateWnd() override;
    // Backspace and Escape clear the search; a character 32..255 extends it and
    // selects the first item that begins with it (the key is then consumed).
    void KeyPress(vcl::Char& Key) override;
    // After OnMouseUp: the owning editor closes, accepting a release inside the list.
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    // A click does not activate the list: the focus stays in the editor.
    void WndProc(vcl::TMessage& Message) override;

private:
    vcl::String FSearchText;
    vcl::DWORD FSearchTime = 0;   // GetTickCount of the last search key
};

class TcwfInplaceEdit : public vcl::TInplaceEdit {
    VCL_DECLARE_CLASS(TcwfInplaceEdit, vcl::TInplaceEdit)
public:
    // AOwner is the grid.
    explicit TcwfInplaceEdit(vcl::TComponent* AOwner);
    ~TcwfInplaceEdit() override;

    // The button in editor client coordinates (right/bottom excluded).
    vcl::TRect ButtonRect() const;
    bool OverButton(vcl::TPoint P) const;
    TcwfEditStyle GetEditStyle() const { return FEditStyle; }
    void SetEditStyle(TcwfEditStyle Value);
    TcwfTemplate* GetTemplate() const { return FBoundTemplate; }
    // Binds Value (nullptr: unbinds, clearing the old template's editor links).
    void SetTemplate(TcwfTemplate* Value);
    // The pressed look follows whether (X, Y) lies on the button.
    void TrackButton(int X, int Y);
    // Ends button tracking and releases the mouse.
    void StopTracking();
    // Nothing when a drop-down is shown already or the style has none.
    void DropDown();
    // Nothing when no drop-down is shown. Accept writes the chosen value.
    void CloseUp(bool Accept);
    // Enter/Escape close a shown drop-down (accepting / not) unless Alt is held;
    // Alt+Up/Down open it, or close it accepting. A handled key becomes 0.
    void DoDropDownKeys(vcl::WORD& Key, vcl::TShiftState Shift);
    // OnMouseUp of the lists: the left button closes, accepting inside the list.
    void ListMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    // FOnEndEdit of the bound template: closes accepting when Sender is it.
    void TemplateEndEditEvent(vcl::TObject* Sender);
    // For templates that change the field themselves: true (and held) when the
    // lock was free and the field may be modified; EndEditModifyLock exactly
    // once after a true result. An exception from EditCanModify is a refusal.
    bool AcquireEditModifyLock();
    void EndEditModifyLock();

    // ---- state ----
    // WM_KEYDOWN, WM_CHAR or WM_SYSKEYDOWN while the bound template previews
    // a key (its code alone does not tell a key from a character); 0 otherwise.
    vcl::UINT GetPreviewMessage() const { return FPreviewMessage; }
    vcl::TWinControl* GetActiveList() const { return FActiveList; }
    bool GetListVisible() const { return FListVisible; }
    bool GetButtonPressed() const { return FButtonPressed; }
    bool GetButtonTracking() const { return FButtonTracking; }
    int GetButtonWidth() const { return FButtonWidth; }
    int GetButtonHeight() const { return FButtonHeight; }
    TcwfPopupListBox* GetPickListBox() const { return FPickListBox; }
    vcl::TPopupDataList* GetDataList() const { return FDataList; }
    vcl::TDataSource* GetDataListSource() const { return FDataListSource; }

    // Chooses the style for the grid's current column and loads the cell.
    void UpdateContents() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

protected:
    void WndProc(vcl::TMessage& Message) override;
    void PaintWindow(vcl::HDC DC) override;
    void BoundsChanged() override;
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;
    void KeyPress(vcl::Char& Key) override;
    // While a drop-down list is shown the wheel scrolls it, not the grid's records.
    bool DoMouseWheel(vcl::TShiftState Shift, int WheelDelta, vcl::TPoint MousePos) override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    // A drop-down list made on first need: hidden, parented here, closing on a release.
    template <class List>
    List* AdoptList(List* L);
    TCustomCrossweft* AltGrid() const;
    // The grid's column at SelectedIndex; nullptr when none.
    vcl::TColumn* CurrentColumn() const;
    void CMCancelMode(vcl::TMessage& Message) override;
    void WMKillFocus(vcl::TMessage& Message) override;

    // Members in declaration order.
    vcl::TWinControl* FActiveList = nullptr;   // the style's drop-down; not owned here
    int FButtonWidth = 0;                      // SM_CXVSCROLL, taken once
    int FButtonHeight = 0;                     // from the grid's InplaceEditAltRect
    int FEditModifyLock = 0;                   // 0: free
    bool FListVisible = false;
    vcl::TPopupDataList* FDataList = nullptr;  // owned (component); made on first need
    TcwfEditStyle FEditStyle = esSimple;
    vcl::TDataSource* FDataListSource = nullptr;   // owned (component); feeds FDataList while shown
    TcwfPopupListBox* FPickListBox = nullptr;  // owned (component); made on first need
    bool FButtonPressed = false;
    TcwfTemplate* FBoundTemplate = nullptr;    // not owned; cleared on its removal
    bool FButtonTracking = false;
    vcl::UINT FPreviewMessage = 0;
};

// Makes every TCustomCrossweft's editor a TcwfInplaceEdit. Runs once by itself
// in every program that links this layer; calling it again is harmless.
void InstallCrossweftInplaceEdit();

} // namespace cwf
