// Reads a form with a banded grid over a dataset and paints it headless: the
// installed headers, libraries and self-registering objects all take part.
#include <cstdio>
#include <memory>

#include "cwfBands/cwfBands.h"
#include "cwfTmplt/cwfTmplt.h"
#include "vcl/vcl.h"

int main() {
    using namespace vcl;
    try {
        TOffscreenHost host(400, 300);
        RegisterControlsClasses();
        RegisterDBClasses();
        RegisterGridClasses();
        cwf::RegisterCrossweftClasses();
        std::unique_ptr<TForm> form(new TForm(nullptr));
        form->SetBounds(0, 0, 300, 200);
        auto* grid = new cwf::TCrossweft(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 280, 180);
        form->Show();
        host.ProcessMessages();
        TResourceBlob bitmap;
        if (!FindResourceData("TCROSSWEFT", bitmap)) {
            std::fprintf(stderr, "the package bitmaps are not registered\n");
            return 1;
        }
        std::printf("consumer: a banded grid with %d columns painted\n", grid->GetColumns()->GetCount());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "consumer: %s\n", e.what());
        return 1;
    }
}
