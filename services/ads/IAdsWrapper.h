#pragma once
// The game-facing ads module that applies the game's ad rules over the ads module.
//
// ShowRewardedAd resolves true only when the rewarded ad was watched to its reward, false in every
// other case, and never rejects; with showInterstitialAfter it may show an interstitial afterwards
// and resolves once that has closed or failed. ShowInterstitial resolves when an interstitial was
// shown and closed and rejects when none is shown (callers take a rejection as "no interstitial").
// A missing placement is "general_ad" (AdPlacements::Resolve).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "platform/json/RecordBuilderFwd.h"

namespace qorvane::core {

class IAdsWrapper : public virtual vantor::core::IModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Core.IAdsWrapper";
    static constexpr std::string_view kModuleName = "Qorvane.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<IAdsWrapper>& record);

    virtual void SetAdsRemoved(std::function<bool()> adsAreRemoved) = 0;
    virtual vantor::core::IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement,
                                                           bool showInterstitialAfter) = 0;
    virtual vantor::core::IPromisePtr<> ShowInterstitial(const std::optional<std::string>& placement) = 0;
    virtual vantor::core::IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(
        const std::optional<std::string>& placement) = 0;
    virtual void SetBannerShown(bool shown) = 0;
    virtual bool IsRewardedReady() = 0;
};

}  // namespace qorvane::core
