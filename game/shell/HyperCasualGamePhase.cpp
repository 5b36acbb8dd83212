/*
 * Looks a phase's name up by its numeric value, so the table must keep the enum's order.
 */
#include "game/shell/HyperCasualGamePhase.h"

#include <array>
#include <string>

namespace qorvane::core {

std::string_view PhaseName(HyperCasualGamePhase phase) {
    static constexpr std::array<std::string_view, 5> names = {"ReadyToBegin", "IsPlaying", "LevelFailed",
                                                               "LevelCompleted", "InTransition"};
    const int value = static_cast<int>(phase);
    if (value >= 0 && value < static_cast<int>(names.size())) return names[static_cast<size_t>(value)];
    // The returned view points into this string, so the next out-of-range call on the same thread
    // overwrites it.
    static thread_local std::string other;
    other = std::to_string(value);
    return other;
}

}  // namespace qorvane::core
