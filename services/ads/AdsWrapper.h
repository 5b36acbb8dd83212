#pragma once
// The ads wrapper: the game's ad rules over the ads module - the default placement, the
// ads-removed predicate, the interstitial frequencies (chosen by the player's country at each
// call), and the banner a few unscaled seconds after the app is initialised.
//
// Before the ads module is known: a rewarded ad resolves false, an interstitial is rejected with
// "Ads module not ready", and the last banner request is kept and applied when the module arrives.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/Module.h"
#include "kernel/timer/ITimer.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/ads/AdsConfigs.h"
#include "services/ads/AdsPeers.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::ads {

class AdsWrapper : public vantor::core::Module, public core::IAdsWrapper {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsWrapper";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AdsWrapper>& record);

    explicit AdsWrapper(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);
    ~AdsWrapper() override;

    // Set by tests and hosts that make the module without a config link. The remote overwrite
    // patches this one object, so it is never copied.
    std::shared_ptr<AdsWrapperConfig> config;
    // The timer for the banner delay; the App's when not set.
    vantor::core::ITimer* timer = nullptr;

    vantor::core::IPromisePtr<> GetInitPromise() override;

    // The set-up run once the app is initialised: the country source, the ads module, the banner
    // delay and the remote overwrite, as three independent waits (any of them may never come).
    void OnAppInitialized();

    void SetAdsRemoved(std::function<bool()> adsAreRemoved) override;
    vantor::core::IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement,
                                                   bool showInterstitialAfter) override;
    vantor::core::IPromisePtr<> ShowInterstitial(const std::optional<std::string>& placement) override;
    vantor::core::IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(
        const std::optional<std::string>& placement) override;
    void SetBannerShown(bool shown) override;
    bool IsRewardedReady() override;

    // The frequencies for the player's country now.
    AdsWrapperConfig::InterstitialConfig GetAdsConfig() const;

    void SetAdsManager(std::shared_ptr<core::IAdsManager> manager);
    void SetCountrySource(std::shared_ptr<core::ICountrySource> source) { wallet = std::move(source); }
    const std::shared_ptr<core::IAdsManager>& AdsManager() const { return adsManager; }

    int WatchedCounter() const { return interstitialAfterRewardWatchedCounter; }
    int RefusedCounter() const { return interstitialAfterRewardRefusedCounter; }

private:
    bool AdsRemoved() const { return adsAreRemoved && adsAreRemoved(); }
    void StartBannerDelay();

    std::shared_ptr<core::IAdsManager> adsManager;
    std::shared_ptr<core::ICountrySource> wallet;
    std::function<bool()> adsAreRemoved;
    int interstitialAfterRewardRefusedCounter = 0;
    int interstitialAfterRewardWatchedCounter = 0;
    std::optional<bool> pendingBanner;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace qorvane::ads
