#pragma once
// The embedded offer-wall SDK: a simulated offer wall on this machine. Each request is answered
// after `answerDelay` unscaled seconds from an answer script ("available", "not_available",
// "request_failed:<text>"; "available" once the script is spent). It records the consent, the start
// arguments and every request's parameters for tests; the security token is kept and never printed.
//
// A started wall lists three fake offers: with a presenter it is put on screen and ends when the
// player closes it; without one (headless) it ends after `showSeconds` unscaled seconds. Every
// callback is delivered later through the scheduler, never inside the call.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/offerwall/IOfferWallSdk.h"

namespace platform::sdk {

struct SimulatedOfferWallSettings {
    std::vector<std::string> answers;
    float answerDelay = 1;
    float showSeconds = 3;
    // What a started wall lists.
    std::vector<std::string> offers{"Install Puzzle Garden - 120 coins", "Reach level 10 in Tile Quest - 300 coins",
                                    "Watch 3 videos - 50 coins"};

    // Reads the members present in `json`; the others keep their values. Throws on a wrong type.
    void Patch(const nlohmann::json& json);
};

// One started wall to put on screen: `ended` once, when the player closes it.
struct OfferWallShow {
    std::vector<std::string> offers;
    std::function<void()> ended;
};

// Puts a started wall on screen; `ended` comes later, never inside Present.
class IOfferWallPresenter {
public:
    virtual ~IOfferWallPresenter() = default;
    virtual void Present(OfferWallShow show) = 0;
};

class SimulatedOfferWall : public IOfferWallSdk {
public:
    // Runs `action` after `seconds` of unscaled time; 0 means a later frame, never now.
    using Scheduler = std::function<void(float seconds, std::function<void()> action)>;

    struct StartCall {
        std::string appId;
        std::string userId;
        // Whether a token was given (the token itself is not part of the record).
        bool hasToken = false;
    };
    struct Request {
        std::map<std::string, std::string> parameters;
        bool closeOnRedirect = true;
    };

    SimulatedOfferWall(SimulatedOfferWallSettings settings, Scheduler schedule);

    IOfferWallPresenter* presenter = nullptr;
    // What the SDK reports for people; never the token or the ids.
    std::function<void(const std::string&)> log;

    void setGdprConsent(bool consent) override { gdprConsent = consent; }
    void start(const std::string& appId, const std::string& userId, const std::string& securityToken) override;
    std::unique_ptr<IOfferWallRequester> createOfferWallRequester() override;
    void startAd(const AdHandle& ad) override;

    std::optional<bool> GdprConsent() const { return gdprConsent; }
    const std::vector<StartCall>& Starts() const { return starts; }
    const std::vector<Request>& Requests() const { return requests; }
    // Whether `token` is the one the SDK was started with (tests; the token is never handed out).
    bool StartedWithToken(const std::string& token) const { return started && securityToken == token; }
    const SimulatedOfferWallSettings& Settings() const { return settings; }

private:
    class Requester;
    void Send(Request request);

    SimulatedOfferWallSettings settings;
    Scheduler schedule;
    std::optional<bool> gdprConsent;
    std::vector<StartCall> starts;
    std::vector<Request> requests;
    std::string securityToken;
    bool started = false;
    size_t answerAt = 0;
    uint64_t nextId = 1;
    std::optional<AdHandle> held;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace platform::sdk
