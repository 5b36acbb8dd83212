#include "services/ads/AdNetworkModule.h"

#include "kernel/promises/TypedPromise.h"
#include "kernel/app/IApp.h"
#include "platform/base/Log.h"
#include "ui/toolkit/AdLoadingWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::ads {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;

vantor::core::ITimer* AdNetworkModule::Timer() const {
    if (timer) return timer;
    return app ? app->Timer() : nullptr;
}

IPromisePtr<bool> AdNetworkModule::ShowRewardedWithLoadingWindow(const std::string& placementId) {
    if (showLoadingWindow) return showLoadingWindow(placementId);
    vantor::core::IWindowsManager* windows = app ? app->Windows() : nullptr;
    // The App owns this module for its whole life: the window gets a non-owning pointer.
    std::shared_ptr<core::IAdsManager> self(std::shared_ptr<void>(), static_cast<core::IAdsManager*>(this));
    if (windows)
        return windows->Show<utils::ui::AdLoadingWindow, utils::ui::AdLoadingWindowArgs, bool>(
            utils::ui::AdLoadingWindowArgs{placementId, self, 0, nullptr});
    // No windows module: one attempt without the window, so the caller still gets its answer.
    platform::Log::Warning("Ads: no windows module for the loading window; asking once for " + placementId);
    auto result = Promise<bool>::Create();
    ShowRewarded(placementId)
        ->Done([result](const core::RewardedShowResult& r) { result->Resolve(r == core::RewardedShowResult::Success); })
        .Catch([result](const std::exception_ptr&) { result->Resolve(false); });
    return result;
}

}  // namespace qorvane::ads
