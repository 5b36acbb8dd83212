// Supervisors: the price ladder, buying and assigning, the level roll, selling with a penalty,
// shared supervisors across zones, and abilities routed to the right manager.
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/save/ISaveStorage.h"
#include "economy/idle/Supervisors.h"
#include "tests/economy/idle/IdleGameFixture.h"

namespace {

using namespace qorvane::idle;
using idletest::BigNumber;
using vantor::core::Link;

// The state objects are held here as well as by the managers, so tests can read them directly or
// prepare them as a save would have left them.
struct SupervisorsTest : idletest::IdleGameFixture {
    idletest::Mine mine;
    std::shared_ptr<SharedSupervisorsManagerState> sharedState = std::make_shared<SharedSupervisorsManagerState>();
    std::unique_ptr<SharedSupervisorsManager> shared;
    std::shared_ptr<SupervisorsPool> pool = std::make_shared<SupervisorsPool>();
    std::shared_ptr<SubordinateState> subordinate = std::make_shared<SubordinateState>();
    std::unique_ptr<SupervisorsManager> manager;
    LinkPtr zoneA = Link::Create<Link>("Zones/A");

    void SetUp() override {
        AddGameContent();
        Preload();
        shared = std::make_unique<SharedSupervisorsManager>(sharedState);
        manager = Make(zoneA, pool, subordinate);
        mine.manager = manager.get();
    }
    // Managers for different zones get the same shared manager, which is what lets them agree on
    // where a shared supervisor works. The pool and the assignment belong to the zone.
    std::unique_ptr<SupervisorsManager> Make(LinkPtr zone, std::shared_ptr<SupervisorsPool> p,
                                             std::shared_ptr<SubordinateState> s) {
        return std::make_unique<SupervisorsManager>(zone, shared.get(), p, s, &mine, &random);
    }
    // A roll of 0.5 gives level 2. The draws must be in place before BuyNew(), which uses them in
    // this order.
    SupervisorLinkPtr Buy() {
        random.values.insert(random.values.end(), {0.0f, 0.5f, 0.0f, 0.0f});  // ability, level roll, names
        auto bought = Outcome(manager->BuyNew());
        EXPECT_TRUE(bought);
        return bought.value_or(nullptr);
    }
};

TEST_F(SupervisorsTest, PricesClimbByTheMultiplierRoundedUp) {
    std::vector<std::string> prices;
    for (int i = 0; i < 4; ++i) {
        // The price is read before buying, because each purchase raises it.
        prices.push_back(manager->GetTemplateSupervisorPrice()->amount.ToDecimalString());
        Buy();
    }
    // Each step multiplies the previous rounded price by 1.5 and rounds up: 15, then 22.5 to 23,
    // then 34.5 to 35. Rounding only once at the end would give 33.75 and so 34. The four add up
    // to 83, which leaves 917.
    EXPECT_EQ(prices, (std::vector<std::string>{"10", "15", "23", "35"}));
    EXPECT_EQ(CoinBalance(), "917");
    EXPECT_EQ(pool->supervisorsPurchased, 4);

    SupervisorTemplate tripled;
    tripled.basePrice = Coins("100");
    // The argument is the number of supervisors already bought, so 0 gives the base price. With no
    // multiplier set, each step triples it.
    EXPECT_EQ(tripled.GetPrice(0)->amount, BigNumber(100));
    EXPECT_EQ(tripled.GetPrice(1)->amount, BigNumber(300));
    EXPECT_EQ(tripled.GetPrice(2)->amount, BigNumber(900));
}

TEST_F(SupervisorsTest, TheFirstPurchaseIsAssignedAndTheNextWaitsInThePool) {
    // The draws give the first ability, a roll just above 0.6 and so level 3, the last first name
    // and the first surname.
    random.values = {0.0f, 0.61f, 0.99f, 0.0f};
    auto first = Outcome(manager->BuyNew()).value_or(nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsGenerated());
    EXPECT_TRUE(Link::AreEqual(manager->Current(), first));
    EXPECT_TRUE(manager->IsAssigned().Value());
    // An assigned supervisor is held by the subordinate's state and not by the pool, so it is in
    // one place at a time.
    EXPECT_TRUE(pool->supervisors.empty());
    auto asset = first->Value();
    EXPECT_EQ(asset->level, 3);
    EXPECT_EQ(asset->nameKey, "Bo Smith");
    // The supervisor keeps the price paid for it, which a later sale is worked out from.
    EXPECT_EQ(asset->price->amount, BigNumber(10));
    EXPECT_EQ(asset->ability->GetPath(), "Abilities/Rush");
    EXPECT_TRUE(storage->Exists<Supervisor>(*first));

    auto second = Buy();
    ASSERT_EQ(pool->supervisors.size(), 1u);
    EXPECT_TRUE(Link::AreEqual(pool->supervisors[0], second));
    EXPECT_TRUE(Link::AreEqual(manager->Current(), first));

    // Assigning the pool one puts the first back, its ability disabled.
    ASSERT_EQ(Outcome(manager->ActivateCurrentAbility()), true);
    EXPECT_EQ(Outcome(manager->Assign(second)), true);
    EXPECT_TRUE(Link::AreEqual(manager->Current(), second));
    ASSERT_EQ(pool->supervisors.size(), 1u);
    EXPECT_TRUE(Link::AreEqual(pool->supervisors[0], first));
    EXPECT_FALSE(manager->Abilities().TryGetAbility(first)->active);
}

TEST_F(SupervisorsTest, LevelRollThresholdsAscend) {
    auto templ = Link::Create<SupervisorTemplateLink>("Supervisors/Template")->Value();
    // The first entry whose threshold is not below the roll wins. A roll of exactly 0.6 still
    // gives level 2, while 0.61 moves on to level 3.
    for (auto [r, level] : {std::pair{0.6f, 2}, {0.61f, 3}, {1.0f, 4}, {0.0f, 2}}) {
        random.values = {r};
        EXPECT_EQ(templ->RollLevel(random).level, level) << r;
    }
    SupervisorTemplate low;
    low.levelsPool = {{1, 0.2f, nullptr}, {5, 0.3f, nullptr}};
    // With thresholds of 0.2 and 0.3 the roll of 0.9 matches nothing. The second draw, 0.99, then
    // picks the last of the two entries whatever its threshold.
    random.values = {0.9f, 0.99f};  // above every threshold: the second draw picks an entry
    EXPECT_EQ(low.RollLevel(random).level, 5);
    SupervisorTemplate empty;
    // An empty pool gives a level of 0 and an error in the log, so the caller still gets a result.
    EXPECT_EQ(empty.RollLevel(random).level, 0);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "no levels to roll"));
}

TEST_F(SupervisorsTest, AFailedPaymentRejectsWithThePrice) {
    SetBalance("Configs/Funds/Coins", "5");
    auto result = manager->BuyNew();
    auto message = std::make_shared<std::string>();
    result->Catch([message](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            *message = e.what();
        }
    });
    EXPECT_EQ(*message, "Cannot pay for the supervisor. Payment failed: Configs-Prices-Coins");
    // The count must not rise on a failed payment, since it sets the next price: the player would
    // pay 15 for a first supervisor.
    EXPECT_EQ(pool->supervisorsPurchased, 0);
    EXPECT_FALSE(manager->Current());
}

TEST_F(SupervisorsTest, SellingRefundsOwnSupervisorsOnce) {
    auto assigned = Buy();  // 10
    auto pooled = Buy();    // 15
    ASSERT_EQ(CoinBalance(), "975");

    // The penalty is the share kept back, and the refund is rounded up: 15 times 0.75 is 11.25 and
    // pays 12, and 10 times 0.75 is 7.5 and pays 8.
    EXPECT_TRUE(Resolved(manager->Sell(pooled, 0.25f)));
    EXPECT_EQ(CoinBalance(), "987");  // MultiplyByFloat(15, 0.75) = 12
    EXPECT_FALSE(storage->Exists<Supervisor>(*pooled));
    EXPECT_TRUE(pool->supervisors.empty());

    EXPECT_TRUE(Resolved(manager->Sell(assigned, 0.25f)));
    EXPECT_EQ(CoinBalance(), "995");  // unassigned first, then 8 back
    EXPECT_FALSE(manager->Current());
    EXPECT_FALSE(manager->IsAssigned().Value());
    EXPECT_TRUE(pool->supervisors.empty());
    EXPECT_FALSE(manager->Abilities().TryGetAbility(assigned));

    // Selling again resolves instead of rejecting, so a caller can't tell from the promise that
    // nothing was paid. Only the warning and the unchanged balance show it.
    for (const auto& again : {pooled, assigned}) EXPECT_TRUE(Resolved(manager->Sell(again, 0.25f)));
    EXPECT_EQ(CoinBalance(), "995");
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "Not selling the supervisor"));
}

TEST_F(SupervisorsTest, SharedSupervisorsWorkInOneZoneAtATime) {
    EXPECT_EQ(Outcome(shared->Buy(Boss())), true);
    EXPECT_EQ(CoinBalance(), "950");
    EXPECT_TRUE(shared->IsPurchased(Boss()));
    EXPECT_FALSE(shared->IsAssigned(Boss()));
    auto perk = Link::Create<PerkLink>("Supervisors/Perks/Gold");
    EXPECT_TRUE(shared->IsPerkActive(Boss(), perk, nullptr));  // unassigned, asked with no zone

    EXPECT_EQ(Outcome(manager->Assign(Boss())), true);
    EXPECT_TRUE(shared->IsAssigned(Boss()));
    EXPECT_TRUE(manager->IsPerkActive(perk, zoneA));

    auto poolB = std::make_shared<SupervisorsPool>();
    auto stateB = std::make_shared<SubordinateState>();
    // The saved state of zone B still claims the supervisor, but the shared manager has it in zone
    // A. The shared manager's word counts, so building the manager for B drops the claim.
    stateB->assignedSupervisor = Boss();  // as saved while it worked in zone B before
    auto inB = Make(Link::Create<Link>("Zones/B"), poolB, stateB);
    EXPECT_FALSE(inB->Current());
    EXPECT_FALSE(inB->IsAssigned().Value());
    // Zone B lists it as free to assign even though it works in zone A. Zone A doesn't list it,
    // because it is assigned there.
    ASSERT_EQ(inB->GetUnassigned().size(), 1u);
    EXPECT_TRUE(Link::AreEqual(inB->GetUnassigned()[0], Boss()));
    EXPECT_TRUE(manager->GetUnassigned().empty());

    // Its ability runs in the shared manager; selling it here refunds nothing.
    EXPECT_EQ(Outcome(manager->ActivateCurrentAbility()), true);
    EXPECT_TRUE(shared->Abilities().TryGetAbility(Boss())->active);
    // TryGetAbility() on the manager also looks in the shared manager, while Abilities() holds
    // only the zone's own. Code that may meet a shared supervisor needs the first.
    EXPECT_TRUE(manager->TryGetAbility(Boss()));
    EXPECT_FALSE(manager->Abilities().TryGetAbility(Boss()));
    // A penalty of 0 would pay back the full price, so the unchanged balance shows that shared
    // supervisors are refused and not just refunded less.
    EXPECT_TRUE(Resolved(manager->Sell(Boss(), 0.0f)));
    EXPECT_EQ(CoinBalance(), "950");
    EXPECT_TRUE(shared->IsPurchased(Boss()));

    EXPECT_EQ(Outcome(manager->Unassign()), true);
    EXPECT_FALSE(shared->IsAssigned(Boss()));
    EXPECT_FALSE(shared->Abilities().IsAbilityActive(Boss(), AbilityOf("Plain")));
    EXPECT_TRUE(pool->supervisors.empty());  // a shared supervisor never enters the pool
}

TEST_F(SupervisorsTest, SavedRecordsKeepTheOwnersLinkClass) {
    auto bought = Buy();
    ASSERT_EQ(Outcome(manager->ActivateCurrentAbility()), true);
    storage->Save<SupervisorsPool>(pool);
    storage->Save<SubordinateState>(subordinate);
    // The old manager goes before the restart, so what follows can only come from the saved
    // records.
    manager.reset();
    Restart();

    auto poolBack = storage->Load<SupervisorsPool>();
    auto stateBack = storage->Load<SubordinateState>();
    ASSERT_TRUE(poolBack && stateBack);
    ASSERT_EQ(poolBack->abilityState->abilities.size(), 1u);
    // The owner must come back as a SupervisorLink and not as a plain link, since the lookup
    // further down is made with this very object.
    EXPECT_TRUE(std::dynamic_pointer_cast<SupervisorLink>(poolBack->abilityState->abilities[0]->owner));
    manager = Make(zoneA, poolBack, stateBack);
    ASSERT_TRUE(manager->Current());
    EXPECT_EQ(manager->Current()->GetPath(), bought->GetPath());
    EXPECT_EQ(manager->Current()->Value()->nameKey, "Ann Smith");
    auto s = manager->TryGetAbility(poolBack->abilityState->abilities[0]->owner);
    ASSERT_TRUE(s);
    // The ability was started before the save, so a running ability carries on after a restart.
    EXPECT_TRUE(s->active);
}

}  // namespace
