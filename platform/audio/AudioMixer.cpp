/*
 * Sums live sources into one interleaved float buffer. CreateSource hands out shared sources and
 * keeps weak references, and every source shares the mixer's mutex, so one lock covers the mixer's
 * settings and all source state. An output calls Mix, which zeroes the buffer, lets each source
 * add itself through MixLocked, then clamps the total. The mutex is not recursive, so code already
 * holding it must use the sources' Locked methods.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/math/Mathf.h"

namespace platform {

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : outputRate_(outputRate), outputChannels_(outputChannels), lock_(std::make_shared<std::mutex>()) {
    // A rate of at least 1 matters later, as MixLocked divides by it.
    if (outputRate < 1 || outputRate > AudioClip::MaxFrequency)
        throw ArgumentException(Format("Audio output rate {0} is not in 1..{1}", outputRate, AudioClip::MaxFrequency));
    if (outputChannels < 1 || outputChannels > AudioClip::MaxChannels)
        throw ArgumentException(
            Format("Audio output channel count {0} is not in 1..{1}", outputChannels, AudioClip::MaxChannels));
}

std::shared_ptr<AudioSourceState> AudioMixer::CreateSource() {
    auto source = std::make_shared<AudioSourceState>(lock_);
    std::lock_guard guard(*lock_);
    std::erase_if(sources_, [](const auto& weak) { return weak.expired(); });
    sources_.push_back(source);
    return source;
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(outputChannels_);
    std::fill(out, out + count, 0.0f);
    // Declared outside the locked block so these strong references outlive the guard and keep each
    // source alive while it mixes.
    std::vector<std::shared_ptr<AudioSourceState>> live;
    {
        std::lock_guard guard(*lock_);
        if (paused_) return;
        live.reserve(sources_.size());
        for (const auto& weak : sources_)
            if (auto source = weak.lock()) live.push_back(std::move(source));
        for (const auto& source : live) source->MixLocked(out, frames, outputChannels_, outputRate_, masterVolume_);
    }
    // The last reference to a source may be dropped here, outside the lock.
    live.clear();
    // Sources add up without a limit: two at 0.8 give 1.6, which becomes 1.0 here.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
    std::lock_guard guard(*lock_);
    return masterVolume_;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard guard(*lock_);
    masterVolume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

bool AudioMixer::paused() const {
    std::lock_guard guard(*lock_);
    return paused_;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard guard(*lock_);
    paused_ = paused;
}

int AudioMixer::SourceCount() const {
    std::lock_guard guard(*lock_);
    int n = 0;
    // Expired entries stay in the list until the next CreateSource, so its size alone would
    // overcount.
    for (const auto& weak : sources_) n += weak.expired() ? 0 : 1;
    return n;
}

int AudioMixer::PlayingSourceCount() const {
    std::lock_guard guard(*lock_);
    int n = 0;
    for (const auto& weak : sources_)
        if (auto source = weak.lock(); source && source->IsPlayingLocked()) ++n;
    return n;
}

}  // namespace platform
