#pragma once
// The analytics module: a composite of the analytics providers on its object's children (or on
// object templates), initialised one after another. Every call is written to the engine log and
// then forwarded to each provider in order; the first rewarded ad ever watched and the first
// purchase also send their first-time event once per install (the preferences "WatchedAd" and
// "MadePurchase", set to 1 and saved right after). The hub listens to the ads module's events
// itself when that module is ready as its init ends.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/app/CompositeModule.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/analytics/IAnalyticsManager.h"

namespace qorvane::core {
class IAdsManager;
}

namespace qorvane::analytics {

using core::AnalyticsArgs;
using core::Decimal;

class AnalyticsHub : public vantor::core::CompositeModule<core::IAnalyticsManager>, public core::IAnalyticsManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.AnalyticsHub";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<AnalyticsHub>& record);

    static constexpr std::string_view WATCHED_AD = "WatchedAd";
    static constexpr std::string_view MADE_PURCHASE = "MadePurchase";

    // The ads module to listen to; the App's ready one when not set.
    std::shared_ptr<core::IAdsManager> adsManager;

    void OnInit() override;
    void Unload() override;

    void LogEvent(const std::string& eventName, const AnalyticsArgs& args) override;
    void LogPurchase(const std::string& productId, const std::string& currencyCode, const Decimal& price,
                     const std::string& transactionId) override;
    void LogFirstPurchase(const std::string& productId) override;
    void LogRewardedVideoStarted(const std::string& placementId) override;
    void LogFirstAdWatched(const std::string& placementId) override;
    void LogRewardedVideoSuccess(const std::string& placementId) override;
    void LogRewardedVideoAttemptToShow(const std::string& placementId) override;
    void LogInterstitialWatched() override;
    void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                               const std::string& errorCode) override;
    void LogLevelUp(int level) override;

    // The providers whose init succeeded, in order.
    const std::vector<core::IAnalyticsManager*>& InitializedProviders() const { return initialized; }

protected:
    void OnSubModuleInitialized(vantor::core::IModule* subModule) override;

private:
    template <typename F>
    void Forward(F&& call) {
        for (core::IAnalyticsManager* provider : subModules)
            if (provider) call(*provider);
    }
    // Whether the first-time preference `key` is absent; then sets it to 1 and saves the store.
    static bool FirstTime(std::string_view key, bool mark);
    void SubscribeToAds();

    std::vector<core::IAnalyticsManager*> initialized;
    std::vector<platform::ScopedConnection> adsConnections;
};

}  // namespace qorvane::analytics
