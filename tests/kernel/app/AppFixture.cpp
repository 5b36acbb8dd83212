/*
 * Gives each test a clean static App and feeds it from the test's own manifest list. The
 * constructor installs the environment hooks; a factory from MakeFactory preloads through them and
 * counts what it is asked for. An App starts directly through CreateApp or through a boot
 * component, and then advances only as frames are stepped.
 */
#include "AppFixture.h"

#include "kernel/time/Clock.h"
#include "kernel/timer/CoroutineManager.h"
#include "kernel/timer/CoroutineTimer.h"
#include "platform/core/GameObject.h"

namespace apptest {

namespace {

template <typename Iface, typename Impl>
void RegisterServiceTypes(platform::reflect::TypeRegistry& registry) {
    // Interface and class are registered together, so finding the class means both are there from
    // an earlier test.
    if (registry.IsRegistered<Impl>()) return;
    registry.Register<Iface>().template Interface<IModule>();
    registry.Register<Impl>().template Base<Module>().template Interface<Iface>();
}

void RegisterFixtureTypes() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    RegisterKernelTypes(registry);
    RegisterAppTypes(registry);
    RegisterServiceTypes<IStorageService, StorageService>(registry);
    RegisterServiceTypes<IViewsService, ViewsService>(registry);
    RegisterServiceTypes<INetService, NetService>(registry);
    RegisterServiceTypes<ILocalService, LocalService>(registry);
}

// Answers on the next frame, as the asset system does.
template <typename T>
IPromisePtr<T> NextFrame(T value) {
    auto promise = Promise<T>::Create();
    auto* runtime = platform::Runtime::Current();
    // The callback needs its own token, which exists only once AddFrameCallback has returned, so
    // both share a slot that is filled afterwards. Removing itself makes the callback run for one
    // frame only.
    auto token = std::make_shared<platform::CallbackToken>(0);
    *token = runtime->AddFrameCallback([promise, value, token] {
        platform::Runtime::Current()->RemoveCallback(*token);
        promise->Resolve(value);
    });
    return promise;
}

}  // namespace

AppFixture::AppFixture() {
    RegisterFixtureTypes();
    App::ResetStaticStateForTests();
    App::Environment() = AppEnvironment{};
    App::Environment().preloadAll = [this](const std::string& label) -> IPromisePtr<AppEnvironment::AssetList> {
        if (label == "Prewarm") {
            if (prewarm) return prewarm(label);
            return Promise<AppEnvironment::AssetList>::Resolved({});
        }
        // The list is copied when the preload is asked for; a manifest added later reaches only a
        // later preload.
        AppEnvironment::AssetList assets(manifests.begin(), manifests.end());
        if (synchronousAssets) return Promise<AppEnvironment::AssetList>::Resolved(assets);
        return NextFrame(assets);
    };
    App::Environment().loadBootConfig = [] {
        return Promise<std::shared_ptr<BootConfig>>::Resolved(std::make_shared<BootConfig>());
    };
    Record().clear();
}

AppFixture::~AppFixture() {
    // Unloading comes first, while the environment, the runtime and the logger are still in place.
    if (std::shared_ptr<App> app = App::CoreShared()) app->Unload();
    App::ResetStaticStateForTests();
    // The installed hook captures this fixture, so it must be gone before the fixture is.
    App::Environment() = AppEnvironment{};
}

void AppFixture::AddBuiltIns() {
    AddManifest<IStorageService, StorageService>();
    AddManifest<ITimer, CoroutineTimer>();
    AddManifest<ICoroutineManager, CoroutineManager>();
    AddManifest<IClock, Clock>();
    AddManifest<IViewsService, ViewsService>();
    AddManifest<INetService, NetService>();
    AddManifest<ILocalService, LocalService>();
}

std::shared_ptr<ModuleFactory> AppFixture::MakeFactory() {
    return std::make_shared<ModuleFactory>(
        [this](const std::string& label) {
            ++factoryInits;
            return App::Environment().preloadAll(label);
        },
        [this](const ModuleLink& link) {
            // Noted before the creation, so an attempt that fails is listed too.
            factoryCalls.push_back(link.ToString());
            return CreateModuleObject(link, link.InterfaceType());
        });
}

IPromisePtr<> AppFixture::CreateApp(bool debug, IBoot* boot) { return App::Create(boot, logger, MakeFactory(), debug); }

BootForTests* AppFixture::AddBoot() {
    auto* object = platform::GameObject::Create("Boot");
    auto* boot = object->AddComponent<BootForTests>();
    // Set before any frame is stepped, because the component boots at the next one.
    boot->moduleFactoryMaker = [this] { return MakeFactory(); };
    boot->testLogger = logger;
    return boot;
}

bool AppFixture::StepUntilInitialized(int limit) {
    // The state is tested before each step, so an App that is already initialised costs no frame.
    for (int i = 0; i < limit && App::State() != AppState::ModulesInitialized; ++i) Step();
    return App::State() == AppState::ModulesInitialized;
}

}  // namespace apptest
