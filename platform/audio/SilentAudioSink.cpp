/*
 * Turns elapsed time into mixer pulls and stores the result in a ring of interleaved floats.
 * Update works out a frame count and hands it to Pull, which mixes into scratch_ and passes that
 * to Keep, where samples enter the ring. Measurements read the ring directly when order does not
 * matter, or through samples() when it does. head_ stays 0 while the ring is still filling, so the
 * same unrolling works for a partly filled ring.
 */
#include "platform/audio/SilentAudioSink.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// A window is at most ten minutes of audio at any rate the mixer takes (a test asking for "all of
// it" must not overflow the sample count).
constexpr int64_t MaxWindowFrames = int64_t{600} * 384000;
}  // namespace

SilentAudioSink::SilentAudioSink(AudioMixer& mixer, int64_t windowFrames)
    : mixer_(mixer), window_(std::clamp<int64_t>(windowFrames, 0, MaxWindowFrames)) {}

void SilentAudioSink::Update(float deltaTime) {
    // The negated comparison also rejects NaN, which a plain deltaTime <= 0 would let through;
    // infinity needs the second test.
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return;
    double wanted = carry_ + static_cast<double>(deltaTime) * mixer_.outputRate();
    // A single frame never pulls more than ten seconds (a stalled process must not allocate without bound).
    wanted = std::min(wanted, 10.0 * mixer_.outputRate());
    // At 44100 Hz and 1/16 s, wanted is 2756.25: three updates pull 2756 frames and the fourth
    // pulls 2757, once the carried quarters add up to one. Time cut off by the limit above is
    // dropped, not carried.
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
    Keep(scratch_.data(), scratch_.size());
}

void SilentAudioSink::Keep(const float* data, size_t count) {
    const size_t capacity = static_cast<size_t>(window_) * static_cast<size_t>(mixer_.outputChannels());
    if (capacity == 0) return;
    if (count >= capacity) {
        // Only the newest window's worth survives.
        ring_.assign(data + (count - capacity), data + count);
        head_ = 0;
        return;
    }
    // The ring's storage is taken once (not grown by doubling in the middle of a frame), unless a
    // test asked for a very large window.
    if (ring_.capacity() < capacity && capacity <= (size_t{1} << 22)) ring_.reserve(capacity);
    // Free space is filled first, then the oldest samples are overwritten. With capacity 8, 6
    // samples held and 5 arriving, 2 are appended and 3 replace indexes 0 to 2, leaving head_ at
    // 3.
    const size_t direct = std::min(capacity - ring_.size(), count);
    ring_.insert(ring_.end(), data, data + direct);
    data += direct;
    count -= direct;
    while (count > 0) {
        const size_t run = std::min(count, capacity - head_);
        std::copy(data, data + run, ring_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = (head_ + run) % capacity;
        data += run;
        count -= run;
    }
}

void SilentAudioSink::SetWindow(int64_t frames) {
    // The copy must be taken before window_ and the ring change. Keep then applies the new
    // capacity and trims the oldest samples; with a window of 0 it stores nothing.
    std::vector<float> kept = samples();
    window_ = std::clamp<int64_t>(frames, 0, MaxWindowFrames);
    ring_.clear();
    ring_.shrink_to_fit();
    head_ = 0;
    Keep(kept.data(), kept.size());
}

std::vector<float> SilentAudioSink::samples() const {
    std::vector<float> out;
    out.reserve(ring_.size());
    out.insert(out.end(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
    out.insert(out.end(), ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_));
    return out;
}

int64_t SilentAudioSink::keptFrames() const {
    return static_cast<int64_t>(ring_.size()) / mixer_.outputChannels();
}

float SilentAudioSink::Peak() const {
    float peak = 0;
    for (float s : ring_) peak = std::max(peak, std::fabs(s));
    return peak;
}

int64_t SilentAudioSink::NonSilentFrames() const {
    const std::vector<float> kept = samples();
    auto first = std::find_if(kept.begin(), kept.end(), [](float s) { return s != 0.0f; });
    if (first == kept.end()) return 0;
    auto last = std::find_if(kept.rbegin(), kept.rend(), [](float s) { return s != 0.0f; });
    const int channels = mixer_.outputChannels();
    int64_t firstFrame = (first - kept.begin()) / channels;
    // Converts the reverse iterator to a forward index, then to a frame. In stereo, non-zero
    // samples at 3 and 8 lie in frames 1 and 4, giving 4 frames.
    int64_t lastFrame = (kept.rend() - last - 1) / channels;
    return lastFrame - firstFrame + 1;
}

float SilentAudioSink::NonSilentSeconds() const {
    return static_cast<float>(static_cast<double>(NonSilentFrames()) / mixer_.outputRate());
}

float SilentAudioSink::Rms() const {
    const std::vector<float> kept = samples();
    auto first = std::find_if(kept.begin(), kept.end(), [](float s) { return s != 0.0f; });
    if (first == kept.end()) return 0;
    const int channels = mixer_.outputChannels();
    auto last = std::find_if(kept.rbegin(), kept.rend(), [](float s) { return s != 0.0f; });
    // The span is widened to whole frames, so zeros within it count in the mean: stereo samples 3
    // and 8 give the range 2 to 10. It holds at least one frame, so the division below is never by
    // zero.
    size_t begin = static_cast<size_t>((first - kept.begin()) / channels) * channels;
    size_t end = (static_cast<size_t>((kept.rend() - last - 1) / channels) + 1) * channels;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(kept[i]) * kept[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(end - begin)));
}

void SilentAudioSink::Clear() {
    ring_.clear();
    // Must go back to 0 with the ring, or samples() would step past the end of an empty vector.
    head_ = 0;
}

}  // namespace platform
