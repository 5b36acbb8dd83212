/*
 * Describes the shell's types to one registry in a fixed sequence: saved states, configs, the
 * scene view and handler components, the decor types, and lastly the modules with their
 * interfaces. One check at the top guards the whole sequence, so repeated calls on the same
 * registry add nothing.
 */
#include "game/shell/ShellTypes.h"

#include "assets/links/LinkTypes.h"
#include "game/decor/DecorTypes.h"
#include "game/shell/FadeLevelTransition.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/FundsCollectorConfig.h"
#include "game/shell/FundsCollectorState.h"
#include "game/shell/HyperCasualConfig.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/IFundsCollector.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/ProgressTrackerIncrementer.h"
#include "game/shell/SceneSwitcher.h"
#include "game/shell/SceneView.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "game/shell/HyperCasualState.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::hypercasual {

void RegisterShellTypes(platform::reflect::TypeRegistry& registry) {
    // HyperCasualState stands for the whole set. If it were registered alone beforehand, this call
    // would return here and leave the other types out, so it should be registered through this
    // function. Another registry is checked on its own and gets the full set.
    if (registry.IsRegistered<model::HyperCasualState>()) return;
    platform::json::DescribeRecord<model::HyperCasualState>(registry);
    platform::json::DescribeRecord<fundscollector::FundsCollectorState>(registry);

    platform::json::DescribeRecord<HyperCasualConfig>(registry);
    platform::json::DescribeRecord<fundscollector::FundsCollectorConfig>(registry);

    platform::json::DescribeRecord<views::SceneView>(registry);
    // The element type of SceneSwitcher's `scenes` list is described just before the component
    // that holds it.
    platform::json::DescribeRecord<SceneSwitcher::ScenePerLevel>(registry);
    platform::json::DescribeRecord<SceneSwitcher>(registry);
    platform::json::DescribeRecord<behaviours::FundsCollectorHook>(registry);
    platform::json::DescribeRecord<behaviours::LevelCompletedDelay>(registry);
    platform::json::DescribeRecord<behaviours::ProgressiveSkinIncrementer>(registry);
    platform::json::DescribeRecord<behaviours::ProgressTrackerIncrementer>(registry);
    platform::json::DescribeRecord<behaviours::WaitForFundsEmitters>(registry);
    platform::json::DescribeRecord<behaviours::InterstitialAfterLevel>(registry);
    platform::json::DescribeRecord<behaviours::FadeLevelTransition>(registry);
    // Shares the guard above, so this function reaches it once for a given registry.
    tessary::core::RegisterDecorTypes(registry);

    // The shell's modules, for their manifests.
    using vantor::core::ModuleConfigLink;
    // Each interface is described next to its module class; ShellLookups asks the App for the game
    // and the collector by these interface types.
    platform::json::DescribeRecord<qorvane::core::IHyperCasualGame>(registry);
    platform::json::DescribeRecord<HyperCasualGame>(registry);
    platform::json::DescribeRecord<qorvane::core::IFundsCollector>(registry);
    platform::json::DescribeRecord<fundscollector::FundsCollector>(registry);
}

}  // namespace qorvane::hypercasual
