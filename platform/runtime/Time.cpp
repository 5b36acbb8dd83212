/*
 * Answers static time queries by looking up the current runtime's FrameTime on every call, so
 * nothing is cached here and a change of runtime takes effect at the next call.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/FrameTime.h"
#include "platform/runtime/Runtime.h"

namespace platform {

FrameTime* Time::Current() {
    // Null means that no runtime is current; each accessor tests for it and then returns its own
    // fallback.
    Runtime* r = Runtime::Current();
    return r ? &r->time() : nullptr;
}

float Time::time() { return Current() ? Current()->time() : 0.0f; }
float Time::deltaTime() { return Current() ? Current()->deltaTime() : 0.0f; }
float Time::unscaledTime() { return Current() ? Current()->unscaledTime() : 0.0f; }
float Time::unscaledDeltaTime() { return Current() ? Current()->unscaledDeltaTime() : 0.0f; }
float Time::timeScale() { return Current() ? Current()->timeScale() : 1.0f; }
// With no current runtime the scale is dropped, not kept for later, so timeScale() still returns
// 1.
void Time::SetTimeScale(float scale) {
    if (Current()) Current()->SetTimeScale(scale);
}
int64_t Time::frameCount() { return Current() ? Current()->frameCount() : 0; }
float Time::fixedDeltaTime() { return Current() ? Current()->fixedDeltaTime() : 0.02f; }
void Time::SetFixedDeltaTime(float seconds) {
    if (Current()) Current()->SetFixedDeltaTime(seconds);
}
float Time::fixedTime() { return Current() ? Current()->fixedTime() : 0.0f; }
float Time::realtimeSinceStartup() { return Current() ? Current()->realtimeSinceStartup() : 0.0f; }
double Time::realtimeSinceStartupAsDouble() { return Current() ? Current()->realtimeSinceStartupAsDouble() : 0.0; }
double Time::timeAsDouble() { return Current() ? Current()->timeAsDouble() : 0.0; }

}  // namespace platform
