#pragma once
// The season pass module as the game sees it, and the time limit of anything that opens and ends
// at fixed Unix seconds, with its "starts in" / "ends in" / "coming soon" text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/helpers/LocalizedText.h"
#include "assets/values/StatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "meta/seasonpass/SeasonPass.h"

namespace qorvane::seasonpass {

class ITimeLimit {
public:
    virtual ~ITimeLimit() = default;
    virtual int64_t TimeTillStart() const = 0;
    virtual int64_t TimeTillEnd() const = 0;
};

class ISeasonPass : public virtual vantor::core::IModule, public virtual ITimeLimit {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.ISeasonPass";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";

    using RewardLinks = std::vector<std::shared_ptr<vantor::core::RewardLink>>;
    using Points = std::pair<int, int>;

    // The config's season link when it is set and has a value.
    virtual bool TryGetCurrentSeason(std::shared_ptr<SeasonLink>& season) const = 0;
    virtual vantor::core::IStatefulEvent<bool>& PremiumPassPurchased() = 0;
    virtual vantor::core::IStatefulEvent<int>& CurrentMilestone() = 0;
    // (points, target) of the current milestone.
    virtual vantor::core::IStatefulEvent<Points>& PointsProgress() = 0;
    virtual float CurrentPointsProgress() const = 0;
    // Does not test availability (ask IsMilestoneRewardAvailable first). Rejected "Reward already
    // claimed", "Cannot find milestone with index N", or with the error of a reward that cannot be
    // loaded (the milestone then stays unclaimed and nothing is granted).
    virtual vantor::core::IPromisePtr<RewardLinks> ClaimMilestoneRewards(int index, bool premium) = 0;
    virtual void AddPoints(int amount) = 0;
    virtual bool IsMilestoneRewardClaimed(int index, bool premium) const = 0;
    virtual bool IsMilestoneRewardAvailable(int index, bool premium) const = 0;
    virtual int MilestonesCount() const = 0;
    virtual std::shared_ptr<core::shareddata::shop::ShopItemLink> GetPremiumPassOffer() const = 0;
    // The season's milestones in order with their progress (1 below the current one, points/target
    // at it, 0 above it); empty without a season.
    virtual std::vector<std::pair<const Milestone*, float>> GetMilestones() const = 0;
    // (none, 0) when there is no milestone with that index.
    virtual std::pair<const Milestone*, float> GetMilestone(int index) const = 0;
};

struct TimeLimitExtensions {
    // "starts_in" with the duration text of TimeTillStart while it is above 0, else "ends_in" with
    // that of TimeTillEnd while that is above 0, else "coming_soon"; all localized by `local`.
    static std::string GetDescription(const ITimeLimit& timeLimit, const vantor::core::LocalizedText& local);
    // The same through the App's localization module.
    static std::string GetDescription(const ITimeLimit& timeLimit);
    static bool IsComingSoon(const ITimeLimit& timeLimit);
};

}  // namespace qorvane::seasonpass
