// The tick clock: milliseconds since an arbitrary start. The window system's
// host replaces its source (the offscreen host's virtual clock), so timers,
// double-click detection and hint pauses all read one time.
#pragma once

#include <cstdint>
#include <functional>

namespace vcl {

using TTickSource = std::function<uint32_t()>;

// Milliseconds, wrapping at 2^32 like the platform's.
uint32_t GetTickCount();
// Replaces the source; an empty function restores the monotonic system clock.
void SetTickSource(TTickSource Source);

} // namespace vcl
