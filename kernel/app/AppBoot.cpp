/*
 * Boots, restarts and watches the App from a scene component. Start loads the boot configuration
 * and then creates the App; Restart unloads the current App, waits until a new one may be made and
 * runs a shorter form of the same creation. Engine pause, focus and quit calls are passed on to
 * subscribers and overridable hooks once the App is initialized. The file also builds the module
 * objects that the default factory hands to the App. Deferred callbacks capture this together with
 * a weak reference to alive and do nothing once that has expired.
 */
#include "kernel/app/AppBoot.h"

#include "kernel/modules/LinkAddressCodec.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/ModuleFactory.h"
#include "kernel/modules/RuntimeModuleFactory.h"
#include "kernel/app/App.h"
#include "kernel/timer/ITimer.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/json/RecordBuilder.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

namespace {

// With no preloadAll set, the label is ignored and the promise is already resolved with an empty
// list, so the factory's preload step goes on without assets.
IPromisePtr<AppEnvironment::AssetList> PreloadThroughEnvironment(const std::string& label) {
    if (auto& preload = App::Environment().preloadAll) return preload(label);
    return Promise<AppEnvironment::AssetList>::Resolved({});
}

// An environment hook takes precedence over the asset system. Otherwise the outcome is carried by
// the returned promise, including the lack of an asset system, so the caller needs just one error
// path.
IPromisePtr<std::shared_ptr<BootConfig>> LoadBootConfig() {
    if (auto& load = App::Environment().loadBootConfig) return load();
    auto result = Promise<std::shared_ptr<BootConfig>>::Create();
    platform::AssetSystem* assets = platform::AssetSystem::Current();
    if (!assets) {
        result->Reject(platform::MakeError<platform::InvalidOperationException>("No asset system to load BootConfig from"));
        return result;
    }
    assets->LoadAsset(std::string(BootConfig::kAddress))
        .Completed([result](const platform::AsyncOperationHandle<std::shared_ptr<platform::Asset>>& handle) {
            // The cast gives null both for a load without a result and for an asset of another
            // type, so the two end in the same rejection.
            auto config = std::dynamic_pointer_cast<BootConfig>(handle.Result());
            if (config)
                result->Resolve(config);
            else
                result->Reject(platform::MakeError<platform::NotFoundException>("BootConfig not found"));
        });
    return result;
}

// Null without an App, and possibly while one exists; callers test the result before they schedule
// anything.
ITimer* CurrentTimer() {
    App* app = App::Core();
    return app ? app->Timer() : nullptr;
}

}  // namespace

namespace {

// The module of a link that names an object template: a copy of the template kept across scene
// changes, named as the template, whose component implementing the interface is the module.
ModulePromise LoadTemplateModule(const ModuleLink& link, const platform::reflect::TypeInfo* interfaceType) {
    auto result = Promise<std::shared_ptr<IModule>>::Create();
    const std::string path = link.BehaviourLink()->GetPath();
    platform::AssetSystem* assets = platform::AssetSystem::Current();
    if (!assets) {
        result->Reject(platform::MakeError<platform::NotFoundException>("No asset system to load " + path));
        return result;
    }
    const platform::reflect::TypeInfo* implementation = link.ImplementationType();
    const auto& config = link.ConfigLink();
    const bool configurable =
        implementation && implementation->HasMark(ModuleMarks::Configurable) && config && !config->IsEmpty();
    // Held by value because the completion may run after the caller's link is gone. It stays null
    // unless the implementation is marked Configurable and the link's config is not empty, and
    // then the copy keeps its own configuration.
    std::shared_ptr<ModuleConfigLink> configLink = configurable ? config : nullptr;
    assets->LoadTemplate(path).Completed(
        [result, configLink, interfaceType, path](const platform::AsyncOperationHandle<std::shared_ptr<platform::ObjectTemplate>>& handle) {
            std::shared_ptr<platform::ObjectTemplate> objectTemplate = handle.Result();
            if (handle.Status() != platform::AsyncOperationStatus::Succeeded || !objectTemplate || !objectTemplate->root()) {
                std::exception_ptr failure = handle.OperationException();
                result->Reject(failure ? failure
                                       : platform::MakeError<platform::NotFoundException>("Cannot load the template " + path));
                return;
            }
            platform::GameObject* copy = platform::Instantiate(*objectTemplate);
            copy->world().scenes().DontDestroyOnLoad(copy);
            copy->SetName(objectTemplate->root()->name());
            // The configuration goes in before the promise resolves, so whoever receives the
            // module finds it already configured.
            if (auto* module = copy->GetComponent<BehaviourModule>(); module && configLink) module->SetConfig(configLink);
            for (platform::Component* component : copy->GetComponents<platform::Component>()) {
                const platform::reflect::TypeInfo* type = App::Registry().DynamicTypeOf(*component);
                // The component list is searched in order and the first match wins: it must be an
                // IModule and its registered dynamic type must be assignable to the interface. An
                // unregistered type or a null interfaceType matches nothing.
                auto* module = dynamic_cast<IModule*>(component);
                if (module && type && interfaceType && type->IsAssignableTo(*interfaceType)) {
                    // Shares ownership with the component while pointing at its IModule part, so
                    // holding the module keeps the component object alive and no second owner is
                    // created.
                    result->Resolve(std::shared_ptr<IModule>(component->shared_from_this(), module));
                    return;
                }
            }
            // A template without a matching component is not a rejection: the promise resolves
            // with null, so the receiver has to test the value.
            result->Resolve(nullptr);
        });
    return result;
}

}  // namespace

// A link with a non-empty behaviour part goes to the environment's template hook, or to
// LoadTemplateModule if none is set, and may complete later. Any other link is built at once, so
// its promise is already resolved on return.
ModulePromise CreateModuleObject(const ModuleLink& link, const platform::reflect::TypeInfo* interfaceType) {
    const auto& behaviour = link.BehaviourLink();
    if (behaviour && !behaviour->IsEmpty()) {
        if (auto& fromTemplate = App::Environment().createTemplateModule) return fromTemplate(link, interfaceType);
        return LoadTemplateModule(link, interfaceType);
    }
    // Built on first use and kept for the life of the process, so Apps created by later restarts
    // share it.
    static RuntimeModuleFactory* runtimeFactory = new RuntimeModuleFactory(App::Registry());
    return Promise<std::shared_ptr<IModule>>::Resolved(runtimeFactory->CreateModuleNow(link));
}

std::shared_ptr<IModuleFactory> MakeModuleFactory() {
    return std::make_shared<ModuleFactory>(&PreloadThroughEnvironment, [](const ModuleLink& link) {
        return CreateModuleObject(link, link.InterfaceType());
    });
}

// The promise exists from construction, so BootUp can hand it out before Start has run.
AppBoot::AppBoot() : bootPromise(Promise<>::Create()) {}

AppBoot::~AppBoot() { *alive = false; }

IPromisePtr<> AppBoot::BootUp() {
    auto* object = platform::GameObject::Create("AppBoot");
    auto* boot = object->AddComponent<AppBoot>();
    boot->debugMode = true;
    return boot->bootPromise;
}

// Null both when no link is set and when the link has no value.
std::shared_ptr<GlobalEvent> AppBoot::AppInitialized() const { return onAppInitialized ? onAppInitialized->Value() : nullptr; }

std::shared_ptr<ILogger> AppBoot::GetLogger() {
    if (platform::GameObject* object = gameObject()) {
        // A logger component on the boot object wins. The cross-cast to Component is needed to
        // join the component's existing ownership; a new shared_ptr on the raw pointer would
        // delete it a second time.
        if (ILogger* logger = object->GetComponent<ILogger>()) {
            if (auto* component = dynamic_cast<platform::Component*>(logger))
                return std::shared_ptr<ILogger>(component->shared_from_this(), logger);
        }
    }
    return std::make_shared<EngineLogger>();
}

// Called for each App creation, so a restarted App does not inherit the module factory of the
// previous one.
std::shared_ptr<IModuleFactory> AppBoot::NewModuleFactory() {
    return moduleFactoryMaker ? moduleFactoryMaker() : MakeModuleFactory();
}

void AppBoot::Start() {
    std::weak_ptr<bool> weak = alive;
    LoadBootConfig()
        ->Done([this, weak](const std::shared_ptr<BootConfig>& loaded) {
            if (weak.expired()) return;
            config = loaded;
            if (platform::GameObject* object = gameObject()) {
                // Detached first, so that the object no longer hangs under a parent belonging to
                // the loaded scene when it is marked to survive scene changes.
                object->transform().SetParent(nullptr);
                object->world().scenes().DontDestroyOnLoad(object);
            }
            // The hook runs with config already set and before the App is created, which makes it
            // the last place to prepare anything the start-up reads.
            OnAppWillBoot();
            CreateApp();
        })
        .Catch([](const std::exception_ptr&) {
            // Rejected typed promises are written to the engine log already.
        });
}

void AppBoot::CreateApp() {
    std::weak_ptr<bool> weak = alive;
    // Attached before Create, since Create begins the start-up and progress reported from then on
    // would otherwise have no listener.
    App::InitPromise()->Progress([this, weak](float progress) {
        if (!weak.expired()) OnLoadingProgressChanged(progress);
    });
    App::Create(this, GetLogger(), NewModuleFactory(), debugMode)
        ->Done([this, weak] {
            if (!weak.expired()) OnCreated();
        })
        .Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
}

void AppBoot::OnCreated() {
    // Order seen by listeners on a first boot: onInitialized subscribers, the overridable hook,
    // those waiting on bootPromise, then the event asset. After a restart the event asset comes
    // before the promise.
    onInitialized.Raise();
    OnAppInitialized();
    bootPromise->Resolve();
    if (onAppInitialized && onAppInitialized->Value()) onAppInitialized->Invoke();
}

void AppBoot::OnDestroy() { StopWaitingForRestart(); }

void AppBoot::OnApplicationPause(bool paused) {
    if (!App::Initialized()) return;
    if (paused) {
        // An ignored pause leaves the flag set, so the matching resume is swallowed too; that
        // resume then clears it.
        if (ignoreNextPauseEvent) return;
        onPaused.Raise();
        OnAppPaused();
        return;
    }
    ITimer* timer = CurrentTimer();
    if (!timer) return;
    std::weak_ptr<bool> weak = alive;
    if (!ignoreNextPauseEvent) {
        // Resume is announced one frame late, while a pause is announced at once.
        timer->WaitForNextFrame()->Done([this, weak] {
            if (weak.expired()) return;
            onResumed.Raise();
            OnAppResumed();
        });
    }
    // Cleared in the next frame, not here, so the flag still holds for further pause calls
    // arriving in the current frame. Example: flag set, pause skipped, resume skipped, flag off a
    // frame later, next pause reported.
    timer->WaitForNextFrame()->Done([this, weak] {
        if (!weak.expired()) ignoreNextPauseEvent = false;
    });
}

// Losing focus is reported at once, hook first and subscribers second; gaining it waits for the
// next frame and runs them in the opposite order. The ignore flag has no effect here.
void AppBoot::OnApplicationFocus(bool focused) {
    if (!App::Initialized()) return;
    if (!focused) {
        OnAppFocusChanged(false);
        onFocused.Raise(false);
        return;
    }
    ITimer* timer = CurrentTimer();
    if (!timer) return;
    std::weak_ptr<bool> weak = alive;
    timer->WaitForNextFrame()->Done([this, weak] {
        if (weak.expired()) return;
        onFocused.Raise(true);
        OnAppFocusChanged(true);
    });
}

// Quitting is reported as a pause, so work done on pause also runs at exit, even while the ignore
// flag is set.
void AppBoot::OnApplicationQuit() {
    if (!App::Initialized()) return;
    onPaused.Raise();
    OnAppPaused();
}

void AppBoot::IgnoreNextPauseEvent() {
    ignoreNextPauseEvent = true;
    ITimer* timer = CurrentTimer();
    if (!timer) return;
    std::weak_ptr<bool> weak = alive;
    // Ends the window if no pause comes. With no pause or resume in between, a pause 0.4 seconds
    // after the call is skipped and one at 1.5 seconds is reported.
    timer->WaitFor(1.0f)->Done([this, weak] {
        if (!weak.expired()) ignoreNextPauseEvent = false;
    });
}

IPromisePtr<> AppBoot::Restart() {
    // Repeated calls during a restart join the running one and get its promise.
    if (isRestarting) return bootPromise;
    isRestarting = true;
    // A restart within the ignore window would otherwise keep the flag set for good: the wait that
    // clears it belongs to the old App's timer.
    ignoreNextPauseEvent = false;
    // Replaced before the hook and the unload run, so a Restart call made from inside them already
    // gets the new promise. Holders of the earlier promise are not told about this restart.
    bootPromise = Promise<>::Create();
    OnAppWillBeRestarted();
    // The local shared_ptr keeps the App object alive until its Unload has returned, even if the
    // static reference is dropped on the way.
    if (std::shared_ptr<App> app = App::CoreShared()) app->Unload();
    if (IsReadyToRestart()) {
        CreateRestartedApp();
    } else if (platform::Runtime* runtime = platform::Runtime::Current()) {
        std::weak_ptr<bool> weak = alive;
        // IsReadyToRestart is asked again each time the hook runs. The hook is removed before the
        // App is created, so the creation happens once.
        restartPoll = runtime->AddHook(platform::FrameSlot::AppWork, [this, weak] {
            if (weak.expired() || !IsReadyToRestart()) return;
            StopWaitingForRestart();
            CreateRestartedApp();
        });
    }
    return bootPromise;
}

void AppBoot::StopWaitingForRestart() {
    // Zero means no hook is registered, so this may be called repeatedly, as OnDestroy does
    // whether or not a restart is pending.
    if (restartPoll == 0) return;
    if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->RemoveCallback(restartPoll);
    restartPoll = 0;
}

void AppBoot::CreateRestartedApp() {
    // Runs after the old App was unloaded and before the new one loads anything, so assets that
    // only the old App used can be released first.
    if (auto& release = App::Environment().releaseUnusedAssets) release();
    std::weak_ptr<bool> weak = alive;
    App::Create(this, GetLogger(), NewModuleFactory(), debugMode)
        ->Done([this, weak] {
            if (weak.expired()) return;
            onInitialized.Raise();
            OnAppInitialized();
            if (onAppInitialized && onAppInitialized->Value()) onAppInitialized->Invoke();
            bootPromise->Resolve();
            // Cleared last, so a handler above that calls Restart gets the current promise and
            // does not start a nested restart.
            isRestarting = false;
        })
        .Catch([](const std::exception_ptr& e) { platform::Log::Exception(e); });
}

void AppListener::Start() {
    std::weak_ptr<bool> weak = alive;
    // Waits on the App's state, so a listener needs no reference to the AppBoot and no knowledge
    // of which boot or restart is running.
    App::WaitForState(AppState::ModulesInitialized, [this, weak] {
        if (!weak.expired()) OnAppInitialized();
    });
}

void AppBoot::Describe(platform::json::RecordBuilder<AppBoot>& record) {
    // The quoted names are the keys in stored records; renaming one cuts existing data off from
    // its field, while the C++ member can be renamed freely.
    record.Base<platform::Component>()
        .Field("debugMode", &AppBoot::debugMode)
        .Field("onAppInitialized", &AppBoot::onAppInitialized,
               LinkAddressCodec<GlobalEventLink>("Vantor.Core.GlobalEventLink"));
}

}  // namespace vantor::core
