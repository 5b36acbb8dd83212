#pragma once
// A ready-made boot that shows a loading screen while the App starts, then loads a main scene and
// hides the loading screen. A restart unloads the main scene first and waits for that.
#include <memory>
#include <string_view>

#include "kernel/promises/TypedPromise.h"
#include "kernel/app/AppBoot.h"
#include "platform/core/GameObject.h"
#include "platform/json/RecordBuilderFwd.h"

namespace vantor::core {

// The loading screen (the UI layer's implements it).
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    virtual IPromisePtr<> Show() = 0;
    virtual IPromisePtr<> Hide() = 0;
    virtual void SetLoadProgress(float progress) = 0;
    virtual void SetVersion(const std::string& version) = 0;
};

// A scene by address, loaded added to the open scenes (the asset layer's scene link provides it).
class IMainSceneLink {
public:
    virtual ~IMainSceneLink() = default;
    virtual bool HasValue() const = 0;
    virtual IPromisePtr<bool> Load() = 0;
    virtual IPromisePtr<> Unload() = 0;
};

class AppSceneBoot : public AppBoot {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.AppSceneBoot";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its base, interfaces and marks, for the type registry.
    static void Describe(platform::json::RecordBuilder<AppSceneBoot>& record);

    ~AppSceneBoot() override { *sceneAlive = false; }

    std::shared_ptr<IMainSceneLink> mainScene;
    platform::GameObject* loadingScreenWrapper = nullptr;

    virtual int TargetFrameRate() const { return 90; }
    // -1: never sleep.
    virtual int SleepTimeout() const { return -1; }
    bool IsUnloading() const { return isUnloading; }

protected:
    void OnAppWillBoot() override;
    void OnAppInitialized() override;
    void OnAppWillBeRestarted() override;
    void OnLoadingProgressChanged(float progress) override;
    bool IsReadyToRestart() override { return !isUnloading; }

    virtual void OnMainSceneLoaded() {}
    virtual IPromisePtr<bool> LoadMainScene();

    ILoadingScreen* loadingScreen = nullptr;

private:
    IPromisePtr<> ShowLoadingScreen();
    IPromisePtr<> HideLoadingScreen();

    bool isUnloading = false;
    bool mainSceneLoaded = false;
    std::shared_ptr<bool> sceneAlive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
