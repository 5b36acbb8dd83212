/*
 * Answers ad requests through whichever ads module the App returns, looking it up afresh on each
 * call and caching nothing. Readiness can come from the wrapper or, failing that, the manager,
 * while both show calls go through the wrapper alone.
 */
#include "services/ads/AdsAvailability.h"

#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "platform/base/Errors.h"

namespace qorvane::core {

std::shared_ptr<IAdsManager> AdsAvailability::Manager(vantor::core::IApp* app) {
    return app ? app->GetModule<IAdsManager>() : nullptr;
}

std::shared_ptr<IAdsWrapper> AdsAvailability::Wrapper(vantor::core::IApp* app) {
    return app ? app->GetModule<IAdsWrapper>() : nullptr;
}

bool AdsAvailability::IsRewardedReady(vantor::core::IApp* app) {
    // A wrapper's false is final: the manager is asked only when there is no wrapper.
    if (auto wrapper = Wrapper(app)) return wrapper->IsRewardedReady();
    if (auto manager = Manager(app)) return manager->IsRewardedReady();
    return false;
}

vantor::core::IPromisePtr<bool> AdsAvailability::ShowRewardedAd(vantor::core::IApp* app,
                                                                const std::optional<std::string>& placement,
                                                                bool showInterstitialAfter) {
    if (auto wrapper = Wrapper(app)) return wrapper->ShowRewardedAd(placement, showInterstitialAfter);
    return vantor::core::Promise<bool>::Resolved(false);
}

vantor::core::IPromisePtr<> AdsAvailability::ShowInterstitial(vantor::core::IApp* app,
                                                              const std::optional<std::string>& placement) {
    if (auto wrapper = Wrapper(app)) return wrapper->ShowInterstitial(placement);
    // The exception is built but not thrown, so callers meet this failure in the promise's
    // rejection handler and need no try block.
    return vantor::core::Promise<>::Rejected(
        std::make_exception_ptr(platform::InvalidOperationException("Ads are not available")));
}

}  // namespace qorvane::core
