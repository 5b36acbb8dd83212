#pragma once
// The app loop: sets up logging, random seeds and folders from the options, makes the runtime,
// boots it and steps frames until the frame budget is spent or a quit is asked for (the
// application's Quit, or SIGINT / SIGTERM), then closes it as closing the window does (focus
// lost, pause, quit) and returns the exit code.
//
// Without a window back end every run is headless for now; a run without --headless says so in
// the log. Frames of a --frames run follow the fixed frame time as fast as possible; an open-ended
// headless run is paced to the target frame rate in real time.
#include <functional>

#include "app/lib/AppOptions.h"

namespace platform {
class Runtime;
}

namespace tessary::app {

struct AppHooks {
    // After the runtime exists and before it boots (register start-up hooks, scene sources ...).
    std::function<void(platform::Runtime&, const AppOptions&)> beforeBoot;
    // After the boot, before the first frame.
    std::function<void(platform::Runtime&, const AppOptions&)> afterBoot;
    // Replaces the headless frame loop (a window back end): steps frames, turns window events
    // into focus, pause and quit requests, and returns when the app should close. RunApp then
    // closes the runtime as usual.
    std::function<void(platform::Runtime&, const AppOptions&)> frameLoop;
};

// 0 on success, 1 when the run cannot start (a folder that cannot be used).
int RunApp(const AppOptions& options, const AppHooks& hooks = {});

// True when a display server is reachable by its environment (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAvailable();

}  // namespace tessary::app
