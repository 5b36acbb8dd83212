#pragma once
// The App as modules and features see it: the typed accessors of the built-in services, module
// creation, and lookups by service interface.
//
// Accessors and lookups are templates instantiated at the caller, so that interfaces declared above
// the kernel (ISaveStorage, IViewFactory ...) need only be complete where they are used: the
// default template argument names the service, as in `app->Storage()->Save<T>(...)`. Before its
// module is ready an accessor answers nothing and caches nothing; once found, the module stays
// cached for the life of the App.
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>

#include "kernel/modules/IModule.h"
#include "kernel/promises/IPromise.h"
#include "kernel/modules/ModuleLink.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/time/IClock.h"
#include "kernel/app/AppServices.h"
#include "kernel/app/IBoot.h"
#include "kernel/timer/ICoroutineManager.h"
#include "kernel/timer/ITimer.h"

namespace vantor::core {

using ModulePromise = IPromisePtr<std::shared_ptr<IModule>>;
using ModuleAction = std::function<void(const std::shared_ptr<IModule>&)>;
// Whether a module implements an interface (a dynamic_cast made where the interface is complete).
using ImplementsTest = bool (*)(IModule&);

template <typename T>
bool ImplementsInterface(IModule& module) {
    return dynamic_cast<T*>(&module) != nullptr;
}

class IApp {
public:
    virtual ~IApp() = default;

    // The boot component given to Init (nothing before).
    virtual IBoot* Boot() const = 0;
    template <typename I = ISaveStorage>
    I* Storage() { return Service<I>(AppService::Storage); }
    template <typename I = ILocalizationManager>
    I* Local() { return Service<I>(AppService::Local); }
    template <typename I = IClock>
    I* Clock() { return Service<I>(AppService::Clock); }
    template <typename I = INetworkManager>
    I* Net() { return Service<I>(AppService::Net); }
    template <typename I = ICoroutineManager>
    I* Coroutine() { return Service<I>(AppService::Coroutine); }
    template <typename I = IViewFactory>
    I* Views() { return Service<I>(AppService::Views); }
    template <typename I = ITimer>
    I* Timer() { return Service<I>(AppService::Timer); }
    template <typename I = IWindowsManager>
    I* Windows() { return Service<I>(AppService::Windows); }

    // Creates, sets up and initialises the module of a link, or joins its creation under way.
    virtual ModulePromise CreateModule(const std::optional<ModuleLink>& moduleLink) = 0;

    // Calls `action` with the module of T once it is ready (at once when it is).
    template <typename T>
    void WaitForModule(ModuleAction action) {
        WaitForModuleOf(typeid(T), &ImplementsInterface<T>, std::move(action));
    }
    // The ready module of that link, as T.
    template <typename T>
    std::shared_ptr<T> GetModule(const ModuleLink& moduleLink) {
        return std::dynamic_pointer_cast<T>(GetReadyModule(moduleLink));
    }
    // `cachedModule` when set; else GetModule<T>() stored into it.
    template <typename T>
    std::shared_ptr<T> GetCachedModule(std::shared_ptr<T>& cachedModule) {
        if (!cachedModule) cachedModule = GetModule<T>();
        return cachedModule;
    }
    // The ready module found by the service interface T (nothing while none is ready).
    template <typename T>
    std::shared_ptr<T> GetModule() {
        return std::dynamic_pointer_cast<T>(FindModule(typeid(T), &ImplementsInterface<T>));
    }
    // The module of T's link, created when its creation has not started.
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> LoadModule() {
        auto result = Promise<std::shared_ptr<T>>::Create();
        LoadModuleOf(typeid(T))
            ->Done([result](const std::shared_ptr<IModule>& module) {
                result->Resolve(std::dynamic_pointer_cast<T>(module));
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }
    template <typename T>
    std::optional<ModuleLink> GetModuleLink() {
        return GetModuleLink(std::type_index(typeid(T)));
    }
    // The first defined link whose interface is `type`; nothing (after a warning) when none is.
    virtual std::optional<ModuleLink> GetModuleLink(std::type_index type) = 0;
    virtual std::optional<ModuleLink> GetModuleLink(const platform::reflect::TypeInfo* type) = 0;
    // Unloads the module of T when it was fetched by T; false otherwise.
    template <typename T>
    bool UnloadModule() {
        return UnloadModuleOf(typeid(T));
    }
    virtual void Unload() = 0;
    // Runs `action` behind the windows module's screen transition (at once without one); the
    // answer resolves once what it waits for settles, and never rejects.
    virtual IPromisePtr<> MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) = 0;

    // The type-erased operations behind the templates.
    virtual std::shared_ptr<IModule> FindModule(std::type_index type, ImplementsTest implements) = 0;
    virtual std::shared_ptr<IModule> GetReadyModule(const ModuleLink& moduleLink) = 0;
    virtual void WaitForModuleOf(std::type_index type, ImplementsTest implements, ModuleAction action) = 0;
    virtual ModulePromise LoadModuleOf(std::type_index type) = 0;
    virtual bool UnloadModuleOf(std::type_index type) = 0;
    // The cached module of an accessor slot, looked up (and cached once found) by its service name.
    virtual std::shared_ptr<IModule> ServiceModule(AppService service) = 0;

private:
    template <typename I>
    I* Service(AppService service) {
        return dynamic_cast<I*>(ServiceModule(service).get());
    }
};

}  // namespace vantor::core
