#pragma once
// The four swipe directions of the piece on the grid. On screen the camera looks straight down with
// +z pointing up, so a drag up moves the piece forward (+z) and a drag down moves it back (-z).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace tessary::tools {

enum class SwipeDirection { Right, Left, Forward, Back };

inline constexpr std::array<SwipeDirection, 4> ALL_DIRECTIONS{
    SwipeDirection::Right, SwipeDirection::Left, SwipeDirection::Forward, SwipeDirection::Back};

// The unit vector of a direction: right (+x), left (-x), forward (+z), back (-z).
platform::Vector3 DirectionVector(SwipeDirection direction);

// The screen drag that makes the swipe: "right", "left", "up" (forward) or "down" (back).
std::string_view SwipeName(SwipeDirection direction);

// Reads a drag name ("right", "left", "up", "down"; also "forward" and "back"), case-sensitive.
std::optional<SwipeDirection> ParseSwipe(std::string_view name);

// "right up left down": the drag names joined by single spaces.
std::string SwipeListText(const std::vector<SwipeDirection>& swipes);

}  // namespace tessary::tools
