#pragma once
// The game-shell module as the listeners of its events see it: the current level and its number, the
// phase, and the load, completion and scene events, raised by the test. Every promised call resolves at
// once; ProceedToNextLevel counts the level number on.
#include <memory>

#include "assets/values/StatefulEvent.h"
#include "game/shell/IHyperCasualGame.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "platform/base/Event.h"

namespace gametest {

class FakeGameShell : public vantor::core::Module, public qorvane::core::IHyperCasualGame {
public:
    qorvane::hypercasual::views::ILevelContext* level = nullptr;
    int levelNumber = 1;
    vantor::core::StatefulEvent<qorvane::core::HyperCasualGamePhase> phase{
        qorvane::core::HyperCasualGamePhase::ReadyToBegin};
    platform::Event<> loaded, completed;
    platform::Event<std::shared_ptr<vantor::core::ViewLink>> sceneLoaded;

    // Makes `current` the current level and raises the load event.
    void Load(qorvane::hypercasual::views::ILevelContext* current, int number) {
        level = current;
        levelNumber = number;
        loaded.Raise();
    }

    qorvane::hypercasual::views::ILevelContext* CurrentLevel() const override { return level; }
    vantor::core::IStatefulEvent<qorvane::core::HyperCasualGamePhase>& CurrentPhase() override { return phase; }
    platform::Event<>& OnLevelLoaded() override { return loaded; }
    platform::Event<>& OnLevelCompleted() override { return completed; }
    platform::Event<std::shared_ptr<vantor::core::ViewLink>>& OnSceneLoaded() override { return sceneLoaded; }
    vantor::core::IPromisePtr<> LoadScene(std::shared_ptr<vantor::core::ViewLink>) override { return Resolved(); }
    vantor::core::IPromisePtr<> LoadActiveScene() override { return Resolved(); }
    qorvane::hypercasual::views::SceneView* ActiveScene() const override { return nullptr; }
    std::shared_ptr<vantor::core::ViewLink> ActiveSceneLink() const override { return nullptr; }
    vantor::core::IPromisePtr<> LoadLevel(int) override { return Resolved(); }
    vantor::core::IPromisePtr<> LoadCurrentLevel() override { return Resolved(); }
    vantor::core::IPromisePtr<> CompleteLevel() override { return Resolved(); }
    vantor::core::IPromisePtr<> BeginLevel() override { return Resolved(); }
    vantor::core::IPromisePtr<> FailLevel() override { return Resolved(); }
    vantor::core::IPromisePtr<> RestartLevel() override { return Resolved(); }
    vantor::core::IPromisePtr<> SkipLevel() override { return Resolved(); }
    void ProceedToNextLevel() override { ++levelNumber; }
    int CurrentLevelNumber() const override { return levelNumber; }

private:
    static vantor::core::IPromisePtr<> Resolved() { return vantor::core::Promise<>::Resolved(); }
};

}  // namespace gametest
