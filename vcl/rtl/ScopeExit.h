// ScopeExit: runs a callable when the scope ends, on every path (the platform's
// try/finally). `auto restore = ScopeExit([&] { FInUpdate = false; });`
#pragma once

#include <utility>

namespace vcl {

template <typename F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() noexcept(noexcept(std::declval<F&>()())) { if (active_) f_(); }
    void Dismiss() { active_ = false; }
private:
    F f_;
    bool active_ = true;
};

} // namespace vcl
