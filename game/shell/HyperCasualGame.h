#pragma once
// The game-shell module: plays the config's list of level templates one after another, keeps the
// saved level progress and drives the five phases, running the begin, complete and end chains of
// loop handlers found on its own object.
//
// A load, begin, completion or failure that fails never leaves the shell stuck in InTransition:
// a failed load leaves no level (phase ReadyToBegin, CurrentLevel null) so that a later load is
// accepted, and a rejected begin/complete/fail restores the phase it started from.
//
// The saved progress is range-checked when it is read (a warning names the field and the value;
// play goes on from the nearest sound value) and the level count saturates. A completion writes
// the save once its records are final and marks the level as completed until the player goes on,
// so a start after a kill at the completed window resumes after that level.
//
// A listed level whose template the level transition cannot find (CanLoad; a level file refused
// when the catalog was made) is left out of the play order at init with a warning, so the list goes
// on without it.
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "game/shell/GameLoopHandlerChain.h"
#include "game/shell/HyperCasualConfig.h"
#include "game/shell/HyperCasualState.h"
#include "game/shell/IHyperCasualGame.h"
#include "game/shell/IInternalLevelContext.h"
#include "game/shell/ILevelTransition.h"
#include "game/shell/SceneView.h"
#include "kernel/modules/BehaviourModule.h"
#include "platform/base/Random.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::hypercasual {

class HyperCasualGame : public vantor::core::BehaviourModule, public core::IHyperCasualGame {
public:
    static constexpr std::string_view kTypeName = "Qorvane.HyperCasual.HyperCasualGame";
    static constexpr std::string_view kModuleName = "Qorvane.HyperCasual";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<HyperCasualGame>& record);

    using Instantiator = std::function<platform::GameObject*(const platform::GameObject& original)>;

    // The component doing the level transitions (a FadeLevelTransition in the shipped game).
    behaviours::ILevelTransition* levelTransition = nullptr;
    // The module's config; read from the module's config link when not set.
    std::shared_ptr<HyperCasualConfig> config;
    // Makes the copy of a level template; a plain object copy unless replaced.
    Instantiator instantiate;
    // The generator for the level drawn after the end of the list.
    platform::Random* random = &platform::EngineRandom();

    HyperCasualGame();
    ~HyperCasualGame() override;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    // IHyperCasualGame
    views::ILevelContext* CurrentLevel() const override;
    vantor::core::IStatefulEvent<core::HyperCasualGamePhase>& CurrentPhase() override { return currentPhase; }
    platform::Event<>& OnLevelLoaded() override { return onLevelLoaded; }
    platform::Event<>& OnLevelCompleted() override { return onLevelCompleted; }
    platform::Event<std::shared_ptr<vantor::core::ViewLink>>& OnSceneLoaded() override { return onSceneLoaded; }
    vantor::core::IPromisePtr<> LoadScene(std::shared_ptr<vantor::core::ViewLink> sceneLink) override;
    vantor::core::IPromisePtr<> LoadActiveScene() override;
    views::SceneView* ActiveScene() const override { return loadedScene.Get(); }
    std::shared_ptr<vantor::core::ViewLink> ActiveSceneLink() const override { return activeSceneLink; }
    vantor::core::IPromisePtr<> LoadLevel(int index) override;
    vantor::core::IPromisePtr<> LoadCurrentLevel() override;
    vantor::core::IPromisePtr<> CompleteLevel() override;
    vantor::core::IPromisePtr<> BeginLevel() override;
    vantor::core::IPromisePtr<> FailLevel() override;
    vantor::core::IPromisePtr<> RestartLevel() override;
    vantor::core::IPromisePtr<> SkipLevel() override;
    void ProceedToNextLevel() override;
    int CurrentLevelNumber() const override;

    // The start-up load, queued at init for when the App's modules are initialised: the active
    // scene, then (by config) the current level.
    void StartUpLoad();

    const std::shared_ptr<model::HyperCasualState>& State() const { return state; }
    // The handlers of one chain, as collected at init (highest priority first).
    template <typename T>
    const GameLoopHandlerChain::Handlers& Handlers() const {
        static const GameLoopHandlerChain::Handlers none;
        auto it = gameLoopHandlers.find(std::type_index(typeid(T)));
        return it == gameLoopHandlers.end() ? none : it->second;
    }

private:
    void SetPhase(core::HyperCasualGamePhase phase) { currentPhase.SetValue(phase); }
    core::HyperCasualGamePhase Phase() const { return currentPhase.Value(); }
    // The config's levels that the content holds (checked at init), in play order.
    const std::vector<std::shared_ptr<vantor::core::EngineComponentLink>>& Levels() const;
    int LevelCount() const;
    bool HasLevel() const;
    void DropLevel();

    // The saved record's numbers into their ranges, and a completion the last run did not go on
    // from counted.
    void CheckSavedProgress();
    // Counts the level due as done and picks the next index (ProceedToNextLevel without its event).
    void Advance();
    // Writes the save now, as a pause does (nothing without a save storage).
    void WriteSave();
    // Keeps the saved index inside the level list once the list has been played through.
    int DueIndex();
    vantor::core::IPromisePtr<> RunChain(std::type_index chain);
    static void InvokeEvent(const std::shared_ptr<vantor::core::GlobalEventLink>& link);

    std::shared_ptr<vantor::core::ViewLink> activeSceneLink;
    platform::Event<> onLevelLoaded;
    platform::Event<> onLevelCompleted;
    platform::Event<std::shared_ptr<vantor::core::ViewLink>> onSceneLoaded;
    platform::Ref<views::SceneView> loadedScene;
    platform::Ref<platform::GameObject> loadedRoot;
    views::IInternalLevelContext* loadedLevel = nullptr;
    std::shared_ptr<model::HyperCasualState> state = std::make_shared<model::HyperCasualState>();
    vantor::core::StatefulEvent<core::HyperCasualGamePhase> currentPhase{core::HyperCasualGamePhase::ReadyToBegin};
    bool isRestarting = false;
    bool isSkippingLevel = false;
    std::map<std::type_index, GameLoopHandlerChain::Handlers> gameLoopHandlers;
    std::vector<std::shared_ptr<vantor::core::EngineComponentLink>> levels;
    bool levelsChecked = false;
    platform::SubscriptionToken producerToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::hypercasual
