#pragma once
// The time of one runtime. Sums are kept in double so that they do not drift; the engine's values
// are exposed as float. The static facade `Time` reads the current runtime's FrameTime.
//
// Each Step(dt) adds dt to the unscaled time and dt * timeScale to the game time; the real time
// since start-up follows the same dt unless a real-time source is installed (the desktop loop
// installs a steady clock; tests can also move real time alone with AdvanceRealtime).
#include <cstdint>
#include <functional>

namespace platform {

class FrameTime {
public:
    float time() const { return inFixedStep_ ? float(fixedTime_) : float(time_); }
    double timeAsDouble() const { return time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return float(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    // Negative and NaN scales are refused (kept as they were).
    void SetTimeScale(float scale);
    // Frames completed so far (the number of the frame being run while a Step is in progress).
    int64_t frameCount() const { return frameCount_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Values of zero or less (or NaN) are refused.
    void SetFixedDeltaTime(float seconds);
    float fixedTime() const { return float(fixedTime_); }
    double fixedTimeAsDouble() const { return fixedTime_; }
    float realtimeSinceStartup() const { return float(Realtime()); }
    double realtimeSinceStartupAsDouble() const { return Realtime(); }
    bool inFixedStep() const { return inFixedStep_; }
    // True while a Step is running.
    bool inFrame() const { return inFrame_; }

    // Real time: an outside source (seconds since start-up), or null for "follow Step(dt)".
    void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }
    // Moves real time on by `seconds` (when no source is installed).
    void AdvanceRealtime(double seconds) { realtime_ += seconds; }

    // Used by the frame loop.
    void BeginFrame(float dt);
    void EndFrame();
    void SetInFixedStep(bool value) { inFixedStep_ = value; }
    void AdvanceFixedTime() { fixedTime_ += double(fixedDeltaTime_); }

private:
    double Realtime() const { return realtimeSource_ ? realtimeSource_() : realtime_; }

    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    std::function<double()> realtimeSource_;
};

}  // namespace platform
