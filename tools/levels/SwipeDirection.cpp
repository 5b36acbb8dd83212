/*
 * Converts swipe directions to world vectors and drag names, and parses such names back, without
 * any shared state.
 */
#include "tools/levels/SwipeDirection.h"

namespace tessary::tools {

platform::Vector3 DirectionVector(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Right: return platform::Vector3::right();
        case SwipeDirection::Left: return platform::Vector3::left();
        case SwipeDirection::Forward: return platform::Vector3::forward();
        case SwipeDirection::Back: return platform::Vector3::back();
    }
    // Reached only by a value outside the four enumerators; without a default case, compilers can
    // warn about an unhandled new direction.
    return platform::Vector3::zero();
}

std::string_view SwipeName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Right: return "right";
        case SwipeDirection::Left: return "left";
        case SwipeDirection::Forward: return "up";
        case SwipeDirection::Back: return "down";
    }
    return "?";
}

std::optional<SwipeDirection> ParseSwipe(std::string_view name) {
    if (name == "right") return SwipeDirection::Right;
    if (name == "left") return SwipeDirection::Left;
    // SwipeName writes only "up", so a parsed "forward" is printed back as "up".
    if (name == "up" || name == "forward") return SwipeDirection::Forward;
    if (name == "down" || name == "back") return SwipeDirection::Back;
    return std::nullopt;
}

std::string SwipeListText(const std::vector<SwipeDirection>& swipes) {
    std::string text;
    for (SwipeDirection swipe : swipes) {
        // The separator precedes every name but the first: Right, Forward gives "right up".
        if (!text.empty()) text += ' ';
        text += SwipeName(swipe);
    }
    return text;
}

}  // namespace tessary::tools
