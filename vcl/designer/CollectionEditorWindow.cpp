// The collection editor's window: the buttons call the editor, the list's
// pick selects the item.
#include "vcl/designer/CollectionEditorWindow.h"

namespace vcl {

namespace {
constexpr int kBar = 28;   // the button row
}

VCL_CLASS_INFO(TCollectionEditorWindow) {}

TCollectionEditorWindow::TCollectionEditorWindow(TCollectionEditor* Editor) : TForm(nullptr), FEditor(Editor) {
    SetBorderStyle(bsSizeable);
    SetCaption(Editor->GetCaption());
    SetBounds(0, 0, 260, 320);
    FList = new TListBox(this);
    FList->SetParent(this);
    FList->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) {
        if (FList->GetItemIndex() >= 0) FEditor->Select(FList->GetItemIndex());
    });
    AddButton("Add", 0, [this] {
        if (IsPlaceholder && IsPlaceholder() && AddFirst) AddFirst([this] { FEditor->Add(); });
        else FEditor->Add();
    });
    AddButton("Delete", 1, [this] {
        const int i = FEditor->GetSelectedIndex();
        if (i >= 0) FEditor->Delete(i);
    });
    AddButton("Up", 2, [this] {
        const int i = FEditor->GetSelectedIndex();
        if (i > 0) FEditor->Move(i, i - 1);
    });
    AddButton("Down", 3, [this] {
        const int i = FEditor->GetSelectedIndex();
        if (i >= 0 && i + 1 < FEditor->GetItemCount()) FEditor->Move(i, i + 1);
    });
    Layout();
    Refresh();
}

TCollectionEditorWindow::~TCollectionEditorWindow() = default;

TSpeedButton* TCollectionEditorWindow::AddButton(const String& Caption, int, std::function<void()> Run) {
    auto* b = new TSpeedButton(this);
    b->SetCaption(Caption);
    b->SetParent(this);
    b->SetOnClick([this, Run](TObject*) {
        if (OnGesture) OnGesture(true);
        try {
            Run();
        } catch (...) {
            if (OnGesture) OnGesture(false);
            throw;
        }
        if (OnGesture) OnGesture(false);
        Refresh();
    });
    FButtons.push_back(b);
    return b;
}

void TCollectionEditorWindow::Layout() {
    const int w = GetClientWidth(), h = GetClientHeight();
    const int bw = (w - 4 - 2 * int(FButtons.size())) / std::max(1, int(FButtons.size()));
    for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->SetBounds(2 + int(i) * (bw + 2), 2, bw, kBar - 4);
    FList->SetBounds(2, kBar, std::max(10, w - 4), std::max(10, h - kBar - 2));
}

void TCollectionEditorWindow::WMSize(TMessage& Message) {
    TForm::WMSize(Message);
    if (FList) Layout();
}

void TCollectionEditorWindow::Refresh() {
    SetCaption(FEditor->GetCaption());
    TStrings* items = FList->GetItems();
    items->Clear();
    if (IsPlaceholder && IsPlaceholder()) return;
    for (int i = 0; i < FEditor->GetItemCount(); ++i) items->Add(FEditor->GetItemText(i));
    FList->SetItemIndex(FEditor->GetSelectedIndex());
}

} // namespace vcl
