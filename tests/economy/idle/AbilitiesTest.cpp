// Abilities: activation by level, cooldown, disable, end by time with the owner check, and the
// failed loads that must still settle.
#include <gtest/gtest.h>

#include "economy/idle/Abilities.h"
#include "tests/economy/idle/IdleGameFixture.h"

namespace {

using namespace qorvane::idle;
using vantor::core::Link;

// The state record is held here as well as by the manager, so a test can inspect it directly or
// build a second manager over the same record. Current starts equal to owner and must stay
// declared after it, because members are initialised in declaration order.
struct AbilitiesTest : idletest::IdleGameFixture {
    std::shared_ptr<AbilityManagerState> state = std::make_shared<AbilityManagerState>();
    LinkPtr owner = Link::Create<SupervisorLink>("Supervisors/A");
    LinkPtr current = owner;
    std::unique_ptr<AbilityManager> manager;
    int changes = 0;

    void SetUp() override {
        AddGameContent();
        Preload();
        Make(false);
    }
    // The callback reads current through the fixture on each call, so a test changes the current
    // owner by assigning the member, with no rebuild. Calling Make again replaces the manager but
    // does not reset changes.
    void Make(bool checkOwner) {
        manager = std::make_unique<AbilityManager>(state, checkOwner, [this] { return current; });
        manager->OnStateChanged().Subscribe([this] { ++changes; });
    }
};

TEST_F(AbilitiesTest, ActivationRunsThenCoolsDown) {
    const int64_t t = now;
    EXPECT_FALSE(manager->ReadyToUseAbility(owner));  // no state yet
    EXPECT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Rush"), 2)), true);
    auto s = manager->IsAbilityActive(owner, AbilityOf("Rush"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->endTime, t + 60);
    // Level 2 lasts 60 seconds and cools down for 300, and the cooldown starts at the end: t + 60
    // + 300 = t + 360.
    EXPECT_EQ(s->refreshTime, t + 360);
    EXPECT_EQ(s->power, 7);
    EXPECT_EQ(Handler()->calls, (std::vector<std::string>{"start 7 " + std::to_string(t + 60)}));
    EXPECT_EQ(changes, 1);

    Tick(t + 60);
    EXPECT_FALSE(manager->IsAbilityActive(owner, AbilityOf("Rush")));
    EXPECT_EQ(Handler()->calls.back(), "end");
    EXPECT_FALSE(manager->RegisteredHandler(AbilityOf("Rush")));
    EXPECT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Rush"), 2)), false);  // cooling down

    Tick(t + 360);
    // At exactly refreshTime the two calls differ: the readiness check still says no, while
    // activation already succeeds.
    EXPECT_FALSE(manager->ReadyToUseAbility(owner));  // strictly after refreshTime
    EXPECT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Rush"), 2)), true);
}

TEST_F(AbilitiesTest, DisableEndsNowAndKeepsTheCooldownLength) {
    const int64_t t = now;
    ASSERT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Rush"), 2)), true);
    now = t + 10;
    EXPECT_TRUE(Resolved(manager->DisableAbility(owner, AbilityOf("Rush"))));
    auto s = manager->TryGetAbility(owner);
    EXPECT_FALSE(s->active);
    EXPECT_EQ(s->endTime, t + 10);
    // The cooldown is counted from the early end: t + 10 + 300 = t + 310, not the t + 360 first
    // planned.
    EXPECT_EQ(s->refreshTime, t + 310);
    EXPECT_EQ(Handler()->calls.back(), "end");
}

TEST_F(AbilitiesTest, AnAbilityOfAnOwnerNotCurrentWaitsForItsOwner) {
    Make(true);
    const int64_t t = now;
    ASSERT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Plain"), 2)), true);
    current = Link::Create<SupervisorLink>("Supervisors/B");
    Tick(t + 61);
    EXPECT_TRUE(manager->TryGetAbility(owner)->active);
    EXPECT_FALSE(manager->IsAbilityActive(owner, AbilityOf("Plain")));  // past its end all the same
    current = owner;
    Tick(t + 62);
    EXPECT_FALSE(manager->TryGetAbility(owner)->active);
}

TEST_F(AbilitiesTest, FailedLoadsStillSettle) {
    auto missing = manager->ActivateAbility(owner, AbilityOf("Missing"), 2);
    // Outcome is empty while the promise is pending, so a settled false also ends the loop. The
    // limit of five frames turns a promise that hangs into a failed check rather than an endless
    // loop.
    for (int i = 0; i < 5 && !Outcome(missing); ++i) Frame();
    EXPECT_EQ(Outcome(missing), false);
    EXPECT_FALSE(manager->TryGetAbility(owner));

    // A handler that cannot be loaded keeps the activation.
    auto activation = manager->ActivateAbility(owner, AbilityOf("Broken"), 2);
    for (int i = 0; i < 5 && !Outcome(activation); ++i) Frame();
    EXPECT_EQ(Outcome(activation), true);
    EXPECT_TRUE(manager->IsAbilityActive(owner, AbilityOf("Broken")));
    EXPECT_GE(changes, 1);
}

TEST_F(AbilitiesTest, StatesEndedWhileClosedAreInactiveAtConstruction) {
    ASSERT_EQ(Outcome(manager->ActivateAbility(owner, AbilityOf("Rush"), 2)), true);
    auto copy = state->DeepCopy();
    // Compares pointers: the copied list must hold its own entries, or ending the ability in one
    // record would change the other.
    EXPECT_NE(copy->abilities[0], state->abilities[0]);
    Handler()->calls.clear();
    // 100 seconds is past the end at 60 but inside the cooldown, which runs to 360.
    now += 100;
    state = copy;
    Make(false);
    EXPECT_FALSE(state->abilities[0]->active);
    EXPECT_TRUE(Handler()->calls.empty());
    manager->RemoveAbility(owner);
    EXPECT_FALSE(manager->TryGetAbility(owner));
}

}  // namespace
