#include "game/shell/ShellTypes.h"

#include "assets/links/LinkTypes.h"
#include "assets/values/BigNumberCodec.h"
#include "game/decor/DecorTypes.h"
#include "game/shell/FadeLevelTransition.h"
#include "game/shell/FundsCollector.h"
#include "game/shell/FundsCollectorConfig.h"
#include "game/shell/FundsCollectorState.h"
#include "game/shell/HyperCasualConfig.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/SceneSwitcher.h"
#include "game/shell/SceneView.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/ModuleAttributes.h"
#include "game/shell/HyperCasualState.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::hypercasual {

void RegisterShellTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    if (registry.IsRegistered<model::HyperCasualState>()) return;
    vantor::core::RegisterLinkTypes(registry);
    RegisterRecord<model::HyperCasualState>(registry)
        .Field("activeScene", &model::HyperCasualState::activeScene)
        .Field("completedLevelsCount", &model::HyperCasualState::completedLevelsCount)
        .Field("lastPlayedLevelIndex", &model::HyperCasualState::lastPlayedLevelIndex);
    RegisterRecord<fundscollector::FundsCollectorState>(registry)
        .Field("counter", &fundscollector::FundsCollectorState::counter)
        .Field("uncommitted", &fundscollector::FundsCollectorState::uncommitted);

    RegisterRecord<HyperCasualConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("defaultScene", &HyperCasualConfig::defaultScene)
        .Field("loadLevelOnInit", &HyperCasualConfig::loadLevelOnInit)
        .Field("loadSceneOnInit", &HyperCasualConfig::loadSceneOnInit)
        .Field("autoBeginLevelAfterLoad", &HyperCasualConfig::autoBeginLevelAfterLoad)
        .Field("resetProgress", &HyperCasualConfig::resetProgress)
        .Field("levels", &HyperCasualConfig::levels)
        .Field("beginLevelEvent", &HyperCasualConfig::beginLevelEvent)
        .Field("completeLevelEvent", &HyperCasualConfig::completeLevelEvent)
        .Field("proceedToNextLevelEvent", &HyperCasualConfig::proceedToNextLevelEvent);
    RegisterRecord<fundscollector::FundsCollectorConfig>(registry)
        .Base<vantor::core::ModuleConfig>()
        .Field("multiplier", &fundscollector::FundsCollectorConfig::multiplier)
        .Field("showMultiplyButtonEveryLevel", &fundscollector::FundsCollectorConfig::showMultiplyButtonEveryLevel)
        .Field("funds", &fundscollector::FundsCollectorConfig::funds)
        .Field("finishCollectingEvent", &fundscollector::FundsCollectorConfig::finishCollectingEvent)
        .Field("startCollectingEvent", &fundscollector::FundsCollectorConfig::startCollectingEvent)
        .Field("useFundsEmitter", &fundscollector::FundsCollectorConfig::useFundsEmitter);

    RegisterRecord<views::SceneView>(registry).Base<vantor::core::View>();
    RegisterRecord<SceneSwitcher::ScenePerLevel>(registry)
        .Field("sceneView", &SceneSwitcher::ScenePerLevel::sceneView)
        .Field("level", &SceneSwitcher::ScenePerLevel::level);
    RegisterRecord<SceneSwitcher>(registry).Base<platform::Component>().Field("scenes", &SceneSwitcher::scenes);
    RegisterRecord<behaviours::FundsCollectorHook>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::LevelCompletedDelay>(registry)
        .Base<platform::Component>()
        .Field("delaySeconds", &behaviours::LevelCompletedDelay::delaySeconds);
    RegisterRecord<behaviours::ProgressiveSkinIncrementer>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::WaitForFundsEmitters>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::InterstitialAfterLevel>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::FadeLevelTransition>(registry).Base<platform::Component>();
    tessary::core::RegisterDecorTypes(registry);
}

}  // namespace qorvane::hypercasual
