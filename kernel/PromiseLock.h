#pragma once
#include <mutex>

namespace vantor::core {

// The one lock that guards the pools of every typed promise, whatever its value type.
class PromiseLock {
public:
    static std::mutex& Locker() {
        static std::mutex* locker = new std::mutex();
        return *locker;
    }
};

}  // namespace vantor::core
