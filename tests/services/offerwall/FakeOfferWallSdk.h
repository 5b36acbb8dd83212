/*
 * Keeps one list of text lines for the SDK and its requesters, so a test can check the order
 * across both. A requester collects its parameters by itself and hands them over only at
 * request(), so one that is never sent leaves nothing behind.
 */
#pragma once
// An offer-wall SDK for tests: records every call with its arguments, in order (the security
// token only as present or absent), and lets the test fire each callback by hand.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/offerwall/IOfferWallSdk.h"

namespace offerwalltest {

class FakeOfferWallSdk : public platform::sdk::IOfferWallSdk {
public:
    struct Request {
        std::map<std::string, std::string> parameters;
        // Empty when the caller never set it, which differs from an explicit false.
        std::optional<bool> closeOnRedirect;
    };
    std::vector<std::string> calls;
    std::vector<Request> requests;
    std::string lastToken;

    void setGdprConsent(bool consent) override {
        calls.push_back(std::string("setGdprConsent ") + (consent ? "true" : "false"));
    }
    void start(const std::string& appId, const std::string& userId, const std::string& token) override {
        lastToken = token;
        calls.push_back("start " + appId + " " + userId);
    }
    std::unique_ptr<platform::sdk::IOfferWallRequester> createOfferWallRequester() override {
        return std::make_unique<Requester>(*this);
    }
    void startAd(const platform::sdk::AdHandle& ad) override { calls.push_back("startAd " + std::to_string(ad.id)); }

    // Matches by prefix, so "start" also counts the startAd lines; "start " with the space counts
    // only starts.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }

private:
    class Requester : public platform::sdk::IOfferWallRequester {
    public:
        // Holds a plain reference, so the SDK object must outlive its requesters.
        explicit Requester(FakeOfferWallSdk& o) : owner(o) {}
        IOfferWallRequester& addParameter(const std::string& key, const std::string& value) override {
            pending.parameters[key] = value;
            return *this;
        }
        IOfferWallRequester& setCloseOnRedirect(bool close) override {
            pending.closeOnRedirect = close;
            return *this;
        }
        void request() override {
            // Stores a copy, so parameters added later do not change a recorded request.
            owner.requests.push_back(pending);
            owner.calls.push_back("request");
        }

    private:
        FakeOfferWallSdk& owner;
        Request pending;
    };
};

}  // namespace offerwalltest
