#pragma once
// The five phases of the level loop, with their names as failure messages print them.
#include <string_view>

namespace qorvane::core {

enum class HyperCasualGamePhase : int {
    ReadyToBegin = 0,
    IsPlaying = 1,
    LevelFailed = 2,
    LevelCompleted = 3,
    InTransition = 4,
};

// "ReadyToBegin", "IsPlaying" ...; the number as text for a value outside the enumeration.
std::string_view PhaseName(HyperCasualGamePhase phase);

}  // namespace qorvane::core
