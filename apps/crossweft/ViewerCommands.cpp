#include "apps/crossweft/ViewerCommands.h"

#include "apps/crossweft/ViewerGrid.h"

#include <filesystem>
#include "vcl/controls/Dialogs.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/db/SqliteDataSet.h"
#include "vcl/win/Windows.h"

// Call flow:
//   TViewerSession -> TViewerCommands (hooks: SetTitleClickHandler, ChainKeyHandler)
//   title click, F6 -> SortByField -> NextSortStep -> TSqliteDataSet::SetSortOrder
//                                  -> ShowSortMark / MarkRecordOrder (ViewerGrid)
//   Ctrl+F, Ctrl+Shift+F, Ctrl+L -> OpenLine; Enter in the line -> RunLine
//                                  -> FindAgain (TSqliteDataSet::FindNext) or SetFilter
//   F3, Shift+F3 -> FindAgain;  F1 -> MessageDlg(CommandKeysText())

using namespace vcl;

namespace viewer {

TSortStep NextSortStep(const std::string& SortedField, bool Descending, const std::string& Field) {
    if (!SameText(SortedField, Field)) return TSortStep::Ascending;
    return Descending ? TSortStep::TableOrder : TSortStep::Descending;
}

void SortByField(TWinControl* Grid, TSqliteDataSet* DataSet, const std::string& KeyField, const std::string& Field) {
    if (Field.empty()) return;
    const TSortStep step = NextSortStep(DataSet->GetSortFieldName(), DataSet->GetSortDescending(), Field);
    if (step == TSortStep::TableOrder) DataSet->SetSortOrder("", false);
    else DataSet->SetSortOrder(Field, step == TSortStep::Descending);
    ShowSortMark(Grid, step == TSortStep::TableOrder ? std::string() : Field, step == TSortStep::Descending);
    if (step == TSortStep::TableOrder) MarkRecordOrder(Grid, KeyField);
}

std::string RowsAsText(const std::vector<std::vector<std::string>>& Rows, TCopyFormat Format) {
    std::string out;
    for (const std::vector<std::string>& row : Rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += Format == TCopyFormat::Tsv ? '\t' : ',';
            std::string v = row[i];
            if (Format == TCopyFormat::Tsv) {
                for (char& c : v)
                    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
                out += v;
            } else if (v.find_first_of(",\"\r\n") != std::string::npos) {
                out += '"';
                for (char c : v) out += c == '"' ? std::string("\"\"") : std::string(1, c);
                out += '"';
            } else {
                out += v;
            }
        }
        out += Format == TCopyFormat::Tsv ? "\n" : "\r\n";
    }
    return out;
}

std::string TViewerCommands::CopyText(TCopyFormat Format) {
    const std::vector<std::string> selected = SelectedRecords(FGrid);
    if (selected.empty()) {
        const std::string field = CurrentFieldName(FGrid);
        TField* f = field.empty() ? nullptr : FDataSet->FindField(field);
        return f ? f->GetDisplayText() : std::string();
    }
    const std::vector<TShownColumn> columns = ShownColumns(FGrid);
    std::vector<std::vector<std::string>> rows(1);
    for (const TShownColumn& c : columns) rows[0].push_back(c.Title);
    const TBookmarkStr here = FDataSet->GetBookmark();
    FDataSet->DisableControls();
    auto restore = [&] {
        FDataSet->GotoBookmark(here);
        FDataSet->EnableControls();
    };
    try {
        for (const std::string& b : selected) {
            FDataSet->GotoBookmark(b);
            std::vector<std::string>& row = rows.emplace_back();
            for (const TShownColumn& c : columns) {
                TField* f = FDataSet->FindField(c.Field);
                row.push_back(f ? f->GetDisplayText() : std::string());
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return RowsAsText(rows, Format);
}

void TViewerCommands::SetSaveHandler(std::function<void(const std::string&)> Save, const std::string& Target) {
    FSave = std::move(Save);
    FSaveTarget = Target;
}

std::vector<TComponent*> TViewerCommands::OwnComponents() const {
    std::vector<TComponent*> out;
    if (FLine) out.push_back(FLine);
    if (FStatus) out.push_back(FStatus);
    return out;
}

bool TViewerCommands::SaveLayout() {
    if (!FSave || FSaveTarget.empty()) return false;
    std::error_code ec;
    if (!FSaveWritten && std::filesystem::exists(FSaveTarget, ec) &&
        MessageDlg(FSaveTarget + " exists and was not written by this session. Replace it with this layout?",
                   mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes) {
        SetStatus("Not saved: " + FSaveTarget + " was kept");
        return false;
    }
    SetStatus("");   // the layout saved is the grid's own, without the status line
    try {
        FSave(FSaveTarget);
    } catch (const std::exception& e) {
        SetStatus(std::string("Not saved: ") + e.what());
        return false;
    }
    FSaveWritten = true;
    SetStatus("Layout saved to " + FSaveTarget);
    return true;
}

std::string CommandKeysText() {
    return "Keys of the grid:\n"
           "  Title click, F6     sort by the column: ascending, descending, table order\n"
           "  Ctrl+F              find text or a number in all columns\n"
           "  Ctrl+Shift+F        find in the current column\n"
           "  F3 / Shift+F3       find the next / previous match again\n"
           "  Ctrl+C              copy the selected records (tab-separated, with titles) or the cell\n"
           "  Ctrl+Shift+C        the same as CSV\n"
           "  Ctrl+Space, Ctrl+click on the indicator   select a record or leave it out\n"
           "  Ctrl+L              filter: an expression such as qty > 5 and city = 'Rome'\n"
           "                      (empty: every record)\n"
           "  Enter, Escape       in the find or filter line: run it, close it\n"
           "  Ctrl+S              save the layout as a form file (--form reads it)\n"
           "  F1                  this help";
}

TViewerCommands::TViewerCommands(TForm* Form, TWinControl* Grid, TSqliteDataSet* DataSet, const std::string& KeyField)
    : FForm(Form), FGrid(Grid), FDataSet(DataSet), FKeyField(KeyField) {
    if (!FForm || !FGrid || !FDataSet) return;
    SetTitleClickHandler(FGrid, [this](const std::string& Field) { SortByField(FGrid, FDataSet, FKeyField, Field); });
    ChainKeyHandler(FGrid, [this](WORD& Key, TShiftState Shift) {
        GridKey(Key, Shift.Contains(ssShift), Shift.Contains(ssCtrl));
    });
    // The status line below the command line, both at the bottom, hidden.
    FStatus = new TLabel(FForm);
    FStatus->SetParent(FForm);
    FStatus->SetAlign(alBottom);
    FStatus->SetVisible(false);
    FLine = new TEdit(FForm);
    FLine->SetParent(FForm);
    FLine->SetAlign(alBottom);
    FLine->SetVisible(false);
    FLine->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_RETURN) { Key = 0; RunLine(); }
        else if (Key == VK_ESCAPE) { Key = 0; CloseLine(); }
    });
}

void TViewerCommands::GridKey(WORD& Key, bool Shift, bool Ctrl) {
    if (Key == SortKey && !Shift && !Ctrl) SortByField(FGrid, FDataSet, FKeyField, CurrentFieldName(FGrid));
    else if (Key == 'F' && Ctrl) OpenLine(Shift ? TMode::FindColumn : TMode::FindAll);
    else if (Key == 'L' && Ctrl && !Shift) OpenLine(TMode::Filter);
    else if (Key == VK_F3 && !Ctrl) FindAgain(Shift);
    else if (Key == 'C' && Ctrl) SetClipboardText(CopyText(Shift ? TCopyFormat::Csv : TCopyFormat::Tsv));
    else if (Key == VK_SPACE && Ctrl && !Shift) ToggleCurrentRecordSelected(FGrid);
    else if (Key == 'S' && Ctrl && !Shift) SaveLayout();
    else if (Key == HelpKey && !Shift && !Ctrl) MessageDlg(CommandKeysText(), mtInformation, TMsgDlgButtons{mbOK}, 0);
    else return;
    Key = 0;
}

std::string TViewerCommands::GetStatus() const { return FStatus && FStatus->GetVisible() ? FStatus->GetCaption() : ""; }

void TViewerCommands::SetStatus(const std::string& Text) {
    FStatus->SetCaption(Text);
    FStatus->SetVisible(!Text.empty());
    Relayout();
}

void TViewerCommands::Relayout() {
    // FIXME-CONTROLS: showing or hiding a bottom-aligned control neither
    // realigns its siblings at once nor repaints what it uncovers.
    FForm->Realign();
    FForm->Invalidate();
}

void TViewerCommands::OpenLine(TMode Mode) {
    if (!FLine) return;
    FMode = Mode;
    if (Mode == TMode::FindColumn) FFindField = CurrentFieldName(FGrid);
    std::string prompt = Mode == TMode::Filter      ? "Filter (Enter applies, empty shows every record; Escape closes):"
                         : Mode == TMode::FindAll ? "Find in all columns (Enter; F3 / Shift+F3 again; Escape closes):"
                                                  : "Find in " + FFindField + " (Enter; F3 / Shift+F3 again; Escape closes):";
    SetStatus(prompt);
    FLine->SetText(Mode == TMode::Filter ? FDataSet->GetFilter() : FFindText);
    FLine->SetVisible(true);
    Relayout();
    FForm->SetActiveControl(FLine);
    FLine->SelectAll();
}

void TViewerCommands::CloseLine() {
    if (!FLine) return;
    FMode = TMode::None;
    FLine->SetVisible(false);
    SetStatus("");   // relays out
    if (FGrid->CanFocus()) FForm->SetActiveControl(FGrid);
}

void TViewerCommands::RunLine() {
    const std::string text = FLine->GetText();
    if (FMode == TMode::Filter) {
        try {
            FDataSet->SetFilter(text);
            FDataSet->SetFiltered(!text.empty());
        } catch (const std::exception& e) {
            SetStatus(e.what());   // the filter it had is kept
            return;
        }
        CloseLine();
        return;
    }
    FFindText = text;
    if (FMode == TMode::FindAll) FFindField.clear();
    if (FFindText.empty()) return CloseLine();
    CloseLine();
    FindAgain(false);
}

bool TViewerCommands::FindAgain(bool Backward) {
    if (FFindText.empty()) {
        OpenLine(TMode::FindAll);
        return false;
    }
    if (FDataSet->FindNext(FFindText, FFindField, Backward)) {
        SetStatus("");
        return true;
    }
    SetStatus("Not found: \"" + FFindText + "\"" + (FFindField.empty() ? "" : " in " + FFindField) +
              (Backward ? " before this record" : " after this record"));
    return false;
}

} // namespace viewer
