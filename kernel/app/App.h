#pragma once
// The process-wide service locator. Exactly one App exists at a time (App::Core()); it walks the
// states of AppState, creates every module from the links its module factory defines, and finds
// modules by their service interface.
//
// Start-up (Init): Loading -> the factory's Init -> the "Prewarm" preload -> AssetsPreloaded -> the
// seven built-in modules, awaited until all settled -> CoreModulesInitialized -> every OnInitialize
// module, awaited until all settled -> the init promise resolves -> the OnDemand modules marked
// createAfterAppLoaded start -> ModulesInitialized. Asset completions always come in a later frame;
// besides, Create runs the start-up on after it has returned, so callbacks the caller attaches to
// the init promise at once run before the App's own continuation, whatever the asset layer does.
//
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/modules/IModuleFactory.h"
#include "kernel/promises/Promise.h"
#include "kernel/promises/TypedPromise.h"
#include "kernel/app/AppState.h"
#include "kernel/app/DomainReload.h"
#include "kernel/app/IApp.h"
#include "kernel/app/ILogger.h"
#include "kernel/app/ModuleDependencies.h"
#include "platform/assets/Asset.h"
#include "platform/assets/ObjectTemplate.h"
#include "platform/reflect/TypeRegistry.h"

namespace vantor::core {

// What the App needs of the asset layer, the pools and the engine; set by the layers above (or a
// test). Defaults: the current asset system's label loads, nothing to dispose.
struct AppEnvironment {
    using AssetList = std::vector<std::shared_ptr<platform::Asset>>;
    // Preloads every asset carrying the label (the asset cache's PreloadAll).
    std::function<IPromisePtr<AssetList>(const std::string& label)> preloadAll;
    // App.Unload: the asset cache and every object pool are disposed.
    std::function<void()> disposeAssetCache;
    std::function<void()> disposeAllPools;
    // Makes the module object of a link that names an object template (nothing: such links fail).
    std::function<ModulePromise(const ModuleLink& link, const platform::reflect::TypeInfo* interfaceType)>
        createTemplateModule;
    // Loads the singleton boot configuration (the asset "BootConfig").
    std::function<IPromisePtr<std::shared_ptr<BootConfig>>()> loadBootConfig;
    // The preloaded object templates, in cache order (composite modules that collect resources).
    std::function<std::vector<std::shared_ptr<platform::ObjectTemplate>>()> preloadedTemplates;
    // Releases engine assets nothing references any more (before a restart creates the new App).
    std::function<void()> releaseUnusedAssets;
};

// The short class name of a type: its registered name, else its C++ name without namespaces.
std::string ShortTypeName(std::type_index type);

class App final : public IApp, public std::enable_shared_from_this<App> {
public:
    ~App() override;

    // ---- static state (one set for the process)
    static App* Core();
    static std::shared_ptr<App> CoreShared();
    static AppState State();
    static IPromisePtr<> InitPromise();
    static bool Initialized();
    static AppEnvironment& Environment();
    static const platform::reflect::TypeRegistry& Registry();
    // The clock module's current Unix second (0 without an App or clock).
    static int64_t Now();
    // Subscribes to the clock module's second changes (token 0 and nothing kept without a clock).
    static platform::SubscriptionToken AddOnClockTick(std::function<void(int64_t)> handler);
    static bool RemoveOnClockTick(platform::SubscriptionToken token);
    // The domain-reload event: observable values register with it (see DomainReload).
    [[nodiscard]] static platform::ScopedConnection OnDomainReloaded(std::function<void()> handler) {
        return DomainReload::Subscribe(std::move(handler));
    }
    // The engine's earliest start-up hook.
    static void ResetDomain();

    static IPromisePtr<> Create(IBoot* boot, std::shared_ptr<ILogger> logger,
                                std::shared_ptr<IModuleFactory> moduleFactory, bool debugMode);
    static void WaitForState(AppState state, std::function<void()> action);
    static void ExecuteOnLoad(std::function<void()> action) { WaitForState(AppState::ModulesInitialized, std::move(action)); }

    // Creates a plain module without a manifest: construct TImp, set up, store its creation under
    // the link (TImp, TInt), init; ready when the init resolves.
    template <typename TInt, typename TImp>
    ModulePromise CreateCoreModule() {
        auto module = std::make_shared<TImp>();
        return AddCoreModule(std::static_pointer_cast<TInt>(module), typeid(TImp), typeid(TInt), true);
    }
    // The same for a scene-component module on a new object named after TImp, kept across scene
    // changes; the link is not recorded as created.
    template <typename TInt, typename TImp>
    ModulePromise CreateBehaviourCoreModule() {
        std::shared_ptr<TImp> component = NewBehaviourObject<TImp>();
        std::shared_ptr<IModule> module;
        if (component) module = std::static_pointer_cast<TInt>(component);
        if (!module)
            return Promise<std::shared_ptr<IModule>>::Rejected(
                platform::MakeError<platform::InvalidOperationException>("Cannot create a scene object module"));
        return AddCoreModule(module, typeid(TImp), typeid(TInt), false);
    }

    // ---- IApp
    IBoot* Boot() const override { return boot; }
    ModulePromise CreateModule(const std::optional<ModuleLink>& moduleLink) override;
    using IApp::GetModuleLink;
    std::optional<ModuleLink> GetModuleLink(std::type_index type) override;
    std::optional<ModuleLink> GetModuleLink(const platform::reflect::TypeInfo* type) override;
    void Unload() override;
    IPromisePtr<> MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) override;
    std::shared_ptr<IModule> FindModule(std::type_index type, ImplementsTest implements) override;
    std::shared_ptr<IModule> GetReadyModule(const ModuleLink& moduleLink) override;
    void WaitForModuleOf(std::type_index type, ImplementsTest implements, ModuleAction action) override;
    ModulePromise LoadModuleOf(std::type_index type) override;
    bool UnloadModuleOf(std::type_index type) override;
    std::shared_ptr<IModule> ServiceModule(AppService service) override;

    // Whether the link's creation has started, and its creation promise.
    bool IsCreated(const std::optional<ModuleLink>& moduleLink, ModulePromise* createPromise = nullptr) const;
    ILogger* Logger() const { return logger.get(); }
    bool DebugMode() const { return debugMode; }
    // The ready modules, in the order in which they became ready.
    std::vector<std::shared_ptr<IModule>> ReadyModules() const;

    // Tests: forget every static queue and state of the process (no App may exist).
    static void ResetStaticStateForTests();

private:
    App();

    IPromisePtr<> Init(IBoot* boot, std::shared_ptr<ILogger> logger, std::shared_ptr<IModuleFactory> moduleFactory,
                       bool debugMode);
    void PreloadPrewarm();
    void StartBuiltInModules();
    void OnBuiltInModulesSettled();
    IPromisePtr<> InitModules();
    void OnModulesInitialized();
    static void SetState(AppState state);
    void Destroy();

    // Creation steps.
    void SetUpNewModule(const ModuleLink& link, const std::shared_ptr<IModule>& module,
                        const PromisePtr<std::shared_ptr<IModule>>& result);
    void InitNewModule(const ModuleLink& link, const std::shared_ptr<IModule>& module,
                       const PromisePtr<std::shared_ptr<IModule>>& result);
    void MarkReady(const ModuleLink& link, const std::shared_ptr<IModule>& module,
                   const PromisePtr<std::shared_ptr<IModule>>& result);
    void FailInit(const ModuleLink& link, const std::exception_ptr& failure,
                  const PromisePtr<std::shared_ptr<IModule>>& result);
    void DrainWaitingActions(std::type_index type, const std::shared_ptr<IModule>& module);
    std::optional<ModuleLink> FindLink(std::type_index type) const;
    std::optional<ModuleLink> FindLinkByName(std::string_view fullName) const;
    std::string ShortName(std::type_index type) const;
    ModulePromise AddCoreModule(const std::shared_ptr<IModule>& module, std::type_index implementation,
                                std::type_index interface, bool recordCreated);
    template <typename TImp>
    static std::shared_ptr<TImp> NewBehaviourObject();

    IBoot* boot = nullptr;
    std::shared_ptr<ILogger> logger;
    std::shared_ptr<IModuleFactory> moduleFactory;
    bool debugMode = false;
    bool initializingStarted = false;

    std::shared_ptr<IModule> serviceCache[static_cast<int>(AppService::Count)];
    std::unordered_map<ModuleLink, ModulePromise> createdModules;
    // Insertion-ordered: the order in which modules became ready.
    std::vector<std::pair<ModuleLink, std::shared_ptr<IModule>>> readyModules;
    std::unordered_map<std::type_index, std::shared_ptr<IModule>> readyModulesDict;
    std::unordered_map<std::type_index, std::vector<ModuleAction>> waitingForModuleActions;
    // While a module's dependencies are being resolved, one edge per dependency it waits for (module ->
    // dependency), so that a wait that would close a loop is found and not entered.
    std::vector<std::pair<ModuleLink, ModuleLink>> resolvingWaits;
    // Whether `from` waits, directly or through other resolving modules, for `to`.
    bool WaitsFor(const ModuleLink& from, const ModuleLink& to) const;
};

}  // namespace vantor::core

#include "kernel/app/App.inl"
