// The tutorial hint over a real level and piece, with the game shell faked: when it shows, which
// swipes hide it, the reminder after the last swipe, a piece that arrives after the begin, and
// what stays after the level is disposed or the hint destroyed.
#include <gtest/gtest.h>

#include "game/decor/Instructions.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/Player.h"
#include "platform/core/GameObject.h"
#include "tests/game/decor/DecorTestSupport.h"

namespace {

using platform::GameObject;
using tessary::core::Instructions;
using tessary::core::Level;
using tessary::core::Player;

struct Tutorial : decortest::DecorTest {
    GameObject* hint = GameObject::Create("Hint");
    Instructions* instructions = nullptr;

    Tutorial() {
        GameObject* object = GameObject::Create("Tutorial");
        object->SetActive(false);
        instructions = object->AddComponent<Instructions>();
        instructions->instructionsHolder.Reset(hint);
        object->SetActive(true);
    }

    static Level* NewLevel() { return GameObject::Create("Level")->AddComponent<Level>(); }
    static Player* NewPiece() { return GameObject::Create("Piece")->AddComponent<Player>(); }

    // The shell loads the level and begins it; the piece, when given, is there before the begin.
    void LoadAndBegin(Level* level, int number, Player* piece) {
        game->Load(level, number);
        if (piece) level->AttachPlayer(*piece);
        level->OnBegun().Raise();
    }
    bool Shown() const { return hint->activeSelf(); }
};

TEST_F(Tutorial, FirstLevelShowsAtBeginHidesOnSwipeAndRemindsAfterTheLastSwipe) {
    EXPECT_FALSE(Shown());  // hidden from creation
    Ready();
    Player* piece = NewPiece();
    LoadAndBegin(NewLevel(), 1, piece);
    EXPECT_TRUE(Shown());

    piece->OnPlayerSwiped.Raise();
    EXPECT_FALSE(Shown());
    Wait(3.0f);
    piece->OnPlayerSwiped.Raise();  // restarts the reminder
    Wait(6.9f);
    EXPECT_FALSE(Shown());  // 9.9 s after the first swipe, 6.9 s after the last
    Wait(0.2f);
    EXPECT_TRUE(Shown());

    // Two swipes in one frame: the first wait cannot be cancelled yet and may end as well; the
    // hint still comes back once, 7 s later.
    piece->OnPlayerSwiped.Raise();
    piece->OnPlayerSwiped.Raise();
    Wait(6.9f);
    EXPECT_FALSE(Shown());
    Wait(0.2f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 0u);
}

TEST_F(Tutorial, LaterLevelsShowNoHintAtBeginButRemindSevenSecondsAfterASwipe) {
    Ready();
    Player* piece = NewPiece();
    LoadAndBegin(NewLevel(), 2, piece);
    EXPECT_FALSE(Shown());
    Wait(8.0f);  // the wait made at start-up ends with nothing attached
    EXPECT_FALSE(Shown());

    piece->OnPlayerSwiped.Raise();
    Wait(6.9f);
    EXPECT_FALSE(Shown());
    Wait(0.2f);
    EXPECT_TRUE(Shown());
}

TEST_F(Tutorial, APieceSpawnedAfterTheBeginIsFollowedOnceTheLevelReportsIt) {
    Ready();
    Level* level = NewLevel();
    Player* piece = NewPiece();
    LoadAndBegin(level, 1, nullptr);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(instructions->FollowedPiece(), nullptr);

    level->AttachPlayer(*piece);
    level->OnPlayerSpawned.Raise();
    EXPECT_EQ(instructions->FollowedPiece(), piece);
    piece->OnPlayerSwiped.Raise();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(piece->OnPlayerSwiped.Count(), 1u);
}

TEST_F(Tutorial, ALevelAlreadyPlayingWhenTheAppIsReadyCountsAsBegun) {
    Level* level = NewLevel();
    Player* piece = NewPiece();
    level->AttachPlayer(*piece);
    game->level = level;
    game->levelNumber = 1;
    Ready();
    EXPECT_TRUE(Shown());
    piece->OnPlayerSwiped.Raise();
    EXPECT_FALSE(Shown());
}

TEST_F(Tutorial, DisposeStopsFollowingTheLevelButLeavesThePendingReminder) {
    Ready();
    Level* first = NewLevel();
    Player* piece = NewPiece();
    LoadAndBegin(first, 1, piece);
    piece->OnPlayerSwiped.Raise();
    first->OnBeforeDispose().Raise();
    EXPECT_EQ(piece->OnPlayerSwiped.Count(), 0u);

    Wait(7.1f);
    EXPECT_TRUE(Shown());  // the reminder was not cancelled
    piece->OnPlayerSwiped.Raise();
    EXPECT_TRUE(Shown());  // the piece of the disposed level is no longer followed
    first->OnBegun().Raise();
    EXPECT_EQ(piece->OnPlayerSwiped.Count(), 0u);

    // The pooled piece comes back in the next level and is followed once.
    LoadAndBegin(NewLevel(), 2, piece);
    EXPECT_EQ(piece->OnPlayerSwiped.Count(), 1u);
    piece->OnPlayerSwiped.Raise();
    EXPECT_FALSE(Shown());
}

TEST_F(Tutorial, ADestroyedHintIgnoresItsPendingReminderAndStopsListening) {
    Ready();
    Player* piece = NewPiece();
    LoadAndBegin(NewLevel(), 1, piece);
    piece->OnPlayerSwiped.Raise();
    platform::Object::Destroy(instructions->gameObject());
    Step();
    EXPECT_EQ(piece->OnPlayerSwiped.Count(), 0u);
    EXPECT_EQ(game->OnLevelLoaded().Count(), 0u);
    Wait(8.0f);
    EXPECT_FALSE(Shown());
}

}  // namespace
