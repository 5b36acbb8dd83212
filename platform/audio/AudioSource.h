#pragma once
// The audio source component: a sound source of the audio system on a scene object. It forwards to
// an AudioSourceState of its system's mixer (AudioSystem::Main() unless given another one).
// With `playOnAwake` the clip starts whenever the component is enabled; disabling or destroying the
// component stops it. Playing a source that is not active and enabled is refused with the warning
// "Can not play a disabled audio source". On awaking it attaches its system to the current runtime
// (AudioSystem::EnsureAttached); the system must outlive its sources (Main() does).
#include <memory>

#include "platform/audio/AudioSourceState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSource : public Component {
public:
    FramePhase FramePhasesUsed() const override { return FramePhase::None; }
    AudioSource();
    explicit AudioSource(AudioSystem& system);

    bool playOnAwake = true;

    std::shared_ptr<const AudioClip> clip() const { return state_->clip(); }
    void SetClip(std::shared_ptr<const AudioClip> clip) { state_->SetClip(std::move(clip)); }
    float volume() const { return state_->volume(); }
    void SetVolume(float volume) { state_->SetVolume(volume); }
    float pitch() const { return state_->pitch(); }
    void SetPitch(float pitch) { state_->SetPitch(pitch); }
    bool loop() const { return state_->loop(); }
    void SetLoop(bool loop) { state_->SetLoop(loop); }
    bool mute() const { return state_->mute(); }
    void SetMute(bool mute) { state_->SetMute(mute); }
    float spatialBlend() const { return state_->spatialBlend(); }
    void SetSpatialBlend(float blend) { state_->SetSpatialBlend(blend); }
    AudioRolloffMode rolloffMode() const { return state_->rolloffMode(); }
    void SetRolloffMode(AudioRolloffMode mode) { state_->SetRolloffMode(mode); }

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Stop() { state_->Stop(); }
    void Pause() { state_->Pause(); }
    void UnPause() { state_->UnPause(); }
    bool isPlaying() const { return state_->isPlaying(); }
    float time() const { return state_->time(); }
    void SetTime(float seconds) { state_->SetTime(seconds); }

    const std::shared_ptr<AudioSourceState>& state() const { return state_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay() const;
    AudioSystem* system_;
    std::shared_ptr<AudioSourceState> state_;
};

}  // namespace platform
