#pragma once
// The app loop: sets up logging, random seeds and folders from the options, makes the runtime,
// boots it and steps frames until the frame budget is spent or a quit is asked for (the
// application's Quit, or SIGINT / SIGTERM / SIGHUP), then closes it as closing the window does (focus
// lost, pause, quit) and returns the exit code.
//
// Without a frameLoop hook the run is headless: frames of a --frames run follow the fixed frame time
// as fast as possible, and so do runs with --autoplay or --levels; any other open-ended headless run
// is paced to the target frame rate in real time.
// The window and the drawing plug in through the hooks (see Presentation.h).
#include <functional>
#include <stdexcept>
#include <string>

#include "app/lib/AppOptions.h"

namespace platform {
class Runtime;
}

namespace tessary::app {

struct AppHooks {
    // The address of the scene the runtime boots into ("" or no hook: none).
    std::function<std::string(const AppOptions&)> firstScene;
    // After the runtime exists and before it boots (register start-up hooks, scene sources ...).
    std::function<void(platform::Runtime&, const AppOptions&)> beforeBoot;
    // After the boot, before the first frame.
    std::function<void(platform::Runtime&, const AppOptions&)> afterBoot;
    // Replaces the headless frame loop (a window back end): steps frames, turns window events
    // into focus, pause and quit requests, and returns when the app should close. RunApp then
    // closes the runtime as usual.
    std::function<void(platform::Runtime&, const AppOptions&)> frameLoop;
    // After the frames, before the close (a screenshot of the last frame). False, or an
    // exception, when it failed: the run still closes as usual and then exits 1.
    std::function<bool(platform::Runtime&, const AppOptions&)> afterFrames;
    // After the close (focus lost, pause, quit were delivered), while the runtime still exists:
    // shut down what beforeBoot started. Also runs when the run ends in an exception.
    std::function<void(platform::Runtime&, const AppOptions&)> afterClose;
};

// Thrown by a hook when the run cannot start (no content catalog, no first scene): RunApp writes
// its message as one error line (none when it is empty: the reason was logged already), closes
// what was started and returns 1.
class StartFailure : public std::runtime_error {
public:
    explicit StartFailure(const std::string& message = "") : std::runtime_error(message) {}
};

// 0 on success, 1 when the run cannot start (a folder that cannot be used, a StartFailure, a first
// scene that cannot be loaded) or afterFrames failed; otherwise the application's exit code.
int RunApp(const AppOptions& options, const AppHooks& hooks = {});

// The headless frame loop: steps frames until the --frames budget is spent or a quit is asked for.
void RunFrames(platform::Runtime& runtime, const AppOptions& options);

// True once SIGINT, SIGTERM or SIGHUP arrived during RunApp (a frame loop hook stops on it).
bool StopRequested();

// True when a display server is reachable by its environment (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAvailable();

}  // namespace tessary::app
