#pragma once
// An ads module that answers at once: a rewarded ad is watched (or refused) as `watch` says, an
// interstitial is shown. It records the rewarded placements asked for ("+interstitial" when an
// interstitial was to follow a refusal).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "services/ads/IAdsWrapper.h"

namespace shelltest {

struct InstantAds : vantor::core::Module, qorvane::core::IAdsWrapper {
    bool watch = true;
    std::vector<std::string> asked;

    void SetAdsRemoved(std::function<bool()>) override {}
    vantor::core::IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool after) override {
        asked.push_back(placement.value_or("") + (after ? "+interstitial" : ""));
        auto p = vantor::core::Promise<bool>::Create();
        p->Resolve(watch);
        return p;
    }
    vantor::core::IPromisePtr<> ShowInterstitial(const std::optional<std::string>&) override {
        return vantor::core::Promise<>::Resolved();
    }
    vantor::core::IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>&) override {
        return vantor::core::Promise<>::Resolved();
    }
    void SetBannerShown(bool) override {}
    bool IsRewardedReady() override { return true; }
};

}  // namespace shelltest
