// The registries' removal of one registration group (DesignIntf.cpp's
// UnregisterGroup calls each). Internal to vcl/designer.
#pragma once

namespace vcl::detail {

void UnregisterPaletteGroup(int Group);
void UnregisterPropertyEditorGroup(int Group);
void UnregisterComponentEditorGroup(int Group);

} // namespace vcl::detail
