// CW_SYSTEM_LIBRARY_ALLOCATIONS: put at the start of a scope that starts or
// stops SDL video. SDL keeps allocations of the system libraries it loads
// (D-Bus, X extensions, input-method modules) for the life of the process:
// theirs, not ours, so LeakSanitizer ignores what is allocated in that scope.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define CW_SYSTEM_LIBRARY_ALLOCATIONS __lsan::ScopedDisabler systemLibraries
#else
#define CW_SYSTEM_LIBRARY_ALLOCATIONS
#endif
