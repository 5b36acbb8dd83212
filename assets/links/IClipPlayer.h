#pragma once
// What an audio clip link asks of the sound module: play a clip once or as a loop on a channel.
// The sound module's interface (ISoundManager) derives from it.
#include <string_view>

#include "assets/links/SoundType.h"

namespace vantor::core {

class AudioClipLink;

class IClipPlayer {
public:
    virtual ~IClipPlayer() = default;
    virtual void PlayOnce(AudioClipLink& clip, sound::SoundType type, float volume) = 0;
    virtual void PlayLoop(AudioClipLink& clip, sound::SoundType type, float volume) = 0;
};

}  // namespace vantor::core
