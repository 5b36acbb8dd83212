/*
 * Turns analytics calls into SDK events, on top of the empty defaults of AnalyticsProvider. The
 * AppsFlyer provider sets up its SDK during init and passes its events through Send, while the
 * AppMetrica one fetches its SDK at the first event. The Tenjin provider starts switched off,
 * waits for the app to load and then reads a remote config that may switch it on. The Describe
 * methods record base types and settings.
 */
#include "services/analytics/AnalyticsProviders.h"

#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/assets/ReferenceCodec.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilder.h"
#include "platform/sdk/analytics/SinkAnalyticsSdks.h"
#include "services/backend/ICloudConfigManager.h"
#include "ui/pools/AppLookups.h"

namespace qorvane::analytics {

using vantor::core::IPromisePtr;
using vantor::core::Promise;

void AnalyticsProvider::Describe(platform::json::RecordBuilder<AnalyticsProvider>& record) {
    record.Base<vantor::core::BehaviourModule>().Interface<core::IAnalyticsManager>();
}

// ---- AppsFlyer

IPromisePtr<> AppsflyerManager::GetInitPromise() {
    // An SDK set beforehand is used as it is. The key goes in through init before start is called.
    if (!sdk) sdk = std::make_shared<platform::sdk::SinkAttributionSdk>(platform::sdk::SharedAnalytics::Sink());
    sdk->init(devKey);
    sdk->start();
    platform::Log::Info("Appsflyer initialized");
    return Promise<>::Resolved();
}

void AppsflyerManager::Send(const std::string& name, const std::map<std::string, std::optional<std::string>>& params) {
    // With no SDK yet, the event is dropped and not queued for after init.
    if (sdk) sdk->sendEvent(name, params);
}

void AppsflyerManager::LogEvent(const std::string& eventName, const AnalyticsArgs& args) {
    // The switch covers custom events alone; purchases, ad views and levels go out regardless.
    if (!trackCustomEvents) return;
    // A value of none keeps its key, with an empty optional in place of text. The map sorts by
    // key, so the caller's order is lost.
    std::map<std::string, std::optional<std::string>> params;
    // The first pair of a key wins.
    for (const auto& [key, value] : args) params.emplace(key, value.Text());
    Send(eventName, params);
}

void AppsflyerManager::LogPurchase(const std::string& productId, const std::string& currencyCode, const Decimal& price,
                                   const std::string& /*transactionId*/) {
    // The text keeps the price's scale: {150, 2} is sent as "1.50", both as price and as revenue.
    // The transaction id is not sent.
    const std::string text = price.ToString();
    Send("af_purchase",
         {{"af_content_id", productId}, {"af_price", text}, {"af_currency", currencyCode}, {"af_revenue", text}});
}

void AppsflyerManager::LogRewardedVideoSuccess(const std::string& placementId) {
    // The placement id goes out as the ad type, and each view reports the same fixed revenue,
    // whatever the placement.
    Send("af_ad_view", {{"af_adrev_ad_type", placementId}, {"af_currency", "USD"}, {"af_revenue", "0.01"}});
}

void AppsflyerManager::LogInterstitialWatched() {
    Send("interstitial_watched", {{"af_currency", "USD"}, {"af_revenue", "0.006"}});
}

void AppsflyerManager::LogLevelUp(int level) { Send("af_level_achieved", {{"af_level", std::to_string(level)}}); }

void AppsflyerManager::Describe(platform::json::RecordBuilder<AppsflyerManager>& record) {
    record.Base<AnalyticsProvider>()
        .Field("devKey", &AppsflyerManager::devKey)
        .Field("iOSAppId", &AppsflyerManager::iOSAppId)
        .Field("trackCustomEvents", &AppsflyerManager::trackCustomEvents);
}

// ---- AppMetrica

platform::sdk::IAppAnalyticsSdk* AppMetricaManager::Sdk() {
    // Fetched at first use and then kept. The result may still be null, which is why the callers
    // test it.
    if (!sdk) sdk = platform::sdk::SharedAnalytics::AppAnalytics();
    return sdk.get();
}

void AppMetricaManager::LogRewardedVideoSuccess(const std::string&) {
    if (auto* s = Sdk()) s->reportEvent("rewarded_ad_success");
}

void AppMetricaManager::LogInterstitialWatched() {
    if (auto* s = Sdk()) s->reportEvent("interstitial_watched");
}

void AppMetricaManager::Describe(platform::json::RecordBuilder<AppMetricaManager>& record) {
    record.Base<AnalyticsProvider>().Field("appMetrica", &AppMetricaManager::appMetrica);
}

// ---- Tenjin

void TenjinManager::TenjinConfig::Describe(platform::json::RecordBuilder<TenjinConfig>& record) {
    record.Field("logRewardedAds", &TenjinConfig::logRewardedAds).Field("enabled", &TenjinConfig::enabled);
}

void TenjinManager::Note(const std::string& line) const {
    platform::Log::Info(line);
    if (logSink) logSink(line);
}

IPromisePtr<> TenjinManager::GetInitPromise() {
    // The field is public, so it may have been set to null. A new TenjinConfig has enabled = true,
    // hence the explicit false: the provider stays off until a loaded config replaces this one.
    if (!config) config = std::make_shared<TenjinConfig>();
    config->enabled = false;
    // The callback may run after this provider is gone. The weak pointer expires together with the
    // alive member, and the checks look at that expiry, not at the value of the bool.
    std::weak_ptr<bool> weak = alive;
    vantor::core::AppLookups::ExecuteOnLoad([this, weak] {
        if (!weak.expired()) LoadRemoteConfig();
    });
    // The base class's promise is returned, so init does not wait for the remote config.
    return BehaviourModule::GetInitPromise();
}

void TenjinManager::LoadRemoteConfig() {
    if (!cloudConfig) {
        vantor::core::IApp* owner = GetApp();
        if (owner) cloudConfig = owner->GetModule<vantor::core::ICloudConfigManager>();
    }
    // Without a config module the provider keeps the switched-off config from init.
    if (!cloudConfig) return;
    std::weak_ptr<bool> weak = alive;
    cloudConfig->LoadConfig<TenjinConfig>()->Done([this, weak](const std::shared_ptr<TenjinConfig>& loaded) {
        // A null result also leaves the present config in place.
        if (weak.expired() || !loaded) return;
        Note(platform::Format("Tenjin config loaded: enabled: {0}. Log custom events: {1}", loaded->enabled,
                              logCustomEvents));
        config = loaded;
        if (config->enabled) Connect();
    });
}

void TenjinManager::Connect() { Note("Tenjin is disabled. Ignoring..."); }

void TenjinManager::Describe(platform::json::RecordBuilder<TenjinManager>& record) {
    record.Base<AnalyticsProvider>()
        .Field("apiKey", &TenjinManager::apiKey)
        .Field("logCustomEvents", &TenjinManager::logCustomEvents);
}

// ---- Facebook

void FacebookAnalytics::Describe(platform::json::RecordBuilder<FacebookAnalytics>& record) {
    // The mark declares ITimer as a module this provider depends on, though none of its own
    // methods use a timer.
    record.Base<AnalyticsProvider>()
        .Mark(vantor::core::DependsOnModules::Key, vantor::core::DependsOnModules::Of<vantor::core::ITimer>())
        .Field("logCustomEvents", &FacebookAnalytics::logCustomEvents);
}

}  // namespace qorvane::analytics
