// The boot hands the game to the scenario, which shows the window of each phase.
#include <gtest/gtest.h>

#include "game/boot/BaseGameScenario.h"
#include "game/boot/HyperCasualBoot.h"
#include "tests/game/hud/HudTestSupport.h"

using namespace hudtest;
using qorvane::hypercasual::BaseGameScenario;
using qorvane::hypercasual::HyperCasualBoot;
using qorvane::hypercasual::ui::GameHud;
using qorvane::hypercasual::ui::LevelCompletedWindow;
using qorvane::hypercasual::ui::LevelFailedWindow;

namespace {

// Records the hooks it runs, then shows what the base shows.
struct RecordingScenario : BaseGameScenario {
    std::vector<std::string> hooks;
    void OnReadyToBegin() override {
        hooks.push_back("ReadyToBegin");
        BaseGameScenario::OnReadyToBegin();
    }
    void OnLevelCompleted() override {
        hooks.push_back("LevelCompleted");
        BaseGameScenario::OnLevelCompleted();
    }
    void OnLevelFailed() override {
        hooks.push_back("LevelFailed");
        BaseGameScenario::OnLevelFailed();
    }
};

struct Scenario : HudFixture {
    platform::GameObject* bootObject = platform::GameObject::Create("Boot");
    RecordingScenario* scenario = bootObject->AddComponent<RecordingScenario>();
    Scenario() { scenario->windowsManager = manager; }
    // A boot that never starts the App: its object stays inactive, the test runs its hook.
    HyperCasualBoot* MakeBoot() {
        auto* object = platform::GameObject::Create("HyperCasualBoot");
        object->SetActive(false);
        return object->AddComponent<HyperCasualBoot>();
    }
    std::vector<std::string> ShownWindows() {
        std::vector<std::string> shown;
        if (Shown<GameHud>()) shown.push_back("GameHud");
        if (Shown<LevelCompletedWindow>()) shown.push_back("LevelCompletedWindow");
        if (Shown<LevelFailedWindow>()) shown.push_back("LevelFailedWindow");
        return shown;
    }
};

TEST_F(Scenario, EachPhaseShowsItsWindowAndPlayOrTransitionShowsNothing) {
    struct Case {
        HyperCasualGamePhase phase;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {HyperCasualGamePhase::InTransition, {}},
        {HyperCasualGamePhase::IsPlaying, {}},
        {HyperCasualGamePhase::ReadyToBegin, {"GameHud"}},
        {HyperCasualGamePhase::LevelCompleted, {"LevelCompletedWindow"}},
        {HyperCasualGamePhase::LevelFailed, {"LevelFailedWindow"}},
    };
    for (const Case& c : cases) {
        // Each case from no window shown: hide whatever the last case showed.
        for (vantor::core::CanvasType type : {vantor::core::CanvasType::HUD, vantor::core::CanvasType::Window})
            manager->HideAll(type);
        Settle();
        scenario->Init(game.get());
        game->SetPhase(c.phase);
        Settle();
        EXPECT_EQ(ShownWindows(), c.shown) << qorvane::core::PhaseName(c.phase);
    }
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(Scenario, BootAttachesTheScenarioSoItSeesEveryPhaseOfTheFirstLevel) {
    HyperCasualBoot* boot = MakeBoot();
    boot->scenario = scenario;
    boot->HandleAppInitialized();
    EXPECT_EQ(scenario->Game(), game.get());
    // The first level: load, ready, begin, play, complete; then the next level's load.
    for (HyperCasualGamePhase phase :
         {HyperCasualGamePhase::InTransition, HyperCasualGamePhase::ReadyToBegin, HyperCasualGamePhase::InTransition,
          HyperCasualGamePhase::IsPlaying, HyperCasualGamePhase::InTransition, HyperCasualGamePhase::LevelCompleted}) {
        game->SetPhase(phase);
        Settle();
    }
    EXPECT_EQ(scenario->hooks, (std::vector<std::string>{"ReadyToBegin", "LevelCompleted"}));
    EXPECT_EQ(ShownWindows(), (std::vector<std::string>{"GameHud", "LevelCompletedWindow"}));
    // Setting the same phase again is handled again (every setting notifies).
    game->SetPhase(HyperCasualGamePhase::LevelCompleted);
    EXPECT_EQ(scenario->hooks.size(), 3u);
}

TEST_F(Scenario, ScenarioListensBeforeTheHudAndStopsWhenDestroyed) {
    std::vector<std::string> order;
    scenario->Init(game.get());
    game->SetPhase(HyperCasualGamePhase::ReadyToBegin);
    Settle();
    GameHud* hud = Fetch<GameHud>();
    ASSERT_TRUE(hud && hud->IsShown());
    // The HUD subscribed at its first show, after the scenario: both react to one setting.
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    EXPECT_TRUE(Active(hud->restartButton));
    platform::GameObject::Destroy(bootObject);
    Frames(1);
    game->SetPhase(HyperCasualGamePhase::LevelFailed);
    Settle();
    EXPECT_FALSE(Shown<LevelFailedWindow>());
}

TEST_F(Scenario, BootWithoutAGameOrScenarioSaysSo) {
    HyperCasualBoot* boot = MakeBoot();
    boot->HandleAppInitialized();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "HyperCasualBoot has no scenario"));
    boot->scenario = scenario;
    qorvane::hypercasual::ShellLookups::Hooks none;
    none.game = []() -> qorvane::core::IHyperCasualGame* { return nullptr; };
    qorvane::hypercasual::ShellLookups::Install(std::move(none));
    boot->HandleAppInitialized();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "IHyperCasualGame module not found!"));
    EXPECT_EQ(scenario->Game(), nullptr);
}

}  // namespace
