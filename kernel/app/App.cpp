/*
 * Starts and takes down the App that owns the game's modules. Init steps through the factory's
 * init, the prewarm preload, the built-in modules and the modules loaded on initialise, moving
 * AppState on at each stage and then resolving the shared init promise. A new module passes
 * through CreateModule, SetUpNewModule, InitNewModule and MarkReady, its dependencies settling
 * before its own Init. AppStatics holds what outlives one App; createdModules holds requested
 * modules and readyModules the initialised ones that lookups search. Callbacks that need the App
 * hold it weakly and do nothing once it is gone.
 */
#include "kernel/app/App.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "kernel/time/IClock.h"
#include "kernel/modules/Module.h"
#include "kernel/time/SecondValue.h"
#include "kernel/app/IScreenTransition.h"
#include "platform/assets/AssetSystem.h"
#include "platform/base/Errors.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {

using platform::reflect::TypeInfo;
using CreationPromise = PromisePtr<std::shared_ptr<IModule>>;

namespace {

// State that outlives a single App: the next App takes over the queued actions and the
// environment, while the init promise is replaced at every Destroy.
struct AppStatics {
    std::shared_ptr<App> core;
    AppState state = AppState::Asleep;
    PromisePtr<> initPromise = Promise<>::Create();
    // Actions queued by the exact state they wait for; SetState takes out only the list of the
    // state it enters.
    std::map<AppState, std::vector<std::function<void()>>> awaitingActions;
    // Actions registered while an unload is pending. They are kept apart because the unload clears
    // awaitingActions, and Create moves them over afterwards.
    std::map<AppState, std::vector<std::function<void()>>> awaitingActionsAfterUnload;
    // Set by ResetDomain when an App exists; the unload itself waits for the next Create.
    bool unloadPending = false;
    // Set from an unload until the next App exists: actions for earlier states wait for it.
    bool betweenApps = false;
    // Set while Create runs Init: start-up then goes on from the built-in modules in the next
    // frame, so that the caller's continuation on the init promise comes before the App's own.
    bool insideCreate = false;
    AppEnvironment environment;
};

AppStatics& Statics() {
    // Allocated once and never deleted, so code that runs during process exit can still reach it
    // whatever the order of static destruction.
    static AppStatics* statics = new AppStatics();
    return *statics;
}

// Runs `done` once every promise settled, either way (at once for none).
template <typename P>
void WhenAllSettled(const std::vector<P>& promises, std::function<void()> done) {
    if (promises.empty()) {
        done();
        return;
    }
    struct Counter {
        size_t left;
        std::function<void()> done;
    };
    // Shared by the callbacks of all the promises. With three promises left goes 3, 2, 1, 0, and
    // `done` runs on the step to 0; the test for 0 before the decrement stops a late extra call
    // from wrapping the unsigned count.
    auto counter = std::make_shared<Counter>(Counter{promises.size(), std::move(done)});
    auto settle = [counter] {
        if (counter->left == 0) return;
        if (--counter->left == 0) {
            // Moved out first, so the counter, which the promises' callbacks may keep alive for
            // long, no longer holds what `done` captured.
            auto run = std::move(counter->done);
            run();
        }
    };
    for (const auto& promise : promises) {
        // A promise without a value calls its Done callback with no argument, a typed one passes
        // the value, which is ignored here. Rejection counts as settling in both branches.
        if constexpr (std::is_same_v<P, IPromisePtr<>>) {
            promise->Done(settle).Catch([settle](const std::exception_ptr&) { settle(); });
        } else {
            promise->Done([settle](const auto&) { settle(); }).Catch([settle](const std::exception_ptr&) { settle(); });
        }
    }
}

// Runs `action` in the next frame (at once without a running engine).
void RunInNextFrame(std::function<void()> action) {
    platform::Runtime* runtime = platform::Runtime::Current();
    if (!runtime) {
        action();
        return;
    }
    // The hook needs its own token to remove itself, but the token is known only once AddHook
    // returns. Both sides share this cell, which is filled before the hook runs in a later frame.
    auto token = std::make_shared<platform::CallbackToken>(0);
    *token = runtime->AddHook(platform::FrameSlot::AppWork, [action = std::move(action), token] {
        // Removed before the action runs, which makes the hook fire once even if the action
        // throws.
        if (platform::Runtime* current = platform::Runtime::Current()) current->RemoveCallback(*token);
        action();
    });
}

// Rethrowing is the only standard way to look inside an exception_ptr. A null pointer, or an
// exception not derived from std::exception, falls through to the fixed text.
std::string ErrorMessage(const std::exception_ptr& e) {
    try {
        if (e) std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
    }
    return "Unknown error";
}

// Cuts a name after its last dot, colon or plus sign: "vantor::core::IClock" gives "IClock". A
// name with none of them comes back whole.
std::string LastPiece(const std::string& name) {
    const auto pos = name.find_last_of(".:+");
    return pos == std::string::npos ? name : name.substr(pos + 1);
}

// Empty when the link's implementation type cannot be found, so messages built from it then show
// an empty name.
std::string ImplementationShortName(const ModuleLink& link) {
    const TypeInfo* type = link.ImplementationType();
    return type ? type->Name() : std::string();
}

// Falls back to the name stored in the link itself when the interface type cannot be resolved, so
// log lines can still tell which service was meant.
std::string InterfaceShortName(const ModuleLink& link) {
    const TypeInfo* type = link.InterfaceType();
    return type ? type->Name() : link.interfaceType.Name();
}

// The module's ordinary text form: the scene object's name and the class for a component module,
// else the class's full name.
std::string ModuleText(IModule& module) {
    const TypeInfo* type = App::Registry().DynamicTypeOf(module);
    std::string typeName = type ? type->FullName() : ShortTypeName(typeid(module));
    if (auto* component = dynamic_cast<platform::Component*>(&module)) {
        if (auto* object = component->gameObject()) return object->name() + " (" + typeName + ")";
    }
    return typeName;
}

}  // namespace

// Prefers the registered name. For an unregistered type the compiler's mangled name is demangled
// and cut by LastPiece; if demangling fails, the raw name is used.
std::string ShortTypeName(std::type_index type) {
    if (const TypeInfo* info = App::Registry().Find(type)) return info->Name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates its result with malloc, so it must go back through free; on failure
    // the pointer is null, which free accepts.
    std::free(demangled);
    return LastPiece(name);
}

// ---------------------------------------------------------------- static members

App::App() = default;
App::~App() = default;

App* App::Core() { return Statics().core.get(); }
std::shared_ptr<App> App::CoreShared() { return Statics().core; }
AppState App::State() { return Statics().state; }
IPromisePtr<> App::InitPromise() { return Statics().initPromise; }
// Stays false while start-up is running, and turns false again after Destroy, which puts a fresh
// pending promise in place.
bool App::Initialized() { return Statics().initPromise->CurrentState() == PromiseState::Resolved; }
AppEnvironment& App::Environment() { return Statics().environment; }
const platform::reflect::TypeRegistry& App::Registry() { return platform::reflect::TypeRegistry::Default(); }

// Gives 0 when there is no App or its clock is not available yet, so a caller cannot tell that
// case from a real time of 0.
int64_t App::Now() {
    App* core = Core();
    IClock* clock = core ? core->Clock() : nullptr;
    return clock ? clock->Now().Value() : 0;
}

namespace {
SecondValue* ClockSecond() {
    App* core = App::Core();
    IClock* clock = core ? core->Clock() : nullptr;
    // Ticks come from the SecondValue behind the clock's current time. A clock whose Now() is of
    // another type yields null, and the two functions below then do nothing.
    return clock ? dynamic_cast<SecondValue*>(&clock->Now()) : nullptr;
}
}  // namespace

// Returns 0 when no clock is available; the handler is then dropped and not kept for a later
// clock.
platform::SubscriptionToken App::AddOnClockTick(std::function<void(int64_t)> handler) {
    SecondValue* second = ClockSecond();
    return second ? second->OnValueChanged.Subscribe(std::move(handler)) : 0;
}

bool App::RemoveOnClockTick(platform::SubscriptionToken token) {
    SecondValue* second = ClockSecond();
    return second && second->OnValueChanged.Unsubscribe(token);
}

// Only marks the current App for unloading and raises the reload. The App stays reachable through
// Core() until the next Create, and WaitForState queues new actions for the App after it.
void App::ResetDomain() {
    Statics().unloadPending = Core() != nullptr;
    DomainReload::Raise();
}

IPromisePtr<> App::Create(IBoot* boot, std::shared_ptr<ILogger> logger, std::shared_ptr<IModuleFactory> moduleFactory,
                          bool debugMode) {
    AppStatics& s = Statics();
    // Finishes the unload that ResetDomain asked for before anything of the new App exists.
    if (s.unloadPending && s.core) {
        std::shared_ptr<App> previous = s.core;
        previous->Unload();
        // Cleared only after Unload: an action registered while the modules unload must still go
        // to the after-unload lists, because Unload empties awaitingActions.
        s.unloadPending = false;
        DomainReload::Reset();
        // Appended to what is already queued for each state, so the order of registration within
        // the moved list is kept.
        for (auto& [state, actions] : s.awaitingActionsAfterUnload) {
            auto& queue = s.awaitingActions[state];
            for (auto& action : actions) queue.push_back(std::move(action));
        }
        s.awaitingActionsAfterUnload.clear();
        s.core.reset();
    }
    // A second call while an App exists ignores its arguments and hands back the init promise of
    // the running one.
    if (s.core) return s.initPromise;

    // Init calls weak_from_this, which is empty until a shared_ptr owns the object, so ownership
    // must come first.
    std::shared_ptr<App> app(new App());
    // Published before Init, because modules and state actions that run during start-up may
    // already ask for App::Core().
    s.core = app;
    s.betweenApps = false;
    s.insideCreate = true;
    IPromisePtr<> result;
    try {
        result = app->Init(boot, std::move(logger), std::move(moduleFactory), debugMode);
    } catch (...) {
        // Also cleared on the way out of an exception; left set, it would make later start-up
        // steps believe they still run inside Create.
        s.insideCreate = false;
        throw;
    }
    s.insideCreate = false;
    // Without a factory nothing started: forget this App so that a corrected call can create one.
    if (!app->initializingStarted && s.core == app) s.core.reset();
    return result;
}

// Enters a state and runs the actions queued for exactly that state. An action queued for a state
// that is never entered does not run, so start-up must pass through the states one by one.
void App::SetState(AppState state) {
    AppStatics& s = Statics();
    // Set before the actions run, so that an action which calls WaitForState for this same state
    // runs its callback at once and does not queue it behind a list already taken.
    s.state = state;
    auto found = s.awaitingActions.find(state);
    if (found != s.awaitingActions.end()) {
        // Taken out of the map first: an action may queue others, which could otherwise change the
        // vector or the map entry during the loop.
        std::vector<std::function<void()>> actions = std::move(found->second);
        s.awaitingActions.erase(found);
        for (auto& action : actions) {
            // One failing action is logged and the remaining ones still run.
            try {
                if (action) action();
            } catch (...) {
                platform::Log::Exception(std::current_exception());
            }
        }
    }
    s.state = state;
}

// Runs the action at once when the state is already reached, otherwise queues it. States compare
// by order, so waiting for Loading when the App is at ModulesInitialized runs immediately.
void App::WaitForState(AppState state, std::function<void()> action) {
    AppStatics& s = Statics();
    if (s.unloadPending) {
        s.awaitingActionsAfterUnload[state].push_back(std::move(action));
        return;
    }
    // Between an unload and the next App there is no App to act on: earlier states wait for the
    // next one.
    if (s.betweenApps && !s.core && state < AppState::Disposed) {
        s.awaitingActions[state].push_back(std::move(action));
        return;
    }
    if (s.state >= state) {
        if (action) action();
        return;
    }
    s.awaitingActions[state].push_back(std::move(action));
}

// Puts the static state back to that of a fresh process, except for the environment, which stays
// as it was set. The App is dropped without calling Unload, so its modules get no Unload call from
// here.
void App::ResetStaticStateForTests() {
    AppStatics& s = Statics();
    s.core.reset();
    s.state = AppState::Asleep;
    s.initPromise = Promise<>::Create();
    s.awaitingActions.clear();
    s.awaitingActionsAfterUnload.clear();
    s.unloadPending = false;
    s.betweenApps = false;
    s.insideCreate = false;
    DomainReload::Reset();
}

// ---------------------------------------------------------------- start-up

IPromisePtr<> App::Init(IBoot* bootComponent, std::shared_ptr<ILogger> appLogger,
                        std::shared_ptr<IModuleFactory> factory, bool debug) {
    // The engine setting that keeps only the game's own frames in the stack traces of logged
    // exceptions has nothing to act on here: the engine log writes an exception as its kind and
    // message, and a C++ exception carries no trace of the frames it passed through (they are
    // unwound before any handler can log it), so no engine frame can reach the log.
    if (initializingStarted) return Statics().initPromise;
    debugMode = debug;
    boot = bootComponent;
    logger = appLogger ? std::move(appLogger) : std::make_shared<EngineLogger>();
    moduleFactory = std::move(factory);
    // Tested before initializingStarted is set: Create reads that flag to forget this App. The
    // rejection is a separate promise, so the shared init promise stays pending for a corrected
    // call.
    if (!moduleFactory)
        return Promise<>::Rejected(
            platform::MakeError<platform::NullReferenceException>("IModuleFactory is null. Cannot create App!"));
    // From here on a repeated Init returns the shared promise and does not start a second run.
    initializingStarted = true;
    SetState(AppState::Loading);

    // The callbacks below capture a weak pointer, because a strong one held by a promise would
    // keep an unloaded App alive.
    std::weak_ptr<App> weak = weak_from_this();
    IPromisePtr<> factoryInit;
    // A factory that throws, gives no promise or rejects is logged and start-up stops in the
    // Loading state; the init promise then stays pending and is not rejected.
    try {
        factoryInit = moduleFactory->Init();
    } catch (...) {
        logger->LogException(std::current_exception());
        return Statics().initPromise;
    }
    if (!factoryInit) {
        logger->LogException(platform::MakeError<platform::NullReferenceException>("The module factory gave no init promise"));
        return Statics().initPromise;
    }
    factoryInit
        ->Done([weak] {
            if (auto self = weak.lock()) self->PreloadPrewarm();
        })
        .Catch([weak](const std::exception_ptr& e) {
            if (auto self = weak.lock()) self->logger->LogException(e);
        });
    return Statics().initPromise;
}

// Loads the assets under "Prewarm" before any module is created, so that built-in modules can find
// them loaded. No preload function, an exception from it or an empty promise all lead straight on
// to the modules.
void App::PreloadPrewarm() {
    std::weak_ptr<App> weak = weak_from_this();
    auto& preload = Statics().environment.preloadAll;
    IPromisePtr<AppEnvironment::AssetList> preloading;
    if (preload) {
        try {
            preloading = preload("Prewarm");
        } catch (...) {
            logger->LogException(std::current_exception());
        }
    }
    if (!preloading) {
        StartBuiltInModules();
        return;
    }
    preloading
        ->Done([weak](const AppEnvironment::AssetList&) {
            if (auto self = weak.lock()) self->StartBuiltInModules();
        })
        .Catch([weak](const std::exception_ptr& e) {
            // Start-up goes on: assets that are missing report themselves when read.
            if (auto self = weak.lock()) {
                self->logger->LogException(e);
                self->StartBuiltInModules();
            }
        });
}

void App::StartBuiltInModules() {
    // Entered whether the preload succeeded, failed or was skipped, so waiting actions must not
    // take the state as proof that the assets are there.
    SetState(AppState::AssetsPreloaded);
    static constexpr std::string_view builtIns[] = {
        service_names::SaveStorage,  service_names::Timer,          service_names::CoroutineManager,
        service_names::Clock,        service_names::ViewFactory,    service_names::NetworkManager,
        service_names::LocalizationManager,
    };
    std::vector<ModulePromise> creations;
    for (std::string_view name : builtIns) {
        std::optional<ModuleLink> link = FindLinkByName(name);
        if (!link) logger->LogWarning("Module of type " + LastPiece(std::string(name)) + " not defined!");
        // Called even for a missing link: CreateModule then gives a rejected promise, which counts
        // as settled. A service that is not defined therefore costs a warning but does not hold up
        // start-up.
        creations.push_back(CreateModule(link));
    }
    std::weak_ptr<App> weak = weak_from_this();
    WhenAllSettled(creations, [weak] {
        // Tested when the last creation settles, not when it was requested. If all of them settled
        // while Create is still on the stack, the rest waits for the next frame; otherwise it goes
        // on right away.
        if (Statics().insideCreate) {
            RunInNextFrame([weak] {
                if (auto self = weak.lock()) self->OnBuiltInModulesSettled();
            });
            return;
        }
        if (auto self = weak.lock()) self->OnBuiltInModulesSettled();
    });
}

// Loads the remaining modules once every built-in one has been created or has failed. The
// callbacks end in OnModulesInitialized, which closes start-up.
void App::OnBuiltInModulesSettled() {
    std::weak_ptr<App> weak = weak_from_this();
    SetState(AppState::CoreModulesInitialized);
    InitModules()->Then(
        [weak] {
            if (auto app = weak.lock()) app->OnModulesInitialized();
        },
        [weak](const std::exception_ptr& e) {
            if (auto app = weak.lock()) app->logger->LogException(e);
        });
}

// Requests every module marked to load on initialise and resolves the shared init promise when all
// have settled. Failed modules count too, so a resolved init promise does not mean that each
// module is ready.
IPromisePtr<> App::InitModules() {
    std::vector<ModulePromise> creations;
    for (const ModuleLink& link : moduleFactory->GetDefinedModules(ModuleLoadType::OnInitialize))
        creations.push_back(CreateModule(link));
    std::weak_ptr<App> weak = weak_from_this();
    WhenAllSettled(creations, [weak] {
        auto self = weak.lock();
        // An App unloaded in the meantime must not resolve the promise, since Destroy has already
        // replaced it with one that belongs to the next App.
        if (!self || Statics().core != self) return;
        Statics().initPromise->Resolve();
    });
    return Statics().initPromise;
}

// Requests the on-demand modules that ask to be created after loading. Nothing waits for them, so
// ModulesInitialized may be entered while they are still being set up.
void App::OnModulesInitialized() {
    for (const ModuleLink& link : moduleFactory->GetDefinedModules(ModuleLoadType::OnDemand))
        if (link.CreateAfterAppLoaded() && !IsCreated(link)) CreateModule(link);
    SetState(AppState::ModulesInitialized);
}

// ---------------------------------------------------------------- creation

bool App::IsCreated(const std::optional<ModuleLink>& moduleLink, ModulePromise* createPromise) const {
    if (!moduleLink) return false;
    // An entry stays after a failure, so later requests receive the same rejection and do not try
    // again.
    auto found = createdModules.find(*moduleLink);
    if (found == createdModules.end()) return false;
    if (createPromise) *createPromise = found->second;
    return true;
}

// Returns a promise that resolves with the module after its own Init, not when the object is made.
// A missing link or interface gives a rejection, never an exception.
ModulePromise App::CreateModule(const std::optional<ModuleLink>& moduleLink) {
    CreationPromise result = Promise<std::shared_ptr<IModule>>::Create();
    if (!moduleLink) {
        result->Reject(platform::MakeError<platform::Exception>("Module not found!"));
        return result;
    }
    const ModuleLink link = *moduleLink;
    if (!link.HasInterface()) {
        result->Reject(platform::MakeError<platform::Exception>("Module interface type not found!"));
        return result;
    }
    std::weak_ptr<App> weak = weak_from_this();
    const std::type_index interfaceType = link.InterfaceType()->CppType();
    // Attached before the paths split, so actions left by WaitForModuleOf are run for a new module
    // and for a repeated request alike. DrainWaitingActions removes them, which keeps a second
    // resolution from running them twice.
    result->Done([weak, interfaceType](const std::shared_ptr<IModule>& module) {
        if (auto self = weak.lock()) self->DrainWaitingActions(interfaceType, module);
    });

    ModulePromise earlier;
    // A repeated request follows the first promise and never asks the factory again, so there is
    // one instance for each link.
    if (IsCreated(link, &earlier)) {
        earlier
            ->Done([result](const std::shared_ptr<IModule>& module) {
                module->Init()->Done([result, module] { result->Resolve(module); });
            })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }

    ModulePromise made;
    try {
        made = moduleFactory ? moduleFactory->CreateModule(link) : nullptr;
    } catch (...) {
        platform::Log::Exception(std::current_exception());
    }
    // A factory that threw or returned no promise is turned into an empty module, so these cases
    // end in cannotCreate as well.
    if (!made) made = Promise<std::shared_ptr<IModule>>::Resolved(nullptr);
    // Recorded before the callbacks on `made` are attached, because they lead to the set-up of
    // dependencies. A dependency that refers back to this module must find it here, or it would
    // request a second instance.
    createdModules[link] = result;
    if (debugMode) logger->Log("Trying to create " + InterfaceShortName(link));

    // Shared by the two ways a creation can fail: the factory's promise rejects, or it resolves
    // with an empty module.
    auto cannotCreate = [weak, link, result] {
        auto self = weak.lock();
        if (!self) return;
        const std::string message = "Cannot create module of type <b>" + ImplementationShortName(link) +
                                    "</b> that implements <b>" + InterfaceShortName(link) + "</ b >.";
        self->logger->Log(message);
        result->Reject(platform::MakeError<platform::EntryPointNotFoundException>(message));
    };
    made->Done([weak, link, result, cannotCreate](const std::shared_ptr<IModule>& module) {
            auto self = weak.lock();
            if (!self) return;
            if (!module) {
                cannotCreate();
                return;
            }
            self->SetUpNewModule(link, module, result);
        })
        .Catch([cannotCreate](const std::exception_ptr&) { cannotCreate(); });
    return result;
}

// Gives the module its App, then collects one wait per dependency and calls InitNewModule when all
// are settled. A dependency that fails is logged and its wait still resolves, so the module starts
// without it.
void App::SetUpNewModule(const ModuleLink& link, const std::shared_ptr<IModule>& module, const CreationPromise& result) {
    ModuleDependencies dependencies;
    try {
        // SetUp comes before GetDependencies, so a module can use the App while it works out what
        // it depends on.
        module->SetUp(this);
        dependencies = module->GetDependencies();
    } catch (...) {
        FailInit(link, std::current_exception(), result);
        return;
    }

    std::weak_ptr<App> weak = weak_from_this();
    std::vector<IPromisePtr<>> waits;
    const std::string thisInterface = InterfaceShortName(link);
    // Read one at a time inside a try: an entry that throws is logged and skipped while the others
    // are still waited for.
    for (size_t i = 0; i < dependencies.Count(); ++i) {
        std::optional<ModuleLink> dependency;
        try {
            dependency = dependencies.At(i);
        } catch (...) {
            logger->LogException(std::current_exception());
            continue;
        }
        if (!dependency) continue;
        const ModuleLink d = *dependency;
        if (debugMode)
            logger->Log("Trying to resolve dependency: <b>" + InterfaceShortName(d) + "</b> for <b>" + thisInterface + "</b>");
        auto wait = Promise<>::Create();
        waits.push_back(wait);
        auto cannotResolve = [weak, d, link, wait](const std::exception_ptr& e) {
            if (auto self = weak.lock()) {
                self->logger->LogException(e);
                self->logger->LogError(platform::Format("Cannot resolve dependency {0} for module {1}", d.ToString(), link.ToString()));
            }
            wait->Resolve();
        };
        ModulePromise created;
        // Suppose A needs B and B needs A. A's set-up records the edge A to B and creates B; B
        // then finds A already requested, WaitsFor(A, B) is true, and B starts without A. That
        // lets B finish, and A after it.
        if (IsCreated(d, &created)) {
            // A dependency still being created that waits (itself or through others) for this module:
            // waiting for it would never end, so go on without it.
            if (d == link || WaitsFor(d, link)) {
                logger->LogError("Circular dependency detected: " + ImplementationShortName(d) + " and " +
                                 ImplementationShortName(link) + " depend on each other");
                wait->Resolve();
                continue;
            }
            // Each edge says that the first module waits for the second. It is recorded only after
            // the cycle test, so a wait that would close a circle never enters the list.
            resolvingWaits.emplace_back(link, d);
            created
                ->Done([weak, d, link, wait](const std::shared_ptr<IModule>& dependencyModule) {
                    auto self = weak.lock();
                    if (!self) return;
                    // Catches a pair that name each other when the dependency had already
                    // finished, which WaitsFor cannot see because finished modules have no edges
                    // left. It is only reported; the wait resolves as usual.
                    for (const std::optional<ModuleLink>& back : dependencyModule->GetDependencies()) {
                        if (back && *back == link) {
                            self->logger->LogError("Circular dependency detected: " + ImplementationShortName(d) + " and " +
                                                   ImplementationShortName(link) + " depend on each other");
                            wait->Resolve();
                            return;
                        }
                    }
                    // Waits on the dependency's own Init promise too, and treats its failure like
                    // success so that this module is not held up.
                    dependencyModule->Init()->Done([wait] { wait->Resolve(); }).Catch([wait](const std::exception_ptr&) {
                        wait->Resolve();
                    });
                })
                .Catch(cannotResolve);
        } else {
            // Recorded before CreateModule, since the dependency may be set up during that call
            // and must be able to see that this module waits for it.
            resolvingWaits.emplace_back(link, d);
            CreateModule(d)->Done([wait](const std::shared_ptr<IModule>&) { wait->Resolve(); }).Catch(cannotResolve);
        }
    }

    WhenAllSettled(waits, [weak, link, module, result] {
        auto self = weak.lock();
        if (!self) return;
        // This module waits for nothing any more. Edges left behind would make later cycle tests
        // report circles that no longer exist.
        auto& edges = self->resolvingWaits;
        edges.erase(std::remove_if(edges.begin(), edges.end(), [&](const auto& edge) { return edge.first == link; }),
                    edges.end());
        self->InitNewModule(link, module, result);
    });
}

// Follows the recorded waits from one module and tells whether they lead to the other. With edges
// A to B and B to C, WaitsFor(A, C) visits A, pushes B, then finds C and returns true. Equal
// arguments are not treated as a match, so the caller tests that case itself.
bool App::WaitsFor(const ModuleLink& from, const ModuleLink& to) const {
    std::vector<ModuleLink> pending{from};
    std::vector<ModuleLink> seen;
    while (!pending.empty()) {
        ModuleLink at = pending.back();
        pending.pop_back();
        // Two paths may lead to the same module; each is expanded once, which also guarantees that
        // the search ends.
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
        seen.push_back(at);
        for (const auto& [waiter, dependency] : resolvingWaits) {
            if (!(waiter == at)) continue;
            if (dependency == to) return true;
            pending.push_back(dependency);
        }
    }
    return false;
}

// Runs the module's Init after its dependencies have settled. Success leads to MarkReady; a
// failure first gives the module a chance to recover through HandleReInitialization.
void App::InitNewModule(const ModuleLink& link, const std::shared_ptr<IModule>& module, const CreationPromise& result) {
    if (debugMode) logger->Log(platform::Format("Trying to initialize {0}", ModuleText(*module)));
    IPromisePtr<> init;
    try {
        init = module->Init();
        // Thrown into the handler just below, so a missing promise is reported in the same way as
        // an exception from Init.
        if (!init) throw platform::NullReferenceException("The module gave no init promise");
    } catch (...) {
        FailInit(link, std::current_exception(), result);
        return;
    }
    std::weak_ptr<App> weak = weak_from_this();
    init->Done([weak, link, module, result] {
            if (auto self = weak.lock()) self->MarkReady(link, module, result);
        })
        .Catch([weak, link, module, result](const std::exception_ptr& failure) {
            auto self = weak.lock();
            if (!self) return;
            std::shared_ptr<Signal<ReInitializationResult>> answer;
            try {
                answer = module->HandleReInitialization();
            } catch (...) {
                self->logger->LogException(std::current_exception());
            }
            // No answer object, or an exception while asking for it, means that no recovery is
            // offered, so the original failure is final.
            if (!answer) {
                self->FailInit(link, failure, result);
                return;
            }
            // The signal may fire several times. Failed is ignored and the wait goes on; the first
            // other outcome sets this flag and decides, and anything after it is dropped.
            auto settled = std::make_shared<bool>(false);
            answer->Subscribe([weak, link, module, result, failure, settled](ReInitializationResult outcome) {
                if (*settled || outcome == ReInitializationResult::Failed) return;
                auto app = weak.lock();
                if (!app) return;
                *settled = true;
                if (outcome == ReInitializationResult::Success)
                    app->MarkReady(link, module, result);
                else
                    app->FailInit(link, failure, result);
            });
        });
}

// Makes the module visible to lookups and resolves its creation promise. The entry is added before
// Resolve, so callbacks of that promise can already find the module. A link that is already listed
// is neither added nor resolved again.
void App::MarkReady(const ModuleLink& link, const std::shared_ptr<IModule>& module, const CreationPromise& result) {
    const bool known = std::any_of(readyModules.begin(), readyModules.end(),
                                   [&](const auto& entry) { return entry.first == link; });
    if (!known) {
        readyModules.emplace_back(link, module);
        result->ReportProgress(1.0f);
        result->Resolve(module);
    }
    if (debugMode) logger->Log(platform::Format("{0} initialized", ModuleText(*module)));
}

// Ends a creation with the given failure. The module never enters readyModules, but its entry in
// createdModules stays.
void App::FailInit(const ModuleLink& link, const std::exception_ptr& failure, const CreationPromise& result) {
    logger->LogException(failure);
    logger->LogError(platform::Format("Cannot init module {0}", link.ToString()));
    result->Reject(failure);
}

// Runs the actions that WaitForModuleOf stored for this interface. The list is moved out and
// erased first, so an action may register new waits without disturbing the loop.
void App::DrainWaitingActions(std::type_index type, const std::shared_ptr<IModule>& module) {
    auto found = waitingForModuleActions.find(type);
    if (found == waitingForModuleActions.end()) return;
    std::vector<ModuleAction> actions = std::move(found->second);
    waitingForModuleActions.erase(found);
    for (auto& action : actions) {
        // An action that throws costs only an error line with its message; the next one still
        // runs.
        try {
            if (action) action(module);
        } catch (...) {
            platform::Log::Error(ErrorMessage(std::current_exception()));
        }
    }
}

// Adds a module that the caller has already made: no factory is asked and its dependencies are not
// read. With recordCreated false, IsCreated does not know the module, though it still becomes
// ready.
ModulePromise App::AddCoreModule(const std::shared_ptr<IModule>& module, std::type_index implementation,
                                 std::type_index interface, bool recordCreated) {
    CreationPromise result = Promise<std::shared_ptr<IModule>>::Create();
    const ModuleLink link = ModuleLink::Create(Registry().Find(implementation), Registry().Find(interface), nullptr, nullptr);
    module->SetUp(this);
    if (recordCreated) createdModules[link] = result;
    std::weak_ptr<App> weak = weak_from_this();
    module->Init()->Done([weak, link, module, result] {
        auto self = weak.lock();
        if (!self) return;
        if (std::none_of(self->readyModules.begin(), self->readyModules.end(),
                         [&](const auto& entry) { return entry.first == link; }))
            self->readyModules.emplace_back(link, module);
        result->Resolve(module);
    });
    return result;
}

// ---------------------------------------------------------------- lookups

std::optional<ModuleLink> App::FindLink(std::type_index type) const {
    if (!moduleFactory) return std::nullopt;
    for (const ModuleLink& link : moduleFactory->GetDefinedModules(ModuleLoadType::OnDemand | ModuleLoadType::OnInitialize))
        if (const TypeInfo* iface = link.InterfaceType(); iface && iface->CppType() == type) return link;
    return std::nullopt;
}

// Searching by full name lets App reach the built-in services without a C++ type for each of them.
std::optional<ModuleLink> App::FindLinkByName(std::string_view fullName) const {
    if (!moduleFactory) return std::nullopt;
    for (const ModuleLink& link : moduleFactory->GetDefinedModules(ModuleLoadType::OnDemand | ModuleLoadType::OnInitialize))
        if (const TypeInfo* iface = link.InterfaceType(); iface && iface->FullName() == fullName) return link;
    return std::nullopt;
}

std::optional<ModuleLink> App::GetModuleLink(std::type_index type) {
    std::optional<ModuleLink> link = FindLink(type);
    // The logger is set in Init, so a lookup made before that gives no link and stays silent.
    if (!link && logger) logger->LogWarning("Module of type " + ShortTypeName(type) + " not defined!");
    return link;
}

std::optional<ModuleLink> App::GetModuleLink(const TypeInfo* type) {
    if (!type) {
        if (logger) logger->LogWarning("Module of type None not defined!");
        return std::nullopt;
    }
    return GetModuleLink(type->CppType());
}

// Null while the module is still being created and after it has failed, as only MarkReady and
// AddCoreModule add entries.
std::shared_ptr<IModule> App::GetReadyModule(const ModuleLink& moduleLink) {
    for (const auto& [link, module] : readyModules)
        if (link == moduleLink) return module;
    return nullptr;
}

std::shared_ptr<IModule> ModuleLink::FindReadyModule() const {
    App* app = App::Core();
    return app ? app->GetReadyModule(*this) : nullptr;
}

// Looks in the cache, then for a defined link, and only then tests each ready module with
// `implements`, in the order in which they became ready.
std::shared_ptr<IModule> App::FindModule(std::type_index type, ImplementsTest implements) {
    if (auto found = readyModulesDict.find(type); found != readyModulesDict.end()) return found->second;
    // An interface with a manifest is answered by the module of its own link only.
    if (std::optional<ModuleLink> link = FindLink(type)) {
        std::shared_ptr<IModule> module = GetReadyModule(*link);
        // Only hits are cached, so a module that becomes ready later is found by the next call.
        if (module) readyModulesDict[type] = module;
        return module;
    }
    if (!implements) return nullptr;
    for (const auto& [link, module] : readyModules) {
        if (module && implements(*module)) {
            readyModulesDict[type] = module;
            return module;
        }
    }
    return nullptr;
}

// Finds a service by its slot without knowing its C++ type. An out-of-range value gives null.
std::shared_ptr<IModule> App::ServiceModule(AppService service) {
    const int slot = static_cast<int>(service);
    if (slot < 0 || slot >= static_cast<int>(AppService::Count)) return nullptr;
    if (serviceCache[slot]) return serviceCache[slot];
    // Indexed by the AppService value, so the order here must match that enum: slot 2, for
    // example, reads the clock's name.
    static constexpr std::string_view names[] = {
        service_names::SaveStorage, service_names::LocalizationManager, service_names::Clock,
        service_names::NetworkManager, service_names::CoroutineManager, service_names::ViewFactory,
        service_names::Timer, service_names::WindowsManager,
    };
    const std::string_view name = names[slot];
    std::shared_ptr<IModule> module;
    if (const TypeInfo* type = Registry().Find(name)) {
        if (auto found = readyModulesDict.find(type->CppType()); found != readyModulesDict.end()) module = found->second;
    }
    if (!module) {
        if (std::optional<ModuleLink> link = FindLinkByName(name)) {
            module = GetReadyModule(*link);
        } else if (const TypeInfo* type = Registry().Find(name)) {
            // Reached only when no link defines the service. There is no C++ type to cast to here,
            // so the registry is asked whether the module's dynamic type can be assigned to the
            // named one.
            for (const auto& [readyLink, ready] : readyModules) {
                const TypeInfo* dynamicType = ready ? Registry().DynamicTypeOf(*ready) : nullptr;
                if (dynamicType && dynamicType->IsAssignableTo(*type)) {
                    module = ready;
                    break;
                }
            }
        }
        if (module)
            if (const TypeInfo* type = Registry().Find(name)) readyModulesDict[type->CppType()] = module;
    }
    // Null may be stored too, but the test at the top treats it as not cached, so the search is
    // repeated until the service is ready.
    serviceCache[slot] = module;
    return module;
}

// Runs the action now if the module is ready, otherwise keeps it under the interface type until a
// creation for that type resolves. Waiting does not request the module.
void App::WaitForModuleOf(std::type_index type, ImplementsTest implements, ModuleAction action) {
    if (std::shared_ptr<IModule> module = FindModule(type, implements)) {
        if (action) action(module);
        return;
    }
    waitingForModuleActions[type].push_back(std::move(action));
}

ModulePromise App::LoadModuleOf(std::type_index type) {
    std::optional<ModuleLink> link = GetModuleLink(type);
    if (!link) return Promise<std::shared_ptr<IModule>>::Rejected(platform::MakeError<platform::Exception>("Module not found!"));
    ModulePromise created;
    // Hands out the stored promise itself, whatever its state, so several callers share one
    // creation.
    if (IsCreated(link, &created)) return created;
    return CreateModule(link);
}

bool App::UnloadModuleOf(std::type_index type) {
    std::optional<ModuleLink> link = GetModuleLink(type);
    if (!link) return false;
    auto found = readyModulesDict.find(type);
    if (found == readyModulesDict.end()) return false;
    std::shared_ptr<IModule> module = found->second;
    if (module) module->Unload();
    readyModulesDict.erase(type);
    // Without this, LoadModuleOf would keep returning the old promise, already resolved with the
    // module just unloaded, and would never create a new one.
    createdModules.erase(*link);
    readyModules.erase(std::remove_if(readyModules.begin(), readyModules.end(),
                                      [&](const auto& entry) { return entry.first == *link; }),
                       readyModules.end());
    return true;
}

std::vector<std::shared_ptr<IModule>> App::ReadyModules() const {
    std::vector<std::shared_ptr<IModule>> modules;
    for (const auto& [link, module] : readyModules) modules.push_back(module);
    return modules;
}

// Runs the action behind a screen transition when the windows service offers one, otherwise at
// once. The returned promise resolves even if the awaited one is rejected, so callers cannot learn
// of a failure from it.
IPromisePtr<> App::MakeTransition(IPromisePtr<> promiseToWait, std::function<void()> action) {
    auto result = Promise<>::Create();
    std::shared_ptr<IModule> windows = ServiceModule(AppService::Windows);
    auto* transition = dynamic_cast<IScreenTransition*>(windows.get());
    IPromisePtr<> awaited;
    if (transition) {
        awaited = transition->MakeTransition(std::move(promiseToWait), std::move(action));
    } else {
        if (action) action();
        awaited = std::move(promiseToWait);
    }
    // With nothing to wait for, the transition counts as finished.
    if (!awaited) {
        result->Resolve();
        return result;
    }
    awaited->Done([result] { result->Resolve(); }).Catch([result](const std::exception_ptr&) { result->Resolve(); });
    return result;
}

// ---------------------------------------------------------------- unload

void App::Unload() {
    // Destroy drops the static reference, which may be the last one, so this copy keeps the object
    // alive until the method returns.
    std::shared_ptr<App> keep = shared_from_this();
    // A copy, because a module's Unload may call back into the App and change readyModules during
    // the loop.
    const auto modules = readyModules;
    for (const auto& [link, module] : modules) {
        try {
            if (module) module->Unload();
        } catch (...) {
            // A module that fails to unload is skipped.
        }
    }
    // Comes after the modules have unloaded but before Destroy clears the lists, so actions
    // waiting for Disposed still run with this App in place.
    SetState(AppState::Disposed);
    Statics().awaitingActions.clear();
    Destroy();
}

// Drops everything the App holds, without unloading modules; Unload does that first.
void App::Destroy() {
    AppStatics& s = Statics();
    s.awaitingActions.clear();
    if (s.environment.disposeAssetCache) s.environment.disposeAssetCache();
    if (s.environment.disposeAllPools) s.environment.disposeAllPools();
    // Only the current App clears the static reference and opens the gap between Apps, so
    // destroying an older one cannot remove its successor.
    if (s.core.get() == this) {
        s.core.reset();
        s.betweenApps = true;
    }
    // A settled promise cannot be used again, so the next App needs a pending one. Code that kept
    // the old promise still sees the old result.
    s.initPromise = Promise<>::Create();
    readyModules.clear();
    createdModules.clear();
    readyModulesDict.clear();
    waitingForModuleActions.clear();
}

}  // namespace vantor::core
