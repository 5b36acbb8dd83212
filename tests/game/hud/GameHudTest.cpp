// The HUD from its shipped template: buttons and texts per phase, the skip button's wait, and
// what its buttons ask of the game.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "tests/game/hud/HudTestSupport.h"

using namespace hudtest;
using qorvane::hypercasual::ui::GameHud;

namespace {

struct Hud : HudFixture {
    GameHud* hud = nullptr;
    void Open(HyperCasualGamePhase phase = HyperCasualGamePhase::ReadyToBegin) {
        game->SetPhase(phase);
        hud = ShowNow<GameHud>();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(hud->IsShown());
    }
    bool TutorialShown() const { return hud->tutorial && hud->tutorial->activeSelf(); }
    bool SkipShown() const { return Active(hud->skipButton); }
};

TEST_F(Hud, TemplateWiresEveryFieldToItsOwnCopy) {
    Open();
    EXPECT_EQ(hud->canvasType, vantor::core::CanvasType::HUD);
    for (const vantor::core::GenericButton* button : {&hud->beginButton, &hud->restartButton, &hud->skipButton}) {
        ASSERT_TRUE(button->HasValue());
        EXPECT_NE(button->Value(), nullptr);
        EXPECT_TRUE(button->Transform()->IsChildOf(&hud->transform()));
    }
    ASSERT_TRUE(hud->levelText.HasValue());
    EXPECT_TRUE(hud->levelText.Transform()->IsChildOf(&hud->transform()));
    ASSERT_TRUE(hud->tutorial);
    EXPECT_TRUE(hud->tutorial->transform().IsChildOf(&hud->transform()));
    EXPECT_FLOAT_EQ(hud->skipButtonAppearTime, 15.0f);
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(Hud, ButtonsTutorialAndLevelTextFollowThePhase) {
    struct Case {
        HyperCasualGamePhase phase;
        int level;
        bool begin, restart, tutorial;
        std::string text;  // the label after the phase
    };
    const std::vector<Case> cases = {
        {HyperCasualGamePhase::ReadyToBegin, 1, true, false, true, "level_number|1"},
        {HyperCasualGamePhase::InTransition, 1, false, false, false, "level_number|1"},
        {HyperCasualGamePhase::IsPlaying, 1, false, true, true, "level_number|1"},
        {HyperCasualGamePhase::LevelCompleted, 1, false, false, false, "level_number|1"},
        {HyperCasualGamePhase::LevelFailed, 1, false, false, false, "level_number|1"},
        // Another level: no tutorial; other phases leave the text as it was.
        {HyperCasualGamePhase::InTransition, 2, false, false, false, "level_number|1"},
        {HyperCasualGamePhase::ReadyToBegin, 2, true, false, false, "level_number|2"},
        {HyperCasualGamePhase::IsPlaying, 2, false, true, false, "level_number|2"},
    };
    Open(HyperCasualGamePhase::InTransition);
    for (const Case& c : cases) {
        game->levelNumber = c.level;
        game->SetPhase(c.phase);
        const std::string where = std::string(qorvane::core::PhaseName(c.phase)) + " level " + std::to_string(c.level);
        EXPECT_EQ(Active(hud->beginButton), c.begin) << where;
        EXPECT_EQ(Active(hud->restartButton), c.restart) << where;
        EXPECT_EQ(TutorialShown(), c.tutorial) << where;
        EXPECT_EQ(hud->levelText.Text(), c.text) << where;
    }
}

TEST_F(Hud, FirstShowAppliesTheCurrentPhaseAtOnce) {
    game->levelNumber = 3;
    Open(HyperCasualGamePhase::ReadyToBegin);
    EXPECT_TRUE(Active(hud->beginButton));
    EXPECT_FALSE(Active(hud->restartButton));
    EXPECT_EQ(hud->levelText.Text(), "level_number|3");
}

TEST_F(Hud, SkipButtonAppearsFifteenGameSecondsIntoPlayAndHidesAtTheNextPlay) {
    Open();
    EXPECT_FALSE(SkipShown());
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Seconds(14.9f);
    EXPECT_FALSE(SkipShown());
    Seconds(0.2f);
    EXPECT_TRUE(SkipShown());
    // Completing and loading leave it alone; the next play hides it and waits anew.
    game->SetPhase(HyperCasualGamePhase::LevelCompleted);
    game->SetPhase(HyperCasualGamePhase::ReadyToBegin);
    EXPECT_TRUE(SkipShown());
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    EXPECT_FALSE(SkipShown());
    Seconds(15.1f);
    EXPECT_TRUE(SkipShown());
}

TEST_F(Hud, LevelCompletedBeforeTheWaitStillShowsTheSkipButtonWhenItEnds) {
    Open();
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Seconds(5);
    game->SetPhase(HyperCasualGamePhase::InTransition);
    game->SetPhase(HyperCasualGamePhase::LevelCompleted);
    Seconds(10.1f);
    EXPECT_TRUE(SkipShown());
}

TEST_F(Hud, SkipWaitCountsScaledTimeAndAnOlderWaitNeverShowsTheButton) {
    Open();
    platform::Time::SetTimeScale(0.5f);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Seconds(29.8f);  // 14.9 s of game time
    EXPECT_FALSE(SkipShown());
    Seconds(0.4f);
    EXPECT_TRUE(SkipShown());
    platform::Time::SetTimeScale(1);
    // Two plays in one frame (a restart): only the second wait counts.
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Seconds(10);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Seconds(6);
    EXPECT_FALSE(SkipShown());
    Seconds(9.1f);
    EXPECT_TRUE(SkipShown());
}

TEST_F(Hud, ButtonsAskTheGameAndBeginReloadsWhenNoLevelIsLoaded) {
    Open();
    Click(hud->beginButton);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"BeginLevel"}));
    // A refused begin changes nothing on the HUD.
    game->Reject("BeginLevel", "Cannot begin level on phase: IsPlaying");
    EXPECT_TRUE(Active(hud->beginButton));
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    Click(hud->restartButton);
    Click(hud->skipButton);
    EXPECT_EQ(game->calls, (std::vector<std::string>{"BeginLevel", "RestartLevel", "SkipLevel"}));
    // A failed load left no level: begin loads the current level again instead.
    game->hasLevel = false;
    game->SetPhase(HyperCasualGamePhase::ReadyToBegin);
    Click(hud->beginButton);
    EXPECT_EQ(game->calls.back(), "LoadCurrentLevel");
    EXPECT_EQ(game->Count("BeginLevel"), 1);
}

TEST_F(Hud, PointerClicksOnTheShippedLayoutReachTheButtons) {
    Open();
    ClickAt(270, 170);  // the begin button, bottom centre
    EXPECT_EQ(game->calls, (std::vector<std::string>{"BeginLevel"}));
    ClickAt(80, 960 - 70);  // where restart sits; hidden before play
    EXPECT_EQ(game->Count("RestartLevel"), 0);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    ClickAt(80, 960 - 70);
    ClickAt(270, 170);  // begin is gone in play
    EXPECT_EQ(game->calls, (std::vector<std::string>{"BeginLevel", "RestartLevel"}));
    ClickAt(270, 480);  // the middle of the screen is the game's, not the HUD's
    EXPECT_EQ(game->calls.size(), 2u);
}

TEST_F(Hud, DestroyedHudStopsFollowingThePhase) {
    Open();
    game->SetPhase(HyperCasualGamePhase::IsPlaying);
    const size_t listeners = game->phase.ListenerCount();
    platform::GameObject::Destroy(hud->gameObject());
    Frames(1);
    EXPECT_EQ(game->phase.ListenerCount(), listeners - 1);
    game->SetPhase(HyperCasualGamePhase::IsPlaying);  // no HUD left to call
    Seconds(16);
}

}  // namespace
