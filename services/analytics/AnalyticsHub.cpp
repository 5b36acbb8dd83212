/*
 * Fans analytics calls out to the provider submodules and turns ads events into the same calls.
 * Providers are noted as they initialise; OnInit then finds the ads module and connects the
 * handlers, which Unload drops. A Log call writes its log line first and then reaches the
 * providers through Forward, which walks subModules and not the list of initialised ones.
 * Purchases and rewarded successes also pass a stored first-time check.
 */
#include "services/analytics/AnalyticsHub.h"

#include "kernel/app/IApp.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "services/ads/IAdsManager.h"
#include "services/analytics/AnalyticsProviders.h"

namespace qorvane::analytics {

using platform::prefs::Prefs;

// The cast leaves out submodules without the analytics interface. The stored pointers do not own
// the providers.
void AnalyticsHub::OnSubModuleInitialized(vantor::core::IModule* subModule) {
    if (auto* provider = dynamic_cast<core::IAnalyticsManager*>(subModule)) initialized.push_back(provider);
}

void AnalyticsHub::OnInit() {
    CompositeModule::OnInit();
    // An ads module set beforehand is kept; otherwise the app is asked here. If it has none to
    // give, the hub listens to no ads events, while direct calls still work.
    if (!adsManager)
        if (vantor::core::IApp* owner = GetApp()) adsManager = owner->GetModule<core::IAdsManager>();
    if (adsManager) SubscribeToAds();
    for (core::IAnalyticsManager* provider : initialized) {
        // ProviderName belongs to AnalyticsProvider, not to the interface, so other
        // implementations are logged under a general name.
        auto* named = dynamic_cast<AnalyticsProvider*>(provider);
        const std::string name = named ? std::string(named->ProviderName()) : std::string("AnalyticsProvider");
        platform::Log::Info("Analytics Hub: " + name + " initialized");
    }
}

void AnalyticsHub::SubscribeToAds() {
    // Emptied first so that a repeated call still leaves one set of five connections, not two that
    // would count an ad twice.
    adsConnections.clear();
    core::IAdsManager& ads = *adsManager;
    adsConnections.push_back(
        ads.OnRewardedShowStarted().Connect([this](std::string p) { LogRewardedVideoStarted(p); }));
    adsConnections.push_back(
        ads.OnRewardedSuccessfully().Connect([this](std::string p) { LogRewardedVideoSuccess(p); }));
    adsConnections.push_back(
        ads.OnRewardedAttemptToShow().Connect([this](std::string p) { LogRewardedVideoAttemptToShow(p); }));
    adsConnections.push_back(ads.OnInterstitialWatched().Connect([this] { LogInterstitialWatched(); }));
    // The ads module's error message travels in the parameter that LogRewardedVideoError names
    // errorCode.
    adsConnections.push_back(ads.OnRewardedError().Connect([this](core::RewardedAdErrorArgs args) {
        LogRewardedVideoError(args.placementId, args.errorType, args.errorMessage);
    }));
}

void AnalyticsHub::Unload() {
    // The handlers capture this, so their connections go before the base class unloads.
    adsConnections.clear();
    CompositeModule::Unload();
}

// With mark false this only asks; with true it also writes the key. Callers ask, send the event
// and then mark, so an exception while sending leaves the key unset and the event can still go out
// next time. Once the key exists the result is false and nothing is written.
bool AnalyticsHub::FirstTime(std::string_view key, bool mark) {
    // Without a store nothing could be remembered, so the event is withheld rather than repeated
    // at each call.
    if (!Prefs::IsOpen()) {
        platform::Log::Warning("Analytics: no preference store; the first-time events are not sent");
        return false;
    }
    const std::string name(key);
    if (Prefs::HasKey(name)) return false;
    if (mark) {
        Prefs::SetInt(name, 1);
        Prefs::Save();
    }
    return true;
}

void AnalyticsHub::LogEvent(const std::string& eventName, const AnalyticsArgs& args) {
    platform::Log::Info("ANALYTICS EVENT: " + eventName);
    Forward([&](core::IAnalyticsManager& p) { p.LogEvent(eventName, args); });
}

void AnalyticsHub::LogPurchase(const std::string& productId, const std::string& currencyCode, const Decimal& price,
                               const std::string& transactionId) {
    platform::Log::Info("ANALYTICS PURCHASE EVENT: " + productId);
    // On a first purchase the providers get LogFirstPurchase and then LogPurchase; later ones
    // bring just the second.
    if (FirstTime(MADE_PURCHASE, false)) {
        LogFirstPurchase(productId);
        FirstTime(MADE_PURCHASE, true);
    }
    Forward([&](core::IAnalyticsManager& p) { p.LogPurchase(productId, currencyCode, price, transactionId); });
}

// A direct call neither checks nor sets the stored key; that is left to LogPurchase.
void AnalyticsHub::LogFirstPurchase(const std::string& productId) {
    platform::Log::Info("ANALYTICS FIRST PURCHASE EVENT: " + productId);
    Forward([&](core::IAnalyticsManager& p) { p.LogFirstPurchase(productId); });
}

void AnalyticsHub::LogRewardedVideoStarted(const std::string& placementId) {
    platform::Log::Info("ANALYTICS REWARDED STARTED: " + placementId);
    Forward([&](core::IAnalyticsManager& p) { p.LogRewardedVideoStarted(placementId); });
}

void AnalyticsHub::LogFirstAdWatched(const std::string& placementId) {
    platform::Log::Info("ANALYTICS FIRST REWARDED SUCCESS: " + placementId);
    Forward([&](core::IAnalyticsManager& p) { p.LogFirstAdWatched(placementId); });
}

void AnalyticsHub::LogRewardedVideoSuccess(const std::string& placementId) {
    platform::Log::Info("ANALYTICS REWARDED SUCCESS: " + placementId);
    if (FirstTime(WATCHED_AD, false)) {
        LogFirstAdWatched(placementId);
        FirstTime(WATCHED_AD, true);
    }
    Forward([&](core::IAnalyticsManager& p) { p.LogRewardedVideoSuccess(placementId); });
}

void AnalyticsHub::LogRewardedVideoAttemptToShow(const std::string& placementId) {
    platform::Log::Info("ANALYTICS REWARDED ATTEMPT: " + placementId);
    Forward([&](core::IAnalyticsManager& p) { p.LogRewardedVideoAttemptToShow(placementId); });
}

void AnalyticsHub::LogInterstitialWatched() {
    platform::Log::Info("ANALYTICS INTERSTITIAL WATCHED");
    Forward([&](core::IAnalyticsManager& p) { p.LogInterstitialWatched(); });
}

void AnalyticsHub::LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                         const std::string& errorCode) {
    platform::Log::Info("ANALYTICS REWARDED ERROR: " + placementId);
    Forward([&](core::IAnalyticsManager& p) { p.LogRewardedVideoError(placementId, errorType, errorCode); });
}

void AnalyticsHub::LogLevelUp(int level) {
    platform::Log::Info(platform::Format("ANALYTICS LEVEL UP: {0}", level));
    Forward([&](core::IAnalyticsManager& p) { p.LogLevelUp(level); });
}

void AnalyticsHub::Describe(platform::json::RecordBuilder<AnalyticsHub>& record) {
    record.Base<vantor::core::BehaviourModule>().Interface<core::IAnalyticsManager>();
}

}  // namespace qorvane::analytics
