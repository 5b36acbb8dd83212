/*
 * Lets a feature run without a network or a real app: the ads fakes turn requests into text lines
 * in calls and answer from public fields the test sets beforehand. Shows return promises that are
 * already resolved, except the wrapper's ShowInterstitial, which stays pending until the test
 * settles it. No show raises an event by itself, so a test that needs one raises it on the fake's
 * public event members. ModulesApp finds modules only through FindModule; its loading methods hand
 * back promises that stay pending.
 */
#pragma once
// Recording fakes of the ads contract, and an App that holds ready modules, for features' tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/values/StatefulEvent.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/IApp.h"
#include "services/ads/AdPlacements.h"
#include "services/ads/IAdsManager.h"
#include "services/ads/IAdsWrapper.h"

namespace adstest {

using namespace qorvane::core;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

// The readiness flags are only reported and do not gate the shows: with rewardedReady false,
// ShowRewarded still resolves with nextResult.
class FakeAdsManager : public vantor::core::Module, public IAdsManager {
public:
    // One line per call in call order: the method, a space, then the argument, as in "ShowRewarded
    // loot_box". Tests compare these texts exactly, so changing the format breaks them.
    std::vector<std::string> calls;
    bool rewardedReady = false;
    bool interstitialReady = false;
    // Read by both rewarded shows and not used up, so it holds for later calls until the test
    // changes it.
    RewardedShowResult nextResult = RewardedShowResult::Success;

    // The getters return references to the members below, so what the test raises there reaches
    // the feature's subscribers.
    vantor::core::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    PlacementEvent& OnRewardedShowStarted() override { return showStarted; }
    PlainEvent& OnRewardedAdLoaded() override { return loaded; }
    PlacementEvent& OnRewardedSuccessfully() override { return success; }
    PlacementEvent& OnRewardedClosed() override { return closed; }
    PlacementEvent& OnRewardedAttemptToShow() override { return attempt; }
    PlainEvent& OnRewardedAdRequested() override { return requested; }
    PlainEvent& OnRewardedAdLoadingFailed() override { return loadingFailed; }
    ErrorEvent& OnRewardedError() override { return error; }
    PlainEvent& OnInterstitialWatched() override { return interstitialWatched; }

    bool IsRewardedReady() override { return rewardedReady; }
    // The line is recorded before the value changes, so code reacting to bannerShown already finds
    // the call in the record. A repeated value is recorded again.
    void SetBannerShown(bool shown) override {
        calls.push_back(std::string("SetBannerShown ") + (shown ? "True" : "False"));
        bannerShown.SetValue(shown);
    }
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) override {
        calls.push_back("ShowRewarded " + placementId);
        return Promise<RewardedShowResult>::Resolved(nextResult);
    }
    // Folds the result into a bool: Success gives true, while NotReady, Canceled and Error give
    // false. No loading window is waited for.
    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override {
        calls.push_back("ShowRewardedWithLoadingWindow " + placementId);
        return Promise<bool>::Resolved(nextResult == RewardedShowResult::Success);
    }
    IPromisePtr<> ShowInterstitial(const std::string& placementId) override {
        calls.push_back("ShowInterstitial " + placementId);
        return Promise<>::Resolved();
    }
    bool IsInterstitialReady() override { return interstitialReady; }
    bool IsBannerEnabled() const override { return true; }

    vantor::core::StatefulEvent<bool> bannerShown{false};
    PlacementEvent showStarted, success, closed, attempt;
    PlainEvent loaded, requested, loadingFailed, interstitialWatched;
    ErrorEvent error;
};

// Unlike the manager fake, this one starts with a rewarded ad ready and watched to the end, so a
// test sets fields only for the refusing cases.
class FakeAdsWrapper : public vantor::core::Module, public IAdsWrapper {
public:
    std::vector<std::string> calls;
    bool rewardedReady = true;
    bool watched = true;
    // Pending interstitials the test settles.
    std::vector<PromisePtr<>> interstitials;

    // Only stores the predicate; a test calls removed itself to see what the feature passed in.
    // Until it is set, removed is empty and calling it throws std::bad_function_call.
    void SetAdsRemoved(std::function<bool()> adsAreRemoved) override { removed = std::move(adsAreRemoved); }
    // The record holds the placement after AdPlacements::Resolve, so an absent one appears under
    // its resolved name. The suffix " +i" marks a request for an interstitial afterwards.
    IPromisePtr<bool> ShowRewardedAd(const std::optional<std::string>& placement, bool showInterstitialAfter) override {
        calls.push_back("ShowRewardedAd " + AdPlacements::Resolve(placement) + (showInterstitialAfter ? " +i" : ""));
        return Promise<bool>::Resolved(watched);
    }
    // Keeps a handle to the same promise the caller gets, so the test decides when the ad ends.
    // interstitials[0] belongs to the first call, [1] to the second.
    IPromisePtr<> ShowInterstitial(const std::optional<std::string>& placement) override {
        calls.push_back("ShowInterstitial " + AdPlacements::Resolve(placement));
        interstitials.push_back(Promise<>::Create());
        return interstitials.back();
    }
    // Resolves at once and adds nothing to interstitials, so the indexes there count
    // ShowInterstitial calls alone.
    IPromisePtr<> ShowInterstitialAfterRewardedAdRefused(const std::optional<std::string>& placement) override {
        calls.push_back("ShowInterstitialAfterRewardedAdRefused " + AdPlacements::Resolve(placement));
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool shown) override { calls.push_back(std::string("SetBannerShown ") + (shown ? "True" : "False")); }
    bool IsRewardedReady() override { return rewardedReady; }

    std::function<bool()> removed;
};

// An App whose ready modules are the ones a test puts in; nothing else is served.
class ModulesApp : public vantor::core::IApp {
public:
    // Order matters when several modules match, since FindModule returns the first.
    std::vector<std::shared_ptr<vantor::core::IModule>> ready;

    vantor::core::IBoot* Boot() const override { return nullptr; }
    vantor::core::ModulePromise CreateModule(const std::optional<vantor::core::ModuleLink>&) override { return Never(); }
    std::optional<vantor::core::ModuleLink> GetModuleLink(std::type_index) override { return std::nullopt; }
    std::optional<vantor::core::ModuleLink> GetModuleLink(const platform::reflect::TypeInfo*) override { return std::nullopt; }
    // Drops this app's references; a module the test also holds stays alive.
    void Unload() override { ready.clear(); }
    // The type index is ignored and the predicate alone decides; null means that no module
    // matched.
    std::shared_ptr<vantor::core::IModule> FindModule(std::type_index, vantor::core::ImplementsTest implements) override {
        for (auto& module : ready)
            if (implements(*module)) return module;
        return nullptr;
    }
    std::shared_ptr<vantor::core::IModule> GetReadyModule(const vantor::core::ModuleLink&) override { return nullptr; }
    // The action is dropped, even when a matching module is already in ready.
    void WaitForModuleOf(std::type_index, vantor::core::ImplementsTest, vantor::core::ModuleAction) override {}
    vantor::core::ModulePromise LoadModuleOf(std::type_index) override { return Never(); }
    bool UnloadModuleOf(std::type_index) override { return false; }
    std::shared_ptr<vantor::core::IModule> ServiceModule(vantor::core::AppService) override { return nullptr; }
    // Runs the action inside the call without waiting for the promise passed in; an empty action
    // is skipped.
    IPromisePtr<> MakeTransition(IPromisePtr<>, std::function<void()> action) override {
        if (action) action();
        return Promise<>::Resolved();
    }

private:
    // A new promise for each call, and nothing here keeps it to settle it.
    static vantor::core::ModulePromise Never() { return Promise<std::shared_ptr<vantor::core::IModule>>::Create(); }
};

}  // namespace adstest
