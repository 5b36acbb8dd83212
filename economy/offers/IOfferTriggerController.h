#pragma once
// What screens ask of the time-limited offers: which are active and until when, and events when
// one fires or ends. Times are Unix seconds; an expiry of -1 means the offer never expires.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "economy/offers/OfferLinks.h"
#include "economy/shop/ShopItem.h"
#include "platform/base/Event.h"

namespace qorvane::core {

class IOfferTriggerController {
public:
    using TriggerLink = std::shared_ptr<shareddata::shop::offersystem::OfferTriggerLink>;
    using OfferLink = std::shared_ptr<shareddata::shop::ShopItemLink>;

    virtual ~IOfferTriggerController() = default;
    // (trigger, expiry computed when it fired).
    virtual platform::Event<TriggerLink, int64_t>& OnOfferTriggered() = 0;
    virtual platform::Event<TriggerLink>& OnOfferExpired() = 0;
    virtual int GetActiveOffersAmount() = 0;
    // (offer, expiry) of every active entry in order, as a snapshot.
    virtual std::vector<std::pair<OfferLink, int64_t>> GetActiveOffers() = 0;
    // The expiry of the trigger's first active entry; nothing when it is not active.
    virtual std::optional<int64_t> TryGetOfferState(const TriggerLink& trigger) = 0;
};

}  // namespace qorvane::core
