#pragma once
// A decoded sound: interleaved float samples in -1..1 with a channel count and a sample rate.
// Clips are immutable once made, so the mixer may read them from the audio thread while the game
// holds and shares them. Files are read as RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits and IEEE
// float of 32 or 64 bits, 1 to 8 channels (also the extensible header with either sub-format).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    static constexpr int MaxChannels = 8;
    static constexpr int MaxFrequency = 384000;

    // A clip of the given samples (interleaved, whole frames). Bad shapes are an ArgumentException.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved);
    // Reads a WAV file; the clip is named after the file without its extension. A missing or
    // unreadable file is an IoException, a malformed one a FormatException.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::span<const uint8_t> bytes);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames per channel.
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    float Sample(int frame, int channel) const { return data_[static_cast<size_t>(frame) * channels_ + channel]; }

    // "<name> (AudioClip)", the text form in log messages.
    std::string ToString() const;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
        : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {}

    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace platform
