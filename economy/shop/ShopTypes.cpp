/*
 * Fills a type registry with the shop side of the economy in one pass: prices, rewards, catalogue,
 * offers, the shop module and its save record, then the simulated store. Types go in by two
 * routes: link types through the local RegisterLink helper, the rest through DescribeRecord. The
 * pass is guarded by a single check on one type, and the store types are added last by a function
 * that carries its own guard.
 */
#include "economy/shop/ShopTypes.h"

#include "economy/core/IInAppPurchaseManager.h"
#include "economy/offers/OfferTrigger.h"
#include "economy/offers/OfferTriggerController.h"
#include "economy/prices/Prices.h"
#include "economy/rewards/Rewards.h"
#include "economy/shop/IShopManager.h"
#include "economy/shop/ShopItemWithBonusBooster.h"
#include "economy/shop/ShopManager.h"
#include "economy/store/StoreModule.h"
#include "kernel/modules/IModule.h"
#include "platform/json/RecordDescription.h"

namespace qorvane::core {

namespace {

// Registers a link type straight on the registry with Link as its base and no fields added here. A
// new kind of link needs one more call with its type as L.
template <typename L>
void RegisterLink(platform::reflect::TypeRegistry& registry) {
    platform::json::RegisterRecord<L>(registry).template Base<vantor::core::Link>();
}

}  // namespace

void RegisterShopTypes(platform::reflect::TypeRegistry& registry) {
    using namespace shareddata;
    using platform::json::DescribeRecord;
    // BasePrice stands for the whole set: once it is registered, everything below is skipped, the
    // store types included. It must therefore not be registered on its own beforehand, and a type
    // added to this function needs to come after this check.
    if (registry.IsRegistered<BasePrice>()) return;

    // Prices and rewards.
    DescribeRecord<IInAppPurchaseManager>(registry);
    DescribeRecord<BasePrice>(registry);
    DescribeRecord<funds::FundsPrice>(registry);
    DescribeRecord<funds::FreePrice>(registry);
    DescribeRecord<funds::RewardedAdPrice>(registry);
    DescribeRecord<funds::IAPPrice>(registry);
    DescribeRecord<funds::ConsumablePrice>(registry);
    DescribeRecord<funds::NonConsumablePrice>(registry);
    DescribeRecord<funds::SubscriptionPrice>(registry);
    DescribeRecord<funds::FundsReward>(registry);
    DescribeRecord<inventory::InventoryItemReward>(registry);

    // The catalogue.
    RegisterLink<shop::ShopItemLink>(registry);
    RegisterLink<shop::ShopItemTagLink>(registry);
    RegisterLink<shop::ShopSectionLink>(registry);
    DescribeRecord<shop::ShopItem>(registry);
    DescribeRecord<shop::ShopItemTag>(registry);
    DescribeRecord<shop::ShopSection>(registry);
    DescribeRecord<shop::SpecialOffer>(registry);
    DescribeRecord<shop::ShopItemWithBonusBooster>(registry);
    // The nested reward record is a type of its own and needs its own entry beside the shop item
    // that encloses it.
    DescribeRecord<shop::RandomRewardShopItem::RandomReward>(registry);
    DescribeRecord<shop::RandomRewardShopItem>(registry);
    DescribeRecord<shopmanager::SubscriptionShopItem>(registry);
    DescribeRecord<shopmanager::Subscription>(registry);

    // Offers.
    RegisterLink<shop::offersystem::OfferTriggerLink>(registry);
    RegisterLink<shop::offersystem::OfferAppearHandlerLink>(registry);
    RegisterLink<shop::offersystem::OfferConditionHandlerLink>(registry);
    DescribeRecord<shop::offersystem::OfferTriggerListener>(registry);
    DescribeRecord<shop::offersystem::OfferConditionHandler>(registry);
    DescribeRecord<shop::offersystem::ActiveOffersCondition>(registry);
    DescribeRecord<shop::offersystem::OfferAppearHandler>(registry);
    DescribeRecord<shop::offersystem::InstantAppearHandler>(registry);
    DescribeRecord<shop::offersystem::OtherOfferCycledAppearHandler>(registry);
    DescribeRecord<shop::offersystem::OfferTrigger>(registry);
    DescribeRecord<OfferTriggerController::OfferTriggerState>(registry);
    DescribeRecord<OfferTriggerController::OffersState>(registry);

    // The shop module.
    DescribeRecord<shop::ShopConfig>(registry);
    // The saved record is made of three types: ShopManagerState holds lists of the other two, so
    // all three have to be known to the registry for a save to be read back.
    DescribeRecord<shopmanager::ShopManager::PurchasedItem>(registry);
    DescribeRecord<shopmanager::ShopManager::SubscriptionClaimData>(registry);
    DescribeRecord<shopmanager::ShopManager::ShopManagerState>(registry);
    DescribeRecord<IShopManager>(registry);
    DescribeRecord<shopmanager::ShopManager>(registry);

    // The simulated store.
    RegisterStoreTypes(registry);
}

}  // namespace qorvane::core
