/*
 * Runs a HyperCasualGame shell against fakes for the level transition and the ads, and checks its
 * phases, the level it picks and the progress it saves. The usual path is LoadCurrentLevel(),
 * which also begins the level, then CompleteLevel(), ProceedToNextLevel() and LoadCurrentLevel()
 * again. Handlers on the shell object write their names to one shared list, which shows the order
 * in which they ran. A restart of the game is played by OpenStorage(), a new shell object and
 * Init(). Scene picking and the saved forms of the state and the config are tested without the
 * fixture.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/save/Json.h"
#include "assets/save/SaveStorageManager.h"
#include "game/shell/HyperCasualGame.h"
#include "game/shell/IBeginLevelHandler.h"
#include "game/shell/ICompleteLevelHandler.h"
#include "game/shell/IEndLevelHandler.h"
#include "game/shell/ILevelConfig.h"
#include "game/shell/LevelContext.h"
#include "game/shell/SceneSwitcher.h"
#include "game/shell/ShellTypes.h"
#include "game/shell/ToolkitHandlers.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"
#include "services/ads/IAdsWrapper.h"
#include "ShellTestSupport.h"
#include "tests/game/GameLayers.h"

namespace {

using namespace qorvane::hypercasual;
using namespace qorvane::hypercasual::views;
using qorvane::core::HyperCasualGamePhase;
using Phase = HyperCasualGamePhase;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;
using vantor::core::PromiseState;

struct ShellLevelConfig : platform::DataAsset, ILevelConfig {};

// A level whose begin the test can hold back or reject through beginAnswer. With no answer set, it
// begins as the base class does.
struct TestLevel : LevelContext<ShellLevelConfig> {
    IPromisePtr<> beginAnswer;
    IPromisePtr<> HandleBegin() override { return beginAnswer ? beginAnswer : LevelContext::HandleBegin(); }
};

using shelltest::Failure;
using shelltest::FakeTransition;

// Handlers are components with no link to the fixture, so they reach its list through this global.
// The fixture points it at its own list and clears it on destruction; null means nothing is
// recorded.
std::vector<std::string>* g_ran = nullptr;

// Shared body of the test handlers. Run() notes the name and resolves at once, so the list holds
// the order of the calls and no handler holds up the chain.
struct Handler : platform::Component {
    Handler(std::string n, int p) : name(std::move(n)), priority(p) {}
    int Priority() const { return priority; }
    IPromisePtr<> Run() {
        if (g_ran) g_ran->push_back(name);
        return Promise<>::Resolved();
    }
    std::string name;
    int priority;
};
// Both bases have a Priority(), so the interface's virtual one is overridden here and forwards to
// the stored number. The complete and end handlers below do the same.
struct BeginHandler : Handler, IBeginLevelHandler {
    using Handler::Handler;
    int Priority() const override { return Handler::Priority(); }
    IPromisePtr<> Handle() override { return Run(); }
};
struct CompleteHandler : Handler, ICompleteLevelHandler {
    using Handler::Handler;
    int Priority() const override { return Handler::Priority(); }
    IPromisePtr<> Handle() override { return Run(); }
};
struct EndHandler : Handler, IEndLevelHandler {
    using Handler::Handler;
    int Priority() const override { return Handler::Priority(); }
    IPromisePtr<> Handle() override { return Run(); }
};

struct FakeAds : vantor::core::Module, qorvane::core::IAdsWrapper {
    std::vector<std::string> asked;
    // The promise of the latest rewarded ad, left pending until a test resolves it. A further
    // request replaces it, so settle the old one first or keep a copy.
    PromisePtr<bool> answer;
    void SetAdsRemoved(std::function<bool()>) override {}
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool after) override {
        // One string holds both arguments: the placement "skip_level" with the flag set is noted
        // as "skip_level+interstitial".
        asked.push_back(placement.value_or("") + (after ? "+interstitial" : ""));
        answer = Promise<bool>::Create();
        return answer;
    }
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>& placement) override {
        asked.push_back("interstitial:" + placement.value_or("null"));
        // Also noted among the handlers, so a test can see where in the end chain the ad was
        // shown.
        if (g_ran) g_ran->push_back("ad");
        return Promise<>::Resolved();
    }
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

struct GameShell : shelltest::StoredShellTest {
    FakeTransition transition;
    std::shared_ptr<FakeAds> ads;
    // Tests that restart the shell assign a new object here. The handlers added in the constructor
    // stay on the old object, so the new one carries none.
    platform::GameObject* shellObject = platform::GameObject::Create("Shell");
    std::shared_ptr<HyperCasualConfig> config = std::make_shared<HyperCasualConfig>();
    std::vector<Phase> phases;
    std::vector<std::string> ran;
    // Levels in the order they were made. Entries stay after a level is disposed of, so an older
    // pointer must not be followed once the next level has loaded.
    std::vector<TestLevel*> copies;
    platform::Random random{42};

    // Handlers with a higher priority run first. The end handlers are added as 10, 2147483647,
    // 1000 but must run as coins, interstitial, chests, so an order taken from adding them would
    // fail the tests.
    GameShell() : StoredShellTest("shell-test") {
        g_ran = &ran;
        gametest::RegisterEveryLayer();
        transition.AddLevels<TestLevel>(*config, {"Levels/A", "Levels/B"});
        config->loadSceneOnInit = false;
        shellObject->AddComponent<BeginHandler>("switcher", 5);
        shellObject->AddComponent<BeginHandler>("collector", 1);
        shellObject->AddComponent<CompleteHandler>("delay", 1);
        shellObject->AddComponent<EndHandler>("chests", 10);
        shellObject->AddComponent<EndHandler>("coins", 2147483647);
        shellObject->AddComponent<EndHandler>("interstitial", 1000);
    }
    ~GameShell() override { g_ran = nullptr; }
    // Null until a test sets ads, which stands for a game without an ads module.
    std::shared_ptr<qorvane::core::IAdsWrapper> Ads() override { return ads; }

    // Builds a shell without starting it, for tests that expect Init() to fail. The config,
    // transition, random source and instantiate hook are in place before Init() runs.
    void MakeShell() {
        shell = shellObject->AddComponent<HyperCasualGame>();
        shell->config = config;
        shell->levelTransition = &transition;
        shell->random = &random;
        // Stands in for copying a template: whatever the original holds, the result is a new
        // object with a TestLevel. The name keeps the template's own, so "Levels/B (copy)" tells
        // which level was picked.
        shell->instantiate = [this](const platform::GameObject& original) {
            auto* copy = platform::GameObject::Create(original.name() + " (copy)");
            auto* level = copy->AddComponent<TestLevel>();
            // The exchange empties nextBegin, so one prepared answer serves one level and later
            // copies begin normally.
            if (nextBegin) level->beginAnswer = std::exchange(nextBegin, nullptr);
            copies.push_back(level);
            return copy;
        };
        shell->CurrentPhase().AddOnValueChanged([this](Phase p) { phases.push_back(p); });
    }
    // Phases seen during startup are dropped, so tests compare only what follows. As the assertion
    // returns from this method alone, a failed start does not end the calling test.
    void Init() {
        MakeShell();
        ASSERT_EQ(shell->Init()->CurrentState(), PromiseState::Resolved);
        phases.clear();
    }

    Phase Now() { return shell->CurrentPhase().Value(); }

    PromisePtr<> nextBegin;
};

TEST_F(GameShell, ConfigWithoutLevelsRejectsInit) {
    config->levels.clear();
    MakeShell();
    EXPECT_EQ(Failure(shell->Init()), "HyperCasualGame: Installation is invalid");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "HyperCasualConfig doesn't have any levels specified. Add at least one level!"));
}

TEST_F(GameShell, RefusalsBeforeAnyLoadLeaveThePhase) {
    Init();
    struct Case {
        std::function<IPromisePtr<>()> call;
        std::string message;
        platform::ErrorKind kind;
    };
    // The indexes -1 and 2 lie just outside the valid 0 and 1 of a list of two. Begin and complete
    // name the missing level, while fail and skip name the phase, although no level is loaded in
    // any of these calls.
    const std::vector<Case> cases = {
        {[&] { return shell->LoadLevel(-1); }, "Cannot load level at index -1. Check level list in HyperCasualConfig",
         platform::ErrorKind::IndexOutOfRange},
        {[&] { return shell->LoadLevel(2); }, "Cannot load level at index 2. Check level list in HyperCasualConfig",
         platform::ErrorKind::IndexOutOfRange},
        {[&] { return shell->BeginLevel(); }, "Cannot begin level, not loaded yet", platform::ErrorKind::InvalidOperation},
        {[&] { return shell->CompleteLevel(); }, "Cannot complete level, not loaded yet",
         platform::ErrorKind::InvalidOperation},
        {[&] { return shell->FailLevel(); }, "Cannot fail on phase: ReadyToBegin", platform::ErrorKind::InvalidOperation},
        {[&] { return shell->SkipLevel(); }, "Cannot skip level on phase: ReadyToBegin",
         platform::ErrorKind::InvalidOperation},
    };
    for (const auto& c : cases) {
        platform::ErrorKind kind{};
        EXPECT_EQ(Failure(c.call(), &kind), c.message);
        EXPECT_EQ(kind, c.kind) << c.message;
        EXPECT_EQ(Now(), Phase::ReadyToBegin) << c.message;
    }
    // No change was reported at all, so a refused call does not pass through InTransition and
    // back.
    EXPECT_TRUE(phases.empty());
}

TEST_F(GameShell, ALevelFromLoadToCompletionAndOnToTheNext) {
    Init();
    int loaded = 0, completed = 0;
    shell->OnLevelLoaded().Subscribe([&] { ++loaded; });
    shell->OnLevelCompleted().Subscribe([&] {
        ++completed;
        // Listeners hear of the completion while the shell is still in transition; LevelCompleted
        // is set afterwards. A listener that calls a method needing the completed phase would be
        // too early.
        EXPECT_EQ(Now(), Phase::InTransition);
    });

    auto start = shell->LoadCurrentLevel();
    EXPECT_EQ(start->CurrentState(), PromiseState::Resolved);
    // Two passes through InTransition: the first ends in ReadyToBegin when the level has loaded,
    // the second in IsPlaying once the automatic begin is done.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::InTransition, Phase::ReadyToBegin, Phase::InTransition, Phase::IsPlaying}));
    EXPECT_EQ(ran, (std::vector<std::string>{"switcher", "collector"}));
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(shell->CurrentLevel(), copies[0]);
    EXPECT_EQ(copies[0]->Game(), shell);
    EXPECT_EQ(shell->CurrentLevelNumber(), 1);

    EXPECT_EQ(Failure(shell->BeginLevel()), "Cannot begin level on phase: IsPlaying");

    ran.clear();
    phases.clear();
    EXPECT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    // The complete handler runs before the end handlers, which then follow by falling priority:
    // 2147483647, 1000, 10.
    EXPECT_EQ(ran, (std::vector<std::string>{"delay", "coins", "interstitial", "chests"}));
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::InTransition, Phase::LevelCompleted}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Failure(shell->CompleteLevel()), "Cannot complete level on phase: LevelCompleted");

    // Going on raises the count but loads nothing; LoadCurrentLevel() has to follow. One completed
    // level makes the level number 2.
    shell->ProceedToNextLevel();
    EXPECT_EQ(shell->State()->completedLevelsCount, 1);
    EXPECT_EQ(shell->CurrentLevelNumber(), 2);
    // Taken before the next load, while the first level still exists. The reference turns false
    // when its object is destroyed, which is checked after two more steps.
    platform::Ref<platform::GameObject> first(copies[0]->gameObject());
    shell->LoadCurrentLevel();
    EXPECT_EQ(transition.disposals, 1);
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 1);
    EXPECT_EQ(Now(), Phase::IsPlaying);
    EXPECT_EQ(shell->CurrentLevel(), copies[1]);
    Step(2);
    EXPECT_FALSE(static_cast<bool>(first));
}

TEST_F(GameShell, OverlappingLoadsAndRestartsAreRefused) {
    Init();
    // With hold set the transition stays pending until Release(), which keeps the shell between
    // levels while other calls are tried.
    transition.hold = true;
    auto restart = shell->RestartLevel();
    EXPECT_EQ(Failure(shell->LoadLevel(0)), "Game in transition!");
    // A restart is refused by a flag of its own, hence a different message from the load refused
    // just before.
    EXPECT_EQ(Failure(shell->RestartLevel()), "Already restarting!");
    transition.Release();
    EXPECT_EQ(restart->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::IsPlaying);
    // The flag is clear again once the restart is done.
    transition.hold = false;
    EXPECT_EQ(shell->RestartLevel()->CurrentState(), PromiseState::Resolved);
}

TEST_F(GameShell, FailedLoadLiftsTheShellOutOfTransition) {
    Init();
    // A level is loaded first so the test can show that it is gone after the failed load: the
    // shell ends in ReadyToBegin with no current level, and another load is needed before
    // BeginLevel() can work.
    shell->LoadLevel(0);
    ASSERT_NE(shell->CurrentLevel(), nullptr);
    transition.templates.erase("Levels/B");

    auto load = shell->LoadLevel(1);
    EXPECT_EQ(Failure(load), "No template Levels/B");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "Cannot load level from path: Levels/B. Add this level or reduce levels amount from config"));
    EXPECT_EQ(Now(), Phase::ReadyToBegin);
    EXPECT_EQ(shell->CurrentLevel(), nullptr);
    EXPECT_EQ(Failure(shell->BeginLevel()), "Cannot begin level, not loaded yet");
    EXPECT_EQ(shell->LoadLevel(0)->CurrentState(), PromiseState::Resolved);

    // A template without a level context is refused the same way.
    transition.templates["Levels/B"] = platform::GameObject::Create("Bare");
    EXPECT_EQ(Failure(shell->LoadLevel(1)), "Level must inherit LevelContext or implement IInternalLevelContext");
    EXPECT_EQ(Now(), Phase::ReadyToBegin);
}

TEST_F(GameShell, RejectedBeginRestoresTheStartingPhase) {
    Init();
    nextBegin = Promise<>::Create();
    // Making the level empties nextBegin, so a second handle is needed to reject the promise
    // later.
    auto held = nextBegin;
    shell->LoadLevel(0);
    // LoadLevel() alone stops at ReadyToBegin, unlike LoadCurrentLevel(), so the begin is a call
    // of its own here.
    auto begin = shell->BeginLevel();
    EXPECT_EQ(Now(), Phase::InTransition);
    held->Reject(platform::MakeError<platform::InvalidOperationException>("no start tile"));
    EXPECT_EQ(Failure(begin), "no start tile");
    EXPECT_EQ(Now(), Phase::ReadyToBegin);
    // The level's own begin comes before the begin handlers, so its rejection means none of them
    // ran.
    EXPECT_TRUE(ran.empty());
}

TEST_F(GameShell, AfterTheLastLevelAnIndexIsDrawnWithoutTheLastOne) {
    // A third entry makes the draw meaningful. Indexes come from 0 up to, but not including, the
    // last one: three levels give 0 or 1, while two would give 0 each time.
    config->levels.push_back(vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/A"));
    Init();
    // The first step in the loop raises this to 3, the length of the list, so all 40 steps draw an
    // index and the count ends at 2 + 40 = 42.
    shell->State()->completedLevelsCount = 2;
    for (int i = 0; i < 40; ++i) {
        shell->ProceedToNextLevel();
        EXPECT_GE(shell->State()->lastPlayedLevelIndex, 0);
        EXPECT_LT(shell->State()->lastPlayedLevelIndex, 2);
    }
    EXPECT_EQ(shell->State()->completedLevelsCount, 42);
    const int drawn = shell->State()->lastPlayedLevelIndex;
    config->autoBeginLevelAfterLoad = false;
    // Loading and restarting keep the drawn index. A new draw here would swap the level under the
    // player on a restart.
    shell->LoadCurrentLevel();
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, drawn);
    shell->RestartLevel();
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, drawn);
}

TEST_F(GameShell, SavedIndexOutsideAShorterListIsDrawnAgain) {
    Init();
    // Set after Init(), so the repair of loaded progress does not apply. With 7 levels completed
    // out of 2 the saved index decides, and 5 is outside the list, so loading draws from [0, 1)
    // and gets 0.
    shell->State()->completedLevelsCount = 7;
    shell->State()->lastPlayedLevelIndex = 5;  // the list had more levels once
    EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 0);
    EXPECT_EQ(Now(), Phase::IsPlaying);
}

TEST_F(GameShell, SkipLevelAfterARewardedAd) {
    Init();
    shell->LoadCurrentLevel();
    ran.clear();
    int completed = 0;
    shell->OnLevelCompleted().Subscribe([&] { ++completed; });

    // Without an ads module there is no ad to watch.
    EXPECT_EQ(Failure(shell->SkipLevel()), "Ad not watched");
    // The shell looks up the ads when a skip is asked for, so a module that appears after Init()
    // is found.
    ads = std::make_shared<FakeAds>();

    auto refused = shell->SkipLevel();
    // While the ad is open the shell counts as in transition, so a second skip cannot ask for
    // another ad.
    EXPECT_EQ(Failure(shell->SkipLevel()), "Game in transition!");
    ads->answer->Resolve(false);
    EXPECT_EQ(Failure(refused), "Ad not watched");
    EXPECT_EQ(shell->State()->completedLevelsCount, 0);

    transition.hold = true;
    auto skip = shell->SkipLevel();
    EXPECT_EQ(ads->asked.back(), "skip_level+interstitial");
    ads->answer->Resolve(true);
    // The skipped level counts as soon as the ad is watched, while the load is still held. A
    // declined ad before left the count at 0.
    EXPECT_EQ(shell->State()->completedLevelsCount, 1);
    // The skip is over before the next level has loaded.
    EXPECT_NE(Failure(shell->SkipLevel()), "Game in transition!");
    transition.Release();
    EXPECT_EQ(skip->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 1);
    EXPECT_EQ(Now(), Phase::IsPlaying);
    EXPECT_EQ(ran, (std::vector<std::string>{"switcher", "collector"}));  // only the new level's begin
    // A skip moves the count without being a completion: no complete or end handler ran and
    // OnLevelCompleted stayed silent.
    EXPECT_EQ(completed, 0);
}

TEST_F(GameShell, ProgressIsSavedUnderItsTypeName) {
    Init();
    shell->LoadCurrentLevel();
    shell->CompleteLevel();
    shell->ProceedToNextLevel();
    storage->WriteSaveToDisk();

    OpenStorage();
    auto saved = storage->Load<model::HyperCasualState>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->completedLevelsCount, 1);
    // The index changes when a level loads, not when the player goes on, so it still names the
    // first level although the count is already 1.
    EXPECT_EQ(saved->lastPlayedLevelIndex, 0);
    EXPECT_EQ(saved->activeScene, nullptr);
    const auto json = platform::json::Json::ToDom(*saved);
    EXPECT_FALSE(json.contains("activeScene"));
    // The fallback of -1 tells a missing field from a stored number.
    EXPECT_EQ(json.value("completedLevelsCount", -1), 1);

    // A restarted shell goes on from the saved progress.
    shellObject = platform::GameObject::Create("Shell 2");
    Init();
    EXPECT_EQ(shell->CurrentLevelNumber(), 2);
}

TEST_F(GameShell, UnsoundSavedProgressIsLoggedAndPlayGoesOnFromTheNearestSoundValue) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int count, index;
        int soundCount, soundIndex;
        std::vector<std::string> warnings;  // the fields warned about, with their values
        const char* loads;                  // the template LoadCurrentLevel plays
    };
    // A negative count becomes 0 and an index is brought to the nearer end of 0..1, so 99 becomes
    // 1 and -3 becomes 0. Which level loads depends on the count first: below the list length it
    // is the index itself, so count 0 with index 1 plays A. From 2 on the saved index decides, so
    // count 5 with index 1 plays B. The largest int must stay last, as the checks after the loop
    // use that shell.
    const std::vector<Case> cases = {
        {-1, 0, 0, 0, {"completedLevelsCount = -1, which is out of range; play goes on from 0"}, "Levels/A"},
        {std::numeric_limits<int>::min(), 1, 0, 1,
         {"completedLevelsCount = -2147483648, which is out of range; play goes on from 0"}, "Levels/A"},
        {0, -3, 0, 0, {"lastPlayedLevelIndex = -3, which is out of range; play goes on from 0"}, "Levels/A"},
        {5, 99, 5, 1, {"lastPlayedLevelIndex = 99, which is out of range; play goes on from 1"}, "Levels/B"},
        {-4, 7, 0, 1,
         {"completedLevelsCount = -4, which is out of range; play goes on from 0",
          "lastPlayedLevelIndex = 7, which is out of range; play goes on from 1"},
         "Levels/A"},
        {1, 0, 1, 0, {}, "Levels/B"},
        {kMax, 0, kMax, 0, {}, "Levels/A"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The record as a damaged or edited save holds it.
        OpenStorage();
        auto bad = std::make_shared<model::HyperCasualState>();
        bad->completedLevelsCount = c.count;
        bad->lastPlayedLevelIndex = c.index;
        storage->Save<model::HyperCasualState>(bad);
        storage->WriteSaveToDisk();
        // Reopened so that Init() works on the record read from the save. Clearing the log leaves
        // only this start's warnings to be counted.
        OpenStorage();
        log->Clear();

        shellObject = platform::GameObject::Create("Shell " + std::to_string(++n));
        Init();
        const std::string at = "saved " + std::to_string(c.count) + ", " + std::to_string(c.index);
        EXPECT_EQ(shell->State()->completedLevelsCount, c.soundCount) << at;
        EXPECT_EQ(shell->State()->lastPlayedLevelIndex, c.soundIndex) << at;
        EXPECT_EQ(log->Count(platform::LogLevel::Warning), c.warnings.size()) << at;
        for (const std::string& w : c.warnings)
            EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                                      "The saved Qorvane.HyperCasual.Model.HyperCasualState has " + w))
                << at << ": " << w;
        EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved) << at;
        EXPECT_EQ(Now(), Phase::IsPlaying) << at;
        // Calling back() on an empty vector is undefined, so the test has to stop here if no level
        // was made.
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies.back()->gameObject()->name(), std::string(c.loads) + " (copy)") << at;
    }

    // At the largest count the level number and the count stop there; the next level still loads.
    ASSERT_EQ(shell->State()->completedLevelsCount, kMax);
    // The level number is normally the count plus one, which would overflow here, so it stays at
    // the largest int.
    EXPECT_EQ(shell->CurrentLevelNumber(), kMax);
    EXPECT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    shell->ProceedToNextLevel();
    EXPECT_EQ(shell->State()->completedLevelsCount, kMax);
    // Past the end of a list of two the draw covers [0, 1), so 0 is the only result.
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 0);
    EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::IsPlaying);
}

TEST_F(GameShell, ACountTooLargeForItsFieldIsReadAsTheLargestAndTheRestOfTheSaveReads) {
    // A save edited past the int range: the count reads as the largest int and play goes on.
    OpenStorage();
    auto saved = std::make_shared<model::HyperCasualState>();
    saved->completedLevelsCount = 7;
    saved->lastPlayedLevelIndex = 1;
    storage->Save<model::HyperCasualState>(saved);
    storage->WriteSaveToDisk();
    // An int field cannot hold 2147483648, so the number is written into the saved text: the
    // stored string is unpacked, the 7 replaced, and the text packed again under the same key.
    std::string json = vantor::core::Json::Decompress(platform::prefs::Prefs::GetString("default_save"));
    const std::string field = "\"completedLevelsCount\":7";
    ASSERT_NE(json.find(field), std::string::npos) << json;
    json.replace(json.find(field), field.size(), "\"completedLevelsCount\":2147483648");
    platform::prefs::Prefs::SetString("default_save", vantor::core::Json::Compress(json));
    log->Clear();
    OpenStorage();  // the start reads the save

    Init();
    EXPECT_EQ(shell->State()->completedLevelsCount, std::numeric_limits<int>::max());
    // The index next to the oversized count is kept, so one bad number does not cost the rest of
    // the record.
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 1);
    // Comparing the whole list also proves that no other warning was logged. It quotes the number
    // as it stood in the save, not the one play goes on from.
    EXPECT_EQ(
        log->Messages(platform::LogLevel::Warning),
        (std::vector<std::string>{"The saved Qorvane.HyperCasual.Model.HyperCasualState has completedLevelsCount = "
                                  "2147483648, which is out of range; play goes on from 2147483647"}));
    EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(Now(), Phase::IsPlaying);
}

TEST_F(GameShell, ACompletedLevelIsSavedAtOnceAndTheNextStartGoesOnAfterIt) {
    // Three starts: complete the first level and stop at the completed window; go on and stop;
    // go on, write, and start again (the completion must not count twice).
    Init();
    shell->LoadCurrentLevel();
    ASSERT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    // Nothing wrote the save but the completion: it is on disk already.
    OpenStorage();
    auto saved = storage->Load<model::HyperCasualState>();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->completedLevelsCount, 0);  // the count moves only when the player goes on
    EXPECT_TRUE(saved->completionPending);
    EXPECT_EQ(platform::json::Json::ToDom(*saved).value("completionPending", false), true);

    shellObject = platform::GameObject::Create("Shell 2");
    Init();
    // The start settles the pending completion: the saved count of 0 becomes 1 and the flag is
    // cleared, so it cannot be counted again by this shell.
    EXPECT_EQ(shell->State()->completedLevelsCount, 1);
    EXPECT_FALSE(shell->State()->completionPending);
    EXPECT_EQ(shell->CurrentLevelNumber(), 2);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info,
                              "The level completed before the last close counts: going on to level 2"));
    shell->LoadCurrentLevel();
    EXPECT_EQ(copies.back()->gameObject()->name(), "Levels/B (copy)");

    // The second level completed and gone on from (past the end of the list); a kill after Next
    // finds the completion on disk and goes on the same way.
    ASSERT_EQ(shell->CompleteLevel()->CurrentState(), PromiseState::Resolved);
    // In memory the count is now 2 with the flag cleared, but the save still holds count 1 with
    // the flag set. Reopening drops the memory, and the start reaches 2 again by settling the
    // flag.
    shell->ProceedToNextLevel();
    EXPECT_EQ(shell->State()->completedLevelsCount, 2);
    EXPECT_FALSE(shell->State()->completionPending);
    OpenStorage();
    shellObject = platform::GameObject::Create("Shell 3");
    Init();
    EXPECT_EQ(shell->State()->completedLevelsCount, 2);
    EXPECT_EQ(shell->State()->lastPlayedLevelIndex, 0);  // drawn from [0, 1)

    // Gone on from and written: the next start counts nothing more.
    storage->WriteSaveToDisk();
    OpenStorage();
    shellObject = platform::GameObject::Create("Shell 4");
    Init();
    EXPECT_EQ(shell->State()->completedLevelsCount, 2);
    EXPECT_FALSE(shell->State()->completionPending);
}

TEST_F(GameShell, ListedLevelsTheContentDoesNotHoldAreLeftOutOfThePlayOrder) {
    // A, a refused file, B, an empty entry: the shell plays A then B.
    config->levels.insert(config->levels.begin() + 1,
                          vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/Refused"));
    config->levels.push_back(nullptr);
    // Has to be set before Init(), where the list is filtered and the warnings are logged.
    transition.notInContent = {"Levels/Refused"};
    Init();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "The level Levels/Refused is not in the content; the level list goes on without it"));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "The level null is not in the content; the level list goes on without it"));
    shell->LoadCurrentLevel();
    EXPECT_EQ(copies.back()->gameObject()->name(), "Levels/A (copy)");
    shell->CompleteLevel();
    shell->ProceedToNextLevel();
    shell->LoadCurrentLevel();
    EXPECT_EQ(Now(), Phase::IsPlaying);
    EXPECT_EQ(copies.back()->gameObject()->name(), "Levels/B (copy)");
    // Indexes refer to the filtered list: the config has four entries, two remain, and index 2 is
    // out of range.
    EXPECT_EQ(Failure(shell->LoadLevel(2)), "Cannot load level at index 2. Check level list in HyperCasualConfig");

    // Nothing left to play is the config without levels.
    transition.notInContent = {"Levels/A", "Levels/B", "Levels/Refused"};
    shellObject = platform::GameObject::Create("Shell 2");
    // The fixture's Init() asserts success, so a start that must fail is made in two steps.
    MakeShell();
    EXPECT_EQ(Failure(shell->Init()), "HyperCasualGame: Installation is invalid");
}

TEST(ShellState, SavesWithoutTheCompletionFieldReadAsBefore) {
    gametest::RegisterEveryLayer();
    model::HyperCasualState old;
    old.completedLevelsCount = 4;
    old.lastPlayedLevelIndex = 2;
    auto raw = platform::json::Json::ToDom(old);
    // Erased from a current record to get the shape of a save without the field, which then reads
    // as no completion pending.
    raw.erase("completionPending");
    ASSERT_FALSE(raw.contains("completionPending"));
    model::HyperCasualState read;
    ASSERT_TRUE(platform::json::FromPlainJson(raw, read));
    EXPECT_EQ(read.completedLevelsCount, 4);
    EXPECT_EQ(read.lastPlayedLevelIndex, 2);
    EXPECT_FALSE(read.completionPending);
}

TEST(SceneSwitcherPick, LastEntryAtOrBelowTheLevelElseTheLastEntry) {
    auto link = [](const char* p) { return vantor::core::Link::Create<vantor::core::ViewLink>(p); };
    struct Case {
        std::vector<std::pair<const char*, int>> scenes;
        int level;
        std::string expected;
    };
    // At level 9 the entry for 10 is not reached yet, so A holds; at 10 B takes over. With entries
    // for 5 and 10, levels 1 to 4 have no entry at or below them and get the last one, C, rather
    // than the nearest, B.
    const std::vector<Case> cases = {
        {{{"A", 1}, {"B", 10}, {"C", 20}}, 1, "A"},  {{{"A", 1}, {"B", 10}, {"C", 20}}, 9, "A"},
        {{{"A", 1}, {"B", 10}, {"C", 20}}, 10, "B"}, {{{"A", 1}, {"B", 10}, {"C", 20}}, 19, "B"},
        {{{"A", 1}, {"B", 10}, {"C", 20}}, 25, "C"}, {{{"B", 5}, {"C", 10}}, 1, "C"},
        {{{"B", 5}, {"C", 10}}, 4, "C"},             {{{"B", 5}, {"C", 10}}, 5, "B"},
        {{{"B", 5}, {"C", 10}}, 9, "B"},             {{{"B", 5}, {"C", 10}}, 10, "C"},
    };
    for (const auto& c : cases) {
        SceneSwitcher switcher;
        for (auto& [path, level] : c.scenes) switcher.scenes.push_back({link(path), level});
        ASSERT_NE(switcher.SceneFor(c.level), nullptr);
        EXPECT_EQ(switcher.SceneFor(c.level)->sceneView->GetPath(), c.expected) << "level " << c.level;
    }
    // With no entries there is nothing to fall back on and the result is null, so callers have to
    // check it.
    EXPECT_EQ(SceneSwitcher().SceneFor(3), nullptr);
}

TEST_F(GameShell, FailedSceneSwitchIsLoggedAndTheLevelBegins) {
    auto* switcher = shellObject->AddComponent<SceneSwitcher>();
    switcher->scenes.push_back({vantor::core::Link::Create<vantor::core::ViewLink>("Views/Forest"), 1});
    // Makes the view for level 1 fail to open. The error must end in the log and not reject the
    // begin, or a missing backdrop would keep the player out of the level.
    views->missing = {"Views/Forest"};
    Init();
    EXPECT_EQ(shell->LoadCurrentLevel()->CurrentState(), PromiseState::Resolved);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Exception, "missing template Views/Forest"));
    EXPECT_EQ(Now(), Phase::IsPlaying);
}

TEST_F(GameShell, ToolkitEndChainWaitsTheDelayThenShowsTheInterstitial) {
    auto* delay = shellObject->AddComponent<behaviours::LevelCompletedDelay>();
    shellObject->AddComponent<behaviours::WaitForFundsEmitters>();
    shellObject->AddComponent<behaviours::InterstitialAfterLevel>();
    ads = std::make_shared<FakeAds>();
    Init();
    // The step counts below rest on this default: the half second must end after 20 steps but
    // within 40.
    ASSERT_EQ(delay->delaySeconds, 0.5f);
    shell->LoadCurrentLevel();
    ran.clear();
    auto complete = shell->CompleteLevel();
    // The end handlers have not started, since they wait for the complete chain and the toolkit's
    // delay is still running in it.
    EXPECT_EQ(ran, (std::vector<std::string>{"delay"}));  // the test's own complete handler
    Step(20);
    EXPECT_EQ(complete->CurrentState(), PromiseState::Pending);
    Step(20);
    EXPECT_EQ(complete->CurrentState(), PromiseState::Resolved);
    // No flights: the coin wait passes at once. The interstitial handler shares priority 1000 with
    // the test's "interstitial" handler, which sits earlier on the object and so runs first.
    EXPECT_EQ(ran, (std::vector<std::string>{"delay", "coins", "interstitial", "ad", "chests"}));
    // The handler passes no placement, which the fake notes as "null".
    EXPECT_EQ(ads->asked, (std::vector<std::string>{"interstitial:null"}));
}

}  // namespace

namespace {

TEST(ShellConfig, ReadsFromItsSavedForm) {
    gametest::RegisterEveryLayer();
    // One switch is left out on purpose to show that an absent field keeps its default:
    // loadSceneOnInit reads true. autoBeginLevelAfterLoad is given as false, against its default,
    // so that result proves the field was read.
    auto json = platform::json::Dom::parse(
        R"({"levels": [{"Path": "Levels/A"}, {"Path": "Levels/B"}], "autoBeginLevelAfterLoad": false,
            "defaultScene": {"Path": "Views/Forest"}})");
    qorvane::hypercasual::HyperCasualConfig config;
    ASSERT_TRUE(platform::json::FromPlainJson(json, config));
    ASSERT_EQ(config.levels.size(), 2u);
    EXPECT_EQ(config.levels[1]->GetPath(), "Levels/B");
    EXPECT_FALSE(config.autoBeginLevelAfterLoad);
    EXPECT_TRUE(config.loadSceneOnInit);
    ASSERT_NE(config.defaultScene, nullptr);
    EXPECT_EQ(config.defaultScene->GetPath(), "Views/Forest");
}

}  // namespace
