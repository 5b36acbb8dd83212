/*
 * Component front end that lets Play and PlayOneShot through only while it is active and enabled,
 * and stops its state when disabled or destroyed.
 */
#include "platform/audio/AudioSource.h"

#include "platform/base/Log.h"

namespace platform {

AudioSource::AudioSource() : AudioSource(AudioSystem::Main()) {}

AudioSource::AudioSource(AudioSystem& system) : system_(&system), state_(system.CreateSource()) {}

void AudioSource::Awake() { system_->EnsureAttached(); }

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (CanPlay()) state_->Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (CanPlay()) state_->PlayOneShot(std::move(clip), volumeScale);
}

void AudioSource::OnEnable() {
    // Goes straight to the state, without CanPlay's check and warning; a source with no clip stays
    // idle.
    if (playOnAwake && state_->clip()) state_->Play();
}

void AudioSource::OnDisable() { state_->Stop(); }

void AudioSource::OnDestroy() { state_->Stop(); }

}  // namespace platform
