#pragma once
// The scene component that starts the system: when the first scene starts it loads the boot
// configuration, keeps itself across scene changes, creates the App with its logger and a new
// module factory, and raises the "initialised" notifications once the App is ready. It turns the
// engine's pause, focus and quit callbacks into the events of IBoot (only while the App is
// initialised) and can restart the whole App.
#include <functional>
#include <memory>

#include "kernel/signals/GlobalEventLink.h"
#include "kernel/modules/IModuleFactory.h"
#include "kernel/promises/Promise.h"
#include "kernel/app/IApp.h"
#include "kernel/app/IBoot.h"
#include "kernel/app/ILogger.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/json/RecordBuilderFwd.h"
#include "platform/runtime/CallbackList.h"

namespace vantor::core {

// The module factory of a boot: the manifests of the label "Module" through the App's environment;
// a module object made from its link (its object template, or its class through the registry).
std::shared_ptr<IModuleFactory> MakeModuleFactory();
// The module object of a link, for the interface `interfaceType`.
ModulePromise CreateModuleObject(const ModuleLink& link, const platform::reflect::TypeInfo* interfaceType);

class AppBoot : public platform::Component, public IBoot {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    static constexpr std::string_view kTypeName = "Vantor.Core.AppBoot";
    static constexpr std::string_view kModuleName = "Vantor.Core";
    // Its saved fields, for the type registry.
    static void Describe(platform::json::RecordBuilder<AppBoot>& record);

    AppBoot();
    ~AppBoot() override;

    // A new object "AppBoot" with a boot component in debug mode; its boot promise.
    static IPromisePtr<> BootUp();

    // ---- IBoot
    std::shared_ptr<GlobalEvent> AppInitialized() const override;
    void IgnoreNextPauseEvent() override;
    IPromisePtr<> Restart() override;
    platform::SubscriptionToken AddOnPaused(std::function<void()> handler) override { return onPaused.Subscribe(std::move(handler)); }
    bool RemoveOnPaused(platform::SubscriptionToken token) override { return onPaused.Unsubscribe(token); }
    platform::SubscriptionToken AddOnResumed(std::function<void()> handler) override { return onResumed.Subscribe(std::move(handler)); }
    bool RemoveOnResumed(platform::SubscriptionToken token) override { return onResumed.Unsubscribe(token); }
    platform::SubscriptionToken AddOnInitialized(std::function<void()> handler) override {
        return onInitialized.Subscribe(std::move(handler));
    }
    bool RemoveOnInitialized(platform::SubscriptionToken token) override { return onInitialized.Unsubscribe(token); }
    platform::SubscriptionToken AddOnFocused(std::function<void(bool)> handler) override { return onFocused.Subscribe(std::move(handler)); }
    bool RemoveOnFocused(platform::SubscriptionToken token) override { return onFocused.Unsubscribe(token); }
    std::shared_ptr<BootConfig> Config() const override { return config; }

    // The ILogger component on the boot's object when there is one, else a new EngineLogger.
    virtual std::shared_ptr<ILogger> GetLogger();

    IPromisePtr<> BootPromise() const { return bootPromise; }
    bool IsIgnoringNextPauseEvent() const { return ignoreNextPauseEvent; }
    bool IsRestarting() const { return isRestarting; }

    // Set in the scene (or by BootUp).
    bool debugMode = false;
    std::shared_ptr<GlobalEventLink> onAppInitialized;
    // Makes the module factory given to App.Create (MakeModuleFactory unless replaced).
    std::function<std::shared_ptr<IModuleFactory>()> moduleFactoryMaker;

protected:
    virtual void OnAppWillBoot() {}
    virtual void OnAppInitialized() {}
    virtual void OnAppPaused() {}
    virtual void OnAppResumed() {}
    virtual void OnAppFocusChanged(bool /*focused*/) {}
    virtual void OnAppWillBeRestarted() {}
    virtual void OnLoadingProgressChanged(float /*progress*/) {}
    virtual bool IsReadyToRestart() { return true; }

    // Engine callbacks.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void CreateApp();
    void OnCreated();
    void CreateRestartedApp();
    std::shared_ptr<IModuleFactory> NewModuleFactory();
    void StopWaitingForRestart();

    PromisePtr<> bootPromise;
    std::shared_ptr<BootConfig> config;
    platform::Event<> onPaused, onResumed, onInitialized;
    platform::Event<bool> onFocused;
    bool ignoreNextPauseEvent = false;
    bool isRestarting = false;
    platform::CallbackToken restartPoll = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The base of scene behaviours that start once the App is ready: OnAppInitialized runs once, after
// start-up, or at once when the App is already initialised.
class AppListener : public platform::Component {
public:
    platform::FramePhase FramePhasesUsed() const override { return platform::FramePhase::None; }
    virtual void OnAppInitialized() = 0;

protected:
    void Start() override;

private:
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace vantor::core
