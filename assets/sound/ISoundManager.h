#pragma once
// The sound module's service: one-shot and looping sounds on the SFX and Music channels, mute
// switches per channel, and the device's vibration.
#include <memory>
#include <string_view>

#include "assets/sound/SoundType.h"
#include "kernel/IModule.h"
#include "platform/audio/AudioClip.h"

namespace vantor::sound {

class ISoundManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Sound.ISoundManager";
    static constexpr std::string_view kModuleName = "Vantor.Sound";

    using Clip = std::shared_ptr<const platform::AudioClip>;

    // Plays the clip once on the channel's one-shot source; a clip already started in this frame is
    // skipped, and so is no clip.
    virtual void PlayOnce(const Clip& clip, SoundType type, float volumeScale = 1.0f) = 0;
    // Loops the clip on a free pooled source of the channel.
    virtual void PlayLoop(const Clip& clip, SoundType type, float volumeScale = 1.0f) = 0;
    virtual void StopLoop(const Clip& clip, SoundType type) = 0;
    // Mutes or unmutes every source of the channel (sounds go on, silent) and records the switch.
    virtual void SetMuted(bool muted, SoundType type) = 0;
    // Music, then SFX.
    virtual void SetMutedAll(bool muted) = 0;
    virtual bool IsMuted(SoundType type) = 0;
    // SFX and Music both muted.
    virtual bool IsMutedAll() = 0;
    // As PlayOnce on SFX, then sets the one-shot source's pitch (which also bends whatever that
    // source still plays, until the next PlayOnce on the channel sets it back to 1).
    virtual void PlayOncePitched(const Clip& clip, float pitch, float volumeScale = 1.0f) = 0;
    // One short vibration when vibration is enabled.
    virtual void Vibrate() = 0;
    virtual bool IsVibrationEnabled() = 0;
    virtual void SetVibrationEnabled(bool enabled) = 0;
};

}  // namespace vantor::sound
