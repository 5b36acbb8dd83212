/*
 * Boots the app through a fixture and checks in what order its states, queued actions, modules and
 * boot notifications appear, and what happens when a part is missing, fails or answers late. Small
 * feature modules write lines to the shared Record() from their own hooks, so one vector shows
 * modules and callbacks in a single sequence. Manifests are changed before the app is created, and
 * the test then steps the app until it is initialised. The fixture's constructor enters the module
 * types in the process-wide type registry.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"

namespace apptest {
namespace {

// IModule is a virtual base here and in the interfaces below, so an implementation holds one
// shared IModule subobject for all the bases that bring it in virtually.
class IFeatureA : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IFeatureA";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IFeatureB : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IFeatureB";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IFeatureC : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IFeatureC";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IFeatureD : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IFeatureD";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IBroken : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IBroken";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class IFails : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.IFails";
    static constexpr std::string_view kModuleName = "Game.Tests";
};
class ISlow : public virtual IModule {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.ISlow";
    static constexpr std::string_view kModuleName = "Game.Tests";
};

// Writes from OnInit, while FeatureB, FeatureC and FeatureD write from OnSetUp. The record thus
// shows when A is initialised but when the others are created.
class FeatureA : public Module, public IFeatureA {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.FeatureA";
    static constexpr std::string_view kModuleName = "Game.Tests";
    void OnInit() override { Record().push_back("A initialised"); }
};
class FeatureB : public Module, public IFeatureB {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.FeatureB";
    static constexpr std::string_view kModuleName = "Game.Tests";
    void OnSetUp(IApp*) override { Record().push_back("B created"); }
};
class FeatureC : public Module, public IFeatureC {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.FeatureC";
    static constexpr std::string_view kModuleName = "Game.Tests";
    void OnSetUp(IApp*) override { Record().push_back("C created"); }
};
class FeatureD : public Module, public IFeatureD {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.FeatureD";
    static constexpr std::string_view kModuleName = "Game.Tests";
    void OnSetUp(IApp*) override { Record().push_back("D created"); }
};
// Throws before an object exists, so the creation itself fails. Fails, below, is the other case:
// it can be constructed, and only its init is rejected.
class Broken : public Module, public IBroken {
public:
    static constexpr std::string_view kTypeName = "Game.Broken";
    static constexpr std::string_view kModuleName = "Game";
    Broken() { throw platform::InvalidOperationException("broken constructor"); }
};
class Fails : public Module, public IFails {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Fails";
    static constexpr std::string_view kModuleName = "Game.Tests";
    IPromisePtr<> GetInitPromise() override {
        return Promise<>::Rejected(platform::MakeError<platform::InvalidOperationException>("fails at once"));
    }
};
// Its init waits for the test.
PromisePtr<>& SlowInit() {
    // The static lets the module and the test reach the same promise without a pointer to the
    // module. It outlives a single test, so the fixture's constructor stores a new pending promise
    // here each time; otherwise one that an earlier test resolved would let Slow finish at once.
    static PromisePtr<> init;
    return init;
}
class Slow : public Module, public ISlow {
public:
    static constexpr std::string_view kTypeName = "Game.Tests.Slow";
    static constexpr std::string_view kModuleName = "Game.Tests";
    IPromisePtr<> GetInitPromise() override { return SlowInit(); }
};

// An event asset link whose asset is loaded.
class LoadedEventLink : public GlobalEventLink {
public:
    // Public, so that a test can add its listener to the very object that Value() hands out.
    std::shared_ptr<GlobalEvent> asset = std::make_shared<GlobalEvent>();
    bool IsEmpty() const override { return false; }
    std::shared_ptr<GlobalEvent> Value() const override { return asset; }
    std::string GetPath() const override { return "Events/AppInitialized"; }
};

// Registers the interface before the class that names it, and ties the class to both Module and
// the interface. The default registry outlives each fixture, so later tests find the pair already
// there and return early. The check looks at Impl alone, which is enough because both halves are
// registered in the same call.
template <typename Iface, typename Impl>
void RegisterPair() {
    auto& registry = platform::reflect::TypeRegistry::Default();
    if (registry.IsRegistered<Impl>()) return;
    registry.Register<Iface>().template Interface<IModule>();
    registry.Register<Impl>().template Base<Module>().template Interface<Iface>();
}

class AppStartupTest : public AppFixture {
protected:
    AppStartupTest() {
        RegisterPair<IFeatureA, FeatureA>();
        RegisterPair<IFeatureB, FeatureB>();
        RegisterPair<IFeatureC, FeatureC>();
        RegisterPair<IFeatureD, FeatureD>();
        RegisterPair<IBroken, Broken>();
        RegisterPair<IFails, Fails>();
        RegisterPair<ISlow, Slow>();
        // Has to come before the app starts: Slow hands out whatever promise is stored here when
        // its init is asked for.
        SlowInit() = Promise<>::Create();
        AddBuiltIns();
    }
};

// The record of a whole start-up through the boot component, with the assets answering in a later
// frame and at once: the boot's notifications always come before actions queued for
// ModulesInitialized.
class StartupOrderTest : public AppStartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartupOrderTest, StatesHooksAndLoadTypesComeInOrder) {
    // Set before the boot component is added. False makes the assets answer in a later frame, true
    // at once, and the same record is expected for both.
    synchronousAssets = GetParam();
    AddManifest<IFeatureA, FeatureA>();
    AddManifest<IFeatureB, FeatureB>(false);
    // C is the module that must stay out: with these two flags it is neither created during
    // start-up nor found afterwards. "C created" is missing from the expected record, and
    // GetModule answers null.
    auto c = AddManifest<IFeatureC, FeatureC>(false);
    c->module.createAfterAppLoaded = false;
    c->options.createOnAppLoaded = true;
    AddManifest<IFeatureD, FeatureD>()->options.state = ModuleState::Disabled;

    auto& record = Record();
    // These actions are queued before the app exists. The AssetsPreloaded one queues a further
    // action for CoreModulesInitialized, which lands behind the one this loop has already queued
    // for that state, so "CMI:true" follows "state:CoreModulesInitialized".
    for (AppState state : {AppState::Loading, AppState::AssetsPreloaded, AppState::CoreModulesInitialized,
                           AppState::ModulesInitialized})
        App::WaitForState(state, [&record, state] {
            record.push_back("state:" + ToString(state));
            if (state == AppState::AssetsPreloaded)
                App::WaitForState(AppState::CoreModulesInitialized, [&record] {
                    record.push_back(std::string("CMI:") + (App::Core()->Local<ILocalService>() ? "true" : "false"));
                });
        });
    // Queued after the loop's action for the same state, so "MI" has to come after
    // "state:ModulesInitialized".
    App::WaitForState(AppState::ModulesInitialized, [&record] { record.push_back("MI"); });

    BootForTests* boot = AddBoot();
    boot->AddOnInitialized([&record] { record.push_back("event"); });
    boot->BootPromise()->Done([&record] { record.push_back("boot promise"); });
    auto eventLink = std::make_shared<LoadedEventLink>();
    int key = 0;
    eventLink->asset->AddListener(GlobalEventHandler{{&key, 0}, [&record] { record.push_back("asset"); }});
    boot->onAppInitialized = eventLink;
    ASSERT_TRUE(StepUntilInitialized());

    // A is initialised only after the actions for CoreModulesInitialized have run. The four boot
    // notifications follow: event, hook, boot promise, asset. B is created after them and before
    // the first ModulesInitialized action, so such an action can already count on B.
    const std::vector<std::string> expected = {
        "state:Loading", "state:AssetsPreloaded", "state:CoreModulesInitialized", "CMI:true", "A initialised",
        "event",         "hook:CoreModulesInitialized", "boot promise", "asset", "B created",
        "state:ModulesInitialized", "MI"};
    EXPECT_EQ(record, expected);
    EXPECT_TRUE(App::Initialized());
    EXPECT_NE(App::Core()->GetModule<IFeatureB>(), nullptr);
    EXPECT_EQ(App::Core()->GetModule<IFeatureC>(), nullptr);
    EXPECT_EQ(boot->willBoot, 1);
    // A disabled module must not even be requested, which is stricter than being absent at the
    // end. The offending call is printed if one names the interface.
    for (const auto& call : factoryCalls) EXPECT_EQ(call.find("IFeatureD"), std::string::npos) << call;

    // Queued after start-up: runs inside the call.
    bool ran = false;
    // The state is already reached and no step follows, so ran can only become true if the action
    // runs before WaitForState returns.
    App::WaitForState(AppState::ModulesInitialized, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

// The generator gives the two runs readable names in the test output: false becomes NextFrame and
// true becomes Synchronous.
INSTANTIATE_TEST_SUITE_P(AssetTiming, StartupOrderTest, ::testing::Values(false, true),
                         [](const auto& timing) { return timing.param ? "Synchronous" : "NextFrame"; });

TEST_F(AppStartupTest, SecondCreateJoinsTheFirstAndIgnoresItsArguments) {
    auto first = CreateApp();
    auto logger2 = std::make_shared<CapturingLogger>();
    int inits2 = 0;
    // This factory would work if it were used, so inits2 staying at 0 shows that it was ignored
    // and not that it failed.
    auto factory2 = std::make_shared<ModuleFactory>(
        [&inits2](const std::string&) {
            ++inits2;
            return Promise<AppEnvironment::AssetList>::Resolved({});
        },
        nullptr);
    auto second = App::Create(nullptr, logger2, factory2, true);
    // Compares the promise objects themselves: the second caller gets the first one's promise, not
    // a new one with the same outcome.
    EXPECT_EQ(first.get(), second.get());
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(inits2, 0);
    EXPECT_TRUE(logger2->lines.empty());
    EXPECT_EQ(factoryInits, 1);
}

TEST_F(AppStartupTest, MissingFactoryRejectsAndACorrectedCreateStillWorks) {
    auto rejected = App::Create(nullptr, logger, nullptr, false);
    ASSERT_EQ(rejected->CurrentState(), PromiseState::Rejected);
    std::string message;
    // Starts as Generic, and message starts empty, so the checks below fail if the handler does
    // not run or meets another exception type.
    platform::ErrorKind kind = platform::ErrorKind::Generic;
    rejected->Catch([&](const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const platform::Exception& ex) {
            message = ex.what();
            kind = ex.Kind();
        }
    });
    EXPECT_EQ(message, "IModuleFactory is null. Cannot create App!");
    EXPECT_EQ(kind, platform::ErrorKind::NullReference);
    // The refused call leaves the state at Asleep, so the next Create starts afresh with a promise
    // of its own instead of joining the rejected one.
    EXPECT_EQ(App::State(), AppState::Asleep);

    auto retried = CreateApp();
    EXPECT_NE(retried.get(), rejected.get());
    EXPECT_TRUE(StepUntilInitialized());
}

TEST_F(AppStartupTest, AModuleThatCannotBeConstructedIsAbsentAndStartUpGoesOn) {
    AddManifest<IBroken, Broken>();
    CreateApp();
    ModulePromise creation;
    App::WaitForState(AppState::CoreModulesInitialized, [] {});
    ASSERT_TRUE(StepUntilInitialized());
    // The text is compared exactly, including the spaces inside the last closing tag. Types appear
    // by the last part of their names: Game.Tests.IBroken becomes IBroken.
    const std::string text = "Cannot create module of type <b>Broken</b> that implements <b>IBroken</ b >.";
    EXPECT_EQ(logger->Count("info", text), 1u);
    // The cause goes to the engine log, while the app's logger gets only the general message at
    // info level.
    EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Exception, "broken constructor"));
    EXPECT_EQ(App::Core()->GetModule<IBroken>(), nullptr);

    // Asking again joins the failed creation: same failure kind and text.
    auto again = App::Core()->CreateModule(LinkOf<IBroken, Broken>());
    // Asserted first, because the checks inside the handler would be passed over silently if the
    // promise were not rejected.
    ASSERT_EQ(again->CurrentState(), PromiseState::Rejected);
    again->Catch([&](const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const platform::Exception& ex) {
            EXPECT_EQ(ex.Kind(), platform::ErrorKind::EntryPointNotFound);
            EXPECT_EQ(std::string(ex.what()), text);
        }
    });
}

TEST_F(AppStartupTest, StartUpWaitsForEveryModuleToSettleNotForTheFirstFailure) {
    AddManifest<IFails, Fails>();
    AddManifest<ISlow, Slow>();
    CreateApp();
    // Fails is already rejected while Slow is still pending. Staying in CoreModulesInitialized
    // shows that the rejection neither ends the wait nor aborts start-up.
    Step(5);
    EXPECT_EQ(App::State(), AppState::CoreModulesInitialized);
    EXPECT_FALSE(App::Initialized());
    // With the last pending init settled, start-up completes. The slow module is available, and
    // the failed one is absent and logged as one error.
    SlowInit()->Resolve();
    ASSERT_TRUE(StepUntilInitialized(2));
    EXPECT_NE(App::Core()->GetModule<ISlow>(), nullptr);
    EXPECT_EQ(App::Core()->GetModule<IFails>(), nullptr);
    EXPECT_EQ(logger->Count("error", "Cannot init module Interface: IFails, Implementation: Fails"), 1u);
}

TEST_F(AppStartupTest, AFailedPrewarmPreloadIsLoggedAndStartUpGoesOn) {
    // Replaced before CreateApp so that start-up meets the rejection. It is logged once, and the
    // app still reaches its initialised state.
    prewarm = [](const std::string&) {
        return Promise<AppEnvironment::AssetList>::Rejected(
            platform::MakeError<platform::NotFoundException>("no prewarm assets"));
    };
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(logger->Count("exception", "no prewarm assets"), 1u);
}

TEST_F(AppStartupTest, MissingBuiltInsAreWarnedAboutAndTheirAccessorsAnswerNothing) {
    // Removes the built-in manifests that the fixture's constructor added, which only helps before
    // the app is created.
    manifests.clear();
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(logger->Count("warning", "Module of type ISaveStorage not defined!"), 1u);
    EXPECT_EQ(logger->Count("warning", "Module of type ILocalizationManager not defined!"), 1u);
    // With no module behind them the accessors answer null, so a caller has to check the result.
    EXPECT_EQ(App::Core()->Storage<IStorageService>(), nullptr);
    EXPECT_EQ(App::Core()->Timer(), nullptr);
}

TEST_F(AppStartupTest, AccessorsFindTheBuiltInsOnceReadyAndNeverCacheNothing) {
    CreateApp();
    App* app = App::Core();
    // Asked too early on purpose. The same app object must answer with a module after start-up,
    // which would fail if this first null were remembered.
    EXPECT_EQ(app->Timer(), nullptr);
    EXPECT_EQ(app->Clock(), nullptr);
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_NE(app->Timer(), nullptr);
    EXPECT_NE(app->Clock(), nullptr);
    EXPECT_NE(app->Coroutine(), nullptr);
    EXPECT_NE(app->Storage<IStorageService>(), nullptr);
    EXPECT_NE(app->Net<INetService>(), nullptr);
    EXPECT_NE(app->Views<IViewsService>(), nullptr);
    EXPECT_EQ(app->Windows<IStorageService>(), nullptr);
    EXPECT_EQ(app->Timer(), app->GetModule<ITimer>().get());
}

TEST_F(AppStartupTest, UnloadDisposesTheAppAndRunsDisposedActions) {
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    // Kept until the final comparison, so that the old promise stays alive and a new one cannot
    // turn up at the same address.
    auto oldInit = App::InitPromise();
    bool disposed = false;
    App::WaitForState(AppState::Disposed, [&] { disposed = true; });
    // Both hooks raise the same counter, so one call of each gives 2.
    int disposals = 0;
    App::Environment().disposeAssetCache = [&] { ++disposals; };
    App::Environment().disposeAllPools = [&] { ++disposals; };
    App::CoreShared()->Unload();
    EXPECT_TRUE(disposed);
    EXPECT_EQ(disposals, 2);
    EXPECT_EQ(App::Core(), nullptr);
    EXPECT_EQ(App::State(), AppState::Disposed);
    EXPECT_FALSE(App::Initialized());
    // Unloading replaces the init promise; code that kept the earlier one does not follow a later
    // start.
    EXPECT_NE(App::InitPromise().get(), oldInit.get());
}

// Traces 1, 2, 3, 4, 5. Action 2 throws after its push, yet 3 still runs and the error reaches the
// engine log. Action 3 asks for Loading, which is already past, so 4 is pushed inside that call.
// The ExecuteOnLoad action comes last. A repeated run of any action would add an entry and break
// the comparison.
TEST_F(AppStartupTest, QueuedActionsRunInOrderGuardedAndOnceEach) {
    std::vector<int> order;
    App::WaitForState(AppState::AssetsPreloaded, [&] { order.push_back(1); });
    App::WaitForState(AppState::AssetsPreloaded, [&] {
        order.push_back(2);
        throw platform::InvalidOperationException("action fails");
    });
    App::WaitForState(AppState::AssetsPreloaded, [&] {
        order.push_back(3);
        // Already reached: runs at once.
        App::WaitForState(AppState::Loading, [&] { order.push_back(4); });
    });
    App::ExecuteOnLoad([&] { order.push_back(5); });
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(engineLog->Contains(platform::LogLevel::Exception, "action fails"));
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

TEST_F(AppStartupTest, TheClockTicksReachSubscribersThroughTheApp) {
    // Without an app there is nothing to subscribe to, and the answer is 0 instead of a usable
    // token.
    EXPECT_EQ(App::AddOnClockTick([](int64_t) {}), 0u);
    runtime.unixClock().SetSeconds(1000);
    CreateApp();
    ASSERT_TRUE(StepUntilInitialized());
    Step();
    EXPECT_EQ(App::Now(), 1000);
    std::vector<int64_t> ticks;
    // Subscribed after the clock has reached 1000, so that value is not delivered. Advancing by 2
    // and stepping gives the single tick 1002.
    auto token = App::AddOnClockTick([&](int64_t now) { ticks.push_back(now); });
    runtime.unixClock().AdvanceSeconds(2);
    Step();
    EXPECT_EQ(ticks, std::vector<int64_t>{1002});
    // After removal the clock goes on to 1000 + 2 + 1 = 1003, but ticks keeps its one entry.
    EXPECT_TRUE(App::RemoveOnClockTick(token));
    runtime.unixClock().AdvanceSeconds(1);
    Step();
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_EQ(App::Now(), 1003);
}

}  // namespace
}  // namespace apptest
