#pragma once
// The analytics providers: scene-component modules under the analytics hub, one per analytics
// service. Each turns the calls it cares about into events of its SDK and ignores the others.
//
//   AppsflyerManager   the attribution SDK: ad views, interstitials, levels, purchases and
//                      (when trackCustomEvents is set) custom events
//   AppMetricaManager  the app-analytics SDK's shared instance: rewarded successes, interstitials
//   TenjinManager      reads its remote switch from the title data; sends nothing
//   FacebookAnalytics  sends nothing
//
// The SDK keys are settings of the components (from the content files). They are handed to the
// SDK and never logged.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/modules/BehaviourModule.h"
#include "platform/core/Ref.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/analytics/IAnalyticsSdks.h"
#include "services/analytics/IAnalyticsManager.h"

namespace platform {
class GameObject;
}

namespace vantor::core {
class ICloudConfigManager;
}

namespace qorvane::analytics {

using core::AnalyticsArgs;
using core::Decimal;

// Every call does nothing unless a provider says otherwise.
class AnalyticsProvider : public vantor::core::BehaviourModule, public core::IAnalyticsManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.AnalyticsProvider";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<AnalyticsProvider>& record);

    // The provider's short type name, as the hub reports it ("AppsflyerManager").
    virtual std::string_view ProviderName() const = 0;

    void LogEvent(const std::string&, const AnalyticsArgs&) override {}
    void LogPurchase(const std::string&, const std::string&, const Decimal&, const std::string&) override {}
    void LogFirstPurchase(const std::string&) override {}
    void LogRewardedVideoStarted(const std::string&) override {}
    void LogFirstAdWatched(const std::string&) override {}
    void LogRewardedVideoSuccess(const std::string&) override {}
    void LogRewardedVideoAttemptToShow(const std::string&) override {}
    void LogInterstitialWatched() override {}
    void LogRewardedVideoError(const std::string&, const std::string&, const std::string&) override {}
    void LogLevelUp(int) override {}
};

class AppsflyerManager : public AnalyticsProvider {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.AppsflyerManager";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<AppsflyerManager>& record);
    std::string_view ProviderName() const override { return "AppsflyerManager"; }

    std::string devKey;
    // Kept for the phone builds; not read here.
    std::string iOSAppId;
    bool trackCustomEvents = true;
    // The SDK; the embedded one over the shared analytics sink when not set before init.
    std::shared_ptr<platform::sdk::IAttributionSdk> sdk;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    void LogEvent(const std::string& eventName, const AnalyticsArgs& args) override;
    void LogPurchase(const std::string& productId, const std::string& currencyCode, const Decimal& price,
                     const std::string& transactionId) override;
    void LogRewardedVideoSuccess(const std::string& placementId) override;
    void LogInterstitialWatched() override;
    void LogLevelUp(int level) override;

private:
    void Send(const std::string& name, const std::map<std::string, std::optional<std::string>>& params);
};

class AppMetricaManager : public AnalyticsProvider {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.AppMetricaManager";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<AppMetricaManager>& record);
    std::string_view ProviderName() const override { return "AppMetricaManager"; }

    // The object that carries the SDK on a phone build; events go to the SDK's shared instance.
    platform::Ref<platform::GameObject> appMetrica;
    // The SDK; its shared instance when not set.
    std::shared_ptr<platform::sdk::IAppAnalyticsSdk> sdk;

    void LogRewardedVideoSuccess(const std::string& placementId) override;
    void LogInterstitialWatched() override;

private:
    platform::sdk::IAppAnalyticsSdk* Sdk();
};

class TenjinManager : public AnalyticsProvider {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.TenjinManager";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<TenjinManager>& record);
    std::string_view ProviderName() const override { return "TenjinManager"; }

    // Read from the title-data entry "TenjinConfig".
    struct TenjinConfig {
        static constexpr std::string_view kTypeName = "Qorvane.Analytics.TenjinManager+TenjinConfig";
        static constexpr std::string_view kModuleName = "Qorvane.Analytics";
        static void Describe(platform::json::RecordBuilder<TenjinConfig>& record);
        bool logRewardedAds = false;
        bool enabled = true;
    };

    // Kept for the phone builds; not read here.
    std::string apiKey;
    bool logCustomEvents = false;
    std::shared_ptr<TenjinConfig> config = std::make_shared<TenjinConfig>();
    std::shared_ptr<vantor::core::ICloudConfigManager> cloudConfig;
    // Receives each log line as well (tests).
    std::function<void(const std::string&)> logSink;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    // Called when the remote config enables the provider.
    void Connect();
    // Asks the remote-config module (when one is ready) for the config; run once the app is
    // initialised.
    void LoadRemoteConfig();

private:
    void Note(const std::string& line) const;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~TenjinManager() override { *alive = false; }
};

class FacebookAnalytics : public AnalyticsProvider {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Analytics.FacebookAnalytics";
    static constexpr std::string_view kModuleName = "Qorvane.Analytics";
    static void Describe(platform::json::RecordBuilder<FacebookAnalytics>& record);
    std::string_view ProviderName() const override { return "FacebookAnalytics"; }

    bool logCustomEvents = true;

private:
    // Room for the parameters of one event; not read here.
    std::map<std::string, core::AnalyticsValue> paramsBuffer;
};

}  // namespace qorvane::analytics
