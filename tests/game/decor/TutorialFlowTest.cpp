// The tutorial hint and the grid frame over the real level shell and puzzle level, the piece
// driven by pointer drags: the first level shows the hint at its begin, swipes hide it, and it
// comes back 7 s after the last swipe, also across a level change.
#include <gtest/gtest.h>

#include "game/decor/Instructions.h"
#include "game/decor/LevelFill.h"
#include "tests/game/puzzle/LevelFixture.h"
#include "ui/pools/AppLookups.h"

namespace {

using leveltest::Level;
using platform::GameObject;
using R = tessary::tools::SwipeDirection;

const std::vector<std::string> kRing = {"...", ".#.", "S.."};

struct TutorialFlow : leveltest::LevelFixture {
    GameObject* hint = GameObject::Create("Hint");
    std::vector<GameObject*> sides;

    TutorialFlow() {
        vantor::core::AppLookups::Hooks app;
        app.timer = [this]() -> vantor::core::ITimer* { return timer; };
        app.waitForState = [](vantor::core::AppState, std::function<void()> action) { action(); };
        vantor::core::AppLookups::Install(std::move(app));
    }
    ~TutorialFlow() override { vantor::core::AppLookups::Reset(); }

    // The game scene's tutorial and decor, made once the shell exists.
    void AddDecor() {
        GameObject* scene = GameObject::Create("GameScene");
        scene->SetActive(false);
        scene->AddComponent<tessary::core::Instructions>()->instructionsHolder.Reset(hint);
        auto* fill = scene->AddComponent<tessary::core::LevelFill>();
        for (int i = 0; i < 4; ++i) {
            sides.push_back(GameObject::Create("Side"));
            fill->levelSides.emplace_back(&sides.back()->transform());
        }
        scene->SetActive(true);
    }
    bool Shown() const { return hint->activeSelf(); }
    void Seconds(float s) { Step(int(s * 60 + 0.5f)); }
};

TEST_F(TutorialFlow, TheHintFollowsTheLevelsOfTheRealShell) {
    AddLevel(kRing);
    AddLevel(kRing);
    Start();
    AddDecor();
    EXPECT_FALSE(Shown());

    Play(0);
    EXPECT_TRUE(Shown());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(sides[size_t(i)]->activeSelf());
        EXPECT_EQ(sides[size_t(i)]->transform().position(), i < 2 ? level()->minPos : level()->maxPos);
    }
    Swipe(R::Right);
    EXPECT_FALSE(Shown());
    Seconds(6.5f);
    EXPECT_FALSE(Shown());
    Seconds(1.0f);
    EXPECT_TRUE(Shown());

    Swipes({R::Forward, R::Left, R::Back});  // the last swipe completes the level
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(StepUntil([&] { return Phase() == qorvane::core::HyperCasualGamePhase::LevelCompleted; }));
    shell->ProceedToNextLevel();
    Play(1);
    ASSERT_EQ(shell->CurrentLevelNumber(), 2);
    EXPECT_FALSE(Shown());  // no hint at the second level's begin
    Seconds(7.0f);          // ... but the reminder of the first level's last swipe still comes
    EXPECT_TRUE(Shown());

    Swipe(R::Right);
    EXPECT_FALSE(Shown());
    Seconds(6.5f);
    EXPECT_FALSE(Shown());
    Seconds(1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(piece()->OnPlayerSwiped.Count(), 1u);  // the pooled piece is followed once
}

}  // namespace
