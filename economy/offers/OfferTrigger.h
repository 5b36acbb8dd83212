#pragma once
// A time-limited offer: the shop item it offers, when it fires (a time after the player's first
// session, or an appear handler's signal), the conditions that must hold, how long it lasts and
// whether it comes back. Listeners are small data assets that hook into this: conditions answer
// whether an offer may fire; appear handlers fire it when something happens.
//
// Triggers, conditions and appear handlers are preloaded and read through their links' values.
#include <memory>
#include <string_view>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "economy/offers/OfferLinks.h"
#include "economy/shop/ShopItem.h"
#include "kernel/time/UnixDuration.h"
#include "platform/assets/DataAsset.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {
class IShopManager;
}

namespace qorvane::core::shareddata::shop::offersystem {

class OfferTrigger;

class OfferTriggerListener : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferTriggerListener";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    // The first call runs OnInit; later calls do nothing.
    void Init(IShopManager& shop);
    bool Initialized() const { return initialized; }
    virtual void OnInit(IShopManager& shop) = 0;
    virtual void OnOfferTriggered(OfferTrigger&) {}
    virtual void OnOfferPurchased(OfferTrigger&) {}

    static void Describe(platform::json::RecordBuilder<OfferTriggerListener>& record);

private:
    bool initialized = false;
};

class OfferConditionHandler : public OfferTriggerListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferConditionHandler";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    virtual bool AreConditionsMet() = 0;
    static void Describe(platform::json::RecordBuilder<OfferConditionHandler>& record);
};

// Holds while the shop has fewer active offers than `maxActiveOffersAmount`.
class ActiveOffersCondition : public OfferConditionHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.ActiveOffersCondition";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    int maxActiveOffersAmount = 3;
    void OnInit(IShopManager& owner) override { shop = &owner; }
    bool AreConditionsMet() override;
    static void Describe(platform::json::RecordBuilder<ActiveOffersCondition>& record);

private:
    IShopManager* shop = nullptr;
};

class OfferAppearHandler : public OfferTriggerListener {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferAppearHandler";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    // Set to true (notifying every time) when the offer should fire.
    vantor::core::StatefulEvent<bool>& ShouldBeOffered() { return shouldBeOffered; }
    static void Describe(platform::json::RecordBuilder<OfferAppearHandler>& record);

protected:
    vantor::core::StatefulEvent<bool> shouldBeOffered{false};
};

// Fires its offer at once, at every start.
class InstantAppearHandler : public OfferAppearHandler {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.InstantAppearHandler";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    void OnInit(IShopManager&) override { shouldBeOffered.SetValue(true); }
    static void Describe(platform::json::RecordBuilder<InstantAppearHandler>& record);
};

// Fires its offer whenever an offer expires or is bought: any offer when `specificItem` is empty,
// else that one.
class OtherOfferCycledAppearHandler : public OfferAppearHandler {
public:
    static constexpr std::string_view kTypeName =
        "Qorvane.Core.SharedData.Shop.OfferSystem.OtherOfferCycledAppearHandler";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;
    std::shared_ptr<OfferTriggerLink> specificItem;
    void OnInit(IShopManager& shop) override;
    static void Describe(platform::json::RecordBuilder<OtherOfferCycledAppearHandler>& record);

private:
    platform::ScopedConnection expiredConnection;
};

class OfferTrigger : public platform::DataAsset {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.SharedData.Shop.OfferSystem.OfferTrigger";
    static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
    static constexpr bool kPrewarmAsset = true;

    std::shared_ptr<ShopItemLink> offer;
    vantor::core::UnixDuration minTimeSinceFirstSession;
    std::shared_ptr<OfferAppearHandlerLink> appearHandler;
    std::vector<std::shared_ptr<OfferConditionHandlerLink>> conditions;
    bool limited = false;
    vantor::core::UnixDuration duration;
    bool repeat = false;
    vantor::core::UnixDuration repeatAfterTime;
    bool retireAfterPurchase = false;
    bool showOfferWindowOnTrigger = false;

    // The appear handler (when its link has a value), then every condition that is loaded, in order.
    std::vector<std::shared_ptr<OfferTriggerListener>> GetListeners();
    std::shared_ptr<OfferAppearHandler> AppearHandler();
    std::vector<std::shared_ptr<OfferConditionHandler>> Conditions();

    static void Describe(platform::json::RecordBuilder<OfferTrigger>& record);
};

}  // namespace qorvane::core::shareddata::shop::offersystem
