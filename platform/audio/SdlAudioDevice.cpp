/*
 * Lets SDL pull audio from the mixer. Open starts the audio subsystem, opens a device with the
 * mixer's rate and channel count, and unpauses it; from then on Callback turns each byte request
 * into whole frames for Mix. The mixer is held by reference and must outlive the device.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(AudioMixer& mixer, std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<SdlAudioDevice> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError());
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer.outputChannels());
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    // The callback gets this raw pointer; moving the unique_ptr to the caller leaves the object's
    // address unchanged.
    want.userdata = device.get();
    SDL_AudioSpec have;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // Copied before the subsystem shuts down, which may change SDL's error text.
        std::string reason = SDL_GetError();
        // Needed here because the destructor releases the subsystem only when a device id was
        // stored.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    device->device_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->driver_ = driver ? driver : "";
    // SDL opens devices paused; callbacks start here, once the fields are set.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to end
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::string SdlAudioDevice::Name() const { return "sdl:" + driver_; }

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * device->mixer_.outputChannels();
    // Stereo frames take 8 bytes, so a request of 8192 bytes is 1024 frames.
    const int frames = length / frameBytes;
    // The stream is only byte-aligned by contract; mix into an aligned buffer when it is not.
    if (reinterpret_cast<uintptr_t>(stream) % alignof(float) == 0) {
        device->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    } else {
        std::vector<float> buffer(static_cast<size_t>(frames) * device->mixer_.outputChannels());
        device->mixer_.Mix(buffer.data(), frames);
        std::memcpy(stream, buffer.data(), buffer.size() * sizeof(float));
    }
    // Bytes short of a whole frame are zeroed so no stale data is played.
    if (int rest = length - frames * frameBytes; rest > 0) std::memset(stream + frames * frameBytes, 0, rest);
}

}  // namespace platform
