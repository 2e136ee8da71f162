// Designer.cpp: the designer's windows, undo and redo, saving, the headless
// command (see Designer.h).
//
//   TDesignerApp -> TDesignSession -> windows (main: tools + TPaletteBar; TObjectInspector)
//                -> Attach (TAppDesigner + TDesignSurface over the form)
//   changes -> TFormDesigner::Modified / a gesture's end -> Record -> Changed
//   Undo / Redo -> Restore -> Detach -> TDesignSession::LoadText -> Attach
//   RunDesignHeadless -> TOffscreenHost -> Show -> RunScript -> Save -> SavePng
#include "apps/crossweft/Designer.h"

#include <filesystem>
#include <ostream>

#include "apps/crossweft/Script.h"
#include "apps/crossweft/Viewer.h"
#include "cwfReg/cwfReg.h"
#include "vcl/controls/Buttons.h"
#include "vcl/controls/Forms.h"
#include "vcl/controls/StdCtrls.h"
#include "vcl/db/DB.h"
#include "vcl/grids/DBGridColumns.h"
#include "vcl/designer/CollectionEditorWindow.h"
#include "vcl/designer/DesignSurface.h"
#include "vcl/designer/ObjectInspector.h"
#include "vcl/designer/Palette.h"
#include "vcl/designer/PaletteBar.h"
#include "vcl/hosts/OffscreenHost.h"

namespace viewer {

using namespace vcl;
namespace fs = std::filesystem;

namespace {

constexpr int kMainHeight = 60 + 24;   // the main window: caption + the palette bar
constexpr int kInspectorWidth = 290;
constexpr int kToolWidth = 52;

// The package registers once per process (a designer made again after an
// undo finds its registrations there).
void RegisterPackage() {
    static const bool done = [] {
        RunRegister([] { cwf::Register(); });
        return true;
    }();
    (void)done;
}

} // namespace

// The form designer of the app: a collection editor opened by a property or
// a verb gets its window.
class TDesignerApp::TAppDesigner : public TFormDesigner {
public:
    TAppDesigner(TDesignerApp* App, TComponent* Root) : TFormDesigner(Root), FApp(App) {}
    TCollectionEditor* ShowCollectionEditor(TComponent* Component, TCollection* Collection,
                                            const String& PropName) override {
        TCollectionEditor* e = TFormDesigner::ShowCollectionEditor(Component, Collection, PropName);
        FApp->ShowCollection(e);
        return e;
    }

private:
    TDesignerApp* FApp;
};

TDesignerApp::TDesignerApp(const TViewerOptions& Options, const std::string& SaveFile)
    : FSession(std::make_unique<TDesignSession>(Options)), FFileName(SaveFile.empty() ? Options.FormFile : SaveFile) {
    RegisterPackage();
    FText = FSession->FormText();
    FSavedText = FText;
    FHistory = {FText};

    FMain = new TForm(nullptr);
    FMain->SetBorderStyle(bsSingle);
    ToolButton("Save", 0, &TDesignerApp::DoSave);
    ToolButton("Save as", 1, &TDesignerApp::AskSaveAs);
    ToolButton("Undo", 2, &TDesignerApp::Undo);
    ToolButton("Redo", 3, &TDesignerApp::Redo);
    FPalette = new TPaletteBar(FMain);
    FPalette->SetParent(FMain);
    FPalette->OnSelect = [this](TClass C) { FSurface->SetPlacing(C); };
    FMain->SetOnClose([this](TObject*, TCloseAction& Action) {
        if (!CloseQuery()) Action = caNone;
        else if (Application) Application->Terminate();
    });

    FInspectorWindow = new TForm(nullptr);
    FInspectorWindow->SetBorderStyle(bsSizeable);
    FInspectorWindow->SetCaption("Object Inspector");
    FInspector = new TObjectInspector(FInspectorWindow);
    FInspector->SetAlign(alClient);
    FInspector->SetParent(FInspectorWindow);
    Attach();
    UpdateCaption();
}

TDesignerApp::~TDesignerApp() {
    CloseSaveAs();
    Detach();
    FInspectorWindow->Free();
    FMain->Free();
}

TSpeedButton* TDesignerApp::ToolButton(const char* Caption, int Index, void (TDesignerApp::*Run)()) {
    auto* b = new TSpeedButton(FMain);
    b->SetCaption(Caption);
    b->SetBounds(4 + Index * (kToolWidth + 2), 24, kToolWidth, 26);
    b->SetParent(FMain);
    b->SetOnClick([this, Run](TObject*) { (this->*Run)(); });
    FTools.push_back(b);
    return b;
}

void TDesignerApp::Show(int ScreenWidth, int ScreenHeight) {
    FMain->SetBounds(0, 0, ScreenWidth, kMainHeight);
    const int left = 4 + 4 * (kToolWidth + 2) + 8;
    FPalette->SetBounds(left, 0, std::max(100, FMain->GetClientWidth() - left), FMain->GetClientHeight());
    FInspectorWindow->SetBounds(0, kMainHeight, kInspectorWidth, std::max(200, ScreenHeight - kMainHeight));
    FMain->Show();
    FInspectorWindow->Show();
    ShowDesigned();
    FSurface->Update();   // the icons go along the form's bottom edge, now that it has its size
}

// ---- the designer over the session's form ----

// The designed form shows; its Visible in the file stays as it was read
// (TDesignSession::FormText).
void TDesignerApp::ShowDesigned() {
    FSession->PlaceWithin(Rect(kInspectorWidth + 8, kMainHeight + 8, 0, 0));
    FSession->GetForm()->Show();
    FShown = true;
}

void TDesignerApp::Attach() {
    TForm* form = FSession->GetForm();
    FDesigner = std::make_unique<TAppDesigner>(this, form);
    FSurface = std::make_unique<TDesignSurface>(FDesigner.get(), form);
    FSurface->OnGesture = [this](bool Starts) { Gesture(Starts); };
    FSurface->OnCreated = [this](TComponent* C) { Placed(C); };
    FSurface->OnPlaced = [this] { FPalette->Reset(); };
    FSurface->IsFixed = [this](TComponent* C) { return FSession->IsFixed(C); };
    FSurface->OnKey = [this](WORD K, TShiftState S) { Key(K, S); };
    FDesigner->OnModified = [this] {
        if (!FHeld) Record();
    };
    FDesigner->OnSelectionChanged = [this] { SelectionChanged(); };
    FInspector->OnError = [this](const String& Message) { Error(Message); };
    FDesigner->SelectComponent(form);
    FInspector->SetDesigner(FDesigner.get());
}

void TDesignerApp::CloseCollection() {
    if (FCollectionWindow) FCollectionWindow->Free();
    FCollectionWindow = nullptr;
    FCollectionShown = nullptr;
}

void TDesignerApp::Detach() {
    CloseCollection();
    FInspector->SetDesigner(nullptr);
    FSurface.reset();
    FDesigner.reset();
}

void TDesignerApp::SelectionChanged() {
    if (FRestoring) return;
    FSurface->Update();
    FInspector->Refresh();
    if (FCollectionWindow) FCollectionWindow->Refresh();
}

void TDesignerApp::Gesture(bool Starts) {
    if (Starts) {
        ++FHeld;
        return;
    }
    if (FHeld > 0 && --FHeld == 0) Record();
}

void TDesignerApp::Placed(TComponent* Component) {
    // A data-aware control placed on the form shows the table at once.
    const TPropInfo* p = GetPropInfo(Component, "DataSource");
    if (p && p->Kind == tkComponent && !GetObjectProp(Component, p)) SetObjectProp(Component, p, FSession->GetSource());
}

void TDesignerApp::Record() {
    if (FRestoring) return;
    const std::string text = FSession->FormText();
    if (text != FText) {
        FHistory.resize(FStep + 1);
        FHistory.push_back(text);
        FStep = FHistory.size() - 1;
        FText = text;
    }
    Changed();
}

void TDesignerApp::Changed() {
    // A collection editor whose component went is closed by the designer.
    if (FCollectionWindow && !FDesigner->FindCollectionEditor(FCollectionShown)) CloseCollection();
    if (FCollectionWindow) FCollectionWindow->Refresh();
    FSurface->Update();
    if (!FInspector->IsApplying()) FInspector->Refresh();
    UpdateCaption();
}

void TDesignerApp::Undo() {
    if (CanUndo()) Restore(FStep - 1);
}

void TDesignerApp::Redo() {
    if (CanRedo()) Restore(FStep + 1);
}

void TDesignerApp::Restore(size_t Step) {
    // The selection comes back by name where it still exists.
    std::vector<String> selected;
    for (TPersistent* p : FDesigner->GetSelections())
        if (auto* c = dynamic_cast<TComponent*>(p)) selected.push_back(c->GetName());
    // So does the open collection editor, by its component's name.
    String editedName, editedProp;
    if (FCollectionWindow) {
        editedName = FCollectionWindow->GetEditor()->GetComponent()->GetName();
        editedProp = FCollectionWindow->GetEditor()->GetPropName();
    }
    FRestoring = true;
    Detach();
    try {
        FSession->LoadText(FHistory[Step], "undo step");
    } catch (...) {
        Attach();
        FRestoring = false;
        throw;
    }
    FStep = Step;
    FText = FHistory[Step];
    Attach();
    FRestoring = false;
    TDesignerSelections s;
    for (const String& n : selected)
        if (TComponent* c = FDesigner->GetComponent(n)) s.push_back(c);
    if (!s.empty()) FDesigner->SetSelections(s);
    if (FShown) ShowDesigned();
    if (TComponent* edited = editedName.empty() ? nullptr : FDesigner->GetComponent(editedName))
        if (const TPropInfo* prop = GetPropInfo(edited, editedProp))
            if (auto* collection = dynamic_cast<TCollection*>(GetObjectProp(edited, prop)))
                FDesigner->ShowCollectionEditor(edited, collection, editedProp);
    Changed();
}

void TDesignerApp::ShowCollection(TCollectionEditor* Editor) {
    if (FCollectionWindow && FCollectionWindow->GetEditor() == Editor) {
        FCollectionWindow->Show();
        return;
    }
    CloseCollection();
    FCollectionWindow = new TCollectionEditorWindow(Editor);
    FCollectionShown = Editor->GetCollection();
    FCollectionWindow->OnGesture = [this](bool Starts) { Gesture(Starts); };
    // A grid's default columns follow the fields and are not stored: the
    // editor lists the user's columns only, and the first one replaces them.
    if (auto* columns = dynamic_cast<TDBGridColumns*>(Editor->GetCollection())) {
        FCollectionWindow->IsPlaceholder = [columns] { return columns->GetState() == csDefault; };
        FCollectionWindow->AddFirst = [columns](const std::function<void()>& Add) {
            // In one update: a grid left without columns would make its defaults again.
            columns->BeginUpdate();
            try {
                columns->Clear();
                Add();
            } catch (...) {
                columns->EndUpdate();
                throw;
            }
            columns->EndUpdate();
        };
    }
    FCollectionWindow->Refresh();
    const int w = FCollectionWindow->GetWidth();
    const int screen = FMain->GetWidth();
    FCollectionWindow->SetBounds(screen - w - 8, kMainHeight + 8, w, FCollectionWindow->GetHeight());
    FCollectionWindow->Show();
}

void TDesignerApp::Key(WORD K, TShiftState Shift) {
    if (!Shift.Contains(ssCtrl)) return;
    if (K == 'Z' && Shift.Contains(ssShift)) Redo();
    else if (K == 'Z') Undo();
    else if (K == 'Y') Redo();
    else if (K == 'S') Save();
}

void TDesignerApp::UpdateCaption() {
    const std::string name = FFileName.empty() ? std::string("(new form)") : fs::path(FFileName).filename().string();
    FMain->SetCaption("Crossweft Designer \xE2\x80\x94 " + name + (GetModified() ? " *" : ""));
    for (TSpeedButton* b : FTools) {
        if (b->GetCaption() == "Undo") b->SetEnabled(CanUndo());
        if (b->GetCaption() == "Redo") b->SetEnabled(CanRedo());
    }
}

void TDesignerApp::Error(const std::string& Message) {
    Application->MessageBox(Message, "Crossweft Designer", MB_OK | MB_ICONERROR);
}

// ---- saving ----

bool TDesignerApp::Save() {
    if (FFileName.empty()) {
        AskSaveAs();
        return false;
    }
    return SaveAs(FFileName);
}

// A small window asks for the file name; Enter saves there, Escape closes it.
void TDesignerApp::AskSaveAs() {
    CloseSaveAs();
    FSaveAsWindow = new TForm(nullptr);
    FSaveAsWindow->SetBorderStyle(bsDialog);
    FSaveAsWindow->SetCaption("Save the form as");
    FSaveAsWindow->SetBounds(FMain->GetWidth() / 2 - 220, kMainHeight + 40, 440, 90);
    auto* label = new TLabel(FSaveAsWindow);
    label->SetCaption("Form file (Enter saves, Escape cancels):");
    label->SetBounds(8, 8, 420, 16);
    label->SetParent(FSaveAsWindow);
    auto* edit = new TEdit(FSaveAsWindow);
    edit->SetBounds(8, 28, 420, 22);
    edit->SetText(FFileName.empty() ? std::string("form.dfm") : FFileName);
    edit->SetParent(FSaveAsWindow);
    edit->SetOnKeyDown([this, edit](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_ESCAPE) {
            Key = 0;
            FSaveAsWindow->Close();
        } else if (Key == VK_RETURN) {
            Key = 0;
            const std::string name = edit->GetText();
            if (!name.empty() && SaveAs(name)) FSaveAsWindow->Close();
        }
    });
    FSaveAsWindow->Show();
    FSaveAsWindow->SetActiveControl(edit);
    edit->SetFocus();
    edit->SelectAll();
}

void TDesignerApp::CloseSaveAs() {
    if (FSaveAsWindow) FSaveAsWindow->Free();
    FSaveAsWindow = nullptr;
}

bool TDesignerApp::SaveAs(const std::string& FileName) {
    try {
        FSession->Save(FileName);
    } catch (const std::exception& e) {
        Error(e.what());
        return false;
    }
    FFileName = FileName;
    FSavedText = FText;
    UpdateCaption();
    return true;
}

bool TDesignerApp::CloseQuery() {
    if (!GetModified()) return true;
    const int answer = Application->MessageBox("Save the changes to " +
                                                   (FFileName.empty() ? std::string("the new form") : FFileName) + "?",
                                               "Crossweft Designer", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return Save();
    return answer == IDNO;
}

// ---- the headless command ----

int RunDesignHeadless(const TViewerOptions& Options, std::ostream& Err) {
    std::vector<TScriptCommand> script;
    if (!Options.ScriptFile.empty()) {
        try {
            script = LoadScript(Options.ScriptFile);
        } catch (const EScriptError& e) {
            Err << "crossweft: " << e.Message << "\n";
            return ExitUsage;
        }
    }
    TOffscreenHost host(Options.Width, Options.Height);
    TDesignerApp app(Options, Options.SaveFile);
    app.Show(Options.Width, Options.Height);
    host.ProcessMessages();
    host.Advance(1);
    int code = ExitOk;
    try {
        // Screen coordinates: the designer is several windows.
        RunScript(script, host, 0, Options.ScriptFile);
    } catch (const EScriptRunError& e) {
        Err << "crossweft: " << e.Message << "\n";
        code = ExitFailure;
    }
    if (code == ExitOk && !Options.SaveFile.empty() && !app.SaveAs(Options.SaveFile)) code = ExitFailure;
    host.ProcessMessages();
    try {
        host.SavePng(Options.OutFile);
    } catch (const std::exception& e) {
        Err << "crossweft: " << Options.OutFile << ": " << e.what() << "\n";
        return ExitFailure;
    }
    return code;
}

} // namespace viewer
