#pragma once
// The offer-wall SDK as the offer-wall module sees it: the GDPR consent, the start chain (application
// id, user id, security token), a requester for one offer wall with request parameters, and the
// start of a received wall. Every callback is raised later on the main thread, never inside the
// call that caused it.
//
// The security token signs the SDK's requests: implementations keep it and never print it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Event.h"

namespace platform::sdk {

enum class AdFormat { OfferWall = 0, Rewarded = 1, Interstitial = 2 };

// "OfferWall", "Rewarded", "Interstitial".
std::string_view ToName(AdFormat format);

// A received ad, to start once.
struct AdHandle {
    uint64_t id = 0;
    AdFormat format = AdFormat::OfferWall;
    bool operator==(const AdHandle&) const = default;
};

struct RequestError {
    std::string description;
};

enum class AdStatus { Closed = 0, Error = 1 };

// How a started ad ended.
struct AdResult {
    AdFormat format = AdFormat::OfferWall;
    AdStatus status = AdStatus::Closed;
    std::string message;
};

// One request for an offer wall: parameters first, then request() once.
class IOfferWallRequester {
public:
    virtual ~IOfferWallRequester() = default;
    virtual IOfferWallRequester& addParameter(const std::string& key, const std::string& value) = 0;
    virtual IOfferWallRequester& setCloseOnRedirect(bool close) = 0;
    virtual void request() = 0;
};

class IOfferWallSdk {
public:
    virtual ~IOfferWallSdk() = default;

    virtual void setGdprConsent(bool consent) = 0;
    virtual void start(const std::string& appId, const std::string& userId, const std::string& securityToken) = 0;
    virtual std::unique_ptr<IOfferWallRequester> createOfferWallRequester() = 0;
    virtual void startAd(const AdHandle& ad) = 0;

    Event<AdHandle> onAdAvailable;
    Event<AdFormat> onAdNotAvailable;
    Event<RequestError> onRequestFailed;
    Event<std::string> onNativeError;
    Event<AdHandle> onAdStarted;
    Event<AdResult> onAdFinished;
};

}  // namespace platform::sdk
