#pragma once
// The engine's Time, read from the current runtime (all zero, scale 1, fixed step 0.02 when no
// runtime is current). See FrameTime for the rules.
#include <cstdint>

namespace platform {

class FrameTime;

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static double timeAsDouble();

private:
    static FrameTime* Current();
};

}  // namespace platform
