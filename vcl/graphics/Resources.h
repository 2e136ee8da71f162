// Resources: named byte blobs compiled into the program (the package bitmaps), looked
// up by name like Win32 resources.
//
// Usage (CMake, see cmake/CrossweftResources.cmake):
//   include(CrossweftResources)
//   cw_embed_resources(cwfBands FILES ${CMAKE_SOURCE_DIR}/resources/ARROWCOLLAPSED.bmp ...)
// Usage (C++):
//   TBitmap b; b.LoadFromResourceName(HInstance, "ARROWCOLLAPSED");
//   const TResourceBlob& blob = LoadResourceData("ARROWCOLLAPSED");   // raw bytes
//
// Names are compared case-insensitively (ASCII). The generated code registers its
// blobs while the program starts (static initialisation, kept by the linker through
// the symbol cw_embed_resources forces in); it can also call its registration
// function by hand. Registering a name again replaces the earlier blob.
// The bytes are not copied: they must stay valid for the life of the program
// (generated arrays are static).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/graphics/GraphicsErrors.h"

namespace vcl {

struct TResourceBlob {
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

void RegisterResource(std::string_view Name, const uint8_t* Data, size_t Size);
void UnregisterResource(std::string_view Name);
// False when no resource has that name.
bool FindResourceData(std::string_view Name, TResourceBlob& Blob);
// Raises EResNotFound "Resource <Name> not found".
TResourceBlob LoadResourceData(std::string_view Name);
// Every registered name, sorted.
std::vector<std::string> GetResourceNames();

} // namespace vcl
