/*
 * Holds one source's playback state and renders it. The public methods each take the shared mutex,
 * so a change lands between two mixes and never inside one. The mixer calls MixLocked with that
 * mutex held; it runs the main clip and then each one-shot through MixVoice, which adds samples to
 * the buffer and moves the voice's position. Positions are fractional frames of the clip, not
 * output frames, so clips of different rates can share one buffer.
 */
#include "platform/audio/AudioSourceState.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {
namespace {

// Adds one voice into out with linear interpolation between clip frames. Returns false once a
// non-looping voice has run past its last frame.
bool MixVoice(const AudioClip& clip, double& position, double step, float gain, bool loop, float* out, int frames,
              int outChannels) {
    const int clipFrames = clip.samples();
    // An empty clip ends at once, even when looping; otherwise the wrap below would call fmod with
    // an end of 0.
    if (clipFrames == 0) return false;
    const int clipChannels = clip.channels();
    const double end = static_cast<double>(clipFrames);
    const float* data = clip.data().data();
    for (int f = 0; f < frames; ++f) {
        if (position >= end) {
            if (!loop) return false;
            // Keeps the overshoot so loops stay in step: with 100 frames, position 102.5 wraps to
            // 2.5, not 0.
            position = std::fmod(position, end);
        }
        int i0 = static_cast<int>(position);
        int i1 = i0 + 1;
        // The last frame has no successor: a loop blends into frame 0, a single pass holds the
        // last frame instead of reading past the data.
        if (i1 >= clipFrames) i1 = loop ? 0 : i0;
        float frac = static_cast<float>(position - i0);
        const float* a = data + static_cast<size_t>(i0) * clipChannels;
        const float* b = data + static_cast<size_t>(i1) * clipChannels;
        float* o = out + static_cast<size_t>(f) * outChannels;
        // Mono output averages all clip channels. Otherwise output channels cycle through the
        // clip's: a mono clip fills both stereo sides, while a six-channel clip in stereo gives
        // only its first two.
        if (outChannels == 1 && clipChannels > 1) {
            float sa = 0, sb = 0;
            for (int c = 0; c < clipChannels; ++c) {
                sa += a[c];
                sb += b[c];
            }
            sa /= clipChannels;
            sb /= clipChannels;
            o[0] += gain * (sa + (sb - sa) * frac);
        } else {
            for (int c = 0; c < outChannels; ++c) {
                int src = c % clipChannels;
                // At position 2.25, with 0.4 in frame 2 and 0.8 in frame 3, this adds gain x 0.5.
                o[c] += gain * (a[src] + (b[src] - a[src]) * frac);
            }
        }
        position += step;
    }
    // Reports the end in the same call that reaches it, so the source stops counting as playing
    // without waiting for another mix.
    if (!loop && position >= end) return false;
    return true;
}

}  // namespace

AudioSourceState::AudioSourceState(std::shared_ptr<std::mutex> mixerLock) : lock_(std::move(mixerLock)) {
    // Every method locks without a null check, so a source given no mutex gets its own.
    if (!lock_) lock_ = std::make_shared<std::mutex>();
}

std::shared_ptr<const AudioClip> AudioSourceState::clip() const {
    std::lock_guard guard(*lock_);
    return clip_;
}

void AudioSourceState::SetClip(std::shared_ptr<const AudioClip> clip) {
    std::lock_guard guard(*lock_);
    // Setting the same clip again must not interrupt or rewind it.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
}

float AudioSourceState::volume() const {
    std::lock_guard guard(*lock_);
    return volume_;
}

void AudioSourceState::SetVolume(float volume) {
    std::lock_guard guard(*lock_);
    volume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

float AudioSourceState::pitch() const {
    std::lock_guard guard(*lock_);
    return pitch_;
}

void AudioSourceState::SetPitch(float pitch) {
    std::lock_guard guard(*lock_);
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, MinPitch, MaxPitch);
}

bool AudioSourceState::loop() const {
    std::lock_guard guard(*lock_);
    return loop_;
}

void AudioSourceState::SetLoop(bool loop) {
    std::lock_guard guard(*lock_);
    loop_ = loop;
}

bool AudioSourceState::mute() const {
    std::lock_guard guard(*lock_);
    return mute_;
}

void AudioSourceState::SetMute(bool mute) {
    std::lock_guard guard(*lock_);
    mute_ = mute;
}

float AudioSourceState::spatialBlend() const {
    std::lock_guard guard(*lock_);
    return spatialBlend_;
}

void AudioSourceState::SetSpatialBlend(float blend) {
    std::lock_guard guard(*lock_);
    spatialBlend_ = std::isnan(blend) ? 0.0f : Mathf::Clamp01(blend);
}

AudioRolloffMode AudioSourceState::rolloffMode() const {
    std::lock_guard guard(*lock_);
    return rolloffMode_;
}

void AudioSourceState::SetRolloffMode(AudioRolloffMode mode) {
    std::lock_guard guard(*lock_);
    rolloffMode_ = mode;
}

void AudioSourceState::Play() {
    std::lock_guard guard(*lock_);
    if (!clip_) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
}

void AudioSourceState::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    std::lock_guard guard(*lock_);
    if (!clip) return;
    // New shots are appended, so the front one is the oldest.
    if (oneShots_.size() >= MaxOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({std::move(clip), 0.0, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale)});
    // One pause flag covers the whole source, so a one-shot also resumes a paused clip.
    paused_ = false;
}

void AudioSourceState::Stop() {
    std::lock_guard guard(*lock_);
    playing_ = false;
    paused_ = false;
    position_ = 0;
    oneShots_.clear();
}

void AudioSourceState::Pause() {
    std::lock_guard guard(*lock_);
    paused_ = true;
}

void AudioSourceState::UnPause() {
    std::lock_guard guard(*lock_);
    paused_ = false;
}

bool AudioSourceState::isPlaying() const {
    std::lock_guard guard(*lock_);
    return IsPlayingLocked();
}

// Takes no lock itself; the caller must hold it.
bool AudioSourceState::IsPlayingLocked() const { return !paused_ && (playing_ || !oneShots_.empty()); }

float AudioSourceState::time() const {
    std::lock_guard guard(*lock_);
    if (!clip_) return 0.0f;
    return static_cast<float>(position_ / clip_->frequency());
}

void AudioSourceState::SetTime(float seconds) {
    std::lock_guard guard(*lock_);
    if (!clip_ || std::isnan(seconds)) return;
    double frames = static_cast<double>(seconds) * clip_->frequency();
    // The end itself is allowed: from there a single pass finishes at the next mix and a loop
    // wraps to the start.
    position_ = std::clamp(frames, 0.0, static_cast<double>(clip_->samples()));
}

int AudioSourceState::timeSamples() const {
    std::lock_guard guard(*lock_);
    return static_cast<int>(position_);
}

void AudioSourceState::MixLocked(float* out, int frames, int outChannels, int outRate, float masterVolume) {
    if (paused_) return;
    // Muting zeroes the gain rather than returning early, so positions still advance.
    float gain = mute_ ? 0.0f : volume_ * masterVolume;
    if (playing_ && clip_) {
        // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz steps 0.91875.
        // Pitch 0 steps 0 and holds its position.
        double step = static_cast<double>(pitch_) * clip_->frequency() / outRate;
        if (!MixVoice(*clip_, position_, step, gain, loop_, out, frames, outChannels)) {
            playing_ = false;
            position_ = 0;
        }
    } else {
        playing_ = false;
    }
    for (auto& shot : oneShots_) {
        double step = static_cast<double>(pitch_) * shot.clip->frequency() / outRate;
        // A finished shot is only marked, by dropping its clip; erasing it here would invalidate
        // the loop's iterators.
        if (!MixVoice(*shot.clip, shot.position, step, gain * shot.volumeScale, false, out, frames, outChannels))
            shot.clip.reset();
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return !shot.clip; });
}

}  // namespace platform
