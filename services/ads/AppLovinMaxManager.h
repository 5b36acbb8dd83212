#pragma once
// The mediation network module: an ads module over the mediation SDK (platform/sdk/ads). It keeps
// one rewarded ad and one interstitial loaded, paces load requests, turns the SDK's callbacks into
// the ads module's events and promises, and shows a bottom-centre banner.
//
// Pacing reads real seconds since start. Retries: a too-early rewarded request, a rewarded display
// failure and both interstitial retries wait scaled time; a failed rewarded load waits unscaled.
//
// Beside the plain rules: a show that replaces one still in progress settles the earlier one
// (rewarded with Error, interstitial rejected "Interstitial replaced"), so no caller waits for
// ever; a periodic "banner loaded" shows the banner only while no hide was asked for; the user's
// consent passed to the SDK is the player's privacy acceptance, not a constant, and it is passed
// again when it changes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/sdk/ads/IMediationSdk.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "services/ads/AdNetworkModule.h"
#include "services/ads/AppLovinMaxConfig.h"

namespace qorvane::ads {

class AppLovinMaxManager : public AdNetworkModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AppLovinMaxManager";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AppLovinMaxManager>& record);

    explicit AppLovinMaxManager(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~AppLovinMaxManager() override;

    // Set by tests and hosts that make the module without a config link.
    std::shared_ptr<AppLovinMaxConfig> config;
    // The SDK; the embedded simulated network over the timer when not set before init.
    std::shared_ptr<platform::sdk::IMediationSdk> sdk;
    // Puts the embedded network's ads on screen; made over the windows module while the app shows
    // its frames in a window (platform::sdk::OnScreen) and none was set; absent headless (the
    // network's scripts decide).
    std::shared_ptr<platform::sdk::IAdPresenter> presenter;
    // Real seconds since start (the engine's by default).
    std::function<float()> realtime;
    // Whether the player accepted the privacy terms (the "privacy_policy_accepted" preference).
    std::function<bool()> hasUserConsent;
    // Receives each log line as well (tests).
    std::function<void(const std::string&)> logSink;

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    bool IsRewardedReady() override;
    bool IsInterstitialReady() override;
    bool IsBannerEnabled() const override { return config && config->useBanner; }
    void SetBannerShown(bool shown) override;
    vantor::core::IPromisePtr<core::RewardedShowResult> ShowRewarded(const std::string& placementId) override;
    vantor::core::IPromisePtr<> ShowInterstitial(const std::string& placementId) override;

    void CancelRewardedShow() { Resolve(core::RewardedShowResult::Canceled); }
    float GetTimeSinceAdClosed() const { return Now() - adCloseTime; }
    bool IsShowingRewardedAd() const {
        return rewardedPromise && rewardedPromise->CurrentState() == vantor::core::PromiseState::Pending;
    }

    // The SDK reported it is initialised (also called by the SDK's callback).
    void OnSdkInitialized();
    void TryLoadRewardedAd();
    void LoadInterstitialAd();
    // Tells the SDK the player's consent again when it changed since it was last told (also
    // checked before every load, so consent given later reaches the SDK with the next request).
    void RefreshConsent();

private:
    float Now() const;
    bool ReadConsent() const;
    void Note(const std::string& line) const;
    void Resolve(core::RewardedShowResult result);
    void After(bool scaled, float seconds, std::function<void()> action);
    void SubscribeRewarded();
    void SubscribeInterstitial();
    std::shared_ptr<platform::sdk::IMediationSdk> MakeEmbeddedSdk();

    vantor::core::PromisePtr<core::RewardedShowResult> rewardedPromise;
    vantor::core::PromisePtr<> interstitialPromise;
    float adCloseTime = 0;
    bool rewarded = false;
    float lastRewardedLoadAttempt = 0;
    float lastInterstitialLoadAttempt = 0;
    bool hideRequested = false;
    // What the SDK was last told (nothing before initialisation).
    std::optional<bool> consentSent;
    bool subscribed = false;
    platform::SubscriptionToken focusToken = 0;
    std::vector<platform::ScopedConnection> connections;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::ads
