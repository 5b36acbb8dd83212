/*
 * Checks what Module and BehaviourModule provide to the classes derived from them. Init asks
 * GetInitPromise for a promise and runs OnInit once that resolves; SetUp stores the app and then
 * calls OnSetUp. The log methods and the config getters depend on the ModuleConfigLink given to
 * the constructor. The modules used here count their calls and take their init promise from the
 * test, which thereby decides when and how initialization ends. The last test reads the
 * dependencies declared as marks in a type registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/modules/BehaviourModule.h"
#include "kernel/modules/ModuleAttributes.h"
#include "kernel/modules/Module.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/runtime/Runtime.h"

namespace vantor::core {
namespace {

using platform::LogLevel;

// The two config classes are empty and differ only in type, which is all the tests need to ask for
// the wrong one.
class OtherConfig : public ModuleConfig {};
class DemoConfig : public ModuleConfig {};

// A config link as the asset layer will hand it over.
class FakeConfigLink : public ModuleConfigLink {
public:
    std::shared_ptr<ModuleConfig> asset;  // the loaded asset (none: not loaded)
    // When set, Load rejects with it even if an asset is present; Value does not look at it.
    std::exception_ptr loadFailure;
    bool IsEmpty() const override { return false; }
    std::shared_ptr<ModuleConfig> Value() const override { return asset; }
    std::string GetPath() const override { return "Configs/Demo"; }
    // The copy is a new link that shares the same asset object.
    std::shared_ptr<ModuleConfigLink> CopyLink() const override { return std::make_shared<FakeConfigLink>(*this); }
    IPromisePtr<std::shared_ptr<ModuleConfig>> Load() override {
        if (loadFailure) return Promise<std::shared_ptr<ModuleConfig>>::Rejected(loadFailure);
        return Promise<std::shared_ptr<ModuleConfig>>::Resolved(asset);
    }
};

// The init promise of these modules is handed in by the test.
template <typename Base>
class Recording : public Base {
public:
    using Base::Base;
    // Resolved by default, so a test that does not replace it sees OnInit run inside Init.
    IPromisePtr<> next = Promise<>::Resolved();
    bool throwInGetInitPromise = false;
    // Takes effect only through PlainModule, which returns it from EnableDebugLog.
    bool debugOverride = false;
    int getInitCalls = 0, onInitCalls = 0;
    int* onInitsSeen = nullptr;  // outlives the module: counts OnInit calls from outside
    std::vector<std::string> order;

    IPromisePtr<> GetInitPromise() override {
        // Counted before the throw, so a failed attempt shows up as a call too.
        ++getInitCalls;
        if (throwInGetInitPromise) throw platform::InvalidOperationException("init failed");
        return next;
    }
    void OnInit() override {
        ++onInitCalls;
        if (onInitsSeen) ++*onInitsSeen;
        order.push_back("OnInit");
    }
    // Records whether the app was already stored when the hook ran; the wrong order leaves "wrong"
    // in the list.
    void OnSetUp(IApp* owner) override { order.push_back(this->GetApp() == owner ? "OnSetUp after store" : "wrong"); }
};

class PlainModule : public Recording<Module> {
public:
    using Recording<Module>::Recording;
    // The answer used when the module has no config; a config's own flag goes before it.
    bool EnableDebugLog() const override { return debugOverride; }
};

class ModuleBaseTest : public ::testing::Test {
protected:
    platform::ScopedLogCapture log;
};

TEST_F(ModuleBaseTest, InitIsIdempotentAndRunsOnInitOnceOnSuccess) {
    PlainModule module;
    auto first = module.Init();
    EXPECT_EQ(module.onInitCalls, 1);  // a resolved init promise runs OnInit inside Init
    auto second = module.Init();
    // The same promise object comes back, so callers may call Init again just to wait for it.
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(module.getInitCalls, 1);
    EXPECT_EQ(module.onInitCalls, 1);
    EXPECT_TRUE(module.Initialized());
}

TEST_F(ModuleBaseTest, OnInitWaitsForThePromiseAndNeverRunsOnFailure) {
    PlainModule later;
    auto pending = Promise<>::Create();
    later.next = pending;
    later.Init();
    EXPECT_EQ(later.onInitCalls, 0);
    EXPECT_FALSE(later.Initialized());
    pending->Resolve();
    EXPECT_EQ(later.onInitCalls, 1);

    PlainModule failing;
    // The promise is already rejected when Init sees it, and OnInit still must not run.
    failing.next = Promise<>::Rejected(platform::MakeError<platform::TimeoutException>("slow"));
    failing.Init();
    EXPECT_EQ(failing.onInitCalls, 0);
    EXPECT_FALSE(failing.Initialized());
}

// Module::Init catches what GetInitPromise throws, logs it and returns a rejected promise, so
// callers have one way to learn of a failure.
TEST_F(ModuleBaseTest, AThrowingInitPromiseBecomesTheInitsFailure) {
    PlainModule module;
    module.throwInGetInitPromise = true;
    auto promise = module.Init();
    ASSERT_NE(promise, nullptr);
    EXPECT_EQ(promise->CurrentState(), PromiseState::Rejected);
    EXPECT_EQ(log->Messages(LogLevel::Exception), std::vector<std::string>{"InvalidOperationException: init failed"});
    std::exception_ptr failure;
    promise->Catch([&](const std::exception_ptr& e) { failure = e; });
    EXPECT_EQ(platform::MessageOf(failure), "init failed");
    // The failure is kept: a second Init hands back the same rejected promise and does not try
    // again, so getInitCalls stays at 1.
    EXPECT_EQ(module.Init().get(), promise.get());
    EXPECT_EQ(module.getInitCalls, 1);
    EXPECT_EQ(module.onInitCalls, 0);
}

// Both modules wait for the same promise, but one is destroyed before it resolves. The count lives
// outside them because the destroyed module's own counter can no longer be read.
TEST_F(ModuleBaseTest, OnInitDoesNotReachAModuleThatIsGone) {
    auto pending = Promise<>::Create();
    int onInitsSeen = 0;
    PlainModule living;
    living.next = pending;
    living.onInitsSeen = &onInitsSeen;
    living.Init();
    {
        PlainModule gone;
        gone.next = pending;
        gone.onInitsSeen = &onInitsSeen;
        gone.Init();
    }
    pending->Resolve();  // reaches the living module only
    // A count of 2 would mean that OnInit had run on the destroyed module.
    EXPECT_EQ(onInitsSeen, 1);
    EXPECT_EQ(living.onInitCalls, 1);
    EXPECT_TRUE(living.Initialized());
}

TEST_F(ModuleBaseTest, SetUpStoresTheAppBeforeOnSetUp) {
    PlainModule module;
    // Good only for comparing addresses; nothing may call through this pointer.
    auto* app = reinterpret_cast<IApp*>(&module);  // any address stands for the App here
    module.SetUp(app);
    EXPECT_EQ(module.GetApp(), app);
    EXPECT_EQ(module.order, std::vector<std::string>{"OnSetUp after store"});
}

TEST_F(ModuleBaseTest, ReInitializationIsAnsweredWithAFiredNone) {
    PlainModule module;
    auto signal = module.HandleReInitialization();
    // Starts as Success so that None can only come from the callback. The subscription is made
    // after the signal fired and is still answered at once.
    ReInitializationResult heard = ReInitializationResult::Success;
    signal->Subscribe([&](const ReInitializationResult& r) { heard = r; });
    EXPECT_EQ(heard, ReInitializationResult::None);
}

// The config's flag decides when there is a config, and EnableDebugLog only when there is none. In
// the first case the flag is off and the override on, and nothing is logged.
TEST_F(ModuleBaseTest, LoggingFollowsTheConfigElseTheOverride) {
    struct Case {
        const char* name;
        bool hasConfig;
        bool configFlag;
        bool override_;
        bool shown;
    };
    const Case cases[] = {
        {"config off beats override on", true, false, true, false},
        {"config on", true, true, false, true},
        {"no config, override on", false, false, true, true},
        {"no config, default", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        auto link = std::make_shared<FakeConfigLink>();
        link->asset = std::make_shared<DemoConfig>();
        link->asset->enableDebugLog = c.configFlag;
        PlainModule module = c.hasConfig ? PlainModule(link) : PlainModule();
        module.debugOverride = c.override_;
        module.Log("info");
        module.LogWarning("warn");
        module.LogError("error");
        // All three methods obey the same switch, warnings and errors included, so a silent module
        // logs 0 entries and not just fewer.
        EXPECT_EQ(log->Entries().size(), c.shown ? 3u : 0u);
        if (c.shown) {
            EXPECT_EQ(log->Messages(), (std::vector<std::string>{"info", "warn", "error"}));
        }
    }
}

TEST_F(ModuleBaseTest, SynchronousConfigAnswersOnlyALoadedAssetOfTheAskedType) {
    auto link = std::make_shared<FakeConfigLink>();
    PlainModule module(link);
    // The link is there but holds no asset yet; the synchronous getter does not start a load.
    EXPECT_EQ(module.GetModuleConfig<DemoConfig>(), nullptr);  // not loaded
    link->asset = std::make_shared<DemoConfig>();
    EXPECT_EQ(module.GetModuleConfig<DemoConfig>(), link->asset);
    // An asset of another config class gives null, not an exception.
    EXPECT_EQ(module.GetModuleConfig<OtherConfig>(), nullptr);
    PlainModule without;
    EXPECT_EQ(without.GetModuleConfig<DemoConfig>(), nullptr);
}

TEST_F(ModuleBaseTest, AsynchronousConfig) {
    PlainModule without;
    std::exception_ptr failure;
    // Having no link at all is a rejection here, while the synchronous getter answers null for it.
    without.GetModuleConfigAsync<DemoConfig>()->Catch([&](const std::exception_ptr& e) { failure = e; });
    EXPECT_EQ(platform::KindOf(failure), platform::ErrorKind::KeyNotFound);
    EXPECT_EQ(platform::MessageOf(failure), "Module config not found");

    auto link = std::make_shared<FakeConfigLink>();
    link->asset = std::make_shared<DemoConfig>();
    PlainModule module(link);
    std::shared_ptr<DemoConfig> demo;
    module.GetModuleConfigAsync<DemoConfig>()->Done([&](const std::shared_ptr<DemoConfig>& c) { demo = c; });
    EXPECT_EQ(demo, link->asset);
    auto other = module.GetModuleConfigAsync<OtherConfig>();
    // A wrong type is not a failure: the promise resolves, with null. The state is checked first,
    // since the expectation inside Done counts only if the callback runs.
    EXPECT_EQ(other->CurrentState(), PromiseState::Resolved);
    other->Done([&](const std::shared_ptr<OtherConfig>& c) { EXPECT_EQ(c, nullptr); });

    link->loadFailure = platform::MakeError<platform::NotFoundException>("no such asset");
    failure = nullptr;
    module.GetModuleConfigAsync<DemoConfig>()->Catch([&](const std::exception_ptr& e) { failure = e; });
    // Comparing exception_ptr values compares the exception object, so the load failure must be
    // passed on as it is and not wrapped in a new one.
    EXPECT_EQ(failure, link->loadFailure);
}

class SceneModule : public Recording<BehaviourModule> {};

TEST_F(ModuleBaseTest, BehaviourModuleLivesOnASceneObjectAndUnloadDestroysIt) {
    platform::Runtime runtime;
    auto* object = platform::GameObject::Create("SceneModule");
    auto* module = object->AddComponent<SceneModule>();
    // Tests false once the object is destroyed, where the raw pointer would dangle.
    platform::Ref<platform::GameObject> handle(object);
    module->Init();
    EXPECT_EQ(module->onInitCalls, 1);
    module->Unload();
    // The handle is checked only after a frame step, so a destruction put off until then counts as
    // well.
    runtime.Step(1 / 60.0f);
    EXPECT_FALSE(handle);

    // Its init is not guarded: the exception reaches the caller.
    auto* other = platform::GameObject::Create("Other")->AddComponent<SceneModule>();
    other->throwInGetInitPromise = true;
    EXPECT_THROW(other->Init(), platform::InvalidOperationException);
}

// These interfaces are empty because only their type_index is compared; no module implements them.
struct ITimerLike : virtual IModule {};
struct IStorageLike : virtual IModule {};
struct IWalletLike : virtual IModule {};
struct Declaring : Module {
    static constexpr std::string_view kTypeName = "Game.Declaring";
    static constexpr std::string_view kModuleName = "Game";
};
// Gets no marks of its own when registered, so its dependencies can only come from Declaring.
struct Inheriting : Declaring {
    static constexpr std::string_view kTypeName = "Game.Inheriting";
    static constexpr std::string_view kModuleName = "Game";
};
struct Silent : Module {
    static constexpr std::string_view kTypeName = "Game.Silent";
    static constexpr std::string_view kModuleName = "Game";
};

TEST(ModuleMarksTest, DeclaredDependenciesInTheirListedOrder) {
    platform::reflect::TypeRegistry registry;
    // NoFactory, since the test reads type entries only and makes no instance. The order
    // ITimerLike, IStorageLike given to Of is the order expected back.
    registry.Register<Declaring>()
        .NoFactory()
        .Mark(DependsOnModules::Key, DependsOnModules::Of<ITimerLike, IStorageLike>())
        .Mark(UsesModule::Key, UsesModule::Of<IWalletLike>());
    registry.Register<Inheriting>().Base<Declaring>().NoFactory();
    registry.Register<Silent>().NoFactory();

    const std::vector<std::type_index> expected{typeid(ITimerLike), typeid(IStorageLike)};
    EXPECT_EQ(Module::GetDependenciesForType(registry.Find<Declaring>()), expected);
    EXPECT_EQ(Module::GetDependenciesForType(registry.Find<Inheriting>()), expected);
    // Modules marked as used are kept apart: IWalletLike appears here and not among the
    // dependencies above.
    EXPECT_EQ(Module::GetOtherUsedModules(registry.Find<Declaring>()),
              std::vector<std::type_index>{typeid(IWalletLike)});
    EXPECT_TRUE(Module::GetDependenciesForType(registry.Find<Silent>()).empty());
    // An unknown type is given as null and has no dependencies, so callers can pass a lookup
    // result straight on.
    EXPECT_TRUE(Module::GetDependenciesForType(nullptr).empty());
}

}  // namespace
}  // namespace vantor::core
