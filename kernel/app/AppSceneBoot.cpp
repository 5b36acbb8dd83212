/*
 * Wraps a loading screen around the start and restart of the App through the hooks of AppBoot.
 * OnAppWillBoot finds and shows the screen; OnAppInitialized loads the main scene, then hides it.
 * On a restart, isUnloading holds IsReadyToRestart at false until the unload settles. Promise
 * callbacks keep a weak reference to sceneAlive and touch no member once the boot is destroyed.
 */
#include "kernel/app/AppSceneBoot.h"

#include "platform/base/Log.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

void AppSceneBoot::OnAppWillBoot() {
    if (platform::Runtime* runtime = platform::Runtime::Current()) {
        runtime->application().SetTargetFrameRate(TargetFrameRate());
        runtime->application().SetSleepTimeout(SleepTimeout());
    }
    if (loadingScreenWrapper) loadingScreen = loadingScreenWrapper->GetComponent<ILoadingScreen>();
    if (loadingScreen) {
        if (platform::Runtime* runtime = platform::Runtime::Current())
            loadingScreen->SetVersion(runtime->application().version());
    }
    ShowLoadingScreen();
}

IPromisePtr<> AppSceneBoot::ShowLoadingScreen() {
    if (!loadingScreen) return Promise<>::Resolved();
    // Reset before showing, so a restart does not open with the progress of the previous start.
    loadingScreen->SetLoadProgress(0.0f);
    return loadingScreen->Show();
}

IPromisePtr<> AppSceneBoot::HideLoadingScreen() {
    if (!loadingScreen) return Promise<>::Resolved();
    return loadingScreen->Hide();
}

void AppSceneBoot::OnLoadingProgressChanged(float progress) {
    if (loadingScreen) loadingScreen->SetLoadProgress(progress);
}

IPromisePtr<bool> AppSceneBoot::LoadMainScene() {
    if (mainScene && mainScene->HasValue()) return mainScene->Load();
    return Promise<bool>::Resolved(true);
}

void AppSceneBoot::OnAppInitialized() {
    std::weak_ptr<bool> weak = sceneAlive;
    auto loaded = [this, weak](bool ok) {
        if (weak.expired()) return;
        // LoadMainScene also answers true when there is no scene to load, so ok alone does not
        // prove that one is open: ok true with HasValue false gives false, and a restart then
        // skips the unload.
        mainSceneLoaded = ok && mainScene && mainScene->HasValue();
        HideLoadingScreen();
        OnMainSceneLoaded();
    };
    // A failed load takes the same path with false, so the screen is still hidden and
    // OnMainSceneLoaded still runs.
    LoadMainScene()->Done(loaded).Catch([loaded](const std::exception_ptr&) { loaded(false); });
}

void AppSceneBoot::OnAppWillBeRestarted() {
    // Without a loaded main scene there is nothing to wait for; a failed unload is logged and the
    // restart goes on, so that a new App is always created.
    if (mainSceneLoaded && mainScene) {
        // Set before Unload is called: if the callbacks ran at once, setting it afterwards would
        // undo their reset and the restart would never become ready.
        isUnloading = true;
        std::weak_ptr<bool> weak = sceneAlive;
        IPromisePtr<> unloading;
        try {
            unloading = mainScene->Unload();
        } catch (...) {
            platform::Log::Exception(std::current_exception());
        }
        if (unloading) {
            unloading
                ->Done([this, weak] {
                    if (weak.expired()) return;
                    isUnloading = false;
                    mainSceneLoaded = false;
                })
                .Catch([this, weak](const std::exception_ptr& e) {
                    platform::Log::Exception(e);
                    if (weak.expired()) return;
                    isUnloading = false;
                    mainSceneLoaded = false;
                });
        } else {
            isUnloading = false;
        }
    }
    ShowLoadingScreen();
}

void AppSceneBoot::Describe(platform::json::RecordBuilder<AppSceneBoot>& record) { record.Base<AppBoot>(); }

}  // namespace vantor::core
