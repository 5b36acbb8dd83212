/*
 * Plays the part of an offer-wall SDK by turning requests and shown ads into events raised later
 * through the scheduler. A requester collects parameters and hands them to Send, which records
 * them and takes the next scripted answer. An available answer stores a handle in `held`, and
 * startAd uses that handle up before the started and finished events. Scheduled actions carry a
 * weak pointer to `alive`, so they do nothing once the wall is gone.
 */
#include "platform/sdk/offerwall/SimulatedOfferWall.h"

#include <stdexcept>

namespace platform::sdk {

std::string_view ToName(AdFormat format) {
    switch (format) {
        case AdFormat::OfferWall: return "OfferWall";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Interstitial: return "Interstitial";
    }
    return "Unknown";
}

// Members are applied in this order, so when a later one throws, the earlier ones have already
// changed.
void SimulatedOfferWallSettings::Patch(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("the simulated offer wall's settings must be an object");
    if (auto it = json.find("answers"); it != json.end()) answers = it->get<std::vector<std::string>>();
    if (auto it = json.find("answerDelay"); it != json.end()) answerDelay = it->get<float>();
    if (auto it = json.find("showSeconds"); it != json.end()) showSeconds = it->get<float>();
    if (auto it = json.find("offers"); it != json.end()) offers = it->get<std::vector<std::string>>();
}

// A requester may outlive its wall: `owner` is a plain pointer, used only after `alive` shows that
// the wall still exists.
class SimulatedOfferWall::Requester : public IOfferWallRequester {
public:
    Requester(SimulatedOfferWall* wall, std::weak_ptr<bool> wallAlive) : owner(wall), alive(std::move(wallAlive)) {}

    IOfferWallRequester& addParameter(const std::string& key, const std::string& value) override {
        pending.parameters[key] = value;
        return *this;
    }
    IOfferWallRequester& setCloseOnRedirect(bool close) override {
        pending.closeOnRedirect = close;
        return *this;
    }
    void request() override {
        // One requester sends at most one request; further calls are ignored.
        if (sent || alive.expired()) return;
        sent = true;
        owner->Send(pending);
    }

private:
    SimulatedOfferWall* owner;
    std::weak_ptr<bool> alive;
    Request pending;
    bool sent = false;
};

SimulatedOfferWall::SimulatedOfferWall(SimulatedOfferWallSettings s, Scheduler scheduler)
    : settings(std::move(s)), schedule(std::move(scheduler)) {}

void SimulatedOfferWall::start(const std::string& appId, const std::string& userId, const std::string& token) {
    starts.push_back({appId, userId, !token.empty()});
    securityToken = token;
    started = true;
    if (log) log("Simulated offer wall: started");
}

std::unique_ptr<IOfferWallRequester> SimulatedOfferWall::createOfferWallRequester() {
    return std::make_unique<Requester>(this, alive);
}

void SimulatedOfferWall::Send(Request request) {
    // Recorded before the started check, so requests that fail for lack of a start are listed too.
    requests.push_back(std::move(request));
    std::weak_ptr<bool> weak = alive;
    if (!started) {
        schedule(0, [this, weak] {
            if (!weak.expired()) onRequestFailed.Raise(RequestError{"The offer wall was not started"});
        });
        return;
    }
    // The script advances when the request is sent, not when it is answered, so overlapping
    // requests take separate entries. With answers {"not_available"}, the first request gets that
    // and the second gets "available".
    const std::string answer = answerAt < settings.answers.size() ? settings.answers[answerAt++] : "available";
    schedule(settings.answerDelay, [this, weak, answer] {
        if (weak.expired()) return;
        if (answer == "available") {
            // Set before the event, so a listener can call startAd at once. A newer ad replaces
            // the held one, whose handle then no longer starts.
            held = AdHandle{nextId++, AdFormat::OfferWall};
            onAdAvailable.Raise(*held);
        } else if (answer == "not_available") {
            onAdNotAvailable.Raise(AdFormat::OfferWall);
        } else if (answer.rfind("request_failed", 0) == 0) {
            // "request_failed:no fill" reports "no fill"; without a colon the text is empty.
            const auto colon = answer.find(':');
            onRequestFailed.Raise(RequestError{colon == std::string::npos ? "" : answer.substr(colon + 1)});
        } else {
            onNativeError.Raise("Unknown scripted answer: " + answer);
        }
    });
}

void SimulatedOfferWall::startAd(const AdHandle& ad) {
    std::weak_ptr<bool> weak = alive;
    if (!held || !(*held == ad)) {
        schedule(0, [this, weak] {
            if (!weak.expired()) onNativeError.Raise("The ad to start is not held");
        });
        return;
    }
    // Released before the show is scheduled, so a second startAd with the same handle is refused.
    held.reset();
    schedule(0, [this, weak, ad] {
        if (weak.expired()) return;
        onAdStarted.Raise(ad);
        // Checks `weak` again because it runs later than the action around it.
        auto finish = [this, weak, ad] {
            if (!weak.expired()) onAdFinished.Raise(AdResult{ad.format, AdStatus::Closed, ""});
        };
        if (presenter) {
            presenter->Present(OfferWallShow{settings.offers, finish});
            return;
        }
        schedule(settings.showSeconds, finish);
    });
}

}  // namespace platform::sdk
