// DesignerWindow.cpp: `crossweft design` on a display (see Designer.h).
//
//   RunDesignWindow -> TSdlHost -> TDesignerApp -> Show -> host.Run
//                      (errors from the windows become message boxes)
// Only crossweft-view links this file, as ViewerWindow.cpp.
#include "apps/crossweft/Designer.h"

#include <memory>
#include <optional>
#include <ostream>

#include "apps/crossweft/Viewer.h"
#include "vcl/controls/Forms.h"
#include "vcl/hosts/SdlHost.h"

namespace viewer {

using namespace vcl;

int RunDesignWindow(const TViewerOptions& Options, std::ostream& Err) {
    String why;
    if (!TSdlHost::VideoAvailable(&why)) {
        Err << "crossweft: no display to open the designer on (" << why
            << "); use 'crossweft design --out FILE.png [--script FILE]'\n";
        return ExitFailure;
    }
    std::optional<TSdlHost> host;
    host.emplace();
    std::unique_ptr<TDesignerApp> app;
    try {
        app = std::make_unique<TDesignerApp>(Options, Options.SaveFile);
    } catch (...) {
        host.reset();
        throw;
    }
    const TSize screen = host->GetScreenSize();
    app->Show(screen.cx, screen.cy);
    host->ProcessEvents();
    // A failure inside the windows is shown and the designer stays.
    while (!Application->GetTerminated()) {
        try {
            host->Run();
            break;
        } catch (const std::exception& e) {
            Application->MessageBox(e.what(), "Crossweft Designer", MB_OK | MB_ICONERROR);
        }
    }
    app.reset();
    host.reset();
    return ExitOk;
}

} // namespace viewer
