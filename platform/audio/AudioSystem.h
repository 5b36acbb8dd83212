#pragma once
// The game's audio: one mixer and the output it plays into. The output is the SDL audio device
// where one opens, else the silent sink (headless runs, CI, tests). The frame loop calls Update once
// per frame; the silent sink pulls that frame's audio then, a device pulls on its own.
//
// Main() is the process-wide instance used by the audio components; it starts silent. A desktop
// run calls Main().SetOutput(AudioOutputMode::Auto) once at start-up. The first audio component of a
// runtime attaches Main() to it (AttachTo), so the frame loop drives the silent sink.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioOutput.h"
#include "platform/audio/SilentAudioSink.h"

namespace platform {

class Runtime;

enum class AudioOutputMode { Silent = 0, Device = 1, Auto = 2 };

class AudioSystem {
public:
    explicit AudioSystem(AudioOutputMode mode = AudioOutputMode::Silent, int outputRate = AudioMixer::DefaultRate,
                         int outputChannels = AudioMixer::DefaultChannels);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Main();

    // Switches the output; sources and what they play are kept. Device and Auto fall back to the
    // silent sink (with a warning) when no device opens. Returns whether a device plays now.
    bool SetOutput(AudioOutputMode mode);
    bool usesDevice() const;
    std::string outputName() const;

    AudioMixer& mixer() { return mixer_; }
    std::shared_ptr<AudioSourceState> CreateSource() { return mixer_.CreateSource(); }
    // The silent sink while it is the output, else nothing.
    SilentAudioSink* silentSink();

    void Update(float deltaTime);
    // Drives this system from a runtime's frame loop: Update with the frame's real (unscaled) time
    // in the late step, and the mixer paused while the application is paused. Attaching to another
    // runtime leaves the earlier one; the attachment ends by itself when either side is destroyed.
    void AttachTo(Runtime& runtime);
    // Attaches to the current runtime unless already attached to it (audio components call it).
    void EnsureAttached();
    Runtime* attachedRuntime() const { return *attached_; }

private:
    AudioMixer mixer_;
    std::unique_ptr<IAudioOutput> output_;
    // The runtime that drives this system; shared with the runtime's callbacks, which clear it when
    // they are destroyed with their runtime and do nothing once this system is gone.
    std::shared_ptr<Runtime*> attached_ = std::make_shared<Runtime*>(nullptr);
};

}  // namespace platform
