#pragma once
// The output of headless runs and tests: at each engine frame it pulls as many frames from the
// mixer as the frame's time covers at the output rate (carrying the fraction over) and keeps the
// last of them in a bounded ring (the window), so that a test can measure what was mixed while a
// long headless run stays small. A test that measures more than the default window asks for the
// window it needs (at construction or with SetWindow).
#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioOutput.h"

namespace platform {

class SilentAudioSink : public IAudioOutput {
public:
    // The frames kept by default: one second at the default rate.
    static constexpr int64_t DefaultWindowFrames = AudioMixer::DefaultRate;

    explicit SilentAudioSink(AudioMixer& mixer, int64_t windowFrames = DefaultWindowFrames);

    void Update(float deltaTime) override;
    bool IsDevice() const override { return false; }
    std::string Name() const override { return "silent"; }

    // Pulls exactly this many frames.
    void Pull(int frames);

    // Keeps the last `frames` frames from now on (what is kept beyond them is dropped, oldest first).
    void SetWindow(int64_t frames);
    int64_t windowFrames() const { return window_; }

    // Interleaved samples of the kept frames, oldest first (outputChannels per frame).
    std::vector<float> samples() const;
    int64_t pulledFrames() const { return pulled_; }
    int64_t keptFrames() const;
    // Largest absolute sample kept.
    float Peak() const;
    // Frames from the first to the last kept frame with a non-zero sample (0 when all is silent).
    int64_t NonSilentFrames() const;
    float NonSilentSeconds() const;
    // Root mean square over the non-silent part, all channels (0 when all is silent).
    float Rms() const;
    // Forgets what was kept (the pulled count goes on).
    void Clear();

private:
    void Keep(const float* data, size_t count);

    AudioMixer& mixer_;
    int64_t window_;
    // The kept samples; once full (window x channels), head_ is the oldest one.
    std::vector<float> ring_;
    size_t head_ = 0;
    std::vector<float> scratch_;
    int64_t pulled_ = 0;
    double carry_ = 0;
};

}  // namespace platform
