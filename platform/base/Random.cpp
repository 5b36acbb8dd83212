/*
 * Seeds two process-wide generators from the steady clock on first use; each later call returns
 * the same object, unlocked.
 */
#include "platform/base/Random.h"

#include <chrono>

namespace platform {

Random& EngineRandom() {
    static Random random(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return random;
}

Random& SharedRandom() {
    static Random random(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ 0x5DEECE66Dull);
    return random;
}

}  // namespace platform
