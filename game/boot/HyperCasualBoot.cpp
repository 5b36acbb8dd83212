#include "game/boot/HyperCasualBoot.h"

#include "game/shell/ShellLookups.h"
#include "platform/base/Log.h"

namespace qorvane::hypercasual {

void HyperCasualBoot::OnAppInitialized() {
    AppBoot::OnAppInitialized();
    BaseGameScenario* target = scenario.Get();
    if (!target) {
        platform::Log::Error("HyperCasualBoot has no scenario: no window follows the game");
        return;
    }
    target->Init(ShellLookups::Game());
}

}  // namespace qorvane::hypercasual
