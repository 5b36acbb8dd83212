/*
 * Answers each lookup from an installed hook if there is one and otherwise from the running App.
 * The hooks live in one process-wide set, so a hook stays in force for all callers until Install
 * replaces it or Reset runs. Nothing is cached here: a service that was not ready is looked up
 * again on the next call.
 */
#include "ui/pools/AppLookups.h"

#include "assets/localization/ILocalizationManager.h"
#include "assets/sound/ISoundManager.h"
#include "kernel/app/App.h"
#include "kernel/timer/ICoroutineManager.h"
#include "kernel/timer/ITimer.h"

namespace vantor::core {

namespace {
AppLookups::Hooks& Installed() {
    static AppLookups::Hooks hooks;
    return hooks;
}
}  // namespace

ITimer* AppLookups::Timer() {
    // A hook's answer is final: when it returns null, the App is not asked.
    if (Installed().timer) return Installed().timer();
    App* app = App::Core();
    return app ? app->Timer() : nullptr;
}

ICoroutineManager* AppLookups::Coroutine() {
    if (Installed().coroutine) return Installed().coroutine();
    App* app = App::Core();
    return app ? app->Coroutine() : nullptr;
}

std::shared_ptr<vantor::sound::ISoundManager> AppLookups::Sound() {
    if (Installed().sound) return Installed().sound();
    App* app = App::Core();
    return app ? app->GetModule<vantor::sound::ISoundManager>() : nullptr;
}

std::shared_ptr<ILocalizationManager> AppLookups::Localization() {
    if (Installed().localization) return Installed().localization();
    App* app = App::Core();
    return app ? app->GetModule<ILocalizationManager>() : nullptr;
}

void AppLookups::WaitForState(AppState state, std::function<void()> action) {
    if (Installed().waitForState) return Installed().waitForState(state, std::move(action));
    App::WaitForState(state, std::move(action));
}

bool AppLookups::Initialized() {
    if (Installed().initialized) return Installed().initialized();
    return App::Initialized();
}

void AppLookups::Install(Hooks hooks) {
    Hooks& h = Installed();
    // An empty member is skipped, so Install can add or replace a hook but not remove one;
    // removing takes Reset, which drops all six.
    if (hooks.timer) h.timer = std::move(hooks.timer);
    if (hooks.coroutine) h.coroutine = std::move(hooks.coroutine);
    if (hooks.sound) h.sound = std::move(hooks.sound);
    if (hooks.localization) h.localization = std::move(hooks.localization);
    if (hooks.waitForState) h.waitForState = std::move(hooks.waitForState);
    if (hooks.initialized) h.initialized = std::move(hooks.initialized);
}

void AppLookups::Reset() { Installed() = Hooks{}; }

}  // namespace vantor::core
