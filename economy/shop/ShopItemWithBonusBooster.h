#pragma once
// A shop item that names a booster given as a bonus with it; the bonus is the game's to present
// and grant, the purchase itself grants the item's own rewards.
#include <memory>
#include <string_view>

#include "economy/idle/Boosters.h"
#include "economy/shop/ShopItem.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::shop {

class ShopItemWithBonusBooster : public ShopItem {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopItemWithBonusBooster";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<idle::BoosterConfigLink> bonusBooster;

    // The item's own rewards, in order (the bonus booster is not one of them).
    std::vector<std::shared_ptr<vantor::core::IReward>> GetAllRewards() override { return ShopItem::GetAllRewards(); }

    static void Describe(platform::json::RecordBuilder<ShopItemWithBonusBooster>& record);
};

}  // namespace qorvane::core::shareddata::shop
