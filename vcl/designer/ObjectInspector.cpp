// The object inspector.
//
//   Refresh -> GetComponentProperties -> AddRows (expanded rows: GetProperties, recursively)
//   MouseDown -> Toggle | Choose -> PlaceEdit | DropDown
//   the edit's Enter / the list's pick -> Apply -> TPropertyEditor::SetValue -> Refresh
#include "vcl/designer/ObjectInspector.h"

#include <algorithm>

#include "vcl/controls/Forms.h"

namespace vcl {

namespace {

constexpr int kButton = 16;   // the value's drop-down / dialog button
constexpr int kIndent = 12;   // per sub-property level
constexpr int kListRows = 8;  // drop-down rows shown at most

} // namespace

VCL_CLASS_INFO(TObjectInspector) {}

TObjectInspector::TObjectInspector(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 260, 400);
    SetColor(clBtnFace);
    FEdit = new TEdit(this);
    FEdit->SetVisible(false);
    FEdit->SetBorderStyle(bsNone);
    FEdit->SetParent(this);
    FEdit->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState) { EditKey(Key); });
    FList = new TListBox(this);
    FList->SetVisible(false);
    FList->SetParent(this);
    FList->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { CloseUp(true); });
    FList->SetOnKeyDown([this](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_RETURN || Key == VK_ESCAPE) CloseUp(Key == VK_RETURN);
    });
}

TObjectInspector::~TObjectInspector() = default;

void TObjectInspector::SetDesigner(IDesigner* Designer) {
    FDesigner = Designer;
    Refresh();
}

String TObjectInspector::GetRowPath(int Row) const { return FRows.at(size_t(Row)).Path; }

String TObjectInspector::GetRowValue(int Row) const { return FRows.at(size_t(Row)).Editor->GetValue(); }

void TObjectInspector::Refresh() {
    const String chosen = FChosen >= 0 && FChosen < GetRowCount() ? FRows[size_t(FChosen)].Path : String();
    FList->SetVisible(false);
    FRows.clear();
    FChosen = -1;
    FHeader.clear();
    if (FDesigner) {
        const TDesignerSelections s = FDesigner->GetSelections();
        if (s.size() == 1) {
            auto* c = dynamic_cast<TComponent*>(s[0]);
            auto* item = dynamic_cast<TCollectionItem*>(s[0]);
            FHeader = c ? c->GetName() + ": " + s[0]->ClassName()
                        : item ? item->GetDisplayName() + ": " + s[0]->ClassName() : String(s[0]->ClassName());
        } else if (s.size() > 1) {
            FHeader = IntToStr(int(s.size())) + " selected";
        }
        if (!s.empty()) AddRows(GetComponentProperties(s, AllPropertyKinds(), FDesigner), String(), 0);
    }
    FTop = std::clamp(FTop, 0, std::max(0, GetRowCount() - 1));
    if (!chosen.empty()) ChooseRow(chosen);
    else PlaceEdit();
    Invalidate();
}

void TObjectInspector::AddRows(TPropertyEditorList Editors, const String& Prefix, int Depth) {
    for (auto& e : Editors) {
        Row r;
        r.Path = Prefix + e->GetName();
        r.Depth = Depth;
        r.Expandable = e->GetAttributes().Contains(paSubProperties);
        const bool open = r.Expandable && FExpanded.count(AnsiLowerCase(r.Path));
        TPropertyEditorList parts = open ? e->GetProperties() : TPropertyEditorList{};
        r.Editor = std::move(e);
        const String path = r.Path;
        FRows.push_back(std::move(r));
        if (open) AddRows(std::move(parts), path + ".", Depth + 1);
    }
}

bool TObjectInspector::ChooseRow(const String& Path) {
    for (int i = 0; i < GetRowCount(); ++i)
        if (SameText(FRows[size_t(i)].Path, Path)) {
            Choose(i);
            return true;
        }
    return false;
}

// ---- geometry ----

int TObjectInspector::RowAt(int Y) const {
    if (Y < HeaderHeight) return -1;
    const int row = FTop + (Y - HeaderHeight) / RowHeight;
    return row < GetRowCount() ? row : -1;
}

TRect TObjectInspector::ValueRect(int Row) const {
    const int top = HeaderHeight + (Row - FTop) * RowHeight;
    return Rect(FSplit + 1, top, GetClientWidth(), top + RowHeight - 1);
}

bool TObjectInspector::HasButton(int Row) const {
    const TPropertyAttributes a = FRows[size_t(Row)].Editor->GetAttributes();
    return a.Contains(paValueList) || a.Contains(paDialog);
}

TRect TObjectInspector::ButtonRect(int Row) const {
    const TRect v = ValueRect(Row);
    return Rect(v.Right - kButton, v.Top, v.Right, v.Bottom);
}

// ---- painting ----

void TObjectInspector::Paint() {
    TCanvas* c = GetCanvas();
    const TRect all = GetClientRect();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(all);
    c->GetFont()->SetStyle({fsBold});
    c->GetFont()->SetColor(clWindowText);
    c->TextOut(6, 4, FHeader.empty() ? String("(nothing selected)") : FHeader);
    c->GetFont()->SetStyle({});
    c->GetPen()->SetColor(clBtnShadow);
    c->MoveTo(0, HeaderHeight - 1);
    c->LineTo(all.Right, HeaderHeight - 1);
    for (int i = FTop; i < GetRowCount(); ++i) {
        const int top = HeaderHeight + (i - FTop) * RowHeight;
        if (top >= all.Bottom) break;
        const Row& r = FRows[size_t(i)];
        const bool chosen = i == FChosen;
        c->GetBrush()->SetColor(chosen ? clHighlight : clBtnFace);
        c->FillRect(Rect(0, top, FSplit, top + RowHeight - 1));
        c->GetBrush()->SetColor(clWindow);
        c->FillRect(ValueRect(i));
        const int x = 4 + r.Depth * kIndent;
        if (r.Expandable) {
            const TRect box = Rect(x, top + 4, x + 9, top + 13);
            c->GetBrush()->SetColor(clWindow);
            c->GetPen()->SetColor(clBtnShadow);
            c->Rectangle(box);
            c->GetPen()->SetColor(clWindowText);
            c->MoveTo(box.Left + 2, top + 8);
            c->LineTo(box.Right - 2, top + 8);
            if (!FExpanded.count(AnsiLowerCase(r.Path))) {
                c->MoveTo(box.Left + 4, top + 6);
                c->LineTo(box.Left + 4, top + 11);
            }
        }
        c->GetBrush()->SetColor(chosen ? clHighlight : clBtnFace);
        c->GetFont()->SetColor(chosen ? clHighlightText : clWindowText);
        c->TextRect(Rect(x + 12, top, FSplit - 2, top + RowHeight - 1), x + 12, top + 2, r.Editor->GetName());
        c->GetBrush()->SetColor(clWindow);
        c->GetFont()->SetColor(r.Editor->GetAttributes().Contains(paReadOnly) ? clGrayText : clNavy);
        const TRect v = ValueRect(i);
        c->TextRect(Rect(v.Left, v.Top, v.Right - kButton, v.Bottom), v.Left + 3, top + 2,
                    r.Editor->AllEqual() ? r.Editor->GetValue() : String());
        c->GetPen()->SetColor(clBtnShadow);
        c->MoveTo(0, top + RowHeight - 1);
        c->LineTo(all.Right, top + RowHeight - 1);
        if (chosen && HasButton(i)) {
            const TRect b = ButtonRect(i);
            c->GetBrush()->SetColor(clBtnFace);
            c->FillRect(b);
            c->GetPen()->SetColor(clWindowText);
            const int cx = b.Left + kButton / 2, cy = b.Top + RowHeight / 2;
            if (FRows[size_t(i)].Editor->GetAttributes().Contains(paValueList))
                for (int k = 0; k < 4; ++k) {
                    c->MoveTo(cx - 3 + k, cy - 2 + k);
                    c->LineTo(cx + 4 - k, cy - 2 + k);
                }
            else
                c->TextOut(b.Left + 3, b.Top + 1, "...");
        }
    }
    c->GetPen()->SetColor(clBtnShadow);
    c->MoveTo(FSplit, HeaderHeight);
    c->LineTo(FSplit, all.Bottom);
}

// ---- input ----

void TObjectInspector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    CloseUp(false);
    if (Shift.Contains(ssDouble)) return;   // DblClick's
    const int row = RowAt(Y);
    FLastDown = row;
    FLastOnName = X < FSplit;
    if (Button != mbLeft || row < 0) return;
    const Row& r = FRows[size_t(row)];
    const int x = 4 + r.Depth * kIndent;
    if (r.Expandable && X >= x && X < x + 10) {
        Toggle(row);
        return;
    }
    const bool wasChosen = row == FChosen;
    Choose(row);
    if (wasChosen && HasButton(row) && PtInRect(ButtonRect(row), {X, Y})) {
        if (FRows[size_t(row)].Editor->GetAttributes().Contains(paValueList)) DropDown();
        else {
            FRows[size_t(row)].Editor->Edit();
            Refresh();
        }
    }
}

void TObjectInspector::DblClick() {
    if (FLastDown < 0 || FLastDown >= GetRowCount()) return;
    if (FLastOnName) {
        if (FRows[size_t(FLastDown)].Expandable) Toggle(FLastDown);
        return;
    }
    try {
        FRows[size_t(FLastDown)].Editor->Edit();
    } catch (const Exception& e) {
        if (OnError) OnError(e.Message);
        else Application->MessageBox(e.Message, "Object Inspector", MB_OK | MB_ICONERROR);
    }
    Refresh();
}

void TObjectInspector::WMMouseWheel(TMessage& Message) {
    const int delta = SHORT(HIWORD(Message.WParam));
    FTop = std::clamp(FTop - delta / WHEEL_DELTA * 3, 0, std::max(0, GetRowCount() - 1));
    PlaceEdit();
    Invalidate();
}

void TObjectInspector::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    PlaceEdit();
}

void TObjectInspector::Toggle(int Row) {
    const String key = AnsiLowerCase(FRows[size_t(Row)].Path);
    if (!FExpanded.erase(key)) FExpanded.insert(key);
    FChosen = Row;
    Refresh();
}

void TObjectInspector::Choose(int Row) {
    FChosen = Row;
    if (FChosen < FTop) FTop = FChosen;
    PlaceEdit();
    Invalidate();
}

void TObjectInspector::PlaceEdit() {
    if (FChosen < 0 || FChosen >= GetRowCount() || FChosen < FTop ||
        HeaderHeight + (FChosen - FTop + 1) * RowHeight > GetClientHeight()) {
        FEdit->SetVisible(false);
        return;
    }
    const Row& r = FRows[size_t(FChosen)];
    const TRect v = ValueRect(FChosen);
    const int w = v.Width() - (HasButton(FChosen) ? kButton : 0) - 3;
    FEdit->SetBounds(v.Left + 2, v.Top + 1, std::max(8, w), v.Height() - 1);
    FEdit->SetReadOnly(r.Editor->GetAttributes().Contains(paReadOnly));
    FEdit->SetText(r.Editor->AllEqual() ? r.Editor->GetValue() : String());
    FEdit->SetVisible(true);
    if (FEdit->CanFocus()) FEdit->SetFocus();
    FEdit->SelectAll();
}

void TObjectInspector::EditKey(WORD& Key) {
    if (Key == VK_RETURN) {
        Key = 0;
        if (!FEdit->GetReadOnly()) Apply(FEdit->GetText());
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        PlaceEdit();
    } else if (Key == VK_DOWN && FChosen >= 0 && FChosen + 1 < GetRowCount()) {
        Key = 0;
        Choose(FChosen + 1);
    } else if (Key == VK_UP && FChosen > 0) {
        Key = 0;
        Choose(FChosen - 1);
    }
}

void TObjectInspector::Apply(const String& Value) {
    if (FChosen < 0 || FChosen >= GetRowCount()) return;
    FApplying = true;
    try {
        FRows[size_t(FChosen)].Editor->SetValue(Value);
        FApplying = false;
    } catch (const Exception& e) {
        FApplying = false;
        if (OnError) OnError(e.Message);
        else Application->MessageBox(e.Message, "Object Inspector", MB_OK | MB_ICONERROR);
    }
    // The selection may have changed under the value (a renamed column).
    Refresh();
}

// ---- the drop-down ----

bool TObjectInspector::IsDroppedDown() const { return FList->GetVisible(); }

void TObjectInspector::DropDown() {
    TPropertyEditor* e = FRows[size_t(FChosen)].Editor.get();
    std::vector<String> values;
    e->GetValues([&](const String& S) { values.push_back(S); });
    if (e->GetAttributes().Contains(paSortList))
        std::sort(values.begin(), values.end(), [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; });
    FList->GetItems()->Clear();
    for (const String& v : values) FList->GetItems()->Add(v);
    const String now = e->GetValue();
    for (size_t i = 0; i < values.size(); ++i)
        if (SameText(values[i], now)) {
            FList->SetItemIndex(int(i));
        }
    const TRect v = ValueRect(FChosen);
    const int rows = std::clamp(int(values.size()), 1, kListRows);
    int top = v.Bottom + 1;
    const int h = rows * FList->GetItemHeight() + 4;
    if (top + h > GetClientHeight()) top = std::max(HeaderHeight, v.Top - h);
    FList->SetBounds(v.Left, top, v.Width(), h);
    if (FList->GetItemIndex() >= 0) FList->SetTopIndex(std::max(0, FList->GetItemIndex() - rows / 2));
    FList->SetVisible(true);
    FList->BringToFront();
}

void TObjectInspector::CloseUp(bool Take) {
    if (!FList->GetVisible()) return;
    FList->SetVisible(false);
    const int i = FList->GetItemIndex();
    if (Take && i >= 0) Apply(FList->GetItems()->GetStrings(i));
}

} // namespace vcl
