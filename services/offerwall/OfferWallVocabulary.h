#pragma once
// Offer-wall words of the toolkit that this program does not implement: a receiver of completed
// offers, and the names of the offer kinds. Nothing reads them here.
#include <string>
#include <string_view>
#include <utility>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"

namespace qorvane::core {

class IOfferWallReceiver : public virtual vantor::core::IModule {
public:
    using OfferCompletedEvent = platform::Event<std::pair<std::string, int>>;
    // (offer id, amount) of each completed offer.
    virtual OfferCompletedEvent& OnOfferCompleted() = 0;
    virtual vantor::core::IPromisePtr<> CompleteOffer(const std::string& id) = 0;
};

struct OfferWalls {
    static constexpr std::string_view REACH_LEVEL = "reach_level";
    static constexpr std::string_view SPEND_TIME = "spend_time";
    static constexpr std::string_view WATCH_ADS = "watch_ads";
};

}  // namespace qorvane::core
