/*
 * Runs the kernel's boot step first, then gives the shell's game to the scenario, which starts to
 * listen. Without a scenario it logs an error and returns.
 */
#include "game/boot/HyperCasualBoot.h"

#include "game/shell/ShellLookups.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void HyperCasualBoot::OnAppInitialized() {
    AppBoot::OnAppInitialized();
    BaseGameScenario* target = scenario.Get();
    if (!target) {
        platform::Log::Error("HyperCasualBoot has no scenario: no window follows the game");
        return;
    }
    // Init accepts a null game: it logs an error and follows nothing.
    target->Init(ShellLookups::Game());
}

void HyperCasualBoot::Describe(platform::json::RecordBuilder<HyperCasualBoot>& record) {
    record.Base<vantor::core::AppBoot>().Field("scenario", &HyperCasualBoot::scenario);
}

}  // namespace qorvane::hypercasual
