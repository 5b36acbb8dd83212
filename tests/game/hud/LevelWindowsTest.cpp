// The level-completed and level-failed windows from their shipped templates: Next once per show,
// the interstitial flag, the coin fly-out credited once, and the failed window's two buttons.
#include <gtest/gtest.h>

#include "tests/game/hud/HudTestSupport.h"

using namespace hudtest;
using qorvane::hypercasual::ui::LevelCompletedWindow;
using qorvane::hypercasual::ui::LevelFailedWindow;

namespace {

struct Completed : HudFixture {
    using HudFixture::HudFixture;
    // Null until CompleteWith. The manager shows the same instance again, so the pointer stays
    // good for a second show.
    LevelCompletedWindow* window = nullptr;
    // Plays a level worth `reward` and shows the window, as the scenario does at LevelCompleted.
    void CompleteWith(int reward, bool flyOut, bool interstitial) {
        PlayLevel(reward);
        window = ShowNow<LevelCompletedWindow>();
        ASSERT_NE(window, nullptr);
        // The flags are set on the window already shown, replacing the template's values. This
        // works because they matter only when Next is clicked.
        window->showCollectedFundsEmitterAfterNextClick = flyOut;
        window->showInterstitialAfterContinue = interstitial;
    }
    void Next() { Click(window->nextLevelButton); }
    bool NextInteractable() { return window->nextLevelButton.Interactable(); }
};

TEST_F(Completed, TemplateNamesItsButtonSoundAndEmitterPoint) {
    CompleteWith(8, false, true);
    ASSERT_TRUE(window->nextLevelButton.HasValue());
    EXPECT_TRUE(window->nextLevelButton.Transform()->IsChildOf(&window->transform()));
    ASSERT_TRUE(window->fundsEmitterPoint);
    EXPECT_TRUE(window->fundsEmitterPoint->IsChildOf(&window->transform()));
    ASSERT_TRUE(window->coinBurstSound);
    EXPECT_EQ(window->coinBurstSound->GetPath(), "Sounds/Coins");
    EXPECT_EQ(window->canvasType, vantor::core::CanvasType::Window);
}

TEST_F(Completed, NextActsOncePerShowAndHidesWhenTheLoadSettles) {
    CompleteWith(8, false, true);
    EXPECT_TRUE(NextInteractable());
    Next();
    // Click does not look at the interactable flag, so the counts below stay at 1 only because the
    // window itself refuses the second tap.
    Next();  // a second tap during the load
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(game->Count("LoadCurrentLevel"), 1);
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_FALSE(NextInteractable());
    // 90 frames pass with the load still pending, more than enough for a hide to finish had one
    // begun.
    Settle();
    EXPECT_TRUE(window->IsShown());  // until the load settles
    game->Resolve("LoadCurrentLevel");
    Settle();
    EXPECT_FALSE(window->IsShown());
    // The next show takes Next again.
    PlayLevel(8);
    manager->Show<LevelCompletedWindow>();
    Settle();
    EXPECT_TRUE(NextInteractable());
    Next();
    // The count covers both shows, one call from each.
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 2);
}

TEST_F(Completed, RepeatedPointerClicksOnNextGoOnOnce) {
    CompleteWith(8, false, true);
    // Gives 480 - 210 + 70 = 340, measured from the bottom of the screen as ClickAt expects.
    const float nextY = 960 / 2 - 210 + 70;
    ClickAt(270, nextY);
    // No frame passes between the two clicks, so the first must block the second at once.
    ClickAt(270, nextY);
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(game->Count("LoadCurrentLevel"), 1);
}

TEST_F(Completed, AFailedLoadStillHidesTheWindow) {
    CompleteWith(8, false, false);
    Next();
    EXPECT_EQ(ads->interstitials, 0);
    // A rejected load ends the wait just as a resolved one does, so the player is not left behind
    // a dead window.
    game->Reject("LoadCurrentLevel", "Cannot load level from path: x");
    Settle();
    EXPECT_FALSE(window->IsShown());
}

TEST_F(Completed, FlyOutFlagAloneGoesOnWithoutInterstitialOrFlight) {
    // The fly-out needs both flags; with the interstitial flag off, Next takes the plain route and
    // the coins stay where they are.
    CompleteWith(8, true, false);
    Next();
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(Coins(), "0");  // still with the collector, credited at the next begin
    EXPECT_EQ(collector->CollectedFunds().Value().ToDecimalString(), "8");
    // The fake's begin hook moves the 8 coins from the collector to the balance.
    game->BeginLevel();
    EXPECT_EQ(Coins(), "8");
}

TEST_F(Completed, FlyOutCreditsTheLevelOnceThenGoesOn) {
    CompleteWith(8, true, true);
    EXPECT_EQ(Coins(), "0");
    Next();
    EXPECT_EQ(ads->interstitials, 1);
    EXPECT_EQ(Coins(), "8");  // no flight view: the coins land at once
    // An assertion that stops the test, because the lines below index the first entry.
    ASSERT_EQ(sound->played.size(), 1u);
    EXPECT_EQ(sound->played[0].path, "Sounds/Coins");
    EXPECT_EQ(sound->played[0].type, vantor::sound::SoundType::SFX);
    EXPECT_FLOAT_EQ(sound->played[0].volume, 1.0f);
    // The coins land during the click, but going on to the next level may take a frame or two.
    Frames(2);
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(game->Count("LoadCurrentLevel"), 1);
    Settle();
    // The load is still pending here, so after a fly-out the window does not wait for it, unlike
    // on the plain route.
    EXPECT_FALSE(window->IsShown());
    // The next level's begin and a repeated Next credit nothing more.
    Next();
    game->BeginLevel();
    EXPECT_EQ(Coins(), "8");
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(collector->State()->counter, 2);
}

TEST_F(Completed, FlyOutWithNothingCollectedShowsTheInterstitialAndGoesOn) {
    CompleteWith(0, true, true);
    Next();
    EXPECT_EQ(ads->interstitials, 1);
    // No frame has passed since the click: with nothing to fly there is no wait for the balance.
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_TRUE(sound->played.empty());
    EXPECT_TRUE(window->IsShown());  // hidden when the load settles, not before
}

struct CappedCoins : Completed {
    CappedCoins() : Completed("0", "5") {}
};

TEST_F(CappedCoins, FlyOutGoesOnAfterFiveGameSecondsWhenTheBalanceCannotReachItsTarget) {
    CompleteWith(8, true, true);
    Next();
    // 8 coins on a balance of 0 stop at the cap of 5, so the expected 8 is never reached and only
    // the time limit can end the wait.
    EXPECT_EQ(Coins(), "5");
    // 4.9 s is 294 frames and the 0.2 s below adds 12, so the two checks sit at 4.9 s and 5.1 s,
    // either side of the limit.
    Seconds(4.9f);
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 0);
    Seconds(0.2f);
    EXPECT_EQ(game->Count("ProceedToNextLevel"), 1);
    EXPECT_EQ(game->Count("LoadCurrentLevel"), 1);
}

struct Failed : HudFixture {
    LevelFailedWindow* window = nullptr;
    void Open() {
        game->SetPhase(HyperCasualGamePhase::LevelFailed);
        window = ShowNow<LevelFailedWindow>();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsShown());
    }
};

TEST_F(Failed, RestartHidesWhenItSettlesEitherWay) {
    // Both rounds use one fixture, so the second also shows that the window accepts clicks again
    // after being hidden.
    for (bool succeeds : {true, false}) {
        Open();
        Click(window->restartButton);
        Click(window->restartButton);
        // A pending restart blocks the skip button too, which is why SkipLevel is never counted.
        Click(window->skipLevelButton);
        EXPECT_FALSE(window->restartButton.Interactable());
        Settle();
        EXPECT_TRUE(window->IsShown());
        if (succeeds) game->Resolve("RestartLevel");
        else game->Reject("RestartLevel", "Already restarting!");
        Settle();
        EXPECT_FALSE(window->IsShown()) << succeeds;
    }
    // Two rounds of two clicks make four clicks but only one call per round.
    EXPECT_EQ(game->Count("RestartLevel"), 2);
    EXPECT_EQ(game->Count("SkipLevel"), 0);
}

TEST_F(Failed, RefusedSkipLeavesTheWindowUpAndUsableAndAWatchedOneHidesIt) {
    Open();
    Click(window->skipLevelButton);
    Click(window->skipLevelButton);
    EXPECT_EQ(game->Count("SkipLevel"), 1);
    // Unlike a failed restart, a refused skip keeps the window open and frees both buttons, so the
    // player can still choose.
    game->Reject("SkipLevel", "Ad not watched");
    Settle();
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(window->skipLevelButton.Interactable());
    EXPECT_TRUE(window->restartButton.Interactable());
    Click(window->skipLevelButton);
    EXPECT_EQ(game->Count("SkipLevel"), 2);
    // Settles the second call's promise; the first one left its slot when it was rejected.
    game->Resolve("SkipLevel");
    Settle();
    EXPECT_FALSE(window->IsShown());
}

}  // namespace
