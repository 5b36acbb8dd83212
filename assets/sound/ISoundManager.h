#pragma once
// The sound module's service: one-shot and looping sounds named by audio clip links on the SFX and
// Music channels, mute switches per channel, and the device's vibration.
#include <string_view>

#include "assets/links/AudioClipLink.h"
#include "assets/links/IClipPlayer.h"
#include "assets/sound/SoundType.h"
#include "kernel/modules/IModule.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::sound {

class ISoundManager : public virtual vantor::core::IModule, public vantor::core::IClipPlayer {
public:
    static constexpr std::string_view kTypeName = "Vantor.Sound.ISoundManager";
    static constexpr std::string_view kModuleName = "Vantor.Sound";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<ISoundManager>& record);

    using AudioClipLink = vantor::core::AudioClipLink;

    // Loads the clip (at once when it is loaded) and plays it once on the channel's one-shot
    // source; a clip already started in this frame is skipped, and so is no clip.
    void PlayOnce(AudioClipLink& clip, SoundType type, float volumeScale = 1.0f) override = 0;
    // Loads the clip and loops it on a free pooled source of the channel.
    void PlayLoop(AudioClipLink& clip, SoundType type, float volumeScale = 1.0f) override = 0;
    virtual void StopLoop(AudioClipLink& clip, SoundType type) = 0;
    // Mutes or unmutes every source of the channel (sounds go on, silent) and records the switch.
    virtual void SetMuted(bool muted, SoundType type) = 0;
    // Music, then SFX.
    virtual void SetMutedAll(bool muted) = 0;
    virtual bool IsMuted(SoundType type) = 0;
    // SFX and Music both muted.
    virtual bool IsMutedAll() = 0;
    // As PlayOnce on SFX, then sets the one-shot source's pitch (which also bends whatever that
    // source still plays, until the next PlayOnce on the channel sets it back to 1).
    virtual void PlayOncePitched(AudioClipLink& clipLink, float pitch, float volumeScale = 1.0f) = 0;
    // One short vibration when vibration is enabled.
    virtual void Vibrate() = 0;
    virtual bool IsVibrationEnabled() = 0;
    virtual void SetVibrationEnabled(bool enabled) = 0;
};

}  // namespace vantor::sound
