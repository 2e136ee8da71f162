#include "vcl/rtl/Clock.h"

#include <chrono>

namespace vcl {

namespace {

uint32_t MonotonicTicks() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TTickSource& Source() {
    static TTickSource source;
    return source;
}

} // namespace

uint32_t GetTickCount() {
    const TTickSource& source = Source();
    return source ? source() : MonotonicTicks();
}

void SetTickSource(TTickSource Source_) { Source() = std::move(Source_); }

} // namespace vcl
