#pragma once
// One sound source of the mixer: a clip with volume, pitch, loop and mute, plus any number of
// one-shot sounds laid over it (each at its own volume scale, sharing the source's pitch, volume
// and mute). Sources are made by an AudioMixer and are safe to drive from the main thread while the
// mixer runs on the audio thread: every call takes the mixer's lock.
//
// Sources are 2D: `spatialBlend` and `rolloffMode` are kept for callers that set them but do not
// change the mix.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSourceState {
public:
    static constexpr float MinPitch = 0.0f;
    static constexpr float MaxPitch = 3.0f;
    // One-shots beyond this many on one source drop the oldest.
    static constexpr size_t MaxOneShots = 32;

    explicit AudioSourceState(std::shared_ptr<std::mutex> mixerLock);
    AudioSourceState(const AudioSourceState&) = delete;
    AudioSourceState& operator=(const AudioSourceState&) = delete;

    std::shared_ptr<const AudioClip> clip() const;
    // Setting another clip stops the source's own playback and rewinds it (one-shots go on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const;
    void SetVolume(float volume);  // clamped into 0..1
    float pitch() const;
    void SetPitch(float pitch);  // clamped into MinPitch..MaxPitch; NaN is taken as 1
    bool loop() const;
    void SetLoop(bool loop);
    bool mute() const;
    // A muted source keeps playing and advancing, silently.
    void SetMute(bool mute);
    float spatialBlend() const;
    void SetSpatialBlend(float blend);
    AudioRolloffMode rolloffMode() const;
    void SetRolloffMode(AudioRolloffMode mode);

    // Plays the clip from its start (also when it already plays); nothing without a clip.
    void Play();
    // Plays a clip once over whatever the source plays, at volume x volumeScale. Nothing for no clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot; the clip rewinds.
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip or any one-shot plays and the source is not paused.
    bool isPlaying() const;
    // Playback position of the clip in seconds, and in frames of the clip.
    float time() const;
    void SetTime(float seconds);  // clamped into the clip's length
    int timeSamples() const;

private:
    friend class AudioMixer;
    struct OneShot {
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
    };
    // Called by the mixer with the lock held: adds this source into out and advances it.
    void MixLocked(float* out, int frames, int outChannels, int outRate, float masterVolume);
    bool IsPlayingLocked() const;

    std::shared_ptr<std::mutex> lock_;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;  // in clip frames
    std::vector<OneShot> oneShots_;
};

}  // namespace platform
