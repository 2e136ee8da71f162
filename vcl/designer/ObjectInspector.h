// ObjectInspector: the properties of the designer's selection as a two-column
// list — names on the left, values on the right — through the registered
// property editors. (File map of the folder: see DesignIntf.h.)
//
//   a press on a row's value -> that row is chosen, an edit shows its text
//     (read-only values cannot be typed), a button at the right for a value
//     list (the drop-down) or a dialog (the editor's Edit)
//   Enter in the edit, or a value picked from the drop-down -> SetValue; a
//     value the editor refuses is reported (OnError) and the old one shown
//   Escape -> the edit goes back to the value
//   a press on [+] / [-], or a double click on the name -> sub-properties
//     (Font, Title, sets) shown or hidden
//   a double click on a value -> the editor's Edit (the next value of a list)
//   the wheel -> the rows scroll
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "vcl/controls/StdCtrls.h"
#include "vcl/designer/PropEdits.h"

namespace vcl {

class TObjectInspector : public TCustomControl {
    VCL_DECLARE_CLASS(TObjectInspector, TCustomControl)
public:
    explicit TObjectInspector(TComponent* AOwner);
    ~TObjectInspector() override;

    // The designer whose selection is shown (not owned; nullptr: nothing).
    void SetDesigner(IDesigner* Designer);
    // Rebuilds the rows from the selection and the values (the chosen row and
    // the expanded ones are kept by name).
    void Refresh();

    int GetRowCount() const { return static_cast<int>(FRows.size()); }
    // "Font.Style": the row's path; its value text.
    String GetRowPath(int Row) const;
    String GetRowValue(int Row) const;
    // Chooses the row of Path (false when there is none).
    bool ChooseRow(const String& Path);
    int GetChosenRow() const { return FChosen; }
    // Sets the chosen row's value as if typed and entered.
    void Apply(const String& Value);
    bool IsDroppedDown() const;
    // A value is being set (its editor must not be rebuilt under it).
    bool IsApplying() const { return FApplying; }

    static constexpr int HeaderHeight = 22;
    static constexpr int RowHeight = 18;

    // A value the editor refused: its message (default: a message box).
    std::function<void(const String& Message)> OnError;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void WMMouseWheel(TMessage& Message) override;
    void WMSize(TMessage& Message) override;

private:
    struct Row {
        std::unique_ptr<TPropertyEditor> Editor;
        String Path;
        int Depth = 0;
        bool Expandable = false;
    };
    void AddRows(TPropertyEditorList Editors, const String& Prefix, int Depth);
    int RowAt(int Y) const;
    TRect ValueRect(int Row) const;
    TRect ButtonRect(int Row) const;
    bool HasButton(int Row) const;
    void Choose(int Row);
    void PlaceEdit();
    void DropDown();
    void CloseUp(bool Take);
    void Toggle(int Row);
    void EditKey(WORD& Key);

    IDesigner* FDesigner = nullptr;
    std::vector<Row> FRows;
    std::set<String> FExpanded;       // paths, lower case
    int FChosen = -1;
    int FTop = 0;                     // first row shown
    int FSplit = 130;                 // the names' column width
    int FLastDown = -1;               // the row of the last press (for the double click)
    bool FLastOnName = false;
    bool FApplying = false;
    String FHeader;
    TEdit* FEdit;      // owned as a component, freed with the inspector
    TListBox* FList;   // the drop-down
};

} // namespace vcl
