#pragma once
// Drawing of one frame, registered by the presentation layer (Runtime::SetRenderer). Without one,
// frames are simply not drawn.
namespace platform {

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Called once per frame, after the late updates and before the end-of-frame routines.
    virtual void Render() = 0;
};

}  // namespace platform
