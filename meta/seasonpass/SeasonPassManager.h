#pragma once
// The season pass module. Its config names the current season (a data asset read synchronously, so
// it must be loaded before the module initialises). The progress - points toward the current
// milestone, the milestone, what was claimed - is one saved record, collected by the save storage
// before every write and stored again after every claim.
//
// Points only go forward through AddPoints: passing milestone c's target makes c claimable and moves
// on to c + 1; after the last milestone the current milestone equals the milestone count and the
// points stay at (last target, last target). A fresh state is at milestone 1, so milestone 0 is
// claimable from the start.
//
// A claim loads every reward of the chosen list first; only when all loaded are they granted, the
// milestone marked claimed and stored. A reward that cannot be loaded rejects the claim and leaves
// the milestone unclaimed, so a later claim can try again.
#include <functional>
#include <memory>
#include <string_view>

#include "kernel/modules/Module.h"
#include "meta/seasonpass/ISeasonPass.h"
#include "platform/base/Event.h"

namespace vantor::core {
class ISaveStorage;
}
namespace qorvane::core {
class IShopManager;
}

namespace qorvane::seasonpass {

class SeasonPassManager : public vantor::core::Module, public ISeasonPass {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.SeasonPassManager";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";

    explicit SeasonPassManager(std::shared_ptr<vantor::core::ModuleConfigLink> link = nullptr);
    ~SeasonPassManager() override;

    // Set by hosts and tests before init; otherwise the App's storage and clock.
    vantor::core::ISaveStorage* storageOverride = nullptr;
    std::function<int64_t()> now;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    bool TryGetCurrentSeason(std::shared_ptr<SeasonLink>& season) const override;
    vantor::core::IStatefulEvent<bool>& PremiumPassPurchased() override { return premiumPassPurchased_; }
    vantor::core::IStatefulEvent<int>& CurrentMilestone() override { return currentMilestone_; }
    vantor::core::IStatefulEvent<Points>& PointsProgress() override { return points_; }
    float CurrentPointsProgress() const override;
    vantor::core::IPromisePtr<RewardLinks> ClaimMilestoneRewards(int index, bool premium) override;
    void AddPoints(int amount) override;
    bool IsMilestoneRewardClaimed(int index, bool premium) const override;
    bool IsMilestoneRewardAvailable(int index, bool premium) const override;
    int MilestonesCount() const override;
    std::shared_ptr<core::shareddata::shop::ShopItemLink> GetPremiumPassOffer() const override;
    std::vector<std::pair<const Milestone*, float>> GetMilestones() const override;
    std::pair<const Milestone*, float> GetMilestone(int index) const override;
    int64_t TimeTillStart() const override;
    int64_t TimeTillEnd() const override;

    // Whether a current season exists (not part of the interface).
    vantor::core::IStatefulEvent<bool>& IsAvailable() { return isAvailable_; }
    const SeasonPassState& State() const { return *state_; }

private:
    vantor::core::ISaveStorage* Storage() const;
    int64_t Now() const;
    Season* CurrentSeason() const;
    const Milestone* FindMilestone(int index) const;
    void Start(const std::shared_ptr<SeasonPassConfig>& config);
    void OnTransactionCompleted(const std::shared_ptr<core::shareddata::shop::ShopItemLink>& item, bool success);

    std::shared_ptr<SeasonPassConfig> config_;
    std::shared_ptr<SeasonPassState> state_ = std::make_shared<SeasonPassState>();
    std::shared_ptr<core::IShopManager> shop_;
    vantor::core::StatefulEvent<bool> premiumPassPurchased_{false};
    vantor::core::StatefulEvent<int> currentMilestone_{0};
    vantor::core::StatefulEvent<Points> points_{Points{0, 0}};
    vantor::core::StatefulEvent<bool> isAvailable_{false};
    platform::SubscriptionToken transactionToken_ = 0;
    platform::SubscriptionToken stateToken_ = 0;
    vantor::core::ISaveStorage* registeredStorage_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qorvane::seasonpass
