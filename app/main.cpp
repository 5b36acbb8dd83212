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
    tessary::app::Presentation presentation;
    tessary::app::AppStartup startup;
    tessary::app::GameControls controls;
    return tessary::app::RunApp(parsed.options, controls.Wrap(startup.Wrap(presentation.Hooks())));
}
