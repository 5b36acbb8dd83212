#pragma once
// What every ad-network module shares: the nine events of the ads module, the banner state, and
// the rewarded ad under the loading window, whose retries all go to this same module.
#include <functional>
#include <memory>
#include <string>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/timer/ITimer.h"
#include "services/ads/IAdsManager.h"

namespace qorvane::ads {

class AdNetworkModule : public vantor::core::Module, public core::IAdsManager {
public:
    using Module::Module;

    // Shows the loading window for a placement and answers its result; set by tests. By default
    // the windows manager's AdLoadingWindow with this module as its ads module.
    std::function<vantor::core::IPromisePtr<bool>(const std::string& placementId)> showLoadingWindow;
    // The timer for the module's waits; the App's when not set.
    vantor::core::ITimer* timer = nullptr;

    vantor::core::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    PlacementEvent& OnRewardedShowStarted() override { return onRewardedShowStarted; }
    PlainEvent& OnRewardedAdLoaded() override { return onRewardedAdLoaded; }
    PlacementEvent& OnRewardedSuccessfully() override { return onRewardedSuccessfully; }
    PlacementEvent& OnRewardedClosed() override { return onRewardedClosed; }
    PlacementEvent& OnRewardedAttemptToShow() override { return onRewardedAttemptToShow; }
    PlainEvent& OnRewardedAdRequested() override { return onRewardedAdRequested; }
    PlainEvent& OnRewardedAdLoadingFailed() override { return onRewardedAdLoadingFailed; }
    ErrorEvent& OnRewardedError() override { return onRewardedError; }
    PlainEvent& OnInterstitialWatched() override { return onInterstitialWatched; }

    vantor::core::IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override;

protected:
    vantor::core::ITimer* Timer() const;

    vantor::core::StatefulEvent<bool> bannerShown{false};
    PlacementEvent onRewardedShowStarted, onRewardedSuccessfully, onRewardedClosed, onRewardedAttemptToShow;
    PlainEvent onRewardedAdLoaded, onRewardedAdRequested, onRewardedAdLoadingFailed, onInterstitialWatched;
    ErrorEvent onRewardedError;
};

}  // namespace qorvane::ads
