// The package module's own parts: the Register the designer looks up by name,
// and the DESCRIPTION resource that names the package.
#include "cwfReg/cwfReg.h"

#include <bit>
#include <cstdint>

#include "vcl/graphics/Resources.h"

extern "C" __attribute__((visibility("default"))) void Register() { cwf::Register(); }

namespace {

static_assert(std::endian::native == std::endian::little, "DESCRIPTION is UTF-16LE");
const char16_t kDescription[] = u"Crossweft";

// While the module loads; the designer takes it out again before unloading.
struct TRegisterDescription {
    TRegisterDescription() {
        vcl::RegisterResource("DESCRIPTION", reinterpret_cast<const uint8_t*>(kDescription),
                              sizeof(kDescription) - sizeof(char16_t));
    }
} registerDescription;

} // namespace
