/*
 * Decides when the player is asked for a rating and turns a star press into saved state and an
 * answer. GetInitPromise has to run first: it fills in the helpers nobody has set and loads
 * `state`. TryToRateUs then checks the rated flag and the waiting time and shows the window, and
 * Listen ties that one show to its promise. Callbacks that may outlive the manager watch `alive`
 * through a weak pointer.
 */
#include "services/rateus/RateUsManager.h"

#include <chrono>

#include "assets/save/ISaveStorage.h"
#include "kernel/app/IApp.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/time/IClock.h"
#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "services/rateus/RateUsWindow.h"
#include "ui/standard/PopUpWindow.h"
#include "ui/windows/IWindowsManager.h"

namespace qorvane::rateus {

using vantor::core::IPromise;
using vantor::core::IPromisePtr;
using vantor::core::Promise;
using vantor::core::PromisePtr;

void RateUsSettings::Describe(platform::json::RecordBuilder<RateUsSettings>& record) {
    record.Base<vantor::core::ModuleConfig>()
        .Field("applicationIdentifier", &RateUsSettings::applicationIdentifier)
        .Field("simulateAndroid", &RateUsSettings::simulateAndroid)
        .Field("storeHost", &RateUsSettings::storeHost);
}

void RateUsManager::RateUsState::Describe(platform::json::RecordBuilder<RateUsState>& record) {
    record.Field("wasGameRated", &RateUsState::wasGameRated)
        .Field("lastAttemptTimestamp", &RateUsState::lastAttemptTimestamp);
}

RateUsManager::RateUsManager(std::shared_ptr<vantor::core::ModuleConfigLink> link) : Module(std::move(link)) {}

RateUsManager::~RateUsManager() { *alive = false; }

// A storage set from outside wins over the App's; the result is null when there is neither, and
// callers check for that.
vantor::core::ISaveStorage* RateUsManager::Storage() const {
    if (storage) return storage;
    return app ? app->Storage<vantor::core::ISaveStorage>() : nullptr;
}

vantor::core::IWindowsManager* RateUsManager::Windows() const {
    if (windows) return windows;
    return app ? app->Windows() : nullptr;
}

// The sources are tried in order: the injected function, the App's clock, the system clock. The
// result is compared with kSecondsBetweenPrompts and saved, so whichever source is used has to
// count in seconds.
int64_t RateUsManager::Now() const {
    if (unixNow) return unixNow();
    if (vantor::core::IClock* clock = app ? app->Clock() : nullptr) return clock->Now().Value();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Members that are already set are kept. The settings must be settled before `platformInfo`, which
// takes its own copy of two of their values and does not follow later changes.
IPromisePtr<> RateUsManager::GetInitPromise() {
    if (!settings) settings = GetModuleConfig<RateUsSettings>();
    if (!settings) settings = std::make_shared<RateUsSettings>();
    if (!platformInfo)
        platformInfo =
            std::make_shared<SettingsPlatformInfo>(settings->applicationIdentifier, settings->simulateAndroid);
    if (!urlOpener) urlOpener = std::make_shared<XdgUrlOpener>();
    vantor::core::ISaveStorage* s = Storage();
    if (s) {
        // A save without a rate-us state gets a default one first, so that the Load after it has
        // something to find.
        if (!s->Load<RateUsState>()) s->Save<RateUsState>(std::make_shared<RateUsState>());
        state = s->Load<RateUsState>();
    }
    // Also reached when the storage gave nothing back. SetGameRated and State() dereference
    // `state` without a check, so it must not stay null.
    if (!state) {
        platform::Log::Warning("RateUs: no save storage; the state lives only in this run");
        state = std::make_shared<RateUsState>();
    }
    return Module::GetInitPromise();
}

void RateUsManager::SaveState() {
    if (vantor::core::ISaveStorage* s = Storage()) s->Save<RateUsState>(state);
}

// Needs `state`, so it may be called only after GetInitPromise.
void RateUsManager::SetGameRated(bool value) {
    state->wasGameRated = value;
    SaveState();
}

IPromisePtr<bool> RateUsManager::TryToRateUs() {
    auto result = Promise<bool>::Create();
    if (!state) {
        platform::Log::Error("RateUs: TryToRateUs before the module is initialised");
        result->Resolve(false);
        return result;
    }
    if (state->wasGameRated) {
        result->Resolve(false);
        return result;
    }
    const int64_t now = Now();
    // With a last attempt at 1000000, a call at 1014399 is 14399 s later and shows nothing, while
    // one at 1014400 does. A fresh state holds 0, so the first call at a present-day time passes.
    // A clock set back gives a negative difference and no prompt.
    if (now - state->lastAttemptTimestamp >= kSecondsBetweenPrompts) {
        if (vantor::core::IWindowsManager* w = Windows()) {
            // The window may arrive after the manager is destroyed; the weak pointer has then
            // expired and `this` is not touched.
            w->Show<RateUsWindow>()->Done([this, result, weak = std::weak_ptr<bool>(alive)](RateUsWindow* window) {
                if (!weak.expired() && window) Listen(window, result);
            });
        } else {
            platform::Log::Error("RateUs: no windows module to ask the player");
        }
    }
    // Runs even when the wait was not over: after one prompt, calls 3 hours (10800 s) apart keep
    // pushing it back and the window does not return.
    state->lastAttemptTimestamp = now;
    SaveState();
    return result;
}

void RateUsManager::Listen(RateUsWindow* window, const PromisePtr<bool>& result) {
    window->platformInfo = platformInfo;
    window->urlOpener = urlOpener;
    window->storeHost = settings ? settings->storeHost : window->storeHost;
    vantor::core::IWindowsManager* w = Windows();
    // Both subscriptions belong to this show: whichever comes first removes both.
    struct Tokens {
        platform::SubscriptionToken rated = 0, hidden = 0;
    };
    // Shared, because `release` is copied into both handlers before Subscribe has returned the
    // tokens it needs.
    auto tokens = std::make_shared<Tokens>();
    platform::Ref<RateUsWindow> ref(window);
    auto release = [ref, w, tokens] {
        if (RateUsWindow* target = ref.Get()) target->onGameRated.Unsubscribe(tokens->rated);
        if (w) w->OnWindowHidden().Unsubscribe(tokens->hidden);
    };
    tokens->rated = window->onGameRated.Subscribe([this, result, release, w, weak = std::weak_ptr<bool>(alive)] {
        // Releasing first means a further press finds no handler and cannot resolve the promise
        // twice. It also comes before the `alive` test, so the subscriptions go even when the
        // manager is gone.
        release();
        if (weak.expired()) return;
        if (w) w->Show<vantor::utils::ui::PopUpWindow, std::string>(std::string("#thanks"));
        // The rating is saved before the promise resolves, so whoever reacts to the answer by
        // calling TryToRateUs again already finds the game rated.
        SetGameRated(true);
        result->Resolve(true);
    });
    if (w)
        tokens->hidden = w->OnWindowHidden().Subscribe([release, window](vantor::core::IWindow* hidden) {
            // The event belongs to the windows module, not to this window, so the hidden window is
            // compared before anything is released.
            if (hidden == static_cast<vantor::core::IWindow*>(window)) release();
        });
}

void IRateUsManager::Describe(platform::json::RecordBuilder<IRateUsManager>& record) {
    record.Interface<vantor::core::IModule>();
}

void RateUsManager::Describe(platform::json::RecordBuilder<RateUsManager>& record) {
    record.Base<vantor::core::Module>()
        .Interface<IRateUsManager>()
        .Mark(vantor::core::ModuleMarks::Configurable, std::string(RateUsSettings::kTypeName))
        .Type()
        .FactoryWith<std::shared_ptr<vantor::core::ModuleConfigLink>>(
            [](const std::shared_ptr<vantor::core::ModuleConfigLink>& link) {
                return std::make_shared<RateUsManager>(link);
            });
}

}  // namespace qorvane::rateus
