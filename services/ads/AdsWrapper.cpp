/*
 * Applies the game's rules to ad requests and passes what is left to a single ads module.
 * GetInitPromise settles the config and defers OnAppInitialized to the app's load, where the waits
 * that fill wallet and adsManager begin. Until adsManager is set, SetBannerShown stores its
 * request in pendingBanner and SetAdsManager replays it. Two separate counters, for rewarded ads
 * shown and refused, decide when an interstitial is due, and each returns to zero only after one
 * was shown. Callbacks test a weak copy of alive before they touch members.
 */
#include "services/ads/AdsWrapper.h"

#include <algorithm>

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/App.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "services/ads/AdPlacements.h"
#include "services/backend/ICloudConfigManager.h"

namespace qorvane::ads {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

namespace {

std::exception_ptr Refusal(std::string message) { return platform::MakeError<platform::Exception>(std::move(message)); }

}  // namespace

AdsWrapper::AdsWrapper(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

AdsWrapper::~AdsWrapper() { *alive = false; }

IPromisePtr<> AdsWrapper::GetInitPromise() {
    // Must run before the other set-up: OnAppInitialized and GetAdsConfig use config without a
    // null test.
    if (!config) config = GetModuleConfig<AdsWrapperConfig>();
    if (!config) config = std::make_shared<AdsWrapperConfig>();
    vantor::core::App::ExecuteOnLoad([this, weak = std::weak_ptr<bool>(alive)] {
        if (!weak.expired()) OnAppInitialized();
    });
    // This is the base class's promise, so init does not wait for the country source, the ads
    // module or the remote config.
    return Module::GetInitPromise();
}

void AdsWrapper::OnAppInitialized() {
    std::weak_ptr<bool> weak = alive;
    if (app) {
        app->WaitForModule<core::ICountrySource>([this, weak](const std::shared_ptr<vantor::core::IModule>& module) {
            if (!weak.expired()) wallet = std::dynamic_pointer_cast<core::ICountrySource>(module);
        });
        app->WaitForModule<core::IAdsManager>([this, weak](const std::shared_ptr<vantor::core::IModule>& module) {
            if (!weak.expired()) SetAdsManager(std::dynamic_pointer_cast<core::IAdsManager>(module));
        });
    }
    // The delay does not wait for the ads module. If it ends after 2 seconds and the module
    // arrives after 5, the request sits in pendingBanner for the 3 seconds between.
    if (config->showBannerOnLoad) StartBannerDelay();
    if (app) {
        // The remote values overwrite this very config object, so the rules follow them once they arrive;
        // the answer is not waited for.
        app->WaitForModule<vantor::core::ICloudConfigManager>(
            [this, weak](const std::shared_ptr<vantor::core::IModule>& module) {
                if (weak.expired()) return;
                if (auto remote = std::dynamic_pointer_cast<vantor::core::ICloudConfigManager>(module))
                    remote->LoadConfig(config);
            });
    }
}

void AdsWrapper::StartBannerDelay() {
    // A timer set on the wrapper comes before the App's, so a host can drive the delay itself.
    vantor::core::ITimer* t = timer ? timer : (app ? app->Timer() : nullptr);
    if (!t) {
        platform::Log::Warning("AdsWrapper: no timer for the banner delay; the banner is not shown");
        return;
    }
    t->WaitForUnscaled(config->bannerShowDelay)->Done([this, weak = std::weak_ptr<bool>(alive)] {
        if (!weak.expired()) SetBannerShown(true);
    });
}

void AdsWrapper::SetAdsManager(std::shared_ptr<core::IAdsManager> manager) {
    adsManager = std::move(manager);
    // A null manager leaves the pending request in place for a later one. The request goes back
    // through SetBannerShown, so the ads-removed predicate is asked again at this moment.
    if (adsManager && pendingBanner) {
        const bool shown = *pendingBanner;
        pendingBanner.reset();
        SetBannerShown(shown);
    }
}

// Falls back to the default when there is no country source, when the country is unknown, or when
// its code is not in customCountries. The match is exact, letter case included. The result is a
// copy, so a later overwrite of config does not reach a caller that holds it.
AdsWrapperConfig::InterstitialConfig AdsWrapper::GetAdsConfig() const {
    if (wallet) {
        if (std::optional<std::string> country = wallet->CountryCode()) {
            const auto& list = config->customCountries;
            if (std::find(list.begin(), list.end(), *country) != list.end()) return config->customInterstitialConfig;
        }
    }
    return config->defaultInterstitialConfig;
}

void AdsWrapper::SetAdsRemoved(std::function<bool()> predicate) {
    adsAreRemoved = std::move(predicate);
    // Hides a banner at once if the predicate already holds. If it turns true later, the banner
    // stays as it is until the next SetBannerShown.
    if (AdsRemoved()) SetBannerShown(false);
}

void AdsWrapper::SetBannerShown(bool shown) {
    // Only requests to show are changed; hiding goes through whether or not ads are removed.
    if (AdsRemoved()) shown = false;
    if (!adsManager) {
        pendingBanner = shown;
        return;
    }
    adsManager->SetBannerShown(shown);
}

bool AdsWrapper::IsRewardedReady() { return adsManager && adsManager->IsRewardedReady(); }

// The ads-removed predicate is not asked here, so rewarded ads stay available when it holds. Only
// the interstitial that may follow is refused, and the caller still gets the rewarded result.
IPromisePtr<bool> AdsWrapper::ShowRewardedAd(const std::optional<std::string>& placement, bool showInterstitialAfter) {
    // The frequency is the one chosen now, whatever a remote overwrite does during the ad.
    const int frequency = GetAdsConfig().adFrequencyAfterRewardedAd;
    auto result = Promise<bool>::Create();
    if (!adsManager) {
        result->Resolve(false);
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    // With a frequency of 3, the first two ads resolve at once, and the third brings the counter
    // to 3, shows an interstitial and sets it back to 0. If that interstitial is rejected the
    // counter stays at 3, so the next ad makes it 4 and tries again.
    auto settle = [this, weak, result, placement, showInterstitialAfter, frequency](bool success) {
        // The expired test comes first because the rest of the closure uses members. Leaving here
        // also keeps the counter unchanged when no interstitial was asked for.
        if (weak.expired() || !showInterstitialAfter || frequency <= 0) {
            result->Resolve(success);
            return;
        }
        // Watched or not, the ad counts.
        ++interstitialAfterRewardWatchedCounter;
        if (interstitialAfterRewardWatchedCounter < frequency) {
            result->Resolve(success);
            return;
        }
        // The caller's result is held back until the interstitial ends, but its outcome never
        // alters success.
        ShowInterstitial(placement)
            ->Done([this, weak, result, success] {
                if (!weak.expired()) interstitialAfterRewardWatchedCounter = 0;
                result->Resolve(success);
            })
            .Catch([result, success](const std::exception_ptr&) { result->Resolve(success); });
    };
    adsManager->ShowRewardedWithLoadingWindow(core::AdPlacements::Resolve(placement))
        ->Done(settle)
        .Catch([settle](const std::exception_ptr& e) {
            platform::Log::Error("AdsWrapper: rewarded ad failed: " + platform::MessageOf(e));
            // A failed ad takes the same path as an unwatched one, so it counts too and may be
            // followed by an interstitial.
            settle(false);
        });
    return result;
}

IPromisePtr<> AdsWrapper::ShowInterstitial(const std::optional<std::string>& placement) {
    // Checked before the module, so this is the reason given when both conditions apply.
    if (AdsRemoved()) return Promise<>::Rejected(Refusal("Ads are removed!"));
    if (!adsManager) return Promise<>::Rejected(Refusal("Ads module not ready"));
    return adsManager->ShowInterstitial(core::AdPlacements::Resolve(placement));
}

// Here the promise reports the interstitial itself, so a call that shows none is rejected. With a
// frequency of 2, the first call is rejected with "1/2" in its message and the second shows the
// ad.
IPromisePtr<> AdsWrapper::ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>& placement) {
    const int frequency = GetAdsConfig().adFrequencyAfterRewardedAdRefused;
    auto result = Promise<>::Create();
    // Tested before the increment, so a switched-off rule does not move the counter.
    if (frequency <= 0) {
        result->Reject(Refusal("Frequency counter is zero. Skipping..."));
        return result;
    }
    ++interstitialAfterRewardRefusedCounter;
    if (interstitialAfterRewardRefusedCounter < frequency) {
        result->Reject(Refusal("Frequency counter is in progress. " + std::to_string(interstitialAfterRewardRefusedCounter) +
                               "/" + std::to_string(frequency) + ". Skipping..."));
        return result;
    }
    std::weak_ptr<bool> weak = alive;
    // A rejection is passed on and leaves the counter at or above the frequency, so the next
    // refusal tries again at once.
    ShowInterstitial(placement)
        ->Done([this, weak, result] {
            if (!weak.expired()) interstitialAfterRewardRefusedCounter = 0;
            result->Resolve();
        })
        .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
    return result;
}

void AdsWrapper::Describe(platform::json::RecordBuilder<AdsWrapper>& record) {
    // The dependency mark names the IAdsManager interface, not a particular module, so either the
    // mediator or a single network can fill it.
    record.Base<vantor::core::Module>()
        .Interface<IAdsWrapper>()
        .Mark(vantor::core::DependsOnModules::Key, vantor::core::DependsOnModules::Of<qorvane::core::IAdsManager>())
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(AdsWrapperConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<ads::AdsWrapper>(link);
            });
}

}  // namespace qorvane::ads
