#pragma once
// The always-ready stand-by ad network: it shows nothing. A rewarded ad is "watched" 0.2 s of
// unscaled time after it is asked for (so a time scale of 0 cannot hold it), an interstitial is
// shown at once, and the banner state follows what it is told.
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "services/ads/AdNetworkModule.h"

namespace qorvane::ads {

class DummyAds : public AdNetworkModule {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.DummyAds";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<DummyAds>& record);
    static constexpr float kRewardedSeconds = 0.2f;

    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsBannerEnabled() const override { return true; }
    void SetBannerShown(bool shown) override { bannerShown.SetValue(shown); }
    vantor::core::IPromisePtr<core::RewardedShowResult> ShowRewarded(const std::string& placementId) override;
    vantor::core::IPromisePtr<> ShowInterstitial(const std::string& placementId) override;
};

}  // namespace qorvane::ads
