#include "platform/audio/SilentAudioSink.h"

#include <algorithm>
#include <cmath>

namespace platform {

SilentAudioSink::SilentAudioSink(AudioMixer& mixer, int64_t maxKeptFrames)
    : mixer_(mixer), maxKeptFrames_(std::max<int64_t>(0, maxKeptFrames)) {}

void SilentAudioSink::Update(float deltaTime) {
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return;
    double wanted = carry_ + static_cast<double>(deltaTime) * mixer_.outputRate();
    // A single frame never pulls more than ten seconds (a stalled process must not allocate without bound).
    wanted = std::min(wanted, 10.0 * mixer_.outputRate());
    int frames = static_cast<int>(std::floor(wanted));
    carry_ = wanted - frames;
    Pull(frames);
}

void SilentAudioSink::Pull(int frames) {
    if (frames <= 0) return;
    const int channels = mixer_.outputChannels();
    scratch_.resize(static_cast<size_t>(frames) * channels);
    mixer_.Mix(scratch_.data(), frames);
    pulled_ += frames;
    int64_t room = maxKeptFrames_ - keptFrames();
    int64_t keep = std::clamp<int64_t>(room, 0, frames);
    kept_.insert(kept_.end(), scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(keep * channels));
}

int64_t SilentAudioSink::keptFrames() const {
    return static_cast<int64_t>(kept_.size()) / mixer_.outputChannels();
}

float SilentAudioSink::Peak() const {
    float peak = 0;
    for (float s : kept_) peak = std::max(peak, std::fabs(s));
    return peak;
}

int64_t SilentAudioSink::NonSilentFrames() const {
    auto first = std::find_if(kept_.begin(), kept_.end(), [](float s) { return s != 0.0f; });
    if (first == kept_.end()) return 0;
    auto last = std::find_if(kept_.rbegin(), kept_.rend(), [](float s) { return s != 0.0f; });
    const int channels = mixer_.outputChannels();
    int64_t firstFrame = (first - kept_.begin()) / channels;
    int64_t lastFrame = (kept_.rend() - last - 1) / channels;
    return lastFrame - firstFrame + 1;
}

float SilentAudioSink::NonSilentSeconds() const {
    return static_cast<float>(static_cast<double>(NonSilentFrames()) / mixer_.outputRate());
}

float SilentAudioSink::Rms() const {
    auto first = std::find_if(kept_.begin(), kept_.end(), [](float s) { return s != 0.0f; });
    if (first == kept_.end()) return 0;
    const int channels = mixer_.outputChannels();
    auto last = std::find_if(kept_.rbegin(), kept_.rend(), [](float s) { return s != 0.0f; });
    size_t begin = static_cast<size_t>((first - kept_.begin()) / channels) * channels;
    size_t end = (static_cast<size_t>((kept_.rend() - last - 1) / channels) + 1) * channels;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(kept_[i]) * kept_[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

void SilentAudioSink::Clear() { kept_.clear(); }

}  // namespace platform
