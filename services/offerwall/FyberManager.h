#pragma once
// The offer-wall module over the offer-wall SDK (platform/sdk/offerwall). It starts the SDK once
// the backend login has the player's custom id, keeps one offer wall requested and held ready,
// and opens it on demand. Rewards of completed offers are not handled here.
//
// Beside the plain rules: the GDPR consent passed to the SDK is the player's privacy acceptance
// (the "privacy_policy_accepted" preference), not a constant, and it is passed again when it
// changes; without a backend-login module the module warns and never starts; a request that
// cannot read the title id is logged and skipped. Neither the security token nor the
// application id is ever logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/timer/ITimer.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/offerwall/IOfferWallSdk.h"
#include "platform/sdk/offerwall/SimulatedOfferWall.h"
#include "services/offerwall/FyberConfig.h"
#include "services/offerwall/IOfferWall.h"

namespace vantor::core {
class ICloudAuthentication;
}

namespace qorvane::offerwall {

class FyberManager : public vantor::core::Module, public core::IOfferWall {
public:
    static constexpr std::string_view kTypeName = "Qorvane.OfferWall.FyberManager";
    static constexpr std::string_view kModuleName = "Qorvane.OfferWall";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<FyberManager>& record);

    explicit FyberManager(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~FyberManager() override;

    // Set by tests and hosts that make the module without a config link.
    std::shared_ptr<FyberConfig> config;
    // The SDK; the embedded simulated offer wall over the timer when not set before init.
    std::shared_ptr<platform::sdk::IOfferWallSdk> sdk;
    // Puts the embedded wall on screen; made over the windows module while the app shows its
    // frames in a window (platform::sdk::OnScreen) and none was set; absent headless.
    std::shared_ptr<platform::sdk::IOfferWallPresenter> presenter;
    // The timer for the retry wait; the App's when not set.
    vantor::core::ITimer* timer = nullptr;
    // Whether the player accepted the privacy terms (the "privacy_policy_accepted" preference).
    std::function<bool()> hasUserConsent;
    // Receives each log line as well (tests).
    std::function<void(const std::string&)> logSink;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    PlainEvent& OnWallClosed() override { return onWallClosed; }
    PlainEvent& OnWallOpened() override { return onWallOpened; }
    bool Show() override;
    vantor::core::IStatefulEvent<bool>& IsOfferAvailable() override { return isOfferAvailable; }

    // Starts the SDK once (later calls do nothing) and asks for the first wall.
    void InitFyber();
    // Asks for a wall unless one is held or a request is under way.
    void RequestOffer();
    // Tells the SDK the player's consent again when it changed since it was last told.
    void RefreshConsent();

    bool IsRequesting() const { return isRequesting; }
    bool FyberInitialized() const { return fyberInitialized; }

private:
    void Error(const std::string& line) const;
    bool ReadConsent() const;
    void Subscribe();
    std::shared_ptr<platform::sdk::IOfferWallSdk> MakeEmbeddedSdk();

    PlainEvent onWallClosed, onWallOpened;
    vantor::core::StatefulEvent<bool> isOfferAvailable{false};
    bool isRequesting = false;
    bool fyberInitialized = false;
    std::optional<platform::sdk::AdHandle> loadedAd;
    std::shared_ptr<vantor::core::ICloudAuthentication> auth;
    std::optional<bool> consentSent;
    std::vector<platform::ScopedConnection> connections;
    platform::SubscriptionToken focusToken = 0;
    platform::SubscriptionToken loginToken = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::offerwall
