#pragma once
// A link to a reward asset (address folder "Configs/Rewards"). AddReward loads the reward and
// grants it; a reward that cannot be loaded rejects with the load's error.
#include <memory>
#include <string_view>

#include "assets/links/IReward.h"
#include "assets/links/LinkToScriptable.h"

namespace vantor::core {

class RewardLink : public LinkToScriptable<IReward> {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.RewardLink";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    static constexpr std::string_view kLinkFolder = "Configs/Rewards";

    using LinkToScriptable::LinkToScriptable;
    RewardLink() = default;

    IPromisePtr<> AddReward();
};

}  // namespace vantor::core
