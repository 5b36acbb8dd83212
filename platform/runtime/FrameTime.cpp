/*
 * Advances the clocks of one runtime; BeginFrame and EndFrame bracket each frame.
 */
#include "platform/runtime/FrameTime.h"

#include <cmath>

namespace platform {

void FrameTime::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0) || std::isinf(scale)) return;
    timeScale_ = scale;
}

void FrameTime::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || std::isinf(seconds)) return;
    fixedDeltaTime_ = seconds;
}

void FrameTime::BeginFrame(float dt) {
    if (!(dt >= 0) || std::isinf(dt)) dt = 0;
    inFrame_ = true;
    unscaledDeltaTime_ = dt;
    // A dt of 0.02 at scale 0.5 moves game time by 0.01.
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += double(dt);
    time_ += double(deltaTime_);
    if (!realtimeSource_) realtime_ += double(dt);
}

void FrameTime::EndFrame() {
    ++frameCount_;
    inFrame_ = false;
    inFixedStep_ = false;
}

}  // namespace platform
