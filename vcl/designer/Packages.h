// Packages: loading a package module into the designer. A package is a shared
// library exporting `extern "C" void Register()`; the designer dlopens it and
// runs Register once per load, inside a registration group of its own
// (DesignIntf.h), so that everything it registered goes again when it fails or
// is unloaded. (File map of the folder: see DesignIntf.h.)
//
// A package resolves the platform and the component classes against the
// program that loads it: such a program exports its symbols (CMake:
// cw_package_host in cmake/CrossweftPackages.cmake).
#pragma once

#include <vector>

#include "vcl/designer/DesignIntf.h"

namespace vcl {

// A package that cannot be loaded, has no Register, or whose Register raised.
// The message names the file and the cause; the designer is as it was.
VCL_DECLARE_EXCEPTION(EPackageError, Exception);

struct TPackage {
    String FileName;      // as loaded (absolute)
    String Description;   // the module's DESCRIPTION resource (UTF-16 text), "" without one
    int Group = 0;        // its registrations' group
    void* Handle = nullptr;
};

// Loads FileName and runs its Register. Loading a package that is already
// loaded gives it again without running Register a second time.
TPackage LoadPackage(const String& FileName);
// Removes the package's registrations and resources, then unloads it.
// EPackageError for a file that is not loaded.
void UnloadPackage(const String& FileName);
// The loaded packages, in load order.
std::vector<TPackage> GetLoadedPackages();

} // namespace vcl
