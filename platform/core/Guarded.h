#pragma once
// The catch-and-log boundary of engine callbacks: runs fn, and writes any exception it throws to
// the engine log at exception level. Returns false when fn threw.
#include <exception>
#include <utility>

#include "platform/base/Log.h"

namespace platform {

template <typename Fn>
bool CallGuarded(Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        try {
            Log::Exception(std::current_exception());
        } catch (...) {
        }
        return false;
    }
}

}  // namespace platform
