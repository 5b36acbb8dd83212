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
#include "game/shell/ProgressTrackerIncrementer.h"
#include "game/shell/SceneSwitcher.h"
#include "game/shell/SceneView.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "platform/assets/ReferenceCodec.h"
#include "game/shell/HyperCasualState.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::hypercasual {

namespace {

using behaviours::ILevelTransition;

// The shell's level transition is a plain pointer to the component that implements it; in a
// template it is written and read as a reference to that component.
void WriteTransition(ILevelTransition* const& value, platform::json::Dom& out, platform::json::WriteContext& ctx) {
    platform::Ref<platform::Component> ref(dynamic_cast<platform::Component*>(value));
    platform::json::ValueCodec<platform::Ref<platform::Component>>::Write(ref, out, ctx);
}

bool ReadTransition(ILevelTransition*& value, const platform::json::Dom& in, platform::json::ReadContext& ctx) {
    platform::Ref<platform::Component> ref;
    if (!platform::json::ValueCodec<platform::Ref<platform::Component>>::Read(ref, in, ctx)) return false;
    value = dynamic_cast<ILevelTransition*>(ref.Get());
    if (ref.Get() && !value) return ctx.Error("The referenced component is no level transition");
    return true;
}

}  // namespace

void RegisterShellTypes(platform::reflect::TypeRegistry& registry) {
    using platform::json::RegisterRecord;
    if (registry.IsRegistered<model::HyperCasualState>()) return;
    RegisterRecord<model::HyperCasualState>(registry)
        .Field("activeScene", &model::HyperCasualState::activeScene)
        .Field("completedLevelsCount", &model::HyperCasualState::completedLevelsCount)
        .Field("lastPlayedLevelIndex", &model::HyperCasualState::lastPlayedLevelIndex)
        .Field("completionPending", &model::HyperCasualState::completionPending);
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
    platform::json::DescribeRecord<behaviours::ProgressTrackerIncrementer>(registry);
    RegisterRecord<behaviours::WaitForFundsEmitters>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::InterstitialAfterLevel>(registry).Base<platform::Component>();
    RegisterRecord<behaviours::FadeLevelTransition>(registry).Base<platform::Component>();
    tessary::core::RegisterDecorTypes(registry);

    // The shell's modules, for their manifests.
    using vantor::core::ModuleConfigLink;
    using vantor::core::ModuleMarks;
    registry.Register<qorvane::core::IHyperCasualGame>().Interface<vantor::core::IModule>();
    RegisterRecord<HyperCasualGame>(registry)
        .Base<vantor::core::BehaviourModule>()
        .Interface<qorvane::core::IHyperCasualGame>()
        .Mark(ModuleMarks::Configurable, std::string(HyperCasualConfig::kTypeName))
        .Field("levelTransition", &HyperCasualGame::levelTransition, &WriteTransition, &ReadTransition);
    registry.Register<qorvane::core::IFundsCollector>().Interface<vantor::core::IModule>();
    registry.Register<fundscollector::FundsCollector>()
        .Base<vantor::core::Module>()
        .Interface<qorvane::core::IFundsCollector>()
        .Mark(ModuleMarks::Configurable, std::string(fundscollector::FundsCollectorConfig::kTypeName))
        .FactoryWith<std::shared_ptr<ModuleConfigLink>>([](const std::shared_ptr<ModuleConfigLink>& config) {
            return std::make_shared<fundscollector::FundsCollector>(config);
        });
}

}  // namespace qorvane::hypercasual
