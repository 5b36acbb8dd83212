#pragma once
// The two sound channels (declared with the audio clip link, which names them too), the order in
// which the module creates them, and their names in texts.
#include <string_view>
#include <utility>

#include "assets/links/SoundType.h"
#include "platform/base/Format.h"

namespace vantor::sound {

// Every value in declaration order.
inline constexpr SoundType kSoundTypes[] = {SoundType::SFX, SoundType::Music};

}  // namespace vantor::sound

template <>
struct platform::EnumNames<vantor::sound::SoundType> {
    static constexpr std::pair<vantor::sound::SoundType, std::string_view> names[] = {
        {vantor::sound::SoundType::SFX, "SFX"}, {vantor::sound::SoundType::Music, "Music"}};
};
