#pragma once
// The game's boot object: the kernel's boot, which, once the App has initialised, hands the game
// shell to the scenario set in the boot scene. That happens before the actions queued for the
// App's ModulesInitialized state run, so before the shell's start-up load, and the scenario sees
// every phase of the first level.
#include <string_view>

#include "game/boot/BaseGameScenario.h"
#include "kernel/app/AppBoot.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual {

class HyperCasualBoot : public vantor::core::AppBoot {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.HyperCasualBoot";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<HyperCasualBoot>& record);
    static constexpr std::string_view kAddrSingletonFolder = "";

    // Set in the boot scene.
    platform::Ref<BaseGameScenario> scenario;

    // The boot hook, callable by tests and tools that drive the start-up themselves.
    void HandleAppInitialized() { OnAppInitialized(); }

protected:
    void OnAppInitialized() override;
};

}  // namespace qorvane::hypercasual
