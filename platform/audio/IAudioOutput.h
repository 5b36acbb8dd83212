#pragma once
// Where the mixer's output goes: a device that pulls on its own thread, or a sink that pulls a
// frame's worth of audio at each engine frame.
#include <string>

namespace platform {

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Called once per engine frame with the frame's real time step.
    virtual void Update(float deltaTime) = 0;
    virtual bool IsDevice() const = 0;
    virtual std::string Name() const = 0;
};

}  // namespace platform
