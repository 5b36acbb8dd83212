#pragma once
// Decides for every configured offer trigger when it is scheduled, fires (becomes active), expires,
// comes back and retires, and keeps that in one saved record ("Qorvane.Core.OfferTriggerController+
// OffersState", no link). Created by the shop during its initialisation; the start-up (listening to
// the clock tick and to the shop's transactions, initialising the triggers) waits for the App's
// ModulesInitialized state. Every subscription ends with the controller.
//
// Ticks walk the active entries and then the scheduled ones from the last to the first, checking
// the bounds at every step: listeners may fire or expire other offers during the walk, and entries
// appended that way lie behind the positions still to be walked.
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "assets/save/ISaveStorage.h"
#include "economy/offers/IOfferTriggerController.h"
#include "economy/offers/OfferTrigger.h"
#include "economy/shop/IShopManager.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class OfferTriggerController : public IOfferTriggerController {
public:
    using OfferTrigger = shareddata::shop::offersystem::OfferTrigger;

    class OfferTriggerState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Core.OfferTriggerController+OfferTriggerState";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        TriggerLink trigger;
        // The fire time while scheduled, the expiry while active (-1: none).
        int64_t timestamp = 0;
        static void Describe(platform::json::RecordBuilder<OfferTriggerState>& record);
    };

    class OffersState {
    public:
        static constexpr std::string_view kTypeName = "Qorvane.Core.OfferTriggerController+OffersState";
        static constexpr std::string_view kModuleName = "Qorvane.MobileTools";
        int64_t firstSessionTimestamp = 0;
        std::vector<std::shared_ptr<OfferTriggerState>> scheduledTriggers;
        std::vector<std::shared_ptr<OfferTriggerState>> activeTriggers;
        std::vector<TriggerLink> retiredTriggers;
        static void Describe(platform::json::RecordBuilder<OffersState>& record);
    };

    // Reads the saved record (a new player's starts now) and registers it with `storage` (may be
    // null: nothing is kept); the start-up is queued for ModulesInitialized.
    OfferTriggerController(IShopManager& shop, std::vector<TriggerLink> configured,
                           vantor::core::ISaveStorage* storage);
    ~OfferTriggerController() override;
    OfferTriggerController(const OfferTriggerController&) = delete;
    OfferTriggerController& operator=(const OfferTriggerController&) = delete;

    platform::Event<TriggerLink, int64_t>& OnOfferTriggered() override { return onOfferTriggered; }
    platform::Event<TriggerLink>& OnOfferExpired() override { return onOfferExpired; }
    int GetActiveOffersAmount() override { return int(state->activeTriggers.size()); }
    std::vector<std::pair<OfferLink, int64_t>> GetActiveOffers() override;
    std::optional<int64_t> TryGetOfferState(const TriggerLink& trigger) override;

    const std::shared_ptr<OffersState>& State() const { return state; }
    // Fired triggers whose `showOfferWindowOnTrigger` is set, in order (nothing takes from it).
    const std::deque<TriggerLink>& WindowShowQueue() const { return windowShowQueue; }

private:
    void StartUp();
    void InitTrigger(const TriggerLink& link);
    void TrySchedule(const TriggerLink& link, int64_t time);
    bool TryTriggerOffer(const TriggerLink& link);
    void Tick(int64_t now);
    void Expire(const TriggerLink& link, int64_t now);
    void Retire(const TriggerLink& link);
    void RemoveActive(const TriggerLink& link);
    void OnTransaction(const IShopManager::ItemLink& item, TransactionResult result);

    IShopManager& shop;
    std::vector<TriggerLink> configured;
    std::vector<TriggerLink> triggers;
    std::shared_ptr<OffersState> state;
    vantor::core::ISaveStorage* storage = nullptr;
    platform::SubscriptionToken producerToken = 0;
    platform::SubscriptionToken tickToken = 0;
    bool startedUp = false;
    platform::ScopedConnection transactionConnection;
    std::vector<platform::ScopedConnection> appearConnections;
    std::deque<TriggerLink> windowShowQueue;
    platform::Event<TriggerLink, int64_t> onOfferTriggered;
    platform::Event<TriggerLink> onOfferExpired;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::core
