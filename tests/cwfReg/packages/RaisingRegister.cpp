// A package module whose Register registers a page (putting a class of the
// program into the class registry), a property editor of its own and, while
// loading, a resource of its own, then raises an exception of its own class.
#include "cwfBands/cwfTemplateLink.h"
#include "vcl/designer/Palette.h"
#include "vcl/designer/PropEdits.h"
#include "vcl/graphics/Resources.h"

namespace {

class TBrokenProperty : public vcl::TStringProperty {
public:
    using vcl::TStringProperty::TStringProperty;
};

class EBroken : public vcl::Exception {
public:
    using vcl::Exception::Exception;
};

const unsigned char kBytes[] = {1, 2, 3};

struct TRegisterResource {
    TRegisterResource() { vcl::RegisterResource("BROKENRESOURCE", kBytes, sizeof kBytes); }
} registerResource;

} // namespace

extern "C" __attribute__((visibility("default"))) void Register() {
    vcl::RegisterComponents("Broken", {cwf::TcwfTemplateBase::StaticClass()});
    vcl::RegisterPropertyEditor(vcl::TypeInfoOf(vcl::tkString, "string"), nullptr, "Hint",
                                vcl::PropertyEditorClass<TBrokenProperty>());
    throw EBroken("the broken package gives up");
}
