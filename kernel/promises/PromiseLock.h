#pragma once
#include <mutex>

#include "kernel/promises/PromisePooling.h"

namespace vantor::core {

// The one lock that guards the pools of every typed promise, whatever its value type.
class PromiseLock {
public:
    static constexpr detail::PoolLock& Locker() noexcept { return locker; }

private:
    static constinit inline detail::PoolLock locker;
};

}  // namespace vantor::core
