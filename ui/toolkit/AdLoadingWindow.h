#pragma once
// The window shown while a rewarded ad is asked for. When shown it asks the ad network at once and,
// while none is ready, again every 2 seconds of real time, up to 5 retries (6 attempts in all). The
// result is true when the ad was watched and false otherwise; after the last failed attempt the
// window hides and shows the "generic_error" pop-up. Closing the window before an answer (close
// button, cover, back key) answers false, so a caller never waits for ever. A request made while
// the window is still waiting for an answer takes the window over: the earlier caller is answered
// false at once.
//
//   windows->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>({placementId, this});
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/RecordBuilderFwd.h"
#include "services/ads/IAdsManager.h"
#include "ui/windows/WindowWithArgsAndResult.h"

namespace qorvane::utils::ui {

struct AdLoadingWindowArgs {
    std::string placementId;
    // The ad network asked for the ad; the opening network puts itself here. A module that holds
    // no shared pointer to itself passes a non-owning one:
    // std::shared_ptr<IAdsManager>(std::shared_ptr<void>(), this).
    std::shared_ptr<qorvane::core::IAdsManager> adsManager;
    // Nothing sets or reads these two.
    float timeout = 0;
    std::function<void()> onTimeout;
};

class AdLoadingWindow : public vantor::core::WindowWithArgsAndResult<AdLoadingWindowArgs, bool> {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Utils.UI.AdLoadingWindow";
    static constexpr std::string_view kModuleName = "Qorvane.Utils";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AdLoadingWindow>& record);
    static constexpr std::string_view kAddrSingletonFolder = "Windows";
    using Self = AdLoadingWindow;
    using Args = AdLoadingWindowArgs;

    static constexpr int kRetries = 5;
    static constexpr float kRetryDelay = 2;

    void OnShown() override;
    void HandleCloseButtonClick() override;
    void CreateNewResultPromise() override;

    int AttemptsLeft() const { return attemptsCounter; }

    int attemptsCounter = 0;

private:
    void StartAttempt(float delay);
    void Attempt();
    void HandleResult(qorvane::core::RewardedShowResult outcome, unsigned show);

    // Counts the shows: an answer that arrives for an earlier show changes nothing.
    unsigned currentShow = 0;
};

}  // namespace qorvane::utils::ui
