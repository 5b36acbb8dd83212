/*
 * Describes the season pass records to the type registry and registers them together with the
 * module itself. Each Describe ties a string key to the member it stands for, and
 * RegisterSeasonPassTypes hands those records to DescribeRecord before it registers the interfaces
 * and the manager. The keys are separate from the C++ names, so a member can be renamed while its
 * key stays.
 */
#include "meta/seasonpass/SeasonPassTypes.h"

#include "assets/links/Link.h"
#include "assets/links/LinkMarks.h"
#include "economy/shop/IShopManager.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleConfigLink.h"
#include "meta/seasonpass/SeasonPassManager.h"
#include "platform/json/RecordBuilder.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::seasonpass {

void Milestone::Describe(platform::json::RecordBuilder<Milestone>& record) {
    record.Field("targetPoints", &Milestone::targetPoints)
        .Field("freeRewards", &Milestone::freeRewards)
        .Field("premiumRewards", &Milestone::premiumRewards);
}

void Season::Describe(platform::json::RecordBuilder<Season>& record) {
    record.Base<platform::DataAsset>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("nameKey", &Season::nameKey)
        .Field("descKey", &Season::descKey)
        .Field("buttonIcon", &Season::buttonIcon)
        .Field("startTime", &Season::startTime)
        .Field("endTime", &Season::endTime)
        .Field("premiumPassOffer", &Season::premiumPassOffer)
        .Field("view", &Season::view)
        .Field("milestones", &Season::milestones);
}

void SeasonPassConfig::Describe(platform::json::RecordBuilder<SeasonPassConfig>& record) {
    record.Base<vantor::core::ModuleConfig>().Field("currentSeason", &SeasonPassConfig::currentSeason);
}

// The keys of the player's saved progress. Unlike the season and config records, this one is
// written at run time, so a changed key no longer matches progress stored under the old one.
void SeasonPassState::Describe(platform::json::RecordBuilder<SeasonPassState>& record) {
    record.Field("points", &SeasonPassState::points)
        .Field("milestone", &SeasonPassState::milestone)
        .Field("claimedPremiumMilestones", &SeasonPassState::claimedPremiumMilestones)
        .Field("claimedMilestones", &SeasonPassState::claimedMilestones);
}

void RegisterSeasonPassTypes(platform::reflect::TypeRegistry& registry) {
    // ISeasonPass stands for the whole set: once it is registered, a repeated call on the same
    // registry returns without touching anything.
    if (registry.IsRegistered<ISeasonPass>()) return;
    using platform::json::DescribeRecord;
    using vantor::core::DependsOnModules;
    DescribeRecord<Milestone>(registry);
    DescribeRecord<Season>(registry);
    platform::json::RegisterRecord<SeasonLink>(registry).Base<vantor::core::Link>();
    DescribeRecord<SeasonPassConfig>(registry);
    DescribeRecord<SeasonPassState>(registry);
    registry.Register<ISeasonPassView>();
    registry.Register<ISeasonPass>().Interface<vantor::core::IModule>();
    // The manager is marked as depending on the shop module and as configurable by
    // SeasonPassConfig, which is named by its type name string. The factory passes the config link
    // on to the constructor.
    registry.Register<SeasonPassManager>()
        .Base<vantor::core::Module>()
        .Interface<ISeasonPass>()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<core::IShopManager>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(SeasonPassConfig::kTypeName))
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<SeasonPassManager>(link);
            });
}

}  // namespace qorvane::seasonpass
