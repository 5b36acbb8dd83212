#pragma once
// The per-frame phases a component can take part in, as flags (Component::FramePhasesUsed).
#include <cstdint>

namespace platform {

enum class FramePhase : std::uint8_t { None = 0, FixedUpdate = 1, Update = 2, LateUpdate = 4, All = 7 };

constexpr FramePhase operator|(FramePhase a, FramePhase b) { return FramePhase(std::uint8_t(a) | std::uint8_t(b)); }
// True when `set` holds `phase`.
constexpr bool Includes(FramePhase set, FramePhase phase) { return (std::uint8_t(set) & std::uint8_t(phase)) != 0; }

}  // namespace platform
