#pragma once
// Application state and settings of one runtime: playing, paused, focused, a quit request that
// the app loop reads, and the engine settings the boot sets (target frame rate, screen sleep).
// Pause, focus and quit are delivered by Runtime (SetPaused, SetFocused, Quit delivery), first to
// every active and enabled component, then to the events below.
#include <string>

#include "platform/base/Event.h"

namespace platform {

// Screen sleep settings, as the engine names them.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Application {
public:
    // -1: the platform's default rate.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int sleepTimeout() const { return sleepTimeout_; }
    void SetSleepTimeout(int value) { sleepTimeout_ = value; }
    const std::string& version() const { return version_; }
    void SetVersion(std::string v) { version_ = std::move(v); }
    const std::string& identifier() const { return identifier_; }
    void SetIdentifier(std::string id) { identifier_ = std::move(id); }

    // True from Boot until the quit has been delivered.
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isFocused() const { return focused_; }

    // Asks the app loop to close (it then delivers focus loss, pause and quit and stops).
    void Quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    Event<bool> onPause;   // true when paused, false when resumed
    Event<bool> onFocus;   // true when focus was gained
    Event<> onQuit;

private:
    friend class Runtime;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    std::string version_ = "1.0";
    std::string identifier_ = "com.tessary.game";
    bool playing_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

}  // namespace platform
