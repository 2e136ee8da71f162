// Fuzzes the viewer's script lines: any text parses or is refused with
// EScriptError naming its line; a script that parses is played on the default
// view of a fresh copy of the sample database (without its `shot` lines, and
// with waits cut to two seconds of virtual time), then the open edit is
// finished. A command that fails stops the script with EScriptRunError.
#include <cstdint>
#include <filesystem>
#include <string>

#include "ViewerFuzzSupport.h"
#include "apps/crossweft/Script.h"
#include "apps/crossweft/Viewer.h"
#include "vcl/controls/Forms.h"
#include "vcl/hosts/OffscreenHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ViewerFuzzFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    std::vector<viewer::TScriptCommand> script;
    try {
        script = viewer::ParseScript(std::string_view(reinterpret_cast<const char*>(Data), Size), "fuzz.script");
    } catch (const viewer::EScriptError&) {
        return 0;
    }
    std::vector<viewer::TScriptCommand> played;
    for (viewer::TScriptCommand c : script) {
        if (c.Op == viewer::TScriptOp::Shot) continue;   // would write where the input says
        if (c.Op == viewer::TScriptOp::Wait) c.Ms = std::min<uint32_t>(c.Ms, 2000);
        played.push_back(c);
    }
    const fuzz::TViewerFuzzFiles& files = fuzz::ViewerFuzzFiles();
    const std::string copy = files.Folder + "/played.db";
    std::filesystem::copy_file(files.Db, copy, std::filesystem::copy_options::overwrite_existing);
    vcl::ResetWindowSystem();
    {
        vcl::TOffscreenHost host(640, 400);
        try {
            viewer::TViewerOptions options;
            options.Command = viewer::TCommand::Render;
            options.DbFile = copy;
            viewer::TViewerSession session(options);
            session.GetForm()->SetBounds(0, 0, 640, 400);
            viewer::ShowSession(session);
            host.ProcessMessages();
            try {
                viewer::RunScript(played, host, session.GetForm()->GetHandle(), "fuzz.script");
            } catch (const viewer::EScriptRunError&) {
            }
            std::string error;
            if (!session.FinishEdit(error)) session.CancelEdit();
            host.ProcessMessages();
        } catch (const vcl::Exception&) {
            // refused with a message
        }
    }
    vcl::ResetWindowSystem();
    return 0;
}
