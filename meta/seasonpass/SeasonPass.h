#pragma once
// The season pass: a time-limited season whose milestones are reached by collecting points. Every
// milestone has free rewards and premium rewards; the premium ones are meant for players who bought
// the season's premium-pass shop item. The data of a season and what the module saves.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/links/LinkToScriptable.h"
#include "assets/links/RewardLink.h"
#include "assets/links/SpriteLink.h"
#include "assets/links/ViewLink.h"
#include "assets/views/IView.h"
#include "economy/shop/ShopItem.h"
#include "kernel/app/IStage.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/assets/DataAsset.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::seasonpass {

struct Milestone {
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.Milestone";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
    static void Describe(platform::json::RecordBuilder<Milestone>& record);

    // The milestone's position in its season's list, set at init (not saved).
    int32_t Index = 0;
    int32_t targetPoints = 0;
    std::vector<std::shared_ptr<vantor::core::RewardLink>> freeRewards;
    std::vector<std::shared_ptr<vantor::core::RewardLink>> premiumRewards;
};

class Season : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.Season";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
    static constexpr bool kPrewarmAsset = true;
    static void Describe(platform::json::RecordBuilder<Season>& record);

    std::string nameKey;
    std::string descKey;
    std::shared_ptr<vantor::core::SpriteLink> buttonIcon;
    int64_t startTime = 0;
    int64_t endTime = 0;
    std::shared_ptr<core::shareddata::shop::ShopItemLink> premiumPassOffer;
    std::shared_ptr<vantor::core::ViewLink> view;
    std::vector<Milestone> milestones;
};

class SeasonLink : public vantor::core::LinkToScriptable<Season> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.SeasonLink";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
    static constexpr std::string_view kLinkFolder = "Configs/Seasons";
    using LinkToScriptable::LinkToScriptable;
    SeasonLink() = default;
};

class SeasonPassConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.SeasonPassConfig";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
    static void Describe(platform::json::RecordBuilder<SeasonPassConfig>& record);

    // No season when empty or "null".
    std::shared_ptr<SeasonLink> currentSeason;
};

// What the season pass saves.
struct SeasonPassState {
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.SeasonPassManager+SeasonPassState";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
    static void Describe(platform::json::RecordBuilder<SeasonPassState>& record);

    // Points toward the milestone `milestone`; every milestone below it has been reached.
    int32_t points = 0;
    int32_t milestone = 1;
    std::vector<int32_t> claimedPremiumMilestones;
    std::vector<int32_t> claimedMilestones;
};

// The season's view. The game has none; a season names its template through `view`.
class ISeasonPassView : public virtual vantor::core::IView, public virtual vantor::core::IStage {
public:
    static constexpr std::string_view kTypeName = "Qorvane.SeasonPass.ISeasonPassView";
    static constexpr std::string_view kModuleName = "Qorvane.SeasonPass";
};

}  // namespace qorvane::seasonpass
