/*
 * Builds a list of ad network modules one link at a time through promises, then answers ad calls
 * by scanning that list in order. GetInitPromise picks the links and starts CreateFrom, which
 * calls itself for the next index once the current link has succeeded or failed. AddManager ties a
 * created network's events to the mediator's own and appends it to managers. The ready queries and
 * the shows scan managers afresh on each call, so creation order is also priority. Unload runs the
 * undo closures AddManager gathered, then lets the base class unload.
 */
#include "services/ads/AdsMediator.h"

#include "kernel/modules/ModuleAttributes.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/IApp.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"

namespace qorvane::ads {

using core::RewardedShowResult;
using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

namespace {

// One value for the whole process, held in a function-local static so that it is constructed on
// first use and can be set before any mediator exists.
std::optional<std::string>& Override() {
    static std::optional<std::string> implementation;
    return implementation;
}

}  // namespace

void AdsMediator::SetNetworkOverride(std::optional<std::string> implementationType) {
    Override() = std::move(implementationType);
}

const std::optional<std::string>& AdsMediator::NetworkOverride() { return Override(); }

AdsMediator::AdsMediator(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

IPromisePtr<> AdsMediator::GetInitPromise() {
    // A config set beforehand wins over the one from the link, and a default object is the last
    // resort, so config is not null from here on.
    if (!config) config = GetModuleConfig<AdsMediatorConfig>();
    if (!config) config = std::make_shared<AdsMediatorConfig>();
    links = config->adManagers;
    // The override is read here, not in the constructor: setting it later does not change the
    // links of a mediator whose init has already begun. Since links is a copy, replacing it leaves
    // the config's own list untouched.
    if (const std::optional<std::string>& implementation = Override()) {
        vantor::core::ModuleLink link;
        link.interfaceType = vantor::core::SerializedType(std::string(core::IAdsManager::kTypeName));
        link.implementationType = vantor::core::SerializedType(*implementation);
        links = {link};
        platform::Log::Info("AdsMediator: the ad networks are replaced by " + *implementation);
    }
    auto done = Promise<>::Create();
    // With an empty list this call resolves done before it returns, so init succeeds with no
    // networks at all.
    CreateFrom(0, done);
    return done;
}

// Handles one link per call and resolves done when the index runs past the end. With two links,
// index 0 is created, then index 1, and the call with index 2 equals the size and resolves. The
// steps are chained, not started together, so managers keeps the order of links.
void AdsMediator::CreateFrom(size_t index, const PromisePtr<>& done) {
    if (index >= links.size()) {
        done->Resolve();
        return;
    }
    const vantor::core::ModuleLink& link = links[index];
    // Shared by the success, failure and no-App paths so that each moves on by one. The callback
    // holds a raw this, so it tests the weak copy of alive first; once the mediator is destroyed
    // the chain stops.
    auto next = [this, index, done, weak = std::weak_ptr<bool>(alive)] {
        if (!weak.expired()) CreateFrom(index + 1, done);
    };
    if (!app) {
        platform::Log::Error("AdsMediator: no App to create " + link.ToString());
        next();
        return;
    }
    // The name is copied because the callbacks may run after this call has returned.
    const std::string name = link.ToString();
    app->CreateModule(link)
        ->Done([this, next, name, weak = std::weak_ptr<bool>(alive)](const std::shared_ptr<vantor::core::IModule>& module) {
            if (weak.expired()) return;
            // The cast also gives null when the module itself is null, so that case is logged and
            // skipped in the same way.
            if (auto manager = std::dynamic_pointer_cast<core::IAdsManager>(module)) AddManager(manager);
            else platform::Log::Error("AdsMediator: the module of " + name + " is no ads module; skipped");
            next();
        })
        .Catch([next, name, weak = std::weak_ptr<bool>(alive)](const std::exception_ptr& e) {
            if (weak.expired()) return;
            // One bad link must not hold the mediator (and every module waiting on ads) for ever.
            platform::Log::Error("AdsMediator: cannot create " + name + ": " + platform::MessageOf(e) + "; skipped");
            next();
        });
}

// The subscriptions and undo closures keep raw pointers and references to the network and its
// events. They stay valid because managers holds a shared pointer to it, and Unload leaves that
// list in place.
void AdsMediator::AddManager(const std::shared_ptr<core::IAdsManager>& manager) {
    core::IAdsManager* m = manager.get();
    const platform::SubscriptionToken banner =
        m->BannerShown().AddOnValueChanged([this](const bool& value) { bannerShown.SetValue(value); });
    unsubscribe.push_back([m, banner] { m->BannerShown().RemoveOnValueChanged(banner); });

    // Takes a pointer to the accessor, so the virtual call reaches the network's own event.
    // Capturing source and to by reference binds the event objects themselves, not the local
    // names, so the closures may outlive this call.
    auto relayPlain = [this, m](PlainEvent& (core::IAdsManager::*from)(), PlainEvent& to) {
        PlainEvent& source = (m->*from)();
        const auto token = source.Subscribe([&to] { to.Raise(); });
        unsubscribe.push_back([&source, token] { source.Unsubscribe(token); });
    };
    auto relayPlacement = [this, m](PlacementEvent& (core::IAdsManager::*from)(), PlacementEvent& to) {
        PlacementEvent& source = (m->*from)();
        const auto token = source.Subscribe([&to](std::string placement) { to.Raise(std::move(placement)); });
        unsubscribe.push_back([&source, token] { source.Unsubscribe(token); });
    };
    relayPlain(&core::IAdsManager::OnRewardedAdLoaded, onRewardedAdLoaded);
    relayPlain(&core::IAdsManager::OnRewardedAdRequested, onRewardedAdRequested);
    relayPlain(&core::IAdsManager::OnRewardedAdLoadingFailed, onRewardedAdLoadingFailed);
    relayPlacement(&core::IAdsManager::OnRewardedAttemptToShow, onRewardedAttemptToShow);
    relayPlacement(&core::IAdsManager::OnRewardedClosed, onRewardedClosed);
    {
        // Done by hand because this event carries RewardedAdErrorArgs, which neither relay helper
        // accepts.
        ErrorEvent& source = m->OnRewardedError();
        const auto token = source.Subscribe([this](core::RewardedAdErrorArgs args) { onRewardedError.Raise(std::move(args)); });
        unsubscribe.push_back([&source, token] { source.Unsubscribe(token); });
    }
    relayPlacement(&core::IAdsManager::OnRewardedShowStarted, onRewardedShowStarted);
    relayPlacement(&core::IAdsManager::OnRewardedSuccessfully, onRewardedSuccessfully);
    relayPlain(&core::IAdsManager::OnInterstitialWatched, onInterstitialWatched);
    managers.push_back(manager);
}

void AdsMediator::Unload() {
    // The undo closures touch the networks' events, so they run while managers still owns the
    // networks. Clearing the list afterwards makes a second Unload undo nothing.
    for (auto& undo : unsubscribe) undo();
    unsubscribe.clear();
    Module::Unload();
}

// True as soon as one network reports ready, and false for an empty list. A later show scans
// again, so it may pick another network than the one that answered here.
bool AdsMediator::IsRewardedReady() {
    for (auto& m : managers)
        if (m->IsRewardedReady()) return true;
    return false;
}

bool AdsMediator::IsInterstitialReady() {
    for (auto& m : managers)
        if (m->IsInterstitialReady()) return true;
    return false;
}

bool AdsMediator::IsBannerEnabled() const {
    for (auto& m : managers)
        if (m->IsBannerEnabled()) return true;
    return false;
}

void AdsMediator::SetBannerShown(bool shown) {
    // Without a network the request is dropped; it is not kept for one added later.
    if (!managers.empty()) managers.front()->SetBannerShown(shown);
}

std::shared_ptr<core::IAdsManager> AdsMediator::FirstRewardedReady() {
    for (auto& m : managers)
        if (m->IsRewardedReady()) return m;
    return nullptr;
}

IPromisePtr<RewardedShowResult> AdsMediator::ShowRewarded(const std::string& placementId) {
    if (auto m = FirstRewardedReady()) return m->ShowRewarded(placementId);
    // Having no ready network is an ordinary result here, delivered as a resolved NotReady,
    // whereas ShowInterstitial rejects in the same situation.
    return Promise<RewardedShowResult>::Resolved(RewardedShowResult::NotReady);
}

IPromisePtr<bool> AdsMediator::ShowRewardedWithLoadingWindow(const std::string& placementId) {
    if (auto m = FirstRewardedReady()) return m->ShowRewardedWithLoadingWindow(placementId);
    if (!managers.empty()) return managers.front()->ShowRewardedWithLoadingWindow(placementId);
    // Reached only when there are no networks; with at least one, its own promise is returned even
    // if it is not ready.
    return Promise<bool>::Resolved(false);
}

IPromisePtr<> AdsMediator::ShowInterstitial(const std::string& placementId) {
    for (auto& m : managers)
        if (m->IsInterstitialReady()) return m->ShowInterstitial(placementId);
    // AdsWrapper relies on this rejection to tell that no interstitial was shown, and then leaves
    // its counters as they are.
    return Promise<>::Rejected(platform::MakeError<platform::Exception>("Not ready"));
}

void AdsMediator::Describe(platform::json::RecordBuilder<AdsMediator>& record) {
    record.Base<vantor::core::Module>()
        .Interface<IAdsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(AdsMediatorConfig::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<ads::AdsMediator>(link);
            });
}

}  // namespace qorvane::ads
