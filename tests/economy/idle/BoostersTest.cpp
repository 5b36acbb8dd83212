// The booster manager: inventory, stacking by merging tag, multiplier folds, expiry, generated
// configs kept in the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/save/ISaveStorage.h"
#include "economy/idle/Boosters.h"
#include "tests/economy/idle/IdleFixture.h"

namespace {

using namespace qorvane::idle;
using vantor::core::Link;

// Type and operation are written as raw enum numbers: type 1 is permanent, operation 0 adds and 1
// multiplies. Extra goes in just before the closing brace, so it has to begin with its own comma,
// as the instant booster's does.
std::string Config(int type, int operation, int multiplier, int duration, const std::string& extra = "") {
    return R"({"type": )" + std::to_string(type) + R"(, "operation": )" + std::to_string(operation) +
           R"(, "target": {"Path": "Boosters/Targets/Speed"}, "multiplier": )" + std::to_string(multiplier) +
           R"(, "durationSeconds": )" + std::to_string(duration) + extra + "}";
}

struct BoostersTest : idletest::IdleFixture {
    std::shared_ptr<BoostersState> state = std::make_shared<BoostersState>();
    std::unique_ptr<BoosterManager> manager;
    std::vector<std::string> events;

    void SetUp() override {
        AddData("Boosters/Targets/Speed", "{}", "Qorvane.Idle.BoosterTarget");
        AddData("Boosters/Targets/Revenue", "{}", "Qorvane.Idle.BoosterTarget");
        AddData("Boosters/speed_x2", Config(0, 1, 2, 30), "Qorvane.Idle.BoosterConfig");
        AddData("Boosters/perm_x2", Config(1, 1, 2, 0), "Qorvane.Idle.BoosterConfig");
        AddData("Boosters/perm_plus3", Config(1, 0, 3, 0), "Qorvane.Idle.BoosterConfig");
        AddData("Boosters/instant", Config(0, 1, 4, 30, R"(, "activateInstantly": true, "mergingTag": "instant")"),
                "Qorvane.Idle.BoosterConfig");
        AddData(
            "Boosters/Template",
            R"({"type": 0, "possibleTargets": [{"Path": "Boosters/Targets/Speed"}, {"Path": "Boosters/Targets/Revenue"}],
                    "possibleMultipliers": [2, 3, 5], "possibleDurations": [60, 120], "possibleCooldownSeconds": [7],
                    "possibleIcons": [{"Path": "Sprites/a"}, {"Path": "Sprites/b"}]})",
            "Qorvane.Idle.BoosterTemplate");
        Preload();
        Make();
    }
    // Builds a manager over whatever state points to, so a test can swap the record first. The
    // subscriptions are made after construction, so an event raised inside the constructor does
    // not reach the list. Events is not cleared here; tests that count from zero clear it
    // themselves.
    void Make() {
        manager = std::make_unique<BoosterManager>(state, nullptr, &random);
        manager->OnBoosterActivated().Subscribe([this](auto) { events.push_back("activated"); });
        manager->OnBoosterExpired().Subscribe([this](auto) { events.push_back("expired"); });
        manager->OnMultipliersUpdated().Subscribe([this] { events.push_back("multipliers"); });
        manager->OnInventoryChanged().Subscribe([this] { events.push_back("inventory"); });
    }
    static std::shared_ptr<BoosterConfigLink> Booster(const std::string& name) {
        return Link::Create<BoosterConfigLink>("Boosters/" + name);
    }
    static std::shared_ptr<BoosterTargetLink> Speed() {
        return Link::Create<BoosterTargetLink>("Boosters/Targets/Speed");
    }
    int Count(const std::string& event) const { return int(std::count(events.begin(), events.end(), event)); }
};

TEST_F(BoostersTest, EmptyManager) {
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 1);
    EXPECT_EQ(manager->GetTotalSecondsLeft(Speed()), 0);
    // A timed booster with no running entry counts as expired, while a permanent one does not,
    // even though it was not activated either.
    EXPECT_TRUE(manager->IsExpired(Booster("speed_x2")));
    EXPECT_FALSE(manager->IsExpired(Booster("perm_x2")));
}

TEST_F(BoostersTest, InventoryActivationsStackInTime) {
    const int64_t t = now;
    manager->AddBoosterToInventory(Booster("speed_x2"), 2, nullptr);
    manager->ActivateBooster(Booster("speed_x2"), 2, nullptr);
    ASSERT_EQ(state->boosters.size(), 1u);
    // Two activations of 30 seconds extend a single entry to t + 60 instead of adding a second
    // one. The multiplier therefore stays 2 and does not become 4.
    EXPECT_EQ(state->boosters[0]->expirationTime, t + 60);
    EXPECT_EQ(manager->GetActiveBoostersAmount(Booster("speed_x2")), 2);
    EXPECT_EQ(manager->GetBoosterAmountInInventory(Booster("speed_x2")), 0);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 2);
    EXPECT_EQ(manager->GetTotalSecondsLeft(Speed()), 60);
    now = t + 30;
    // The active amount follows the time left: with 30 of the 60 seconds gone, one activation of
    // 30 seconds remains in the same entry.
    EXPECT_EQ(manager->GetActiveBoostersAmount(Booster("speed_x2")), 1);

    // Without an inventory entry a same-tag activation restarts the running booster at now + 30.
    state->boostersInventory.clear();
    manager->ActivateBooster(Booster("speed_x2"), 1, nullptr);
    EXPECT_EQ(state->boosters[0]->expirationTime, now + 30);

    // The sweep at the end removes it, with one expiry and one multiplier update.
    events.clear();
    // The clock stands exactly on expirationTime, so this also fixes the boundary: an entry whose
    // end equals now is already expired.
    now = t + 60;
    manager->CheckExpiredBoosters();
    EXPECT_TRUE(state->boosters.empty());
    EXPECT_EQ(Count("expired"), 1);
    EXPECT_EQ(Count("multipliers"), 1);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 1);
}

TEST_F(BoostersTest, TheFoldFollowsListOrder) {
    manager->ActivateBooster(Booster("perm_x2"), 1, nullptr);
    manager->ActivateBooster(Booster("perm_plus3"), 1, nullptr);
    // The fold starts at 1 and applies the entries in turn: 1 * 2 + 3 = 5. With the order reversed
    // below it is (1 + 3) * 2 = 8, so reordering the saved list would change a player's total.
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 5);
    state->boosters.clear();
    manager->ActivateBooster(Booster("perm_plus3"), 1, nullptr);
    manager->ActivateBooster(Booster("perm_x2"), 1, nullptr);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 8);
    // A permanent booster adds an entry on every activation.
    manager->ActivateBooster(Booster("perm_x2"), 1, nullptr);
    EXPECT_EQ(state->boosters.size(), 3u);
    EXPECT_EQ(manager->GetActiveBoostersAllOfType(BoosterType::Permanent).size(), 3u);
    // Of the three permanent entries, one has the addition operation; the two perm_x2 entries are
    // filtered out.
    EXPECT_EQ(manager->GetActiveBoosters(BoosterType::Permanent, BoosterOperation::Addition, Speed()).size(), 1u);
}

TEST_F(BoostersTest, ContextsCountOnlyWhenAskedFor) {
    LinkPtr zone = Link::Create<Link>("Zones/A");
    manager->ActivateBooster(Booster("perm_x2"), 1, zone);
    // A fresh link with the same path is passed on purpose: contexts match by path, not by link
    // object.
    EXPECT_EQ(manager->GetTotalMultiplier(Speed(), Link::Create<Link>("Zones/A")), 2);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 1);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed(), Link::Create<Link>("Zones/B")), 1);
    manager->ActivateBooster(Booster("perm_plus3"), 1, nullptr);
    // Without a context the zone's doubling is left out, giving 1 + 3 = 4. Asking for the zone
    // takes its own entry and the one without context: 1 * 2 + 3 = 5.
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), 4);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed(), zone), 5);
}

TEST_F(BoostersTest, InventoryMayGoIntoDebt) {
    manager->AddBoosterToInventory(Booster("speed_x2"), 1, nullptr);
    manager->ActivateBooster(Booster("speed_x2"), 3, nullptr);
    // Activating 3 with 1 in stock stores 1 - 3 = -2. The getter reports 0 for a debt and the
    // inventory list leaves the entry out, so code that needs the true figure has to read the
    // state.
    EXPECT_EQ(state->boostersInventory[0]->amount, -2);
    EXPECT_EQ(manager->GetBoosterAmountInInventory(Booster("speed_x2")), 0);
    EXPECT_TRUE(manager->GetBoostersInInventory().empty());
    manager->AddBoosterToInventory(Booster("speed_x2"), 5, nullptr);
    // The debt is paid first: -2 + 5 = 3.
    EXPECT_EQ(manager->GetBoosterAmountInInventory(Booster("speed_x2")), 3);
}

TEST_F(BoostersTest, InstantConfigsActivateOnArrival) {
    events.clear();
    manager->AddBoosterToInventory(Booster("instant"), 1, nullptr);
    EXPECT_EQ(state->boostersInventory[0]->amount, 0);
    // One change for the arrival and one for the use, which brings the amount back from 1 to 0.
    EXPECT_EQ(Count("inventory"), 2);
    EXPECT_EQ(Count("activated"), 1);
    EXPECT_TRUE(manager->IsActive(Booster("instant")));
}

TEST_F(BoostersTest, ForceExpireAndDeactivateWalkFromTheEnd) {
    for (int i = 0; i < 3; ++i) manager->ActivateBooster(Booster("perm_x2"), 1, nullptr);
    events.clear();
    manager->ForceExpire(Speed(), 2);
    EXPECT_EQ(state->boosters.size(), 1u);
    // Each removed entry raises its own expiry event, so taking two of the three gives two.
    EXPECT_EQ(Count("expired"), 2);
    EXPECT_TRUE(manager->TryDeactivateBooster(Booster("perm_x2")));
    EXPECT_FALSE(manager->TryDeactivateBooster(Booster("perm_x2")));
}

TEST_F(BoostersTest, TotalMultiplierSaturates) {
    // 70 doublings would need 2^70, while int64_t ends at 2^63 - 1. The fold has to stop at the
    // maximum, since signed overflow is undefined behaviour in C++.
    for (int i = 0; i < 70; ++i) manager->ActivateBooster(Booster("perm_x2"), 1, nullptr);
    EXPECT_EQ(manager->GetTotalMultiplier(Speed()), std::numeric_limits<int64_t>::max());
}

TEST_F(BoostersTest, GeneratedConfigsAndBoostersSurviveARestart) {
    // Each draw is scaled by the size of its pool: 0.99 over two durations picks the second, 120,
    // and 0.5 over three multipliers picks the middle one, 3. The draw of 1.0 would fall just past
    // the end of the targets and must still give the last, Revenue. Changing the order of the
    // draws in the generator breaks these expectations.
    random.values = {0.0f, 0.99f, 0.5f, 1.0f, 0.6f};  // cooldown, duration, multiplier, target, icon
    auto link = manager->GenerateBooster(Link::Create<BoosterTemplateLink>("Boosters/Template"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsGenerated());
    EXPECT_EQ(random.draws, 5);
    // The context is deliberately a BoosterTargetLink rather than a plain Link, so that the reload
    // can show whether the link's class is kept in the save.
    manager->ActivateBooster(link, 1, Link::Create<BoosterTargetLink>("Boosters/Targets/Revenue"));
    storage->Save<BoostersState>(state);
    // The manager must go before Restart replaces the storage. The state outlives it through the
    // fixture's own pointer.
    manager.reset();
    Restart();

    auto readBack = storage->Load<BoostersState>();
    ASSERT_TRUE(readBack);
    ASSERT_EQ(readBack->boosters.size(), 1u);
    auto booster = readBack->boosters[0];
    EXPECT_TRUE(std::dynamic_pointer_cast<BoosterTargetLink>(booster->context));  // the link class came back
    // The config is looked up through a new link made from the path alone, as a saved booster
    // would do after a restart.
    auto config = Link::Create<BoosterConfigLink>(link->GetPath())->Value();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->cooldownSeconds, 7);
    EXPECT_EQ(config->durationSeconds, 120);
    EXPECT_EQ(config->multiplier, 3);
    EXPECT_EQ(config->target->GetPath(), "Boosters/Targets/Revenue");
    EXPECT_EQ(config->icon->GetPath(), "Sprites/b");
    // The template names no operation, so the generated config has the default, addition. That is
    // why the total at the end is 1 + 3 = 4 and not 3.
    EXPECT_EQ(config->operation, BoosterOperation::Addition);

    state = readBack;
    Make();
    // The booster was activated with a context, so the same target is passed both as the target
    // and as the context; without the second argument the entry would not count.
    EXPECT_EQ(manager->GetTotalMultiplier(Link::Create<BoosterTargetLink>("Boosters/Targets/Revenue"),
                                          Link::Create<BoosterTargetLink>("Boosters/Targets/Revenue")),
              4);
}

TEST_F(BoostersTest, BoostersOfMissingConfigsAreDroppedSilently) {
    auto lost = std::make_shared<qorvane::idle::Booster>();
    lost->link = Link::Create<BoosterConfigLink>("generated_00000000-0000-4000-8000-000000000000");
    // The end lies in the future, so the entry cannot be dropped for having run out; the missing
    // config is the reason left.
    lost->expirationTime = now + 100;
    state->boosters.push_back(lost);
    events.clear();
    Make();
    EXPECT_TRUE(state->boosters.empty());
    EXPECT_EQ(Count("expired"), 0);
}

}  // namespace
