#pragma once
// How the UI framework's components reach the App's services: the timer, the routine manager, the
// sound and localization modules, and the App's state queue. By default every lookup goes to the
// running App (App::Core() and its ready modules); tests install their own hooks and put them back
// with Reset().
#include <functional>
#include <memory>

#include "kernel/app/AppState.h"

namespace vantor::sound {
class ISoundManager;
}

namespace vantor::core {

class ITimer;
class ICoroutineManager;
class ILocalizationManager;

class AppLookups {
public:
    struct Hooks {
        std::function<ITimer*()> timer;
        std::function<ICoroutineManager*()> coroutine;
        std::function<std::shared_ptr<vantor::sound::ISoundManager>()> sound;
        std::function<std::shared_ptr<ILocalizationManager>()> localization;
        std::function<void(AppState, std::function<void()>)> waitForState;
        std::function<bool()> initialized;
    };

    // Null while the service is not ready.
    static ITimer* Timer();
    static ICoroutineManager* Coroutine();
    static std::shared_ptr<vantor::sound::ISoundManager> Sound();
    static std::shared_ptr<ILocalizationManager> Localization();
    // Runs `action` once the App has reached `state` (at once when it has).
    static void WaitForState(AppState state, std::function<void()> action);
    static void ExecuteOnLoad(std::function<void()> action) {
        WaitForState(AppState::ModulesInitialized, std::move(action));
    }
    // The App's init promise has resolved.
    static bool Initialized();

    // Replaces the hooks that are set in `hooks` (the others keep their App lookups).
    static void Install(Hooks hooks);
    // Back to the App lookups.
    static void Reset();
};

}  // namespace vantor::core
