// Designer: `crossweft design`, the visual editor of grid forms.
//
// File map (apps/crossweft, the designer's part):
//   DesignSession.h/.cpp  the database and the designed form, made from form text
//   Designer.h/.cpp ..... this: the designer's windows over a session, undo and
//                         redo, saving, and the headless command
//   DesignerWindow.cpp .. the command on a display (only in crossweft-view)
// The pieces every designer has — the surface, the inspector, the palette bar,
// the collection editor's window — are in vcl/designer.
//
// The windows, placed on the screen:
//   the main window along the top: Save, Undo, Redo and the palette bar (the
//     package's Register fills it: cwf::Register)
//   the object inspector down the left
//   the designed form where its file puts it
//   a collection editor (the grid's "Columns Editor...") at the right
//
// Undo and redo: every change ends in Record, which takes the form's text
// and, when it differs from the last one kept, keeps it (and drops what could
// be redone). Undo and Redo make the form again from a kept text. A gesture
// (a drag, a verb, a placed component) holds Record off until it ends, so it is
// one step however many changes it makes. The form is modified while its text
// differs from the text last saved (or opened).
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "apps/crossweft/DesignSession.h"
#include "vcl/rtl/Events.h"
#include "vcl/win/Windows.h"

namespace vcl {
class TCollection;
class TCollectionEditor;
class TComponent;
class TForm;
class TFormDesigner;
class TDesignSurface;
class TObjectInspector;
class TPaletteBar;
class TCollectionEditorWindow;
class TSpeedButton;
} // namespace vcl

namespace viewer {

class TDesignerApp {
public:
    // A host must be installed. Raises EViewerError (nothing shown then).
    // SaveFile: where Save writes ("" : the form file; without one, Save asks).
    TDesignerApp(const TViewerOptions& Options, const std::string& SaveFile);
    ~TDesignerApp();
    TDesignerApp(const TDesignerApp&) = delete;
    TDesignerApp& operator=(const TDesignerApp&) = delete;

    // Places the windows on a screen of ScreenWidth x ScreenHeight and shows them.
    void Show(int ScreenWidth, int ScreenHeight);

    TDesignSession& GetSession() { return *FSession; }
    vcl::TFormDesigner* GetDesigner() const { return FDesigner.get(); }
    vcl::TDesignSurface* GetSurface() const { return FSurface.get(); }
    vcl::TObjectInspector* GetInspector() const { return FInspector; }
    vcl::TPaletteBar* GetPalette() const { return FPalette; }
    vcl::TForm* GetMainWindow() const { return FMain; }
    vcl::TForm* GetInspectorWindow() const { return FInspectorWindow; }
    // The open collection editor's window, or nullptr.
    vcl::TCollectionEditorWindow* GetCollectionWindow() const { return FCollectionWindow; }

    bool GetModified() const { return FText != FSavedText; }
    bool CanUndo() const { return FStep > 0; }
    bool CanRedo() const { return FStep + 1 < FHistory.size(); }
    void Undo();
    void Redo();
    // Keeps the form's text as a step when it changed (see the top).
    void Record();
    // Writes the form to the save file; without one, asks for it (AskSaveAs)
    // and gives false. False and a message box when writing failed.
    bool Save();
    bool SaveAs(const std::string& FileName);
    // The Save As window: a file name, Enter saves there.
    void AskSaveAs();
    vcl::TForm* GetSaveAsWindow() const { return FSaveAsWindow; }
    const std::string& GetFileName() const { return FFileName; }
    // The main window's close: true when it may close (asks about unsaved changes).
    bool CloseQuery();

private:
    class TAppDesigner;
    void Attach();
    void Detach();
    void Restore(size_t Step);
    void Gesture(bool Starts);
    void Key(vcl::WORD Key, vcl::TShiftState Shift);
    void Placed(vcl::TComponent* Component);
    void SelectionChanged();
    void Changed();
    void ShowCollection(vcl::TCollectionEditor* Editor);
    void UpdateCaption();
    void Error(const std::string& Message);
    vcl::TSpeedButton* ToolButton(const char* Caption, int Index, void (TDesignerApp::*Run)());
    void DoSave() { Save(); }
    void ShowDesigned();
    void CloseSaveAs();

    std::unique_ptr<TDesignSession> FSession;
    std::unique_ptr<vcl::TFormDesigner> FDesigner;
    std::unique_ptr<vcl::TDesignSurface> FSurface;
    vcl::TForm* FMain = nullptr;              // owned (freed in the destructor)
    vcl::TForm* FInspectorWindow = nullptr;   // owned
    vcl::TForm* FSaveAsWindow = nullptr;      // owned; hidden once closed
    vcl::TObjectInspector* FInspector = nullptr;
    vcl::TPaletteBar* FPalette = nullptr;
    vcl::TCollectionEditorWindow* FCollectionWindow = nullptr;   // owned
    void CloseCollection();
    vcl::TCollection* FCollectionShown = nullptr;   // the window's collection (compared only)
    std::vector<vcl::TSpeedButton*> FTools;
    std::string FFileName;
    std::vector<std::string> FHistory;   // form texts; FHistory[FStep] is the form now
    size_t FStep = 0;
    std::string FText, FSavedText;
    int FHeld = 0;                        // gestures under way
    bool FRestoring = false;
    bool FShown = false;                  // Show was called
};

// `crossweft design` without a display: --script played (screen coordinates),
// the form saved to --save, the screen written to --out.
int RunDesignHeadless(const TViewerOptions& Options, std::ostream& Err);
// On a display (DesignerWindow.cpp, crossweft-view only).
int RunDesignWindow(const TViewerOptions& Options, std::ostream& Err);

} // namespace viewer
