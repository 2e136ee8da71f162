#include "cwfBands/cwfGrid.h"

// Calls in: the application's hint machinery (CM_HINTSHOW after the hint
// pause, with a THintInfo in client coordinates), the base grid's editing
// (CanEditShow before the editor shows, CreateEditor once), the in-place
// editor (EditButtonClick), TComponent (Notification on removal).
// Calls out: MouseCoord and CellAltRect (cwfGeometry.cpp), TitleHints (set by
// the title drawing), the data link's ActiveRecord, the column's template
// hooks (cwfTemplateLink.h), DrawText with DT_CALCRECT.
//
// The editor factory: one process-wide function pointer, constant-initialised
// to nullptr, so it is valid before any dynamic initialiser runs; the template
// layer sets it from its own initialiser (and forces that object file into
// every program that links it, see cwfTmplt/CMakeLists.txt).

#include "vcl/controls/Forms.h"
#include "vcl/db/DataSet.h"
#include "vcl/graphics/Gdi.h"
#include "vcl/grids/InplaceEdit.h"
#include "vcl/rtl/ScopeExit.h"

namespace cwf {

using namespace vcl;

namespace {
TcwfEditorFactory gEditorFactory = nullptr;
}

TcwfEditorFactory SetCrossweftEditorFactory(TcwfEditorFactory Factory) {
    TcwfEditorFactory previous = gEditorFactory;
    gEditorFactory = Factory;
    return previous;
}

TcwfEditorFactory GetCrossweftEditorFactory() { return gEditorFactory; }

// ---------------------------------------------------------------------------
// Hints
// ---------------------------------------------------------------------------

void TCustomCrossweft::CMHintShow(TMessage& Message) {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    const bool ours = info && GetAltOptions().Contains(cwfCellHint) && Message.Result == 0 &&
                      GetGridState() == gsNormal && FAltGridState == cwfsNormal &&
                      !GetComponentState().Contains(csDesigning);
    if (!ours) {
        inherited::CMHintShow(Message);
        return;
    }
    Message.Result = 1;   // no hint unless a step below finds one
    const TGridCoord cell = MouseCoord(info->CursorPos.X, info->CursorPos.Y);
    const int colIndex = cell.X - 1;
    if (cell.X > 0 && cell.Y >= 0 && FColumns && colIndex < FColumns->GetCount()) {
        TcwfColumn* column = GetAltColumn(colIndex);
        const TRect r = CellAltRect(cell.X, cell.Y);
        info->HintStr.clear();
        info->CursorRect = r;
        // The header is every fixed row: without titles the first grid row is
        // a record, and it hints as one.
        if (cell.Y < GetFixedRows()) {
            if (GetTitleHints(colIndex)) {
                if (column->GetShowState() == 0) {
                    info->HintStr = column->GetTitle()->GetCaption();
                } else {
                    // An expanded parent's title is its bar: the hint stays up only over it.
                    info->HintStr = column->GetTitleExpanded()->GetCaption();
                    info->CursorRect.Bottom = info->CursorRect.Top + FBarHeight;
                }
                Message.Result = 0;
            }
        } else if (TGridDataLink* link = GetDataLink(); link && link->GetActive()) {
            const int record = cell.Y - GetFixedRows();
            if (record < link->GetRecordCount()) {
                const int savedRecord = link->GetActiveRecord();
                auto restore = ScopeExit([&] { link->SetActiveRecord(savedRecord); });
                link->SetActiveRecord(record);
                if (TcwfTemplateBase* tmpl = column->GetTemplate()) info->HintStr = tmpl->GetHint(column);
                if (info->HintStr.empty())
                    if (TField* field = column->GetField()) info->HintStr = field->GetDisplayText();
            }
            if (!info->HintStr.empty()) {
                TRect textArea = r;
                InflateRect(textArea, -2, -2);
                TRect measured = textArea;
                UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS;
                flags |= column->GetSize() > 1 ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;
                // Measured in the font the cell is drawn with, selected into
                // the canvas's DC only for the measuring.
                HDC dc = GetCanvas()->GetHandle();
                HGDIOBJ oldFont = SelectObject(dc, column->GetFont()->GetHandle());
                auto restoreFont = ScopeExit([&] { SelectObject(dc, oldFont); });
                DrawText(dc, info->HintStr, measured, flags);
                if (measured.Right > textArea.Right || measured.Bottom > textArea.Bottom) Message.Result = 0;
            }
        }
    }
    inherited::CMHintShow(Message);
}

// ---------------------------------------------------------------------------
// Template hooks
// ---------------------------------------------------------------------------

bool TCustomCrossweft::CanEditShow() {
    if (!inherited::CanEditShow()) return false;
    const int colIndex = GetCol() - 1;
    if (!FColumns || colIndex < 0 || colIndex >= FColumns->GetCount()) return true;
    TcwfColumn* column = GetAltColumn(colIndex);
    TcwfTemplateBase* tmpl = column->GetTemplate();
    return !tmpl || tmpl->CanEditShow(column);
}

TInplaceEdit* TCustomCrossweft::CreateEditor() {
    // Owned by the grid (the factory's editor has the grid as owner too).
    if (gEditorFactory) return gEditorFactory(this);
    return inherited::CreateEditor();
}

void TCustomCrossweft::EditButtonClick() { inherited::EditButtonClick(); }

void TCustomCrossweft::Notification(TComponent* AComponent, TOperation Operation) {
    inherited::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    // Pointer comparisons only: with a plain delete the component is half destroyed.
    if (FColumns)
        for (int colIndex = 0; colIndex < FColumns->GetCount(); ++colIndex) {
            TcwfColumn* c = GetAltColumn(colIndex);
            if (c->GetTemplate() && static_cast<TComponent*>(c->GetTemplate()) == AComponent) {
                c->SetTemplate(nullptr);
                Invalidate();
            }
        }
    if (AComponent == FImageList) SetImages(nullptr);
}

} // namespace cwf
