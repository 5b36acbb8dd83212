#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/base/Format.h"

namespace vantor::sound {

// The two sound channels. Stored as its number.
enum class SoundType : int32_t { SFX = 0, Music = 1 };

// Every value in declaration order (the order in which channels are created).
inline constexpr SoundType kSoundTypes[] = {SoundType::SFX, SoundType::Music};

}  // namespace vantor::sound

template <>
struct platform::EnumNames<vantor::sound::SoundType> {
    static constexpr std::pair<vantor::sound::SoundType, std::string_view> names[] = {
        {vantor::sound::SoundType::SFX, "SFX"}, {vantor::sound::SoundType::Music, "Music"}};
};
