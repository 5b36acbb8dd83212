/*
 * Keeps a process-wide tally in one atomic; relaxed order is enough because the count guards no
 * other data.
 */
#include "platform/audio/Vibration.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> vibrations{0};
}

void Vibration::Vibrate() { vibrations.fetch_add(1, std::memory_order_relaxed); }
int Vibration::Count() { return vibrations.load(std::memory_order_relaxed); }
void Vibration::ResetCount() { vibrations.store(0, std::memory_order_relaxed); }

}  // namespace platform
