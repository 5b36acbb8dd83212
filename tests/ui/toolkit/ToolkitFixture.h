/*
 * Lets toolkit tests decide when and how a rewarded request is answered, without a real ads
 * service. A window's ShowRewarded call is logged with its placement and time, then answered from
 * script, else with always, else left as a promise in pending for the test to settle. The base
 * fixture registers the layers in its constructor, so a derived fixture can build templates at
 * once and call Init after them. Tests create the ads object themselves and hand it to the window
 * through its arguments.
 */
#pragma once
// The windows fixture with the toolkit's types registered, the localization lookup pointed at a
// fake, and an ads manager whose rewarded answers the test scripts or settles by hand.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"
#include "services/ads/IAdsManager.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/windows/LocalizedWindowsFixture.h"
#include "tests/ui/windows/WindowsFixture.h"
#include "ui/adapters/RichTextWrapper.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/toolkit/ToolkitTypes.h"
#include "assets/boot/AssetsLayer.h"
#include "kernel/boot/KernelLayer.h"
#include "platform/boot/PlatformLayer.h"
#include "ui/boot/UiLayer.h"

namespace toolkittest {

using namespace wintest;
using qorvane::core::RewardedShowResult;

class ScriptedAds : public vantor::core::Module, public qorvane::core::IAdsManager {
public:
    // Unscaled time of each ShowRewarded call.
    std::vector<float> callTimes;
    // Answers given at once, in order; when empty the call stays pending (see pending).
    std::deque<RewardedShowResult> script;
    // Answer every call with this once the script is used up, unless holding.
    std::optional<RewardedShowResult> always;
    // Unanswered calls in order. Entries stay after they are settled, so an index keeps its
    // meaning through a test; calls answered from script or always are not counted here.
    std::vector<vantor::core::PromisePtr<RewardedShowResult>> pending;

    vantor::core::IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) override {
        placements.push_back(placementId);
        callTimes.push_back(platform::Time::unscaledTime());
        auto promise = vantor::core::Promise<RewardedShowResult>::Create();
        // With script {NotReady, Success} and always set to Error, calls 1 to 3 get NotReady,
        // Success, Error. Such promises are already resolved when the caller receives them.
        if (!script.empty()) {
            RewardedShowResult r = script.front();
            script.pop_front();
            promise->Resolve(r);
        } else if (always) {
            promise->Resolve(*always);
        } else {
            pending.push_back(promise);
        }
        return promise;
    }
    std::vector<std::string> placements;

    vantor::core::IStatefulEvent<bool>& BannerShown() override { return banner; }
    // Four getters share placementEvent and four share plainEvent, so a subscriber to one is a
    // subscriber to all four.
    PlacementEvent& OnRewardedShowStarted() override { return placementEvent; }
    PlainEvent& OnRewardedAdLoaded() override { return plainEvent; }
    PlacementEvent& OnRewardedSuccessfully() override { return placementEvent; }
    PlacementEvent& OnRewardedClosed() override { return placementEvent; }
    PlacementEvent& OnRewardedAttemptToShow() override { return placementEvent; }
    PlainEvent& OnRewardedAdRequested() override { return plainEvent; }
    PlainEvent& OnRewardedAdLoadingFailed() override { return plainEvent; }
    ErrorEvent& OnRewardedError() override { return errorEvent; }
    PlainEvent& OnInterstitialWatched() override { return plainEvent; }
    // True even when the script answers NotReady: a failure reaches the window only through the
    // ShowRewarded answer.
    bool IsRewardedReady() override { return true; }
    void SetBannerShown(bool) override {}
    vantor::core::IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string&) override {
        return vantor::core::Promise<bool>::Resolved(false);
    }
    vantor::core::IPromisePtr<> ShowInterstitial(const std::string&) override {
        return vantor::core::Promise<>::Resolved();
    }
    bool IsInterstitialReady() override { return false; }
    bool IsBannerEnabled() const override { return false; }

    vantor::core::StatefulEvent<bool> banner{false};
    PlacementEvent placementEvent;
    PlainEvent plainEvent;
    ErrorEvent errorEvent;
};

struct ToolkitFixture : LocalizedWindowsFixture {
    ToolkitFixture() {
        platform::RegisterPlatformLayer();
        vantor::core::RegisterKernelLayer();
        vantor::core::RegisterAssetsLayer();
        vantor::core::RegisterUiLayer();
    }
    // Only the message label is wired and the buttons are left unset, so a test closes the pop-up
    // through OnOkayClicked instead of a button press.
    vantor::utils::ui::PopUpWindow* PopUpTemplate() {
        auto* popup = Template<vantor::utils::ui::PopUpWindow>(false, false);
        popup->messageText.SetTarget(Label(popup, "Message"));
        return popup;
    }
};

}  // namespace toolkittest
