#pragma once
// How features reach ads when an ads module may be missing: every helper looks the module up in
// the App (ready modules only) and, when there is none, answers as if no ad were available -
// nothing ready, no rewarded ad watched (false), no interstitial shown (a rejection, which callers
// take as "no interstitial"). No helper ever waits for a module.
#include <memory>
#include <optional>
#include <string>

#include "kernel/promises/IPromise.h"
#include "kernel/app/IApp.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"

namespace qorvane::core {

class AdsAvailability {
public:
    // The ready module, or nothing (also without an App).
    static std::shared_ptr<IAdsManager> Manager(vantor::core::IApp* app);
    static std::shared_ptr<IAdsWrapper> Wrapper(vantor::core::IApp* app);

    // The wrapper's answer, else the ads module's; false with neither.
    static bool IsRewardedReady(vantor::core::IApp* app);
    // Through the wrapper; resolved false without one.
    static vantor::core::IPromisePtr<bool> ShowRewardedAd(vantor::core::IApp* app,
                                                          const std::optional<std::string>& placement,
                                                          bool showInterstitialAfter);
    // Through the wrapper; rejected (invalid operation "Ads are not available") without one.
    static vantor::core::IPromisePtr<> ShowInterstitial(vantor::core::IApp* app,
                                                        const std::optional<std::string>& placement);
};

}  // namespace qorvane::core
