// ViewerWindow.cpp: `crossweft view`, the real window (see Viewer.h).
//
//   RunView -> TSdlHost -> TViewerSession -> PlaceWindow -> ShowSession -> host.Run
//              (errors from the windows: Application->HandleException, a box
//              and stderr) -> FinishEdit
//
// Only crossweft-view links this file (and with it SDL and the libraries SDL
// loads): crossweft itself starts without them and execs crossweft-view for
// `view` (ExecViewProgram).
#include "apps/crossweft/Viewer.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// SDL's video start-up, its first windows and its shut-down keep allocations
// of the system libraries it loads (D-Bus, X extensions, input methods) for
// the life of the process: theirs, not ours.
#define CW_SYSTEM_LIBRARY_ALLOCATIONS __lsan::ScopedDisabler systemLibraries
#else
#define CW_SYSTEM_LIBRARY_ALLOCATIONS
#endif

#include "vcl/controls/Forms.h"
#include "vcl/hosts/SdlHost.h"
#include "vcl/rtl/ScopeExit.h"

namespace viewer {

using namespace vcl;

namespace {

// The view window inside the screen: a form file's bounds kept where they fit,
// the default size centred.
void PlaceWindow(TForm* Form, TSize Screen, bool FromFile) {
    int w = FromFile ? Form->GetWidth() : DefaultViewWidth;
    int h = FromFile ? Form->GetHeight() : DefaultViewHeight;
    w = std::clamp(w, 200, std::max(200, Screen.cx));
    h = std::clamp(h, 150, std::max(150, Screen.cy));
    int x = FromFile ? Form->GetLeft() : (Screen.cx - w) / 2;
    int y = FromFile ? Form->GetTop() : (Screen.cy - h) / 2;
    x = std::clamp(x, 0, std::max(0, Screen.cx - w));
    y = std::clamp(y, 0, std::max(0, Screen.cy - h));
    Form->SetBounds(x, y, w, h);
}


} // namespace

int RunView(const TViewerOptions& Options, std::ostream& Err) {
    std::optional<TSdlHost> host;
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        String why;
        if (!TSdlHost::VideoAvailable(&why)) {
            Err << "crossweft: no display to open a window on (" << why << "); use 'crossweft render --out FILE.png'\n";
            return ExitFailure;
        }
        host.emplace();
        SetScreenPixelsPerInch(Options.PixelsPerInch ? Options.PixelsPerInch : host->DisplayPixelsPerInch());
    }
    // The session's windows go before the host that shows them.
    std::unique_ptr<TViewerSession> session;
    try {
        session = std::make_unique<TViewerSession>(Options);
    } catch (...) {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        host.reset();
        throw;
    }
    PlaceWindow(session->GetForm(), host->GetScreenSize(), !Options.FormFile.empty());
    AskBeforeDiscarding(*session);
    // A failure inside the windows (a post the database refused, a value that
    // does not convert) is shown and written to stderr; the window stays, as a
    // desktop program's does.
    Application->SetTitle("crossweft");
    Application->SetOnException([&Err](TObject*, const std::exception& e) {
        Err << "crossweft: " << e.what() << std::endl;
        Application->ShowException(e);
    });
    auto forget = ScopeExit([] { Application->SetOnException(nullptr); });
    ShowSession(*session);
    {
        CW_SYSTEM_LIBRARY_ALLOCATIONS;
        host->ProcessEvents();   // the SDL window appears
    }
    for (;;) {
        try {
            host->Run();
            break;
        } catch (const std::exception& e) {
            Application->HandleException(nullptr, e);
        }
    }
    // The window may also have gone without a close (the session ended).
    int code = ExitOk;
    std::string error;
    if (!session->FinishEdit(error)) {
        session->CancelEdit();
        Err << "crossweft: the open edit could not be saved and was discarded: " << error << "\n";
        code = ExitFailure;
    }
    session.reset();
    CW_SYSTEM_LIBRARY_ALLOCATIONS;
    host.reset();
    return code;
}


} // namespace viewer
