// The shell after failures and refusals: a rejected complete or fail gives the phase back, a skip
// is only taken while playing or after a failure, a failed load can be retried by a restart, and
// begin and end chains go on without scenes or ads.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/save/SaveStorageManager.h"
#include "economy/ui/FundsEmitter.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/IEndLevelHandler.h"
#include "game/shell/ILevelConfig.h"
#include "game/shell/LevelContext.h"
#include "game/shell/SceneSwitcher.h"
#include "game/shell/ShellTypes.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/render/ParticleSystem.h"
#include "platform/prefs/Prefs.h"
#include "services/ads/IAdsWrapper.h"
#include "ShellTestSupport.h"
#include "tests/game/GameLayers.h"

namespace {

using namespace qorvane::hypercasual;
using namespace qorvane::hypercasual::views;
using Phase = qorvane::core::HyperCasualGamePhase;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;

struct RecoveryConfig : platform::DataAsset, ILevelConfig {};

// A level whose complete and fail steps answer what the test gives them.
struct AnsweringLevel : LevelContext<RecoveryConfig> {
    // Each answer serves one call: the override takes it out with std::exchange, so the next call
    // runs the base step again. That lets a test reject a step once and then repeat it
    // successfully.
    IPromisePtr<> completeAnswer, failAnswer;
    IPromisePtr<> HandleCompleted() override {
        return completeAnswer ? std::exchange(completeAnswer, nullptr) : LevelContext::HandleCompleted();
    }
    IPromisePtr<> HandleFailed() override {
        return failAnswer ? std::exchange(failAnswer, nullptr) : LevelContext::HandleFailed();
    }
};

using shelltest::Failure;
using shelltest::FakeTransition;

// Notes what was asked for and leaves a rewarded ad open in answer until the test settles it.
// Interstitials resolve at once and are noted as "interstitial".
struct RecordingAds : vantor::core::Module, qorvane::core::IAdsWrapper {
    std::vector<std::string> asked;
    PromisePtr<bool> answer;
    void SetAdsRemoved(std::function<bool()>) override {}
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool) override {
        asked.push_back(placement.value_or(""));
        answer = Promise<bool>::Create();
        return answer;
    }
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>&) override {
        asked.push_back("interstitial");
        return Promise<>::Resolved();
    }
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

// Lets ChestRoom report to the running test's order list; the fixture sets it and clears it.
std::vector<std::string>* g_order = nullptr;

// An end handler that marks its turn. Finding "chests" in the list shows that the chain got this
// far, and an empty list that it is still held up.
struct ChestRoom : platform::Component, IEndLevelHandler {
    int Priority() const override { return 10; }
    IPromisePtr<> Handle() override {
        if (g_order) g_order->push_back("chests");
        return Promise<>::Resolved();
    }
};

// Prepares a shell with two levels but leaves starting it to Init, so a test can first add
// handlers, set the ads module or remove a template.
struct Recovery : shelltest::StoredShellTest {
    FakeTransition transition;
    std::shared_ptr<RecordingAds> ads;
    platform::GameObject* shellObject = platform::GameObject::Create("Shell");
    std::shared_ptr<HyperCasualConfig> config = std::make_shared<HyperCasualConfig>();
    // Levels made by the instantiate hook, newest last. The shell plays such a copy, so tests set
    // their answers on copies.back() and not on the template's level.
    std::vector<AnsweringLevel*> copies;
    std::vector<std::string> order;
    // The fixed seed makes the draws from it the same on every run.
    platform::Random random{7};

    Recovery() : StoredShellTest("shell-recovery") {
        g_order = &order;
        gametest::RegisterEveryLayer();
        transition.AddLevels<AnsweringLevel>(*config, {"Levels/A", "Levels/B"});
        // Each test starts the load itself with LoadCurrentLevel, after Init.
        config->loadSceneOnInit = false;
    }
    ~Recovery() override { g_order = nullptr; }
    // Asked through the lookup hook at the time of use. It is null unless the test has set ads,
    // which stands for a game without an ads module.
    std::shared_ptr<qorvane::core::IAdsWrapper> Ads() override { return ads; }

    // The shell gets its config and collaborators before its own Init runs. A failed assertion
    // here leaves only this helper, not the test that called it.
    void Init() {
        shell = shellObject->AddComponent<HyperCasualGame>();
        shell->config = config;
        shell->levelTransition = &transition;
        shell->random = &random;
        // Only the name is taken from the template; the copy gets a new AnsweringLevel with no
        // answers set.
        shell->instantiate = [this](const platform::GameObject& original) {
            auto* copy = platform::GameObject::Create(original.name() + " (copy)");
            copies.push_back(copy->AddComponent<AnsweringLevel>());
            return copy;
        };
        ASSERT_EQ(shell->Init()->CurrentState(), PromiseState::Resolved);
    }
    Phase Now() { return shell->CurrentPhase().Value(); }
    static IPromisePtr<> Refused(const char* why) {
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>(why));
    }
};

TEST_F(Recovery, ARejectedCompleteOrFailGivesBackThePhaseItStartedFrom) {
    Init();
    ASSERT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(Now(), Phase::IsPlaying);
    int completed = 0;
    shell->OnLevelCompleted().Subscribe([&] { ++completed; });

    copies.back()->completeAnswer = Refused("no confetti");
    EXPECT_EQ(Failure(shell->CompleteLevel()), "no confetti");
    EXPECT_EQ(Now(), Phase::IsPlaying);
    // OnLevelCompleted must stay silent for a rejected step, not just the phase unchanged.
    EXPECT_EQ(completed, 0);

    copies.back()->failAnswer = Refused("no fail screen");
    EXPECT_EQ(Failure(shell->FailLevel()), "no fail screen");
    EXPECT_EQ(Now(), Phase::IsPlaying);

    // Both steps are accepted again afterwards.
    EXPECT_EQ(shell->FailLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::LevelFailed);
    // This time the step starts from LevelFailed, so that is the phase to be restored; going back
    // to IsPlaying would be wrong here.
    copies.back()->completeAnswer = Refused("still broken");
    EXPECT_EQ(Failure(shell->CompleteLevel()), "still broken");
    EXPECT_EQ(Now(), Phase::LevelFailed);
    EXPECT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::LevelCompleted);
    // Of the three complete attempts in this test only the last succeeded, so the event was raised
    // once.
    EXPECT_EQ(completed, 1);
}

TEST_F(Recovery, SkipIsTakenOnlyWhilePlayingOrAfterAFailure) {
    ads = std::make_shared<RecordingAds>();
    Init();
    shell->LoadCurrentLevel();
    ASSERT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Failure(shell->SkipLevel()), "Cannot skip level on phase: LevelCompleted");
    EXPECT_TRUE(ads->asked.empty());
    // Completing a level does not count it yet; the count is still 0 until the shell proceeds to
    // the next level.
    EXPECT_EQ(shell->State()->completedLevelsCount, 0);

    shell->ProceedToNextLevel();
    ASSERT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(shell->FailLevel()->CurrentState(), PromiseState::Resolved);
    ASSERT_EQ(Now(), Phase::LevelFailed);
    // The skip waits for the rewarded ad, which RecordingAds leaves open, so answer is set once
    // this returns.
    auto skip = shell->SkipLevel();
    ASSERT_EQ(ads->asked, std::vector<std::string>{"skip_level"});
    // Reports the ad as watched. The skip, the load of the next level and its begin all finish
    // inside this call.
    ads->answer->Resolve(true);
    EXPECT_EQ(skip->CurrentState(), PromiseState::Resolved);
    // One from proceeding past the completed level and one from the skip.
    EXPECT_EQ(shell->State()->completedLevelsCount, 2);
    EXPECT_EQ(Now(), Phase::IsPlaying);
}

TEST_F(Recovery, AFailedLoadIsRetriedByARestartOnceTheLevelIsThere) {
    // Keeps the pointer, since erasing the map entry does not destroy the template object and it
    // is put back later.
    platform::GameObject* a = transition.templates["Levels/A"];
    transition.templates.erase("Levels/A");
    Init();
    // The load fails, and the begin that follows it finds no level.
    EXPECT_EQ(Failure(shell->LoadCurrentLevel()), "Cannot begin level, not loaded yet");
    // The load's own failure shows up in the log, while the promise carries the message of the
    // begin step that came after it.
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "Cannot load level from path: Levels/A. Add this level or reduce levels amount from config"));
    // The phase is not stuck in loading, so a restart can be tried from here.
    EXPECT_EQ(Now(), Phase::ReadyToBegin);
    EXPECT_EQ(Failure(shell->RestartLevel()), "Cannot begin level, not loaded yet");
    // The failed restart is over: the next one is not refused as a second restart.
    transition.templates["Levels/A"] = a;
    // The template is found again, so the same call that failed before now loads the level and
    // begins it.
    EXPECT_EQ(shell->RestartLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::IsPlaying);
    EXPECT_NE(shell->CurrentLevel(), nullptr);
}

TEST_F(Recovery, ASceneSwitcherWithoutScenesLetsTheLevelBegin) {
    // Added with no scenes configured; it must be there before Init.
    shellObject->AddComponent<SceneSwitcher>();
    Init();
    log->Clear();  // a fresh save store reports its missing record at init
    EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::IsPlaying);
    // Entries below Error are allowed; one at Error or above fails the test and prints its
    // message.
    for (const auto& entry : log->Entries()) EXPECT_LT(entry.level, platform::LogLevel::Error) << entry.message;
}

TEST_F(Recovery, WithoutAdsTheEndChainGoesFromTheCoinWaitToTheChestRoom) {
    // No ads are set and no coin flight is in the air, so neither the coin wait nor the
    // interstitial has anything to hold the chain for.
    shellObject->AddComponent<behaviours::WaitForFundsEmitters>();
    shellObject->AddComponent<behaviours::InterstitialAfterLevel>();
    shellObject->AddComponent<ChestRoom>();
    Init();
    shell->LoadCurrentLevel();
    EXPECT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    // No frame was stepped, so the chain went through all its handlers within CompleteLevel.
    EXPECT_EQ(order, std::vector<std::string>{"chests"});
    EXPECT_EQ(Now(), Phase::LevelCompleted);
}

TEST_F(Recovery, TheInterstitialWaitsUntilTheFlightInTheAirIsBackInItsPool) {
    shellObject->AddComponent<behaviours::WaitForFundsEmitters>();
    shellObject->AddComponent<behaviours::InterstitialAfterLevel>();
    shellObject->AddComponent<ChestRoom>();
    ads = std::make_shared<RecordingAds>();
    // The coin wait in this test ends through stepped frames, so the timer is initialised before
    // the shell starts.
    timer->Init();
    Init();
    shell->LoadCurrentLevel();
    // A coin flight view taken from its pool: in the air until it goes back.
    auto* flight = platform::GameObject::Create("CoinFlight");
    flight->AddComponent<platform::ParticleSystem>();
    auto* emitter = flight->AddComponent<qorvane::utils::ui::FundsEmitter>();
    emitter->Awake();
    emitter->TakeFromPool();
    // Guards the rest of the test: with no active emitter the chain would have nothing to wait
    // for.
    ASSERT_TRUE(emitter->Active());

    auto complete = shell->CompleteLevel();
    // Thirty frames of 1/60 second are half a second, over which neither the ad nor the chest room
    // may start.
    Step(30);
    EXPECT_TRUE(ads->asked.empty());
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(complete->CurrentState(), PromiseState::Pending);
    emitter->ReturnToPool();
    // Two frames are enough for the wait to end; the interstitial and the chest room then follow
    // without further steps.
    Step(2);
    EXPECT_EQ(ads->asked, std::vector<std::string>{"interstitial"});
    EXPECT_EQ(order, std::vector<std::string>{"chests"});
    EXPECT_EQ(complete->CurrentState(), PromiseState::Resolved);
}

}  // namespace
