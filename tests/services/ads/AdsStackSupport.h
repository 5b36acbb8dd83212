#pragma once
// What the ads stack's tests share: a timer whose clocks the test advances, a scriptable ad
// network that records what it is asked, and an App that makes network modules by class name.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeAds.h"
#include "kernel/modules/Module.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/IBoot.h"
#include "kernel/timer/ITimer.h"
#include "platform/base/Errors.h"

namespace adstest {

// Waits settle only when the test advances the clocks: scaled time moves at `timeScale`.
class ManualTimer : public vantor::core::Module, public vantor::core::ITimer {
public:
    float timeScale = 1;
    float unscaled = 0;
    float scaled = 0;

    void Advance(float seconds, float step = 0.05f) {
        while (seconds > 1e-6f) {
            const float dt = std::min(step, seconds);
            seconds -= dt;
            unscaled += dt;
            scaled += dt * timeScale;
            Settle();
        }
    }

    platform::SubscriptionToken AddOnUpdate(vantor::core::Action) override { return 0; }
    bool RemoveOnUpdate(platform::SubscriptionToken) override { return false; }
    IPromisePtr<> WaitFor(float seconds) override { return Add(true, seconds); }
    IPromisePtr<> WaitForAll(std::vector<vantor::core::Action>) override { return Promise<>::Create(); }
    IPromisePtr<> WaitForUnscaled(float seconds) override { return Add(false, seconds); }
    IPromisePtr<> WaitForNextFrame() override { return Add(false, 0); }
    IPromisePtr<> WaitForFixedUpdate() override { return Add(false, 0); }
    IPromisePtr<> WaitUntil(vantor::core::Callback<bool()>) override { return Promise<>::Create(); }
    IPromisePtr<> Evaluate(float, vantor::core::Callback<void(float)>) override { return Promise<>::Create(); }
    bool Cancel(const IPromisePtr<>&) override { return false; }
    IPromisePtr<> WaitForMainThread() override { return Add(false, 0); }

private:
    struct Wait {
        bool scaledClock;
        float due;
        PromisePtr<> promise;
    };
    IPromisePtr<> Add(bool scaledClock, float seconds) {
        auto promise = Promise<>::Create();
        waits.push_back({scaledClock, (scaledClock ? scaled : unscaled) + seconds, promise});
        return promise;
    }
    void Settle() {
        std::vector<Wait> due;
        for (auto it = waits.begin(); it != waits.end();) {
            if ((it->scaledClock ? scaled : unscaled) + 1e-5f >= it->due) {
                due.push_back(*it);
                it = waits.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& w : due) w.promise->Resolve();
    }
    std::vector<Wait> waits;
};

// A network whose answers the test sets: the rewarded outcome under the loading window, and the
// interstitial (resolved, rejected with a message, or held until the test settles it).
class ScriptedNetwork : public FakeAdsManager {
public:
    std::string name;
    bool windowResult = true;
    // Empty: the interstitial resolves at once; a message: it is rejected with it.
    std::optional<std::string> interstitialRefusal;
    bool holdInterstitials = false;
    std::vector<PromisePtr<>> heldInterstitials;
    // Every call of every network, in order.
    std::vector<std::string>* journal = nullptr;

    explicit ScriptedNetwork(std::string n = "net") : name(std::move(n)) {}

    IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) override {
        Note("window " + placementId);
        return Promise<bool>::Resolved(windowResult);
    }
    IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) override {
        Note("rewarded " + placementId);
        return Promise<RewardedShowResult>::Resolved(nextResult);
    }
    IPromisePtr<> ShowInterstitial(const std::string& placementId) override {
        Note("interstitial " + placementId);
        if (interstitialRefusal)
            return Promise<>::Rejected(platform::MakeError<platform::Exception>(*interstitialRefusal));
        if (holdInterstitials) {
            heldInterstitials.push_back(Promise<>::Create());
            return heldInterstitials.back();
        }
        return Promise<>::Resolved();
    }
    void SetBannerShown(bool shown) override {
        Note(std::string("banner ") + (shown ? "True" : "False"));
        bannerShown.SetValue(shown);
    }

private:
    void Note(const std::string& call) {
        calls.push_back(call);
        if (journal) journal->push_back(name + ": " + call);
    }
};

// A boot that records the pause requests and lets the test raise focus changes.
class RecordingBoot : public vantor::core::IBoot {
public:
    std::vector<std::string>* journal = nullptr;
    platform::Event<bool> focused;

    std::shared_ptr<vantor::core::GlobalEvent> AppInitialized() const override { return nullptr; }
    void IgnoreNextPauseEvent() override {
        if (journal) journal->push_back("IgnoreNextPauseEvent");
    }
    IPromisePtr<> Restart() override { return Promise<>::Resolved(); }
    platform::SubscriptionToken AddOnPaused(std::function<void()>) override { return 0; }
    bool RemoveOnPaused(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnResumed(std::function<void()>) override { return 0; }
    bool RemoveOnResumed(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnInitialized(std::function<void()>) override { return 0; }
    bool RemoveOnInitialized(platform::SubscriptionToken) override { return false; }
    platform::SubscriptionToken AddOnFocused(std::function<void(bool)> handler) override {
        return focused.Subscribe(std::move(handler));
    }
    bool RemoveOnFocused(platform::SubscriptionToken token) override { return focused.Unsubscribe(token); }
    std::shared_ptr<vantor::core::BootConfig> Config() const override { return nullptr; }
};

// Makes the modules of links by implementation name; an unknown name is rejected the way the App
// rejects a link it cannot make.
class NetworksApp : public ModulesApp {
public:
    std::map<std::string, std::shared_ptr<vantor::core::IModule>> byName;
    vantor::core::ITimer* timer = nullptr;
    vantor::core::IBoot* boot = nullptr;

    vantor::core::IBoot* Boot() const override { return boot; }
    vantor::core::ModulePromise CreateModule(const std::optional<vantor::core::ModuleLink>& link) override {
        const std::string name = link ? link->implementationType.TypeString() : std::string();
        auto found = byName.find(name);
        if (found == byName.end())
            return Promise<std::shared_ptr<vantor::core::IModule>>::Rejected(
                platform::MakeError<platform::Exception>("Module not found!"));
        found->second->SetUp(this);
        found->second->Init();
        return Promise<std::shared_ptr<vantor::core::IModule>>::Resolved(found->second);
    }
    std::shared_ptr<vantor::core::IModule> ServiceModule(vantor::core::AppService service) override {
        if (service == vantor::core::AppService::Timer && timer)
            return std::shared_ptr<vantor::core::IModule>(std::shared_ptr<void>(), static_cast<vantor::core::ITimer*>(timer));
        return nullptr;
    }
};

inline vantor::core::ModuleLink LinkTo(const std::string& implementation) {
    vantor::core::ModuleLink link;
    link.implementationType = vantor::core::SerializedType(implementation);
    link.interfaceType = vantor::core::SerializedType("Qorvane.Core.IAdsManager");
    return link;
}

}  // namespace adstest
