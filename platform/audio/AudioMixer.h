#pragma once
// Our own small mixer: every live source it made (its clip and its one-shots) is resampled to the
// output rate by pitch x clip rate / output rate with linear interpolation, scaled by its volume and
// the master volume, summed, and clamped to -1..1. Mix is what the back ends call: the silent sink on
// the main thread, the device back end from its audio thread; one lock guards the mixer and all of
// its sources. A source lives as long as someone holds it; the mixer only keeps weak references.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioSourceState.h"

namespace platform {

class AudioMixer {
public:
    static constexpr int DefaultRate = 48000;
    static constexpr int DefaultChannels = 2;

    // Bad rates or channel counts are an ArgumentException.
    explicit AudioMixer(int outputRate = DefaultRate, int outputChannels = DefaultChannels);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    std::shared_ptr<AudioSourceState> CreateSource();

    // Writes frames x outputChannels interleaved samples into out (overwriting it) and advances every
    // playing source by that many output frames. A paused mixer writes silence and advances nothing.
    void Mix(float* out, int frames);

    int outputRate() const { return outputRate_; }
    int outputChannels() const { return outputChannels_; }
    float masterVolume() const;
    void SetMasterVolume(float volume);  // clamped into 0..1
    bool paused() const;
    void SetPaused(bool paused);
    // Live sources, and those of them that play.
    int SourceCount() const;
    int PlayingSourceCount() const;

private:
    const int outputRate_;
    const int outputChannels_;
    std::shared_ptr<std::mutex> lock_;
    std::vector<std::weak_ptr<AudioSourceState>> sources_;
    float masterVolume_ = 1;
    bool paused_ = false;
};

}  // namespace platform
