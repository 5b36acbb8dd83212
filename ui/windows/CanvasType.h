#pragma once
// The three window layers, each with its own root canvas and stack.
#include <cstdint>
#include <string>

namespace vantor::core {

enum class CanvasType : int32_t { HUD = 0, Window = 1, Overlay = 2 };

inline constexpr int kCanvasTypeCount = 3;

inline std::string CanvasTypeName(CanvasType type) {
    switch (type) {
        case CanvasType::HUD: return "HUD";
        case CanvasType::Window: return "Window";
        case CanvasType::Overlay: return "Overlay";
    }
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace vantor::core
