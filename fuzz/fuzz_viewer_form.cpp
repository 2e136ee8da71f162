// Fuzzes a form file read the way the viewer reads one (`render --form FILE`
// over the sample database), then shown and painted on the headless host.
// A form the viewer cannot use is refused with an exception carrying a message
// (EViewerError names the file and line); nothing else may happen to it.
#include <cstdint>
#include <fstream>
#include <string>

#include "ViewerFuzzSupport.h"
#include "apps/crossweft/Viewer.h"
#include "vcl/classes/Filer.h"
#include "vcl/controls/Forms.h"
#include "vcl/graphics/Codecs.h"
#include "vcl/hosts/OffscreenHost.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ViewerFuzzFiles();
    // Pictures in the forms stay small enough for quick runs.
    vcl::SetMaxImagePixels(int64_t(1) << 22);
    vcl::SetMaxReadAllocation(int64_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const fuzz::TViewerFuzzFiles& files = fuzz::ViewerFuzzFiles();
    const std::string form = files.Folder + "/form.dfm";
    std::ofstream(form, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    vcl::ResetWindowSystem();
    {
        vcl::TOffscreenHost host(400, 240);
        try {
            viewer::TViewerOptions options;
            options.Command = viewer::TCommand::Render;
            options.DbFile = files.Db;
            options.FormFile = form;
            viewer::TViewerSession session(options);
            session.GetForm()->SetBounds(0, 0, 400, 240);
            viewer::ShowSession(session);
            host.ProcessMessages();
            host.Advance(1);
        } catch (const vcl::Exception&) {
            // refused with a message
        }
    }
    vcl::ResetWindowSystem();
    return 0;
}
