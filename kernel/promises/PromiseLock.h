#pragma once
#include <mutex>

#include "kernel/promises/PromisePooling.h"

namespace vantor::core {

// The one lock that guards the pools of every typed promise, whatever its value type.
class PromiseLock {
public:
    static detail::PoolLock& Locker() {
        static detail::PoolLock* locker = new detail::PoolLock();
        return *locker;
    }
};

}  // namespace vantor::core
