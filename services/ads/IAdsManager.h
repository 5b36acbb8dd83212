#pragma once
// The ads module (a mediator, one ad-network module, or a stand-by module): rewarded ads,
// interstitials and the banner. Found through App.GetModule<IAdsManager>(); a feature that finds
// none treats ads as absent (see AdsAvailability.h).
//
// Every event starts empty and is raised on the main thread.
#include <memory>
#include <string>
#include <string_view>

#include "assets/values/IStatefulEvent.h"
#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/ads/RewardedAdErrorArgs.h"
#include "services/ads/RewardedShowResult.h"

namespace qorvane::core {

class IAdsManager : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IAdsManager";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IAdsManager>& record);

    using PlacementEvent = platform::Event<std::string>;
    using PlainEvent = platform::Event<>;
    using ErrorEvent = platform::Event<RewardedAdErrorArgs>;

    // Whether the banner is shown.
    virtual vantor::core::IStatefulEvent<bool>& BannerShown() = 0;

    // A rewarded ad starts showing (its placement).
    virtual PlacementEvent& OnRewardedShowStarted() = 0;
    // A rewarded ad finished loading.
    virtual PlainEvent& OnRewardedAdLoaded() = 0;
    // A rewarded ad was watched to its reward.
    virtual PlacementEvent& OnRewardedSuccessfully() = 0;
    // Raised by the network module when a rewarded ad closes.
    virtual PlacementEvent& OnRewardedClosed() = 0;
    // Relayed only.
    virtual PlacementEvent& OnRewardedAttemptToShow() = 0;
    // A rewarded ad load was requested from the network.
    virtual PlainEvent& OnRewardedAdRequested() = 0;
    // A rewarded ad load failed.
    virtual PlainEvent& OnRewardedAdLoadingFailed() = 0;
    // A rewarded ad failed to load or to show.
    virtual ErrorEvent& OnRewardedError() = 0;
    // An interstitial was closed by the player.
    virtual PlainEvent& OnInterstitialWatched() = 0;

    // A rewarded ad can be shown now.
    virtual bool IsRewardedReady() = 0;
    virtual void SetBannerShown(bool shown) = 0;
    // One attempt to show a rewarded ad; resolves its outcome and never rejects.
    virtual vantor::core::IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) = 0;
    // A rewarded ad under the loading window; true only when it was watched.
    virtual vantor::core::IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) = 0;
    // Resolves when the interstitial is closed.
    virtual vantor::core::IPromisePtr<> ShowInterstitial(const std::string& placementId) = 0;
    // An interstitial can be shown now.
    virtual bool IsInterstitialReady() = 0;
    // The module serves a banner.
    virtual bool IsBannerEnabled() const = 0;
};

}  // namespace qorvane::core
