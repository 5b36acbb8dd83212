#pragma once
// The output of headless runs and tests: at each engine frame it pulls as many frames from the
// mixer as the frame's time covers at the output rate (carrying the fraction over) and keeps them,
// up to a cap, so that a test can measure what was mixed.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioOutput.h"

namespace platform {

class SilentAudioSink : public IAudioOutput {
public:
    // Kept frames beyond the cap are counted but not kept. 60 s at the default rate by default.
    static constexpr int64_t DefaultMaxKeptFrames = int64_t{60} * AudioMixer::DefaultRate;

    explicit SilentAudioSink(AudioMixer& mixer, int64_t maxKeptFrames = DefaultMaxKeptFrames);

    void Update(float deltaTime) override;
    bool IsDevice() const override { return false; }
    std::string Name() const override { return "silent"; }

    // Pulls exactly this many frames.
    void Pull(int frames);

    // Interleaved samples kept so far (outputChannels per frame).
    const std::vector<float>& samples() const { return kept_; }
    int64_t pulledFrames() const { return pulled_; }
    int64_t keptFrames() const;
    // Largest absolute sample kept.
    float Peak() const;
    // Frames from the first to the last frame with a non-zero sample (0 when all is silent).
    int64_t NonSilentFrames() const;
    float NonSilentSeconds() const;
    // Root mean square over the non-silent part, all channels (0 when all is silent).
    float Rms() const;
    // Forgets what was kept (the pulled count goes on).
    void Clear();

private:
    AudioMixer& mixer_;
    int64_t maxKeptFrames_;
    std::vector<float> kept_;
    std::vector<float> scratch_;
    int64_t pulled_ = 0;
    double carry_ = 0;
};

}  // namespace platform
