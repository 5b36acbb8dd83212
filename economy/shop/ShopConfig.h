#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "economy/offers/OfferLinks.h"
#include "economy/shop/ShopItem.h"
#include "kernel/modules/ModuleConfig.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core::shareddata::shop {

// The shop's configuration: the items whose store purchases are restored at start, and the
// time-limited offers.
class ShopConfig : public vantor::core::ModuleConfig {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.ShopConfig";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    std::vector<std::shared_ptr<ShopItemLink>> restorableItems;
    std::vector<std::shared_ptr<offersystem::OfferTriggerLink>> offerTriggers;
    static void Describe(platform::json::RecordBuilder<ShopConfig>& record);
};

}  // namespace qorvane::core::shareddata::shop
