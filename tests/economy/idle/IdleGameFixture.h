#pragma once
// Content of a small idle game: abilities (one with a recording handler), a supervisor template
// paid in coins, a shared supervisor with a perk, and a subordinate that hands out its template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/idle/Abilities.h"
#include "economy/idle/Boosters.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "economy/idle/Supervisors.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"
#include "tests/economy/idle/IdleFixture.h"

namespace idletest {

// An ability effect that records what it is told.
class RecordingHandler : public platform::DataAsset, public qorvane::idle::IAbilityHandler {
public:
    // Has to equal the type name given with the Rush handler's data in AddGameContent, which is
    // how the record finds this class.
    static constexpr std::string_view kTypeName = "Tests.Idle.RecordingHandler";
    static constexpr std::string_view kModuleName = "Tests";
    std::vector<std::string> calls;
    platform::Event<>& OnAbilityStarted() override { return started; }
    platform::Event<>& OnAbilityEnded() override { return ended; }
    void HandleStart(int64_t power, int64_t endTime) override {
        // Tests compare this text exactly. Power 7 with an end at 1060 is recorded as "start 7
        // 1060", so a changed format breaks them.
        calls.push_back("start " + std::to_string(power) + " " + std::to_string(endTime));
    }
    void HandleEnd() override { calls.push_back("end"); }
    static void Describe(platform::json::RecordBuilder<RecordingHandler>& record) {
        // The interface is declared beside the asset base because the ability reaches this object
        // through a link to IAbilityHandler, not through its concrete class.
        record.Base<platform::DataAsset>().Interface<qorvane::idle::IAbilityHandler>();
    }

private:
    // Nothing here raises these events; they exist to satisfy the interface, and tests read calls
    // instead.
    platform::Event<> started, ended;
};

class Mine : public qorvane::idle::ISubordinate {
public:
    // Not owned, and null until a test sets it. Supervisors() returns it as it is, so it has to be
    // cleared before the manager it points to is destroyed.
    qorvane::idle::ISupervisorsManager* manager = nullptr;
    std::shared_ptr<qorvane::idle::SupervisorTemplateLink> GetSupervisorTemplate() override {
        // Makes a new link on each call; callers can rely on the path being the same, not the link
        // object.
        return Link::Create<qorvane::idle::SupervisorTemplateLink>("Supervisors/Template");
    }
    std::string SupervisorsTitle() override { return "Mine supervisors"; }
    qorvane::idle::ISupervisorsManager* Supervisors() override { return manager; }
};

// The game side of the contract: a soft currency, a production speed, one booster manager and
// the shared supervisors. Everything the economy never calls answers nothing.
class TestIdleGame : public vantor::core::Module, public qorvane::idle::IIdleGameModule {
public:
    using LinkPtr = qorvane::idle::LinkPtr;
    // Null until a test assigns it, so SoftFunds() gives nothing useful before then.
    std::shared_ptr<qorvane::core::IFundsSource> soft;
    vantor::core::FracturedBigNumber production{vantor::core::FracturedBigNumber::PRODUCTION_SPEED};
    // Borrowed, like the shared supervisors below: the test owns both managers and has to reset
    // these pointers before it deletes them.
    qorvane::idle::IBoosterManager* boosters = nullptr;
    qorvane::idle::ISharedSupervisorsManager* shared = nullptr;

    vantor::core::IPromisePtr<> Init() override { return vantor::core::Promise<>::Resolved(); }
    int64_t FirstSessionTimestamp() override { return 0; }
    // The events without an argument share one object, and so do the two that carry a link.
    // Raising one of a group would notify the subscribers of the others, so a test that needs to
    // tell them apart must first give them separate members.
    platform::Event<>& OnSeasonEventFinished() override { return none; }
    platform::Event<LinkPtr>& OnZoneUnlocked() override { return linkEvent; }
    platform::Event<>& OnZoneChanged() override { return none; }
    platform::Event<>& OnGameCreated() override { return none; }
    platform::Event<LinkPtr>& OnOfflineRevenueClaimed() override { return linkEvent; }
    std::shared_ptr<qorvane::core::IFundsSource> SoftFunds() override { return soft; }
    std::shared_ptr<qorvane::core::IFundsSource> HardFunds() override { return nullptr; }
    vantor::core::FracturedBigNumber& ProductionSpeed() override { return production; }
    qorvane::idle::IBoosterManager* GetCurrentBoosterManager() override { return boosters; }
    vantor::core::IPromisePtr<> SetActiveZone(LinkPtr) override { return vantor::core::Promise<>::Resolved(); }
    vantor::core::IPromisePtr<> ReloadActiveZone() override { return vantor::core::Promise<>::Resolved(); }
    bool IsZoneUnlocked(LinkPtr) override { return true; }
    bool TrySetSeasonEventActive() override { return false; }
    qorvane::idle::OfflineRevenue GetOfflineRevenue(LinkPtr, bool) override { return {}; }
    qorvane::idle::OfflineRevenue GetWorldOfflineRevenue(LinkPtr) override { return {}; }
    int64_t GetZoneRevenueMultiplier(LinkPtr) override { return 1; }
    void ClaimOfflineRevenue(LinkPtr, int64_t) override {}
    void ClaimWorldOfflineRevenue(LinkPtr, int64_t) override {}
    LinkPtr GetActiveWorld() override { return nullptr; }
    LinkPtr GetActiveZone() override { return nullptr; }
    vantor::core::IPromisePtr<bool> UnlockZone(LinkPtr) override {
        // Resolved at once with false, so a caller waiting for the unlock sees a refusal instead
        // of hanging.
        return vantor::core::Promise<bool>::Resolved(false);
    }
    qorvane::idle::ISharedSupervisorsManager* SharedSupervisors() override { return shared; }
    vantor::core::IPromisePtr<int64_t> TryShowCurrentZoneOfflineRevenue() override {
        return vantor::core::Promise<int64_t>::Resolved(0);
    }
    bool IsSeasonEventZoneActive() override { return false; }
    bool IsPrestigeAvailableForCurrentZone() override { return false; }
    qorvane::idle::IStageManager* StageManager() override { return nullptr; }
    vantor::core::IPromisePtr<> OpenSeasonPass() override { return vantor::core::Promise<>::Resolved(); }
    vantor::core::IPromisePtr<> OpenMap() override { return vantor::core::Promise<>::Resolved(); }
    vantor::core::IPromisePtr<> OpenGameStage() override { return vantor::core::Promise<>::Resolved(); }

private:
    platform::Event<> none;
    platform::Event<LinkPtr> linkEvent;
};

// Builds a table with a single level. Stat(2, 7) gives {"stats": [{"level": 2, "value": 7}]}.
inline std::string Stat(int level, int value) {
    return R"({"stats": [{"level": )" + std::to_string(level) + R"(, "value": )" + std::to_string(value) + "}]}";
}

struct IdleGameFixture : IdleFixture {
    // Runs before SetUp, so the type is known by the time any content that names it is loaded.
    IdleGameFixture() { platform::json::DescribeRecord<RecordingHandler>(economytest::Registry()); }

    void AddGameContent() {
        AddStandardCurrencies("1000");
        AddPrices();
        AddData("Abilities/Handlers/Rush", "{}", "Tests.Idle.RecordingHandler");
        // A fragment without outer braces, so each ability below can add its own handler field. At
        // level 2 it means power 7, a duration of 60 seconds and a cooldown of 300.
        const std::string stats =
            R"("power": )" + Stat(2, 7) + R"(, "duration": )" + Stat(2, 60) + R"(, "cooldown": )" + Stat(2, 300);
        AddData("Abilities/Rush", "{" + stats + R"(, "handler": {"Path": "Abilities/Handlers/Rush"}})",
                "Qorvane.Idle.Ability");
        AddData("Abilities/Plain", "{" + stats + "}", "Qorvane.Idle.Ability");
        // No data is added under this handler path, so the ability itself loads while its handler
        // fails. That differs from Plain, which names no handler.
        AddData("Abilities/Broken", "{" + stats + R"(, "handler": {"Path": "Abilities/Handlers/Missing"}})",
                "Qorvane.Idle.Ability");
        AddData("Supervisors/Families/Miners", "{}", "Qorvane.Idle.SupervisorFamily");
        AddData("Supervisors/Skins/A", R"({"view": {"Path": "Views/SupervisorA"}})", "Qorvane.Idle.SupervisorSkin");
        AddData("Supervisors/Perks/Gold", R"({"multiplier": 2})", "Qorvane.Idle.Perk");
        // The chances are running totals, not separate weights: 0.6, 0.9 and 1.0 give shares of
        // 60, 30 and 10 percent. A draw of 0.7 passes 0.6 but not 0.9 and gives level 3. New
        // levels must keep the totals rising and end at 1.0.
        AddData("Supervisors/Template", R"({"namesPool": ["Ann", "Bo"], "lastNamesPool": ["Smith"],
            "levelsPool": [{"level": 2, "chance": 0.6, "skin": {"Path": "Supervisors/Skins/A"}},
                           {"level": 3, "chance": 0.9}, {"level": 4, "chance": 1.0}],
            "abilitiesPool": [{"Path": "Abilities/Rush"}], "family": {"Path": "Supervisors/Families/Miners"},
            "priceMultiplier": 1.5, "basePrice": {"Path": "Configs/Prices/Coins", "amount": {"stringValue": "10"}}})",
                "Qorvane.Idle.SupervisorTemplate");
        // Level 2 matches the one level that the ability tables list. The price of 50 is part of
        // the data and is not charged by a direct Acquire.
        AddData("Supervisors/Shared/Boss", R"({"level": 2, "nameKey": "boss",
            "price": {"Path": "Configs/Prices/Coins", "amount": {"stringValue": "50"}},
            "ability": {"Path": "Abilities/Plain"}, "skin": {"Path": "Supervisors/Skins/A"}, "isShared": true,
            "family": {"Path": "Supervisors/Families/Miners"}, "perk": {"Path": "Supervisors/Perks/Gold"}})",
                "Qorvane.Idle.Supervisor");
    }

    static std::shared_ptr<qorvane::idle::AbilityLink> AbilityOf(const std::string& name) {
        return Link::Create<qorvane::idle::AbilityLink>("Abilities/" + name);
    }
    static std::shared_ptr<qorvane::idle::SupervisorLink> Boss() {
        return Link::Create<qorvane::idle::SupervisorLink>("Supervisors/Shared/Boss");
    }
    // Returns the loaded asset itself, the same object the manager calls, so its calls list can be
    // read and cleared from a test. It needs the content to be added and preloaded, or there is
    // nothing to return.
    static std::shared_ptr<RecordingHandler> Handler() {
        return std::dynamic_pointer_cast<RecordingHandler>(
            Link::Create<qorvane::idle::AbilityHandlerLink>("Abilities/Handlers/Rush")->Value());
    }
};

}  // namespace idletest
