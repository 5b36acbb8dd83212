/*
 * Describes the bonus booster link on top of the ShopItem base, so the inherited icon, price, tag
 * and rewards are not repeated here.
 */
#include "economy/shop/ShopItemWithBonusBooster.h"

#include "assets/links/LinkMarks.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::core::shareddata::shop {

void ShopItemWithBonusBooster::Describe(platform::json::RecordBuilder<ShopItemWithBonusBooster>& record) {
    record.Base<ShopItem>()
        .Mark(vantor::core::marks::PrewarmAsset)
        .Field("bonusBooster", &ShopItemWithBonusBooster::bonusBooster);
}

}  // namespace qorvane::core::shareddata::shop
