#pragma once
// The mixer played through the default SDL2 audio device: SDL's audio thread calls the mixer in its
// callback (the mixer's lock guards it). SDL converts the mixer's float output to whatever the device
// wants, so the mixer's rate and channels stay as they were made.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/IAudioOutput.h"

namespace platform {

class SdlAudioDevice : public IAudioOutput {
public:
    // Opens and starts the device; nothing (and the reason in error) when SDL audio cannot open.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Update(float) override {}
    bool IsDevice() const override { return true; }
    // "sdl:<driver>".
    std::string Name() const override;

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, unsigned char* stream, int length);

    AudioMixer& mixer_;
    unsigned int device_ = 0;
    std::string driver_;
};

}  // namespace platform
