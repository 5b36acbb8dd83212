/*
 * Drives FadeLevelTransition frame by frame and checks how it disposes the previous level, reports
 * a missing template and gives loaded templates back. The fixture boots the runtime, supplies a
 * timer through ShellLookups and sets up the assets; each test then adds its own templates.
 * DoLevelTransition returns a promise, and the tests step a limited number of frames until it
 * leaves the pending state.
 */
#include <gtest/gtest.h>

#include "game/shell/FadeLevelTransition.h"
#include "game/shell/ILevelConfig.h"
#include "game/shell/LevelContext.h"
#include "game/shell/ShellLookups.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/assets/DataAsset.h"
#include "platform/core/Ref.h"
#include "tests/economy/EconomyTestSupport.h"

namespace {

using namespace qorvane::hypercasual;
using vantor::core::PromiseState;

struct FadeConfig : platform::DataAsset, ILevelConfig {};
struct FadeLevel : views::LevelContext<FadeConfig> {};

struct FadeTransition : economytest::EconomyFixture {
    vantor::core::CoroutineTimer* timer = nullptr;
    FadeTransition() {
        runtime.Boot();
        timer = vantor::core::CoroutineTimer::Create();
        ShellLookups::Hooks hooks;
        hooks.timer = [this]() -> vantor::core::ITimer* { return timer; };
        ShellLookups::Install(std::move(hooks));
        Assets();
    }
    // The lookups are global and the timer hook holds this fixture's address, so they are reset
    // before the fixture is gone.
    ~FadeTransition() override { ShellLookups::Reset(); }
};

TEST_F(FadeTransition, MissingTemplateEndsTheTransitionAfterDisposingThePrevious) {
    auto* transitionObject = platform::GameObject::Create("Transition");
    auto* transition = transitionObject->AddComponent<behaviours::FadeLevelTransition>();
    auto* previousRoot = platform::GameObject::Create("Level A");
    auto* previous = previousRoot->AddComponent<FadeLevel>();
    int disposing = 0;
    previous->OnBeforeDispose().Subscribe([&] { ++disposing; });
    // This reference turns false once the object is destroyed, so it can be tested after the level
    // is gone, when the raw pointer no longer may be used.
    platform::Ref<platform::GameObject> alive(previousRoot);

    auto link = vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/Missing");
    auto result = transition->DoLevelTransition(previous, link);
    // No frame has run yet, so the dispose event must fire inside the DoLevelTransition call
    // itself.
    EXPECT_EQ(disposing, 1);
    EXPECT_TRUE(transition->IsInTransition());
    // The limit of five frames keeps a promise that never settles from hanging the test; the check
    // for Rejected then fails instead.
    for (int i = 0; i < 5 && result->CurrentState() == PromiseState::Pending; ++i) Frame();
    EXPECT_EQ(result->CurrentState(), PromiseState::Rejected);
    EXPECT_FALSE(transition->IsInTransition());
    EXPECT_FALSE(static_cast<bool>(alive));
}

TEST_F(FadeTransition, CanLoadOnlyTheLevelsTheCatalogHolds) {
    AddTemplate("Levels/A", R"({"name": "Level A"})");
    auto* transition = platform::GameObject::Create("Transition")->AddComponent<behaviours::FadeLevelTransition>();
    ASSERT_NE(platform::AssetSystem::Current(), nullptr);
    EXPECT_TRUE(transition->CanLoad(*vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/A")));
    EXPECT_FALSE(transition->CanLoad(*vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/Refused")));
}

// Once the next, different level's template loads, the previous one's is given back; the same
// level played again keeps its template.
TEST_F(FadeTransition, ThePreviousLevelsTemplateIsGivenBackForADifferentLevel) {
    AddTemplate("Levels/A", R"({"name": "Level A"})");
    AddTemplate("Levels/B", R"({"name": "Level B"})");
    auto* transition = platform::GameObject::Create("Transition")->AddComponent<behaviours::FadeLevelTransition>();
    auto a = vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/A");
    auto b = vantor::core::Link::Create<vantor::core::EngineComponentLink>("Levels/B");
    // No previous level is passed, so the transition has to remember by itself which template it
    // loaded last. That is why the plays share one transition object and reuse the same two links.
    auto play = [&](const std::shared_ptr<vantor::core::EngineComponentLink>& link) {
        auto result = transition->DoLevelTransition(nullptr, link);
        for (int i = 0; i < 10 && result->CurrentState() == PromiseState::Pending; ++i) Frame();
        EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
    };
    play(a);
    EXPECT_TRUE(a->Loaded());
    play(a);
    EXPECT_TRUE(a->Loaded());
    play(b);
    EXPECT_FALSE(a->Loaded());
    EXPECT_TRUE(b->Loaded());
    // A link whose template was given back must be able to load again, and b is now the one
    // released.
    play(a);  // loads again
    EXPECT_TRUE(a->Loaded());
    EXPECT_FALSE(b->Loaded());
}

}  // namespace
