/*
 * Owns the mixer and swaps the output that pulls from it. SetOutput tries the SDL device for any
 * mode but Silent and otherwise installs the silent sink. AttachTo registers a frame hook and a
 * pause callback with a runtime; both check a shared slot naming the current runtime before
 * touching the system.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/SdlAudioDevice.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/runtime/Runtime.h"

namespace platform {

AudioSystem::AudioSystem(AudioOutputMode mode, int outputRate, int outputChannels)
    : mixer_(outputRate, outputChannels) {
    SetOutput(mode);
}

// The output refers to the mixer, so it must go first.
AudioSystem::~AudioSystem() { output_.reset(); }

AudioSystem& AudioSystem::Main() {
    static AudioSystem instance;
    return instance;
}

bool AudioSystem::SetOutput(AudioOutputMode mode) {
    output_.reset();  // a device stops pulling before another output starts
    if (mode != AudioOutputMode::Silent) {
        std::string error;
        if (auto device = SdlAudioDevice::Open(mixer_, &error)) {
            output_ = std::move(device);
            Log::Info(Format("Audio plays through {0}", output_->Name()));
            return true;
        }
        Log::Warning(Format("No audio device ({0}); audio is mixed silently", error));
    }
    output_ = std::make_unique<SilentAudioSink>(mixer_);
    return false;
}

bool AudioSystem::usesDevice() const { return output_ && output_->IsDevice(); }

std::string AudioSystem::outputName() const { return output_ ? output_->Name() : std::string(); }

SilentAudioSink* AudioSystem::silentSink() {
    // The cast holds because SetOutput installs only two kinds of output, and the SDL one reports
    // itself as a device.
    return usesDevice() ? nullptr : static_cast<SilentAudioSink*>(output_.get());
}

void AudioSystem::Update(float deltaTime) {
    if (output_) output_->Update(deltaTime);
}

namespace {

// Lives inside the runtime's callbacks: when they go, the system is no longer attached to it.
struct Attachment {
    std::weak_ptr<Runtime*> slot;
    Runtime* runtime;
    ~Attachment() {
        // Clears the slot only if it still names this runtime: after a move from A to B, A's end
        // must leave B attached.
        if (auto s = slot.lock(); s && *s == runtime) *s = nullptr;
    }
};

}  // namespace

void AudioSystem::AttachTo(Runtime& runtime) {
    // A repeated call must not register the callbacks twice.
    if (*attached_ == &runtime) return;
    *attached_ = &runtime;
    // Built in place: a copy (it has no move) would detach the system as the copy goes.
    auto attachment = std::shared_ptr<Attachment>(new Attachment{attached_, &runtime});
    AudioSystem* self = this;
    runtime.AddHook(FrameSlot::Audio, [attachment, self] {
        auto s = attachment->slot.lock();
        // The slot dies with the system, so a failed lock means self must not be used.
        if (s && *s == attachment->runtime) self->Update(attachment->runtime->time().unscaledDeltaTime());
    });
    runtime.application().onPause.Subscribe([attachment, self](bool paused) {
        auto s = attachment->slot.lock();
        if (s && *s == attachment->runtime) self->mixer_.SetPaused(paused);
    });
}

void AudioSystem::EnsureAttached() {
    if (Runtime* current = Runtime::Current()) AttachTo(*current);
}

}  // namespace platform
