// The game's executable: parses the command line and runs the app loop with the framework's App.
#include <iostream>
#include <string>
#include <vector>

#include "app/lib/AppOptions.h"
#include "app/lib/AppRunner.h"
#include "app/lib/AppStartup.h"
#include "app/lib/GameControls.h"
#include "app/lib/Presentation.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tessary::app::ParseResult parsed = tessary::app::ParseAppOptions(args);
    if (!parsed.ok) {
        std::cerr << "tessary: " << parsed.error << "\n\n" << tessary::app::AppUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << tessary::app::AppUsage();
        return 0;
    }
    if (parsed.options.listNotifications) return tessary::app::ListNotifications(parsed.options, std::cout);
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::GameControls controls;
    // Each Wrap runs its inner hooks first on the way in and last on the way out:
    //   before the boot: the start-up (preference store, types, asset system);
    //   after the boot:  the presentation (window or offscreen target, screen size, fonts, the UI
    //                    pointer hook), then the start-up boots the App (its windows see the screen
    //                    size), then the controls attach (drag driver, autoplay);
    //   at the close:    the controls detach, then the start-up unloads the App and saves.
    // What runs when inside a frame does not depend on this nesting: every hook names its slot
    // (FrameSlot in platform/runtime/Runtime.h).
    return tessary::app::RunApp(parsed.options, controls.Wrap(startup.Wrap(presentation.Hooks())));
}
