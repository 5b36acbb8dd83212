#pragma once
// The ads module over several ad networks: it creates the network modules its config lists, one
// after another, and hands each call to the first of them that is ready. A listed module that
// cannot be created is logged and skipped, so the mediator is ready with the others.
//
// Routing: rewarded and interstitial shows go to the first ready network (a rewarded ad under the
// loading window to the first network of the list when none is ready, so its retries stay there);
// the banner goes to the first network only. The networks' events are raised again as the
// mediator's own, and its BannerShown follows whichever network's value changed last.
//
// A network override (the command line's --dummy-ads) replaces the listed networks with one of
// the given implementation.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "platform/base/Event.h"
#include "platform/json/RecordBuilderFwd.h"
#include "services/ads/AdsConfigs.h"
#include "services/ads/IAdsManager.h"

namespace qorvane::ads {

class AdsMediator : public vantor::core::Module, public core::IAdsManager {
public:
    static constexpr std::string_view kTypeName = "Qorvane.Ads.AdsMediator";
    static constexpr std::string_view kModuleName = "Qorvane.Ads";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AdsMediator>& record);

    explicit AdsMediator(std::shared_ptr<vantor::core::ModuleConfigLink> configLink = nullptr);

    // Set by tests and hosts that make the module without a config link.
    std::shared_ptr<AdsMediatorConfig> config;

    // The implementation (a registered type name, "Qorvane.Ads.DummyAds") every mediator made
    // from now on creates in place of its config's list; nothing: the list.
    static void SetNetworkOverride(std::optional<std::string> implementationType);
    static const std::optional<std::string>& NetworkOverride();

    vantor::core::IPromisePtr<> GetInitPromise() override;
    void Unload() override;

    // The created networks, in creation order.
    const std::vector<std::shared_ptr<core::IAdsManager>>& Managers() const { return managers; }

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

    bool IsRewardedReady() override;
    bool IsInterstitialReady() override;
    bool IsBannerEnabled() const override;
    void SetBannerShown(bool shown) override;
    vantor::core::IPromisePtr<core::RewardedShowResult> ShowRewarded(const std::string& placementId) override;
    vantor::core::IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override;
    vantor::core::IPromisePtr<> ShowInterstitial(const std::string& placementId) override;

    // Takes a created network: relays its events and banner state and appends it.
    void AddManager(const std::shared_ptr<core::IAdsManager>& manager);

private:
    void CreateFrom(size_t index, const vantor::core::PromisePtr<>& done);
    std::shared_ptr<core::IAdsManager> FirstRewardedReady();

    // The links being created: the config's, or the override.
    std::vector<vantor::core::ModuleLink> links;
    vantor::core::StatefulEvent<bool> bannerShown{false};
    std::vector<std::shared_ptr<core::IAdsManager>> managers;
    // Undoes one relay subscription on a network.
    std::vector<std::function<void()>> unsubscribe;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    PlacementEvent onRewardedShowStarted, onRewardedSuccessfully, onRewardedClosed, onRewardedAttemptToShow;
    PlainEvent onRewardedAdLoaded, onRewardedAdRequested, onRewardedAdLoadingFailed, onInterstitialWatched;
    ErrorEvent onRewardedError;
};

}  // namespace qorvane::ads
