/*
 * Drives a mediation SDK and turns its callbacks into promises and events. GetInitPromise settles
 * the config and the SDK and starts it; OnSdkInitialized then gives consent, connects the
 * callbacks and asks for the first loads. A show call stores its promise and returns it, and a
 * later SDK callback settles it. Load requests pass through TryLoadRewardedAd and
 * LoadInterstitialAd, which measure the time since the last attempt and put early ones off through
 * After.
 */
#include "services/ads/AppLovinMaxManager.h"

#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "kernel/modules/ModuleAttributes.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/prefs/Prefs.h"
#include "platform/runtime/Time.h"
#include "platform/sdk/OnScreen.h"
#include "platform/sdk/ads/SimulatedMediationSdk.h"
#include "services/ads/WindowAdPresenter.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ads {

using core::RewardedShowResult;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

AppLovinMaxManager::AppLovinMaxManager(std::shared_ptr<vantor::core::ModuleConfigLink> link)
    : AdNetworkModule(std::move(link)) {}

AppLovinMaxManager::~AppLovinMaxManager() { *alive = false; }

float AppLovinMaxManager::Now() const { return realtime ? realtime() : platform::Time::realtimeSinceStartup(); }

void AppLovinMaxManager::Note(const std::string& line) const {
    Log(line);
    if (logSink) logSink(line);
}

// Runs the action later, unless the manager is gone by then: only the manager owns alive, so the
// weak pointer expires with it. Without a timer the action is dropped rather than run at once,
// because a too-early load request run again at once would find the same elapsed time and call
// itself endlessly.
void AppLovinMaxManager::After(bool scaled, float seconds, std::function<void()> action) {
    vantor::core::ITimer* t = Timer();
    if (!t) {
        platform::Log::Warning("MAX SDK: no timer; a retry is dropped");
        return;
    }
    (scaled ? t->WaitFor(seconds) : t->WaitForUnscaled(seconds))->Done([weak = std::weak_ptr<bool>(alive), action] {
        if (!weak.expired()) action();
    });
}

std::shared_ptr<platform::sdk::IMediationSdk> AppLovinMaxManager::MakeEmbeddedSdk() {
    const AppLovinMaxConfig::Simulation& s = config->simulation;
    platform::sdk::SimulatedAdsSettings settings;
    settings.initDelay = s.initDelay;
    settings.rewarded = {s.rewardedFill, s.rewardedFillScript, s.loadDelay, s.loadFailCode};
    settings.interstitial = {s.interstitialFill, s.interstitialFillScript, s.loadDelay, s.loadFailCode};
    settings.rewardedOutcomes = s.rewardedOutcomes;
    settings.interstitialOutcomes = s.interstitialOutcomes;
    settings.displaySeconds = s.displaySeconds;
    settings.bannerLoadDelay = s.bannerLoadDelay;
    settings.bannerRefreshSeconds = s.bannerRefreshSeconds;
    settings.seed = s.seed;
    // Unscaled waits on the timer: a paused game cannot hold the network, and a wait of 0 still
    // ends in a later frame step.
    auto sim = std::make_shared<platform::sdk::SimulatedMediationSdk>(
        settings, [this, weak = std::weak_ptr<bool>(alive)](float seconds, std::function<void()> action) {
            if (weak.expired()) return;
            After(false, seconds, std::move(action));
        });
    sim->log = [](const std::string& line) { platform::Log::Info(line); };
    // A presenter set beforehand is kept. The windows module is looked up on each call of the
    // lambda, not here, so it need not exist yet.
    if (!presenter && platform::sdk::OnScreen::Active())
        presenter = std::make_shared<WindowAdPresenter>([this] { return app ? app->Windows() : nullptr; });
    sim->presenter = presenter.get();
    return sim;
}

IPromisePtr<> AppLovinMaxManager::GetInitPromise() {
    auto init = Promise<>::Create();
    // A config set by hand wins over the linked one, and defaults fill in last, so later code can
    // read config without a null check.
    if (!config) config = GetModuleConfig<AppLovinMaxConfig>();
    if (!config) config = std::make_shared<AppLovinMaxConfig>();
    if (!sdk) sdk = MakeEmbeddedSdk();
    sdk->setSdkKey(config->key);
    sdk->initializeSdk();
    if (vantor::core::IBoot* boot = app ? app->Boot() : nullptr)
        focusToken = boot->AddOnFocused([this, weak = std::weak_ptr<bool>(alive)](bool focused) {
            if (!weak.expired() && focused) TryLoadRewardedAd();
        });
    connections.push_back(sdk->onSdkInitialized.Connect([this] { OnSdkInitialized(); }));
    // Resolves without waiting for the SDK, so module start-up is not held up by the network;
    // OnSdkInitialized does the rest.
    init->Resolve();
    return init;
}

void AppLovinMaxManager::Unload() {
    connections.clear();
    if (focusToken != 0) {
        if (vantor::core::IBoot* boot = app ? app->Boot() : nullptr) boot->RemoveOnFocused(focusToken);
        focusToken = 0;
    }
    AdNetworkModule::Unload();
}

void AppLovinMaxManager::OnSdkInitialized() {
    // A second report would connect every handler again, and each ad event would then be handled
    // twice.
    if (subscribed) return;
    subscribed = true;
    if (config->showMediationDebugger) sdk->showMediationDebugger();
    // Consent goes to the SDK before the first load. RefreshConsent does nothing until consentSent
    // has a value, so the first answer has to be given here.
    consentSent = ReadConsent();
    sdk->setHasUserConsent(*consentSent);
    SubscribeRewarded();
    TryLoadRewardedAd();
    SubscribeInterstitial();
    LoadInterstitialAd();
    if (config->useBanner) {
        sdk->createBanner(config->bannerId, platform::sdk::BannerPosition::BottomCenter);
        connections.push_back(sdk->onBannerLoaded.Connect([this](std::string) {
            // A banner that reloads must not come back after it was hidden.
            if (!hideRequested) SetBannerShown(true);
        }));
    }
    Note("Applovin Max module initialized");
}

void AppLovinMaxManager::SubscribeRewarded() {
    connections.push_back(sdk->onRewardedLoaded.Connect([this](std::string) {
        Note("MAX SDK: Rewarded ad loaded");
        onRewardedAdLoaded.Raise();
    }));
    connections.push_back(sdk->onRewardedLoadFailed.Connect([this](std::string, int code) {
        Note("MAX SDK: Rewarded ad loading failed: " + std::to_string(code));
        onRewardedError.Raise(core::RewardedAdErrorArgs{"", "", std::to_string(code)});
        // The wait counts from the failure, not from the attempt. With a minimum of 10 s, an
        // attempt at 20 s that fails at 22 s is retried at about 32 s; 12 s have passed, so the
        // pacing check lets it through unless another attempt came between.
        After(false, config->minTimeBetweenLoadingAttempts, [this] { TryLoadRewardedAd(); });
        onRewardedAdLoadingFailed.Raise();
    }));
    connections.push_back(sdk->onRewardedFailedToDisplay.Connect([this](std::string, int code) {
        Note("MAX SDK: Rewarded ad failed to display: " + std::to_string(code));
        onRewardedError.Raise(core::RewardedAdErrorArgs{"", "", std::to_string(code)});
        Resolve(RewardedShowResult::Error);
        // Resolve above already asks for a load when a show was pending; with none it returns
        // early, and this timer brings the next load.
        After(true, config->minTimeBetweenLoadingAttempts, [this] { TryLoadRewardedAd(); });
    }));
    connections.push_back(sdk->onRewardedDisplayed.Connect([this](std::string unitId) {
        Note("MAX SDK: Rewarded ad displayed");
        // Marks the display, not the close.
        onRewardedClosed.Raise(unitId);
        TryLoadRewardedAd();
    }));
    connections.push_back(sdk->onRewardedClicked.Connect([this](std::string) { Note("MAX SDK: Rewarded ad clicked"); }));
    connections.push_back(sdk->onRewardedReceivedReward.Connect([this](std::string) {
        Note("MAX SDK: Rewarded received");
        // Read when the ad is hidden, so the reward report has to arrive before that one to count.
        rewarded = true;
    }));
    connections.push_back(sdk->onRewardedHidden.Connect([this](std::string) {
        Note(std::string("MAX SDK: Rewarded ad dismissed. Reward earned: ") + (rewarded ? "True" : "False"));
        adCloseTime = Now();
        if (rewarded) {
            onRewardedSuccessfully.Raise(config->rewardedId);
            Resolve(RewardedShowResult::Success);
        } else {
            Resolve(RewardedShowResult::Canceled);
        }
    }));
}

void AppLovinMaxManager::SubscribeInterstitial() {
    connections.push_back(sdk->onInterstitialLoaded.Connect([this](std::string) { Note("MAX SDK: Interstitial ad loaded"); }));
    connections.push_back(sdk->onInterstitialLoadFailed.Connect([this](std::string, int) {
        After(true, config->minTimeBetweenLoadingAttempts, [this] { LoadInterstitialAd(); });
    }));
    connections.push_back(sdk->onInterstitialDisplayed.Connect([this](std::string) {
        Note("MAX SDK: Interstitial displayed");
        LoadInterstitialAd();
    }));
    connections.push_back(sdk->onInterstitialFailedToDisplay.Connect([this](std::string, int code) {
        Note("MAX SDK: Interstitial failed to display");
        // Emptied before it is settled, so a handler that shows another interstitial does not have
        // its new promise cleared. It is null when no show is waiting.
        if (auto p = std::exchange(interstitialPromise, nullptr))
            p->Reject(platform::MakeError<platform::Exception>("Interstitial failed to display: " + std::to_string(code)));
        LoadInterstitialAd();
    }));
    connections.push_back(sdk->onInterstitialHidden.Connect([this](std::string) {
        if (auto p = std::exchange(interstitialPromise, nullptr)) p->Resolve();
        onInterstitialWatched.Raise();
        LoadInterstitialAd();
    }));
}

bool AppLovinMaxManager::IsRewardedReady() { return sdk && sdk->isRewardedAdReady(config->rewardedId); }

bool AppLovinMaxManager::IsInterstitialReady() { return sdk && sdk->isInterstitialReady(config->interstitialId); }

void AppLovinMaxManager::SetBannerShown(bool shown) {
    // Kept even without an SDK, so a hide asked for during start-up also holds back the first
    // banner that loads.
    if (!shown) hideRequested = true;
    else hideRequested = false;
    bannerShown.SetValue(shown);
    if (!sdk) return;
    if (shown) sdk->showBanner(config->bannerId);
    else sdk->hideBanner(config->bannerId);
}

IPromisePtr<RewardedShowResult> AppLovinMaxManager::ShowRewarded(const std::string& placementId) {
    // A show still in progress is settled, not dropped: its caller must not wait for ever.
    if (IsShowingRewardedAd()) rewardedPromise->Resolve(RewardedShowResult::Error);
    rewardedPromise = Promise<RewardedShowResult>::Create();
    // An SDK callback raised inside showRewardedAd may run Resolve, which empties the member; this
    // copy is still there to return.
    auto promise = rewardedPromise;
    if (IsRewardedReady()) {
        // Cleared before the show, or a reward from the previous ad would turn a closed ad into
        // Success.
        rewarded = false;
        onRewardedShowStarted.Raise(placementId);
        // Has to come before the show, since a full-screen ad can pause the app as it opens.
        if (vantor::core::IBoot* boot = app ? app->Boot() : nullptr) boot->IgnoreNextPauseEvent();
        sdk->showRewardedAd(config->rewardedId);
    } else {
        TryLoadRewardedAd();
        promise->Resolve(RewardedShowResult::NotReady);
    }
    return promise;
}

// The callback decides when it is set. Otherwise the key only has to exist, its value is not read,
// and closed preferences count as no consent.
bool AppLovinMaxManager::ReadConsent() const {
    if (hasUserConsent) return hasUserConsent();
    return platform::prefs::Prefs::IsOpen() && platform::prefs::Prefs::HasKey("privacy_policy_accepted");
}

void AppLovinMaxManager::RefreshConsent() {
    // Only once the SDK has its first answer (given at initialisation).
    if (!sdk || !consentSent) return;
    const bool consent = ReadConsent();
    if (consent == *consentSent) return;
    consentSent = consent;
    sdk->setHasUserConsent(consent);
}

void AppLovinMaxManager::TryLoadRewardedAd() {
    if (!sdk) return;
    // Runs before the ready check, so changed consent is passed on even when no load follows.
    RefreshConsent();
    Note("MAX SDK: trying to load rewarded ad.");
    if (IsRewardedReady()) {
        Note("MAX SDK: ad already loaded. Ignoring...");
        return;
    }
    const float now = Now();
    // The last attempt starts at 0, so start-up is paced too: with a minimum of 10 s, a first
    // request 3 s after start waits 7 s more.
    const float elapsed = now - lastRewardedLoadAttempt;
    if (elapsed >= config->minTimeBetweenLoadingAttempts) {
        Note("MAX SDK: Started loading rewarded ad.");
        // Recorded before the call, so a load asked for from a callback inside it is already
        // paced.
        lastRewardedLoadAttempt = now;
        sdk->loadRewardedAd(config->rewardedId);
        onRewardedAdRequested.Raise();
        return;
    }
    const float rest = config->minTimeBetweenLoadingAttempts - elapsed;
    Note(platform::Format("MAX SDK: Asked to load rewarded too soon. Will try again in {0} seconds.", rest));
    // The wait is scaled but the check reads real time, so the retry measures again. At time scale
    // 2 a rest of 6 s ends after 3 real seconds, and the 3 s still missing start another wait.
    After(true, rest, [this] { TryLoadRewardedAd(); });
}

IPromisePtr<> AppLovinMaxManager::ShowInterstitial(const std::string&) {
    auto promise = Promise<>::Create();
    if (IsInterstitialReady()) {
        if (auto earlier = std::exchange(interstitialPromise, nullptr))
            earlier->Reject(platform::MakeError<platform::Exception>("Interstitial replaced"));
        interstitialPromise = promise;
        sdk->showInterstitial(config->interstitialId);
    } else {
        promise->Reject(platform::MakeError<platform::Exception>("Interstitial not loaded"));
    }
    LoadInterstitialAd();
    return promise;
}

// Unlike the rewarded path, this does not check whether an ad is already loaded; only the pacing
// holds a request back.
void AppLovinMaxManager::LoadInterstitialAd() {
    if (!sdk) return;
    RefreshConsent();
    const float now = Now();
    const float elapsed = now - lastInterstitialLoadAttempt;
    if (elapsed < config->minTimeBetweenLoadingAttempts) {
        const float rest = config->minTimeBetweenLoadingAttempts - elapsed;
        Note(platform::Format("MAX SDK: Trying to load interstitial too soon. Will try again in {0}", rest));
        After(true, rest, [this] { LoadInterstitialAd(); });
        return;
    }
    lastInterstitialLoadAttempt = now;
    Note("MAX SDK: Trying to load interstitial");
    sdk->loadInterstitial(config->interstitialId);
}

// Settles the pending show once. A late SDK callback, such as hidden after CancelRewardedShow,
// finds nothing pending and is only logged.
void AppLovinMaxManager::Resolve(RewardedShowResult result) {
    if (!IsShowingRewardedAd()) {
        Note("MAX SDK: Trying to resolved already resolved reward!");
        return;
    }
    auto promise = std::exchange(rewardedPromise, nullptr);
    promise->Resolve(result);
    TryLoadRewardedAd();
}

void AppLovinMaxManager::Describe(platform::json::RecordBuilder<AppLovinMaxManager>& record) {
    record.Base<vantor::core::Module>()
        .Interface<IAdsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(AppLovinMaxConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<ads::AppLovinMaxManager>(link);
            });
}

}  // namespace qorvane::ads
