#pragma once
// A headless App: a runtime stepped at 1/60 s, test module classes registered in the default type
// registry, manifests handed to a module factory whose "Module" preload completes on the next
// frame (or at once), a capturing App logger and a capturing engine log.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/modules/KernelTypes.h"
#include "kernel/modules/Module.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/ModuleFactory.h"
#include "kernel/modules/ModuleManifest.h"
#include "kernel/modules/RuntimeModuleFactory.h"
#include "kernel/app/App.h"
#include "kernel/app/AppBoot.h"
#include "kernel/app/AppTypes.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Runtime.h"

namespace apptest {

using namespace vantor::core;

inline constexpr float kFrame = 1.0f / 60.0f;

struct LoggedLine {
    std::string level;
    std::string text;
    bool operator==(const LoggedLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const LoggedLine& l) { return os << l.level << ": " << l.text; }

class CapturingLogger : public ILogger {
public:
    std::vector<LoggedLine> lines;
    void Log(std::string_view m) override { lines.push_back({"info", std::string(m)}); }
    void LogError(std::string_view m) override { lines.push_back({"error", std::string(m)}); }
    void LogWarning(std::string_view m) override { lines.push_back({"warning", std::string(m)}); }
    void LogException(const std::exception_ptr& e) override { lines.push_back({"exception", platform::Describe(e)}); }
    size_t Count(const std::string& level, const std::string& text) const {
        size_t n = 0;
        for (const auto& l : lines)
            if (l.level == level && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

// A process-wide record of what happened, in order.
inline std::vector<std::string>& Record() {
    static std::vector<std::string> record;
    return record;
}

// A test module interface `Name` in the test module `Module` (its type name is "<Module>.<Name>").
#define APPTEST_INTERFACE_IN(Module, Name)                                 \
    class Name : public virtual IModule {                                  \
    public:                                                                \
        static constexpr std::string_view kTypeName = Module "." #Name;    \
        static constexpr std::string_view kModuleName = Module;            \
    };

// The seven built-in services, as plain test modules under the service names (the timer, routine
// manager and clock are the kernel's own).
#define APPTEST_SERVICE(Iface, Impl, Name)                                                 \
    class Iface : public virtual IModule {                                                 \
    public:                                                                                \
        static constexpr std::string_view kTypeName = Name;                                \
        static constexpr std::string_view kModuleName = "Vantor.Core";                     \
    };                                                                                     \
    class Impl : public Module, public Iface {                                             \
    public:                                                                                \
        static constexpr std::string_view kTypeName = "Game.Tests." #Impl;                \
        static constexpr std::string_view kModuleName = "Game.Tests";                      \
    };
APPTEST_SERVICE(INetService, NetService, "Vantor.Core.INetworkManager")
APPTEST_SERVICE(ILocalService, LocalService, "Vantor.Core.ILocalizationManager")
#undef APPTEST_SERVICE

// A view factory whose views the test makes: `make` answers the stage of a path.
class IViewsService : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.IViewFactory";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};
class ViewsService : public Module, public IViewsService {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.ViewsService";
    static constexpr std::string_view kModuleName = "Game.Tests";
    std::function<IPromisePtr<void*>(const std::string& path)> make;
    std::vector<std::string> created;
    template <typename T, typename L>
    IPromisePtr<T*> CreateAsync(const std::shared_ptr<L>& link) {
        created.push_back(link->GetPath());
        auto result = Promise<T*>::Create();
        make(link->GetPath())
            ->Done([result](void* view) { result->Resolve(static_cast<T*>(view)); })
            .Catch([result](const std::exception_ptr& e) { result->Reject(e); });
        return result;
    }
};

// A save storage with the operations stateful modules use: records by full type name, a producer
// per type read at every write, and a reload from a held copy.
class IStorageService : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Vantor.Core.ISaveStorage";
    static constexpr std::string_view kModuleName = "Vantor.Core";
};
class StorageService : public Module, public IStorageService {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.StorageService";
    static constexpr std::string_view kModuleName = "Game.Tests";

    // What a write stored (and a reload reads): full type name -> record.
    std::map<std::string, std::shared_ptr<void>> written;
    std::map<std::string, std::shared_ptr<void>> held;

    template <typename T>
    std::shared_ptr<T> LoadOrCreateNew(const std::function<std::shared_ptr<T>()>& defaultValue = nullptr) {
        auto found = held.find(std::string(platform::reflect::TypeNameOf<T>));
        if (found != held.end() && found->second) return std::static_pointer_cast<T>(found->second);
        return defaultValue ? defaultValue() : std::make_shared<T>();
    }
    // Linked records: keyed by the link's path and the type.
    template <typename T, typename L>
    std::shared_ptr<T> LoadOrCreateNew(const L& link, const std::function<std::shared_ptr<T>()>& defaultValue) {
        auto found = held.find(link.GetPath() + "|" + std::string(platform::reflect::TypeNameOf<T>));
        if (found != held.end() && found->second) return std::static_pointer_cast<T>(found->second);
        return defaultValue ? defaultValue() : std::make_shared<T>();
    }
    template <typename T, typename L>
    platform::SubscriptionToken RegisterState(std::function<std::shared_ptr<T>()> state, const L& link) {
        const std::string key = link.GetPath() + "|" + std::string(platform::reflect::TypeNameOf<T>);
        return beforeSave.Subscribe([this, key, state] {
            if (auto record = state()) held[key] = record;
            else held.erase(key);
        });
    }
    platform::SubscriptionToken AddOnBeforeSave(std::function<void()> handler) { return beforeSave.Subscribe(std::move(handler)); }
    template <typename T>
    platform::SubscriptionToken RegisterState(std::function<std::shared_ptr<T>()> state) {
        const std::string key(platform::reflect::TypeNameOf<T>);
        return beforeSave.Subscribe([this, key, state] {
            if (auto record = state()) held[key] = record;
            else held.erase(key);  // saving nothing drops the entry
        });
    }
    platform::SubscriptionToken AddOnAfterLoad(std::function<void()> handler) { return afterLoad.Subscribe(std::move(handler)); }
    bool RemoveOnBeforeSave(platform::SubscriptionToken token) { return beforeSave.Unsubscribe(token); }
    bool RemoveOnAfterLoad(platform::SubscriptionToken token) { return afterLoad.Unsubscribe(token); }
    void Write() {
        beforeSave.Raise();
        written = held;
    }
    // Reads back what the last write stored (or the given records).
    void Reload(std::map<std::string, std::shared_ptr<void>> records) {
        held = std::move(records);
        afterLoad.Raise();
    }

private:
    platform::Event<> beforeSave, afterLoad;
};

// A module class whose life cycle the test steers: `init` is what GetInitPromise gives.
template <typename Iface>
class TestModule : public Module, public Iface {
public:
    IPromisePtr<> init = Promise<>::Resolved();
    std::function<void()> onSetUp, onInit, onUnload;
    IPromisePtr<> GetInitPromise() override { return init; }
    void OnSetUp(IApp*) override {
        if (onSetUp) onSetUp();
    }
    void OnInit() override {
        if (onInit) onInit();
    }
    void Unload() override {
        if (onUnload) onUnload();
    }
};

class BootForTests : public AppBoot {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.BootForTests";
    static constexpr std::string_view kModuleName = "Game.Tests";
    bool readyToRestart = true;
    int willBoot = 0;
    std::vector<std::string> relays;
    void OnAppWillBoot() override { ++willBoot; }
    void OnAppInitialized() override { Record().push_back("hook:" + ToString(App::State())); }
    void OnAppPaused() override { relays.push_back("hook:paused"); }
    void OnAppResumed() override { relays.push_back("hook:resumed"); }
    void OnAppFocusChanged(bool f) override { relays.push_back(std::string("hook(") + (f ? "true" : "false") + ")"); }
    bool IsReadyToRestart() override { return readyToRestart; }
    std::shared_ptr<ILogger> testLogger;
    std::shared_ptr<ILogger> GetLogger() override { return testLogger ? testLogger : AppBoot::GetLogger(); }
    using AppBoot::OnApplicationFocus;
    using AppBoot::OnApplicationPause;
    using AppBoot::OnApplicationQuit;
};

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;

    // A manifest for link (Impl, Iface) with the given load type.
    template <typename Iface, typename Impl>
    std::shared_ptr<ModuleManifest> AddManifest(bool initializeOnLoad = true) {
        auto& registry = platform::reflect::TypeRegistry::Default();
        auto manifest = std::make_shared<ModuleManifest>();
        manifest->module = ModuleLink::Create(registry.Find<Impl>(), registry.Find<Iface>(), nullptr, nullptr);
        manifest->options.initializeOnLoad = initializeOnLoad;
        manifests.push_back(manifest);
        return manifest;
    }
    template <typename Iface, typename Impl>
    static ModuleLink LinkOf() {
        auto& registry = platform::reflect::TypeRegistry::Default();
        return ModuleLink::Create(registry.Find<Impl>(), registry.Find<Iface>(), nullptr, nullptr);
    }
    void AddBuiltIns();
    std::shared_ptr<ModuleFactory> MakeFactory();
    // App.Create with the fixture's logger and a new factory.
    IPromisePtr<> CreateApp(bool debug = false, IBoot* boot = nullptr);
    // A boot component on a new object; it boots at the next frame.
    BootForTests* AddBoot();
    void Step(int frames = 1) { runtime.StepFrames(frames, kFrame); }
    // Steps until the App reached ModulesInitialized (at most `limit` frames).
    bool StepUntilInitialized(int limit = 20);

    platform::ScopedLogCapture engineLog;
    platform::Runtime runtime;
    std::shared_ptr<CapturingLogger> logger = std::make_shared<CapturingLogger>();
    std::vector<std::shared_ptr<ModuleManifest>> manifests;
    // The "Module" preload answers at once instead of in the next frame.
    bool synchronousAssets = false;
    std::function<IPromisePtr<AppEnvironment::AssetList>(const std::string&)> prewarm;
    // How often the factory was asked to make each link.
    std::vector<std::string> factoryCalls;
    int factoryInits = 0;
};

}  // namespace apptest
